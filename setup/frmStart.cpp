// The welcome page of an installation from the medium.
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modSetup.h"

namespace instavo {

// Greets the user and, when another version of the product is installed, asks what is to become of
// it. The first page branches on OtherPackage: without one it leads straight to frmPath, with one
// to frmOtherInstalled. There each choice leads to frmPath as well, and the difference lies in
// PackageToRemove, IsUpdate and FixedFolder, which must be set before that page is shown because
// its Form_Load reads the two flags.
frmStart::frmStart()
    : SetupPage(417, 329), Label1(this, QStringLiteral("Herzlich willkommen bei Tesmo Setup!")),
      lblWelcome(this), lblWelcome2(this),
      Label2(this, QStringLiteral(
                       "Sie können die Installation jederzeit abbrechen, indem Sie auf die Schaltfläche "
                       "\"Abbrechen\" klicken. Sie werden dann gefragt, ob Sie die Installation komplett "
                       "rückgängig machen oder später fortsetzen möchten.")),
      lblContinue(this), cmdNext(this, QStringLiteral("Weiter >")),
      cmdCancel(this, QStringLiteral("Abbrechen"))
{
    PlaceLabel(Label1, 80, 16, 321, 17, true);
    PlaceLabel(lblWelcome, 80, 40, 321, 73);
    PlaceLabel(lblWelcome2, 80, 112, 321, 49);
    PlaceLabel(Label2, 80, 160, 321, 73);
    PlaceLabel(lblContinue, 80, 232, 321, 49);
    PlaceButton(cmdNext, 240, 296, 81, 25);
    PlaceButton(cmdCancel, 328, 296, 81, 25);
    cmdNext.SetDefault(true);
    cmdCancel.SetCancel(true);
    AddSeparator(288);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmStart::Form_Load()
{
    AlignLines();
    // An empty name stands in when no package is set, so the texts below can be built without
    // further tests.
    const QString c = modSetup::CurPackage ? modSetup::CurPackage->Caption : QString();
    lblWelcome.SetCaption(
        QStringLiteral("Zunächst möchten wir uns dafür bedanken, dass Sie sich für ") + c +
        QStringLiteral(" entschieden haben. Wir hoffen und sind davon überzeugt, dass Sie viel "
                       "Freude an diesem Produkt aus unserem Hause haben werden."));
    lblWelcome2.SetCaption(
        QStringLiteral("Dieser Installationsassistent wird Sie Schritt für Schritt bei der "
                       "Installation von ") +
        c + QStringLiteral(" unterstützen."));
    lblContinue.SetCaption(QStringLiteral("Klicken Sie nun bitte auf die Schaltfläche \"Weiter\", um mit der "
                                          "Installation von ") +
                           c + QStringLiteral(" zu beginnen."));
    cmdNext.SetFocus();
}

void frmStart::cmdNext_Click()
{
    if (!modSetup::OtherPackage)
        modSetup::ShowPage(forms::Instance<frmPath>());
    else
        modSetup::ShowPage(forms::Instance<frmOtherInstalled>());
}

void frmStart::cmdCancel_Click()
{
    modSetup::CancelSetup();
}

// ------------------------------------------------------------ another version

frmOtherInstalled::frmOtherInstalled()
    : SetupPage(417, 337), lblTitle(this), lblText(this),
      Label2(this, QStringLiteral("Die ältere Version auf die neue Version updaten (empfohlen).")),
      Label3(this,
             QStringLiteral("Die bisherige Version deinstallieren und dann diese Version installieren (Ihre "
                            "Einstellungen gehen dabei verloren)")),
      Label4(this, QStringLiteral("Die bisherige Version installiert lassen und diese Version parallel dazu "
                                  "installieren (nicht empfohlen - kann unvorhersehbare Folgen haben!)")),
      Command1(this), Command2(this), Command3(this), Command5(this, QStringLiteral("Abbrechen"))
{
    // Each choice is a row of a label and a button, with the buttons 64 apart (96, 160, 224). Rows
    // are not moved when the first one is hidden for a newer version; its place stays blank.
    PlaceLabel(lblTitle, 80, 16, 321, 17, true);
    PlaceLabel(lblText, 80, 40, 321, 57);
    PlaceLabel(Label2, 80, 112, 257, 33);
    PlaceChoice(Command1, 344, 96, IconUpdate);
    PlaceLabel(Label3, 80, 168, 257, 41);
    PlaceChoice(Command2, 344, 160, IconFresh);
    PlaceLabel(Label4, 80, 232, 257, 41);
    PlaceChoice(Command3, 344, 224, IconParallel);
    PlaceButton(Command5, 336, 304, 73, 25);
    Command5.SetCancel(true);
    AddSeparator(296);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command5.Click = [this] { Command5_Click(); };
}

// The texts and the choices offered depend on OtherIsNewer, so it has to be settled before the
// page is loaded. The focus goes to the first choice still visible: Command1 for an older version,
// Command2 for a newer one.
void frmOtherInstalled::Form_Load()
{
    AlignLines();
    const QString n = modSetup::CurPackage ? modSetup::CurPackage->Name : QString();
    if (!modSetup::OtherIsNewer) {
        lblTitle.SetCaption(QStringLiteral("Ältere Version bereits installiert"));
        lblText.SetCaption(QStringLiteral("Es ist bereits eine ältere Version von ") + n +
                           QStringLiteral(" auf Ihrem Computer installiert. Wie möchten Sie vorgehen?"));
    } else {
        lblTitle.SetCaption(QStringLiteral("Neuere Version bereits installiert"));
        lblText.SetCaption(QStringLiteral("Es ist bereits eine neuere Version von ") + n +
                           QStringLiteral(" auf Ihrem Computer installiert. Wie möchten Sie vorgehen?"));
        // A newer version is never updated to this one.
        Label2.SetVisible(false);
        // Hiding the button together with its label also takes the update away from the keyboard,
        // and the focus below is decided by this.
        Command1.SetVisible(false);
    }
    (Command1.Visible() ? Command1 : Command2).SetFocus();
}

// The update replaces the old version in its own folder. IsUpdate and FixedFolder together make
// frmPath show the InstalledIn of OtherPackage and lock it; with FixedFolder alone it would show
// that of CurPackage.
void frmOtherInstalled::Command1_Click()
{
    modSetup::PackageToRemove = modSetup::OtherPackage;
    modSetup::IsUpdate = true;
    modSetup::FixedFolder = true;
    modSetup::ShowPage(forms::Instance<frmPath>());
}

// The old version is marked for removal as in the update, but with both flags false this counts as
// a fresh installation: frmPath offers the default path and lets the user change it.
void frmOtherInstalled::Command2_Click()
{
    modSetup::PackageToRemove = modSetup::OtherPackage;
    modSetup::IsUpdate = false;
    modSetup::FixedFolder = false;
    modSetup::ShowPage(forms::Instance<frmPath>());
}

// Marks nothing for removal and leaves the flags as they are. While FixedFolder is false, frmPath
// adds the version to the offered folder if an installation already owns it, and CheckPath refuses
// an owned folder typed by hand, so the two versions don't share their files.
void frmOtherInstalled::Command3_Click()
{
    modSetup::ShowPage(forms::Instance<frmPath>());
}

void frmOtherInstalled::Command5_Click()
{
    modSetup::CancelSetup();
}

} // namespace instavo
