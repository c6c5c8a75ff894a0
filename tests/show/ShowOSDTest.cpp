// The on-screen icon bar: hit test, fading in and out, holding while the
// mouse rests on it, hover tool tips and drawing over its background.
#include "core/modKorviGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "show/CShowOSD.h"

#include <gtest/gtest.h>

namespace {

// A bar of three icons (the second one empty) in its own picture box over a
// white host of 400 x 300, at the host's right edge.
class ShowOSD : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.SetAutoRedraw(true);
        host.Move(0, 0, 400, 300);
        host.SetBackColor(0xFFFFFF);
        carrier.SetAutoRedraw(true);
        carrier.SetVisible(false);
        osd.Height = 50;
        osd.DestDC = carrier.hDC();
        osd.BGSrcDC = host.hDC();
        osd.ToolTipControl = &host;
        osd.SeperateControl = &carrier;
        osd.UseSeperateControl = true;
        osd.NeedRefresh = true;
        osd.OSDTimer = &timer;
        osd.SetIconCount(3);
        osd.Width = osd.IconCount() * osd.IconSpace + 60;
        osd.LeftOnSrc = 400 - osd.Width;
        osd.SetIcon(1, 37);
        osd.SetToolTip(1, QStringLiteral("Album-Show"));
        osd.SetIcon(3, 36);
        osd.SelectedIcon = 1;
    }
    int32_t Left() const { return osd.LeftOnSrc; }

    forms::PictureBox host;
    forms::PictureBox carrier{&host};
    forms::Timer timer{nullptr, 0, false};
    CShowOSD osd;
};

TEST_F(ShowOSD, MouseDownFindsTheIconPosition)
{
    struct Case {
        int x, y, icon;
    } cases[] = {{44, 10, 0},  {45, 10, 1},  {94, 49, 1}, {95, 10, 2}, {145, 0, 3},
                 {194, 10, 3}, {195, 10, 0}, {45, 50, 0}, {-1, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(osd.MouseDown(Left() + c.x, c.y), c.icon) << c.x << "," << c.y;
    EXPECT_EQ(osd.MouseDown(Left() + 95, 10), 2); // an empty position still counts
}

TEST_F(ShowOSD, FadesInOnTheBarAndHidesAtOnce)
{
    osd.MouseMoved(Left() + 60, 10);
    EXPECT_EQ(osd.OSDVisibility, 1);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 30);
    EXPECT_TRUE(carrier.Visible());
    EXPECT_EQ(QRect(carrier.Left(), carrier.Top(), carrier.Width(), carrier.Height()),
              QRect(Left(), 0, 210, 50));
    for (int i = 0; i < 20; ++i)
        osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 10);
    // At full level the icon under the mouse gets its tool tip, with a space either side.
    osd.MouseMoved(Left() + 60, 10);
    EXPECT_EQ(osd.HoverIcon(), 1);
    EXPECT_EQ(host.ToolTipText(), QStringLiteral(" Album-Show "));
    osd.MouseMoved(Left() + 110, 10); // empty text: empty tool tip
    EXPECT_EQ(host.ToolTipText(), QString());
    osd.HideOSD();
    EXPECT_EQ(osd.OSDVisibility, 0);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(carrier.Visible());
    EXPECT_EQ(osd.HoverIcon(), 0);
}

