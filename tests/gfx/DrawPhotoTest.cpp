// Drawing photos: the fitted and centred box for each turn, cut and box,
// where every pixel goes for each quarter turn with and without the tone
// curve, the turned cut frame, the statuses and input that fits nothing.
#include "gfx/modAlsoInViewerDrawPhoto.h"

#include "MixBltFixture.h"
#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"

#include <QElapsedTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace gdi;
using modAlsoInViewer::DrawPhoto;

namespace {

// Drawn takes every pixel of another colour as drawn, so no colour a photo or a tone curve yields
// in these tests may equal this one.
constexpr COLORREF kBack = RGB(0, 0, 120);
// Through Inverting this becomes (55, 155, 205), which differs from both the plain photo and the
// background. One centre pixel therefore tells whether the curve was applied.
constexpr COLORREF kPhoto = RGB(200, 100, 50);

// A photo surface of w x h in one colour.
struct Photo {
    COffScreenDC dc;
    Photo(int w, int h, COLORREF c = kPhoto)
    {
        dc.Create(nullptr, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc.hdc(), x, y, c);
    }
};

// The default value is the zero rectangle that Drawn returns for an untouched surface, so
// comparing with Rect{} asserts that nothing was drawn.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};
// Lets GoogleTest print both rectangles readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

// The smallest rectangle holding every pixel that is no longer background.
Rect Drawn(const mixtest::Surface& s)
{
    // The minima start above and the maxima below any real coordinate, so the first drawn pixel
    // replaces all four. If maxX is still -1 after the loops, no pixel was drawn.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != kBack) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // The maxima are inclusive, hence the + 1: a single drawn pixel at (4, 3) gives (4, 3, 1 x 1).
    // Holes inside the rectangle do not show here, which is why the tests also look at single
    // pixels.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

CGradation Inverting()
{
    CGradation curve;
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, 255 - i);
    return curve;
}

// One row of kFits. The expected rectangle is used twice: its size against the returned w and h,
// and the whole of it against the pixels found by Drawn.
struct FitCase {
    const char* name;
    int left, right, top, bottom; // cut margins
    int arc;
    bool enlarge;
    Rect box;
    Rect expected;
    // Comes last and has a default, so rows without a tone curve can leave it out.
    bool curve = false;
};

// A 100 x 50 photo.
const FitCase kFits[] = {
    {"natural size", 0, 0, 0, 0, 0, false, {0, 0, 200, 200}, {50, 75, 100, 50}},
    {"enlarged", 0, 0, 0, 0, 0, true, {0, 0, 200, 200}, {0, 50, 200, 100}},
    {"on its side", 0, 0, 0, 0, 90, false, {0, 0, 200, 200}, {75, 50, 50, 100}},
    {"on its side, enlarged", 0, 0, 0, 0, 90, true, {0, 0, 200, 200}, {50, 0, 100, 200}},
    {"on the other side", 0, 0, 0, 0, 270, false, {0, 0, 200, 200}, {75, 50, 50, 100}},
    {"upside down, enlarged", 0, 0, 0, 0, 180, true, {0, 0, 200, 200}, {0, 50, 200, 100}},
    {"with a tone curve", 0, 0, 0, 0, 0, true, {0, 0, 200, 200}, {0, 50, 200, 100}, true},
    {"on its side with a tone curve", 0, 0, 0, 0, 270, true, {0, 0, 200, 200}, {50, 0, 100, 200}, true},
    // Cut to 60 x 40; 200 / 1.5 = 133.3; the half of 66.5 rounds to even.
    {"cut", 10, 30, 5, 5, 0, true, {0, 0, 200, 200}, {0, 34, 200, 133}},
    {"cut, on its side", 10, 30, 5, 5, 90, true, {0, 0, 200, 200}, {34, 0, 133, 200}},
    {"cut, on its side in a wide box", 10, 30, 5, 5, 90, true, {0, 0, 300, 100}, {116, 0, 67, 100}},
    {"on its side in a tall box", 0, 0, 0, 0, 90, true, {0, 0, 100, 300}, {0, 50, 100, 200}},
    {"cuts leaving no row are dropped", 0, 0, 30, 20, 0, false, {0, 0, 200, 200}, {50, 75, 100, 50}},
    {"cuts leaving no column are dropped", 60, 40, 10, 10, 0, false, {0, 0, 200, 200}, {50, 85, 100, 30}},
    {"box away from the corner", 0, 0, 0, 0, 0, true, {10, 20, 300, 100}, {60, 20, 200, 100}},
    {"another angle is drawn unturned", 0, 0, 0, 0, 45, true, {0, 0, 200, 200}, {0, 50, 200, 100}},
    {"centre half pixel rounds down to even", 0, 0, 0, 0, 0, false, {0, 0, 101, 200}, {0, 75, 100, 50}},
    {"centre half pixel rounds up to even", 0, 0, 0, 0, 0, false, {0, 0, 103, 200}, {2, 75, 100, 50}},
    {"natural size needs room", 0, 0, 0, 0, 0, false, {0, 0, 100, 200}, {0, 75, 100, 50}},
    {"on its side, natural size needs room", 0, 0, 0, 0, 90, false, {0, 0, 200, 100}, {75, 0, 50, 100}},
};

// The size is rounded first and the rounded size is centred, with halves going to the even number.
// Cut to 60 x 40 in a 200 x 200 box, the height is 40 * 200 / 60 = 133.3, so 133, and the top is
// (200 - 133) / 2 = 33.5, so 34. On its side in the 300 x 100 box the width is 66.7, so 67, and
// the left is 233 / 2 = 116.5, so 116. Margins are dropped for each direction on its own: 60 + 40
// uses up the width of 100, yet 10 + 10 still cuts the height to 30.
TEST(DrawPhoto, FitsTheCutTurnedPhotoIntoTheBoxCentred)
{
    const Photo photo(100, 50);
    const CGradation curve = Inverting();
    for (const FitCase& c : kFits) {
        SCOPED_TRACE(c.name);
        // Larger than every box in kFits (the furthest right ends at 10 + 300 = 310), so pixels
        // that stray outside a box still land on the surface and widen what Drawn finds.
        mixtest::Surface dest(320, 320, kBack);
        // No expected size is negative, so values that were never written cannot pass for a
        // result.
        int32_t w = -7, h = -7;
        EXPECT_EQ(DrawPhoto(photo.dc, dest.dc, c.box.x, c.box.y, c.box.w, c.box.h, c.left, c.right, c.top,
                            c.bottom, c.arc, c.curve ? &curve : nullptr, 0.0f, c.enlarge, w, h),
                  0);
        EXPECT_EQ(w, c.expected.w);
        EXPECT_EQ(h, c.expected.h);
        EXPECT_EQ(Drawn(dest), c.expected);
        const COLORREF centre = dest.At(c.expected.x + c.expected.w / 2, c.expected.y + c.expected.h / 2);
        EXPECT_EQ(centre, c.curve ? RGB(55, 155, 205) : kPhoto);
    }
}

// ---------------------------------------------------------------- pixels

using Grid = std::vector<std::vector<COLORREF>>; // rows top-down

// Eight different colours, each with three different channel values, so a swapped or mirrored
// pixel shows as well as swapped colour channels.
const COLORREF A = RGB(10, 20, 30), B = RGB(40, 50, 60), C = RGB(70, 80, 90), D = RGB(100, 110, 120),
               E = RGB(130, 140, 150), F = RGB(160, 170, 180), G = RGB(190, 200, 210), H = RGB(220, 230, 240);

// What the Inverting curve must make of a colour, worked out here without CGradation so that the
// expected value does not depend on the code under test.
COLORREF Inverted(COLORREF c)
{
    return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

// The grid also carries the expected size: its number of rows is the height and the length of its
// first row the width. A quarter turn makes 2 x 4 out of 4 x 2.
struct TurnCase {
    int arc;
    Grid expected;
};

// The photo   A B C D
//             E F G H   turned clockwise on screen.
const TurnCase kTurns[] = {
    {0, {{A, B, C, D}, {E, F, G, H}}},
    {90, {{E, A}, {F, B}, {G, C}, {H, D}}},
    {180, {{H, G, F, E}, {D, C, B, A}}},
    {270, {{D, H}, {C, G}, {B, F}, {A, E}}},
};

// The 4 x 2 photo A B C D over E F G H.
void MakeGridPhoto(COffScreenDC& photo)
{
    photo.Create(nullptr, 4, 2);
    const Grid source = {{A, B, C, D}, {E, F, G, H}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(photo.hdc(), x, y, source[size_t(y)][size_t(x)]);
}

// With enlarge off each photo pixel lands on exactly one target pixel, so colours can be compared
// exactly and no scaling blurs them.
TEST(DrawPhoto, TurnsEveryPixelAndAppliesTheToneCurve)
{
    COffScreenDC photo;
    MakeGridPhoto(photo);
    const CGradation curve = Inverting();
    for (const TurnCase& t : kTurns) {
        for (const bool withCurve : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.arc << (withCurve ? " with the curve" : ""));
            mixtest::Surface dest(16, 16, kBack);
            int32_t w = 0, h = 0;
            ASSERT_EQ(DrawPhoto(photo, dest.dc, 3, 3, 10, 10, 0, 0, 0, 0, t.arc, withCurve ? &curve : nullptr,
                                0.0f, false, w, h),
                      0);
            // Both come from the grid and not from w and h, so a wrong returned size stops the
            // case before any pixel is compared.
            const int ew = int(t.expected[0].size()), eh = int(t.expected.size());
            ASSERT_EQ(w, ew);
            ASSERT_EQ(h, eh);
            // Centred in the 10 x 10 box at (3, 3).
            const int x0 = 3 + (10 - ew) / 2, y0 = 3 + (10 - eh) / 2;
            // The parentheses around Rect{...} are needed: the preprocessor would otherwise take
            // the commas inside the braces as separators of macro arguments.
            EXPECT_EQ(Drawn(dest), (Rect{x0, y0, ew, eh}));
            for (int y = 0; y < eh; ++y)
                for (int x = 0; x < ew; ++x) {
                    const COLORREF want = t.expected[size_t(y)][size_t(x)];
                    EXPECT_EQ(dest.At(x0 + x, y0 + y), withCurve ? Inverted(want) : want) << x << "," << y;
                }
        }
    }
}

// The margins belong to the unturned photo. If they were applied after the turn, left 1 and right
// 1 would use up both columns of the 2 x 4 picture.
TEST(DrawPhoto, CutMarginsChooseThePartBeforeTheTurn)
{
    COffScreenDC photo;
    MakeGridPhoto(photo);
    // Left 1, right 1, top 0, bottom 1 leaves B C; turned by 90 it stands B over C.
    mixtest::Surface dest(8, 8, kBack);
    int32_t w = 0, h = 0;
    ASSERT_EQ(DrawPhoto(photo, dest.dc, 0, 0, 8, 8, 1, 1, 0, 1, 90, nullptr, 0.0f, false, w, h), 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    // The 1 x 2 result is centred in 8 x 8: (8 - 1) / 2 = 3.5 rounds to the even 4, and (8 - 2) /
    // 2 = 3.
    EXPECT_EQ(Drawn(dest), (Rect{4, 3, 1, 2}));
    EXPECT_EQ(dest.At(4, 3), B);
    EXPECT_EQ(dest.At(4, 4), C);
}

// The 0.05f passed below is the angle of the cut frame, separate from the quarter turn in arc. The
// fitted size depends on the margins and arc but not on this angle.
TEST(DrawPhoto, TurnedCutFrameFillsTheFittedBox)
{
    const Photo photo(100, 50);
    // A constant curve gives 77 in each channel whatever photo pixel is read, so the centre can be
    // checked without knowing where the turned frame takes it from.
    CGradation flat; // every value 77
    for (int i = 0; i < 256; ++i)
        flat.SetValue(i, 77);
    struct Case {
        int arc;
        bool curve;
        Rect expected;
    };
    const Case cases[] = {
        {0, false, {0, 50, 200, 100}},
        {90, false, {50, 0, 100, 200}},
        {180, true, {0, 50, 200, 100}},
        {270, true, {50, 0, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        mixtest::Surface dest(200, 200, kBack);
        int32_t w = 0, h = 0;
        ASSERT_EQ(DrawPhoto(photo.dc, dest.dc, 0, 0, 200, 200, 5, 5, 5, 5, c.arc, c.curve ? &flat : nullptr,
                            0.05f, true, w, h),
                  0);
        // Cut to 90 x 40.
        const Rect fit = c.arc == 0 || c.arc == 180 ? Rect{0, 56, 200, 89} : Rect{56, 0, 89, 200};
        // The 90 x 40 cut enlarged to a width of 200 is 40 * 200 / 90 = 88.9, so 89 high, and its
        // top is (200 - 89) / 2 = 55.5, so 56. On its side the two directions change places.
        EXPECT_EQ(w, fit.w);
        EXPECT_EQ(h, fit.h);
        const COLORREF centre = dest.At(fit.x + fit.w / 2, fit.y + fit.h / 2);
        EXPECT_EQ(centre, c.curve ? RGB(77, 77, 77) : kPhoto);
        // Nothing outside the fitted box.
        const Rect drawn = Drawn(dest);
        // These are limits and not an equality: the drawn part may not pass any edge of the fitted
        // box, but it may end short of one.
        EXPECT_GE(drawn.x, fit.x);
        EXPECT_GE(drawn.y, fit.y);
        EXPECT_LE(drawn.x + drawn.w, fit.x + fit.w);
        EXPECT_LE(drawn.y + drawn.h, fit.y + fit.h);
    }
}

TEST(DrawPhoto, ReadingTheCutPartInPlaceGivesThePixelsOfTheWholePhoto)
{
    // A busy 90 x 60 picture; the cut part and the part under a turned frame
    // are read where they lie. The result must equal the same copies made
    // from the whole photo.
    COffScreenDC photo;
    photo.Create(nullptr, 90, 60);
    // Red grows by 2 for each column and green by 4 for each row, neither wrapping within 90 x 60,
    // so no two pixels are alike and reading from a shifted place changes the result.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            SetPixel(photo.hdc(), x, y, RGB(x * 2, y * 4, (x * y) % 256));
    const CGradation curve = Inverting();
    // The cut part is 90 - 7 - 11 = 72 wide and 60 - 5 - 9 = 46 high.
    const int l = 7, r = 11, t = 5, b = 9, cw = 90 - l - r, ch = 60 - t - b;
    for (const int arc : {0, 90}) {
        SCOPED_TRACE(arc);
        mixtest::Surface drawn(100, 100, kBack), expected(100, 100, kBack);
        int32_t w = 0, h = 0;
        ASSERT_EQ(DrawPhoto(photo, drawn.dc, 0, 0, 100, 100, l, r, t, b, arc, &curve, 0.0f, true, w, h), 0);
        // Plain integer division is enough here. The fitted size is 100 x 64, or 64 x 100 when
        // turned, so the margins are 36 and 0 and no half pixel has to be rounded.
        const int x0 = (100 - w) / 2, y0 = (100 - h) / 2;
        // The target size is given for the picture before its turn, so w and h change places for
        // 90: the 72 pixel side of the cut is stretched to 100 in both cases.
        ASSERT_EQ(modTurn90::StretchTurnBlt(photo.hdc(), arc, &curve, l, t, cw, ch, expected.dc, x0, y0,
                                            arc == 90 ? h : w, arc == 90 ? w : h),
                  0);
        // Compares the background around the picture too. ASSERT ends the test at the first
        // difference instead of reporting up to 10000 of them.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
    }
    // The turned cut frame with every quarter turn: the frame's corners for
    // the top left, top right and bottom left of the box, mapped from the
    // whole photo.
    const float angle = 0.1f;
    // The frame turns about the middle of the cut part: 7 + 36 = 43 across and 5 + 23 = 28 down.
    const int cx = l + cw / 2, cy = t + ch / 2;
    gdi::POINT p1, p2, p3;
    modAlsoInViewer::RotatePoint(angle, cx, cy, l, t, p1.x, p1.y);
    modAlsoInViewer::RotatePoint(angle, cx, cy, l + cw, t, p2.x, p2.y);
    modAlsoInViewer::RotatePoint(angle, cx, cy, l, t + ch, p3.x, p3.y);
    // The bottom right corner follows from the other three, as the frame is a parallelogram.
    // Unturned it would be (79 + 7 - 7, 5 + 51 - 5) = (79, 51). The quarter turns need it because
    // it then becomes one of the three corners handed over.
    const gdi::POINT p4{p2.x + p3.x - p1.x, p2.y + p3.y - p1.y};
    struct Turn {
        int arc;
        gdi::POINT topLeft, topRight, bottomLeft;
    };
    // Each row names the frame corners that end up at the top left, top right and bottom left of
    // the box. Turned clockwise by 90, the old bottom left p3 comes to the top left, p1 to the top
    // right and p4 to the bottom left, just as E, A and H do in kTurns.
    const Turn turns[] = {{0, p1, p2, p3}, {90, p3, p1, p4}, {180, p4, p3, p2}, {270, p2, p4, p1}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << "turned cut frame, arc " << turn.arc);
        mixtest::Surface drawn(100, 100, kBack), expected(100, 100, kBack);
        int32_t w = 0, h = 0;
        ASSERT_EQ(
            DrawPhoto(photo, drawn.dc, 0, 0, 100, 100, l, r, t, b, turn.arc, nullptr, angle, true, w, h), 0);
        const int x0 = (100 - w) / 2, y0 = (100 - h) / 2;
        // Takes the whole photo's size of 90 x 60, since the corners are measured in the whole
        // photo. Success is 1 here, whereas DrawPhoto and StretchTurnBlt report 0.
        ASSERT_EQ(modMixBlt::ParallelogramToRectBlt(expected.dc, x0, y0, w, h, photo.hdc(), turn.topLeft.x,
                                                    turn.topLeft.y, turn.topRight.x, turn.topRight.y,
                                                    turn.bottomLeft.x, turn.bottomLeft.y, 90, 60,
                                                    turn.arc == 90 || turn.arc == 270),
                  1);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
        // The whole fitted box is photo: no wedge of the background is left.
        for (int y = y0 + 1; y < y0 + h - 1; ++y)
            for (int x = x0 + 1; x < x0 + w - 1; ++x)
                ASSERT_NE(drawn.At(x, y), kBack) << x << "," << y;
    }
}

// ---------------------------------------------------------------- statuses and bad input

TEST(DrawPhoto, SourcesWithoutPixelsFail)
{
    mixtest::Surface dest(50, 50, kBack);
    // Recognisable start values, so the checks after the failing call can tell that neither was
    // written.
    int32_t w = 1234, h = 4321;
    // Create is never called on it, so there is no surface to read from, and DrawPhoto answers -1.
    const COffScreenDC never;
    EXPECT_EQ(DrawPhoto(never, dest.dc, 0, 0, 50, 50, 0, 0, 0, 0, 0, nullptr, 0.0f, true, w, h), -1);
    EXPECT_EQ(w, 1234) << "a failure keeps the out values";
    EXPECT_EQ(h, 4321);
    EXPECT_EQ(Drawn(dest), Rect{});

    // A picture that failed to load is a 1 x 1 surface: drawn like any other.
    COffScreenDC failed;
    // Made 10 x 10 first, so the width of 1 checked below must come from the failed load and not
    // from a fresh object.
    failed.Create(nullptr, 10, 10);
    failed.LoadPicture(AnyForm(), QStringLiteral("/nonexistent/photo.jpg"));
    ASSERT_EQ(failed.ScaleWidth(), 1);
    for (const int arc : {0, 90, 180, 270}) {
        EXPECT_EQ(DrawPhoto(failed, dest.dc, 0, 0, 50, 50, 0, 0, 0, 0, arc, nullptr, 0.0f, false, w, h), 0);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        // Margins of 3 + 3 exceed the single pixel and are dropped in both directions, so the
        // whole 1 x 1 picture is enlarged to fill the box.
        EXPECT_EQ(DrawPhoto(failed, dest.dc, 0, 0, 50, 50, 3, 3, 3, 3, arc, nullptr, 0.0f, true, w, h), 0);
        EXPECT_EQ(w, 50);
        EXPECT_EQ(h, 50);
    }
}

// Each box is tried with and without a quarter turn and a turned cut frame. At the ends of the
// number range, adding the box size of 200 to its position no longer fits into 32 bits.
TEST(DrawPhoto, BoxesWithoutAreaOrOutsideTheDestinationDrawNothing)
{
    const Photo photo(100, 50);
    const CGradation curve = Inverting();
    struct Case {
        const char* name;
        Rect box;
    };
    const Case cases[] = {
        {"no width", {10, 10, 0, 30}},
        {"no height", {10, 10, 30, 0}},
        {"negative size", {10, 10, -30, -30}},
        {"far right", {5000, 10, 200, 200}},
        {"far up and left", {-5000, -5000, 200, 200}},
        {"at the end of the number range", {INT32_MAX, INT32_MAX, 200, 200}},
        {"from the start of the number range", {INT32_MIN, INT32_MIN, 200, 200}},
    };
    for (const Case& c : cases) {
        for (const int arc : {0, 90, 180}) {
            for (const float cutArc : {0.0f, 0.1f}) {
                SCOPED_TRACE(testing::Message() << c.name << ", arc " << arc << ", cut arc " << cutArc);
                mixtest::Surface dest(60, 60, kBack);
                int32_t w = 1234, h = 1234;
                const int32_t status = DrawPhoto(photo.dc, dest.dc, c.box.x, c.box.y, c.box.w, c.box.h, 0, 0,
                                                 0, 0, arc, &curve, cutArc, true, w, h);
                // For a box that has an area but lies off the surface either status is accepted;
                // what counts is that no pixel changes.
                EXPECT_TRUE(status == 0 || status == -1) << status;
                // A box without area is a success with nothing to draw: status 0 and both sizes
                // set to 0, unlike a failure, which leaves them alone. The negative size counts as
                // no area.
                if (c.box.w < 1 || c.box.h < 1) {
                    EXPECT_EQ(status, 0);
                    EXPECT_EQ(w, 0);
                    EXPECT_EQ(h, 0);
                }
                EXPECT_EQ(Drawn(dest), Rect{});
            }
        }
    }
}

TEST(DrawPhoto, ImpossibleSizesAndAnglesFailWithoutDrawing)
{
    const Photo photo(100, 50);
    mixtest::Surface dest(60, 60, kBack);
    int32_t w = 1234, h = 4321;
    // Checked against 5000 ms at the end, so the test also fails if an impossible size is turned
    // down only after long work.
    QElapsedTimer timer;
    timer.start();
    // A turned picture larger than any surface cannot be made.
    EXPECT_EQ(DrawPhoto(photo.dc, dest.dc, 0, 0, 100000, 100000, 0, 0, 0, 0, 90, nullptr, 0.0f, true, w, h),
              -1);
    EXPECT_EQ(w, 1234);
    // Cut margins that reach outside the number range of a size.
    EXPECT_EQ(
        DrawPhoto(photo.dc, dest.dc, 0, 0, 60, 60, INT32_MIN, INT32_MIN, 0, 0, 0, nullptr, 0.0f, true, w, h),
        -1);
    // Two margins of INT32_MIN would widen the cut to 100 + 2 * 2147483648 = 4294967396 pixels,
    // more than an int32_t can hold.
    EXPECT_EQ(w, 1234);
    // A cut frame turned by no number has no corners.
    EXPECT_EQ(DrawPhoto(photo.dc, dest.dc, 0, 0, 60, 60, 0, 0, 0, 0, 0, nullptr,
                        std::numeric_limits<float>::quiet_NaN(), true, w, h),
              -1);
    EXPECT_EQ(w, 1234);
    EXPECT_EQ(h, 4321);
    // All three failing calls drew to the same surface, so this one check covers them together. It
    // has to stand before the next call, which does draw.
    EXPECT_EQ(Drawn(dest), Rect{});
    // Huge margins on both sides are dropped; the whole photo is drawn.
    EXPECT_EQ(DrawPhoto(photo.dc, dest.dc, 0, 0, 60, 60, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0,
                        nullptr, 0.0f, true, w, h),
              0);
    // The photo of 100 x 50 fitted to a width of 60 is 50 * 60 / 100 = 30 high.
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 30);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(DrawPhoto, AVeryThinPhotoStillGetsALine)
{
    const Photo photo(1000, 1);
    mixtest::Surface dest(100, 100, kBack);
    int32_t w = 0, h = 0;
    ASSERT_EQ(DrawPhoto(photo.dc, dest.dc, 0, 0, 100, 100, 0, 0, 0, 0, 0, nullptr, 0.0f, true, w, h), 0);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 1) << "100 / 1000 rounds to 0";
    // The height is raised to 1, and (100 - 1) / 2 = 49.5 rounds to the even 50, so the line lies
    // in row 50.
    EXPECT_EQ(dest.At(50, 50), kPhoto);
}

} // namespace
