// The page-view skin: background texture and preview frame.
#include "show/modPageView.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"

#include <algorithm>

namespace modPageView {

namespace {

constexpr int32_t CellX = 476; // background cell
constexpr int32_t CellW = 319;
constexpr int32_t CellH = 240;
constexpr int32_t PreviewMaskRows = 107;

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
    if (!PageViewSkin || PageViewSkin->Invalid() || PageViewSkin->ScaleWidth() < CellX + CellW ||
        PageViewSkin->ScaleHeight() < CellH)
        return nullptr;
    return PageViewSkin->hdc();
}

// w x h pixels of the skin at (sx, sy) mixed onto (x, y) through the mask
// PreviewMaskRows lower; the target is its own background.
void DrawSkinPiece(gdi::HDC target, int32_t x, int32_t y, gdi::HDC skin, int32_t sx, int32_t sy, int32_t w,
                   int32_t h)
{
    if (w <= 0 || h <= 0)
        return;
    modMixBlt::MaskMixBlt(target, x, y, w, h, skin, sx, sy, target, x, y, skin, sx, sy + PreviewMaskRows);
}

// Pieces at offsets 0, w, 2w, ... while the offset is at most `length`; the
// last one cut to what is left.
void TileSkinPieceH(gdi::HDC target, int32_t x, int32_t y, int32_t length, gdi::HDC skin, int32_t sx,
                    int32_t sy, int32_t w, int32_t h)
{
    for (int32_t i = 0; i <= length && w > 0; i += w)
        DrawSkinPiece(target, x + i, y, skin, sx, sy, std::min(w, length - i), h);
}

void TileSkinPieceV(gdi::HDC target, int32_t x, int32_t y, int32_t length, gdi::HDC skin, int32_t sx,
                    int32_t sy, int32_t w, int32_t h)
{
    for (int32_t i = 0; i <= length && h > 0; i += h)
        DrawSkinPiece(target, x, y + i, skin, sx, sy, w, std::min(h, length - i));
}

} // namespace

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

void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t& OutX,
                      int32_t& OutY, int32_t& OutWidth, int32_t& OutHeight)
{
    gdi::HDC skin = Skin();
    if (skin && hDC) {
        const int32_t bottom = Y + Height - 37;
        const int32_t right = X + Width - 30;
        DrawSkinPiece(hDC, X, Y, skin, 389, 0, 29, 46);
        TileSkinPieceH(hDC, X + 29, Y, Width - 59, skin, 418, 0, 27, 46);
        DrawSkinPiece(hDC, right, Y, skin, 445, 0, 30, 46);
        TileSkinPieceV(hDC, X, Y + 46, Height - 83, skin, 389, 46, 29, 24);
        TileSkinPieceV(hDC, right, Y + 46, Height - 83, skin, 445, 46, 30, 24);
        DrawSkinPiece(hDC, X, bottom, skin, 389, 70, 29, 46);
        TileSkinPieceH(hDC, X + 29, bottom, Width - 59, skin, 418, 70, 27, 46);
        DrawSkinPiece(hDC, right, bottom, skin, 445, 70, 30, 46);
    }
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
