// A user drives the setup's pages through their own controls: a new
// installation, a repair, an update over an older version and a complete
// uninstall, each into a programs folder of the test's own home. Every page
// is saved as a picture under build/snapshots/.
#include "WizardFixture.h"

#include <unistd.h>

#include "core/modSpclFolder.h"
#include "setup/frmConflict.h"
#include "setup/modTools.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

using namespace setuptest;
using namespace instavo;
using registry::HKEY_LOCAL_MACHINE;

namespace {

void Snap(forms::Form& page, const QString& name)
{
    EXPECT_FALSE(testsupport::SaveSnapshot(page.Grab(), "setup-" + name).isEmpty());
}

class Wizard : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        app = programs + "/Tesmo/Album";
        startMenu = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, true);
        desktop = sys::SpecialFolderPath(sys::CSIDL_DESKTOPDIRECTORY, true);
        // What the user had before.
        modRegTools::SaveString("Software\\Other", "Keep", "yes", HKEY_LOCAL_MACHINE);
        modRegTools::SaveString("Software\\Other", "Keep", "yes", registry::HKEY_CURRENT_USER);
        storeBefore = Store();
    }

    // From the medium through every page of a new installation; into the
    // folder typed on the path page, when given, else into the one offered.
    void InstallFrom(const QString& source, bool snap = false, const QString& typed = QString())
    {
        Start({"-ifp", source});
        auto& start = Page<frmStart>();
        EXPECT_EQ(start.Caption(), "Tesmo Setup: Mein Album");
        EXPECT_EQ(start.lblWelcome2.Caption(),
                  "Dieser Installationsassistent wird Sie Schritt für Schritt bei der "
                  "Installation von Mein Album unterstützen.");
        EXPECT_EQ(start.ScaleWidth(), 417);
        EXPECT_EQ(start.ScaleHeight(), 329);
        // The bright separator runs one pixel below the dark one, as long as it.
        EXPECT_EQ(start.bLine[0]->Y1(), 289);
        EXPECT_EQ(start.bLine[0]->X1(), 72);
        EXPECT_EQ(start.bLine[0]->X2(), 417 - 9);
        if (snap)
            Snap(start, "start");
        Click(start.cmdNext);

        auto& path = Page<frmPath>();
        EXPECT_EQ(path.txtPath.Text(), app);
        EXPECT_FALSE(path.txtPath.Locked());
        if (snap)
            Snap(path, "path");
        if (!typed.isEmpty())
            Type(path.txtPath, typed);
        Click(path.Command1);

        auto& eula = Page<frmEULA>();
        EXPECT_TRUE(eula.txtEULA.Text().startsWith("Lizenz für Mein Album"));
        if (snap)
            Snap(eula, "eula");
        Click(eula.cmdYes);
        FinishLinks(snap);
    }

    // From the licence's "Ja" to the end of the setup.
    void FinishLinks(bool snap = false)
    {
        auto& installing = Page<frmInstalling>();
        EXPECT_EQ(installing.lblText.Caption(), "Die Dateien werden Installiert, bitte warten Sie...");
        if (snap)
            Snap(installing, "installing");

        auto& links = Page<frmLinks>();
        EXPECT_EQ(links.chkStartmenu.Value(), forms::vbChecked);
        EXPECT_EQ(links.chkDesktop.Value(), forms::vbUnchecked);
        EXPECT_TRUE(links.chkWinStart.Visible());
        // Both boxes cleared disable the choice for whom; either box brings it back.
        Click(links.chkStartmenu);
        EXPECT_FALSE(links.optForMe.Enabled());
        Click(links.chkDesktop);
        EXPECT_TRUE(links.optForMe.Enabled());
        // Links for every user are offered, and proposed, to the administrator only.
        const bool administrator = ::geteuid() == 0;
        EXPECT_EQ(links.optForAll.Enabled(), administrator);
        EXPECT_EQ(links.optForAll.Value(), administrator);
        Click(links.chkStartmenu);
        Click(links.optForMe);
        if (snap)
            Snap(links, "links");
        Click(links.cmdNext);

        auto& finished = Page<frmFinished>();
        EXPECT_EQ(finished.lblTitle.Caption(), "Die Installation ist abgeschlossen.");
        EXPECT_TRUE(finished.chkStartProg.Visible());
        EXPECT_FALSE(finished.optRestart.Visible());
        if (snap)
            Snap(finished, "finished");
        Click(finished.chkStartProg); // not started now
        Click(finished.cmdNext);
        EXPECT_TRUE(modSetup::Cancelled);
        EXPECT_EQ(modSetup::CurPage, nullptr);
        EXPECT_FALSE(forms::IsLoaded<frmEmpty>());
    }

    // Each folder typed on the path page of a version beside 3.0 is refused,
    // with the reason, as 3.0's folder; the page stays.
    void ExpectRefusedAsVersion30sFolder(frmPath& path, const QStringList& typedFolders)
    {
        for (const QString& typed : typedFolders) {
            SCOPED_TRACE(typed.toStdString());
            const auto before = dialogs.Calls().size();
            dialogs.Answer(forms::vbOK);
            Type(path.txtPath, typed);
            Click(path.Command1);
            EXPECT_EQ(modSetup::CurPage, &path);
            ASSERT_EQ(dialogs.Calls().size(), before + 1);
            EXPECT_EQ(dialogs.Calls().back().text,
                      "Im angegebenen Installationspfad ist bereits Mein Album (Version 3.0) installiert. Eine "
                      "weitere Installation darin würde dessen Dateien überschreiben. Bitte geben Sie einen "
                      "anderen ein.");
            EXPECT_EQ(dialogs.Calls().back().icon, forms::vbExclamation);
        }
    }

    void ExpectInstalled(const QString& version)
    {
        const QString key = "Album_" + version;
        EXPECT_EQ(Read(app + "/korvo").left(9), "#!/bin/sh");
        EXPECT_TRUE(Read(app + "/album.dat").startsWith("data " + version.toUtf8()));
        EXPECT_TRUE(QFile::exists(setup + "bindax"));
        EXPECT_TRUE(QFile::exists(setup + "Packages/" + key + "/status.ini"));
        EXPECT_TRUE(QFile::exists(setup + "Packages/" + key + "/eula.txt"));
        const QString link =
            "Mein Album.instavolink_Album_" + QString(version).replace('.', '_') + ".desktop";
        EXPECT_TRUE(QFile::exists(startMenu + "/Tesmo/" + link));
        EXPECT_TRUE(QFile::exists(desktop + "/" + link));
        EXPECT_EQ(
            modRegTools::GetString(modInstall::PackagesKey + "\\" + key, "Version", "", HKEY_LOCAL_MACHINE),
            version);
        EXPECT_EQ(modRegTools::GetString(
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tesmo Setup - " + key,
                      "UninstallString", "", HKEY_LOCAL_MACHINE),
                  "\"" + setup + "instavo\" -m \"" + key + "\"");
    }

    // After the last package the helper's copy removes the setup once it
    // ended; the next start finishes the renames.
    void WaitForTheSetupToRemoveItself()
    {
        const QString remover = modSpclFolder::GetWindowsDir() + "/delqzstp";
        QDeadlineTimer deadline(20000);
        while ((QFile::exists(setup + "instavo") || QFile::exists(remover)) && !deadline.hasExpired())
            QThread::msleep(20);
        modTools::RestartWindows();
    }

    QString app, startMenu, desktop;
    QStringList storeBefore;
};

