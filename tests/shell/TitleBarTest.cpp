// Commands of the title bar and the welcome bar, driven through the bars'
// own events: quit, close the album, the main menu, the mode buttons, help
// bubbles again, minimise; the welcome bar's way into the library, the
// introduction, the web site and the tip of the day. Also the placeholder
// book and the shelves panel's two switches.
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Clock.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/BarMouse.h"
#include "support/FakeProgram.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Must match the name AddNewAlb gives its book letter for letter, because the tests count this
// string in AlbumNames.
const QString Placeholder = QStringLiteral("Neues Album erstellen");
// Holds one number per state: 0 means its bubbles have not been seen yet, 1 that they have.
const QString MarksKey = modKorvi::SettingsKey + QStringLiteral("HelpBubbles");

// Goes through all loaded forms, whoever owns them. The cast yields null for a form of another
// type, and the address comparison leaves out bubbles that belong to a different window.
int32_t BubblesOf(const forms::Form& host)
{
    int32_t n = 0;
    for (forms::Form* form : forms::LoadedForms())
        if (auto* bubble = dynamic_cast<frmBubble*>(form); bubble && bubble->Host() == &host)
            ++n;
    return n;
}

// Gives each test a freshly loaded main window. A test puts it into a known page and mode with
// Start, raises an event of one of its bars directly, and then reads the state back from the
// window, its library page or the stored marks.
class TitleBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window is loaded and cleared only after it is unloaded, so it holds for
        // the window's whole life.
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        // With every state marked as seen, a test that wants bubbles on a mode change puts back
        // just the mark it is about.
        for (int state = 1; state <= 17; ++state)
            SetMark(state, 1);
        main_ = &shelltest::LoadMainWindowQuietly();
        M().Move(0, 0, 1024, 768);
        // Makes the inner area 1024 by 768, whatever the frame takes. The first Move sets the
        // outer size; if that leaves 1016 inside, the second asks for 2048 - 1016 = 1032 outside,
        // which is 1024 plus the 8 of the frame.
        M().Move(0, 0, 2048 - M().ScaleWidth(), 1536 - M().ScaleHeight());
    }
    void TearDown() override
    {
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    frmMain& M() { return *main_; }

    static void SetMark(int state, int32_t value)
    {
        modRegTools::SaveLong(MarksKey, QString::number(state), value, registry::HKEY_CURRENT_USER);
    }
    static int32_t Mark(int state)
    {
        return modRegTools::GetLong(MarksKey, QString::number(state), 0, registry::HKEY_CURRENT_USER);
    }

    // Puts the window into a state without using the buttons under test. Page 0 is the library, 1
    // an album being edited, 2 an album being viewed and 3 the welcome page. The mode is set
    // before the page is shown. The placeholder is first removed and then added only for the
    // library in edit mode, so nothing is carried over from an earlier case in the same test.
    void Start(int32_t page, bool edit)
    {
        M().EditMode = edit;
        M().ShowPage(page);
        M().Library().RemoveNewAlb();
        if (page == 0 && edit)
            M().Library().AddNewAlb();
    }

    // The title bar's object with this action key (0 when there is none).
    int32_t TitleObject(const QString& action)
    {
        // Objects count from 1 up to and including ObjCount, which leaves 0 free to mean "not
        // found".
        for (int32_t i = 1; i <= M().TitleBar.ObjCount(); ++i)
            if (M().TitleBar.ObjAction(i).compare(action, Qt::CaseInsensitive) == 0)
                return i;
        return 0;
    }
    // Raises the bar's event itself and returns the cancel flag as the handler left it. A missing
    // object is recorded as a failure but does not stop the test; the event is then still raised,
    // with item 0.
    bool MouseDown(const QString& action, int16_t button = forms::vbLeftButton)
    {
        bool cancel = false;
        const int32_t item = TitleObject(action);
        EXPECT_NE(item, 0) << action.toStdString();
        M().TitleBar.ItmMouseDown(item, action, button, cancel);
        return cancel;
    }

    // As a member it exists before SetUp loads the window and outlasts TearDown.
    sys::VirtualClock clock_;
    // Points to the window only from SetUp on; it is null before that.
    frmMain* main_ = nullptr;
};

// ---------------------------------------------------------------- mode buttons

