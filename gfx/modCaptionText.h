#pragma once
// A caption printed in its caption style, the one way the show, the page
// view and the caption font dialog draw it: bit 32 gives hollow letters with
// a one-pixel rim, bit 16 a shadow, offset down and right by a tenth of the
// font size (one pixel further with a rim).

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <functional>

namespace modCaptionText {

// Draws the text once with its top left corner at (x, y) in a colour.
using Printer = std::function<void(int32_t x, int32_t y, gdi::COLORREF color)>;

// With a rim the letters are drawn in TextColor round about and filled with
// FillColor; without one they are drawn in TextColor. FontSize is the size in
// whole points; a negative Style has no shadow and no rim.
void PrintStyled(const Printer& print, int32_t X, int32_t Y, int32_t FontSize, int32_t Style,
                 gdi::COLORREF TextColor, gdi::COLORREF FillColor, gdi::COLORREF ShadowColor);

} // namespace modCaptionText