TEST_F(ShowOSD, MovesOffTheBarShowItOnlyAfterEnoughDistance)
{
    osd.MouseMoved(10, 200); // the first move only records
    EXPECT_EQ(osd.OSDVisibility, 0);
    osd.MouseMoved(70, 200); // 60 pixels: nothing
    EXPECT_EQ(osd.OSDVisibility, 0);
    osd.MouseMoved(71, 200); // 61 from the recorded position
    EXPECT_EQ(osd.OSDVisibility, 1);
    osd.MouseMoved(74, 200); // under 5: nothing
    EXPECT_EQ(osd.OSDVisibility, 1);
    osd.MouseMoved(76, 200);
    EXPECT_EQ(osd.OSDVisibility, 2);
    // Resting off the bar: 8 ticks, then one level per tick.
    for (int i = 0; i < 8; ++i)
        osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 2);
    osd.OSDTimer_Timer();
    osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 0);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(ShowOSD, FullBarDarkensItsBackgroundTowardsTheTop)
{
    osd.OSDVisibility = 10;
    osd.DrawOSD();
    const QImage& bar = carrier.Surface();
    // Strength 140 at the top over white; the ramp ends at the bar's bottom.
    EXPECT_NEAR(qRed(bar.pixel(120, 0)), 255 - 140, 2);
    EXPECT_GT(qRed(bar.pixel(120, 40)), qRed(bar.pixel(120, 10)));
    osd.OSDVisibility = 3;
    osd.DrawOSD();
    // Level 3: the ramp covers 32 rows with strength 42; below them the background.
    EXPECT_NEAR(qRed(bar.pixel(120, 0)), 255 - 42, 2);
    EXPECT_EQ(qRed(bar.pixel(120, 40)), 255);
}

TEST_F(ShowOSD, RestingOnTheBarHoldsItThreeSecondsThenItFadesOut)
{
    osd.MouseMoved(Left() + 60, 10); // onto the bar: it fades in by itself
    for (int i = 0; i < 9; ++i)
        osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 10);
    for (int i = 0; i < 99; ++i)
        osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 10);
    osd.OSDTimer_Timer(); // 100 ticks after the last move on the bar
    EXPECT_EQ(osd.OSDVisibility, 9);
    // The move that a fade step itself causes is not taken as the user's.
    osd.MouseMoved(Left() + 60, 10);
    EXPECT_EQ(osd.OSDVisibility, 9);
    for (int i = 0; i < 9; ++i)
        osd.OSDTimer_Timer();
    EXPECT_EQ(osd.OSDVisibility, 0);
    EXPECT_FALSE(timer.Enabled());
    osd.HideOSD(); // hidden already: nothing changes
    EXPECT_EQ(osd.OSDVisibility, 0);
}

TEST_F(ShowOSD, InTheCornerOnlyModeMovesOffTheBarNeverShowIt)
{
    const bool saved = modKorvi::CfgOSDOnlyInCorner;
    modKorvi::CfgOSDOnlyInCorner = true;
    osd.MouseMoved(10, 200);
    osd.MouseMoved(200, 200);
    osd.MouseMoved(10, 250);
    EXPECT_EQ(osd.OSDVisibility, 0);
    osd.MouseMoved(Left() + 150, 20);
    EXPECT_EQ(osd.OSDVisibility, 1);
    modKorvi::CfgOSDOnlyInCorner = saved;
}

TEST_F(ShowOSD, DrawnStraightOnTheHostItTakesItsBackgroundFromTheCleanPicture)
{
    // The bar on the host's own surface; the clean picture is a second surface.
    forms::PictureBox clean;
    clean.SetAutoRedraw(true);
    clean.Move(0, 0, 400, 300);
    clean.SetBackColor(0xFFFFFF);
    osd.UseSeperateControl = false;
    osd.SeperateControl = nullptr;
    osd.DestDC = host.hDC();
    osd.BGSrcDC = clean.hDC();
    osd.LeftOnDest = 400 - osd.Width;
    osd.LeftOnSrc = 0;
    const QImage& screen = host.Surface();
    const QPoint top(osd.LeftOnDest + 120, 0);
    osd.OSDVisibility = 10;
    osd.DrawOSD();
    const int darkened = qRed(screen.pixel(top));
    EXPECT_NEAR(darkened, 255 - 140, 2);
    osd.DrawOSD(); // a second frame starts from the clean picture again
    EXPECT_EQ(qRed(screen.pixel(top)), darkened);
    EXPECT_EQ(qRed(screen.pixel(osd.LeftOnDest - 1, 0)), 255); // left of the bar: untouched
    osd.HideOSD();
    EXPECT_EQ(qRed(screen.pixel(top)), 255);
}

} // namespace
