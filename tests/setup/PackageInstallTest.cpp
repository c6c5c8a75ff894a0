// Whole packages: a full install, an update, a repair and a complete
// uninstall, each checked against the settings store and the files.
#include "SetupFixture.h"

#include "core/modKorviPaths.h"
#include "core/modSpclFolder.h"
#include "platform/shell/Launch.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PendingRenames.h"
#include "setup/modInstall.h"
#include "setup/modTools.h"
#include "shell/modKorviSettings.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace setuptest;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

namespace {

QString Description(const QString& version, const QString& files, const QString& extra = QString())
{
    return QStringLiteral("<header>\r\n Name=Album\r\n Caption=Mein Album\r\n Version=") + version +
           QStringLiteral(
               "\r\n EXEFile=korvo\r\n InfoTip=Fotoalben gestalten\r\n AllowWinStart=YES\r\n</header>\r\n"
               "<files>\r\n") +
           files +
           QStringLiteral(
               "</files>\r\n"
               "<oninstall>\r\n [regsetstring]\r\n  Key=HKEY_CURRENT_USER\\Software\\Tesmo\\Korvi\\Main\r\n"
               "  Value=InstalledBy\r\n  Data=Setup\r\n [/regsetstring]\r\n</oninstall>\r\n"
               "<onfreshinstall>\r\n [makedir]\r\n  Path=*appdir*\\Meine Alben\r\n "
               "[/makedir]\r\n</onfreshinstall>\r\n"
               "<onupdate>\r\n [regsetstring]\r\n  Key=Software\\Tesmo\\Korvi\\Main\r\n  Value=Updated\r\n"
               "  Data=1\r\n [/regsetstring]\r\n</onupdate>\r\n"
               "<onuninstallatupdate>\r\n [regsetstring]\r\n  Key=Software\\Tesmo\\Korvi\\Main\r\n"
               "  Value=OldGone\r\n  Data=1\r\n [/regsetstring]\r\n</onuninstallatupdate>\r\n"
               "<regkeys>\r\n [regkey]\r\n  Name=HKEY_CURRENT_USER\\Software\\Tesmo\\Korvi\r\n [/regkey]\r\n"
               " [regkey]\r\n  Name=HKEY_LOCAL_MACHINE\\Software\r\n [/regkey]\r\n</regkeys>\r\n") +
           extra;
}

const QString Files30 =
    QStringLiteral(" [file]\r\n  Name=korvo|album.dat\r\n [/file]\r\n"
                   " [file]\r\n  Name=old.dat\r\n [/file]\r\n"
                   " [file]\r\n  Name=libtesmo.so\r\n  DestinationPath=*winsysdir*\r\n"
                   "  SharedFile=YES\r\n [/file]\r\n"
                   " [file]\r\n  Name=settings.ini\r\n  DontOverwrite=YES\r\n [/file]\r\n");
const QString Files31 =
    QStringLiteral(" [file]\r\n  Name=korvo|album.dat\r\n [/file]\r\n"
                   " [file]\r\n  Name=new.dat\r\n [/file]\r\n"
                   " [file]\r\n  Name=libtesmo.so\r\n  DestinationPath=*winsysdir*\r\n"
                   "  SharedFile=YES\r\n [/file]\r\n"
                   " [file]\r\n  Name=settings.ini\r\n  DontOverwrite=YES\r\n [/file]\r\n");

class PackageInstallTest : public SetupFixture {
protected:
    void SetUp() override
    {
        // What the user has before the setup comes.
        programs = sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, true);
        startMenu = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, true);
        desktop = sys::SpecialFolderPath(sys::CSIDL_DESKTOPDIRECTORY, true);
        autostart = sys::SpecialFolderPath(sys::CSIDL_STARTUP, true);
        Write(desktop + "/Urlaub.txt", "mine");
        Write(startMenu + "/editor.desktop", "[Desktop Entry]\n");
        modRegTools::SaveString("Software\\Other", "Keep", "yes", HKEY_CURRENT_USER);
        modRegTools::SaveString("Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", programs,
                                HKEY_LOCAL_MACHINE);
        modRegTools::SaveString(".txt", QString(), "txtfile", registry::HKEY_CLASSES_ROOT);
        homeBefore = Tree(Home());
        storeBefore = Store();

