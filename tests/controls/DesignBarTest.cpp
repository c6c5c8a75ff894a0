// Design bar: anchoring, hit order, press and click handling with Cancel,
// hover fades on the virtual clock, drawing into buffers and foreign contexts.
#include "controls/DesignBar.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/sys/Clock.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using gdi::RGB;

namespace {

// Colour of object k (1..3) in state s (1..4) in the test skin.
gdi::COLORREF CellColor(int k, int s)
{
    // Green depends only on the state and red and blue only on the object, so one pixel tells
    // which object was drawn in which look. Object 2 in state 3 is (80, 150, 120). For k up to 3
    // and s up to 4 every channel stays within 0 to 200.
    return RGB(40 * k, 50 * s, 200 - 40 * k);
}
// Red is 40, 80 or 120 in the cells, so 90 cannot be mistaken for one of them.
constexpr gdi::COLORREF kBackground = RGB(90, 90, 90);

// A skin of 20 x 10 cells: object k, state s at ((s - 1) x 20, (k - 1) x 10);
// the background piece at (0, 40).
void Fill(gdi::HDC dc, int left, int top, int right, int bottom, gdi::COLORREF color)
{
    // The right and bottom edges are exclusive, as FillRect takes them, so neighbouring cells
    // share an edge value without overlapping.
    const gdi::RECT r{left, top, right, bottom};
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::FillRect(dc, &r, brush);
    gdi::DeleteObject(brush);
}

void MakeSkin(COffScreenDC& skin)
{
    // Four states of 20 make the width of 80. The height of 50 holds three object rows, an unused
    // strip from 30 to 40, and the background row.
    skin.Create(nullptr, 80, 50);
    for (int k = 1; k <= 3; ++k)
        for (int s = 1; s <= 4; ++s)
            Fill(skin.hdc(), (s - 1) * 20, (k - 1) * 10, s * 20, k * 10, CellColor(k, s));
    Fill(skin.hdc(), 0, 40, 10, 50, kBackground);
}

// Describes object k so that its four source cells match those MakeSkin paints. Negative
// destinations count from the right or bottom edge. The result is not on any bar until the caller
// passes it to SetObjSrc.
std::shared_ptr<DesignObjectSrc> Src(int k, int destLeft, int destTop, bool hover = true, bool click = true)
{
    auto src = std::make_shared<DesignObjectSrc>();
    src->DestLeft = destLeft;
    src->DestTop = destTop;
    src->Width = 20;
    src->Height = 10;
    src->MouseOverable = hover;
    src->Clickable = click;
    // States are numbered from 1. For k = 2, state 3 reads from (40, 10), the cell holding
    // CellColor(2, 3).
    for (int s = 1; s <= 4; ++s) {
        src->SetLeft(s, (s - 1) * 20);
        src->SetTop(s, (k - 1) * 10);
    }
    return src;
}

class frmBarHost : public forms::Form {
public:
    frmBarHost() { Move(0, 0, 320, 80); }
    // The Form base is complete before this member is built, so the bar can take the form as its
    // parent.
    DesignBar bar{this};
};

// Joins the skin, a bar of 300 x 40 and handlers that write each event into one log. Tests compare
// the whole log, so a missing, extra or misplaced event fails them.
class DesignBarFixture : public testing::Test {
protected:
    void SetUp() override
    {
        MakeSkin(skin);
        form.bar.hwnd().Move(0, 0, 300, 40);
        form.bar.SrcDC = skin.hdc();
        // Without fades a mouse event leaves the final look behind at once, so the tests can read
        // pixels right after it.
        form.bar.DoAnimate = false;
        auto bg = std::make_shared<DesignObjectSrc>();
        bg->Width = 10;
        bg->Height = 10;
        // Only state 1 gets a source position, because the background is drawn in a single look.
        bg->SetLeft(1, 0);
        bg->SetTop(1, 40);
        form.bar.Background = bg;
        // The entry is logged before Cancel is set, so a cancelled press still shows up in the
        // log.
        form.bar.ItmMouseDown = [this](int32_t Item, const QString& Action, int16_t Button, bool& Cancel) {
            log << QStringLiteral("down %1 %2 %3").arg(Item).arg(Action).arg(Button);
            Cancel = cancelDown;
        };
        // NoDraw and Cancel are references the bar reads after the call. Both are overwritten from
        // the fixture's flags each time, so a test changes the outcome by setting a flag
        // beforehand.
        form.bar.BeforeItmClick = [this](int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel) {
            log << QStringLiteral("before %1 %2").arg(Item).arg(Action);
            NoDraw = noDraw;
            Cancel = cancelClick;
        };
        form.bar.ItmClick = [this](int32_t Item, const QString& Action) {
            log << QStringLiteral("click %1 %2").arg(Item).arg(Action);
        };
    }

