/*
 * Asks for the medium with the album's photos and reports the answer in two flags. Init fills in
 * the drive and description and clears the flags, then the button handlers set at most one of them
 * and unload the form.
 */
#include "editing/frmCD.h"

#include "core/GetIconModule.h"
#include "core/modKorviGlobals.h"
#include "gfx/IconCollection.h"

frmCD::frmCD()
    : Image1(this), Label1(this, QStringLiteral("Die Photos dieses Albums befinden sich auf einem Wechselmedium")),
      Label2(this), Label3(this, QStringLiteral("Bitte stellen Sie sicher, dass es eingelegt/angeschlossen ist.")),
      ctlButton1(this, QStringLiteral("ctlButton1")), cmdCancel(this, QStringLiteral("cmdCancel")),
      cmdOK(this, QStringLiteral("cmdOK"))
{
    SetCaption(QStringLiteral("Photos auf Wechselmedium"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 470, 170);
    Image1.Move(14, 16, 32, 32);
    Label1.Move(60, 16, 396, 20);
    Label2.Move(60, 40, 396, 20);
    Label2.SetFontBold(true);
    Label3.Move(60, 66, 396, 20);
    ctlButton1.SetCaption(QStringLiteral("Photos suchen..."));
    cmdCancel.SetCaption(QStringLiteral("Abbrechen"));
    cmdOK.SetCaption(QStringLiteral("OK"));
    ctlButton1.Move(60, 120, 140, 30);
    cmdOK.Move(262, 120, 92, 30);
    cmdCancel.Move(364, 120, 92, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    ctlButton1.Click = [this] { ctlButton1_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmCD::Init(const QString& Drive, const QString& Description)
{
    const QString where = QStringLiteral("in Laufwerk ") + Drive;
    if (!Description.isEmpty()) {
        // The colon is appended to the present caption, so Init is meant to run once per form.
        Label1.SetCaption(Label1.Caption() + QLatin1Char(':'));
        // Description Urlaub and drive /media/USB give "Urlaub (in Laufwerk /media/USB)".
        Label2.SetCaption(Description + QStringLiteral(" (") + where + QLatin1Char(')'));
    } else {
        Label2.SetCaption(where);
    }
    // Without a cache or an icon for the drive the picture is left as it is.
    if (modKorvi::LargeIconCache)
        if (GetIconModule::HICON icon = modKorvi::LargeIconCache->GetIcon(Drive))
            Image1.SetPicture(GetIconModule::IconImage(icon));
    Out_OK = false;
    Out_Search = false;
}

void frmCD::cmdOK_Click()
{
    Out_OK = true;
    Unload();
}

void frmCD::ctlButton1_Click()
{
    Out_Search = true;
    Out_OK = false;
    Unload();
}

void frmCD::cmdCancel_Click()
{
    // Both flags stay false from Init, which marks the cancel.
    Unload();
}
