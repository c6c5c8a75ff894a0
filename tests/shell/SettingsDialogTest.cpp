// The settings dialog: what it shows of the settings, what OK applies and
// Cancel leaves alone, the library's location and a refused move, the
// welcome background, its bubbles, help and the random-effect button.
#include "QuietStart.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "gfx/modKorviIcons.h"
#include "library/LibraryPage.h"
#include "photoedit/frmRandomEffects.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileLock.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/frmSettings.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviStart.h"
#include "support/ButtonClick.h"
#include "support/FakeProgram.h"
#include "support/ProgramData.h"
#include "support/ReturnAnswers.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Registry key under which the tests seed and read WelcomePageBG and LibraryPath. The root,
// HKEY_CURRENT_USER, is passed separately with each call.
const QString kMain = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

// Every setting the dialog can change, as text, by name.
using State = QMap<QString, QString>;

State CurrentState()
{
    frmMain& main = forms::Instance<frmMain>();
    return {
        {QStringLiteral("effect"), QString::number(modAlsoInViewer::CfgDefaultEffect)},
        {QStringLiteral("titleFormat"), QString::number(modAlsoInViewer::CfgDefaultTitleFormat)},
        {QStringLiteral("stretch"), QString::number(modAlsoInViewer::CfgStretchSmallPhotos)},
        {QStringLiteral("black"), QString::number(modAlsoInViewer::CfgBlackBackground)},
        {QStringLiteral("status"), QString::number(modKorvi::CfgStatusMessages)},
        {QStringLiteral("osdCorner"), QString::number(modKorvi::CfgOSDOnlyInCorner)},
        {QStringLiteral("showAgain"), QString::number(main.chkShowAgain.Value())},
        {QStringLiteral("alignment"), QString::number(modKorvi::CfgLibraryAlignment)},
        {QStringLiteral("library"), modKorvi::CfgLibraryPath},
        {QStringLiteral("welcomeBG"),
         modRegTools::GetString(kMain, QStringLiteral("WelcomePageBG"), QStringLiteral("<none>"),
                                registry::HKEY_CURRENT_USER)},
    };
}

// The open bubbles of a host window.
std::vector<frmBubble*> BubblesOf(const forms::Form& host)
{
    // The pointers belong to the forms, so they hold only as long as those forms stay loaded.
    // Forms of another type give null in the cast and are passed over before Host() is asked.
    std::vector<frmBubble*> bubbles;
    for (forms::Form* form : forms::LoadedForms())
        if (auto* bubble = dynamic_cast<frmBubble*>(form); bubble && bubble->Host() == &host)
            bubbles.push_back(bubble);
    return bubbles;
}

// Gives the first bubble in the order of the loaded forms, which need not be the newest, or null
// when the host has none. Callers therefore assert on the pointer before they read the bubble's
// text.
frmBubble* BubbleOf(const forms::Form& host)
{
    const auto bubbles = BubblesOf(host);
    return bubbles.empty() ? nullptr : bubbles.front();
}

int BubbleCount(const forms::Form& host)
{
    return int(BubblesOf(host).size());
}

// Each test starts with the main window loaded on the library page, so no album counts as open,
// and with a program folder under the test home that the tests fill themselves. Settings are
// changed directly in the globals, which is why the fixture has to save and restore them.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the main window is loaded, so TearDown returns to the values from before
        // the start and not to those the start left behind. The list fills Saved by position: two
        // neighbouring flags swapped here would still compile and would be restored into each
        // other's settings.
        saved_ = {modAlsoInViewer::CfgDefaultEffect,
                  modAlsoInViewer::CfgDefaultTitleFormat,
                  modAlsoInViewer::CfgStretchSmallPhotos,
                  modAlsoInViewer::CfgBlackBackground,
                  modKorvi::CfgStatusMessages,
                  modKorvi::CfgOSDOnlyInCorner,
                  modKorvi::CfgLibraryAlignment,
                  modKorvi::CfgLibraryPath,
                  modKorvi::AppPath};
        shelltest::LoadMainWindowQuietly();
        // The closing slash is part of the value: tests append file names to it directly, and the
        // file dialog's start folder is compared with this path less its last character.
        program_ = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(program_);
        modKorvi::AppPath = program_;
        // Read after the start, unlike saved_.library, so this is the library the loaded main
        // window works with. Tests put their albums here and compare against it to see whether a
        // move took place.
        library_ = modKorvi::CfgLibraryPath;
        Main().ShowPage(0);
    }
    void TearDown() override
    {
        // The hook is static and may hold a lambda that refers to a local variable of the finished
        // test, so it must not survive into the next one.
        frmRandomEffects::ScriptedUser = nullptr;
        forms::Unload<frmRandomEffects>();
        forms::Unload<frmSettings>();
        shelltest::UnloadHelpBubbles();
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>(); // loaded by the own button's skin
        // The globals are put back only once the forms are gone. Whatever unloading still reads or
        // writes then happens on the test's values, and the restored ones have the last word.
        modAlsoInViewer::CfgDefaultEffect = saved_.effect;
        modAlsoInViewer::CfgDefaultTitleFormat = saved_.titleFormat;
        modAlsoInViewer::CfgStretchSmallPhotos = saved_.stretch;
        modAlsoInViewer::CfgBlackBackground = saved_.black;
        modKorvi::CfgStatusMessages = saved_.status;
        modKorvi::CfgOSDOnlyInCorner = saved_.osd;
        modKorvi::CfgLibraryAlignment = saved_.alignment;
        modKorvi::CfgLibraryPath = saved_.library;
        modKorvi::AppPath = saved_.appPath;
    }

    static frmMain& Main() { return forms::Instance<frmMain>(); }
    static frmSettings& Dialog() { return forms::Instance<frmSettings>(); }
    // Opens the dialog the way the main window does, which also disables that window, and returns
    // while the dialog is still open. The reference is good only until OK or Cancel closes the
    // dialog; after that, tests ask forms::IsLoaded instead of touching it.
    static frmSettings& Open()
    {
        Main().ShowSettings();
        return Dialog();
    }
    // Makes an empty file together with its parent folders. The file is closed when f goes out of
    // scope, so it can be moved, copied or locked straight afterwards.
    static void Touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }

    struct Saved {
        int32_t effect, titleFormat;
        bool stretch, black, status, osd;
        int32_t alignment;
        QString library, appPath;
    } saved_;
    QString program_;
    QString library_;
};

