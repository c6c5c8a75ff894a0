// The page-view skin: background texture and preview frame.
#include "show/modPageView.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"

#include <algorithm>

namespace modPageView {

namespace {

// The cell ends at column 476 + 319 = 795 and row 240, and Skin() takes these as the smallest size
// a picture may have.
constexpr int32_t CellX = 476; // background cell
constexpr int32_t CellW = 319;
constexpr int32_t CellH = 240;
// Distance in rows from a piece down to its mask: the preview frame's bottom row at 70 has its
// mask at 70 + 107 = 177, the page frame's bottom row at 59 has it at 59 + 90 = 149.
constexpr int32_t PreviewMaskRows = 107;
constexpr int32_t FrameMaskRows = 90;

// DrawPageBackground is the one caller, so it has to run before the sheets and frames can find a
// skin. The object is stored before its picture is read: a failed load leaves a set pointer, which
// ends later calls at the first test, and Skin() then turns it down.
void LoadPageViewSkin()
{
    if (PageViewSkin)
        return;
    PageViewSkin = std::make_unique<COffScreenDC>();
    PageViewSkin->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("pageview.kxg"));
}

// The skin's context, null when it holds no picture.
gdi::HDC Skin()
{
    // One size test covers the sources of the whole module: the lowest mask ends at row 70 + 46 +
    // 107 = 223 and the rightmost frame piece at column 475, both inside 795 x 240.
    if (!PageViewSkin || PageViewSkin->Invalid() || PageViewSkin->ScaleWidth() < CellX + CellW ||
        PageViewSkin->ScaleHeight() < CellH)
        return nullptr;
    return PageViewSkin->hdc();
}

void CopySkinPiece(gdi::HDC target, int32_t x, int32_t y, gdi::HDC skin, int32_t sx, int32_t sy, int32_t w,
                   int32_t h)
{
    // Runs pass an empty last piece when the length is a multiple of the piece: 42 rows of 21 give
    // offsets 0, 21 and 42, the last with nothing left.
    if (w > 0 && h > 0)
        gdi::BitBlt(target, x, y, w, h, skin, sx, sy, gdi::SRCCOPY);
}

// w x h pixels of the skin at (sx, sy) mixed onto (x, y) through the mask
// `maskRows` lower; the target is its own background.
void DrawSkinPiece(gdi::HDC target, int32_t x, int32_t y, gdi::HDC skin, int32_t sx, int32_t sy, int32_t w,
                   int32_t h, int32_t maskRows)
{
    if (w <= 0 || h <= 0)
        return;
    modMixBlt::MaskMixBlt(target, x, y, w, h, skin, sx, sy, target, x, y, skin, sx, sy + maskRows);
}

// Runs: pieces at offsets 0, w, 2w, ... (0, h, 2h, ... downwards) while the
// offset is at most `length`; the last one cut to what is left.
void CopySkinPieceV(gdi::HDC target, int32_t x, int32_t y, int32_t length, gdi::HDC skin, int32_t sx,
                    int32_t sy, int32_t w, int32_t h)
{
    // A length of 50 with pieces of 21 gives heights 21, 21 and 8. The test of h keeps a zero step
    // from looping forever, and a negative length draws nothing.
    for (int32_t i = 0; i <= length && h > 0; i += h)
        CopySkinPiece(target, x, y + i, skin, sx, sy, w, std::min(h, length - i));
}

// The last piece loses its right part, and its mask is cut to the same width. A frame narrower
// than its corners gives a negative length here, and the run is left out.
void TileSkinPieceH(gdi::HDC target, int32_t x, int32_t y, int32_t length, gdi::HDC skin, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, int32_t maskRows)
{
    for (int32_t i = 0; i <= length && w > 0; i += w)
        DrawSkinPiece(target, x + i, y, skin, sx, sy, std::min(w, length - i), h, maskRows);
}

// The same run downwards: a page frame 100 high leaves 100 - 69 = 31 rows between its corners,
// drawn as 21 and 10.
void TileSkinPieceV(gdi::HDC target, int32_t x, int32_t y, int32_t length, gdi::HDC skin, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, int32_t maskRows)
{
    for (int32_t i = 0; i <= length && h > 0; i += h)
        DrawSkinPiece(target, x, y + i, skin, sx, sy, w, std::min(h, length - i), maskRows);
}

// Fills (left, top)-(right, bottom), right and bottom edge excluded.
void FillFlat(gdi::HDC target, int32_t left, int32_t top, int32_t right, int32_t bottom, gdi::COLORREF colour)
{
    // On a narrow sheet the flat part can come out empty or reversed; it is then skipped. The
    // target is tested here because the sheets call this without a test of their own.
    if (!target || right <= left || bottom <= top)
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    const gdi::RECT r{left, top, right, bottom};
    gdi::FillRect(target, &r, brush);
    // The brush belongs to this function and has to be freed after the fill, or each call would
    // leak one.
    gdi::DeleteObject(brush);
}

} // namespace

