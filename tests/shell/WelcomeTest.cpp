// The first-run dialog: the library choices, the chosen folder, a refused
// choice that keeps the dialog open, and the introduction switch.
#include "core/QStringPrint.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmEmpty.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviStart.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

class Welcome : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        savedLibrary_ = modKorvi::CfgLibraryPath;
        program_ = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(program_);
        modKorvi::AppPath = program_;
        modKorvi::CfgLibraryPath.clear();
        frmWelcome::ShowIntro = false;
    }
    void TearDown() override
    {
        if (forms::IsLoaded<frmWelcome>()) {
            // Leave through the third choice or with nothing to check.
            Dialog().lstWhere.SetListIndex(-1);
            forms::Unload<frmWelcome>();
        }
        forms::Unload<frmEmpty>(); // loaded by the own button's skin
        modKorvi::AppPath = savedAppPath_;
        modKorvi::CfgLibraryPath = savedLibrary_;
    }

    static frmWelcome& Dialog() { return forms::Instance<frmWelcome>(); }
    static QStringList Choices()
    {
        QStringList list;
        for (int i = 0; i < Dialog().lstWhere.ListCount(); ++i)
            list << Dialog().lstWhere.List(i);
        return list;
    }
    // The system's folder for all users' data, below the test's system root.
    static QString Common()
    {
        return testsupport::HomeDir() + QStringLiteral("/system/var/local/Tesmo/Meine Alben");
    }
    static QString Personal()
    {
        return sys::SpecialFolderPath(sys::CSIDL_APPDATA) + QStringLiteral("/Tesmo/Meine Alben");
    }
    static void Touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }

    QString program_;
    QString savedAppPath_;
    QString savedLibrary_;
};

TEST_F(Welcome, TwoChoicesWithoutAnOlderLibrary)
{
    const QStringList expected = {
        QStringLiteral("In einer persönlichen Albenbibliothek für mich (") + modKorvi::CurrentUserName() +
            QStringLiteral(")."),
        QStringLiteral("In einer gemeinsamen Albenbibliothek für alle Benutzer des Computers."),
    };
    EXPECT_EQ(Choices(), expected);
    EXPECT_EQ(Dialog().lstWhere.ListIndex(), 0);
    EXPECT_EQ(Dialog().Caption(), QStringLiteral("Willkommen bei Tesmo Korvi"));
    EXPECT_EQ(Dialog().Check1.Value(), forms::vbUnchecked);
    EXPECT_EQ(Dialog().PersonalLibraryPath, Personal());
    EXPECT_EQ(Dialog().SharedLibraryPath, Common());
    EXPECT_FALSE(Dialog().lblSharedNote.Visible());
}

// A program folder the user may write to (a build folder, a personal
// install) holds no library: without a "Common AppData" value the shared
// library is the system's folder for all users' data, made open to them all.
TEST_F(Welcome, TheSharedLibraryLiesOutsideAWritableProgramFolder)
{
    ASSERT_TRUE(sys::IsWritableFolder(program_));
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    Dialog().lstWhere.SetListIndex(1);
    Dialog().Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmWelcome>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, Common());
    EXPECT_TRUE(script.Calls().empty()) << script.Calls().front().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program_ + QStringLiteral("Meine Alben")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Common()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(01777)) << std::oct << st.st_mode;
}

TEST_F(Welcome, AnOlderLibraryInTheProgramFolderIsAThirdChoice)
{
    // The start-up presets a non-empty "Meine Alben" of the program folder;
    // with a shared folder set elsewhere it differs from the shared choice.
    const QString common = testsupport::HomeDir() + QStringLiteral("/common");
    modRegTools::SaveString(kShellFolders, QStringLiteral("Common AppData"), common,
                            registry::HKEY_LOCAL_MACHINE);
    const QString older = program_ + QStringLiteral("Meine Alben");
    Touch(older + QStringLiteral("/Urlaub.kvb"));
    modKorvi::CfgLibraryPath = older;

    const QStringList choices = Choices();
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[2],
              QStringLiteral("Am gleichen Speicherort wie bisher (") + older + QStringLiteral(")."));
    EXPECT_EQ(Dialog().SharedLibraryPath, common + QStringLiteral("/Tesmo/Meine Alben"));

    // Keeping it asks nothing and changes nothing.
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    Dialog().lstWhere.SetListIndex(2);
    Dialog().Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmWelcome>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, older);
    EXPECT_TRUE(script.Calls().empty());
}

TEST_F(Welcome, TheOlderLibraryIsNoThirdChoiceWhenItIsTheSharedOne)
{
    const QString common = testsupport::HomeDir() + QStringLiteral("/common");
    modRegTools::SaveString(kShellFolders, QStringLiteral("Common AppData"), common,
                            registry::HKEY_LOCAL_MACHINE);
    const QString older = common + QStringLiteral("/Tesmo/Meine Alben");
    Touch(older + QStringLiteral("/Urlaub.kvb"));
    modKorvi::CfgLibraryPath = older;
    EXPECT_EQ(Choices().size(), 2);
    EXPECT_EQ(Dialog().SharedLibraryPath, older);
}

TEST_F(Welcome, AnOlderLibraryInAWritableProgramFolderIsAThirdChoiceBesideTheSharedOne)
{
    const QString older = program_ + QStringLiteral("Meine Alben");
    Touch(older + QStringLiteral("/Urlaub.kvb"));
    modKorvi::CfgLibraryPath = older;
    EXPECT_EQ(Choices().size(), 3);
    EXPECT_EQ(Dialog().SharedLibraryPath, Common());
}

