// Blits, stretches and regions at the ends of the number range, a zoom far
// larger than any surface, polygon regions against a reference, and single
// pixels under a clip region.
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace gdi;

namespace {

// Drives the drawing calls and region functions with coordinates near both ends of the int range
// and checks, pixel by pixel, what reached small in-memory surfaces. A test makes a Surface, calls
// the library through its context and reads the result back with At or All. Tables of named cases
// hold lambdas, so calls with different signatures run through one loop, for the blits once per
// stretch mode. Where no fixed colour is at hand, the expected result comes from a second route:
// the same zoom drawn another way, or a crossing count in exact integers.
constexpr int lo = INT32_MIN, hi = INT32_MAX;

// Owns a memory context and the bitmap selected into it. The destructor frees the context first,
// so the bitmap is no longer selected when it is deleted.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    Surface(int w, int h, COLORREF fill = 0)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        // Writes the bitmap's image directly, so the colour must first be converted from COLORREF
        // to the stored pixel format.
        bitmap->image.fill(ColorToPixel(fill));
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // A copy would hold the same two handles, and both destructors would free them.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    int Width() const { return bitmap->image.width(); }
    int Height() const { return bitmap->image.height(); }
    // Reads through the context, so a pixel outside the current clip gives CLR_INVALID. All
    // therefore fails when a clip hides part of the surface.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Every pixel has the colour.
    bool All(COLORREF c) const
    {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) != c)
                    return false;
        return true;
    }
};

// A picture whose every pixel differs from its neighbours.
void MakeBusy(Surface& s)
{
    // The masks wrap each channel to 0..255. One step right adds 37 to red and one step down adds
    // 71 to green, so a picture shifted by a single pixel no longer matches.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            SetPixel(s.dc, x, y, RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y) & 0xFF));
}

// The two colours differ in every channel, so a half blend shows as well as a copy: red would
// become (200 * 128 + 1 * 127 + 127) / 255 = 101 instead of 1.
constexpr COLORREF kDest = RGB(1, 2, 3);
constexpr COLORREF kSource = RGB(200, 100, 50);

} // namespace

// ---------------------------------------------------------------- blits

TEST(Extremes, BlitsFarAwayDrawNothingAndOverflowsAreRefused)
{
    // In these cases hi - 5 plus an extent of 10 is hi + 5, which 32-bit arithmetic would wrap to
    // lo + 4, making the right edge lie left of the start.
    struct Case {
        const char* name;
        std::function<bool(HDC dst, HDC src)> call;
    };
    BLENDFUNCTION half;
    half.SourceConstantAlpha = 128;
    // Each destination lies wholly off the 8 x 8 surface or its extent leaves
    // the number range; none may draw a pixel or read outside memory.
    const Case cases[] = {
        {"AlphaBlend right edge past the range",
         [&](HDC d, HDC s) { return AlphaBlend(d, hi - 5, 0, 10, 8, s, 0, 0, 10, 8, half); }},
        {"AlphaBlend bottom edge past the range",
         [&](HDC d, HDC s) { return AlphaBlend(d, 0, hi - 5, 8, 10, s, 0, 0, 8, 10, half); }},
        {"AlphaBlend stretched past the range",
         [&](HDC d, HDC s) { return AlphaBlend(d, hi - 5, hi - 5, 100, 100, s, 0, 0, 4, 4, half); }},
        {"AlphaBlend source past the range",
         [&](HDC d, HDC s) { return AlphaBlend(d, 0, 0, 8, 8, s, hi - 2, hi - 2, 8, 8, half); }},
        {"AlphaBlend far left",
         [&](HDC d, HDC s) { return AlphaBlend(d, lo, lo, 10, 10, s, 0, 0, 10, 10, half); }},
        {"PatBlt running back past the range",
         [](HDC d, HDC) { return PatBlt(d, lo + 2, lo + 2, -10, -10, WHITENESS); }},
        {"PatBlt far right", [](HDC d, HDC) { return PatBlt(d, hi - 5, 0, 10, 10, WHITENESS); }},
        {"PatBlt widest", [](HDC d, HDC) { return PatBlt(d, hi, hi, lo, lo, WHITENESS); }},
        {"StretchBlt far right",
         [](HDC d, HDC s) { return StretchBlt(d, hi - 5, 0, 100, 100, s, 0, 0, 10, 10, SRCCOPY); }},
        {"StretchBlt far left, mirrored",
         [](HDC d, HDC s) { return StretchBlt(d, lo + 50, lo + 50, -40, -40, s, 0, 0, 10, 10, SRCCOPY); }},
        {"StretchBlt source past the range",
         [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 8, 8, s, hi - 2, hi - 2, 20, 20, SRCCOPY); }},
        {"StretchBlt source before the range",
         [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 8, 8, s, lo, lo, -20, 30, SRCCOPY); }},
        {"StretchBlt widest source",
         [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 8, 8, s, hi, hi, lo, lo, SRCCOPY); }},
        {"BitBlt far right", [](HDC d, HDC s) { return BitBlt(d, hi - 5, 0, 10, 10, s, 0, 0, SRCCOPY); }},
        {"BitBlt source past the range",
         [](HDC d, HDC s) { return BitBlt(d, 0, 0, 10, 10, s, hi - 5, hi - 5, SRCCOPY); }},
    };
    for (const Case& c : cases) {
        for (const int mode : {HALFTONE, COLORONCOLOR}) {
            SCOPED_TRACE(testing::Message() << c.name << (mode == HALFTONE ? ", smooth" : ", nearest"));
            // Fresh surfaces for each run keep a stray pixel from one case out of the next one's
            // result.
            Surface s(10, 10, kSource), d(8, 8, kDest);
            SetStretchBltMode(d.dc, mode);
            // The returned value is not looked at: a call may refuse its arguments or succeed
            // without drawing, and the untouched destination is what counts.
            c.call(d.dc, s.dc);
            EXPECT_TRUE(d.All(kDest));
        }
    }
}

