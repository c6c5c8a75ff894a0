#pragma once
// The base of every control: a thin object over one Qt widget with the
// classic members (position in pixels, visibility, focus, pointer, drag and
// drop of file lists) and events as std::function members that a form sets
// to its <control>_<Event> member functions.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;
class QObject;
class QEvent;

namespace forms {

class Form;

namespace detail {
// Logs a handler that failed; the event loop goes on.
void HandlerFailed(const char* what);
class DragOverTarget;
} // namespace detail

// Calls an event handler when one is set; nothing it throws leaves here.
template <typename F, typename... Args> void Raise(const F& handler, Args&&... args)
{
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        detail::HandlerFailed(e.what());
    } catch (...) {
        detail::HandlerFailed(nullptr);
    }
}

namespace detail {
// Keeps a form alive while its code runs (a handler may unload it).
class BusyScope {
public:
    explicit BusyScope(Form* form);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Form* form_;
};
} // namespace detail

// A window as the program hands it on to the dialogs, messages and file
// operations that show over it (null: none).
using HWND = QWidget*;

class Control;

// Something controls can be placed on: a form, a frame, a picture box.
class Container {
public:
    virtual ~Container() = default;
    // The widget children are placed on (its top-left corner is 0, 0).
    virtual QWidget* ClientWidget() const = 0;
    // The form the container belongs to (null for a loose container).
    virtual Form* ParentForm() const = 0;

    // A point of the inner area on the screen: where the window system shows
    // it, inside whatever frame the window manager put around the window.
    // Every place of the inner area is mapped to the screen here.
    QPoint ClientToScreen(QPoint client) const;
    // The inner area in global screen pixels (null without a window).
    QRect ClientScreenRect() const;
    // A point of the screen in the inner area's pixels (0, 0 without a window).
    QPoint ClientFromScreen(QPoint screen) const;
    // A control's rectangle in the inner area's pixels: null when it does
    // not lie on this container (or on one of its controls).
    QRect RectOf(const Control& control) const;
};

using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;
using KeyHandler = std::function<void(int& KeyCode, int Shift)>;
using KeyPressHandler = std::function<void(int& KeyAscii)>;
using DropHandler = std::function<void(const QStringList& Files, int Button, int Shift, float X, float Y)>;
// A drag of files over a drop target: Effect comes as the effect the drag
// offers (vbDropEffectCopy or vbDropEffectMove) and may be set to another or
// to vbDropEffectNone, which refuses the drop here; State is vbEnter (0) when
// the drag comes in, vbOver (2) while it moves and vbLeave (1) when it goes.
using DragOverHandler = std::function<void(const QStringList& Files, int& Effect, int Button, int Shift,
                                           float X, float Y, int State)>;
