/*
 * Drives ctlButton through its own handlers and through Qt events, and checks the result in three
 * ways: the click counters of a host form, the button's state and timers, and pixels of the drawn
 * face. The fixture installs a small skin whose cells have known frame and face colours, so a
 * pixel at the edge tells which look was drawn. Timers run by hand, through OnTimer or through
 * TimerPump on its virtual clock, so a test need not wait for real time. The hover tests place the
 * real cursor as well, because the hover timer goes by where it stands.
 */
#include "ControlsFixture.h"
#include "controls/ctlButton.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PointerOut.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace controlstest;

namespace {

// A form with two 90 x 25 buttons side by side. The tests read clicks from its counters, so a
// click that reaches the wrong button, or comes twice, shows up as a wrong number.
class Host : public forms::Form {
public:
    Host() : button(this, QStringLiteral("OK")), other(this, QStringLiteral("Abbrechen"))
    {
        Move(100, 100, 300, 120);
        button.Move(10, 10, 90, 25);
        other.Move(110, 10, 90, 25);
        // The handlers capture this and write to the counters, so a Host must stay where it was
        // built while its buttons live.
        button.Click = [this] { ++clicks; };
        button.ClickDown = [this] { ++clickDowns; };
        other.Click = [this] { ++otherClicks; };
    }
    ctlButton button;
    ctlButton other;
    int clicks = 0;
    int clickDowns = 0;
    int otherClicks = 0;
};

// sendEvent delivers at once, so both the press and the release have been handled when this
// returns. A Space sent this way is therefore a whole hold and click.
void SendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// frmEmpty is unloaded after a test just as InstallFixtureSkin unloads it before pointing AppPath
// at the skin, so no instance of it is carried into the next test.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { InstallFixtureSkin(); }
    void TearDown() override { forms::Unload<frmEmpty>(); }

    // Frame colour at the left edge and face colour inside (empty caption).
    static std::pair<gdi::COLORREF, gdi::COLORREF> FrameAndFace(ctlButton& b)
    {
        // x = 1 lies within the skin's 3-pixel frame and x = 20 well inside the face. Half the
        // height keeps both probes clear of the top and bottom frame: y = 12 for a button 25 high.
        const QImage& face = b.Face().Surface();
        return {PixelAt(face, 1, face.height() / 2), PixelAt(face, 20, face.height() / 2)};
    }
};

TEST_F(ButtonTest, PressMoveOutAndReleaseGivesNoClickUntilBackInside)
{
    Host host;
    ctlButton& b = host.button;
    b.UserControl_MouseDown(forms::vbLeftButton, 0, 10, 10);
    EXPECT_TRUE(b.Down);
    EXPECT_EQ(host.clickDowns, 1);
    // x = 120 is beyond the width of 90: the hold is let go while the mouse button is still
    // pressed, and the release out there counts no click.
    b.UserControl_MouseMove(forms::vbLeftButton, 0, 120, 10);
    EXPECT_FALSE(b.Down);
    b.UserControl_MouseUp(forms::vbLeftButton, 0, 120, 10);
    EXPECT_EQ(host.clicks, 0);

    b.UserControl_MouseDown(forms::vbLeftButton, 0, 10, 10);
    b.UserControl_MouseMove(forms::vbLeftButton, 0, -3, 10);
    EXPECT_FALSE(b.Down);
    // (89, 24) is the last pixel inside a 90 x 25 face, so coming back there must take up the hold
    // again. An off-by-one in the bounds test would fail here.
    b.UserControl_MouseMove(forms::vbLeftButton, 0, 89, 24);
    EXPECT_TRUE(b.Down);
    b.UserControl_MouseUp(forms::vbLeftButton, 0, 89, 24);
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(host.clicks, 1);
    // Two presses, two ClickDown events: dragging back onto the button raises no further one.
    EXPECT_EQ(host.clickDowns, 2);

    // The right button neither holds nor clicks.
    b.UserControl_MouseDown(forms::vbRightButton, 0, 10, 10);
    b.UserControl_MouseUp(forms::vbRightButton, 0, 10, 10);
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(host.clickDowns, 2);
}

