// The progress page: the installation runs while it is on screen.
#include "platform/forms/Screen.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

namespace instavo {

frmInstalling::frmInstalling()
    : SetupPage(433, 289), lblTitle(this, QStringLiteral("Installation läuft")), lblText(this),
      tmrStart(this, 50, false)
{
    PlaceLabel(lblTitle, 80, 16, 345, 17, true);
    PlaceLabel(lblText, 80, 40, 345, 57);
    tmrStart.OnTimer = [this] { tmrStart_Timer(); };
}

void frmInstalling::Form_Load()
{
    lblText.SetCaption(QStringLiteral("Die Dateien werden Installiert, bitte warten Sie..."));
    tmrStart.SetEnabled(true);
    forms::Screen.SetMousePointer(forms::vbHourglass);
}

void frmInstalling::tmrStart_Timer()
{
    tmrStart.SetEnabled(false);
    if (!modSetup::CurPackage)
        return;
    modInstall::InstallPackage(*modSetup::CurPackage, modSetup::Repair, false);
    forms::Screen.SetMousePointer(forms::vbDefault);
    if (modSetup::Cancelled)
        return;
    modSetup::SetupDone = true;
    if (modSetup::CurPackage->EXEFile.isEmpty()) {
        auto& finished = forms::Instance<frmFinished>();
        finished.Init(false);
        modSetup::ShowPage(finished);
    } else {
        modSetup::ShowPage(forms::Instance<frmLinks>());
    }
}

} // namespace instavo
