// The album edit bar (its objects, the album name, the commands) and the
// library edit bar.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "editing/frmAlbSett.h"
#include "editing/frmSaveAs.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/BarMouse.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Fixture around the one main window that the test loader hands out. Tests drive the handlers of
// frmMain and the library page directly or click through the bar, then read the resulting bar back
// object by object. Window fields, editor album and the modKorvi globals are shared state, so each
// test sets the page and the album it relies on.
class EditBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two globals are saved before anything changes them, because TearDown writes them
        // back unconditionally.
        main_ = &shelltest::LoadMainWindowQuietly();
        savedLibrary_ = modKorvi::CfgLibraryPath;
        // The build's design, so that the bars carry real objects.
        savedAppPath_ = modKorvi::AppPath;
        // Has to precede LoadDesignBars, which would otherwise work with the AppPath that was set
        // before the test.
        modKorvi::AppPath = testsupport::ProgramDataDir();
        M().LoadDesignBars();
    }
    void TearDown() override
    {
        // The scripts hold lambdas that capture locals of the test body by reference. Those locals
        // are gone by now, so the hooks are emptied before the window is unloaded and before
        // another test could run into them.
        frmAlbSett::ScriptedUser = nullptr;
        frmSaveAs::ScriptedUser = nullptr;
        shelltest::UnloadMainWindowQuietly();
        // Undo steps live in the album document, not in the window, so unloading the window is not
        // relied on to drop them.
        shelltest::EditorAlbum().ClearUndoHistory();
        modKorvi::CfgLibraryPath = savedLibrary_;
        modKorvi::AppPath = savedAppPath_;
    }
    frmMain& M() { return *main_; }

    // n shown items.
    void MakeAlbum(int n)
    {
        // Emptied first, so that the numbers always start at 1: after MakeAlbum(2), Photos()[1] is
        // "Bild 1" and Photos()[2] is "Bild 2". The tests address items by this 1-based index.
        shelltest::EditorAlbum().ClearPhotos();
        for (int i = 1; i <= n; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->Caption = QStringLiteral("Bild %1").arg(i);
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
    }

    // The bar's objects as "name:action" (latched ones with a "*").
    static QStringList Objects(DesignBar& bar, const frmMain::DesignObjectCollection& design)
    {
        QStringList names = design.Names();
        QStringList out;
        // Bar objects count from 1 while the returned list counts from 0, so object 3 of the bar
        // is found at index 2 of the result.
        for (int32_t i = 1; i <= bar.ObjCount(); ++i) {
            // A bar object does not give its design name here. It is found by comparing its source
            // with each entry of the design, and "?" remains in the output if none is the same.
            QString name = QStringLiteral("?");
            for (const QString& n : names)
                if (design.Item(n) == bar.ObjSrc(i))
                    name = n;
            out.append(name + QLatin1Char(':') + bar.ObjAction(i) +
                       (bar.ObjPressed(i) ? QStringLiteral("*") : QString()));
        }
        return out;
    }

    frmMain* main_ = nullptr;
    QString savedLibrary_;
    QString savedAppPath_;
};

} // namespace

// A star means two things here: on a tab that its page is the current one, on Undo and Redo that
// there is no step to take.
TEST_F(EditBar, AlbumBarHasItsFourteenObjectsWithTabsAndHistoryLatched)
{
    // The page has to be set before SetEditBarItems, since the tab state and the two title objects
    // (EditDeckTitle or EditPhotosTitle) follow from it.
    M().CurrentRegisterPage = 0;
    M().SetEditBarItems(false, false);
    EXPECT_EQ(Objects(M().AlbEditBar, M().DesignObjects),
              (QStringList{"FileNameLeft:", "FileNameRight:", "EditDeck:Title*", "EditPhotos:Photos",
                           "EditSave:Save", "EditSaveAs:SaveAs", "EditDeckTitle:", "EditDeckPicture:",
                           "AlbumSettings:Settings", "EditAddPhotos:Add", "EditSeparator:", "Undo:Undo*",
                           "Redo:Redo*", "EditStartShow:StartShow"}));
    EXPECT_EQ(M().AlbEditBar.ObjToolTip(14),
              QStringLiteral("Startet die Präsentation von Anfang an (Umsch+F5)"));

    // The photos page, with something to undo.
    MakeAlbum(1);
    // One recorded step is enough to release Undo. Redo stays latched, because nothing has been
    // undone yet.
    shelltest::EditorAlbum().AddUndoProp(1, QStringLiteral("Caption"), true);
    M().CurrentRegisterPage = 1;
    M().SetEditBarItems(false, false);
    const QStringList objects = Objects(M().AlbEditBar, M().DesignObjects);
    // The list is 0-based: mid(2, 2) are the bar's objects 3 and 4 (the tabs), mid(6, 2) objects 7
    // and 8, and mid(11, 2) objects 12 and 13.
    EXPECT_EQ(objects.mid(2, 2), (QStringList{"EditDeck:Title", "EditPhotos:Photos*"}));
    EXPECT_EQ(objects.mid(6, 2), (QStringList{"EditPhotosTitle:", "EditPhotosPicture:"}));
    EXPECT_EQ(objects.mid(11, 2), (QStringList{"Undo:Undo", "Redo:Redo*"}));
}