// ---------------------------------------------------------------- loading

TEST_F(SettingsDialog, LoadingShowsTheSettingsInMemory)
{
    // The numbers are list positions counted from 0: 31 lies within the 35 effects, 4 is the last
    // of the 5 caption styles, and 2 is the last of the 3 alignments.
    modAlsoInViewer::CfgDefaultEffect = 31;
    modAlsoInViewer::CfgDefaultTitleFormat = 4;
    modAlsoInViewer::CfgBlackBackground = false;
    modAlsoInViewer::CfgStretchSmallPhotos = false;
    modKorvi::CfgStatusMessages = true;
    modKorvi::CfgOSDOnlyInCorner = true;
    modKorvi::CfgLibraryAlignment = 2;
    // The third check state has to reach the dialog as it is. Passing it through a bool would turn
    // it into checked or unchecked.
    Main().chkShowAgain.SetValue(forms::vbGrayed);

    frmSettings& d = Open();
    EXPECT_EQ(d.Caption(), QStringLiteral("Einstellungen"));
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(Main().Enabled());
    EXPECT_EQ(d.cmbEffects.ListCount(), 35);
    EXPECT_EQ(d.cmbEffects.ListIndex(), 31);
    EXPECT_EQ(d.cmbTitleFmt.ListCount(), 5);
    EXPECT_EQ(d.cmbTitleFmt.ListIndex(), 4);
    // One flag drives two option buttons: with CfgBlackBackground false, white is selected and
    // black is not.
    EXPECT_TRUE(d.optWhite.Value());
    EXPECT_FALSE(d.optBlack.Value());
    EXPECT_EQ(d.Check3.Value(), forms::vbUnchecked);
    EXPECT_EQ(d.chkStatus.Value(), forms::vbChecked);
    EXPECT_EQ(d.chkOSDOnlyInCorner.Value(), forms::vbChecked);
    EXPECT_EQ(d.chkShowAtStartup.Value(), forms::vbGrayed);
    EXPECT_EQ(d.cmbLibraryAlignment.ListCount(), 3);
    EXPECT_EQ(d.cmbLibraryAlignment.List(0), QStringLiteral("Oben"));
    EXPECT_EQ(d.cmbLibraryAlignment.ListIndex(), 2);
    // No album open: the location can be changed.
    EXPECT_TRUE(d.cmbWhere.Enabled());
    EXPECT_TRUE(d.btnFld.Enabled());
    EXPECT_FALSE(d.imgPathDeactivated.Visible());
    EXPECT_EQ(d.Label5.Caption(),
              QStringLiteral("Diese Einstellungen betreffen nur den aktuellen Benutzer (") +
                  modKorvi::CurrentUserName() + QStringLiteral(")."));
    // The standard welcome background: the reset button is shown pressed.
    EXPECT_TRUE(d.WelcomeBGFile.isEmpty());
    EXPECT_TRUE(d.btnWelcBGReset.Pressed);
}

// 99 lies beyond the 35 effects and 7 beyond the 3 alignments, so both lists show -1. OK has to
// read -1 as "nothing chosen": storing it would replace 99 and 7 by -1, and counting it as a
// change would redraw the shelf.
TEST_F(SettingsDialog, AStoredValueOutsideAListLeavesItUnselectedAndUnchangedOnOk)
{
    modAlsoInViewer::CfgDefaultEffect = 99;
    modKorvi::CfgLibraryAlignment = 7;
    frmSettings& d = Open();
    EXPECT_EQ(d.cmbEffects.ListIndex(), -1);
    EXPECT_EQ(d.cmbLibraryAlignment.ListIndex(), -1);
    // Counted after the dialog has opened, so that only drawings caused by OK could make a
    // difference.
    const int drawn = Main().Library().ShelfDrawings();
    d.Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmSettings>());
    EXPECT_EQ(modAlsoInViewer::CfgDefaultEffect, 99);
    EXPECT_EQ(modKorvi::CfgLibraryAlignment, 7);
    EXPECT_EQ(Main().Library().ShelfDrawings(), drawn);
}

// ---------------------------------------------------------------- OK and Cancel

struct Change {
    const char* name;
    // Makes the user's edit on the open dialog. It runs twice for each change, once before Cancel
    // and once before OK, each time on a newly loaded dialog.
    std::function<void(frmSettings&)> edit;
    QString key;      // the entry of CurrentState that OK changes
    QString expected; // its value afterwards
};

