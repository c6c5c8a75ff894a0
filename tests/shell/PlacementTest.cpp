// Placing the main window over the work area, with its minimum size and the
// window that follows the pointer on small screens.
#include "QuietStart.h"
#include "platform/forms/Application.h"
#include "platform/forms/SysInfo.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"

#include <QCursor>
#include <QRect>
#include <gtest/gtest.h>

namespace {

class Placement : public ::testing::Test {
protected:
    void SetUp() override { shelltest::LoadMainWindowQuietly(); }
    void TearDown() override
    {
        forms::SysInfo::SetTestWorkArea(QRect());
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>();
    }
    static frmMain& Form() { return forms::Instance<frmMain>(); }
    static QRect WindowRect() { return QRect(Form().Left(), Form().Top(), Form().Width(), Form().Height()); }

    // Moves the pointer and lets the timer look at it.
    static void PointerAt(int x, int y)
    {
        QCursor::setPos(x, y);
        Form().tmrSmallScreenMove_Timer();
    }
};

TEST_F(Placement, WindowCoversTheWorkAreaButIsAtLeast800By700)
{
    struct Case {
        QRect workArea;
        QRect window;
        bool follows; // the small-screen timer runs
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, {0, 0, 800, 700}, true},      {{0, 0, 800, 572}, {0, 0, 800, 700}, true},
        {{0, 28, 640, 452}, {0, 28, 800, 700}, true},    {{0, 0, 799, 700}, {0, 0, 800, 700}, true},
        {{0, 0, 800, 700}, {0, 0, 800, 700}, false},     {{0, 0, 1024, 768}, {0, 0, 1024, 768}, false},
        {{0, 30, 1024, 738}, {0, 30, 1024, 738}, false}, {{64, 0, 1856, 1080}, {64, 0, 1856, 1080}, false},
        {{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, false}, {{0, 0, 3840, 2112}, {0, 0, 3840, 2112}, false},
    };
    for (const Case& c : cases) {
        forms::SysInfo::SetTestWorkArea(c.workArea);
        Form().SetMyPosition();
        EXPECT_EQ(WindowRect(), c.window) << c.workArea.width() << "x" << c.workArea.height();
        EXPECT_EQ(Form().tmrSmallScreenMove.Enabled(), c.follows)
            << c.workArea.width() << "x" << c.workArea.height();
    }
}

TEST_F(Placement, OnASmallScreenTheWindowFollowsThePointer)
{
    // An 800 x 600 screen with a panel of 28 pixels at the bottom.
    forms::SysInfo::SetTestWorkArea(QRect(0, 0, 800, 572));
    Form().SetMyPosition();
    ASSERT_TRUE(Form().tmrSmallScreenMove.Enabled());
    EXPECT_EQ(Form().tmrSmallScreenMove.Interval(), 100);

    PointerAt(400, 571);           // bottom row: the window's bottom edge comes into view
    EXPECT_EQ(Form().Top(), -128); // 128 * 571 / 572 = 127.8 above the top
    EXPECT_EQ(Form().Left(), 0);   // exactly as wide as the work area: stays
    PointerAt(400, 286);           // middle row
    EXPECT_EQ(Form().Top(), -64);
    PointerAt(400, 0); // the top row counts as outside
    EXPECT_EQ(Form().Top(), -64);
    PointerAt(400, 590); // on the panel: outside
    EXPECT_EQ(Form().Top(), -64);
    PointerAt(400, 571); // back inside
    EXPECT_EQ(Form().Top(), -128);
    PointerAt(0, 143); // the left column counts as inside
    EXPECT_EQ(Form().Top(), -32);
}

TEST_F(Placement, ANarrowScreenSlidesTheWindowBothWays)
{
    forms::SysInfo::SetTestWorkArea(QRect(0, 0, 640, 480));
    Form().SetMyPosition();
    ASSERT_EQ(WindowRect(), QRect(0, 0, 800, 700));
    PointerAt(639, 479);
    EXPECT_EQ(Form().Left(), -160); // 160 * 639 / 640 = 159.75
    EXPECT_EQ(Form().Top(), -220);  // 220 * 479 / 480 = 219.5
    EXPECT_EQ(Form().Width(), 800);
    EXPECT_EQ(Form().Height(), 700);
    PointerAt(0, 1);
    EXPECT_EQ(Form().Left(), 0);
    EXPECT_EQ(Form().Top(), 0); // 220 * 1 / 480 = 0.46
}

TEST_F(Placement, AnUnmovedPointerMovesNothing)
{
    forms::SysInfo::SetTestWorkArea(QRect(0, 0, 800, 572));
    Form().SetMyPosition();
    PointerAt(400, 286);
    ASSERT_EQ(Form().Top(), -64);
    Form().Move(5, 7);                 // the user moved the window meanwhile
    Form().tmrSmallScreenMove_Timer(); // the pointer still stands where it stood
    EXPECT_EQ(Form().Left(), 5);
    EXPECT_EQ(Form().Top(), 7);
}

TEST_F(Placement, AChangedWorkAreaPlacesTheWindowAgain)
{
    forms::SysInfo::SetTestWorkArea(QRect(0, 0, 800, 572));
    Form().SetMyPosition();
    ASSERT_TRUE(Form().tmrSmallScreenMove.Enabled());
    Form().Move(50, 60, 900, 800); // the user's own move and size are undone
    forms::SysInfo::SetTestWorkArea(QRect(0, 0, 1280, 1000));
    EXPECT_EQ(WindowRect(), QRect(0, 0, 1280, 1000));
    EXPECT_FALSE(Form().tmrSmallScreenMove.Enabled());
}

} // namespace
