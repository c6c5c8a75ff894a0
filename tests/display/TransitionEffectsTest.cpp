// The transition effects frame by frame: how many frames each plays and how
// long, that the last frame is the new picture to the pixel, and where the
// old and the new picture lie at chosen frames. The pictures tell by their
// pixels where each pixel came from (red x, green y, blue the picture), so a
// spot shows which picture it belongs to and which of its pixels it is.
#include "DisplayFixture.h"

#include "display/Transitions.h"
#include "platform/sys/Clock.h"
#include "support/Snapshot.h"

#include <cstdlib>

using namespace displaytest;
using gdi::COLORREF;
using gdi::RGB;

namespace {

constexpr int kOld = 60, kNew = 180;

struct Played {
    std::vector<QImage> frames; // the surface at each shown frame
    QImage last;                // the surface after the run
    double seconds = 0;         // on the virtual clock
};

// Plays transition `number` on the host's view from `from` to `to`: forward
// through the transition preview, backward as the show plays it.
Played Play(Host& host, int32_t number, bool backward, const QImage& from, const QImage& to,
            double secondsPerRead = 0.0005)
{
    QzKoViewer& v = host.viewer;
    const int W = v.ViewWidth(), H = v.ViewHeight();
    Played p;
    sys::VirtualClock clock(1000.0, secondsPerRead);
    v.FrameShown = nullptr;
    v.AnimationDemo(0); // the new picture goes into picFile1 from now on
    PutImage(v.PrevPic(), from);
    PutImage(v.NextPic(), to);
    v.FrameShown = [&](int32_t) { p.frames.push_back(ScreenImage(v)); };
    const double start = clock.Now();
    if (backward) {
        gdi::BitBlt(v.hdc(), 0, 0, W, H, v.PrevPic().hDC(), 0, 0, gdi::SRCCOPY);
        v.AnimateIt(number, true);
    } else {
        v.AnimationDemo(number);
    }
    p.seconds = clock.Now() - start;
    p.last = ScreenImage(v);
    v.FrameShown = nullptr;
    return p;
}

COLORREF At(const QImage& frame, int x, int y)
{
    return gdi::PixelToColor(frame.pixel(x, y));
}

struct Timing {
    int32_t number;
    int frames;
    int ms;
};

// The transitions that end with a copy of the new picture after their last frame.
bool EndsWithACopy(int32_t number)
{
    return number == 17 || (number >= 25 && number <= 28) || number >= 30;
}
const Timing kTimings[] = {
    {1, 52, 13},  {3, 50, 9},   {4, 50, 9},   {5, 50, 9},   {6, 50, 9},   {7, 50, 9},   {8, 50, 9},
    {9, 50, 9},   {10, 50, 9},  {11, 50, 9},  {12, 50, 9},  {13, 50, 9},  {14, 50, 9},  {15, 50, 9},
    {16, 50, 9},  {17, 14, 30}, {18, 50, 9},  {19, 50, 9},  {20, 50, 9},  {21, 50, 9},  {22, 50, 9},
    {23, 25, 20}, {24, 25, 20}, {25, 24, 20}, {26, 24, 20}, {27, 14, 30}, {28, 25, 40}, {29, 20, 20},
    {30, 42, 20}, {31, 11, 40}, {32, 54, 20}, {33, 54, 20}, {34, 54, 20},
};

TEST(TransitionEffects, EveryNumberPlaysItsFramesAndEndsOnTheNewPictureToThePixel)
{
    for (const QSize size : {QSize(200, 150), QSize(201, 151)}) {
        Host host(size.width(), size.height());
        const QImage from = CoordPicture(size.width(), size.height(), kOld);
        const QImage to = CoordPicture(size.width(), size.height(), kNew);
        for (const Timing& t : kTimings) {
            for (const bool backward : {false, true}) {
                const Played p = Play(host, t.number, backward, from, to);
                const std::string what = std::to_string(t.number) + (backward ? " backward " : " ") +
                                         std::to_string(size.width()) + "x" + std::to_string(size.height());
                ASSERT_EQ(int(p.frames.size()), t.frames) << what;
                EXPECT_GE(p.seconds, t.frames * t.ms / 1000.0 - 1e-9) << what;
                // The first frame has begun to change and still shows the old picture somewhere.
                EXPECT_NE(p.frames.front(), from) << what;
                EXPECT_NE(p.frames.front(), to) << what;
                if (!EndsWithACopy(t.number)) {
                    EXPECT_TRUE(SameImage(p.frames.back(), to)) << what << ": the last frame";
                }
                EXPECT_TRUE(SameImage(p.last, to)) << what;
            }
        }
    }
}

TEST(TransitionEffects, BackwardChangesOnlyThePageTurnsAndTheCube)
{
    Host host(120, 90);
    const QImage from = CoordPicture(120, 90, kOld), to = CoordPicture(120, 90, kNew);
    transitions::SetRandomSource([] { return 0.3; }); // the same variant both ways
    for (const Timing& t : kTimings) {
        const Played forward = Play(host, t.number, false, from, to);
        const Played backward = Play(host, t.number, true, from, to);
        const bool takesDirection = t.number == 1 || t.number == 30 || t.number >= 32;
        EXPECT_EQ(forward.frames != backward.frames, takesDirection) << t.number;
    }
    transitions::SetRandomSource({});
}

// Where a pixel of a frame comes from.
enum class Is { Old, New, OldNear, NewNear, OldTag, NewTag, Colour };

struct Spot {
    int32_t number;
    bool backward;
    int frame; // from 1
    int x, y;
    Is is;
    int px = 0, py = 0;  // the pixel of the picture
    COLORREF colour = 0; // for Is::Colour
};

Spot S(int32_t n, int frame, int x, int y, Is is, int px = 0, int py = 0)
{
    return {n, false, frame, x, y, is, px, py, 0};
}
Spot B(int32_t n, int frame, int x, int y, Is is, int px = 0, int py = 0)
{
    return {n, true, frame, x, y, is, px, py, 0};
}
Spot C(int32_t n, bool backward, int frame, int x, int y, COLORREF colour)
{
    return {n, backward, frame, x, y, Is::Colour, 0, 0, colour};
}

constexpr COLORREF kBlack = 0;
constexpr COLORREF kShade = RGB(26, 26, 26);    // 90 % of the black back, 10 % white
constexpr COLORREF kPageEdge = RGB(64, 64, 64); // on a dark back

// At 200 x 150 with a black back colour.
const Spot kSpots[] = {
    // Fly-in from the right, the top, the left, the bottom and the corners.
    S(3, 1, 196, 70, Is::New, 0, 70),
    S(3, 1, 195, 70, Is::Old, 195, 70),
    S(3, 25, 100, 10, Is::New, 0, 10),
    S(3, 25, 99, 10, Is::Old, 99, 10),
    S(4, 10, 5, 0, Is::New, 5, 120),
    S(4, 10, 5, 29, Is::New, 5, 149),
    S(4, 10, 5, 30, Is::Old, 5, 30),
    S(5, 10, 0, 5, Is::New, 160, 5),
    S(5, 10, 39, 5, Is::New, 199, 5),
    S(5, 10, 40, 5, Is::Old, 40, 5),
    S(6, 10, 5, 120, Is::New, 5, 0),
    S(6, 10, 5, 119, Is::Old, 5, 119),
    // From the upper left the bottom right part comes first, diagonally.
    S(7, 1, 0, 0, Is::New, 196, 147),
    S(7, 1, 3, 2, Is::New, 199, 149),
    S(7, 1, 4, 0, Is::Old, 4, 0),
    S(7, 1, 0, 3, Is::Old, 0, 3),
    S(8, 10, 0, 120, Is::New, 160, 0),
    S(8, 10, 40, 120, Is::Old, 40, 120),
    S(9, 10, 160, 0, Is::New, 0, 120),
    S(9, 10, 159, 0, Is::Old, 159, 0),
    S(10, 10, 160, 120, Is::New, 0, 0),
    S(10, 10, 199, 149, Is::New, 39, 29),
    S(10, 10, 159, 149, Is::Old, 159, 149),
    // Push-in: the old picture is pushed out on the far side.
    S(12, 1, 0, 10, Is::Old, 4, 10),
    S(12, 1, 196, 10, Is::New, 0, 10),
    S(12, 10, 0, 10, Is::Old, 40, 10),
    S(12, 10, 159, 10, Is::Old, 199, 10),
    S(12, 10, 160, 10, Is::New, 0, 10),
    S(13, 10, 5, 30, Is::Old, 5, 0),
    S(13, 10, 5, 29, Is::New, 5, 149),
    S(13, 10, 5, 0, Is::New, 5, 120),
    S(14, 10, 40, 5, Is::Old, 0, 5),
    S(14, 10, 39, 5, Is::New, 199, 5),
    S(14, 10, 0, 5, Is::New, 160, 5),
    S(15, 10, 5, 119, Is::Old, 5, 149),
    S(15, 10, 5, 0, Is::Old, 5, 30),
    S(15, 10, 5, 120, Is::New, 5, 0),
    // Strips of 6 rows: even ones from the right, odd ones from the left,
    // the old strip moving 4 pixels a frame.
    S(18, 1, 196, 0, Is::New, 0, 0),
    S(18, 1, 195, 5, Is::Old, 199, 5),
    S(18, 1, 0, 5, Is::Old, 4, 5),
    S(18, 1, 4, 6, Is::Old, 0, 6),
    S(18, 1, 3, 6, Is::New, 199, 6),
    S(18, 1, 0, 11, Is::New, 196, 11),
    S(18, 25, 0, 0, Is::Old, 100, 0),
    S(18, 25, 99, 0, Is::Old, 199, 0),
    S(18, 25, 100, 0, Is::New, 0, 0),
    S(18, 25, 100, 6, Is::Old, 0, 6),
    S(18, 25, 199, 6, Is::Old, 99, 6),
    S(18, 25, 99, 6, Is::New, 199, 6),
    // Slide open: the old halves move apart unchanged.
    S(19, 1, 0, 5, Is::Old, 2, 5),
    S(19, 1, 102, 5, Is::Old, 100, 5),
    S(19, 1, 199, 5, Is::Old, 197, 5),
    S(19, 1, 98, 5, Is::New, 98, 5),
    S(19, 1, 101, 5, Is::New, 101, 5),
    S(19, 25, 0, 5, Is::Old, 50, 5),
    S(19, 25, 150, 5, Is::Old, 100, 5),
    S(19, 25, 50, 5, Is::New, 50, 5),
    S(19, 25, 149, 5, Is::New, 149, 5),
    S(20, 25, 5, 0, Is::Old, 5, 38),
    S(20, 25, 5, 113, Is::Old, 5, 75),
    S(20, 25, 5, 37, Is::New, 5, 37),
    S(20, 25, 5, 112, Is::New, 5, 112),
    // Slide shut: the new halves come in from the edges.
    S(21, 25, 0, 5, Is::New, 50, 5),
    S(21, 25, 49, 5, Is::New, 99, 5),
    S(21, 25, 150, 5, Is::New, 100, 5),
    S(21, 25, 100, 5, Is::Old, 100, 5),
    S(22, 10, 5, 0, Is::New, 5, 60),
    S(22, 10, 5, 14, Is::New, 5, 74),
    S(22, 10, 5, 135, Is::New, 5, 75),
    S(22, 10, 5, 15, Is::Old, 5, 15),
    // Fold open: the old halves squeezed towards the edges.
    S(23, 10, 60, 5, Is::New, 60, 5),
    S(23, 10, 139, 5, Is::New, 139, 5),
    S(23, 10, 0, 0, Is::OldNear, 0, 0),
    S(23, 10, 59, 75, Is::OldNear, 98, 74),
    S(23, 10, 140, 5, Is::OldNear, 100, 4),
    S(24, 10, 5, 45, Is::New, 5, 45),
    S(24, 10, 5, 104, Is::New, 5, 104),
    S(24, 10, 5, 105, Is::OldNear, 4, 74),
    S(24, 10, 5, 44, Is::OldNear, 4, 72),
    // Fold shut: the new halves unfold from the edges, stretched.
    S(25, 10, 0, 5, Is::NewNear, 0, 4),
    S(25, 10, 39, 5, Is::NewNear, 98, 4),
    S(25, 10, 160, 5, Is::NewNear, 100, 4),
    S(25, 10, 100, 5, Is::Old, 100, 5),
    S(26, 10, 5, 0, Is::NewNear, 4, 0),
    S(26, 10, 5, 29, Is::NewNear, 4, 72),
    S(26, 10, 5, 120, Is::NewNear, 4, 75),
    S(26, 10, 5, 75, Is::Old, 5, 75),
    // Offset zoom: the old picture shrinks to the lower right, the new one
    // grows from the upper left, back colour between them.
    S(17, 5, 67, 50, Is::OldNear, 0, 0),
    S(17, 5, 199, 149, Is::OldNear, 198, 148),
    S(17, 5, 0, 0, Is::NewNear, 0, 0),
    S(17, 5, 66, 49, Is::NewNear, 198, 148),
    C(17, false, 5, 10, 100, kBlack),
    C(17, false, 5, 150, 10, kBlack),
    // Side by side: the old picture shrinks over the waiting new one, then the
    // new one grows from the right edge.
    S(27, 1, 195, 40, Is::NewNear, 190, 6),
    S(27, 1, 150, 40, Is::OldNear, 160, 38),
    C(27, false, 1, 195, 2, kBlack),
    S(27, 7, 150, 60, Is::NewNear, 100, 46),
    S(27, 7, 50, 60, Is::OldNear, 90, 48),
    C(27, false, 7, 150, 20, kBlack),
    S(27, 14, 100, 75, Is::NewNear, 94, 76),
    S(27, 14, 5, 40, Is::OldNear, 10, 6),
    C(27, false, 14, 5, 2, kBlack),
    // Page turn: a grey page sweeps across, the new picture uncovered behind it.
    S(1, 1, 199, 75, Is::New, 199, 75),
    C(1, false, 1, 194, 75, kPageEdge),
    S(1, 10, 162, 75, Is::New, 162, 75),
    C(1, false, 10, 150, 75, RGB(60, 60, 60)),
    C(1, false, 10, 144, 75, kPageEdge),
    C(1, false, 10, 159, 75, kPageEdge),
    S(1, 10, 143, 75, Is::Old, 143, 75),
    C(1, false, 45, 10, 75, RGB(157, 157, 157)),
    C(1, true, 10, 20, 75, RGB(148, 148, 148)),
    C(1, true, 10, 40, 75, kPageEdge),
    B(1, 10, 41, 75, Is::Old, 41, 75),
    B(1, 30, 60, 75, Is::New, 60, 75),
    C(1, true, 30, 100, 75, RGB(93, 93, 93)),
    B(1, 30, 130, 75, Is::Old, 130, 75),
    // Mirror turn: the page shows the turned-over part mirrored.
    S(30, 10, 152, 75, Is::New, 152, 75),
    S(30, 10, 131, 75, Is::OldNear, 196, 74),
    S(30, 10, 148, 75, Is::OldNear, 152, 74),
    S(30, 10, 129, 75, Is::Old, 129, 75),
    B(30, 10, 25, 75, Is::NewTag),
    B(30, 10, 100, 75, Is::Old, 100, 75),
    // The cube: the old picture shrinks on the shade, the cube turns, the new one grows.
    C(32, false, 1, 1, 1, kShade),
    S(32, 1, 100, 75, Is::OldNear, 100, 75),
    C(32, false, 20, 10, 10, kShade),
    S(32, 21, 100, 75, Is::OldTag),
    S(32, 34, 100, 75, Is::NewTag),
    B(32, 21, 100, 75, Is::OldTag),
    B(32, 34, 100, 75, Is::NewTag),
    C(32, false, 35, 1, 1, kShade),
    S(33, 21, 100, 75, Is::OldTag),
    S(33, 34, 100, 75, Is::NewTag),
    B(33, 21, 100, 75, Is::OldTag),
    B(33, 34, 100, 75, Is::NewTag),
};

::testing::AssertionResult Matches(const QImage& frame, const Spot& s)
{
    const COLORREF c = At(frame, s.x, s.y);
    const int r = gdi::GetRValue(c), g = gdi::GetGValue(c), b = gdi::GetBValue(c);
    bool ok = false;
    switch (s.is) {
    case Is::Old:
        ok = c == CoordColour(kOld, s.px, s.py);
        break;
    case Is::New:
        ok = c == CoordColour(kNew, s.px, s.py);
        break;
    case Is::OldNear:
    case Is::NewNear:
        ok = b == (s.is == Is::OldNear ? kOld : kNew) && std::abs(r - s.px) <= 4 && std::abs(g - s.py) <= 4;
        break;
    case Is::OldTag:
        ok = b == kOld;
        break;
    case Is::NewTag:
        ok = b == kNew;
        break;
    case Is::Colour:
        ok = c == s.colour;
        break;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "number " << s.number << (s.backward ? " backward" : "") << " frame " << s.frame << " at ("
           << s.x << ", " << s.y << "): r " << r << " g " << g << " b " << b;
}

TEST(TransitionEffects, SpotsOfChosenFramesShowWhereEachPictureLies)
{
    Host host(200, 150);
    host.viewer.SetBackColor(0);
    const QImage from = CoordPicture(200, 150, kOld), to = CoordPicture(200, 150, kNew);
    int32_t playedNumber = -1;
    bool playedBackward = false;
    Played p;
    for (const Spot& s : kSpots) {
        if (s.number != playedNumber || s.backward != playedBackward) {
            p = Play(host, s.number, s.backward, from, to);
            playedNumber = s.number;
            playedBackward = s.backward;
        }
        ASSERT_LE(s.frame, int(p.frames.size())) << s.number;
        EXPECT_TRUE(Matches(p.frames[size_t(s.frame - 1)], s));
    }
}

TEST(TransitionEffects, PageTurnGreysOnALightBack)
{
    Host host(200, 150);
    host.viewer.SetBackColor(0xFFFFFF);
    const QImage from = CoordPicture(200, 150, kOld), to = CoordPicture(200, 150, kNew);
    const Played forward = Play(host, 1, false, from, to);
    EXPECT_EQ(At(forward.frames[9], 150, 75), RGB(106, 106, 106));
    EXPECT_EQ(At(forward.frames[9], 144, 75), RGB(128, 128, 128));
    const Played backward = Play(host, 1, true, from, to);
    // 0xD8 x 42 / 52 + 0x50 x 10 / 52
    EXPECT_EQ(At(backward.frames[9], 20, 75), RGB(190, 190, 190));
}

TEST(TransitionEffects, StripsAreAtMost25AndTheLastMayBeLower)
{
    struct Row {
        int h;
        int y;
        bool fromRight; // the strip of row y comes in from the right
    } rows[] = {
        {160, 6, true},   {160, 7, false},  {160, 153, false}, {160, 159, true}, // 7 rows, 23 strips
        {600, 23, true},  {600, 24, false}, {600, 599, true},                    // 24 rows, 25 strips
        {610, 24, true},  {610, 25, false}, {610, 599, false}, {610, 600, true},
        {610, 609, true}, // the last of 10
    };
    int playedH = 0;
    Played p;
    for (const Row& r : rows) {
        if (r.h != playedH) {
            Host host(200, r.h);
            p = Play(host, 18, false, CoordPicture(200, r.h, kOld), CoordPicture(200, r.h, kNew));
            playedH = r.h;
        }
        // Frame 1: a strip from the right shows the new picture's first
        // columns at the right edge, one from the left still the old picture there.
        const COLORREF expected = r.fromRight ? CoordColour(kNew, 3, r.y) : CoordColour(kOld, 195, r.y);
        EXPECT_EQ(At(p.frames[0], 199, r.y), expected) << r.h << " row " << r.y;
    }
}

TEST(TransitionEffects, CrossFadeOpacitiesAndTheThinnedFadeOfASlowMachine)
{
    Host host(200, 150);
    const QImage from = CoordPicture(200, 150, kOld), to = CoordPicture(200, 150, kNew);
    const int opacities[] = {22, 29, 38, 50, 66, 88, 117, 156, 208, 208, 208};
    const Played fast = Play(host, 31, false, from, to);
    ASSERT_EQ(fast.frames.size(), 11u);
    int before = kOld;
    for (size_t i = 0; i < 11; ++i) {
        // Each frame lays the new picture over the last one with its opacity.
        const int b = gdi::GetBValue(At(fast.frames[i], 50, 50));
        const double expected = before + (kNew - before) * opacities[i] / 255.0;
        EXPECT_NEAR(b, expected, 1.0) << "frame " << i + 1;
        EXPECT_EQ(gdi::GetRValue(At(fast.frames[i], 50, 50)), 50);
        before = b;
    }

    // A first frame of 0.25 s: every third pixel is blended from then on,
    // another third each frame.
    const Played slow = Play(host, 31, false, from, to, 0.25);
    ASSERT_EQ(slow.frames.size(), 11u);
    for (size_t i = 1; i < 4; ++i) {
        int changed = 0, total = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x, ++total)
                changed += slow.frames[i].pixel(x, y) != slow.frames[i - 1].pixel(x, y);
        EXPECT_NEAR(changed, total / 3, 150) << "frame " << i + 1;
    }
    // The pixels are counted from the bottom left corner; the phases of
    // frames 2, 3 and 4 are 1, 2 and 0.
    for (size_t i = 1; i < 4; ++i)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(slow.frames[i].pixel(x, 149) != slow.frames[i - 1].pixel(x, 149), x == int(i % 3))
                << "frame " << i + 1 << " column " << x;
    EXPECT_TRUE(SameImage(slow.last, to));
}

TEST(TransitionEffects, FadeFromTopFadesFourStripsAtATime)
{
    Host host(200, 150);
    const QImage from = CoordPicture(200, 150, kOld), to = CoordPicture(200, 150, kNew);
    const Played p = Play(host, 29, false, from, to);
    ASSERT_EQ(p.frames.size(), 20u);
    // Strips of 12 rows; strip j is k = i - j frames into its fade in frame i.
    const int weights[] = {84, 108, 132, 156}; // the new picture at 51, 102, 153, 204 of 255
    for (int i = 1; i <= 20; ++i) {
        for (int j = 0; 12 * j + 5 < 150; ++j) {
            const int k = i - j, y = 12 * j + 5;
            const COLORREF c = At(p.frames[size_t(i - 1)], 10, y);
            if (k <= 0)
                EXPECT_EQ(c, CoordColour(kOld, 10, y)) << "frame " << i << " strip " << j;
            else if (k >= 5)
                EXPECT_EQ(c, CoordColour(kNew, 10, y)) << "frame " << i << " strip " << j;
            else
                EXPECT_EQ(gdi::GetBValue(c), weights[k - 1]) << "frame " << i << " strip " << j;
        }
    }
}

TEST(TransitionEffects, PixelateCoarsensMixesAtTheCoarsestStepsAndRefines)
{
    Host host(200, 150);
    const QImage from = CoordPicture(200, 150, kOld), to = CoordPicture(200, 150, kNew);
    const Played p = Play(host, 28, false, from, to);
    ASSERT_EQ(p.frames.size(), 25u);
    // The blue channel is the share of the new picture: 26, 76, 128 of 255 new
    // over old, then 102, 51, 0 old over new.
    const int blue[] = {60,  60,  60,  60,  60,  60,  60,  60,  60,  60,  72,  95, 120,
                        132, 156, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180};
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(gdi::GetBValue(At(p.frames[i], 100, 75)), blue[i]) << "frame " << i + 1;
    // Blocks of 2 pixels first, 40 x 50 at i = 19, 50 x 50 at the coarsest.
    const auto uniform = [](const QImage& f, int x, int y, int w, int h) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (f.pixel(xx, yy) != f.pixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(uniform(p.frames[0], 0, 0, 2, 2));
    EXPECT_NE(p.frames[0].pixel(0, 0), p.frames[0].pixel(2, 0));
    EXPECT_TRUE(uniform(p.frames[9], 40, 50, 40, 50));
    EXPECT_NE(p.frames[9].pixel(40, 50), p.frames[9].pixel(80, 50));
    EXPECT_TRUE(uniform(p.frames[12], 0, 0, 50, 50));
    EXPECT_TRUE(uniform(p.frames[12], 150, 100, 50, 50));
    EXPECT_NE(p.frames[12].pixel(0, 0), p.frames[12].pixel(50, 0));
}

TEST(TransitionEffects, WithGrabScreenTheFoldSqueezesWhatIsOnScreen)
{
    // A new control takes the screen into the old picture buffer: its first
    // transition starts from what is shown, not from the buffer.
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    ASSERT_TRUE(v.GrabScreen());
    PutImage(v.PrevPic(), CoordPicture(200, 150, 20));
    PutImage(v.NextPic(), CoordPicture(200, 150, kNew));
    const QImage shown = CoordPicture(200, 150, kOld);
    gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(shown);
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    std::vector<QImage> frames;
    v.FrameShown = [&](int32_t) { frames.push_back(ScreenImage(v)); };
    sys::VirtualClock clock;
    // As the show does after a video: the screen holds the last video frame.
    gdi::BitBlt(v.hdc(), 0, 0, 200, 150, dc, 0, 0, gdi::SRCCOPY);
    v.AnimateIt(23, false);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    ASSERT_EQ(frames.size(), 25u);
    EXPECT_EQ(gdi::GetBValue(At(frames[0], 10, 75)), kOld);
    EXPECT_EQ(gdi::GetBValue(At(frames[0], 190, 75)), kOld);
    EXPECT_FALSE(v.GrabScreen());
}

TEST(TransitionEffects, TinyViewsRunEveryNumberToTheNewPicture)
{
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(4, 150), QSize(200, 3)}) {
        Host host(size.width(), size.height());
        const QImage from = CoordPicture(size.width(), size.height(), kOld);
        const QImage to = CoordPicture(size.width(), size.height(), kNew);
        for (const Timing& t : kTimings) {
            const Played p = Play(host, t.number, t.number % 2 == 0, from, to);
            EXPECT_TRUE(SameImage(p.last, to)) << t.number << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(CubeProjection, PointsFurtherAwayMoveTowardsTheVanishingPoint)
{
    int32_t x = 0, y = 0;
    transitions::ProjectPointY(100, 50, 0, 0, 300, 60, 40, 10, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // As deep as the distance: half way to the vanishing point.
    transitions::ProjectPointY(100, 50, 300, 0, 300, 60, 40, 10, x, y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 45);
    // A quarter turn brings the right face's back edge (depth 50) to the front.
    transitions::ProjectPointY(125, 56, 50, 3.14159265358979 / 2, 150, 100, 60, 25, x, y);
    EXPECT_EQ(x, 125);
    EXPECT_EQ(y, 56);
    // About the horizontal axis the bottom face's far edge comes to the front at the bottom.
    transitions::ProjectPointXY(75, 93, 37, -3.14159265358979 / 2, 0, 150, 100, 75, 18, x, y);
    EXPECT_EQ(x, 75);
    EXPECT_EQ(y, 94);
    // At or behind the eye nothing is projected.
    x = y = -7;
    transitions::ProjectPointY(10, 10, -300, 0, 300, 0, 0, 0, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
}

TEST(TransitionEffects, ContactSheets)
{
    // A few frames of every transition for people to look at.
    Host host(240, 180);
    host.viewer.SetBackColor(0);
    const QImage from = LookPicture(240, 180, false), to = LookPicture(240, 180, true);
    for (const Timing& t : kTimings) {
        const Played p = Play(host, t.number, false, from, to);
        std::vector<QImage> tiles;
        for (int k = 0; k < 8; ++k)
            tiles.push_back(p.frames[size_t(k * (t.frames - 1) / 7)]);
        EXPECT_FALSE(
            testsupport::SaveSnapshot(Sheet(tiles, 4),
                                      QStringLiteral("transition-%1").arg(t.number, 2, 10, QLatin1Char('0')))
                .isEmpty());
    }
}

} // namespace
