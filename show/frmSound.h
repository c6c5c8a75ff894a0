#pragma once
// The sound dialog of the current item, shown modally. In this form it only
// shows itself and closes; the sound settings come later.

#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

class frmSound : public forms::ModalDialog<frmSound> {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmSound();

    forms::Label lblInfo;
    forms::CommandButton cmdClose;

    void cmdClose_Click();
};
