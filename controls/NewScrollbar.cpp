/*
 * Draws and runs a scroll bar on a single surface, with two arrows, a track and a thumb kept as
 * rectangles. Layout sizes the parts, and PlaceThumb clamps the value, positions the thumb and
 * raises Change. Mouse events are routed by Dispatch to the handlers of the part hit, in that
 * part's own coordinates. Arrow and track presses step once, then repeat through two timers that
 * end in StepOnce; they share step_ for the direction and distance. Dragging the thumb raises
 * Scroll while it moves and leaves Change to the release.
 */
#include "controls/NewScrollbar.h"

#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Event kinds for Dispatch, which treats anything other than kDown and kMove as a release.
enum : int { kDown = 0, kMove = 1, kUp = 2 };

} // namespace

// ScrollWaiter is the longer delay before a held press starts repeating, and ScrollInterval paces
// the repeats. The handlers below capture this, so the object has to stay at its address.
NewScrollbar::NewScrollbar(forms::Container* container)
    : ScAreaSrc(container), ScrollWaiter(container, 200, false), ScrollInterval(container, 20, false),
      face_(container)
{
    face_.SetAutoRedraw(true);
    face_.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    ScAreaSrc.Init();
    face_.MouseDown = [this](int b, int s, float x, float y) { UserControl_MouseDown(b, s, x, y); };
    face_.MouseMove = [this](int b, int s, float x, float y) { UserControl_MouseMove(b, s, x, y); };
    face_.MouseWheel = [this](int notches, bool) { Wheel(notches); };
    face_.MouseUp = [this](int b, int s, float x, float y) { UserControl_MouseUp(b, s, x, y); };
    face_.Resize = [this] { UserControl_Resize(); };
    ScrollWaiter.OnTimer = [this] { ScrollWaiter_Timer(); };
    ScrollInterval.OnTimer = [this] { ScrollInterval_Timer(); };
    face_.Move(0, 0, 17, 100);
    Layout();
}

// ---------------------------------------------------------------- properties

void NewScrollbar::SetOrientation(int32_t value)
{
    orientation_ = value;
    Layout();
}

// A maximum below the minimum is overwritten in PlaceThumb. From a range of 0 to 100, SetMax(-50)
// leaves 0 to 0, so to move a range down set the minimum first.
void NewScrollbar::SetMin(int32_t value)
{
    min_ = value;
    PlaceThumb(false);
}

void NewScrollbar::SetMax(int32_t value)
{
    max_ = value;
    PlaceThumb(false);
}

void NewScrollbar::SetEnabled(bool value)
{
    enabled_ = value;
    PlaceThumb(false);
}

// Out-of-range values are accepted and clamped by PlaceThumb, which also raises Change if the
// result differs from the last one reported. With a LargeChange of 0 the value is stored without
// either step.
void NewScrollbar::SetValue(int32_t value)
{
    value_ = value;
    PlaceThumb(false);
}

void NewScrollbar::Wheel(int notches)
{
    SetValue(forms::WheelScrolled(value_, min_, max_, smallChange_, notches));
}

// A press in progress keeps its old distance, since step_ is copied from smallChange_ when the
// arrow goes down.
void NewScrollbar::SetSmallChange(int32_t value)
{
    smallChange_ = value;
    PlaceThumb(false);
}

void NewScrollbar::SetLargeChange(int32_t value)
{
    largeChange_ = value;
    PlaceThumb(false);
}

// ---------------------------------------------------------------- layout and drawing

