// Start and end of the editor: first run with the library choice and the
// sample albums, later starts, the command line, a damaged registry store,
// and closing the window with an open album.

#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "photoedit/frmVisual.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileOpsInternal.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "support/FakeProgram.h"
#include "support/ProductIcon.h"
#include "support/ProgramData.h"
#include "support/ReturningUser.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using forms::ScriptedDialogs;
using registry::HKEY_CLASSES_ROOT;
using registry::HKEY_CURRENT_USER;

namespace {

// The fixture builds a program folder with sample albums below a test home and directs modKorvi
// there; a test then sets registry values or a command line, runs modKorvi::Main() and inspects
// the window, the files and the registry. The library choice comes up while Main is still running,
// so AnswerWelcome has to be called beforehand: it arms a timer that answers from inside the event
// loop. Message boxes are answered by ScriptedDialogs, whose answers must also be queued before
// the action that asks. The command line tests at the top work on plain strings and need none of
// this.
const QString MainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

// Creates the folders on the way, so tests can name deep paths directly. A failed open is recorded
// as a failure but leaves only this helper, not the calling test.
void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A missing file reads as empty, so a comparison with expected bytes fails without a separate
// check that the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small album whose caption is "Urlaub"; the closing test looks for "Sommer" instead to see
// whether a save reached the disk.
const QByteArray AlbumBytes("<Header>\r\n Version=3.0\r\n Caption=Urlaub\r\n</Header>\r\n");

// Holds what the callbacks report back to a test: welcomeShown counts answered library choices,
// and visualShown has one number for each showing of the effects dialog. Both callbacks point at
// the fixture, so TearDown has to detach them before it goes away.
class EditorStart : public testing::Test {
protected:
    void SetUp() override
    {
        home = testsupport::HomeDir();
        program = home + QStringLiteral("/programm/");
        QDir().mkpath(program + QStringLiteral("designs"));
        // The sample albums the program ships.
        WriteFile(program + QStringLiteral("Samples/Urlaub.kvb"), AlbumBytes);
        // The photo folder carries the album's name with "_Photos" added and has to travel with
        // the album when the samples are copied.
        WriteFile(program + QStringLiteral("Samples/Urlaub_Photos/strand.jpg"), QByteArray("jpeg"));
        // The design description of the build; no skins, so those stay empty.
        const QString designs = testsupport::ProgramDataDir() + QStringLiteral("designs/");
        // Takes the files directly in the folder and leaves out subfolders.
        for (const QString& name : QDir(designs).entryList(QDir::Files))
            QFile::copy(designs + name, program + QStringLiteral("designs/") + name);
        modKorvi::ProgramFolderOverride = program;
        modKorvi::CommandLine.clear();
        // A static value that outlives the dialog; without the reset, a test that asked for the
        // introduction would pass its choice on to the next.
        frmWelcome::ShowIntro = false;
        welcomeShown = 0;
        // The visual-effects dialog of the first start, answered at once;
        // it notes whether the analysis had run when it showed.
        visualShown.clear();
        // Captures the fixture, which is why TearDown sets it back to null.
        frmVisual::ScriptedUser = [this](frmVisual& visual) {
            visualShown.push_back(visual.btnAutomatic.Pressed ? 1 : 0);
            visual.btnOK_Click();
        };
    }

    void TearDown() override
    {
        if (forms::IsLoaded<frmMain>()) {
            frmMain& main = forms::Instance<frmMain>();
            // With this flag set, unloading would ask whether to save, and by now the test's
            // dialog handler is gone. The window may also be closed already, hence the check
            // before.
            main.Album.Album_Changed = false;
            main.Album.Album_ThumbNailsChanged = false;
            forms::Unload<frmMain>();
        }
        forms::Unload<frmEmpty>();
        forms::DoEvents();
        modKorvi::ProgramFolderOverride.clear();
        modKorvi::CommandLine.clear();
        frmVisual::ScriptedUser = nullptr;
        forms::Unload<frmVisual>();
        // Ends a poll that is still waiting. A test that expects no library choice leaves one
        // running, and without the new number it would go on into the next test with a fixture
        // that no longer exists.
        ++pollGeneration;
    }

    // Answers the first-run dialog as soon as it shows, with its first choice
    // (the personal library) or another; `check` runs while it is up.
    void AnswerWelcome(std::function<void()> check = {}, int choice = 0)
    {
        auto poll = std::make_shared<std::function<void()>>();
        // Copied into the callback, so it can later be compared with the current number to tell
        // whether its test is still running.
        const int generation = pollGeneration;
        *poll = [this, poll, check, generation, choice] {
            // Has to come first: it reads only the copied number and the static one, and touches
            // nothing of the fixture.
            if (generation != pollGeneration)
                return; // the test has ended
            if (forms::IsLoaded<frmWelcome>() && forms::Instance<frmWelcome>().Visible()) {
                // Counted before the check runs and the dialog is answered, so tests can tell
                // "shown once" from "not shown". After an answer the poll stops; a second dialog
                // needs another call of AnswerWelcome.
                ++welcomeShown;
                if (check)
                    check();
                frmWelcome& welcome = forms::Instance<frmWelcome>();
                // The choice is set after `check`, so a check may look at the list or tick a box,
                // but a selection it made itself would be replaced here.
                welcome.lstWhere.SetListIndex(choice);
                welcome.Command1_Click();
                return;
            }
            // Not up yet: look again in 10 milliseconds.
            QTimer::singleShot(10, *poll);
        };
        // Even with no delay this runs only once events are processed, which is inside Main and
        // not here.
        QTimer::singleShot(0, *poll);
    }