// Each row must move its setting away from the values OkAppliesEachChangeAndCancelNone starts
// with, or OK would have nothing to show: the effect goes from 2 to 7, the caption style from 2 to
// 0, the alignment from 1 to 2. A new row also needs a key that CurrentState reports, since an
// unknown one would be added to the expected map and never match. The last row copies "other" into
// its lambda because the function outlives this call.
std::vector<Change> Changes(const QString& personal, const QString& other)
{
    return {
        {"effect", [](frmSettings& d) { d.cmbEffects.SetListIndex(7); }, QStringLiteral("effect"),
         QStringLiteral("7")},
        {"caption style", [](frmSettings& d) { d.cmbTitleFmt.SetListIndex(0); },
         QStringLiteral("titleFormat"), QStringLiteral("0")},
        {"stretch", [](frmSettings& d) { d.Check3.SetValue(forms::vbUnchecked); }, QStringLiteral("stretch"),
         QStringLiteral("0")},
        {"white", [](frmSettings& d) { d.optWhite.SetValue(true); }, QStringLiteral("black"),
         QStringLiteral("0")},
        {"status", [](frmSettings& d) { d.chkStatus.SetValue(forms::vbUnchecked); }, QStringLiteral("status"),
         QStringLiteral("0")},
        {"osd corner", [](frmSettings& d) { d.chkOSDOnlyInCorner.SetValue(forms::vbChecked); },
         QStringLiteral("osdCorner"), QStringLiteral("1")},
        {"welcome at start", [](frmSettings& d) { d.chkShowAtStartup.SetValue(forms::vbChecked); },
         QStringLiteral("showAgain"), QStringLiteral("1")},
        {"alignment", [](frmSettings& d) { d.cmbLibraryAlignment.SetListIndex(2); },
         QStringLiteral("alignment"), QStringLiteral("2")},
        {"welcome background reset", [](frmSettings& d) { d.btnWelcBGReset_Click(); },
         QStringLiteral("welcomeBG"), QString()},
        {"personal library", [](frmSettings& d) { d.cmbWhere.SetListIndex(0); }, QStringLiteral("library"),
         personal},
        {"typed library", [other](frmSettings& d) { d.cmbWhere.SetText(other); }, QStringLiteral("library"),
         other},
    };
}

TEST_F(SettingsDialog, OkAppliesEachChangeAndCancelNone)
{
    // The typed folder has to exist beforehand. For a missing one the dialog asks whether to
    // create it, and this test demands that nothing is asked.
    const QString other = testsupport::HomeDir() + QStringLiteral("/Andere Alben");
    QDir().mkpath(other);
    modRegTools::SaveString(kMain, QStringLiteral("WelcomePageBG"), QStringLiteral("/bilder/see.jpg"),
                            registry::HKEY_CURRENT_USER);
    modAlsoInViewer::CfgDefaultEffect = 2;
    modAlsoInViewer::CfgDefaultTitleFormat = 2;
    modAlsoInViewer::CfgStretchSmallPhotos = true;
    modAlsoInViewer::CfgBlackBackground = true;
    modKorvi::CfgStatusMessages = true;
    modKorvi::CfgOSDOnlyInCorner = false;
    modKorvi::CfgLibraryAlignment = 1;
    Main().chkShowAgain.SetValue(forms::vbUnchecked);

    for (const Change& change : Changes(frmWelcome::PersonalLibraryFolder(), other)) {
        SCOPED_TRACE(change.name);
        // Cancel comes first on purpose. After OK the setting would already hold the new value,
        // and a Cancel that wrongly applied the same edit could not be noticed.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok ? "OK" : "Abbrechen");
            // Of the settings only the library is put back, because two rows change it. The others
            // pile up over the rows, so the effect stays at 7 after the first one; that does no
            // harm, as the state before is read anew for each run.
            modKorvi::CfgLibraryPath = library_;
            const State before = CurrentState();
            const int drawn = Main().Library().ShelfDrawings();
            // Emptied so that a folder found here after OK can only come from the shelf tree
            // having been filled again.
            Main().Library().SetShelfFolder(QString());
            forms::ScriptedDialogs script; // the library is empty: the move asks nothing
            forms::ScopedDialogHandler scoped(script);
            frmSettings& d = Open();
            change.edit(d);
            if (ok)
                d.Command1_Click();
            else
                d.Command2_Click();
            EXPECT_FALSE(forms::IsLoaded<frmSettings>());
            EXPECT_TRUE(Main().Enabled());
            // Starting from the complete earlier state and changing one entry checks both sides at
            // once: the edited setting arrived, and no other setting in the map moved with it.
            State expected = before;
            if (ok)
                expected[change.key] = change.expected;
            EXPECT_EQ(CurrentState(), expected);
            EXPECT_TRUE(script.Calls().empty());
            // The shelf view follows the caption position, the shelf tree the library
            // (whose first shelf is drawn as it is listed).
            const bool aligned = ok && change.key == QStringLiteral("alignment");
            const bool moved = ok && change.key == QStringLiteral("library");
            EXPECT_EQ(Main().Library().ShelfDrawings(), drawn + (aligned || moved ? 1 : 0));
            EXPECT_EQ(Main().Library().ShelfFolder(), moved ? change.expected : QString());
        }
    }
}

