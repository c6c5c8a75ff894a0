/*
 * Asks in a fixed modal dialog how edited photos are to be written and leaves the answers in plain
 * fields for the caller. Loading sets the defaults and clears the inputs, so Export and
 * UseOriginal count only when they are set after it. Export reaches the title only through
 * Plural() or Singular(), which must therefore follow it, while UseOriginal is applied as the
 * dialog is shown and activated. OK copies the controls into the Out_ fields before it unloads the
 * form; Cancel only clears Out_OK.
 */
#include "photoedit/frmSavePicSet.h"
#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"

namespace {

constexpr int kInnerWidth = 470;
constexpr int kInnerHeight = 372;

} // namespace

frmSavePicSet::frmSavePicSet()
    : Picture1(this), Frame1(this), optFormat{forms::OptionButton(&Frame1), forms::OptionButton(&Frame1),
                                              forms::OptionButton(&Frame1)},
      Frame2(this, QStringLiteral("Einstellungen übernehmen ")),
      chkTurn(&Frame2, QStringLiteral("Bilddrehung (90°/180°)")),
      chkBright(&Frame2, QStringLiteral("Helligkeit/Kontrast")),
      chkCut(&Frame2, QStringLiteral("Zuschnitt und Drehung des Zuschnitts")),
      fraQual(this, QStringLiteral("JPEG-Qualität ")), sldQuality(&fraQual),
      lblLowQual(&fraQual, QStringLiteral("geringe Dateigröße")),
      lblHighQual(&fraQual, QStringLiteral("hohe Qualität")), btnOK(this, QStringLiteral("btnOK")),
      btnCancel(this, QStringLiteral("btnCancel")), btnHelp(this, QStringLiteral("btnHelp"))
{
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    // The form must see keys before the focused control does, or F1 would not reach Form_KeyDown.
    KeyPreview = true;

    Frame1.Move(76, 12, 380, 104);
    // The options stand 26 apart, at 22, 48 and 74. The index is captured by value, so each button
    // reports its own.
    for (int i = 0; i < 3; ++i) {
        optFormat[size_t(i)].Move(14, 22 + 26 * i, 356, 22);
        optFormat[size_t(i)].Click = [this, i] { optFormat_Click(i); };
    }
    // This text fits one photo as well as several, so Plural() and Singular() change only the
    // other two.
    optFormat[0].SetCaption(QStringLiteral("Bisheriges Format (JPEG oder BMP) beibehalten"));

    Frame2.Move(76, 124, 380, 104);
    chkTurn.Move(14, 22, 356, 22);
    chkBright.Move(14, 48, 356, 22);
    chkCut.Move(14, 74, 356, 22);

    fraQual.Move(76, 236, 380, 80);
    sldQuality.Move(10, 22, 360, 30);
    sldQuality.SetMin(0);
    sldQuality.SetMax(100);
    sldQuality.SetSmallChange(1);
    sldQuality.SetLargeChange(10);
    sldQuality.SetTickFrequency(10);
    sldQuality.SetTickStyle(forms::sldBottomRight);
    lblLowQual.Move(14, 54, 170, 18);
    lblHighQual.Move(196, 54, 170, 18);
    lblHighQual.SetAlignment(forms::vbRightJustify);

    Picture1.SetBorderStyle(0);
    Picture1.SetAutoRedraw(true);

    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.Move(176, 328, 88, 30);
    btnCancel.Move(272, 328, 88, 30);
    btnHelp.Move(368, 328, 88, 30);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmSavePicSet::~frmSavePicSet() = default;

void frmSavePicSet::Form_Load()
{
    // Stays false until btnOK_Click, so a dialog closed in some other way also counts as
    // cancelled.
    Out_OK = false;
    UseOriginal = false;
    Export = false;
    optFormat[0].SetValue(true);
    chkTurn.SetValue(forms::vbChecked);
    chkBright.SetValue(forms::vbChecked);
    chkCut.SetValue(forms::vbChecked);
    sldQuality.SetValue(100);
    DrawWindowIcon();
    Plural();
}

// Frame1 must have its place first: with its left at 76 and top at 12, the icon goes to 76 / 2 -
// 20 = 18 and 12 + 8 = 20.
void frmSavePicSet::DrawWindowIcon()
{
    // Icon 26 of the strip, centred in the margin left of the frames.
    Picture1.Move(sys::IntDiv(Frame1.Left(), 2) - 20, Frame1.Top() + 8, 40, 40);
    Picture1.SetBackColor(BackColor());
    Picture1.Cls();
    modKorvi::DrawStripIcon(26, Picture1.hDC(), 0, 0, 40, 255);
    Picture1.Refresh();
}

void frmSavePicSet::Plural()
{
    SetCaption(Export ? QStringLiteral("Photodateien exportieren")
                      : QStringLiteral("Bearbeitungen in Photodateien speichern"));
    Frame1.SetCaption(QStringLiteral("Format für die Photodateien"));
    optFormat[1].SetCaption(QStringLiteral("Als JPEG-Dateien speichern"));
    optFormat[2].SetCaption(QStringLiteral("Als BMP-Dateien speichern"));
}

void frmSavePicSet::Singular()
{
    SetCaption(Export ? QStringLiteral("Photodatei exportieren")
                      : QStringLiteral("Bearbeitungen in Photodatei speichern"));
    Frame1.SetCaption(QStringLiteral("Format für die Photodatei"));
    optFormat[1].SetCaption(QStringLiteral("Als JPEG-Datei speichern"));
    optFormat[2].SetCaption(QStringLiteral("Als BMP-Datei speichern"));
}

// This only locks: nothing here enables the two options again, so clearing UseOriginal later has
// no effect on a dialog already locked.
void frmSavePicSet::ApplyUseOriginal()
{
    if (!UseOriginal)
        return;
    // Writing over a file keeps its format.
    optFormat[0].SetValue(true);
    optFormat[1].SetEnabled(false);
    optFormat[2].SetEnabled(false);
}

void frmSavePicSet::Form_Activate()
{
    ApplyUseOriginal();
}

void frmSavePicSet::Form_KeyDown(int& KeyCode, int /*Shift*/)
{
    if (KeyCode == forms::vbKeyF1)
        btnHelp_Click();
}

// Index 0 leaves the slider usable as well, since the format kept may be JPEG.
void frmSavePicSet::optFormat_Click(int Index)
{
    // BMP has no quality.
    const bool quality = Index != 2;
    fraQual.SetEnabled(quality);
    sldQuality.SetEnabled(quality);
    lblLowQual.SetEnabled(quality);
    lblHighQual.SetEnabled(quality);
}

void frmSavePicSet::btnOK_Click()
{
    // A disabled option does not count even if it is selected; the result then falls through to 0,
    // keeping the format.
    if (optFormat[1].Value() && optFormat[1].Enabled())
        Out_Fmt = 1;
    else if (optFormat[2].Value() && optFormat[2].Enabled())
        Out_Fmt = 2;
    else
        Out_Fmt = 0;
    // The ticks add up as bits: turn and cut without brightness give 1 + 0 + 4 = 5, and no tick
    // gives 0.
    Out_Settings = (chkTurn.Value() == forms::vbChecked ? 1 : 0) +
                   (chkBright.Value() == forms::vbChecked ? 2 : 0) +
                   (chkCut.Value() == forms::vbChecked ? 4 : 0);
    Out_Quality = sldQuality.Value();
    Out_OK = true;
    forms::Unload(*this);
}

// The other Out_ fields keep what they held before, so the caller has to look at Out_OK first.
void frmSavePicSet::btnCancel_Click()
{
    Out_OK = false;
    forms::Unload(*this);
}

void frmSavePicSet::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("usage_store_settings"));
}

void frmSavePicSet::ShowModal(forms::Form* owner)
{
    // Locks the options before the window appears; the second call from Form_Activate changes
    // nothing further.
    ApplyUseOriginal();
    ModalDialog::ShowModal(owner);
}
