// Installing single files: the version decision, the installer's result
// flags (with faults injected), shared counts and registration.
#include "SetupFixture.h"

#include "core/modSpclFolder.h"
#include "platform/shell/DesktopFiles.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/PendingRenames.h"
#include "setup/modInstall.h"
#include "setup/modTools.h"

#include <csignal>
#include <sys/resource.h>

using namespace setuptest;
using namespace shell;

namespace {

// The tests here install one file at a time from a pretend medium into a program folder and check
// what is left on disk, in the file's status fields and in the user's questions. Install writes
// the shipped copy and, if asked, an older installed one, then runs
// modInstall::InstallPackageFile, which records its outcome in *file and in pending. Faults,
// dialog answers and the conflict answer have to be set before that call, because they are used up
// while it runs. Status, messages and files on disk outlive a call, so tests with several cases
// reset them or count from a mark.
class InstallFileTest : public SetupFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the lines below already use the setup's paths and
        // its package loader.
        SetupFixture::SetUp();
        app = modSetup::ProgramFilesPath + QStringLiteral("/Tesmo/Album");
        package =
            LoadPackage(QStringLiteral("<header>\r\n Name=Album\r\n Version=3\r\n</header>\r\n<files>\r\n"
                                       " [file]\r\n  Name=a.dll\r\n [/file]\r\n</files>\r\n"),
                        app);
        // Shared with the package's own list, so whatever a test sets through file is what the
        // package holds too.
        file = package->Files.front();
    }

    // Installs a.dll, shipped with this content, over an installed copy with
    // that content (none when empty).
    void Install(const QByteArray& shipped, const QByteArray& installed, bool withPendingList = true)
    {
        // An empty `installed` writes nothing but also removes nothing: a copy left by an earlier
        // call stays and is then the installed one. Tests that need an empty folder clear it
        // themselves.
        Write(medium + "/a.dll", shipped);
        if (!installed.isEmpty())
            Write(app + "/a.dll", installed);
        // Without a list there is nowhere to note a waiting copy, so a file in use leads to a
        // question instead of a copy beside the target.
        modInstall::InstallPackageFile(*package, *file, withPendingList ? &pending : nullptr);
    }

    // The package's file as it was before anything was installed.
    void ResetFile(bool shared = false, const QString& target = QStringLiteral("a.dll"))
    {
        *file = CFile();
        // The assignment above changes the object in place, so the package keeps the same entry.
        // It also clears DontOverwrite, Register and DestinationPath, which a test has to set
        // again afterwards.
        file->Name = QStringLiteral("a.dll");
        file->DestinationName = target;
        file->SharedFile = shared;
    }

    QString app;
    std::shared_ptr<CPackage> package;
    std::shared_ptr<CFile> file;
    // Copies waiting for a restart: the item's text is the target, its data the path of the copy
    // beside it.
    CStringLongStringStack pending;
};

// Which copy wins, and whether the setup counts the file as its own.
TEST_F(InstallFileTest, VersionDecision)
{
    // Installed and Copied are separate answers: when the installed copy wins, the file still
    // counts as installed (1) but not as copied. Version parts compare as numbers, so 1.10 beats
    // 1.9 because 10 > 9, though as a decimal fraction it would be smaller. A tie keeps the
    // installed copy, while two files without versions are replaced.
    struct Case {
        const char* what;
        QByteArray shipped, installed;
        QByteArray expectedContent;
        bool copied;
    } cases[] = {
        {"nothing installed", Versioned("new", 2, 0), "", Versioned("new", 2, 0), true},
        {"shipped is newer", Versioned("new", 2, 0), Versioned("old", 1, 9), Versioned("new", 2, 0), true},
        {"source older", Versioned("new", 1, 0), Versioned("old", 2, 0), Versioned("old", 2, 0), false},
        {"same version", Versioned("new", 1, 2, 3, 4), Versioned("old", 1, 2, 3, 4),
         Versioned("old", 1, 2, 3, 4), false},
        {"neither has a version", "new", "old", "new", true},
        {"only the installed one has a version", "new", Versioned("old", 1, 0), Versioned("old", 1, 0),
         false},
        {"1.10 above 1.9", Versioned("new", 1, 10), Versioned("old", 1, 9), Versioned("new", 1, 10), true},
    };
    for (const Case& c : cases) {
        // Each case starts without a copy and with a fresh status, so none of its results can come
        // from the case before.
        QFile::remove(app + "/a.dll");
        ResetFile();
        Install(c.shipped, c.installed);
        EXPECT_EQ(Read(app + "/a.dll"), c.expectedContent) << c.what;
        EXPECT_EQ(file->Installed, 1) << c.what;
        EXPECT_EQ(file->InstalledIn, app) << c.what;
        EXPECT_EQ(file->Copied, c.copied) << c.what;
        EXPECT_EQ(Tree(app), QStringList{"a.dll"}) << c.what; // no temporary file left
    }
    EXPECT_TRUE(modSetup::ChangesMade);
    EXPECT_TRUE(Messages().isEmpty());
}

