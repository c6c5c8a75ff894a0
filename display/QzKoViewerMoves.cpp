// The transitions that move pictures: flying and pushing in, strips,
// sliding and folding open and shut, the offset zoom and the pictures side by
// side.
#include "display/FrameDrawing.h"
#include "display/QzKoViewer.h"

using namespace gdi;

using namespace framedraw;

// The new picture slides over the old one, which stays in place. Directions 1 to 4 limit one axis;
// 5 to 8 limit both, so the picture enters from a corner. At i = 25 on a view 800 wide, coming
// from the right, x and w are both 400: the left half of the new picture covers the right half of
// the screen.
void QzKoViewer::AnimateFlyIn(int32_t Direction)
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    const bool fromRight = Direction == 1 || Direction == 7 || Direction == 8;
    const bool fromTop = Direction == 2 || Direction == 5 || Direction == 7;
    const bool fromLeft = Direction == 3 || Direction == 5 || Direction == 6;
    const bool fromBottom = Direction == 4 || Direction == 6 || Direction == 8;
    RunFrames(50, 9, [&](int32_t i) {
        const double f = i / 50.0;
        int32_t x = 0, y = 0, w = W, h = H, sx = 0, sy = 0;
        if (fromRight) {
            x = Nearest(W - f * W);
            w = W - x;
        }
        // From the top or the left, the far part of the new picture shows first, so the source
        // offset falls to 0 as the visible part grows.
        if (fromTop) {
            h = Nearest(f * H);
            sy = H - h;
        }
        if (fromLeft) {
            w = Nearest(f * W);
            sx = W - w;
        }
        if (fromBottom) {
            y = Nearest(H - f * H);
            h = H - y;
        }
        Copy(screen, x, y, w, h, fresh, sx, sy);
    });
}

// The old picture is shifted on the screen itself, by the distance the edge has moved since the
// frame before. That is why p is carried from frame to frame and starts at the side the new
// picture comes from.
void QzKoViewer::AnimatePushIn(int32_t Direction)
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    // Where the new picture's edge stood in the frame before.
    int32_t p = Direction == 1 ? W : Direction == 4 ? H : 0;
    RunFrames(50, 9, [&](int32_t i) {
        const double f = i / 50.0;
        switch (Direction) {
        case 1: {
            const int32_t x = Nearest(W - f * W);
            // The shift must precede the copy of the new picture, because the columns from x to p
            // still hold old pixels that the copy covers. With W = 800 and i = 1, p is 800 and x
            // is 784, so the old picture moves left by 16.
            Copy(screen, 0, 0, x, H, screen, p - x, 0);
            Copy(screen, x, 0, W - x, H, fresh, 0, 0);
            p = x;
            break;
        }
        case 2: {
            const int32_t y = Nearest(f * H);
            Copy(screen, 0, y, W, H - y, screen, 0, p);
            Copy(screen, 0, 0, W, y, fresh, 0, H - y);
            p = y;
            break;
        }
        case 3: {
            const int32_t x = Nearest(f * W);
            Copy(screen, x, 0, W - x, H, screen, p, 0);
            Copy(screen, 0, 0, x, H, fresh, W - x, 0);
            p = x;
            break;
        }
        default: {
            const int32_t y = Nearest(H - f * H);
            Copy(screen, 0, 0, W, y, screen, 0, p - y);
            Copy(screen, 0, y, W, H - y, fresh, 0, 0);
            p = y;
            break;
        }
        }
    });
}

// Even strips bring the new picture in from the right and odd ones from the left, while the old
// picture is pushed out ahead of it within each strip.
void QzKoViewer::AnimateStrips()
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    // At most 25 strips; the last one may be lower.
    const int32_t s = -int32_t(sys::Int(-H / 25.0));
    // Rounded down, so the shift does not exceed the edge's step and pull new pixels into the old
    // part. With W = 810 the edge moves 16 or 17 pixels a frame and the old part 16.
    const int32_t d = W / 50;
    RunFrames(50, 9, [&](int32_t i) {
        for (int32_t k = 0, t = 0; t < H; ++k, t += s) {
            const int32_t hk = std::min(H - t, s);
            if (k % 2 == 0) {
                const int32_t x = Nearest(W - i / 50.0 * W);
                Copy(screen, 0, t, x, hk, screen, d, t);
                Copy(screen, x, t, W - x, hk, fresh, 0, t);
            } else {
                const int32_t x = Nearest(i / 50.0 * W);
                Copy(screen, x, t, W - x, hk, screen, x - d, t);
                Copy(screen, 0, t, x, hk, fresh, W - x, t);
            }
        }
    });
}

