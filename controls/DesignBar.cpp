/*
 * Runs a bar of numbered picture objects: it places them, paints them from one source context and
 * turns mouse input into looks and host events. The mouse handlers hit-test through ObjAtPos and
 * record the result in MOverObj, PressLook and LeftHeld. DrawObj derives an object's look from
 * those fields, so they have to be set before it is called. Drawing goes through hdc(), which
 * DrawAll can redirect while it runs. A host fills the objects with InitObjects and SetObj, then
 * calls PosAndDraw to give them their places.
 */
#include "controls/DesignBar.h"

#include "gfx/COffScreenDC.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"
#include "platform/forms/PointerOut.h"

#include <stdexcept>

// face_ is declared before tmrMouseOut, so it exists when the timer takes its address and outlives
// the timer on destruction.
DesignBar::DesignBar(forms::Container* host) : face_(host), tmrMouseOut(&face_, forms::PointerOutInterval, false)
{
    // Element 0 is a placeholder, so object numbers start at 1 and index 0 can mean "no object".
    objs_.resize(1);
    face_.SetAutoRedraw(false);
    face_.MouseDown = [this](int b, int s, float x, float y) { face_MouseDown(b, s, x, y); };
    face_.MouseMove = [this](int b, int s, float x, float y) { face_MouseMove(b, s, x, y); };
    face_.MouseUp = [this](int b, int s, float x, float y) { face_MouseUp(b, s, x, y); };
    face_.Resize = [this] { face_Resize(); };
    face_.Paint = [this] { face_Paint(); };
    tmrMouseOut.OnTimer = [this] { tmrMouseOut_Timer(); };
    // Read here as well as in face_Resize, so PosAndDraw can anchor objects before a first resize
    // arrives.
    barWidth_ = face_.ScaleWidth();
    barHeight_ = face_.ScaleHeight();
}

// objs_ is declared after face_ and is therefore destroyed before it. With Paint still attached, a
// paint during the face's teardown would walk a dead vector.
DesignBar::~DesignBar()
{
    tmrMouseOut.SetEnabled(false);
    face_.Paint = nullptr;
    face_.Resize = nullptr;
}

// A negative count becomes 0, which leaves just the placeholder. MOverObj is not adjusted and can
// exceed the new count, so the mouse and timer handlers compare it with objCount_ before using it.
void DesignBar::SetObjCount(int32_t Count)
{
    objCount_ = std::max(Count, 0);
    objs_.resize(std::size_t(objCount_) + 1);
}

gdi::HDC DesignBar::hdc()
{
    return TargetDC ? TargetDC : face_.hDC();
}

void DesignBar::SetFont(const QString& name, float size, bool bold, bool italic)
{
    face_.SetFont(name, size, bold, italic);
}

void DesignBar::DrawText(const QString& Text, gdi::RECT rect, uint32_t Flags)
{
    const gdi::HDC dc = hdc();
    if (!dc)
        return;
    // The font's size in points at 96 pixels per inch.
    const int height = -int(FontSize() * 96 / 72 + 0.5f);
    // A negative height makes CreateFont match the character height instead of the cell height. 9
    // points give -12, and 8 points give -11 after rounding.
    const gdi::HFONT font = gdi::CreateFont(height, 0, 0, 0, FontBold() ? gdi::FW_BOLD : gdi::FW_NORMAL,
                                            FontItalic(), 0, 0, 0, 0, 0, 0, 0, FontName());
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::SetTextColor(dc, ForeColor());
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::DrawText(dc, Text, &rect, Flags);
    // The previous font goes back first, because a font must not be deleted while it is selected
    // into a context.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
}

void DesignBar::InitObjects(int32_t Count, bool PreserveOld)
{
    if (!PreserveOld)
        objs_.clear();
    // SetObjCount alone keeps the elements that fit, so the clear above is what makes them all
    // new.
    SetObjCount(Count);
    MOverObj = 0;
    PressLook = false;
    LeftHeld = false;
}

DesignBar::DesignObject& DesignBar::Obj(int32_t Index)
{
    if (Index < 0 || Index > objCount_)
        throw std::out_of_range("DesignBar: object index out of range");
    return objs_[std::size_t(Index)];
}

const DesignBar::DesignObject& DesignBar::Obj(int32_t Index) const
{
    if (Index < 0 || Index > objCount_)
        throw std::out_of_range("DesignBar: object index out of range");
    return objs_[std::size_t(Index)];
}