void NewScrollbar::Layout()
{
    const int32_t width = face_.ScaleWidth();
    const int32_t height = face_.ScaleHeight();
    const int32_t thickness = Horizontal() ? height : width;
    const int32_t length = Horizontal() ? width : height;

    int32_t a0 = thickness;
    int32_t a1 = thickness;
    // Arrows are square until the bar gets too short, then they split its length. At thickness 17,
    // length 100 leaves a track of 66, while length 25 gives arrows of 13 and 12 and no track.
    if (length < 2 * a0) {
        a0 = (length + 1) / 2;
        a1 = length - a0;
    }
    // The minimum of 2 can make the arrows overlap on a tiny bar, so the track length is held at 0
    // or more.
    a0 = std::max(a0, 2);
    a1 = std::max(a1, 2);
    trackLength_ = std::max(0, length - a0 - a1);

    if (Horizontal()) {
        Pfeil[0] = Part{0, 0, a0, thickness, true};
        Pfeil[1] = Part{length - a1, 0, a1, thickness, true};
    } else {
        Pfeil[0] = Part{0, 0, thickness, a0, true};
        Pfeil[1] = Part{0, length - a1, thickness, a1, true};
    }
    if (trackLength_ > 0)
        ScArea = Horizontal() ? Part{a0, 0, trackLength_, thickness, true}
                              : Part{0, a0, thickness, trackLength_, true};
    else
        ScArea = Part{-10, 0, 5, 5, true};
    // A track under 15 pixels gets no thumb. ScArea keeps its real size, so PlaceThumb can still
    // fill the gap between the arrows with the pattern.
    if (trackLength_ < 15)
        trackLength_ = 0;
    ScArea.Visible = trackLength_ > 0;
    MoveBar.Visible = trackLength_ > 0;

    // The thumb depends on the arrow sizes and track length set above, so it is placed last.
    PlaceThumb(false);
    DrawArrows(-1);
}

// Every property change and step ends here. FirstClick is just handed on to Change, to tell the
// first step of a press from repeats and other changes.
void NewScrollbar::PlaceThumb(bool FirstClick)
{
    // With a LargeChange of 0 nothing is clamped, drawn or reported.
    if (largeChange_ == 0)
        return;
    if (value_ < min_)
        value_ = min_;
    if (value_ > max_)
        value_ = max_;
    if (max_ < min_) {
        max_ = min_;
        // The value stays inside the range that is left.
        value_ = min_;
    }

    gdi::HDC dc = face_.hDC();
    if (trackLength_ > 0) {
        // Calculated in double because max minus min can exceed 32 bits.
        const double range = double(max_) - double(min_);
        const double whole = range + double(largeChange_);
        // A negative LargeChange could make the share undefined: the thumb then fills the track.
        const double share = whole > 0 && largeChange_ > 0 ? double(largeChange_) / whole : 1.0;
        // With a range of 0 to 100, LargeChange 25 and a track of 66, the share is 25/125 and the
        // thumb 13 pixels. Value 50 then puts it at half of the remaining 53, rounded down to 26.
        // The thumb never gets shorter than 9 pixels.
        thumbLength_ = std::max(9, int32_t(std::floor(share * trackLength_)));
        thumbLength_ = std::min(thumbLength_, trackLength_);
        thumbOffset_ =
            max_ == min_
                ? 0
                : int32_t(std::floor((double(value_) - min_) / range * (trackLength_ - thumbLength_)));
        if (Horizontal())
            MoveBar = Part{Pfeil[0].Width + thumbOffset_, 0, thumbLength_, face_.ScaleHeight(), true};
        else
            MoveBar = Part{0, Pfeil[0].Height + thumbOffset_, face_.ScaleWidth(), thumbLength_, true};
        DrawTrack();
    } else {
        gdi::BitBlt(dc, ScArea.Left, ScArea.Top, ScArea.Width, ScArea.Height, ScAreaSrc.GetBitDC(), 200, 0,
                    gdi::SRCCOPY);
        face_.Refresh();
    }

    if (value_ != lastReported_) {
        // Updated before the event, so a handler that sets the same value again doesn't raise
        // Change a second time.
        lastReported_ = value_;
        forms::Raise(Change, FirstClick);
    }
}

