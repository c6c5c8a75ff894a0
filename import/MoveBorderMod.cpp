/*
 * Draws marks that vanish when drawn a second time. DrawDragFrame XORs a dot pattern into the
 * caller's device context and remembers nothing, so the caller must repeat the same numbers to
 * erase. The resize bar is flipped pixel by pixel on an overlay made at first use, and g_bar holds
 * the rectangle now drawn there. ShowResizeBar flips that old rectangle away before the new one
 * goes in.
 */
#include "import/MoveBorderMod.h"

#include "platform/forms/Form.h"
#include "platform/forms/Overlay.h"
#include "shell/frmEmpty.h"

#include <algorithm>
#include <memory>

namespace MoveBorderMod {

namespace {

Bar g_bar;
std::unique_ptr<forms::ScreenOverlay> g_overlay;

// Pattern origin for a coordinate: x = 4 starts at pattern column 1, x = 5 at column 0. With a
// pattern that repeats every 2 pixels, the dots thus follow the target's coordinates, not the
// frame's corner.
int32_t E(int32_t v)
{
    return (v % 2 == 0) ? 1 : 0;
}

gdi::HDC PatternDC()
{
    return forms::Instance<frmEmpty>().Picture2.hDC();
}

// One edge of a frame in pieces of at most 100 pixels along its length.
void Edge(gdi::HDC target, int32_t x, int32_t y, int32_t w, int32_t h, bool vertical, int32_t length)
{
    gdi::HDC pattern = PatternDC();
    const int32_t ox = E(x), oy = E(y);
    for (int32_t i = 0; i <= length; i += 100) {
        const int32_t piece = std::min(100, length - i);
        if (piece <= 0)
            continue;
        if (vertical)
            gdi::BitBlt(target, x, y + i, w, piece, pattern, ox, oy, gdi::SRCINVERT);
        else
            gdi::BitBlt(target, x + i, y, piece, h, pattern, ox, oy, gdi::SRCINVERT);
    }
}

forms::ScreenOverlay& Overlay()
{
    if (!g_overlay) {
        g_overlay = std::make_unique<forms::ScreenOverlay>();
        g_overlay->Clear();
    }
    return *g_overlay;
}

} // namespace

void DrawDragFrame(int32_t T, int32_t X, int32_t Y, int32_t Width, int32_t Height, gdi::HDC Target)
{
    if (!Target || T < 1 || Width < 1 || Height < 1)
        return;
    // Each edge stops T short, so no corner is XORed twice and lost. With T = 1 and a 10 x 5 frame
    // at 0, 0, left takes rows 0 to 3, right 1 to 4, top columns 1 to 9, bottom 0 to 8.
    Edge(Target, X, Y, T, 0, true, Height - T);                 // left
    Edge(Target, X + Width - T, Y + T, T, 0, true, Height - T); // right
    Edge(Target, X + T, Y, 0, T, false, Width - T);             // top
    Edge(Target, X, Y + Height - T, 0, T, false, Width - T);    // bottom
}

void InvertBarRect(int32_t Width, int32_t X, int32_t Y, int32_t Height)
{
    forms::ScreenOverlay& overlay = Overlay();
    const QRect area = overlay.Area();
    const int32_t x0 = X - area.left(), y0 = Y - area.top();
    // On the see-through overlay an inverted pixel is drawn in black and
    // drawn again it becomes see-through.
    gdi::HDC dc = overlay.hDC();
    const gdi::COLORREF clear = forms::ScreenOverlay::TransparentColor;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const int32_t px = x0 + x, py = y0 + y;
            if (((px + py) & 1) == 0)
                continue;
            const gdi::COLORREF now = gdi::GetPixel(dc, px, py);
            if (now == gdi::CLR_INVALID)
                continue;
            gdi::SetPixel(dc, px, py, now == clear ? gdi::RGB(0, 0, 0) : clear);
        }
    overlay.Show();
    overlay.Refresh();
}

void ShowResizeBar(int32_t Width, int32_t X, int32_t Y, int32_t Height)
{
    if (g_bar.Width == Width && g_bar.X == X && g_bar.Y == Y && g_bar.Height == Height)
        return;
    if (g_bar.Width != 0)
        InvertBarRect(g_bar.Width, g_bar.X, g_bar.Y, g_bar.Height);
    InvertBarRect(Width, X, Y, Height);
    g_bar = Bar{X, Y, Width, Height};
}

void HideResizeBar()
{
    if (g_bar.Width != 0)
        InvertBarRect(g_bar.Width, g_bar.X, g_bar.Y, g_bar.Height);
    // Width 0 alone means that no bar is drawn; the other fields keep their last values.
    g_bar.Width = 0;
    // No bar is left on the overlay: it goes until the next bar.
    g_overlay.reset();
}

void ForgetResizeBar()
{
    g_bar.Width = 0;
    g_overlay.reset();
}

Bar ShownBar()
{
    return g_bar;
}

gdi::HDC OverlayDC()
{
    return g_overlay ? g_overlay->hDC() : nullptr;
}

} // namespace MoveBorderMod
