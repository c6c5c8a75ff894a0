#pragma once
// Asks for a removable medium that holds the album's photos: the user
// inserts it and confirms, chooses to search for the files elsewhere, or
// cancels.

#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <QString>

class frmCD : public forms::ModalDialog<frmCD> {
public:
    frmCD();

    forms::Label lblPrompt;
    forms::Label lblMedium;
    forms::Label lblDrive;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdSearch;
    forms::CommandButton cmdCancel;

    // After the dialog: the user confirmed that the medium is inserted, or
    // chose to search for the photo files; both False on cancel.
    bool DlgBack_Inserted = false;
    bool DlgBack_Search = false;

    // Fills the texts for the medium at Drive (its mount place) with its
    // volume name, and clears both results.
    void Init(const QString& Drive, const QString& VolumeName = QString());
    QString Drive; // as given to Init

    void cmdOK_Click();
    void cmdSearch_Click();
    void cmdCancel_Click();
};
