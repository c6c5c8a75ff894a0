// The transition engine: the random choice, the dispatch by number, the frame
// mechanics the effects share and the move animation of the album order.
#include "display/QzKoViewer.h"
#include "display/Transitions.h"

#include "core/modAlsoInViewer.h"
#include "platform/forms/Application.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Swallowed.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

using namespace gdi;

// False whenever no input is held, so without InputEndsTransitions a transition runs through to
// its last frame.
bool QzKoViewer::TransitionCut() const
{
    return transitionInput_ && transitionInput_->Cut();
}

// On true the caller must return without doing the work itself, because AnimateIt posts it once
// the input is released. On false nothing is queued and the caller carries on at once.
bool QzKoViewer::PastTransition(std::function<void()> then)
{
    if (!transitionInput_)
        return false;
    afterTransition_.push_back(std::move(then));
    return true;
}

double QzKoViewer::FrameStart()
{
    // Raised before the clock is read, so time a handler spends here is not taken from the frame's
    // own time.
    forms::Raise(FrameBegins, frameCount_);
    return modAlsoInViewer::GetClock();
}

void QzKoViewer::FrameEnd(double start, double frameSeconds)
{
    ShowFrame();
    WaitFrame(start, frameSeconds);
}

void QzKoViewer::ShowFrame()
{
    ShowSurface();
    // The handler gets the number of the frame just shown, the same one FrameBegins gave for it;
    // the count has already moved on when the handler runs.
    forms::Raise(FrameShown, frameCount_++);
}

void QzKoViewer::WaitFrame(double start, double frameSeconds)
{
    if (!transitionInput_) {
        // Spins without running events. A frame that took longer to draw than its time, say 40 ms
        // of 30, goes straight on, so a slow machine stretches the transition instead of dropping
        // frames.
        while (modAlsoInViewer::GetClock() - start < frameSeconds) {
        }
        return;
    }
    // The window answers while the frame stands; what the user does is held
    // and ends the transition.
    for (double now = modAlsoInViewer::GetClock(); now - start < frameSeconds && !TransitionCut();
         now = modAlsoInViewer::GetClock()) {
        forms::DoEvents();
        // Sleeps at most a millisecond at a time, so input is noticed soon, and not past the
        // frame's end. Both clocks have to count from the same origin for this.
        sys::WaitUntil(std::min(start + frameSeconds, sys::GetClock() + 0.001));
    }
}

void QzKoViewer::RunFrames(int32_t frames, int32_t frameMs, const std::function<void(int32_t i)>& draw)
{
    // The cut is tested between frames, so a frame once begun is drawn and shown whole.
    for (int32_t i = 1; i <= frames && !TransitionCut(); ++i) {
        const double start = FrameStart();
        draw(i);
        FrameEnd(start, frameMs / 1000.0);
    }
}

void QzKoViewer::ShowSurface()
{
    UserControl.Refresh();
}

void QzKoViewer::CopyScreenToPic(DisplayPicture* Pic)
{
    if (Pic)
        BitBlt(Pic->hDC(), 0, 0, viewWidth_, viewHeight_, UserControl.hDC(), 0, 0, SRCCOPY);
}

void QzKoViewer::PlainCopy()
{
    const double start = FrameStart();
    FinalCopy();
    FrameEnd(start, 0);
}

void QzKoViewer::FinalCopy()
{
    if (activePic_)
        BitBlt(UserControl.hDC(), 0, 0, viewWidth_, viewHeight_, activePic_->hDC(), 0, 0, SRCCOPY);
}