    // Three objects: 1 at (10, 5), 2 at (20, 10) over part of 1, 3 only
    // hoverable at the right edge.
    void ThreeObjects()
    {
        // Object 1 covers x 10 to 30 and y 5 to 15, object 2 covers x 20 to 40 and y 10 to 20. So
        // (12, 6) hits object 1 alone and (25, 12) lies in both. Object 3 starts at 300 - 20 - 1 +
        // 1 = 280. The tests rely on these points.
        DesignBar& bar = form.bar;
        bar.InitObjects(3, false);
        bar.SetObjSrc(1, Src(1, 10, 5));
        bar.SetObjSrc(2, Src(2, 20, 10));
        bar.SetObjSrc(3, Src(3, -1, 0, true, false));
        bar.SetObjAction(1, QStringLiteral("Rename"));
        bar.SetObjAction(2, QStringLiteral("Stop"));
        bar.SetObjAction(3, QStringLiteral("Back"));
        // Only object 2 has a tool tip, which lets the hover test see the text disappear on moving
        // to object 3.
        bar.SetObjToolTip(2, QStringLiteral("Anhalten"));
        // Positions are worked out here from the sources and the bar's size, so this has to follow
        // the SetObjSrc calls.
        bar.PosAndDraw();
    }

    // Sends the event straight to the bar's widget, past the event queue, so its handlers have
    // finished when the call returns and the test can check at once.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* w = form.bar.hwnd().Widget();
        QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move has no changed button. The buttons still held go in the last argument, so a drag
        // is a move with Qt::LeftButton there.
        Mouse(QEvent::MouseMove, x, y, Qt::NoButton, buttons);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, x, y, button, button);
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt leaves the released button out of the held set, so that set is empty here, whereas a
        // press names its button in both places.
        Mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // Reads what is on the bar now. The signed 64-bit result leaves room for a negative value,
    // which the fade test rules out before it takes the colour apart.
    int64_t Pixel(int x, int y) { return gdi::GetPixel(form.bar.hwnd().hDC(), x, y); }

    // Declared before the form and therefore destroyed after it, so the bar's SrcDC stays valid
    // for as long as the bar exists.
    COffScreenDC skin;
    frmBarHost form;
    QStringList log;
    bool cancelDown = false;
    bool noDraw = false;
    bool cancelClick = false;
};

} // namespace

TEST(DesignBarLayout, NegativePositionsAnchorToTheRightAndBottomEdges)
{
    struct Case {
        int destLeft, destTop, width, height, barWidth, barHeight, left, top;
    };
    // A negative position d gives bar size - object size + d + 1, which makes -1 flush with the
    // edge. In the first row left is 300 - 20 - 1 + 1 = 280 and top is 40 - 10 - 5 + 1 = 26. Zero
    // counts from the left or top.
    const Case cases[] = {
        {-1, -5, 20, 10, 300, 40, 280, 26}, // flush right; five pixels above the bottom
        {-11, -1, 20, 10, 300, 40, 270, 30},
        {7, 3, 20, 10, 300, 40, 7, 3}, // positive positions are taken as they are
        {0, 0, 20, 10, 120, 20, 0, 0},
    };
    for (const Case& c : cases) {
        frmBarHost form;
        // The size must be set before PosAndDraw, since negative positions are measured from it.
        form.bar.hwnd().Move(0, 0, c.barWidth, c.barHeight);
        EXPECT_EQ(form.bar.BarWidth(), c.barWidth);
        form.bar.InitObjects(1, false);
        auto src = Src(1, c.destLeft, c.destTop);
        src->Width = c.width;
        src->Height = c.height;
        form.bar.SetObjSrc(1, src);
        form.bar.PosAndDraw();
        // The position is added to the message so that a failure shows which row of the table it
        // came from.
        EXPECT_EQ(form.bar.ObjLeft(1), c.left) << c.destLeft;
        EXPECT_EQ(form.bar.ObjTop(1), c.top) << c.destTop;
    }
}

