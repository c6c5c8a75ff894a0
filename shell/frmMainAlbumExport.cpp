// The export of the open album on the main window: the questions, the
// picture settings and the progress, the window's state while the album's
// files are copied (the album document's file work), and bringing back the
// album when the export stops.
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "core/modKorviFiles.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "editing/PhotoListPage.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Launch.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/Trash.h"
#include "shell/frmMain.h"
#include "shell/modKorviSettings.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");

// The folders this editor's exports run into, one a line, from before the
// first path is set aside there until the export ends: an export killed on
// the way leaves its folder here, and the next start brings back what it
// had set aside there.
const QString kRunningExports = QStringLiteral("RunningExports");

QString RunningExportsKey()
{
    return modKorvi::SettingsKey + QStringLiteral("Main");
}

QStringList RunningExports()
{
    return modRegTools::GetString(RunningExportsKey(), kRunningExports, QString(),
                                  registry::HKEY_CURRENT_USER)
        .split(u'\n', Qt::SkipEmptyParts);
}

void SaveRunningExports(const QStringList& folders)
{
    if (folders.isEmpty())
        modRegTools::DeleteValue(RunningExportsKey(), kRunningExports, registry::HKEY_CURRENT_USER);
    else
        modRegTools::SaveString(RunningExportsKey(), kRunningExports, folders.join(u'\n'),
                                registry::HKEY_CURRENT_USER);
}

// The note of a running export into Folder, for as long as it lives. A
// folder whose name holds a line break is not noted: the export dialog and
// the next export into it still bring back what it set aside.
class RunningExport {
public:
    explicit RunningExport(const QString& Folder) : folder_(Folder.contains(u'\n') ? QString() : Folder)
    {
        if (!folder_.isEmpty())
            SaveRunningExports(RunningExports() << folder_);
    }
    ~RunningExport()
    {
        if (folder_.isEmpty())
            return;
        QStringList folders = RunningExports();
        folders.removeOne(folder_);
        SaveRunningExports(folders);
    }
    RunningExport(const RunningExport&) = delete;
    RunningExport& operator=(const RunningExport&) = delete;

private:
    QString folder_;
};

// What the rebuilt copy changes on the open album, to bring back an album
// with unsaved changes when the export stops.
struct AlbumSnapshot {
    std::vector<std::shared_ptr<CPhoto>> photos;
    QString fileName;
    albumfile::AlbumHeader header;
    bool isNew = false;
    bool changed = false;
    bool thumbnailsChanged = false;
    CStringStack movedFiles;
};

// One export of the open album, step by step.
class AlbumExport {
public:
    AlbumExport(frmMain& form, const QString& path, const QString& fileName, bool copyAll,
                bool dontCopyHidden, bool withViewer, bool createAutoPlay, bool overtakeSettings)
        : f(form), album(form.Album),
          target(AlbumDocument::ExportTargetOf(path, fileName, replaced.Written())), copyAll(copyAll),
          dontCopyHidden(dontCopyHidden), withViewer(withViewer), createAutoPlay(createAutoPlay),
          overtakeSettings(overtakeSettings), sourceFile(form.Album.Album_FileName)
    {
    }

    void Run();

private:
    bool AskPictureSettings();
    void KeepUnsavedChanges();
    bool CopyAsItIs();
    bool RebuildCopy();
    bool CopyItemFiles();
    void BringBackAfterStop();
    void MakeCopyTheOpenAlbum();
    bool AddViewerFiles();
    bool FinishReplacing();
    void TellWhereReplacedWent();
    void TakeBackWrites();
    void TellAfterStop(const QString& failure);
    void ShowViewerAlbum();
    void BackToUser();
    void UnloadProgress();

    frmMain& f;
    AlbumDocument& album;
    // The target, held until the copy is the open album.
    std::shared_ptr<sys::FileLock> targetHold;
    // Noted from before the album there is set aside until the export ends.
    std::unique_ptr<RunningExport> running;
    // The album that the copy replaces, set aside until the copy is whole;
    // it also keeps what the copy wrote.
    modKorvi::ReplacedAlbum replaced;
    const AlbumDocument::ExportTarget target;
    const bool copyAll, dontCopyHidden, withViewer, createAutoPlay, overtakeSettings;
    const QString sourceFile;
    // The settings of the pictures written with their edits.
    int32_t format = 0, settings = 0, quality = 0;
    bool unsaved = false;
    std::unique_ptr<AlbumSnapshot> snapshot;
    bool pictureLoadWasOn = false;
    QString stripSource;
    bool stripPending = false;
    bool progressShown = false;
    // What a stop could not bring back as it was, for the user.
    QString restoreNote;
    // The one progress of the files' copies, from the first to the last.
    std::unique_ptr<shell::WindowFileOps::OneProgress> copying;
    std::unique_ptr<forms::WaitCursor> wait;
};