// The rectangles here reach far beyond the surface on both sides: from -(1 << 30), a width of hi
// ends at (1 << 30) - 1. The source has one colour, so the test shows that the whole surface is
// covered, not which source pixel lands where.
TEST(Extremes, HugeDestinationsCoverTheWholeSurface)
{
    // Left as constructed, the blend function is opaque, so the result must be exactly the source
    // colour.
    BLENDFUNCTION opaque;
    struct Case {
        const char* name;
        std::function<bool(HDC dst, HDC src)> call;
    };
    const Case cases[] = {
        {"StretchBlt",
         [](HDC d, HDC s) { return StretchBlt(d, -(1 << 30), -(1 << 30), hi, hi, s, 0, 0, 4, 4, SRCCOPY); }},
        {"StretchBlt mirrored",
         [](HDC d, HDC s) { return StretchBlt(d, 1 << 30, 1 << 30, lo, lo, s, 0, 0, 4, 4, SRCCOPY); }},
        {"StretchBlt from a mirrored source",
         [](HDC d, HDC s) {
             return StretchBlt(d, -1000, -1000, 1 << 30, 1 << 30, s, 4, 4, -4, -4, SRCCOPY);
         }},
        {"AlphaBlend",
         [&](HDC d, HDC s) { return AlphaBlend(d, -(1 << 30), -(1 << 30), hi, hi, s, 0, 0, 4, 4, opaque); }},
        {"PatBlt",
         [](HDC d, HDC) {
             HBRUSH brush = CreateSolidBrush(kSource);
             HGDIOBJ old = SelectObject(d, brush);
             // Running back from hi by lo + 1 spans 0 up to hi, which just takes in the surface.
             // One step more, an extent of lo, is expected to draw nothing in the test above.
             const bool ok = PatBlt(d, hi, hi, lo + 1, lo + 1, PATCOPY);
             // The result is kept in a variable so that the brush can be deselected and deleted
             // before returning.
             SelectObject(d, old);
             DeleteObject(brush);
             return ok;
         }},
        {"SetDIBitsToDevice",
         [](HDC d, HDC s) {
             std::vector<uint32_t> bits(64, ColorToPixel(kSource));
             BITMAPINFO info;
             info.bmiHeader.biWidth = 8;
             info.bmiHeader.biHeight = 8;
             (void)s;
             // The first call paints the surface and must report all 8 rows. The other two lie off
             // it, the last ending at lo + hi = -1, and must return without a negative result.
             return SetDIBitsToDevice(d, 0, 0, 8, 8, 0, 0, 0, 8, bits.data(), &info, DIB_RGB_COLORS) == 8 &&
                    SetDIBitsToDevice(d, hi, hi, 8, 8, 0, 0, 0, 8, bits.data(), &info, DIB_RGB_COLORS) >= 0 &&
                    SetDIBitsToDevice(d, lo, lo, UINT(hi), UINT(hi), lo, lo, 0, 8, bits.data(), &info,
                                      DIB_RGB_COLORS) >= 0;
         }},
    };
    for (const Case& c : cases) {
        for (const int mode : {HALFTONE, COLORONCOLOR}) {
            SCOPED_TRACE(testing::Message() << c.name << (mode == HALFTONE ? ", smooth" : ", nearest"));
            Surface s(4, 4, kSource), d(8, 8, kDest);
            SetStretchBltMode(d.dc, mode);
            EXPECT_TRUE(c.call(d.dc, s.dc));
            EXPECT_TRUE(d.All(kSource));
        }
    }
}

