// The package description (setup.ini) and the installation status (status.ini).
#include "SetupFixture.h"

#include "core/modRegTools.h"
#include "setup/modInstall.h"

#include <optional>

using namespace setuptest;
using registry::HKEY_LOCAL_MACHINE;

namespace {

// Adds a text form of the file entries to the setup fixture, so a test can compare a whole package
// with a list of expected lines.
class PackageTest : public SetupFixture {
protected:
    // Builds one line per entry in the order of Files, so a single comparison covers order, names,
    // targets and flags. The arg calls bind to the last literal alone, before the joining, so a
    // percent sign in a name or path is not taken for a placeholder.
    QStringList FileLines(const CPackage& p)
    {
        QStringList lines;
        for (const auto& f : p.Files)
            lines.append(f->Name + QStringLiteral(" -> ") + f->DestinationName + u'@' + f->DestinationPath +
                         QStringLiteral(" shared=%1 keep=%2 stay=%3 reg=%4")
                             .arg(f->SharedFile)
                             .arg(f->DontOverwrite)
                             .arg(f->DontUninstall)
                             .arg(f->Register));
        return lines;
    }
};

// The header names no caption, path or group, so these come from defaults: the caption is the
// name, the path ends in it, and the key joins name and version with an underscore, here Album and
// 3.0 to Album_3.0.
TEST_F(PackageTest, HeaderDefaultsFollowTheNameJustRead)
{
    const auto p =
        LoadPackage(QStringLiteral("<header>\r\n Name=Album\r\n Version=3.0\r\n AllowWinStart=\r\n"
                                   " DefaultOnDesktop=no\r\n DefaultWinStart=NO\r\n</header>\r\n"));
    EXPECT_EQ(p->Caption, QStringLiteral("Album"));
    EXPECT_EQ(p->DefaultPath, QStringLiteral("*programs*\\Tesmo\\Album"));
    EXPECT_EQ(p->StartMenuGroup, QStringLiteral("Tesmo"));
    EXPECT_EQ(p->PackageKey(), QStringLiteral("Album_3.0"));
    // Only the exact text "NO" is false; a missing flag counts as "NO".
    EXPECT_TRUE(p->AllowWinStart);
    // The description has a lower-case no here, which still reads as true, as does the empty value
    // of AllowWinStart above.
    EXPECT_TRUE(p->DefaultOnDesktop);
    EXPECT_FALSE(p->DefaultWinStart);
    EXPECT_FALSE(p->DefaultInStartMenu);
}

TEST_F(PackageTest, WithoutHeaderNothingIsSetAndTheKeyIsAnUnderscore)
{
    const auto p =
        LoadPackage(QStringLiteral("<files>\r\n [file]\r\n  Name=a.dll\r\n [/file]\r\n</files>\r\n"));
    EXPECT_TRUE(p->Name.isEmpty());
    // The group and path defaults seen in the header test are not applied when there is no header
    // to read.
    EXPECT_TRUE(p->StartMenuGroup.isEmpty());
    EXPECT_TRUE(p->DefaultPath.isEmpty());
    // Name and version are both empty, so only the underscore that joins them is left.
    EXPECT_EQ(p->PackageKey(), QStringLiteral("_"));
    EXPECT_EQ(p->Files.size(), 1u);
}

TEST_F(PackageTest, FileEntriesSplitNamesAndTargets)
{
    // The first entry holds three names but only one target, x.dll, so b.dll and c.dll keep their
    // own names, while path and flags apply to all three. In the second entry the surplus target
    // z.dll is dropped. An empty name yields no entry, an unknown group is skipped without failing
    // the load, and tags match in either case.
    const auto p =
        LoadPackage(QStringLiteral("<header>\r\n Name=Album\r\n Version=3\r\n</header>\r\n<FILES>\r\n"
                                   " [file]\r\n  Name=a.dll|b.dll|c.dll\r\n  DestinationName=x.dll||\r\n  "
                                   "DestinationPath=  *winsysdir*  \r\n"
                                   "  SharedFile=no\r\n  DontOverwrite=\r\n  Register=1\r\n [/file]\r\n"
                                   " [FILE]\r\n  Name=d.dll\r\n  DestinationName=y.dll|z.dll\r\n [/FILE]\r\n"
                                   " [file]\r\n  Name=\r\n [/file]\r\n"
                                   " [other]\r\n  Name=skipped.dll\r\n [/other]\r\n</FILES>\r\n"));
    // The flags follow the same rule as in the header: no in lower case and an empty value give 1,
    // while the missing DontUninstall gives 0. The path has lost the blanks around it.
    EXPECT_EQ(FileLines(*p), (QStringList{
                                 "a.dll -> x.dll@*winsysdir* shared=1 keep=1 stay=0 reg=1",
                                 "b.dll -> b.dll@*winsysdir* shared=1 keep=1 stay=0 reg=1",
                                 "c.dll -> c.dll@*winsysdir* shared=1 keep=1 stay=0 reg=1",
                                 "d.dll -> y.dll@ shared=0 keep=0 stay=0 reg=0",
                             }));
}

// A description that cannot be used installs nothing: no file of it is left
// in the package (and the key of the package never names another folder).
TEST_F(PackageTest, AnUnusableDescriptionLeavesNoFiles)
{
    const QString head = QStringLiteral("<header>\r\n Name=Album\r\n Version=3\r\n</header>\r\n");
    // A valid entry that stands before the faulty part in several cases. It has been read by the
    // time the fault turns up, so an empty list afterwards shows that entries already read are
    // dropped as well.
    const QString first = QStringLiteral(" [file]\r\n  Name=a.dll\r\n [/file]\r\n");
    // Each case has one fault, and its label is printed when an expectation fails. Register must
    // be a number within range: 1 is accepted in the test above, 9 and x are not. Names are
    // compared without regard to case, so A.DLL repeats a.dll. Groups cannot be given as plain
    // keys, nor plain keys stand directly inside files or regkeys, and no name, version or path
    // may climb out with two dots.
    struct Case {
        const char* what;
        QString ini;
    } cases[] = {
        {"register not a number", head + "<files>\r\n" + first +
                                      " [file]\r\n  Name=b.dll\r\n  Register=x\r\n [/file]\r\n</files>\r\n"},
        {"register out of range", head + "<files>\r\n" + first +
                                      " [file]\r\n  Name=b.dll\r\n  Register=9\r\n [/file]\r\n</files>\r\n"},
        {"names equal but for case",
         head + "<files>\r\n" + first + " [file]\r\n  Name=A.DLL\r\n [/file]\r\n</files>\r\n"},
        {"key line in files", head + "<files>\r\n" + first + " Name=b.dll\r\n</files>\r\n"},
        {"files as a key", head + "files=a.dll\r\n"},
        {"macro group as a key", head + "<files>\r\n" + first + "</files>\r\noninstall=x\r\n"},
        {"key line in regkeys",
         head + "<files>\r\n" + first + "</files>\r\n<regkeys>\r\n Name=x\r\n</regkeys>\r\n"},
        {"name leaves the packages",
         "<header>\r\n Name=..\\..\\x\r\n Version=3\r\n</header>\r\n<files>\r\n" + first + "</files>\r\n"},
        {"version with a separator",
         "<header>\r\n Name=Album\r\n Version=3/../x\r\n</header>\r\n<files>\r\n" + first + "</files>\r\n"},
        {"target leaves its folder", head + "<files>\r\n [file]\r\n  Name=a.dll\r\n  "
                                            "DestinationName=../../a.dll\r\n [/file]\r\n</files>\r\n"},
        {"source leaves the medium",
         head + "<files>\r\n [file]\r\n  Name=../secret\r\n [/file]\r\n</files>\r\n"},
        {"destination climbs up", head + "<files>\r\n [file]\r\n  Name=a.dll\r\n  "
                                         "DestinationPath=*appdir*\\..\\..\r\n [/file]\r\n</files>\r\n"},
    };
    for (const Case& c : cases) {
        Write(medium + QStringLiteral("/setup.ini"), c.ini.toUtf8());
        // A new package for each case, so entries cannot carry over from the one before. Load is
        // called directly because LoadPackage drops its result.
        CPackage p;
        EXPECT_FALSE(p.Load(medium + QStringLiteral("/setup.ini"))) << c.what;
        EXPECT_TRUE(p.Files.empty()) << c.what;
    }
}

TEST_F(PackageTest, AnUnusableDescriptionInstallsAndRegistersNothing)
{
    // The valid first file really lies on the medium, so a missing source cannot be the reason
    // that nothing gets installed.
    Write(medium + "/a.dll", "a");
    const auto p =
        LoadPackage(QStringLiteral("<header>\r\n Name=Album\r\n Version=3\r\n EXEFile=korvo\r\n</header>\r\n"
                                   "<files>\r\n [file]\r\n  Name=a.dll\r\n [/file]\r\n"
                                   " [file]\r\n  Name=b.dll\r\n  Register=zwei\r\n [/file]\r\n</files>\r\n"));
    // LoadPackage returns the package even when Load fails, so the failure has to be read from
    // this flag.
    EXPECT_TRUE(p->LoadFailed);
    modInstall::InstallPackage(*p, false, false);
    EXPECT_TRUE(Store().isEmpty());
    // LoadPackage has filled in this folder name without creating the folder, so if it existed
    // now, the installation would have made it.
    EXPECT_FALSE(QFile::exists(p->InstalledIn));
}

TEST_F(PackageTest, MacroGroupsAndRegistryKeysAreRead)
{
    const auto p = LoadPackage(QStringLiteral(
        "<header>\r\n Name=Album\r\n Version=3\r\n</header>\r\n<files>\r\n [file]\r\n  Name=a\r\n "
        "[/file]\r\n</files>\r\n"
        "<OnInstall>\r\n [makedir]\r\n  Path=x\r\n [/makedir]\r\n</OnInstall>\r\n"
        "<regkeys>\r\n [regkey]\r\n  Name=HKEY_CURRENT_USER\\Software\\Tesmo\\Album\r\n [/regkey]\r\n"
        " [other]\r\n  Name=skipped\r\n [/other]\r\n</regkeys>\r\n"));
    // Has to stop the test on failure, since the next line goes through the pointer.
    ASSERT_TRUE(p->OnInstall.Group);
    EXPECT_EQ(p->OnInstall.Group->Items.Count(), 1);
    // The description has no such group, and an absent group leaves the pointer null rather than
    // pointing to an empty one.
    EXPECT_FALSE(p->OnUninstall.Group);
    // The unknown group in regkeys is skipped and the load goes on, whereas a plain key line in
    // the same place makes the whole description unusable.
    EXPECT_EQ(p->RegKeys, QStringList{"HKEY_CURRENT_USER\\Software\\Tesmo\\Album"});
}

TEST_F(PackageTest, PackageKeysThatCannotNameAFolderAreRefused)
{
    // The key becomes the name of a folder below Packages, so it may not be empty, stand for the
    // folder itself or its parent, or contain separators, a colon, a star or a tab. Blanks are
    // refused at either end only.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a:b", " a", "a ", "a*", "a\tb"})
        EXPECT_FALSE(IsValidPackageKey(QString::fromUtf8(bad))) << bad;
    // The single underscore has to pass because a description without a header gets that key.
    // Inner blanks, dots between other characters and letters outside ASCII are fine too.
    for (const char* good : {"_", "Album_3.0", "Mein Album_3.0.1", "Größe_1"})
        EXPECT_TRUE(IsValidPackageKey(QString::fromUtf8(good))) << good;
}

// Tests of status.ini, which mostly write it through one package object or by hand and then read
// it with Load2 into an object that knows only the description.
class StatusTest : public PackageTest {
protected:
    // Every call gives a new object from the same description. The key is Album_3 each time, so
    // all of them share one package folder and a status saved by one is found by the next.
    // Files[0] is a.dll and Files[1] is b.dll.
    std::shared_ptr<CPackage> TwoFiles()
    {
        auto p = LoadPackage(QStringLiteral(
            "<header>\r\n Name=Album\r\n Version=3\r\n DefaultPath=*programs*\\A\r\n"
            "</header>\r\n<files>\r\n [file]\r\n  Name=a.dll|b.dll\r\n [/file]\r\n</files>\r\n"));
        // LoadPackage only works out this path, and the folder must exist before a test can put a
        // status file or a folder of that name into it.
        QDir().mkpath(p->PackagePath);
        return p;
    }
    QString StatusFile(const CPackage& p) { return p.PackagePath + QStringLiteral("/status.ini"); }
};

TEST_F(StatusTest, WritingAndReadingBackKeepsEverything)
{
    auto p = TwoFiles();
    // Written as a key and a value, this line has two equals signs. The value has to come back
    // whole and not end at /opt/a.
    p->InstalledIn = QStringLiteral("/opt/a=b/Album");
    p->SourcePath = QStringLiteral("/media/cd");
    // Folder names with "=" and names that differ only in case stay apart.
    p->CreatedPaths = {QStringLiteral("/opt/a=b"), QStringLiteral("/opt/X"), QStringLiteral("/opt/x")};
    // The values 2 and 1 show that the number itself is kept and not just whether it is set. The
    // two files also differ in folder and in Copied, so mixed-up entries would be noticed.
    p->Files[0]->Installed = 2;
    p->Files[0]->InstalledIn = QStringLiteral("/opt/a=b/Album");
    p->Files[1]->Installed = 1;
    p->Files[1]->InstalledIn = QStringLiteral("/shared");
    p->Files[1]->Copied = true;
    ASSERT_TRUE(p->SaveStatus());

    // The second object starts with the folder and source path that LoadPackage sets, which differ
    // from the saved ones, so equal values can only come from the status file.
    auto q = TwoFiles();
    q->Load2();
    EXPECT_EQ(q->InstalledIn, p->InstalledIn);
    EXPECT_EQ(q->SourcePath, p->SourcePath);
    EXPECT_EQ(q->CreatedPaths, p->CreatedPaths);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(q->Files[i]->Installed, p->Files[i]->Installed);
        EXPECT_EQ(q->Files[i]->InstalledIn, p->Files[i]->InstalledIn);
        EXPECT_EQ(q->Files[i]->Copied, p->Files[i]->Copied);
    }
}