    // Without a slash at the end, the same form in which CfgLibraryPath is compared.
    QString PersonalLibrary() const { return home + QStringLiteral("/.local/share/Tesmo/Meine Alben"); }

    QString home;
    // Ends with a slash, unlike home, so file names are appended to it directly.
    QString program;
    int welcomeShown = 0;
    std::vector<int32_t> visualShown; // per showing: 1 when it showed the analysis result
    // Static, so a callback that fires late can read it without a living fixture.
    static inline int pollGeneration = 0;
};

} // namespace

// ---------------------------------------------------------------- command line

TEST(CommandLine, AlbumPathWithAndWithoutQuotes)
{
    struct Case {
        const char* line;
        const char* album;
    };
    // Blanks around the quotes go as well as the quotes themselves: the padded, quoted "Mein
    // Urlaub.kvb" loses both and keeps the blank inside its name. Only a complete outer pair is
    // removed, so a path with just an opening quote comes back with it.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"/home/a/Urlaub.kvb", "/home/a/Urlaub.kvb"},
        {"\"/home/a/Urlaub.kvb\"", "/home/a/Urlaub.kvb"},
        {"  \"/home/a/Mein Urlaub.kvb\"  ", "/home/a/Mein Urlaub.kvb"},
        {"\"  /home/a/Urlaub.kvb  \"", "/home/a/Urlaub.kvb"}, // spaces inside the quotes go
        {"/home/a/\"Zitat\".kvb", "/home/a/\"Zitat\".kvb"},   // quotes inside stay
        {"\"/home/a/Urlaub.kvb", "\"/home/a/Urlaub.kvb"},     // no closing quote: unchanged
        {"\"", ""},                                           // a lone quote is nothing
        {"\"\"", ""},
        {"  /home/a/Mein Urlaub.kvb ", "/home/a/Mein Urlaub.kvb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modKorvi::ParseCommandLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.album))
            << c.line;
}

TEST(CommandLine, ArgumentsOfAFileManagerJoinToOnePath)
{
    // The desktop passes the album as one argument; a path with blanks
    // typed unquoted arrives as several.
    EXPECT_EQ(modKorvi::ParseCommandLine(modKorvi::JoinCommandLine({QStringLiteral("/a/Mein Urlaub.kvb")})),
              QStringLiteral("/a/Mein Urlaub.kvb"));
    // Two arguments are joined with one blank, which gives back the name "Mein Urlaub.kvb".
    EXPECT_EQ(modKorvi::ParseCommandLine(
                  modKorvi::JoinCommandLine({QStringLiteral("/a/Mein"), QStringLiteral("Urlaub.kvb")})),
              QStringLiteral("/a/Mein Urlaub.kvb"));
    EXPECT_EQ(modKorvi::JoinCommandLine({}), QString());
}

// Checks that some name comes back, not which one, because that depends on the account running the
// tests.
TEST(CurrentUserName, IsTheLoginName)
{
    EXPECT_FALSE(modKorvi::CurrentUserName().isEmpty());
}

// ---------------------------------------------------------------- first run and later starts

TEST_F(EditorStart, FirstRunChoosesLibraryCopiesSamplesAndSecondRunDoesNot)
{
    // No answer is queued, so any message box during the first run counts as unexpected and is
    // listed below with its title, text and problem.
    ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scoped(dialogs);

    AnswerWelcome();
    modKorvi::Main();
    ASSERT_EQ(welcomeShown, 1);
    for (const ScriptedDialogs::Call& call : dialogs.Unexpected())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.text.toStdString() << " / "
                      << call.problem.toStdString();

    frmMain& main = forms::Instance<frmMain>();
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(main.Caption(), QStringLiteral("Tesmo Korvi"));
    EXPECT_EQ(modKorvi::AppPath, program);
    EXPECT_EQ(modKorvi::CfgLibraryPath, PersonalLibrary());
    EXPECT_EQ(main.StartFolder, PersonalLibrary());
    // The samples are in the new library.
    EXPECT_EQ(ReadFile(PersonalLibrary() + QStringLiteral("/Urlaub.kvb")), AlbumBytes);
    EXPECT_TRUE(QFile::exists(PersonalLibrary() + QStringLiteral("/Urlaub_Photos/strand.jpg")));
    // Temporary files go to the cache, not into the program folder.
    EXPECT_EQ(modKorvi::TempPath, home + QStringLiteral("/.cache/tesmo-korvi/"));
    EXPECT_TRUE(QFileInfo(modKorvi::TempPath).isDir());
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("Temp")));
    // The first start chose the visual effects for this computer and showed
    // the choice, registered the album type and cleared its marker.
    EXPECT_EQ(visualShown, std::vector<int32_t>{1});
    // Read with 1 as default, so the 0 must really have been stored.
    EXPECT_EQ(modRegTools::GetLong(MainKey, QStringLiteral("FirstStart2"), 1, HKEY_CURRENT_USER), 0);
    EXPECT_EQ(modRegTools::GetString(QStringLiteral(".kvb"), QString(), QString(), HKEY_CLASSES_ROOT),
              QStringLiteral("Tesmo.Korvi.Album"));
    // The welcome page is the first page; the menu form is loaded.
    EXPECT_EQ(main.SelPage, 3);
    EXPECT_TRUE(main.WelcomeParts != nullptr);
    EXPECT_TRUE(forms::IsLoaded<frmEmpty>());
    EXPECT_EQ(main.Album.Album_ShowMode, 1);
    EXPECT_EQ(main.cmbAnimation.List(0), QStringLiteral("(Standard-Animationseffekt)"));
    // The count includes the default entry at index 0, which leaves 35 others.
    EXPECT_EQ(main.cmbAnimation.ListCount(), 36);
    EXPECT_EQ(main.cmbTitleFmt.ListCount(), 6);
    EXPECT_EQ(main.cmbFunimation.ListCount(), 16);
    EXPECT_FALSE(main.tmrShowIntro.Enabled());

    // The library chosen is stored as the welcome closes: a logout or a kill
    // before the window closes does not forget it. The other settings are
    // written when the window closes.
    EXPECT_EQ(modRegTools::GetString(MainKey, QStringLiteral("LibraryPath"), QString(), HKEY_CURRENT_USER),
              PersonalLibrary());
    // The default -1 comes back because nothing is stored yet; after the window has closed the
    // same read gives 1.
    EXPECT_EQ(modRegTools::GetLong(MainKey, QStringLiteral("WelcomePage"), -1, HKEY_CURRENT_USER), -1);
    ASSERT_TRUE(forms::Unload<frmMain>());
    forms::DoEvents();
    // The menu form goes together with the main window; the test does not unload it itself.
    EXPECT_FALSE(forms::IsLoaded<frmEmpty>());
    EXPECT_EQ(modRegTools::GetString(MainKey, QStringLiteral("LibraryPath"), QString(), HKEY_CURRENT_USER),
              PersonalLibrary());
    EXPECT_EQ(modRegTools::GetLong(MainKey, QStringLiteral("WelcomePage"), -1, HKEY_CURRENT_USER), 1);

    // Second run: no choice, no second copy of the samples.
    QFile::remove(PersonalLibrary() + QStringLiteral("/Urlaub.kvb"));
    // Armed although no choice is expected. Should the dialog appear after all, it is answered and
    // counted, and the test fails on the count instead of waiting in Main.
    AnswerWelcome();
    modKorvi::Main();
    EXPECT_EQ(welcomeShown, 1);
    EXPECT_EQ(modKorvi::CfgLibraryPath, PersonalLibrary());
    EXPECT_FALSE(QFile::exists(PersonalLibrary() + QStringLiteral("/Urlaub.kvb")));
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(visualShown.size(), 1u); // not again
}

