#pragma once
// The dialog of the options for writing photo files: format, edits to apply
// and JPEG quality. Loaded fresh for every use; it unloads itself on OK and
// Cancel and its Out_ results stay readable until the caller lets it go.
//
// Use: Instance<frmSavePicSet>(), set Export and UseOriginal, Singular() or
// Plural(), ShowModal(owner), then read Out_OK and the other Out_ fields.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <array>
#include <cstdint>
#include <functional>

class frmSavePicSet : public forms::ModalDialog<frmSavePicSet> {
public:
    frmSavePicSet();
    ~frmSavePicSet() override;

    // Results.
    bool Out_OK = false;       // closed with OK
    int32_t Out_Fmt = 0;       // 0 keep each file's format, 1 JPEG, 2 BMP
    int32_t Out_Settings = 0;  // 1 turn, 2 brightness and contrast, 4 cut
    int32_t Out_Quality = 100; // JPEG quality 0..100 (the slider)
    // Input: only keeping the format is offered (JPEG and BMP disabled).
    bool UseOriginal = false;
    // Input: the title speaks of exporting instead of storing.
    bool Export = false;

    forms::PictureBox Picture1;
    forms::Frame Frame1;
    std::array<forms::OptionButton, 3> optFormat;
    forms::Frame Frame2;
    forms::CheckBox chkTurn;
    forms::CheckBox chkBright;
    forms::CheckBox chkCut;
    forms::Frame fraQual;
    forms::Slider sldQuality;
    forms::Label lblLowQual;
    forms::Label lblHighQual;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnHelp;

    // Texts for several photos (the default) or for one.
    void Plural();
    void Singular();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void optFormat_Click(int Index);
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

    // Shows the dialog modally above owner (see forms::ModalDialog).
    void ShowModal(forms::Form* owner = nullptr);

private:
    void DrawWindowIcon();
    void ApplyUseOriginal();
};
