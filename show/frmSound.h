#pragma once
// The sound dialog of the current item, shown modally. In this form it only
// shows itself and closes; the sound settings come later.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <functional>

class frmSound : public forms::Form {
public:
    frmSound();

    forms::Label lblInfo;
    forms::CommandButton cmdClose;

    void cmdClose_Click();

    // Shows the dialog modally above owner. While ScriptedUser is set (tests)
    // it plays the user instead; a dialog it leaves open is closed afterwards.
    void ShowModal(forms::Form* owner);
    static inline std::function<void(frmSound&)> ScriptedUser;
};