TEST_F(EditorStart, FirstRunAskingForTheIntroductionStartsItsTimer)
{
    // A stand-in manual beside the program notes the topic it is started with.
    testsupport::InstallArgumentRecorder(program + QStringLiteral("manuo"));

    // AnswerWelcome runs this before it presses the dialog's button, so the tick is set when the
    // choice is taken over.
    AnswerWelcome([] { forms::Instance<frmWelcome>().Check1.SetValue(forms::vbChecked); });
    modKorvi::Main();
    ASSERT_EQ(welcomeShown, 1);
    // The introduction opens once, shortly after start-up.
    const QString marker = program + QStringLiteral("manuo.args");
    // The manual is a separate process, so the test waits for the file it writes instead of
    // expecting it right after Main.
    testsupport::RunUntil([&] { return QFile::exists(marker); });
    EXPECT_EQ(testsupport::TakeRecordedArguments(program + QStringLiteral("manuo")), QStringList{"welcome"});
    EXPECT_FALSE(forms::Instance<frmMain>().tmrShowIntro.Enabled());
}

TEST_F(EditorStart, FirstRunDialogsButtonsDrawFromTheProgramsSkin)
{
    // Copied before Main, since the buttons are looked at while the first dialog is up.
    QFile::copy(testsupport::ProgramDataDir() + QStringLiteral("buttons.kxg"),
                program + QStringLiteral("buttons.kxg"));
    const QImage skin = gdi::ReadPictureFile(program + QStringLiteral("buttons.kxg")).image;
    ASSERT_FALSE(skin.isNull());
    // The cells are 34 pixels high, so 3 * 34 + 17 = 119 lies in the middle of the fourth one,
    // which covers the rows 102 to 135.
    const QRgb normal = skin.pixel(40, 3 * 34 + 17); // middle of the normal cell
    QRgb shown = 0;
    AnswerWelcome([&] {
        // Read while the library choice is showing: the menu form has to have its skin by then,
        // not just once the main window is up.
        forms::PictureBox& buttons = forms::Instance<frmEmpty>().picButtons;
        const gdi::COLORREF c = gdi::GetPixel(buttons.hDC(), 40, 3 * 34 + 17);
        shown = qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
    });
    modKorvi::Main();
    ASSERT_EQ(welcomeShown, 1);
    // The colour read back has no alpha, and qRgb fills it with 255; the skin's pixel gets the
    // same full alpha so that only the colours are compared.
    EXPECT_EQ(shown, normal | 0xFF000000u);
}

