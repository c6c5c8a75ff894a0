/*
 * Lets the user choose an aspect ratio and the photos it applies to, and holds the answer for the
 * caller. Form_Load presets the screen's ratio, and from then on UpdateFormat is the one place
 * that turns the controls into FmtX, FmtY and FmtCode. The option buttons, the text fields and
 * btnOK_Click all go through it. After OK the caller reads these fields and the option buttons
 * directly, so it must do so before unloading the dialog.
 */
#include "photoedit/frmCutMultiple.h"

#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "platform/sys/Convert.h"
#include "platform/sys/System.h"
#include "shell/modKorviHelp.h"

#include <algorithm>

namespace {

constexpr int kInnerWidth = 449;
constexpr int kInnerHeight = 353;
constexpr gdi::COLORREF kInvalidText = 0xFF; // red

const QString kHelpTopic = QStringLiteral("usage_edit_cutmultiple");

} // namespace

frmCutMultiple::frmCutMultiple()
    : Frame3(this, QStringLiteral("Gewünschtes Seitenverhältnis")), optScreen(&Frame3),
      optUserFmt(&Frame3, QStringLiteral("Benutzerdefiniert (Breite:Höhe)")), txtFmtX(&Frame3),
      Label1(&Frame3, QStringLiteral(":")), txtFmtY(&Frame3), Frame2(this, QStringLiteral("Bisherige Zuschnitte")),
      optOldUse(&Frame2, QStringLiteral("Verwenden")), optOldIgnore(&Frame2, QStringLiteral("Ignorieren")),
      Frame1(this, QStringLiteral("Seitenverhältnis anwenden auf")),
      optUsePhotosQuer(&Frame1, QStringLiteral("Nur auf Photos im Querformat")),
      optUsePhotosHoch(&Frame1, QStringLiteral("Nur auf Photos im Hochformat")),
      optUsePhotosForce(&Frame1, QStringLiteral("Auf alle Photos")),
      optUsePhotosOld(&Frame1, QStringLiteral("Auf alle Photos, bisherige Ausrichtung (Hoch/Quer) beibehalten")),
      Label2(&Frame1), btnOK(this, QStringLiteral("btnOK")), btnCancel(this, QStringLiteral("btnCancel")),
      btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("Mehrere Photos zuschneiden"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    KeyPreview = true;

    Frame3.Move(80, 16, 209, 105);
    optScreen.Move(16, 24, 185, 17);
    optUserFmt.Move(16, 48, 185, 17);
    txtFmtX.Move(32, 72, 73, 19);
    Label1.Move(104, 72, 16, 19);
    Label1.SetAlignment(forms::vbCenter);
    txtFmtY.Move(120, 72, 73, 19);

    Frame2.Move(296, 16, 137, 105);
    optOldUse.Move(16, 24, 113, 17);
    optOldIgnore.Move(16, 48, 113, 17);

    Frame1.Move(80, 136, 353, 161);
    optUsePhotosQuer.Move(16, 24, 330, 17);
    optUsePhotosHoch.Move(16, 48, 330, 17);
    optUsePhotosForce.Move(16, 72, 330, 17);
    optUsePhotosOld.Move(16, 96, 336, 17);
    // Below the last option, in the frame's lower edge.
    Label2.Move(33, 116, 304, 40);
    Label2.SetWordWrap(true);
    Label2.SetBackStyle(forms::vbTransparent);

    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.Move(152, 312, 89, 25);
    btnCancel.Move(248, 312, 89, 25);
    btnHelp.Move(344, 312, 89, 25);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    optScreen.Click = [this] { optScreen_Click(); };
    optUserFmt.Click = [this] { optUserFmt_Click(); };
    txtFmtX.Change = [this] { txtFmt_Change(); };
    txtFmtY.Change = [this] { txtFmt_Change(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmCutMultiple::~frmCutMultiple() = default;

void frmCutMultiple::ReduceRatio(int32_t& X, int32_t& Y)
{
    // Counting down from the smaller number makes the first common divisor found the greatest, so
    // one division is enough. 1920 x 1080 stops at g = 120 and gives 16:9; 1366 x 768 runs down to
    // 2 and gives 683:384.
    for (int32_t g = std::min(X, Y); g >= 2; --g)
        if (X % g == 0 && Y % g == 0) {
            X /= g;
            Y /= g;
            return;
        }
}

void frmCutMultiple::Form_Load()
{
    // Cleared on loading, so that an OK from an earlier use cannot be taken for an answer to this
    // one.
    DlgBack_OK = false;
    const QSize screen = sys::ScreenSize();
    ScreenFmtX = screen.width();
    ScreenFmtY = screen.height();
    // Has to come before the text fields and the option's caption are filled, since they show the
    // reduced numbers.
    ReduceRatio(ScreenFmtX, ScreenFmtY);
    txtFmtX.SetText(QString::number(ScreenFmtX));
    txtFmtY.SetText(QString::number(ScreenFmtY));
    optScreen.SetCaption(QStringLiteral("Bildschirmformat (%1:%2)").arg(ScreenFmtX).arg(ScreenFmtY));
    optScreen.SetValue(true);
    optOldIgnore.SetValue(true);
    DrawWindowIcon();
    // 0 means that no orientation is known yet. UpdateFormat then picks the option matching the
    // ratio, for example landscape photos only for 16:9, whatever was chosen before.
    FmtCode = 0;
    UpdateFormat();
    optUsePhotosQuer.SetToolTipText(QStringLiteral(" Schneidet nur die Photos zu, die im Querformat vorliegen "));
    optUsePhotosHoch.SetToolTipText(QStringLiteral(" Schneidet nur die Photos zu, die im Hochformat vorliegen "));
    optUsePhotosOld.SetToolTipText(QStringLiteral(" Schneidet alle Photos zu, behält dabei jedoch deren bisherige "
                                                  "Ausrichtungen (Hoch-/Querformat) bei "));
    optUsePhotosForce.SetToolTipText(QStringLiteral(" Schneidet alle Photos ins angegebene Format zu "));
}

void frmCutMultiple::DrawWindowIcon()
{
    // Icon 8 of the strip, centred in the margin left of the first frame.
    COffScreenDC background;
    background.Create(nullptr, kInnerWidth, kInnerHeight);
    // Without the off-screen bitmap the dialog simply appears without its icon.
    if (background.Invalid())
        return;
    // The bitmap covers the whole inner area of the form, so it is first filled with the form's
    // own colour and only the icon stands out.
    const gdi::RECT all{0, 0, background.ScaleWidth(), background.ScaleHeight()};
    gdi::HBRUSH face = gdi::CreateSolidBrush(BackColor());
    gdi::FillRect(background.hdc(), &all, face);
    gdi::DeleteObject(face);
    // The margin is 80 wide and the icon 40, so the left edge lies at 80 / 2 - 20 = 20.
    modKorvi::DrawStripIcon(8, background.hdc(), sys::IntDiv(Frame3.Left(), 2) - 20, Frame3.Top(), 40, 255);
    SetPicture(background.hdc()->Surface());
}

// Reads the ratio, marks bad input in red, and keeps the orientation option and the explanatory
// text in step with the ratio.
void frmCutMultiple::UpdateFormat()
{
    bool invalidX = false;
    bool invalidY = false;
    if (optScreen.Value()) {
        FmtX = ScreenFmtX;
        FmtY = ScreenFmtY;
    } else {
        // A failed conversion keeps the previous value.
        double v = 0;
        // Zero and negative numbers are refused as well as text, because the ratio is later formed
        // by dividing FmtX by FmtY. Each field is judged by itself, so only the faulty one turns
        // red.
        if (sys::TextToNumber(txtFmtX.Text(), &v) && v > 0)
            FmtX = v;
        else
            invalidX = true;
        if (sys::TextToNumber(txtFmtY.Text(), &v) && v > 0)
            FmtY = v;
        else
            invalidY = true;
    }
    // FmtX and FmtY may still hold older values at this point, so OK stays disabled until both
    // fields can be read.
    btnOK.SetEnabled(!invalidX && !invalidY);
    const gdi::COLORREF valid = gdi::GetSysColor(gdi::COLOR_BTNTEXT);
    txtFmtX.SetForeColor(invalidX ? kInvalidText : valid);
    txtFmtY.SetForeColor(invalidY ? kInvalidText : valid);

    // A square ratio counts as landscape. For 3:2 kind is 1 and turned reads "2:3", the format
    // named for photos of the other orientation.
    const int32_t kind = FmtY <= FmtX ? 1 : 2;
    const QString turned = sys::NumberToText(FmtY) + QLatin1Char(':') + sys::NumberToText(FmtX);
    if (kind == 1) {
        // The "only" option follows when the ratio changes sides: with 3:4 and portrait photos
        // only, changing to 4:3 moves the choice to landscape photos only. While the ratio stays
        // on one side, a different choice by the user is left alone, as are the two options for
        // all photos.
        if (FmtCode == 0 || (FmtCode == 2 && optUsePhotosHoch.Value()))
            optUsePhotosQuer.SetValue(true);
        Label2.SetCaption(QStringLiteral("(Wenn Sie diese Einstellung wählen, werden die hochformatigen Photos "
                                         "ins Format ") +
                          turned + QStringLiteral(" zugeschnitten)"));
    } else {
        // The mirror case, for a ratio that has just become portrait.
        if (FmtCode == 0 || (FmtCode == 1 && optUsePhotosQuer.Value()))
            optUsePhotosHoch.SetValue(true);
        Label2.SetCaption(QStringLiteral("(Wenn Sie diese Einstellung wählen, werden die querformatigen Photos "
                                         "ins Format ") +
                          turned + QStringLiteral(" zugeschnitten)"));
    }
    // Set last, because the tests above need the kind from the previous call.
    FmtCode = kind;
}

void frmCutMultiple::optScreen_Click()
{
    // The fields keep their text while disabled, so switching back to the user's format picks up
    // the numbers again.
    txtFmtX.SetEnabled(false);
    txtFmtY.SetEnabled(false);
    txtFmtX.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    txtFmtY.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    UpdateFormat();
}

void frmCutMultiple::optUserFmt_Click()
{
    txtFmtX.SetEnabled(true);
    txtFmtY.SetEnabled(true);
    txtFmtX.SetBackColor(gdi::GetSysColor(gdi::COLOR_WINDOW));
    txtFmtY.SetBackColor(gdi::GetSysColor(gdi::COLOR_WINDOW));
    UpdateFormat();
}

void frmCutMultiple::txtFmt_Change()
{
    // While the screen format is chosen the texts have no effect on the result, for instance when
    // Form_Load fills them.
    if (optUserFmt.Value())
        UpdateFormat();
}

void frmCutMultiple::btnOK_Click()
{
    // Reads the controls once more, so the results match what is shown at the moment of leaving.
    UpdateFormat();
    DlgBack_OK = true;
    HideForCaller();
}

void frmCutMultiple::btnCancel_Click()
{
    // Unlike OK this unloads at once; DlgBack_OK is what tells the caller that there is no choice
    // to read.
    DlgBack_OK = false;
    forms::Unload(*this);
}

void frmCutMultiple::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

void frmCutMultiple::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}

void frmCutMultiple::ShowModal(forms::Form* owner)
{
    // ScriptedUser, when set, takes the user's place: the form is loaded but not shown modally,
    // and the callback works the controls directly.
    if (!ScriptedUser) {
        Show(forms::vbModal, owner);
        return;
    }
    Load();
    ScriptedUser(*this);
    // Left open: cancelled. Left by OK: hidden and still loaded.
    if (Loaded() && !DlgBack_OK)
        btnCancel_Click();
}
