// The licence page: the package's licence text, accepted or declined.
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/TextFile.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modSetup.h"

namespace instavo {

// No button is made the default here, so accepting takes a deliberate press on "Ja" or its letter.
frmEULA::frmEULA()
    : SetupPage(489, 401), Label1(this, QStringLiteral("Endbenutzer-Lizenzvertrag (EULA)")),
      lblChoose(this, QStringLiteral(
                          "Bitte lesen Sie diesen Vertrag, bevor Sie mit der Installation fortfahren. Sie "
                          "müssen dem Vertrag zustimmen, damit Sie das Programm installieren können.")),
      txtEULA(this, true),
      Label2(this, QStringLiteral("Stimmen Sie diesem Vertrag und allen darin genannten Bedingungen zu?")),
      cmdYes(this, QStringLiteral("Ja")), cmdNo(this, QStringLiteral("Nein"))
{
    PlaceLabel(Label1, 80, 16, 401, 17, true);
    PlaceLabel(lblChoose, 80, 40, 401, 33);
    txtEULA.Move(80, 72, 401, 265);
    // The licence can be scrolled and read but not edited.
    txtEULA.SetLocked(true);
    txtEULA.SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    PlaceLabel(Label2, 80, 344, 401, 17);
    PlaceButton(cmdYes, 312, 368, 81, 25);
    PlaceButton(cmdNo, 400, 368, 81, 25);
    // As the cancel button, "Nein" also answers Esc and, through SetupPage's close timer, the
    // close box: each of them declines the licence.
    cmdNo.SetCancel(true);
    cmdYes.Click = [this] { cmdYes_Click(); };
    cmdNo.Click = [this] { cmdNo_Click(); };
    // J and N answer the question as its buttons do, also in the licence.
    KeyPreview = true;
}

// The letters call the same handlers as the buttons, so a change to either answer needs making in
// one place.
void frmEULA::Form_KeyPress(int& KeyAscii)
{
    forms::AnswerByLetter(
        KeyAscii, [this] { cmdYes_Click(); }, [this] { cmdNo_Click(); });
}

void frmEULA::Form_Load()
{
    // The fallback text goes in first and is replaced just when the licence has been read. With no
    // current package or a failed read, it stays and tells the user where to get the licence.
    txtEULA.SetText(
        QStringLiteral("Der EULA konnte nicht geladen werden. Bitte suchen Sie die Datei \"EULA.txt\" "
                       "unter den Installationsdateien und lesen Sie sie. Wenn Sie sie nicht finden, "
                       "fordern Sie den EULA bitte auf unserer Homepage ") +
        MakerWebAddress +
        QStringLiteral(" an. Sie dürfen das Produkt nur installieren, wenn Sie bestätigen, ihn gelesen "
                       "zu haben und ihm zustimmen."));
    QStringList lines;
    // CurPackage is tested first because the path on the right side of the condition dereferences
    // it.
    if (modSetup::CurPackage &&
        sys::ReadTextLines(
            modKorvi::CombinePath(modSetup::CurPackage->PackagePath, QStringLiteral("eula.txt")), &lines))
        txtEULA.SetText(lines.join(QStringLiteral("\r\n")));
    // The focus starts on "Nein", so pressing the focused button straight away declines.
    cmdNo.SetFocus();
}

void frmEULA::cmdYes_Click()
{
    modSetup::StartInstallation();
}

void frmEULA::cmdNo_Click()
{
    modSetup::CancelSetup();
}

} // namespace instavo