TEST_F(TitleBar, ModeButtonsSwitchOnlyWhenTheModeChangesExceptOnTheWelcomePage)
{
    // The first four fields are the starting state and the click, the last three the expected
    // result. The row {2, false, "EditMode"} starts in a viewed album and must end in edit mode on
    // page 1, with the click cancelled. The row {3, true, "EditModeWelc"} is already in edit mode,
    // yet must still go to page 0.
    struct Case {
        int32_t page;
        bool edit;
        const char* action;
        int16_t button;
        bool editAfter;
        int32_t pageAfter;
        bool cancel;
    } cases[] = {
        {0, false, "EditMode", forms::vbLeftButton, true, 0, true},
        {0, true, "EditMode", forms::vbLeftButton, true, 0, true}, // already: nothing, click cancelled
        {0, true, "ViewMode", forms::vbLeftButton, false, 0, true},
        {0, false, "ViewMode", forms::vbLeftButton, false, 0, true},
        {2, false, "EditMode", forms::vbLeftButton, true, 1, true},
        {1, true, "ViewMode", forms::vbLeftButton, false, 2, true},
        {3, true, "EditModeWelc", forms::vbLeftButton, true, 0, true}, // welcome: always switches
        {3, false, "ViewModeWelc", forms::vbLeftButton, false, 0, true},
        {0, false, "EditMode", forms::vbRightButton, false, 0, false}, // right button: nothing
        {3, false, "EditModeWelc", forms::vbRightButton, false, 3, false},
    };
    // All rows share one window, so each depends on Start to undo what the row before it left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " on page " << c.page << " button " << c.button);
        Start(c.page, c.edit);
        const bool cancel = MouseDown(QString::fromLatin1(c.action), c.button);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(M().EditMode, c.editAfter);
        EXPECT_EQ(M().SelPage, c.pageAfter);
        EXPECT_FALSE(M().fraFlickerFree.Visible());
        if (c.pageAfter == 0) {
            // Exactly one, not at least one: in the second row Start has already added the
            // placeholder, and the click must not add another.
            EXPECT_EQ(M().Library().AlbumNames().count(Placeholder), c.editAfter ? 1 : 0);
            EXPECT_EQ(M().EditBar.hwnd().Visible(), c.editAfter);
        }
        // Only the last row, the right click on the welcome page, ends on page 3 and skips this
        // check.
        if (c.pageAfter != 3) {
            EXPECT_EQ(M().TitleBar.ObjPressed(TitleObject(QStringLiteral("EditMode"))), c.editAfter);
            EXPECT_EQ(M().TitleBar.ObjPressed(TitleObject(QStringLiteral("ViewMode"))), !c.editAfter);
        }
    }
}

TEST_F(TitleBar, EditButtonOnTheWelcomePageSlidesTheLibraryBarIn)
{
    Start(3, false);
    int32_t frames = 0;
    // Called once for each frame of the slide. It refers to the local counter, so it is taken off
    // again at the end of the test, before TearDown unloads the window.
    M().EditModeFrameShown = [&](int32_t) { ++frames; };
    MouseDown(QStringLiteral("EditModeWelc"));
    EXPECT_EQ(frames, 14);
    // Without the animation the click must reach the same mode and page, just with no frame in
    // between.
    M().AnimateEditMode = false;
    Start(3, false);
    frames = 0;
    MouseDown(QStringLiteral("EditModeWelc"));
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(M().EditMode);
    EXPECT_EQ(M().SelPage, 0);
    M().EditModeFrameShown = nullptr;
}

TEST_F(TitleBar, ModeButtonsShowTheNewStatesBubblesOnce)
{
    Start(0, false);
    SetMark(3, 0); // library in edit mode not seen yet
    MouseDown(QStringLiteral("EditMode"));
    // The stored 1 is what makes it "once": the next change to this state finds the mark set.
    EXPECT_EQ(Mark(3), 1);
    EXPECT_GT(BubblesOf(M()), 0);
}

// ---------------------------------------------------------------- the other title bar commands

TEST_F(TitleBar, MenuButtonPopsUpTheMainMenuAndKeepsItsLook)
{
    forms::Menu* shown = nullptr;
    // Stands in for the popup and keeps the address of the menu it was given, to be compared with
    // mnuHelp below.
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) { shown = &menu; };
    bool noDraw = false;
    bool cancel = false;
    const int32_t item = TitleObject(QStringLiteral("Menu"));
    M().TitleBar.BeforeItmClick(item, QStringLiteral("Menu"), noDraw, cancel);
    EXPECT_EQ(shown, &forms::Instance<frmEmpty>().mnuHelp);
    // The two flags are separate answers: the button is not to be redrawn, but the click itself is
    // not cancelled.
    EXPECT_TRUE(noDraw);
    EXPECT_FALSE(cancel);
}

