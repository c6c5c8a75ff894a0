// The constant-opacity blend: its vector loops and the whole AlphaBlend against
// a plain reference (each channel in * a + out * (255 - a), divided by 255 and
// rounded to the nearest), on random pixels, odd widths, unaligned starts,
// rectangles over the edge of the destination and a clip region.
#include "platform/gdi/BlendRows.h"
#include "platform/gdi/Gdi.h"

#include <QRect>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace gdi;

namespace {

// Compares blended pixels with values worked out one channel at a time. One test calls the row
// function directly, the other goes through AlphaBlend with device contexts and bitmaps. Both
// repeat their work for each loop from Loops(), held in place by a LoopChoice whose destructor
// puts the earlier loop back, even when a failed assertion leaves the test early. Noise supplies
// the pixels and Blended the expected result, so a copy of the destination must be taken before
// each blend.
struct LoopChoice {
    // UseBlendLoop switches and returns the loop in use until then, which the destructor hands
    // back.
    explicit LoopChoice(BlendLoop loop) : before(UseBlendLoop(loop)) {}
    ~LoopChoice() { UseBlendLoop(before); }
    BlendLoop before;
};

std::vector<BlendLoop> Loops()
{
    // Every loop the processor can run.
    std::vector<BlendLoop> loops;
    // The comparison relies on the enumerators rising in this order, and on a processor that runs
    // one loop also running those before it. A new loop has to fit into both.
    for (BlendLoop loop : {BlendLoop::Plain, BlendLoop::Sse2, BlendLoop::Avx2, BlendLoop::Avx512})
        if (loop <= BestBlendLoop())
            loops.push_back(loop);
    return loops;
}

// Random pixels, with the extremes 0 and 255 common in every byte.
struct Noise {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 rng{77031u};
    uint32_t Byte()
    {
        const uint32_t r = rng() % 10;
        return r == 0 ? 0 : r == 1 ? 255 : rng() & 0xFF;
    }
    uint32_t Pixel() { return Byte() | (Byte() << 8) | (Byte() << 16) | (Byte() << 24); }
};

// Nearest whole number of v / 255 (255 is odd, so there is never a tie).
uint32_t Blended(uint32_t in, uint32_t out, uint32_t a)
{
    // The top byte is 255 whatever the inputs hold; the loop below mixes only the three lower
    // bytes.
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t v = ((in >> shift) & 0xFF) * a + ((out >> shift) & 0xFF) * (255 - a);
        // Adding half the divisor before dividing rounds to the nearest. With in 200, out 100 and
        // a 155, v is 31000 + 10000 = 41000, and 82255 / 510 gives 161 (41000 / 255 is about
        // 160.8). The largest v, 65025, gives 255, so no channel spills into the next.
        result |= ((2 * v + 255) / 510) << shift;
    }
    return result;
}

uint32_t PixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

} // namespace

TEST(AlphaBlendRows, EveryLoopRoundsLikeTheReferenceAtEveryOpacity)
{
    Noise noise;
    // Lengths just below, at and above 4, 8, 16 and 32 pixels reach both the full vector steps and
    // the leftovers; 0 must write nothing.
    const size_t lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 259};
    for (BlendLoop loop : Loops()) {
        LoopChoice choice(loop);
        for (uint32_t a = 0; a <= 255; ++a) {
            for (size_t n : lengths) {
                const size_t start = (a + n) % 4;
                // The start varies from 0 to 3, so four extra pixels leave at least one behind the
                // row, where a write past its end shows up.
                std::vector<uint32_t> in(n + 4), out(n + 4);
                for (size_t i = 0; i < n + 4; ++i) {
                    in[i] = noise.Pixel();
                    out[i] = noise.Pixel();
                }
                const std::vector<uint32_t> before = out;
                BlendRowConstant(out.data() + start, in.data() + start, n, uint8_t(a));
                for (size_t i = 0; i < n + 4; ++i) {
                    const bool inside = i >= start && i < start + n;
                    ASSERT_EQ(out[i], inside ? Blended(in[i], before[i], a) : before[i])
                        << "loop " << int(loop) << " opacity " << a << " n " << n << " at " << i;
                }
            }
        }
    }
}

