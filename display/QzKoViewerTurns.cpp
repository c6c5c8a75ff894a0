// The transitions that turn and fade: the page turns, the cross fade, the
// fade from the top, the pixelation and the turning cube.
#include "display/FrameDrawing.h"
#include "display/QzKoViewer.h"
#include "display/Transitions.h"

#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"

#include <algorithm>
#include <array>

using namespace gdi;
using namespace framedraw;

namespace {

constexpr double kPi = 3.14159265358979;

// The uncovering strip of a backward page turn starts this far left of the
// page: at least the page's width, at least a column step plus 10.
int32_t StripLead(int32_t a, double u)
{
    return std::max(a, -int32_t(sys::Int(-u)) + 10);
}

} // namespace

void QzKoViewer::AnimatePageTurn(bool Backward)
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    // Box outlines are drawn without a filling.
    UserControl.FillStyle = 1;
    const transitions::PageColours colours = transitions::PageTurnColours(Backward, darkBack_);
    const double u = W / 50.0;
    RunFrames(52, 13, [&](int32_t i) {
        const int32_t page = modAlsoInViewer::MixColors(colours.first, colours.second, float(i / 52.0));
        // The page from column `left` up to column `right`, both inside.
        int32_t left = 0, right = 0;
        if (!Backward) {
            // From the right edge to the left, growing.
            const int32_t x = Nearest(u * (50 - i));
            const int32_t a = Nearest(u * i * 0.4);
            Copy(screen, x, 0, int32_t(sys::Int(u)) + 1, H, fresh, x, 0);
            left = x - a;
            right = x - 1;
        } else {
            // From the left edge to the right, shrinking.
            const int32_t a = Nearest(u * (50 - i) * 0.4);
            const int32_t r = Nearest(u * i) + 1;
            const int32_t m = StripLead(a, u);
            Copy(screen, r - 2 * m, 0, m, H, fresh, r - 2 * m, 0);
            left = r - a;
            right = r - 1;
        }
        UserControl.Line(float(left), 0, float(right), float(H), page, forms::PictureBox::BoxFilled);
        UserControl.Line(float(left), -1, float(right), float(H + 1), colours.edge, forms::PictureBox::Box);
        // Turning backward on a narrow view, the strips stop short of the
        // right edge; on a very narrow one the page stays in the view.
        if (i == 52)
            FinalCopy();
    });
}

void QzKoViewer::AnimateMirrorTurn(bool Backward)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    // A half-size copy of the picture that the page shows mirrored.
    SetStretchBltMode(old, HALFTONE);
    SetStretchBltMode(screen, COLORONCOLOR);
    Stretch(old, 0, 0, hW, hH, Backward ? fresh : old, 0, 0, W, H);
    const double u = W / 40.0;
    RunFrames(42, 20, [&](int32_t i) {
        if (!Backward) {
            const int32_t x = Nearest(u * (40 - i));
            const int32_t a = Nearest(u * i * 0.4);
            Copy(screen, x, 0, int32_t(sys::Int(u)) + 1, H, fresh, x, 0);
            // The part of the old picture right of x, mirrored and squeezed onto the page.
            Stretch(screen, x - a, 0, a, H, old, hW, 0, (x - W) / 2, hH);
        } else {
            const int32_t a = Nearest(u * (40 - i) * 0.4);
            const int32_t r = Nearest(u * i) + 1;
            const int32_t m = StripLead(a, u);
            Copy(screen, r - 2 * m - 10, 0, m + 10, H, fresh, r - 2 * m - 10, 0);
            Stretch(screen, r - a + 1, 0, a - 1, H, old, hW, 0, (r - W) / 2, hH);
        }
    });
    FinalCopy();
    ShowSurface();
}

