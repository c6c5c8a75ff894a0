/*
 * Lets the user turn a small preview by quarter turns or a half turn and keeps the sum for the
 * caller. Init or InitMulti fills the preview and sets the sum to zero; each turn button then
 * updates the sum first and runs AnimateTurn on what the preview shows at that moment, so picture
 * and angle advance together. OK and Cancel differ only in the flag they leave behind before the
 * window unloads. The preview's own bitmap is the working state: the next turn starts from its
 * pixels, not from the photo.
 */
#include "photoedit/frmTurn.h"
#include "shell/modKorviHelp.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "photoedit/EditorWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"

namespace {

// The 2 pixels left over on each side are the border. AnimateTurn uses 45, half of this value, as
// its centre, so the two must change together.
constexpr int kPreview = 90; // the picture inside the 94 x 94 preview box
constexpr int kInnerWidth = 440;
constexpr int kInnerHeight = 248;

} // namespace

frmTurn::frmTurn()
    : Picture1(this), Label1(this), Label2(this), Label3(this), Command3(this, QStringLiteral("Command3")),
      Command4(this, QStringLiteral("Command4")), Command5(this, QStringLiteral("Command5")),
      Command1(this, QStringLiteral("Command1")), Command2(this, QStringLiteral("Command2")),
      btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("Bilddrehung"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    // Lets Form_KeyDown see F1 even while one of the buttons has the focus.
    KeyPreview = true;

    Label1.Move(64, 12, 258, 34);
    Label1.SetWordWrap(true);
    Label1.SetBackStyle(forms::vbTransparent);
    Label2.Move(64, 112, 364, 34);
    Label2.SetWordWrap(true);
    Label2.SetBackStyle(forms::vbTransparent);
    Label3.Move(64, 154, 364, 34);
    Label3.SetWordWrap(true);
    Label3.SetBackStyle(forms::vbTransparent);
    Label3.SetCaption(QStringLiteral("Tipp: Drücken Sie während der Show die \"L\"- bzw. \"R\"-Taste auf der "
                                     "Tastatur, um ein Photo nach links oder rechts zu drehen."));

    Picture1.SetBorderStyle(1);
    // What is drawn through hDC stays in the box's own bitmap, which AnimateTurn reads back as the
    // source of the next turn.
    Picture1.SetAutoRedraw(true);
    Picture1.SetBackColor(gdi::RGB(255, 255, 255));

    Command3.Move(64, 52, 52, 52);
    Command4.Move(122, 52, 52, 52);
    Command5.Move(180, 52, 52, 52);
    Command3.SetCaption(QString());
    Command4.SetCaption(QString());
    Command5.SetCaption(QString());
    Command1.SetCaption(QStringLiteral("OK"));
    Command2.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    Command1.Move(166, 204, 84, 30);
    Command2.Move(256, 204, 84, 30);
    btnHelp.Move(346, 204, 84, 30);
    Command1.SetDefault(true);
    Command2.SetCancel(true);

    // The handlers hold a plain this; the buttons are members of the form, so they cannot outlive
    // it.
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmTurn::~frmTurn() = default;

void frmTurn::Form_Load()
{
    // The preview's right margin equals the label's top margin.
    Picture1.Move(ScaleWidth() - 94 - Label1.Top(), Label1.Top(), 94, 94);
    // The icon mode and the strip index are set before Draw, which paints the button from them.
    Command3.UseKoIcon = true;
    Command4.UseKoIcon = true;
    Command5.UseKoIcon = true;
    Command3.SetIcon(18);
    Command4.SetIcon(19);
    Command5.SetIcon(20);
    Command3.Draw();
    Command4.Draw();
    Command5.Draw();
    DrawWindowIcon();
    // The close box sets no flag, so the false from here is what the caller then reads.
    DlgBack_OKClicked = false;
}

void frmTurn::DrawWindowIcon()
{
    // Icon 7 of the strip on the window's background left of the instruction.
    COffScreenDC background;
    // At least 1 x 1, so that a window without an inner area does not ask for an empty bitmap.
    background.Create(nullptr, std::max(ScaleWidth(), 1), std::max(ScaleHeight(), 1));
    if (background.Invalid())
        return;
    const gdi::RECT all{0, 0, background.ScaleWidth(), background.ScaleHeight()};
    gdi::HBRUSH face = gdi::CreateSolidBrush(BackColor());
    gdi::FillRect(background.hdc(), &all, face);
    gdi::DeleteObject(face);
    // Centres the 40 pixel icon in the margin left of the label: 64 / 2 - 20 = 12, so it covers 12
    // to 52.
    const int32_t x = sys::IntDiv(Label1.Left(), 2) - 20;
    modKorvi::DrawStripIcon(7, background.hdc(), x, Label1.Top(), 40, 255);
    SetPicture(background.hdc()->Surface());
}

void frmTurn::Init()
{
    Picture1.Cls();
    gdi::BitBlt(Picture1.hDC(), 0, 0, kPreview, kPreview, TheEditorWindow().ActivePhotoDC(), 0, 0,
                gdi::SRCCOPY);
    Picture1.Refresh();
    Label1.SetCaption(QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um das Photo zu drehen:"));
    Label2.SetCaption(QStringLiteral("Die hier gewählte Drehung beeinflusst nicht die Originaldatei, sondern "
                                     "lediglich die Darstellung des Photos in diesem Album."));
    // Starts the sum afresh, so a turn chosen in an earlier use of the same form is not added to
    // this one.
    DlgBack_Arc = 0;
}

void frmTurn::InitMulti()
{
    const forms::Image& several = TheEditorWindow().SeveralPhotosImage();
    // Drawn into the preview's picture, so that turning it turns what is seen.
    Picture1.Cls();
    // Without a picture the box stays blank, and the buttons still count the turn.
    if (!several.Picture().isNull())
        Picture1.PaintPicture(several.Picture(), 0, 0);
    Picture1.Refresh();
    Label1.SetCaption(QStringLiteral("Verwenden Sie die folgenden Schaltflächen, um die Photos zu drehen:"));
    Label2.SetCaption(
        QStringLiteral("Die hier gewählte Drehung beeinflusst nicht die Originaldateien, sondern "
                       "lediglich die Darstellung der Photos in diesem Album."));
    DlgBack_Arc = 0;
}

void frmTurn::Form_KeyDown(int& KeyCode, int /*Shift*/)
{
    if (KeyCode == forms::vbKeyF1)
        ShowHelp();
}

void frmTurn::Command1_Click()
{
    // Set before the unload, because the caller reads it once the modal window has closed.
    DlgBack_OKClicked = true;
    forms::Unload(*this);
}

void frmTurn::Command2_Click()
{
    DlgBack_OKClicked = false;
    forms::Unload(*this);
}

void frmTurn::Command3_Click()
{
    // Keeps the sum within 0 to 270: a left turn from 0 gives -90, which becomes 270.
    DlgBack_Arc -= 90;
    if (DlgBack_Arc < 0)
        DlgBack_Arc += 360;
    AnimateTurn(-90);
}

void frmTurn::Command4_Click()
{
    // From 270 the half turn gives 450, which becomes 90.
    DlgBack_Arc += 180;
    if (DlgBack_Arc >= 360)
        DlgBack_Arc -= 360;
    AnimateTurn(180);
}

void frmTurn::Command5_Click()
{
    // From 270 the right turn gives 360, which becomes 0 again.
    DlgBack_Arc += 90;
    if (DlgBack_Arc >= 360)
        DlgBack_Arc -= 360;
    AnimateTurn(90);
}

void frmTurn::btnHelp_Click()
{
    ShowHelp();
}

void frmTurn::AnimateTurn(int32_t delta)
{
    // The loop ends on a != delta, so delta must be a multiple of 5 with the sign of the step. For
    // 90 it shows 5 to 85, 17 frames; for -90 the same with negative angles.
    const int32_t step = delta < 0 ? -5 : 5;
    COffScreenDC saved;
    saved.Create(Picture1.hDC(), kPreview, kPreview);
    if (saved.Invalid())
        return;
    // Every frame is turned from this copy and not from the frame before, so resampling losses do
    // not add up.
    gdi::BitBlt(saved.hdc(), 0, 0, kPreview, kPreview, Picture1.hDC(), 0, 0, gdi::SRCCOPY);

    // One frame every 10 ms, turned about the centre, up to one step short.
    for (int32_t a = step; a != delta; a += step) {
        const double start = modAlsoInViewer::GetClock();
        Picture1.Cls();
        const double angle = a * 6.28318530717958 / 360;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        // Three corners fix the parallelogram: top left, top right and bottom left. The fourth
        // follows from them.
        modAlsoInViewer::RotatePoint(angle, 45, 45, 0, 0, x1, y1);
        modAlsoInViewer::RotatePoint(angle, 45, 45, kPreview, 0, x2, y2);
        modAlsoInViewer::RotatePoint(angle, 45, 45, 0, kPreview, x3, y3);
        modMixBlt::ParallelogramBlt(Picture1.hDC(), x1, y1, x2, y2, x3, y3, kPreview, kPreview, saved.hdc(),
                                    0, 0, kPreview, kPreview);
        Picture1.Refresh();
        // Waits without handling messages. The time counts from before the drawing, so a frame
        // that took 4 ms waits only 6 more.
        while (modAlsoInViewer::GetClock() - start < 0.01) {
        }
    }

    // End exactly quarter-turned.
    gdi::BitBlt(Picture1.hDC(), 0, 0, kPreview, kPreview, saved.hdc(), 0, 0, gdi::SRCCOPY);
    // Brings a left turn into the positive range: -90 becomes 270, while 90 and 180 stay as they
    // are. The exact turn starts from the restored copy, so the next click begins with unblurred
    // pixels.
    modTurn90::TurnArea(Picture1, (delta + 360) % 360, nullptr, 0, 0, 0, 0);
    Picture1.Refresh();
    saved.Free();
}

void frmTurn::ShowHelp()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_edit_turn"));
}
