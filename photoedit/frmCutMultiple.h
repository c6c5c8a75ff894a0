#pragma once
// The dialog "Mehrere Photos zuschneiden": the aspect ratio the selected
// photos are to get (the screen's or the user's own), which photos it applies
// to by their orientation, and whether their present cuts stay and are cut
// further or are replaced. OK hides the dialog and keeps it loaded, so the
// automatic cut can read its choice; the caller unloads it afterwards.
// Abbrechen unloads it at once.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <cstdint>

class frmCutMultiple : public forms::ModalDialog<frmCutMultiple> {
public:
    frmCutMultiple();
    ~frmCutMultiple() override;

    // Results.
    bool DlgBack_OK = false; // left with OK
    double FmtX = 0;         // width part of the chosen ratio
    double FmtY = 0;         // height part
    int32_t FmtCode = 0;     // 1 landscape or square (FmtY <= FmtX), 2 portrait

    forms::Frame Frame3;
    forms::OptionButton optScreen;
    forms::OptionButton optUserFmt;
    forms::TextBox txtFmtX;
    forms::Label Label1;
    forms::TextBox txtFmtY;
    forms::Frame Frame2;
    forms::OptionButton optOldUse;
    forms::OptionButton optOldIgnore;
    forms::Frame Frame1;
    forms::OptionButton optUsePhotosQuer;
    forms::OptionButton optUsePhotosHoch;
    forms::OptionButton optUsePhotosForce;
    forms::OptionButton optUsePhotosOld;
    forms::Label Label2;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnHelp;

    // X and Y divided by their greatest common divisor (from 2 on); unchanged
    // when they have none or the smaller is below 2.
    static void ReduceRatio(int32_t& X, int32_t& Y);

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void optScreen_Click();
    void optUserFmt_Click();
    void txtFmt_Change();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

    // Shown modally; unlike other dialogs it stays loaded after OK (hidden),
    // also when a test answers it.
    void ShowModal(forms::Form* owner = nullptr);

private:
    void UpdateFormat();
    void DrawWindowIcon();

    int32_t ScreenFmtX = 0;
    int32_t ScreenFmtY = 0;
};
