// The open album's lifecycle on the main window: saving it under a new name,
// importing an album into the shown shelf, and closing it with the save
// question, moving moved files back and tidying the photos folder (the
// album document's file work, asked and shown here).
#include "core/modKorviFiles.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/frmSaveAs.h"
#include "library/LibraryPage.h"
#include "photoedit/frmOrphan.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Memory.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmMain.h"

#include <exception>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");
const QString kBreak = QStringLiteral("\r\n");

} // namespace

// ------------------------------------------------------------ save as

bool frmMain::SaveAlbumAs()
{
    frmSaveAs& dialog = forms::Instance<frmSaveAs>();
    dialog.DlgBack_NewPath = modKorvi::CfgLibraryPath;
    dialog.DlgBack_ToPath = modKorvi::CfgLibraryPath;

    const QString oldPhotos = Album.GetAlbumPhotosPath(Album.Album_FileName);
    const bool hasPhotosFolder = !oldPhotos.isEmpty() && modKorvi::DirExists(oldPhotos);
    dialog.chkCopyPhotos.SetEnabled(hasPhotosFolder);
    if (hasPhotosFolder)
        dialog.chkCopyPhotos.SetValue(forms::vbChecked);

    dialog.RegalTree.ClickNode(modKorvi::GetFolderPart(Album.Album_FileName));
    QString name = modKorvi::GetFilePart(Album.Album_FileName).trimmed();
    if (name.toLower().endsWith(QLatin1String(".kvb")))
        name.chop(4);
    dialog.txtNewName.SetText(name);
    dialog.txtNewName.SetSelStart(0);
    dialog.txtNewName.SetSelLength(int(name.size()));
    dialog.OldName = name;

    dialog.ShowModal(this);
    // The dialog is unloaded; its answers are read before it goes.
    if (!dialog.DlgBack_OKClicked)
        return false;
    const QString newFile = dialog.DlgBack_NewPath;
    const bool copyPhotos = dialog.DlgBack_CopyPhotos;

    const bool repointed = !copyPhotos && Album.PhotosUpperBound() > 0 && !oldPhotos.isEmpty();
    const bool saved = Album.SaveAlbumAs(newFile, copyPhotos);
    // The current item shows where its files are now (or are again).
    if (repointed) {
        int32_t marked = Album.Album_MarkedPhoto;
        MarkPhoto(marked, false, true);
    }
    if (saved)
        SetAlbumCaption();
    return saved;
}

// ------------------------------------------------------------ import

