#pragma once
// Marks drawn by inverting pixels, so drawing one twice removes it: the
// dotted frame (into a device context) and the column-resize bar (on our
// overlay over the screen).

#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace MoveBorderMod {

// Inverts the dotted frame of thickness T with the outer rectangle (X, Y,
// Width x Height) on Target: every second pixel, the same checkerboard
// wherever the frame lies.
void DrawDragFrame(int32_t T, int32_t X, int32_t Y, int32_t Width, int32_t Height, gdi::HDC Target);
// Inverts a whole rectangle of the screen overlay with the dot pattern.
void InvertBarRect(int32_t Width, int32_t X, int32_t Y, int32_t Height);
void ShowResizeBar(int32_t Width, int32_t X, int32_t Y, int32_t Height);
void HideResizeBar();
void ForgetResizeBar();
// The bar as shown (Width 0: none), for tests and the overlay's owner.
struct Bar {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
Bar ShownBar();
// The overlay surface the bar is drawn on (null until first used).
gdi::HDC OverlayDC();

} // namespace MoveBorderMod