int32_t DesignBar::ObjLeft(int32_t Index) const
{
    return Obj(Index).Left;
}

void DesignBar::SetObjLeft(int32_t Index, int32_t Value)
{
    Obj(Index).Left = Value;
}

int32_t DesignBar::ObjTop(int32_t Index) const
{
    return Obj(Index).Top;
}

void DesignBar::SetObjTop(int32_t Index, int32_t Value)
{
    Obj(Index).Top = Value;
}

std::shared_ptr<DesignObjectSrc> DesignBar::ObjSrc(int32_t Index) const
{
    return Obj(Index).Src;
}

void DesignBar::SetObjSrc(int32_t Index, std::shared_ptr<DesignObjectSrc> Src)
{
    Obj(Index).Src = std::move(Src);
}

bool DesignBar::ObjPressed(int32_t Index) const
{
    return Obj(Index).Pressed;
}

void DesignBar::SetObjPressed(int32_t Index, bool Value)
{
    Obj(Index).Pressed = Value;
}

QString DesignBar::ObjToolTip(int32_t Index) const
{
    return Obj(Index).ToolTip;
}

void DesignBar::SetObjToolTip(int32_t Index, const QString& Value)
{
    Obj(Index).ToolTip = Value;
}

QString DesignBar::ObjAction(int32_t Index) const
{
    return Obj(Index).Action;
}

void DesignBar::SetObjAction(int32_t Index, const QString& Value)
{
    Obj(Index).Action = Value;
}

void DesignBar::SetObj(int32_t Index, std::shared_ptr<DesignObjectSrc> Src, const QString& Action,
                       const QString& ToolTip, bool Pressed)
{
    DesignObject& object = Obj(Index);
    object.Src = std::move(Src);
    object.Action = Action;
    object.ToolTip = ToolTip;
    object.Pressed = Pressed;
}

void DesignBar::PosAndDraw()
{
    // Negative positions anchor the object to the right or bottom edge.
    for (int32_t i = 1; i <= objCount_; ++i) {
        DesignObject& o = objs_[std::size_t(i)];
        if (!o.Src)
            continue;
        const DesignObjectSrc& s = *o.Src;
        // On a bar 200 wide, DestLeft -1 with Width 30 gives 200 - 1 - 30 + 1 = 170, so the object
        // covers 170 to 199 and touches the right edge. The sum is done in 64 bits so that it
        // can't overflow on the way.
        o.Left = s.DestLeft >= 0 ? s.DestLeft : int32_t(int64_t(barWidth_) + s.DestLeft - s.Width + 1);
        o.Top = s.DestTop >= 0 ? s.DestTop : int32_t(int64_t(barHeight_) + s.DestTop - s.Height + 1);
    }
    DrawAll(false, nullptr);
}

void DesignBar::DrawAll(bool Buffered, gdi::HDC ToDC)
{
    // After a full redraw, mouse moves count as hovering until the next press. PressLook is kept,
    // so a release can still produce a click.
    LeftHeld = false;
    if (BufferNext) {
        Buffered = true;
        BufferNext = false;
    }
    COffScreenDC buffer;
    if (Buffered) {
        buffer.Create(face_.hDC(), face_.ScaleWidth(), face_.ScaleHeight());
        // If no buffer could be made, the same drawing goes straight to the target instead.
        if (buffer.Invalid())
            Buffered = false;
        else
            TargetDC = buffer.hdc();
    }
    if (!Buffered && ToDC)
        TargetDC = ToDC;

    DrawBackground();
    for (int32_t i = 1; i <= objCount_; ++i)
        DrawObj(i, false, 255);

    if (Buffered) {
        gdi::BitBlt(face_.hDC(), 0, 0, buffer.ScaleWidth(), buffer.ScaleHeight(), buffer.hdc(), 0, 0,
                    gdi::SRCCOPY);
        buffer.Free();
    }
    // Reset before Draw is raised, so a handler that calls hdc() gets the bar's own surface and
    // not the freed buffer.
    TargetDC = nullptr;
    if (!ToDC)
        forms::Raise(Draw);
}