// The mouse wheel turned over the control by whole notches: positive towards
// the user (down; right with Shift held or on a sideways wheel).
using WheelHandler = std::function<void(int Notches, bool Horizontal)>;
// The end of a drag the control or form started, with the effect the target chose.
using CompleteDragHandler = std::function<void(int& Effect)>;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Position and size in pixels of the container.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    // The control's rectangle in global screen pixels (GetWindowRect).
    QRect ScreenRect() const;
    // A point of the screen in the control's pixels (0, 0 without a window).
    QPoint MapFromScreen(QPoint screen) const;
    // The bounds of the screen the control shows on (null without a window).
    QRect ScreenBounds() const;
    // Point p of the control in the pixels that `other` is placed in (the
    // window `other` lies on); nothing when either has no window or `other`
    // lies on none.
    std::optional<QPoint> MapToPlaceOf(const Control& other, QPoint p) const;
    // The control as it looks now (a part of it in its own pixels; all of
    // it for a null area), as an opaque picture; null without a window.
    std::shared_ptr<gdi::Picture> Grab(const QRect& area = QRect()) const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // vbBringToFront (0) or vbSendToBack (1) among the container's controls.
    void ZOrder(int position = 0);
    void SetFocus();
    bool HasFocus() const;
    // The window under the mouse pointer is the control (or a part of it).
    bool UnderCursor() const;
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    // Mouse pointer (vbDefault, vbHourglass, ..., vbCustom for MouseIcon).
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    // A custom pointer from a picture (alpha kept) with its hot spot; shown
    // while MousePointer is vbCustom. Without a hot spot: the centre.
    void SetMouseIcon(const QImage& picture, int hotX = -1, int hotY = -1);
    void SetMouseIcon(const gdi::Picture* picture, int hotX = -1, int hotY = -1);
    const QImage& MouseIcon() const { return mouseIcon_; }
    // The window's shape: only the region's pixels belong to the control.
    // An empty region gives the whole rectangle back.
    void SetRegion(const QRegion& region);
    void SetRegion(gdi::HRGN region);

    // The container it lies on; moving it to another container keeps its position.
    Container* GetContainer() const { return container_; }
    void SetContainer(Container* container);
    // The form it belongs to (null while on no form).
    Form* Parent() const;
    // Raises `handler` as an event of the control with a later turn of the
    // window's events, once the input, paints and timers waiting now have
    // run; not at all when the control is gone by then. Long work split so
    // keeps the window answering between its parts.
    void RaiseSoon(std::function<void()> handler);

    // Key events with Tab go to the control instead of moving the focus.
    bool WantTab() const { return wantTab_; }
    void SetWantTab(bool want) { wantTab_ = want; }

    // Drop of file lists (text/uri-list): with OLEDropMode set, OLEDragDrop
    // gets the local paths of the dropped files.
    bool OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(bool accept);
    // Starts a drag of a list of files from the control; returns the drop
    // effect (vbDropEffectNone, vbDropEffectCopy, vbDropEffectMove) after
    // raising OLECompleteDrag with it.
    int StartFileDrag(const QStringList& files, bool allowMove = false);
    // While OLEDragOver or OLEDragDrop runs: the effects the drag's source
    // allows (vbDropEffectCopy and vbDropEffectMove combined).
    int DragAllowedEffects() const { return dragAllowed_; }
    // While OLEDragDrop runs: the effect of the drop that the source learns;
    // it starts as the effect offered, vbDropEffectNone refuses the drop.
    int DropEffect = 0;

    // Font of the control's text (a classic name maps to an installed font
    // with its metrics); size in points.
    void SetFont(const QString& name, float size, bool bold = false, bool italic = false);
    QString FontName() const { return fontName_; }
    float FontSize() const { return fontSize_; }
    bool FontBold() const { return fontBold_; }
    bool FontItalic() const { return fontItalic_; }
    void SetFontName(const QString& name) { SetFont(name, fontSize_, fontBold_, fontItalic_); }
    void SetFontSize(float size) { SetFont(fontName_, size, fontBold_, fontItalic_); }
    void SetFontBold(bool bold) { SetFont(fontName_, fontSize_, bold, fontItalic_); }
    void SetFontItalic(bool italic) { SetFont(fontName_, fontSize_, fontBold_, italic); }
    bool FontUnderline() const { return fontUnderline_; }
    bool FontStrikethru() const { return fontStrikethru_; }
    void SetFontUnderline(bool underline);
    void SetFontStrikethru(bool strikethru);
    // Text and back colour of the widget.
    gdi::COLORREF ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::COLORREF color);
    gdi::COLORREF BackColor() const { return backColor_; }
    void SetBackColor(gdi::COLORREF color);

    QString Tag;

    // The widget itself, for the platform layer.
    QWidget* Widget() const;

    // Events.
    MouseHandler MouseDown;
    MouseHandler MouseUp;
    MouseHandler MouseMove;
    std::function<void()> Click;
    std::function<void()> DblClick;
    KeyHandler KeyDown;
    KeyHandler KeyUp;
    KeyPressHandler KeyPress;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    DropHandler OLEDragDrop;
    DragOverHandler OLEDragOver;
    CompleteDragHandler OLECompleteDrag;
    // Without a handler the wheel goes on to the container.
    WheelHandler MouseWheel;

    // A form's default or cancel key presses the control: raises Click.
    virtual void PressByKey();
    // The control takes Enter itself (a focused button, a text box of several lines).
    virtual bool TakesEnter() const { return false; }
    // Enter on the focused control presses it (a button).
    virtual bool PressOnEnter() const { return false; }
    // A key press that a handler changed (KeyAscii): controls that take text
    // put the new character in; returns true when done.
    virtual bool TypeChanged(int /*keyAscii*/) { return false; }

protected:
    Control(QWidget* widget, Container* container);
    // Controls without a click of their own raise Click on a left button
    // release inside them.
    virtual bool RaisesOwnClick() const { return false; }
    // Mouse events stop at the control and do not reach its container.
    virtual bool KeepsMouse() const { return true; }
    // The control was put on another container.
    virtual void ContainerChanged() {}
    // The size was set from code (also while hidden, when Qt only notes it).
    virtual void SizeSet() {}
    // The font changed (controls that size themselves by it).
    virtual void FontChanged() {}
    // The focus is about to leave (Validate); false keeps it and skips LostFocus.
    virtual bool FocusLeaving() { return true; }
    // A widget whose events count as the control's (inner parts of a combo box).
    void WatchWidget(QWidget* widget);
    void ApplyCursor();
    // Raises an event of the control with its form kept alive meanwhile.
    template <typename F, typename... Args> void Fire(const F& handler, Args&&... args)
    {
        detail::BusyScope scope(Parent());
        Raise(handler, std::forward<Args>(args)...);
    }

private:
    friend class ControlFilter;
    bool Dispatch(QObject* watched, QEvent* event);

    QPointer<QWidget> widget_;
    Container* container_ = nullptr;
    std::unique_ptr<QObject> filter_;
    bool visible_ = true;
    bool wantTab_ = false;
    bool dropMode_ = false;
    int dragAllowed_ = 0;
    QPoint wheelRest_; // a fine-grained wheel's part of a notch, until it makes one
    bool pressedInside_ = false;
    std::unique_ptr<detail::DragOverTarget> drag_;
    int mousePointer_ = 0;
    QImage mouseIcon_;
    int hotX_ = -1;
    int hotY_ = -1;
    QString fontName_ = QStringLiteral("MS Sans Serif");
    float fontSize_ = 8;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrikethru_ = false;

protected:
    gdi::COLORREF foreColor_ = 0;
    gdi::COLORREF backColor_ = gdi::RGB(240, 240, 240);
    // Fills the widget's background with BackColor (opaque controls).
    void FillBackground(bool fill);
};

} // namespace forms