// Each result of the installer, injected on every attempt: what is asked and
// whether the file counts as installed.
TEST_F(InstallFileTest, ResultFlagTable)
{
    // The target keeps "old" in every row, yet Installed differs. A violation counts as installed
    // because the new copy waits as "a (1).dll" with one pending entry; an older source counts
    // because the present copy will do. The rows answered with vbIgnore end at 0, as do those that
    // give up without a retry question.
    struct Case {
        const char* what;
        uint32_t flags;
        int answer;        // to the retry question; 0 when none is expected
        int conflicts;     // times the conflict dialog shows
        int32_t installed; // the file's status afterwards
        bool sideCopy;     // a copy waits beside the target
    } cases[] = {
        {"access violation", VIF_ACCESSVIOLATION, 0, 0, 1, true},
        {"sharing violation", VIF_SHARINGVIOLATION, 0, 0, 1, true},
        {"out of space", VIF_OUTOFSPACE, forms::vbIgnore, 0, 0, false},
        {"cannot read the target", VIF_CANNOTREADDST, forms::vbIgnore, 0, 0, false},
        {"cannot delete the current copy", VIF_CANNOTDELETECUR, forms::vbIgnore, 0, 0, false},
        {"write-protected even when forced", VIF_WRITEPROT, 0, 0, 0, false},
        {"mismatch even when forced", VIF_MISMATCH, 0, 0, 0, false},
        {"other type even when replaced", VIF_DIFFTYPE, 0, 1, 0, false},
        {"an unknown result", VIF_OUTOFMEMORY, 0, 0, 0, false},
        {"the older source", VIF_SRCOLD, 0, 0, 1, false},
    };
    // Answer 2 means replace. For the other file type the dialog therefore shows once, the forced
    // attempt meets the same flag again, and the install gives up instead of asking a second time.
    conflictAnswer = 2;
    for (const Case& c : cases) {
        ResetFile();
        pending = CStringLongStringStack();
        conflicts.clear();
        // Also takes away the waiting copy of the case before; with "a (1).dll" still there, the
        // next one would be named "a (2).dll".
        QDir(app).removeRecursively();
        SetVerInstallFault([&](const QString&, uint32_t) { return c.flags; });
        if (c.answer)
            dialogs.Answer(c.answer);
        // The list of calls grows over all cases, so only the difference belongs to this one.
        const size_t asked = dialogs.Calls().size();
        Install("new", "old");
        EXPECT_EQ(dialogs.Calls().size() - asked, c.answer ? 1u : 0u) << c.what;
        EXPECT_EQ(conflicts.size(), qsizetype(c.conflicts)) << c.what;
        EXPECT_EQ(file->Installed, c.installed) << c.what;
        EXPECT_EQ(pending.Count(), c.sideCopy ? 1 : 0) << c.what;
        EXPECT_EQ(Read(app + "/a.dll"), "old") << c.what;
        const QStringList expected = c.sideCopy ? QStringList{"a (1).dll", "a.dll"} : QStringList{"a.dll"};
        EXPECT_EQ(Tree(app), expected) << c.what;
    }
}

// The waiting copy takes the first free number: "a (1).dll" is taken and must survive, so the new
// content goes to "a (2).dll". Copied is already true although the target still holds the old
// content until the restart.
TEST_F(InstallFileTest, FileInUseDuringAPackageInstallationWaitsBesideItsTarget)
{
    SetVerInstallFault([](const QString&, uint32_t) { return VIF_FILEINUSE; });
    Write(app + "/a (1).dll", "taken");
    Install("new", "old");
    EXPECT_EQ(Read(app + "/a.dll"), "old");
    EXPECT_EQ(Read(app + "/a (2).dll"), "new");
    ASSERT_EQ(pending.Count(), 1);
    EXPECT_EQ(pending.ItemText(1), app + "/a.dll");
    EXPECT_EQ(pending.ItemData(1), app + "/a (2).dll");
    EXPECT_EQ(file->Installed, 1);
    EXPECT_TRUE(file->Copied);
}