TEST_F(DesignBarFixture, ResizeFollowsTheEdgesAfterPosAndDraw)
{
    ThreeObjects();
    int resized = 0;
    // The host's handler lays the objects out again. This is the order a form with right-anchored
    // objects needs: the new size first, then PosAndDraw.
    form.bar.Resize = [&] {
        ++resized;
        form.bar.PosAndDraw();
    };
    form.bar.hwnd().Move(0, 0, 200, 40);
    // The bar may report one move more than once, so only a lower bound is checked.
    EXPECT_GE(resized, 1);
    // 200 - 20 - 1 + 1 = 180, so the pixel at x = 185 lies inside object 3 again.
    EXPECT_EQ(form.bar.ObjLeft(3), 180);
    EXPECT_EQ(Pixel(185, 5), CellColor(3, 1));
}

TEST_F(DesignBarFixture, DrawAllPaintsBackgroundThenObjectsInOrder)
{
    ThreeObjects();
    // The source piece is only 10 x 10, so a pixel at y = 30 has its colour only if the piece was
    // stretched over the bar.
    EXPECT_EQ(Pixel(5, 30), kBackground);      // stretched background
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 1));  // object 1 alone
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 1)); // overlap: object 2 drawn later
    EXPECT_EQ(Pixel(299, 0), CellColor(3, 1)); // right-anchored object
}

TEST_F(DesignBarFixture, ClickInTheOverlapGoesToTheHigherNumber)
{
    ThreeObjects();
    // No move comes first: the press itself has to find the object under the pointer.
    Press(25, 12);
    EXPECT_EQ(form.bar.MOverObj, 2);
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 3)); // held look
    Release(25, 12);
    // The last number is the button, 1 for left. A click gives three events in a fixed order, and
    // BeforeItmClick must come before ItmClick because it can still stop it.
    EXPECT_EQ(log, (QStringList{"down 2 Stop 1", "before 2 Stop", "click 2 Stop"}));
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 2)); // hover look after the click
    log.clear();
    Press(12, 6);
    Release(12, 6);
    EXPECT_EQ(log, (QStringList{"down 1 Rename 1", "before 1 Rename", "click 1 Rename"}));
}

TEST_F(DesignBarFixture, DragOffAndReleaseGivesNoClick)
{
    ThreeObjects();
    Press(12, 6);
    // (150, 30) lies on no object. While the button is held, the pressed object stays the current
    // one even though the pointer has left it.
    Move(150, 30, Qt::LeftButton);
    EXPECT_EQ(form.bar.MOverObj, 1);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 2)); // hover look while off it with the button held
    Move(13, 6, Qt::LeftButton);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 3)); // back on it: held look again
    Move(150, 30, Qt::LeftButton);
    // A release away from the pressed object ends the press, and neither click event is raised.
    Release(150, 30);
    EXPECT_EQ(log, QStringList{"down 1 Rename 1"});
}

TEST_F(DesignBarFixture, CancelInBeforeItmClickSuppressesClickAndRedraw)
{
    ThreeObjects();
    cancelClick = true;
    Press(12, 6);
    Release(12, 6);
    EXPECT_EQ(log, (QStringList{"down 1 Rename 1", "before 1 Rename"}));
    // A cancelled click also drops the current object, so MOverObj goes back to 0, the value for
    // none.
    EXPECT_EQ(form.bar.MOverObj, 0);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 3)); // not redrawn: the host redraws as it needs

    // NoDraw alone still clicks, without the redraw.
    log.clear();
    cancelClick = false;
    noDraw = true;
    Press(12, 6);
    Release(12, 6);
    EXPECT_EQ(log, (QStringList{"down 1 Rename 1", "before 1 Rename", "click 1 Rename"}));
    // The held look from the press is still there, because NoDraw skips the drawing after the
    // click but not the click itself.
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 3));
}

TEST_F(DesignBarFixture, CancelInItmMouseDownEndsThePress)
{
    ThreeObjects();
    cancelDown = true;
    Press(12, 6);
    // The press is dropped as soon as the handler returns with Cancel set, so the release that
    // follows has nothing to click.
    EXPECT_EQ(form.bar.MOverObj, 0);
    Release(12, 6);
    EXPECT_EQ(log, QStringList{"down 1 Rename 1"});
    // Other buttons report the press but start no click.
    cancelDown = false;
    log.clear();
    Press(12, 6, Qt::RightButton);
    Release(12, 6, Qt::RightButton);
    // The right button is reported as 2. The press event carries it, and the release adds no click
    // entry.
    EXPECT_EQ(log, QStringList{"down 1 Rename 2"});
}