void AlbumExport::Run()
{
    // An album of that name open in another editor is neither replaced nor
    // written over; the copy is held from before the question until it is
    // the open album.
    if (album.ExportTargetIsOwn(target) || !AskPictureSettings())
        return;
    running = std::make_unique<RunningExport>(target.Folder);
    if (!album.MakeWayForExport(target, withViewer, createAutoPlay, targetHold, replaced))
        return;
    KeepUnsavedChanges();
    pictureLoadWasOn = f.PhotoList().ThumbnailLoaderAwake();

    album.Album_IsNew = false;
    wait = std::make_unique<forms::WaitCursor>();
    f.SetEnabled(false);
    // Pictures written with their edits show their own progress.
    auto* windows = dynamic_cast<shell::WindowFileOps*>(album.View().FileOps());
    if (windows && !overtakeSettings)
        copying = std::make_unique<shell::WindowFileOps::OneProgress>(
            *windows, album.ExportSources(copyAll, dontCopyHidden, withViewer));

    // The thumbnail strip follows once the album file is in place.
    stripSource = album.GetThumbStripFile(album.Album_FileName);
    stripPending = album.Album_ThumbNailsChanged;
    if (withViewer)
        f.PhotoList().SetThumbnailLoaderAwake(false);

    if (!(copyAll ? RebuildCopy() : CopyAsItIs()))
        return;
    if (withViewer && !AddViewerFiles())
        return;
    if (!FinishReplacing())
        return;
    MakeCopyTheOpenAlbum();
    if (createAutoPlay && !withViewer)
        AlbumDocument::WriteAutoPlay(target);
    if (withViewer)
        ShowViewerAlbum();

    album.ClearUndoHistory();
    f.ChangeUndoState();
    f.ChangeRedoState();
    TellWhereReplacedWent();
}

// The settings of the pictures written with their edits; false when the user cancels.
bool AlbumExport::AskPictureSettings()
{
    if (!overtakeSettings)
        return true;
    frmSavePicSet& set = forms::Instance<frmSavePicSet>();
    set.Export = true;
    set.ShowModal(&f);
    if (!set.Out_OK)
        return false;
    format = set.Out_Fmt;
    settings = set.Out_Settings;
    quality = set.Out_Quality;
    return true;
}

// Changes not saved yet are never lost: the copy is written from memory, and
// a stopped export brings them back.
void AlbumExport::KeepUnsavedChanges()
{
    unsaved = album.Album_Changed || album.Album_IsNew;
    // A plain copy of a saved album is made from its files; any other copy
    // from memory, which a stop brings back.
    if (!unsaved && (copyAll || withViewer || modKorvi::FileExists(album.Album_FileName)))
        return;
    snapshot = std::make_unique<AlbumSnapshot>();
    const auto& photos = album.Photos();
    snapshot->photos.reserve(photos.size());
    snapshot->photos.push_back(photos.front());
    for (size_t i = 1; i < photos.size(); ++i)
        snapshot->photos.push_back(photos[i]->Duplicate());
    snapshot->fileName = album.Album_FileName;
    snapshot->header = album.AlbumHeaderValues();
    snapshot->isNew = album.Album_IsNew;
    snapshot->changed = album.Album_Changed;
    snapshot->thumbnailsChanged = album.Album_ThumbNailsChanged;
    snapshot->movedFiles = album.Album_MovedFiles;
}

void AlbumExport::BackToUser()
{
    copying.reset();
    f.SetEnabled(true);
    f.ZOrder(0);
    wait->Release();
}

void AlbumExport::UnloadProgress()
{
    if (progressShown)
        forms::Unload<frmSavePic>();
}

// The album's files as they are; with unsaved changes the album file is
// written from memory instead.
bool AlbumExport::CopyAsItIs()
{
    const bool fromMemory = unsaved || !modKorvi::FileExists(album.Album_FileName);
    if (!album.ExportAsItIs(target, fromMemory, !withViewer)) {
        const QString noteFailure = target.NoteFailure();
        TakeBackWrites();
        BackToUser();
        TellAfterStop(noteFailure);
        return false;
    }
    return true;
}