// The halves of the old picture move apart on the screen and uncover the new one, which stands
// still: its source and target positions are equal.
void QzKoViewer::AnimateSlideOpen(bool Vertical)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    int32_t p = (Vertical ? H : W) / 2;
    RunFrames(50, 9, [&](int32_t i) {
        const int32_t half = Vertical ? hH : hW;
        const int32_t d = Nearest(i / 50.0 * half);
        const int32_t lo = half - d, hi = half + d;
        if (Vertical) {
            // Both halves have moved by p - lo since the last frame. They are shifted before the
            // gap is filled, since the fill covers pixels they are read from. With H = 800 and i =
            // 1, lo is 392 and hi 408, a shift of 8.
            Copy(screen, 0, 0, W, lo, screen, 0, p - lo);
            Copy(screen, 0, hi, W, lo, screen, 0, hi - (p - lo));
            Copy(screen, 0, lo, W, 2 * d, fresh, 0, lo);
        } else {
            Copy(screen, 0, 0, lo, H, screen, p - lo, 0);
            Copy(screen, hi, 0, lo, H, screen, hi - (p - lo), 0);
            Copy(screen, lo, 0, 2 * d, H, fresh, lo, 0);
        }
        p = lo;
        // An odd size leaves a row or column of the old picture at the edge.
        if (i == 50)
            FinalCopy();
    });
}

// The halves of the new picture slide in from opposite edges over the resting old one and meet in
// the middle. The parts next to the centre line enter first.
void QzKoViewer::AnimateSlideShut(bool Vertical)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC();
    RunFrames(50, 9, [&](int32_t i) {
        if (Vertical) {
            const int32_t d = Nearest(i / 50.0 * hH);
            Copy(screen, 0, 0, W, d, fresh, 0, hH - d);
            Copy(screen, 0, H - d, W, d, fresh, 0, hH);
        } else {
            const int32_t d = Nearest(i / 50.0 * hW);
            // With W = 800 and d = 200, columns 200 to 399 of the new picture stand at the left
            // edge and columns 400 to 599 at the right.
            Copy(screen, 0, 0, d, H, fresh, hW - d, 0);
            Copy(screen, W - d, 0, d, H, fresh, hW, 0);
        }
        // An odd size leaves the centre line of the old picture.
        if (i == 50)
            FinalCopy();
    });
}

// The halves of the old picture are squeezed towards the edges while the new one appears unscaled
// between them.
void QzKoViewer::AnimateFoldOpen(bool Vertical)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    SetStretchBltMode(old, HALFTONE);
    // The other picture's surface serves as scratch space: its top left quarter is overwritten
    // with a half-size copy of itself, so it no longer holds the full old picture afterwards. The
    // smooth but slow HALFTONE mode is used once here, the quick COLORONCOLOR mode in every frame.
    Stretch(old, 0, 0, hW, hH, old, 0, 0, W, H);
    SetStretchBltMode(screen, COLORONCOLOR);
    RunFrames(25, 20, [&](int32_t i) {
        if (Vertical) {
            const int32_t d = Nearest(i / 25.0 * hH);
            Stretch(screen, 0, 0, W, hH - d, old, 0, 0, hW, hH / 2);
            Stretch(screen, 0, hH + d, W, hH - d, old, 0, hH / 2, hW, hH / 2);
            Copy(screen, 0, hH - d, W, 2 * d, fresh, 0, hH - d);
        } else {
            const int32_t d = Nearest(i / 25.0 * hW);
            Stretch(screen, 0, 0, hW - d, H, old, 0, 0, hW / 2, hH);
            Stretch(screen, hW + d, 0, hW - d, H, old, hW / 2, 0, hW / 2, hH);
            Copy(screen, hW - d, 0, 2 * d, H, fresh, hW - d, 0);
        }
        // An odd size leaves a row or column of the old picture at the edge.
        if (i == 25)
            FinalCopy();
    });
}

