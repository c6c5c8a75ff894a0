/*
 * Asks for a shelf's name in two modal dialogs that share the margin icon, the selecting of the
 * text and the name check. Loading clears DlgBack_OKClicked; the OK button passes the text through
 * CheckedName, and only an accepted name sets the flag and closes the dialog. Cancelling closes it
 * with the flag still false, so a caller must test the flag before using the name. The dialogs
 * neither create nor rename a folder; that is left to the caller.
 */
#include "library/frmShelfNames.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/PathInfo.h"

namespace {

// The shelf icon in the margin left of the top label.
void DrawShelfIcon(forms::PictureBox& picture, const forms::Label& topLabel)
{
    modKorvi::DrawDialogIcon(17, picture, topLabel);
}

// With the whole text selected, the first key typed replaces it.
void SelectAll(forms::TextBox& box)
{
    box.SetSelStart(0);
    box.SetSelLength(int(box.Text().size()));
}

// The name after cleaning, or an empty string after telling the user why it
// cannot be a shelf's name.
QString CheckedName(forms::TextBox& box, const QString& title)
{
    // The cleaned text goes back into the box so that the user sees the name being judged. Blanks
    // around it may stay in the box, but the returned name has none.
    const QString cleaned = modAlsoInViewer::MakeValidFileName(box.Text());
    if (cleaned != box.Text())
        box.SetText(cleaned);
    const QString name = cleaned.trimmed();
    // The limit is compared with bytes, not characters: with two bytes for the umlaut, "Bücher"
    // counts as 7.
    const int limit = sys::NameLimit(modKorvi::CfgLibraryPath);
    QString problem;
    QString problemTitle = title;
    if (name.isEmpty())
        problem = QStringLiteral("Der Name eines Regals darf nicht leer sein.");
    else if (name.startsWith(QLatin1Char('.')))
        problem = QStringLiteral("Der Name eines Regals darf nicht mit einem Punkt beginnen.");
    else if (name.toLower().endsWith(QLatin1String("_photos"))) {
        // Both dialogs tell it as the shelf tree does.
        problem = QStringLiteral("Namen von Regalen dürfen nicht mit '_Photos' enden.");
        problemTitle = QStringLiteral("Tesmo Korvi 3");
    }
    else if (sys::NameBytes(name) > limit)
        problem = QStringLiteral("Der Name ist zu lang. Der Name eines Regals darf höchstens %1 Zeichen lang "
                                 "sein, wobei Umlaute und andere besondere Zeichen doppelt oder mehrfach "
                                 "zählen. Bitte geben Sie einen kürzeren Namen ein.")
                      .arg(limit);
    if (problem.isEmpty())
        return name;
    // An empty name gets the short title in both dialogs, whatever title was passed in.
    forms::MsgBox(problem, forms::vbExclamation,
                  name.isEmpty() ? QStringLiteral("Tesmo Korvi") : problemTitle);
    // Empty can stand for refusal because an empty name is itself refused, so no accepted name
    // looks like this.
    return QString();
}

} // namespace

// ---------------------------------------------------------------- frmRenameRegal

frmRenameRegal::frmRenameRegal()
    : Picture1(this), lblAlbumName(this), Label1(this, QStringLiteral("Neuer Name:")), txtNewName(this),
      Command1(this, QStringLiteral("OK")), Command2(this, QStringLiteral("Abbrechen"))
{
    SetCaption(QStringLiteral("Regal umbenennen"));
    SetBorderStyle(forms::vbFixedDialog);
    // As far below the buttons as right of them.
    Move(0, 0, 438, 166);
    lblAlbumName.Move(80, 16, 353, 17);
    Label1.Move(80, 56, 353, 17);
    txtNewName.Move(80, 80, 337, 19);
    Command1.Move(232, 120, 89, 25);
    Command2.Move(328, 120, 89, 25);
    Command1.SetDefault(true);
    Command2.SetCancel(true);
    txtNewName.Change = [this] { DlgBack_NewName = txtNewName.Text().trimmed(); };
    txtNewName.KeyPress = [this](int& key) { txtNewName_KeyPress(key); };
    txtNewName.GotFocus = [this] { SelectAll(txtNewName); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Unload(); };
}

