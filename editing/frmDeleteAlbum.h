#pragma once
// The modal delete-album dialog: asks whether an album goes, into the trash
// or for good, and whether its photos folder stays. The caller loads it,
// sets lblAlbumName and Check2's visibility, shows it modally and reads the
// DlgBack_ fields afterwards.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

class frmDeleteAlbum : public forms::ModalDialog<frmDeleteAlbum> {
public:
    frmDeleteAlbum();
    void Form_Load() override;
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

    forms::PictureBox Picture1; // the dialog's icon
    forms::Label Label1;
    forms::Label lblAlbumName;
    forms::CheckBox Check1;        // for good instead of into the trash
    forms::CheckBox Check2;        // keep the photos folder
    ctlButton Command1;            // Ja
    ctlButton Command2;            // Nein
    ctlButton btnHelp;

    bool DlgBack_OKClicked = false;
    bool DlgBack_SofortDel = false;
    bool DlgBack_KeepPhotos = false;
};