// A failure the user is asked about: what is asked, and what the answers
// leave.
TEST_F(InstallFileTest, FailuresThatAskAndWhatTheAnswersLeave)
{
    // A result of 0 injects no failure, so the real copy goes through and leaves "new". The first
    // case has no pending list: its one result repeats, so retry fails again and ignore ends it,
    // making two questions.
    struct Case {
        const char* what;
        std::vector<uint32_t> results; // of the installer's attempts, the last one repeating
        std::vector<int> answers;
        bool withPendingList;
        int asked;
        const char* question; // how each question starts
        QByteArray content;
        int32_t installed;
    } cases[] = {
        {"a file in use on a single install, retried, then ignored",
         {VIF_FILEINUSE},
         {forms::vbRetry, forms::vbIgnore},
         false,
         2,
         "Die Datei a.dll konnte nicht überschrieben werden.\r\n\r\n",
         "old",
         0},
        {"a failed copy, retried",
         {VIF_CANNOTRENAME, 0},
         {forms::vbRetry},
         true,
         1,
         "Beim Installieren von a.dll ist ein Fehler aufgetreten.",
         "new",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFile();
        QDir(app).removeRecursively();
        size_t attempt = 0;
        // The index stops at the last result. For {VIF_CANNOTRENAME, 0} attempt 0 fails, attempt 1
        // succeeds, and any further attempt would read index 1 again.
        SetVerInstallFault(
            [&](const QString&, uint32_t) { return c.results[std::min(attempt++, c.results.size() - 1)]; });
        // Answers are queued in the order the questions will come, before the install that asks
        // them.
        for (int answer : c.answers)
            dialogs.Answer(answer);
        const qsizetype before = Messages().size();
        Install("new", "old", c.withPendingList);
        const QStringList asked = Messages().mid(before);
        ASSERT_EQ(asked.size(), c.asked);
        for (const QString& question : asked)
            EXPECT_TRUE(question.startsWith(QString::fromUtf8(c.question))) << question.toStdString();
        EXPECT_EQ(Read(app + "/a.dll"), c.content);
        EXPECT_EQ(file->Installed, c.installed);
        EXPECT_EQ(Tree(app), QStringList{"a.dll"});
    }
}

// A copy the system refuses to write (a full disk, a file too large for
// what the user may write) says why, in the system's German words; a
// failure the system gave no reason for says only that it failed.
TEST_F(InstallFileTest, AFailedWriteTellsTheSystemsReason)
{
    // Written before the limit is lowered, since the limit holds for the whole process. For the
    // same reason the test calls InstallPackageFile itself below: Install would write the source
    // again and be cut short.
    Write(medium + "/a.dll", QByteArray(64 * 1024, 'x'));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit drops to 4096 bytes; the hard one stays, so that the old value can be
    // set again afterwards.
    const rlimit small{4096, before.rlim_max};
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with EFBIG instead.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.Answer(forms::vbIgnore);
    modInstall::InstallPackageFile(*package, *file, &pending);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Beim Installieren von a.dll ist ein Fehler aufgetreten.\r\n" +
                                         sys::ErrorText(EFBIG) + "\r\n\r\n"))
        << Messages()[0].toStdString();
    EXPECT_EQ(file->Installed, 0);
    // The part that was written before the limit struck is gone as well.
    EXPECT_EQ(Tree(app), QStringList{});

    // An injected failure has no system error behind it. The message goes straight to the blank
    // line, and the EFBIG of the first half must not turn up in it.
    SetVerInstallFault([](const QString&, uint32_t) { return VIF_CANNOTRENAME; });
    dialogs.Answer(forms::vbIgnore);
    Install("new", QByteArray());
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_TRUE(Messages()[1].startsWith("Beim Installieren von a.dll ist ein Fehler aufgetreten.\r\n\r\n"))
        << Messages()[1].toStdString();
}