void DesignBar::DrawObj(int32_t Index, bool /*DoRefresh*/, uint8_t Alpha)
{
    if (Index == 0)
        return;
    const DesignObject& o = Obj(Index);
    int32_t state = 1;
    // The latched state outranks the mouse: such an object shows look 4 even while hovered or
    // held.
    if (o.Pressed)
        state = 4;
    else if (Index == MOverObj)
        state = PressLook ? 3 : 2;
    DrawObjState(Index, state, Alpha);
}

// Callers change MOverObj, PressLook or Pressed first, since DrawObj reads the look to fade to
// from them. The call blocks until the fade is over.
void DesignBar::AniDrawObj(int32_t Obj1, int32_t Obj2)
{
    if (DoAnimate && (Obj1 > 0 || Obj2 > 0)) {
        // Eight rounds that lay the new look over the old one at 35/255.
        for (int round = 0; round < 8; ++round) {
            const double start = modMixBlt::PreciseTimer();
            if (Obj1 != 0)
                DrawObj(Obj1, false, 35);
            if (Obj2 != 0)
                DrawObj(Obj2, false, 35);
            // The wait is measured from the start of the round, so time spent drawing counts
            // towards it.
            while (modMixBlt::PreciseTimer() - start <= 0.015) {
            }
        }
    }
    // Eight blends still leave about 31 percent of the old look, (220/255)^8, so a final opaque
    // draw completes the change. Index 0 is ignored by DrawObj.
    DrawObj(Obj1, true, 255);
    DrawObj(Obj2, true, 255);
}

void DesignBar::RaiseMouseUp()
{
    // The position is passed as zeros because face_MouseUp ignores it and works from MOverObj and
    // PressLook.
    face_MouseUp(forms::vbLeftButton, 0, 0, 0);
}

void DesignBar::ClearPress()
{
    LeftHeld = false;
    PressLook = false;
}

void DesignBar::noHideWhenOut()
{
    tmrMouseOut.SetEnabled(false);
}

void DesignBar::DrawObjState(int32_t Index, int32_t State, uint8_t Alpha)
{
    const DesignObject& o = Obj(Index);
    if (!o.Src)
        return;
    const DesignObjectSrc& s = *o.Src;
    if (s.Width < 1 || s.Height < 1)
        return;
    // AlphaBlendBlt is handed the complement of the opacity, so an Alpha of 35 is passed as 220.
    if (Alpha == 255)
        gdi::BitBlt(hdc(), o.Left, o.Top, s.Width, s.Height, SrcDC, s.Left(State), s.Top(State),
                    gdi::SRCCOPY);
    else
        modMixBlt::AlphaBlendBlt(hdc(), o.Left, o.Top, s.Width, s.Height, SrcDC, s.Left(State), s.Top(State),
                                 uint8_t(255 - Alpha));
}

// OnlyClickable takes precedence over OnlyMouseOverable. An object that fails the filter doesn't
// block the ones below it; the search goes on. The right and bottom limits are exclusive, so
// adjoining objects never both match.
int32_t DesignBar::ObjAtPos(int32_t X, int32_t Y, bool OnlyMouseOverable, bool OnlyClickable) const
{
    // From the top down, so the higher number wins where objects overlap.
    for (int32_t i = objCount_; i >= 1; --i) {
        const DesignObject& o = objs_[std::size_t(i)];
        if (!o.Src)
            continue;
        const DesignObjectSrc& s = *o.Src;
        const bool inside = o.Left <= X && int64_t(X) < int64_t(o.Left) + s.Width && o.Top <= Y &&
                            int64_t(Y) < int64_t(o.Top) + s.Height;
        if (!inside)
            continue;
        if (OnlyClickable ? s.Clickable : (!OnlyMouseOverable || s.MouseOverable))
            return i;
    }
    return 0;
}

void DesignBar::DrawBackground()
{
    if (!Background)
        return;
    const DesignObjectSrc& s = *Background;
    gdi::StretchBlt(hdc(), 0, 0, face_.ScaleWidth(), face_.ScaleHeight(), SrcDC, s.Left(1), s.Top(1), s.Width,
                    s.Height, gdi::SRCCOPY);
}

// ---------------------------------------------------------------- mouse

