// The setup's start: its command line, the programs its links start, the
// other installed version, the end of the setup with its rollback question,
// the check of the installation folder and the side bar's picture.
#include "WizardFixture.h"

#include "platform/sys/PathInfo.h"
#include "support/FakeProgram.h"

using namespace setuptest;
using modSetup::Command;
using registry::HKEY_LOCAL_MACHINE;

namespace {

// The refusal's full text also serves as a marker in CommandLinesThatShowNoPage: a row whose
// message equals it expects one dialog and the plain setup title. The rows there must therefore
// use this constant and not a shortened copy.
const QString Refusal = QStringLiteral("Dieses Programm ist das Installationsprogramm für Tesmo-Produkte. "
                                       "Sie können es jedoch nicht direkt starten. "
                                       "Klicken Sie im Startmenü oder auf dem Desktop mit der rechten "
                                       "Maustaste auf das gewünschte Programm und dann "
                                       "auf \"Setup\" oder starten Sie das Setup auf dem "
                                       "Installationsmedium, um das Installationsprogramm für ein "
                                       "Tesmo-Produkt zu starten.");

// The arguments come without the program's name, so the empty list stands for a start without any
// argument. The joined arguments are printed on failure, because the rows share the same two
// checks.
TEST(SetupCommandLine, SwitchAndValue)
{
    // A switch needs the dash, ignores case and takes exactly one value; otherwise the line is
    // refused and its value is empty. Only -ifp without a value has its own command,
    // InstallIncomplete, which lets the start end without a message. One slash at the end of the
    // medium's path is dropped, so "/media/cdrom/" gives "/media/cdrom", but "/" alone stays as it
    // is.
    const struct {
        QStringList arguments;
        Command command;
        QString value;
    } cases[] = {
        {{}, Command::Refuse, ""},
        {{"/m", "Album_3.0"}, Command::Refuse, ""},
        {{"-x", "y"}, Command::Refuse, ""},
        {{"-o"}, Command::Refuse, ""},
        {{"-m"}, Command::Refuse, ""},
        {{"-m", "Album_3.0", "more"}, Command::Refuse, ""},
        {{"-o", "/opt/Tesmo/Album/korvo"}, Command::Open, "/opt/Tesmo/Album/korvo"},
        {{"-O", "/opt/x"}, Command::Open, "/opt/x"},
        {{"-ifp", "/media/cdrom"}, Command::Install, "/media/cdrom"},
        {{"-IFP", "/media/cdrom/"}, Command::Install, "/media/cdrom"},
        {{"-ifp", "/"}, Command::Install, "/"},
        {{"-ifp"}, Command::InstallIncomplete, ""},
        {{"-m", "Album_3.0"}, Command::Maintain, "Album_3.0"},
        {{"-M", "Album_3.0"}, Command::Maintain, "Album_3.0"},
    };
    for (const auto& c : cases) {
        const auto line = modSetup::ParseCommandLine(c.arguments);
        EXPECT_EQ(line.command, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.value, c.value) << c.arguments.join(' ').toStdString();
    }
}

class SetupStart : public WizardFixture {
protected:
    // An installed package as the setup folder and the store keep it.
    void Register(const QString& version, const QString& installedIn, const QString& exe = "korvo")
    {
        // The same key names the folder below Packages and the branch in the store, so version 3.0
        // gives "Album_3.0" in both places. This is also the value that -m expects.
        const QString key = "Album_" + version;
        const QString folder = setup + "Packages/" + key;
        QDir().mkpath(folder);
        // The caption differs from the name on purpose: messages to the user show "Mein Album",
        // while folder and key are built from "Album".
        Write(folder + "/setup.ini",
              ("<header>\r\n Name=Album\r\n Caption=Mein Album\r\n Version=" + version + "\r\n EXEFile=" +
               exe + "\r\n</header>\r\n<files>\r\n [file]\r\n  Name=" + exe + "\r\n [/file]\r\n</files>\r\n")
                  .toUtf8());
        // The installation folder stands only in status.ini. Together with EXEFile from setup.ini
        // it gives the program's full path, for example app + "/korvo", which is what -o is
        // compared with.
        Write(folder + "/status.ini",
              ("<Header>\r\n InstalledIn=" + installedIn + "\r\n</Header>\r\n<Files>\r\n</Files>\r\n")
                  .toUtf8());
        // Product and Version are stored beside the folder, because the search for another version
        // goes by the store. A folder without its key does not count there.
        modRegTools::SaveString(modInstall::PackagesKey + "\\" + key, "Product", "Album", HKEY_LOCAL_MACHINE);
        modRegTools::SaveString(modInstall::PackagesKey + "\\" + key, "Version", version, HKEY_LOCAL_MACHINE);
    }
};

// Each row ends before any wizard page is shown. The number of dialogs is checked as well as their
// text, so a start that should be quiet fails as soon as it says anything.
TEST_F(SetupStart, CommandLinesThatShowNoPage)
{
    // Only the beginning is given, since the rest of the message depends on the file. The check
    // below therefore uses startsWith, which also holds for the complete refusal text.
    const QString unreadable = "Beim Laden der Datei ";
    const struct {
        QStringList arguments;
        QString message; // "" none
    } cases[] = {
        {{}, Refusal},
        {{"/m", "Album_3.0"}, Refusal},
        {{"-ifp"}, ""},                           // the folder is missing: quietly
        {{"-m", "../../Album_3.0"}, ""},          // never outside the packages folder
        {{"-m", "Album_9.9"}, unreadable},        // no such package
        {{"-ifp", Home() + "/leer"}, unreadable}, // no description there
    };
    Register("3.0", programs + "/Tesmo/Album");
    // A description above the packages folder is never read.
    Write(setup + "../../Album_3.0/setup.ini", "<header>\r\n Name=Album\r\n</header>\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The setup's state is global and outlives a start, so it is reset before each row.
        // Otherwise the page or package of one row could decide the result of the next.
        modSetup::ResetState();
        const auto before = dialogs.Calls().size();
        // An empty message means no dialog, the refusal means one, and an unreadable description
        // means two. For "-m Album_9.9" the text is neither empty nor the refusal, so two answers
        // are queued.
        const int count = c.message.isEmpty() ? 0 : c.message == Refusal ? 1 : 2;
        for (int i = 0; i < count; ++i)
            dialogs.Answer(forms::vbOK);
        // The answers must be queued before this call, because the dialogs are opened and answered
        // while it runs.
        Start(c.arguments);
        EXPECT_EQ(modSetup::CurPage, nullptr);
        EXPECT_FALSE(forms::IsLoaded<instavo::frmEmpty>());
        // This has to be an ASSERT: the checks below read the call at index before, which exists
        // only if the expected dialogs were opened.
        ASSERT_EQ(dialogs.Calls().size(), before + count);
        if (count) {
            EXPECT_TRUE(dialogs.Calls()[before].text.startsWith(c.message));
            EXPECT_EQ(dialogs.Calls()[before].icon, forms::vbExclamation);
        }
        // The title is compared for the refusal only; the rows with an unreadable description
        // leave it open.
        if (c.message == Refusal) {
            EXPECT_EQ(dialogs.Calls()[before].title, "Tesmo Setup");
        }
    }
    // Asking for an unknown package must not leave an empty folder for it below Packages.
    EXPECT_FALSE(QFileInfo::exists(setup + "Packages/Album_9.9"));
}

// A medium whose description cannot be used says what is wrong with it, and
// nothing of the setup is copied from it: not even a folder is made for it.
TEST_F(SetupStart, AnUnusableDescriptionOnTheMediumIsToldAndNothingIsCopied)
{
    // The programs folder is removed first, so that its absence after each row proves that nothing
    // was created in it, not even an empty folder.
    ASSERT_TRUE(QDir(programs).removeRecursively());
    // The medium carries a setup program, so there would be something to copy if the description
    // were accepted.
    Write(medium + "/instavo", "the setup program on the medium");
    // This header is valid by itself. The rows that use it differ only in their file section, so
    // the reported problem must come from there.
    const QString head = "<header>\r\n Name=Album\r\n Version=3.0\r\n EXEFile=korvo\r\n</header>\r\n";
    // Each row breaks one rule and expects the sentence for it. An empty file is reported as
    // having no files, not as having no name. In "korvo|KORVO" the two names count as the same
    // file because case is ignored, and the message quotes the second spelling.
    const struct {
        const char* what;
        QByteArray ini;
        QString problem;
    } cases[] = {
        {"an empty file", "", "Sie enthält keine Dateien, die installiert werden könnten."},
        {"no files", (head + "<files>\r\n</files>\r\n").toUtf8(),
         "Sie enthält keine Dateien, die installiert werden könnten."},
        {"a registration kind out of range",
         (head + "<files>\r\n [file]\r\n  Name=korvo\r\n  Register=9\r\n [/file]\r\n</files>\r\n").toUtf8(),
         "Die Registrierungsart (Register) einer Datei ist keine Zahl von 0 bis 4."},
        {"a key line among the files", (head + "<files>\r\n Name=korvo\r\n</files>\r\n").toUtf8(),
         "Im Abschnitt <files> stehen Angaben außerhalb eines Eintrags [file]."},
        {"a file twice",
         (head + "<files>\r\n [file]\r\n  Name=korvo|KORVO\r\n [/file]\r\n</files>\r\n").toUtf8(),
         "Die Datei \"KORVO\" steht zweimal in der Dateiliste."},
        {"a name that is no folder", "<header>\r\n Name=Al/bum\r\n Version=3.0\r\n</header>\r\n",
         "Name und Version des Produkts fehlen oder enthalten Zeichen, die in einem Ordnernamen nicht stehen "
         "dürfen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(medium + "/setup.ini", c.ini);
        const auto before = dialogs.Calls().size();
        dialogs.Answer(forms::vbOK);
        // The result is true although the description is refused, so a caller cannot tell from it
        // that the setup went on. Only the dialog reports the problem.
        EXPECT_TRUE(modSetup::StartFromMedium(medium));
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        const auto& message = dialogs.Calls().back();
        // The message has to name the file as well as the problem, so that the user knows which
        // description is meant.
        EXPECT_TRUE(message.text.contains(medium + "/setup.ini")) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(c.problem)) << message.text.toStdString();
        EXPECT_EQ(message.title, "Tesmo Setup");
        EXPECT_EQ(message.icon, forms::vbExclamation);
        // This is checked in every row, since a folder left by one row would otherwise be blamed
        // on a later one. The tree is printed to show what was made.
        EXPECT_FALSE(QFileInfo::exists(programs)) << Tree(programs).join(' ').toStdString();
    }
}

TEST_F(SetupStart, LinksStartOnlyTheProgramsOfInstalledPackages)
{
    const QString app = programs + "/Tesmo/Album";
    QDir().mkpath(app);
    // The recorder stands in for the program and writes the arguments it was started with to a
    // file beside it, named like the program with ".args" added. That file shows whether a start
    // took place.
    testsupport::InstallArgumentRecorder(app + "/korvo");
    testsupport::InstallArgumentRecorder(app + "/other");
    Register("3.0", app);

    // This program lies in the installation folder but is not the EXEFile of the package, so the
    // folder alone does not permit a start.
    Start({"-o", app + "/other"});
    // Here the file name is right but the folder belongs to no installed package. Only the next
    // call matches both folder and name.
    Start({"-o", Home() + "/medium/korvo"});
    Start({"-o", app + "/korvo"});
    // An empty list is expected because the program is started without the setup's own switch and
    // path. The record is taken before the file check below, which wants none left over.
    EXPECT_EQ(testsupport::TakeRecordedArguments(app + "/korvo"), QStringList());
    EXPECT_FALSE(QFile::exists(app + "/korvo.args"));
    EXPECT_FALSE(QFile::exists(app + "/other.args"));
    EXPECT_FALSE(forms::IsLoaded<instavo::frmEmpty>());
    EXPECT_TRUE(Messages().isEmpty());
}

// The link of an installed product whose program is gone (deleted by hand,
// or taken by the removal of another version) or does not run says so in
// German, and starts nothing.
TEST_F(SetupStart, TheLinkOfAProgramThatDoesNotStartSaysWhy)
{
    // The folder exists and the package is registered, so the link itself is accepted. Only the
    // state of the program file decides which message appears.
    const QString app = programs + "/Tesmo/Album";
    QDir().mkpath(app);
    Register("3.0", app);
    // The two rows need different texts: a missing program advises a new installation, while a
    // file that is there but cannot be run is only reported as such. Both use the caption "Mein
    // Album", not the product name.
    const struct {
        const char* what;
        QByteArray program; // "" none
        QString says;
    } cases[] = {
        {"gone", {},
         "Mein Album kann nicht gestartet werden, da das Programm \"" + app +
             "/korvo\" nicht mehr vorhanden ist. Möglicherweise wurde es gelöscht oder verschoben. Bitte "
             "installieren Sie Mein Album erneut."},
        {"not a program", "kein Programm",
         "Mein Album konnte nicht gestartet werden: Das Programm \"" + app + "/korvo\" lässt sich nicht "
                                                                              "ausführen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The program of the previous row is removed first, so that the row without a program
        // really finds none, whatever the order of the rows.
        QFile::remove(app + "/korvo");
        if (!c.program.isEmpty())
            Write(app + "/korvo", c.program);
        const auto before = dialogs.Calls().size();
        dialogs.Answer(forms::vbOK);
        Start({"-o", app + "/korvo"});
        // One dialog is allowed, no more: a failed start must not be followed by a second, general
        // message.
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        EXPECT_EQ(dialogs.Calls().back().text, c.says);
        EXPECT_EQ(dialogs.Calls().back().title, "Tesmo Setup");
        EXPECT_EQ(dialogs.Calls().back().icon, forms::vbExclamation);
        EXPECT_FALSE(forms::IsLoaded<instavo::frmEmpty>());
    }
}

TEST_F(SetupStart, AnotherInstalledVersion)
{
    // Versions are compared part by part as numbers, so 1.10 is newer than 1.9 although it sorts
    // before it as text. With 1.0 and 3.0 installed and 2.0 current, the newer 3.0 is found in
    // either order. An equal version is no other version, and a current version that is no number,
    // "Entwurf", finds none.
    const struct {
        QStringList installed;
        QString current;
        QString other; // "" none
        bool newer;
    } cases[] = {
        {{"1.0"}, "2.0", "1.0", false},       {{"3.0"}, "2.0", "3.0", true},
        {{"1.0", "3.0"}, "2.0", "3.0", true}, {{"3.0", "1.0"}, "2.0", "3.0", true},
        {{"1.9"}, "1.10", "1.9", false},      {{"1.10"}, "1.9", "1.10", true},
        {{"1.0"}, "Entwurf", "", false},      {{"2.0"}, "2.0", "", false},
    };
    for (const auto& c : cases) {
        modSetup::ResetState();
        // Only the keys are cleared; the package folders of earlier rows stay on disk. The row
        // with 1.9 still expects 1.9 although the folder of 3.0 lies beside it, so the search must
        // follow the store.
        modRegTools::DeleteKeyTree(modInstall::PackagesKey, HKEY_LOCAL_MACHINE);
        // The path is set after the reset and before Register and the search, which both work with
        // the same setup folder.
        modSetup::SetupPath = setup;
        for (const QString& v : c.installed)
            Register(v, programs + "/Tesmo/Album" + v);
        modSetup::CurPackage = std::make_shared<CPackage>();
        // The name is in small letters while the store has "Album", so the search must ignore case
        // when it compares products.
        modSetup::CurPackage->Name = "album";
        modSetup::CurPackage->Version = c.current;
        modSetup::FindOtherVersion();
        // No other package gives an empty string, which matches the "none" rows without a special
        // case.
        const QString found = modSetup::OtherPackage ? modSetup::OtherPackage->Version : QString();
        EXPECT_EQ(found, c.other) << c.installed.join(',').toStdString();
        EXPECT_EQ(modSetup::OtherIsNewer, c.newer) << c.installed.join(',').toStdString();
        if (modSetup::OtherPackage) {
            // The found package must be fully loaded, with the folder from its status.ini, and not
            // just carry a version number.
            EXPECT_EQ(modSetup::OtherPackage->InstalledIn, programs + "/Tesmo/Album" + found);
        }
    }
}

// ------------------------------------------------------------ the end of the setup

class CancelSetupTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        modSetup::SetupPath = setup;
        modSetup::ProgramFilesPath = programs;
        modSetup::SetupTitle = "Tesmo Setup: Mein Album";
        app = programs + "/Tesmo/Album";
        // LoadPackage also makes the package the current one, which the table reads again at the
        // start of each row.
        auto p = LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")), app);
        QDir().mkpath(p->PackagePath);
        modRegTools::SaveString(modInstall::PackageRegistryKey(*p), "Product", "Album", HKEY_LOCAL_MACHINE);
        modSetup::RegistrationPending = true;
        // The package is really installed here, so the rows can judge a rollback by whether the
        // program file is still on disk.
        modInstall::InstallPackage(*p, false, false);
        // The frame window is opened because its unloading is the sign that the setup is over.
        forms::Instance<instavo::frmEmpty>();
        // CancelSetup ends the setup through this procedure, so without it the rows that expect an
        // end would have nothing to call.
        modSetup::CancelSetupProcedure = modSetup::EndSetup;
        // Another product stays installed, so no rollback removes the setup.
        modRegTools::SaveString(modInstall::PackagesKey + "\\Bild_1.0", "Product", "Bild",
                                HKEY_LOCAL_MACHINE);
    }