TEST_F(EditBar, AlbumNameShowsTheLibraryAsMeineAlbenAndOtherAlbumsByTheirPath)
{
    // A fixed library path makes the expected captions independent of the machine. TearDown
    // restores the configured one.
    modKorvi::CfgLibraryPath = QStringLiteral("/home/anna/Alben");
    struct Case {
        const char* fileName;
        const char* displayName;
        const char* expected;
    };
    // In the first case the display name is just "Rom", so the folder "Reisen" must come from the
    // file name. In the third, cutting at the last dot of the whole path would leave "Meine
    // Alben/v1". Albums outside the library keep their extension and their separators.
    const Case cases[] = {
        {"/home/anna/Alben/Reisen/Rom.kvb", "Rom", "Album: Meine Alben/Reisen/Rom"},
        // The stored path may write the library in another case.
        {"/HOME/Anna/alben/Rom.kvb", "Rom", "Album: Meine Alben/Rom"},
        // Only the extension after the last separator goes.
        {"/home/anna/Alben/v1.2/Rom", "Rom", "Album: Meine Alben/v1.2/Rom"},
        {"/tmp/Fremd.kvb", "/tmp/Fremd.kvb", "Album: /tmp/Fremd.kvb"},
        {"C:\\Alben\\Alt.kvb", "C:\\Alben\\Alt.kvb", "Album: C:\\Alben\\Alt.kvb"},
    };
    for (const Case& c : cases) {
        M().AlbumCaptionFile = QString::fromUtf8(c.fileName);
        M().AlbumDisplayName = QString::fromUtf8(c.displayName);
        EXPECT_EQ(M().AlbEditBarCaption(), QString::fromUtf8(c.expected)) << c.fileName;
    }
}

TEST_F(EditBar, LongAlbumNameIsCutWithinItsFrameAndTheBarStillDraws)
{
    M().SelPage = 0;
    M().AlbEditBar.hwnd().Move(0, 0, 800, 134);
    M().CurrentRegisterPage = 0;
    M().SetEditBarItems(false, false);
    const auto left = M().DesignObjects.Item(QStringLiteral("FileNameLeft"));
    // The frame's position and size below are read from this object, so the test stops here
    // instead of dereferencing null.
    ASSERT_NE(left, nullptr);
    // 5 + 20 * 22 = 445 characters, meant to be far more than the frame can take on a bar 800
    // wide.
    M().AlbumDisplayName =
        QStringLiteral("/tmp/") + QString(QStringLiteral("Sehr langer Albumname ")).repeated(20);
    M().AlbEditBar.DrawAll();
    // Held by reference: the comparison needs face to show the second drawing after the next
    // DrawAll.
    const QImage& face = M().AlbEditBar.hwnd().Surface();
    // Right of the name's frame the text never reaches: the background stays as the bar drew it.
    const int right = M().AlbEditBar.BarWidth() + left->DestLeft - left->Width - 2;
    const int y = left->DestTop + left->Height / 2;
    // A deep copy keeps the picture with the long name while the bar is redrawn with the short
    // one.
    QImage before = face.copy();
    M().AlbumDisplayName = QStringLiteral("/tmp/x");
    M().AlbEditBar.DrawAll();
    // Looks at up to 39 columns along the middle row of the frame. The bound by the image width
    // keeps pixel() within the picture on a narrow bar.
    for (int x = right + 1; x < std::min(right + 40, face.width()); ++x)
        EXPECT_EQ(face.pixel(x, y), before.pixel(x, y)) << x;
    // The long name fills its frame up to the right end (the ellipsis), the short one does not.
    int differing = 0;
    // Takes the last 31 columns over the full height of the frame, because a single row could pass
    // between the strokes of the letters. A long name cut too early would leave the count at 0.
    for (int x = right - 30; x <= right; ++x)
        for (int row = left->DestTop; row < left->DestTop + left->Height; ++row)
            differing += face.pixel(x, row) != before.pixel(x, row);
    EXPECT_GT(differing, 0);
}

