// The progress page: the installation runs while it is on screen.
#include "platform/forms/Screen.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

#include <algorithm>

namespace instavo {

namespace {

// The bar below the text, inside its frame.
constexpr int BarLeft = 81, BarTop = 129, BarWidth = 343, BarHeight = 15;

} // namespace

// Runs the whole installation from a single timer tick, so that the page is loaded before the long
// work begins. Form_Load sets the texts, empties the bar and starts tmrStart; its handler calls
// InstallPackage and, unless setup was cancelled, moves on to frmLinks or frmFinished.
// ShowProgress turns a file count into the bar's width and the line of text above it.
frmInstalling::frmInstalling()
    : SetupPage(433, 289), lblTitle(this, QStringLiteral("Installation läuft")), lblText(this),
      lblProgress(this), shpBar(this), shpDone(this), tmrStart(this, 50, false)
{
    PlaceLabel(lblTitle, 80, 16, 345, 17, true);
    PlaceLabel(lblText, 80, 40, 345, 57);
    PlaceLabel(lblProgress, 80, 104, 345, 17);
    shpBar.Move(BarLeft - 1, BarTop - 1, BarWidth + 2, BarHeight + 2);
    shpBar.SetBorderColor(0x808080);
    shpBar.SetFillStyle(forms::vbFSTransparent);
    shpDone.Move(BarLeft, BarTop, 0, BarHeight);
    shpDone.SetBorderStyle(forms::vbBSTransparent);
    shpDone.SetFillColor(0x800000);
    shpDone.SetFillStyle(forms::vbFSSolid);
    tmrStart.OnTimer = [this] { tmrStart_Timer(); };
}

void frmInstalling::Form_Load()
{
    lblText.SetCaption(QStringLiteral("Die Dateien werden Installiert, bitte warten Sie..."));
    ShowProgress(0, 0, QString());
    tmrStart.SetEnabled(true);
    forms::Screen.SetMousePointer(forms::vbHourglass);
}

void frmInstalling::tmrStart_Timer()
{
    // Stopped before the work starts, so that no later tick can begin a second installation.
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

void frmInstalling::ShowProgress(int done, int total, const QString& name)
{
    // Multiplied before dividing, since done / total alone would round down to 0: 3 of 8 files
    // give 343 * 3 / 8 = 128. A total of 0 gives an empty bar instead of a division by zero, and
    // the clamp keeps the bar inside its frame.
    const int width = total > 0 ? BarWidth * std::clamp(done, 0, total) / total : 0;
    shpDone.Move(BarLeft, BarTop, width, BarHeight);
    shpDone.SetVisible(width > 0);
    // A name stands for the file under way, so done = 2 of 8 is shown as file 3.
    if (total <= 0)
        lblProgress.SetCaption(QString());
    else if (name.isEmpty())
        lblProgress.SetCaption(QStringLiteral("%1 von %2 Dateien installiert").arg(done).arg(total));
    else
        lblProgress.SetCaption(QStringLiteral("Datei %1 von %2: %3").arg(done + 1).arg(total).arg(name));
}

} // namespace instavo
