// Turn dialog: the turn buttons and their arithmetic, the animation's frames
// on the virtual clock, the preview after turning, OK, Cancel, close box, help.
#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "photoedit/frmTurn.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Clock.h"
#include "shell/frmEmpty.h"
#include "support/ButtonClick.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using gdi::RGB;

namespace {

// No two of the four are equal, so each of the four right-angle positions gives a different set of
// quarters, and a turn in the wrong direction cannot pass for the right one.
constexpr gdi::COLORREF kRed = RGB(220, 30, 30);
constexpr gdi::COLORREF kGreen = RGB(30, 200, 60);
constexpr gdi::COLORREF kBlue = RGB(40, 60, 220);
constexpr gdi::COLORREF kYellow = RGB(240, 220, 40);

void Fill(gdi::HDC dc, int left, int top, int right, int bottom, gdi::COLORREF color)
{
    const gdi::RECT r{left, top, right, bottom};
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::FillRect(dc, &r, brush);
    gdi::DeleteObject(brush);
}

// The main window's current-photo box with four coloured quarters.
void PaintActivePhoto()
{
    forms::PictureBox& photo = testsupport::Editor().picActivePhoto;
    photo.Move(0, 0, 90, 90);
    Fill(photo.hDC(), 0, 0, 45, 45, kRed);
    Fill(photo.hDC(), 45, 0, 90, 45, kGreen);
    Fill(photo.hDC(), 0, 45, 45, 90, kBlue);
    Fill(photo.hDC(), 45, 45, 90, 90, kYellow);
}

// The dialog takes its thumbnail from the main window, so that window has to be running and
// painted before a test calls Init.
class TurnDialogFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the main window starts, because the start sets the path anew and TearDown
        // must put back the earlier value.
        savedAppPath = modKorvi::AppPath;
        // The main window first: its start sets the program folder.
        shelltest::StartEditorQuietly();
        modKorvi::AppPath = testsupport::ProgramDataDir();
        // The strip is read through the path set just above. Folder and file name are joined
        // without a separator, so the folder has to end in a slash.
        modKorvi::IconStrip.LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("icons.kxg"));
        PaintActivePhoto();
    }
    void TearDown() override
    {
        // The dialogs go before the main window, and the path is restored last, after the pending
        // events have run, so that nothing closing down sees the old folder.
        forms::Unload<frmTurn>();
        forms::Unload<frmEmpty>();
        testsupport::UnloadEditor();
        forms::DoEvents();
        modKorvi::AppPath = savedAppPath;
    }
    frmTurn& Dialog()
    {
        frmTurn& dlg = forms::Instance<frmTurn>();
        return dlg;
    }
    // The colour of each quarter of the preview: top-left, top-right, bottom-left, bottom-right.
    static std::array<gdi::COLORREF, 4> Quarters(frmTurn& dlg)
    {
        // The samples at 20 and 70 lie well inside the halves 0 to 44 and 45 to 89, so a rounding
        // of one pixel at the middle line does not change the result.
        gdi::HDC dc = dlg.Picture1.hDC();
        return {gdi::GetPixel(dc, 20, 20), gdi::GetPixel(dc, 70, 20), gdi::GetPixel(dc, 20, 70),
                gdi::GetPixel(dc, 70, 70)};
    }
    static void Click(ctlButton& button) { testsupport::ClickButton(button); }
    QString savedAppPath;
};

using Quarter = std::array<gdi::COLORREF, 4>;

} // namespace

