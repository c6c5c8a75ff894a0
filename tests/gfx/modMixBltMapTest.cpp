// Parallelogram and quadrilateral copying and the smooth mappings of modMixBlt.
#include "MixBltFixture.h"

#include "gfx/modMixBlt.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace modMixBlt;
using mixtest::Surface;

namespace {

// No colour from Marked can equal this one: a marked pixel's blue is 3 plus a small row count, far
// from 200. A pixel that still reads kBack was therefore never written.
const COLORREF kBack = RGB(1, 2, 200);

// A picture whose pixels tell where they came from.
COLORREF Marked(int col, int row)
{
    // RGB keeps the low byte of each channel, so row * 7 wraps in tall pictures. As 7 is odd, 256
    // successive rows still get distinct greens, and row / 256 in blue separates the blocks: rows
    // 0 and 256 both have green 0, but blue 3 and 4.
    return RGB(col * 5, row * 7, 3 + row / 256);
}
void Mark(Surface& s)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Set(x, y, Marked(x, y));
}

} // namespace

// The corners passed are top left, top right and bottom left, followed by the destination's size,
// then the source and its rectangle. Edges of 10 and 5 match the 10 x 5 source, so pixels map one
// to one and can be compared exactly.
TEST(MixBltParallelogram, CopiesEachSourcePixelAndItsRightNeighbour)
{
    Surface dst(20, 12, kBack), src(10, 5);
    Mark(src);
    ASSERT_EQ(ParallelogramBlt(dst.dc, 2, 3, 12, 3, 2, 8, 20, 12, src.dc, 0, 0, 10, 5), 1);
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(dst.At(2 + i, 3 + j), Marked(i, j)) << i << "," << j;
        // Each pixel is also written one to the right, where the next column overwrites it. Only
        // the last column, 9, has no successor, so its copy survives at x = 2 + 10 = 12.
        EXPECT_EQ(dst.At(12, 3 + j), Marked(9, j)) << "right-neighbour copy of the last column";
        EXPECT_EQ(dst.At(13, 3 + j), kBack);
        EXPECT_EQ(dst.At(1, 3 + j), kBack);
    }
    // The extra copy goes only sideways. Five source rows from y = 3 end at 7, so rows 2 and 8
    // must both be untouched across the full width.
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(dst.At(x, 8), kBack) << "the row below the figure keeps the destination";
        EXPECT_EQ(dst.At(x, 2), kBack);
    }
}

// Here 90 source columns and rows are squeezed onto edges 89 long, so the pixels land on 0 to 88.
// Column 89 is filled by the right-neighbour copy, while row 89 has nothing to fill it.
TEST(MixBltParallelogram, TurnPreviewFillsTheBoxButItsBottomRow)
{
    Surface dst(90, 90, kBack), src(90, 90);
    Mark(src);
    ASSERT_EQ(ParallelogramBlt(dst.dc, 0, 0, 89, 0, 0, 89, 90, 90, src.dc, 0, 0, 90, 90), 1);
    for (int y = 0; y < 89; ++y) {
        // Only "not background" is asked, because with 90 columns on 89 positions some position
        // receives more than one column.
        EXPECT_NE(dst.At(88, y), kBack) << y;
        EXPECT_EQ(dst.At(89, y), dst.At(88, y)) << y;
    }
    for (int x = 0; x < 90; ++x)
        EXPECT_EQ(dst.At(x, 89), kBack) << x;
}