TEST_F(StatusTest, DefaultsUnknownFilesAndTheOlderForm)
{
    auto p = TwoFiles();
    // The header is empty, the created paths are bare lines without keys, one entry names a file
    // the description lacks, and the other gives neither folder nor copy mark.
    Write(StatusFile(*p),
          "<Header>\r\n</Header>\r\n<CreatedPaths>\r\n /old/form\r\n /with=sign\r\n"
          "</CreatedPaths>\r\n<Files>\r\n [File]\r\n  Name=unknown.dll\r\n  Installed=1\r\n [/File]\r\n"
          " [File]\r\n  Name=A.DLL\r\n  Installed=1\r\n [/File]\r\n</Files>\r\n");
    p->Load2();
    EXPECT_EQ(p->InstalledIn, QStringLiteral("*programs*\\A")); // the default path, placeholders kept
    // The fallback for a header without a source path. It replaces the medium folder that
    // LoadPackage had set.
    EXPECT_EQ(p->SourcePath, QStringLiteral("d:"));
    // In the bare form a line is a path as a whole, even with an equals sign in it.
    EXPECT_EQ(p->CreatedPaths, (QStringList{"/old/form", "/with=sign"}));
    // The entry A.DLL is matched to a.dll without regard to case.
    EXPECT_EQ(p->Files[0]->Installed, 1);
    // An entry without a folder of its own takes that of the package.
    EXPECT_EQ(p->Files[0]->InstalledIn, QStringLiteral("*programs*\\A"));
    EXPECT_FALSE(p->Files[0]->Copied); // without the mark the file is not taken for ours
    // The status does not mention b.dll, so it counts as not installed, and the entry for
    // unknown.dll is passed over.
    EXPECT_EQ(p->Files[1]->Installed, 0);
    EXPECT_TRUE(p->Files[1]->InstalledIn.isEmpty());
}

