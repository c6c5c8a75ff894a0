// Pixel access, byte arithmetic and compositing of modMixBlt, on exact pixels.
#include "MixBltFixture.h"

#include "gfx/modMixBltPixels.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace modMixBlt;
using mixtest::Surface;

// ---------------------------------------------------------------- byte arithmetic

TEST(MixBltBytes, MixAndScaleDropTheRemainder)
{
    // The first argument carries the weight alpha and the second 255 - alpha. For 10, 20, 128 that
    // is (10 * 128 + 20 * 127) / 255 = 3820 / 255 = 14.98, and the expected value is 14.
    struct Case {
        int32_t a, b;
        uint8_t alpha;
        uint8_t expected;
    };
    // Weights 255 and 0 must return one input exactly, and equal inputs must stay equal at an
    // uneven weight such as 13. The last two rows leave the range of a byte: 300 and -5 come out
    // as 0, so a result outside 0..255 is neither clamped to 255 nor wrapped.
    const Case mixes[] = {
        {10, 20, 128, 14}, {255, 0, 128, 128}, {1, 0, 254, 0},   {77, 200, 255, 77},
        {77, 200, 0, 200}, {90, 90, 13, 90},   {300, 0, 255, 0}, {-5, 0, 255, 0},
    };
    for (const Case& c : mixes)
        EXPECT_EQ(MixByte(c.a, c.b, c.alpha), c.expected) << c.a << ", " << c.b << ", " << int(c.alpha);
    // 254 * 254 / 255 is 253.004, so scaling by 254 loses one step, while 255 leaves a value as it
    // is.
    EXPECT_EQ(ScaleByte(254, 254), 253);
    EXPECT_EQ(ScaleByte(255, 255), 255);
    // 200 * 128 / 255 is 100.39. The compositing cases below rely on this product when they scale
    // a mask of 200 by alpha 128.
    EXPECT_EQ(ScaleByte(200, 128), 100);
    // 1000 * 255 / 255 would be 1000, which does not fit a byte, so the result is 0, as with
    // MixByte.
    EXPECT_EQ(ScaleByte(1000, 255), 0); // outside a byte
    EXPECT_EQ(MinLong(-3, 2), -3);
    EXPECT_EQ(MaxLong(-3, 2), 2);
}

// DivBy255 stands in for a real division, so being off by one for a single input would shift a
// channel. Every possible input is tried instead of samples.
TEST(MixBltBytes, FastDivisionIsExactOverAllProductsOfTwoBytes)
{
    // 65025 is 255 * 255. It is also the largest a * w + b * (255 - w) for byte inputs, because
    // the two weights add up to 255, so the range covers each sum that mixing two bytes can
    // produce.
    for (uint32_t x = 0; x <= 65025; ++x)
        ASSERT_EQ(DivBy255(x), x / 255) << x;
}

// Takes MixByte as the reference and requires the array loop to agree with it bit for bit. A
// change to the rounding in one of the two must be made in the other as well.
TEST(MixBltBytes, PixelLoopsEqualMixByteForEveryByteAndWeight)
{
    // All 65536 pairs of channel values, in all three channels, at every weight.
    std::vector<uint32_t> first(65536), second(65536), mask(65536);
    // MixByMask overwrites its first array, so the inputs are built again for every weight.
    for (int32_t weight = 0; weight <= 255; ++weight) {
        for (uint32_t i = 0; i < 65536; ++i) {
            const uint32_t a = i & 0xFF, b = i >> 8;
            // The channels of a pixel differ, so swapped channels show up. With i = 0x0A14, a is
            // 20 and b is 10: first becomes 0xA514EB14 and second 0x00F50A0A. The top byte 0xA5
            // has to survive the mix.
            first[i] = 0xA5000000u | a | ((255 - a) << 8) | (a << 16);
            second[i] = b | (b << 8) | ((255 - b) << 16);
            // The weight sits in the lowest byte, which is blue. The other two channels are 255,
            // so a loop that read one of them would return the first input at every weight.
            mask[i] = uint32_t(weight) | 0x00FFFF00u; // green and red of a mask are ignored
        }
        pixels::MixByMask(first.data(), second.data(), mask.data(), first.size());
        // The expected value is worked out from i and not from the arrays, since first now holds
        // the result.
        for (uint32_t i = 0; i < 65536; ++i) {
            const int32_t a = int32_t(i & 0xFF), b = int32_t(i >> 8);
            const uint32_t expected = 0xA5000000u | MixByte(a, b, uint8_t(weight)) |
                                      (uint32_t(MixByte(255 - a, b, uint8_t(weight))) << 8) |
                                      (uint32_t(MixByte(a, 255 - b, uint8_t(weight))) << 16);
            // ASSERT stops at the first mismatch; EXPECT could print up to 65536 messages for one
            // weight.
            ASSERT_EQ(first[i], expected) << "weight " << weight << " a " << a << " b " << b;
        }
    }
}