TEST_F(DesignBarFixture, HoverShowsTheHoverLookAndToolTip)
{
    ThreeObjects();
    Move(25, 12);
    EXPECT_EQ(form.bar.MOverObj, 2);
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 2));
    // The bar adds a space on both sides of the text given to SetObjToolTip.
    EXPECT_EQ(form.bar.hwnd().ToolTipText(), QStringLiteral(" Anhalten "));
    Move(290, 5); // a hover-only object
    EXPECT_EQ(form.bar.MOverObj, 3);
    // Moving to another object must put the previous one back to its normal look as well as
    // lighting up the new one.
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 1));
    EXPECT_EQ(Pixel(290, 5), CellColor(3, 2));
    // Object 3 has no text, so the tool tip of object 2 has to be cleared rather than left
    // standing.
    EXPECT_TRUE(form.bar.hwnd().ToolTipText().isEmpty());
    Press(290, 5); // not clickable: no press events
    Release(290, 5);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DesignBarFixture, PressedLookWinsOverHoverAndHeld)
{
    ThreeObjects();
    // State 4 is the latched look the host switches on. It takes precedence over hover (2) and
    // held (3), so none of the mouse events below may change the pixel.
    form.bar.SetObjPressed(1, true);
    form.bar.DrawObj(1);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 4));
    Move(12, 6);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 4));
    Press(12, 6);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 4));
    Release(12, 6);
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 4));
}

TEST_F(DesignBarFixture, FadesTakeEightRoundsOnTheClockOnlyWhenAnimating)
{
    ThreeObjects();
    {
        // The clock lives only in this block, so the second block starts again from 1000 and the
        // two measurements do not add up.
        sys::VirtualClock clock(1000.0, 0.001);
        form.bar.DoAnimate = true;
        Move(25, 12);
        // Eight rounds of at least 15 ms each.
        EXPECT_GT(clock.Now() - 1000.0, 8 * 0.015);
        // Times are in seconds. The fade has to end between 0.12 and 0.16, which leaves at most 5
        // ms per round on top of the 15 ms wait.
        EXPECT_LT(clock.Now() - 1000.0, 8 * 0.02);
        EXPECT_EQ(Pixel(25, 12), CellColor(2, 2)); // ends fully in the new look
    }
    {
        sys::VirtualClock clock(1000.0, 0.001);
        form.bar.DoAnimate = false;
        Move(150, 30);
        // With animation off, leaving object 2 redraws it in one go, so hardly any time may pass
        // on the clock.
        EXPECT_LT(clock.Now() - 1000.0, 0.005);
        EXPECT_EQ(Pixel(25, 12), CellColor(2, 1));
    }
}

TEST_F(DesignBarFixture, FadeMixesTheNewLookOverTheOld)
{
    ThreeObjects();
    sys::VirtualClock clock;
    // Set directly instead of through a mouse move, so that DrawObj picks the hover look while the
    // bar still shows the normal one underneath.
    form.bar.MOverObj = 2;
    form.bar.DrawObj(2, false, 35);
    // One round at 35/255 over the normal look.
    const gdi::COLORREF from = CellColor(2, 1), to = CellColor(2, 2);
    const int64_t px = Pixel(25, 12);
    ASSERT_GE(px, 0);
    const int g = gdi::GetGValue(gdi::COLORREF(px));
    // Only green differs between two states of one object. Here it goes from 50 to 100, giving
    // (100 * 35 + 50 * 220) / 255 = 56. The tolerance of 1 allows for a different rounding in the
    // blend.
    const int expected = (gdi::GetGValue(to) * 35 + gdi::GetGValue(from) * 220) / 255;
    EXPECT_NEAR(g, expected, 1);
}

