// Commands that write the selected items' files: exporting them into a
// folder, and storing the album's edits into picture files.
//
// Storing over the original files keeps the album file and the picture files
// in step: every original is kept aside until the album has been saved with
// the edits reset. When the save fails, the originals come back and the items
// get their edits back, so no edit is ever applied twice.

#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviFiles.h"
#include "core/modKorviPaths.h"
#include "display/QzPicView.h"
#include "editing/PhotoListPage.h"
#include "gfx/modKorviDialogs.h"
#include "gfx/modKorviShowFolder.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Background.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "shell/frmMain.h"

#include <cerrno>
#include <vector>

namespace {

const QString kBreak = QStringLiteral("\r\n");

// The indexes of the selected items, in index order.
std::vector<int32_t> SelectedItems(const AlbumDocument& album)
{
    std::vector<int32_t> items;
    for (int32_t i = 1; i <= album.PhotosUpperBound(); ++i)
        if (album.Photos()[size_t(i)] && album.Photos()[size_t(i)]->Selected)
            items.push_back(i);
    return items;
}

bool HasFile(const CPhoto& photo)
{
    return !photo.FileName().trimmed().isEmpty();
}

// The rendering window, shown with its progress bar while several items are
// written, so that the user sees the work go on.
class RenderProgress {
public:
    RenderProgress(frmMain& owner, bool shown, int32_t count) : shown_(shown)
    {
        if (!shown_)
            return;
        frmSavePic& window = forms::Instance<frmSavePic>();
        window.Load();
        window.ProgBar.SetMin(0);
        window.ProgBar.SetMax(std::max(count, 1));
        window.ProgBar.SetValue(0);
        window.ProgBar.SetVisible(true);
        window.Show(forms::vbModeless, &owner);
        forms::DoEvents();
    }
    ~RenderProgress()
    {
        // Also when not shown: the window may have made a copy of an original
        // (and been given up there).
        forms::Unload<frmSavePic>();
    }
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    void Done(int32_t count)
    {
        if (!shown_)
            return;
        frmSavePic& window = forms::Instance<frmSavePic>();
        window.ProgBar.SetValue(std::min(count, window.ProgBar.Max()));
        window.Refresh();
        forms::DoEvents();
    }

private:
    bool shown_;
};

// How the pictures are written, as the user chose it in the format dialog.
struct PictureFormat {
    int32_t format = modKorvi::PicFormatKeep;
    int32_t settings = 0;
    int32_t quality = 100;
};

// Asks for the format, the edits to apply and the quality, with the texts
// for one file or several, for exporting or storing; useOriginal offers only
// keeping each file's format. False when the user cancels.
bool AskPictureFormat(frmMain& owner, bool several, bool exporting, bool useOriginal, PictureFormat& chosen)
{
    frmSavePicSet& set = forms::Instance<frmSavePicSet>();
    set.Load();
    set.Export = exporting;
    set.UseOriginal = useOriginal;
    if (several)
        set.Plural();
    else
        set.Singular();
    set.ShowModal(&owner);
    if (!set.Out_OK)
        return false;
    chosen.format = set.Out_Fmt;
    chosen.settings = set.Out_Settings;
    chosen.quality = set.Out_Quality;
    return true;
}

// Where the edits are stored, as the user chose it.
struct StoreTarget {
    bool OKClicked = false;
    bool OverwriteOld = false;
    bool KeepUnaltered = true;
    QString Out_SpecialFld;
};

// Asks where the edits go: new files in the album's photos folder, or over
// the photo files themselves; Current is the current item, if there is one.
StoreTarget AskStoreTarget(frmMain& owner, const CPhoto* Current)
{
    frmPicSaveSet2& dialog = forms::Instance<frmPicSaveSet2>();
    if (Current)
        dialog.Singular(Current->FileName().toLower().contains(QStringLiteral("<albumphotospath>")));
    else
        dialog.Plural();
    dialog.ShowModal(&owner);
    StoreTarget target;
    target.OKClicked = dialog.OKClicked;
    target.OverwriteOld = dialog.OverwriteOld;
    target.KeepUnaltered = dialog.KeepUnaltered;
    forms::Unload<frmPicSaveSet2>();
    return target;
}

// The original files that a run of storing writes over, each kept aside
// beside itself until the album on disk has been saved with the new state,
// and the files the run made anew.
class StoreRunFiles {
public:
    ~StoreRunFiles() { Release(); }