void DesignBar::face_MouseDown(int Button, int Shift, float X, float Y)
{
    const int32_t x = sys::CLng(X);
    const int32_t y = sys::CLng(Y);
    const int32_t i = ObjAtPos(x, y, false, true);
    if (i > 0) {
        bool Cancel = false;
        // Raised for whichever button went down. Cancel leaves the hover and press state as it
        // was.
        forms::Raise(ItmMouseDown, i, objs_[std::size_t(i)].Action, int16_t(Button), Cancel);
        if (Cancel)
            return;
    }
    if (Button != forms::vbLeftButton)
        return;
    // The host may have changed the objects in its handler.
    MOverObj = i <= objCount_ ? i : 0;
    LeftHeld = true;
    PressLook = true;
    if (MOverObj > 0)
        AniDrawObj(MOverObj, 0);
    // Hit-tests again after the host's handler ran: if the pressed object no longer lies under the
    // pointer, its held look is taken back.
    face_MouseMove(Button, Shift, X, Y);
}

void DesignBar::face_MouseMove(int Button, int /*Shift*/, float X, float Y)
{
    const int32_t x = sys::CLng(X);
    const int32_t y = sys::CLng(Y);
    // During a hold MOverObj stays on the pressed object and just PressLook follows the pointer.
    // Dragging off and releasing there therefore clicks nothing, while dragging back restores the
    // held look.
    if (Button != 0 && LeftHeld) {
        if ((Button & forms::vbLeftButton) == 0)
            return;
        const int32_t i = ObjAtPos(x, y, false, true);
        if (i == MOverObj && !PressLook) {
            PressLook = true;
            AniDrawObj(MOverObj, 0);
        } else if (i != MOverObj && PressLook) {
            PressLook = false;
            AniDrawObj(MOverObj, 0);
        }
        return;
    }
    const int32_t i = ObjAtPos(x, y, true, false);
    if (i != MOverObj) {
        const int32_t old = MOverObj;
        MOverObj = i;
        // MOverObj already names the new object, so the old one fades out of its hover look while
        // the new one fades in.
        AniDrawObj(old <= objCount_ ? old : 0, i);
        const QString tip = i > 0 ? objs_[std::size_t(i)].ToolTip : QString();
        face_.SetToolTipText(tip.isEmpty() ? QString() : QLatin1Char(' ') + tip + QLatin1Char(' '));
    }
    // The timer polls for the pointer leaving the bar, and each hover move switches it on again
    // after noHideWhenOut.
    tmrMouseOut.SetEnabled(true);
}

void DesignBar::face_MouseUp(int Button, int /*Shift*/, float /*X*/, float /*Y*/)
{
    bool NoDraw = false;
    bool Cancel = false;
    if (Button == forms::vbLeftButton) {
        const int32_t i = MOverObj <= objCount_ ? MOverObj : 0;
        LeftHeld = false;
        if (PressLook) {
            // Copied before any event is raised, since a handler may replace the objects and
            // ItmClick still needs the key.
            const QString action = i > 0 ? objs_[std::size_t(i)].Action : QString();
            if (i > 0)
                forms::Raise(BeforeItmClick, i, action, NoDraw, Cancel);
            // Cleared before the redraw, so the object returns to its hover look and not to the
            // held one.
            PressLook = false;
            // NoDraw alone suppresses the repaint and forgets the hover, but ItmClick still
            // follows. Cancel suppresses the click too.
            if (NoDraw || Cancel)
                MOverObj = 0;
            else if (i <= objCount_)
                DrawObj(i, true, 255);
            if (i > 0 && !Cancel)
                forms::Raise(ItmClick, i, action);
            if (Cancel)
                return;
        }
    }
    if (!NoDraw && !Cancel)
        tmrMouseOut.SetEnabled(true);
}

// Objects anchored to the right or bottom keep their old places until PosAndDraw runs again.
void DesignBar::face_Resize()
{
    barWidth_ = face_.ScaleWidth();
    barHeight_ = face_.ScaleHeight();
    forms::Raise(Resize);
}

void DesignBar::face_Paint()
{
    DrawAll(false, nullptr);
}

void DesignBar::tmrMouseOut_Timer()
{
    // Returning here leaves the timer enabled, so the check repeats until the pointer is gone and
    // no press is held.
    if (face_.UnderCursor() || LeftHeld)
        return;
    face_.SetToolTipText(QString());
    const int32_t old = MOverObj;
    // Cleared before the fade, because DrawObj would otherwise pick the hover look again.
    MOverObj = 0;
    if (old > 0 && old <= objCount_)
        AniDrawObj(old, 0);
    tmrMouseOut.SetEnabled(false);
}
