#include "editing/frmCD.h"

frmCD::frmCD()
    : lblPrompt(this, QStringLiteral("Bitte legen Sie das Medium mit den Photos des Albums ein:")),
      lblMedium(this), lblDrive(this), cmdOK(this, QStringLiteral("OK")),
      cmdSearch(this, QStringLiteral("Photos suchen...")), cmdCancel(this, QStringLiteral("Abbrechen"))
{
    SetCaption(QStringLiteral("Medium einlegen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 420, 160);
    lblPrompt.Move(12, 12, 396, 20);
    lblMedium.Move(12, 40, 396, 20);
    lblMedium.SetFontBold(true);
    lblDrive.Move(12, 62, 396, 20);
    cmdOK.Move(22, 100, 120, 26);
    cmdSearch.Move(152, 100, 120, 26);
    cmdCancel.Move(282, 100, 120, 26);
    cmdOK.SetDefault(true);
    SetCancelControl(&cmdCancel);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmCD::Init(const QString& DriveRoot, const QString& VolumeName)
{
    Drive = DriveRoot;
    DlgBack_Inserted = false;
    DlgBack_Search = false;
    lblMedium.SetCaption(VolumeName.isEmpty() ? QStringLiteral("Wechselmedium") : VolumeName);
    lblDrive.SetCaption(QStringLiteral("(in Laufwerk %1)").arg(DriveRoot));
}

void frmCD::cmdOK_Click()
{
    DlgBack_Inserted = true;
    DlgBack_Search = false;
    Hide();
}

void frmCD::cmdSearch_Click()
{
    DlgBack_Inserted = false;
    DlgBack_Search = true;
    Hide();
}

void frmCD::cmdCancel_Click()
{
    DlgBack_Inserted = false;
    DlgBack_Search = false;
    Hide();
}