void frmRenameRegal::Form_Load()
{
    DlgBack_OKClicked = false;
    DrawShelfIcon(Picture1, lblAlbumName);
    txtNewName.SetFocus();
}

void frmRenameRegal::txtNewName_KeyPress(int& KeyAscii)
{
    // Changing the key by reference puts an underscore where the refused character was typed. The
    // upper bound matters for the cast to 16 bits: 0x1003F would be cut to 0x3F and taken for a
    // question mark.
    static const QString refused = QStringLiteral("|><?:/\\*\"");
    if (KeyAscii > 0 && KeyAscii < 0x10000 && refused.contains(QChar(char16_t(KeyAscii))))
        KeyAscii = '_';
}

void frmRenameRegal::Command1_Click()
{
    // The name unchanged keeps the shelf as it is, whatever its name holds.
    if (!lblAlbumName.Caption().isEmpty() && txtNewName.Text() == lblAlbumName.Caption()) {
        // Taken untrimmed, so the result equals the old name exactly, blanks included; the checked
        // path below trims.
        DlgBack_NewName = txtNewName.Text();
        DlgBack_OKClicked = true;
        Unload();
        return;
    }
    const QString name = CheckedName(txtNewName, QStringLiteral("Tesmo Korvi"));
    // Read again because CheckedName may have rewritten the box. It is set even when the name is
    // refused, so the field alone does not mean acceptance.
    DlgBack_NewName = txtNewName.Text().trimmed();
    if (name.isEmpty())
        return;
    // The folder takes no name that is taken beside it, unless it is its own
    // name in other letters.
    const QString parent = modKorvi::GetFolderPart(ShelfFolder);
    const QString renamed = modKorvi::CombinePath(parent, name);
    // An empty ShelfFolder skips the check for a taken name. Where the file system ignores case,
    // turning "krimis" into "Krimis" finds the name taken, but by the same folder, and SameFile
    // lets it pass.
    if (!ShelfFolder.isEmpty() && !sys::SamePath(renamed, ShelfFolder) && sys::NameTaken(renamed) &&
        !sys::SameFile(renamed, ShelfFolder)) {
        forms::MsgBox(QStringLiteral("Neben diesem Regal gibt es bereits ein Regal oder eine Datei mit dem "
                                     "Namen \"%1\". Bitte geben Sie einen anderen Namen ein.")
                          .arg(name),
                      forms::vbExclamation, QStringLiteral("Tesmo Korvi"));
        return;
    }
    DlgBack_OKClicked = true;
    Unload();
}

// ---------------------------------------------------------------- frmNewShelves

frmNewShelves::frmNewShelves()
    : Picture1(this), Label2(this, QStringLiteral("Name des Regals:")), Text1(this),
      Command1(this, QStringLiteral("OK")), Command2(this, QStringLiteral("Abbrechen"))
{
    SetCaption(QStringLiteral("Neues Regal"));
    SetBorderStyle(forms::vbFixedDialog);
    // As far below the buttons as right of them.
    Move(0, 0, 374, 126);
    Label2.Move(80, 16, 273, 17);
    Text1.Move(80, 32, 273, 19);
    Command1.Move(168, 80, 89, 25);
    Command2.Move(264, 80, 89, 25);
    Command1.SetDefault(true);
    Command2.SetCancel(true);
    Text1.GotFocus = [this] { SelectAll(Text1); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Unload(); };
}

void frmNewShelves::Form_Load()
{
    DlgBack_OKClicked = false;
    // The text has to be in place before SetFocus, because GotFocus selects as many characters as
    // the box then holds, 11 for this default.
    Text1.SetText(QStringLiteral("Neues Regal"));
    DrawShelfIcon(Picture1, Label2);
    Text1.SetFocus();
}

void frmNewShelves::Command1_Click()
{
    // Only the form of the name is judged here; the dialog holds no parent folder in which to look
    // for a shelf of the same name.
    const QString name = CheckedName(Text1, QStringLiteral("Tesmo Korvi 3"));
    if (name.isEmpty())
        return;
    // Written only on acceptance, so after cancelling it still holds whatever it held before.
    DlgBack_Name = name;
    DlgBack_OKClicked = true;
    Unload();
}
