// Turning lines: where the dashes of a rectangle's outline lie for a phase,
// how the pattern runs on around the corners, clipping at the edges of the
// picture, and the black and white runs along polygons.
#include "gfx/modTurningLine.h"

#include "MixBltFixture.h"
#include "platform/forms/PictureBox.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gdi;
using namespace modTurningLine;

namespace {

constexpr COLORREF kBack = RGB(0, 128, 0);
constexpr COLORREF kDashColour = RGB(255, 255, 255);
constexpr COLORREF kFrameColour = RGB(0, 0, 0);

// A picture box filled with the background colour.
struct Box {
    forms::PictureBox box;
    Box(int w, int h)
    {
        box.Move(0, 0, w, h);
        box.SetBackColor(kBack);
        box.Cls();
    }
    COLORREF At(int x, int y) { return GetPixel(box.hDC(), x, y); }
};

// The outline's pixels along the path, clockwise from the top left corner:
// 'D' dash, 'F' frame, '?' anything else; the four sides separated by '|'.
std::string Path(Box& b, int x, int y, int w, int h)
{
    auto code = [&](int px, int py) {
        const COLORREF c = b.At(px, py);
        return c == kDashColour ? 'D' : c == kFrameColour ? 'F' : '?';
    };
    std::string s;
    for (int p = 0; p < w - 1; ++p)
        s += code(x + p, y);
    s += '|';
    for (int p = 0; p < h - 1; ++p)
        s += code(x + w - 1, y + p);
    s += '|';
    for (int p = 0; p < w - 1; ++p)
        s += code(x + w - 1 - p, y + h - 1);
    s += '|';
    for (int p = 0; p < h - 1; ++p)
        s += code(x, y + h - 1 - p);
    return s;
}

struct PhaseCase {
    int phase;
    const char* path;
};

// An 11 x 5 rectangle: sides of 10, 4, 10 and 4 positions.
const PhaseCase kPhases[] = {
    // Dashes on 0-2 and 6-8; the gap 9-11 ends at the right side's position
    // 1, the next dash starts at its position 2.
    {0, "DDDFFFDDDF|FFDD|DFFFDDDFFF|DDDF"},
    // Raising the phase moves the dashes back along the path: 0-1, 5-7, 11-13.
    {1, "DDFFFDDDFF|FDDD|FFFDDDFFFD|DDFF"},
    {5, "FDDDFFFDDD|FFFD|DDFFFDDDFF|FDDD"},
    // The phase counts modulo 6, also below 0.
    {6, "DDDFFFDDDF|FFDD|DFFFDDDFFF|DDDF"},
    {-1, "FDDDFFFDDD|FFFD|DDFFFDDDFF|FDDD"},
    {-6000000, "DDDFFFDDDF|FFDD|DFFFDDDFFF|DDDF"},
};

TEST(TurningLine, DashesRunAroundTheRectangleWithThePhase)
{
    for (const PhaseCase& c : kPhases) {
        SCOPED_TRACE(c.phase);
        Box b(20, 12);
        DrawTurningLine(b.box, c.phase, 2, 3, 11, 5, int32_t(kDashColour), int32_t(kFrameColour));
        EXPECT_EQ(Path(b, 2, 3, 11, 5), c.path);
        // Inside and outside the outline nothing changes.
        EXPECT_EQ(b.At(3, 4), kBack);
        EXPECT_EQ(b.At(11, 6), kBack);
        EXPECT_EQ(b.At(1, 3), kBack);
        EXPECT_EQ(b.At(13, 3), kBack);
        EXPECT_EQ(b.At(2, 8), kBack);
    }
}

TEST(TurningLine, ThinRectanglesKeepTheirFrame)
{
    // One pixel high: the top and bottom side lie on one row; the frame's
    // box covers both ends, the bottom side's dashes are drawn last.
    Box b(20, 5);
    DrawTurningLine(b.box, 0, 1, 1, 8, 1, int32_t(kDashColour), int32_t(kFrameColour));
    std::string row;
    for (int x = 0; x < 11; ++x) {
        const COLORREF c = b.At(x, 1);
        row += c == kDashColour ? 'D' : c == kFrameColour ? 'F' : '.';
    }
    // Top side: positions 0..6 on pixels 1..7 (D D D F F F D); the dash
    // 6..8 runs on over the empty right side onto the bottom side, which
    // walks back from pixel 8: positions 7, 8 on pixels 8, 7, and the dash
    // 12..13 on pixels 3 and 2.
    EXPECT_EQ(row, ".DDDFFFDD..");
    EXPECT_EQ(b.At(1, 0), kBack);
    EXPECT_EQ(b.At(1, 2), kBack);
}

TEST(TurningLine, PartsOutsideThePictureAreCutAwayWithoutMovingThePattern)
{
    // The same rectangle drawn whole on a large picture and half outside a
    // small one: the visible pixels agree.
    const int x = -7, y = -4, w = 30, h = 20;
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE(phase);
        Box large(80, 60), small(16, 12);
        DrawTurningLine(large.box, phase, x + 40, y + 30, w, h, int32_t(kDashColour), int32_t(kFrameColour));
        DrawTurningLine(small.box, phase, x, y, w, h, int32_t(kDashColour), int32_t(kFrameColour));
        for (int py = 0; py < 12; ++py)
            for (int px = 0; px < 16; ++px)
                ASSERT_EQ(small.At(px, py), large.At(px + 40, py + 30)) << px << "," << py;
    }
}