TEST_F(TitleBar, LibraryButtonClosesTheAlbumAndCancelsTheClick)
{
    for (int32_t page : {1, 2}) {
        // Page 1 is started in edit mode and page 2 in view mode, so the album is closed once from
        // each.
        Start(page, page == 1);
        bool noDraw = false;
        bool cancel = false;
        const int32_t item = TitleObject(QStringLiteral("Library"));
        ASSERT_NE(item, 0);
        M().TitleBar.BeforeItmClick(item, QStringLiteral("Library"), noDraw, cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(M().SelPage, 0) << page;
    }
}

TEST_F(TitleBar, BubbleButtonShowsTheBubblesAgainWithoutMarks)
{
    Start(0, false);
    // Starts from 0 because SetUp's 1 would hide a write: only from 0 can the last check tell that
    // the button left the mark alone.
    SetMark(2, 0);
    M().TitleBar.ItmClick(TitleObject(QStringLiteral("ShowBubbles")), QStringLiteral("ShowBubbles"));
    EXPECT_GT(BubblesOf(M()), 0);
    EXPECT_EQ(Mark(2), 0);
}

TEST_F(TitleBar, MinimizeAndQuit)
{
    M().Show();
    M().TitleBar.ItmClick(TitleObject(QStringLiteral("Minimize")), QStringLiteral("Minimize"));
    EXPECT_EQ(M().WindowState(), forms::vbMinimized);
    // Quit is clicked while the window is still minimised, so it has to work from that state too.
    M().TitleBar.ItmClick(TitleObject(QStringLiteral("Quit")), QStringLiteral("Quit"));
    EXPECT_TRUE(M().WasUnloaded());
}

TEST_F(TitleBar, QuitClosesEveryWindowOfTheProgramEvenAfterAShow)
{
    // The album show's window stayed loaded after the show; the user is
    // back on the library page and clicks "Beenden".
    Start(0, false);
    M().Show();
    forms::Instance<frmPresentation>().Load();
    forms::Instance<frmPageView>().Load();
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    const int32_t quit = TitleObject(QStringLiteral("Quit"));
    ASSERT_NE(quit, 0);
    // Goes through the bar's click helper, whereas MinimizeAndQuit raises ItmClick directly.
    testsupport::ClickBarObject(M().TitleBar, quit);
    EXPECT_TRUE(M().WasUnloaded());
    // Nothing of the program is left, so the process ends.
    EXPECT_TRUE(forms::LoadedForms().isEmpty());
}

// ---------------------------------------------------------------- welcome bar

TEST_F(TitleBar, WelcomeBarOpensTheLibraryInEitherMode)
{
    for (bool edit : {false, true}) {
        // Starts in the opposite mode, so a click that left the mode alone would fail in both
        // rounds.
        Start(3, !edit);
        // The item number is 10 in both rounds; only the action text tells the handler which mode
        // is wanted.
        M().WelcomeBar.ItmClick(10, edit ? QStringLiteral("EditMode") : QStringLiteral("ViewMode"));
        EXPECT_EQ(M().EditMode, edit);
        EXPECT_EQ(M().SelPage, 0);
        EXPECT_FALSE(M().fraFlickerFree.Visible());
        EXPECT_EQ(M().Library().AlbumNames().count(Placeholder), edit ? 1 : 0);
        EXPECT_EQ(M().EditBar.hwnd().Visible(), edit);
    }
}

TEST_F(TitleBar, WelcomeBarOpensTheWebSiteAfterTheNotice)
{
    forms::ScriptedDialogs dialogs;
    // The answer has to be queued before the click, since the notice is asked for while the event
    // is being handled.
    dialogs.Answer(forms::vbCancel);
    forms::ScopedDialogHandler scoped(dialogs);
    M().WelcomeBar.ItmClick(12, QStringLiteral("Web"));
    // Stops the test if there was no notice, because the next line reads the first call.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].title.contains(frmMain::MakerWebAddress));
}

TEST_F(TitleBar, WelcomeBarOpensTheIntroductionInTheManual)
{
    // A manual beside the program that writes down what it was asked for.
    const QString folder = testsupport::HomeDir() + QStringLiteral("/prog/");
    QDir().mkpath(folder);
    testsupport::InstallArgumentRecorder(folder + QStringLiteral("manuo"));
    // AppPath is shared by the whole program and the fixture does not reset it, so the test puts
    // it back itself.
    const QString saved = modKorvi::AppPath;
    modKorvi::AppPath = folder;
    M().WelcomeBar.ItmClick(11, QStringLiteral("Intro"));
    modKorvi::AppPath = saved;

    EXPECT_EQ(testsupport::TakeRecordedArguments(folder + QStringLiteral("manuo")), QStringList{"welcome"});
}

TEST_F(TitleBar, WelcomeBarWritesTheTipUnderItsHeadingOnly)
{
    Start(3, false);
    const auto tip = M().DesignObjects.Item(QStringLiteral("WBTip"));
    ASSERT_TRUE(tip);
    M().TipOfTheDay.clear();
    M().WelcomeBar.DrawAll();
    // Copied because the next DrawAll paints on the same surface; without its own copy there would
    // be nothing to compare with.
    const QImage empty = M().WelcomeBar.hwnd().Surface().copy();
    M().TipOfTheDay = QStringLiteral("Tipp: Mit F6 wechseln Sie in den Bearbeitungsmodus, mit F5 zurück.");
    M().WelcomeBar.DrawAll();
    const QImage written = M().WelcomeBar.hwnd().Surface().copy();
    testsupport::SaveSnapshot(written, QStringLiteral("welcomebar-tip"));

    // Both corners belong to the rectangle. On a bar 1024 wide and 768 high the last column is 993
    // and the last row 757, which leaves 30 columns free on the right and 10 rows below. A heading
    // at 100 with height 20 puts the first row at 130.
    const QRect area(QPoint(tip->DestLeft + 2, tip->DestTop + tip->Height + 10),
                     QPoint(empty.width() - 31, empty.height() - 11));
    int inside = 0;
    int outside = 0;
    // Compares the two pictures pixel by pixel and counts each difference on its side of the
    // area's edge.
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (empty.pixel(x, y) != written.pixel(x, y))
                ++(area.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 0);
    // The heading lies above the area, so a single changed pixel in it would be counted here.
    EXPECT_EQ(outside, 0);
}

// ---------------------------------------------------------------- placeholder book and shelves panel

TEST_F(TitleBar, PlaceholderBookIsAddedOnceAndRemovedOnlyWhenLast)
{
    // Names and paths are parallel lists: the same index means the same book.
    M().Library().SetBooks({QStringLiteral("Urlaub")}, {QStringLiteral("/a/Urlaub.kvb")});
    M().Library().AddNewAlb();
    M().Library().AddNewAlb();
    EXPECT_EQ(M().Library().AlbumNames(), (QStringList{QStringLiteral("Urlaub"), Placeholder}));
    // The placeholder has no file, so its path is empty, but it still takes a place and keeps the
    // two lists equally long.
    EXPECT_EQ(M().Library().AlbumPaths(), (QStringList{QStringLiteral("/a/Urlaub.kvb"), QString()}));
    EXPECT_EQ(M().Library().BookSteps().size(), 2u);
    M().Library().RemoveNewAlb();
    // With the placeholder already gone, the last book is "Urlaub", and a second call must not
    // take that one away.
    M().Library().RemoveNewAlb();
    EXPECT_EQ(M().Library().AlbumNames(), QStringList{QStringLiteral("Urlaub")});
    // An album that only has the placeholder's name stays.
    M().Library().SetBooks({Placeholder, QStringLiteral("Urlaub")},
                           {QString(), QStringLiteral("/a/Urlaub.kvb")});
    // The entry with the placeholder's name stands first and "Urlaub" last, so nothing is removed
    // and both books stay.
    M().Library().RemoveNewAlb();
    EXPECT_EQ(M().Library().AlbumNames().size(), 2);
}

TEST_F(TitleBar, HideButtonFlipsAutoHideAndNeverLeavesTheOverlayUp)
{
    Start(0, false);
    // Set explicitly, so that the first click is known to turn hiding on and the second to turn it
    // off.
    M().Library().Settings().AutoHideShelves = false;
    M().Library().HideButton().MouseUp(forms::vbLeftButton, 0, 3, 3);
    EXPECT_TRUE(M().Library().Settings().AutoHideShelves);
    EXPECT_FALSE(M().fraFlickerFree.Visible());
    EXPECT_EQ(M().Library().ShelfView().Left(), 0); // the shelf reaches under the panel
    M().Library().HideButton().MouseUp(forms::vbLeftButton, 0, 3, 3);
    EXPECT_FALSE(M().Library().Settings().AutoHideShelves);
    EXPECT_TRUE(M().Library().PanelSlidIn());
    EXPECT_TRUE(M().Library().ShelvesPanel().Visible());
    // With the panel fixed in place the shelf starts at the panel's right edge instead of at 0.
    EXPECT_EQ(M().Library().ShelfView().Left(), M().Library().ShelvesPanel().Width());
    EXPECT_FALSE(M().fraFlickerFree.Visible());
}

TEST_F(TitleBar, FolderObjectSwitchOpensAndClosesTheChooser)
{
    Start(0, true);
    M().Library().SetChooserOpen(false);
    // This switch acts when the button goes down, unlike the hide button, which acts on release.
    M().Library().FolderObjectSwitch().MouseDown(forms::vbLeftButton, 0, 3, 3);
    EXPECT_TRUE(M().Library().ChooserOpen());
    EXPECT_TRUE(M().Library().FolderObjectChooser().Visible());
    M().Library().FolderObjectSwitch().MouseDown(forms::vbLeftButton, 0, 3, 3);
    EXPECT_FALSE(M().Library().ChooserOpen());
    // The flag and the chooser's visibility are checked together after each click, so that one
    // cannot change without the other.
    EXPECT_FALSE(M().Library().FolderObjectChooser().Visible());
}

} // namespace