// A copy with every file in its own photos folder; false when it stopped
// and the album is as it was before.
bool AlbumExport::RebuildCopy()
{
    album.FixLocalDefaults();
    bool stop = !CopyItemFiles();
    // The copy's album file; a failed save stops the export like the user would.
    if (!stop && (!target.NoteAlbumFiles() || !album.SaveAlbum(target.AlbumFile, withViewer)))
        stop = true;
    if (stop) {
        const QString noteFailure = target.NoteFailure();
        TakeBackWrites();
        BringBackAfterStop();
        TellAfterStop(noteFailure);
        return false;
    }
    // A save that wrote a changed strip of its own makes the copy needless.
    if (!withViewer && !stripPending)
        album.CopyStripTo(stripSource, target);
    f.PhotoList().InitPhotosList(false);
    int32_t marked = album.Album_MarkedPhoto;
    f.MarkPhoto(marked, false, true);
    return true;
}

// Every file into the copy's photos folder, with the progress shown when
// pictures are written with their edits; false when the user chose to stop.
bool AlbumExport::CopyItemFiles()
{
    const int32_t count = album.PhotosUpperBound();
    AlbumDocument::ItemCopy how;
    how.DontCopyHidden = dontCopyHidden;
    how.NewThumbnails = withViewer;
    if (overtakeSettings) {
        frmSavePic& progress = forms::Instance<frmSavePic>();
        progress.ProgBar.SetVisible(true);
        progress.ProgBar.SetMin(0);
        progress.ProgBar.SetMax(std::max(count, 1));
        progress.ProgBar.SetValue(0);
        progress.Show(forms::vbModeless, &f);
        progressShown = true;
        forms::DoEvents();
        how.WriteEdited = [this](CPhoto& photo, const QString& photosFolder) {
            QString folder = photosFolder;
            QString albumPhotos = photosFolder;
            return modKorvi::SaveEditedPhoto(
                       album, photo, folder, format, false, settings, true, quality, false, albumPhotos,
                       false, false, [this](const QString& newFile) { return target.Note(newFile); }) != -1;
        };
        how.Progress = [](int32_t done) {
            frmSavePic& progress = forms::Instance<frmSavePic>();
            progress.ProgBar.SetValue(std::min(done, progress.ProgBar.Max()));
            progress.Refresh();
        };
    }
    return album.CopyItemFiles(target, how);
}

// The album as it was before the export.
void AlbumExport::BringBackAfterStop()
{
    UnloadProgress();
    BackToUser();
    if (snapshot) {
        album.SetPhotos(std::move(snapshot->photos));
        album.Album_FileName = snapshot->fileName;
        album.SetAlbumHeaderValues(snapshot->header);
        album.Album_IsNew = snapshot->isNew;
        album.Album_Changed = snapshot->changed;
        album.Album_ThumbNailsChanged = snapshot->thumbnailsChanged;
        album.Album_MovedFiles = snapshot->movedFiles;
        f.PhotoList().SetThumbnailLoaderAwake(pictureLoadWasOn);
        album.ClearUndoHistory();
        f.ChangeUndoState();
        f.ChangeRedoState();
        f.SetAlbumCaption();
        f.PhotoList().InitPhotosList(false);
        int32_t marked = album.Album_MarkedPhoto;
        f.MarkPhoto(marked, false, true);
    } else {
        album.Album_Changed = false;
        album.Album_ThumbNailsChanged = false;
        album.Album_FileName = sourceFile;
        f.CloseAlbum(false, true);
        f.OpenAlbum(sourceFile, false);
    }
}

// From now on the open album is the copy.
void AlbumExport::MakeCopyTheOpenAlbum()
{
    UnloadProgress();
    BackToUser();
    album.MoveHoldTo(std::move(targetHold));
    album.MakeCopyTheOpenAlbum(sourceFile, target);
    f.SetAlbumCaption();
}

// The viewer and what it needs beside the copy, and the AutoPlay files.
// An album that would not play is no album: when a part of it does not
// arrive, everything the export wrote goes again, the user reads why, and
// the album is back as it was before the export.
bool AlbumExport::AddViewerFiles()
{
    // The window takes no input while the files copy; the thumbnails its
    // list draws meanwhile are those the copy was saved with, no change.
    const bool changed = album.Album_Changed, thumbnailsChanged = album.Album_ThumbNailsChanged;
    QString failure = album.AddViewerFiles(target);
    bool autoPlayWritten = true;
    if (failure.isEmpty() && createAutoPlay)
        album.View().FileOps()->RunWork([&] { autoPlayWritten = AlbumDocument::WriteAutoPlay(target); });
    if (!autoPlayWritten)
        failure = QStringLiteral("Die AutoPlay-Dateien konnten nicht in den Zielordner geschrieben werden.");
    if (failure.isEmpty()) {
        album.Album_Changed = changed;
        album.Album_ThumbNailsChanged = thumbnailsChanged;
        return true;
    }
    TakeBackWrites();
    BringBackAfterStop();
    forms::MsgBox(failure +
                      QStringLiteral("\r\n\r\nDas Album wurde nicht als Viewer-Album gespeichert; was davon "
                                     "schon im Zielordner lag, ist wieder entfernt."),
                  forms::vbCritical, kTitle, f.Widget());
    TellAfterStop(QString());
    return false;
}