TEST_F(Wizard, NewInstallation)
{
    InstallFrom(medium, true);
    ExpectInstalled("3.0");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Wizard, RepairFromTheMaintenancePage)
{
    InstallFrom(medium);
    Write(app + "/album.dat", "beschädigt");

    modSetup::ResetState();
    Start({"-m", "Album_3.0"});
    auto& page = Page<frmMaintenance>();
    EXPECT_EQ(page.lblChoose.Caption(),
              "Bitte wählen Sie aus, was Sie mit Ihrer derzeitigen Installation von Mein Album tun möchten.");
    EXPECT_FALSE(page.Frame1.Visible());
    EXPECT_TRUE(page.Command1.Enabled());
    Snap(page, "maintenance");
    Click(page.Command2);

    // A repair goes straight to the licence and keeps the folder. "J",
    // typed where the keyboard is (on "Nein"), answers the licence's question
    // "Ja"; "n" would have ended the setup.
    auto& eula = Page<frmEULA>();
    QKeyEvent yes(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    QApplication::sendEvent(eula.cmdNo.Widget(), &yes);
    FinishLinks();
    EXPECT_TRUE(Read(app + "/album.dat").startsWith("data 3.0"));
    ExpectInstalled("3.0");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Wizard, UpdateOverAnOlderVersion)
{
    InstallFrom(medium);
    Write(app + "/mine.txt", "meins");
    const QString newer = Home() + "/medium31";
    MakeMedium(newer, "3.1");

    modSetup::ResetState();
    Start({"-ifp", newer});
    auto& other = Page<frmOtherInstalled>();
    EXPECT_EQ(other.lblTitle.Caption(), "Ältere Version bereits installiert");
    EXPECT_EQ(other.lblText.Caption(), "Es ist bereits eine ältere Version von Album auf Ihrem Computer "
                                       "installiert. Wie möchten Sie vorgehen?");
    EXPECT_TRUE(other.Command1.Visible());
    Snap(other, "other-installed");
    Click(other.Command1);

    // The folder of the old version, fixed.
    auto& path = Page<frmPath>();
    EXPECT_EQ(path.txtPath.Text(), app);
    EXPECT_TRUE(path.txtPath.Locked());
    EXPECT_FALSE(path.cmdChoose.Enabled());
    Click(path.Command1);
    Click(Page<frmEULA>().cmdYes);
    FinishLinks();

    ExpectInstalled("3.1");
    EXPECT_EQ(Read(app + "/mine.txt"), "meins");
    EXPECT_FALSE(QFileInfo::exists(setup + "Packages/Album_3.0"));
    EXPECT_TRUE(modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE) ==
                QStringList{"Album_3.1"});
    EXPECT_FALSE(QFile::exists(startMenu + "/Tesmo/Mein Album.instavolink_Album_3_0.desktop"));
    EXPECT_TRUE(Messages().isEmpty());
}

