// Shadows and blur of modMixBlt, on exact pixels.
#include "MixBltFixture.h"

#include "gfx/modMixBlt.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace modMixBlt;
using mixtest::Surface;

namespace {

// The multiplier a shadow applied at a pixel of a grey-255 strip.
int MultiplierAt(const Surface& s, int x, int y)
{
    return GetRValue(s.At(x, y));
}

} // namespace

TEST(MixBltShadow, RampsRiseFromTheInnerEdge)
{
    struct Case {
        bool vertical, quadratic, reverse;
        int32_t w, h;
        uint8_t strength;
        std::vector<int> ramp; // multipliers from the inner edge outwards
    };
    const Case cases[] = {
        {true, false, false, 12, 5, 75, {180, 195, 210, 225, 240}},
        {false, false, false, 10, 3, 75, {180, 188, 195, 202, 210, 218, 225, 232, 240, 248}},
        {true, true, false, 3, 4, 80, {175, 180, 195, 220}},  // (k-1)/4 squared: 0, 5, 20, 45
        {false, true, false, 4, 2, 80, {175, 195, 215, 235}}, // quadratic only down a strip
        {true, false, true, 2, 5, 75, {75, 60, 45, 30, 15}},
        {true, false, false, 4, 3, 0, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        Surface s(c.w, c.h, RGB(255, 255, 255));
        ASSERT_TRUE(DrawShadow(s.dc, 0, 0, c.w, c.h, s.dc, 0, 0, c.vertical, c.strength, c.reverse, false,
                               false, false, c.quadratic));
        for (size_t k = 0; k < c.ramp.size(); ++k) {
            const int x = c.vertical ? c.w / 2 : int(k), y = c.vertical ? int(k) : c.h / 2;
            EXPECT_EQ(MultiplierAt(s, x, y), c.ramp[k])
                << (c.vertical ? "down" : "across") << " step " << k + 1;
        }
    }
    // A channel value becomes v * m / 255, the remainder dropped.
    Surface s(12, 5, RGB(200, 200, 200));
    ASSERT_TRUE(DrawShadow(s.dc, 0, 0, 12, 5, s.dc, 0, 0, true, 75, false, false, false, false, false));
    EXPECT_EQ(s.At(6, 0), RGB(141, 141, 141));
}

TEST(MixBltShadow, EndsTaperAndRound)
{
    // The 12 x 5 vertical strip of strength 75: ramp 180, 195, 210, 225, 240.
    struct Probe {
        int x, y, m;
    };
    struct Case {
        const char* name;
        bool taper, roundStart, roundEnd;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"taper",
         true,
         false,
         false,
         {{0, 0, 255}, {1, 1, 248}, {4, 4, 248}, {0, 3, 255}, {1, 4, 255}, {4, 0, 195}, {5, 0, 180}}},
        {"round start",
         false,
         true,
         false,
         {{0, 0, 240}, {4, 0, 180}, {0, 4, 255}, {4, 4, 240}, {6, 0, 180}}},
        {"round end", false, false, true, {{11, 0, 240}, {7, 0, 180}, {11, 4, 255}, {5, 0, 180}}},
    };
    for (const Case& c : cases) {
        Surface s(12, 5, RGB(255, 255, 255));
        ASSERT_TRUE(DrawShadow(s.dc, 0, 0, 12, 5, s.dc, 0, 0, true, 75, false, c.taper, c.roundStart,
                               c.roundEnd, false));
        for (const Probe& p : c.probes)
            EXPECT_EQ(MultiplierAt(s, p.x, p.y), p.m) << c.name << " at " << p.x << "," << p.y;
    }
    // Across: a strip 5 wide and 12 high rounds its top end the same way.
    Surface s(5, 12, RGB(255, 255, 255));
    ASSERT_TRUE(DrawShadow(s.dc, 0, 0, 5, 12, s.dc, 0, 0, false, 75, false, false, true, false, false));
    EXPECT_EQ(MultiplierAt(s, 0, 0), 240);
    EXPECT_EQ(MultiplierAt(s, 0, 4), 180);
    EXPECT_EQ(MultiplierAt(s, 4, 0), 255);
}

TEST(MixBltShadow, ReadsTheSourceAndWritesTheDestination)
{
    Surface src(4, 4, RGB(255, 0, 100)), dst(6, 6, RGB(1, 1, 1));
    ASSERT_TRUE(DrawShadow(dst.dc, 2, 1, 3, 2, src.dc, 1, 1, true, 255, false, false, false, false, false));
    EXPECT_EQ(dst.At(2, 1), RGB(0, 0, 0));    // multiplier 0 at the inner edge
    EXPECT_EQ(dst.At(4, 2), RGB(128, 0, 50)); // ramp 127.5 goes to 128
    EXPECT_EQ(dst.At(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(dst.At(2, 3), RGB(1, 1, 1));
}

TEST(MixBltBlur, AveragesInPlace)
{
    // 3 x 3: only the centre changes, to the truncated mean.
    {
        Surface s(3, 3, 0);
        int v = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x, v += 10)
                s.Set(x, y, RGB(v, 255 - v, v / 2 + 1));
        BlurArea(s.dc, 0, 0, 3, 3, true);
        // Means: red 360/9 = 40, green (9*255 - 360)/9 = 215, blue (0+5+10+...+40 + 9)/9 = 189/9 = 21.
        EXPECT_EQ(s.At(1, 1), RGB(40, 215, 21));
        EXPECT_EQ(s.At(0, 0), RGB(0, 255, 1));
        EXPECT_EQ(s.At(2, 2), RGB(80, 175, 41));
    }
    // 4 x 3: the second inner pixel already sees the new value of the first.
    {
        Surface s(4, 3, 0);
        s.Set(1, 1, RGB(90, 90, 90));
        BlurArea(s.dc, 0, 0, 4, 3, true);
        const int expected[] = {0, 10, 1, 0};
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, 1), RGB(expected[x], expected[x], expected[x])) << x;
    }
    // Narrower or lower than 3: written back unchanged.
    {
        Surface s(2, 5, RGB(10, 20, 30));
        s.Set(1, 2, RGB(200, 0, 0));
        BlurArea(s.dc, 0, 0, 2, 5, true);
        EXPECT_EQ(s.At(1, 2), RGB(200, 0, 0));
        EXPECT_EQ(s.At(0, 2), RGB(10, 20, 30));
    }
    // 2 x 2 mode: a pixel averages itself, its right neighbour and the two below;
    // the right column and the bottom row keep their pixels.
    {
        Surface s(3, 3, 0);
        s.Set(1, 1, RGB(100, 40, 8));
        BlurArea(s.dc, 0, 0, 3, 3, false);
        EXPECT_EQ(s.At(0, 0), RGB(25, 10, 2));
        EXPECT_EQ(s.At(1, 0), RGB(25, 10, 2));
        EXPECT_EQ(s.At(0, 1), RGB(25, 10, 2));
        EXPECT_EQ(s.At(1, 1), RGB(25, 10, 2));
        EXPECT_EQ(s.At(2, 1), RGB(0, 0, 0));
        EXPECT_EQ(s.At(1, 2), RGB(0, 0, 0));
    }
}

TEST(MixBltBlur, WorksOnARectangleInsideTheSurface)
{
    Surface s(6, 6, RGB(50, 50, 50));
    s.Set(3, 3, RGB(140, 140, 140));
    BlurArea(s.dc, 2, 2, 3, 3, true);
    EXPECT_EQ(s.At(3, 3), RGB(60, 60, 60));
    EXPECT_EQ(s.At(2, 2), RGB(50, 50, 50));
}