// The copy is whole: the album it replaces goes into the trash. When it
// cannot, the copy goes again and that album stays where it was.
bool AlbumExport::FinishReplacing()
{
    if (replaced.Finish(album.View().FileOps(), &restoreNote))
        return true;
    BringBackAfterStop();
    TellAfterStop(QString());
    return false;
}

// What the copy replaced lies in the trash of the medium it was on (a
// stick), where it still takes the medium's room: the user learns where, and
// how the room comes free.
void AlbumExport::TellWhereReplacedWent()
{
    // A trash holds what it took in its folder "files".
    const QStringList& trashed = replaced.Trashed();
    const auto elsewhere = std::find_if(trashed.begin(), trashed.end(), [](const QString& path) {
        return !sys::IsInsideFolderOnDisk(path, sys::HomeTrashFolder());
    });
    if (elsewhere == trashed.end())
        return;
    const QString trash = modKorvi::GetFolderPart(modKorvi::GetFolderPart(*elsewhere));
    forms::MsgBox(
        QStringLiteral("Was der Export ersetzt hat, liegt jetzt im Papierkorb des Datenträgers:\r\n    ") +
            trash +
            QStringLiteral("\r\nDort belegt es weiter Platz auf dem Datenträger, bis Sie diesen "
                           "Papierkorb leeren."),
        forms::vbInformation, kTitle, f.Widget());
}

// A stop: a viewer album that is not whole is no album, and what the copy
// wrote goes; an album that the copy was to replace comes back.
void AlbumExport::TakeBackWrites()
{
    // Stopped by the user, any export leaves the target as it was.
    const sys::FileOpsUi* ui = album.View().FileOps();
    if (withViewer || (ui && ui->Stopped()))
        target.Written->RemoveAll();
    restoreNote = replaced.GiveUp();
}

// An export that stopped because what it writes could not be noted says so
// (target.NoteFailure, taken before the stop forgets what was noted); and
// where the album it was to replace did not come back just as it was, the
// user learns what was kept and where.
void AlbumExport::TellAfterStop(const QString& failure)
{
    if (!failure.isEmpty())
        forms::MsgBox(failure, forms::vbCritical, kTitle, f.Widget());
    if (!restoreNote.isEmpty())
        forms::MsgBox(restoreNote, forms::vbExclamation, kTitle, f.Widget());
}

// The viewer album is shown in the file manager, and the album closed.
void AlbumExport::ShowViewerAlbum()
{
    const QString folder = target.Folder;
    const QString name = target.Name;
    const auto sayWhere = [folder, name](forms::HWND at) {
        forms::MsgBox(QStringLiteral("Das Album wurde in den Ordner\r\n    ") + folder +
                          QStringLiteral("\r\nexportiert. Starten Sie dort die Datei \"") + name +
                          QStringLiteral("\", um es anzusehen."),
                      forms::vbInformation, kTitle, at);
    };
    // The desktop's launcher may start and give up later, when it finds no
    // file manager; then too the user learns where the album is.
    auto closing = std::make_shared<bool>(true);
    auto failedWhileClosing = std::make_shared<bool>(false);
    const bool started =
        shell::OpenDocument(folder, f.Widget(), [closing, failedWhileClosing, sayWhere](forms::HWND at) {
            if (*closing)
                *failedWhileClosing = true;
            else
                sayWhere(at);
        });
    f.CloseAlbum(false, true);
    *closing = false;
    // Without a file manager to show the folder, the user learns where it
    // is, once the album is closed: nothing the note lets run meanwhile
    // (the thumbnails coming in) leaves the closed copy with a change to ask
    // about.
    if (!started || *failedWhileClosing)
        sayWhere(f.Widget());
}

} // namespace

void frmMain::BringBackKilledExports()
{
    QStringList left;
    for (const QString& folder : RunningExports()) {
        // A stick that is not there keeps its note for a later start.
        if (modKorvi::DirExists(folder))
            modKorvi::TidyAfterKilledRuns(folder);
        else
            left << folder;
    }
    SaveRunningExports(left);
}

void frmMain::ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                            bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings)
{
    AlbumExport(*this, Path, FileName, CopyAll, DontCopyHidden, WithViewer, CreateAutoPlay, OvertakeSettings)
        .Run();
}
