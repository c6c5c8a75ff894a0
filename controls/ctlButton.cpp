/*
 * Paints a push button into the kept image of a picture box and turns that box's mouse, key and
 * focus events into clicks. The event handlers change state flags and then call Draw, which
 * rebuilds the whole face from the flags, the caption and the icon. Two timers end what no event
 * ends: the hover look, checked against the pointer's position, and the green flash. Live buttons
 * share one list, because moving the default role from one button to another changes the look of
 * both.
 */
#include "controls/ctlButton.h"

#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modMixBlt.h"
#include "gfx/modStretchBrd.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Swallowed.h"
#include "platform/sys/System.h"
#include "platform/forms/PointerOut.h"

#include <algorithm>
#include <vector>

namespace {

// Every live button, so that a change of the default button reaches all.
std::vector<ctlButton*>& Buttons()
{
    // Built on first use, so it is ready even for a button constructed before main. It is finished
    // before that button's constructor ends and is therefore destroyed after the button.
    static std::vector<ctlButton*> buttons;
    return buttons;
}

// Skin cells: y and borders (left, top, right, bottom) in the skin picture.
struct Cell {
    int y, l, t, r, b;
};
// The cells are stacked 34 rows apart, the height DrawSkinCell copies, so the fifth starts at 4 *
// 34 = 136. The two sunken looks swap the top and bottom borders: 10 and 8 instead of 8 and 10.
constexpr Cell kHover{0, 8, 8, 8, 10};
constexpr Cell kDown{34, 8, 10, 8, 8};
constexpr Cell kFocus{68, 8, 8, 8, 10};
constexpr Cell kNormal{102, 8, 8, 8, 10};
constexpr Cell kPressed{136, 8, 10, 8, 8};

constexpr gdi::COLORREF kDisabledText = 0x808080;
// A COLORREF keeps red in its lowest byte, so this is red 0x35, green 0x6B, blue 0xC3.
constexpr gdi::COLORREF kDefaultOutline = 0xC36B35;
constexpr gdi::COLORREF kOutline = 0xC3C3C3;
// Room between the frame of a small button and the icon made small for it.
constexpr int kSmallIconMargin = 3;
constexpr int32_t kDisabledWash = 0xEFEFEF;
constexpr int32_t kFlash = 0x00FF00;

// The symbol glyph a caption code stands for (0 for none).
char16_t SymbolOf(const QString& caption)
{
    struct Code {
        const char* caption;
        char16_t glyph;
    };
    // In C++ "\\C" is two characters, a backslash and a C. The whole caption has to match, so
    // "\\C" followed by more text is printed as ordinary text. The glyph letters turn into symbols
    // only in the Marlett font that Draw selects.
    static constexpr Code kCodes[] = {{"\\C", u'r'}, {"\\L", u'3'}, {"\\R", u'4'},
                                      {"\\T", u'5'}, {"\\B", u'6'}, {"\\S", u'g'}};
    for (const Code& code : kCodes)
        if (caption == QLatin1String(code.caption))
            return code.glyph;
    return 0;
}

// v \ 2: rounded (halves to even), then halved toward zero.
int Half(double v)
{
    // For example 7 gives 3, 5.5 becomes 6 and gives 3, and -10 gives -5, which is how a text
    // wider than the face gets a negative left edge.
    return sys::IntDiv(v, 2);
}

} // namespace

namespace ctlButtonDetail {

// Raises Click directly, without ClickDown and without the held look, since no release follows
// that could end it.
void Face::PressByKey()
{
    if (owner_)
        forms::Raise(owner_->Click);
}

bool Face::PressOnEnter() const
{
    return true;
}

} // namespace ctlButtonDetail

