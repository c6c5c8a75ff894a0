#pragma once
// The page-view skin pageview.kxg of the program folder, drawn as the
// background texture, the paper and the frame of one page or of an open
// spread, and the frame around a page preview.
//
// Skin layout: the background texture is the 319 x 240 cell at (476, 0); the
// paper and frame pieces lie in columns 0..388, rows 0..96 (top row 38 high,
// middle row 21, bottom row 38; columns 0..15 left edge, 16..43 repeated
// edge, 44..329 centre with the binding, of which 94..329 serve as the bound
// edge of a single page, 330..388 right edge), their masks 90 rows lower; the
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
// The paper of an open spread (grey left page, binding, white right page)
// and of a single page, filling the rectangle; opaque.
void DrawTwoPageSheet(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);
void DrawOnePageSheet(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);
// The frame of a spread and of a single page around the rectangle, through
// their masks; the bottom pieces reach 7 rows below it.
void DrawTwoPageFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);
void DrawOnePageFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);
// Draws the nine-piece frame around the rectangle through its masks and
// gives the rectangle inside it: X + 7, Y + 6, Width - 36, Height - 42.
void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t& OutX,
                      int32_t& OutY, int32_t& OutWidth, int32_t& OutHeight);
void DrawPreviewFrame(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);

} // namespace modPageView