TEST_F(SettingsDialog, OkWithTheLocationUnchangedMovesNothing)
{
    // With an album in the library, a move started by mistake would have something to ask about.
    // The empty call list and the shelf folder that stays empty together show that OK noticed the
    // unchanged location.
    Touch(library_ + QStringLiteral("/Urlaub.kvb"));
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    Main().Library().SetShelfFolder(QString());
    Open().Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmSettings>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, library_);
    EXPECT_TRUE(Main().Library().ShelfFolder().isEmpty()) << "the shelf tree was refilled";
    EXPECT_TRUE(script.Calls().empty());
}

TEST_F(SettingsDialog, ARefusedMoveKeepsTheDialogOpenAndAppliesNothing)
{
    Touch(library_ + QStringLiteral("/Urlaub.kvb"));
    const QString missing = testsupport::HomeDir() + QStringLiteral("/Neu/Alben");
    const State before = CurrentState();
    forms::ScriptedDialogs script;
    script.Answer(forms::vbNo); // do not create the missing folder
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();
    // Two unrelated edits go along with the refused move. If OK stored them before settling the
    // location, they would show up in CurrentState, so the move has to be decided before anything
    // else is applied.
    d.cmbEffects.SetListIndex(5);
    d.chkOSDOnlyInCorner.SetValue(forms::vbChecked);
    // The list entry is deselected first, so that the typed text and not an entry counts as the
    // location.
    d.cmbWhere.SetListIndex(-1);
    d.cmbWhere.SetText(missing);
    d.Command1_Click();

    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_TRUE(script.Calls()[0].text.contains(QStringLiteral("existiert nicht")));
    ASSERT_TRUE(forms::IsLoaded<frmSettings>());
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(Main().Enabled());
    EXPECT_EQ(CurrentState(), before);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The inputs stay for another try.
    EXPECT_EQ(d.cmbWhere.Text(), missing);
    EXPECT_EQ(d.cmbEffects.ListIndex(), 5);
}

// The personal library chosen while another editor has an album of the
// library open: the move is refused before anything is made, so the
// offered folder does not come into being.
TEST_F(SettingsDialog, AMoveRefusedForAnAlbumOpenElsewhereMakesNoFolder)
{
    // The album lies one folder below the library, so the search for open albums has to go into
    // subfolders to find it.
    Touch(library_ + QStringLiteral("/Reisen/Urlaub.kvb"));
    // Plays the other editor: the lock file sits beside the album and is named with a dot, the
    // album's name and .klk. The handle is kept in a variable so that it is still there when OK is
    // clicked.
    const auto elsewhere = sys::FileLock::Take(library_ + QStringLiteral("/Reisen/.Urlaub.klk"));
    ASSERT_TRUE(elsewhere);
    forms::ScriptedDialogs script;
    script.Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();
    const QString personal = d.PersonalLibraryPath;
    // Both conditions give the later checks their meaning. A personal folder that already existed
    // could not show that none was made, and one equal to the library would leave OK with nothing
    // to move.
    ASSERT_FALSE(QFileInfo::exists(personal));
    ASSERT_NE(personal, library_);
    d.cmbWhere.SetListIndex(0);
    testsupport::ClickButton(d.Command1);

    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_TRUE(script.Calls()[0].text.contains(QStringLiteral("ist bereits in einem anderen Fenster")))
        << script.Calls()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(personal)) << "the personal library's folder was made";
    EXPECT_TRUE(forms::IsLoaded<frmSettings>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, library_);
}

// The library moved with Return on each question: the new folder is made and
// the albums are copied into it, and the old library stays where it was.
TEST_F(SettingsDialog, ReturnOnEveryQuestionOfAMoveKeepsTheOldLibrary)
{
    Touch(library_ + QStringLiteral("/Urlaub.kvb"));
    // The album's photos lie in a folder named after it. The copy has to bring this folder along
    // as well as the album file.
    Touch(library_ + QStringLiteral("/Urlaub_Photos/a.jpg"));
    const QString moved = testsupport::HomeDir() + QStringLiteral("/Neu");
    // Answers each question with its default, as pressing Return does, and keeps what was asked.
    testsupport::ReturnAnswers answers;
    forms::ScopedDialogHandler scoped(answers);
    frmSettings& d = Open();
    testsupport::RetypeText(d.cmbWhere, moved);
    testsupport::ClickButton(d.Command1);
    forms::DoEvents(); // the closed dialog goes while the buttons' skin is still there

    // The first two questions are judged by their results below, the new folder and the copies in
    // it. The third offers to delete the old library, and its default has to be No: with Yes,
    // someone who only presses Return would lose the old folder.
    ASSERT_EQ(answers.asked.size(), 3u);
    EXPECT_TRUE(answers.asked[2].prompt.startsWith(
        QStringLiteral("Möchten Sie den bisher verwendeten Bibliotheksordner löschen?")))
        << answers.asked[2].prompt.toStdString();
    EXPECT_EQ(answers.asked[2].defaultAnswer, forms::vbNo);
    EXPECT_EQ(modKorvi::CfgLibraryPath, moved);
    for (const QString& library : {library_, moved}) {
        EXPECT_TRUE(QFile::exists(library + QStringLiteral("/Urlaub.kvb"))) << library.toStdString();
        EXPECT_TRUE(QFile::exists(library + QStringLiteral("/Urlaub_Photos/a.jpg"))) << library.toStdString();
    }
}

// ---------------------------------------------------------------- the library's location