    // The installation folder of the test package; the presence of korvo in it tells whether a
    // rollback took the files back.
    QString app;
};

// Without changes, or once the setup is done, it ends without a question. Changes made before the
// installation started are taken back without asking. After that the user decides: Yes takes back,
// No keeps what was installed, Cancel goes on. If an older package is involved, a warning with Yes
// and No comes first, and its No also goes on.
TEST_F(CancelSetupTest, DecisionTable)
{
    const QString update =
        "Wenn Sie Setup jetzt abbrechen, können Sie auch die bisher installierte Version dieses "
        "Programms nicht mehr verwenden. Möchten Sie Setup wirklich abbrechen?";
    const QString removed =
        "Die bisherige Installation dieses Programms wurde bereits deinstalliert. Wenn Sie Setup "
        "jetzt abbrechen, können Sie auch die bisherige Version nicht mehr verwenden. Möchten "
        "Sie Setup wirklich abbrechen?";
    // The wording is taken from the program itself, so this table checks when the question is
    // asked and not how it reads. It is fetched once, before the rows change the state.
    const QString rollback = modSetup::CancelQuestion();
    const struct {
        const char* name;
        bool changesMade, setupDone, installStarted, newInstall;
        int toRemove; // 0 none, 1 an older package as update, 2 removed first
        // The answers are given in the order of the questions. "Update, take back" needs two: Yes
        // to the warning, then Yes to the rollback question.
        QList<int32_t> answers;
        QStringList questions;
        bool ends;    // the setup is over
        bool filesGo; // the installed files were taken back
    } cases[] = {
        {"nothing changed", false, false, true, true, 0, {}, {}, true, false},
        {"done", true, true, true, true, 0, {}, {}, true, false},
        {"before the licence", true, false, false, true, 0, {}, {}, true, true},
        {"asked, go on", true, false, true, true, 0, {forms::vbCancel}, {rollback}, false, false},
        {"asked, keep", true, false, true, true, 0, {forms::vbNo}, {rollback}, true, false},
        {"asked, take back", true, false, true, true, 0, {forms::vbYes}, {rollback}, true, true},
        {"update, go on", true, false, true, true, 1, {forms::vbNo}, {update}, false, false},
        {"update, take back",
         true,
         false,
         true,
         true,
         1,
         {forms::vbYes, forms::vbYes},
         {update, rollback},
         true,
         true},
        {"removed first, keep",
         true,
         false,
         true,
         true,
         2,
         {forms::vbYes, forms::vbNo},
         {removed, rollback},
         true,
         false},
        // A repair that is taken back keeps the installation that worked before.
        {"repair, take back", true, false, true, false, 0, {forms::vbYes}, {rollback}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The package is fetched anew in each row, because a rollback in the row before has
        // replaced it by a freshly loaded one.
        auto p = modSetup::CurPackage;
        modSetup::Cancelled = false;
        modSetup::ChangesMade = c.changesMade;
        modSetup::SetupDone = c.setupDone;
        modSetup::InstallStarted = c.installStarted;
        modSetup::NewInstall = c.newInstall;
        // The values 1 and 2 both set a package to remove; only 1 also counts as an update. This
        // difference selects between the two warnings.
        modSetup::IsUpdate = c.toRemove == 1;
        modSetup::PackageToRemove = c.toRemove ? std::make_shared<CPackage>() : nullptr;
        // A rollback deletes only files marked as installed now. The repair row clears the mark,
        // and so the program survives even though the user answers Yes.
        for (const auto& f : p->Files)
            f->InstalledNow = c.newInstall;
        const auto before = dialogs.Calls().size();
        for (int32_t answer : c.answers)
            dialogs.Answer(answer);

        modSetup::CancelSetup();

        QStringList asked;
        // Only the calls since this row began are collected, since the recorder keeps those of all
        // earlier rows.
        for (auto i = before; i < dialogs.Calls().size(); ++i) {
            asked.append(dialogs.Calls()[i].text);
            EXPECT_EQ(dialogs.Calls()[i].title, "Tesmo Setup: Mein Album");
            EXPECT_EQ(dialogs.Calls()[i].icon, forms::vbExclamation);
        }
        // Comparing the whole list also catches a missing question, an extra one or a wrong order.
        EXPECT_EQ(asked, c.questions);
        if (!c.questions.isEmpty()) {
            const auto& first = dialogs.Calls()[before];
            // The index counts from 0. With Yes, No and Cancel the default is 2, Cancel; with Yes
            // and No it is 1, No. In both cases pressing Return carries on with the setup and
            // loses nothing.
            EXPECT_EQ(first.defaultIndex, first.buttons == forms::vbYesNoCancel ? 2 : 1);
        }
        EXPECT_EQ(modSetup::Cancelled, c.ends);
        EXPECT_EQ(forms::IsLoaded<instavo::frmEmpty>(), !c.ends);
        // Rows that go on or keep the files must still find the program, so this one check covers
        // three outcomes.
        EXPECT_EQ(QFile::exists(app + "/korvo"), !c.filesGo);
        if (c.ends && !c.filesGo) {
            // A kept installation needs its status.ini, for the setup later reads the installation
            // folder from it.
            EXPECT_TRUE(QFile::exists(p->PackagePath + "/status.ini"));
        }

        // Each row starts again from the installed package.
        if (c.filesGo) {
            // The wish to delete the setup is cleared, so that a rollback in this row cannot
            // affect the next one.
            modSetup::DeleteSetup = false;
            p = LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")), app);
            QDir().mkpath(p->PackagePath);
            modInstall::InstallPackage(*p, false, false);
        }
        // A row that ended the setup has unloaded the frame, and the next row needs it loaded to
        // notice an end of its own.
        forms::Instance<instavo::frmEmpty>();
    }
}

// ------------------------------------------------------------ the installation folder

class CheckPathTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        modSetup::SetupPath = setup;
        modSetup::ProgramFilesPath = programs;
        modSetup::SetupTitle = "Tesmo Setup: Mein Album";
        modSetup::NewInstall = true;
        // The package is loaded without a folder and InstalledIn is cleared, so a folder found
        // there later can only come from the page.
        LoadPackage(QString::fromUtf8(Read(medium + "/setup.ini")), QString());
        modSetup::CurPackage->InstalledIn.clear();
        modSetup::CancelSetupProcedure = modSetup::EndSetup;
        // A plain file and an existing folder are prepared here for the rows that need a path
        // already in use.
        Write(Home() + "/eine Datei", "x");
        QDir().mkpath(Home() + "/Vorhanden");
    }

    // Types the path into the page and presses the install button; the
    // text box's text afterwards, and whether the licence page followed.
    std::pair<QString, bool> Try(const QString& path, bool fixed = false)
    {
        modSetup::FixedFolder = fixed;
        // The current page is cleared and any old licence page unloaded, so that a licence page
        // from an earlier call cannot pass for the result of this one.
        modSetup::CurPage = nullptr;
        forms::Unload<instavo::frmEULA>();
        auto& page = forms::Instance<instavo::frmPath>();
        modSetup::ShowPage(page);
        // A fixed folder cannot be typed into; it comes from the package.
        if (fixed)
            page.txtPath.SetText(path);
        else
            Type(page.txtPath, path);
        Click(page.Command1);
        // After a refusal the folder page is still the current one and the cast gives null, so
        // next is false. Only an accepted path leads to the licence page.
        const bool next = dynamic_cast<instavo::frmEULA*>(modSetup::CurPage) != nullptr;
        // Once the page has been left, the accepted path is read from the package; after a refusal
        // it is what the box still shows.
        const QString text = next ? modSetup::CurPackage->InstalledIn : page.txtPath.Text();
        forms::Unload(*modSetup::CurPage);
        return {text, next};
    }
};