ctlButton::ctlButton(forms::Container* container, const QString& name)
    : tmrOut(container, forms::PointerOutInterval, false), tmrFlash(container, 300, false), face_(container, this), caption_(name)
{
    Buttons().push_back(this);
    // No paint handler is set here, so the face relies on its kept image to reappear after being
    // covered.
    face_.SetAutoRedraw(true);
    face_.SetTabStop(true);
    // Placed before Resize is assigned, so this move does not draw; the Draw at the end of the
    // constructor paints the first face.
    face_.Move(0, 0, 90, 25);
    face_.MouseDown = [this](int b, int s, float x, float y) { UserControl_MouseDown(b, s, x, y); };
    face_.MouseMove = [this](int b, int s, float x, float y) { UserControl_MouseMove(b, s, x, y); };
    face_.MouseUp = [this](int b, int s, float x, float y) { UserControl_MouseUp(b, s, x, y); };
    face_.KeyDown = [this](int& k, int s) { UserControl_KeyDown(k, s); };
    face_.KeyUp = [this](int& k, int s) { UserControl_KeyUp(k, s); };
    face_.GotFocus = [this] { UserControl_GotFocus(); };
    face_.LostFocus = [this] { UserControl_LostFocus(); };
    face_.Resize = [this] { UserControl_Resize(); };
    // Without CanDrop the face takes no drops (no drop mode), so the drag
    // events only arrive with it and are passed on unchanged.
    face_.OLEDragOver = [this](const QStringList& files, int& effect, int b, int s, float x, float y,
                               int state) { forms::Raise(OLEDragOver, files, effect, b, s, x, y, state); };
    face_.OLEDragDrop = [this](const QStringList& files, int b, int s, float x, float y) {
        // The drop handler gets a local effect, so what it writes there ends with this call.
        int effect = forms::vbDropEffectCopy;
        forms::Raise(OLEDragDrop, files, effect, b, s, x, y);
    };
    tmrOut.OnTimer = [this] { tmrOut_Timer(); };
    tmrFlash.OnTimer = [this] { tmrFlash_Timer(); };

    // The container's background colour.
    if (auto* form = dynamic_cast<forms::Form*>(container))
        BackColor = form->BackColor();
    else if (auto* box = dynamic_cast<forms::PictureBox*>(container))
        BackColor = box->BackColor();
    // Comes before the first Draw, which measures the caption in the current font.
    ResetFont();
    UserControl_AmbientChanged();
    Draw();
}

const std::vector<ctlButton*>& ctlButton::All()
{
    return Buttons();
}

// The list and the form both hold plain pointers to this button or its face. They are cleared
// here, or a later SetDefault on another button would call into a destroyed one.
ctlButton::~ctlButton()
{
    auto& all = Buttons();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (forms::Form* form = face_.Parent()) {
        if (form->DefaultControl() == &face_)
            form->SetDefaultControl(nullptr);
        if (form->CancelControl() == &face_)
            form->SetCancelControl(nullptr);
    }
}

// Drops a picture set earlier, so that a number and a picture are not held together.
void ctlButton::SetIcon(int32_t icon)
{
    icon_ = icon;
    iconPicture_ = gdi::AlphaImage();
    Draw();
}

// The 1 only tells Draw that there is an icon. With UseKoIcon set it would be taken as the first
// strip picture instead, so pictures belong to buttons without that flag.
void ctlButton::SetIcon(const gdi::AlphaImage& picture)
{
    iconPicture_ = picture;
    icon_ = picture.IsNull() ? 0 : 1;
    Draw();
}

// HelpIfDisabled has to be set before this call, because it decides here whether the face itself
// is disabled. With it the face stays enabled, only the pointer and the look change, and mouse
// clicks still raise Click.
void ctlButton::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (HelpIfDisabled)
        face_.SetMousePointer(enabled ? forms::vbDefault : forms::vbArrowQuestion);
    else
        face_.SetEnabled(enabled);
    Draw();
}

void ctlButton::SetPlain(bool plain)
{
    plain_ = plain;
    Draw();
}

void ctlButton::SetCaption(const QString& caption)
{
    caption_ = caption;
    Draw();
}

gdi::HDC ctlButton::hdc()
{
    return face_.hDC();
}

void ctlButton::ResetFont()
{
    face_.SetFont(QStringLiteral("MS Sans Serif"), 8, false);
}

// Copies one 80 x 34 cell from the left edge of the skin. L, T, R and B are the widths of its
// borders, passed on so the cell can be fitted to any W x H.
void ctlButton::DrawSkinCell(gdi::HDC dc, int W, int H, int cellY, int L, int T, int R, int B)
{
    if (!Skin)
        return;
    gdi::HDC skin = Skin();
    modStretchBrd::StretchBorderDC(dc, 0, 0, W, H, skin, 0, cellY, 80, 34, L, T, R, B, gdi::SRCCOPY, true);
}

void ctlButton::DrawIconPicture(gdi::HDC dc, int x, int y, int size)
{
    modKorvi::DrawAlphaPicture(iconPicture_, dc, x, y, size);
}