TEST_F(DesignBarFixture, LeavingTheBarEndsTheHoverThroughTheTimer)
{
    form.Show();
    ThreeObjects();
    // The real cursor is placed before the event is sent. The bar checks the cursor position
    // later, and would end the hover if it found the cursor elsewhere.
    QCursor::setPos(form.bar.hwnd().Widget()->mapToGlobal(QPoint(25, 12)));
    Move(25, 12);
    ASSERT_EQ(form.bar.MOverObj, 2);
    // Gives the timer time to run while the cursor is still inside, to show that it does not end
    // the hover too early.
    testsupport::RunFor(30);
    EXPECT_TRUE(form.bar.hwnd().UnderCursor());
    EXPECT_EQ(form.bar.MOverObj, 2); // still over the bar
    // Far outside the bar, and no mouse event is sent to it, so the bar has to notice the
    // departure by itself.
    QCursor::setPos(QPoint(5000, 5000));
    // Stops waiting as soon as the hover ends, or at the limit. The check after it is what fails
    // the test if the limit was reached.
    testsupport::RunUntil([&] { return form.bar.MOverObj == 0; }, 2000);
    EXPECT_EQ(form.bar.MOverObj, 0);
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 1));
    EXPECT_TRUE(form.bar.hwnd().ToolTipText().isEmpty());
}

TEST_F(DesignBarFixture, NoHideWhenOutKeepsTheHover)
{
    form.Show();
    ThreeObjects();
    Move(25, 12);
    // Called while the hover is already active and before the cursor is moved away, so it must
    // also affect a hover that has begun.
    form.bar.noHideWhenOut();
    QCursor::setPos(QPoint(5000, 5000));
    // There is no change to wait for here, so the test runs for a fixed time and then checks that
    // the hover is still there.
    testsupport::RunFor(50);
    EXPECT_EQ(form.bar.MOverObj, 2);
}

TEST_F(DesignBarFixture, RaiseMouseUpFinishesAPressAsAClick)
{
    ThreeObjects();
    Press(12, 6);
    // Takes no coordinates: the click goes to the object that is being held.
    form.bar.RaiseMouseUp();
    EXPECT_EQ(log, (QStringList{"down 1 Rename 1", "before 1 Rename", "click 1 Rename"}));
}

TEST_F(DesignBarFixture, ClearPressInsideTheClickEndsThePressWithoutAnotherEvent)
{
    ThreeObjects();
    // A host that opens a menu from the click ends the press there.
    form.bar.BeforeItmClick = [this](int32_t Item, const QString& Action, bool&, bool&) {
        log << QStringLiteral("before %1 %2").arg(Item).arg(Action);
        // Runs in the middle of the click. ItmClick must still follow for the same item, so the
        // bar may not depend on the press still being recorded at that point.
        form.bar.ClearPress();
    };
    Press(12, 6);
    Release(12, 6);
    EXPECT_EQ(log, (QStringList{"down 1 Rename 1", "before 1 Rename", "click 1 Rename"}));
    // Nothing is held any more: a late release raises nothing.
    log.clear();
    form.bar.RaiseMouseUp();
    EXPECT_EQ(log, QStringList{});
}

TEST_F(DesignBarFixture, DrawAllIntoAForeignContextOrThroughTheBuffer)
{
    ThreeObjects();
    int draws = 0;
    form.bar.Draw = [&] { ++draws; };
    COffScreenDC other;
    // Same size as the bar, so the same coordinates can be compared in both.
    other.Create(nullptr, 300, 40);
    form.bar.DrawAll(false, other.hdc());
    // Draw is only for painting onto the bar itself. A host that adds its own drawing there is not
    // called for another context.
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(gdi::GetPixel(other.hdc(), 5, 30), kBackground);
    EXPECT_EQ(gdi::GetPixel(other.hdc(), 25, 12), CellColor(2, 1));

    // With BufferNext the same call draws onto the bar, still without Draw.
    gdi::SetPixel(form.bar.hdc(), 25, 12, RGB(255, 255, 255));
    COffScreenDC untouched;
    untouched.Create(nullptr, 300, 40);
    // Applies to one call: DrawAll turns the flag off again, so a host has to set it before every
    // buffered draw.
    form.bar.BufferNext = true;
    form.bar.DrawAll(false, untouched.hdc());
    EXPECT_FALSE(form.bar.BufferNext);
    EXPECT_EQ(draws, 0);
    // The white pixel set before the call has been painted over, which proves that the drawing
    // went to the bar.
    EXPECT_EQ(Pixel(25, 12), CellColor(2, 1));
    EXPECT_EQ(gdi::GetPixel(untouched.hdc(), 25, 12), RGB(0, 0, 0));

    // Onto the bar itself: Draw comes last, and the host draws through hdc.
    form.bar.Draw = [&] {
        ++draws;
        // (150, 20) lies on no object. The red pixel survives only if the background was painted
        // before Draw was raised.
        gdi::SetPixel(form.bar.hdc(), 150, 20, RGB(255, 0, 0));
    };
    // A null context means the bar itself.
    form.bar.DrawAll(true, nullptr);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Pixel(150, 20), RGB(255, 0, 0));
}

