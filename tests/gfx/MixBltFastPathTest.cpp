// The vector loops of the mixes and of the shadow against a plain reference of
// the byte formulas, on random pixels: every instruction set the processor
// has, odd lengths, unaligned starts, in place and into another array, and
// the whole procedures on rectangles that lie on their surfaces (mixed row by
// row), that reach over the edge or meet a clip region (mixed through arrays).
#include "MixBltFixture.h"

#include "gfx/modMixBltPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace gdi;
using namespace modMixBlt;
using mixtest::Surface;

namespace {

using pixels::LoopKind;
using pixels::Weight;

// Picks an instruction set for the loops while it lives.
struct LoopChoice {
    // UseLoopKind hands back a kind that is kept in before, and the destructor passes it on again.
    // Choices must therefore end in the reverse order of their making; each one in these tests
    // lives in its own block, so no two overlap.
    explicit LoopChoice(LoopKind kind) : before(pixels::UseLoopKind(kind)) {}
    ~LoopChoice() { pixels::UseLoopKind(before); }
    LoopKind before;
};

// Builds the list from the best kind alone, on the rule that a processor with AVX2 also has SSE2.
// Best kind Avx2 gives Plain, Sse2, Avx2; Sse2 gives Plain, Sse2; Plain gives just itself.
std::vector<LoopKind> Kinds()
{
    std::vector<LoopKind> kinds{LoopKind::Plain};
    if (pixels::BestLoopKind() != LoopKind::Plain)
        kinds.push_back(LoopKind::Sse2);
    if (pixels::BestLoopKind() == LoopKind::Avx2)
        kinds.push_back(LoopKind::Avx2);
    return kinds;
}

// For failure messages. Any kind other than Avx2 and Sse2 reads as "plain", so a new kind needs
// its own case here.
const char* Name(LoopKind kind)
{
    return kind == LoopKind::Avx2 ? "avx2" : kind == LoopKind::Sse2 ? "sse2" : "plain";
}

// Random pixels, with the extremes 0 and 255 common in every byte.
struct Noise {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced. Each
    // Noise starts at the beginning again, which keeps the data independent of the order of the
    // tests.
    std::mt19937 rng{20240611u};
    uint8_t Byte()
    {
        // The first draw chooses the sort of byte: one time in ten 0, one time in ten 255,
        // otherwise the low eight bits of a second draw. The extremes are where a wrong rounding
        // or a carry between bytes tends to show.
        const uint32_t r = rng() % 10;
        return r == 0 ? 0 : r == 1 ? 255 : uint8_t(rng());
    }
    // The language leaves the order of the four Byte calls open, so one seed may give other pixels
    // with another compiler. That does no harm, as the expected values are computed from the
    // pixels really made. The last byte is widened before its shift because 128 or more shifted by
    // 24 does not fit an int.
    uint32_t Pixel() { return Byte() | (Byte() << 8) | (Byte() << 16) | (uint32_t(Byte()) << 24); }
    std::vector<uint32_t> Pixels(size_t n)
    {
        std::vector<uint32_t> v(n);
        for (uint32_t& p : v)
            p = Pixel();
        return v;
    }
};

uint8_t Channel(uint32_t p, int shift)
{
    return uint8_t(p >> shift);
}

// The formula, channel by channel through MixByte and ScaleByte.
uint32_t MixReference(uint32_t a, uint32_t b, uint8_t weight, uint32_t fourth)
{
    // The loop stops at shift 16, so the top byte of the result is exactly what the caller passes
    // in fourth. Its lower 24 bits must be 0, because the mixed channels are ORed into them.
    uint32_t out = fourth;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= uint32_t(MixByte(Channel(a, shift), Channel(b, shift), weight)) << shift;
    return out;
}

// Turns one mask pixel and the constant alpha into the weight that MixReference takes. Alpha
// ignores the mask, Mask ignores the alpha, and the other two join them.
uint8_t WeightReference(Weight kind, uint8_t alpha, uint32_t mask)
{
    // Only the lowest byte of a mask pixel counts. The tests fill the other three with noise, so a
    // loop that reads the wrong byte gives a wrong weight.
    const uint8_t m = uint8_t(mask);
    switch (kind) {
    case Weight::Alpha:
        return alpha;
    case Weight::Mask:
        return m;
    case Weight::MaskAlpha:
        return ScaleByte(m, alpha);
    case Weight::InvMaskAlpha:
        // The product is formed as an int and the division cuts off the fraction: m 55 and alpha
        // 77 give 200 * 77 / 255 = 15400 / 255 = 60.
        return uint8_t(((255 - m) * alpha) / 255);
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------- runs of pixels

TEST(MixBltFastPath, MixRunsEqualTheFormulaForEveryInstructionSet)
{
    Noise noise;
    // An SSE2 register holds four pixels and an AVX2 register eight, so the lengths sit at and
    // beside multiples of these. Length 0 must write nothing, and 1029 is 128 blocks of eight with
    // five pixels left over.
    const size_t lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 1029};
    const Weight weights[] = {Weight::Alpha, Weight::Mask, Weight::MaskAlpha, Weight::InvMaskAlpha};
    for (LoopKind kind : Kinds()) {
        LoopChoice choice(kind);
        for (size_t n : lengths) {
            // A step of one pixel is four bytes, so the four starts reach each pixel offset within
            // a 16-byte block, wherever the vector itself begins.
            for (size_t start = 0; start < 4; ++start) {
                // Four spare pixels leave at least one behind the run even at start 3, where the
                // run ends before index n + 3. The spare pixels show writes outside the run.
                const std::vector<uint32_t> a = noise.Pixels(n + 4), b = noise.Pixels(n + 4),
                                            m = noise.Pixels(n + 4);
                for (Weight weight : weights) {
                    for (int variant = 0; variant < 4; ++variant) {
                        // The two low bits of variant switch independently: 0 is two arrays with
                        // the top byte kept, 1 a colour, 2 an opaque result, 3 both.
                        const bool colour = variant & 1, opaque = variant & 2;
                        pixels::MixRun run;
                        run.weight = weight;
                        run.alpha = noise.Byte();
                        // A null second input makes the run mix with run.color instead. The colour
                        // is random in both cases, so using it by mistake while an array is given
                        // would show.
                        run.second = colour ? nullptr : b.data() + start;
                        run.color = noise.Pixel() & 0xFFFFFFu;
                        run.mask = m.data() + start;
                        // The top byte is expected to be that of the first input masked by keep,
                        // then ORed with set. Opaque runs drop it and put FF there; the others
                        // carry it through unchanged, whatever the second input has in its own top
                        // byte.
                        run.keep = opaque ? 0 : 0xFF000000u;
                        run.set = opaque ? 0xFF000000u : 0;
                        // Into another array, and in place.
                        std::vector<uint32_t> out(n + 4, 0x5A5A5A5Au), inPlace = a;
                        pixels::MixSpan(out.data() + start, a.data() + start, n, run);
                        // Reads and writes the same pixels, so a loop must load a block before it
                        // stores it. The copy leaves a untouched for the reference below.
                        pixels::MixSpan(inPlace.data() + start, inPlace.data() + start, n, run);
                        // Goes over the spare pixels too. Outside the run, out must still hold its
                        // fill value and inPlace the pixel of a, which catches a store before the
                        // start or past the end.
                        for (size_t i = 0; i < n + 4; ++i) {
                            const bool inside = i >= start && i < start + n;
                            uint32_t expected = inside ? 0 : 0x5A5A5A5Au;
                            if (inside) {
                                // The pointers in run were all moved on by start, so one index i
                                // fits every array here without subtracting start.
                                const uint8_t w = WeightReference(weight, run.alpha, m[i]);
                                expected = MixReference(a[i], colour ? run.color : b[i], w,
                                                        opaque ? 0xFF000000u : (a[i] & 0xFF000000u));
                            }
                            ASSERT_EQ(out[i], expected)
                                << Name(kind) << " n " << n << " start " << start << " weight " << int(weight)
                                << " variant " << variant << " at " << i;
                            ASSERT_EQ(inPlace[i], inside ? expected : a[i])
                                << Name(kind) << " in place at " << i;
                        }
                    }
                }
            }
        }
    }
}

// Works like the mix test with a single input: each colour byte is scaled by a weight that is
// either one value for the run or one byte per pixel.
TEST(MixBltFastPath, ScaleRunsEqualTheFormulaForEveryInstructionSet)
{
    Noise noise;
    const size_t lengths[] = {0, 1, 3, 5, 7, 8, 9, 13, 17, 1030};
    for (LoopKind kind : Kinds()) {
        LoopChoice choice(kind);
        for (size_t n : lengths) {
            for (size_t start = 0; start < 4; ++start) {
                const std::vector<uint32_t> in = noise.Pixels(n + 4);
                std::vector<uint8_t> weights(n + 4);
                for (uint8_t& w : weights)
                    w = noise.Byte();
                for (int variant = 0; variant < 4; ++variant) {
                    // The weights are an array of bytes beside an array of pixels, so start moves
                    // them by one byte where it moves the pixels by four. The two are thus
                    // misaligned by different amounts.
                    const bool perPixel = variant & 1, opaque = variant & 2;
                    pixels::ScaleRun run;
                    run.weights = perPixel ? weights.data() + start : nullptr;
                    run.weight = noise.Byte();
                    run.keep = opaque ? 0 : 0xFF000000u;
                    run.set = opaque ? 0xFF000000u : 0;
                    std::vector<uint32_t> out(n + 4, 0xC3C3C3C3u);
                    pixels::ScaleSpan(out.data() + start, in.data() + start, n, run);
                    for (size_t i = 0; i < n + 4; ++i) {
                        uint32_t expected = 0xC3C3C3C3u;
                        if (i >= start && i < start + n) {
                            // run.weight is filled even when an array of weights is given, so a
                            // loop that takes the wrong one of the two fails here.
                            const uint8_t w = perPixel ? weights[i] : uint8_t(run.weight);
                            expected = opaque ? 0xFF000000u : (in[i] & 0xFF000000u);
                            for (int shift = 0; shift <= 16; shift += 8)
                                expected |= uint32_t(ScaleByte(Channel(in[i], shift), w)) << shift;
                        }
                        ASSERT_EQ(out[i], expected) << Name(kind) << " n " << n << " start " << start
                                                    << " variant " << variant << " at " << i;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- whole procedures on surfaces

namespace {

// Gives the raw 32 bits, top byte included. It checks no range: x and y must lie on the image, and
// the image must have four bytes per pixel.
uint32_t PixelOf(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

// A surface of random opaque pixels.
struct NoisySurface : Surface {
    // The base constructor has already made and filled the bitmap. The rows are then overwritten
    // directly, with the top byte forced to FF.
    NoisySurface(int w, int h, Noise& noise) : Surface(w, h)
    {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bitmap->image.scanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = noise.Pixel() | 0xFF000000u;
        }
    }
    uint32_t Px(int x, int y) const { return PixelOf(bitmap->image, x, y); }
};

// Where a procedure draws: a w x h rectangle at (x, y) of the destination,
// optionally with a clip region; its inputs always lie on their surfaces.
struct Placement {
    const char* name;
    int x, y, w, h;
    // CheckProcedure cuts the clip out of the rectangle by taking 9 off the width and 5 off the
    // height, so a clipped placement must be larger than 9 x 5. The 33 x 13 one at (2, 1) gets a
    // clip of 24 x 8 at (6, 3).
    bool clip;
};

// Judged against the 45 x 20 destination: 30 + 23 = 53 and 14 + 11 = 25 reach past the right and
// bottom. A placement may be at most 47 wide and 22 high, or the inputs read at (1, 2) would leave
// their 48 x 24 surfaces.
const Placement kPlacements[] = {
    {"inside, odd width, unaligned", 3, 2, 37, 9, false},
    {"one pixel wide", 5, 1, 1, 7, false},
    {"over the right and bottom edges", 30, 14, 23, 11, false},
    {"over the left and top edges", -5, -3, 19, 8, false},
    {"inside a clip region", 2, 1, 33, 13, true},
};

constexpr int kSurfaceW = 45, kSurfaceH = 20;

// The reference of one destination pixel from the input pixels under it.
using PixelFormula = std::function<uint32_t(uint32_t dst, uint32_t src, uint32_t other, uint32_t mask)>;
using Procedure = std::function<bool(HDC dst, int x, int y, int w, int h, HDC src, HDC other, HDC mask)>;

// Runs one procedure at each placement on new surfaces and compares the whole destination, so
// pixels that had to stay as they were are checked along with those drawn.
void CheckProcedure(const std::string& name, const Procedure& run, const PixelFormula& formula)
{
    Noise noise;
    // Inputs are read at (1, 2) of their own surfaces, the destination is the first input's surface
    // too when the procedure mixes a rectangle with itself.
    constexpr int kInX = 1, kInY = 2;
    for (const Placement& at : kPlacements) {
        NoisySurface dst(kSurfaceW, kSurfaceH, noise), src(48, 24, noise), other(48, 24, noise),
            mask(48, 24, noise);
        // A deep copy made before drawing. Procedures that read their own destination need the old
        // pixels in the formula, and pixels outside the drawn part are compared with it.
        const QImage before = dst.bitmap->image.copy();
        // Also computed for placements without a clip, where it can be empty or negative in size;
        // it is used only when at.clip is set.
        const QRect clip(at.x + 4, at.y + 2, at.w - 9, at.h - 5);
        if (at.clip) {
            // QRect's right and bottom are the last pixels inside, while a region ends one past
            // them, hence the + 1: left 6 and width 24 give right 29 and a region up to 30.
            HRGN region = CreateRectRgn(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
            SelectClipRgn(dst.dc, region);
            DeleteObject(region);
        }
        ASSERT_TRUE(run(dst.dc, at.x, at.y, at.w, at.h, src.dc, other.dc, mask.dc))
            << name << ": " << at.name;
        for (int y = 0; y < kSurfaceH; ++y) {
            for (int x = 0; x < kSurfaceW; ++x) {
                // The offset within the rectangle also finds the input pixel. At placement (-5,
                // -3) the destination pixel (0, 0) is c 5, r 3 and takes input pixel (6, 5), so a
                // procedure that cuts at the left must move its inputs along.
                const int c = x - at.x, r = y - at.y;
                const bool drawn =
                    c >= 0 && r >= 0 && c < at.w && r < at.h && (!at.clip || clip.contains(x, y));
                // The formulas below return a top byte of 0, and the OR makes it FF: drawn pixels
                // must come out opaque. The inputs are read only for drawn pixels, which keeps
                // their coordinates on the surface.
                const uint32_t expected =
                    drawn ? formula(PixelOf(before, x, y), src.Px(kInX + c, kInY + r),
                                    other.Px(kInX + c, kInY + r), mask.Px(kInX + c, kInY + r)) |
                                0xFF000000u
                          : PixelOf(before, x, y);
                ASSERT_EQ(dst.Px(x, y), expected) << name << ": " << at.name << " at " << x << ", " << y;
            }
        }
    }
}

} // namespace

TEST(MixBltFastPath, ProceduresEqualTheFormulaOnEveryPlacement)
{
    // Must equal the two constants of the same name in CheckProcedure, which reads the inputs
    // there for the formula.
    constexpr int kInX = 1, kInY = 2;
    const int32_t colour = 0x3C80E1; // red E1, green 80, blue 3C
    // The same colour as a surface holds it, with red and blue swapped against the COLORREF above.
    // Three different bytes make a missing swap visible.
    const uint32_t colourPixel = 0xE1803Cu;
    struct Case {
        const char* name;
        Procedure run;
        PixelFormula formula;
    };
    const Case cases[] = {
        {"MaskMixBlt",
         [](HDC d, int x, int y, int w, int h, HDC s, HDC o, HDC m) {
             return MaskMixBlt(d, x, y, w, h, s, kInX, kInY, o, kInX, kInY, m, kInX, kInY);
         },
         [](uint32_t, uint32_t s, uint32_t o, uint32_t m) { return MixReference(s, o, uint8_t(m), 0); }},
        {"MaskMixBlt over the destination",
         [](HDC d, int x, int y, int w, int h, HDC s, HDC, HDC m) {
             // The second input is the destination itself at the same place, so its formula takes
             // d, the pixel from before the call, and leaves o unused.
             return MaskMixBlt(d, x, y, w, h, s, kInX, kInY, d, x, y, m, kInX, kInY);
         },
         [](uint32_t d, uint32_t s, uint32_t, uint32_t m) { return MixReference(s, d, uint8_t(m), 0); }},
        {"MaskMixBltAlpha",
         [](HDC d, int x, int y, int w, int h, HDC s, HDC o, HDC m) {
             return MaskMixBltAlpha(d, x, y, w, h, s, kInX, kInY, o, kInX, kInY, m, kInX, kInY, 201);
         },
         [](uint32_t, uint32_t s, uint32_t o, uint32_t m) {
             // Mask and alpha are joined to a single byte first, and that byte weights the mix.
             // Each step rounds on its own, so doing both in one would not be the same formula.
             return MixReference(s, o, ScaleByte(uint8_t(m), 201), 0);
         }},
        {"InvMaskMixBltAlpha",
         [](HDC d, int x, int y, int w, int h, HDC s, HDC o, HDC m) {
             return InvMaskMixBltAlpha(d, x, y, w, h, s, kInX, kInY, o, kInX, kInY, m, kInX, kInY, 77);
         },
         [](uint32_t, uint32_t s, uint32_t o, uint32_t m) {
             // Without the & 0xFF the subtraction would wrap around, since m is a whole unsigned
             // pixel. A mask byte of 155 gives 100 * 77 / 255 = 30.
             return MixReference(s, o, uint8_t((255 - (m & 0xFF)) * 77 / 255), 0);
         }},
        {"AlphaMixBlt",
         [](HDC d, int x, int y, int w, int h, HDC s, HDC o, HDC) {
             return AlphaMixBlt(d, x, y, w, h, s, kInX, kInY, o, kInX, kInY, 100);
         },
         [](uint32_t, uint32_t s, uint32_t o, uint32_t) { return MixReference(s, o, 100, 0); }},
        {"ColorMixBlt",
         [colour](HDC d, int x, int y, int w, int h, HDC s, HDC, HDC) {
             return ColorMixBlt(d, x, y, w, h, s, kInX, kInY, colour, 200);
         },
         [colourPixel](uint32_t, uint32_t s, uint32_t, uint32_t) {
             return MixReference(s, colourPixel, 200, 0);
         }},
        {"ColorMixBlt of the destination itself",
         [colour](HDC d, int x, int y, int w, int h, HDC, HDC, HDC) {
             // Source and destination are the same rectangle, so at the edge placements the source
             // hangs over the surface by the same amount.
             return ColorMixBlt(d, x, y, w, h, d, x, y, colour, 150);
         },
         [colourPixel](uint32_t d, uint32_t, uint32_t, uint32_t) {
             return MixReference(d, colourPixel, 150, 0);
         }},
        {"ColorMaskBlt",
         [colour](HDC d, int x, int y, int w, int h, HDC s, HDC, HDC m) {
             return ColorMaskBlt(d, x, y, w, h, s, kInX, kInY, colour, m, kInX, kInY);
         },
         [colourPixel](uint32_t, uint32_t s, uint32_t, uint32_t m) {
             return MixReference(s, colourPixel, uint8_t(m), 0);
         }},
    };
    for (LoopKind kind : Kinds()) {
        LoopChoice choice(kind);
        for (const Case& c : cases)
            CheckProcedure(std::string(c.name) + " (" + Name(kind) + ")", c.run, c.formula);
    }
}

TEST(MixBltFastPath, ShadowsOnTheSurfaceEqualThePlainArrayLoop)
{
    // The same strip drawn twice: by the fast loops (straight on the surface
    // where it can) and by the plain loop through arrays (a clip region over the
    // whole surface sends it there).
    struct Case {
        int x, y, w, h;
        bool vertical, taper, roundStart, roundEnd, quadratic;
    };
    // The sixth strip would reach x 50 and y 23 on the 45 x 20 surface and the last starts at (-4,
    // -2), so the fast loops are also compared where an edge cuts the strip.
    const Case cases[] = {
        {3, 2, 37, 5, true, false, false, false, false},   {1, 0, 7, 19, false, false, false, false, false},
        {2, 3, 29, 10, true, true, true, true, false},     {5, 1, 10, 17, false, true, false, true, false},
        {0, 4, 41, 9, true, false, false, false, true},    {38, 15, 13, 9, true, false, true, false, false},
        {-4, -2, 11, 14, false, false, true, true, false},
    };
    for (LoopKind kind : Kinds()) {
        for (const Case& c : cases) {
            // Made anew for each strip, so every kind starts from the same background.
            Noise noise;
            NoisySurface fast(kSurfaceW, kSurfaceH, noise);
            Surface plain(kSurfaceW, kSurfaceH);
            // This copy has to come before the first DrawShadow, or plain would start from a
            // background that already has a shadow.
            for (int y = 0; y < kSurfaceH; ++y)
                for (int x = 0; x < kSurfaceW; ++x)
                    reinterpret_cast<uint32_t*>(plain.bitmap->image.scanLine(y))[x] = fast.Px(x, y);
            {
                LoopChoice choice(kind);
                ASSERT_TRUE(DrawShadow(fast.dc, c.x, c.y, c.w, c.h, fast.dc, c.x, c.y, c.vertical, 75, false,
                                       c.taper, c.roundStart, c.roundEnd, c.quadratic));
            }
            {
                // Through arrays: two clips that each cut the strip (all but its
                // first pixel, then that pixel) draw it whole between them.
                LoopChoice choice(LoopKind::Plain);
                HRGN all = CreateRectRgn(0, 0, kSurfaceW, kSurfaceH);
                HRGN first = CreateRectRgn(c.x, c.y, c.x + 1, c.y + 1);
                // CombineRgn writes into a region that must already exist, so an empty one is made
                // for the result: the surface without the strip's first pixel.
                HRGN rest = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(rest, all, first, RGN_DIFF);
                // The two clips share no pixel. Each call reads the surface it draws on, so a
                // pixel inside both would get the shadow twice. For the strip at (-4, -2) the
                // first pixel is off the surface, and the second call changes nothing but must
                // still succeed.
                for (HRGN clip : {rest, first}) {
                    SelectClipRgn(plain.dc, clip);
                    ASSERT_TRUE(DrawShadow(plain.dc, c.x, c.y, c.w, c.h, plain.dc, c.x, c.y, c.vertical, 75,
                                           false, c.taper, c.roundStart, c.roundEnd, c.quadratic));
                }
                for (HRGN region : {all, first, rest})
                    DeleteObject(region);
            }
            for (int y = 0; y < kSurfaceH; ++y)
                for (int x = 0; x < kSurfaceW; ++x)
                    ASSERT_EQ(fast.Px(x, y), PixelOf(plain.bitmap->image, x, y))
                        << Name(kind) << " strip " << c.x << ", " << c.y << ", " << c.w << " x " << c.h
                        << " at " << x << ", " << y;
        }
    }
}