// Installed beside another version, the new version is offered a folder of
// its own; the other version's folder, or a folder inside it, is refused
// with the reason, while the road that removes the other version first
// keeps its folder; so is a link to the other version's folder. Side by
// side, the menu entries and the maintenance page name each version. The
// removal of the old version then leaves the new one whole, with its link,
// which is named by the caption alone again.
TEST_F(Wizard, TheParallelRoadKeepsEachVersionInAFolderOfItsOwn)
{
    InstallFrom(medium);
    const QString linked = Home() + "/Verknuepft";
    ASSERT_TRUE(QFile::link(app, linked));
    const QString newer = Home() + "/medium31";
    MakeMedium(newer, "3.1");

    // Removing the old version first: its folder is offered and may be taken.
    modSetup::ResetState();
    Start({"-ifp", newer});
    Click(Page<frmOtherInstalled>().Command2);
    auto& first = Page<frmPath>();
    EXPECT_EQ(first.txtPath.Text(), app);
    dialogs.Answer(forms::vbNo);
    Click(first.Command1);
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_TRUE(dialogs.Calls().back().text.startsWith("Der angegebene Installationspfad existiert bereits."))
        << dialogs.Calls().back().text.toStdString();
    Click(first.Command5);
    ASSERT_TRUE(modSetup::Cancelled);

    // In parallel: a folder of its own.
    modSetup::ResetState();
    Start({"-ifp", newer});
    Click(Page<frmOtherInstalled>().Command3);
    auto& path = Page<frmPath>();
    const QString own = app + " 3.1";
    EXPECT_EQ(path.txtPath.Text(), own);
    ExpectRefusedAsVersion30sFolder(path, {app, app + "/", " " + app + "/Neu", linked, linked + "/Neu"});
    EXPECT_FALSE(QFileInfo::exists(app + "/Neu"));
    Type(path.txtPath, own);
    Click(path.Command1);
    Click(Page<frmEULA>().cmdYes);
    FinishLinks();
    EXPECT_TRUE(Read(app + "/album.dat").startsWith("data 3.0"));
    EXPECT_TRUE(Read(own + "/album.dat").startsWith("data 3.1"));

    // Each version's entries, in the menu and on the desktop, name it.
    const auto entryName = [&](const QString& folder, const QString& version) {
        const QByteArray entry = Read(folder + "/Mein Album.instavolink_Album_" + version + ".desktop");
        return QString::fromUtf8(entry).section("\nName=", 1).section(u'\n', 0, 0);
    };
    for (const QString& folder : {startMenu + "/Tesmo", desktop}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(entryName(folder, "3_0"), "Mein Album (Version 3.0)");
        EXPECT_EQ(entryName(folder, "3_1"), "Mein Album (Version 3.1)");
    }

    // The old version goes; the new one stays whole.
    modSetup::ResetState();
    Start({"-m", "Album_3.0"});
    auto& maintenance = Page<frmMaintenance>();
    EXPECT_EQ(maintenance.lblChoose.Caption(),
              "Bitte wählen Sie aus, was Sie mit Ihrer derzeitigen Installation von Mein Album (Version 3.0) "
              "tun möchten.");
    dialogs.Answer(forms::vbYes);
    Click(maintenance.Command4);
    // The settings stay for the version that stays, and the question says so.
    const QStringList asked = Messages().filter(QRegularExpression("^Sind Sie sicher"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(),
              "Sind Sie sicher, dass Sie das Programm deinstallieren möchten? Dieser Vorgang kann nicht "
              "rückgängig gemacht werden. Wenn Sie das Programm wieder verwenden möchten, müssen Sie es erneut "
              "installieren. Ihre Einstellungen gehen dabei jedoch verloren. Solange Mein Album (Version 3.1) "
              "installiert ist, bleiben sie für diese Version erhalten.\r\n\r\nMöchten Sie das Programm "
              "dennoch deinstallieren?");
    Click(Page<frmFinished>().cmdNext);
    EXPECT_FALSE(QFileInfo::exists(app));
    EXPECT_EQ(Tree(own), (QStringList{"album.dat", "korvo"}));
    EXPECT_TRUE(Read(own + "/album.dat").startsWith("data 3.1"));
    EXPECT_TRUE(QFile::exists(startMenu + "/Tesmo/Mein Album.instavolink_Album_3_1.desktop"));
    EXPECT_FALSE(QFile::exists(startMenu + "/Tesmo/Mein Album.instavolink_Album_3_0.desktop"));
    EXPECT_EQ(entryName(startMenu + "/Tesmo", "3_1"), "Mein Album");
    EXPECT_EQ(entryName(desktop, "3_1"), "Mein Album");
    EXPECT_TRUE(modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE) ==
                QStringList{"Album_3.1"});
}