// The steps build on each other: the two items made for saving are the ones that undo, redo and
// the show work on later.
TEST_F(EditBar, CommandsSaveSetUpUndoRedoAndStartTheShow)
{
    // Save writes the album into its own file.
    const QString file = testsupport::HomeDir() + QStringLiteral("/Alben/Test.kvb");
    MakeAlbum(2);
    M().Album.Album_FileName = file;
    // Set by hand, so that the false checked afterwards can only be the result of saving.
    M().Album.Album_Changed = true;
    M().AlbEditBar_ItmClick(5, QStringLiteral("Save"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(M().Album.Album_Changed);

    // Save as opens the save-as dialog.
    int saveAsShown = 0;
    // The script takes the place of the user at the dialog. It only counts, so a count of 1 shows
    // that the dialog came up exactly once.
    frmSaveAs::ScriptedUser = [&](frmSaveAs&) { ++saveAsShown; };
    M().AlbEditBar_ItmClick(6, QStringLiteral("SaveAs"));
    EXPECT_EQ(saveAsShown, 1);

    // Settings opens the album settings dialog modally.
    int settingsShown = 0;
    frmAlbSett::ScriptedUser = [&](frmAlbSett&) { ++settingsShown; };
    // The key is written in lower case here, and "REDO" below in capitals: commands are matched
    // without regard to case.
    M().AlbEditBar_ItmClick(9, QStringLiteral("settings"));
    EXPECT_EQ(settingsShown, 1);

    // Undo and redo change the album.
    shelltest::EditorAlbum().AddUndoProp(1, QStringLiteral("Caption"), true);
    // The step is recorded before the caption changes, so it holds "Bild 1". In the other order
    // undo would have "Neu" to restore.
    shelltest::EditorAlbum().Photos()[1]->Caption = QStringLiteral("Neu");
    // Called explicitly after the direct change to the album. After the Undo and Redo clicks below
    // the bar is checked without such a call, so the commands themselves must refresh it.
    M().SetEditBarItems(false, false);
    EXPECT_FALSE(M().AlbEditBar.ObjPressed(12));
    M().AlbEditBar_ItmClick(12, QStringLiteral("Undo"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Caption, QStringLiteral("Bild 1"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    // The bar shows at once that there is nothing left to undo but something to redo.
    EXPECT_TRUE(M().AlbEditBar.ObjPressed(12));
    EXPECT_FALSE(M().AlbEditBar.ObjPressed(13));
    M().AlbEditBar_ItmClick(13, QStringLiteral("REDO"));
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Caption, QStringLiteral("Neu"));
    // Redo moves the step back: nothing is left to redo, and Undo is free again.
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 0);
    EXPECT_FALSE(M().AlbEditBar.ObjPressed(12));
    EXPECT_TRUE(M().AlbEditBar.ObjPressed(13));

    // Start show: the presentation from the first item, checks included.
    // The first item is hidden: the check goes on to the second.
    M().Album.Album_ShowMode = 1;
    shelltest::EditorAlbum().Photos()[1]->HideInShow = true;
    M().AlbEditBar_ItmClick(14, QStringLiteral("StartShow"));
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    frmPresentation& show = forms::Instance<frmPresentation>();
    EXPECT_EQ(show.ActivePhoto, 2);
    EXPECT_TRUE(forms::Instance<frmPresentation>().tmrHideMouse.Enabled());

    // Unknown and decoration keys do nothing.
    M().AlbEditBar_ItmClick(1, QString());
    M().AlbEditBar_ItmClick(10, QStringLiteral("Add"));
    EXPECT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(show.ActivePhoto, 2);
}

// Tabs act on the mouse press, not on the click. The handler reports through cancel whether it has
// taken the press.
TEST_F(EditBar, TabsSwitchTheRegisterPageOnTheLeftButtonOnly)
{
    M().SelPage = 1;
    M().CurrentRegisterPage = 0;
    M().SetEditBarItems(false, false);
    bool cancel = false;
    // A right press must leave both the page and cancel untouched.
    M().AlbEditBar_ItmMouseDown(4, QStringLiteral("Photos"), forms::vbRightButton, cancel);
    EXPECT_EQ(M().CurrentRegisterPage, 0);
    EXPECT_FALSE(cancel);

    M().AlbEditBar_ItmMouseDown(4, QStringLiteral("Photos"), forms::vbLeftButton, cancel);
    EXPECT_EQ(M().CurrentRegisterPage, 1);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(M().AlbEditBar.ObjPressed(4));
    // Switching to the photos page also has to load it, not just latch the tab.
    EXPECT_TRUE(M().Album_PhotosPageLoaded);

    // Title while the cover page is shown: the cover page again, the tab stays latched.
    cancel = false;
    M().AlbEditBar_ItmMouseDown(3, QStringLiteral("title"), forms::vbLeftButton, cancel);
    EXPECT_EQ(M().CurrentRegisterPage, 0);
    // Reset before the call, so that the true below comes from this press and not from the
    // previous one.
    cancel = false;
    M().AlbEditBar_ItmMouseDown(3, QStringLiteral("Title"), forms::vbLeftButton, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(M().CurrentRegisterPage, 0);
    EXPECT_TRUE(M().AlbEditBar.ObjPressed(3));
}

TEST_F(EditBar, AddButtonPopsItsMenuOnceUnderItselfWithOnlyTheImportItemsOnTheCoverPage)
{
    M().Move(0, 0, 1024, 768);
    M().AlbEditBar.hwnd().Move(0, 0, 1024, 134);
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // Snapshot of one popup. The visibility of the menu items is copied while the menu is open,
    // because the same menu object serves both pages and is set up differently for each.
    struct Seen {
        forms::Menu* menu = nullptr;
        bool separator = false;
        bool more = false;
        int x = 0, y = 0, flags = -1;
    };
    std::vector<Seen> seen;
    // Receives the popup call with its position and flags, so the test can record it and return at
    // once.
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int x, int y, int flags) {
        seen.push_back({&menu, menus.mnuAddS1.Visible(), menus.AddMenu.Visible(), x, y, flags});
    };
    // Page 0 is the cover page, page 1 the photos page. The separator and AddMenu are expected on
    // the latter only.
    for (int page : {0, 1}) {
        M().CurrentRegisterPage = int16_t(page);
        M().SetEditBarItems(false, false);
        // Makes sure object 10 is the Add button on this page before it is clicked by index.
        ASSERT_EQ(M().AlbEditBar.ObjAction(10), QStringLiteral("Add"));
        // One click of the user: one menu, which closes again.
        seen.clear();
        // Goes through the bar's mouse handling instead of calling a handler, so a menu opened on
        // both press and release would count as two.
        testsupport::ClickBarObject(M().AlbEditBar, 10);
        ASSERT_EQ(seen.size(), 1u) << "page " << page;
        EXPECT_EQ(seen[0].menu, &menus.NewAddMenu);
        EXPECT_EQ(seen[0].separator, page == 1);
        EXPECT_EQ(seen[0].more, page == 1);
        // Left-aligned just inside the button's lower edge.
        const QRect button = M().DesignObjectRect(M().AlbEditBar, QStringLiteral("EditAddPhotos"));
        // QRect::bottom() is top + height - 1. For a button at left 300, top 10 and height 40 it
        // is 49, so the menu is expected at (308, 47).
        EXPECT_EQ(QPoint(seen[0].x, seen[0].y), QPoint(button.left() + 8, button.bottom() - 2));
        EXPECT_EQ(seen[0].flags, 0);
        // The bar holds no press any more: another click opens the menu again, once.
        testsupport::ClickBarObject(M().AlbEditBar, 10);
        EXPECT_EQ(seen.size(), 2u);
    }
    // Other buttons pop nothing up.
    seen.clear();
    shelltest::EditorAlbum().ClearUndoHistory();
    testsupport::ClickBarObject(M().AlbEditBar, 12); // "Undo", latched with nothing to undo
    EXPECT_TRUE(seen.empty());
}

// Ties two texts kept in different places, the tip on the cover page and the design's button
// caption, so that changing one alone is noticed.
TEST_F(EditBar, StartShowButtonReadsWhatTheCoverPageTipTellsToClick)
{
    // The tip names the button by its caption, in quotes.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("\"([^\"]+)\"")).match(M().AlbumTip.Caption());
    ASSERT_TRUE(named.hasMatch());
    // The caption the build paints on the button (its lines joined).
    QFile looks(QStringLiteral(KORVI_SOURCE_TREE "/data/designs/default.txt"));
    // Read from the source tree, independently of the AppPath set by the fixture.
    ASSERT_TRUE(looks.open(QIODevice::ReadOnly | QIODevice::Text));
    // The caption is everything after the first '|', with each written-out \n turned into a space:
    // "EditStartShow x|Show\nstart" gives "Show start". The blank in the prefix keeps out longer
    // names that begin the same way. If no line matches, caption stays empty and the comparison
    // fails, as the quoted name has at least one character.
    QString caption;
    for (const QString& line : QString::fromUtf8(looks.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("EditStartShow ")))
            caption = line.section(QLatin1Char('|'), 1)
                          .trimmed()
                          .replace(QStringLiteral("\\n"), QStringLiteral(" "));
    EXPECT_EQ(caption, named.captured(1));
}

TEST_F(EditBar, LibraryBarSwitchesRenameAndDeleteModesAndCancelsTheClick)
{
    // Reads the bar anew at each call, so it shows the objects as the last command left them.
    auto actions = [&] {
        QStringList list;
        for (int32_t i = 1; i <= M().EditBar.ObjCount(); ++i)
            list.append(M().EditBar.ObjAction(i));
        return list;
    };
    M().SetLibraryBarItems();
    const QStringList normal = actions();
    EXPECT_EQ(normal, (QStringList{"", "", "Rename", "Remove", "EditRegs", "ImportAlb"}));

    struct Case {
        const char* key;
        bool ren;
        bool del;
        QStringList bar;
    };
    // The order matters, as each case starts in the mode the one before it left behind. In either
    // mode the bar shrinks to two objects, the second of which is the cancel button, and
    // cancelling must bring back the full normal list.
    const Case cases[] = {
        {"Rename", true, false, {"", "RenameCancel"}},
        {"Remove", false, true, {"", "RemoveCancel"}}, // ends the rename mode
        {"RemoveCancel", false, false, normal},
        {"Rename", true, false, {"", "RenameCancel"}},
        {"renamecancel", false, false, normal},
    };
    for (const Case& c : cases) {
        bool noDraw = false, cancel = false;
        // The index is 3 for every key, though "Remove" is the bar's fourth object: the outcome
        // has to follow from the key alone.
        M().Library().EditBar_BeforeItmClick(3, QString::fromUtf8(c.key), noDraw, cancel);
        EXPECT_TRUE(cancel) << c.key;
        EXPECT_EQ(M().Library().RenameMode(), c.ren) << c.key;
        EXPECT_EQ(M().Library().DeleteMode(), c.del) << c.key;
        EXPECT_EQ(actions(), c.bar) << c.key;
    }
    bool noDraw = false, cancel = false;
    // A key that switches no mode leaves cancel false, so the click can go on to the ordinary item
    // handler.
    M().Library().EditBar_BeforeItmClick(5, QStringLiteral("EditRegs"), noDraw, cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(EditBar, LibraryBarImportAsksForTheAlbumFile)
{
    forms::ScriptedDialogs dialogs;
    // The answer is queued before the command runs, since the dialog is answered within the call.
    // Cancelling ends the import at the file question, so exactly one dialog is expected.
    dialogs.AnswerCancel();
    // Declared after dialogs and therefore destroyed before it, so the handler never outlives the
    // object it refers to.
    forms::ScopedDialogHandler scoped(dialogs);
    M().Library().EditBar_ItmClick(6, QStringLiteral("ImportAlb"));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].kind, forms::ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Album importieren"));
}