// Paints in layers: base colour, pattern, pressed part, then the thumb. Needs MoveBar and ScArea
// to be up to date.
void NewScrollbar::DrawTrack()
{
    gdi::HDC dc = face_.hDC();
    gdi::HDC src = ScAreaSrc.GetBitDC();
    const int32_t innerW = face_.ScaleWidth();
    const int32_t innerH = face_.ScaleHeight();
    gdi::RECT thumb{MoveBar.Left, MoveBar.Top, MoveBar.Left + MoveBar.Width, MoveBar.Top + MoveBar.Height};

    gdi::FillSolid(dc, ScArea.Left, ScArea.Top, ScArea.Left + ScArea.Width, ScArea.Top + ScArea.Height,
              gdi::GetSysColor(gdi::COLOR_BTNFACE));
    // The pattern in blocks of 100 pixels along the track (and across it on
    // a bar thicker than the pattern).
    const int32_t across = Horizontal() ? innerH : innerW;
    for (int32_t i = 0; i <= trackLength_; i += 100) {
        // The last block is cut to fit: a track of 250 is drawn as 100, 100 and 50.
        const int32_t piece = std::min(100, trackLength_ - i);
        for (int32_t j = 0; j < across; j += 100) {
            const int32_t band = std::min(100, across - j);
            if (Horizontal())
                gdi::BitBlt(dc, Pfeil[0].Width + i, j, piece, band, src, 200, 0, gdi::SRCCOPY);
            else
                gdi::BitBlt(dc, j, Pfeil[0].Height + i, band, piece, src, 200, 0, gdi::SRCCOPY);
        }
    }

    // The pressed part of the track, black while the button is held.
    if (trackPressed_) {
        const gdi::COLORREF black = 0;
        // The sign of step_ tells which side of the thumb was pressed. The black runs slightly
        // under the thumb, which is drawn afterwards and covers the overlap.
        if (step_ < 0) {
            if (Horizontal())
                gdi::FillSolid(dc, Pfeil[0].Width, 0, MoveBar.Left + 1, innerH + 1, black);
            else
                gdi::FillSolid(dc, 0, Pfeil[0].Height, innerW + 1, MoveBar.Top + 1, black);
        } else if (step_ > 0) {
            if (Horizontal())
                gdi::FillSolid(dc, MoveBar.Left + MoveBar.Width - 1, 0, Pfeil[1].Left, innerH + 1, black);
            else
                gdi::FillSolid(dc, 0, MoveBar.Top + MoveBar.Height - 1, innerW + 1, Pfeil[1].Top, black);
        }
    }

    gdi::DrawEdge(dc, &thumb, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE);
    face_.Refresh();
}

// Pressed is the index of the arrow to show pushed in, and -1 shows both released.
void NewScrollbar::DrawArrows(int16_t Pressed)
{
    gdi::HDC dc = face_.hDC();
    for (int i = 0; i < 2; ++i) {
        gdi::RECT rect{Pfeil[i].Left, Pfeil[i].Top, Pfeil[i].Left + Pfeil[i].Width,
                       Pfeil[i].Top + Pfeil[i].Height};
        gdi::UINT state = Horizontal() ? (i == 0 ? gdi::DFCS_SCROLLLEFT : gdi::DFCS_SCROLLRIGHT)
                                       : (i == 0 ? gdi::DFCS_SCROLLUP : gdi::DFCS_SCROLLDOWN);
        if (i == Pressed)
            state |= gdi::DFCS_PUSHED | gdi::DFCS_FLAT;
        gdi::DrawFrameControl(dc, &rect, gdi::DFC_SCROLL, state);
    }
    face_.Refresh();
}

// For an arrow, step_ is already set. For the track, the first call picks the direction from the
// side of the thumb the pointer is on, and later calls keep it.
void NewScrollbar::StepOnce(bool FirstClick)
{
    if (trackPressed_) {
        // The grab point is relative to the track, while the thumb lies in surface coordinates, so
        // the track's origin is added.
        const float p = Horizontal() ? grabX_ + ScArea.Left : grabY_ + ScArea.Top;
        const int32_t thumbStart = Horizontal() ? MoveBar.Left : MoveBar.Top;
        const int32_t thumbEnd = thumbStart + (Horizontal() ? MoveBar.Width : MoveBar.Height);
        if (p < thumbStart) {
            // The thumb has passed the pointer. Stopping here keeps it from jumping back and forth
            // around that point while the button is held.
            if (step_ > 0)
                return;
            if (step_ == 0)
                step_ = -largeChange_;
        } else if (thumbEnd <= p) {
            if (step_ < 0)
                return;
            if (step_ == 0)
                step_ = largeChange_;
        } else {
            return;
        }
    }
    // The sum is formed in 64 bits and limited to the 32-bit range, then PlaceThumb narrows it to
    // min and max.
    value_ = sys::ClampToLong(int64_t(value_) + step_);
    PlaceThumb(FirstClick);
}

// ---------------------------------------------------------------- mouse

NewScrollbar::Hit NewScrollbar::PartAt(float x, float y) const
{
    // The thumb lies inside the track's rectangle, so it has to be tested first or the track would
    // take its clicks. Where arrows overlap on a tiny bar, the second wins, as it is also drawn
    // last.
    if (MoveBar.Contains(x, y))
        return Hit::Thumb;
    if (Pfeil[1].Contains(x, y))
        return Hit::Arrow1;
    if (Pfeil[0].Contains(x, y))
        return Hit::Arrow0;
    if (ScArea.Contains(x, y))
        return Hit::Track;
    return Hit::None;
}

