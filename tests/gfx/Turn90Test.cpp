// Quarter turns with a tone curve: where every pixel of a 3 x 2 picture goes
// for each angle, the curve on every colour byte, turning a picture box in
// place, and the statuses of StretchTurnBlt.
#include "gfx/modTurn90.h"

#include "core/CGradation.h"
#include "platform/forms/PictureBox.h"

#include <gtest/gtest.h>
#include <vector>

using namespace gdi;
using namespace modTurn90;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The 3 x 2 picture on screen:  A B C
//                               D E F
// Channels near 255 show the curve's clamping.
const COLORREF A = RGB(10, 20, 30), B = RGB(40, 50, 60), C = RGB(70, 80, 90), D = RGB(100, 110, 120),
               E = RGB(250, 5, 130), F = RGB(0, 240, 255);

using Grid = std::vector<std::vector<COLORREF>>; // rows top-down

const Grid kPicture = {{A, B, C}, {D, E, F}};

struct Surface {
    HDC dc;
    HBITMAP bitmap;
    Surface(int w, int h, COLORREF fill = kWhite)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        bitmap->image.fill(ColorToPixel(fill));
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    void Put(const Grid& grid, int x0 = 0, int y0 = 0)
    {
        for (size_t y = 0; y < grid.size(); ++y)
            for (size_t x = 0; x < grid[y].size(); ++x)
                SetPixel(dc, x0 + int(x), y0 + int(y), grid[y][x]);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

// The curve used below: every entry raised by 20 (so 250 and 240 clamp to 255).
CGradation Brighter()
{
    CGradation curve;
    curve.ChangeBrightness(20);
    return curve;
}

COLORREF Toned(COLORREF c, const CGradation* curve)
{
    if (!curve)
        return c;
    return RGB(curve->ByteValue(GetRValue(c)), curve->ByteValue(GetGValue(c)),
               curve->ByteValue(GetBValue(c)));
}

Grid Toned(const Grid& grid, const CGradation* curve)
{
    Grid out = grid;
    for (auto& row : out)
        for (auto& c : row)
            c = Toned(c, curve);
    return out;
}

// The picture after each angle, as the turns look on screen.
struct Turn {
    int angle;
    Grid expected;
};
const Turn kTurns[] = {
    {90, {{D, A}, {E, B}, {F, C}}},  // a quarter clockwise: A lands at the top right
    {270, {{C, F}, {B, E}, {A, D}}}, // a quarter anticlockwise
    {180, {{F, E, D}, {C, B, A}}},   // upside down
    {0, {{A, B, C}, {D, E, F}}},     // the geometry stays
    {45, {{A, B, C}, {D, E, F}}},    // any other angle: only the curve acts
    {-90, {{A, B, C}, {D, E, F}}},
};

// A drawing target over a plain surface that counts what TurnArea asks of it.
struct CountingTarget {
    Surface surface;
    int left = 7, top = 9, width, height;
    int hdcCalls = 0, moves = 0, clears = 0, refreshes = 0;
    CountingTarget(int w, int h) : surface(w, h), width(w), height(h) {}
    HDC hDC()
    {
        ++hdcCalls;
        return surface.dc;
    }
    int ScaleWidth() const { return surface.bitmap->image.width(); }
    int ScaleHeight() const { return surface.bitmap->image.height(); }
    int Left() const { return left; }
    int Top() const { return top; }
    int Width() const { return width; }
    int Height() const { return height; }
    void Move(int l, int t, int w, int h)
    {
        ++moves;
        left = l, top = t, width = w, height = h;
        surface.bitmap->image = QImage(w, h, QImage::Format_RGB32);
        surface.bitmap->image.fill(0xFF000000u | 0x123456u);
    }
    void Cls()
    {
        ++clears;
        surface.bitmap->image.fill(0xFFFFFFFFu);
    }
    void Refresh() { ++refreshes; }
};

} // namespace

// ---------------------------------------------------------------- the index mapping

TEST(Turn90, StretchTurnBltPlacesEveryPixelForEachAngle)
{
    const CGradation curve = Brighter();
    const CGradation unset;
    for (const CGradation* gradation : {static_cast<const CGradation*>(nullptr), &unset, &curve}) {
        for (const Turn& t : kTurns) {
            SCOPED_TRACE(testing::Message()
                         << "angle " << t.angle << (gradation == &curve ? " with curve" : ""));
            Surface src(3, 2);
            src.Put(kPicture);
            Surface dest(7, 7);
            ASSERT_EQ(StretchTurnBlt(src.dc, t.angle, gradation, 0, 0, 3, 2, dest.dc, 2, 1, 3, 2), 0);
            const Grid expected = Toned(t.expected, gradation == &curve ? &curve : nullptr);
            const int rw = int(expected[0].size()), rh = int(expected.size());
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) {
                    const bool inside = x >= 2 && x < 2 + rw && y >= 1 && y < 1 + rh;
                    ASSERT_EQ(dest.At(x, y), inside ? expected[y - 1][x - 2] : kWhite)
                        << "at " << x << ", " << y;
                }
        }
    }
}

