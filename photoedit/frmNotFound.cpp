/*
 * Reports missing photo files and either starts a search in a chosen folder or lets the user point
 * a single photo to another file. Init has to run before the dialog is shown: it stores the
 * pointers the buttons work on and fills the list of places. Each list entry carries a number that
 * ChosenFolder turns into a path when OK is clicked, unless other text stands in the box. The
 * search works on the caller's list of missing files, while btnSelf_Click changes the album itself
 * and records an undo step.
 */
#include "photoedit/frmNotFound.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CStringLongStack.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviDialogs.h"
#include "gfx/modKorviIcons.h"
#include "photoedit/frmSearching.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Drives.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi");
constexpr int kWidth = 470;

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

frmNotFound::frmNotFound()
    : picIcon(this), lblText(this), lblWhere(this), cmbWhere(this, forms::vbComboDropdown),
      btnFld(this, QStringLiteral("btnFld")),
      Label1(this, QStringLiteral("Klicken Sie auf \"Suchen\", um den angegebenen Ordner und all seine "
                                  "Unterordner zu durchsuchen.")),
      lblSelf(this, QStringLiteral("Wenn Sie selbst nach der Datei suchen möchten, klicken Sie auf "
                                   "\"Auswählen\".")),
      btnSelf(this, QStringLiteral("btnSelf")), btnOK(this, QStringLiteral("btnOK")),
      btnCancel(this, QStringLiteral("btnCancel")), btnHelp(this, QStringLiteral("btnHelp")),
      tmrSearchIn(this, 1, false)
{
    SetBorderStyle(forms::vbFixedDialog);
    KeyPreview = true;
    lblText.Move(76, 16, 380, 34);
    lblText.SetWordWrap(true);
    lblText.SetFontBold(true);
    lblWhere.Move(76, 58, 380, 18);
    cmbWhere.Move(76, 78, 344, 24);
    btnFld.SetCaption(QString());
    btnFld.Move(426, 76, 30, 28);
    btnFld.Face().SetToolTipText(QStringLiteral(" Ordner auswählen... "));
    Label1.Move(76, 114, 380, 34);
    Label1.SetWordWrap(true);
    lblSelf.Move(76, 158, 266, 34);
    lblSelf.SetWordWrap(true);
    btnSelf.SetCaption(QStringLiteral("Auswählen..."));
    btnSelf.Move(352, 160, 104, 30);

    btnOK.SetCaption(QStringLiteral("Suchen"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);
    picIcon.SetBorderStyle(0);
    picIcon.SetAutoRedraw(true);

    cmbWhere.Click = [this] { cmbWhere_Click(); };
    btnFld.Click = [this] { btnFld_Click(); };
    btnSelf.Click = [this] { btnSelf_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
    tmrSearchIn.OnTimer = [this] { tmrSearchIn_Timer(); };
}

frmNotFound::~frmNotFound() = default;

void frmNotFound::DrawWindowIcon()
{
    // Centres the 40 wide icon in the margin left of the text: with the text at 76 this gives 76 /
    // 2 - 20 = 18, so the icon spans 18 to 58.
    picIcon.Move(sys::IntDiv(lblText.Left(), 2) - 20, lblText.Top(), 40, 40);
    picIcon.SetBackColor(BackColor());
    picIcon.Cls();
    modKorvi::DrawStripIcon(23, picIcon.hDC(), 0, 0, 40, 255);
    picIcon.Refresh();
}

void frmNotFound::Init(CStringLongStack& Photos, const QString& SnglFileName, AlbumDocument& Album,
                       forms::Form& Owner)
{
    // Only pointers are kept, so the list, the album and the owner window must outlive the dialog.
    photos_ = &Photos;
    album_ = &Album;
    owner_ = &Owner;
    sngFileName_ = SnglFileName;
    Searched = false;
    const bool single = Photos.Count() == 1;
    if (single) {
        SetCaption(QStringLiteral("Photodatei nicht gefunden"));
        // Items of the list count from 1, not from 0.
        lblText.SetCaption(QStringLiteral("Die Photodatei ") + Quoted(Photos.ItemText(1)) +
                           QStringLiteral(" konnte nicht gefunden werden."));
        lblWhere.SetCaption(QStringLiteral("Wo soll nach der Datei gesucht werden?"));
    } else {
        SetCaption(QStringLiteral("Photodateien nicht gefunden"));
        lblText.SetCaption(QString::number(Photos.Count()) +
                           QStringLiteral(" Photodateien aus diesem Album konnten nicht gefunden werden."));
        lblWhere.SetCaption(QStringLiteral("Wo soll nach den Dateien gesucht werden?"));
    }
    // Picking by hand is offered for one file only, since btnSelf_Click replaces the file of item
    // 1 alone.
    lblSelf.SetVisible(single);
    btnSelf.Face().SetVisible(single);

    // The answer buttons below what is shown.
    const int buttonsTop = single ? 204 : 160;
    btnOK.Move(176, buttonsTop, 88, 30);
    btnCancel.Move(272, buttonsTop, 88, 30);
    btnHelp.Move(368, buttonsTop, 88, 30);
    // The height follows the buttons: 204 + 46 = 250 for one file, 160 + 46 = 206 for several,
    // where the row for picking by hand is gone.
    Move(Left(), Top(), kWidth, buttonsTop + 46);

    btnFld.SetIcon(shell::FileIcon(modKorvi::CfgLibraryPath, 16));
    btnFld.Draw();
    DrawWindowIcon();
    // Comes after album_ is set, because the places are read from the album.
    FillWhere();
}

void frmNotFound::FillWhere()
{
    AlbumDocument& album = *album_;
    cmbWhere.Clear();
    // Cleared together with the list, because the drive entries' numbers are positions in
    // driveRoots_; leftover roots would shift them.
    driveRoots_.clear();
    auto add = [this](const QString& text, int32_t number) {
        cmbWhere.AddItem(text);
        // NewIndex is the entry just added, so text and number stay together.
        cmbWhere.SetItemData(cmbWhere.NewIndex(), number);
    };

    // The album's default photo folder, unless it is the photos folder itself.
    QString defPath = album.Album_DefPath;
    // Works on a copy without trailing separators, so that the token is recognised with or without
    // one. The entry itself is made from the album's unshortened path.
    while (!defPath.isEmpty() && modKorvi::IsSeparator(defPath.back()))
        defPath.chop(1);
    if (!defPath.isEmpty() &&
        defPath.compare(modAlsoInViewer::AlbumPhotosPathToken, Qt::CaseInsensitive) != 0)
        add(album.CompletePath(album.Album_DefPath), WhereDefPath);
    // The entry is left out while the album has no photos folder on disk.
    if (modKorvi::DirExists(album.GetAlbumPhotosPath(album.Album_FileName)))
        add(QStringLiteral("Im Photoordner des Albums"), WherePhotosFolder);
    add(QStringLiteral("In den Photoordnern aller Alben"), WhereLibrary);

    // The home folder and the mounted volumes stand for the drives.
    for (const shell::Drive& drive : shell::Drives()) {
        QString text;
        if (drive.type == shell::DriveType::Home)
            text = QStringLiteral("Im persönlichen Ordner (") + drive.root + u')';
        else if (drive.type != shell::DriveType::Documents)
            text = QStringLiteral("Im Laufwerk ") + drive.caption + QStringLiteral(" (") + drive.root + u')';
        // Documents gets no text above and is skipped. It takes up no number either, so numbers
        // and roots stay in step.
        if (text.isEmpty())
            continue;
        // The size is read before the root is appended: the first drive gets 100 + 0, the second
        // 100 + 1.
        add(text, WhereFirstDrive + int32_t(driveRoots_.size()));
        driveRoots_ << drive.root;
    }
    add(QStringLiteral("In einem anderen Ordner..."), WhereOtherFolder);
    // Entry 0 exists in any case, since the library and "another folder" entries are added without
    // a condition.
    cmbWhere.SetListIndex(0);
}

QString frmNotFound::ChosenFolder() const
{
    // Text that is not the chosen entry's own (typed, or a picked folder) is the folder.
    const int index = cmbWhere.ListIndex();
    // The text is compared as well as the index, because setting the text for a picked folder need
    // not clear the selected index.
    if (index < 0 || cmbWhere.Text() != cmbWhere.List(index))
        return cmbWhere.Text().trimmed();
    AlbumDocument& album = *album_;
    const int32_t number = cmbWhere.ItemData(index);
    switch (number) {
    case WhereDefPath:
    case WhereOtherFolder:
        // For the default folder the entry's text is the completed path itself, so no lookup is
        // needed.
        return cmbWhere.Text();
    case WherePhotosFolder:
        return album.GetAlbumPhotosPath(album.Album_FileName);
    case WhereLibrary:
        return modKorvi::CfgLibraryPath;
    default:
        // Number 102 gives position 2, the third root. value() returns an empty string for a
        // position outside the list, and btnOK_Click refuses that.
        return driveRoots_.value(number - WhereFirstDrive);
    }
}

void frmNotFound::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("intro4"));
}