TEST_F(EditorStart, LibraryInTheProgramFolderIsPresetOnlyWhenItHoldsSomething)
{
    const QString old = program + QStringLiteral("Meine Alben");
    // The empty folder comes first: it must be neither preset nor chosen, and the personal library
    // is taken. With Alt.kvb in it the same folder becomes the preset and the entry at index 2.
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        QDir(old).removeRecursively();
        QDir().mkpath(old);
        if (filled)
            WriteFile(old + QStringLiteral("/Alt.kvb"), AlbumBytes);
        // A stored library would keep the choice from being shown, so the value of the round
        // before has to go.
        modRegTools::DeleteValue(MainKey, QStringLiteral("LibraryPath"), HKEY_CURRENT_USER);
        // The dash shows whether the callback ran at all, because an empty preset is the expected
        // result of the first round.
        QString presetWhileAsked = QStringLiteral("-");
        // The old library is offered as a third choice and kept.
        AnswerWelcome([&] { presetWhileAsked = modKorvi::CfgLibraryPath; }, filled ? 2 : 0);
        modKorvi::Main();
        EXPECT_EQ(presetWhileAsked, filled ? old : QString());
        EXPECT_EQ(modKorvi::CfgLibraryPath, filled ? old : PersonalLibrary());
        forms::Unload<frmMain>();
        forms::DoEvents();
    }
}