        SetupFixture::SetUp();
        app = programs + "/Tesmo/Album";
        setup = modSetup::SetupPath;
        system = modSpclFolder::GetSystemDir();
        // The starter puts the setup program and its helper into the setup folder.
        QFile::copy(testsupport::BuildDir() + "/bin/bindax", setup + "bindax");
        Write(setup + "instavo", "setup program");
        for (const char* name : {"korvo", "album.dat", "old.dat", "new.dat", "libtesmo.so", "settings.ini"})
            Write(medium + u'/' + QString::fromLatin1(name), Versioned(name, 3, 0));
    }

    // What the start procedure does before the installation (into app
    // unless told).
    std::shared_ptr<CPackage> Prepare(const QString& description, const QString& folder = QString())
    {
        auto p = LoadPackage(description, folder.isEmpty() ? app : folder);
        QDir().mkpath(p->PackagePath);
        QFile::copy(medium + "/setup.ini", p->PackagePath + "/setup.ini");
        modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Product", p->Name, HKEY_LOCAL_MACHINE);
        modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Version", p->Version,
                                HKEY_LOCAL_MACHINE);
        modSetup::RegistrationPending = true;
        return p;
    }

    // What the start procedure and the links page do around the installation.
    std::shared_ptr<CPackage> Install(const QString& description, bool asUpdate = false,
                                      const QString& folder = QString())
    {
        auto p = Prepare(description, folder);
        modInstall::InstallPackage(*p, false, asUpdate);
        modInstall::CreateLinkFile(*p, startMenu + "/Tesmo");
        modInstall::CreateLinkFile(*p, desktop);
        modInstall::SetWinStart(*p, true);
        EXPECT_TRUE(p->SaveStatus());
        return p;
    }

    // A later start of the setup removes the package completely.
    std::shared_ptr<CPackage> UninstallCompletely(const QString& key)
    {
        modSetup::ResetState();
        modSetup::SetupPath = setup;
        modSetup::ProgramFilesPath = programs;
        auto p = Reload(key);
        modSetup::CurPackage = p;
        modInstall::UninstallPackage(*p, nullptr, false, false);
        return p;
    }

    // A package as a later start of the setup reads it from its folder.
    std::shared_ptr<CPackage> Reload(const QString& key)
    {
        auto p = std::make_shared<CPackage>();
        p->PackagePath = setup + "Packages/" + key;
        EXPECT_TRUE(p->Load(p->PackagePath + "/setup.ini"));
        p->Load2();
        return p;
    }

    QString Replace(QString line) const
    {
        return line.replace("<app>", app).replace("<setup>", setup).replace("<system>", system);
    }

    // The store's lines of an installed package; created: the folders the
    // setup made for it, as its key records them.
    QStringList Ours(const QString& version, const QStringList& created) const
    {
        const QString key = "Album_" + version;
        const QString suffix = QString(key).replace('.', '_');
        QStringList lines = {
            "HKCR\\.instavolink_" + suffix + ": =TesmoSetup.Link." + key,
            "HKCR\\TesmoSetup.Link." + key + ": =Verknüpfung zu Mein Album",
            "HKCR\\TesmoSetup.Link." + key + ": InfoTip=Fotoalben gestalten",
            "HKCR\\TesmoSetup.Link." + key + ": NeverShowExt=",
            "HKCR\\TesmoSetup.Link." + key + "\\DefaultIcon: =<app>/korvo",
            "HKCR\\TesmoSetup.Link." + key + "\\Shell: =Open",
            "HKCR\\TesmoSetup.Link." + key + "\\Shell\\Open\\Command: =\"<setup>instavo\" -o \"<app>/korvo\"",
            "HKCR\\TesmoSetup.Link." + key + "\\Shell\\Setup\\Command: =\"<setup>instavo\" -m \"" + key +
                "\"",
            "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run: Album=\"<app>/korvo\"",
            "HKCU\\Software\\Tesmo\\Korvi\\Main: InstalledBy=Setup",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\korvo: =<app>/korvo",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\korvo: Path=<app>",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs: <system>/libtesmo.so=1",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - " + key +
                ": DisplayIcon=<app>/korvo,0",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - " + key +
                ": DisplayName=Mein Album (Version " + version + ")",
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - " + key +
                ": UninstallString=\"<setup>instavo\" -m \"" + key + "\"",
            "HKLM\\Software\\Tesmo\\Setup\\Packages\\" + key + ": Product=Album",
            "HKLM\\Software\\Tesmo\\Setup\\Packages\\" + key + ": Version=" + version,
            "HKLM\\Software\\Tesmo\\Setup\\Packages\\" + key + ": CreatedPaths=" + created.join('\n'),
        };
        for (QString& line : lines)
            line = Replace(line);
        return lines;
    }

    // What the editor installed in folder registers at its first start: its
    // settings, and the album files' type in the store and on the desktop.
    void FirstStartOfTheEditorIn(const QString& folder)
    {
        using registry::HKEY_CLASSES_ROOT;
        const QString program = folder + "/korvo";
        modRegTools::SaveString("Software\\Tesmo\\Korvi\\Main", "LibraryPath", Home() + "/Alben",
                                HKEY_CURRENT_USER);
        modRegTools::SaveLong("Software\\Tesmo\\Korvi\\Main", "FirstStart2", 0, HKEY_CURRENT_USER);
        ASSERT_TRUE(modKorvi::RegisterDesktopFileType(folder + "/"));
        modRegTools::SaveString(".kvb", "", modKorvi::AlbumFileClass, HKEY_CLASSES_ROOT);
        modRegTools::SaveString(modKorvi::AlbumFileClass, "", "Album (Tesmo Korvi)", HKEY_CLASSES_ROOT);
        modRegTools::SaveString(modKorvi::AlbumFileClass + "\\DefaultIcon", "", program, HKEY_CLASSES_ROOT);
        modRegTools::SaveString(modKorvi::AlbumFileClass + "\\Shell\\Open\\Command", "",
                                "\"" + program + "\" \"%1\"", HKEY_CLASSES_ROOT);
    }

    // The helper's copy that removes the setup after its last package.
    static QString Remover() { return modSpclFolder::GetWindowsDir() + "/delqzstp"; }
    // Waits until the removal started has run: it deletes the setup, then
    // itself, then the folder it ran from (a busy machine may take a little
    // longer for the last steps); then the next start runs the renames left
    // for it.
    void SetupRemoved() const
    {
        const QString removerFolder = QFileInfo(Remover()).absolutePath();
        QDeadlineTimer deadline(20000);
        while ((QFile::exists(Remover()) || QFileInfo::exists(removerFolder) || QFileInfo::exists(setup)) &&
               !deadline.hasExpired())
            QThread::msleep(20);
        modTools::RestartWindows();
    }

    QStringList StoreWith(const QStringList& more) const
    {
        QStringList all = storeBefore + more;
        all.sort();
        return all;
    }

    QString programs, startMenu, desktop, autostart, app, setup, system;
    QStringList homeBefore, storeBefore;
};

TEST_F(PackageInstallTest, FullInstall)
{
    Write(app + "/settings.ini", "the user's own settings");
    const auto p = Install(Description("3.0", Files30));

    EXPECT_FALSE(p->CreatedPaths.isEmpty());
    EXPECT_EQ(Store(), StoreWith(Ours("3.0", p->CreatedPaths)));
    EXPECT_EQ(Tree(app), (QStringList{"Meine Alben/", "album.dat", "korvo", "old.dat", "settings.ini"}));
    EXPECT_EQ(Read(app + "/settings.ini"), "the user's own settings");
    EXPECT_EQ(Read(system + "/libtesmo.so"), Versioned("libtesmo.so", 3, 0));
    EXPECT_FALSE(modSetup::RegistrationPending);
    EXPECT_FALSE(modSetup::RestartNeeded);

    // The status as a later start reads it.
    const auto q = Reload("Album_3.0");
    EXPECT_EQ(q->InstalledIn, app);
    EXPECT_EQ(q->SourcePath, medium);
    const QString windows = modSpclFolder::GetWindowsDir();
    EXPECT_EQ(q->CreatedPaths, (QStringList{modKorvi::GetFolderPart(windows), windows, system}));
    for (const auto& f : q->Files) {
        EXPECT_EQ(f->Installed, 1) << f->Name.toStdString();
        EXPECT_EQ(f->Copied, f->Name != "settings.ini") << f->Name.toStdString();
        EXPECT_EQ(f->InstalledIn, f->Name == "libtesmo.so" ? system : app) << f->Name.toStdString();
    }

    // The links are desktop entries that start the program through the setup.
    const QString link = startMenu + "/Tesmo/Mein Album.instavolink_Album_3_0.desktop";
    EXPECT_EQ(Read(link),
              Replace("[Desktop Entry]\nType=Application\nName=Mein Album\nComment=Fotoalben gestalten\n"
                      "Categories=Graphics;Photography;\n"
                      "Exec=\"<setup>instavo\" \"-o\" \"<app>/korvo\"\nActions=Setup;\n\n"
                      "[Desktop Action Setup]\nName=Setup\nExec=\"<setup>instavo\" \"-m\" \"Album_3.0\"\n")
                  .toUtf8());
    EXPECT_TRUE(QFile::exists(desktop + "/Mein Album.instavolink_Album_3_0.desktop"));
    EXPECT_EQ(Read(autostart + "/tesmo-Album.desktop"),
              Replace("[Desktop Entry]\nType=Application\nName=Mein Album\nExec=\"<app>/korvo\"\n").toUtf8());
}