TEST(MixBltParallelogram, BoxesAtTheEdgesOfTheSurface)
{
    Surface src(10, 4);
    Mark(src);
    {
        // Reaching left of the surface: the box starts at -1, the visible part lands.
        Surface dst(10, 10, kBack);
        // The figure runs from x = -5 to 5, so source columns 0 to 4 fall off the left and column
        // 5 lands on x = 0. Column 9 lands on x = 4, and its copy on x = 5.
        ASSERT_EQ(ParallelogramBlt(dst.dc, -5, 2, 5, 2, -5, 6, 10, 10, src.dc, 0, 0, 10, 4), 1);
        EXPECT_EQ(dst.At(0, 2), Marked(5, 0));
        EXPECT_EQ(dst.At(4, 5), Marked(9, 3));
        EXPECT_EQ(dst.At(5, 5), Marked(9, 3));
        EXPECT_EQ(dst.At(6, 5), kBack);
    }
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2, x3, y3;
    };
    // Each of these must be refused with 0 by both copy functions. The figure on the last column
    // counts as nothing to draw, although x = 9 is still inside the 10 wide surface.
    const Case nothing[] = {
        {"right of the surface", 10, 0, 20, 0, 10, 4},
        {"on the last column only", 9, 0, 19, 0, 9, 4},
        {"below the surface", 0, 10, 10, 10, 0, 14},
        {"far left and above", -50, -50, -40, -50, -50, -46},
        {"flat", 2, 2, 2, 2, 2, 2},
        {"a side of length 0", 2, 2, 2, 2, 2, 8},
        {"huge sides", 0, 0, INT32_MAX, 0, 0, INT32_MAX},
        {"huge negative sides", 0, 0, INT32_MIN, 0, 0, INT32_MIN},
    };
    for (const Case& c : nothing) {
        Surface dst(10, 10, kBack);
        EXPECT_EQ(ParallelogramBlt(dst.dc, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 10, 10, src.dc, 0, 0, 10, 4),
                  0)
            << c.name;
        // In every case p3 lies straight below p1 and p2 level with it, so the fourth corner is
        // simply (x2, y3). The huge cases start at 0, which keeps the subtraction from
        // overflowing.
        const int32_t x4 = c.x1 + (c.x2 - c.x1), y4 = c.y3;
        EXPECT_EQ(QuadBlt(dst.dc, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, x4, y4, 10, 10, src.dc, 0, 0, 10, 4), 0)
            << c.name;
        EXPECT_EQ(dst.At(0, 0), kBack) << c.name;
        EXPECT_EQ(dst.At(9, 9), kBack) << c.name;
    }
}

TEST(MixBltQuad, RectangleCopiesExactly)
{
    Surface dst(8, 6, kBack), src(5, 3);
    Mark(src);
    // QuadBlt takes its corners as top left, top right, bottom left, bottom right. Edges of 5 and
    // 3 equal the source's size, so nothing is stretched.
    ASSERT_EQ(QuadBlt(dst.dc, 1, 1, 6, 1, 1, 4, 6, 4, 8, 6, src.dc, 0, 0, 5, 3), 1);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dst.At(1 + i, 1 + j), Marked(i, j)) << i << "," << j;
    // The quadrilateral copy also leaves the last column's right-neighbour copy, at x = 1 + 5.
    EXPECT_EQ(dst.At(6, 1), Marked(4, 0));
    EXPECT_EQ(dst.At(1, 4), kBack);
}

TEST(MixBltQuad, TrapezoidStretchesToTheLongerEdgeAndTheLastPixelWins)
{
    // Top edge 2 long, bottom edge 6: the source is taken at 6 x 4.
    Surface dst(8, 6, kBack), src(6, 4);
    Mark(src);
    ASSERT_EQ(QuadBlt(dst.dc, 2, 0, 4, 0, 0, 4, 6, 4, 8, 6, src.dc, 0, 0, 6, 4), 1);
    // Six source columns share a top edge of 2, three to a pixel: columns 0 to 2 fall on x = 2 and
    // 3 to 5 on x = 3. Later writes replace earlier ones, leaving 2 and 5, and column 5's
    // neighbour copy reaches x = 4.
    EXPECT_EQ(dst.At(2, 0), Marked(2, 0));
    EXPECT_EQ(dst.At(3, 0), Marked(5, 0));
    EXPECT_EQ(dst.At(4, 0), Marked(5, 0));
    EXPECT_EQ(dst.At(1, 0), kBack);
    EXPECT_EQ(dst.At(5, 0), kBack);
}

TEST(MixBltSmooth, UprightRectangleTakesWholeSourcePixels)
{
    Surface dst(64, 64, kBack), src(40, 30);
    Mark(src);
    ASSERT_EQ(ParallelogramBltSmooth(dst.dc, 10, 10, 50, 10, 10, 40, 64, 64, src.dc, 0, 0, 40, 30), 1);
    EXPECT_EQ(dst.At(10, 10), Marked(0, 0));
    EXPECT_EQ(dst.At(49, 39), Marked(39, 29));
    EXPECT_EQ(dst.At(30, 20), Marked(20, 10));
    // The right and bottom edges are exclusive: 40 x 30 from (10, 10) ends at (49, 39). Unlike
    // ParallelogramBlt, the smooth version leaves no extra column at x = 50.
    const int background[][2] = {{9, 10}, {50, 10}, {10, 40}, {9, 9}, {50, 40}, {8, 8}, {52, 42}, {7, 7}};
    for (const auto& p : background)
        EXPECT_EQ(dst.At(p[0], p[1]), kBack) << p[0] << "," << p[1];
}