// What a status file holds decides whether the package counts as installed
// by it, as not installed, or as damaged. A damaged status is never written
// over; the files of the description found in the installation folder count
// instead.
TEST_F(StatusTest, EmptyHeaderlessCutAndUnreadableStatusesAreDamaged)
{
    // A status as the setup writes it, with a.dll installed.
    QByteArray whole;
    {
        auto p = TwoFiles();
        p->InstalledIn = QStringLiteral("/opt/Album");
        p->SourcePath = QStringLiteral("/media/cd");
        p->Files[0]->Installed = 1;
        p->Files[0]->InstalledIn = p->InstalledIn;
        ASSERT_TRUE(p->SaveStatus());
        whole = Read(StatusFile(*p));
        // The cut cases below rely on the file ending in exactly this line and line break.
        ASSERT_TRUE(whole.endsWith("</Files>\r\n"));
    }
    // The real folder behind the default path of the description. It differs from /opt/Album in
    // the whole status, so the result tells which of the two Load2 used.
    const QString defaultFolder = modSetup::ProgramFilesPath + QStringLiteral("/A");
    // What Load2 has to make of a case: NotInstalled clears the folder, Installed takes the values
    // of the status, and Damaged goes by the files found in the default folder.
    enum Outcome { NotInstalled, Installed, Damaged };
    struct Case {
        QString what;
        bool registered;
        std::optional<QByteArray> status; // none: no file; "<folder>": a folder in its place
        Outcome outcome;
        bool journal = false;        // an interrupted run's journal beside it
        bool uninstallEntry = false; // the package was installed completely once
    };
    // With a missing or empty status the registration decides: without it the package is not
    // installed, with it the status is damaged. A journal turns missing but registered into not
    // installed, unless an uninstall entry shows an earlier complete installation. A status with a
    // header but no file list is damaged even when nothing is registered.
    std::vector<Case> cases = {
        {"missing", false, std::nullopt, NotInstalled},
        {"missing, registered", true, std::nullopt, Damaged},
        {"missing, registered, a journal", true, std::nullopt, NotInstalled, true},
        {"missing, registered with an uninstall entry", true, std::nullopt, Damaged, false, true},
        {"missing, registered with an uninstall entry, a journal", true, std::nullopt, Damaged, true, true},
        {"empty", false, QByteArray(), NotInstalled},
        {"empty, registered", true, QByteArray(), Damaged},
        {"blank lines, registered", true, QByteArray("\r\n  \r\n"), Damaged},
        {"header only", true, QByteArray("<Header>\r\n InstalledIn=/opt/Album\r\n</Header>\r\n"), Damaged},
        {"header only, not registered", false,
         QByteArray("<Header>\r\n InstalledIn=/opt/Album\r\n</Header>\r\n"), Damaged},
        {"without header", true, QByteArray("<Files>\r\n</Files>\r\n"), Damaged},
        {"unreadable", true, QByteArray("<folder>"), Damaged},
        {"whole", true, whole, Installed},
        {"whole without its last line break", true, whole.chopped(2), Installed},
    };
    // Cut after any byte before the file list's closing line is complete.
    for (qsizetype n = 1; n < whole.size() - 2; ++n)
        cases.push_back(
            {QString("cut after %1 of %2 bytes").arg(n).arg(whole.size()), true, whole.left(n), Damaged});

    // The cases share one home, so each pass sets or clears the status, the registration, the
    // journal and the uninstall entry before it loads.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        auto p = TwoFiles();
        const QString status = StatusFile(*p);
        // The pass before may have left a file or a folder under this name. The first call removes
        // the one, the second the other.
        QFile::remove(status);
        QDir(status).removeRecursively();
        // An optional without a value equals no byte array, so a missing status takes neither
        // branch and nothing is created.
        if (c.status == QByteArray("<folder>"))
            QDir().mkpath(status);
        else if (c.status)
            Write(status, *c.status);
        if (c.registered)
            modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Product", "Album",
                                    HKEY_LOCAL_MACHINE);
        else
            modRegTools::DeleteKeyTree(modInstall::PackageRegistryKey(*p), HKEY_LOCAL_MACHINE);
        QFile::remove(p->JournalPath());
        if (c.journal)
            p->JournalRegistration();
        if (c.uninstallEntry)
            modRegTools::SaveString(modInstall::UninstallRegistryKey(*p), "UninstallString", "instavo -m A_1",
                                    HKEY_LOCAL_MACHINE);
        else
            modRegTools::DeleteKeyTree(modInstall::UninstallRegistryKey(*p), HKEY_LOCAL_MACHINE);
        // a.dll lies in the default folder, b.dll nowhere.
        Write(defaultFolder + "/a.dll", "a");

        p->Load2();
        EXPECT_EQ(p->StatusDamaged, c.outcome == Damaged);
        switch (c.outcome) {
        case NotInstalled:
            // LoadPackage had set a folder, so an empty one means that Load2 cleared it.
            EXPECT_TRUE(p->InstalledIn.isEmpty());
            // The file a.dll lies in the default folder here as well, but files found there count
            // only when the status is damaged.
            EXPECT_EQ(p->Files[0]->Installed, 0);
            break;
        case Installed:
            EXPECT_EQ(p->InstalledIn, QStringLiteral("/opt/Album"));
            EXPECT_EQ(p->SourcePath, QStringLiteral("/media/cd"));
            EXPECT_EQ(p->Files[0]->Installed, 1);
            break;
        case Damaged:
            // What lies in the installation folder counts, and the file stays as it was.
            EXPECT_EQ(p->InstalledIn, defaultFolder);
            EXPECT_EQ(p->Files[0]->Installed, 1);
            EXPECT_EQ(p->Files[0]->InstalledIn, defaultFolder);
            EXPECT_EQ(p->Files[1]->Installed, 0);
            // Saving has to report failure, and the checks below compare what is on disk with the
            // state before: still no file, still a folder, or the same bytes.
            EXPECT_FALSE(p->SaveStatus());
            if (!c.status)
                EXPECT_FALSE(QFileInfo::exists(status));
            else if (c.status == QByteArray("<folder>"))
                EXPECT_TRUE(QFileInfo(status).isDir());
            else
                EXPECT_EQ(Read(status), *c.status);
            break;
        }
    }
    QDir(StatusFile(*TwoFiles())).removeRecursively();
    // Load2 and the refused saving tell of the damage through the flag and the return value,
    // without a message box.
    EXPECT_TRUE(Messages().isEmpty());
}