void QzKoViewer::AnimateCrossFade()
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    uint8_t alpha = 22;
    int32_t step = 1, phase = -1;
    for (int32_t i = 1; i <= 11 && !TransitionCut(); ++i) {
        const double start = FrameStart();
        phase = (phase + 1) % step;
        if (step == 1)
            modMixBlt::AlphaBlendBlt(screen, 0, 0, W, H, fresh, 0, 0, uint8_t(255 - alpha));
        else
            // Every step-th pixel, counted over rows one pixel wider than the
            // view, so that the chosen pixels shift from row to row.
            modMixBlt::AlphaMixBltStep(screen, 0, 0, W + 1, H, screen, 0, 0, fresh, 0, 0,
                                       uint8_t(255 - alpha), phase, step);
        if (alpha <= 191)
            alpha = uint8_t(alpha + alpha / 3);
        ShowFrame();
        // A slow first frame thins out the pixel work of the others.
        if (i == 1) {
            const double took = modAlsoInViewer::GetClock() - start;
            if (took >= 0.1)
                step = 2;
            if (took >= 0.2)
                step = 3;
        }
        WaitFrame(start, 0.040);
    }
    FinalCopy();
    ShowSurface();
}

void QzKoViewer::AnimateFadeFromTop()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    int32_t bits = 0, caps = 0, planes = 0;
    const bool trueColour = modMixBlt::IsTrueColorDC(screen, bits, caps, planes);
    Copy(screen, 0, 0, W, H, old, 0, 0);
    SetStretchBltMode(old, HALFTONE);
    SetStretchBltMode(screen, COLORONCOLOR);
    // Half-size copies side by side: the old picture left, the new one right.
    Stretch(old, 0, 0, hW, hH, old, 0, 0, W, H);
    Stretch(old, hW, 0, hW, hH, fresh, 0, 0, W, H);
    const int32_t s = hH / 15 + 1; // strip height in the half-size copies
    RunFrames(20, 20, [&](int32_t i) {
        if (trueColour) {
            // Four strips fade at a time, the lowest one just begun.
            for (int32_t k = 1; k <= 4; ++k) {
                const int32_t j = i - k;
                if (j < 0 || j > 14)
                    continue;
                const uint8_t a = uint8_t((k * 255) / 5);
                modMixBlt::AlphaMixBlt(screen, 0, 2 * j * s, hW, s, old, hW, j * s, old, 0, j * s, a);
                Stretch(screen, 0, 2 * j * s, W, 2 * s, screen, 0, 2 * j * s, hW, s);
            }
        }
        if (i - 5 >= 0)
            Copy(screen, 0, 2 * (i - 5) * s, W, 2 * s, fresh, 0, 2 * (i - 5) * s);
    });
}

void QzKoViewer::AnimatePixelate()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    int32_t bits = 0, caps = 0, planes = 0;
    const bool trueColour = modMixBlt::IsTrueColorDC(screen, bits, caps, planes);
    SetStretchBltMode(old, HALFTONE);
    SetStretchBltMode(screen, COLORONCOLOR);
    // The old picture at a quarter, in the lower right of its buffer.
    Stretch(old, hW, hH, hW, hH, old, 0, 0, W, H);
    // The old picture coarser and coarser, the new one mixed in at the coarsest steps ...
    RunFrames(13, 40, [&](int32_t n) {
        const int32_t i = 2 * n - 1;
        const int32_t cw = W / (2 * i), ch = H / (2 * i);
        Stretch(old, 0, 0, cw, ch, old, hW, hH, hW, hH);
        if (i < 20 || !trueColour) {
            Stretch(screen, 0, 0, W, H, old, 0, 0, cw, ch);
        } else {
            Stretch(old, hW, 0, cw, ch, fresh, 0, 0, W, H);
            const uint8_t a = uint8_t(Nearest((i - 20) / 10.0 * 255));
            modMixBlt::AlphaMixBlt(old, 0, hH, cw, ch, old, hW, 0, old, 0, 0, a);
            Stretch(screen, 0, 0, W, H, old, 0, hH, cw, ch);
        }
    });
    // ... then the new one finer and finer, the old one fading out of it.
    RunFrames(12, 40, [&](int32_t n) {
        const int32_t i = 26 - 2 * n;
        const int32_t cw = W / (2 * i), ch = H / (2 * i);
        Stretch(old, hW, 0, cw, ch, fresh, 0, 0, W, H);
        if (i < 20 || !trueColour) {
            Stretch(screen, 0, 0, W, H, old, hW, 0, cw, ch);
        } else {
            Stretch(old, 0, 0, cw, ch, old, hW, hH, hW, hH);
            const uint8_t a = uint8_t(Nearest((i - 20) / 10.0 * 255));
            modMixBlt::AlphaMixBlt(old, 0, hH, cw, ch, old, 0, 0, old, hW, 0, a);
            Stretch(screen, 0, 0, W, H, old, 0, hH, cw, ch);
        }
    });
    FinalCopy();
    ShowSurface();
}