TEST(Turn90, ToneCurveLeavesTheFourthByte)
{
    // A pixel array with a fourth byte that is not 255, turned by 90.
    const CGradation curve = Brighter();
    const detail::ToneTable tone = detail::BuildToneTable(&curve);
    ASSERT_TRUE(tone.active);
    const uint32_t from[2] = {0x11FA0A00u, 0x7F010203u}; // bytes B, G, R, fourth
    uint32_t to[2] = {};
    detail::TurnPixels(from, to, 2, 1, 90, tone);
    // 2 x 1 turned: the left pixel (index 0) goes on top (index 1).
    EXPECT_EQ(to[1], 0x11FF1E14u);
    EXPECT_EQ(to[0], 0x7F151617u);
    EXPECT_FALSE(detail::BuildToneTable(nullptr).active);
    const CGradation unset;
    EXPECT_FALSE(detail::BuildToneTable(&unset).active);
}

TEST(Turn90, LargePictureTurnsAcrossItsBlocks)
{
    // Larger than one block of the turning loop, with sides that are not multiples of it.
    const int w = 131, h = 70;
    Surface src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(src.dc, x, y, RGB(x, y, (x * 7 + y) & 0xFF));
    for (int angle : {90, 270, 180}) {
        SCOPED_TRACE(angle);
        const bool quarter = angle != 180;
        Surface dest(quarter ? h : w, quarter ? w : h);
        ASSERT_EQ(StretchTurnBlt(src.dc, angle, nullptr, 0, 0, w, h, dest.dc, 0, 0, w, h), 0);
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 5) {
                // Where screen pixel (x, y) lands after the turn.
                const int tx = angle == 90 ? h - 1 - y : angle == 270 ? y : w - 1 - x;
                const int ty = angle == 90 ? x : angle == 270 ? w - 1 - x : h - 1 - y;
                ASSERT_EQ(dest.At(tx, ty), src.At(x, y)) << x << ", " << y;
            }
    }
}

// Every turning loop; a test runs those the processor offers.
constexpr detail::TurnLoop kLoops[] = {detail::TurnLoop::Plain, detail::TurnLoop::Avx2,
                                       detail::TurnLoop::Vbmi};

// The turning loop for one case, undone after it.
struct LoopChoice {
    detail::TurnLoop before;
    explicit LoopChoice(detail::TurnLoop loop) : before(detail::UseTurnLoop(loop)) {}
    ~LoopChoice() { detail::UseTurnLoop(before); }
};

