// The welcome page: the welcome bar centred on a white band, the background
// photo fading into the band above and below it, and the welcome skin's
// pieces laid softly over the page through their masks.
#include "gfx/modMixBlt.h"
#include "platform/gdi/Gdi.h"
#include "shell/frmMain.h"

#include <algorithm>

namespace {

constexpr gdi::COLORREF White = 0xFFFFFF;

// Pieces of welcome.kxg (x, y, w, h) and their masks.
struct SkinPiece {
    int32_t x, y, w, h, mx, my;
};
constexpr SkinPiece TopPiece{403, 0, 396, 57, 403, 57};
constexpr SkinPiece BottomRightPiece{0, 0, 403, 85, 0, 85};
constexpr SkinPiece BottomLeftPiece{403, 119, 185, 51, 588, 119};
constexpr int32_t FadeX = 799; // two fade masks of 199 x 170 side by side
constexpr int32_t FadeW = 398;
constexpr int32_t FadeH = 170;
constexpr int32_t FadeColumn = 199;

bool HoldsRect(const COffScreenDC* surface, int32_t right, int32_t bottom)
{
    return surface && !surface->Invalid() && surface->ScaleWidth() >= right &&
           surface->ScaleHeight() >= bottom;
}

void DrawPiece(gdi::HDC dc, const COffScreenDC& skin, const SkinPiece& piece, int32_t x, int32_t y)
{
    modMixBlt::MaskMixBlt(dc, x, y, piece.w, piece.h, skin.hdc(), piece.x, piece.y, dc, x, y, skin.hdc(),
                          piece.mx, piece.my);
}

} // namespace

void frmMain::LayoutWelcomePage()
{
    forms::PictureBox& page = picPage[3];
    const int32_t PW = page.ScaleWidth();
    const int32_t PH = page.ScaleHeight();

    // Drawn again only when the size changed; a shrunk page is left alone.
    if (PW == WelcomeWidth && PH == WelcomeHeight)
        return;
    WelcomeWidth = PW;
    WelcomeHeight = PH;
    if (WelcomeWidth < 3 || WelcomeHeight < 3)
        return;

    page.Cls();
    gdi::HDC dc = page.hDC();

    // The photo over the whole page (its proportions are not kept).
    const bool withPhoto = ExtendedWelcomePage && WelcomeBackground && !WelcomeBackground->Invalid();
    if (withPhoto) {
        gdi::SetStretchBltMode(dc, gdi::HALFTONE);
        gdi::StretchBlt(dc, 0, 0, WelcomeWidth, WelcomeHeight, WelcomeBackground->hdc(), 0, 0,
                        WelcomeBackground->ScaleWidth(), WelcomeBackground->ScaleHeight(), gdi::SRCCOPY);
    }

    // The bar in the middle.
    forms::PictureBox& bar = WelcomeBar.hwnd();
    bar.Move((WelcomeWidth - bar.Width()) / 2, (WelcomeHeight - bar.Height()) / 2);
    const int32_t BL = bar.Left();
    const int32_t BT = bar.Top();
    const int32_t BH = bar.Height();

    // The white band behind it.
    {
        const gdi::RECT band{0, BT, WelcomeWidth, BT + BH};
        gdi::HBRUSH brush = gdi::CreateSolidBrush(White);
        gdi::FillRect(dc, &band, brush);
        gdi::DeleteObject(brush);
    }

    // The "show again" box, wide enough for its caption.
    chkShowAgain.Move(BL + 33, BT + BH - chkShowAgain.Height() - 48, std::max(chkShowAgain.Width(), 260),
                      chkShowAgain.Height());

    // The photo fades into the band, column by column through the
    // stretched masks (without the skin's masks the photo stays as it is).
    const COffScreenDC* skin = WelcomeParts.get();
    if (withPhoto && BT > 0 && HoldsRect(skin, FadeX + FadeW, FadeH)) {
        const int32_t T = BT;
        const int32_t B = BT + BH;
        COffScreenDC fade;
        fade.Create(dc, FadeW, T);
        if (!fade.Invalid()) {
            gdi::SetStretchBltMode(fade.hdc(), gdi::COLORONCOLOR);
            gdi::StretchBlt(fade.hdc(), 0, 0, FadeW, T, skin->hdc(), FadeX, 0, FadeW, FadeH, gdi::SRCCOPY);
            for (int32_t x = 0; x < WelcomeWidth; x += FadeColumn) {
                const int32_t w = std::min(FadeColumn, WelcomeWidth - x);
                modMixBlt::ColorMaskBlt(dc, x, 0, w, T, dc, x, 0, White, fade.hdc(), FadeColumn, 0);
                modMixBlt::ColorMaskBlt(dc, x, B, w, T, dc, x, B, White, fade.hdc(), 0, 0);
            }
        }
    }

    // The skin's pieces over the page.
    if (HoldsRect(skin, FadeX, FadeH)) {
        DrawPiece(dc, *skin, TopPiece, BL / 2 + 20, BT - 80);
        DrawPiece(dc, *skin, BottomRightPiece, WelcomeWidth - 403,
                  WelcomeHeight - (WelcomeHeight - BT - BH) / 5 - 85);
        DrawPiece(dc, *skin, BottomLeftPiece, 0, WelcomeHeight - 27 - 51);
    }

    // The title bar's shadow.
    modMixBlt::DrawShadow(dc, 0, 0, WelcomeWidth, 5, dc, 0, 0, true, 100, false, false, false, false, false);
    page.Refresh();
}