    // Keeps a copy of the file, made in pieces in the store's window: its
    // progress shows and "Abbrechen" acts while a large file is copied. False
    // when no copy was made, with the system's reason in error (empty when
    // the user gave it up).
    bool Keep(const QString& file, QString& error)
    {
        if (!modKorvi::IsRegularFile(file))
            return true;
        // The album's next open finds the copy under this name, should the
        // program end before the album is saved.
        const QString copy = modKorvi::KeptOriginalOf(file);
        if (modKorvi::FileExists(copy)) {
            error = sys::ErrorText(EEXIST);
            return false;
        }
        sys::FileOpResult copied;
        const bool made = forms::Instance<frmSavePic>().Place([&](sys::FileOpsUi* progress) {
            copied = sys::FileOperation(sys::FO_COPY, {file}, {copy}, sys::FOF_NOERRORUI, progress);
            return copied.Ok() && !copied.anyAborted && modKorvi::FileExists(copy);
        });
        if (!made) {
            error = copied.ReasonOf(file);
            if (error.isEmpty() && !forms::Instance<frmSavePic>().CancelAsked)
                error = sys::ErrorText(EIO);
            return false;
        }
        kept_.push_back({file, copy});
        return true;
    }

    void Made(const QString& file) { made_.push_back(file); }

    // Back to the files as they were before the run.
    void Restore()
    {
        for (const QString& file : made_)
            sys::DeleteOneFile(file);
        made_.clear();
        // The kept copy takes the file's place in one rename: whatever
        // fails, one whole file stays there.
        for (const Kept& k : kept_)
            sys::RenameOneFile(k.copy, k.file, true);
        kept_.clear();
    }

    // The new state is saved (or nothing was stored): the copies are no
    // longer needed. Freeing a copy of a large file takes seconds: they are
    // deleted on a worker of their own.
    void Release()
    {
        std::vector<QString> copies;
        for (const Kept& k : kept_)
            copies.push_back(k.copy);
        if (!copies.empty())
            sys::RunInBackground(
                [copies] {
                    for (const QString& copy : copies)
                        sys::DeleteOneFile(copy);
                },
                {}, {});
        kept_.clear();
        made_.clear();
    }

private:
    struct Kept {
        QString file;
        QString copy;
    };
    std::vector<Kept> kept_;
    std::vector<QString> made_;
};

// True when another item of the album than `item` uses the same file.
bool FileSharedWithOtherItem(frmMain& main, int32_t item, const QString& file)
{
    for (int32_t i = 1; i <= main.Album.PhotosUpperBound(); ++i) {
        const auto& other = main.Album.Photos()[size_t(i)];
        if (i != item && other && HasFile(*other) &&
            sys::SamePath(main.Album.CompletePath(other->FileName()), file))
            return true;
    }
    return false;
}

} // namespace

void frmMain::ExportSelPhotos()
{
    const std::vector<int32_t> items = SelectedItems(Album);
    if (items.empty())
        return;
    QString folder = modKorvi::BrowseForFolder(
        Widget(), QStringLiteral("In welchen Ordner sollen die Dateien exportiert werden?"));
    if (folder.isEmpty())
        return;

    bool noPhotos = true;
    for (int32_t i : items) {
        const CPhoto& photo = *Album.Photos()[size_t(i)];
        if (HasFile(photo) && photo.ItemType == 0)
            noPhotos = false;
    }
    const bool several = items.size() >= 2;
    PictureFormat chosen;
    if (!noPhotos && !AskPictureFormat(*this, several, true, false, chosen))
        return;

    {
        RenderProgress progress(*this, several && !noPhotos, int32_t(items.size()));
        int32_t done = 0;
        for (int32_t i : items) {
            CPhoto& photo = *Album.Photos()[size_t(i)];
            if (!HasFile(photo))
                continue;
            const QString source = Album.CompletePath(photo.FileName());
            if (photo.ItemType != 0) {
                // A video goes as it is, under a name that is free in the folder.
                const QString name = modKorvi::GetUniqueFileName(folder, modKorvi::GetFilePart(source), true);
                modKorvi::CopyFiles(FileOps(), source, modKorvi::CombinePath(folder, name), false, false,
                                    false);
            } else {
                QString target = folder;
                QString albumPhotos;
                if (modKorvi::SaveEditedPhoto(Album, photo, target, chosen.format, false, chosen.settings,
                                              several, chosen.quality, false, albumPhotos, false, true) == -1)
                    break;
            }
            progress.Done(++done);
        }
    }
    modKorvi::ShowFolder(folder, Widget());
}

