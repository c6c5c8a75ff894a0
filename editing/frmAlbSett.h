#pragma once
// The album settings dialog, shown modally. In this form it only shows
// itself and closes; the settings themselves come later.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <functional>

class frmAlbSett : public forms::Form {
public:
    frmAlbSett();

    forms::Label lblInfo;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;

    bool DlgBack_OKClicked = false; // closed with OK

    void cmdOK_Click();
    void cmdCancel_Click();

    // Shows the dialog modally above owner. While ScriptedUser is set (tests)
    // it plays the user instead; a dialog it leaves open is cancelled afterwards.
    void ShowModal(forms::Form* owner);
    static inline std::function<void(frmAlbSett&)> ScriptedUser;
};