TEST_F(CheckPathTest, FoldersRefusedTrimmedAndMade)
{
    const QString root =
        "Sie können das Programm nicht direkt in den Basisordner eines Laufwerks installieren. Das "
        "Programm muss in einen Unterordner installiert werden.";
    const QString home =
        "Sie können das Programm nicht direkt in Ihren persönlichen Ordner installieren. Das "
        "Programm muss in einen Unterordner installiert werden.";
    const QString partial =
        "Bitte geben Sie einen kompletten Pfad (beginnend mit \"/\") an, z.B. /opt/Ordner";
    const QString file =
        "Der angegebene Installationspfad ist der Pfad einer Datei. Bitte geben Sie einen anderen "
        "ein.";
    const QString exists =
        "Der angegebene Installationspfad existiert bereits. Darin enthaltene Dateien werden "
        "möglicherweise überschrieben. Sind Sie sicher, dass Sie diesen Pfad verwenden möchten?";
    // With the cause, as the system gives it.
    const QString cannot =
        "Der angegebene Installationspfad konnte nicht erstellt werden: Ein Teil des Pfades ist kein "
        "Ordner. (Fehler 20)\r\n\r\nBitte geben Sie einen anderen ein.";
    const QString h = Home();
    // Outer blanks and one slash at the end are removed before the checks. So "/Daten//" keeps one
    // slash, "/" becomes empty and "//" becomes "/", and the last two are still refused as the
    // root. A fixed folder that exists raises no question about overwriting, yet a file at that
    // path is refused there too.
    const struct {
        QString typed;
        bool fixed;
        int32_t answer; // 0: no question
        QString text;   // in the box afterwards
        QString message;
        bool next;
    } cases[] = {
        {"  " + h + "/Programme/Tesmo/  ", false, 0, h + "/Programme/Tesmo", "", true},
        {h + "/Daten//", false, 0, h + "/Daten/", "", true},
        {"/", false, 0, "", root, false},
        {"  /  ", false, 0, "", root, false},
        {"//", false, 0, "/", root, false},
        {"Programme", false, 0, "Programme", partial, false},
        {"Tesmo/Album", false, 0, "Tesmo/Album", partial, false},
        {h, false, 0, h, home, false},
        {h + "/", false, 0, h, home, false},
        {h + "/eine Datei", false, 0, h + "/eine Datei", file, false},
        {h + "/eine Datei", true, 0, h + "/eine Datei", file, false},
        {h + "/Vorhanden", false, forms::vbNo, h + "/Vorhanden", exists, false},
        {h + "/Vorhanden", false, forms::vbYes, h + "/Vorhanden", exists, true},
        {h + "/Vorhanden", true, 0, h + "/Vorhanden", "", true},
        {h + "/eine Datei/Album", false, 0, h + "/eine Datei/Album", cannot, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto before = dialogs.Calls().size();
        if (!c.message.isEmpty())
            dialogs.Answer(c.answer ? c.answer : forms::vbOK);
        const auto [text, next] = Try(c.typed, c.fixed);
        // A refused path must leave the user on the page and not end the setup.
        EXPECT_FALSE(modSetup::Cancelled);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(next, c.next);
        ASSERT_EQ(dialogs.Calls().size(), before + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.Calls().back().text, c.message);
            EXPECT_EQ(dialogs.Calls().back().title, "Tesmo Setup: Mein Album");
            EXPECT_EQ(dialogs.Calls().back().icon, forms::vbExclamation);
            // Return on the question keeps the folder's files.
            if (c.message == exists) {
                EXPECT_EQ(dialogs.Calls().back().defaultIndex, 1);
            }
        }
        if (next) {
            // The folder is made when the page is left, not when files are copied, so a path that
            // cannot be created is found in time to type another.
            EXPECT_TRUE(QFileInfo(text).isDir());
            EXPECT_EQ(modSetup::CurPackage->InstalledIn, text);
        }
    }
    // The folders made for the installation are the package's to take away.
    EXPECT_TRUE(modSetup::CurPackage->CreatedPaths.contains(h + "/Programme"));
    EXPECT_TRUE(modSetup::CurPackage->CreatedPaths.contains(h + "/Programme/Tesmo"));
}

