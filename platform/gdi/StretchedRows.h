#pragma once
// A stretched rectangle of a surface to read row by row, without a surface
// of its own to draw it into first.

#include "platform/gdi/Gdi.h"

namespace gdi {

// The rectangle `area` of a context's surface stretched to width x height as
// StretchBlt in HALFTONE mode draws it: the rows a surface of that size would
// hold after the stretch. Empty unless the rectangle lies wholly on the
// surface and its size differs from width x height.
ConstPixelRows StretchedRows(HDC source, const RECT& area, int width, int height);

} // namespace gdi