// Runs each pixel loop on a single pixel and looks at the top byte alone; the colour results are
// covered by the compositing tests.
TEST(MixBltBytes, PixelLoopsKeepTheFourthByteAndTwoColoursClearIt)
{
    // The top bytes differ on purpose: 0x5A in the destination, 0x3C in the second input, 0 in the
    // mask. The byte found in the result therefore tells which input it came from.
    const uint32_t a = 0x5A102030u, b = 0x3C405060u, m = 0x00000080u;
    const pixels::Components grey = pixels::ComponentsOf(0x646464), green = pixels::ComponentsOf(0x00FF00);
    struct Case {
        const char* name;
        // One common signature lets loops with different parameters share the table. The lambdas
        // capture nothing, which is what allows them to convert to a plain function pointer.
        void (*run)(uint32_t*, const uint32_t*, const uint32_t*, pixels::Components, pixels::Components);
        uint32_t fourth;
    };
    const Case cases[] = {
        {"mask",
         [](uint32_t* p, const uint32_t* s, const uint32_t* k, pixels::Components, pixels::Components) {
             pixels::MixByMask(p, s, k, 1);
         },
         0x5A},
        {"mask alpha",
         [](uint32_t* p, const uint32_t* s, const uint32_t* k, pixels::Components, pixels::Components) {
             pixels::MixByMaskAlpha(p, s, k, 1, 99);
         },
         0x5A},
        {"inverse mask alpha",
         [](uint32_t* p, const uint32_t* s, const uint32_t* k, pixels::Components, pixels::Components) {
             pixels::MixByInvMaskAlpha(p, s, k, 1, 99);
         },
         0x5A},
        {"alpha",
         [](uint32_t* p, const uint32_t* s, const uint32_t*, pixels::Components, pixels::Components) {
             pixels::MixByAlpha(p, s, 1, 99);
         },
         0x5A},
        {"colour",
         [](uint32_t* p, const uint32_t*, const uint32_t*, pixels::Components c, pixels::Components) {
             pixels::MixWithColor(p, 1, c, 99);
         },
         0x5A},
        {"colour mask",
         [](uint32_t* p, const uint32_t*, const uint32_t* k, pixels::Components c, pixels::Components) {
             pixels::MixWithColorByMask(p, k, 1, c);
         },
         0x5A},
        {"shadow",
         [](uint32_t* p, const uint32_t*, const uint32_t*, pixels::Components, pixels::Components) {
             pixels::ScaleByWeight(p, 1, 99);
         },
         0x5A},
        {"two colours",
         [](uint32_t* p, const uint32_t*, const uint32_t* k, pixels::Components c, pixels::Components d) {
             pixels::MixTwoColorsByMask(p, k, 1, c, d);
         },
         0x00},
    };
    for (const Case& c : cases) {
        // Each loop works in place, so every case needs a fresh copy of the destination pixel.
        uint32_t out = a;
        c.run(&out, &b, &m, grey, green);
        EXPECT_EQ(out >> 24, c.fourth) << c.name;
    }
}