// A zoom far larger than any surface draws the part the view shows, the same
// as zooming just the source pixels around it.
TEST(Extremes, ZoomFarLargerThanASurfaceDrawsTheVisiblePart)
{
    Surface photo(100, 80);
    MakeBusy(photo);
    // Destination pixel 0 lies 37 * 200 + 100 = 7500 pixels into the zoom, and 7500 / 200 = 37.5,
    // the middle of source column 37. The smaller stretch starts 300 pixels in, and 36 + 300 / 200
    // is 37.5 again, so both share one grid.
    constexpr int zoom = 200; // 20000 x 16000 destination pixels
    for (const int mode : {COLORONCOLOR, HALFTONE}) {
        SCOPED_TRACE(mode == HALFTONE ? "smooth" : "nearest");
        // The 150 x 120 view shows the source from the middle of pixel (37, 41) on.
        Surface zoomed(150, 120, kDest), near(150, 120, kDest);
        SetStretchBltMode(zoomed.dc, mode);
        SetStretchBltMode(near.dc, mode);
        ASSERT_TRUE(StretchBlt(zoomed.dc, -37 * zoom - 100, -41 * zoom - 100, 100 * zoom, 80 * zoom, photo.dc,
                               0, 0, 100, 80, SRCCOPY));
        // The 4 x 4 source pixels from (36, 40) on, zoomed on the same grid.
        ASSERT_TRUE(StretchBlt(near.dc, -zoom - 100, -zoom - 100, 4 * zoom, 4 * zoom, photo.dc, 36, 40, 4, 4,
                               SRCCOPY));
        // The view takes in source columns 37 to 38 and rows 41 to 42. The 4 x 4 part leaves one
        // more pixel on each side, so smoothing across neighbours finds the same ones in both
        // pictures.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 150; ++x)
                ASSERT_EQ(zoomed.At(x, y), near.At(x, y)) << x << "," << y;
        // Smoothing may mix neighbours, so only the nearest mode can be held to a single source
        // pixel. The far corner is (7649.5 / 200, 8419.5 / 200), which falls in pixel (38, 42).
        if (mode == COLORONCOLOR) {
            EXPECT_EQ(zoomed.At(0, 0), photo.At(37, 41));
            EXPECT_EQ(zoomed.At(149, 119), photo.At(38, 42));
        }
    }
}

