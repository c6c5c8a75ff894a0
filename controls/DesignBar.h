#pragma once
// A skinned command bar: numbered objects cut from one skin picture, each
// with up to four looks (normal, hover, held, pressed), placed on the bar
// (anchored to the right or bottom edge by negative positions), hit-tested
// with the highest number winning, cross-faded on state changes, and
// reported to the host through events with the object's number and action
// key. The face is a picture box on the host; the bar draws it in pixels.

#include "controls/DesignObjectSrc.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DesignBar {
public:
    explicit DesignBar(forms::Container* host = nullptr);
    ~DesignBar();
    DesignBar(const DesignBar&) = delete;
    DesignBar& operator=(const DesignBar&) = delete;

    // Number of objects; objects 1 to ObjCount are live (0 exists, never drawn).
    int32_t ObjCount() const { return objCount_; }
    // Resizes the object array, keeping the objects that still fit.
    void SetObjCount(int32_t Count);
    // The object under the mouse (hovered or being pressed), 0 for none.
    int32_t MOverObj = 0;
    // The next DrawAll goes through a back buffer (cleared by it).
    bool BufferNext = false;
    // Its state-1 picture is stretched over the whole bar before the objects.
    std::shared_ptr<DesignObjectSrc> Background;
    // State changes cross-fade.
    bool DoAnimate = true;
    // Context of the skin picture every object picture is copied from.
    gdi::HDC SrcDC = nullptr;

    gdi::COLORREF ForeColor() const { return face_.ForeColor; }
    void SetForeColor(gdi::COLORREF color) { face_.ForeColor = color; }
    // Where drawing goes: the back buffer or foreign context of a running
    // DrawAll, else the bar's own surface. Hosts draw on the bar through it.
    gdi::HDC hdc();
    // The bar's window: its face on the host (to place, size, show it).
    forms::PictureBox& hwnd() { return face_; }
    QString FontName() const { return face_.FontName; }
    float FontSize() const { return face_.FontSize; }
    bool FontBold() const { return face_.FontBold; }
    bool FontItalic() const { return face_.FontItalic; }
    void SetFont(const QString& name, float size, bool bold = false, bool italic = false);
    // Draws Text into rect of hdc() in the bar's font and fore colour, with a
    // transparent background and the DrawText flags given.
    void DrawText(const QString& Text, gdi::RECT rect, uint32_t Flags);

    // Objects 0 to Count, all new unless PreserveOld; resets hover and press.
    void InitObjects(int32_t Count, bool PreserveOld);

    // Object members; an index outside 0 to ObjCount throws std::out_of_range.
    int32_t ObjLeft(int32_t Index) const;
    void SetObjLeft(int32_t Index, int32_t Value);
    int32_t ObjTop(int32_t Index) const;
    void SetObjTop(int32_t Index, int32_t Value);
    std::shared_ptr<DesignObjectSrc> ObjSrc(int32_t Index) const;
    void SetObjSrc(int32_t Index, std::shared_ptr<DesignObjectSrc> Src);
    // The latched pressed look (set and cleared by the host; no repaint).
    bool ObjPressed(int32_t Index) const;
    void SetObjPressed(int32_t Index, bool Value);
    QString ObjToolTip(int32_t Index) const;
    void SetObjToolTip(int32_t Index, const QString& Value);
    QString ObjAction(int32_t Index) const;
    void SetObjAction(int32_t Index, const QString& Value);
    // All four at once: the design object, action key, tool tip and latched state.
    void SetObj(int32_t Index, std::shared_ptr<DesignObjectSrc> Src, const QString& Action = QString(),
                const QString& ToolTip = QString(), bool Pressed = false);

    // Places every object from its description, then DrawAll.
    void PosAndDraw();
    // Background and all objects, onto the bar (through a back buffer when
    // Buffered or BufferNext) or into a foreign context ToDC.
    void DrawAll(bool Buffered = false, gdi::HDC ToDC = nullptr);
    // Object Index in its current look with opacity Alpha (255 opaque).
    void DrawObj(int32_t Index, bool DoRefresh = false, uint8_t Alpha = 255);
    // Fades two objects (either may be 0) into their current looks.
    void AniDrawObj(int32_t Obj1, int32_t Obj2);
    // The left-button release handling, as if the button had been released.
    void RaiseMouseUp();
    // Forgets a press in progress without raising any event: a host that
    // opened a menu from a click ends the press with it.
    void ClearPress();
    // The hover look stays when the cursor leaves the bar (until it comes back).
    void noHideWhenOut();

    // Events.
    std::function<void()> Draw;
    std::function<void()> Resize;
    std::function<void(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel)> BeforeItmClick;
    std::function<void(int32_t Item, const QString& Action, int16_t Button, bool& Cancel)> ItmMouseDown;
    std::function<void(int32_t Item, const QString& Action)> ItmClick;

    // The bar's size at its last resize.
    int32_t BarWidth() const { return barWidth_; }
    int32_t BarHeight() const { return barHeight_; }

private:
    struct DesignObject {
        int32_t Left = 0;
        int32_t Top = 0;
        std::shared_ptr<DesignObjectSrc> Src;
        bool Pressed = false;
        QString ToolTip;
        QString Action;
    };

    DesignObject& Obj(int32_t Index);
    const DesignObject& Obj(int32_t Index) const;
    void DrawObjState(int32_t Index, int32_t State, uint8_t Alpha);
    int32_t ObjAtPos(int32_t X, int32_t Y, bool OnlyMouseOverable, bool OnlyClickable) const;
    void DrawBackground();

    void face_MouseDown(int Button, int Shift, float X, float Y);
    void face_MouseMove(int Button, int Shift, float X, float Y);
    void face_MouseUp(int Button, int Shift, float X, float Y);
    void face_Resize();
    void face_Paint();
    void tmrMouseOut_Timer();

    forms::PictureBox face_;
    forms::Timer tmrMouseOut;
    std::vector<DesignObject> objs_;
    int32_t objCount_ = 0;
    gdi::HDC TargetDC = nullptr;
    bool PressLook = false;
    bool LeftHeld = false;
    int32_t barWidth_ = 0;
    int32_t barHeight_ = 0;
};