void frmMain::ImportAlbum()
{
    forms::OpenFileRequest request;
    request.title = QStringLiteral("Album importieren");
    request.initialFolder = modKorvi::CfgLibraryPath;
    request.filter = QStringLiteral("Alben (*.kvb)|*.kvb|Alle Dateien (*.*)|*.*");
    request.owner = Widget();
    const forms::OpenFileResult chosen = forms::OpenFileDialog(request);
    if (chosen.cancelled || chosen.files.isEmpty())
        return;

    const QString file = chosen.files.first();
    const QString shelf = Library().ShelfFolder();
    QString name = modKorvi::GetFilePart(file);
    QString extension;
    if (name.size() > 4 && name.toLower().endsWith(QLatin1String(".kvb"))) {
        extension = name.right(4);
        name.chop(4);
    }
    const QString sourceBase = modKorvi::CombinePath(modKorvi::GetFolderPart(file), name);

    // The album takes one name for its file, its photos folder and its side
    // files: from the shelf itself, the first free copy name; elsewhere an
    // album of that name (or what is left of one) is replaced whole after
    // "Ja", and never merged into, nor while another editor has it open.
    auto atShelf = [&](const QString& candidate) {
        return modKorvi::CombinePath(shelf, candidate) + extension;
    };
    QString finalName = name;
    if (modKorvi::SameFile(modKorvi::GetFolderPart(file), shelf)) {
        for (int n = 1; !AlbumDocument::AlbumFilesInTheWay(atShelf(finalName)).isEmpty(); ++n)
            finalName =
                name + QStringLiteral(" - Kopie") + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
    }
    // The place stays held until the copy is there; an album replaced there
    // comes back unless the copy arrives whole.
    std::shared_ptr<sys::FileLock> hold;
    modKorvi::ReplacedAlbum replaced;
    if (!Album.MakeWayForAlbum(
            atShelf(finalName), {},
            QStringLiteral("Im angezeigten Regal existiert bereits ein Album mit dem Namen \"") + name +
                QStringLiteral("\". Möchten Sie es durch das importierte Album ersetzen?"),
            hold, replaced))
        return;

    // The album file is placed last: an import that stops on the way (a
    // failing photo, a kill) never leaves an album that lacks photos, and
    // what it wrote of one that failed goes again, also after a kill, at the
    // next listing of the shelf.
    shell::WindowFileOps ui(Widget());
    const QString targetBase = modKorvi::CombinePath(shelf, finalName);
    const QString albumFile = targetBase + extension;
    if (!replaced.Begin(albumFile, &ui))
        return;
    QStringList sources, targets;
    if (modKorvi::DirExists(sourceBase + QStringLiteral("_Photos"))) {
        sources << sourceBase + QStringLiteral("_Photos");
        targets << targetBase + QStringLiteral("_Photos");
    }
    if (modKorvi::IsRegularFile(sourceBase + QStringLiteral(".ktb"))) {
        sources << sourceBase + QStringLiteral(".ktb");
        targets << targetBase + QStringLiteral(".ktb");
    }
    // Each path the copy makes is noted before it is made; what cannot be
    // noted is not copied.
    bool noted = replaced.Written()->Note(albumFile);
    for (qsizetype i = 0; noted && i < sources.size(); ++i)
        noted = replaced.Written()->NoteCopy(sources[i], targets[i]);
    // A stop brings back the album the import was to replace; what of it
    // could not come back whole is said, and where it was kept.
    const auto tell = [&](const QString& note) {
        if (!note.isEmpty())
            forms::MsgBox(note, forms::vbExclamation, kTitle, Widget());
    };
    const auto giveUp = [&] { tell(replaced.GiveUp()); };
    if (!noted) {
        ui.ShowError(QStringLiteral("Das Album konnte nicht importiert werden: Im Regal lässt sich nicht "
                                    "vermerken, was der Import schreibt.\r\n    ") +
                         sys::ErrorText(replaced.Written()->NoteError()),
                     QStringLiteral("Tesmo Korvi 3"));
        giveUp();
        return;
    }
    auto copy = [&](const QStringList& from, const QStringList& to) {
        const sys::FileOpResult copied = sys::FileOperation(sys::FO_COPY, from, to, sys::FOF_MULTIDESTFILES, &ui);
        return copied.Ok() && !copied.anyAborted;
    };
    if ((!sources.isEmpty() && !copy(sources, targets)) || !copy({file}, {albumFile})) {
        // What the import wrote goes again; an album it replaced comes back.
        replaced.Written()->RemoveAll();
        giveUp();
        return;
    }
    QString note;
    if (!replaced.Finish(&ui, &note)) {
        tell(note);
        return;
    }
    QString shown = Library().ShelfFolder();
    Library().GoToFolder(shown, false, 1, false, false);
}

// ------------------------------------------------------------ opens and closes under way

frmMain::AlbumRoad::AlbumRoad(frmMain& Window) : window_(Window)
{
    ++window_.AlbumRoads_;
}

frmMain::AlbumRoad::~AlbumRoad()
{
    if (--window_.AlbumRoads_ != 0 || !window_.CloseAfterAlbumRoad_)
        return;
    // The window's close, asked for meanwhile, comes now as the window system asked for it.
    window_.CloseAfterAlbumRoad_ = false;
    window_.AskToClose();
}

// ------------------------------------------------------------ close