// ---------------------------------------------------------------- pixel access

TEST(MixBltAccess, ReadsRowsBottomUp)
{
    // Red encodes the column and green the row, so each of the six pixels has its own value and a
    // mirrored or shifted read is noticed.
    Surface s(5, 5, 0);
    // A 3 x 2 rectangle at (1, 2): columns 0..2, rows 0..1 from its top.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            s.Set(1 + c, 2 + r, RGB(10 * c, 100 + r, 7));
    PixelArray pixels;
    BITMAPINFO header;
    int32_t last = 0;
    // The return value is the number of rows, and last is the highest valid index, 3 * 2 - 1 = 5.
    EXPECT_EQ(ReadDIBPixels(s.dc, 1, 2, 3, 2, pixels, header, last), 2);
    EXPECT_EQ(last, 5);
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(header.bmiHeader.biSize, 40u);
    EXPECT_EQ(header.bmiHeader.biWidth, 3);
    // The positive height is what marks a DIB as bottom-up, in line with the index order checked
    // below.
    EXPECT_EQ(header.bmiHeader.biHeight, 2);
    EXPECT_EQ(header.bmiHeader.biPlanes, 1);
    EXPECT_EQ(header.bmiHeader.biBitCount, 32);
    EXPECT_EQ(header.bmiHeader.biCompression, 0u);
    // Top left at index 3, bottom right at index 2, bottom left at 0.
    EXPECT_EQ(pixels[3] & 0xFFFFFF, mixtest::Px(RGB(0, 100, 7)));
    // The index is (height - 1 - row) * width + column. For the bottom right pixel, row 1 and
    // column 2, that gives 0 * 3 + 2 = 2. The fourth byte is masked off because this test makes no
    // demand on it.
    EXPECT_EQ(pixels[2] & 0xFFFFFF, mixtest::Px(RGB(20, 101, 7)));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, mixtest::Px(RGB(0, 101, 7)));
    EXPECT_EQ(pixels[5] & 0xFFFFFF, mixtest::Px(RGB(20, 100, 7)));

    // Written back one pixel further right, upside down nothing.
    Surface t(5, 5, RGB(1, 1, 1));
    // The header from the read describes the array, so both are passed on unchanged; only the
    // target position differs.
    WriteDIBPixels(t.dc, 2, 2, 3, 2, pixels, header);
    EXPECT_EQ(t.At(2, 2), RGB(0, 100, 7));
    EXPECT_EQ(t.At(4, 3), RGB(20, 101, 7));
    EXPECT_EQ(t.At(1, 2), RGB(1, 1, 1));
}

// A failed read must be recognisable in three ways: it returns 0, empties the array and sets the
// last index to -1.
TEST(MixBltAccess, EmptyOrOversizedRectanglesReadNothing)
{
    Surface s(4, 4, RGB(9, 9, 9));
    // INT32_MAX by 2 does not fit in 32 bits, so the pixel count must not be computed in int32_t.
    // The mixed signs make the product negative.
    const int32_t sizes[][2] = {{0, 3}, {3, 0}, {-2, 2}, {2, -2}, {INT32_MAX, 2}, {INT32_MAX, INT32_MAX}};
    for (const auto& size : sizes) {
        // The array and last start with values that cannot be mistaken for the failure result,
        // which proves that the call itself resets them.
        PixelArray pixels(7, 1u);
        BITMAPINFO header;
        int32_t last = 99;
        EXPECT_EQ(ReadDIBPixels(s.dc, 0, 0, size[0], size[1], pixels, header, last), 0);
        EXPECT_TRUE(pixels.empty());
        EXPECT_EQ(last, -1);
    }
    // Writing an array shorter than its header claims writes nothing.
    PixelArray few(3, 0);
    // The header promises 16 pixels and the array holds 3, so copying by the header would read
    // past the end of the array.
    BITMAPINFO header = pixels::MakeHeader(4, 4);
    WriteDIBPixels(s.dc, 0, 0, 4, 4, few, header);
    EXPECT_EQ(s.At(0, 0), RGB(9, 9, 9));
}