// The zoomed view equals the same zoom drawn on a surface large enough to
// hold it whole, pixel for pixel.
TEST(Extremes, ZoomedWindowMatchesTheWholeZoom)
{
    Surface photo(40, 30);
    MakeBusy(photo);
    constexpr int zoom = 8;
    for (const int mode : {COLORONCOLOR, HALFTONE}) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (mode == HALFTONE ? "smooth" : "nearest") << (mirrored ? ", mirrored" : ""));
            Surface whole(40 * zoom, 30 * zoom, kDest), view(50, 40, kDest);
            SetStretchBltMode(whole.dc, mode);
            SetStretchBltMode(view.dc, mode);
            const int w = mirrored ? -40 * zoom : 40 * zoom;
            // A negative width runs leftwards from its edge, so the mirrored picture starts at 320
            // and fills the same columns 0 to 319.
            const int x = mirrored ? 40 * zoom : 0;
            ASSERT_TRUE(StretchBlt(whole.dc, x, 0, w, 30 * zoom, photo.dc, 0, 0, 40, 30, SRCCOPY));
            // Neither offset is a multiple of the zoom, so the view begins inside a source pixel:
            // 123 = 15 * 8 + 3 and 77 = 9 * 8 + 5. Its last pixel is (172, 116) of the whole
            // picture, still on that 320 x 240 surface.
            const int vx = -123, vy = -77;
            ASSERT_TRUE(StretchBlt(view.dc, x + vx, vy, w, 30 * zoom, photo.dc, 0, 0, 40, 30, SRCCOPY));
            for (int y = 0; y < 40; ++y)
                for (int xx = 0; xx < 50; ++xx)
                    ASSERT_EQ(view.At(xx, y), whole.At(xx - vx, y - vy)) << xx << "," << y;
        }
    }
}