bool frmMain::CloseAlbum(bool AtQuit, bool AfterExport)
{
    // Not while an album is being opened or closed: the album stays as it is.
    if (AlbumOpenOrCloseUnderWay())
        return true;
    const AlbumRoad road(*this);
    bool examine = false;
    bool discarded = false;
    std::optional<CStringStack> referenced;

    // Up to here nothing is closed: a failure keeps the album open.
    try {
        bool stayOpen = false;
        if (Album.Album_Changed || Album.Album_ThumbNailsChanged) {
            const int32_t answer = forms::MsgBox(AlbumDisplayName + kBreak + kBreak +
                                                     QStringLiteral("Möchten Sie die Änderungen speichern?"),
                                                 forms::vbYesNoCancel | forms::vbQuestion, kTitle, Widget());
            if (answer == forms::vbYes) {
                if (Album.SaveAlbum(QString(), false))
                    examine = true;
                else
                    stayOpen = true;
            } else if (answer == forms::vbNo) {
                discarded = true;
                if (Album.MoveBackMovedFiles() == -1) {
                    stayOpen = true;
                } else if (!Album.Album_IsNew) {
                    // The album as it is on disk, read aside: a large one keeps the window answering.
                    CStringStack list;
                    bool read = false;
                    const QString file = Album.Album_FileName;
                    std::exception_ptr failed;
                    forms::RunAside([&] {
                        try {
                            read = AlbumDocument::GetReferencedFiles(file, list);
                        } catch (...) {
                            failed = std::current_exception();
                        }
                    });
                    if (failed)
                        std::rethrow_exception(failed);
                    if (read) {
                        referenced = std::move(list);
                        examine = true;
                    }
                }
            } else {
                stayOpen = true;
            }
        } else {
            examine = true;
        }
        if (stayOpen) {
            ShowCurStateBubbles(false);
            forms::Screen.SetMousePointer(forms::vbDefault);
            return true;
        }
    } catch (const std::exception&) {
        forms::Screen.SetMousePointer(forms::vbDefault);
        forms::MsgBox(AlbumDisplayName + kBreak + kBreak +
                          QStringLiteral("Das Album konnte nicht geschlossen werden."),
                      forms::vbExclamation, kTitle, Widget());
        return true;
    }

    // View settings, orphan check and a discarded new album's folder: a
    // failure skips the rest of them.
    try {
        if (!AfterExport && !Album.Album_IsNew) {
            Album.SaveViewSettings(Album.Album_FileName);
            Album.SettleMovedFiles(Album.Album_FileName);
        }
        if (examine && !AfterExport && !Album.Album_IsNew) {
            if (!FindOrphanFiles(discarded, referenced ? &*referenced : nullptr)) {
                forms::Screen.SetMousePointer(forms::vbDefault);
                return true;
            }
        }
        // Never saved and discarded: its photos folder goes to the trash.
        if (Album.Album_IsNew && Album.Album_Changed)
            Album.DiscardNewAlbumPhotos();
    } catch (const std::exception&) {
    }

    // From here on the album is closed, whatever fails.
    forms::WaitCursor wait;
    Album.ReleaseAlbumHold();
    // A first photo still being read for the cover falls away with it.
    AlbumCover.reset();
    try {
        ChangedDuringShow = false;
        SelAfterShow = 0;
        Album_PhotosPageLoaded = false;
        SetCaption(QStringLiteral("Tesmo Korvi"));

        if (!AtQuit) {
            ShowFlickerFree();
            QString shelf = Library().ShelfFolder();
            Library().GoToFolder(shelf, false, 1, false, false);
            Library().NudgeBook(Album.Album_FileName);
            ShowPage(0, true);
            forms::DoEvents();
            HideFlickerFree();
            Library().ShowShelfFullBubble();
        }

        Album.ClearUndoHistory();
        ChangeUndoState();
        ChangeRedoState();
        PhotoList().picThumbnails.Clear();
        Album.Album_MovedFiles = CStringStack();
        // The closed album's items go, and the memory they held goes back
        // to the system once the user is idle: a long album's are freed
        // aside then.
        sys::ReturnFreeMemoryWhenIdle(
            std::make_shared<std::vector<std::shared_ptr<CPhoto>>>(Album.TakePhotos()));
        ShowCurStateBubbles(false);
    } catch (const std::exception&) {
    }
    return false;
}

// ------------------------------------------------------------ the photos folder's orphans

bool frmMain::FindOrphanFiles(bool Discarded, const CStringStack* List)
{
    try {
        int32_t total = 0;
        const QStringList orphans = Album.FindOrphanFiles(List, total);
        if (orphans.isEmpty())
            return true;

        frmOrphan& dialog = forms::Instance<frmOrphan>();
        dialog.SetAlbName(AlbumDisplayName);
        for (const QString& path : orphans)
            dialog.AddItem(modKorvi::GetFilePart(path));
        if (Discarded)
            dialog.AfterNoSave();
        dialog.ShowModal(this);
        const int32_t result = dialog.Result;
        Refresh();

        if (result == 0)
            return false;
        // Removed into the trash: they may be the user's only copy.
        if (result == 1)
            Album.RemoveOrphanFiles(Album.GetAlbumPhotosPath(Album.Album_FileName), orphans,
                                    orphans.size() == total);
        return true;
    } catch (const std::exception&) {
        return true;
    }
}