TEST_F(EditorStart, FirstRunOffersTheSharedLibraryOnlyWhereItCanBeMade)
{
    const QString shellFolders =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    // A shared data folder below a file can be made by no one, not even by root.
    const QString blocked = home + QStringLiteral("/eine Datei");
    WriteFile(blocked, QByteArray("x"));
    const QString shared = QStringLiteral("In einer gemeinsamen Albenbibliothek für alle Benutzer des Computers.");
    struct Case {
        const char* what;
        QString commonData;
        bool offered;
    };
    // Both rows expect the same rule from opposite sides: a folder that can be created is offered,
    // one that would lie below a plain file is not.
    const Case cases[] = {
        {"writable", home + QStringLiteral("/gemeinsam"), true},
        {"below a file", blocked + QStringLiteral("/gemeinsam"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modRegTools::SaveString(shellFolders, QStringLiteral("Common AppData"), c.commonData,
                                registry::HKEY_LOCAL_MACHINE);
        // Forgets the library chosen in the round before, so that the choice is shown again.
        modRegTools::DeleteValue(MainKey, QStringLiteral("LibraryPath"), HKEY_CURRENT_USER);
        QStringList entries;
        bool noteShown = false;
        // The shared library is taken where it is offered, else the personal one.
        AnswerWelcome(
            [&] {
                frmWelcome& welcome = forms::Instance<frmWelcome>();
                // The entries are copied while the dialog is up, as it is answered and closed
                // right after this callback.
                for (int i = 0; i < welcome.lstWhere.ListCount(); ++i)
                    entries << welcome.lstWhere.List(i);
                noteShown = welcome.lblSharedNote.Visible();
            },
            c.offered ? 1 : 0);
        modKorvi::Main();
        ASSERT_EQ(welcomeShown, 1);
        // Set back for the next round, which again expects exactly one showing.
        welcomeShown = 0;
        EXPECT_EQ(entries.contains(shared), c.offered) << entries.join(u'|').toStdString();
        // The note takes the place of the missing entry: it is visible just when the shared
        // library is not offered.
        EXPECT_EQ(noteShown, !c.offered);
        EXPECT_EQ(modKorvi::CfgLibraryPath,
                  c.offered ? c.commonData + QStringLiteral("/Tesmo/Meine Alben") : PersonalLibrary());
        forms::Unload<frmMain>();
        forms::DoEvents();
    }
    // The value belongs to the whole machine's key, and left behind it would offer a shared
    // library to later tests.
    modRegTools::DeleteValue(shellFolders, QStringLiteral("Common AppData"), registry::HKEY_LOCAL_MACHINE);
}

TEST_F(EditorStart, LibraryThatHoldsFilesGetsNoSamples)
{
    // Written before the start, so the personal library is not empty when it is chosen and the
    // program asks first.
    WriteFile(PersonalLibrary() + QStringLiteral("/Eigenes.kvb"), AlbumBytes);
    ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scoped(dialogs);
    dialogs.Answer(forms::vbYes); // use the folder although it holds files
    AnswerWelcome();
    modKorvi::Main();
    ASSERT_EQ(welcomeShown, 1);
    // Urlaub.kvb can only come from the samples, as the user's own album is called Eigenes.kvb.
    EXPECT_FALSE(QFile::exists(PersonalLibrary() + QStringLiteral("/Urlaub.kvb")));
}

TEST_F(EditorStart, StoredValuesOfALaterStart)
{
    // A library stored with a trailing separator; FirstStart2 other than 1
    // skips the first-start branch; no welcome page.
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben/"),
                            HKEY_CURRENT_USER);
    modRegTools::SaveLong(MainKey, QStringLiteral("FirstStart2"), 2, HKEY_CURRENT_USER);
    modRegTools::SaveLong(MainKey, QStringLiteral("WelcomePage"), 0, HKEY_CURRENT_USER);
    modRegTools::SaveString(MainKey, QStringLiteral("LastFolder"), home + QStringLiteral("/Alben/Reisen"),
                            HKEY_CURRENT_USER);
    // No library choice is expected here; the poll stays waiting until TearDown ends it, and
    // welcomeShown remains 0.
    AnswerWelcome();
    modKorvi::Main();
    EXPECT_EQ(welcomeShown, 0);
    frmMain& main = forms::Instance<frmMain>();
    EXPECT_EQ(modKorvi::CfgLibraryPath, home + QStringLiteral("/Alben"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Alben")).isDir()); // created
    // Taken from LastFolder as stored, although the test created no such folder.
    EXPECT_EQ(main.StartFolder, home + QStringLiteral("/Alben/Reisen"));
    // The dash is the default, so the album type was not registered: that belongs to the
    // first-start branch, which was skipped.
    EXPECT_EQ(
        modRegTools::GetString(QStringLiteral(".kvb"), QString(), QStringLiteral("-"), HKEY_CLASSES_ROOT),
        QStringLiteral("-"));
    EXPECT_EQ(main.SelPage, 0);
    EXPECT_TRUE(main.WelcomeParts == nullptr);
}

TEST_F(EditorStart, TheMainWindowCarriesTheProductsIconAtTheDesktopsSizes)
{
    modRegTools::SaveLong(MainKey, QStringLiteral("FirstStart2"), 2, HKEY_CURRENT_USER);
    modRegTools::SaveLong(MainKey, QStringLiteral("WelcomePage"), 0, HKEY_CURRENT_USER);
    // This test stores no LibraryPath, so the choice can still come up even though the first-start
    // branch is skipped.
    AnswerWelcome();
    modKorvi::Main();
    testsupport::ExpectProductIcon(forms::Instance<frmMain>().Widget()->windowIcon());
}

TEST_F(EditorStart, DamagedStoreMissingSkinsAndUnreadableLibraryStillStart)
{
    // The store file of the user's keys is garbage.
    const QString store = home + QStringLiteral("/.config/tesmo/HKEY_CURRENT_USER.reg");
    WriteFile(store, QByteArray("\x00\xff\xfe[[[\n=\n\\\\\\\x01garbage", 24));
    AnswerWelcome();
    modKorvi::Main();
    ASSERT_EQ(welcomeShown, 1);
    frmMain& main = forms::Instance<frmMain>();
    EXPECT_TRUE(main.Visible());
    // Nothing usable can be read from the store, so these are the defaults: effect 2, the welcome
    // page ticked to show again, and page 3 selected.
    EXPECT_EQ(modAlsoInViewer::CfgDefaultEffect, 2);
    EXPECT_EQ(main.chkShowAgain.Value(), 1);
    EXPECT_EQ(main.SelPage, 3);
    forms::Unload<frmMain>();
    forms::DoEvents();

    // A library folder that cannot be read.
    const QString locked = home + QStringLiteral("/Gesperrt");
    // The inner folder is made while the outer one is still open. Taking the rights from the outer
    // one then blocks the way to the inner one, which is the stored library. The rights are given
    // back right after Main, so that the folders can be removed again.
    QDir().mkpath(locked + QStringLiteral("/innen"));
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), locked + QStringLiteral("/innen"),
                            HKEY_CURRENT_USER);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    modKorvi::Main();
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_TRUE(forms::Instance<frmMain>().Visible());
    // A library that cannot be reached is kept as stored and not replaced by another one.
    EXPECT_EQ(modKorvi::CfgLibraryPath, locked + QStringLiteral("/innen"));
}

TEST_F(EditorStart, CommandLineAlbumOpensLastAndSkipsTheWelcomePage)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Mein Urlaub.kvb");
    WriteFile(album, AlbumBytes);
    // Quoted, because the name contains a blank.
    modKorvi::CommandLine = QLatin1Char('"') + album + QLatin1Char('"');
    modKorvi::Main();
    frmMain& main = forms::Instance<frmMain>();
    EXPECT_EQ(main.Album.Album_FileName, album);
    // Page 2 shows the album. No WelcomePage value was set, which in a start without an album
    // leads to page 3, so the album takes precedence.
    EXPECT_EQ(main.SelPage, 2);
    EXPECT_TRUE(main.WelcomeParts == nullptr);
    EXPECT_TRUE(main.Enabled());
}