TEST(Extremes, ShrinkingAveragesEverySourcePixelOnce)
{
    // 9 x 3 pixels of 0, 30, 60, ... into 3 x 1: each output pixel the mean of 3 x 3.
    Surface photo(9, 3), out(3, 1, kDest);
    // Red stays within a byte (8 * 30 = 240), and the block means are whole numbers, such as (90 +
    // 120 + 150) / 3 = 120, so the results can be compared exactly.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            SetPixel(photo.dc, x, y, RGB(x * 30, y * 60, 90));
    SetStretchBltMode(out.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(out.dc, 0, 0, 3, 1, photo.dc, 0, 0, 9, 3, SRCCOPY));
    EXPECT_EQ(out.At(0, 0), RGB(30, 60, 90));
    EXPECT_EQ(out.At(1, 0), RGB(120, 60, 90));
    EXPECT_EQ(out.At(2, 0), RGB(210, 60, 90));
    // Shrinking by a fraction weighs the pixels a destination pixel half covers.
    Surface half(2, 1, kDest);
    SetStretchBltMode(half.dc, HALFTONE);
    // A source height of 1 reads the top row alone, where green is 0. Each output pixel spans 1.5
    // source pixels, so the middle one is shared half and half.
    ASSERT_TRUE(StretchBlt(half.dc, 0, 0, 2, 1, photo.dc, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(half.At(0, 0), RGB(10, 0, 90)); // (0 + 0 + 30 / 2) / 1.5
    EXPECT_EQ(half.At(1, 0), RGB(50, 0, 90)); // (30 / 2 + 60) / 1.5
}

// ---------------------------------------------------------------- regions

TEST(Extremes, RegionsAtTheEndsOfTheRangeHoldTheSurface)
{
    // Each call of make returns a new region, which the loop deletes.
    struct Case {
        const char* name;
        std::function<HRGN()> make;
    };
    const POINT triangle100k[] = {{-100000, -100000}, {100000, -100000}, {0, 100000}};
    // Each coordinate fits an int, but the top edge is 2200000000 long, which does not.
    const POINT triangle1e9[] = {{-1100000000, -1100000000}, {1100000000, -1100000000}, {0, 1100000000}};
    // Here the top edge is 2^32 - 1 long, and the product of two such lengths no longer fits a
    // signed 64-bit integer either.
    const POINT triangleEnds[] = {{lo, lo}, {hi, lo}, {0, hi}};
    const POINT square[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    const Case cases[] = {
        {"rectangle", [] { return CreateRectRgn(lo, lo, hi, hi); }},
        {"rectangle, corners swapped", [] { return CreateRectRgn(hi, hi, lo, lo); }},
        {"ellipse", [] { return CreateEllipticRgn(lo, lo, hi, hi); }},
        {"round rectangle", [] { return CreateRoundRectRgn(lo, lo, hi, hi, hi, hi); }},
        {"round rectangle, negative corners", [] { return CreateRoundRectRgn(lo, lo, hi, hi, lo, lo); }},
        {"triangle at 100000", [&] { return CreatePolygonRgn(triangle100k, 3, ALTERNATE); }},
        {"triangle at 1.1e9", [&] { return CreatePolygonRgn(triangle1e9, 3, WINDING); }},
        {"triangle at the ends", [&] { return CreatePolygonRgn(triangleEnds, 3, ALTERNATE); }},
        {"square at the ends", [&] { return CreatePolygonRgn(square, 4, WINDING); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN region = c.make();
        ASSERT_NE(region, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_TRUE(PtInRegion(region, x, y)) << x << "," << y;
        // As a clip it lets every pixel of the surface be drawn.
        Surface s(8, 8, kDest);
        SelectClipRgn(s.dc, region);
        HBRUSH brush = CreateSolidBrush(kSource);
        EXPECT_TRUE(FillRgn(s.dc, region, brush));
        // All reads under the clip just selected, so this checks both that the clip admits every
        // pixel and that the fill reached it.
        EXPECT_TRUE(s.All(kSource));
        DeleteObject(brush);
        // Moving it to the ends and back, and combining it, stays sound.
        RECT box;
        EXPECT_NE(GetRgnBox(region, &box), RGN_ERROR);
        EXPECT_LE(box.left, 0);
        EXPECT_GE(box.right, 8);
        // A strip one row high that is both operand and result below, so each mode works on what
        // the last one left: AND gives the region's part of the strip, OR the region, XOR nothing,
        // and DIFF the region again.
        HRGN other = CreateRectRgn(lo, 0, hi, 1);
        for (const int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF})
            EXPECT_NE(CombineRgn(other, region, other, mode), RGN_ERROR);
        // The two moves add up to just (-1, -1), yet (4, 4) must be gone afterwards: column 4
        // moved by hi passes the end of the range, and the move back must not restore it.
        EXPECT_NE(OffsetRgn(region, hi, lo), RGN_ERROR);
        EXPECT_NE(OffsetRgn(region, lo, hi), RGN_ERROR);
        EXPECT_FALSE(PtInRegion(region, 4, 4)) << "moved away";
        EXPECT_NE(IntersectClipRect(s.dc, lo, lo, hi, hi), RGN_ERROR);
        // The pixel is still readable after the region moved away, so the context's clip must not
        // follow later changes to the region it was selected from.
        EXPECT_EQ(s.At(4, 4), kSource);
        DeleteObject(other);
        DeleteObject(region);
    }
    // Degenerate polygons at the ends hold nothing.
    const POINT flat[] = {{lo, lo}, {hi, hi}, {lo, lo}};
    // The outline runs along a diagonal and back again, so it encloses no area.
    HRGN none = CreatePolygonRgn(flat, 3, ALTERNATE);
    RECT box;
    EXPECT_EQ(GetRgnBox(none, &box), NULLREGION);
    DeleteObject(none);
}

namespace {

// Whether the centre of pixel (x, y) lies inside a polygon by a fill rule;
// false in `decided` when it lies on an edge, where the rules may go either way.
bool CentreInside(const std::vector<POINT>& p, int x, int y, bool winding, bool& decided)
{
    // In doubled coordinates the centre is (2x + 1, 2y + 1) and never meets a
    // vertex's row.
    const int64_t cx = 2 * int64_t(x) + 1, cy = 2 * int64_t(y) + 1;
    int wind = 0, crossings = 0;
    // Set before the loop because callers pass an uninitialised variable.
    decided = true;
    for (size_t i = 0; i < p.size(); ++i) {
        const int64_t ax = 2 * int64_t(p[i].x), ay = 2 * int64_t(p[i].y);
        const int64_t bx = 2 * int64_t(p[(i + 1) % p.size()].x), by = 2 * int64_t(p[(i + 1) % p.size()].y);
        // The sign tells on which side of the edge the centre lies, without a division, so the
        // answer is exact.
        const int64_t cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // Skips edges that do not cross the centre's row. Vertex rows are even and the centre's is
        // odd, so a horizontal edge drops out here and a shared vertex is not counted twice.
        if ((ay < cy) == (by < cy))
            continue;
        // The edge is known to cross this row, so a zero means the centre lies on the edge itself
        // and not merely on its extension.
        if (cross == 0) {
            decided = false;
            return false;
        }
        // The edge crosses the centre's row right of the centre.
        const bool up = by > ay;
        // The sign's meaning flips with the edge's direction. For the edge from (4, 0) to (4, 4)
        // and pixel (1, 1), the doubled values give 0 * 3 - 8 * (3 - 8) = 40, positive on an
        // upward-counting edge, so the crossing is to the right.
        if ((cross > 0) == up) {
            ++crossings;
            wind += up ? 1 : -1;
        }
    }
    // The rules part where an outline circles a point twice in one direction: wind is 2, inside by
    // winding, while crossings is 2, outside by alternate.
    return winding ? wind != 0 : crossings % 2 == 1;
}

} // namespace

TEST(Extremes, PolygonRegionsHoldThePixelsWhoseCentresTheyHold)
{
    // The fixed seed repeats the same polygons on every run with a given standard library, so the
    // round number in a failure message leads back to the polygon.
    std::mt19937 random(19);
    // Few corners on a small grid often give crossing outlines, repeated points and flat shapes.
    // The scan from -6 to 21 goes past the coordinates on every side, so pixels wrongly held
    // outside are seen too.
    std::uniform_int_distribution<int> coord(-4, 20), corners(3, 8);
    for (int round = 0; round < 300; ++round) {
        std::vector<POINT> polygon(size_t(corners(random)));
        for (POINT& p : polygon)
            p = {coord(random), coord(random)};
        for (const bool winding : {false, true}) {
            HRGN region =
                CreatePolygonRgn(polygon.data(), int(polygon.size()), winding ? WINDING : ALTERNATE);
            for (int y = -6; y < 22; ++y)
                for (int x = -6; x < 22; ++x) {
                    bool decided;
                    const bool inside = CentreInside(polygon, x, y, winding, decided);
                    // A centre exactly on an edge may fall either way, so the region is not held
                    // to an answer there.
                    if (!decided)
                        continue;
                    ASSERT_EQ(PtInRegion(region, x, y), inside)
                        << "round " << round << (winding ? " winding" : " alternate") << " at " << x << ","
                        << y;
                }
            DeleteObject(region);
        }
    }
}

TEST(Extremes, SinglePixelsFollowAComplexClip)
{
    Surface s(40, 30, kDest);
    HRGN ellipse = CreateEllipticRgn(2, 3, 37, 28);
    const POINT cut[] = {{0, 0}, {40, 15}, {0, 30}};
    HRGN wedge = CreatePolygonRgn(cut, 3, ALTERNATE);
    // XOR keeps what lies in exactly one shape, which gives the clip a hole: (20, 15) is in both
    // and drops out, while (0, 15) is in the wedge alone and stays.
    CombineRgn(ellipse, ellipse, wedge, RGN_XOR);
    // The region is kept after being selected because the loop asks it which pixels the clip
    // should admit.
    SelectClipRgn(s.dc, ellipse);
    for (int y = -2; y < 32; ++y)
        for (int x = -2; x < 42; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < 40 && y < 30 && PtInRegion(ellipse, x, y);
            // Reading before writing also shows that no earlier SetPixel spilled onto this pixel,
            // since it must still hold kDest.
            ASSERT_EQ(GetPixel(s.dc, x, y), inside ? kDest : CLR_INVALID) << x << "," << y;
            ASSERT_EQ(SetPixel(s.dc, x, y, kSource), inside ? kSource : CLR_INVALID) << x << "," << y;
        }
    // Coordinates at the ends of the range must be turned down like those just off the surface.
    EXPECT_EQ(GetPixel(s.dc, lo, hi), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.dc, hi, lo, kSource), CLR_INVALID);
    DeleteObject(ellipse);
    DeleteObject(wedge);
}
