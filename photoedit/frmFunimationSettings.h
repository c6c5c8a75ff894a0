#pragma once
// When the animated effect of the selected photos ends during the show: at
// the first mouse click or key press, after a number of seconds, or not
// before the photo is left. Loaded for every use; it unloads itself on OK
// and Abbrechen and its answers stay readable afterwards.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

class frmFunimationSettings : public forms::ModalDialog<frmFunimationSettings> {
public:
    frmFunimationSettings();

    // Answers.
    static inline bool DlgBack_OKClicked = false;
    static inline bool DlgBack_StopAtClick = false;
    static inline double DlgBack_StopAfter = 0; // seconds; 0 = no time limit
    static inline bool DlgBack_NDefStopAtClick = false; // left undecided (grey)
    static inline bool DlgBack_NDefStopAfter = false;

    forms::Label Label1;
    forms::CheckBox Check1;
    forms::Label Label2;
    forms::CheckBox Check2;
    forms::TextBox txtStopAfter;
    forms::Label Label3;
    ctlButton cmdOK;
    ctlButton cmdCancel;
    ctlButton btnHelp;

    // NotDefined: several items are selected; both choices start undecided.
    void Init(bool StopAtClick, double StopAfter, bool NotDefined);

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Check2_Click();
    void txtStopAfter_Change();
    void txtStopAfter_GotFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void btnHelp_Click();
};