TEST_F(PackageInstallTest, CompleteUninstallLeavesNothingOfOursAndEverythingElse)
{
    Write(app + "/settings.ini", "the user's own settings");
    Install(Description("3.0", Files30));
    modSetup::ResetState();
    modSetup::SetupPath = setup;
    modSetup::ProgramFilesPath = programs;
    modSetup::SetupTitle = "Tesmo Setup: Mein Album";
    auto p = Reload("Album_3.0");
    modSetup::CurPackage = p;
    // The folder stays for the user's file, and the user is told so.
    dialogs.Answer(forms::vbOK);
    modInstall::UninstallPackage(*p, nullptr, false, false);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0],
              "Der Programmordner konnte nicht entfernt werden, da er möglicherweise noch Dateien "
              "enthält. Bitte überprüfen Sie, welche Dateien noch im Ordner \"" +
                  app + "\" verblieben sind und löschen Sie diesen Ordner bei Bedarf \"von Hand\".");
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbInformation);
    EXPECT_TRUE(p->Removed);
    EXPECT_TRUE(modSetup::DeleteSetup);
    EXPECT_FALSE(modSetup::RestartNeeded);
    EXPECT_EQ(Store(), storeBefore);
    EXPECT_FALSE(QFile::exists(setup + "bindax"));

    // The end of the setup starts the removal of the setup program; the copy
    // that does it goes as well, and the next start finishes the renames.
    ASSERT_TRUE(QFile::exists(Remover()));
    qint64 pid = 0;
    ASSERT_TRUE(
        shell::StartProgram(Remover(), {setup + "instavo", "/d", modKorvi::ComparablePath(setup)}, {}, &pid));
    SetupRemoved();

    QStringList expected = homeBefore;
    for (const char* kept : {"/Tesmo/", "/Tesmo/Album/", "/Tesmo/Album/settings.ini"})
        expected.append(QDir(Home()).relativeFilePath(programs) + QString::fromLatin1(kept));
    expected.sort();
    // The store files themselves stay (their content was compared above);
    // the medium is the test's own.
    QStringList after = Tree(Home()).filter(QRegularExpression("^(?!medium)"));
    EXPECT_EQ(after, expected);
}

// An autostart folder that the setup made for the program's start entry goes
// with the last uninstall, once nothing else is in it, as the setup's own
// removal takes it away; one the user had stays (above).
TEST_F(PackageInstallTest, AnAutostartFolderTheSetupMadeGoesWithTheLastUninstall)
{
    ASSERT_TRUE(QDir(autostart).removeRecursively());
    ASSERT_EQ(homeBefore.removeAll(QDir(Home()).relativeFilePath(autostart) + "/"), 1);
    Install(Description("3.0", Files30));
    ASSERT_TRUE(QFile::exists(autostart + "/tesmo-Album.desktop")) << Tree(autostart).join(' ').toStdString();
    auto p = UninstallCompletely("Album_3.0");
    EXPECT_TRUE(p->Removed);
    ASSERT_TRUE(modSetup::DeleteSetup);
    // "Schließen" on the finish page ends the setup, which starts its removal.
    modSetup::EndSetup();
    SetupRemoved();
    EXPECT_EQ(Tree(Home()).filter(QRegularExpression("^(?!medium)")), homeBefore);
    EXPECT_EQ(Store(), storeBefore);
}

// An installation killed half way (the process ends at once and writes no
// status) is continued by the next run, which knows the files that landed as
// its own; the complete uninstall afterwards leaves nothing of the product,
// also not the temporary copy of the file whose copy the kill interrupted.
// A run after the installation killed half way leaves nothing behind
// either, once a later run (or the next login) has come: a repair killed
// while a file is installed again, the uninstall of the last package killed
// after the package's records went, before the setup's removal was noted
// (finished by the next start of the setup for the package's maintenance),
// and that uninstall killed on its finish page.
enum class KillPoint {
    WhileCopying,          // the eighth file's temporary copy is half written
    BeforeItsPlace,        // the eighth file's copy is written, not yet in its place
    DuringRepair,          // the first file's installed copy lies aside, the new one not yet there
    AfterThePackageWent,   // the package's files and records are gone, the setup's helper not yet
    OnUninstallFinishPage, // everything of the package is removed, the setup not yet
};

class KilledInstallTest : public PackageInstallTest, public ::testing::WithParamInterface<KillPoint> {
protected:
    void KilledAfterTheInstallation();
};

// The arguments of a desktop entry's Exec line.
QStringList ExecArguments(const QByteArray& entry)
{
    QStringList arguments;
    const QString line = QString::fromUtf8(entry).section(QStringLiteral("Exec="), 1).section(u'\n', 0, 0);
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (auto it = quoted.globalMatch(line); it.hasNext();)
        arguments.append(it.next().captured(1).replace(QRegularExpression(QStringLiteral("\\\\(.)")), "\\1"));
    return arguments;
}