TEST(Turn90, BusyOddPictureTurnsAlikeInEveryLoopAndPath)
{
    // 301 x 275 pixels: the squares and tiles of the vector loop do not fill it
    // either way. It lies inside a larger surface, so rows are longer than the
    // picture; the destinations are large enough for surfaces with aligned rows,
    // at an offset that fills whole cache lines and one that does not.
    const int w = 301, h = 275, sx = 5, sy = 3;
    Surface src(w + 9, h + 8);
    for (int y = 0; y < h + 8; ++y)
        for (int x = 0; x < w + 9; ++x)
            SetPixel(src.dc, x, y, (uint32_t(x * 131 + y * 977) * 2654435761u >> 8) & 0xFFFFFF);
    CGradation curve; // falls and rises, so every byte of the table matters
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, (i * 7 + 90) & 0xFF);
    curve.Changed();
    ASSERT_TRUE(curve.IsSet());
    const CGradation* const toned = &curve;

    for (const detail::TurnLoop loop : kLoops) {
        if (!detail::TurnLoopOffered(loop))
            continue;
        const LoopChoice choice(loop);
        for (const int angle : {90, 270, 180, 0}) {
            for (const CGradation* gradation : {static_cast<const CGradation*>(nullptr), toned}) {
                // Unclipped the result is written straight into the destination's rows;
                // a clip that leaves out one pixel sends it through the clipped write.
                for (const bool clipped : {false, true}) {
                    for (const int dx : {0, 3}) {
                        SCOPED_TRACE(testing::Message()
                                     << "loop " << int(loop) << ", angle " << angle
                                     << (gradation ? ", curve" : "") << (clipped ? ", clipped" : "") << ", dx "
                                     << dx);
                        Surface dest(1024, 1024);
                        const int dy = 2;
                        if (clipped) {
                            HRGN all = CreateRectRgn(0, 0, 1024, 1024), hole = CreateRectRgn(dx, dy, dx + 1, dy + 1);
                            CombineRgn(all, all, hole, RGN_DIFF);
                            SelectClipRgn(dest.dc, all);
                            DeleteObject(all);
                            DeleteObject(hole);
                        }
                        ASSERT_EQ(StretchTurnBlt(src.dc, angle, gradation, sx, sy, w, h, dest.dc, dx, dy, w, h), 0);
                        SelectClipRgn(dest.dc, nullptr);
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                const int tx = angle == 90    ? h - 1 - y
                                               : angle == 270 ? y
                                               : angle == 180 ? w - 1 - x
                                                              : x;
                                const int ty = angle == 90    ? x
                                               : angle == 270 ? w - 1 - x
                                               : angle == 180 ? h - 1 - y
                                                              : y;
                                const COLORREF expected = clipped && tx == 0 && ty == 0
                                                              ? kWhite
                                                              : Toned(src.At(sx + x, sy + y), gradation);
                                ASSERT_EQ(dest.At(dx + tx, dy + ty), expected) << "from " << x << ", " << y;
                            }
                    }
                }
            }
        }
    }
}

