#include "editing/frmAlbSett.h"
#include "shell/modKorviHelp.h"

frmAlbSett::frmAlbSett()
    : lblInfo(this, QStringLiteral("Einstellungen des Albums")), cmdOK(this, QStringLiteral("OK")),
      cmdCancel(this, QStringLiteral("Abbrechen"))
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Albumeinstellungen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 360, 130);
    lblInfo.Move(12, 12, 330, 20);
    cmdOK.Move(152, 70, 90, 26);
    cmdCancel.Move(252, 70, 90, 26);
    cmdOK.SetDefault(true);
    SetCancelControl(&cmdCancel);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmAlbSett::cmdOK_Click()
{
    DlgBack_OKClicked = true;
    Unload();
}

void frmAlbSett::cmdCancel_Click()
{
    Unload();
}

void frmAlbSett::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_albsettings"));
}
