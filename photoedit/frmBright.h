#pragma once
// The dialog "Bildhelligkeit/-kontrast": brightness, contrast, inverted
// colours and a freely drawn tone curve for the current photo or for all
// selected photos, with a 90 x 90 preview drawn through the show's own
// tone-curve blit. It never touches a picture file and changes no photo: on
// OK the caller takes DlgBack_Gradation and records the undo step.
//
// Use: Instance<frmBright>(), Init(curve) or InitMulti(), ShowModal(owner),
// then read DlgBack_OKClicked, DlgBack_Gradation and (several photos)
// Out_Relative. The dialog unloads itself on OK and Abbrechen; its results
// stay readable until the caller lets it go.

#include "controls/QzKoColDia.h"
#include "controls/ctlButton.h"
#include "core/CGradation.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <memory>

class frmBright : public forms::ModalDialog<frmBright> {
public:
    frmBright();
    ~frmBright() override;

    // Results.
    bool DlgBack_OKClicked = false;                // closed with OK
    std::shared_ptr<CGradation> DlgBack_Gradation; // the curve; unset when it is the identity
    bool Out_Relative = true; // several photos: chain the result after each photo's own curve
    // Whether the extended panel with the curve editor is open; kept for the
    // rest of the program run, so the dialog opens as the user left it.
    static inline bool AdvancedOpened = false;

    forms::Label Label1;
    forms::Label Label2;
    forms::Label Label3;
    forms::Label Label6;
    forms::Slider sldBrightness;
    forms::Label Label4;
    forms::Slider sldContrast;
    forms::CheckBox chkInvert;
    forms::PictureBox Picture1;
    forms::PictureBox picOld;
    forms::OptionButton Option1;
    forms::OptionButton Option2;
    ctlButton btnMore;
    ctlButton btnReset;
    ctlButton Command1;
    ctlButton Command2;
    ctlButton btnHelp;
    forms::PictureBox picMore;
    forms::Label Label5;
    forms::Label Label7;
    forms::Image Image1; // vertical grey ramp along the output axis
    forms::Image Image2; // horizontal grey ramp along the input axis
    QzKoColDia Gradation;

    // For the current photo of the edit page; TheGradation is its curve (only read).
    void Init(const CGradation& TheGradation);
    // For all selected photos: the several-photos picture, half of it edited.
    void InitMulti();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Gradation_Modified();
    void sldBrightness_Change();
    void sldContrast_Change();
    void chkInvert_Click();
    void Option1_Click();
    void Option2_Click();
    void btnReset_Click();
    void btnMore_ClickDown();
    void Command1_Click();
    void Command2_Click();
    void btnHelp_Click();

private:
    void DrawWindowIcons();
    void DrawRamps();
    void DrawPreview();

    bool multi_ = false;
    bool contrastPrepared_ = false;
    bool updating_ = false;
    // The read of the photo under way for the preview; a new Init or closing
    // the dialog lets it go, so a late photo is not drawn.
    std::shared_ptr<int> photoRead_;
};
