/*
 * Builds the modal About box and fills it in two stages. The constructor fixes captions, positions
 * and click handlers; loading then draws the picture column and puts the version into its label.
 * The column drawing is a free function working only on the controls passed in, so another dialog
 * can use it too. A click on the link goes through the main window, whose web link method is also
 * defined here.
 */
#include "shell/frmAbout.h"

#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "shell/frmMain.h"
#include "gfx/modKorviWebLink.h"

void ShowProductPicture(forms::PictureBox& box, forms::Line& shadowLine, forms::Line& lightLine)
{
    box.SetBorderStyle(0);
    box.SetAutoRedraw(true);
    box.Move(0, 0, 80, box.Height());
    const auto picture = gdi::LoadArtwork(modKorvi::AppPath + QStringLiteral("product.kxg"));
    box.SetPicture(picture.get());
    // The picture's colour below its drawing fills the rest of the box.
    gdi::HDC dc = picture ? gdi::CreateBitmapDC(picture->Handle()) : nullptr;
    // Row 91 is the last of the 92 picture rows. Without a picture the DC is null and the read
    // gives CLR_INVALID, so the box keeps its back colour and is only cleared.
    const gdi::COLORREF below = gdi::GetPixel(dc, 0, 91);
    gdi::DeleteDC(dc);
    if (below != gdi::CLR_INVALID) {
        box.SetBackColor(below);
    } else {
        box.Cls();
    }
    // The box is 80 wide, covering x 0 to 79, so the lines stand just outside it at 80 and 81.
    const int w = box.Width();
    const int h = box.Height();
    shadowLine.SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    lightLine.SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
    shadowLine.SetPoints(w, 0, w, h + 5);
    lightLine.SetPoints(w + 1, 0, w + 1, h + 5);
}

frmAbout::frmAbout()
    : Picture1(this), Line1(this), Line2(this), Label1(this, QStringLiteral("Tesmo Korvi")),
      Label2(this, QStringLiteral("Version %")), Label3(this, QStringLiteral("Tesmo")),
      Label5(this, QStringLiteral("© 2026")),
      Label7(this,
             QStringLiteral("This software is based in part on the work of\nthe Independent JPEG Group.")),
      Label8(this, QStringLiteral("www.tesmo.example")),
      Label10(this, QStringLiteral("Programmed in Germany")), Command1(this, QStringLiteral("OK"))
{
    SetCaption(QStringLiteral("Info über Tesmo Korvi"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 440, 270);
    Picture1.Move(0, 0, 80, ScaleHeight());

    const int x = 100;
    Label1.Move(x, 18, 320, 30);
    Label1.SetFont(QStringLiteral("MS Sans Serif"), 18, true);
    Label2.Move(x, 52, 320, 18);
    Label3.Move(x, 80, 320, 18);
    Label5.Move(x, 98, 320, 18);
    Label7.Move(x, 128, 320, 34);
    Label7.SetWordWrap(true);
    Label8.Move(x, 172, 200, 18);
    Label8.SetForeColor(gdi::RGB(0, 0, 204));
    Label8.SetMousePointer(forms::vbHandPointer);
    Label8.SetToolTipText(frmMain::MakerWebAddress);
    Label10.Move(x, 200, 200, 18);
    Label10.SetForeColor(gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
    for (forms::Label* label : {&Label1, &Label2, &Label3, &Label5, &Label7, &Label8, &Label10})
        label->SetBackStyle(0);
    Command1.Move(340, 222, 80, 30);
    // Enter and Esc both press this button, so either key closes the box.
    Command1.SetDefault(true);
    Command1.SetCancel(true);

    Command1.Click = [this] { Command1_Click(); };
    Label8.Click = [this] { Label8_Click(); };
}

// The 2 is a minimum width: 3, 0, 7 gives "3.00.07", while a revision of 123 keeps its three
// digits.
QString frmAbout::VersionText(int32_t Major, int32_t Minor, int32_t Revision)
{
    return QStringLiteral("%1.%2.%3")
        .arg(Major)
        .arg(Minor, 2, 10, QLatin1Char('0'))
        .arg(Revision, 2, 10, QLatin1Char('0'));
}

void frmAbout::Form_Load()
{
    // The height must be set first, as ShowProductPicture keeps it and sets only the width.
    Picture1.Move(0, 0, 80, ScaleHeight());
    ShowProductPicture(Picture1, Line1, Line2);
    Label2.SetCaption(Label2.Caption().replace(u'%', VersionText(AppMajor, AppMinor, AppRevision)));
    // Drawn after the picture and back colour are set, so that they don't cover it. At x 20, 40
    // pixels wide, it is centred in the 80.
    modKorvi::DrawStripIcon(22, Picture1.hDC(), 20, ScaleHeight() - 40 - 20, 40, 255);
    Picture1.Refresh();
}

void frmAbout::Command1_Click()
{
    Unload();
}

void frmAbout::Label8_Click()
{
    forms::Instance<frmMain>().GoToWWW(frmMain::MakerWebAddress);
}

// The editor's web links open as every web link of the programs does.
void frmMain::GoToWWW(const QString& Page)
{
    modKorvi::OpenWebLink(Page, Widget());
}