void frmNotFound::cmbWhere_Click()
{
    const int index = cmbWhere.ListIndex();
    // Opens the folder dialog through the timer, so that this Click handler has returned and the
    // list has settled before a modal dialog appears.
    if (index >= 0 && cmbWhere.ItemData(index) == WhereOtherFolder)
        tmrSearchIn.SetEnabled(true);
}

void frmNotFound::btnFld_Click()
{
    const QString folder = modKorvi::BrowseForFolder(
        Widget(), QStringLiteral("Bitte wählen Sie den Ordner aus, in dem Sie suchen möchten. Es werden der "
                                 "Ordner und all seine Unterordner durchsucht."));
    // A cancelled dialog leaves the text as it was, which tmrSearchIn_Timer relies on to notice
    // the cancelling.
    if (!folder.isEmpty())
        cmbWhere.SetText(folder);
}

void frmNotFound::tmrSearchIn_Timer()
{
    // Switched off first, so that the timer cannot fire again while the folder dialog is open.
    tmrSearchIn.SetEnabled(false);
    btnFld_Click();
    // Cancelled: back to the first place.
    const int index = cmbWhere.ListIndex();
    if (index >= 0 && cmbWhere.Text() == cmbWhere.List(index))
        cmbWhere.SetListIndex(0);
}

