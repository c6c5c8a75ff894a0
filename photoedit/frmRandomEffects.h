#pragma once
// The choice of the transitions that the random transition ("Zufällig") may
// use. Each transition the user leaves unticked is stored as an exclusion
// value under Show\RandomDontUse on OK; Cancel writes nothing. The random
// pool of the running program is rebuilt after OK. Its help is that of the
// settings dialog it is opened from.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <functional>

class frmRandomEffects : public forms::ModalDialog<frmRandomEffects> {
public:
    frmRandomEffects();

    forms::Label Label1;
    forms::ListBox lstEffects; // transitions 1, 3 .. 34; item data = effect number; ticked = allowed
    ctlButton cmdSelAll;
    ctlButton cmdOK;
    ctlButton cmdCancel;
    ctlButton btnHelp;

    void Form_Load() override;
    void cmdSelAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void btnHelp_Click();
    void Form_KeyDown(int& KeyCode, int Shift) override;
};
