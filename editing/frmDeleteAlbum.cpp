/*
 * Asks whether an album is to be deleted and how, without deleting anything itself. Form_Load
 * clears the DlgBack answers, the check boxes and the yes button set them, and the caller acts on
 * them once the form has unloaded.
 */
#include "editing/frmDeleteAlbum.h"

#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "shell/modKorviHelp.h"

frmDeleteAlbum::frmDeleteAlbum()
    : Picture1(this), Label1(this, QStringLiteral("Soll dieses Album gelöscht werden?")), lblAlbumName(this),
      Check1(this, QStringLiteral("Sofort löschen (nicht in Papierkorb verschieben)")),
      Check2(this, QStringLiteral("Photoordner des Albums nicht löschen")),
      Command1(this, QStringLiteral("Ja")), Command2(this, QStringLiteral("Nein")),
      btnHelp(this, QStringLiteral("Hilfe"))
{
    // Lets the form receive the help key and the answer letters although a button or check box has
    // the focus.
    KeyPreview = true;
    SetCaption(QStringLiteral("Album löschen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 440, 200);
    Label1.Move(70, 16, 350, 20);
    lblAlbumName.Move(70, 40, 350, 20);
    lblAlbumName.SetFontBold(true);
    Check1.Move(70, 72, 350, 22);
    Check2.Move(70, 98, 350, 22);
    btnHelp.Move(16, 150, 96, 28);
    Command1.Move(220, 150, 96, 28);
    Command2.Move(324, 150, 96, 28);
    // No is both the default and the cancel button, so Enter as well as Escape keeps the album.
    Command2.SetDefault(true);
    Command2.SetCancel(true);
    Check1.Click = [this] { DlgBack_SofortDel = Check1.Value() == forms::vbChecked; };
    Check2.Click = [this] { DlgBack_KeepPhotos = Check2.Value() == forms::vbChecked; };
    Command1.Click = [this] {
        DlgBack_OKClicked = true;
        Unload();
    };
    Command2.Click = [this] { Unload(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_deletealb")); };
}

void frmDeleteAlbum::Form_Load()
{
    // Cleared on loading, so answers from an earlier question cannot count for this album.
    DlgBack_OKClicked = false;
    DlgBack_SofortDel = false;
    DlgBack_KeepPhotos = false;
    modKorvi::DrawDialogIcon(4, Picture1, lblAlbumName);
}

void frmDeleteAlbum::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_deletealb"));
}

// Raises the buttons' own Click handlers, so a letter takes the same path as a click, including
// setting DlgBack_OKClicked.
void frmDeleteAlbum::Form_KeyPress(int& KeyAscii)
{
    // J and N answer the question as its buttons do.
    forms::AnswerByLetter(
        KeyAscii, [this] { forms::Raise(Command1.Click); }, [this] { forms::Raise(Command2.Click); });
}