// Hands a mouse event of the surface to the part it belongs to, in the
// part's own coordinates.
void NewScrollbar::Dispatch(Hit part, int kind, int Button, int Shift, float X, float Y)
{
    // The offset is taken from the part's position at the time of the event, so for the thumb it
    // is relative to where the last drag step left it.
    const auto call = [&](const Part& where, auto down, auto move, auto up) {
        const float x = X - where.Left;
        const float y = Y - where.Top;
        if (kind == kDown)
            (this->*down)(Button, Shift, x, y);
        else if (kind == kMove)
            (this->*move)(Button, Shift, x, y);
        else
            (this->*up)(Button, Shift, x, y);
    };
    switch (part) {
    case Hit::Arrow0:
    case Hit::Arrow1: {
        const int i = part == Hit::Arrow0 ? 0 : 1;
        const float x = X - Pfeil[i].Left;
        const float y = Y - Pfeil[i].Top;
        if (kind == kDown)
            Pfeil_MouseDown(i, Button, Shift, x, y);
        else if (kind == kMove)
            Pfeil_MouseMove(i, Button, Shift, x, y);
        else
            Pfeil_MouseUp(i, Button, Shift, x, y);
        break;
    }
    case Hit::Track:
        call(ScArea, &NewScrollbar::ScArea_MouseDown, &NewScrollbar::ScArea_MouseMove,
             &NewScrollbar::ScArea_MouseUp);
        break;
    case Hit::Thumb:
        call(MoveBar, &NewScrollbar::MoveBar_MouseDown, &NewScrollbar::MoveBar_MouseMove,
             &NewScrollbar::MoveBar_MouseUp);
        break;
    case Hit::None:
        // Outside all parts just these two events are raised; the part handlers raise them on
        // their own.
        if (kind == kDown)
            forms::Raise(Activated);
        else if (kind == kMove)
            forms::Raise(MouseMove);
        break;
    }
}

void NewScrollbar::UserControl_Resize()
{
    Layout();
}

void NewScrollbar::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    // The pressed part keeps the mouse until the button goes up.
    if (captured_ == Hit::None)
        captured_ = PartAt(X, Y);
    Dispatch(captured_, kDown, Button, Shift, X, Y);
}

void NewScrollbar::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    // A captured part gets the moves even when the pointer is outside it, so a drag can run past
    // the bar's edges.
    Dispatch(captured_ != Hit::None ? captured_ : PartAt(X, Y), kMove, Button, Shift, X, Y);
}

void NewScrollbar::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    const Hit part = captured_ != Hit::None ? captured_ : PartAt(X, Y);
    // Released before the dispatch, so a host handler that leads to another press finds no part
    // captured.
    captured_ = Hit::None;
    Dispatch(part, kUp, Button, Shift, X, Y);
}

void NewScrollbar::Pfeil_MouseDown(int Index, int Button, int, float, float)
{
    forms::Raise(Activated);
    if (Button != forms::vbLeftButton)
        return;
    step_ = Index == 0 ? -smallChange_ : smallChange_;
    DrawArrows(int16_t(Index));
    // Started before the first step, so a release handled while a Change handler runs still finds
    // the timer on and stops it.
    ScrollWaiter.SetEnabled(true);
    StepOnce(true);
}

void NewScrollbar::Pfeil_MouseMove(int Index, int Button, int, float X, float Y)
{
    forms::Raise(MouseMove);
    if (!(Button & forms::vbLeftButton))
        return;
    const Part& arrow = Pfeil[size_t(Index)];
    const bool inside = X >= 0 && Y >= 0 && X < arrow.Width && Y < arrow.Height;
    if (inside) {
        // Coming back onto the arrow resumes the repeat at once, without the initial delay. While
        // either timer runs there is nothing to restart.
        if (!ScrollWaiter.Enabled() && !ScrollInterval.Enabled()) {
            ScrollInterval.SetEnabled(true);
            DrawArrows(int16_t(Index));
        }
    } else if (ScrollWaiter.Enabled()) {
        ScrollWaiter.SetEnabled(false);
        DrawArrows(-1);
    } else if (ScrollInterval.Enabled()) {
        ScrollInterval.SetEnabled(false);
        DrawArrows(-1);
    }
}