// The language question comes even though the shipped 2.0 is newer than the installed 1.0. Keeping
// gives status 2, unlike the 1 of a copy kept for its version.
TEST_F(InstallFileTest, DifferentLanguageAsksAndKeepsOrReplaces)
{
    const QByteArray english = Versioned("old", 1, 0, 0, 0, 0x0409);
    const QByteArray german = Versioned("new", 2, 0, 0, 0, 0x0407);
    conflictAnswer = 1; // keep
    Install(german, english);
    ASSERT_EQ(conflicts.size(), 1);
    // What the dialog is told: the name, the installed path, the shipped path and the installer's
    // flags.
    EXPECT_EQ(conflicts[0], (QStringList{"a.dll", app + "/a.dll", medium + "/a.dll",
                                         QString::number(VIF_DIFFLANG | VIF_TEMPFILE)}));
    EXPECT_EQ(Read(app + "/a.dll"), english);
    EXPECT_EQ(file->Installed, 2);
    EXPECT_FALSE(file->Copied);

    conflictAnswer = 2; // replace
    Install(german, english);
    EXPECT_EQ(conflicts.size(), 2);
    EXPECT_EQ(Read(app + "/a.dll"), german);
    EXPECT_EQ(file->Installed, 1);
    EXPECT_TRUE(file->Copied);
    EXPECT_EQ(Tree(app), QStringList{"a.dll"});

    // Without the reset, Installed would still be 1 from the replacement, and the check for 0
    // could not tell what cancelling does.
    conflictAnswer = 0; // cancel
    ResetFile();
    Install(german, english);
    EXPECT_TRUE(modSetup::Cancelled);
    EXPECT_EQ(Read(app + "/a.dll"), english);
    EXPECT_EQ(file->Installed, 0);
}

TEST_F(InstallFileTest, WriteProtectedAndMismatchingCopiesAreReplacedWithoutAQuestion)
{
    Write(app + "/a.dll", "old");
    // Protected after it is written; Install then gets no installed content, as it could not write
    // over this file itself.
    QFile::setPermissions(app + "/a.dll", QFile::ReadOwner);
    Install("new", QByteArray());
    EXPECT_EQ(Read(app + "/a.dll"), "new");
    EXPECT_TRUE(QFile::permissions(app + "/a.dll") & QFile::WriteOwner);

    // A copy in the shared system folder stays there; the package gets its own.
    const QString system = modSpclFolder::GetSystemDir();
    Write(system + "/b.dll", "system");
    Write(medium + "/b.dll", "new");
    // With an empty destination the file goes to the package's own folder, even though a b.dll
    // exists in the system folder.
    modInstall::InstallFile(*package, "b.dll", medium, QString(), QString(), false, 0, false, nullptr);
    EXPECT_EQ(Read(app + "/b.dll"), "new");
    EXPECT_EQ(Read(system + "/b.dll"), "system");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(InstallFileTest, MissingSourceAsksForTheMedium)
{
    dialogs.Answer(forms::vbIgnore);
    // Called directly because Install would put the missing source on the medium. The question
    // comes before anything is touched, so ChangesMade stays false.
    modInstall::InstallPackageFile(*package, *file, &pending);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Eine Quelldatei konnte nicht gefunden werden:\r\n    " + medium +
                                         "/a.dll\r\n\r\n"));
    EXPECT_EQ(file->Installed, 0);
    EXPECT_FALSE(modSetup::ChangesMade);
}

TEST_F(InstallFileTest, DontOverwriteKeepsAnExistingCopyAndNeverTakesItForOurs)
{
    file->DontOverwrite = true;
    Install("new", "user's");
    EXPECT_EQ(Read(app + "/a.dll"), "user's");
    EXPECT_EQ(file->Installed, 1);
    EXPECT_EQ(file->InstalledIn, app);
    EXPECT_FALSE(file->Copied);
    // True here does not mean deleted: the uninstall counts as done while the user's file stays.
    EXPECT_TRUE(modInstall::UninstallFile(*file, false));
    EXPECT_EQ(Read(app + "/a.dll"), "user's");
}

TEST_F(InstallFileTest, NewFoldersAreMadeLevelByLevelAndRecordedOnce)
{
    // The placeholder and the backslashes are resolved to app + "/Lib/Deep", the same folder the
    // second install names outright.
    file->DestinationPath = "*appdir*\\Lib\\Deep";
    Write(medium + "/b.dll", "b");
    Install("a", QByteArray());
    modInstall::InstallFile(*package, "b.dll", medium, QString(), app + "/Lib/Deep", false, 0, false,
                            nullptr);
    // Parents come before their children, and the second file adds no entry because its folder
    // already exists.
    EXPECT_EQ(package->CreatedPaths, (QStringList{app, app + "/Lib", app + "/Lib/Deep"}));
    EXPECT_EQ(Tree(app), (QStringList{"Lib/", "Lib/Deep/", "Lib/Deep/a.dll", "Lib/Deep/b.dll"}));
}