TEST(TurningLine, EmptyAndHugeRectanglesAreSafe)
{
    Box b(20, 20);
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-4, 5}, {5, -4}, {INT32_MIN, 3}}) {
        DrawTurningLine(b.box, 0, 2, 2, w, h, int32_t(kDashColour), int32_t(kFrameColour));
        for (int py = 0; py < 20; ++py)
            for (int px = 0; px < 20; ++px)
                ASSERT_EQ(b.At(px, py), kBack) << w << " x " << h;
    }

    // A rectangle far larger than the picture: only what is visible is drawn,
    // at once.
    QElapsedTimer timer;
    timer.start();
    DrawTurningLine(b.box, 3, -1000000000, 5, INT32_MAX, 4, int32_t(kDashColour), int32_t(kFrameColour));
    DrawTurningLine(b.box, 3, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, int32_t(kDashColour),
                    int32_t(kFrameColour));
    DrawTurningLine(b.box, 3, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, int32_t(kDashColour),
                    int32_t(kFrameColour));
    EXPECT_LT(timer.elapsed(), 2000);
    for (int px = 0; px < 20; ++px) {
        EXPECT_NE(b.At(px, 5), kBack);
        EXPECT_NE(b.At(px, 8), kBack);
        EXPECT_EQ(b.At(px, 6), kBack);
        EXPECT_EQ(b.At(px, 4), kBack);
    }
}

// ---------------------------------------------------------------- along a polygon

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF B = RGB(0, 0, 0);
constexpr COLORREF W = RGB(255, 255, 255);

struct Pixel {
    int x, y;
    COLORREF colour;
};

TEST(TurningLineDC, SquareAlternatesRunsOfThreeFromThePhase)
{
    mixtest::Surface s(12, 12, kGrey);
    std::vector<int32_t> xs{99, 2, 8, 8, 2}, ys{99, 2, 2, 8, 8};
    DrawTurningLineDC(s.dc, 12, 12, 0, xs, ys);
    EXPECT_EQ(xs[0], 2) << "element 0 closes the polygon";
    EXPECT_EQ(ys[0], 8);
    // The closing edge comes first: from point 4 up to point 1.
    const Pixel expected[] = {
        {2, 7, B}, {2, 6, B}, {2, 5, B}, {2, 4, W}, {2, 3, W}, {2, 2, W}, // left, upwards
        {3, 2, B}, {4, 2, B}, {5, 2, B}, {6, 2, W}, {7, 2, W}, {8, 2, W}, // top
        {8, 3, B}, {8, 4, B}, {8, 5, B}, {8, 6, W}, {8, 7, W}, {8, 8, W}, // right
        {7, 8, B}, {6, 8, B}, {5, 8, B}, {4, 8, W}, {3, 8, W}, {2, 8, W}, // bottom
    };
    for (const Pixel& p : expected)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(s.At(5, 5), kGrey);
    EXPECT_EQ(s.At(1, 2), kGrey);
    EXPECT_EQ(s.At(9, 8), kGrey);

    // Phase 3 starts with the white run.
    std::vector<int32_t> xs3{0, 2, 8, 8, 2}, ys3{0, 2, 2, 8, 8};
    DrawTurningLineDC(s.dc, 12, 12, 3, xs3, ys3);
    for (const Pixel& p : expected)
        EXPECT_EQ(s.At(p.x, p.y), p.colour == B ? W : B) << p.x << "," << p.y;
}