// Takes the shorter side less 3 pixels of margin at each end. A 30 x 24 button gives size 24 - 6 =
// 18 at x = 6 and y = 3, plus d while held. If no pixel is left, or the off-screen picture cannot
// be made, the face stays without an icon.
void ctlButton::DrawSmallStripIcon(gdi::HDC dc, int W, int H, int d)
{
    // A button smaller than the strip's 40 pixels shows the whole icon inside
    // its frame: the face under it is enlarged, the icon drawn over it and the
    // whole made small again.
    const int size = std::min(W, H) - 2 * kSmallIconMargin;
    if (size < 1)
        return;
    const int x = Half(W - size), y = Half(H - size) + d;
    COffScreenDC large;
    large.Create(dc, 40, 40);
    if (large.Invalid())
        return;
    gdi::SetStretchBltMode(large.hdc(), gdi::HALFTONE);
    gdi::StretchBlt(large.hdc(), 0, 0, 40, 40, dc, x, y, size, size, gdi::SRCCOPY);
    modKorvi::DrawStripIcon(icon_, large.hdc(), 0, 0, 40, 255);
    // The context belongs to the face and is used again by later drawing, so its stretch mode is
    // put back afterwards.
    const int mode = gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    gdi::StretchBlt(dc, x, y, size, size, large.hdc(), 0, 0, 40, 40, gdi::SRCCOPY);
    gdi::SetStretchBltMode(dc, mode);
}

