/*
 * Builds rim and shadow purely from repeated calls of the caller's printer, back to front, so that
 * later prints cover earlier ones.
 */
#include "gfx/modCaptionText.h"

namespace modCaptionText {

void PrintStyled(const Printer& print, int32_t X, int32_t Y, int32_t FontSize, int32_t Style,
                 gdi::COLORREF TextColor, gdi::COLORREF FillColor, gdi::COLORREF ShadowColor)
{
    // The sign test matters: -1 has every bit set and would otherwise switch on both effects.
    const bool shadowed = Style >= 0 && (Style & 16) != 0;
    const bool outlined = Style >= 0 && (Style & 32) != 0;
    // Whole-number division: size 24 gives 2, sizes below 10 give 0.
    const int32_t d = FontSize / 10;
    if (outlined) {
        if (shadowed)
            print(X + 1 + d, Y + 1 + d, ShadowColor);
        static constexpr int32_t around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}};
        for (const auto& o : around)
            print(X + o[0], Y + o[1], TextColor);
        // Must come last, because the eight shifted prints also cover the letters' inside.
        print(X, Y, FillColor);
    } else {
        if (shadowed)
            print(X + d, Y + d, ShadowColor);
        print(X, Y, TextColor);
    }
}

} // namespace modCaptionText