TEST(TurningLineDC, RepeatedPixelsOfADiagonalDoNotAdvanceThePattern)
{
    // Both edges of the two-point polygon are 6 steps long for 4 distinct
    // pixels; the second edge draws over the first.
    mixtest::Surface s(8, 8, kGrey);
    std::vector<int32_t> xs{0, 0, 4}, ys{0, 0, 4};
    DrawTurningLineDC(s.dc, 8, 8, 0, xs, ys);
    // First edge (4,4) -> (0,0): (3,3) B, (2,2) B, (1,1) B, (0,0) W; then
    // (0,0) -> (4,4): (1,1) W, (2,2) W, (3,3) B, (4,4) B.
    const Pixel expected[] = {{0, 0, W}, {1, 1, W}, {2, 2, W}, {3, 3, B}, {4, 4, B}};
    for (const Pixel& p : expected)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(s.At(1, 0), kGrey);
    EXPECT_EQ(s.At(0, 1), kGrey);
}

struct OutsideCase {
    const char* name;
    std::vector<int32_t> xs, ys;
    const char* rows[3]; // pixels 0..7 of rows 0..2
};

TEST(TurningLineDC, PointsOutsideTheAreaSetNothingAndAdvanceOnlyAtTheStart)
{
    // The 8 x 8 area is left upwards or to the left. A point outside takes the
    // index of the last point inside (0 before any): only a walk that starts
    // outside advances its pattern for it, once, and its first pixel inside
    // at index 0 (the box's bottom left) counts as already visited.
    const OutsideCase cases[] = {
        {"line ending outside", {0, -3, 5}, {0, 2, 2}, {"........", "........", "WWBBBW.."}},
        {"line ending far outside", {0, -1000000, 5}, {0, 2, 2}, {"........", "........", "WWBBBW.."}},
        {"frame starting outside", {0, 0, 5, 5, 0}, {0, 2, 2, -3, -3}, {"B....W..", "B....W..", "WWWBBB.."}},
        {"frame starting far outside",
         {0, 0, 5, 5, 0},
         {0, 2, 2, -1000000, -1000000},
         {"B....W..", "B....W..", "WWWBBB.."}},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        mixtest::Surface s(8, 8, kGrey);
        std::vector<int32_t> xs = c.xs, ys = c.ys;
        DrawTurningLineDC(s.dc, 8, 8, 0, xs, ys);
        for (int y = 0; y < 3; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) {
                const COLORREF col = s.At(x, y);
                row += col == W ? 'W' : col == B ? 'B' : '.';
            }
            EXPECT_EQ(row, c.rows[y]) << "row " << y;
        }
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.At(x, 3), kGrey);
    }
}

TEST(TurningLineDC, NothingOutsideOrEmptyChangesAPixel)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<int32_t> xs, ys;
    };
    const Case cases[] = {
        {"left of the area", 8, 8, {0, -10, -5, -5}, {0, -10, -10, -5}},
        {"right of the area", 8, 8, {0, 8, 20, 20}, {0, 0, 0, 7}},
        {"below the area", 8, 8, {0, 0, 7}, {0, 8, 100}},
        {"no drawable area", 0, 8, {0, 1, 5}, {0, 1, 5}},
        {"negative area", -3, -3, {0, 1, 5}, {0, 1, 5}},
        {"no points", 8, 8, {}, {}},
        {"only element 0", 8, 8, {3}, {3}},
        {"huge coordinates", 8, 8, {0, INT32_MIN, INT32_MAX}, {0, INT32_MIN, INT32_MIN}},
    };
    QElapsedTimer timer;
    timer.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixtest::Surface s(8, 8, kGrey);
        std::vector<int32_t> xs = c.xs, ys = c.ys;
        DrawTurningLineDC(s.dc, c.width, c.height, 0, xs, ys);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(s.At(x, y), kGrey) << x << "," << y;
    }
    EXPECT_LT(timer.elapsed(), 2000);

    // Unequal arrays use the points both have; a diagonal far larger than
    // the area crosses it at once.
    mixtest::Surface s(8, 8, kGrey);
    std::vector<int32_t> xs{0, 1, 6, 6, 77}, ys{0, 1, 1, 6};
    DrawTurningLineDC(s.dc, 8, 8, 0, xs, ys);
    EXPECT_EQ(s.At(2, 1), W) << "(6,6) to (1,1) ends on the fifth pixel, white";
    std::vector<int32_t> dx{0, -2000000000, 2000000000}, dy{0, -2000000000, 2000000000};
    timer.restart();
    DrawTurningLineDC(s.dc, 8, 8, 0, dx, dy);
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