TEST(AlphaBlendRows, WholeBlendsMatchTheReferenceWhereverTheyDraw)
{
    struct Case {
        const char* name;
        int x, y, w, h;
        bool clip;
        bool sameSurface; // the source is a rectangle of the destination's own surface
    };
    const Case cases[] = {
        {"inside, odd width, unaligned", 3, 2, 37, 9, false, false},
        {"one pixel wide", 6, 1, 1, 11, false, false},
        {"over the right and bottom edges", 30, 14, 23, 11, false, false},
        {"over the left and top edges", -5, -3, 19, 8, false, false},
        {"inside a clip region", 2, 1, 33, 13, true, false},
        {"from its own surface", 9, 7, 21, 5, false, true},
    };
    constexpr int kW = 45, kH = 20, kSrcX = 1, kSrcY = 2;
    for (BlendLoop loop : Loops()) {
        LoopChoice choice(loop);
        for (const Case& c : cases) {
            // Made anew for each case, so every loop gets the same pixels for it.
            Noise noise;
            HDC dst = CreateCompatibleDC(nullptr), src = CreateCompatibleDC(nullptr);
            HBITMAP dstBitmap = CreateCompatibleBitmap(dst, kW, kH),
                    srcBitmap = CreateCompatibleBitmap(src, 48, 24);
            SelectObject(dst, dstBitmap);
            SelectObject(src, srcBitmap);
            for (QImage* image : {&dstBitmap->image, &srcBitmap->image})
                for (int y = 0; y < image->height(); ++y)
                    for (int x = 0; x < image->width(); ++x)
                        reinterpret_cast<uint32_t*>(image->scanLine(y))[x] = noise.Pixel() | 0xFF000000u;
            const QImage before = dstBitmap->image.copy();
            // When source and destination share a surface, the blend changes it, so the expected
            // source pixels come from the copy.
            const QImage& source = c.sameSurface ? before : srcBitmap->image;
            const QRect clip(c.x + 4, c.y + 2, c.w - 9, c.h - 5);
            if (c.clip) {
                // QRect's right and bottom are the last pixels inside, while a region's edges lie
                // one beyond. For the clipped case, x 6 to 29 becomes the edges 6 and 30.
                HRGN region = CreateRectRgn(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
                SelectClipRgn(dst, region);
                // The blend comes later, so the clip must outlast this handle, as in Win32, where
                // SelectClipRgn works with a copy.
                DeleteObject(region);
            }
            BLENDFUNCTION blend;
            blend.SourceConstantAlpha = 155;
            ASSERT_TRUE(
                AlphaBlend(dst, c.x, c.y, c.w, c.h, c.sameSurface ? dst : src, kSrcX, kSrcY, c.w, c.h, blend))
                << c.name;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    // Counted from the unclipped corner: with c.x = -5, destination column 0 is
                    // col 5 and takes source column 6, so cutting off the left edge must shift the
                    // source too.
                    const int col = x - c.x, row = y - c.y;
                    const bool drawn =
                        col >= 0 && row >= 0 && col < c.w && row < c.h && (!c.clip || clip.contains(x, y));
                    const uint32_t expected =
                        drawn ? Blended(PixelAt(source, kSrcX + col, kSrcY + row), PixelAt(before, x, y), 155)
                              : PixelAt(before, x, y);
                    ASSERT_EQ(PixelAt(dstBitmap->image, x, y), expected)
                        << "loop " << int(loop) << ", " << c.name << " at " << x << ", " << y;
                }
            }
            // The contexts go first, as the bitmaps are still selected into them.
            DeleteDC(dst);
            DeleteDC(src);
            DeleteObject(dstBitmap);
            DeleteObject(srcBitmap);
        }
    }
}
