// The maintenance page of an installed package and the message shown while
// a package is removed.
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

#include <cmath>

namespace instavo {

// Lets the user extend, repair, reinstall or remove an installed package, and shows a message
// window for the removal. Form_Load first decides whether the package's source folder can still be
// reached; if not, it disables everything but the uninstall and rearranges the page. The first
// three choices only set PackageToRemove, Repair and FixedFolder in modSetup and hand over to
// frmPath or frmEULA, which lead on to the work. The uninstall is carried out directly from its
// click handler and ends on frmFinished or in CancelSetup.
frmMaintenance::frmMaintenance()
    : SetupPage(417, 385), Label1(this, QStringLiteral("Wartung/Deinstallation")), lblChoose(this),
      Label2(this,
             QStringLiteral("Neue Komponenten installieren bzw. die Installation fortsetzen, wenn sie zuvor "
                            "abgebrochen wurde.")),
      Label3(this, QStringLiteral(
                       "Die vorhandene Installation reparieren, d.h. alle bisher vorhandenen Komponenten "
                       "erneut installieren (Ihre Einstellungen bleiben erhalten)")),
      Label4(this, QStringLiteral("Das Programm neu installieren (Ihre Einstellungen gehen dabei verloren)")),
      Label5(this, QStringLiteral(
                       "Das Programm komplett deinstallieren und alle installierten Dateien des Programms "
                       "von der Festplatte entfernen")),
      Command1(this), Command2(this), Command3(this), Command4(this), Frame1(this), lblMore(&Frame1),
      Command5(this, QStringLiteral("Abbrechen"))
{
    PlaceLabel(Label1, 80, 16, 321, 17, true);
    PlaceLabel(lblChoose, 80, 40, 321, 33);
    PlaceLabel(Label2, 80, 96, 257, 33);
    PlaceChoice(Command1, 344, 80, IconComponents);
    PlaceLabel(Label3, 80, 152, 257, 41);
    PlaceChoice(Command2, 344, 144, IconRepair);
    PlaceLabel(Label4, 80, 224, 257, 33);
    PlaceChoice(Command3, 344, 208, IconReinstall);
    PlaceLabel(Label5, 80, 280, 257, 41);
    PlaceChoice(Command4, 344, 272, IconUninstall);
    // Lies on the same strip as Command4 and Label5 (top 272), so it stays hidden until Form_Load
    // has moved those two up.
    Frame1.Move(80, 272, 321, 57);
    Frame1.SetBorderStyle(0);
    Frame1.SetVisible(false);
    PlaceLabel(lblMore, 0, 0, 321, 57);
    PlaceButton(Command5, 336, 352, 73, 25);
    Command5.SetCancel(true);
    AddSeparator(344);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
}

void frmMaintenance::Form_Load()
{
    AlignLines();
    const auto& package = modSetup::CurPackage;
    lblChoose.SetCaption(
        QStringLiteral("Bitte wählen Sie aus, was Sie mit Ihrer derzeitigen Installation von ") +
        (package ? modSetup::CaptionAmongVersions(*package) : QString()) + QStringLiteral(" tun möchten."));
    const QString source = package ? package->SourcePath : QString();
    // With the source at hand the layout of the constructor stands and all four choices stay open.
    // An empty path is ruled out first and counts as no source.
    if (!source.isEmpty() && modKorvi::DirExists(source)) {
        Command1.SetFocus();
        return;
    }

    // Without the medium only the uninstall remains.
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&Command1, &Command2, &Command3, &Label2, &Label3, &Label4})
        control->SetEnabled(false);
    // The last two rows move onto the first two: Command3 goes from 208 to 80 and Command4 from
    // 272 to 144, their labels likewise. This clears the strip at 272 for Frame1. Command3 moves
    // along but stays disabled.
    Command3.SetTop(Command1.Top());
    Label4.SetTop(Label2.Top());
    Command4.SetTop(Command2.Top());
    Label5.SetTop(Label3.Top());
    // Drawn above the choices they cover.
    for (forms::Label* label : {&Label4, &Label5}) {
        // Opaque in the page's own colour, as the texts of Label2 and Label3 lie at the same place
        // and would show through.
        label->SetBackColor(BackColor());
        label->SetBackStyle(1);
    }
    // Order 0 is the front. Without it the moved controls could lie behind the ones whose places
    // they take.
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&Command3, &Label4, &Command4, &Label5})
        control->ZOrder(0);
    Frame1.SetVisible(true);
    // A source under a temporary folder suggests a downloaded setup, so the user is sent to the
    // homepage; any other path, an empty one too, gets the text about the CD.
    const QString lower = source.toLower();
    if (lower.contains(u"tmp") || lower.contains(u"temp"))
        lblMore.SetCaption(QStringLiteral("Um das Programm neu zu installieren, laden Sie bitte das "
                                          "Installationsprogramm erneut von unserer Homepage ") +
                           MakerWebAddress + QStringLiteral(" herunter und führen Sie es aus."));
    else
        lblMore.SetCaption(
            QStringLiteral("Für mehr Optionen legen Sie bitte die CD ein, auf der Sie das Programm "
                           "erhalten haben, und starten Sie Setup erneut."));
    Command4.SetFocus();
}

