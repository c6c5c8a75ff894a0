// The open album's file on the main window: opening an album (new or from
// its file), the document's questions and its thumbnail strip, and the
// window caption.
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmSaveAs.h"
#include "editing/modThumbnails.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Convert.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmMain.h"

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");

// The album's name (its file name without ".kvb"; a file without the album
// extension shows its whole name) and the name it is shown under: the name
// inside the library, else the whole path.
QString AlbumNameOf(const QString& file)
{
    const QString part = sys::TrimSpaces(modKorvi::GetFilePart(file)).toString();
    return part.toLower().endsWith(QLatin1String(".kvb")) ? part.left(part.size() - 4) : part;
}

QString DisplayNameOf(const QString& file)
{
    return sys::IsInsideFolder(file, modKorvi::CfgLibraryPath) ? AlbumNameOf(file) : file;
}

// Files moved into the photos folder by a session that ended before the
// album holding them was saved (a crash) are the user's only copy: they are
// offered to the album or back to where they came from, never for removal.
// Files such a session copied into a new album's folder are offered to the
// album or to the trash. True when they became items of the album.
bool OfferStrandedFiles(frmMain& main, const QString& albumName)
{
    const QStringList moved = main.Album.StrandedMovedFiles();
    const QStringList copied = main.Album.StrandedCopiedFiles();
    if (moved.isEmpty() && copied.isEmpty())
        return false;
    const QString movedCount = QString::number(moved.size()), copiedCount = QString::number(copied.size());
    QString what, no;
    if (!moved.isEmpty()) {
        what = movedCount + QStringLiteral(" Datei(en) wurde(n) von ihrem Originalspeicherort in den "
                                           "Photoordner des Albums verschoben");
        no = copied.isEmpty() ? QStringLiteral("Die Dateien werden an ihren Originalspeicherort zurückverschoben.")
                              : QStringLiteral("Die verschobenen Dateien werden an ihren Originalspeicherort "
                                               "zurückverschoben, die kopierten in den Papierkorb.");
    }
    if (!copied.isEmpty()) {
        what += moved.isEmpty()
                    ? copiedCount + QStringLiteral(" Datei(en) wurde(n) in den Photoordner des Albums kopiert")
                    : QStringLiteral(" und ") + copiedCount + QStringLiteral(" Datei(en) dorthin kopiert");
        if (moved.isEmpty())
            no = QStringLiteral("Die Dateien werden in den Papierkorb verschoben.");
    }
    const QString question =
        albumName + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Tesmo Korvi wurde beendet, bevor das Album gespeichert war. ") + what +
        QStringLiteral(", gehören aber nicht zum Album.\r\n\r\n"
                       "Möchten Sie diese Dateien dem Album hinzufügen?\r\n\r\n"
                       "Ja: Die Dateien werden dem Album hinzugefügt.\r\n"
                       "Nein: ") +
        no + QStringLiteral("\r\nAbbrechen: Die Dateien bleiben im Photoordner des Albums.");
    const int32_t answer =
        forms::MsgBox(question, forms::vbYesNoCancel | forms::vbQuestion, kTitle, main.Widget());
    if (answer == forms::vbNo) {
        if (!moved.isEmpty())
            main.Album.MoveBackEntries(moved);
        if (!copied.isEmpty()) {
            const QString folder = main.Album.GetAlbumPhotosPath(main.Album.Album_FileName);
            QStringList paths;
            for (const QString& name : copied)
                paths << modKorvi::CombinePath(folder, name);
            shell::DeleteFiles(paths, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, main.Widget());
        }
        return false;
    }
    if (answer != forms::vbYes)
        return false;
    // New items at the end; moved ones stay listed as moved until the album is saved.
    QStringList names;
    for (const QString& entry : moved) {
        QString name;
        modAlsoInViewer::SplitAt(entry, QStringLiteral("|"), name);
        names << name;
    }
    for (const QString& name : names + copied) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/') + name);
        if (frmMain::IsVideoFile(name))
            photo->ItemType = 1;
        main.Album.AppendPhoto(photo);
    }
    return true;
}

} // namespace

// ------------------------------------------------------------ the document's questions

// The document's Yes/No questions guard a file that "Ja" replaces or
// discards: "Nein" is their default, so that Return keeps the file.
bool frmMain::AskYesNo(const QString& Question)
{
    return forms::MsgBox(Question, forms::vbExclamation | forms::vbYesNo | forms::vbDefaultButton2, kTitle,
                         Widget()) == forms::vbYes;
}