TEST(Turn90, EveryLoopTurnsLikeThePlainLoopOnOddSizes)
{
    // Sizes that leave every kind of edge beside the vector loops' squares
    // and blocks (1, 7, 8 + 1, 16 + 1, odd tiles), with all four bytes of
    // every pixel busy; the half turn and angle 0 also in place.
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1},   {1, 19},  {23, 1},  {7, 9},     {9, 7},
                          {17, 33}, {33, 17}, {31, 31}, {130, 257}, {261, 133}};
    CGradation curve; // falls and rises, so every byte of the table matters
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, (i * 11 + 37) & 0xFF);
    curve.Changed();
    const detail::ToneTable toned = detail::BuildToneTable(&curve), none;
    ASSERT_TRUE(toned.active);

    std::vector<detail::TurnLoop> offered;
    for (const detail::TurnLoop loop : kLoops)
        if (loop != detail::TurnLoop::Plain && detail::TurnLoopOffered(loop))
            offered.push_back(loop);
    if (offered.empty())
        GTEST_SKIP() << "this processor offers only the plain loop";

    const auto turned = [](detail::TurnLoop loop, const std::vector<uint32_t>& from, int w, int h, int angle,
                           const detail::ToneTable& tone, bool inPlace) {
        const LoopChoice choice(loop);
        std::vector<uint32_t> to = from;
        if (inPlace)
            detail::TurnPixels(to.data(), to.data(), w, h, angle, tone);
        else
            detail::TurnPixels(from.data(), to.data(), w, h, angle, tone);
        return to;
    };
    for (const Size& size : sizes) {
        std::vector<uint32_t> from(size_t(size.w) * size_t(size.h));
        for (size_t i = 0; i < from.size(); ++i)
            from[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 7);
        for (const int angle : {0, 90, 180, 270}) {
            for (const detail::ToneTable* tone : {&none, &toned}) {
                for (const bool inPlace : {false, true}) {
                    if (inPlace && IsQuarter(angle))
                        continue;
                    const std::vector<uint32_t> plain =
                        turned(detail::TurnLoop::Plain, from, size.w, size.h, angle, *tone, inPlace);
                    for (const detail::TurnLoop loop : offered) {
                        SCOPED_TRACE(testing::Message()
                                     << "loop " << int(loop) << ", " << size.w << " x " << size.h
                                     << ", angle " << angle << (tone->active ? ", curve" : "")
                                     << (inPlace ? ", in place" : ""));
                        const std::vector<uint32_t> vector =
                            turned(loop, from, size.w, size.h, angle, *tone, inPlace);
                        for (size_t i = 0; i < plain.size(); ++i)
                            ASSERT_EQ(vector[i], plain[i]) << "at index " << i;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- TurnArea

TEST(Turn90, TurnAreaTurnsAPictureBoxInPlaceAndSwapsItsSize)
{
    const CGradation curve = Brighter();
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(t.angle);
        forms::PictureBox box;
        box.Move(4, 6, 3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                SetPixel(box.hDC(), x, y, kPicture[y][x]);
        TurnArea(box, t.angle, &curve, 0, 0, 0, 0);
        const Grid expected = Toned(t.expected, &curve);
        EXPECT_EQ(box.Left(), 4);
        EXPECT_EQ(box.Top(), 6);
        ASSERT_EQ(box.ScaleWidth(), int(expected[0].size()));
        ASSERT_EQ(box.ScaleHeight(), int(expected.size()));
        for (size_t y = 0; y < expected.size(); ++y)
            for (size_t x = 0; x < expected[y].size(); ++x)
                EXPECT_EQ(GetPixel(box.hDC(), int(x), int(y)), expected[y][x]) << x << ", " << y;
    }
}

TEST(Turn90, TurnAreaOnAWideBoxAndOnPartOfIt)
{
    forms::PictureBox box;
    box.Move(0, 0, 200, 100);
    box.SetBackColor(kWhite);
    SetPixel(box.hDC(), 0, 0, kRed);
    TurnArea(box, 90, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(box.Width(), 100);
    EXPECT_EQ(box.Height(), 200);
    EXPECT_EQ(GetPixel(box.hDC(), 99, 0), kRed) << "the top-left pixel lands at the top right";

    // A part of it upside down, in place: the rest stays.
    SetPixel(box.hDC(), 10, 20, kBlue);
    TurnArea(box, 180, nullptr, 10, 20, 30, 40);
    EXPECT_EQ(GetPixel(box.hDC(), 39, 59), kBlue);
    EXPECT_EQ(GetPixel(box.hDC(), 10, 20), kWhite);
    EXPECT_EQ(GetPixel(box.hDC(), 99, 0), kRed);
    EXPECT_EQ(box.Width(), 100);
}

TEST(Turn90, TurnAreaWithAngleZero)
{
    // Without a curve the target is not even read.
    CountingTarget idle(3, 2);
    TurnArea(idle, 0, nullptr, 0, 0, 0, 0);
    const CGradation unset;
    TurnArea(idle, 0, &unset, 0, 0, 0, 0);
    EXPECT_EQ(idle.hdcCalls, 0);
    EXPECT_EQ(idle.refreshes, 0);

    // With a set curve the colours are mapped in place; nothing moves.
    const CGradation curve = Brighter();
    CountingTarget target(3, 2);
    target.surface.Put(kPicture);
    TurnArea(target, 0, &curve, 0, 0, 0, 0);
    EXPECT_EQ(target.moves, 0);
    EXPECT_EQ(target.clears, 0);
    EXPECT_EQ(target.refreshes, 1);
    EXPECT_EQ(target.surface.At(1, 1), Toned(E, &curve));
    EXPECT_EQ(target.surface.At(2, 1), RGB(20, 255, 255));
}

TEST(Turn90, TurnAreaMovesClearsAndRefreshesTheTarget)
{
    CountingTarget target(5, 3);
    target.width = 9; // the control's outer size (a frame around the picture)
    target.height = 7;
    target.surface.Put({{kRed, kWhite, kWhite, kWhite, kWhite}});
    TurnArea(target, 270, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(target.moves, 1);
    EXPECT_EQ(target.left, 7);
    EXPECT_EQ(target.top, 9);
    EXPECT_EQ(target.width, 7);
    EXPECT_EQ(target.height, 9);
    EXPECT_EQ(target.clears, 1);
    EXPECT_EQ(target.refreshes, 1);
    // The 5 x 3 picture turned anticlockwise is 3 x 5 at (0, 0): red at the bottom left.
    EXPECT_EQ(target.surface.At(0, 4), kRed);
    EXPECT_EQ(target.surface.At(0, 0), kWhite);
}

TEST(Turn90, TurnAreaIgnoresBadRectangles)
{
    struct Case {
        const char* name;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"negative width", 0, 0, -3, 2},
        {"negative height", 0, 0, 3, -1},
        {"too large", 0, 0, 40000, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingTarget target(3, 2);
        target.surface.Put(kPicture);
        TurnArea(target, 90, nullptr, c.x, c.y, c.w, c.h);
        EXPECT_EQ(target.moves, 0);
        EXPECT_EQ(target.refreshes, 0);
        EXPECT_EQ(target.surface.At(0, 0), A);
    }
    // A rectangle partly off the surface turns what is there; nothing outside is touched.
    CountingTarget target(3, 2);
    target.surface.Put(kPicture);
    TurnArea(target, 180, nullptr, 1, 1, 3, 2);
    EXPECT_EQ(target.surface.At(0, 0), A);
    EXPECT_EQ(target.surface.At(2, 0), C);
    EXPECT_EQ(target.surface.At(1, 1), RGB(0, 0, 0)) << "from outside the surface";
}

// ---------------------------------------------------------------- StretchTurnBlt

TEST(Turn90, StretchTurnBltScalesBeforeTurning)
{
    // 4 x 2, left half red, right half blue, halved to 2 x 1 and turned: 1 x 2, red on top.
    Surface src(4, 2);
    src.Put({{kRed, kRed, kBlue, kBlue}, {kRed, kRed, kBlue, kBlue}});
    Surface dest(4, 4);
    EXPECT_EQ(StretchTurnBlt(src.dc, 90, nullptr, 0, 0, 4, 2, dest.dc, 1, 1, 2, 1), 0);
    EXPECT_EQ(dest.At(1, 1), kRed);
    EXPECT_EQ(dest.At(1, 2), kBlue);
    EXPECT_EQ(dest.At(2, 1), kWhite);
    EXPECT_EQ(dest.At(1, 3), kWhite);
    // Enlarged twice and turned upside down.
    Surface big(8, 4);
    EXPECT_EQ(StretchTurnBlt(src.dc, 180, nullptr, 0, 0, 4, 2, big.dc, 0, 0, 8, 4), 0);
    EXPECT_EQ(big.At(0, 0), kBlue);
    EXPECT_EQ(big.At(7, 3), kRed);
}

TEST(Turn90, DeviceStatusTestsTheDepthBeforeThePalette)
{
    struct Case {
        int32_t bits, planes, caps, status;
    };
    const Case cases[] = {
        {32, 1, 0, 0}, {24, 1, 0, 0},           {16, 1, 0, 0},
        {8, 4, 0, 0}, // planes x bits
        {8, 1, 0, -2}, {8, 1, RC_PALETTE, -2},  {1, 1, 0, -2},
        {0, 0, 0, -2}, {32, 1, RC_PALETTE, -3}, {16, 1, RC_PALETTE | RC_BITBLT, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::DeviceStatus(c.bits, c.planes, c.caps), c.status)
            << c.bits << " bits, " << c.planes << " planes, caps " << c.caps;
}

TEST(Turn90, StretchTurnBltStatuses)
{
    Surface src(3, 2);
    src.Put(kPicture);
    struct Case {
        const char* name;
        HDC source;
        int sw, sh, dw, dh;
        int32_t status;
    };
    const Case cases[] = {
        {"done", src.dc, 3, 2, 3, 2, 0},
        {"done, scaled", src.dc, 3, 2, 6, 1, 0},
        {"no destination size", src.dc, 3, 2, 0, 2, -1},
        {"negative destination size", src.dc, 3, 2, 3, -2, -1},
        {"no source size", src.dc, 0, 2, 3, 2, -1},
        {"negative source size", src.dc, 3, -2, 3, 2, -1},
        {"oversized", src.dc, 3, 2, 40000, 40000, -1},
        {"no source device", nullptr, 3, 2, 3, 2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dest(8, 8);
        EXPECT_EQ(StretchTurnBlt(c.source, 90, nullptr, 0, 0, c.sw, c.sh, dest.dc, 0, 0, c.dw, c.dh),
                  c.status);
        if (c.status != 0) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(dest.At(x, y), kWhite) << "nothing drawn";
        }
    }
    // A source rectangle off its surface reads black and stays within the destination.
    Surface dest(8, 8);
    EXPECT_EQ(StretchTurnBlt(src.dc, 270, nullptr, 100, 100, 3, 2, dest.dc, 6, 6, 3, 2), 0);
    EXPECT_EQ(dest.At(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(dest.At(5, 5), kWhite);
}

TEST(Turn90, ALargePictureTurnedInBandsSideBySideComesOutAsTurnedWhole)
{
    // Bands split columns (quarter turns), pairs of rows (half turns, also in
    // place, with a middle row) or rows; odd sizes leave a short last band.
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{33, 1001}, {1001, 33}, {517, 263}, {40, 17}};
    CGradation curve;
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, (i * 7 + 101) & 0xFF);
    curve.Changed();
    const detail::ToneTable toned = detail::BuildToneTable(&curve), none;

    const auto turned = [](const std::vector<uint32_t>& from, int w, int h, int angle,
                           const detail::ToneTable& tone, bool inPlace, int bands) {
        std::vector<uint32_t> to = from;
        const int rw = IsQuarter(angle) ? h : w;
        const uint32_t* source = inPlace ? to.data() : from.data();
        detail::TurnRowsInBands(source, w, to.data(), rw, w, h, angle, tone, bands);
        return to;
    };
    for (const detail::TurnLoop loop : kLoops) {
        if (!detail::TurnLoopOffered(loop))
            continue;
        const LoopChoice choice(loop);
        for (const Size& size : sizes) {
            std::vector<uint32_t> from(size_t(size.w) * size_t(size.h));
            for (size_t i = 0; i < from.size(); ++i)
                from[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 9);
            for (const int angle : {0, 90, 180, 270}) {
                for (const detail::ToneTable* tone : {&none, &toned}) {
                    for (const bool inPlace : {false, true}) {
                        if (inPlace && IsQuarter(angle))
                            continue;
                        const std::vector<uint32_t> whole =
                            turned(from, size.w, size.h, angle, *tone, inPlace, 1);
                        for (const int bands : {2, 3, 8}) {
                            SCOPED_TRACE(testing::Message()
                                         << "loop " << int(loop) << ", " << size.w << " x " << size.h << ", angle "
                                         << angle << (tone->active ? ", curve" : "")
                                         << (inPlace ? ", in place" : "") << ", " << bands << " bands");
                            ASSERT_EQ(turned(from, size.w, size.h, angle, *tone, inPlace, bands), whole);
                        }
                    }
                }
            }
        }
    }
}