// Cells start at (X, Y) and are cut at the right and bottom edges: a width of 700 takes columns of
// 319, 319 and 62.
void DrawPageBackground(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    LoadPageViewSkin();
    gdi::HDC skin = Skin();
    if (!skin || !hDC)
        return;
    for (int32_t x = 0; x <= Width; x += CellW)
        for (int32_t y = 0; y <= Height; y += CellH) {
            const int32_t w = std::min(CellW, Width - x);
            const int32_t h = std::min(CellH, Height - y);
            if (w > 0 && h > 0)
                gdi::BitBlt(hDC, X + x, Y + y, w, h, skin, CellX, 0, gdi::SRCCOPY);
        }
}

// The flat pages are filled with or without a skin; the edges and the binding need it. For a width
// of 1000 the left edge takes 0..9, grey 10..365, the binding 366..651, white 652..964 and the
// right edge 965..999.
void DrawTwoPageSheet(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    // The sheet's pieces start 6 columns inside the frame's and end 24 short of them, so a frame 6
    // further left and 30 wider puts its binding on the same pixels: a sheet of 1000 gives 366, a
    // frame of 1030 gives 372 - 6.
    const int32_t d = (Width - 256) / 2 - 6; // the binding's left, relative to X
    if (gdi::HDC skin = Skin(); skin && hDC) {
        CopySkinPiece(hDC, X + d, Y, skin, 44, 11, 286, 27);
        CopySkinPieceV(hDC, X, Y, Height, skin, 6, 11, 10, 21);
        CopySkinPieceV(hDC, X + Width - 35, Y, Height, skin, 330, 38, 35, 21);
        CopySkinPieceV(hDC, X + d, Y + 27, Height - 27, skin, 44, 38, 286, 21);
    }
    FillFlat(hDC, X + 10, Y, X + d, Y + Height, gdi::RGB(227, 227, 227));
    FillFlat(hDC, X + d + 286, Y, X + Width - 35, Y + Height, gdi::RGB(255, 255, 255));
}

// The bound edge fills the first 236 columns and the right edge the last 35; at a width of 500 the
// white between them runs from 236 to 464.
void DrawOnePageSheet(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (gdi::HDC skin = Skin(); skin && hDC) {
        CopySkinPiece(hDC, X, Y, skin, 94, 11, 236, 27);
        CopySkinPieceV(hDC, X + Width - 35, Y, Height, skin, 330, 38, 35, 21);
        CopySkinPieceV(hDC, X, Y + 27, Height - 27, skin, 94, 38, 236, 21);
    }
    FillFlat(hDC, X + 236, Y, X + Width - 35, Y + Height, gdi::RGB(255, 255, 255));
}

void DrawTwoPageFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    gdi::HDC skin = Skin();
    if (!skin || !hDC)
        return;
    // Centres the 286 wide binding. The top runs fill what is left: c - 16 columns after the left
    // corner, and Width - c - 345 up to the right corner, where 345 is 286 + 59.
    const int32_t c = (Width - 286) / 2;
    const int32_t bottom = Y + Height - 31;
    const int32_t right = X + Width - 59;
    const int32_t m = FrameMaskRows;
    DrawSkinPiece(hDC, X, Y, skin, 0, 0, 16, 38, m);
    TileSkinPieceH(hDC, X + 16, Y, c - 16, skin, 16, 0, 28, 38, m);
    TileSkinPieceH(hDC, X + c + 286, Y, Width - c - 345, skin, 16, 0, 28, 38, m);
    DrawSkinPiece(hDC, right, Y, skin, 330, 0, 59, 38, m);
    DrawSkinPiece(hDC, X + c, Y, skin, 44, 0, 286, 38, m);
    // The sides start under the 38 rows of the top and end where the bottom row starts, at Height
    // - 31, hence 38 + 31 = 69 less than the height.
    TileSkinPieceV(hDC, X, Y + 38, Height - 69, skin, 0, 38, 16, 21, m);
    TileSkinPieceV(hDC, right, Y + 38, Height - 69, skin, 330, 38, 59, 21, m);
    DrawSkinPiece(hDC, X, bottom, skin, 0, 59, 16, 38, m);
    TileSkinPieceH(hDC, X + 16, bottom, c - 16, skin, 16, 59, 28, 38, m);
    TileSkinPieceH(hDC, X + c + 286, bottom, Width - c - 345, skin, 16, 59, 28, 38, m);
    DrawSkinPiece(hDC, right, bottom, skin, 330, 59, 59, 38, m);
    DrawSkinPiece(hDC, X + c, bottom, skin, 44, 59, 286, 38, m);
}

void DrawOnePageFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    gdi::HDC skin = Skin();
    if (!skin || !hDC)
        return;
    const int32_t bottom = Y + Height - 31;
    const int32_t right = X + Width - 59;
    const int32_t m = FrameMaskRows;
    // The bound edge takes 236 columns and the right corner 59, so the run between them is Width -
    // 295 long; there is no separate left side to tile.
    TileSkinPieceH(hDC, X + 236, Y, Width - 295, skin, 16, 0, 28, 38, m);
    DrawSkinPiece(hDC, right, Y, skin, 330, 0, 59, 38, m);
    DrawSkinPiece(hDC, X, Y, skin, 94, 0, 236, 38, m);
    TileSkinPieceV(hDC, right, Y + 38, Height - 69, skin, 330, 38, 59, 21, m);
    TileSkinPieceH(hDC, X + 236, bottom, Width - 295, skin, 16, 59, 28, 38, m);
    DrawSkinPiece(hDC, right, bottom, skin, 330, 59, 59, 38, m);
    DrawSkinPiece(hDC, X, bottom, skin, 94, 59, 236, 38, m);
}

void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t& OutX,
                      int32_t& OutY, int32_t& OutWidth, int32_t& OutHeight)
{
    gdi::HDC skin = Skin();
    if (skin && hDC) {
        // The bottom pieces are 46 high but start 37 above the lower edge, so they reach 9 rows
        // below the rectangle. The sides span the rest, Height - 46 - 37.
        const int32_t bottom = Y + Height - 37;
        const int32_t right = X + Width - 30;
        DrawSkinPiece(hDC, X, Y, skin, 389, 0, 29, 46, PreviewMaskRows);
        TileSkinPieceH(hDC, X + 29, Y, Width - 59, skin, 418, 0, 27, 46, PreviewMaskRows);
        DrawSkinPiece(hDC, right, Y, skin, 445, 0, 30, 46, PreviewMaskRows);
        TileSkinPieceV(hDC, X, Y + 46, Height - 83, skin, 389, 46, 29, 24, PreviewMaskRows);
        TileSkinPieceV(hDC, right, Y + 46, Height - 83, skin, 445, 46, 30, 24, PreviewMaskRows);
        DrawSkinPiece(hDC, X, bottom, skin, 389, 70, 29, 46, PreviewMaskRows);
        TileSkinPieceH(hDC, X + 29, bottom, Width - 59, skin, 418, 70, 27, 46, PreviewMaskRows);
        DrawSkinPiece(hDC, right, bottom, skin, 445, 70, 30, 46, PreviewMaskRows);
    }
    // Set with or without a skin, so that callers can place the preview either way: 200 x 150 at
    // (0, 0) gives (7, 6), 164 x 108.
    OutX = X + 7;
    OutY = Y + 6;
    OutWidth = Width - 36;
    OutHeight = Height - 42;
}

void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    DrawPreviewFrame(hDC, X, Y, Width, Height, x, y, w, h);
}

} // namespace modPageView
