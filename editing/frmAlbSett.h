#pragma once
// The album settings dialog, shown modally. In this form it only shows
// itself and closes; the settings themselves come later.

#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

class frmAlbSett : public forms::ModalDialog<frmAlbSett> {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmAlbSett();

    forms::Label lblInfo;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;

    bool DlgBack_OKClicked = false; // closed with OK

    void cmdOK_Click();
    void cmdCancel_Click();
};
