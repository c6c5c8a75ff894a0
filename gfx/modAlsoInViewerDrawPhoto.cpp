// Drawing a photo with its cut, turn and tone curve.
#include "gfx/modAlsoInViewerDrawPhoto.h"

#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "platform/sys/Convert.h"


#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <tuple>

using namespace gdi;

namespace modAlsoInViewer {

namespace {

// The cut part of a surface as a surface of its own that shares the pixels
// (read only), so that stretching it reads the picture in place instead of
// copying the cut part of a large photo first. Empty when the part does not
// lie wholly on the surface.
class CutView {
public:
    CutView(HDC source, int64_t left, int64_t top, int64_t cw, int64_t ch)
    {
        bitmap_ = CreateBitmapView(source, RECT{sys::ClampToLong(left), sys::ClampToLong(top),
                                                sys::ClampToLong(left + cw), sys::ClampToLong(top + ch)});
        dc_ = bitmap_ ? CreateBitmapDC(bitmap_) : nullptr;
    }
    ~CutView()
    {
        if (dc_)
            DeleteDC(dc_);
        if (bitmap_)
            DeleteObject(bitmap_);
    }
    CutView(const CutView&) = delete;
    CutView& operator=(const CutView&) = delete;
    HDC dc() const { return dc_; }

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
};

} // namespace

namespace detail {

PhotoPlace PlacePhoto(int64_t cw, int64_t ch, int32_t arc, int32_t x, int32_t y, int32_t width,
                      int32_t height, bool enlarge)
{
    PhotoPlace place;
    const double boxRatio = double(width) / double(height);
    const double cutRatio = double(cw) / double(ch);
    if (modTurn90::IsQuarter(arc)) {
        // Standing on its side: the cut part is ch wide and cw high.
        if (cw < height && ch < width && !enlarge) {
            place.outW = int32_t(ch);
            place.outH = int32_t(cw);
        } else if (1.0 / cutRatio > boxRatio) {
            place.outW = width;
            place.outH = sys::CLng(double(width) * cutRatio);
        } else {
            place.outH = height;
            place.outW = sys::CLng(double(height) / cutRatio);
        }
    } else {
        if (cw < width && ch < height && !enlarge) {
            place.outW = int32_t(cw);
            place.outH = int32_t(ch);
        } else if (boxRatio > cutRatio) {
            place.outH = height;
            place.outW = sys::CLng(double(height) * cutRatio);
        } else {
            place.outW = width;
            place.outH = sys::CLng(double(width) / cutRatio);
        }
    }
    // A very thin picture still gets a line of pixels rather than none.
    place.outW = std::max(1, place.outW);
    place.outH = std::max(1, place.outH);
    place.x0 = sys::ClampToLong(int64_t(x) + sys::CLng(double(width) / 2 - double(place.outW) / 2));
    place.y0 = sys::ClampToLong(int64_t(y) + sys::CLng(double(height) / 2 - double(place.outH) / 2));
    return place;
}

} // namespace detail

int32_t DrawPhoto(const COffScreenDC& source, HDC destDC, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t leftCut, int32_t rightCut, int32_t topCut, int32_t bottomCut, int32_t arc,
                  const CGradation* gradation, float cutArc, bool enlarge, int32_t& outWidth,
                  int32_t& outHeight)
{
    // A picture without pixels has nothing to fit.
    const int64_t sw = source.ScaleWidth(), sh = source.ScaleHeight();
    if (source.Invalid() || sw < 1 || sh < 1)
        return -1;
    // Nothing fits into a box without area.
    if (width < 1 || height < 1) {
        outWidth = 0;
        outHeight = 0;
        return 0;
    }

    // The cut rectangle; margins that leave less than a pixel are dropped.
    int64_t left = leftCut, right = rightCut, top = topCut, bottom = bottomCut;
    if (sh - top - bottom < 1)
        top = bottom = 0;
    if (sw - right - left < 1)
        left = right = 0;
    const int64_t ch = std::llabs(sh - top - bottom);
    const int64_t cw = std::llabs(sw - left - right);
    if (cw > INT32_MAX || ch > INT32_MAX)
        return -1;

    const detail::PhotoPlace place = detail::PlacePhoto(cw, ch, arc, x, y, width, height, enlarge);
    const int32_t x0 = place.x0, y0 = place.y0, outW = place.outW, outH = place.outH;
    HDC src = source.hdc();

    if (cutArc != 0) {
        // The turned cut frame: corners of the source for the destination's
        // top left, top right and bottom left corner.
        const int32_t cx = sys::ClampToLong(left + cw / 2), cy = sys::ClampToLong(top + ch / 2);
        const int32_t l = sys::ClampToLong(left), t = sys::ClampToLong(top), r = sys::ClampToLong(left + cw), b = sys::ClampToLong(top + ch);
        gdi::POINT p1, p2, p3;
        RotatePoint(cutArc, cx, cy, l, t, p1.x, p1.y);
        RotatePoint(cutArc, cx, cy, r, t, p2.x, p2.y);
        RotatePoint(cutArc, cx, cy, l, b, p3.x, p3.y);
        const gdi::POINT p4{sys::ClampToLong(int64_t(p2.x) + p3.x - p1.x), sys::ClampToLong(int64_t(p2.y) + p3.y - p1.y)};
        switch (arc) {
        case 180:
            std::tie(p1, p2, p3) = std::make_tuple(p4, p3, p2);
            break;
        case 270:
            std::tie(p1, p2, p3) = std::make_tuple(p2, p4, p1);
            break;
        case 90:
            std::tie(p1, p2, p3) = std::make_tuple(p3, p1, p4);
            break;
        default:
            break;
        }
        try {
            // The part of the photo under the turned frame is read where it lies.
            const modMixBlt::Box box = modMixBlt::ParallelogramBox(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0, 0,
                                                                   int32_t(sw), int32_t(sh));
            const bool part = box.bw > 0 && (box.bw < sw || box.bh < sh);
            const CutView view(part ? src : nullptr, box.minX, box.minY, box.bw, box.bh);
            int32_t srcW = int32_t(sw), srcH = int32_t(sh);
            if (view.dc()) {
                src = view.dc();
                for (gdi::POINT* p : {&p1, &p2, &p3}) {
                    p->x = sys::ClampToLong(int64_t(p->x) - box.minX);
                    p->y = sys::ClampToLong(int64_t(p->y) - box.minY);
                }
                srcW = box.bw;
                srcH = box.bh;
            }
            if (modMixBlt::ParallelogramToRectBlt(destDC, x0, y0, outW, outH, src, p1.x, p1.y, p2.x, p2.y,
                                                  p3.x, p3.y, srcW, srcH, modTurn90::IsQuarter(arc)) == 0)
                return -1;
            if (gradation && gradation->IsSet())
                modTurn90::StretchTurnBlt(destDC, 0, gradation, x0, y0, outW, outH, destDC, x0, y0, outW,
                                          outH);
        } catch (const std::bad_alloc&) {
            return -1;
        } catch (const std::exception&) {
            return -2;
        }
    } else {
        int32_t result = 0;
        try {
            // A cut part of the photo is stretched where it lies.
            const bool cut = cw != sw || ch != sh;
            const CutView view(cut ? src : nullptr, left, top, cw, ch);
            if (view.dc()) {
                src = view.dc();
                left = top = 0;
            }
            const int32_t l = int32_t(left), t = int32_t(top);
            if (modTurn90::IsQuarter(arc))
                // The size before the turn: the turned picture covers outW x outH.
                result = modTurn90::StretchTurnBlt(src, arc, gradation, l, t, int32_t(cw), int32_t(ch),
                                                   destDC, x0, y0, outH, outW);
            else if (arc == 180 || (arc == 0 && gradation && gradation->IsSet()))
                result = modTurn90::StretchTurnBlt(src, arc, gradation, l, t, int32_t(cw), int32_t(ch),
                                                   destDC, x0, y0, outW, outH);
            else {
                SetStretchBltMode(destDC, HALFTONE);
                result = StretchBlt(destDC, x0, y0, outW, outH, src, l, t, int32_t(cw), int32_t(ch), SRCCOPY)
                             ? 0
                             : -1;
            }
        } catch (const std::bad_alloc&) {
            return -1;
        } catch (const std::exception&) {
            // Another error does not stop the drawing.
        }
        if (result < 0)
            return -1;
    }
    outWidth = outW;
    outHeight = outH;
    return 0;
}

} // namespace modAlsoInViewer
