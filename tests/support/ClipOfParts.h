#pragma once
// A drawing context clipped to the union of some rectangles, and whether a
// pixel lies in them: for rows that check every pixel of a drawing under a
// clip of several parts.
#include "platform/gdi/Gdi.h"

#include <vector>

namespace testsupport {

// Clips the context to the union of the parts (none: no clip at all).
inline void ClipToParts(gdi::HDC dc, const std::vector<gdi::RECT>& parts)
{
    if (parts.empty()) {
        gdi::SelectClipRgn(dc, nullptr);
        return;
    }
    gdi::HRGN region = gdi::CreateRectRgn(0, 0, 0, 0);
    for (const gdi::RECT& r : parts) {
        gdi::HRGN part = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
        gdi::CombineRgn(region, region, part, gdi::RGN_OR);
        gdi::DeleteObject(part);
    }
    gdi::SelectClipRgn(dc, region);
    gdi::DeleteObject(region);
}

// Whether the pixel lies in the parts' union; every pixel does when there are none.
inline bool InParts(const std::vector<gdi::RECT>& parts, int x, int y)
{
    if (parts.empty())
        return true;
    for (const gdi::RECT& r : parts)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

} // namespace testsupport
