#pragma once
// Asks for the removable medium that holds the album's photos: the user
// inserts it and confirms, chooses to search for the files elsewhere, or
// cancels.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <QString>

class frmCD : public forms::ModalDialog<frmCD> {
public:
    frmCD();

    forms::Image Image1; // the drive's icon
    forms::Label Label1;
    forms::Label Label2; // the medium and its drive
    forms::Label Label3;
    ctlButton ctlButton1; // "Photos suchen..."
    ctlButton cmdCancel;
    ctlButton cmdOK;

    // After the dialog: closed with OK (the medium is said to be in place),
    // or with "Photos suchen..."; both False on cancel.
    bool Out_OK = false;
    bool Out_Search = false;

    // Fills the texts for the medium mounted at Drive with the album's
    // description of it, shows the drive's icon and clears both results.
    void Init(const QString& Drive, const QString& Description);

    void cmdOK_Click();
    void ctlButton1_Click();
    void cmdCancel_Click();
};