void KilledInstallTest::KilledAfterTheInstallation()
{
    Install(Description("3.0", Files30));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        modSetup::ResetState();
        modSetup::SetupPath = setup;
        modSetup::ProgramFilesPath = programs;
        auto p = Reload("Album_3.0");
        modSetup::CurPackage = p;
        if (GetParam() == KillPoint::DuringRepair) {
            shell::SetVerInstallFault([](const QString&, uint32_t) -> uint32_t {
                ::kill(::getpid(), SIGKILL);
                return 0;
            });
            modInstall::InstallPackage(*p, true, false);
        } else if (GetParam() == KillPoint::AfterThePackageWent) {
            // Killed as the helper goes, its copy made.
            sys::detail::RemoveFaultForTesting = [&](const QString& path) {
                if (path == setup + "bindax")
                    ::kill(::getpid(), SIGKILL);
                return 0;
            };
            modInstall::UninstallPackage(*p, nullptr, false, false);
        } else {
            modInstall::UninstallPackage(*p, nullptr, false, false);
            // The finish page is on screen; the kill comes before "Schließen".
            ::kill(::getpid(), SIGKILL);
        }
        ::_exit(0);
    }
    int state = 0;
    ASSERT_EQ(::waitpid(child, &state, 0), child);
    ASSERT_TRUE(WIFSIGNALED(state)) << state;
    ASSERT_EQ(WTERMSIG(state), SIGKILL);

    const QString remover = Remover();
    QStringList removal;
    if (GetParam() == KillPoint::DuringRepair) {
        // The program lies aside under a side name.
        ASSERT_FALSE(QFile::exists(app + "/korvo"));
        ASSERT_TRUE(QFile::exists(app + "/korvo (1)")) << Tree(app).join(' ').toStdString();
        // The next run removes the package completely, then the setup.
        UninstallCompletely("Album_3.0");
        removal = {setup + "instavo", "/d", modKorvi::ComparablePath(setup)};
    } else if (GetParam() == KillPoint::AfterThePackageWent) {
        ASSERT_TRUE(QFile::exists(setup + "instavo"));
        ASSERT_FALSE(QFileInfo::exists(setup + "Packages/Album_3.0/setup.ini"));
        // The package's maintenance, as its link or a second try starts it,
        // finds nothing left to remove but the setup, and removes it without
        // a word.
        modSetup::ResetState();
        modSetup::Main({"-m", "Album_3.0"}, setup);
        EXPECT_EQ(modSetup::CurPage, nullptr);
        EXPECT_TRUE(dialogs.Calls().empty()) << Problems();
    } else {
        // The next login starts what the uninstall noted before its finish page.
        const QString entry =
            sys::SpecialFolderPath(sys::CSIDL_STARTUP, false) + "/tesmo-setup-removal.desktop";
        ASSERT_TRUE(QFile::exists(entry)) << Tree(Home()).join(' ').toStdString();
        removal = ExecArguments(Read(entry));
        ASSERT_FALSE(removal.isEmpty());
        EXPECT_EQ(removal.takeFirst(), remover);
    }
    if (!removal.isEmpty()) {
        ASSERT_TRUE(QFile::exists(remover));
        ASSERT_TRUE(shell::StartProgram(remover, removal));
    }
    SetupRemoved();

    // The home and the store are as before the installation; the store
    // files themselves stay, the medium is the test's own.
    EXPECT_EQ(Tree(Home()).filter(QRegularExpression("^(?!medium)")), homeBefore);
    EXPECT_EQ(Store(), storeBefore);
}

TEST_P(KilledInstallTest, IsContinuedAndRemovedCompletely)
{
    if (GetParam() == KillPoint::DuringRepair || GetParam() == KillPoint::AfterThePackageWent ||
        GetParam() == KillPoint::OnUninstallFinishPage) {
        KilledAfterTheInstallation();
        return;
    }
    QString files = " [file]\r\n  Name=korvo\r\n [/file]\r\n"
                    " [file]\r\n  Name=teil.dat\r\n  DestinationPath=*appdir*\\Daten\\Teile\r\n [/file]\r\n";
    Write(medium + "/teil.dat", Versioned("teil", 3, 0));
    // The eighth file is larger than the files a killed run may still write.
    constexpr rlim_t writable = 256 * 1024;
    for (int i = 0; i < 10; ++i) {
        const QString name = QString("bild%1.dat").arg(i);
        Write(medium + u'/' + name,
              Versioned(name.toUtf8() + (i == 5 ? QByteArray(4 * writable, 'x') : ""), 3, 0));
        files += " [file]\r\n  Name=" + name + "\r\n [/file]\r\n";
    }
    const QString description = "<header>\r\n Name=Album\r\n Caption=Mein Album\r\n Version=3.0\r\n"
                                " EXEFile=korvo\r\n DefaultPath=*programs*\\Tesmo\\Album\r\n</header>\r\n"
                                "<files>\r\n" +
                                files + "</files>\r\n";
    auto p = Prepare(description);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (GetParam() == KillPoint::WhileCopying) {
            // The system ends the process when a write passes this size.
            const rlimit limit{writable, writable};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        } else {
            int started = 0;
            shell::SetVerInstallFault([&](const QString&, uint32_t) -> uint32_t {
                if (++started > 7)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            });
        }
        modInstall::InstallPackage(*p, false, false);
        ::_exit(0);
    }
    int state = 0;
    ASSERT_EQ(::waitpid(child, &state, 0), child);
    ASSERT_TRUE(WIFSIGNALED(state)) << state;
    EXPECT_EQ(WTERMSIG(state), GetParam() == KillPoint::WhileCopying ? SIGXFSZ : SIGKILL);
    // Seven files of the product landed, and the temporary copy of the
    // eighth lies beside them.
    const QRegularExpression productFile("(^|/)(korvo|teil\\.dat|bild\\d\\.dat)$");
    ASSERT_EQ(Tree(app).filter(productFile).size(), 7) << Tree(app).join(' ').toStdString();
    const QStringList left =
        Tree(app).filter(QRegularExpression("^(?!Daten/)")).filter(QRegularExpression("[^/]$"));
    ASSERT_EQ(left.size(), 7) << left.join(' ').toStdString(); // korvo, bild0..4 and the copy
    EXPECT_FALSE(QFile::exists(p->PackagePath + "/status.ini"));

    // The setup started again from the medium: installed in the folder it
    // began with, and the files that landed are its own.
    modSetup::ResetState();
    modSetup::SetupPath = setup;
    modSetup::ProgramFilesPath = programs;
    auto again = Reload("Album_3.0");
    EXPECT_EQ(again->InstalledIn, app);
    EXPECT_EQ(modInstall::ExpandPathPlaceholders(again->DefaultPath, again.get()), app);
    int known = 0;
    for (const auto& f : again->Files)
        known += f->Installed == 1 && f->Copied ? 1 : 0;
    EXPECT_EQ(known, 7);
    again->InstalledIn = app;
    again->SourcePath = medium;
    modSetup::CurPackage = again;
    modSetup::RegistrationPending = true;
    modInstall::InstallPackage(*again, false, false);
    for (const auto& f : again->Files) {
        EXPECT_EQ(f->Installed, 1) << f->Name.toStdString();
        EXPECT_TRUE(f->Copied) << f->Name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(app + "/Daten/Teile/teil.dat"));
    // Only the product's files are in its folder: the copy went.
    EXPECT_EQ(Tree(app).filter(QRegularExpression("[^/]$")), Tree(app).filter(productFile));
    EXPECT_EQ(Read(app + "/bild5.dat"), Read(medium + "/bild5.dat"));
    ASSERT_TRUE(again->SaveStatus());
    EXPECT_FALSE(QFile::exists(again->JournalPath()));

    // The complete uninstall removes every file and folder of the product
    // without a word.
    auto installed = UninstallCompletely("Album_3.0");
    EXPECT_FALSE(QFileInfo::exists(app)) << Tree(app).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed->PackagePath));
    EXPECT_EQ(Store(), storeBefore);
}