void QzKoViewer::AnimateIt(int32_t AnimateMode, bool Backward)
{
    // Numbering restarts with each transition, as hosts expect frames counted from 0.
    frameCount_ = 0;
    // Nested in one already running (a host's handler), it holds nothing of its own.
    std::unique_ptr<forms::HeldWindowInput> input;
    // Only the outermost transition owns the held input; transitionInput_ merely points at it and
    // must not outlive it.
    if (InputEndsTransitions && !transitionInput_) {
        input = std::make_unique<forms::HeldWindowInput>(UserControl);
        transitionInput_ = input.get();
    }
    try {
        // The pool's entries start at 1.
        const int32_t poolSize = std::clamp<int32_t>(modAlsoInViewer::RandomEffectCount, 0,
                                                     int32_t(modAlsoInViewer::RandomEffectList.size()) - 1);
        // Entry 0 is stepped over by data() + 1, which is why the count is held to the list's size
        // less one: a list of 21 entries offers at most 20.
        const transitions::Choice choice = transitions::Resolve(
            AnimateMode, Backward, modAlsoInViewer::RandomEffectList.data() + 1, poolSize);
        const transitions::Entry& entry = transitions::Lookup(choice.number);
        // Effects that start from the old picture buffer take what is really
        // on screen into it first.
        if (entry.usesOldBuffer && grabScreen_)
            CopyScreenToPic(OtherPic());
        using transitions::Routine;
        // A view without pixels has nothing to move.
        const Routine routine =
            viewWidth_ < 1 || viewHeight_ < 1 || !activePic_ ? Routine::PlainCopy : choice.routine;
        switch (routine) {
        case Routine::PlainCopy:
            PlainCopy();
            break;
        case Routine::PageTurn:
            AnimatePageTurn(choice.backward);
            break;
        case Routine::FlyIn:
            AnimateFlyIn(choice.direction);
            break;
        case Routine::PushIn:
            AnimatePushIn(choice.direction);
            break;
        case Routine::OffsetZoom:
            AnimateOffsetZoom();
            break;
        case Routine::Strips:
            AnimateStrips();
            break;
        case Routine::SlideOpen:
            AnimateSlideOpen(choice.vertical);
            break;
        case Routine::SlideShut:
            AnimateSlideShut(choice.vertical);
            break;
        case Routine::FoldOpen:
            AnimateFoldOpen(choice.vertical);
            break;
        case Routine::FoldShut:
            AnimateFoldShut(choice.vertical);
            break;
        case Routine::SideBySide:
            AnimateSideBySide();
            break;
        case Routine::Pixelate:
            AnimatePixelate();
            break;
        case Routine::FadeFromTop:
            AnimateFadeFromTop();
            break;
        case Routine::MirrorTurn:
            AnimateMirrorTurn(choice.backward);
            break;
        case Routine::CrossFade:
            AnimateCrossFade();
            break;
        case Routine::Rotate:
            AnimateRotate(choice.backward, choice.xAxis);
            break;
        }
        // Input ended it: its last frame is the new picture whole.
        if (TransitionCut()) {
            // The clock reading is dropped since this frame is not waited out; the call keeps
            // FrameBegins paired with FrameShown.
            FrameStart();
            FinalCopy();
            ShowFrame();
        }
    } catch (...) {
        // A failing effect stops where it failed; the next repaint shows the picture.
        sys::LogSwallowed("the transition");
    }
    // Behind the catch, so a failed transition clears it too.
    grabScreen_ = false;
    if (input) {
        // The pointer goes first, so nothing that runs while the input is released still finds a
        // transition. The waiting work is posted after that, from a list already emptied, so work
        // added later starts a new one.
        transitionInput_ = nullptr;
        input.reset();
        for (std::function<void()>& then : std::exchange(afterTransition_, {}))
            UserControl.RaiseSoon(std::move(then));
    }
}

void QzKoViewer::AnimateMoveOrder(bool ToTheRight)
{
    if (unloaded_ || !activePic_)
        return;
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC();
    COffScreenDC S;
    // At least one pixel each way, so that a view still without size gets a surface.
    S.Create(screen, std::max(W, 1), std::max(H, 1));
    HDC s = S.hdc();
    SetStretchBltMode(s, HALFTONE);
    // The active picture goes into the top left quarter at half size and the other one below it;
    // the frames draw from these two copies.
    StretchBlt(s, 0, 0, hW, hH, activePic_->hDC(), 0, 0, W, H, SRCCOPY);
    StretchBlt(s, 0, hH, hW, hH, OtherPic()->hDC(), 0, 0, W, H, SRCCOPY);
    SetStretchBltMode(screen, COLORONCOLOR);
    HBRUSH back = CreateSolidBrush(COLORREF(backColor_));
    const RECT all{0, 0, W, H};
    constexpr int32_t frameMs = 30;
    const auto nearest = [](double v) { return sys::CLng(v); };
    frameCount_ = 0;

    // Shrink to half size, change places on two arcs, grow back to full size.
    const auto shrunk = [&](int32_t i, bool currentLeft) {
        // With W = 800 the width falls from 750 at i = 1 to 450 at i = 7; the full 800 and the
        // half 400 are left to the neighbouring steps.
        const int32_t w = nearest(W - i / 8.0 * hW), h = nearest(H - i / 8.0 * hH);
        FillRect(screen, &all, back);
        // The other picture is drawn first, at rest in its half, so the larger active one covers
        // it.
        BitBlt(screen, currentLeft ? hW : 0, hH / 2, hW, hH, s, 0, hH, SRCCOPY);
        StretchBlt(screen, currentLeft ? 0 : W - w, (H - h) / 2, w, h, s, 0, 0, hW, hH, SRCCOPY);
    };
    RunFrames(7, frameMs, [&](int32_t i) { shrunk(i, ToTheRight); });
    RunFrames(13, frameMs, [&](int32_t n) {
        // Moving left plays the same path in reverse. Positions 0 and 14 would be the resting
        // places, so 1 to 13 are enough.
        const int32_t i = ToTheRight ? n : 14 - n;
        const int32_t x = nearest(i / 14.0 * hW);
        const double t = 2.0 * i / 14.0 - 1.0;
        // A parabola, highest at i = 7, where t = 0: with H = 600 the active picture is 150 up and
        // the other 150 down, so they pass without overlapping.
        const int32_t dy = nearest((1.0 - t * t) * (hH / 2));
        FillRect(screen, &all, back);
        BitBlt(screen, hW - x, hH / 2 + dy, hW, hH, s, 0, hH, SRCCOPY);
        BitBlt(screen, x, hH / 2 - dy, hW, hH, s, 0, 0, SRCCOPY);
    });
    // Counts i back from 7 to 1 with the side swapped, since the pictures have changed places.
    RunFrames(7, frameMs, [&](int32_t n) { shrunk(8 - n, !ToTheRight); });
    DeleteObject(back);
    // The last frame is still short of full size, so the whole picture is copied here.
    BitBlt(screen, 0, 0, W, H, activePic_->hDC(), 0, 0, SRCCOPY);
    ShowSurface();
}