// The depth is both returned and stored in bits, and the two have to agree. Of the capabilities
// only the palette bit is checked, which must be clear.
TEST(MixBltAccess, ColourDepthIsAlwaysTrueColour)
{
    Surface s(2, 2, 0);
    int32_t bits = 0, caps = 0, planes = 0;
    EXPECT_EQ(GetColorDepth(s.dc, bits, caps, planes), 32);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(caps & RC_PALETTE, 0);
    EXPECT_TRUE(IsTrueColorDC(s.dc, bits, caps, planes));
}

// The first two readings are taken before a VirtualClock exists and may not run backwards. From
// its construction on, PreciseTimer follows the virtual clock.
TEST(MixBltAccess, ClockIsTheProductClockToFourDecimals)
{
    const double a = PreciseTimer();
    const double b = PreciseTimer();
    EXPECT_GE(b, a);
    sys::VirtualClock clock(1000.123456, 0.0);
    // The time is rounded and not cut off: 1000.123456 gives 1000.1235, where truncation would
    // give 1000.1234.
    EXPECT_DOUBLE_EQ(PreciseTimer(), 1000.1235);
    clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(PreciseTimer(), 1000.6235);
}

// ---------------------------------------------------------------- compositing

namespace {

// The three channels of each colour differ, and so do the two colours in each channel, so swapped
// inputs or channels change the result.
const COLORREF kSrc = RGB(200, 100, 50);
const COLORREF kBg = RGB(20, 40, 240);

// Expected colour when a has weight w and b has 255 - w. Mixed(kSrc, kBg, 100) is RGB(90, 63,
// 165); red, for example, is (200 * 100 + 20 * 155) / 255 = 90.6.
COLORREF Mixed(COLORREF a, COLORREF b, uint8_t w)
{
    return RGB(MixByte(GetRValue(a), GetRValue(b), w), MixByte(GetGValue(a), GetGValue(b), w),
               MixByte(GetBValue(a), GetBValue(b), w));
}

} // namespace