// A version installed into a link to a folder holds that folder, whatever
// path reaches it: a version beside it is refused the folder by its real
// path, and a folder inside it.
TEST_F(Wizard, AVersionInstalledThroughALinkKeepsItsFolder)
{
    const QString real = Home() + "/Eigene Programme/Album";
    ASSERT_TRUE(QDir().mkpath(real));
    const QString linked = Home() + "/Album";
    ASSERT_TRUE(QFile::link(real, linked));
    dialogs.Answer(forms::vbYes); // the folder is there already
    InstallFrom(medium, false, linked);
    EXPECT_TRUE(Read(real + "/album.dat").startsWith("data 3.0"));
    const QString newer = Home() + "/medium31";
    MakeMedium(newer, "3.1");

    modSetup::ResetState();
    Start({"-ifp", newer});
    Click(Page<frmOtherInstalled>().Command3);
    auto& path = Page<frmPath>();
    ExpectRefusedAsVersion30sFolder(path, {real, real + "/Neu"});
    Click(path.Command5);
    EXPECT_TRUE(modSetup::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(real + "/Neu"));
    EXPECT_TRUE(Read(real + "/album.dat").startsWith("data 3.0"));
}

// A link on the desktop, asked for where the session has no desktop folder
// yet, makes that folder by the name the desktop's settings give it; where
// the folder cannot be made, the user is told the link was not made.
TEST_F(Wizard, ALinkOnTheDesktopMakesTheDesktopsFolder)
{
    qunsetenv("XDG_DESKTOP_DIR");
    const QString userDirs = Home() + "/.config/user-dirs.dirs";
    const QString link = "/Mein Album.instavolink_Album_3_0.desktop";
    const struct {
        const char* what;
        QByteArray userDirs; // "" none
        QString desktop;
        bool blocked; // a file stands where the folder belongs
    } cases[] = {
        {"named by the desktop's settings", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n",
         Home() + "/Arbeitsfläche", false},
        {"the usual name", {}, Home() + "/Desktop", false},
        {"a file in the way", {}, Home() + "/Desktop", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(userDirs);
        if (!c.userDirs.isEmpty())
            Write(userDirs, c.userDirs);
        QDir(c.desktop).removeRecursively();
        if (c.blocked)
            Write(c.desktop, "mine");
        LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")));
        const auto before = dialogs.Calls().size();
        if (c.blocked)
            dialogs.Answer(forms::vbOK);
        auto& links = forms::Instance<frmLinks>();
        links.Load();
        links.Show();
        Click(links.chkStartmenu); // ticked by the description: cleared
        Click(links.chkDesktop);
        Click(links.optForMe);
        Click(links.cmdNext);
        if (c.blocked) {
            ASSERT_EQ(dialogs.Calls().size(), before + 1);
            EXPECT_EQ(dialogs.Calls().back().text,
                      "Die Verknüpfung auf dem Desktop konnte nicht erstellt werden, da in den Ordner \"" +
                          c.desktop + "\" nicht geschrieben werden kann.");
            EXPECT_EQ(Read(c.desktop), "mine");
        } else {
            EXPECT_EQ(dialogs.Calls().size(), before);
            EXPECT_TRUE(QFile::exists(c.desktop + link)) << Tree(Home()).join(' ').toStdString();
        }
        for (forms::Form* form : forms::LoadedForms())
            form->Unload();
        QFile::remove(c.desktop);
        QDir(c.desktop).removeRecursively();
    }
}

// The medium's setup program makes the Program Files folder, and the links
// page the menu folder, when the user has none; the uninstall of the last
// package takes them away again. Folders the user had, empty as they are,
// stay.
TEST_F(Wizard, TheLastUninstallTakesAwayTheFoldersTheSetupMade)
{
    // The registry's store files are compared by their content.
    const auto home = [] { return Tree(Home()).filter(QRegularExpression("^(?!\\.config/tesmo/.)")); };
    // A user's own folders: ~/.local/opt and ~/.local/share/applications.
    testsupport::AsUnprivilegedUser([&] {
        programs = sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, false);
        setup = programs + "/Tesmo/Setup/";
        app = programs + "/Tesmo/Album";
        for (const bool userHadThem : {false, true}) {
            SCOPED_TRACE(userHadThem ? "the user had the folders" : "no folders before");
            QDir(programs).removeRecursively();
            QDir(startMenu).removeRecursively();
            if (userHadThem) {
                QDir().mkpath(programs);
                QDir().mkpath(startMenu);
            }
            const QStringList homeBefore = home();
            Write(medium + "/instavo", "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(medium + "/instavo",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            modSetup::ResetState();
            ASSERT_TRUE(modSetup::StartFromMedium(medium));
            ASSERT_EQ(modSetup::DefaultSetupFolder(), setup);
            InstallFrom(medium);

            modSetup::ResetState();
            Start({"-m", "Album_3.0"});
            dialogs.Answer(forms::vbYes);
            Click(Page<frmMaintenance>().Command4);
            Click(Page<frmFinished>().cmdNext);
            WaitForTheSetupToRemoveItself();
            QFile::remove(medium + "/instavo");
            // The remover's copy takes its own folder away last.
            QDeadlineTimer deadline(20000);
            while (home() != homeBefore && !deadline.hasExpired())
                QThread::msleep(20);
            EXPECT_EQ(home(), homeBefore);
            EXPECT_EQ(Store(), storeBefore);
        }
    });
}

TEST_F(Wizard, CompleteUninstallLeavesNothingBehind)
{
    InstallFrom(medium);
    // The medium is gone: only the uninstall is offered.
    QDir(medium).removeRecursively();

    modSetup::ResetState();
    Start({"-m", "Album_3.0"});
    auto& page = Page<frmMaintenance>();
    EXPECT_TRUE(page.Frame1.Visible());
    EXPECT_FALSE(page.Command1.Enabled());
    EXPECT_FALSE(page.Command3.Enabled());
    EXPECT_EQ(page.Command4.Top(), page.Command2.Top());
    // The test's home lies in a temporary folder: the note of a download.
    EXPECT_EQ(page.lblMore.Caption(),
              "Um das Programm neu zu installieren, laden Sie bitte das Installationsprogramm "
              "erneut von unserer Homepage www.tesmo.example herunter und führen Sie es aus.");
    Snap(page, "maintenance-without-medium");

    // "Nein" changes nothing; "Ja" removes the product.
    dialogs.Answer(forms::vbNo).Answer(forms::vbYes);
    Click(page.Command4);
    EXPECT_EQ(modSetup::CurPage, &page);
    Click(page.Command4);
    ASSERT_EQ(Messages().size(), 2);
    // The only version installed: the settings go with it.
    EXPECT_EQ(Messages()[0],
              "Sind Sie sicher, dass Sie das Programm deinstallieren möchten? Dieser Vorgang kann nicht "
              "rückgängig gemacht werden. Wenn Sie das Programm wieder verwenden möchten, müssen Sie es erneut "
              "installieren. Ihre Einstellungen gehen dabei jedoch verloren.\r\n\r\nMöchten Sie das "
              "Programm dennoch deinstallieren?");
    EXPECT_EQ(dialogs.Calls()[0].defaultIndex, 1);

    auto& finished = Page<frmFinished>();
    EXPECT_EQ(finished.lblTitle.Caption(), "Die Deinstallation ist abgeschlossen.");
    EXPECT_FALSE(finished.chkStartProg.Visible());
    Snap(finished, "finished-uninstall");
    EXPECT_TRUE(modSetup::DeleteSetup);
    Click(finished.cmdNext);

    // The helper's copy takes the setup away after it ended.
    WaitForTheSetupToRemoveItself();
    EXPECT_FALSE(QFileInfo::exists(programs + "/Tesmo"));
    EXPECT_FALSE(QFileInfo::exists(startMenu + "/Tesmo"));
    // The desktop stays, without the link.
    EXPECT_TRUE(QFileInfo(desktop).isDir());
    EXPECT_TRUE(QDir(desktop).entryList(QDir::Files).filter("instavolink").isEmpty());
    EXPECT_EQ(Store(), storeBefore);
}

TEST_F(Wizard, PagesWithoutAWalkThrough)
{
    // The new-version page, the uninstall message and the conflict question.
    modSetup::SetupPath = setup;
    modSetup::CurPackage = LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")));
    modSetup::OtherIsNewer = true;
    auto& other = forms::Instance<frmOtherInstalled>();
    EXPECT_EQ(other.lblTitle.Caption(), "Neuere Version bereits installiert");
    EXPECT_FALSE(other.Command1.Visible());
    EXPECT_FALSE(other.Label2.Visible());
    Snap(other, "other-installed-newer");
    other.Unload();

    auto& uninstall = forms::Instance<frmUninstall>();
    uninstall.Init("Album 3.0");
    EXPECT_EQ(uninstall.lblPlease.Caption(), "Bitte warten Sie, während Album 3.0 deinstalliert wird...");
    EXPECT_EQ(uninstall.lblPlease.Top(), (73 - uninstall.lblPlease.Height()) / 2);
    Snap(uninstall, "uninstall");
    modSetup::IsUpdate = true;
    uninstall.Init("Album 3.0");
    EXPECT_EQ(uninstall.lblPlease.Caption(),
              "Nicht mehr benötigte Dateien der alten Version werden entfernt...");
    uninstall.Unload();

    Write(Home() + "/alt.so", Versioned("alt", 1, 0, 0, 0, 0x0409));
    Write(Home() + "/neu.so", Versioned("neu", 2, 0));
    Write(Home() + "/ohne.so", "ohne");
    const struct {
        int32_t flags;
        bool language;
    } cases[] = {{8, true}, {8 | 16, true}, {16, false}, {32, false}};
    for (const auto& c : cases) {
        auto& conflict = forms::Instance<frmConflict>();
        conflict.Init("libtesmo.so", Home() + "/alt.so", Home() + "/neu.so", c.flags);
        EXPECT_EQ(conflict.lblText.Caption().contains("in einer anderen Sprache"), c.language);
        EXPECT_TRUE(conflict.txtOld.Text().startsWith("Version: 1.0.0.0\r\n"));
        EXPECT_TRUE(conflict.txtNew.Text().startsWith("Version: 2.0.0.0\r\n"));
        if (c.flags == 8)
            Snap(conflict, "conflict");
        conflict.Unload();
    }
    auto& conflict = forms::Instance<frmConflict>();
    conflict.Init("libtesmo.so", Home() + "/ohne.so", Home() + "/neu.so", 32);
    EXPECT_EQ(conflict.txtOld.Text(), "");
    conflict.Unload();
}

TEST_F(Wizard, ConflictDialogAnswersByItsButtonsAndKeys)
{
    modSetup::SetupPath = setup;
    modSetup::CurPackage = LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")));
    modSetup::InstallWizardProcedures();
    const struct {
        int press; // 1 keep, 2 replace, 3 cancel button, 4 Enter, 5 Escape
        int32_t expected;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 2}, {5, 0}};
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&] {
            auto& dialog = forms::Instance<frmConflict>();
            if (c.press == 1)
                Click(dialog.Command1);
            else if (c.press == 2)
                Click(dialog.Command2);
            else if (c.press == 3)
                Click(dialog.cmdCancel);
            else {
                QKeyEvent key(QEvent::KeyPress, c.press == 4 ? Qt::Key_Return : Qt::Key_Escape,
                              Qt::NoModifier, c.press == 4 ? QStringLiteral("\r") : QStringLiteral("\x1b"));
                QApplication::sendEvent(dialog.ClientWidget(), &key);
            }
        });
        EXPECT_EQ(modSetup::AskVersionConflict("libtesmo.so", Home() + "/a", Home() + "/b", 8), c.expected)
            << c.press;
    }
}

} // namespace

