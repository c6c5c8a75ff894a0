#pragma once
// Image lists addressed by a number, as hosts hand them to owner-drawn
// controls, and drawing one picture of such a list onto a device context.

#include "platform/forms/TreeView.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace forms {

// The number that stands for an image list (registered on first use, never
// 0); the list must outlive every use of the number.
int32_t ImageListHandle(const ImageList* list);
const ImageList* ImageListFromHandle(int32_t handle);
// Draws picture `index` (1-based) of the list at (x, y), its alpha kept
// (transparent); Selected mixes it half and half with the highlight colour.
// Nothing is drawn for an unknown list or index.
void ImageListDraw(int32_t handle, int index, gdi::HDC dc, int x, int y, bool Selected);

} // namespace forms
