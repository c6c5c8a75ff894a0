// Block transfers: raster operations, clipping, stretching, blending and pixel arrays.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StretchedRows.h"
#include "support/ClipOfParts.h"

#include <gtest/gtest.h>
#include <vector>

using namespace gdi;

namespace {

// A memory context with its own bitmap, freed at the end of the test.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    Surface(int w, int h, COLORREF fill = 0)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Fill(COLORREF c)
    {
        for (int y = 0; y < bitmap->image.height(); ++y)
            for (int x = 0; x < bitmap->image.width(); ++x)
                SetPixel(dc, x, y, c);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

} // namespace

TEST(BitBlt, RasterOperationsCombineSourceDestinationAndBrush)
{
    const COLORREF src = RGB(0xF0, 0x0F, 0x55);
    const COLORREF dst = RGB(0xCC, 0x33, 0xAA);
    const COLORREF pat = RGB(0x81, 0x42, 0x18);
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCAND", SRCAND, src & dst},
        {"SRCPAINT", SRCPAINT, src | dst},
        {"SRCINVERT", SRCINVERT, src ^ dst},
        {"SRCERASE", SRCERASE, src & (~dst & 0xFFFFFF)},
        {"NOTSRCCOPY", NOTSRCCOPY, ~src & 0xFFFFFF},
        {"NOTSRCERASE", NOTSRCERASE, ~(src | dst) & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, src & pat},
        {"MERGEPAINT", MERGEPAINT, (~src & 0xFFFFFF) | dst},
        {"PATCOPY", PATCOPY, pat},
        {"PATPAINT", PATPAINT, pat | (~src & 0xFFFFFF) | dst},
        {"PATINVERT", PATINVERT, pat ^ dst},
        {"DSTINVERT", DSTINVERT, ~dst & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Surface s(4, 4, src), d(4, 4, dst);
        HBRUSH brush = CreateSolidBrush(pat);
        HGDIOBJ old = SelectObject(d.dc, brush);
        ASSERT_TRUE(BitBlt(d.dc, 1, 1, 2, 2, s.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(d.At(1, 1), c.expected) << c.name;
        EXPECT_EQ(d.At(2, 2), c.expected) << c.name;
        EXPECT_EQ(d.At(0, 0), dst) << c.name << " drew outside its rectangle";
        EXPECT_EQ(d.At(3, 3), dst) << c.name << " drew outside its rectangle";
        SelectObject(d.dc, old);
        DeleteObject(brush);
    }
}

TEST(BitBlt, ClipsAtEveryEdgeOfBothSurfaces)
{
    struct Case {
        int x, y, w, h, xs, ys;
        int firstX, firstY; // a destination pixel that must be copied
        int sourceX, sourceY;
    };
    // A source whose every pixel is unique, copied partly off each edge.
    const Case cases[] = {
        {-2, 0, 4, 4, 0, 0, 0, 0, 2, 0},  // left of the destination
        {0, -2, 4, 4, 0, 0, 0, 0, 0, 2},  // above
        {6, 0, 4, 4, 0, 0, 7, 0, 1, 0},   // right
        {0, 6, 4, 4, 0, 0, 0, 7, 0, 1},   // below
        {0, 0, 4, 4, -2, -1, 2, 1, 0, 0}, // source off its left and top
        {0, 0, 4, 4, 6, 6, 1, 1, 7, 7},   // source off its right and bottom
    };
    for (const Case& c : cases) {
        Surface s(8, 8), d(8, 8, RGB(1, 2, 3));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                SetPixel(s.dc, x, y, RGB(x * 10, y * 10, 200));
        EXPECT_TRUE(BitBlt(d.dc, c.x, c.y, c.w, c.h, s.dc, c.xs, c.ys, SRCCOPY));
        EXPECT_EQ(d.At(c.firstX, c.firstY), s.At(c.sourceX, c.sourceY));
    }
    // Wholly outside: nothing happens, nothing breaks.
    Surface s(4, 4, RGB(9, 9, 9)), d(4, 4, RGB(1, 1, 1));
    EXPECT_TRUE(BitBlt(d.dc, 100, 100, 10, 10, s.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(d.dc, 0, 0, 10, 10, s.dc, -50, -50, SRCCOPY));
    EXPECT_TRUE(BitBlt(d.dc, INT32_MIN + 1, 0, 10, 10, s.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(d.dc, 1000, 0, 10, 10, s.dc, INT32_MIN, INT32_MIN, SRCCOPY));
    EXPECT_TRUE(BitBlt(d.dc, -1000, 0, 10, 10, s.dc, INT32_MAX - 20, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(d.dc, INT32_MAX - 2, 0, 10, 10, s.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(d.dc, 0, 0, -3, 2, s.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(d.At(x, y), RGB(1, 1, 1));
}

// Copies within one surface read the part as it was before, whichever way
// they move it; one after the other on a thread, each of its own shape (the
// memory the thread keeps for them is taken again, larger or smaller).
TEST(BitBlt, OverlappingCopiesWithinOneSurface)
{
    struct Move {
        int x, y, width, height, xSrc, ySrc;
    };
    const Move moves[] = {
        {1, 0, 5, 6, 0, 0}, // right
        {0, 2, 6, 4, 0, 0}, // down
        {0, 0, 5, 5, 1, 1}, // up and left
        {2, 1, 2, 5, 1, 0}, // a narrow strip down and right
        {0, 0, 6, 6, 0, 0}, // onto itself
    };
    const auto original = [](int x, int y) { return RGB(x * 10, y * 10, 0); };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "to " << m.x << "," << m.y << " from " << m.xSrc << "," << m.ySrc);
        Surface s(6, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                SetPixel(s.dc, x, y, original(x, y));
        ASSERT_TRUE(BitBlt(s.dc, m.x, m.y, m.width, m.height, s.dc, m.xSrc, m.ySrc, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool moved = x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height;
                EXPECT_EQ(s.At(x, y), moved ? original(x - m.x + m.xSrc, y - m.y + m.ySrc) : original(x, y))
                    << x << "," << y;
            }
    }
}

TEST(BitBlt, RespectsClipRegion)
{
    Surface s(4, 4, RGB(255, 0, 0)), d(4, 4, 0);
    HRGN clip = CreateRectRgn(1, 1, 3, 3);
    SelectClipRgn(d.dc, clip);
    DeleteObject(clip);
    BitBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(d.At(1, 1), RGB(255, 0, 0));
    SelectClipRgn(d.dc, nullptr);
    EXPECT_EQ(d.At(0, 0), 0u);
    EXPECT_EQ(d.At(3, 3), 0u);
}

TEST(StretchBlt, NearestPixelDoublesAndMirrors)
{
    Surface s(2, 1), d(4, 2, RGB(7, 7, 7));
    SetPixel(s.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(s.dc, 1, 0, RGB(0, 0, 255));
    SetStretchBltMode(d.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 4, 2, s.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(d.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(d.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(d.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(d.At(3, 1), RGB(0, 0, 255));
    // A negative destination width runs leftwards from its edge and mirrors.
    ASSERT_TRUE(StretchBlt(d.dc, 4, 0, -4, 2, s.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(d.At(3, 0), RGB(255, 0, 0));
    // A negative source width reads leftwards from its edge: (2, -2) is the whole row, mirrored.
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 4, 2, s.dc, 2, 0, -2, 1, SRCCOPY));
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(d.At(3, 1), RGB(255, 0, 0));
}

// Every pixel of a nearest-pixel stretch, under every kind of clip and onto
// its own surface: each drawable pixel of the destination rectangle holds the
// source pixel under its centre, every other pixel keeps what it held.
TEST(StretchBlt, EachDrawablePixelHoldsTheSourcePixelUnderItsCentre)
{
    constexpr int SW = 23, SH = 17, DW = 61, DH = 47;
    const auto source = [](int x, int y) { return RGB(x * 11, y * 15, (x + y) * 5); };
    const COLORREF kept = RGB(3, 2, 1);
    struct Case {
        const char* name;
        int x, y, w, h;         // destination, as given (negative extents mirror)
        int sx, sy, sw, sh;     // source, as given
        std::vector<RECT> clip; // none when empty; else the union of these
        bool ontoItself;        // drawn from the destination's own surface
    };
    const Case cases[] = {
        {"rows repeated three times", 0, 0, 46, 45, 0, 0, 23, 15, {}, false},
        {"enlarged by a fraction", 2, 3, 57, 40, 1, 1, 20, 14, {}, false},
        {"shrunk", 0, 0, 9, 7, 0, 0, 23, 17, {}, false},
        {"mirrored both ways", 50, 40, -44, -33, 1, 2, 21, 13, {}, false},
        {"partly off the destination", -10, -7, 50, 40, 0, 0, 23, 17, {}, false},
        {"partly off the source", 0, 0, 60, 46, 10, 8, 30, 23, {}, false},
        {"one clip rectangle", 0, 0, 61, 47, 0, 0, 23, 17, {{5, 6, 40, 30}}, false},
        {"two clip rectangles", 0, 0, 61, 47, 0, 0, 23, 17, {{0, 0, 20, 10}, {30, 20, 61, 40}}, false},
        {"onto its own surface", 0, 0, 40, 30, 0, 0, 23, 17, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(SW, SH), d(DW, DH, kept);
        HDC from = c.ontoItself ? d.dc : s.dc;
        for (int y = 0; y < SH; ++y)
            for (int x = 0; x < SW; ++x)
                SetPixel(from, x, y, source(x, y));
        // What the destination holds before, for the pixels left alone.
        std::vector<COLORREF> before(size_t(DW) * DH);
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x)
                before[size_t(y) * DW + x] = d.At(x, y);
        testsupport::ClipToParts(d.dc, c.clip);
        SetStretchBltMode(d.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(d.dc, c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        SelectClipRgn(d.dc, nullptr);
        // Along one axis: the source pixel under destination pixel `at`, or -1
        // outside the destination span or off the source.
        const auto under = [](int at, int edge, int extent, int sEdge, int sExtent, int limit) {
            const int first = extent >= 0 ? edge : edge + extent, length = std::abs(extent);
            const int sFirst = sExtent >= 0 ? sEdge : sEdge + sExtent, sLength = std::abs(sExtent);
            if (at < first || at >= first + length)
                return -1;
            const bool mirror = (extent < 0) != (sExtent < 0);
            const int u = mirror ? first + length - 1 - at : at - first;
            const int i = sFirst + int((2 * int64_t(u) + 1) * sLength / (2 * int64_t(length)));
            return i >= 0 && i < limit ? i : -1;
        };
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x) {
                const int i = under(x, c.x, c.w, c.sx, c.sw, SW), j = under(y, c.y, c.h, c.sy, c.sh, SH);
                const COLORREF expected = i >= 0 && j >= 0 && testsupport::InParts(c.clip, x, y)
                                              ? source(i, j)
                                              : before[size_t(y) * DW + x];
                ASSERT_EQ(d.At(x, y), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(StretchBlt, HalftoneAveragesWhenShrinking)
{
    Surface s(2, 2), d(1, 1);
    SetPixel(s.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(s.dc, 1, 0, RGB(200, 200, 200));
    SetPixel(s.dc, 0, 1, RGB(0, 0, 0));
    SetPixel(s.dc, 1, 1, RGB(200, 200, 200));
    SetStretchBltMode(d.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_NEAR(GetRValue(d.At(0, 0)), 100, 2);
    SetStretchBltMode(d.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 2, 2, SRCCOPY));
    const int picked = GetRValue(d.At(0, 0));
    EXPECT_TRUE(picked == 0 || picked == 200);
}

TEST(StretchBlt, SourceOffItsSurfaceIsLeftOut)
{
    Surface s(2, 2, RGB(50, 60, 70)), d(8, 8, RGB(1, 1, 1));
    SetStretchBltMode(d.dc, COLORONCOLOR);
    // The source rectangle is four times the surface; only the quarter on it is drawn.
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 8, 8, s.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(d.At(0, 0), RGB(50, 60, 70));
    EXPECT_EQ(d.At(3, 3), RGB(50, 60, 70));
    EXPECT_EQ(d.At(4, 4), RGB(1, 1, 1));
    EXPECT_EQ(d.At(7, 0), RGB(1, 1, 1));
}

TEST(StretchBlt, StretchedRowsHoldWhatAHalftoneStretchIntoASurfaceHolds)
{
    Surface s(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            SetPixel(s.dc, x, y, RGB(x * 7 % 256, y * 11 % 256, (x * y * 13) % 256));
    struct Case {
        RECT area;
        int w, h;
    } cases[] = {
        {{0, 0, 37, 23}, 11, 7},  // shrinking
        {{3, 2, 30, 21}, 64, 45}, // enlarging a part
        {{5, 1, 25, 22}, 20, 9},  // one axis kept, the other shrunk
        {{0, 0, 37, 23}, 37, 50}, // one axis kept, the other enlarged
        {{10, 4, 11, 5}, 4, 3},   // a single pixel
    };
    for (const Case& c : cases) {
        const ConstPixelRows rows = StretchedRows(s.dc, c.area, c.w, c.h);
        ASSERT_TRUE(rows) << c.w << " x " << c.h;
        ASSERT_EQ(rows.Width(), c.w);
        ASSERT_EQ(rows.Height(), c.h);
        Surface d(c.w, c.h);
        SetStretchBltMode(d.dc, HALFTONE);
        ASSERT_TRUE(StretchBlt(d.dc, 0, 0, c.w, c.h, s.dc, c.area.left, c.area.top,
                               c.area.right - c.area.left, c.area.bottom - c.area.top, SRCCOPY));
        const ConstPixelRows drawn(d.dc, RECT{0, 0, c.w, c.h});
        ASSERT_TRUE(drawn);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(rows.Row(y)[x], drawn.Row(y)[x]) << c.w << " x " << c.h << " at " << x << ", " << y;
    }
    // Nothing to stretch: off the surface, the same size, or no size.
    EXPECT_FALSE(StretchedRows(s.dc, RECT{-1, 0, 20, 20}, 10, 10));
    EXPECT_FALSE(StretchedRows(s.dc, RECT{30, 0, 38, 20}, 10, 10));
    EXPECT_FALSE(StretchedRows(s.dc, RECT{0, 0, 37, 23}, 37, 23));
    EXPECT_FALSE(StretchedRows(s.dc, RECT{0, 0, 37, 23}, 0, 10));
    EXPECT_FALSE(StretchedRows(nullptr, RECT{0, 0, 37, 23}, 10, 10));
}

TEST(AlphaBlend, ConstantAlphaMixesPerChannel)
{
    Surface s(2, 2, RGB(200, 100, 0)), d(2, 2, RGB(0, 100, 200));
    BLENDFUNCTION half;
    half.SourceConstantAlpha = 128;
    ASSERT_TRUE(AlphaBlend(d.dc, 0, 0, 2, 2, s.dc, 0, 0, 2, 2, half));
    // (s * 128 + d * 127 + 127) / 255
    EXPECT_EQ(d.At(1, 1), RGB((200 * 128 + 127) / 255, 100, (200 * 127 + 127) / 255));
    BLENDFUNCTION opaque;
    ASSERT_TRUE(AlphaBlend(d.dc, 0, 0, 2, 2, s.dc, 0, 0, 2, 2, opaque));
    EXPECT_EQ(d.At(0, 0), RGB(200, 100, 0));
    BLENDFUNCTION none;
    none.SourceConstantAlpha = 0;
    Surface d2(2, 2, RGB(1, 2, 3));
    ASSERT_TRUE(AlphaBlend(d2.dc, 0, 0, 2, 2, s.dc, 0, 0, 2, 2, none));
    EXPECT_EQ(d2.At(0, 0), RGB(1, 2, 3));
    // A source that leaves its surface is refused.
    EXPECT_FALSE(AlphaBlend(d.dc, 0, 0, 2, 2, s.dc, 1, 1, 2, 2, opaque));
}

TEST(DIBits, BottomUpArrayRoundTrip)
{
    Surface s(3, 2);
    // Row 0 (top): red, green, blue; row 1: white, black, grey.
    const COLORREF top[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const COLORREF bottom[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)};
    for (int x = 0; x < 3; ++x) {
        SetPixel(s.dc, x, 0, top[x]);
        SetPixel(s.dc, x, 1, bottom[x]);
    }
    BITMAPINFO info;
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    std::vector<uint32_t> pixels(6, 0);
    ASSERT_EQ(GetDIBits(s.dc, s.bitmap, 0, 2, pixels.data(), &info, DIB_RGB_COLORS), 2);
    // Index 0 is the bottom-left pixel, index 3 the top-left, bytes blue, green, red.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0xFF0000u); // red
    EXPECT_EQ(pixels[5] & 0xFFFFFF, 0x0000FFu); // blue
    EXPECT_EQ(pixels[2] & 0xFFFFFF, 0x808080u);

    // Written back one pixel to the right into another surface: same picture.
    Surface d(4, 2, RGB(9, 9, 9));
    ASSERT_EQ(SetDIBitsToDevice(d.dc, 1, 0, 3, 2, 0, 0, 0, 2, pixels.data(), &info, DIB_RGB_COLORS), 2);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(d.At(x + 1, 0), top[x]);
        EXPECT_EQ(d.At(x + 1, 1), bottom[x]);
    }
    EXPECT_EQ(d.At(0, 0), RGB(9, 9, 9));

    // Written partly off the surface: clipped, no stray writes.
    Surface small(2, 2, RGB(9, 9, 9));
    SetDIBitsToDevice(small.dc, -1, 1, 3, 2, 0, 0, 0, 2, pixels.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(small.At(0, 1), top[1]);
    EXPECT_EQ(small.At(1, 1), top[2]);
    EXPECT_EQ(small.At(0, 0), RGB(9, 9, 9));
}

TEST(DIBits, HeaderOnlyAndRefusals)
{
    Surface s(5, 7);
    BITMAPINFO info;
    info.bmiHeader.biBitCount = 0;
    EXPECT_EQ(GetDIBits(s.dc, s.bitmap, 0, 7, nullptr, &info, DIB_RGB_COLORS), 7);
    EXPECT_EQ(info.bmiHeader.biWidth, 5);
    EXPECT_EQ(info.bmiHeader.biHeight, 7);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    std::vector<uint32_t> pixels(35);
    info.bmiHeader.biBitCount = 8;
    EXPECT_EQ(GetDIBits(s.dc, s.bitmap, 0, 7, pixels.data(), &info, DIB_RGB_COLORS), 0);
    info.bmiHeader.biBitCount = 32;
    EXPECT_EQ(GetDIBits(s.dc, s.bitmap, 7, 1, pixels.data(), &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(nullptr, s.bitmap, 0, 7, pixels.data(), &info, DIB_RGB_COLORS), 0);
}

TEST(Objects, DeletedAndSelectedHandlesAreSafe)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    SelectObject(dc, bitmap);
    // Deleting a bitmap that is still selected keeps it alive for the context.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SetPixel(dc, 2, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 3, 3), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(nullptr, RASTERCAPS) & RC_PALETTE, 0);
}

TEST(Objects, LargeBitmapsStartBlackAndNeverShareTheirPixels)
{
    // Photo-sized bitmaps (12 MB) are made, let go of and made again, as turning a photo does.
    const int w = 2000, h = 1500;
    const POINT probes[] = {{0, 0}, {w - 1, 0}, {w / 2, h / 2}, {0, h - 1}, {w - 1, h - 1}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        HDC dcs[2] = {CreateCompatibleDC(nullptr), CreateCompatibleDC(nullptr)};
        // Sizes with the same number of pixels, as before and after a quarter turn.
        HBITMAP bitmaps[2] = {CreateCompatibleBitmap(dcs[0], w, h), CreateCompatibleBitmap(dcs[1], h, w)};
        const COLORREF colours[2] = {RGB(255, 255, 255), RGB(0, 0, 255)};
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(bitmaps[i], nullptr);
            SelectObject(dcs[i], bitmaps[i]);
            for (const POINT& p : probes)
                EXPECT_EQ(GetPixel(dcs[i], i ? p.y : p.x, i ? p.x : p.y), RGB(0, 0, 0)) << "new bitmap " << i;
            HBRUSH brush = CreateSolidBrush(colours[i]);
            HGDIOBJ before = SelectObject(dcs[i], brush);
            PatBlt(dcs[i], 0, 0, i ? h : w, i ? w : h, PATCOPY);
            SelectObject(dcs[i], before);
            DeleteObject(brush);
        }
        for (int i = 0; i < 2; ++i)
            for (const POINT& p : probes)
                EXPECT_EQ(GetPixel(dcs[i], i ? p.y : p.x, i ? p.x : p.y), colours[i]) << "bitmap " << i;
        for (int i = 0; i < 2; ++i) {
            DeleteDC(dcs[i]);
            DeleteObject(bitmaps[i]);
        }
    }
}

TEST(Objects, BitmapViewShowsTheRectangleAndLeavesTheSurfaceAlone)
{
    Surface source(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            SetPixel(source.dc, x, y, RGB(x * 10, y * 20, 7));
    // Rectangles that do not lie wholly on the surface give no view.
    for (const RECT& off : {RECT{-1, 0, 5, 5}, RECT{15, 0, 21, 5}, RECT{0, 8, 5, 11}, RECT{3, 3, 3, 6},
                            RECT{INT32_MAX - 2, 0, INT32_MAX, 5}})
        EXPECT_EQ(CreateBitmapView(source.dc, off), nullptr) << off.left << ", " << off.top;

    HBITMAP view = CreateBitmapView(source.dc, RECT{4, 2, 12, 7});
    ASSERT_NE(view, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetBitmapSize(view, &size));
    EXPECT_EQ(size.cx, 8);
    EXPECT_EQ(size.cy, 5);
    HDC dc = CreateBitmapDC(view);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(GetPixel(dc, x, y), source.At(4 + x, 2 + y)) << x << ", " << y;
    // Drawing into the view leaves the surface as it was.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(source.At(5, 3), RGB(50, 60, 7));
    DeleteDC(dc);
    DeleteObject(view);
}

TEST(Regions, EllipticAndRoundRegionsLeaveOutTheirCorners)
{
    HRGN ellipse = CreateEllipticRgn(0, 0, 100, 100);
    EXPECT_TRUE(PtInRegion(ellipse, 50, 50));
    EXPECT_TRUE(PtInRegion(ellipse, 50, 1));
    EXPECT_FALSE(PtInRegion(ellipse, 1, 1));
    EXPECT_FALSE(PtInRegion(ellipse, 98, 98));
    EXPECT_FALSE(PtInRegion(ellipse, 100, 50)); // right edge left out
    HRGN round = CreateRoundRectRgn(0, 0, 100, 50, 20, 20);
    EXPECT_TRUE(PtInRegion(round, 50, 0));
    EXPECT_TRUE(PtInRegion(round, 5, 25));
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    RECT box;
    EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 100);
    DeleteObject(ellipse);
    DeleteObject(round);
}