// Without a status, the journal of a run that ended early tells where the
// package went and which of its files landed.
TEST_F(StatusTest, WithoutAStatusTheJournalNamesTheFolder)
{
    auto p = TwoFiles();
    p->InstalledIn = QStringLiteral("/opt/Album");
    p->Files[1]->Installed = 1;
    p->Files[1]->InstalledIn = p->InstalledIn;
    // The folder and the state of the file are set first, because the second object has to get
    // both back from the journal. SaveStatus is not called, so there is no status file to read
    // them from.
    p->JournalFile(*p->Files[1]);

    auto q = TwoFiles();
    q->Load2();
    EXPECT_FALSE(q->StatusDamaged);
    EXPECT_EQ(q->InstalledIn, QStringLiteral("/opt/Album"));
    // Only b.dll was entered in the journal, so a.dll stays not installed although it belongs to
    // the same package.
    EXPECT_EQ(q->Files[0]->Installed, 0);
    EXPECT_EQ(q->Files[1]->Installed, 1);
    EXPECT_EQ(q->Files[1]->InstalledIn, QStringLiteral("/opt/Album"));
}

TEST_F(StatusTest, ARemovedPackageWritesNothing)
{
    auto p = TwoFiles();
    p->Removed = true;
    // Writing nothing counts as success for a removed package, unlike the refusal for a damaged
    // status, which returns false.
    EXPECT_TRUE(p->SaveStatus());
    // TwoFiles has created the package folder, so a missing folder is not the reason that the file
    // is absent.
    EXPECT_FALSE(QFile::exists(StatusFile(*p)));
}

} // namespace