namespace {

// A user who is not the administrator can make links for himself only: the
// links page offers nothing else, also when a box is ticked again.
TEST_F(Wizard, AUserIsOfferedLinksForHimselfOnly)
{
    LoadPackage("<header>\r\n Name=Album\r\n Version=3.0\r\n EXEFile=korvo\r\n "
                "DefaultInStartMenu=YES\r\n</header>\r\n");
    // The administrator takes a user's rights for the time of the page.
    struct UserRights {
        const bool taken = ::geteuid() == 0 && ::seteuid(65534) == 0;
        ~UserRights()
        {
            if (taken) {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }
    } rights;
    ASSERT_NE(::geteuid(), 0u);
    auto& links = forms::Instance<frmLinks>();
    links.Load();
    links.Show();
    EXPECT_FALSE(links.optForAll.Enabled());
    EXPECT_FALSE(links.optForAll.Value());
    EXPECT_TRUE(links.optForMe.Value());
    EXPECT_TRUE(links.optForMe.Enabled());
    Click(links.chkStartmenu); // ticked by the description: cleared, then ticked again
    Click(links.chkStartmenu);
    EXPECT_TRUE(links.optForMe.Enabled());
    EXPECT_FALSE(links.optForAll.Enabled());
    forms::Unload<frmLinks>();
}

// A status that cannot be read, is empty, has no header or was cut short is
// never written over: the maintenance page
// tells the user so in German, "Abbrechen" leaves the file as it was, and an
// uninstall still removes every file of the package it finds in the
// installation folder, with the setup itself.
TEST_F(Wizard, ADamagedStatusIsToldKeptAndTheUninstallStillRemovesEveryFile)
{
    InstallFrom(medium);
    QDir(medium).removeRecursively();
    const QString status = setup + "Packages/Album_3.0/status.ini";
    const QByteArray whole = Read(status);
    const struct {
        const char* what;
        QByteArray bytes;
    } damages[] = {
        {"binary garbage", QByteArray("\x7f"
                                      "ELF\0\0\x01\x02\xff\xfe\0garbage",
                                      17)},
        {"lines without their groups", "InstalledIn=" + app.toUtf8() + "\r\nName=korvo\r\nInstalled=1\r\n"},
        {"header only", "<Header>\r\n InstalledIn=" + app.toUtf8() + "\r\n</Header>\r\n"},
        {"cut short", whole.left(whole.size() * 2 / 3)},
        // Last, so that the uninstall below starts from it.
        {"empty", QByteArray()},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        Write(status, damage.bytes);
        modSetup::ResetState();
        const auto before = dialogs.Calls().size();
        dialogs.Answer(forms::vbOK);
        Start({"-m", "Album_3.0"});
        auto& page = Page<frmMaintenance>();
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        const QString text = dialogs.Calls().back().text;
        EXPECT_TRUE(text.contains("ist beschädigt")) << text.toStdString();
        EXPECT_TRUE(text.contains(status)) << text.toStdString();
        EXPECT_TRUE(text.contains("\"" + app + "\"")) << text.toStdString();
        EXPECT_EQ(dialogs.Calls().back().icon, forms::vbExclamation);
        Click(page.Command5); // Abbrechen
        EXPECT_EQ(modSetup::CurPage, nullptr);
        EXPECT_EQ(Read(status), damage.bytes);
        EXPECT_TRUE(QFile::exists(app + "/korvo"));
    }

    modSetup::ResetState();
    dialogs.Answer(forms::vbOK).Answer(forms::vbYes);
    Start({"-m", "Album_3.0"});
    Click(Page<frmMaintenance>().Command4);
    auto& finished = Page<frmFinished>();
    EXPECT_EQ(finished.lblTitle.Caption(), "Die Deinstallation ist abgeschlossen.");
    Click(finished.cmdNext);
    WaitForTheSetupToRemoveItself();
    EXPECT_FALSE(QFileInfo::exists(app)) << Tree(programs).join(' ').toStdString();
    EXPECT_EQ(Store(), storeBefore);
}

// The product's licence in its box on the licence page: every paragraph
// flows in the box's width, so no line stands broken off from the paragraph
// it belongs to (a line that the box wraps is the end of its paragraph).
TEST_F(Wizard, TheLicenceFlowsInItsBox)
{
    QFile::remove(medium + "/eula.txt");
    ASSERT_TRUE(QFile::copy(KORVI_SOURCE_DIR "/data/setup/eula.txt", medium + "/eula.txt"));
    Start({"-ifp", medium});
    Click(Page<frmStart>().cmdNext);
    Click(Page<frmPath>().Command1);
    auto& eula = Page<frmEULA>();
    auto* box = qobject_cast<QPlainTextEdit*>(eula.txtEULA.Widget());
    ASSERT_NE(box, nullptr);
    Snap(eula, "licence");
    QTextDocument* text = box->document();
    ASSERT_GT(text->blockCount(), 10);
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        text->documentLayout()->blockBoundingRect(block); // laid out in the box's width
        const bool wrapped = block.layout()->lineCount() > 1;
        const bool followed = block.next().isValid() && !block.next().text().trimmed().isEmpty();
        EXPECT_FALSE(wrapped && followed)
            << "the box breaks \"" << block.text().toStdString() << "\", and its paragraph goes on in \""
            << block.next().text().toStdString() << "\"";
    }
    Click(eula.cmdNo);
    WaitForTheSetupToRemoveItself();
}

} // namespace