INSTANTIATE_TEST_SUITE_P(KilledHalfWay, KilledInstallTest,
                         ::testing::Values(KillPoint::WhileCopying, KillPoint::BeforeItsPlace,
                                           KillPoint::DuringRepair, KillPoint::AfterThePackageWent,
                                           KillPoint::OnUninstallFinishPage),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             switch (info.param) {
                             case KillPoint::WhileCopying:
                                 return "WhileCopying";
                             case KillPoint::BeforeItsPlace:
                                 return "BeforeItsPlace";
                             case KillPoint::DuringRepair:
                                 return "DuringRepair";
                             case KillPoint::AfterThePackageWent:
                                 return "AfterThePackageWent";
                             case KillPoint::OnUninstallFinishPage:
                                 break;
                             }
                             return "OnUninstallFinishPage";
                         });

// The complete uninstall takes back what the editor registered for itself at
// its first start: the album files' class and ending, its desktop entry and
// its MIME package. What other programs registered stays.
TEST_F(PackageInstallTest, TheUninstallTakesBackTheFileTypesTheProgramRegistered)
{
    using registry::HKEY_CLASSES_ROOT;
    Install(Description("3.0", Files30));
    FirstStartOfTheEditorIn(app);
    // Another program's file type.
    const QString applications = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, true);
    const QString packages = sys::SpecialFolderPath(sys::CSIDL_APPDATA, true) + "/mime/packages";
    modRegTools::SaveString(".odt", "", "Writer.Document", HKEY_CLASSES_ROOT);
    modRegTools::SaveString("Writer.Document\\Shell\\Open\\Command", "", "\"/usr/bin/writer\" \"%1\"",
                            HKEY_CLASSES_ROOT);
    Write(applications + "/writer.desktop",
          "[Desktop Entry]\nType=Application\nExec=/usr/bin/writer %f\nMimeType=application/x-writer;\n");
    Write(packages + "/writer.xml", "<mime-info>\n  <mime-type type=\"application/x-writer\">\n"
                                    "  </mime-type>\n</mime-info>\n");
    ASSERT_TRUE(QFile::exists(modKorvi::DesktopEntryFile()));
    ASSERT_TRUE(QFile::exists(modKorvi::MimePackageFile()));
    const QStringList others = Store().filter(QRegularExpression("odt|Writer"));
    ASSERT_EQ(others.size(), 2);

    UninstallCompletely("Album_3.0");

    EXPECT_FALSE(QFile::exists(modKorvi::DesktopEntryFile()));
    EXPECT_FALSE(QFile::exists(modKorvi::MimePackageFile()));
    EXPECT_EQ(
        Store().filter(QRegularExpression("kvb|Korvi\\.Album", QRegularExpression::CaseInsensitiveOption)),
        QStringList());
    EXPECT_EQ(Store().filter(QRegularExpression("odt|Writer")), others);
    EXPECT_TRUE(QFile::exists(applications + "/writer.desktop"));
    EXPECT_TRUE(QFile::exists(packages + "/writer.xml"));
}

// The product's icons land in the desktop's icon theme at their sizes, the
// menu entries name them and sit among the graphics programs, and the
// complete uninstall takes the icons and the folders made for them away.
TEST_F(PackageInstallTest, MenuEntriesShowTheProductsIconFromTheTheme)
{
    const QString icons = " [file]\r\n  Name=icon48.png\r\n  DestinationName=tesmo-album.png\r\n"
                          "  DestinationPath=*appdir*\\icons\\hicolor\\48x48\\apps\r\n [/file]\r\n"
                          " [file]\r\n  Name=icon.svg\r\n  DestinationName=tesmo-album.svg\r\n"
                          "  DestinationPath=*appdir*\\icons\\hicolor\\scalable\\apps\r\n [/file]\r\n";
    Write(medium + "/icon48.png", "png");
    Write(medium + "/icon.svg", "<svg/>");
    const QString theme =
        QFileInfo(sys::SpecialFolderPath(sys::CSIDL_COMMON_PROGRAMS, false)).path() + "/icons/hicolor";
    ASSERT_FALSE(QFileInfo::exists(theme));
    Install(Description("3.0", " [file]\r\n  Name=korvo\r\n [/file]\r\n" + icons));
    EXPECT_EQ(Read(theme + "/48x48/apps/tesmo-album.png"), "png");
    EXPECT_EQ(Read(theme + "/scalable/apps/tesmo-album.svg"), "<svg/>");
    const QString entry = startMenu + "/Tesmo/Mein Album.instavolink_Album_3_0.desktop";
    const QList<QByteArray> lines = Read(entry).split('\n');
    EXPECT_TRUE(lines.contains("Icon=tesmo-album")) << Read(entry).toStdString();
    EXPECT_TRUE(lines.contains("Categories=Graphics;Photography;")) << Read(entry).toStdString();

    UninstallCompletely("Album_3.0");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(theme).path()))
        << Tree(QFileInfo(theme).path()).join(' ').toStdString();
}

