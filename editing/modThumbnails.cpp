/*
 * Fits the cut part of a picture into a square thumbnail cell, draws it there, and sizes both the
 * picture to be read and the strip that holds the cells. Rendering and the choice of a reading
 * size share one placement step, so both treat cut margins alike. Margins count in stored pixels
 * and are scaled to the source's real pixels only when drawing. A turned cut frame goes through an
 * enlarged surface first, while a quarter turn or tone curve goes through the caller's working
 * box, which is overwritten.
 */
#include "editing/modThumbnails.h"

#include "core/modAlsoInViewer.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>

namespace modThumbnails {

namespace {

struct CutPart {
    int32_t L = 0, T = 0, W = 0, H = 0; // in stored pixels
    // Size of the fitted picture, and its offset from the cell's top left corner, in cell pixels.
    int32_t tw = 0, th = 0, ox = 0, oy = 0;
};

// Uncut 3000 x 2000 gives r = 1.5, so tw = 90, th = 60, ox = 0 and oy = 15.
CutPart Place(int32_t sw, int32_t sh, int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut)
{
    CutPart c;
    c.L = LeftCut;
    c.T = TopCut;
    int64_t W = int64_t(sw) - LeftCut - RightCut;
    int64_t H = int64_t(sh) - TopCut - BottomCut;
    // Margins that leave nothing are dropped for this axis alone; the other axis keeps its cut.
    if (W < 1) {
        W = sw;
        c.L = 0;
    }
    if (H < 1) {
        H = sh;
        c.T = 0;
    }
    c.W = int32_t(W);
    c.H = int32_t(H);
    const double r = double(W) / double(H);
    if (r < 1) {
        c.th = CellSize;
        c.tw = sys::CLng(CellSize * r);
    } else {
        c.tw = CellSize;
        c.th = sys::CLng(CellSize / r);
    }
    // A very long, thin part would round to 0: 10000 x 10 gives a height of 0.09, raised here to
    // 1.
    c.tw = std::max(c.tw, 1);
    c.th = std::max(c.th, 1);
    c.ox = sys::CLng(CellSize / 2.0 - c.tw / 2.0);
    c.oy = sys::CLng(CellSize / 2.0 - c.th / 2.0);
    return c;
}

// The stored rectangle (x, y, w, h) in the source's own pixels.
void ToSource(const ThumbSource& s, double x, double y, double w, double h, int32_t& sx, int32_t& sy, int32_t& sw,
              int32_t& sh)
{
    // A picture stored 4000 wide but read at 1000 has fx = 0.25, so a left margin of 400 becomes
    // 100.
    const double fx = double(s.width) / s.storedWidth, fy = double(s.height) / s.storedHeight;
    sx = int32_t(std::lround(x * fx));
    sy = int32_t(std::lround(y * fy));
    sw = std::max(1, int32_t(std::lround(w * fx)));
    sh = std::max(1, int32_t(std::lround(h * fy)));
}

void FillWhite(gdi::HDC dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    gdi::PatBlt(dc, x, y, w, h, gdi::WHITENESS);
}

void Halftone(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh)
{
    const int old = gdi::SetStretchBltMode(dst, gdi::HALFTONE);
    gdi::StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, gdi::SRCCOPY);
    gdi::SetStretchBltMode(dst, old);
}

} // namespace