namespace {

// The close box of the window, as the window manager asks for it.
void CloseBox(forms::Form& page)
{
    ASSERT_NE(page.Widget(), nullptr);
    page.Widget()->window()->close();
    // The page's cancel button acts once the close request is over.
    testsupport::RunUntil([&] { return modSetup::CurPage != &page || !page.Visible(); }, 5000);
}

// The close box of a page acts as its cancel button: on the welcome page it
// ends the setup (and takes back the registration made for it), on the
// folder page of a maintenance it goes back to the maintenance page, on the
// licence page it answers "Nein" and on the maintenance page it ends the
// setup, leaving the installation as it was.
TEST_F(Wizard, TheCloseBoxOfAPageActsAsItsCancelButton)
{
    Start({"-ifp", medium});
    CloseBox(Page<frmStart>());
    EXPECT_TRUE(modSetup::Cancelled);
    EXPECT_EQ(modSetup::CurPage, nullptr);
    EXPECT_EQ(Store(), storeBefore);
    EXPECT_FALSE(QFileInfo::exists(app));
    // The setup of the only package took itself away; the starter puts it back.
    WaitForTheSetupToRemoveItself();
    QDir().mkpath(setup);
    Write(setup + "instavo", "setup program");

    modSetup::ResetState();
    InstallFrom(medium);
    const QStringList installed = Tree(programs);
    const QStringList store = Store();
    const struct {
        const char* what;
        std::function<forms::Form&()> open; // the page whose close box is pressed
    } cases[] = {
        {"maintenance", [&]() -> forms::Form& { return Page<frmMaintenance>(); }},
        {"folder",
         [&]() -> forms::Form& {
             Click(Page<frmMaintenance>().Command1);
             auto& path = Page<frmPath>();
             CloseBox(path);
             return Page<frmMaintenance>(); // back where the user came from
         }},
        {"licence",
         [&]() -> forms::Form& {
             Click(Page<frmMaintenance>().Command2);
             return Page<frmEULA>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        modSetup::ResetState();
        Start({"-m", "Album_3.0"});
        CloseBox(c.open());
        EXPECT_TRUE(modSetup::Cancelled);
        EXPECT_EQ(modSetup::CurPage, nullptr);
        EXPECT_EQ(Tree(programs), installed);
        EXPECT_EQ(Store(), store);
    }
}

} // namespace
