#pragma once
// Drawing a loaded photo as its album item's edits say: the part inside the
// cut margins, turned by the quarter turn, its cut frame turned by the fine
// angle, mapped through the tone curve, fitted into a box and centred. The
// show, the page view and the viewer draw their photos with it.

#include "core/CGradation.h"
#include "gfx/COffScreenDC.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>

namespace modAlsoInViewer {

namespace detail {

// Where a cut part of cw x ch pixels, turned by `arc`, goes in the box
// (x, y, width, height): its size, and its top left corner centred in the box.
// Pictures smaller than the box keep their size unless `enlarge`.
struct PhotoPlace {
    int32_t x0 = 0, y0 = 0, outW = 0, outH = 0;
};
PhotoPlace PlacePhoto(int64_t cw, int64_t ch, int32_t arc, int32_t x, int32_t y, int32_t width,
                      int32_t height, bool enlarge);

} // namespace detail

// Draws the source into the box (x, y, width, height) of destDC: cut margins
// in the order left, right, top, bottom (margins leaving less than a pixel in
// a direction are both ignored), `arc` 0, 90, 180 or 270 degrees clockwise
// (other values draw unturned and without the curve), `cutArc` the turn of
// the cut frame in radians, `gradation` the tone curve (null: none). Status 0
// drawn, with the size drawn in outWidth x outHeight; -1 out of memory or the
// drawing failed (also for a source without pixels); -2 another failure while
// drawing a turned cut frame. On a failure the out values keep what they
// held. A box without area draws nothing and gives 0 with a size of 0 x 0.
int32_t DrawPhoto(const COffScreenDC& source, gdi::HDC destDC, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t leftCut, int32_t rightCut, int32_t topCut, int32_t bottomCut,
                  int32_t arc, const CGradation* gradation, float cutArc, bool enlarge, int32_t& outWidth,
                  int32_t& outHeight);
inline int32_t DrawPhoto(const COffScreenDC& source, gdi::HDC destDC, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t leftCut, int32_t rightCut, int32_t topCut, int32_t bottomCut,
                         int32_t arc, const std::shared_ptr<CGradation>& gradation, float cutArc,
                         bool enlarge, int32_t& outWidth, int32_t& outHeight)
{
    return DrawPhoto(source, destDC, x, y, width, height, leftCut, rightCut, topCut, bottomCut, arc,
                     gradation.get(), cutArc, enlarge, outWidth, outHeight);
}

} // namespace modAlsoInViewer