// Each case fills its surfaces with one colour, so the varied source offsets do not change the
// expected value, and two opposite corners can stand for the whole rectangle.
TEST(MixBltCompositing, FormulasOfEveryProcedure)
{
    // A 3 x 2 destination at (1, 1) of a 5 x 4 surface; inputs at other places.
    struct Case {
        const char* name;
        COLORREF maskColor;
        COLORREF dstColor;
        // The arguments are the destination, the first input, the second input and the mask, in
        // that order. Cases that mix into existing pixels set dstColor to a meaningful value; the
        // others use RGB(1, 2, 3), which must disappear.
        std::function<bool(Surface&, Surface&, Surface&, Surface&)> run;
        COLORREF expected;
    };
    const Case cases[] = {
        {"AlphaMixBlt 255 gives the first", 0, RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface&) {
             return AlphaMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 1, 0, 255);
         },
         kSrc},
        {"AlphaMixBlt 0 gives the second", 0, RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface&) {
             return AlphaMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 1, 0, 0);
         },
         kBg},
        {"AlphaMixBlt 100", 0, RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface&) {
             return AlphaMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 1, 0, 100);
         },
         Mixed(kSrc, kBg, 100)},
        {"MaskMixBlt red mask shows the background", RGB(255, 0, 0), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface& m) {
             // Full red has a blue of 0, so the weight of the source is 0 and the background
             // shows.
             return MaskMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 0, 1, m.dc, 2, 2);
         },
         kBg},
        {"MaskMixBlt blue mask shows the source", RGB(0, 0, 255), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface& m) {
             return MaskMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 0, 1, m.dc, 2, 2);
         },
         kSrc},
        {"MaskMixBlt grey mask", RGB(0, 0, 90), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface& m) {
             return MaskMixBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 0, 1, m.dc, 2, 2);
         },
         Mixed(kSrc, kBg, 90)},
        {"MaskMixBltAlpha scales the mask", RGB(7, 7, 200), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface& m) {
             // The mask weight is scaled first: 200 * 128 / 255 gives 100. That is why the
             // expected mix uses 100 and not 200.
             return MaskMixBltAlpha(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 0, 1, m.dc, 2, 2, 128);
         },
         Mixed(kSrc, kBg, 100)},
        {"InvMaskMixBltAlpha inverts the mask", RGB(7, 7, 200), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface& b, Surface& m) {
             // The mask is inverted before it is scaled: (255 - 200) * 128 / 255 = 27. Scaling
             // first and inverting afterwards would give 155.
             return InvMaskMixBltAlpha(d.dc, 1, 1, 3, 2, a.dc, 0, 0, b.dc, 0, 1, m.dc, 2, 2, 128);
         },
         Mixed(kSrc, kBg, 27)},
        {"ColorMixBlt green 200 on grey 100", 0, RGB(100, 100, 100),
         [](Surface& d, Surface&, Surface&, Surface&) {
             // The weight 200 belongs to the picture and 55 to the colour. Green is (100 * 200 +
             // 255 * 55) / 255 = 133, and red and blue are 100 * 200 / 255 = 78. Source and
             // destination are the same rectangle here.
             return ColorMixBlt(d.dc, 1, 1, 3, 2, d.dc, 1, 1, 0x00FF00, 200);
         },
         RGB(78, 133, 78)},
        {"ColorMaskBlt mask 255 keeps", RGB(0, 0, 255), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface&, Surface& m) {
             return ColorMaskBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, 0x00FF00, m.dc, 0, 0);
         },
         kSrc},
        {"ColorMaskBlt mask 0 paints the colour", RGB(0, 0, 0), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface&, Surface& m) {
             return ColorMaskBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, 0x00FF00, m.dc, 0, 0);
         },
         RGB(0, 255, 0)},
        {"ColorMaskBlt mask 100 mixes", RGB(0, 0, 100), RGB(1, 2, 3),
         [](Surface& d, Surface& a, Surface&, Surface& m) {
             return ColorMaskBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, 0x00FF00, m.dc, 0, 0);
         },
         Mixed(kSrc, RGB(0, 255, 0), 100)},
        {"TwoColorMaskBlt", RGB(0, 0, 60), RGB(1, 2, 3),
         [](Surface& d, Surface&, Surface&, Surface& m) {
             // Colours are in COLORREF order with red in the lowest byte, so 0x0000FF is red and
             // 0xFF8000 is RGB(0, 128, 255). The mask is the weight of the first colour.
             return TwoColorMaskBlt(d.dc, 1, 1, 3, 2, 0x0000FF, 0xFF8000, m.dc, 1, 1);
         },
         Mixed(RGB(255, 0, 0), RGB(0, 128, 255), 60)},
        {"AlphaBlendBlt transparency 0 copies", 0, kBg,
         [](Surface& d, Surface& a, Surface&, Surface&) {
             // The last argument is a transparency, so 0 means a fully opaque source, the reverse
             // of the alpha in AlphaMixBlt.
             return AlphaBlendBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, 0);
         },
         kSrc},
        {"AlphaBlendBlt transparency 255 keeps", 0, kBg,
         [](Surface& d, Surface& a, Surface&, Surface&) {
             return AlphaBlendBlt(d.dc, 1, 1, 3, 2, a.dc, 0, 0, 255);
         },
         kBg},
    };
    for (const Case& c : cases) {
        Surface dst(5, 4, c.dstColor), a(6, 4, kSrc), b(6, 4, kBg), m(6, 4, c.maskColor);
        const COLORREF outside = dst.At(0, 0);
        ASSERT_TRUE(c.run(dst, a, b, m)) << c.name;
        // (1, 1) and (3, 2) are the first and last pixel of the rectangle; (0, 0) and (4, 3) touch
        // those corners from outside.
        EXPECT_EQ(dst.At(1, 1), c.expected) << c.name;
        EXPECT_EQ(dst.At(3, 2), c.expected) << c.name;
        EXPECT_EQ(dst.At(0, 0), outside) << c.name << " drew outside";
        EXPECT_EQ(dst.At(4, 3), outside) << c.name << " drew outside";
    }
}

