// Outline animations on a window or on the screen.
#include "gfx/modAniOnScreen.h"

#include "gfx/modMixBlt.h"
#include "platform/forms/Application.h"
#include "platform/forms/Overlay.h"

#include <algorithm>
#include <climits>
#include <memory>

using namespace gdi;

namespace modAniOnScreen {

namespace {

constexpr double kStepSeconds = 0.01;

// start + (end - start) * i \ steps, truncated toward zero; always between
// start and end, so it fits.
int32_t Between(int32_t start, int32_t end, int32_t i, int32_t steps)
{
    return int32_t(int64_t(start) + (int64_t(end) - start) * i / steps);
}

int32_t Shifted(int32_t v, int32_t by)
{
    return int32_t(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX));
}

} // namespace

void AnimateRect(int32_t left1, int32_t top1, int32_t w1, int32_t h1, int32_t left2, int32_t top2, int32_t w2,
                 int32_t h2, int32_t steps, const WindowRef& hWnd)
{
    // Right and bottom are the last pixels inside.
    auto last = [](int32_t start, int32_t size) {
        return int32_t(std::clamp<int64_t>(int64_t(start) + size - 1, INT32_MIN, INT32_MAX));
    };
    const int32_t r1 = last(left1, w1), b1 = last(top1, h1), r2 = last(left2, w2), b2 = last(top2, h2);
    AnimateQuad(left1, top1, r1, top1, r1, b1, left1, b1, left2, top2, r2, top2, r2, b2, left2, b2, steps,
                hWnd);
}

void AnimateQuad(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t ax3, int32_t ay3, int32_t ax4,
                 int32_t ay4, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2, int32_t bx3, int32_t by3,
                 int32_t bx4, int32_t by4, int32_t steps, const WindowRef& hWnd)
{
    // No steps, no way to divide the path.
    if (steps < 1)
        return;
    const std::array<POINT, 4> from{{{ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4}}};
    const std::array<POINT, 4> to{{{bx1, by1}, {bx2, by2}, {bx3, by3}, {bx4, by4}}};

    // The screen is drawn on through our see-through overlay. There the
    // outline is the transparent colour exclusive-or'ed away (black over the
    // desktop), and drawing it again gives the see-through pixels back.
    std::unique_ptr<forms::ScreenOverlay> overlay;
    POINT shift;
    HPEN xorPen = nullptr;
    if (hWnd.IsScreen()) {
        overlay = std::make_unique<forms::ScreenOverlay>();
        shift = {-overlay->Area().left(), -overlay->Area().top()};
        xorPen = CreatePen(PS_SOLID, 1, forms::ScreenOverlay::TransparentColor);
        overlay->Show();
    }

    HBRUSH brush = CreateSolidBrush(0);
    std::array<POINT, 4> previous{};
    for (int32_t i = 0; i <= steps; ++i) {
        const double started = modMixBlt::PreciseTimer();
        HDC dc = overlay ? overlay->hDC() : hWnd.hDC();
        if (IsValidDC(dc)) {
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            HGDIOBJ oldPen =
                SelectObject(dc, xorPen ? static_cast<HGDIOBJ>(xorPen) : GetStockObject(BLACK_PEN));
            const int oldMode = SetROP2(dc, overlay ? R2_XORPEN : R2_NOT);
            if (i > 0)
                DrawQuadOutline(dc, previous);
            if (i < steps) {
                for (size_t k = 0; k < 4; ++k)
                    previous[k] = {Shifted(Between(from[k].x, to[k].x, i, steps), shift.x),
                                   Shifted(Between(from[k].y, to[k].y, i, steps), shift.y)};
                DrawQuadOutline(dc, previous);
            }
            SetROP2(dc, oldMode);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
        }
        if (overlay)
            overlay->Refresh();
        else
            hWnd.Show();
        if (i < steps) {
            // Each outline stays for its time; meanwhile the windows go on
            // (the user's input waits for the end).
            forms::WaitLettingWindowsRun(started + kStepSeconds);
        }
    }
    DeleteObject(brush);
    if (overlay)
        overlay->Hide();
    if (xorPen)
        DeleteObject(xorPen);
}

void DrawQuadOutline(HDC hdc, const std::array<POINT, 4>& corners)
{
    POINT before;
    MoveToEx(hdc, corners[0].x, corners[0].y, &before);
    LineTo(hdc, corners[1].x, corners[1].y);
    LineTo(hdc, corners[2].x, corners[2].y);
    LineTo(hdc, corners[3].x, corners[3].y);
    LineTo(hdc, corners[0].x, corners[0].y);
    MoveToEx(hdc, before.x, before.y, nullptr);
}

} // namespace modAniOnScreen
