#pragma once
// The two small dialogs that ask for the name of a shelf: a new shelf
// (frmNewShelves) and the new name of a shelf (frmRenameRegal). Each checks
// the name, says while it stays open why one is refused, closes, and leaves
// its result in its DlgBack_ fields.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <QString>

class frmRenameRegal : public forms::ModalDialog<frmRenameRegal> {
public:
    frmRenameRegal();
    void Form_Load() override;

    forms::PictureBox Picture1;
    forms::Label lblAlbumName;
    forms::Label Label1;
    forms::TextBox txtNewName;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen

    QString ShelfFolder; // the folder of the shelf renamed, set by the caller: its new name must be free

    bool DlgBack_OKClicked = false;
    QString DlgBack_NewName; // the text, trimmed, kept current on every change

    void txtNewName_KeyPress(int& KeyAscii);
    void Command1_Click();
};

class frmNewShelves : public forms::ModalDialog<frmNewShelves> {
public:
    frmNewShelves();
    void Form_Load() override;

    forms::PictureBox Picture1;
    forms::Label Label2;
    forms::TextBox Text1;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen

    bool DlgBack_OKClicked = false;
    QString DlgBack_Name; // the accepted name, trimmed

    void Command1_Click();
};
