// The transition engine: the number table, the random choice among the pool
// and its variants, what every run leaves behind, the transition preview and
// the move animation of the album order on the clock.
#include "DisplayFixture.h"

#include "core/modAlsoInViewer.h"
#include "display/Transitions.h"
#include "platform/sys/Clock.h"

using namespace displaytest;
using namespace transitions;
using gdi::COLORREF;
using gdi::RGB;

namespace {

TEST(TransitionTable, RoutinesArgumentsAndFrameTimes)
{
    struct Row {
        int32_t number;
        Routine routine;
        int32_t frames, ms;
    } rows[] = {
        {0, Routine::PlainCopy, 0, 0},     {1, Routine::PageTurn, 52, 13},   {3, Routine::FlyIn, 50, 9},
        {12, Routine::PushIn, 50, 9},      {17, Routine::OffsetZoom, 14, 30}, {18, Routine::Strips, 50, 9},
        {19, Routine::SlideOpen, 50, 9},   {22, Routine::SlideShut, 50, 9},  {23, Routine::FoldOpen, 25, 20},
        {26, Routine::FoldShut, 24, 20},   {27, Routine::SideBySide, 14, 30}, {28, Routine::Pixelate, 25, 40},
        {29, Routine::FadeFromTop, 20, 20}, {30, Routine::MirrorTurn, 42, 20}, {31, Routine::CrossFade, 11, 40},
        {34, Routine::Rotate, 54, 20},     {35, Routine::PlainCopy, 0, 0},   {-1, Routine::PlainCopy, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Lookup(r.number).routine, r.routine) << r.number;
        EXPECT_EQ(Lookup(r.number).frames, r.frames) << r.number;
        EXPECT_EQ(Lookup(r.number).frameMs, r.ms) << r.number;
    }
    // The routines that start from the old picture buffer.
    for (int32_t n = 0; n <= 34; ++n) {
        const bool old = n == 17 || (n >= 23 && n <= 30) || n >= 32;
        EXPECT_EQ(Lookup(n).usesOldBuffer, old) << n;
    }
}

TEST(TransitionChoice, FixedArgumentsAndTheDirection)
{
    ScriptedRandom rnd({});
    EXPECT_EQ(Resolve(7, false, nullptr, 0).direction, 5);
    EXPECT_EQ(Resolve(15, false, nullptr, 0).direction, 4);
    EXPECT_FALSE(Resolve(19, false, nullptr, 0).vertical);
    EXPECT_TRUE(Resolve(20, false, nullptr, 0).vertical);
    EXPECT_TRUE(Resolve(33, false, nullptr, 0).xAxis);
    EXPECT_FALSE(Resolve(32, true, nullptr, 0).xAxis);
    // Only the page turns and the rotations take the direction.
    for (int32_t n = 0; n <= 34; ++n) {
        const bool takes = n == 1 || n == 30 || n >= 32;
        EXPECT_EQ(Resolve(n, true, nullptr, 0).backward, takes) << n;
    }
}

TEST(TransitionChoice, TheRandomPool)
{
    const int32_t one[] = {27};
    {
        ScriptedRandom rnd({0.99});
        EXPECT_EQ(Resolve(2, false, one, 1).number, 27); // a pool of one is always that one
    }
    {
        ScriptedRandom rnd({0.5});
        EXPECT_EQ(Resolve(2, false, one, 0).number, 0); // an empty pool: the plain copy
    }
    {
        // Without a pool the number stays 2 and copies plainly.
        const Choice c = Resolve(2, false, nullptr, 0);
        EXPECT_EQ(c.number, 2);
        EXPECT_EQ(c.routine, Routine::PlainCopy);
    }
    const int32_t pool[] = {1, 11, 16, 34};
    struct Row {
        double pick, variant;
        int32_t number;
        int32_t direction;
        bool xAxis;
    } rows[] = {
        {0.0, 0.0, 1, 0, false},     {0.30, 0.0, 11, 1, false}, {0.30, 0.999, 11, 8, false},
        {0.55, 0.74, 16, 3, false},  {0.99, 0.4, 34, 0, false}, {0.99, 0.6, 34, 0, true},
    };
    for (const Row& r : rows) {
        ScriptedRandom rnd({r.pick, r.variant});
        const Choice c = Resolve(2, false, pool, 4);
        EXPECT_EQ(c.number, r.number) << r.pick;
        EXPECT_EQ(c.direction, r.direction) << r.pick << " " << r.variant;
        EXPECT_EQ(c.xAxis, r.xAxis) << r.pick << " " << r.variant;
        // A number with a variant drew it as a second number.
        EXPECT_EQ(rnd.Left(), r.number == 1 ? 1u : 0u);
    }
}

TEST(TransitionRun, EveryNumberEndsOnTheNewPictureWithGrabScreenCleared)
{
    Host host;
    QzKoViewer& v = host.viewer;
    modAlsoInViewer::RandomEffectList = {};
    modAlsoInViewer::RandomEffectList[1] = 31;
    modAlsoInViewer::RandomEffectCount = 1;
    const QString a = WritePng(QStringLiteral("a.png"), FramedPhoto(400, 300, RGB(10, 20, 30)));
    const QString b = WritePng(QStringLiteral("b.png"), FramedPhoto(400, 300, RGB(200, 120, 40)));
    for (int32_t n : {-5, 0, 1, 2, 11, 17, 23, 31, 34, 99}) {
        v.MyEffect = n;
        v.DoLoadPicture(n % 2 ? a : b, QString());
        EXPECT_FALSE(v.GrabScreen()) << n;
        EXPECT_EQ(ScreenPixel(v, 200, 150), n % 2 ? RGB(10, 20, 30) : RGB(200, 120, 40)) << n;
    }
}

TEST(TransitionRun, AnimationDemoPlaysFromPrevPicToNextPic)
{
    Host host;
    QzKoViewer& v = host.viewer;
    int changed = 0;
    v.ActiveFilePictureChanged = [&] { ++changed; };
    v.DoLoadPicture(QString(), QString()); // picFile2 is now shown
    ASSERT_EQ(v.ActivePic(), &v.picFile2);
    v.PrevPic().BackColor = RGB(1, 2, 3);
    v.PrevPic().Cls();
    v.NextPic().BackColor = RGB(90, 80, 70);
    v.NextPic().Cls();
    COLORREF first = 0;
    v.FrameShown = [&](int32_t frame) {
        if (frame == 0)
            first = ScreenPixel(v, 5, 5);
    };
    v.AnimationDemo(0);
    EXPECT_EQ(v.ActivePic(), &v.picFile1);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(first, RGB(90, 80, 70));
    EXPECT_EQ(ScreenPixel(v, 5, 5), RGB(90, 80, 70));
}

TEST(TransitionRun, MoveOrderRuns27FramesOf30MsAndEndsOnTheCurrentPhoto)
{
    Host host(160, 120);
    QzKoViewer& v = host.viewer;
    v.SetBackColor(RGB(0, 0, 0));
    v.DoLoadPicture(WritePng(QStringLiteral("n.png"), FramedPhoto(160, 120, RGB(0, 0, 250))), QString());
    v.DoLoadPicture(WritePng(QStringLiteral("c.png"), FramedPhoto(160, 120, RGB(250, 0, 0))), QString());
    sys::VirtualClock clock(1000.0, 0.0005);
    std::vector<COLORREF> leftHalf, rightHalf;
    v.FrameShown = [&](int32_t) {
        leftHalf.push_back(ScreenPixel(v, 40, 60));
        rightHalf.push_back(ScreenPixel(v, 120, 60));
    };
    const double start = clock.Now();
    v.AnimateMoveOrder(true);
    EXPECT_EQ(leftHalf.size(), 27u);
    EXPECT_GE(clock.Now() - start, 27 * 0.030);
    // Half way through the swap the current photo (red) is on its way right
    // above the middle, the neighbour (blue) below it to the left; at the
    // start of the swap the current photo is in the left half.
    EXPECT_EQ(leftHalf[7], RGB(250, 0, 0));
    EXPECT_EQ(rightHalf[7], RGB(0, 0, 250));
    // Growing at the right: the last frame shows red on the right side.
    EXPECT_EQ(rightHalf.back(), RGB(250, 0, 0));
    EXPECT_EQ(ScreenPixel(v, 80, 60), RGB(250, 0, 0));

    // To the left the current photo starts in the right half.
    leftHalf.clear();
    rightHalf.clear();
    v.AnimateMoveOrder(false);
    ASSERT_EQ(leftHalf.size(), 27u);
    EXPECT_EQ(leftHalf[7], RGB(0, 0, 250));
    EXPECT_EQ(rightHalf[7], RGB(250, 0, 0));
    EXPECT_EQ(leftHalf.back(), RGB(250, 0, 0));
}

} // namespace
