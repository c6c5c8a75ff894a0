#pragma once
// The modal new-album dialog: asks for the name of a new album in a shelf.
// The caller loads it, presets txtNewName and ToPath, shows it modally and
// reads the DlgBack_ fields afterwards.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <functional>

class AlbumDocument;

class frmNewAlbum : public forms::ModalDialog<frmNewAlbum> {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmNewAlbum();

    forms::PictureBox Picture1; // the dialog's icon
    forms::Label lblAlbumName;
    forms::TextBox txtNewName;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;

    QString ToPath;                 // folder of the shelf that receives the album
    bool DlgBack_OKClicked = false; // closed with OK after all checks passed
    QString DlgBack_NewName;        // the name, trimmed, kept current on every change
    QString DlgBack_NewPath;        // full path of the album file to create, set by OK

    // True, after telling the user, when the name of the album file is
    // taken, whichever way an album comes to it (a new album, a rename, a
    // save under a new name): another editor than Album's (the album open
    // in this editor, none when there is none) holds it (it has
    // an album of that name open, saved or not yet), or anything of an album
    // of that name is there already: the album file, or a photos folder or
    // side file kept from a deleted album, which a new album would take over
    // and, discarded or tidied, throw away.
    static bool AlbumNameTaken(const QString& AlbumFile, forms::HWND Owner, const AlbumDocument* Album);
    static const AlbumDocument* OpenHere();
    // True, after telling the user, when the file system cannot hold the
    // names of the album's files: the name with "_Photos" is too long.
    static bool AlbumNameTooLong(const QString& AlbumFile, forms::HWND Owner);

    void Form_Load() override;
    void txtNewName_Change();
    void Command1_Click();
    void Command2_Click();
};