TEST_F(DesignBarFixture, MissingObjectsAndSkinsDoNotBreakTheBar)
{
    DesignBar& bar = form.bar;
    // Four slots are made but only 1, 3 and 4 are filled, so slot 2 keeps a null source and every
    // loop over the objects has to cope with that.
    bar.InitObjects(4, false);
    bar.SetObjSrc(1, Src(1, 10, 5));
    // 2 names no object; 3 has no size; 4 lies outside the skin.
    auto empty = std::make_shared<DesignObjectSrc>();
    bar.SetObjSrc(3, empty);
    auto outside = Src(1, 50, 5);
    // The skin is only 80 x 50, so nothing can be copied from here, yet object 1 must still be
    // drawn.
    outside->SetLeft(1, 5000);
    outside->SetTop(1, -5000);
    bar.SetObjSrc(4, outside);
    EXPECT_NO_THROW(bar.PosAndDraw());
    EXPECT_EQ(Pixel(12, 6), CellColor(1, 1));
    Move(12, 6);
    Press(12, 6);
    Release(12, 6);
    // No action was set for object 1, so the text is empty and the entry ends in the space before
    // it.
    EXPECT_EQ(log.last(), QStringLiteral("click 1 "));
    EXPECT_NO_THROW(bar.DrawObj(2));
    // No skin at all: drawing does nothing.
    bar.SrcDC = nullptr;
    EXPECT_NO_THROW(bar.DrawAll(true, nullptr));

    EXPECT_THROW(bar.ObjLeft(5), std::out_of_range);
    EXPECT_THROW(bar.SetObjAction(-1, QString()), std::out_of_range);
    EXPECT_THROW(empty->Left(0), std::out_of_range);
    EXPECT_THROW(empty->SetTop(5, 1), std::out_of_range);
    // Object number 0 is accepted, unlike -1 and 5, and matches MOverObj being 0 for none. States
    // are stricter: they run from 1 to 4, so state 0 throws.
    EXPECT_NO_THROW(bar.ObjLeft(0));

    // A new array without keeping the old objects.
    bar.InitObjects(2, true);
    // Shrinking from four to two with true keeps the objects that still fit, so object 1 has its
    // source.
    EXPECT_EQ(bar.ObjCount(), 2);
    EXPECT_NE(bar.ObjSrc(1), nullptr);
    bar.InitObjects(2, false);
    // With false the old objects go, even though the count is unchanged.
    EXPECT_EQ(bar.ObjSrc(1), nullptr);
}