void RenderThumbnail(const CPhoto& Photo, gdi::HDC DestDC, int32_t X, int32_t Y, bool UseGradation,
                     int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut, const ThumbSource& Source,
                     bool DoTurn, gdi::HDC ClearDC, float CutArc, forms::PictureBox& TurnBox)
{
    if (LeftCut == -1)
        LeftCut = Photo.LeftCut;
    if (RightCut == -1)
        RightCut = Photo.RightCut;
    if (TopCut == -1)
        TopCut = Photo.TopCut;
    if (BottomCut == -1)
        BottomCut = Photo.BottomCut;
    // Clearing comes before the early returns, so an item that cannot be drawn leaves a white
    // cell, not its old picture.
    if (ClearDC)
        FillWhite(ClearDC, X, Y, CellSize, CellSize);
    if (!Source.dc || Source.width < 1 || Source.height < 1 || Source.storedWidth < 1 || Source.storedHeight < 1)
        return;
    if (Photo.FileName().trimmed().isEmpty())
        return;
    const CutPart c = Place(Source.storedWidth, Source.storedHeight, LeftCut, RightCut, TopCut, BottomCut);

    // A turned cut frame: the parallelogram it covers, drawn upright at four
    // times the size, then averaged down.
    COffScreenDC big;
    if (CutArc != 0) {
        big.Create(Source.dc, 4 * c.tw, 4 * c.th);
        if (!big.Invalid()) {
            FillWhite(big.hdc(), 0, 0, 4 * c.tw, 4 * c.th);
            // The frame turns about the centre of the cut part. Three corners (top left, top
            // right, bottom left) fix the parallelogram; they are turned in stored pixels and
            // scaled to the source afterwards.
            const int32_t cx = c.L + c.W / 2, cy = c.T + c.H / 2;
            int32_t p[6];
            modAlsoInViewer::RotatePoint(CutArc, cx, cy, c.L, c.T, p[0], p[1]);
            modAlsoInViewer::RotatePoint(CutArc, cx, cy, c.L + c.W, c.T, p[2], p[3]);
            modAlsoInViewer::RotatePoint(CutArc, cx, cy, c.L, c.T + c.H, p[4], p[5]);
            const double fx = double(Source.width) / Source.storedWidth;
            const double fy = double(Source.height) / Source.storedHeight;
            for (int i = 0; i < 6; i += 2) {
                p[i] = int32_t(std::lround(p[i] * fx));
                p[i + 1] = int32_t(std::lround(p[i + 1] * fy));
            }
            modMixBlt::ParallelogramToRectBlt(big.hdc(), 0, 0, 4 * c.tw, 4 * c.th, Source.dc, p[0], p[1], p[2], p[3],
                                              p[4], p[5], Source.width, Source.height, false);
        }
    }
    // Draws the picture of tw x th at (x, y) of dc.
    auto drawPicture = [&](gdi::HDC dc, int32_t x, int32_t y) {
        if (CutArc != 0) {
            // If the enlarged surface could not be made, the picture is left out instead of being
            // drawn unturned.
            if (!big.Invalid())
                Halftone(dc, x, y, c.tw, c.th, big.hdc(), 0, 0, 4 * c.tw, 4 * c.th);
            return;
        }
        int32_t sx, sy, sw, sh;
        ToSource(Source, c.L, c.T, c.W, c.H, sx, sy, sw, sh);
        Halftone(dc, x, y, c.tw, c.th, Source.dc, sx, sy, sw, sh);
    };

    const bool turn = Photo.Arc != 0 && DoTurn;
    const bool curve = UseGradation && Photo.Gradation && Photo.Gradation->IsSet();
    if (turn || curve) {
        // The whole square cell is processed, white margins included, so the centred picture stays
        // centred after a quarter turn.
        TurnBox.Move(TurnBox.Left(), TurnBox.Top(), CellSize, CellSize);
        FillWhite(TurnBox.hDC(), 0, 0, CellSize, CellSize);
        drawPicture(TurnBox.hDC(), c.ox, c.oy);
        // With only a tone curve wanted, an angle of 0 is passed.
        modTurn90::TurnArea(TurnBox, DoTurn ? Photo.Arc : 0, curve ? Photo.Gradation.get() : nullptr, 0, 0,
                            CellSize, CellSize);
        gdi::BitBlt(DestDC, X, Y, CellSize, CellSize, TurnBox.hDC(), 0, 0, gdi::SRCCOPY);
    } else {
        // Only the picture's own rectangle is written here; the margins keep what DestDC held,
        // unlike the full cell copied above.
        drawPicture(DestDC, X + c.ox, Y + c.oy);
    }
}

QSize ReadSizeFor(int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut, bool TurnedCut,
                  QSize Stored)
{
    if (!Stored.isValid())
        return {};
    const CutPart c = Place(Stored.width(), Stored.height(), LeftCut, RightCut, TopCut, BottomCut);
    // The cut part must keep at least the thumbnail's pixels (four times as
    // many along each side for a turned cut frame, which is supersampled).
    const double need = (TurnedCut ? 4.0 : 1.0) * CellSize / std::max(c.W, c.H);
    // A part already smaller than needed is never read enlarged.
    if (need >= 1)
        return Stored;
    // The whole picture is scaled so that its cut part suffices: a 700 x 500 part of 4000 x 3000
    // needs 90 / 700, giving 515 x 386. Rounding up avoids falling short.
    return QSize(std::max(1, int(std::ceil(Stored.width() * need))), std::max(1, int(std::ceil(Stored.height() * need))));
}

QSize StripSize(int32_t Cells)
{
    Cells = std::max(Cells, 1);
    const int32_t blocks = (Cells + CellsPerBlock - 1) / CellsPerBlock;
    // Blocks lie side by side. A single block is only as high as its used rows, but a second block
    // forces full height.
    const int32_t rows = blocks > 1 ? RowsPerBlock : (Cells + CellsPerRow - 1) / CellsPerRow;
    return QSize(blocks * CellsPerRow * CellSize, rows * CellSize);
}

int32_t MaxStripCells()
{
    // The first block is taken untested, so the result is at least CellsPerBlock. Each further
    // block is tested before it is counted, in 64 bits so the pixel width cannot overflow.
    int32_t blocks = 1;
    while (gdi::SurfaceSizeAllowed(int64_t(blocks + 1) * CellsPerRow * CellSize, int64_t(RowsPerBlock) * CellSize))
        ++blocks;
    return blocks * CellsPerBlock;
}

} // namespace modThumbnails