// Two versions side by side share the product's settings (the library, the
// first start done), the album files' type that the editor registered at
// its first start, and the icons: the removal of either version leaves them
// to the other, whose program then opens the album files, and the removal of
// the last takes them away. The old version removed first to install the
// new one ("Die bisherige Version deinstallieren") takes them with it, as
// the page says: the new one is not installed yet. The older version
// installed beside the newer one, after it, owns the program's path and the
// start with the login until it goes; then they pass to the newer one.
struct SharedRow {
    const char* name;
    const char* removed;    // the version removed first: "3.0" or "3.1"
    bool otherInstalled;    // the other version is installed (else only begun)
    bool olderLast = false; // the older version installed (and its editor started) after the newer
};

void PrintTo(const SharedRow& row, std::ostream* os)
{
    *os << row.name;
}

class SharedByVersionsTest : public PackageInstallTest, public ::testing::WithParamInterface<SharedRow> {};

TEST_P(SharedByVersionsTest, StayWithTheVersionThatRemains)
{
    using registry::HKEY_CLASSES_ROOT;
    const SharedRow row = GetParam();
    const QString icons = " [file]\r\n  Name=icon48.png\r\n  DestinationName=tesmo-album.png\r\n"
                          "  DestinationPath=*appdir*\\icons\\hicolor\\48x48\\apps\r\n [/file]\r\n";
    Write(medium + "/icon48.png", "png");
    const QString files = " [file]\r\n  Name=korvo\r\n [/file]\r\n" + icons;
    const QString theme =
        QFileInfo(sys::SpecialFolderPath(sys::CSIDL_COMMON_PROGRAMS, false)).path() + "/icons/hicolor";
    const QString folders[] = {app, app + " 3.1"};
    const QString versions[] = {"3.0", "3.1"};
    const int first = row.olderLast ? 1 : 0;
    Install(Description(versions[first], files), false, folders[first]);
    // The editor of the version installed first started first.
    FirstStartOfTheEditorIn(folders[first]);
    if (row.otherInstalled)
        Install(Description(versions[1 - first], files), false, folders[1 - first]);
    else
        Prepare(Description(versions[1 - first], files), folders[1 - first]);

    const QString appPath = modInstall::AppPathRegistryKey(*Reload("Album_3.0"));
    const bool olderGoes = QString(row.removed) == "3.0";
    UninstallCompletely(QString("Album_") + row.removed);
    const QString stays = folders[olderGoes ? 1 : 0];
    const QString library =
        modRegTools::GetString("Software\\Tesmo\\Korvi\\Main", "LibraryPath", "<none>", HKEY_CURRENT_USER);
    const QString command = modRegTools::GetString(modKorvi::AlbumFileClass + "\\Shell\\Open\\Command", "",
                                                   "<none>", HKEY_CLASSES_ROOT);
    // Each setup asked for the start with the login: one entry, which the
    // version installed last wrote.
    const QString startEntry = autostart + "/tesmo-Album.desktop";
    const QString runKey = modInstall::RunKey;
    if (!row.otherInstalled) {
        EXPECT_EQ(library, "<none>");
        EXPECT_EQ(command, "<none>");
        EXPECT_EQ(modRegTools::GetString(appPath, "", "<none>", HKEY_LOCAL_MACHINE), "<none>");
        EXPECT_EQ(modRegTools::GetString(runKey, "Album", "<none>", HKEY_CURRENT_USER), "<none>");
        EXPECT_FALSE(QFile::exists(startEntry));
        EXPECT_FALSE(QFileInfo::exists(theme)) << Tree(theme).join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(modKorvi::DesktopEntryFile()));
        return;
    }
    EXPECT_EQ(library, Home() + "/Alben");
    EXPECT_EQ(modRegTools::GetLong("Software\\Tesmo\\Korvi\\Main", "FirstStart2", 1, HKEY_CURRENT_USER), 0);
    EXPECT_EQ(Read(theme + "/48x48/apps/tesmo-album.png"), "png");
    // The album files open with the program that stays.
    EXPECT_EQ(modRegTools::GetString(".kvb", "", "", HKEY_CLASSES_ROOT), modKorvi::AlbumFileClass);
    EXPECT_EQ(command, "\"" + stays + "/korvo\" \"%1\"");
    EXPECT_EQ(modRegTools::GetString(modKorvi::AlbumFileClass + "\\DefaultIcon", "", "", HKEY_CLASSES_ROOT),
              stays + "/korvo");
    EXPECT_EQ(ExecArguments(Read(modKorvi::DesktopEntryFile())), QStringList{stays + "/korvo"});
    EXPECT_TRUE(Read(modKorvi::DesktopEntryFile()).contains("/korvo\" %f\n"));
    EXPECT_TRUE(QFile::exists(modKorvi::MimePackageFile()));
    // The program is found, and starts with the login, from where it stays.
    EXPECT_EQ(modRegTools::GetString(appPath, "", "<none>", HKEY_LOCAL_MACHINE), stays + "/korvo");
    EXPECT_EQ(modRegTools::GetString(appPath, "Path", "<none>", HKEY_LOCAL_MACHINE), stays);
    EXPECT_EQ(modRegTools::GetString(runKey, "Album", "<none>", HKEY_CURRENT_USER), "\"" + stays + "/korvo\"");
    EXPECT_EQ(ExecArguments(Read(startEntry)), QStringList{stays + "/korvo"});

    // The last version takes everything of the product away.
    UninstallCompletely(QString("Album_") + (olderGoes ? "3.1" : "3.0"));
    EXPECT_EQ(Store(), storeBefore);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(theme).path()))
        << Tree(QFileInfo(theme).path()).join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(modKorvi::DesktopEntryFile()));
    EXPECT_FALSE(QFile::exists(modKorvi::MimePackageFile()));
    EXPECT_FALSE(QFile::exists(startEntry));
}

