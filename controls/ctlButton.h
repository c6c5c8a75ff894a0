#pragma once
// The editor's push button: paints its whole face from the five-cell skin of
// frmEmpty.picButtons (hover, held, focus, normal and latched-pressed looks,
// a grey disabled look), carries an icon or a symbol glyph instead of text,
// flashes green on request and takes part in the default and cancel buttons
// of its form.

#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ctlButton;

namespace ctlButtonDetail {
// The face of a button: a picture box that hands default, cancel and Enter
// presses of the form to its button.
class Face : public forms::PictureBox {
public:
    Face(forms::Container* container, ctlButton* owner) : forms::PictureBox(container), owner_(owner) {}
    void PressByKey() override;
    bool PressOnEnter() const override;

protected:
    bool RaisesOwnClick() const override { return false; }

private:
    ctlButton* owner_;
};
} // namespace ctlButtonDetail

class ctlButton {
public:
    // A new button on a container; its caption is its name.
    explicit ctlButton(forms::Container* container, const QString& name = QStringLiteral("ctlButton"));
    ~ctlButton();
    ctlButton(const ctlButton&) = delete;
    ctlButton& operator=(const ctlButton&) = delete;

    // Public state; setting one does not repaint (call Draw).
    bool Down = false;           // held look (left button held inside, or Space held)
    bool Pressed = false;        // latched pressed look of toggle buttons
    bool DaD = false;            // shown as the form's default button
    bool HelpIfDisabled = false; // disabled only in looks and pointer; still clickable
    bool NoDraw = false;         // no skin: a white face with a thin outline
    bool UseLargeIcon = false;   // the icon picture is drawn 32 x 32 above the caption
    bool UseKoIcon = false;      // Icon is a number of the skin icon strip, drawn 40 x 40

    // Drags of files over the button reach OLEDragOver and OLEDragDrop;
    // without it every drop is refused.
    bool CanDrop() const { return face_.OLEDropMode(); }
    void SetCanDrop(bool canDrop) { face_.SetOLEDropMode(canDrop); }

    // 0: no icon. With UseKoIcon the 1-based number of a strip picture;
    // otherwise non-zero while an icon picture is set (SetIcon of a picture).
    int32_t Icon() const { return icon_; }
    void SetIcon(int32_t icon);
    // The icon picture that stands for a system icon: its alpha channel is
    // the mask. Sets Icon to 1 (0 for a null picture).
    void SetIcon(const gdi::AlphaImage& picture);

    // Flat: no frame unless the mouse is over it. Switching the look redraws
    // the face.
    bool Plain() const { return plain_; }
    void SetPlain(bool plain);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The context of the face's persistent image.
    gdi::HDC hdc();
    // Back to the button font (symbol captions and "..." change it).
    void ResetFont();
    // Paints the whole face and shows it.
    void Draw();
    // Whether the last drawing showed the caption whole inside the face.
    bool CaptionShownWhole() const { return captionWhole_; }
    // Every live button, in the order they were made.
    static const std::vector<ctlButton*>& All();
    // Tints the face green for 300 ms.
    void FlashGreen();

    // Makes the button its form's default (Enter) or cancel (Escape) button.
    void SetDefault(bool isDefault);
    bool IsDefault() const;
    void SetCancel(bool isCancel);
    bool IsCancel() const;

    // The face on its container: placement, visibility, focus, tooltip.
    forms::PictureBox& Face() { return face_; }
    const forms::PictureBox& Face() const { return face_; }
    void Move(int left, int top, int width, int height) { face_.Move(left, top, width, height); }
    void SetFocus() { face_.SetFocus(); }
    // The container's background, for Plain buttons.
    gdi::COLORREF BackColor = gdi::RGB(240, 240, 240);

    // Where every button takes its skin from: frmEmpty.picButtons, which
    // referring to loads; set by the menu window's own file. Without it the
    // skin cells stay blank.
    static inline gdi::HDC (*Skin)() = nullptr;

    // Events.
    std::function<void()> Click;
    std::function<void()> ClickDown;
    std::function<void(const QStringList& Data, int& Effect, int Button, int Shift, float X, float Y)>
        OLEDragDrop;
    forms::DragOverHandler OLEDragOver;

    // Hover end (polls the pointer every ms while hovering) and flash end.
    forms::Timer tmrOut;
    forms::Timer tmrFlash;

    // Event handlers of the face.
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void UserControl_KeyDown(int& KeyCode, int Shift);
    void UserControl_KeyUp(int& KeyCode, int Shift);
    void UserControl_GotFocus();
    void UserControl_LostFocus();
    void UserControl_Resize();
    void UserControl_AmbientChanged();
    void tmrOut_Timer();
    void tmrFlash_Timer();

private:
    friend class ctlButtonDetail::Face;
    bool InsideFace(float X, float Y) const;
    bool DisplayAsDefault() const;
    // The strip icon made small enough to lie whole inside the frame.
    void DrawSmallStripIcon(gdi::HDC dc, int W, int H, int d);
    void DrawIconPicture(gdi::HDC dc, int x, int y, int size);
    void DrawSkinCell(gdi::HDC dc, int W, int H, int cellY, int L, int T, int R, int B);

    ctlButtonDetail::Face face_;
    QString caption_;
    bool enabled_ = true;
    bool plain_ = false;
    int32_t icon_ = 0;
    gdi::AlphaImage iconPicture_;
    bool HasFocus = false;
    bool MouseOver = false;
    bool LeftDown = false;
    bool captionWhole_ = true;
};
