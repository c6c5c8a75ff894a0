#pragma once
// The page-view skin pageview.kxg of the program folder, drawn as the
// background texture and the frame around a page preview.
//
// Skin layout: the background texture is the 319 x 240 cell at (476, 0); the
// preview frame's pieces lie in columns 389..474, rows 0..115 (top row 46
// high, middle row 24, bottom row 46), their masks 107 rows lower.

#include "gfx/COffScreenDC.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>

namespace modPageView {

// The skin, loaded on the first DrawPageBackground and kept; a failed load
// is not tried again.
inline std::unique_ptr<COffScreenDC> PageViewSkin;

// Tiles the background cell over the rectangle (loads the skin first when needed).
void DrawPageBackground(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);
// Draws the nine-piece frame around the rectangle through its masks and
// gives the rectangle inside it: X + 7, Y + 6, Width - 36, Height - 42.
void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t& OutX,
                      int32_t& OutY, int32_t& OutWidth, int32_t& OutHeight);
void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);

} // namespace modPageView