TEST_F(InstallFileTest, SharedCounts)
{
    const QString path = app + "/a.dll";
    auto count = [&] {
        // The default of -1 tells a missing entry from a count of 0.
        return modRegTools::GetLong(modTools::SharedDllsKey, path, -1, registry::HKEY_LOCAL_MACHINE);
    };
    file->SharedFile = true;
    Install(Versioned("new", 2, 0), QByteArray());
    EXPECT_EQ(count(), 1);
    ResetFile(true);
    // The copy from the first install is still there, so this one finds it in place, and the count
    // rises from 1 to 2 all the same.
    Install(Versioned("new", 2, 0), QByteArray());
    EXPECT_EQ(count(), 2);

    modTools::AddSharedFileRef(path, false);
    EXPECT_EQ(count(), 3);
    EXPECT_FALSE(modInstall::UninstallFile(*file, false)); // 3 -> 2: others still use it
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(QFile::exists(path));
    // False means that others still use the file, here after 2 -> 1, so the caller must not delete
    // it.
    EXPECT_FALSE(modTools::ReleaseSharedFileRef(path));
    EXPECT_EQ(count(), 1);
    // Set by hand so that the file counts as installed again for a second uninstall. That one
    // takes 1 to nothing: the entry goes, not just its value, and the file with it.
    file->Installed = 1;
    EXPECT_TRUE(modInstall::UninstallFile(*file, false)); // the last user
    EXPECT_EQ(count(), -1);
    EXPECT_FALSE(QFile::exists(path));

    // A copy that was there before counts twice; without a count nothing goes.
    modTools::AddSharedFileRef(Home() + "/other.dll", true);
    EXPECT_EQ(modRegTools::GetLong(modTools::SharedDllsKey, Home() + "/other.dll", -1,
                                   registry::HKEY_LOCAL_MACHINE),
              2);
    EXPECT_FALSE(modTools::ReleaseSharedFileRef(Home() + "/none.dll"));
    EXPECT_FALSE(modTools::ReleaseSharedFileRef(QString()));
}

TEST_F(InstallFileTest, FailedMimeRegistrationAsksAndLeavesNoStatus)
{
    file->Register = 2;
    dialogs.Answer(forms::vbIgnore);
    Install("not a MIME description", QByteArray());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Beim Registrieren von a.dll ist ein Fehler aufgetreten."));
    // The copy itself worked and stays on disk; only the status says that the install did not
    // succeed.
    EXPECT_TRUE(QFile::exists(app + "/a.dll"));
    EXPECT_EQ(file->Installed, 0);

    ResetFile(false, "album.xml");
    // Set again because ResetFile cleared it. The registered copy carries the destination name
    // album.xml, not the source's a.dll.
    file->Register = 2;
    Install(
        "<?xml version=\"1.0\"?><mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\"/>",
        QByteArray());
    EXPECT_EQ(file->Installed, 1);
    const QString registered =
        shell::DesktopRegistrationFolder(shell::DesktopFileKind::MimePackage) + "/album.xml";
    EXPECT_TRUE(QFile::exists(registered));
    EXPECT_TRUE(modInstall::UninstallFile(*file, false));
    EXPECT_FALSE(QFile::exists(registered));
}

TEST_F(InstallFileTest, PendingRenamesRunInOrderAtTheNextStart)
{
    const QString a = app + "/a.dll", side = app + "/a (1).dll";
    Write(a, "old");
    Write(side, "new");
    // An empty new name means delete. The order matters: the old file goes first, then the waiting
    // copy takes its name. The other way round, the deletion would hit the new content and leave
    // the folder empty.
    modInstall::RenameAtRestart(a, QString());
    modInstall::RenameAtRestart(side, a);
    EXPECT_TRUE(modSetup::RestartNeeded);
    EXPECT_EQ(sys::PendingRenames(), (QList<sys::PendingRename>{{a, QString()}, {side, a}}));
    EXPECT_TRUE(modTools::RestartWindows());
    EXPECT_EQ(Read(a), "new");
    EXPECT_EQ(Tree(app), QStringList{"a.dll"});
    // Renames that were carried out leave the list, so a later start does not repeat them.
    EXPECT_TRUE(sys::PendingRenames().isEmpty());
}

TEST_F(InstallFileTest, ReplaceExistingFileKeepsTheOldOneWhenTheCopyFails)
{
    const QString target = Home() + "/pkg/setup.ini";
    Write(target, "old");
    Write(medium + "/setup.ini", "new");
    modInstall::ReplaceExistingFile(target, medium + "/setup.ini");
    EXPECT_EQ(Read(target), "new");
    // The source does not exist, so the target must keep what the successful call before put
    // there, with no temporary file beside it.
    modInstall::ReplaceExistingFile(target, medium + "/missing.ini");
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Tree(Home() + "/pkg"), QStringList{"setup.ini"});
}

} // namespace