TEST_F(Welcome, PersonalLibraryIsCreatedAndTaken)
{
    forms::ScriptedDialogs script;
    forms::ScopedDialogHandler scoped(script);
    Dialog().Check1.SetValue(forms::vbChecked);
    Dialog().Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmWelcome>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, Personal());
    EXPECT_TRUE(sys::IsFolder(Personal()));
    EXPECT_TRUE(frmWelcome::ShowIntro);
    EXPECT_TRUE(script.Calls().empty()) << script.Calls().front().text.toStdString();
}

TEST_F(Welcome, ARefusedChoiceKeepsTheDialogOpen)
{
    // The personal folder already holds files: the user says No to using it.
    Touch(Personal() + QStringLiteral("/fremd.txt"));
    forms::ScriptedDialogs script;
    script.Answer(forms::vbNo);
    forms::ScopedDialogHandler scoped(script);
    Dialog().Check1.SetValue(forms::vbChecked);
    Dialog().Command1_Click();
    ASSERT_TRUE(forms::IsLoaded<frmWelcome>());
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text, QStringLiteral("Im gewählten Bibliotheksordner sind bereits Dateien "
                                                     "enthalten. Möchten Sie ihn dennoch verwenden?"));
    EXPECT_TRUE(modKorvi::CfgLibraryPath.isEmpty());

    // The shared library is taken without that question, and the intro
    // switch of the final, successful closing counts.
    const QString common = testsupport::HomeDir() + QStringLiteral("/common");
    Touch(common + QStringLiteral("/Tesmo/Meine Alben/Familie.kvb"));
    modRegTools::SaveString(kShellFolders, QStringLiteral("Common AppData"), common,
                            registry::HKEY_LOCAL_MACHINE);
    Dialog().SharedLibraryPath = frmWelcome::SharedLibraryFolder();
    Dialog().lstWhere.SetListIndex(1);
    Dialog().Check1.SetValue(forms::vbUnchecked);
    Dialog().Command1_Click();
    EXPECT_FALSE(forms::IsLoaded<frmWelcome>());
    EXPECT_EQ(modKorvi::CfgLibraryPath, common + QStringLiteral("/Tesmo/Meine Alben"));
    EXPECT_EQ(script.Calls().size(), 1u);
    EXPECT_FALSE(frmWelcome::ShowIntro);
}

TEST_F(Welcome, ClosingTheWindowRunsTheSameChecks)
{
    Touch(Personal() + QStringLiteral("/fremd.txt"));
    forms::ScriptedDialogs script;
    script.Answer(forms::vbNo).Answer(forms::vbYes);
    forms::ScopedDialogHandler scoped(script);
    EXPECT_FALSE(Dialog().Unload(forms::vbFormControlMenu));
    EXPECT_TRUE(forms::IsLoaded<frmWelcome>());
    EXPECT_TRUE(Dialog().Unload(forms::vbFormControlMenu));
    EXPECT_EQ(modKorvi::CfgLibraryPath, Personal());
}

// A user who may not create the shared library (a fresh system, where only
// the administrator writes to the common data folder) gets the personal one
// and is told which folder lacks the rights.
TEST_F(Welcome, WithoutRightsForTheSharedLibraryTheNoteNamesTheFolder)
{
    // A system folder: the test's home becomes the unprivileged user's own.
    const QString common = QStringLiteral("/usr");
    modRegTools::SaveString(kShellFolders, QStringLiteral("Common AppData"), common,
                            registry::HKEY_LOCAL_MACHINE);
    testsupport::AsUnprivilegedUser([&] {
        EXPECT_EQ(Choices().size(), 1);
        EXPECT_TRUE(Dialog().lblSharedNote.Visible());
        EXPECT_EQ(Dialog().lblSharedNote.Caption(),
                  QStringLiteral("Gemeinsame Bibliothek nicht verfügbar: keine Schreibrechte in \"") +
                      common + QStringLiteral("\"."));
        forms::Unload<frmWelcome>();
    });
}

// Where the program folder cannot be written, the shared library does not
// lie in it.
TEST_F(Welcome, ASharedLibraryNeverLiesInAReadOnlyProgramFolder)
{
    QString readOnly = testsupport::HomeDir() + QStringLiteral("/ro");
    QDir().mkpath(readOnly);
    ::chmod(QFile::encodeName(readOnly).constData(), 0555);
    if (sys::IsWritableFolder(readOnly))
        readOnly = QStringLiteral("/proc/1"); // the super-user writes everywhere else
    if (sys::IsWritableFolder(readOnly))
        GTEST_SKIP() << "no folder here is read-only for this user";
    modKorvi::AppPath = readOnly + u'/';
    const QString shared = frmWelcome::SharedLibraryFolder();
    EXPECT_FALSE(shared.startsWith(readOnly)) << shared.toStdString();
    EXPECT_TRUE(shared.endsWith(QStringLiteral("/Tesmo/Meine Alben"))) << shared.toStdString();
    ::chmod(QFile::encodeName(testsupport::HomeDir() + QStringLiteral("/ro")).constData(), 0755);
}

TEST_F(Welcome, Snapshot)
{
    modKorvi::AppPath = testsupport::ProgramDataDir();
    Dialog().Show();
    const QImage shot = Dialog().Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("shell_welcome")).isEmpty());
    // The picture box continues the product picture's colour below it.
    const QImage left = Dialog().Picture1.Surface();
    ASSERT_GT(left.height(), 120);
    EXPECT_EQ(left.pixel(10, left.height() - 5), left.pixel(0, 91));
    EXPECT_EQ(Dialog().Picture1.Width(), 80);
}

} // namespace