TEST_F(SettingsDialog, TheLocationListSelectsTheEntryOfTheLibraryPath)
{
    const QString personal = frmWelcome::PersonalLibraryFolder();
    // Written out in full instead of being taken from frmWelcome, so the comparison with
    // SharedLibraryPath below checks how the path is put together.
    const QString shared = testsupport::HomeDir() + QStringLiteral("/system/var/local/Tesmo/Meine Alben");
    const QString older = program_ + QStringLiteral("Meine Alben");
    const QString other = testsupport::HomeDir() + QStringLiteral("/Fotos/Alben");
    struct Case {
        QString library;
        int index;
        QString text;
    };
    // The library path is matched without regard to spaces at its end but with regard to case. A
    // path that fits neither of the two offered folders leaves the list at -1 and appears as text.
    const Case cases[] = {
        {personal, 0, QString()},
        {personal + QStringLiteral("  "), 0, QString()},
        {personal.toUpper(), -1, personal.toUpper()}, // another folder on Linux
        {shared, 1, QString()},
        {older, -1, older}, // an older library beside the program stays where it is
        {other, -1, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        modKorvi::CfgLibraryPath = c.library;
        frmSettings& d = Open();
        ASSERT_EQ(d.cmbWhere.ListCount(), 3);
        EXPECT_EQ(d.cmbWhere.List(0),
                  QStringLiteral("Persönliche Bibliothek für ") + modKorvi::CurrentUserName());
        EXPECT_EQ(d.cmbWhere.List(1),
                  QStringLiteral("Gemeinsame Bibliothek mit anderen Benutzern dieses Computers"));
        EXPECT_EQ(d.cmbWhere.List(2), QStringLiteral("Anderer..."));
        // The item data names the kind of entry independently of its position. When the shared
        // library is not offered, the last entry moves up to index 1 but still carries 3.
        EXPECT_EQ(d.cmbWhere.ItemData(0), 1);
        EXPECT_EQ(d.cmbWhere.ItemData(1), 2);
        EXPECT_EQ(d.cmbWhere.ItemData(2), 3);
        EXPECT_EQ(d.SharedLibraryPath, shared);
        EXPECT_EQ(d.cmbWhere.ListIndex(), c.index);
        // Rows with a selected entry leave the text empty in the table, so only the unselected
        // ones are compared by text.
        if (c.index < 0) {
            EXPECT_EQ(d.cmbWhere.Text(), c.text);
        }
        // The location is read while the dialog loads, so it has to close here for the next path
        // to be shown.
        d.Command2_Click();
    }
}

TEST_F(SettingsDialog, TypingOverAnEntryMakesTheTextTheLocationStoredAtOnce)
{
    const QString typed = testsupport::HomeDir() + QStringLiteral("/Getippt");
    QDir().mkpath(typed);
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();
    // Selecting the personal library first sets the trap: if the selection outlived the typing, OK
    // would take entry 0 and not the text.
    d.cmbWhere.SetListIndex(0);
    d.cmbWhere.SetText(typed); // as the user's typing leaves it
    // The change handler is called directly, and it is what drops the selection to -1 while
    // keeping the typed text.
    d.cmbWhere_Change();
    EXPECT_EQ(d.cmbWhere.ListIndex(), -1);
    EXPECT_EQ(d.cmbWhere.Text(), typed);
    d.Command1_Click();
    EXPECT_EQ(modKorvi::CfgLibraryPath, typed);
    // Stored while the main window is still open: a crash now keeps it.
    EXPECT_TRUE(forms::IsLoaded<frmMain>());
    EXPECT_EQ(
        modRegTools::GetString(kMain, QStringLiteral("LibraryPath"), QString(), registry::HKEY_CURRENT_USER),
        typed);
}

// A folder whose name differs from the library's in case only is another
// folder: choosing it moves the library there, stored at once.
TEST_F(SettingsDialog, AFolderDifferingInCaseOnlyBecomesTheLibrary)
{
    Touch(library_ + QStringLiteral("/Urlaub.kvb"));
    // Same parent folder, with only the last part of the path in upper case. The check that
    // follows guards against a library name without small letters, for which both paths would be
    // the same.
    const QString variant = QFileInfo(library_).path() + u'/' + QFileInfo(library_).fileName().toUpper();
    ASSERT_NE(variant, library_);
    forms::ScriptedDialogs script;
    // The answers are used in the order of the questions. As the albums are not copied, Urlaub.kvb
    // has to be found in the old folder afterwards.
    script.Answer(forms::vbYes); // create the folder
    script.Answer(forms::vbNo);  // without copying the albums
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();
    testsupport::RetypeText(d.cmbWhere, variant);
    testsupport::ClickButton(d.Command1);
    EXPECT_FALSE(forms::IsLoaded<frmSettings>());
    forms::DoEvents(); // the closed dialog goes while the buttons' skin is still there
    EXPECT_EQ(modKorvi::CfgLibraryPath, variant);
    EXPECT_TRUE(QFileInfo(variant).isDir());
    EXPECT_TRUE(QFile::exists(library_ + QStringLiteral("/Urlaub.kvb")));
    EXPECT_EQ(
        modRegTools::GetString(kMain, QStringLiteral("LibraryPath"), QString(), registry::HKEY_CURRENT_USER),
        variant);
    // value(0) gives null for an empty tree instead of failing, so the root is checked before its
    // key is read.
    ASSERT_NE(Main().Library().ShelfTree().Roots().value(0), nullptr);
    EXPECT_EQ(Main().Library().ShelfTree().Roots().value(0)->Key(), variant)
        << "the shelves are those of the new library";
}

// Another editor, another process of the same user, moved the library while
// this one stood idle: brought to the front, this one shows the moved
// library, and its quit leaves the move stored.
TEST_F(SettingsDialog, AnEditorBroughtToTheFrontFollowsALibraryMovedByAnother)
{
    const QString moved = testsupport::HomeDir() + QStringLiteral("/NeueAlben");
    QDir().mkpath(moved + QStringLiteral("/Reisen"));
    // Activation goes through the window system and need not be complete when the call returns, so
    // the event loop runs until the window really is active. The result tells whether that
    // happened.
    auto bringToFront = [](QWidget* window) {
        window->show();
        window->activateWindow();
        return testsupport::RunUntil([&] { return window->isActiveWindow(); });
    };
    // Takes the activation away from the main window. Were the main window active already,
    // bringing it to the front would change nothing, and it would have no occasion to look at the
    // stored path.
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    ASSERT_TRUE(bringToFront(&elsewhere));

    // Only the stored value changes, as when another process writes it. CfgLibraryPath in this
    // process still holds the old folder until the main window becomes active.
    modRegTools::SaveString(kMain, QStringLiteral("LibraryPath"), moved, registry::HKEY_CURRENT_USER);
    ASSERT_TRUE(bringToFront(Main().Widget()));
    EXPECT_EQ(modKorvi::CfgLibraryPath, moved);
    ASSERT_NE(Main().Library().ShelfTree().Roots().value(0), nullptr);
    EXPECT_EQ(Main().Library().ShelfTree().Roots().value(0)->Key(), moved)
        << "the shelves are those of the moved library";

    // Unloaded here and not left to TearDown, because the point is what quitting stores: the old
    // path written back at this moment would undo the other editor's move.
    forms::Unload<frmMain>();
    EXPECT_EQ(
        modRegTools::GetString(kMain, QStringLiteral("LibraryPath"), QString(), registry::HKEY_CURRENT_USER),
        moved);
}

TEST_F(SettingsDialog, TheSharedLibraryIsOfferedOnlyWhereItCanBeMade)
{
    const QString shellFolders =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    // The shared data folder lies below a file: no one can create it.
    const QString blocked = testsupport::HomeDir() + QStringLiteral("/eine Datei");
    // A plain file in the middle of the path stops the folder from being made for every user.
    // Missing write permission would not do, since it does not hold back root.
    Touch(blocked);
    struct Case {
        const char* what;
        QString commonData;
        bool offered;
    };
    const Case cases[] = {
        {"writable", testsupport::HomeDir() + QStringLiteral("/gemeinsam"), true},
        {"below a file", blocked + QStringLiteral("/gemeinsam"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be written before the dialog opens, because the list of locations is put together
        // while it loads.
        modRegTools::SaveString(shellFolders, QStringLiteral("Common AppData"), c.commonData,
                                registry::HKEY_LOCAL_MACHINE);
        frmSettings& d = Open();
        QStringList entries;
        for (int i = 0; i < d.cmbWhere.ListCount(); ++i)
            entries << d.cmbWhere.List(i);
        EXPECT_EQ(
            entries.contains(QStringLiteral("Gemeinsame Bibliothek mit anderen Benutzern dieses Computers")),
            c.offered);
        // The list has three entries or two, and "Anderer..." closes it in both cases, so its
        // position is 2 or 1.
        EXPECT_EQ(entries.last(), QStringLiteral("Anderer..."));
        EXPECT_EQ(d.cmbWhere.ItemData(d.cmbWhere.ListCount() - 1), 3);
        EXPECT_EQ(d.lblSharedNote.Visible(), !c.offered);
        if (!c.offered) {
            testsupport::SaveSnapshot(d.Widget()->grab().toImage(),
                                      QStringLiteral("shell_settings_no_shared"));
            EXPECT_EQ(d.lblSharedNote.Caption(),
                      QStringLiteral("Gemeinsame Bibliothek nicht verfügbar (Ordner nicht beschreibbar)."));
        }
        d.Command2_Click();
    }
    // TearDown restores the globals but not the registry, so the test removes its own value.
    // Otherwise the folder below the file would remain the shared data folder.
    modRegTools::DeleteValue(shellFolders, QStringLiteral("Common AppData"), registry::HKEY_LOCAL_MACHINE);
}

TEST_F(SettingsDialog, AnotherFolderOpensThePickerAndACancelLeavesThePersonalLibrary)
{
    const QString chosen = testsupport::HomeDir() + QStringLiteral("/Gewählt");
    struct Case {
        const char* name;
        bool cancel;
        int index;
        QString text;
    };
    // After a cancel the list goes to the personal library at 0, not back to the shared entry at 1
    // that was selected before. A chosen folder leaves the list at -1 and stands there as text.
    const Case cases[] = {
        {"cancelled", true, 0, QString()},
        {"chosen", false, -1, chosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modKorvi::CfgLibraryPath = frmWelcome::SharedLibraryFolder(); // the shared entry at first
        forms::ScriptedDialogs script;
        if (c.cancel)
            script.AnswerCancel();
        else
            script.AnswerFolder(chosen);
        forms::ScopedDialogHandler scoped(script);
        frmSettings& d = Open();
        ASSERT_EQ(d.cmbWhere.ListIndex(), 1);
        // Choosing "Anderer..." only starts a timer; the folder picker opens when the timer fires.
        // The event loop therefore has to run until the timer is off, or no call would have been
        // recorded yet.
        d.cmbWhere.SetListIndex(2);
        EXPECT_TRUE(d.tmrSearchIn.Enabled());
        testsupport::RunUntil([&] { return !d.tmrSearchIn.Enabled(); });
        EXPECT_FALSE(d.tmrSearchIn.Enabled());
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].kind, forms::ScriptedDialogs::Kind::ChooseFolder);
        EXPECT_EQ(script.Calls()[0].title,
                  QStringLiteral("Bitte wählen Sie den Ordner für die Albenbibliothek aus."));
        EXPECT_EQ(d.cmbWhere.ListIndex(), c.index);
        if (c.index < 0) {
            EXPECT_EQ(d.cmbWhere.Text(), c.text);
        }
        d.Command2_Click();
    }
}

TEST_F(SettingsDialog, WithAnAlbumOpenTheLocationIsLockedAndExplainedByABubble)
{
    // Leaving the library page for page 2 is what makes the dialog treat an album as open and lock
    // the location.
    Main().ShowPage(2);
    // The pause before a bubble passes on this clock and not in real time, which also lets the
    // test measure it.
    sys::VirtualClock clock;
    frmSettings& d = Open();
    EXPECT_FALSE(d.cmbWhere.Enabled());
    EXPECT_FALSE(d.btnFld.Enabled());
    EXPECT_FALSE(d.Label6.Enabled());
    EXPECT_TRUE(d.imgPathDeactivated.Visible());
    EXPECT_EQ(d.cmbWhere.BackColor(), gdi::GetSysColor(gdi::COLOR_BTNFACE));

    // The bubble comes each time (forced), after a pause of 0.1 s, and marks nothing.
    for (int click = 1; click <= 2; ++click) {
        const double start = clock.Now();
        d.imgPathDeactivated.MouseDown(forms::vbLeftButton, 0, 5, 5);
        EXPECT_GE(clock.Now() - start, 0.1);
        // The earlier bubble stays open, so the count goes from 1 to 2 with the second click.
        // Showing the bubble only once would leave it at 1.
        EXPECT_EQ(BubbleCount(d), click);
        EXPECT_TRUE(d.Enabled());
        EXPECT_FALSE(d.BubbleShowing);
    }
    const frmBubble* bubble = BubbleOf(d);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->lblText.Caption().startsWith(
        QStringLiteral("Eine Änderung des Pfads für die Albenbibliothek ist nicht möglich")));
    // The default of -1 comes back only when nothing is stored under "16". A forced bubble must
    // leave no mark, or it would use up the single showing that the unforced one has.
    EXPECT_EQ(modRegTools::GetLong(QStringLiteral("Software\\Tesmo\\Korvi\\HelpBubbles"),
                                   QStringLiteral("16"), -1, registry::HKEY_CURRENT_USER),
              -1);

    // OK leaves the library where it is, whatever the combo shows.
    d.cmbWhere.SetText(testsupport::HomeDir() + QStringLiteral("/anderswo"));
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    d.Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmSettings>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, library_);
    EXPECT_TRUE(script.Calls().empty());
}

