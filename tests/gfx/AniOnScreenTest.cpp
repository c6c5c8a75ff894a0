// Outline animations: every step shows the inverted outline at its share of
// the way, each for 10 ms of the clock, and the picture is whole again at the
// end; the closed quadrilateral outline; bad step counts.
#include "gfx/modAniOnScreen.h"

#include "MixBltFixture.h"
#include "platform/sys/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace gdi;
using namespace modAniOnScreen;

namespace {

constexpr COLORREF kBack = RGB(10, 200, 30);
constexpr COLORREF kInverted = RGB(245, 55, 225);

// A window: a surface whose every shown state is kept, with the clock time.
struct Window {
    mixtest::Surface surface{120, 90, kBack};
    std::vector<QImage> shown;
    std::vector<double> times;
    HDC hDC() { return surface.dc; }
    void Refresh()
    {
        shown.push_back(surface.bitmap->image.copy());
        times.push_back(sys::GetClock());
    }
};

COLORREF At(const QImage& image, int x, int y)
{
    return PixelToColor(image.pixel(x, y));
}

bool Unchanged(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kBack)
                return false;
    return true;
}

// The rectangle outline (both corners inside) is inverted, the pixels just
// inside and outside are not.
void ExpectOutline(const QImage& image, int left, int top, int right, int bottom)
{
    for (int x = left; x <= right; ++x) {
        EXPECT_EQ(At(image, x, top), kInverted) << x << "," << top;
        EXPECT_EQ(At(image, x, bottom), kInverted) << x << "," << bottom;
    }
    for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(At(image, left, y), kInverted) << left << "," << y;
        EXPECT_EQ(At(image, right, y), kInverted) << right << "," << y;
    }
    EXPECT_EQ(At(image, left + 1, top + 1), kBack);
    EXPECT_EQ(At(image, right - 1, bottom - 1), kBack);
    if (left > 0) {
        EXPECT_EQ(At(image, left - 1, top), kBack);
    }
    if (bottom + 1 < image.height()) {
        EXPECT_EQ(At(image, right, bottom + 1), kBack);
    }
}

TEST(AniOnScreen, StepsWaitOnTheClockNotInRealTime)
{
    sys::VirtualClock clock;
    Window window;
    QElapsedTimer real;
    real.start();
    const double started = clock.Now();
    AnimateRect(10, 10, 20, 10, 50, 40, 40, 20, 400, window);
    const double onTheClock = clock.Now() - started;
    EXPECT_GE(onTheClock, 400 * 0.01);
    // Waiting in real time would take at least as long as the clock says; the
    // drawing alone takes far less, even on a busy machine.
    EXPECT_LT(double(real.elapsed()), 1000.0 * onTheClock);
}

TEST(AniOnScreen, RectangleMovesInStepsAndLeavesNothingBehind)
{
    sys::VirtualClock clock;
    Window window;
    const double started = clock.Now();
    AnimateRect(10, 10, 20, 10, 50, 40, 40, 20, 20, window);
    EXPECT_GE(clock.Now() - started, 20 * 0.01);

    ASSERT_EQ(window.shown.size(), 21u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // start + (end - start) * i \ 20 for left, top, right and bottom.
        const int left = 10 + 40 * i / 20, top = 10 + 30 * i / 20;
        const int right = 29 + (89 - 29) * i / 20, bottom = 19 + (59 - 19) * i / 20;
        ExpectOutline(window.shown[size_t(i)], left, top, right, bottom);
        // Each outline stays at least 10 ms.
        EXPECT_GE(window.times[size_t(i) + 1] - window.times[size_t(i)], 0.0099);
    }
    EXPECT_TRUE(Unchanged(window.shown.back())) << "the end position is never drawn";
    EXPECT_TRUE(Unchanged(window.surface.bitmap->image));
}

TEST(AniOnScreen, OneStepShowsTheStartOutlineOnceAndErasesIt)
{
    sys::VirtualClock clock;
    Window window;
    AnimateRect(5, 6, 30, 20, 60, 50, 10, 10, 1, window);
    ASSERT_EQ(window.shown.size(), 2u);
    ExpectOutline(window.shown[0], 5, 6, 34, 25);
    EXPECT_GE(window.times[1] - window.times[0], 0.0099);
    EXPECT_TRUE(Unchanged(window.shown[1]));
}

TEST(AniOnScreen, QuadrilateralsAndOutlinesBeyondTheWindowRestoreThePicture)
{
    sys::VirtualClock clock;
    Window window;
    // Corners partly outside the window, crossing edges, a point repeated.
    AnimateQuad(-50, -20, 200, 10, 100, 300, 0, 0, 60, 60, 60, 60, 119, 89, -1000000, 5, 7, window);
    EXPECT_EQ(window.shown.size(), 8u);
    EXPECT_FALSE(Unchanged(window.shown[0]));
    EXPECT_TRUE(Unchanged(window.surface.bitmap->image));
    // Coordinates at the ends of the number range.
    AnimateRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 3,
                window);
    EXPECT_TRUE(Unchanged(window.surface.bitmap->image));
}

TEST(AniOnScreen, NoStepsDrawNothing)
{
    sys::VirtualClock clock;
    for (int steps : {0, -1, INT32_MIN}) {
        Window window;
        const double before = clock.Now();
        AnimateRect(10, 10, 20, 10, 50, 40, 40, 20, steps, window);
        AnimateRect(10, 10, 20, 10, 50, 40, 40, 20, steps);
        EXPECT_TRUE(window.shown.empty()) << steps;
        EXPECT_EQ(clock.Now(), before) << steps;
    }
}

TEST(AniOnScreen, OnTheScreenItDrawsOnAnOverlayThatGoesAway)
{
    sys::VirtualClock clock;
    const double started = clock.Now();
    AnimateRect(10, 10, 100, 50, 300, 200, 400, 300, 20);
    EXPECT_GE(clock.Now() - started, 20 * 0.01);
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->property("formsOverlay").toBool() && widget->isVisible());
}

TEST(AniOnScreen, QuadOutlineIsClosedAndKeepsThePosition)
{
    mixtest::Surface s(12, 10, RGB(255, 255, 255));
    SetROP2(s.dc, R2_NOT);
    MoveToEx(s.dc, 1, 1, nullptr);
    DrawQuadOutline(s.dc, {{{2, 2}, {8, 2}, {8, 6}, {2, 6}}});
    // With inversion every outline pixel is drawn exactly once: corners too.
    for (int x = 2; x <= 8; ++x) {
        EXPECT_EQ(s.At(x, 2), RGB(0, 0, 0)) << x;
        EXPECT_EQ(s.At(x, 6), RGB(0, 0, 0)) << x;
    }
    for (int y = 2; y <= 6; ++y) {
        EXPECT_EQ(s.At(2, y), RGB(0, 0, 0)) << y;
        EXPECT_EQ(s.At(8, y), RGB(0, 0, 0)) << y;
    }
    EXPECT_EQ(s.At(5, 4), RGB(255, 255, 255));
    EXPECT_EQ(s.At(9, 6), RGB(255, 255, 255));
    EXPECT_EQ(s.dc->position.x, 1);
    EXPECT_EQ(s.dc->position.y, 1);
}

} // namespace