TEST_F(EditorStart, ARelativeCommandLineAlbumCountsFromTheStartFolder)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Ferien/Mein Urlaub.kvb");
    WriteFile(album, AlbumBytes);
    const QString before = QDir::currentPath();
    // The working folder is changed just for the start and put back right after Main, before the
    // checks, so they run with a different one.
    ASSERT_TRUE(QDir::setCurrent(home + QStringLiteral("/Ferien")));
    // From Ferien, ".." leads to home, "Ferien" back down, and "." stays there, which gives
    // home/Ferien/Mein Urlaub.kvb. The title must hold this cleaned full path, not the typed one.
    modKorvi::CommandLine = QStringLiteral("\"../Ferien/./Mein Urlaub.kvb\"");
    modKorvi::Main();
    QDir::setCurrent(before);
    frmMain& main = forms::Instance<frmMain>();
    EXPECT_EQ(main.Album.Album_FileName, album);
    EXPECT_EQ(main.SelPage, 2);
    // The album stays the same file when the working folder changes.
    EXPECT_EQ(main.Album.GetAlbumPhotosPath(main.Album.Album_FileName),
              home + QStringLiteral("/Ferien/Mein Urlaub_Photos"));
}

// ---------------------------------------------------------------- end

TEST_F(EditorStart, ClosingWithUnsavedChangesAsksAndEachAnswerDoesWhatItSays)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Alben/Urlaub.kvb");
    struct Case {
        int32_t answer;
        bool staysOpen;
        bool saved;
    };
    // Cancel keeps the window and writes nothing, No closes and drops the change, Yes saves and
    // then closes.
    for (const Case c : {Case{forms::vbCancel, true, false}, Case{forms::vbNo, false, false},
                         Case{forms::vbYes, false, true}}) {
        SCOPED_TRACE(c.answer);
        // Written anew in each round, so "Sommer" in the file can only come from that round's own
        // save.
        WriteFile(album, AlbumBytes);
        // Removed, so that the read below gives -1 unless this closing stored the value.
        modRegTools::DeleteValue(MainKey, QStringLiteral("WelcomePage"), HKEY_CURRENT_USER);
        modKorvi::CommandLine = album;
        modKorvi::Main();
        frmMain& main = forms::Instance<frmMain>();
        ASSERT_EQ(main.Album.Album_FileName, album);
        // The change is made in memory only. The caption shows later whether it was saved, and the
        // flag makes the closing ask.
        main.Album.Album_Header_Caption = QStringLiteral("Sommer");
        main.Album.Album_Changed = true;

        // Installed after Main, so the one call counted below is the question of the closing.
        ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scoped(dialogs);
        dialogs.Answer(c.answer);
        EXPECT_EQ(forms::Unload<frmMain>(), !c.staysOpen);
        forms::DoEvents();
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_TRUE(dialogs.Calls()[0].text.endsWith(
            QStringLiteral("\r\n\r\nMöchten Sie die Änderungen speichern?")));
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNoCancel);
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbQuestion);
        EXPECT_EQ(forms::IsLoaded<frmMain>(), c.staysOpen);
        EXPECT_EQ(ReadFile(album).contains("Caption=Sommer"), c.saved);
        // Settings reach the registry only when the window really closed.
        EXPECT_EQ(modRegTools::GetLong(MainKey, QStringLiteral("WelcomePage"), -1, HKEY_CURRENT_USER),
                  c.staysOpen ? -1 : 1);
        // After Cancel the window is still open with its change. The flag is cleared so that this
        // second closing goes through without a question and the next round can start.
        if (c.staysOpen) {
            EXPECT_EQ(main.SelPage, 2);
            EXPECT_TRUE(main.Album.Album_Changed);
            main.Album.Album_Changed = false;
            ASSERT_TRUE(forms::Unload<frmMain>());
            forms::DoEvents();
        }
    }
}