// Paints in layers, each over the one before: frame, icon, grey wash, text. Nothing from the
// previous picture is meant to remain, which is why the flash and hover looks end with a plain
// call of this.
void ctlButton::Draw()
{
    try {
        gdi::HDC dc = face_.hDC();
        const int W = face_.ScaleWidth();
        const int H = face_.ScaleHeight();

        // Text colour.
        face_.ForeColor = enabled_ ? 0 : kDisabledText;

        // The text; symbol codes and "..." change the font until ResetFont.
        QString text = caption_;
        bool symbol = false;
        if (const char16_t glyph = SymbolOf(caption_)) {
            text = QString(QChar(glyph));
            face_.SetFont(QStringLiteral("Marlett"), 11, false);
            symbol = true;
        } else if (caption_ == QLatin1String("...")) {
            face_.SetFont(QStringLiteral("System"), face_.FontSize, face_.FontBold);
        }

        // The frame.
        if (!NoDraw) {
            // Symbol and plain buttons never take the focus look, and a held button shows the held
            // cell instead.
            const bool focusLook = (HasFocus || DaD) && !symbol && !Down && !plain_ && enabled_;
            // The first match wins: held, latched, focus, hover, normal. A plain button under the
            // mouse gets the normal cell as its frame. The pointer stays null only for a plain
            // button that is idle or disabled, which is then filled with BackColor.
            const Cell* cell = nullptr;
            if (Down && enabled_)
                cell = &kDown;
            else if (Pressed && enabled_)
                cell = &kPressed;
            else if (focusLook)
                cell = MouseOver ? &kHover : &kFocus;
            else if (MouseOver && enabled_)
                cell = plain_ ? &kNormal : &kHover;
            else if (!plain_)
                cell = &kNormal;
            if (cell)
                DrawSkinCell(dc, W, H, cell->y, cell->l, cell->t, cell->r, cell->b);
            else
                gdi::FillSolid(dc, 0, 0, W, H, BackColor);
        } else {
            gdi::FillSolid(dc, 0, 0, W, H, gdi::RGB(255, 255, 255));
            gdi::HBRUSH outline = gdi::CreateSolidBrush(IsDefault() ? kDefaultOutline : kOutline);
            const gdi::RECT rect{0, 0, W, H};
            gdi::FrameRect(dc, &rect, outline);
            // A brush is made for each painting in this mode, so it has to be freed here or
            // handles would pile up.
            gdi::DeleteObject(outline);
        }

        // Content.
        const double TW = text.isEmpty() ? 0 : face_.TextWidth(text);
        const double TH = text.isEmpty() ? 0 : face_.TextHeight(text);
        const int d = Down ? 1 : 0;
        int textX = 0;
        int textY = 0;
        bool wash = false;
        // Three layouts follow: text alone, a large icon above the text, and a 16 pixel icon left
        // of it. In the held state the content moves down by one pixel.
        if (icon_ == 0) {
            textX = Half(W - TW);
            textY = Half(H - TH) + (Down && enabled_ ? 1 : 0);
        } else if (UseKoIcon || UseLargeIcon) {
            textX = Half(W - TW);
            // The 20 pixels push the text below the middle to make room for the icon. With H = 80
            // and TH = 13, textY is 33 + 20 = 53, and a 40 pixel strip icon covers rows 13 to 52,
            // right above the text.
            textY = Half(H - TH) + d + 20;
            if (UseKoIcon) {
                // The full 40 pixels plus a margin of 3 on both sides need 46, so a 45 pixel
                // button already takes the reduced icon.
                if (text.isEmpty() && (W < 40 + 2 * kSmallIconMargin || H < 40 + 2 * kSmallIconMargin))
                    DrawSmallStripIcon(dc, W, H, d);
                else if (text.isEmpty())
                    modKorvi::DrawStripIcon(icon_, dc, Half(W) - 20, Half(H) - 20 + d, 40, 255);
                else
                    modKorvi::DrawStripIcon(icon_, dc, Half(W) - 20, textY - 40, 40, 255);
                wash = true;
            } else if (text.isEmpty()) {
                DrawIconPicture(dc, Half(W) - 16, Half(H) - 16 + d, 32);
            } else {
                DrawIconPicture(dc, Half(W) - 16, textY - 40, 32);
            }
        } else {
            // Icon and text are centred as one block, with 20 pixels for the 16 pixel icon and a
            // gap of 4. With W = 90 and TW = 30, textX is 20 + 20 = 40: the icon starts at 20 and
            // the text ends at 70, leaving 20 on either side.
            textX = Half(W - 20 - TW) + 20;
            textY = Half(H - TH) + d;
            if (text.isEmpty()) {
                DrawIconPicture(dc, Half(W) - 8, Half(H) - 8 + d, 16);
                wash = true;
            } else {
                DrawIconPicture(dc, textX - 20, Half(H) - 8 + d, 16);
            }
        }
        // Blends the finished face with light grey, using it as source and target at once. It has
        // to come before the text, which has its own grey and would otherwise be faded twice.
        if (!enabled_ && wash)
            modMixBlt::ColorMixBlt(dc, 0, 0, W, H, dc, 0, 0, kDisabledWash, 110);

        // The text, transparently over the face.
        const int textLeft = icon_ != 0 && !UseKoIcon && !UseLargeIcon ? textX - 20 : textX;
        captionWhole_ = text.isEmpty() || (textLeft >= 0 && textX + TW <= W && textY >= 0 && textY + TH <= H);
        if (!text.isEmpty()) {
            face_.FontTransparent = true;
            face_.CurrentX = float(textX);
            face_.CurrentY = float(textY);
            face_.Print(text, false);
        }

        // Show it.
        face_.Refresh();
    } catch (...) {
        // A missing skin or a failed font leaves a partly drawn face.
        sys::LogSwallowed("drawing a button");
    }
}

// Tints the pixels already there instead of drawing anew. Any Draw before the timer fires removes
// the tint early.
void ctlButton::FlashGreen()
{
    gdi::HDC dc = face_.hDC();
    modMixBlt::ColorMixBlt(dc, 0, 0, face_.ScaleWidth(), face_.ScaleHeight(), dc, 0, 0, kFlash, 200);
    face_.Refresh();
    tmrFlash.SetEnabled(true);
}

// Taking the role away works only for the button that holds it, so SetDefault(false) on another
// one leaves the form's default alone. Afterwards each button compares its stored DaD with the
// form, and only those whose value changed redraw.
void ctlButton::SetDefault(bool isDefault)
{
    forms::Form* form = face_.Parent();
    if (!form)
        return;
    if (isDefault)
        form->SetDefaultControl(&face_);
    else if (form->DefaultControl() == &face_)
        form->SetDefaultControl(nullptr);
    // The container's display-as-default value changed for every button.
    for (ctlButton* button : Buttons())
        button->UserControl_AmbientChanged();
}

bool ctlButton::IsDefault() const
{
    const forms::Form* form = face_.Parent();
    return form && form->DefaultControl() == &face_;
}

// No other button is told, because the cancel role has no influence on the drawing.
void ctlButton::SetCancel(bool isCancel)
{
    forms::Form* form = face_.Parent();
    if (!form)
        return;
    if (isCancel)
        form->SetCancelControl(&face_);
    else if (form->CancelControl() == &face_)
        form->SetCancelControl(nullptr);
}

