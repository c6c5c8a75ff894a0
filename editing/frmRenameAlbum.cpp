/*
 * Asks for another name for an album and passes the typed text on to the marked book of the shelf
 * as a preview. OK with an unchanged name closes at once; a changed name is cleaned, checked and
 * tested as a .kvb path in the shelf's folder with the checks of frmNewAlbum. The caller receives
 * a name and the OK flag, while the renaming itself is left to it. Shelf may be null, and the
 * preview is then left out.
 */
#include "editing/frmRenameAlbum.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmSaveAs.h"
#include "gfx/modKorviIcons.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/PathInfo.h"
#include "shell/modKorviHelp.h"

frmRenameAlbum::frmRenameAlbum()
    : Picture1(this), lblAlbumName(this), Label1(this, QStringLiteral("Neuer Name:")), txtNewName(this),
      Command1(this, QStringLiteral("OK")), Command2(this, QStringLiteral("Abbrechen")),
      btnHelp(this, QStringLiteral("Hilfe"))
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Album umbenennen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 420, 170);
    lblAlbumName.Move(70, 16, 330, 20);
    lblAlbumName.SetFontBold(true);
    Label1.Move(70, 44, 330, 20);
    txtNewName.Move(70, 66, 330, 24);
    btnHelp.Move(16, 116, 96, 28);
    Command1.Move(200, 116, 96, 28);
    Command2.Move(304, 116, 96, 28);
    Command1.SetDefault(true);
    Command2.SetCancel(true);
    txtNewName.Change = [this] { txtNewName_Change(); };
    txtNewName.KeyPress = [this](int& key) { txtNewName_KeyPress(key); };
    // Selects the whole name on focus, so typing replaces it. The length counts from the start
    // position, which is therefore set first.
    txtNewName.GotFocus = [this] {
        txtNewName.SetSelStart(0);
        txtNewName.SetSelLength(int(txtNewName.Text().size()));
    };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_renamealb")); };
}

void frmRenameAlbum::Form_Load()
{
    DlgBack_OKClicked = false;
    modKorvi::DrawDialogIcon(3, Picture1, lblAlbumName);
}

// The preview gets the text as typed, with outer blanks and characters that OK will still replace;
// DlgBack_NewName gets it trimmed.
void frmRenameAlbum::txtNewName_Change()
{
    DlgBack_NewName = txtNewName.Text().trimmed();
    if (Shelf && Shelf->Settings().AnimateAlbums)
        Shelf->RegalRedrawAlbum(Shelf->MarkedBook(), false, false, true, txtNewName.Text(), true);
}

// Exchanges a forbidden character for a hyphen as it is typed, so ":" arrives as "-". Codes
// outside 1 to 0xFFFF do not fit one QChar and pass unchanged.
void frmRenameAlbum::txtNewName_KeyPress(int& KeyAscii)
{
    if (KeyAscii > 0 && KeyAscii < 0x10000) {
        const QString typed{QChar(char16_t(KeyAscii))};
        if (frmSaveAs::CleanName(typed) != typed)
            KeyAscii = '-';
    }
}

void frmRenameAlbum::Command1_Click()
{
    // The name unchanged keeps the album as it is, whatever its name holds
    // (a name made elsewhere may hold characters the cleaning replaces).
    if (!lblAlbumName.Caption().isEmpty() && txtNewName.Text() == lblAlbumName.Caption()) {
        // Not trimmed, so a name with outer blanks also comes back exactly as it was and does not
        // look like a rename. An empty caption switches this shortcut off.
        DlgBack_NewName = txtNewName.Text();
        DlgBack_OKClicked = true;
        Unload();
        return;
    }
    // Text can reach the box without key presses, so the whole name is cleaned again here.
    const QString cleaned = modAlsoInViewer::MakeValidFileName(txtNewName.Text());
    if (cleaned != txtNewName.Text())
        txtNewName.SetText(cleaned);
    DlgBack_NewName = cleaned.trimmed();
    if (DlgBack_NewName.startsWith(u'.')) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht mit einem Punkt beginnen."),
                      forms::vbExclamation, QStringLiteral("Tesmo Korvi"));
        return;
    }
    if (DlgBack_NewName.isEmpty()) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht leer sein."), forms::vbExclamation,
                      QStringLiteral("Tesmo Korvi"));
        return;
    }
    const QString folder = Shelf ? Shelf->ShelfFolder() : QString();
    // The extension is appended in every case, so the name is taken as one without it. The test
    // for a taken name below needs AlbumFile: when the caller leaves that empty, the test is
    // skipped.
    const QString renamed = modKorvi::CombinePath(folder, DlgBack_NewName + QStringLiteral(".kvb"));
    if (frmNewAlbum::AlbumNameTooLong(renamed, Widget()))
        return;
    // Nothing of another album is taken over; the album's own name in other
    // letters is no other album.
    if (!AlbumFile.isEmpty() && !sys::SamePath(renamed, AlbumFile) && !sys::SameFile(renamed, AlbumFile) &&
        frmNewAlbum::AlbumNameTaken(renamed, Widget(), frmNewAlbum::OpenHere()))
        return;
    DlgBack_OKClicked = true;
    Unload();
}

// Withdraws the preview by passing an empty text and false as the last argument, where typing
// passes true. OK does no such redraw.
void frmRenameAlbum::Command2_Click()
{
    if (Shelf && Shelf->Settings().AnimateAlbums)
        Shelf->RegalRedrawAlbum(Shelf->MarkedBook(), false, false, true, QString(), false);
    Unload();
}

void frmRenameAlbum::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_renamealb"));
}