// The reverse of AnimateFoldOpen: the scratch copy is made from the new picture, and its halves
// widen from the edges over the old one.
void QzKoViewer::AnimateFoldShut(bool Vertical)
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    SetStretchBltMode(old, HALFTONE);
    Stretch(old, 0, 0, hW, hH, fresh, 0, 0, W, H);
    SetStretchBltMode(screen, COLORONCOLOR);
    // 24 frames; the halves meet in the final copy.
    RunFrames(24, 20, [&](int32_t i) {
        if (Vertical) {
            // Divided by 25 although i ends at 24, so a gap remains: with H = 600 the last d is
            // 288, leaving 24 rows.
            const int32_t d = Nearest(i / 25.0 * hH);
            Stretch(screen, 0, 0, W, d, old, 0, 0, hW, hH / 2);
            Stretch(screen, 0, H - d, W, d, old, 0, hH / 2, hW, hH / 2);
        } else {
            const int32_t d = Nearest(i / 25.0 * hW);
            Stretch(screen, 0, 0, d, H, old, 0, 0, hW / 2, hH);
            Stretch(screen, W - d, 0, d, H, old, hW / 2, 0, hW / 2, hH);
        }
    });
    FinalCopy();
    ShowSurface();
}

// The old picture shrinks into the bottom right corner while the new one grows from the top left.
// They touch at the point (x, y).
void QzKoViewer::AnimateOffsetZoom()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    // Half-size copies: the old picture at the top, the new one below it.
    SetStretchBltMode(old, HALFTONE);
    // The old picture must be reduced first, because the second copy overwrites part of its
    // full-size pixels.
    Stretch(old, 0, 0, hW, hH, old, 0, 0, W, H);
    Stretch(old, 0, hH, hW, hH, fresh, 0, 0, W, H);
    SetStretchBltMode(screen, COLORONCOLOR);
    HBRUSH back = CreateSolidBrush(COLORREF(backColor_));
    RunFrames(14, 30, [&](int32_t i) {
        const int32_t x = Nearest(W / 15.0 * i), y = Nearest(H / 15.0 * i);
        Stretch(screen, x, y, W - x, H - y, old, 0, 0, hW, hH);
        Stretch(screen, 0, 0, x, y, old, 0, hH, hW, hH);
        // The two corners that neither picture covers are filled with the background colour.
        FilledBox(screen, 0, y, x - 1, H - 1, back);
        FilledBox(screen, x, 0, W - 1, y - 1, back);
    });
    DeleteObject(back);
    FinalCopy();
    ShowSurface();
}

void QzKoViewer::AnimateSideBySide()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), fresh = activePic_->hDC(), old = OtherPic()->hDC();
    SetStretchBltMode(old, HALFTONE);
    Stretch(old, 0, 0, hW, hH, old, 0, 0, W, H);
    Stretch(old, 0, hH, hW, hH, fresh, 0, 0, W, H);
    SetStretchBltMode(screen, COLORONCOLOR);
    HBRUSH back = CreateSolidBrush(COLORREF(backColor_));
    // Step 0 is the full view and step 8 half of it. With W = 800, step 4 gives a width of 600.
    const auto size = [&](int32_t i, int32_t& w, int32_t& h) {
        w = Nearest(W - i / 8.0 * hW);
        h = Nearest(H - i / 8.0 * hH);
    };
    // The old picture shrinks to the left half over the waiting new one ...
    RunFrames(7, 30, [&](int32_t i) {
        int32_t w = 0, h = 0;
        size(i, w, h);
        // The whole view is cleared in each frame, since the shrinking picture leaves a margin.
        // The waiting picture comes next and the moving one last, so that it lies on top.
        FilledBox(screen, 0, 0, W, H, back);
        Copy(screen, hW, hH / 2, hW, hH, old, 0, hH);
        Stretch(screen, 0, (H - h) / 2, w, h, old, 0, 0, hW, hH);
    });
    // ... then the new one grows from the right edge over it.
    RunFrames(7, 30, [&](int32_t n) {
        int32_t w = 0, h = 0;
        // The steps run backwards here, from 7 down to 1; the full size comes from FinalCopy.
        size(8 - n, w, h);
        FilledBox(screen, 0, 0, W, H, back);
        Copy(screen, 0, hH / 2, hW, hH, old, 0, 0);
        Stretch(screen, W - w, (H - h) / 2, w, h, old, 0, hH, hW, hH);
    });
    DeleteObject(back);
    FinalCopy();
    ShowSurface();
}