TEST(MixBltSmooth, FlatFiguresAndEmptySides)
{
    Surface dst(30, 30, kBack), src(10, 10, RGB(9, 9, 9));
    // Three distinct corners on one line: nothing drawn, but done.
    EXPECT_EQ(ParallelogramBltSmooth(dst.dc, 0, 0, 10, 0, 20, 0, 30, 30, src.dc, 0, 0, 10, 10), 1);
    // p2 = p1: no picture to sample.
    EXPECT_EQ(ParallelogramBltSmooth(dst.dc, 5, 5, 5, 5, 5, 15, 30, 30, src.dc, 0, 0, 10, 10), 0);
    // Off the surface, or too big to draw.
    EXPECT_EQ(ParallelogramBltSmooth(dst.dc, 40, 40, 50, 40, 40, 50, 30, 30, src.dc, 0, 0, 10, 10), 0);
    EXPECT_EQ(ParallelogramBltSmooth(dst.dc, 0, 0, INT32_MAX, 0, 0, INT32_MAX, 30, 30, src.dc, 0, 0, 10, 10),
              0);
    // All the calls above share this surface, so one scan covers them, including the flat figure
    // that reports 1.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(dst.At(x, y), kBack) << x << "," << y;
}

TEST(MixBltSmooth, HalfwayMixesRoundToEven)
{
    // u = 3 * i / 4: the destination's third column samples source columns 1 and 2 equally.
    struct Case {
        int left, right, expected;
    };
    // 100.5 goes down to 100 but 101.5 up to 102 and 127.5 up to 128, which neither truncation nor
    // rounding halves upwards would give. The equal pair shows that mixing a colour with itself
    // keeps it.
    const Case cases[] = {{100, 101, 100}, {101, 102, 102}, {0, 255, 128}, {40, 40, 40}};
    for (const Case& c : cases) {
        Surface src(4, 2, 0), dst(4, 2, kBack);
        for (int y = 0; y < 2; ++y) {
            src.Set(1, y, RGB(c.left, c.left, c.left));
            src.Set(2, y, RGB(c.right, c.right, c.right));
        }
        ASSERT_EQ(ParallelogramToRectBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 3, 0, 0, 1, 4, 2, false), 1);
        EXPECT_EQ(dst.At(2, 0), RGB(c.expected, c.expected, c.expected)) << c.left << " and " << c.right;
    }
}

TEST(MixBltToRect, ScalesAndFillsTheDestination)
{
    // 100 x 50 into 50 x 25: every destination pixel samples inside the stretched box.
    Surface src(100, 50, RGB(60, 120, 180)), dst(60, 30, kBack);
    // The source corners name the last column and row, 99 and 49, not the width and height. With a
    // uniform source any mix gives the same colour back, so the tolerance of 1 only has to absorb
    // rounding.
    ASSERT_EQ(ParallelogramToRectBlt(dst.dc, 5, 3, 50, 25, src.dc, 0, 0, 99, 0, 0, 49, 100, 50, false), 1);
    for (int y = 3; y < 28; ++y) {
        for (int x = 5; x < 55; ++x) {
            const COLORREF c = dst.At(x, y);
            ASSERT_NEAR(GetRValue(c), 60, 1) << x << "," << y;
            ASSERT_NEAR(GetGValue(c), 120, 1) << x << "," << y;
            ASSERT_NEAR(GetBValue(c), 180, 1) << x << "," << y;
        }
    }
    EXPECT_EQ(dst.At(4, 3), kBack);
    EXPECT_EQ(dst.At(55, 3), kBack);
    EXPECT_EQ(dst.At(5, 28), kBack);
}

TEST(MixBltToRect, QuarterTurnScalesByTheHeight)
{
    // A portrait picture turned a quarter: its left edge, read upwards, becomes the top.
    Surface src(50, 100), dst(100, 50, kBack);
    // Mark would not do here, since its wrapping greens cannot be interpolated. These channels
    // stay within a byte (at most 245 and 198) and grow linearly, so a mixed sample's colour
    // follows directly from its position.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            src.Set(x, y, RGB(x * 5, y * 2, 0));
    ASSERT_EQ(ParallelogramToRectBlt(dst.dc, 0, 0, 100, 50, src.dc, 0, 99, 0, 0, 49, 99, 50, 100, true), 1);
    // u = 0.98 j (red 5 u), v = 99 - 0.99 i (green 2 v).
    EXPECT_EQ(dst.At(0, 0), RGB(0, 198, 0));
    // i = 50 and j = 10 give u = 9.8 and v = 49.5, hence red 49 and green 99. At (99, 49) u =
    // 48.02 and v = 0.99 give 240.1 and 1.98, rounded to 240 and 2.
    EXPECT_EQ(dst.At(50, 10), RGB(49, 99, 0));
    EXPECT_EQ(dst.At(99, 49), RGB(240, 2, 0));
}