INSTANTIATE_TEST_SUITE_P(TwoVersions, SharedByVersionsTest,
                         ::testing::Values(SharedRow{"TheOlderGoesFirst", "3.0", true},
                                           SharedRow{"TheNewerGoesFirst", "3.1", true},
                                           SharedRow{"TheOlderGoesBeforeTheNewIsInstalled", "3.0", false},
                                           SharedRow{"TheOlderInstalledLastGoesFirst", "3.0", true, true}),
                         [](const ::testing::TestParamInfo<SharedRow>& info) { return info.param.name; });

// A file of the package that the user deleted by hand is gone as the
// uninstall wants it: the removal is complete and says no file remained.
TEST_F(PackageInstallTest, AFileDeletedByHandCountsAsRemoved)
{
    for (const char* deleted : {"<app>/korvo", "<system>/libtesmo.so"}) {
        SCOPED_TRACE(deleted);
        QFile::copy(testsupport::BuildDir() + "/bin/bindax", setup + "bindax");
        Install(Description("3.0", Files30));
        ASSERT_TRUE(QFile::remove(Replace(QString::fromLatin1(deleted))));
        modSetup::ResetState();
        modSetup::SetupPath = setup;
        modSetup::ProgramFilesPath = programs;
        auto p = Reload("Album_3.0");
        modSetup::CurPackage = p;
        EXPECT_TRUE(modInstall::UninstallPackage(*p, nullptr, false, false));
        EXPECT_FALSE(modSetup::FilesRemained);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(app)) << Tree(app).join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(system + "/libtesmo.so"));
        EXPECT_EQ(Store(), storeBefore);
    }
}

TEST_F(PackageInstallTest, UpdateRemovesOldFilesAndReleasesSharedCountsOnce)
{
    Install(Description("3.0", Files30));
    modSetup::ResetState();
    modSetup::SetupPath = setup;
    modSetup::ProgramFilesPath = programs;
    auto old = Reload("Album_3.0");
    Write(medium + "/korvo", Versioned("korvo 3.1", 3, 1));
    Write(app + "/settings.ini", "changed by the user"); // kept: it is never overwritten
    auto p = LoadPackage(Description("3.1", Files31), app);
    // The start procedure's part of a new version, then the update.
    p->PackagePath = setup + "Packages/Album_3.1";
    QDir().mkpath(p->PackagePath);
    QFile::copy(medium + "/setup.ini", p->PackagePath + "/setup.ini");
    modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Product", "Album", HKEY_LOCAL_MACHINE);
    modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Version", "3.1", HKEY_LOCAL_MACHINE);
    modInstall::UninstallPackage(*old, p.get(), false, false);
    // The empty album folder went with the old version.
    EXPECT_EQ(Tree(app), (QStringList{"album.dat", "korvo", "settings.ini"}));
    EXPECT_TRUE(QFile::exists(system + "/libtesmo.so"));
    EXPECT_FALSE(modSetup::DeleteSetup);
    modInstall::InstallPackage(*p, false, true);
    modInstall::CreateLinkFile(*p, startMenu + "/Tesmo");
    modInstall::SetWinStart(*p, true);
    p->SaveStatus();

    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Tree(app), (QStringList{"album.dat", "korvo", "new.dat", "settings.ini"}));
    EXPECT_EQ(Read(app + "/korvo"), Versioned("korvo 3.1", 3, 1));
    EXPECT_EQ(Read(app + "/settings.ini"), "changed by the user");
    // The new version took over the folders the old one made.
    EXPECT_TRUE(p->CreatedPaths.contains(app));
    QStringList expected = Ours("3.1", p->CreatedPaths);
    expected.append("HKCU\\Software\\Tesmo\\Korvi\\Main: OldGone=1");
    expected.append("HKCU\\Software\\Tesmo\\Korvi\\Main: Updated=1");
    EXPECT_EQ(Store(), StoreWith(expected));
    EXPECT_EQ(Tree(startMenu + "/Tesmo"), QStringList{"Mein Album.instavolink_Album_3_1.desktop"});
    EXPECT_FALSE(QFile::exists(setup + "Packages/Album_3.0"));

    // Uninstalling the new version removes what the old one put there too.
    auto q = Reload("Album_3.1");
    modInstall::UninstallPackage(*q, nullptr, false, false);
    EXPECT_FALSE(QFile::exists(app));
    EXPECT_FALSE(QFile::exists(system + "/libtesmo.so"));
    EXPECT_EQ(Store(), storeBefore);
}

TEST_F(PackageInstallTest, RepairReinstallsAndRestoresWhatItCouldNotReinstall)
{
    Install(Description("3.0", Files30));
    Write(app + "/korvo", "damaged");
    QFile::remove(medium + "/libtesmo.so"); // this one cannot be reinstalled
    modRegTools::SaveString("Software\\Tesmo\\Korvi\\Main", "InstalledBy", "vorher", HKEY_CURRENT_USER);
    modRegTools::DeleteKeyTree(modInstall::UninstallRegistryKey(*modSetup::CurPackage), HKEY_LOCAL_MACHINE);
    const QStringList storeBeforeRepair = Store();
    auto p = Reload("Album_3.0");
    p->SourcePath = medium;
    modSetup::CurPackage = p;
    dialogs.Answer(forms::vbIgnore);
    modInstall::InstallPackage(*p, true, false);

    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Eine Quelldatei konnte nicht gefunden werden:"));
    EXPECT_EQ(Read(app + "/korvo"), Versioned("korvo", 3, 0));
    EXPECT_EQ(Read(system + "/libtesmo.so"), Versioned("libtesmo.so", 3, 0));
    EXPECT_EQ(Tree(system), QStringList{"libtesmo.so"});
    const auto lib = p->File("libtesmo.so");
    EXPECT_EQ(lib->Installed, 1);
    EXPECT_TRUE(lib->Copied);
    EXPECT_EQ(lib->InstalledIn, system);
    // The count is back, the macros ran again, the uninstall entry was not rewritten.
    QStringList expected = storeBeforeRepair;
    expected.replaceInStrings("InstalledBy=vorher", "InstalledBy=Setup");
    EXPECT_EQ(Store(), expected);
    EXPECT_EQ(Tree(app), (QStringList{"Meine Alben/", "album.dat", "korvo", "old.dat", "settings.ini"}));
}