TEST(MixBltCompositing, AlphaBlendBltFallsBackToItsOwnMix)
{
    // The source rectangle reaches off its surface: the blend refuses and the
    // own mix draws, with the destination as the first input.
    Surface dst(5, 4, kBg), src(6, 4, kSrc);
    // The source columns are 4, 5 and 6, and the surface ends at column 5. Destination columns 1
    // and 2 receive source pixels, and column 3 has none to receive.
    ASSERT_TRUE(AlphaBlendBlt(dst.dc, 1, 1, 3, 2, src.dc, 4, 0, 0));
    EXPECT_EQ(dst.At(1, 1), kSrc);
    EXPECT_EQ(dst.At(2, 2), kSrc);
    EXPECT_EQ(dst.At(3, 1), kBg); // its source lies off the surface
    // Transparency 255 gives the destination full weight, so the pixel keeps what the first call
    // drew there.
    ASSERT_TRUE(AlphaBlendBlt(dst.dc, 1, 1, 3, 2, src.dc, 4, 0, 255));
    EXPECT_EQ(dst.At(1, 1), kSrc);
}

// Pixels that the step skips are still written, with the first input. Alpha is 0, so a mixed pixel
// shows kBg and a skipped one kSrc.
TEST(MixBltCompositing, StepMixVisitsEveryStepthIndex)
{
    // 3 x 2: indexes 1, 3, 5 are bottom middle, top left, top right.
    struct Case {
        int32_t start, step;
        std::vector<int> mixed; // indexes expected mixed
    };
    // A negative start keeps its phase: -3 with step 2 passes -3 and -1 and then hits 1, 3, 5,
    // whereas moving the start to 0 would hit 0, 2, 4. A step of 0 or less mixes nothing, yet the
    // call still succeeds.
    const Case cases[] = {
        {1, 2, {1, 3, 5}},  {0, 4, {0, 4}}, {5, 1, {5}}, {6, 1, {}},
        {-3, 2, {1, 3, 5}}, {0, 0, {}},     {0, -2, {}},
    };
    for (const Case& c : cases) {
        Surface dst(3, 2, 0), a(3, 2, kSrc), b(3, 2, kBg);
        ASSERT_TRUE(AlphaMixBltStep(dst.dc, 0, 0, 3, 2, a.dc, 0, 0, b.dc, 0, 0, 0, c.start, c.step));
        for (int index = 0; index < 6; ++index) {
            // Turns the bottom-up index into a top-down position: index 3 is column 0, row 0.
            const int col = index % 3, row = 1 - index / 3;
            const bool mixed = std::find(c.mixed.begin(), c.mixed.end(), index) != c.mixed.end();
            EXPECT_EQ(dst.At(col, row), mixed ? kBg : kSrc)
                << "start " << c.start << " step " << c.step << " index " << index;
        }
    }
}

