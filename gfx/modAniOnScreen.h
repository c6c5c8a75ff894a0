#pragma once
// Inverted outlines moving from one rectangle or quadrilateral to another on
// a window or on the screen: the zoom-like effect of a window opening from or
// closing to a place on the screen.

#include "platform/gdi/Gdi.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>

namespace modAniOnScreen {

// The window an outline animation draws on: anything with a device context
// (hDC) that shows what was drawn with Refresh, such as a picture box. An
// empty reference stands for the whole screen, which is drawn on through a
// see-through overlay window of our own.
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(std::nullptr_t) {}
    template <typename Window>
    requires requires(Window& window)
    {
        {
            window.hDC()
            } -> std::convertible_to<gdi::HDC>;
        window.Refresh();
    }
    WindowRef(Window& window)
        : dc_([&window]() -> gdi::HDC { return window.hDC(); }), show_([&window] { window.Refresh(); })
    {
    }

    bool IsScreen() const { return !dc_; }
    gdi::HDC hDC() const { return dc_ ? dc_() : nullptr; }
    void Show() const
    {
        if (show_)
            show_();
    }

private:
    std::function<gdi::HDC()> dc_;
    std::function<void()> show_;
};

// Moves an inverted outline in `steps` steps from the rectangle (left1, top1,
// w1, h1) to (left2, top2, w2, h2), each shown for at least 10 ms; nothing is
// left behind. Coordinates are the window's own, or the screen's.
void AnimateRect(int32_t left1, int32_t top1, int32_t w1, int32_t h1, int32_t left2, int32_t top2, int32_t w2,
                 int32_t h2, int32_t steps, const WindowRef& hWnd = {});
// The same between the quadrilaterals a1..a4 and b1..b4 (corners in drawing
// order). Outlines are shown at 0, 1/steps, ..., (steps - 1)/steps of the
// way; steps below 1 draw nothing.
void AnimateQuad(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t ax3, int32_t ay3, int32_t ax4,
                 int32_t ay4, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2, int32_t bx3, int32_t by3,
                 int32_t bx4, int32_t by4, int32_t steps, const WindowRef& hWnd = {});

// The closed outline through the four corners with the context's pen and
// draw mode; the current position is left where it was.
void DrawQuadOutline(gdi::HDC hdc, const std::array<gdi::POINT, 4>& corners);

} // namespace modAniOnScreen