TEST(MixBltToRect, ClipsTheSourceAndRefusesEmptyTargets)
{
    Surface src(30, 20, RGB(70, 70, 70)), dst(20, 10, kBack);
    // Reaching outside the source: clipped to it before scaling.
    EXPECT_EQ(ParallelogramToRectBlt(dst.dc, 0, 0, 20, 10, src.dc, -10, -5, 40, -5, -10, 20, 30, 20, false),
              1);
    EXPECT_NEAR(GetRValue(dst.At(10, 5)), 70, 1);
    Surface untouched(20, 10, kBack);
    // A zero or negative side is refused, and so is a width too large to draw even though the
    // height is ordinary.
    const int32_t sizes[][2] = {{0, 10}, {20, 0}, {-5, 10}, {20, -5}, {INT32_MAX, 10}};
    for (const auto& size : sizes)
        EXPECT_EQ(ParallelogramToRectBlt(untouched.dc, 0, 0, size[0], size[1], src.dc, 0, 0, 29, 0, 0, 19, 30,
                                         20, false),
                  0)
            << size[0] << " x " << size[1];
    // A parallelogram wholly off the source, or a source of no size.
    EXPECT_EQ(
        ParallelogramToRectBlt(untouched.dc, 0, 0, 20, 10, src.dc, 40, 40, 60, 40, 40, 50, 30, 20, false), 0);
    EXPECT_EQ(ParallelogramToRectBlt(untouched.dc, 0, 0, 20, 10, src.dc, 0, 0, 29, 0, 0, 19, 0, 0, false), 0);
    EXPECT_EQ(untouched.At(0, 0), kBack);
    EXPECT_EQ(untouched.At(19, 9), kBack);
}

// A strip keeps its x and width from source to target and is stretched only vertically, from sy
// and sh to y and h. StretchBlt, called once per strip, serves as the reference.
TEST(MixBltColumns, StripsAreDrawnAsOneStretchPerStripWould)
{
    struct Case {
        const char* what;
        QSize source, target;
        std::vector<ColumnStrip> strips;
    };
    // The values are x, w, y, h, sy, sh. In the first case the last strip covers columns 4 to 7,
    // overlapping those at 3 and 6, so a wrong drawing order would show. In the second, the strip
    // at 549 squeezes 997 rows into three around the middle of the target.
    const Case cases[] = {
        {"strips stretched, shrunk, shifted beyond both edges and reaching past the source's right edge, and a "
         "last one over two others (it is drawn last)",
         {28, 20},
         {29, 24},
         {{0, 3, -4, 30, 0, 20},
          {3, 3, 2, 14, 0, 20},
          {6, 3, 0, 20, 0, 20},
          {9, 3, 10, 25, 5, 15},
          {12, 3, -30, 10, 0, 20},
          {15, 3, 5, 0, 0, 20},
          {18, 3, 4, 12, 10, 10},
          {21, 3, 0, 20, 0, 20},
          {24, 3, -1, 22, 0, 20},
          {27, 3, 0, 40, 0, 20},
          {4, 4, 3, 9, 2, 17}}},
        {"a surface tall enough to be drawn in bands side by side, strips crossing the bands' edges",
         {15, 1000},
         {15, 1100},
         {{0, 3, -7, 1110, 0, 1000},
          {3, 3, 100, 700, 50, 900},
          {6, 3, -500, 2000, 0, 1000},
          {9, 3, 300, 1, 0, 1000},
          {12, 3, 549, 3, 3, 997}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface source(c.source.width(), c.source.height());
        Surface viaColumns(c.target.width(), c.target.height(), kBack);
        Surface viaBlits(c.target.width(), c.target.height(), kBack);
        Mark(source);
        // COLORONCOLOR drops surplus rows instead of blending them, so the reference holds unmixed
        // source colours and the two surfaces can be compared for exact equality.
        SetStretchBltMode(viaBlits.dc, COLORONCOLOR);
        for (const ColumnStrip& s : c.strips)
            StretchBlt(viaBlits.dc, s.x, s.y, s.w, s.h, source.dc, s.x, s.sy, s.w, s.sh, SRCCOPY);
        ASSERT_TRUE(StretchColumnsBlt(viaColumns.dc, source.dc, c.strips.data(), c.strips.size()));
        for (int y = 0; y < c.target.height(); ++y)
            for (int x = 0; x < c.target.width(); ++x)
                ASSERT_EQ(viaColumns.At(x, y), viaBlits.At(x, y)) << x << ", " << y;
        // A surface onto itself is refused.
        EXPECT_FALSE(StretchColumnsBlt(source.dc, source.dc, c.strips.data(), 1));
    }
}