namespace {

// A skin as the design file describes one: a 1 x 44 gradient for the bar and
// 96 x 30 buttons in four looks side by side, one row per button.
void MakeLookSkin(COffScreenDC& skin, const QStringList& captions)
{
    skin.Create(nullptr, 4 * 96 + 1, 44 + 30 * int(captions.size()));
    gdi::HDC dc = skin.hdc();
    // Row 20 becomes (100, 76, 42), the value the snapshot test looks for. The halves are integer
    // divisions, so green and blue change on every second row.
    for (int y = 0; y < 44; ++y)
        Fill(dc, 0, y, 1, y + 1, RGB(120 - y, 86 - y / 2, 52 - y / 2));
    // Indexes 0 to 3 are the states 1 to 4: normal, hover, held and latched.
    const gdi::COLORREF faces[4] = {RGB(236, 224, 200), RGB(250, 240, 214), RGB(208, 190, 160),
                                    RGB(196, 160, 96)};
    const gdi::COLORREF frames[4] = {RGB(150, 120, 80), RGB(212, 170, 60), RGB(110, 84, 50), RGB(90, 60, 30)};
    // A negative height asks for the character height rather than the cell height. The font is
    // selected once and serves every caption.
    gdi::HFONT font = gdi::CreateFont(-13, 0, 0, 0, gdi::FW_BOLD, 0, 0, 0, 0, 0, 0, gdi::ANTIALIASED_QUALITY,
                                      0, QStringLiteral("Tahoma"));
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, font);
    // Without this DrawText would fill the box behind the letters and spoil the button face.
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    for (int k = 0; k < captions.size(); ++k) {
        for (int s = 0; s < 4; ++s) {
            // The 44 rows of the gradient come first. Caption 2 in look 3 starts at x = 288, y =
            // 104.
            const int x = s * 96, y = 44 + k * 30;
            // The bar's colour around the rounded corners.
            Fill(dc, x, y, x + 96, y + 30, RGB(104, 78, 44));
            gdi::HBRUSH brush = gdi::CreateSolidBrush(faces[s]);
            gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, s == 1 ? 2 : 1, frames[s]);
            gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush);
            gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
            // One pixel is left free on each side, so that the 2-pixel hover frame stays inside
            // its cell.
            gdi::RoundRect(dc, x + 1, y + 1, x + 95, y + 29, 10, 10);
            // The old objects go back into the context first, because a brush or pen must not be
            // deleted while it is selected.
            gdi::SelectObject(dc, oldBrush);
            gdi::SelectObject(dc, oldPen);
            gdi::DeleteObject(brush);
            gdi::DeleteObject(pen);
            gdi::SetTextColor(dc, s == 3 ? RGB(255, 255, 255) : RGB(60, 40, 20));
            // The held and latched looks move the caption down by one pixel, so the button appears
            // pushed in.
            gdi::RECT r{x, y + (s >= 2 ? 1 : 0), x + 96, y + 30 + (s >= 2 ? 1 : 0)};
            gdi::DrawText(dc, captions[k], &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
        }
    }
    gdi::SelectObject(dc, oldFont);
    gdi::DeleteObject(font);
}

} // namespace

TEST(DesignBarSnapshot, ABarOfButtonsInTheirLooks)
{
    const QStringList captions{"Neu", "Umbenennen", "Löschen", "Zurück"};
    COffScreenDC skin;
    MakeLookSkin(skin, captions);
    frmBarHost form;
    // Replaces the 320 x 80 set by the host's constructor, which is too narrow for a bar of 500.
    form.Move(0, 0, 520, 60);
    DesignBar& bar = form.bar;
    bar.hwnd().Move(0, 0, 500, 44);
    bar.SrcDC = skin.hdc();
    bar.DoAnimate = false;
    auto bg = std::make_shared<DesignObjectSrc>();
    // One column is stretched across the width. Its height equals the bar's, so each gradient row
    // lands on the same row of the bar.
    bg->Width = 1;
    bg->Height = 44;
    bg->SetLeft(1, 0);
    bg->SetTop(1, 0);
    bar.Background = bg;
    bar.InitObjects(int32_t(captions.size()), false);
    // Buttons of 96 at a step of 100 leave gaps of 4. The last one starts at 500 - 96 - 8 + 1 =
    // 397 and ends before 493, which leaves 7 pixels free as on the left.
    const int destLeft[4] = {7, 107, 207, -8};
    for (int k = 0; k < captions.size(); ++k) {
        auto src = std::make_shared<DesignObjectSrc>();
        src->DestLeft = destLeft[k];
        src->DestTop = 7;
        src->Width = 96;
        src->Height = 30;
        src->MouseOverable = true;
        src->Clickable = true;
        for (int s = 1; s <= 4; ++s) {
            src->SetLeft(s, (s - 1) * 96);
            // k counts from 0 here while object numbers start at 1, hence k for the skin row and k
            // + 1 in the calls to the bar.
            src->SetTop(s, 44 + k * 30);
        }
        bar.SetObjSrc(k + 1, src);
        bar.SetObjAction(k + 1, captions[k]);
    }
    bar.SetObjPressed(3, true); // latched by the host
    bar.PosAndDraw();
    // Hover over "Umbenennen".
    QWidget* w = bar.hwnd().Widget();
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 20), w->mapToGlobal(QPointF(150, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(bar.MOverObj, 2);
    EXPECT_EQ(bar.ObjLeft(4), 500 - 8 - 96 + 1);
    const QImage shot = bar.hwnd().Surface();
    // x = 3 is left of the first button, so only the background shows. The mask drops the top
    // byte, which is not part of the colour.
    EXPECT_EQ(gdi::PixelToColor(shot.pixel(3, 20)) & 0xFFFFFF, RGB(100, 76, 42)); // gradient
    // The picture is only saved, not compared with another. An empty result counts as a failure.
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("controls_design_bar")).isEmpty());
}