TEST_F(TurnDialogFixture, LoadingPlacesThePreviewAndTheStripIcons)
{
    frmTurn& dlg = Dialog();
    EXPECT_EQ(dlg.Caption(), QStringLiteral("Bilddrehung"));
    EXPECT_EQ(dlg.Picture1.Width(), 94);
    EXPECT_EQ(dlg.Picture1.Height(), 94);
    EXPECT_EQ(dlg.Picture1.ScaleWidth(), 90);
    EXPECT_EQ(dlg.Picture1.Left(), dlg.ScaleWidth() - 94 - dlg.Label1.Top());
    EXPECT_EQ(dlg.Command3.Icon(), 18);
    EXPECT_EQ(dlg.Command4.Icon(), 19);
    EXPECT_EQ(dlg.Command5.Icon(), 20);
    EXPECT_TRUE(dlg.Command3.UseKoIcon && dlg.Command4.UseKoIcon && dlg.Command5.UseKoIcon);
    // The buttons show their pictures from the start.
    for (ctlButton* button : {&dlg.Command3, &dlg.Command4, &dlg.Command5}) {
        // Counts the different colours in the 32 by 32 pixels from 10 to 41. An empty face would
        // show few shades, so more than 8 means that a picture has been drawn.
        const QImage face = button->Face().Surface();
        QSet<QRgb> colours;
        for (int y = 10; y < 42; ++y)
            for (int x = 10; x < 42; ++x)
                colours.insert(face.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << button->Icon();
    }
    EXPECT_FALSE(dlg.DlgBack_OKClicked);
    // Icon 7 of the strip sits on the window left of the instruction.
    const int x = dlg.Label1.Left() / 2 - 20;
    // x centres a 40 pixel icon in the space left of the label. With the label at 60, say, x is 10
    // and the icon covers 10 to 49, with 10 pixels free on either side.
    const QImage& background = dlg.Picture();
    ASSERT_FALSE(background.isNull());
    bool drawn = false;
    for (int yy = dlg.Label1.Top(); yy < dlg.Label1.Top() + 40 && !drawn; ++yy)
        for (int xx = x; xx < x + 40 && !drawn; ++xx)
            drawn = gdi::PixelToColor(background.pixel(xx, yy)) != dlg.BackColor();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(gdi::PixelToColor(background.pixel(x + 45, dlg.Label1.Top() + 20)), dlg.BackColor());
}

TEST_F(TurnDialogFixture, InitCopiesTheThumbnailAndSetsTheTexts)
{
    frmTurn& dlg = Dialog();
    // A leftover angle is planted, so that the 0 below comes from Init and not from the initial
    // value.
    dlg.DlgBack_Arc = 90;
    dlg.Init();
    EXPECT_EQ(dlg.DlgBack_Arc, 0);
    EXPECT_EQ(Quarters(dlg), (Quarter{kRed, kGreen, kBlue, kYellow}));
    EXPECT_EQ(dlg.Label1.Caption(),
              QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um das Photo zu drehen:"));
    // The comma matters: it follows the singular at once, so the plural text of InitMulti would
    // not match.
    EXPECT_TRUE(
        dlg.Label2.Caption().startsWith(QStringLiteral("Die hier gewählte Drehung beeinflusst nicht die "
                                                       "Originaldatei,")));

    // InitMulti takes the picture from imgMulti instead of picActivePhoto. Its single colour is
    // found nowhere in the quarters, so one pixel in the middle tells the two sources apart.
    QImage several(90, 90, QImage::Format_RGB32);
    several.fill(QColor(10, 120, 200));
    testsupport::Editor().imgMulti.SetPicture(several);
    dlg.DlgBack_Arc = 180;
    dlg.InitMulti();
    EXPECT_EQ(dlg.DlgBack_Arc, 0);
    EXPECT_EQ(gdi::GetPixel(dlg.Picture1.hDC(), 45, 45), RGB(10, 120, 200));
    EXPECT_EQ(dlg.Label1.Caption(),
              QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um die Photos zu drehen:"));
    EXPECT_TRUE(dlg.Label2.Caption().contains(QStringLiteral("Originaldateien")));
}

TEST_F(TurnDialogFixture, TurnButtonsAccumulateTheArcAndTurnThePreview)
{
    sys::VirtualClock clock;
    struct Case {
        std::vector<int> presses; // 3 left, 4 half, 5 right
        int32_t arc;
        Quarter quarters;
    };
    // Left adds 270, half 180 and right 90, and the sum is kept below 360. Left, left, half gives
    // 270 + 270 = 540, so 180, then 180 + 180 = 360, so 0. The quarters read top-left, top-right,
    // bottom-left, bottom-right: after one right turn the blue bottom-left quarter is at the top
    // left.
    const Case cases[] = {
        {{3}, 270, {kGreen, kYellow, kRed, kBlue}},     {{5}, 90, {kBlue, kRed, kYellow, kGreen}},
        {{3, 5}, 0, {kRed, kGreen, kBlue, kYellow}},    {{4}, 180, {kYellow, kBlue, kGreen, kRed}},
        {{4, 4}, 0, {kRed, kGreen, kBlue, kYellow}},    {{5, 5, 5, 5}, 0, {kRed, kGreen, kBlue, kYellow}},
        {{3, 3, 4}, 0, {kRed, kGreen, kBlue, kYellow}}, {{5, 4}, 270, {kGreen, kYellow, kRed, kBlue}},
    };
    for (const Case& c : cases) {
        frmTurn& dlg = Dialog();
        dlg.Init();
        for (int press : c.presses)
            Click(press == 3 ? dlg.Command3 : press == 4 ? dlg.Command4 : dlg.Command5);
        EXPECT_EQ(dlg.DlgBack_Arc, c.arc);
        EXPECT_EQ(Quarters(dlg), c.quarters) << "arc " << c.arc;
        EXPECT_EQ(dlg.Picture1.Width(), 94);
        EXPECT_FALSE(dlg.DlgBack_OKClicked);
        forms::Unload<frmTurn>();
        forms::DoEvents();
    }
}

TEST_F(TurnDialogFixture, AnimationRunsItsFramesAtTenMilliseconds)
{
    frmTurn& dlg = Dialog();
    dlg.Init();
    // 17 frames for a quarter turn, 35 for a half turn, 10 ms each.
    for (const auto& [button, frames] :
         {std::pair{&frmTurn::Command5_Click, 17}, std::pair{&frmTurn::Command3_Click, 17},
          std::pair{&frmTurn::Command4_Click, 35}}) {
        // Tiny clock steps: a frame lasts 10 ms give or take the clock's
        // rounding to 0.1 ms, so one frame more or less shows.
        sys::VirtualClock clock(1000.0, 0.000001);
        (dlg.*button)();
        // Each round has a new clock that starts at 1000, so the difference is the time of this
        // one turn. For 17 frames the bounds are 0.1683 and 0.1737 s, so 16 frames (0.16) and 18
        // (0.18) both fall outside. For 35 they are 0.3465 and 0.3555, against 0.34 and 0.36.
        const double elapsed = clock.Now() - 1000.0;
        EXPECT_GT(elapsed, frames * 0.0099);
        EXPECT_LT(elapsed, frames * 0.0101 + 0.002);
    }
}

TEST_F(TurnDialogFixture, TheTurnEndsExactlyQuarterTurnedToTheEdges)
{
    frmTurn& dlg = Dialog();
    dlg.Init();
    sys::VirtualClock clock;
    dlg.Command5_Click();
    // Every edge pixel comes from the turned picture, none from a frame's rest.
    const gdi::HDC dc = dlg.Picture1.hDC();
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), kBlue);
    EXPECT_EQ(gdi::GetPixel(dc, 89, 0), kRed);
    EXPECT_EQ(gdi::GetPixel(dc, 0, 89), kYellow);
    EXPECT_EQ(gdi::GetPixel(dc, 89, 89), kGreen);
}

// Each block loads the dialog anew and runs the events only after its checks, because the flag and
// the angle are read from a dialog that has already closed.
TEST_F(TurnDialogFixture, OkCancelAndTheCloseBox)
{
    sys::VirtualClock clock;
    {
        frmTurn& dlg = Dialog();
        dlg.Init();
        Click(dlg.Command5);
        Click(dlg.Command1);
        EXPECT_FALSE(dlg.Loaded());
        // Read right after closing, as the caller does.
        EXPECT_TRUE(dlg.DlgBack_OKClicked);
        EXPECT_EQ(dlg.DlgBack_Arc, 90);
        forms::DoEvents();
    }
    {
        frmTurn& dlg = Dialog();
        dlg.Init();
        Click(dlg.Command3);
        Click(dlg.Command2);
        EXPECT_FALSE(dlg.Loaded());
        EXPECT_FALSE(dlg.DlgBack_OKClicked);
        forms::DoEvents();
    }
    {
        frmTurn& dlg = Dialog();
        dlg.Init();
        dlg.Show();
        Click(dlg.Command4);
        QCloseEvent close;
        // sendEvent delivers before it returns, so the dialog is already closed on the next line
        // and the event can live on the stack.
        QApplication::sendEvent(dlg.Widget(), &close);
        EXPECT_FALSE(dlg.Loaded());
        EXPECT_FALSE(dlg.DlgBack_OKClicked);
        forms::DoEvents();
    }
    {
        // Escape is the cancel button, Enter the OK button.
        frmTurn& dlg = Dialog();
        dlg.Init();
        dlg.Show();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The key goes to the form's client area and not to a button, so it is the default button
        // that answers. No turn came before: OK without one still counts as OK.
        QApplication::sendEvent(dlg.ClientWidget(), &enter);
        EXPECT_FALSE(dlg.Loaded());
        EXPECT_TRUE(dlg.DlgBack_OKClicked);
        forms::DoEvents();
    }
}

TEST_F(TurnDialogFixture, ReturnAfterATurnButtonIsOk)
{
    // OK carries the default frame: Return, pressed where the keyboard is
    // after a click on a turn button, turns no more and closes the dialog.
    sys::VirtualClock clock;
    struct Case {
        const char* name;
        ctlButton frmTurn::*button;
        int32_t arc;
    };
    // The angles are those of a single press. If Return pressed the turn button again, left would
    // end at 180 and half at 0, and the dialog would still be open.
    const Case cases[] = {
        {"left", &frmTurn::Command3, 270},
        {"half", &frmTurn::Command4, 180},
        {"right", &frmTurn::Command5, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmTurn& dlg = Dialog();
        dlg.Init();
        dlg.Show();
        forms::DoEvents();
        Click(dlg.*c.button);
        // Return where a click leaves the keyboard: on the clicked button.
        QWidget* keys = (dlg.*c.button).Face().Widget();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(keys, &enter);
        EXPECT_FALSE(dlg.Loaded());
        EXPECT_TRUE(dlg.DlgBack_OKClicked);
        EXPECT_EQ(dlg.DlgBack_Arc, c.arc);
        forms::DoEvents();
    }
}

TEST_F(TurnDialogFixture, HelpOpensTheManualOrSaysWhyNot)
{
    // No manual program in a fresh folder: the user is told.
    modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/leer/");
    // The script has to be in place before the first click, since the messages are answered from
    // it. There is one answer for the button and one for F1.
    forms::ScriptedDialogs scripted;
    scripted.Answer(forms::vbOK).Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(scripted);
    frmTurn& dlg = Dialog();
    dlg.Show();
    Click(dlg.btnHelp);
    int keyCode = forms::vbKeyF1;
    dlg.Form_KeyDown(keyCode, 0);
    // Stops the test on a wrong number, because the loop below would pass without a single check
    // if no message had come.
    ASSERT_EQ(scripted.Calls().size(), 2u);
    for (const auto& call : scripted.Calls()) {
        EXPECT_EQ(call.text, QStringLiteral("Das Handbuch (Programm manuo) konnte nicht geöffnet werden"));
        EXPECT_EQ(call.icon, forms::vbExclamation);
    }
    EXPECT_TRUE(dlg.Loaded());
}

TEST_F(TurnDialogFixture, Snapshot)
{
    forms::Unload<frmEmpty>(); // the button skin from the program folder
    frmTurn& dlg = Dialog();
    QImage photo(90, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            photo.setPixel(x, y, qRgb(90 + x, 140 + y / 2, 200 - y));
    const testsupport::EditorFace main = testsupport::Editor();
    main.picActivePhoto.PaintPicture(photo, 0, 0);
    Fill(main.picActivePhoto.hDC(), 20, 50, 70, 90, RGB(60, 110, 40));  // a hill
    Fill(main.picActivePhoto.hDC(), 60, 12, 74, 26, RGB(250, 220, 90)); // the sun
    // Init copies the main window's photo, so it comes after the hill and the sun are painted. The
    // right turn then puts the hill at the left edge.
    dlg.Init();
    dlg.Show();
    {
        // The virtual clock ends with this block, so the events and the grab below no longer run
        // on it.
        sys::VirtualClock clock;
        dlg.Command5_Click();
    }
    forms::DoEvents();
    const QImage shot = dlg.Widget()->grab().toImage();
    EXPECT_EQ(dlg.DlgBack_Arc, 90);
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("gfx_turn_dialog")).isEmpty());
}