// Components added to a working installation and then cancelled go again;
// the installation stays as it was.
TEST_F(PackageInstallTest, CancellingAnAdditionKeepsTheWorkingInstallation)
{
    Install(Description("3.0", Files30));
    const QStringList storeInstalled = Store();
    const QStringList appInstalled = Tree(app);
    auto p = Reload("Album_3.0");
    p->SourcePath = medium;
    // The description of the same version now ships one more file.
    auto more = LoadPackage(Description("3.0", Files30 + " [file]\r\n  Name=new.dat\r\n [/file]\r\n"), app);
    more->PackagePath = p->PackagePath;
    more->Load2();
    modInstall::InstallPackage(*more, false, false);
    EXPECT_TRUE(QFile::exists(app + "/new.dat"));
    modInstall::RollBackInstallation(*more, true, false);
    EXPECT_EQ(Tree(app), appInstalled);
    EXPECT_EQ(Store(), storeInstalled);
    EXPECT_FALSE(more->Removed);
    EXPECT_EQ(more->File("korvo")->Installed, 1);
    EXPECT_EQ(more->File("new.dat")->Installed, 0);
}

TEST_F(PackageInstallTest, FilesInUseAreReplacedAtTheNextStartInListOrder)
{
    shell::SetVerInstallFault([](const QString& target, uint32_t) {
        return target.endsWith("korvo") || target.endsWith("old.dat") ? shell::VIF_FILEINUSE : 0u;
    });
    Write(app + "/korvo", "running");
    Write(app + "/old.dat", "open");
    auto p = Install(Description("3.0", Files30));
    EXPECT_TRUE(modSetup::RestartNeeded);
    EXPECT_EQ(sys::PendingRenames(), (QList<sys::PendingRename>{{app + "/korvo", ""},
                                                                {app + "/korvo (1)", app + "/korvo"},
                                                                {app + "/old.dat", ""},
                                                                {app + "/old (1).dat", app + "/old.dat"}}));
    EXPECT_EQ(Read(app + "/korvo"), "running");
    modTools::RestartWindows();
    EXPECT_EQ(Read(app + "/korvo"), Versioned("korvo", 3, 0));
    EXPECT_EQ(Read(app + "/old.dat"), Versioned("old.dat", 3, 0));
    EXPECT_EQ(Tree(app), (QStringList{"Meine Alben/", "album.dat", "korvo", "old.dat", "settings.ini"}));
}

class LinkTest : public SetupFixture {};

TEST_F(LinkTest, SuffixClassesAndLinkFiles)
{
    auto p = LoadPackage("<header>\r\n Name=Mein Album\r\n Version=3.0.1\r\n EXEFile=korvo\r\n</header>\r\n");
    EXPECT_EQ(modInstall::GetLinkSuffix(*p), "MeinAlbum_3_0_1");
    CPackage odd;
    odd.Name = "A:b*c?d";
    odd.Version = "1";
    EXPECT_EQ(modInstall::GetLinkSuffix(odd), "Abcd_1");

    auto other = std::make_shared<CPackage>(*p);
    other->Version = "2.0";
    modInstall::RegisterLinkClass(*p);
    modInstall::RegisterLinkClass(*other);
    EXPECT_EQ(modRegTools::GetString("TesmoSetup.Link.Mein Album_3.0.1", "InfoTip", "<none>",
                                     registry::HKEY_CLASSES_ROOT),
              "<none>");

    const QString menu = Home() + "/menu";
    const QString link = modInstall::CreateLinkFile(*p, menu + "/Tesmo");
    const QString otherLink = modInstall::CreateLinkFile(*other, menu + "/Tesmo");
    Write(menu + "/Moved/Mein Album.INSTAVOLINK_MeinAlbum_3_0_1", "");
    Write(menu + "/Group/Mein Album.instavolink_MeinAlbum_3_0_1.desktop", "");
    Write(menu + "/Group/notes.txt", "");
    modInstall::DeleteLinkFiles("MeinAlbum_3_0_1", menu);
    modInstall::UnregisterLinkClass(*p);
    EXPECT_EQ(Tree(menu), (QStringList{"Group/", "Group/notes.txt", "Tesmo/",
                                       "Tesmo/Mein Album.instavolink_MeinAlbum_2_0.desktop"}));
    EXPECT_TRUE(link.endsWith("/Tesmo/Mein Album.instavolink_MeinAlbum_3_0_1.desktop"));
    EXPECT_FALSE(otherLink.isEmpty());
    EXPECT_EQ(modRegTools::GetString(".instavolink_MeinAlbum_2_0", "", "", registry::HKEY_CLASSES_ROOT),
              "TesmoSetup.Link.Mein Album_2.0");
    EXPECT_EQ(
        modRegTools::GetString(".instavolink_MeinAlbum_3_0_1", "", "<none>", registry::HKEY_CLASSES_ROOT),
        "<none>");
    EXPECT_TRUE(
        modRegTools::GetSubKeys("TesmoSetup.Link.Mein Album_3.0.1", registry::HKEY_CLASSES_ROOT).isEmpty());
}

TEST_F(LinkTest, APackageWithoutProgramGetsNoClassAndNoApplicationPath)
{
    auto p = LoadPackage("<header>\r\n Name=Fonts\r\n Version=1\r\n</header>\r\n");
    QDir().mkpath(p->PackagePath); // the setup's start makes the package's folder
    modInstall::InstallPackage(*p, false, false);
    EXPECT_EQ(Store(),
              (QStringList{
                  "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - Fonts_1: "
                  "DisplayName=Fonts (Version 1)",
                  "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - Fonts_1: "
                  "UninstallString=\"" +
                      modSetup::SetupPath + "instavo\" -m \"Fonts_1\"",
              }));
}

TEST_F(LinkTest, AnApplicationPathRewrittenByAnotherInstallationStays)
{
    auto p = LoadPackage("<header>\r\n Name=Album\r\n Version=3\r\n EXEFile=korvo\r\n</header>\r\n");
    modInstall::RegisterAppPath(*p);
    modRegTools::SaveString(modInstall::AppPathRegistryKey(*p), QString(), "/elsewhere/korvo",
                            HKEY_LOCAL_MACHINE);
    modInstall::UnregisterAppPath(*p);
    EXPECT_EQ(modRegTools::GetString(modInstall::AppPathRegistryKey(*p), QString(), "", HKEY_LOCAL_MACHINE),
              "/elsewhere/korvo");
}

} // namespace
