// The folder page: the installation folder is shown or chosen, checked and
// made, and the installation begins.
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviDialogs.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

namespace instavo {

// Settles the folder the package goes into before the licence page is shown. Form_Load fills
// txtPath according to FixedFolder and IsUpdate, which the earlier pages have set in modSetup, and
// cmdChoose_Click can replace it when the folder is free to choose. Command1_Click lets CheckPath
// tidy, test and if need be create the folder, and only then stores it in the package's
// InstalledIn and goes on to frmEULA.
frmPath::frmPath()
    : SetupPage(449, 337), lblTitle(this, QStringLiteral("Die Installation kann beginnen!")), lblText(this),
      Label1(this,
             QStringLiteral("Um das Programm und all seine Komponenten jetzt zu installieren, klicken Sie "
                            "bitte auf diese Schaltfläche:")),
      Command1(this), Frame1(this, QStringLiteral("Installationspfad")), txtPath(&Frame1),
      cmdChoose(&Frame1, QStringLiteral("Auswählen...")), Command5(this, QStringLiteral("Abbrechen"))
{
    PlaceLabel(lblTitle, 80, 16, 361, 17, true);
    PlaceLabel(lblText, 80, 40, 361, 57);
    PlaceLabel(Label1, 80, 128, 289, 65);
    PlaceChoice(Command1, 376, 112, IconInstall);
    Frame1.Move(72, 248, 369, 49);
    txtPath.Move(8, 19, 273, 19);
    PlaceButton(cmdChoose, 288, 16, 73, 25);
    PlaceButton(Command5, 368, 304, 73, 25);
    Command5.SetCancel(true);
    Command1.Click = [this] { Command1_Click(); };
    cmdChoose.Click = [this] { cmdChoose_Click(); };
    Command5.Click = [this] { Command5_Click(); };
}

void frmPath::Form_Load()
{
    using namespace modSetup;
    const QString p =
        QStringLiteral("Die Installation von ") + (CurPackage ? CurPackage->Caption : QString());
    // The update has to be tested before the plain fixed folder, because it sets FixedFolder as
    // well. Its folder comes from OtherPackage, the version already installed, and not from the
    // package about to be installed.
    if (FixedFolder && IsUpdate) {
        lblText.SetCaption(
            p + QStringLiteral(" kann nun beginnen. Unten sehen Sie den Pfad, in dem das Programm "
                               "installiert wird (der Pfad, in dem die bisherige Version installiert "
                               "ist)."));
        txtPath.SetText(OtherPackage ? OtherPackage->InstalledIn : QString());
    } else if (FixedFolder) {
        lblText.SetCaption(p + QStringLiteral(" kann nun beginnen."));
        txtPath.SetText(CurPackage ? CurPackage->InstalledIn : QString());
    } else {
        lblText.SetCaption(p +
                           QStringLiteral(" kann nun beginnen. Wenn Sie wünschen, können Sie unten den Pfad "
                                          "ändern, in dem das Programm installiert werden soll."));
        // With a default of /opt/Foo that already belongs to an installation and version 2.1, the
        // offer becomes "/opt/Foo 2.1". Without a package the box stays empty and the user has to
        // fill it.
        QString offered =
            CurPackage ? modInstall::ExpandPathPlaceholders(CurPackage->DefaultPath, CurPackage.get()) : QString();
        // Beside an installation that stays (another version installed in
        // parallel), never into its folder.
        if (!offered.isEmpty() && PackageOwningFolder(offered))
            offered += u' ' + CurPackage->Version;
        txtPath.SetText(offered);
    }
    // Locked and grey, but still read by Command1_Click: CheckPath tests a fixed folder too.
    if (FixedFolder) {
        txtPath.SetLocked(true);
        txtPath.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
        cmdChoose.SetEnabled(false);
    }
    Command1.SetFocus();
}

// The chosen folder is taken as the parent: the last part of the default path is added to it, so
// choosing /srv with a default ending in Foo gives /srv/Foo. A cancelled dialog returns an empty
// path and leaves the box as it was.
void frmPath::cmdChoose_Click()
{
    const QString folder =
        modKorvi::BrowseForFolder(Widget(), QStringLiteral("Installationsordner auswählen"));
    if (folder.isEmpty() || !modSetup::CurPackage)
        return;
    txtPath.SetText(modKorvi::CombinePath(folder, modKorvi::GetFilePart(modInstall::ExpandPathPlaceholders(
                                                      modSetup::CurPackage->DefaultPath, nullptr))));
}

// CheckPath comes first because it writes the tidied path back into txtPath, and that text is what
// InstalledIn receives. By then the folder exists, although the licence page is still to come.
void frmPath::Command1_Click()
{
    if (!CheckPath() || !modSetup::CurPackage)
        return;
    modSetup::CurPackage->InstalledIn = txtPath.Text();
    modSetup::ShowPage(forms::Instance<frmEULA>());
}

// A new installation has no page of an installed package to return to, so it is cancelled;
// otherwise the user gets back to the maintenance page.
void frmPath::Command5_Click()
{
    if (modSetup::NewInstall)
        modSetup::CancelSetup();
    else
        modSetup::ShowPage(forms::Instance<frmMaintenance>());
}

// Returns true only for an existing folder that takes files. The tests on the text run first and
// the folder is created last, so a path refused for its form leaves nothing on the disk. Each
// refusal has told the user its reason before false is returned.
bool frmPath::CheckPath()
{
    const QString title = modSetup::SetupTitle;
    // Returns false itself, so that a test can report and leave in one statement.
    auto refuse = [&](const QString& text) {
        forms::MsgBox(text, forms::vbExclamation, title);
        return false;
    };

    // Blanks around it and one separator at its end go.
    QString text = sys::TrimSpaces(txtPath.Text()).toString();
    // Noted before the separator is cut off: "/" becomes an empty text, which would otherwise get
    // the message about incomplete paths instead of the one about the root.
    const bool separatorOnly = text == u"/" || text == u"\\";
    if (text.endsWith(u'/') || text.endsWith(u'\\'))
        text.chop(1);
    // Trimmed again, as cutting the separator can bare a blank: "/opt/Foo /" becomes "/opt/Foo "
    // and then "/opt/Foo".
    text = sys::TrimSpaces(text).toString();
    txtPath.SetText(text);

    // A whole path below the root, and not the home folder itself.
    if (separatorOnly || (text.startsWith(u'/') && modKorvi::ComparablePath(text) == u"/"))
        return refuse(
            QStringLiteral("Sie können das Programm nicht direkt in den Basisordner eines Laufwerks "
                           "installieren. Das Programm muss in einen Unterordner installiert werden."));
    // An empty text ends here too, as it doesn't start with a slash.
    if (!text.startsWith(u'/'))
        return refuse(QStringLiteral("Bitte geben Sie einen kompletten Pfad (beginnend mit \"/\") an, z.B. "
                                     "/opt/Ordner"));
    const QString home = sys::HomeFolder();
    // Both sides are brought to their comparable form, so that another spelling of the home folder
    // is caught as well. An unknown home folder skips the test.
    if (!home.isEmpty() && modKorvi::ComparablePath(text) == modKorvi::ComparablePath(home))
        return refuse(
            QStringLiteral("Sie können das Programm nicht direkt in Ihren persönlichen Ordner "
                           "installieren. Das Programm muss in einen Unterordner installiert werden."));

    // Another installation's folder would give both one set of files, and
    // the removal of either would take the other's program with it.
    if (!modSetup::FixedFolder) {
        if (const auto owner = modSetup::PackageOwningFolder(text))
            return refuse(QStringLiteral("Im angegebenen Installationspfad ist bereits ") +
                          owner->CaptionWithVersion() +
                          QStringLiteral(" installiert. Eine weitere Installation darin würde dessen Dateien "
                                         "überschreiben. Bitte geben Sie einen anderen ein."));
    }

    // Also false in every case, so "FolderTakesFiles(text) || unwritable()" gives true for a
    // usable folder and otherwise shows the message and gives false.
    const auto unwritable = [&] {
        return refuse(QStringLiteral("In den angegebenen Installationspfad können keine Dateien geschrieben "
                                     "werden, da Ihnen die Berechtigung fehlt oder der Ordner schreibgeschützt "
                                     "ist. Bitte geben Sie einen anderen ein."));
    };

    // Something is there already.
    if (modKorvi::FileExists(text)) {
        // FileExists answers for folders as well, so a plain file has to be told apart here.
        if (!modKorvi::DirExists(text))
            return refuse(
                QStringLiteral("Der angegebene Installationspfad ist der Pfad einer Datei. Bitte geben Sie "
                               "einen anderen ein."));
        if (!sys::FolderTakesFiles(text))
            return unwritable();
        // A fixed folder is that of the present installation, so its existence is expected and
        // needs no question.
        if (modSetup::FixedFolder)
            return true;
        // "Nein" is the default: Return keeps the folder's files.
        return forms::MsgBox(
                   QStringLiteral("Der angegebene Installationspfad existiert bereits. Darin enthaltene "
                                  "Dateien werden möglicherweise überschrieben. Sind Sie sicher, dass Sie "
                                  "diesen Pfad verwenden möchten?"),
                   forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, title) != forms::vbNo;
    }

    // Made with every missing folder above it; the uninstall takes away
    // what it made when it is left empty.
    if (modSetup::CurPackage)
        modSetup::CurPackage->CreateFolder(text);
    else
        modTools::CreatePath(text);
    // The result is judged by whether the folder is there now, whichever of the two calls made it.
    if (modKorvi::DirExists(text))
        return sys::FolderTakesFiles(text) || unwritable();
    // The cause as the system gives it: no right, a full disk, a file in the way.
    const int error = sys::CreateFolders(text);
    // The second attempt is there for its error number. 0 means that the folder could be made
    // after all, so it only has to pass the write test.
    if (error == 0)
        return sys::FolderTakesFiles(text) || unwritable();
    return refuse(QStringLiteral("Der angegebene Installationspfad konnte nicht erstellt werden: ") +
                  sys::ErrorText(error) + QStringLiteral("\r\n\r\nBitte geben Sie einen anderen ein."));
}

} // namespace instavo