TEST_F(SettingsDialog, AnUnforcedStateBubbleComesOncePerUser)
{
    sys::VirtualClock clock;
    frmSettings& d = Open();
    // The second argument forces the bubble. Without force, the first call shows it and stores 1
    // under "16"; the second finds that mark and shows nothing, so one bubble remains.
    d.ShowStateBubbles(16, false, false);
    d.ShowStateBubbles(16, false, false);
    EXPECT_EQ(BubbleCount(d), 1);
    EXPECT_EQ(modRegTools::GetLong(QStringLiteral("Software\\Tesmo\\Korvi\\HelpBubbles"),
                                   QStringLiteral("16"), 0, registry::HKEY_CURRENT_USER),
              1);
    // Another state has no bubble of this dialog.
    d.ShowStateBubbles(3, true, false);
    EXPECT_EQ(BubbleCount(d), 1);
}

// ---------------------------------------------------------------- welcome background

TEST_F(SettingsDialog, ChoosingABackgroundNeedsTheExtendedWelcomePage)
{
    Main().ExtendedWelcomePage = false;
    modRegTools::SaveString(kMain, QStringLiteral("WelcomePageBG"), QStringLiteral("/bilder/see.jpg"),
                            registry::HKEY_CURRENT_USER);
    forms::ScriptedDialogs script;
    script.Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();
    d.ctlWelcBGPic_Click();
    ASSERT_EQ(script.Calls().size(), 1u);
    // The only dialog is the message, so no file dialog came up behind it, and the picture stored
    // earlier is still the one chosen.
    EXPECT_EQ(script.Calls()[0].kind, forms::ScriptedDialogs::Kind::MessageBox);
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
    EXPECT_EQ(script.Calls()[0].icon, forms::vbExclamation);
    EXPECT_TRUE(script.Calls()[0].text.startsWith(
        QStringLiteral("Um ein Hintergrundbild für die Willkommensseite zu verwenden")));
    EXPECT_EQ(d.WelcomeBGFile, QStringLiteral("/bilder/see.jpg"));
    // Resetting still works.
    d.btnWelcBGReset_Click();
    EXPECT_TRUE(d.WelcomeBGFile.isEmpty());
    EXPECT_TRUE(d.btnWelcBGReset.Pressed);
}