void NewScrollbar::Pfeil_MouseUp(int, int Button, int, float, float)
{
    if (Button != forms::vbLeftButton)
        return;
    ScrollWaiter.SetEnabled(false);
    ScrollInterval.SetEnabled(false);
    step_ = 0;
    DrawArrows(-1);
}

void NewScrollbar::ScArea_MouseDown(int Button, int, float X, float Y)
{
    forms::Raise(Activated);
    if (Button != forms::vbLeftButton)
        return;
    trackPressed_ = true;
    // Zero makes StepOnce choose the direction afresh for this press.
    step_ = 0;
    grabX_ = X;
    grabY_ = Y;
    ScrollWaiter.SetEnabled(true);
    StepOnce(true);
}

void NewScrollbar::ScArea_MouseMove(int Button, int, float X, float Y)
{
    forms::Raise(MouseMove);
    if (!(Button & forms::vbLeftButton))
        return;
    const bool inside = X >= 0 && Y >= 0 && X < ScArea.Width && Y < ScArea.Height;
    if (inside) {
        // The repeat heads for the pointer's current place, not for the place first pressed.
        grabX_ = X;
        grabY_ = Y;
        if (!ScrollWaiter.Enabled() && !ScrollInterval.Enabled())
            ScrollInterval.SetEnabled(true);
    } else if (ScrollInterval.Enabled()) {
        ScrollInterval.SetEnabled(false);
    }
}

void NewScrollbar::ScArea_MouseUp(int Button, int, float, float)
{
    if (Button != forms::vbLeftButton)
        return;
    // Cleared before DrawTrack, which would otherwise paint the black part again.
    trackPressed_ = false;
    ScrollWaiter.SetEnabled(false);
    ScrollInterval.SetEnabled(false);
    step_ = 0;
    if (trackLength_ > 0)
        DrawTrack();
}

void NewScrollbar::MoveBar_MouseDown(int Button, int, float X, float Y)
{
    forms::Raise(Activated);
    if (Button == forms::vbLeftButton) {
        grabX_ = X;
        grabY_ = Y;
    }
}

void NewScrollbar::MoveBar_MouseMove(int Button, int, float X, float Y)
{
    forms::Raise(MouseMove);
    if (!(Button & forms::vbLeftButton))
        return;
    // Only Scroll is raised during the drag. lastReported_ stays as it was, so the release raises
    // Change if the value ended up different.
    const int32_t old = value_;
    const int32_t room = trackLength_ - thumbLength_;
    // Turns the pointer into a thumb offset along the track. With the track starting at 17, the
    // thumb at 43 and a grab 5 pixels in, a pointer at 60 has X 17, and 17 - 5 + 43 - 17 = 38.
    const double moved = Horizontal() ? double(X) - grabX_ + MoveBar.Left - Pfeil[0].Width
                                      : double(Y) - grabY_ + MoveBar.Top - Pfeil[0].Height;
    const int32_t pos = std::clamp(sys::CLng(moved), 0, std::max(0, room));
    if (Horizontal())
        MoveBar.Left = Pfeil[0].Width + pos;
    else
        MoveBar.Top = Pfeil[0].Height + pos;
    // A thumb that fills the track has no room to move, and dividing by it would fail. With room
    // 53 and a range of 0 to 100, offset 38 stands for about 71.7 before conversion.
    if (room > 0) {
        value_ = sys::CLng(double(pos) / room * (double(max_) - min_) + min_);
        // The track is redrawn just when the value changes, so on a small range the thumb moves in
        // visible jumps.
        if (value_ != old) {
            DrawTrack();
            forms::Raise(Scroll);
        }
    }
}

void NewScrollbar::MoveBar_MouseUp(int Button, int, float, float)
{
    // Snaps the thumb to the exact place of its value and reports the drag's result through
    // Change.
    if (Button == forms::vbLeftButton)
        PlaceThumb(false);
}

// Fires once per press: it turns itself off and hands over to ScrollInterval, whose first step
// follows one interval later.
void NewScrollbar::ScrollWaiter_Timer()
{
    ScrollWaiter.SetEnabled(false);
    ScrollInterval.SetEnabled(true);
}

void NewScrollbar::ScrollInterval_Timer()
{
    StepOnce(false);
}