// An export onto a stick over the album exported there before, "Ja", and
// the editor killed while the photo is copied: the album set aside comes
// back at the editor's next start, the stick as it was before, and the start
// has nothing left to bring back after that.
TEST_F(EditorStart, WhatAnExportKilledOnTheWaySetAsideComesBackAtTheNextStart)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Alben/Urlaub.kvb");
    WriteFile(album, "<Header>\r\n Version=3.0\r\n Caption=Urlaub\r\n</Header>\r\n<Photos>\r\n <Photo>\r\n"
                     "  FileName=<AlbumPhotosPath>\\strand.jpg\r\n </Photo>\r\n</Photos>\r\n");
    // A real picture, unlike the short texts used elsewhere, as the export has to have a photo to
    // copy.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(qRgb(200, 180, 40));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Alben/Urlaub_Photos")));
    ASSERT_TRUE(photo.save(home + QStringLiteral("/Alben/Urlaub_Photos/strand.jpg")));
    const QString stick = home + QStringLiteral("/Stick");
    // The older export has the same album name but another photo, so what was there before can be
    // told from the new export by name and content.
    WriteFile(stick + QStringLiteral("/Urlaub.kvb"), "altes Album");
    WriteFile(stick + QStringLiteral("/Urlaub_Photos/alt.jpg"), "altes Photo");
    WriteFile(stick + QStringLiteral("/notiz.txt"), "Notiz");
    // Lists the stick as "path=content", for example "Urlaub.kvb=altes Album". Paths with
    // ".ersetzt" are left out, so an album that was merely set aside does not count as being in
    // its place. The list is sorted because the iterator promises no order.
    const auto onStick = [&] {
        QStringList files;
        QDirIterator it(stick, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QStringLiteral(".ersetzt")))
                files << path.mid(stick.size() + 1) + u'=' + QString::fromUtf8(ReadFile(path));
        }
        files.sort();
        return files;
    };
    const QStringList before = onStick();

    modKorvi::CommandLine = album;
    modKorvi::Main();
    frmMain& killed = forms::Instance<frmMain>();
    ASSERT_EQ(killed.Album.Album_FileName, album);
    // SIGKILL ends the process that calls it, so the export runs in a process apart from the test,
    // which goes on afterwards. What that process leaves on the stick and in the registry is what
    // the next start finds.
    ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
        sys::detail::CopiedBlockForTesting = [](const QString& target) {
            // Waits for a block of the new photo, by which time the old album has already been set
            // aside; killing earlier could leave nothing to bring back.
            if (target.contains(QStringLiteral("strand")))
                ::kill(::getpid(), SIGKILL);
        };
        ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scoped(dialogs);
        dialogs.Answer(forms::vbYes);
        killed.ExportAlbumTo(stick, QStringLiteral("Urlaub"), true, false, false, false, false);
    }));
    // This window lives in the test's own process and was not killed; it has to be closed before
    // Main can stand for the next start.
    ASSERT_TRUE(forms::Unload<frmMain>());
    forms::DoEvents();
    ASSERT_FALSE(QFile::exists(stick + QStringLiteral("/Urlaub.kvb"))) << "the album before was set aside";
    ASSERT_NE(onStick(), before);

    // Without a command line the next start opens no album, so what happens on the stick comes
    // from the start itself.
    modKorvi::CommandLine.clear();
    ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scoped(dialogs);
    modKorvi::Main();
    // Bringing the album back needs no question to the user.
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(onStick(), before);
    // Unlike onStick, this listing leaves nothing out, so a remaining ".ersetzt" entry beside the
    // album would show up.
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"notiz.txt", "Urlaub.kvb", "Urlaub_Photos"}));
    EXPECT_EQ(modRegTools::GetString(MainKey, QStringLiteral("RunningExports"), QString(), HKEY_CURRENT_USER),
              QString());
}

TEST_F(EditorStart, ClosingOnTheLibraryOrWelcomePageAsksNothing)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    for (const int welcome : {0, 1}) {
        modRegTools::SaveLong(MainKey, QStringLiteral("WelcomePage"), welcome, HKEY_CURRENT_USER);
        modKorvi::Main();
        // WelcomePage 1 leads to page 3 and 0 to the library on page 0; no album is open on
        // either.
        EXPECT_EQ(forms::Instance<frmMain>().SelPage, welcome ? 3 : 0);
        // Has no answer queued: a question of any kind would appear in Calls and fail the round.
        ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scoped(dialogs);
        EXPECT_TRUE(forms::Unload<frmMain>());
        forms::DoEvents();
        EXPECT_TRUE(dialogs.Calls().empty());
    }
}

// The window closed while one of its own buttons has the keyboard: the
// button redraws as the window gives the keyboard up, from the menu window's
// skin, which the closing had unloaded; the program still ends with nothing
// left loaded.
TEST_F(EditorStart, ClosingWhileAButtonHasTheKeyboardLeavesNothingLoaded)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Alben/Urlaub.kvb");
    WriteFile(album, AlbumBytes);
    // Every help bubble seen: none takes the keyboard from the window.
    testsupport::HelpBubblesSeen();
    modKorvi::CommandLine = album;
    modKorvi::Main();
    frmMain& main = forms::Instance<frmMain>();
    ASSERT_EQ(main.Album.Album_FileName, album);
    main.ChangeEditModeState(true);
    ASSERT_EQ(main.SelPage, 1);
    main.SetRegisterPage(0);
    main.Widget()->activateWindow();
    // The window system grants activation some time after the request, so the test waits for it;
    // the button gets the keyboard focus only in an active window.
    ASSERT_TRUE(testsupport::RunUntil([&] { return main.Widget()->isActiveWindow(); }));
    main.btnCoverTitleFont.SetFocus();
    ASSERT_TRUE(testsupport::RunUntil([&] { return main.btnCoverTitleFont.Face().Widget()->hasFocus(); }));
    // Edit mode may have set these flags, and with them the closing would ask about saving.
    main.Album.Album_Changed = false;
    main.Album.Album_ThumbNailsChanged = false;
    ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scoped(dialogs);
    EXPECT_TRUE(forms::Unload<frmMain>());
    EXPECT_FALSE(forms::IsLoaded<frmMain>());
    EXPECT_FALSE(forms::IsLoaded<frmEmpty>()) << "the menu window was loaded again as the window closed";
    // Checked straight after Unload, with no events processed in between: nothing may be left for
    // later.
    EXPECT_TRUE(forms::LoadedForms().isEmpty());
}