void frmMain::PhotoSave()
{
    const std::vector<int32_t> items = SelectedItems(Album);
    if (items.empty())
        return;
    const bool several = items.size() >= 2;
    const StoreTarget target = AskStoreTarget(*this, Album.PhotoAt(Album.Album_MarkedPhoto).get());
    if (!target.OKClicked)
        return;

    PictureFormat chosen;
    if (!AskPictureFormat(*this, several, false, target.OverwriteOld, chosen))
        return;
    const bool keepUnaltered = several && target.KeepUnaltered;
    const bool wasChanged = Album.Album_Changed;

    QString albumPhotos = Album.GetAlbumPhotosPath(Album.Album_FileName);
    StoreRunFiles files;
    // The step collects the old state of every photo stored; the first photo
    // opens it.
    CUndoList steps;
    int32_t stored = 0;
    {
        RenderProgress progress(*this, several, int32_t(items.size()));
        int32_t done = 0;
        for (int32_t i : items) {
            CPhoto& photo = *Album.Photos()[size_t(i)];
            if (!HasFile(photo) || photo.ItemType != 0)
                continue;
            const bool first = steps.Count() == 0;
            Album.AddUndoPropTo(i, QStringLiteral("FileName"), first, steps, true, !first);
            for (const char* prop : {"CutArc", "LeftCut", "TopCut", "RightCut", "BottomCut", "Arc"})
                Album.AddUndoPropTo(i, QString::fromLatin1(prop), false, steps, false, true);
            steps.Item(1)->AddItem(CUndoStep::CurveChanged, i, QString(), photo.Gradation->Clone());

            const QString file = Album.CompletePath(photo.FileName());
            bool overwrite = target.OverwriteOld;
            bool keepThis = keepUnaltered;
            QString folder = target.Out_SpecialFld;
            if (folder.isEmpty() && overwrite) {
                folder = modKorvi::GetFolderPart(file);
                if (FileSharedWithOtherItem(*this, i, file)) {
                    // Written over, the file would show this item's edits in
                    // the other items too: it gets a new file beside it.
                    overwrite = false;
                    keepThis = true;
                }
            } else if (folder.isEmpty()) {
                folder = albumPhotos;
                modKorvi::MakeFolderPath(folder);
            }
            QString whyNotKept;
            if (overwrite && !files.Keep(file, whyNotKept)) {
                if (whyNotKept.isEmpty()) // given up in the store's window
                    break;
                const int32_t answer = forms::MsgBox(
                    QStringLiteral("Die Bilddatei") + kBreak + QStringLiteral("    ") + file + kBreak +
                        QStringLiteral(
                            "konnte nicht gesichert werden und wird deshalb nicht überschrieben:") +
                        kBreak + QStringLiteral("    ") + whyNotKept,
                    forms::vbExclamation | (several ? forms::vbOKCancel : forms::vbOKOnly));
                if (answer == forms::vbCancel)
                    break;
                progress.Done(++done);
                continue;
            }
            const int32_t result =
                modKorvi::SaveEditedPhoto(Album, photo, folder, chosen.format, overwrite, chosen.settings,
                                          several, chosen.quality, keepThis, albumPhotos, !several, false);
            if (result == 1) {
                ++stored;
                const QString now = Album.CompletePath(photo.FileName());
                if (!sys::SamePath(now, file))
                    files.Made(now);
            } else if (result == -1) {
                break;
            }
            progress.Done(++done);
        }
    }
    // Nothing stored: nothing to undo, and the redo history stays.
    if (stored == 0)
        return;

    if (target.OverwriteOld) {
        // The album on disk must say what the files now hold, also after a
        // cancel: the run so far is saved at once. When that fails, files and
        // items go back to how they were.
        Album.Album_Changed = true;
        if (Album.SaveAlbum(QString(), false)) {
            files.Release();
            Album.ClearUndoHistory();
        } else {
            files.Restore();
            Album.RevertStep(steps.Item(1));
            Album.Album_Changed = wasChanged;
            forms::MsgBox(QStringLiteral("Da das Album nicht gespeichert werden konnte, wurden die "
                                         "Originaldateien wiederhergestellt. Die Bearbeitungen bleiben "
                                         "im Album erhalten."),
                          forms::vbExclamation);
        }
        ChangeUndoState();
        ChangeRedoState();
    } else {
        Album.PushUndoStep(steps.Item(1));
        Album.Album_Changed = true;
    }
    if (Album_SelectionItemType == 0 && picView)
        picView->SetPicFileName(QString());
    PhotoList().SelsChanged(0, false);
    PhotoList().InitPhotosList(false);
}