TEST_F(SettingsDialog, ChoosingABackgroundPicture)
{
    sys::VirtualClock clock;
    Main().ExtendedWelcomePage = true;
    const QString picture = testsupport::HomeDir() + QStringLiteral("/Bilder/see.jpg");
    forms::ScriptedDialogs script;
    // One answer for each of the three clicks below: a picture of the user's, the program's own
    // startup.jpg, and a cancel. Only the paths matter here; neither file is created.
    script.AnswerFiles({picture}).AnswerFiles({program_ + QStringLiteral("startup.jpg")}).AnswerCancel();
    forms::ScopedDialogHandler scoped(script);
    frmSettings& d = Open();

    // From the standard background the dialog starts in the program folder.
    d.ctlWelcBGPic_Click();
    ASSERT_EQ(script.Calls().size(), 1u);
    const auto& first = script.Calls()[0];
    EXPECT_EQ(first.kind, forms::ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(first.title, QStringLiteral("Hintergrundbild auswählen"));
    EXPECT_EQ(first.filter, QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|"
                                           "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                           "Alle Dateien (*.*)|*.*"));
    // The program folder is handed over without its closing slash.
    EXPECT_EQ(first.initialFolder, program_.chopped(1));
    EXPECT_EQ(d.WelcomeBGFile, picture);
    EXPECT_FALSE(d.btnWelcBGReset.Pressed);
    const frmBubble* bubble = BubbleOf(d);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->lblText.Caption(),
              QStringLiteral("Diese Änderung wird erst beim nächsten Start von Tesmo Korvi wirksam."));

    // With a picture chosen the file dialog starts in its own folder; the
    // program's standard picture counts as the standard background.
    d.ctlWelcBGPic_Click();
    ASSERT_EQ(script.Calls().size(), 2u);
    EXPECT_TRUE(script.Calls()[1].initialFolder.isEmpty());
    EXPECT_TRUE(d.WelcomeBGFile.isEmpty());

    // A cancelled dialog keeps the choice.
    d.WelcomeBGFile = picture;
    d.ctlWelcBGPic_Click();
    EXPECT_EQ(d.WelcomeBGFile, picture);

    d.Command1_Click();
    EXPECT_EQ(modRegTools::GetString(kMain, QStringLiteral("WelcomePageBG"), QString(),
                                     registry::HKEY_CURRENT_USER),
              picture);
}

// ---------------------------------------------------------------- help and the random effects

TEST_F(SettingsDialog, HelpOpensTheManualAtTheSettingsTopic)
{
    const QString manual = program_ + QStringLiteral("manuo");
    testsupport::InstallArgumentRecorder(manual);

    frmSettings& d = Open();
    d.btnHelp_Click();
    EXPECT_EQ(testsupport::TakeRecordedArguments(manual), QStringList{"usage_settings"});
    // The handler takes the key by reference and sets it to 0 once it has dealt with it, so F1 is
    // not handled a second time. It therefore needs a variable that can be read afterwards.
    int key = forms::vbKeyF1;
    d.Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(testsupport::TakeRecordedArguments(manual), QStringList{"usage_settings"});
}

TEST_F(SettingsDialog, TheRandomEffectButtonOpensItsDialog)
{
    int shown = 0;
    // The hook runs while the dialog is shown, inside btnRandom_Click, so the count is settled
    // when the click returns. It refers to the local counter, which is why TearDown clears it.
    frmRandomEffects::ScriptedUser = [&](frmRandomEffects& r) {
        ++shown;
        EXPECT_EQ(r.lstEffects.ListCount(), 33);
    };
    Open().btnRandom_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(forms::IsLoaded<frmSettings>());
}

TEST_F(SettingsDialog, Snapshot)
{
    // Swaps the test's own program folder for the real program data. This has to come before the
    // icons and the button skin are loaded, as both are looked up through AppPath.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    modKorvi::IconStrip.LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("icons.kxg"));
    forms::Unload<frmEmpty>(); // the button skin comes from the program folder
    Main().ShowPage(2);        // an album is open: the location is locked
    frmSettings& d = Open();
    const QImage shot = d.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("shell_settings")).isEmpty());
    // Every control lies inside the window.
    for (const forms::Frame* frame : {&d.Frame1, &d.Frame2, &d.Frame3})
        EXPECT_LE(frame->Left() + frame->Width(), d.ScaleWidth());
    EXPECT_LE(d.btnHelp.Face().Top() + d.btnHelp.Face().Height(), d.ScaleHeight());
    // The veil over the locked location shows, and the path stays readable under it.
    const QImage veil = d.imgPathDeactivated.Picture();
    ASSERT_FALSE(veil.isNull());
    EXPECT_EQ(veil.size(), QSize(d.imgPathDeactivated.Width(), d.imgPathDeactivated.Height()));
    // Counts along the middle row of the veil, which has to be at least 300 pixels wide. A pixel
    // is clear below half opacity and drawn when it is not fully transparent, so one with alpha 60
    // counts as both. More than 200 clear pixels keep the path readable, and more than 20 drawn
    // ones show that there is a veil at all.
    int clear = 0, drawn = 0;
    for (int x = 0; x < 300; ++x) {
        const int alpha = qAlpha(veil.pixel(x, veil.height() / 2));
        clear += alpha < 128 ? 1 : 0;
        drawn += alpha > 0 ? 1 : 0;
    }
    EXPECT_GT(clear, 200);
    EXPECT_GT(drawn, 20);
}

} // namespace
