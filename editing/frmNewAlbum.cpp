/*
 * Turns a typed name into the path of a .kvb file in the folder ToPath and closes with OK once the
 * name has passed its checks. Command1_Click does this work: it cleans the text, refuses empty
 * names and names with a leading dot, and then tests folder, length and availability. The static
 * checks AlbumNameTooLong and AlbumNameTaken show their own message and return true for a refusal;
 * the rename and save-as dialogs call them too. The caller reads the DlgBack_ fields after the
 * modal show and must look at DlgBack_OKClicked first.
 */
#include "editing/frmNewAlbum.h"

#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "photoedit/EditorWindow.h"
#include "shell/modKorviHelp.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"

frmNewAlbum::frmNewAlbum()
    : Picture1(this),
      lblAlbumName(this, QStringLiteral("Geben Sie hier einen Namen für das neue Album ein:")),
      txtNewName(this), Command1(this, QStringLiteral("OK")), Command2(this, QStringLiteral("Abbrechen")),
      btnHelp(this, QStringLiteral("Hilfe"))
{
    // The form sees keys before the focused text box does, so F1 reaches Form_KeyDown while a name
    // is being typed.
    KeyPreview = true;
    SetCaption(QStringLiteral("Neues Album"));
    SetBorderStyle(forms::vbFixedDialog);
    // As far below the buttons as right of them.
    Move(0, 0, 420, 138);
    lblAlbumName.Move(70, 16, 330, 20);
    txtNewName.Move(70, 42, 330, 24);
    // The button row ends at y 90 + 28 = 118 and Command2 at x 304 + 96 = 400, which leaves 20 on
    // both sides of a 420 by 138 form.
    btnHelp.Move(16, 90, 96, 28);
    Command1.Move(200, 90, 96, 28);
    Command2.Move(304, 90, 96, 28);
    Command1.SetDefault(true);
    Command2.SetCancel(true);
    txtNewName.Change = [this] { txtNewName_Change(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_newalb")); };
}

// Resets the OK flag alone; DlgBack_NewName and DlgBack_NewPath may still hold values of an
// earlier showing.
void frmNewAlbum::Form_Load()
{
    DlgBack_OKClicked = false;
    modKorvi::DrawDialogIcon(2, Picture1, lblAlbumName);
}

void frmNewAlbum::txtNewName_Change()
{
    DlgBack_NewName = txtNewName.Text().trimmed();
}

void frmNewAlbum::Command1_Click()
{
    // Characters a file name must not hold are replaced first.
    const QString cleaned = modAlsoInViewer::MakeValidFileName(txtNewName.Text());
    // The cleaned name goes back into the box, so the user sees what is being checked even if a
    // later test refuses it.
    if (cleaned != txtNewName.Text())
        txtNewName.SetText(cleaned);
    // Assigned after SetText, so the cleaned name stands whatever the change handler stored. A
    // name of blanks alone becomes empty here and is refused below.
    DlgBack_NewName = cleaned.trimmed();

    if (DlgBack_NewName.isEmpty()) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht leer sein."), forms::vbExclamation,
                      QStringLiteral("Tesmo Korvi"));
        return;
    }
    if (DlgBack_NewName.startsWith(u'.')) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht mit einem Punkt beginnen."),
                      forms::vbExclamation, QStringLiteral("Tesmo Korvi"));
        return;
    }
    // The extension is added unless it is there in any letter case: "Urlaub" gives "Urlaub.kvb",
    // while "Urlaub.KVB" stays as typed. DlgBack_NewName itself is left unextended.
    QString fileName = DlgBack_NewName;
    if (!fileName.toLower().endsWith(QLatin1String(".kvb")))
        fileName += QStringLiteral(".kvb");
    DlgBack_NewPath = modKorvi::CombinePath(ToPath, fileName);
    if (ToPath.isEmpty() || !modKorvi::FileExists(ToPath)) {
        forms::MsgBox(QStringLiteral("Zielordner existiert nicht."), forms::vbCritical,
                      QStringLiteral("Tesmo Korvi 3"), Widget());
        return;
    }
    // What a new album of that name left when its program ended before the
    // first save becomes the new album, which offers the photos moved in.
    if (AlbumNameTooLong(DlgBack_NewPath, Widget()) ||
        (!modKorvi::AlbumLeftBeforeFirstSave(DlgBack_NewPath) &&
         AlbumNameTaken(DlgBack_NewPath, Widget(), OpenHere())))
        return;
    // A failed check returns before this point, which keeps the dialog open with the text for
    // correction.
    DlgBack_OKClicked = true;
    Unload();
}

