#pragma once
// The modal rename-album dialog: asks for the new name of an album on the
// shelf. The caller loads it, presets lblAlbumName and txtNewName, shows it
// modally and reads the DlgBack_ fields afterwards. While the name is typed,
// the album's book on the shelf shows it.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>

class LibraryPage;

class frmRenameAlbum : public forms::ModalDialog<frmRenameAlbum> {
public:
    frmRenameAlbum();
    void Form_Load() override;
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;

    forms::PictureBox Picture1; // the dialog's icon
    forms::Label lblAlbumName;
    forms::Label Label1;
    forms::TextBox txtNewName;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;

    LibraryPage* Shelf = nullptr;   // the library page whose marked book shows the typed name
    QString AlbumFile;              // the album renamed, set by the caller: its new name must be free
    bool DlgBack_OKClicked = false; // closed with OK after the checks passed
    QString DlgBack_NewName;        // the name, trimmed, kept current on every change

    void txtNewName_Change();
    void txtNewName_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
};