// Adds to what is there: nothing is marked for removal, and FixedFolder makes frmPath show the
// package's InstalledIn without letting it be changed.
void frmMaintenance::Command1_Click()
{
    modSetup::PackageToRemove.reset();
    modSetup::Repair = false;
    modSetup::FixedFolder = true;
    modSetup::ShowPage(forms::Instance<frmPath>());
}

// Goes straight to frmEULA. The folder page is left out because a repair keeps the InstalledIn the
// package already has. Repair is handed to InstallPackage later by frmInstalling.
void frmMaintenance::Command2_Click()
{
    modSetup::PackageToRemove.reset();
    modSetup::Repair = true;
    modSetup::ShowPage(forms::Instance<frmEULA>());
}

// The package to remove and the one to install are the same here. The folder is kept as in
// Command1_Click; what differs is that PackageToRemove is set.
void frmMaintenance::Command3_Click()
{
    modSetup::PackageToRemove = modSetup::CurPackage;
    modSetup::Repair = false;
    modSetup::FixedFolder = true;
    modSetup::ShowPage(forms::Instance<frmPath>());
}

void frmMaintenance::Command4_Click()
{
    const QString crLf = QStringLiteral("\r\n");
    // The settings stay with another installed version of the product, which
    // the uninstall leaves them to (the newest).
    QString kept;
    // Without another version the text stays empty and the question says only that the settings
    // are lost. Otherwise the first entry of the list is named as the version that keeps them.
    if (modSetup::CurPackage) {
        const auto others = modSetup::OtherVersions(*modSetup::CurPackage);
        if (!others.empty())
            kept = QStringLiteral(" Solange ") + others.front()->CaptionWithVersion() +
                   QStringLiteral(" installiert ist, bleiben sie für diese Version erhalten.");
    }
    // The second button, "Nein", is the default, so pressing Return does not uninstall. Any answer
    // but "Ja" ends here with nothing changed.
    if (forms::MsgBox(
            QStringLiteral("Sind Sie sicher, dass Sie das Programm deinstallieren möchten? Dieser Vorgang "
                           "kann nicht rückgängig gemacht werden. Wenn Sie das Programm wieder verwenden "
                           "möchten, müssen Sie es erneut installieren. Ihre Einstellungen gehen dabei "
                           "jedoch verloren.") +
                kept + crLf + crLf + QStringLiteral("Möchten Sie das Programm dennoch deinstallieren?"),
            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2,
            modSetup::SetupTitle) != forms::vbYes)
        return;
    if (!modSetup::CurPackage)
        return;
    const bool gone = modInstall::UninstallPackage(*modSetup::CurPackage, nullptr, false, false);
    // Set before the result is looked at, so it also holds when the removal was incomplete and
    // CancelSetup is called below.
    modSetup::SetupDone = true;
    // A removal that left the product is never called complete.
    if (!gone) {
        forms::MsgBox(modSetup::CurPackage->Caption +
                          QStringLiteral(" konnte nicht vollständig deinstalliert werden: Dateien des Programms "
                                         "oder die Angaben von Setup dazu konnten nicht gelöscht werden. Die "
                                         "Deinstallation ist nicht abgeschlossen; starten Sie Setup bitte "
                                         "erneut, gegebenenfalls als Administrator."),
                      forms::vbExclamation, modSetup::SetupTitle);
        modSetup::CancelSetup();
        return;
    }
    auto& finished = forms::Instance<frmFinished>();
    // True selects the removal's form of the last page; the pages that end an installation pass
    // false.
    finished.Init(true);
    modSetup::ShowPage(finished);
}

void frmMaintenance::Command5_Click()
{
    modSetup::CancelSetup();
}

// ------------------------------------------------------------ uninstall message

frmUninstall::frmUninstall() : lblPlease(this)
{
    SetCaption(QStringLiteral("Tesmo Setup"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 393, 73);
    lblPlease.Move(7, 24, 379, 17);
    lblPlease.SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    lblPlease.SetAlignment(forms::vbCenter);
    lblPlease.SetWordWrap(true);
    lblPlease.SetAutoSize(true);
    lblPlease.SetBackStyle(0);
}

// Refuses only a close from the window's own menu or close button, so the user can't dismiss the
// message during the removal. An unload by the program still goes through.
void frmUninstall::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu)
        Cancel = 1;
}

// Chooses the text by IsUpdate: during an update only the old version's files go, so the product
// is not said to be uninstalled and Prod is not used.
void frmUninstall::Init(const QString& Prod)
{
    if (modSetup::IsUpdate)
        lblPlease.SetCaption(
            QStringLiteral("Nicht mehr benötigte Dateien der alten Version werden entfernt..."));
    else
        lblPlease.SetCaption(QStringLiteral("Bitte warten Sie, während ") + Prod +
                             QStringLiteral(" deinstalliert wird..."));
    // Centres the label vertically. It has to come after the caption, since the label sizes itself
    // to its text. An inner height of 48 and a label of 17 leave 31, half of that is 15.5, and the
    // top becomes 15.
    lblPlease.SetTop(int(std::trunc(std::nearbyint(double(ScaleHeight() - lblPlease.Height())) / 2)));
}

} // namespace instavo