// The four bands of a frame share their corners, and in a small rectangle they overlap further. A
// pixel mixed twice would get a third colour, which the loop below rejects.
TEST(MixBltCompositing, FrameMixesEachEdgePixelOnce)
{
    struct Case {
        int32_t w, h, frame;
        int mixedCount;
        std::vector<std::pair<int, int>> kept; // (column, row) from the top left
    };
    // The count is the area less the inner rectangle: 6 x 5 with frame 2 leaves 2 x 1 inside, so
    // 30 - 2 = 28. A frame of 0 or less mixes nothing, and one of 40 on a 2 x 6 rectangle is
    // limited to its 12 pixels.
    const Case cases[] = {
        {6, 5, 2, 28, {{2, 2}, {3, 2}}},
        {4, 4, 1, 12, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {3, 3, 2, 9, {}},  // wider than half the rectangle: all, once each
        {5, 3, 2, 15, {}}, // top and bottom bands overlap
        {4, 4, 0, 0, {{0, 0}, {3, 3}}},
        {4, 4, -1, 0, {{0, 0}}},
        {2, 6, 40, 12, {}},
    };
    for (const Case& c : cases) {
        Surface dst(c.w, c.h, 0), src(c.w, c.h, kSrc), mask(c.w, c.h, RGB(0, 0, 100));
        ASSERT_TRUE(
            ColorMaskFrameBlt(dst.dc, 0, 0, c.w, c.h, src.dc, 0, 0, 0x00FF00, mask.dc, 0, 0, c.frame));
        // This is RGB(78, 194, 19). A second mix would bring red down from 78 to 30, so it cannot
        // pass for a single one.
        const COLORREF once = Mixed(kSrc, RGB(0, 255, 0), 100);
        int mixed = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const COLORREF v = dst.At(x, y);
                ASSERT_TRUE(v == once || v == kSrc) << c.w << "x" << c.h << " f " << c.frame << " at " << x
                                                    << "," << y << " mixed more than once";
                mixed += v == once;
            }
        }
        EXPECT_EQ(mixed, c.mixedCount) << c.w << "x" << c.h << " f " << c.frame;
        for (const auto& [x, y] : c.kept)
            EXPECT_EQ(dst.At(x, y), kSrc) << c.w << "x" << c.h << " f " << c.frame << " at " << x << "," << y;
    }
}