bool frmMain::SaveAlbumElsewhere(const QString& Why)
{
    // Within "Speichern unter" itself the reason is all there is to say.
    if (forms::IsLoaded<frmSaveAs>()) {
        ShowMessage(Why);
        return false;
    }
    return forms::MsgBox(Why + QStringLiteral("\r\n\r\nMöchten Sie das Album jetzt mit \"Speichern unter\" "
                                              "unter einem anderen Namen speichern?"),
                         forms::vbExclamation | forms::vbYesNo, kTitle, Widget()) == forms::vbYes &&
           SaveAlbumAs();
}

AlbumView::Answer frmMain::AskYesNoCancel(const QString& Question, bool OkCancel)
{
    const int32_t answer =
        forms::MsgBox(Question, forms::vbExclamation | (OkCancel ? forms::vbOKCancel : forms::vbYesNoCancel),
                      kTitle, Widget());
    if (answer == forms::vbYes || answer == forms::vbOK)
        return Answer::Yes;
    return answer == forms::vbNo ? Answer::No : Answer::Cancel;
}

void frmMain::ShowMessage(const QString& Message)
{
    forms::MsgBox(Message, forms::vbExclamation, kTitle, Widget());
}

std::shared_ptr<void> frmMain::ShowBusy()
{
    return std::make_shared<forms::WaitCursor>();
}

void frmMain::RunAside(const std::function<void()>& Work)
{
    forms::RunAside(Work);
}

bool frmMain::SaveThumbnailStrip(const QString& File, QString* Error)
{
    return PhotoList().picThumbnails.Save(File, Error);
}

// ------------------------------------------------------------ opening