void QzKoViewer::AnimateRotate(bool Backward, bool XAxis)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    SetStretchBltMode(screen, COLORONCOLOR);
    HBRUSH shade = CreateSolidBrush(COLORREF(modAlsoInViewer::MixColors(backColor_, foreColor_, 0.9f)));
    const auto background = [&] { FilledBox(screen, 0, 0, W - 1, H - 1, shade); };
    // A picture at its full size less `i` twentieths of three quarters.
    const auto shrunk = [&](HDC picture, int32_t i) {
        const int32_t dw = (W - W / 4) * i / 20, dh = (H - H / 4) * i / 20;
        background();
        Stretch(screen, dw / 2, dh / 2, W - dw, H - dh, picture, 0, 0, W, H);
    };
    RunFrames(20, 20, [&](int32_t i) { shrunk(old, i); });

    // The cube: a front face of a quarter of the view, centred, and the face
    // beside it (right) or below it that turns to the front.
    const int32_t D = H, qw = W / 4, qh = H / 4, cx = hW;
    const int32_t x0 = cx - qw / 2, y0 = (H - qh) / 2;
    const int32_t cy = XAxis ? hH : qh / 3 + y0;
    const int32_t cz = XAxis ? qh / 2 : qw / 2;
    struct Corner {
        int32_t x, y, z;
    };
    // Top left, top right, bottom left, bottom right of each face's picture.
    const std::array<Corner, 4> front{
        {{x0, y0, 0}, {x0 + qw, y0, 0}, {x0, y0 + qh, 0}, {x0 + qw, y0 + qh, 0}}};
    const std::array<Corner, 4> second =
        XAxis ? std::array<Corner, 4>{{{x0, y0 + qh, 0},
                                       {x0 + qw, y0 + qh, 0},
                                       {x0, y0 + qh, qh},
                                       {x0 + qw, y0 + qh, qh}}}
              : std::array<Corner, 4>{
                    {{x0 + qw, y0, 0}, {x0 + qw, y0, qw}, {x0 + qw, y0 + qh, 0}, {x0 + qw, y0 + qh, qw}}};
    const auto drawFace = [&](const std::array<Corner, 4>& face, double angle, HDC picture) {
        std::array<POINT, 4> p;
        for (size_t k = 0; k < 4; ++k) {
            p[k] = {face[k].x, face[k].y};
            if (XAxis)
                transitions::ProjectPointXY(face[k].x, face[k].y, face[k].z, -angle, 0, D, cx, cy, cz, p[k].x,
                                            p[k].y);
            else
                transitions::ProjectPointY(face[k].x, face[k].y, face[k].z, angle, D, cx, cy, cz, p[k].x,
                                           p[k].y);
        }
        modMixBlt::QuadBlt(screen, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, W, H,
                           picture, 0, 0, W, H);
    };
    RunFrames(14, 20, [&](int32_t i) {
        background();
        const double angle = (Backward ? 14 - i : i) / 14.0 * kPi / 2;
        HDC onFront = Backward ? fresh : old, onSecond = Backward ? old : fresh;
        // The face that turns away is drawn first, the other one over it.
        const bool secondFirst = Backward ? i >= 7 : i < 7;
        if (secondFirst) {
            drawFace(second, angle, onSecond);
            drawFace(front, angle, onFront);
        } else {
            drawFace(front, angle, onFront);
            drawFace(second, angle, onSecond);
        }
    });

    RunFrames(20, 20, [&](int32_t i) { shrunk(fresh, 20 - i); });
    DeleteObject(shade);
    FinalCopy();
    ShowSurface();
}