// The album open in the editor window, when there is one.
const AlbumDocument* frmNewAlbum::OpenHere()
{
    // The result is borrowed from the editor window and must not outlive it. Null is a valid
    // argument for AlbumNameTaken.
    EditorWindow* window = LoadedEditorWindow();
    return window ? &window->EditorAlbum() : nullptr;
}

bool frmNewAlbum::AlbumNameTaken(const QString& AlbumFile, forms::HWND Owner, const AlbumDocument* Album)
{
    const bool held = Album && Album->AlbumNameHeldElsewhere(AlbumFile);
    // A name held by another window is reason enough to refuse, so the disk is then not searched.
    const QStringList taken = held ? QStringList{} : modKorvi::TakenAlbumFiles(AlbumFile);
    if (!held && taken.isEmpty())
        return false;
    // The first entry of taken selects the wording. It is read only when held is false, and the
    // return above has then ruled out an empty list.
    QString message;
    if (held)
        message =
            QStringLiteral("In einem anderen Fenster von Tesmo Korvi ist bereits ein Album mit dem "
                           "angegebenen Namen geöffnet (es ist vielleicht noch nicht gespeichert). Bitte "
                           "geben Sie einen anderen Namen ein.");
    else if (taken.first() == AlbumFile)
        message = QStringLiteral("Im gewählten Regal existiert bereits ein Album mit dem angegebenen Namen. "
                                 "Bitte geben Sie einen anderen Namen ein.");
    else if (taken.first() == modKorvi::AlbumPhotosPathOf(AlbumFile))
        message = QStringLiteral("Im gewählten Regal existiert bereits ein Photoordner mit dem angegebenen "
                                 "Namen. Bitte geben Sie einen anderen Namen ein.");
    else
        message = QStringLiteral("Im gewählten Regal liegt bereits die Datei \"") +
                  modKorvi::GetFilePart(taken.first()) +
                  QStringLiteral("\" eines Albums mit dem angegebenen Namen. Bitte geben Sie einen anderen "
                                 "Namen ein.");
    forms::MsgBox(message, forms::vbExclamation, QStringLiteral("Tesmo Korvi 3"), Owner);
    return true;
}

// False means the name fits. The limit quoted in the message is asked for the album's own folder,
// so it need not be the same everywhere.
bool frmNewAlbum::AlbumNameTooLong(const QString& AlbumFile, forms::HWND Owner)
{
    if (modKorvi::AlbumNameFits(AlbumFile))
        return false;
    forms::MsgBox(
        QStringLiteral("Der Name ist zu lang. Der Name eines Albums darf hier höchstens %1 Zeichen "
                       "lang sein, wobei Umlaute und andere besondere Zeichen doppelt oder mehrfach "
                       "zählen. Bitte geben Sie einen kürzeren Namen ein.")
            .arg(modKorvi::AlbumNameLimit(modKorvi::GetFolderPart(AlbumFile))),
        forms::vbExclamation, QStringLiteral("Tesmo Korvi"), Owner);
    return true;
}

void frmNewAlbum::Command2_Click()
{
    Unload();
}

// Uses the same topic as btnHelp; change both together.
void frmNewAlbum::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_newalb"));
}