TEST_F(ButtonTest, EachStateDrawsItsSkinCell)
{
    // The flags are what the button is put into, cell is the skin cell expected for them. With
    // background set, the form's colour is expected at the edge in place of a frame.
    struct Case {
        const char* name;
        bool over, down, pressed, focus, isDefault, plain, enabled, symbol;
        SkinCell cell;
        bool background;
    };
    // The rows with several flags fix which look wins: held beats hover, hover beats focus, and a
    // default button borrows the focus cell unless it is plain or shows a symbol. Hover brings the
    // frame of a plain button back, and a disabled button stays normal whatever else is set.
    const Case cases[] = {
        {"normal", false, false, false, false, false, false, true, false, kNormal, false},
        {"hover", true, false, false, false, false, false, true, false, kHover, false},
        {"held", true, true, false, false, false, false, true, false, kDown, false},
        {"pressed", false, false, true, false, false, false, true, false, kPressed, false},
        {"focus", false, false, false, true, false, false, true, false, kFocus, false},
        {"focus and hover", true, false, false, true, false, false, true, false, kHover, false},
        {"default", false, false, false, false, true, false, true, false, kFocus, false},
        {"default symbol", false, false, false, false, true, false, true, true, kNormal, false},
        {"default plain", false, false, false, false, true, true, true, false, kNormal, true},
        {"plain", false, false, false, false, false, true, true, false, kNormal, true},
        {"plain hover", true, false, false, false, false, true, true, false, kNormal, false},
        {"disabled hover", true, false, false, false, false, false, false, false, kNormal, false},
        {"disabled held", false, true, true, true, true, false, false, false, kNormal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        // A colour that no skin cell uses, given to the form and the button alike, so that an edge
        // without a frame can't be taken for a drawn one.
        host.SetBackColor(gdi::RGB(10, 20, 30));
        ctlButton b(&host);
        b.BackColor = host.BackColor();
        b.Move(0, 0, 90, 25);
        b.SetCaption(c.symbol ? QStringLiteral("\\C") : QString());
        b.SetPlain(c.plain);
        b.HelpIfDisabled = true;
        b.SetEnabled(c.enabled);
        b.SetDefault(c.isDefault);
        if (c.over)
            b.UserControl_MouseMove(0, 0, 5, 5);
        if (c.focus)
            b.UserControl_GotFocus();
        b.Down = c.down;
        b.Pressed = c.pressed;
        // Drawn once more after the last flag is set, so the pixels read below show the whole
        // combination and not a state on the way to it.
        b.Draw();
        const auto [frame, face] = FrameAndFace(b);
        if (c.background) {
            EXPECT_EQ(frame, gdi::RGB(10, 20, 30));
        } else {
            EXPECT_EQ(frame, c.cell.frame);
            // A symbol is drawn on the face itself, so for that row the frame alone decides.
            if (!c.symbol) {
                EXPECT_EQ(face, c.cell.face);
            }
        }
    }
}

TEST_F(ButtonTest, HoverEndsWhenThePointerHasLeft)
{
    Host host;
    host.Show();
    ctlButton& b = host.button;
    b.UserControl_MouseMove(0, 0, 5, 5);
    EXPECT_TRUE(b.tmrOut.Enabled());
    EXPECT_EQ(FrameAndFace(b).first, kHover.frame);

    const QRect rect = b.Face().ScreenRect();
    QCursor::setPos(rect.center());
    // Calling the timer's handler directly stands for one tick. While the cursor is inside the
    // face the timer must stay on, or a later leave would go unnoticed.
    b.tmrOut.OnTimer();
    EXPECT_TRUE(b.tmrOut.Enabled()) << "still over the button";
    // left + width is the first column outside, since QRect counts its right edge as left + width
    // - 1: with left 100 and width 90 the last column is 189 and the cursor goes to 190.
    QCursor::setPos(rect.left() + rect.width(), rect.center().y()); // just right of it
    b.tmrOut.OnTimer();
    EXPECT_FALSE(b.tmrOut.Enabled());
    EXPECT_EQ(FrameAndFace(b).first, kNormal.frame);
}

TEST_F(ButtonTest, APointerRestingOnTheButtonIsAskedAfterAtAHumanRate)
{
    // The same check as every other hover look: a resting pointer costs next
    // to nothing, and the look still goes at once to the eye.
    Host host;
    host.Show();
    ctlButton& b = host.button;
    QWidget* face = b.Face().Widget();
    const QPointF middle = face->rect().center();
    // The cursor is put where the event claims the pointer to be, so that the position in the
    // event and the one the hover check sees agree.
    QCursor::setPos(face->mapToGlobal(middle).toPoint());
    QMouseEvent move(QEvent::MouseMove, middle, face->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(face, &move);
    ASSERT_TRUE(b.tmrOut.Enabled());
    EXPECT_EQ(b.tmrOut.Interval(), forms::PointerOutInterval);
    // The limits guard the shared constant as well: if PointerOutInterval were set to 1, the
    // comparison above would still hold and this one would fail.
    EXPECT_GE(b.tmrOut.Interval(), 20);
    EXPECT_LE(b.tmrOut.Interval(), 100);
}

TEST_F(ButtonTest, AButtonMadeFlatAfterItWasDrawnIsFramedOnlyWhileThePointerIsOverIt)
{
    // As a window does as it loads: the faces are drawn, then made flat.
    Host host;
    host.SetBackColor(gdi::RGB(10, 20, 30));
    host.Show();
    for (ctlButton* b : {&host.button, &host.other}) {
        b->BackColor = host.BackColor();
        // Draw is not called after this, so changing the setting has to bring the flat look to the
        // screen by itself.
        b->SetPlain(true);
    }
    // The left edge of the face as it reaches the screen.
    const auto edge = [](ctlButton& b) {
        const QImage face = b.Face().Widget()->grab().toImage();
        return PixelAt(face, 1, face.height() / 2);
    };
    for (ctlButton* b : {&host.button, &host.other}) {
        SCOPED_TRACE(b->Caption().toStdString());
        EXPECT_EQ(edge(*b), gdi::RGB(10, 20, 30)) << "flat before the pointer came";
        // The pointer comes over the button and leaves it again.
        QWidget* face = b->Face().Widget();
        const QPointF middle = face->rect().center();
        QCursor::setPos(face->mapToGlobal(middle).toPoint());
        // Enter comes before the move, in the order in which a window system reports a pointer
        // that arrives over a widget.
        QEnterEvent enter(middle, middle, face->mapToGlobal(middle));
        QApplication::sendEvent(face, &enter);
        QMouseEvent move(QEvent::MouseMove, middle, face->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(face, &move);
        EXPECT_EQ(edge(*b), kNormal.frame) << "framed under the pointer";
        // Outside both buttons: for the first one this is x = 10 + 90 + 5 = 105, in the gap before
        // the second at 110, and above the form's top edge. The cursor has to be gone before the
        // tick below, which asks for its position.
        QCursor::setPos(face->mapToGlobal(QPoint(face->width() + 5, -20)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(face, &leave);
        b->tmrOut.OnTimer();
        EXPECT_EQ(edge(*b), gdi::RGB(10, 20, 30)) << "flat again once it left";
    }
}

TEST_F(ButtonTest, FlashTintsGreenFor300Ms)
{
    Host host;
    ctlButton& b = host.button;
    // Without a caption the probe at (20, 12) reads plain face colour, so the sums below hold
    // exactly.
    b.SetCaption(QString());
    b.Draw();
    TimerPump pump({&b.tmrFlash});
    b.FlashGreen();
    // Notes the flash timer as started at 0 ms of the pump's clock, so the two runs below end at
    // 299 and at 300 ms.
    pump.Sync();
    // 55/255 green over the face (245, 245, 245).
    const gdi::COLORREF tinted = PixelAt(b.Face().Surface(), 20, 12);
    // Whole-number blending, 55 parts green and 200 parts face out of 255: green is 245 + 10 * 55
    // / 255 = 247, red is 245 * 200 / 255 = 192.
    EXPECT_EQ(gdi::GetGValue(tinted), 245 + (255 - 245) * 55 / 255);
    EXPECT_EQ(gdi::GetRValue(tinted), 245 * 200 / 255);
    pump.Run(299);
    // One millisecond before the end the tint is unchanged: it does not fade, it goes in one step.
    EXPECT_EQ(PixelAt(b.Face().Surface(), 20, 12), tinted);
    pump.Run(1);
    EXPECT_FALSE(b.tmrFlash.Enabled());
    EXPECT_EQ(PixelAt(b.Face().Surface(), 20, 12), kNormal.face);
}

TEST_F(ButtonTest, SpaceHoldsAndClicksOnReleaseEnterClicksAtOnce)
{
    Host host;
    ctlButton& b = host.button;
    b.UserControl_GotFocus();
    int space = forms::vbKeySpace;
    // Space behaves like the mouse button: the press holds the button and raises ClickDown, and
    // the click waits for the key to come up.
    b.UserControl_KeyDown(space, 0);
    EXPECT_TRUE(b.Down);
    EXPECT_EQ(host.clickDowns, 1);
    EXPECT_EQ(host.clicks, 0);
    EXPECT_EQ(FrameAndFace(b).first, kDown.frame);
    b.UserControl_KeyUp(space, 0);
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(host.clicks, 1);

    int enter = forms::vbKeyReturn;
    // Enter clicks on the key press and leaves nothing held, so no key release is needed for it.
    b.UserControl_KeyDown(enter, 0);
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(host.clicks, 2);

    // Space released after the focus went elsewhere clicks nothing.
    b.UserControl_KeyDown(space, 0);
    // Losing the focus drops the hold, so the release that follows finds nothing to click and the
    // count stays at 2.
    b.UserControl_LostFocus();
    EXPECT_FALSE(b.Down);
    b.UserControl_KeyUp(space, 0);
    EXPECT_EQ(host.clicks, 2);
}

TEST_F(ButtonTest, FormRoutesEnterAndEscapeToDefaultAndCancelButtons)
{
    Host host;
    host.button.SetDefault(true);
    host.other.SetCancel(true);
    // DaD follows the default setting; being the cancel button does not set it.
    EXPECT_TRUE(host.button.DaD);
    EXPECT_FALSE(host.other.DaD);
    host.Show();
    // The keys go to the form's client area and not to a button, so it is the form that has to
    // find the default and the cancel button.
    SendKey(host.ClientWidget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(host.otherClicks, 0);
    SendKey(host.ClientWidget(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(host.otherClicks, 1);
    // Enter on another button that has the keyboard presses the default.
    SendKey(host.other.Face().Widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(host.otherClicks, 1);
    EXPECT_EQ(host.clicks, 2);
    // Space through the window system: held, then a click on release.
    host.button.UserControl_GotFocus();
    SendKey(host.button.Face().Widget(), Qt::Key_Space, QStringLiteral(" "));
    // Still 1 after two Enters and one Space: the presses that the form passes to the default
    // button raise no ClickDown.
    EXPECT_EQ(host.clickDowns, 1);
    EXPECT_EQ(host.clicks, 3);

    // A new default button takes the default look from the old one.
    host.button.UserControl_LostFocus();
    host.other.SetDefault(true);
    EXPECT_FALSE(host.button.DaD);
    EXPECT_TRUE(host.other.DaD);
    EXPECT_EQ(FrameAndFace(host.button).first, kNormal.frame);
}

TEST_F(ButtonTest, HelpIfDisabledKeepsClicksButLooksDisabled)
{
    Host host;
    ctlButton& b = host.button;
    b.HelpIfDisabled = true;
    b.SetEnabled(false);
    // The face stays enabled so that it goes on receiving the mouse. The disabled state shows in
    // the drawing and the question-mark pointer, and the click still reaches the host.
    EXPECT_TRUE(b.Face().Enabled());
    EXPECT_EQ(b.Face().MousePointer(), forms::vbArrowQuestion);
    b.UserControl_MouseDown(forms::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(FrameAndFace(b).first, kNormal.frame) << "no held frame";
    b.UserControl_MouseUp(forms::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(host.clicks, 1);

    // Without HelpIfDisabled the face itself is disabled.
    host.other.SetEnabled(false);
    EXPECT_FALSE(host.other.Face().Enabled());
}

TEST_F(ButtonTest, SymbolCaptionsChangeTheFontUntilReset)
{
    Host host;
    ctlButton& b = host.button;
    b.SetCaption(QStringLiteral("\\c"));
    EXPECT_EQ(b.Face().FontName, QStringLiteral("MS Sans Serif")) << "lower case is plain text";
    b.SetCaption(QStringLiteral("\\C"));
    EXPECT_EQ(b.Face().FontName, QStringLiteral("Marlett"));
    EXPECT_EQ(b.Face().FontSize, 11);
    // A plain caption does not bring the text font back: after a symbol, the button keeps Marlett
    // until ResetFont is called. Code that changes a caption from symbol to text has to call it.
    b.SetCaption(QStringLiteral("Weiter"));
    EXPECT_EQ(b.Face().FontName, QStringLiteral("Marlett"));
    b.ResetFont();
    EXPECT_EQ(b.Face().FontName, QStringLiteral("MS Sans Serif"));
    b.SetCaption(QStringLiteral("..."));
    EXPECT_EQ(b.Face().FontName, QStringLiteral("System"));
}

TEST_F(ButtonTest, TextIsCentredAndDisabledTextGrey)
{
    Host host;
    ctlButton& b = host.button;
    b.SetCaption(QStringLiteral("OK"));
    // Kept across SetEnabled below: the reference follows the button's surface, so the second scan
    // reads the redrawn face.
    const QImage& face = b.Face().Surface();
    // The text's extent and its darkest red level.
    const auto scan = [&](int& left, int& right, int& darkest) {
        // Start values that no pixel can leave standing: if no text is found, left stays 90 and
        // right -1, and the ASSERT_LT after the scan fails.
        left = 90, right = -1, darkest = 255;
        for (int x = 4; x < 86; ++x)
            for (int y = 5; y < 20; ++y)
                if (const gdi::COLORREF c = PixelAt(face, x, y); c != kNormal.face) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    darkest = std::min(darkest, gdi::GetRValue(c));
                }
    };
    int left, right, darkest;
    scan(left, right, darkest);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 45, 2);
    EXPECT_LT(darkest, 60);

    b.SetEnabled(false);
    scan(left, right, darkest);
    ASSERT_LT(left, right);
    EXPECT_GE(darkest, 128) << "grey text";
    EXPECT_LT(darkest, 200);
}

TEST_F(ButtonTest, NoDrawShowsAWhiteFaceWithTheDefaultOutline)
{
    Host host;
    ctlButton& b = host.button;
    b.NoDraw = true;
    b.SetCaption(QString());
    // NoDraw leaves the skin out, so the outline is a single line at x = 0 and its colour is fixed
    // rather than taken from a cell.
    EXPECT_EQ(PixelAt(b.Face().Surface(), 0, 12), gdi::RGB(0xC3, 0xC3, 0xC3));
    EXPECT_EQ(PixelAt(b.Face().Surface(), 20, 12), gdi::RGB(255, 255, 255));
    b.SetDefault(true);
    b.Draw();
    // A COLORREF holds blue in the high byte, so 0xC36B35 is red 0x35, green 0x6B, blue 0xC3: a
    // blue outline, read in the last column, 89.
    EXPECT_EQ(PixelAt(b.Face().Surface(), 89, 12), gdi::COLORREF(0xC36B35));
}

TEST_F(ButtonTest, IconLayouts)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(200, 0, 0, 255));
    for (int y = 0; y < 32; ++y)
        icon.setPixel(0, y, qRgba(0, 0, 0, 0)); // a transparent first column
    Host host;
    ctlButton& b = host.button;
    // With 90 x 60 the large icon starts at (45 - 16, 30 - 16) = (29, 14) and ends at (60, 45).
    // Column 29 is the transparent one, so red begins at 30.
    b.Move(0, 0, 90, 60);
    b.SetCaption(QString());
    b.UseLargeIcon = true;
    b.SetIcon(icon);
    b.Draw();
    // Empty caption: 32 x 32 centred at (W\2 - 16, H\2 - 16).
    EXPECT_EQ(PixelAt(b.Face().Surface(), 29, 20), kNormal.face) << "transparent column";
    EXPECT_EQ(PixelAt(b.Face().Surface(), 30, 20), gdi::RGB(200, 0, 0));
    EXPECT_EQ(PixelAt(b.Face().Surface(), 60, 45), gdi::RGB(200, 0, 0));
    EXPECT_EQ(PixelAt(b.Face().Surface(), 61, 46), kNormal.face);

    // Small icon with empty caption, disabled: centred 16 x 16 under the wash.
    b.UseLargeIcon = false;
    b.HelpIfDisabled = true;
    b.SetEnabled(false);
    const gdi::COLORREF washed = PixelAt(b.Face().Surface(), 45, 30);
    // The wash leaves 110 of 255 parts of the icon and adds 145 parts of 0xEF: (22000 + 34655) /
    // 255 = 222.
    EXPECT_EQ(gdi::GetRValue(washed), (200 * 110 + 0xEF * 145) / 255);

    // A strip icon: 40 x 40 above the caption, or centred without one.
    QImage strip(80, 80, QImage::Format_RGB32);
    strip.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The upper 40 rows hold the picture and the 40 rows below its mask: white lets the
            // picture through, black leaves the face visible.
            strip.setPixel(x, y, qRgb(0, 0, 220));
            strip.setPixel(x, 40 + y, x < 20 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)); // left half opaque
        }
    const QString stripFile = modKorvi::AppPath + QStringLiteral("icons.kxg");
    ASSERT_TRUE(gdi::SaveAsBmp(strip, stripFile));
    // The strip is loaded into modKorvi, where buttons with UseKoIcon find it, so this comes
    // before the icon is set by number and drawn.
    modKorvi::IconStrip.LoadPicture(AnyForm(b.hdc()), stripFile);
    b.SetEnabled(true);
    b.UseKoIcon = true;
    b.SetIcon(1);
    b.Draw();
    // The icon covers columns 25 to 64, and the opaque half of its mask ends at 44. So 25 is blue,
    // 50 shows the face through the mask, and 24 lies just outside.
    EXPECT_EQ(PixelAt(b.Face().Surface(), 25, 10), gdi::RGB(0, 0, 220)); // (W\2 - 20, H\2 - 20)
    EXPECT_EQ(PixelAt(b.Face().Surface(), 50, 20), kNormal.face) << "masked out";
    EXPECT_EQ(PixelAt(b.Face().Surface(), 24, 20), kNormal.face);
}

TEST_F(ButtonTest, CanDropPassesDragsOnAndWithoutItEveryDropIsRefused)
{
    Host host;
    host.Show();
    // The drag events hold only a pointer to the data, so it has to outlive every event sent in
    // this test.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/foto.jpg"))});
    std::vector<int> states;
    QStringList dropped;
    // Writing to effect is how the host answers a drag; over() below reads that answer back from
    // the Qt event.
    host.button.OLEDragOver = [&](const QStringList&, int& effect, int, int, float, float, int state) {
        states.push_back(state);
        effect = forms::vbDropEffectMove;
    };
    host.button.OLEDragDrop = [&](const QStringList& files, int&, int, int, float, float) {
        dropped = files;
    };
    QWidget* face = host.button.Face().Widget();
    auto over = [&](bool enter) {
        QDragEnterEvent entering(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                                 Qt::NoModifier);
        QDragMoveEvent moving(QPoint(6, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // QDragEnterEvent derives from QDragMoveEvent, so one reference serves both; sendEvent
        // still goes by the type of the event itself.
        QDragMoveEvent& e = enter ? entering : moving;
        QApplication::sendEvent(face, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    };
    auto drop = [&] {
        QDropEvent e(QPointF(6, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(face, &e);
    };
    // Refused by default: the events are sent straight to the widget, and still neither handler of
    // the host may be called.
    EXPECT_FALSE(host.button.CanDrop());
    EXPECT_EQ(over(true), Qt::IgnoreAction);
    drop();
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(dropped.isEmpty());

    host.button.SetCanDrop(true);
    EXPECT_TRUE(face->acceptDrops());
    EXPECT_EQ(over(true), Qt::MoveAction) << "the host's effect goes back to the drag";
    EXPECT_EQ(over(false), Qt::MoveAction);
    drop();
    // Exactly two entries: the attempts before SetCanDrop left none, and the drop itself reports
    // through OLEDragDrop alone.
    EXPECT_EQ(states, (std::vector<int>{forms::vbEnter, forms::vbOver}));
    EXPECT_EQ(dropped, QStringList{QStringLiteral("/tmp/foto.jpg")});
}

TEST_F(ButtonTest, Snapshot)
{
    // The real skin when the build has made it, else the fixture.
    const QString real = testsupport::BuildDir() + QStringLiteral("/bin/buttons.kxg");
    if (QFile::exists(real)) {
        // Unloaded before AppPath changes, in the same order as InstallFixtureSkin does it.
        forms::Unload<frmEmpty>();
        modKorvi::AppPath = testsupport::BuildDir() + QStringLiteral("/bin/");
    }
    Host host;
    host.SetBackColor(gdi::RGB(240, 240, 240));
    // Seven columns of 100 pixels, each a 90-pixel button with a 10-pixel gap, and a margin of 10
    // at the left: 710 x 45.
    QImage sheet(7 * 100 + 10, 45, QImage::Format_RGB32);
    sheet.fill(qRgb(240, 240, 240));
    const char* names[] = {"Normal", "Hover", "Gedrückt", "Fokus", "Aktiv", "\\R", "Gesperrt"};
    std::vector<QImage> faces;
    for (int i = 0; i < 7; ++i) {
        // A new button for each picture, so no state passes from one to the next. Index 0 stays
        // untouched as the normal look; 5 differs from it by its symbol caption.
        ctlButton b(&host, QString::fromUtf8(names[i]));
        b.Move(0, 0, 90, 25);
        if (i == 1)
            b.UserControl_MouseMove(0, 0, 5, 5);
        if (i == 2)
            b.Down = true;
        if (i == 3)
            b.UserControl_GotFocus();
        if (i == 4)
            b.Pressed = true;
        if (i == 6)
            b.SetEnabled(false);
        b.Draw();
        // The button is gone at the end of this pass, so its picture is kept as a copy for the
        // comparisons below.
        faces.push_back(b.Face().Surface().copy(0, 0, 90, 25));
        Paste(sheet, b.Face().Surface(), 10 + i * 100, 10);
    }
    EXPECT_FALSE(testsupport::SaveSnapshot(sheet, QStringLiteral("controls_buttons")).isEmpty());
    // Each button stands in its place on the plain sheet, and each state
    // looks other than the normal button.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(sheet.copy(10 + i * 100, 10, 90, 25), faces[size_t(i)]);
        // This pixel lies in the gap above and to the left of button i, for example x = 105
        // between the buttons at 10..99 and 110..199.
        EXPECT_EQ(sheet.pixel(5 + i * 100, 5), qRgb(240, 240, 240));
        if (i > 0) {
            EXPECT_NE(faces[size_t(i)], faces[0]);
        }
    }
}

} // namespace