// ------------------------------------------------------------ the side bar

TEST_F(SetupStart, SideBarPixels)
{
    modSetup::SetupPath = setup;
    auto& page = forms::Instance<instavo::frmStart>();
    instavo::ctlSideBar& bar = page.ctlSideBar1;
    // The points below are fixed for a bar of 65 by 313, so another size ends the test here
    // instead of giving misleading colours.
    ASSERT_EQ(bar.ScaleHeight(), 313);
    ASSERT_EQ(bar.ScaleWidth(), 65);
    const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_BTNFACE);
    const gdi::COLORREF edge = gdi::RGB(170, 168, 164); // face and shadow, half each
    const gdi::COLORREF white = gdi::RGB(255, 255, 255);
    // The frame draws its own line in the bar's edge colour, so both values must change together.
    EXPECT_EQ(forms::Instance<instavo::frmEmpty>().BarLineColor, int32_t(edge));

    // The rounded corner leaves the face outside, the field is dark red inside.
    EXPECT_EQ(bar.Point(0, 0), face);
    // The exact shade is left open; red only has to be more than twice the green.
    const gdi::COLORREF field = gdi::COLORREF(bar.Point(28, 2));
    EXPECT_GT(gdi::GetRValue(field), 2 * gdi::GetGValue(field));
    // The edge line on the right, the face beside the bar.
    EXPECT_EQ(bar.Point(56, 100), edge);
    EXPECT_EQ(bar.Point(56, 250), edge);
    EXPECT_EQ(bar.Point(60, 100), face);
    // White between the top and the bottom part, the emblem at 206 on a bar of 313.
    EXPECT_EQ(bar.Point(28, 190), white);
    // This is the last row above the emblem, which starts at 206. The next point, at 220, lies 14
    // rows inside it.
    EXPECT_EQ(bar.Point(28, 205), white);
    EXPECT_NE(bar.Point(28, 220), white);
    // The round mark of the bottom part, and the shadow line below the bar.
    const gdi::COLORREF mark = gdi::COLORREF(bar.Point(22, 313 - 48 + 28));
    EXPECT_GT(gdi::GetBValue(mark), gdi::GetRValue(mark));
    EXPECT_EQ(bar.Point(28, 312), edge);

    // A bar of 236 has no emblem; one of 237 has it at 168.
    bar.SetHeight(236);
    // The row is 168 + 14 = 182, the same 14 rows inside the emblem as above. One unit of height
    // decides whether it is drawn, and the bar must be redrawn on the change for Point to see it.
    EXPECT_EQ(bar.Point(28, 168 + 14), white);
    bar.SetHeight(237);
    EXPECT_NE(bar.Point(28, 168 + 14), white);

    page.Unload();
    // The frame was created only to read its line colour, so it has to be unloaded here along with
    // the page.
    forms::Unload<instavo::frmEmpty>();
}

} // namespace