bool frmMain::OpenAlbum(const QString& FileName, bool IsNew)
{
    // Not while an album is being opened or closed (a second click on a
    // book among the events the open lets run): the first one goes on.
    if (AlbumOpenOrCloseUnderWay())
        return false;
    const AlbumRoad road(*this);
    // A new album whose program ended before its first save has a book of its
    // own on the shelf; it opens as the new album it was, with its name.
    const bool leftUnsaved = !IsNew && modKorvi::AlbumLeftBeforeFirstSave(FileName);
    // An album open for editing in another editor is not opened here too.
    std::shared_ptr<sys::FileLock> hold;
    if (!IsNew && !Album.TakeAlbumHold(FileName, hold)) {
        if (Library().Settings().AnimateAlbums)
            Library().BookTimer().SetEnabled(true);
        return false;
    }
    // The previous album goes, whatever follows.
    Album.ResetAlbum();
    ChangedDuringShow = false;
    SelAfterShow = 0;
    Library().HideAlbumInfo();
    PhotoList().SelectionAnchor = 0;
    PhotoList().PhotoListPicLoaded = false;
    PhotoList().ThumbLoadToken = std::make_shared<int>(0); // late thumbnails of the previous album fall away
    PhotoList().ThumbLoadingItem = 0;
    Album_PhotosPageLoaded = false;

    // An empty strip of one row; the previous album's thumbnails go with it.
    PhotoList().picThumbnails.Clear();

    QString albumFile;
    if (IsNew || leftUnsaved) {
        Album.AlbumVersion = QStringLiteral("3.0");
        if (!EditMode)
            ChangeEditModeState(true);
        if (IsNew) {
            frmNewAlbum& dialog = forms::Instance<frmNewAlbum>();
            dialog.txtNewName.SetText(QStringLiteral("Neues Album"));
            dialog.txtNewName.SetSelStart(0);
            dialog.txtNewName.SetSelLength(int(dialog.txtNewName.Text().size()));
            dialog.ToPath = Library().ShelfFolder();
            dialog.ShowModal(this);
            // The dialog is unloaded; its answers are read before it goes.
            if (!dialog.DlgBack_OKClicked) {
                Library().NewAlbumCancelled();
                return false;
            }
            Album.Album_Header_Caption = dialog.DlgBack_NewName;
            albumFile = dialog.DlgBack_NewPath;
        } else {
            Album.Album_Header_Caption = AlbumNameOf(FileName);
            albumFile = FileName;
        }
        Album.Album_Header_Comment.clear();
        Album.Album_IsNew = true;
        Album.NoteFileOnDisk(albumFile);
        // Taken elsewhere since the dialog closed: the book goes back as after "Abbrechen".
        if (IsNew && !Album.TakeAlbumHold(albumFile, hold)) {
            Library().NewAlbumCancelled();
            return false;
        }
        // Photos moved in by a new album of that name that was never saved.
        Album.Album_FileName = albumFile;
        Album.LoadMovedFiles(albumFile);
    } else {
        if (!Album.ReadAlbumFile(FileName)) {
            if (Library().Settings().AnimateAlbums)
                Library().BookTimer().SetEnabled(true);
            return false;
        }
        albumFile = FileName;
    }
    Album.KeepAlbumHold(std::move(hold));
    // What a session that ended before saving left in the photos folder.
    const bool recovered = OfferStrandedFiles(*this, DisplayNameOf(albumFile));

    Album.SelectedCount = 0;
    Album.Album_FileName = albumFile;
    // Another album's photo list starts at its first photos.
    PhotoList().PhotosScroll.SetValue(0);
    forms::WaitCursor wait;
    ClearPropertyPanel();

    // The cover design, matched against the design list.
    if (Album.Album_CoverName.isEmpty())
        Album.Album_CoverName = QStringLiteral("Default");
    LoadCover();
    const bool selected = SelectCoverDesign();
    if (!selected)
        Album.Album_CoverName = QStringLiteral("Default");

    // The thumbnail strip; without it the items get new thumbnails.
    if (Album.ThumbnailCellCount >= 1) {
        PhotoList().SizeThumbnailStrip();
        // A strip older than its album does not hold the album's thumbnails.
        // Its cells are read as they are shown.
        const QSize size =
            Album.ThumbStripIsStale(Album.Album_FileName)
                ? QSize()
                : PhotoList().picThumbnails.Open(Album.GetThumbStripFile(Album.Album_FileName));
        // An item whose cell the strip does not hold whole gets a new thumbnail.
        for (size_t i = 1; i < Album.Photos().size(); ++i) {
            CPhoto& photo = *Album.Photos()[i];
            int32_t X = 0, Y = 0;
            if (photo.ThumbNailIndex >= 1)
                modThumbnails::CellPos(photo.ThumbNailIndex, X, Y);
            if (photo.ThumbNailIndex < 1 || X + modThumbnails::CellSize > size.width() ||
                Y + modThumbnails::CellSize > size.height())
                photo.ThumbNailIndex = 0;
        }
    }

    SetRegisterPage(0);
    SetAlbumLabels();
    SetAlbumCaption();
    ShowFlickerFree();
    if (EditMode) {
        ShowPage(1, false);
    } else {
        ShowPage(2, false);
        picPage_Resize(2);
    }
    forms::DoEvents();
    HideFlickerFree(0, 0, 0);

    Album.Album_MarkedPhoto = 0;
    Album.Album_Changed = IsNew || leftUnsaved || recovered;

    Album.ClearUndoHistory();
    CheckFilePaths(false);
    // An album this user may not write (another user's album in the shared
    // library) is said so now, before edits are made that cannot be saved.
    if (!IsNew && !leftUnsaved && !sys::CanReplaceFile(albumFile))
        forms::MsgBox(QStringLiteral("Sie können dieses Album ansehen und vorführen, Änderungen daran aber nicht "
                                     "speichern: Ihnen fehlen die Rechte, die Albendatei zu ändern (sie gehört "
                                     "einem anderen Benutzer, oder Sie dürfen in ihren Ordner nicht schreiben). "
                                     "Eine eigene Kopie, die Sie ändern können, legen Sie mit \"Album speichern "
                                     "unter\" an."),
                      forms::vbInformation, kTitle, Widget());

    // The shelf's page-sized pictures hold nothing while the album is open.
    Library().ShelfView().Move(Library().ShelfView().Left(), Library().ShelfView().Top(), 10, 10);
    Library().ShelfBuffer().Move(Library().ShelfBuffer().Left(), Library().ShelfBuffer().Top(), 10, 10);
    Library().AlbumInfoCard().Move(Library().AlbumInfoCard().Left(), Library().AlbumInfoCard().Top(), 10, 10);
    Library().ShelfView().Cls();
    Library().AlbumInfoCard().Cls();

    ShowCurStateBubbles(false);
    return true;
}

void frmMain::SetAlbumCaption()
{
    AlbumCaptionFile = Album.Album_FileName;
    AlbumDisplayName = DisplayNameOf(Album.Album_FileName);
    SetCaption(AlbumNameOf(Album.Album_FileName) + QStringLiteral(" - Tesmo Korvi"));
    SetEditBarItems(false, true);
}