TEST(MixBltCompositing, RectanglesOffTheSurfacesDrawOnlyWhereTheyMeetIt)
{
    // Destination rectangles partly or wholly outside, and empty or negative
    // sizes: no crash, nothing drawn outside the part on the surface.
    struct Rect {
        int32_t x, y, w, h;
    };
    // The surface is 6 x 5. The first two rectangles overlap a corner, the next two miss the
    // surface, four have an empty or negative side, and the last three are very wide or would
    // overflow if x + w were computed in 32 bits.
    const Rect rects[] = {{-2, -1, 4, 3},
                          {4, 3, 5, 5},
                          {20, 20, 3, 3},
                          {-9, -9, 3, 3},
                          {1, 1, 0, 3},
                          {1, 1, 3, 0},
                          {1, 1, -3, 2},
                          {1, 1, 2, -3},
                          {1, 1, 40000, 1},
                          {INT32_MAX - 1, 0, 2, 2},
                          {0, 0, INT32_MAX, INT32_MAX}};
    // The return values are ignored on purpose: the loop checks where pixels change, not whether a
    // call reports success.
    for (const Rect& r : rects) {
        Surface dst(6, 5, RGB(1, 2, 3)), a(6, 5, kSrc), b(6, 5, kBg), m(6, 5, RGB(0, 0, 90));
        // Called after each procedure. It looks at pixels outside the rectangle and then refills
        // the destination, so that the next procedure starts from the same state. ASSERT_EQ needs
        // a function that returns void, which holds for this lambda.
        auto check = [&](const char* name) {
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    // The right and bottom edges are added in 64 bits, because INT32_MAX - 1 + 2
                    // would overflow an int32_t. With an empty or negative size no pixel counts as
                    // inside.
                    const bool inside = r.w > 0 && r.h > 0 && x >= r.x && y >= r.y &&
                                        int64_t(x) < int64_t(r.x) + r.w && int64_t(y) < int64_t(r.y) + r.h;
                    if (!inside) {
                        ASSERT_EQ(dst.At(x, y), RGB(1, 2, 3)) << name << " at " << x << "," << y;
                    }
                }
            dst.Fill(RGB(1, 2, 3));
        };
        // The second input uses -r.x, so for most rectangles its offset leaves the surface on a
        // different side than the destination does.
        MaskMixBlt(dst.dc, r.x, r.y, r.w, r.h, a.dc, r.x, r.y, b.dc, -r.x, r.y, m.dc, 0, 0);
        check("MaskMixBlt");
        MaskMixBltAlpha(dst.dc, r.x, r.y, r.w, r.h, a.dc, 0, 0, b.dc, 1, 1, m.dc, r.x, r.y, 10);
        check("MaskMixBltAlpha");
        InvMaskMixBltAlpha(dst.dc, r.x, r.y, r.w, r.h, a.dc, 0, 0, b.dc, 1, 1, m.dc, r.x, r.y, 10);
        check("InvMaskMixBltAlpha");
        AlphaMixBlt(dst.dc, r.x, r.y, r.w, r.h, a.dc, 3, 3, b.dc, r.x, r.y, 10);
        check("AlphaMixBlt");
        AlphaMixBltStep(dst.dc, r.x, r.y, r.w, r.h, a.dc, 3, 3, b.dc, r.x, r.y, 10, 1, 3);
        check("AlphaMixBltStep");
        AlphaBlendBlt(dst.dc, r.x, r.y, r.w, r.h, a.dc, r.x, r.y, 100);
        check("AlphaBlendBlt");
        ColorMixBlt(dst.dc, r.x, r.y, r.w, r.h, dst.dc, r.x, r.y, 0xFF, 10);
        check("ColorMixBlt");
        // The mask origin lies off its surface to the upper left, so an input is clipped even
        // where the destination is not.
        ColorMaskBlt(dst.dc, r.x, r.y, r.w, r.h, a.dc, 0, 0, 0xFF, m.dc, -4, -4);
        check("ColorMaskBlt");
        ColorMaskFrameBlt(dst.dc, r.x, r.y, r.w, r.h, a.dc, 0, 0, 0xFF, m.dc, 2, 2, 2);
        check("ColorMaskFrameBlt");
        TwoColorMaskBlt(dst.dc, r.x, r.y, r.w, r.h, 0xFF, 0xFF00, m.dc, 0, 0);
        check("TwoColorMaskBlt");
        // Taper and both round ends are on together, so their index arithmetic also runs on empty,
        // negative and huge strips.
        DrawShadow(dst.dc, r.x, r.y, r.w, r.h, a.dc, 0, 0, true, 75, false, true, true, true, false);
        check("DrawShadow vertical");
        DrawShadow(dst.dc, r.x, r.y, r.w, r.h, dst.dc, r.x, r.y, false, 200, true, true, true, true, true);
        check("DrawShadow horizontal");
        BlurArea(dst.dc, r.x, r.y, r.w, r.h, true);
        check("BlurArea 3 x 3");
        BlurArea(dst.dc, r.x, r.y, r.w, r.h, false);
        check("BlurArea 2 x 2");
    }
}

TEST(MixBltCompositing, NegativeColourValuesMixAsZeroChannels)
{
    // -1: red -1, green 0, blue 0; MixByte turns the negative red mix into 0.
    Surface dst(2, 2, RGB(100, 100, 100));
    // Weight 0 for the picture leaves the colour alone. Red becomes -1 * 255 / 255 = -1, which is
    // outside a byte and so turns into 0.
    ASSERT_TRUE(ColorMixBlt(dst.dc, 0, 0, 2, 2, dst.dc, 0, 0, -1, 0));
    EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 0));
    dst.Fill(RGB(100, 100, 100));
    // With weight 255 the colour counts for nothing, so the negative red leaves no trace and the
    // grey stays.
    ASSERT_TRUE(ColorMixBlt(dst.dc, 0, 0, 2, 2, dst.dc, 0, 0, -1, 255));
    EXPECT_EQ(dst.At(1, 1), RGB(100, 100, 100));
}