namespace {

TEST_F(CheckPathTest, ChosenFolderGetsTheLastPartOfTheDefaultPath)
{
    modSetup::FixedFolder = false;
    auto& page = forms::Instance<instavo::frmPath>();
    modSetup::ShowPage(page);
    // The last part of this default, "Album", is what gets added to a chosen folder, so the checks
    // below depend on it.
    ASSERT_EQ(page.txtPath.Text(), programs + "/Tesmo/Album");
    // Also a folder that ends with that name gets it once more.
    const QString chosen[] = {Home() + "/Programme", Home() + "/Album"};
    for (const QString& folder : chosen) {
        // The folder dialog's answer is queued before the click that opens it.
        dialogs.AnswerFolder(folder);
        Click(page.cmdChoose);
        EXPECT_EQ(page.txtPath.Text(), folder + "/Album");
        EXPECT_EQ(dialogs.Calls().back().title, "Installationsordner auswählen");
    }
    dialogs.AnswerCancel();
    Click(page.cmdChoose);
    // Cancelling the dialog leaves the path of the last choice in the box, here the one with
    // "Album" twice.
    EXPECT_EQ(page.txtPath.Text(), Home() + "/Album/Album");
}

} // namespace

namespace {

// A folder in which no file can be written is refused on the folder page,
// before the installation begins, whether typed or fixed by an earlier
// installation; the rights bind here also for the superuser.
TEST_F(CheckPathTest, AFolderThatTakesNoFilesIsRefusedOnThePage)
{
    const QString unwritable =
        "In den angegebenen Installationspfad können keine Dateien geschrieben werden, da Ihnen die "
        "Berechtigung fehlt oder der Ordner schreibgeschützt ist. Bitte geben Sie einen anderen ein.";
    const QString cannot = "Der angegebene Installationspfad konnte nicht erstellt werden: Zugriff "
                           "verweigert. (Fehler 13)\r\n\r\nBitte geben Sie einen anderen ein.";
    const QString locked = Home() + "/Gesperrt";
    QDir().mkpath(locked);
    // Reading and entering stay allowed and only writing is taken away, so the folder can be found
    // but takes no files.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The object must live until the end of the test, because the rights bind only as long as it
    // exists.
    testsupport::PermissionsBind bind;
    // Where writing still succeeds, the rows below would fail for reasons of the system, so the
    // test is skipped.
    if (sys::FolderTakesFiles(locked))
        GTEST_SKIP() << "the rights of this user cannot be bound here";
    // The folder itself exists, so the attempt to write fails. For "/Album" below it the folder
    // cannot even be made, which gives error 13 and the other text.
    const struct {
        QString typed;
        bool fixed;
        QString message;
    } cases[] = {
        {locked, false, unwritable},
        {locked, true, unwritable},
        {locked + "/Album", false, cannot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.fixed ? " fixed" : ""));
        const auto before = dialogs.Calls().size();
        dialogs.Answer(forms::vbOK);
        const auto [text, next] = Try(c.typed, c.fixed);
        EXPECT_FALSE(next);
        EXPECT_EQ(text, c.typed);
        // One dialog means that the missing right is found before the question about an existing
        // folder, which would otherwise come as well.
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        EXPECT_EQ(dialogs.Calls().back().text, c.message);
        EXPECT_EQ(dialogs.Calls().back().icon, forms::vbExclamation);
    }
    // Hidden files are included, so a file made to try out the folder must not be left behind
    // either.
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