// The window closed (its close box, Alt+F4, the window manager) while a
// book's album opens: the album opens first, then the window closes as
// asked, and the program ends with nothing left loaded.
TEST_F(EditorStart, AWindowClosedWhileABooksAlbumOpensClosesOnceItIsOpen)
{
    modRegTools::SaveString(MainKey, QStringLiteral("LibraryPath"), home + QStringLiteral("/Alben"),
                            HKEY_CURRENT_USER);
    modRegTools::SaveLong(MainKey, QStringLiteral("WelcomePage"), 0, HKEY_CURRENT_USER);
    const QString album = home + QStringLiteral("/Alben/Urlaub.kvb");
    WriteFile(album, AlbumBytes);
    // The two moments lie on either side of the page change: first the book is still moving on the
    // shelf, then the album's page has already replaced the library.
    const struct {
        const char* what;
        std::function<bool(frmMain&)> now;
    } cases[] = {
        {"while the book moves out", [](frmMain& main) { return main.Library().OpeningBook() == 1; }},
        {"while the album opens on its page", [](frmMain& main) { return main.SelPage != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        modKorvi::Main();
        frmMain& main = forms::Instance<frmMain>();
        ASSERT_EQ(main.SelPage, 0);
        // Urlaub has to be the first album, because the click below is aimed at the first book.
        // The names count from 0, the book positions from 1.
        ASSERT_EQ(main.Library().AlbumNames().indexOf(QStringLiteral("Urlaub")), 0);
        // With this animation on, there is a stretch of time in which the book moves out, which
        // the first case needs to catch.
        main.Library().Settings().AnimateAlbums = true;
        main.Library().Settings().AnimateOpenAlbum = false;
        bool asked = false, closedMeanwhile = false;
        QTimer turns;
        // An interval of 0 fires on each turn of the event loop, so it also gets its chance while
        // the album is being opened.
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (!asked && c.now(main)) {
                asked = true;
                // Posted and not sent: the close arrives as an event of its own in the middle of
                // the opening, as it would from the window manager.
                QCoreApplication::postEvent(main.Widget(), new QCloseEvent);
            } else if (asked && !forms::IsLoaded<frmMain>()) {
                // Watches for the window going away after the request but before the opening has
                // finished.
                closedMeanwhile = true;
            }
        });
        int32_t left = 0, top = 0, row = 0, col = 0;
        // Gives the corner of the first book; 37 to the right and 150 down from it lies the point
        // that is clicked.
        main.Library().GetBookPos(1, left, top, row, col);
        QWidget* view = main.Library().ShelfView().Widget();
        const QPointF at(left + 37, top + 150);
        turns.start();
        {
            sys::VirtualClock clock;
            QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            // Sent directly, so the opening runs inside this call; when it returns, the album has
            // to be open and the window still there. The button list is empty because at a release
            // the button is no longer held.
            QApplication::sendEvent(view, &release);
        }
        // Stopped before the wait below, so that the proper closing is not noted as one that came
        // too early.
        turns.stop();
        EXPECT_TRUE(asked) << "the close came while the album opened";
        EXPECT_FALSE(closedMeanwhile) << "the window closed before the album was open";
        ASSERT_TRUE(forms::IsLoaded<frmMain>()) << "the window closed before the album was open";
        EXPECT_EQ(main.Album.Album_FileName, album);
        EXPECT_TRUE(main.Album.HoldsAlbumFile());
        // Then the window closes as asked, and the album with it.
        bool heldAtClose = true;
        // Looks at the album on the first turn after the window has gone. heldAtClose starts as
        // true, so a window that never closes fails that check as well.
        testsupport::RunUntil([&] {
            if (forms::IsLoaded<frmMain>())
                return false;
            heldAtClose = main.Album.HoldsAlbumFile();
            return true;
        });
        EXPECT_FALSE(forms::IsLoaded<frmMain>());
        EXPECT_FALSE(heldAtClose) << "the album's file stays held after the window closed";
        EXPECT_TRUE(forms::LoadedForms().isEmpty());
    }
}

// ---------------------------------------------------------------- a look at it

TEST_F(EditorStart, SnapshotsOfFirstRunAndSecondStart)
{
    // The real program folder of the build, with its skins.
    modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
    QImage dialog;
    // The picture is taken in the callback, while the dialog is still open; after the answer there
    // is none left to take.
    AnswerWelcome([&] { dialog = forms::Instance<frmWelcome>().Grab(); });
    modKorvi::Main();
    // Lets pending events, painting among them, run before the window's picture is taken.
    forms::DoEvents();
    ASSERT_EQ(welcomeShown, 1);
    // An empty result means that no file was written. The tests check that the pictures exist, not
    // what they look like.
    EXPECT_FALSE(testsupport::SaveSnapshot(dialog, QStringLiteral("start-first-run-choice")).isEmpty());
    const QImage first = forms::Instance<frmMain>().Grab();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(testsupport::SaveSnapshot(first, QStringLiteral("start-first-run")).isEmpty());
    forms::Unload<frmMain>();
    forms::DoEvents();

    // No answer is armed this time: the first run stored the library, so the choice must not
    // appear, and the count stays at 1.
    modKorvi::Main();
    forms::DoEvents();
    EXPECT_EQ(welcomeShown, 1);
    const QImage second = forms::Instance<frmMain>().Grab();
    EXPECT_FALSE(testsupport::SaveSnapshot(second, QStringLiteral("start-second-start")).isEmpty());
}