bool ctlButton::IsCancel() const
{
    const forms::Form* form = face_.Parent();
    return form && form->CancelControl() == &face_;
}

// The right and bottom edges are outside: on a 90 pixel wide face, X = 89 is inside and X = 90 is
// not.
bool ctlButton::InsideFace(float X, float Y) const
{
    return X >= 0 && X < face_.Width() && Y >= 0 && Y < face_.Height();
}

bool ctlButton::DisplayAsDefault() const
{
    return IsDefault();
}

// LeftDown is set first, because the move handler sets Down and draws the held look only while it
// is true. ClickDown therefore finds the button already drawn as held.
void ctlButton::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    if (Button == forms::vbLeftButton) {
        LeftDown = true;
        UserControl_MouseMove(Button, Shift, X, Y);
        forms::Raise(ClickDown);
    } else {
        UserControl_MouseMove(Button, Shift, X, Y);
    }
}

// Without the left button a move starts the hover look and the timer that ends it. With it, Down
// follows the pointer in and out of the face, but only if the press began here; a drag arriving
// from elsewhere changes nothing.
void ctlButton::UserControl_MouseMove(int Button, int, float X, float Y)
{
    if (!(Button & forms::vbLeftButton)) {
        if (!MouseOver) {
            MouseOver = true;
            Draw();
            tmrOut.SetEnabled(true);
        }
    } else if (LeftDown) {
        const bool inside = InsideFace(X, Y);
        if (inside != Down) {
            Down = inside;
            Draw();
        }
    }
}

// Releasing outside the face cancels the click. Click comes last, after the released look is
// drawn, so a handler that runs for long does not leave the button looking held.
void ctlButton::UserControl_MouseUp(int Button, int, float X, float Y)
{
    if (Button != forms::vbLeftButton)
        return;
    Down = false;
    LeftDown = false;
    Draw();
    if (InsideFace(X, Y))
        forms::Raise(Click);
}

// Return clicks at once, while Space only holds the button and leaves the click to
// UserControl_KeyUp.
void ctlButton::UserControl_KeyDown(int& KeyCode, int)
{
    if (KeyCode == forms::vbKeyReturn) {
        forms::Raise(Click);
    } else if (KeyCode == forms::vbKeySpace) {
        Down = true;
        Draw();
        forms::Raise(ClickDown);
    }
}

void ctlButton::UserControl_KeyUp(int& KeyCode, int)
{
    if (KeyCode != forms::vbKeySpace)
        return;
    Down = false;
    Draw();
    // If the focus left while Space was held, UserControl_LostFocus has already ended the press,
    // and this late release must not click.
    if (HasFocus)
        forms::Raise(Click);
}

void ctlButton::UserControl_GotFocus()
{
    HasFocus = true;
    Draw();
}

void ctlButton::UserControl_LostFocus()
{
    HasFocus = false;
    Down = false;
    Draw();
}

void ctlButton::UserControl_Resize()
{
    Draw();
}

// Redraws only on a real change, as SetDefault calls this on all live buttons.
void ctlButton::UserControl_AmbientChanged()
{
    const bool dad = DisplayAsDefault();
    if (dad != DaD) {
        DaD = dad;
        Draw();
    }
}

// Polls because the pointer leaving the face sends no move event here. While the pointer is
// inside, or the face has no screen rectangle, the timer keeps running and checks again at the
// next tick.
void ctlButton::tmrOut_Timer()
{
    try {
        const QPoint cursor = sys::GetCursorPos();
        const QRect rect = face_.ScreenRect();
        if (rect.isNull())
            return;
        // Uses left + width because QRect::right() is one pixel less than that sum.
        const bool inside = cursor.x() >= rect.left() && cursor.x() < rect.left() + rect.width() &&
                            cursor.y() >= rect.top() && cursor.y() < rect.top() + rect.height();
        if (!inside) {
            MouseOver = false;
            tmrOut.SetEnabled(false);
            Draw();
        }
    } catch (...) {
        sys::LogSwallowed("the button's hover check");
    }
}

// One shot: the timer stops itself, and the fresh drawing wipes out the tint.
void ctlButton::tmrFlash_Timer()
{
    tmrFlash.SetEnabled(false);
    Draw();
}
