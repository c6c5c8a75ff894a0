// Nine-region border stretching: the frame pieces at known pixels, the
// proportional shrink of the borders, the two-step enlargement and the tile
// modes, and bad sizes that must neither crash nor run away.
#include "gfx/modStretchBrd.h"

#include "platform/forms/PictureBox.h"

#include <QImage>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace gdi;
using namespace modStretchBrd;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kPink = RGB(255, 128, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kOrange = RGB(255, 128, 0);
constexpr COLORREF kPurple = RGB(128, 0, 128);
constexpr COLORREF kGrey = RGB(128, 128, 128);

QRgb Q(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A 10 x 10 skin with borders of 3: corners red (its outer pixel dark red),
// green, blue, yellow; the top edge magenta then pink (two columns each),
// bottom cyan, left orange, right purple; the centre grey.
QImage FrameSkin()
{
    QImage image(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int col = x < 3 ? 0 : x < 7 ? 1 : 2;
            const int row = y < 3 ? 0 : y < 7 ? 1 : 2;
            static const COLORREF colours[3][3] = {
                {kRed, kMagenta, kGreen}, {kOrange, kGrey, kPurple}, {kBlue, kCyan, kYellow}};
            COLORREF c = colours[row][col];
            if (row == 0 && col == 1 && x >= 5)
                c = kPink;
            image.setPixel(x, y, Q(c));
        }
    image.setPixel(0, 0, Q(kDarkRed));
    return image;
}

// A picture made of vertical stripes: each entry is (width, colour).
QImage Stripes(std::initializer_list<std::pair<int, COLORREF>> stripes, int height)
{
    int width = 0;
    for (const auto& s : stripes)
        width += s.first;
    QImage image(width, height, QImage::Format_RGB32);
    int x = 0;
    for (const auto& s : stripes)
        for (int i = 0; i < s.first; ++i, ++x)
            for (int y = 0; y < height; ++y)
                image.setPixel(x, y, Q(s.second));
    return image;
}

// A memory context over its own white bitmap.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    Surface(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        bitmap->image.fill(0xFFFFFFFF);
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    bool AllWhite() const
    {
        for (int y = 0; y < bitmap->image.height(); ++y)
            for (int x = 0; x < bitmap->image.width(); ++x)
                if (At(x, y) != kWhite)
                    return false;
        return true;
    }
};

// A source context over a picture.
struct Source {
    std::shared_ptr<Picture> picture;
    HDC dc;
    explicit Source(const QImage& image)
        : picture(Picture::FromImage(image)), dc(CreateBitmapDC(picture->Handle()))
    {
    }
    ~Source() { DeleteDC(dc); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
};

// A drawing target that records every PaintPicture and carries it out on
// its surface like a picture box.
struct Target {
    struct Call {
        int x, y, w, h, sx, sy, sw, sh;
        DWORD rop;
        bool operator==(const Call&) const = default;
    };
    Surface surface;
    std::vector<Call> calls;
    Target(int w, int h) : surface(w, h) {}
    HDC hDC() { return surface.dc; }
    void PaintPicture(HBITMAP picture, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, DWORD rop)
    {
        calls.push_back(Call{int(x), int(y), int(w), int(h), int(sx), int(sy), int(sw), int(sh), rop});
        HDC src = CreateBitmapDC(picture);
        StretchBlt(surface.dc, int(x), int(y), int(w), int(h), src, int(sx), int(sy), int(sw), int(sh), rop);
        DeleteDC(src);
    }
};

std::ostream& operator<<(std::ostream& os, const Target::Call& c)
{
    return os << "(" << c.x << "," << c.y << " " << c.w << "x" << c.h << " <- " << c.sx << "," << c.sy << " "
              << c.sw << "x" << c.sh << " rop " << std::hex << c.rop << std::dec << ")";
}

struct Probe {
    int x, y;
    COLORREF colour;
};

void ExpectPixels(const Surface& s, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

} // namespace

// ---------------------------------------------------------------- StretchBorderDC

TEST(StretchBorderDC, NineRegionsWithCornersAtTheirSize)
{
    Source skin(FrameSkin());
    Surface dest(50, 40);
    StretchBorderDC(dest.dc, 5, 5, 30, 20, skin.dc, 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, true);
    ExpectPixels(dest, {
                           {5, 5, kDarkRed},  {6, 5, kRed},      {7, 7, kRed},    // top-left corner 1:1
                           {32, 5, kGreen},   {34, 7, kGreen},                    // top-right
                           {5, 22, kBlue},    {7, 24, kBlue},                     // bottom-left
                           {32, 22, kYellow}, {34, 24, kYellow},                  // bottom-right
                           {8, 6, kMagenta},  {19, 6, kMagenta}, {20, 6, kPink},  // top edge, 4 -> 24
                           {31, 7, kPink},    {8, 23, kCyan},    {31, 24, kCyan}, // bottom edge
                           {5, 8, kOrange},   {7, 21, kOrange},                   // left edge
                           {32, 8, kPurple},  {34, 21, kPurple},                  // right edge
                           {8, 8, kGrey},     {31, 21, kGrey},                    // centre
                           {4, 15, kWhite},   {35, 15, kWhite},  {20, 4, kWhite}, {20, 25, kWhite},
                       });
}

TEST(StretchBorderDC, CentreOnlyWithItsFlag)
{
    Source skin(FrameSkin());
    Surface dest(50, 40);
    StretchBorderDC(dest.dc, 5, 5, 30, 20, skin.dc, 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, false);
    ExpectPixels(dest,
                 {{8, 8, kWhite}, {20, 15, kWhite}, {31, 21, kWhite}, {7, 15, kOrange}, {20, 7, kPink}});
}

TEST(StretchBorderDC, BordersShrinkInProportion)
{
    struct Case {
        const char* name;
        int L, R, W, T, B;
        int expectedLeft; // columns of the left colour; the rest up to W is the right colour
    };
    // 8 + 8 into 9: 4.5 rounds to 4 (halves to even), the right border takes 5.
    // 1 + 20 into 10: 0.48 rounds to 0: no left corner or edge at all.
    const Case cases[] = {
        {"8+8 into 9", 8, 8, 9, 0, 0, 4},
        {"8+8 into 9, with top and bottom", 8, 8, 9, 2, 2, 4},
        {"1+20 into 10", 1, 20, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left border red, right border blue, a grey middle of 3 columns.
        Source skin(Stripes({{c.L, kRed}, {3, kGrey}, {c.R, kBlue}}, 10));
        Surface dest(c.W + 3, 12);
        StretchBorderDC(dest.dc, 0, 0, c.W, 12, skin.dc, 0, 0, c.L + 3 + c.R, 10, c.L, c.T, c.R, c.B, SRCCOPY,
                        true);
        for (int y : {0, 5, 11})
            for (int x = 0; x < c.W + 3; ++x) {
                const COLORREF expected = x < c.expectedLeft ? kRed : x < c.W ? kBlue : kWhite;
                ASSERT_EQ(dest.At(x, y), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(StretchBorderDC, BadSizesDrawNothingWrong)
{
    Source skin(FrameSkin());
    struct Case {
        const char* name;
        int x, y, W, H, SX, SY, SW, SH, L, T, R, B;
    };
    const Case nothing[] = {
        {"zero width", 5, 5, 0, 20, 0, 0, 10, 10, 3, 3, 3, 3},
        {"negative height", 5, 5, 30, -20, 0, 0, 10, 10, 3, 3, 3, 3},
        {"far outside", 2000000000, -2000000000, 2000000000, 2000000000, 0, 0, 10, 10, 3, 3, 3, 3},
        {"source far outside", 0, 0, 30, 20, -2000000000, 2147483000, 10, 10, 3, 3, 3, 3},
    };
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.name);
        Surface dest(50, 40);
        StretchBorderDC(dest.dc, c.x, c.y, c.W, c.H, skin.dc, c.SX, c.SY, c.SW, c.SH, c.L, c.T, c.R, c.B,
                        SRCCOPY, true);
        EXPECT_TRUE(dest.AllWhite());
    }
    // Borders wider than the source: the edges and the centre would have a
    // negative source width and are left out instead of mirrored.
    Surface dest(50, 40);
    StretchBorderDC(dest.dc, 0, 0, 30, 20, skin.dc, 0, 0, 4, 10, 3, 3, 3, 3, SRCCOPY, true);
    ExpectPixels(dest, {{15, 1, kWhite}, {15, 10, kWhite}, {15, 18, kWhite}, {1, 10, kOrange}, {1, 1, kRed}});
    // Negative borders count as none; invalid contexts are harmless.
    Surface dest2(50, 40);
    StretchBorderDC(dest2.dc, 0, 0, 30, 20, skin.dc, 3, 3, 4, 4, -3, -3, -3, -3, SRCCOPY, true);
    ExpectPixels(dest2, {{0, 0, kGrey}, {29, 19, kGrey}, {30, 20, kWhite}});
    StretchBorderDC(nullptr, 0, 0, 30, 20, skin.dc, 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, true);
    StretchBorderDC(dest2.dc, 0, 0, 30, 20, nullptr, 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, true);
}

// ---------------------------------------------------------------- PaintBorderPicture

TEST(PaintBorderPicture, ModesChooseStretchTileOrNothingPerRegion)
{
    const std::shared_ptr<Picture> skin = Picture::FromImage(FrameSkin());
    Target target(50, 40);
    // Left stretched, top tiled, right tiled from the right, bottom and centre left alone.
    PaintBorderPicture(target, 5, 5, 30, 20, skin.get(), 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, RegionStretch,
                       RegionTile, RegionTileRight, RegionNone, RegionNone);
    ExpectPixels(target.surface,
                 {
                     {5, 5, kDarkRed},
                     {7, 7, kRed},
                     {33, 6, kGreen},
                     {6, 23, kBlue},
                     {33, 23, kYellow},
                     {6, 15, kOrange},
                     {33, 15, kPurple},
                     // top edge tiled from x 8 in tiles of 4: magenta, magenta, pink, pink, ...
                     {8, 6, kMagenta},
                     {9, 6, kMagenta},
                     {10, 6, kPink},
                     {11, 6, kPink},
                     {12, 6, kMagenta},
                     {30, 6, kPink},
                     {31, 6, kPink}, // 24 = 6 whole tiles
                     {20, 23, kWhite},
                     {20, 15, kWhite}, // bottom edge, centre
                 });
    // Corners are painted with one call each at their shrunk or own size.
    EXPECT_EQ(target.calls[0], (Target::Call{5, 5, 3, 3, 0, 0, 3, 3, SRCCOPY}));
    EXPECT_EQ(target.calls[3], (Target::Call{32, 22, 3, 3, 7, 7, 3, 3, SRCCOPY}));
}

TEST(PaintBorderPicture, StretchedRegionUsesTwoStepsFromSixTimesTheSource)
{
    // A 10-pixel source edge: columns 0..4 red, 5..9 blue.
    const std::shared_ptr<Picture> edge = Picture::FromImage(Stripes({{5, kRed}, {5, kBlue}}, 4));
    struct Case {
        int w;
        std::vector<Target::Call> calls;
    };
    const Case cases[] = {
        // 100 = 10 x 3 (x 3.33): a 30-pixel intermediate at SRCCOPY, then stretched within the target.
        {100, {{0, 0, 30, 4, 0, 0, 10, 4, SRCCOPY}}},
        // 50: kx = 1, painted directly with the given raster operation.
        {50, {{0, 0, 50, 4, 0, 0, 10, 4, SRCAND}}},
        // 59: kx = 1 still.
        {59, {{0, 0, 59, 4, 0, 0, 10, 4, SRCAND}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Target target(120, 4);
        PaintRegion(target, 0, 0, c.w, 4, edge.get(), 0, 0, 10, 4, SRCAND, true);
        EXPECT_EQ(target.calls, c.calls);
        EXPECT_EQ(target.surface.At(0, 2), kRed);
        EXPECT_EQ(target.surface.At(c.w - 1, 2), kBlue);
        EXPECT_EQ(target.surface.At(c.w, 2), kWhite);
    }
    // Without the switch (corners) it is always one call.
    Target target(120, 4);
    PaintRegion(target, 0, 0, 100, 4, edge.get(), 0, 0, 10, 4, SRCCOPY, false);
    EXPECT_EQ(target.calls, (std::vector<Target::Call>{{0, 0, 100, 4, 0, 0, 10, 4, SRCCOPY}}));
}

TEST(PaintBorderPicture, TileModesLayFromTheirCorner)
{
    // A 10 x 10 tile; the region is 25 x 25 at (3, 2). Each run is (offset, length, source offset).
    struct Run {
        int offset, length, source;
    };
    const std::vector<Run> fromStart = {{0, 10, 0}, {10, 10, 0}, {20, 5, 0}};
    const std::vector<Run> fromEnd = {{15, 10, 0}, {5, 10, 0}, {0, 5, 5}};
    struct Case {
        int mode;
        const std::vector<Run>& columns;
        const std::vector<Run>& rows;
    };
    const Case cases[] = {
        {RegionTile, fromStart, fromStart},
        {RegionTileRight, fromEnd, fromStart},
        {RegionTileRightUp, fromEnd, fromEnd},
        {RegionTileUp, fromStart, fromEnd},
        {7, fromStart, fromStart},
        {-2, fromStart, fromStart},
    };
    const std::shared_ptr<Picture> tile =
        Picture::FromImage(Stripes({{5, kRed}, {5, kBlue}}, 10).copy(0, 0, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Target target(40, 40);
        TileRegion(target, 3, 2, 25, 25, tile.get(), 0, 0, 10, 10, SRCCOPY, c.mode);
        std::vector<Target::Call> expected;
        for (const Run& r : c.rows)
            for (const Run& col : c.columns)
                expected.push_back(Target::Call{3 + col.offset, 2 + r.offset, col.length, r.length,
                                                col.source, r.source, col.length, r.length, SRCCOPY});
        EXPECT_EQ(target.calls, expected);
    }
    // From the right, the leftmost partial tile shows the right (blue) half of the tile.
    Target target(40, 40);
    TileRegion(target, 3, 2, 25, 25, tile.get(), 0, 0, 10, 10, SRCCOPY, RegionTileRight);
    ExpectPixels(target.surface,
                 {{3, 5, kBlue}, {7, 5, kBlue}, {8, 5, kRed}, {27, 5, kBlue}, {28, 5, kWhite}});
}

TEST(PaintBorderPicture, NoTileBelowOnePixelAndNoRunawayLoop)
{
    const std::shared_ptr<Picture> tile = Picture::FromImage(Stripes({{2, kRed}}, 2));
    struct Case {
        const char* name;
        int x, y, w, h, sw, sh, mode;
    };
    const Case cases[] = {
        {"mode -1", 0, 0, 20, 20, 2, 2, RegionNone},
        {"tile 0 wide", 0, 0, 20, 20, 0, 2, RegionTile},
        {"tile 0 high", 0, 0, 20, 20, 2, 0, RegionTileUp},
        {"tile negative", 0, 0, 20, 20, -2, -2, RegionTile},
        {"region empty", 0, 0, 0, 20, 2, 2, RegionTile},
        {"region negative", 0, 0, 20, -20, 2, 2, RegionTile},
        {"outside the surface", 100, 100, 20, 20, 2, 2, RegionTileRightUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(30, 30);
        TileRegion(target, c.x, c.y, c.w, c.h, tile.get(), 0, 0, c.sw, c.sh, SRCCOPY, c.mode);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_TRUE(target.surface.AllWhite());
    }
    // A huge region of 1-pixel tiles paints only what can show on the surface.
    const auto start = std::chrono::steady_clock::now();
    for (int mode : {RegionTile, RegionTileRight, RegionTileRightUp, RegionTileUp}) {
        Target target(30, 20);
        TileRegion(target, -1000000000, -5, 2000000000, 2000000000, tile.get(), 0, 0, 1, 1, SRCCOPY, mode);
        EXPECT_EQ(target.calls.size(), 30u * 20u) << mode;
        EXPECT_EQ(target.surface.At(29, 19), kRed);
        EXPECT_EQ(target.surface.At(0, 0), kRed);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // No picture at all.
    Target target(30, 30);
    PaintBorderPicture(target, 0, 0, 30, 30, nullptr, 0, 0, 2, 2, 0, 0, 0, 0, SRCCOPY, 1, 1, 1, 1, 1);
    EXPECT_TRUE(target.calls.empty());
}

TEST(PaintBorderPicture, DrawsIntoAPictureBox)
{
    forms::PictureBox box;
    box.Move(0, 0, 40, 30);
    box.SetBackColor(kWhite);
    const std::shared_ptr<Picture> skin = Picture::FromImage(FrameSkin());
    PaintBorderPicture(box, 0, 0, 40, 30, skin.get(), 0, 0, 10, 10, 3, 3, 3, 3, SRCCOPY, RegionTile,
                       RegionTile, RegionTile, RegionTile, RegionStretch);
    const QImage& s = box.Surface();
    EXPECT_EQ(s.pixel(0, 0), Q(kDarkRed));
    EXPECT_EQ(s.pixel(39, 29), Q(kYellow));
    EXPECT_EQ(s.pixel(3, 1), Q(kMagenta));
    EXPECT_EQ(s.pixel(5, 1), Q(kPink));
    EXPECT_EQ(s.pixel(20, 15), Q(kGrey));
}