void frmNotFound::btnOK_Click()
{
    // "\" and doubled separators as "/", no trailing separator but at the root.
    const QString folder = modKorvi::ComparablePath(ChosenFolder());
    // Typed text arrives here unchecked, so the folder has to exist before the search starts. On
    // refusal the dialog stays open for another try.
    if (folder.isEmpty() || !modKorvi::DirExists(folder)) {
        forms::MsgBox(QStringLiteral("Der Ordner konnte nicht gefunden werden.\r\n") + folder,
                      forms::vbExclamation, kTitle, Widget());
        return;
    }
    if (!photos_ || !album_)
        return;
    // Takes this dialog off the screen while the search runs over the owner window.
    Hide();
    frmSearching search;
    search.Init(folder, *photos_, *album_, *owner_);
    // Set only on this path, so cancelling or picking a file by hand leaves it false.
    Searched = true;
    Unload();
}

void frmNotFound::btnSelf_Click()
{
    if (!photos_ || !album_ || photos_->Count() != 1)
        return;
    forms::OpenFileRequest request;
    request.title = QStringLiteral("Photodatei auswählen");
    request.filter = QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|"
                                    "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                    "Alle Dateien (*.*)|*.*");
    request.initialFolder = modKorvi::GetFolderPart(sngFileName_);
    request.owner = Widget();
    const forms::OpenFileResult chosen = forms::OpenFileDialog(request);
    // Cancelling the file dialog returns to this one with nothing changed.
    if (chosen.cancelled || chosen.files.isEmpty())
        return;

    AlbumDocument& album = *album_;
    // The list entry holds the photo's index in the album, which both the lookup and the undo step
    // need.
    const int32_t n = photos_->ItemIndex(1);
    const std::shared_ptr<CPhoto> photo = album.PhotoAt(n);
    if (!photo)
        return;
    const QString stored = modKorvi::TokenizePhotosPath(modKorvi::TrimAtNull(chosen.files.first()),
                                                        album.GetAlbumPhotosPath(album.Album_FileName));
    auto step = std::make_shared<CUndoStep>();
    // The old file name has to be recorded before SetFileName replaces it, or undo would have
    // nothing to go back to.
    step->AddItem(CUndoStep::PropertyChanged, n, QStringLiteral("FileName"), photo->FileName());
    step->AddItem(CUndoStep::ThumbnailMarker, n, QString());
    album.PushUndoStep(step);
    photo->SetFileName(stored);
    // The stored thumbnail belongs to the former file, so the photo lets go of it; the flag below
    // reports the change to the album.
    photo->ThumbNailIndex = 0;
    album.Album_Changed = true;
    album.Album_ThumbNailsChanged = true;
    // Clears the entry's album index in the list shared with the caller, so that it no longer
    // points to a photo.
    photos_->SetItemIndex(1, 0);
    Unload();
}

void frmNotFound::btnCancel_Click()
{
    Unload();
}

void frmNotFound::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("intro4"));
}
