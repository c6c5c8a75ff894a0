// The open album's lifecycle on the main window: saving it under a new name,
// importing an album into the shown shelf, closing it with the save question,
// moving moved files back and tidying the photos folder.
#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"
#include "editing/frmSaveAs.h"
#include "library/modKorviFiles.h"
#include "photoedit/frmOrphan.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/TextFile.h"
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

    const QString oldPhotos = GetAlbumPhotosPath(Album_FileName);
    const bool hasPhotosFolder = !oldPhotos.isEmpty() && modKorvi::DirExists(oldPhotos);
    dialog.chkCopyPhotos.SetEnabled(hasPhotosFolder);
    if (hasPhotosFolder)
        dialog.chkCopyPhotos.SetValue(forms::vbChecked);

    dialog.RegalTree.ClickNode(modKorvi::GetFolderPart(Album_FileName));
    QString name = modKorvi::GetFilePart(Album_FileName).trimmed();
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

    // Left behind, the photos stay where they are: the items point there.
    auto& photos = modAlsoInViewer::Photos;
    std::vector<std::pair<QString, QString>> oldPaths;
    if (!copyPhotos && photos.size() > 1 && !oldPhotos.isEmpty()) {
        oldPaths.reserve(photos.size());
        for (size_t i = 1; i < photos.size(); ++i) {
            CPhoto& photo = *photos[i];
            oldPaths.emplace_back(photo.FileName(), photo.SoundFile);
            photo.SetFileName(modKorvi::ExpandPhotosPath(photo.FileName(), oldPhotos));
            photo.SoundFile = modKorvi::ExpandPhotosPath(photo.SoundFile, oldPhotos);
        }
        int32_t marked = Album_MarkedPhoto;
        MarkPhoto(marked, false, true);
    }

    const QString oldFile = Album_FileName;
    const bool thumbnailsChanged = Album_ThumbNailsChanged;
    Album_ThumbNailsChanged = true;
    if (!SaveAlbum(newFile, false)) {
        // The save told the user; the album stays as it was, in its old file.
        Album_ThumbNailsChanged = thumbnailsChanged;
        for (size_t i = 0; i < oldPaths.size(); ++i) {
            photos[i + 1]->SetFileName(oldPaths[i].first);
            photos[i + 1]->SoundFile = oldPaths[i].second;
        }
        if (!oldPaths.empty()) {
            int32_t marked = Album_MarkedPhoto;
            MarkPhoto(marked, false, true);
        }
        return false;
    }
    // The files moved into the old photos folder stay protected there.
    SaveMovedFiles(oldFile);
    SetAlbumCaption();

    if (copyPhotos) {
        forms::WaitCursor wait;
        SetEnabled(false);
        const QString newPhotos = GetAlbumPhotosPath(newFile);
        modKorvi::CopyFolderAs(FileOps(), oldPhotos, newPhotos);
        SetEnabled(true);
        ZOrder(0);
    }

    modKorvi::UndoList.Clear();
    modKorvi::RedoList.Clear();
    ChangeUndoState();
    ChangeRedoState();
    return true;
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
    const QString shelf = Regal_aFolder;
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
    // "Ja", and never merged into.
    auto taken = [&](const QString& candidate) {
        const QString at = modKorvi::CombinePath(shelf, candidate);
        QStringList there = modKorvi::TakenAlbumFiles(at + QStringLiteral(".kvb"));
        if (extension != QLatin1String(".kvb") && modKorvi::FileExists(at + extension))
            there.prepend(at + extension);
        return there;
    };
    QString finalName = name;
    if (modKorvi::SameFile(modKorvi::GetFolderPart(file), shelf)) {
        for (int n = 1; !taken(finalName).isEmpty(); ++n)
            finalName =
                name + QStringLiteral(" - Kopie") + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
    } else if (const QStringList there = taken(name); !there.isEmpty()) {
        // "Nein" leaves the shelf as it is: nothing is copied.
        if (forms::MsgBox(
                QStringLiteral("Im angezeigten Regal existiert bereits ein Album mit dem Namen \"") + name +
                    QStringLiteral("\". Möchten Sie es durch das importierte Album ersetzen?"),
                forms::vbYesNo | forms::vbExclamation, kTitle, Widget()) != forms::vbYes)
            return;
        if (!modKorvi::TrashReplacedAlbum(FileOps(), there))
            return;
    }

    const QString targetBase = modKorvi::CombinePath(shelf, finalName);
    QStringList sources{file};
    QStringList targets{targetBase + extension};
    if (modKorvi::DirExists(sourceBase + QStringLiteral("_Photos"))) {
        sources << sourceBase + QStringLiteral("_Photos");
        targets << targetBase + QStringLiteral("_Photos");
    }
    if (modKorvi::IsRegularFile(sourceBase + QStringLiteral(".ktb"))) {
        sources << sourceBase + QStringLiteral(".ktb");
        targets << targetBase + QStringLiteral(".ktb");
    }
    const sys::FileOpResult copied =
        shell::FileOperation(sys::FO_COPY, sources, targets, sys::FOF_MULTIDESTFILES, Widget());
    if (copied.Ok() && !copied.anyAborted) {
        QString shown = Regal_aFolder;
        GoToFolder(shown, false, 1, false, false);
    }
}

// ------------------------------------------------------------ close

bool frmMain::CloseAlbum(bool AtQuit, bool AfterExport)
{
    bool examine = false;
    bool discarded = false;
    std::optional<CStringStack> referenced;

    // Up to here nothing is closed: a failure keeps the album open.
    try {
        bool stayOpen = false;
        if (Album_Changed || Album_ThumbNailsChanged) {
            const int32_t answer = forms::MsgBox(AlbumDisplayName + kBreak + kBreak +
                                                     QStringLiteral("Möchten Sie die Änderungen speichern?"),
                                                 forms::vbYesNoCancel | forms::vbQuestion, kTitle, Widget());
            if (answer == forms::vbYes) {
                if (SaveAlbum(QString(), false))
                    examine = true;
                else
                    stayOpen = true;
            } else if (answer == forms::vbNo) {
                discarded = true;
                if (MoveBackMovedFiles() == -1) {
                    stayOpen = true;
                } else if (!Album_IsNew) {
                    CStringStack list;
                    if (GetReferencedFiles(Album_FileName, list)) {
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
        if (!AfterExport && !Album_IsNew) {
            SaveViewSettings(Album_FileName);
            SaveMovedFiles(Album_FileName);
        }
        if (examine && !AfterExport && !Album_IsNew) {
            if (!FindOrphanFiles(discarded, referenced ? &*referenced : nullptr)) {
                forms::Screen.SetMousePointer(forms::vbDefault);
                return true;
            }
        }
        if (Album_IsNew && Album_Changed) {
            // Never saved and discarded: its photos folder goes to the trash.
            const QString folder = GetAlbumPhotosPath(Album_FileName);
            if (!folder.isEmpty() && modKorvi::DirExists(folder))
                modKorvi::DeleteFiles(FileOps(), folder, true, true, true, true);
        }
    } catch (const std::exception&) {
    }

    // From here on the album is closed, whatever fails.
    forms::WaitCursor wait;
    try {
        ChangedDuringShow = false;
        SelAfterShow = 0;
        Album_PhotosPageLoaded = false;
        SetCaption(QStringLiteral("Tesmo Korvi"));

        if (!AtQuit) {
            ShowFlickerFree();
            QString shelf = Regal_aFolder;
            GoToFolder(shelf, false, 1, false, false);
            const qsizetype albums = Regal_AlbumPaths.size() - 1; // the placeholder book last
            if (AnimateAlbums && albums > 0) {
                const QString closed = Album_FileName.trimmed().toLower();
                for (qsizetype i = 0; i < albums && size_t(i) < Regal_AlbumAni.size(); ++i) {
                    if (Regal_AlbumPaths[i].trimmed().toLower() == closed) {
                        Regal_AlbumAni[size_t(i)] = 24;
                        tmrRegalAni_Timer();
                        break;
                    }
                }
            }
            ShowPage(0, true);
            forms::DoEvents();
            HideFlickerFree();
            ShowShelfFullBubble();
        }

        modKorvi::UndoList.Clear();
        modKorvi::RedoList.Clear();
        ChangeUndoState();
        ChangeRedoState();
        picThumbnails.SetPicture(nullptr);
        picThumbnails.Move(picThumbnails.Left(), picThumbnails.Top(), 1, 1);
        picThumbnails.Cls();
        Album_MovedFiles = CStringStack();
        ShowCurStateBubbles(false);
    } catch (const std::exception&) {
    }
    return false;
}

int32_t frmMain::MoveBackMovedFiles()
{
    const int32_t count = Album_MovedFiles.Count();
    if (count <= 0)
        return 0;
    const QString question =
        QStringLiteral("Sie haben ") + QString::number(count) +
        QStringLiteral(
            " Datei(en) von ihrem Originalspeicherort in den Photoordner des Albums verschieben lassen. "
            "Möchten Sie diese Dateien zurückverschieben?");
    // A new album's folder is about to go, so its files must go back.
    const int32_t answer = forms::MsgBox(
        question, forms::vbExclamation | (Album_IsNew ? forms::vbOKCancel : forms::vbYesNoCancel), kTitle,
        Widget());
    if (answer == forms::vbCancel)
        return -1;
    if (answer == forms::vbNo)
        return 0;

    const QString photosFolder = GetAlbumPhotosPath(Album_FileName);
    int32_t stoppedAt = 0;
    for (int32_t k = 1; k <= count; ++k) {
        QString name;
        const QString former = modAlsoInViewer::SplitAt(Album_MovedFiles.Item(k), QStringLiteral("|"), name);
        const QString source = modKorvi::CombinePath(photosFolder, name);
        // A file at the former place is never replaced without the user's yes.
        const bool moved = !former.isEmpty() && !name.isEmpty() && !photosFolder.isEmpty() &&
                           modKorvi::MoveFiles(FileOps(), source, former, false, false, false) &&
                           modKorvi::FileExists(former) && !modKorvi::FileExists(source);
        if (!moved) {
            stoppedAt = k;
            break;
        }
    }
    if (stoppedAt == 0) {
        Album_MovedFiles.SetCount(0);
        SaveMovedFiles(Album_FileName);
        return 1;
    }
    if (stoppedAt > 1) {
        for (int32_t k = stoppedAt - 1; k >= 1; --k)
            Album_MovedFiles.Remove(k);
        for (size_t i = 1; i < modAlsoInViewer::Photos.size(); ++i)
            modAlsoInViewer::Photos[i]->ThumbNailIndex = 0;
        SaveMovedFiles(Album_FileName);
    }
    return -1;
}

// ------------------------------------------------------------ the photos folder's orphans

bool frmMain::GetReferencedFiles(const QString& FileName, CStringStack& List)
{
    List = CStringStack();
    List.SizeStep = 10;
    QStringList lines;
    if (!sys::ReadTextLines(FileName, &lines))
        return false;

    bool inHeader = false;
    bool inPhotos = false;
    bool inPhoto = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const QString tag = line.toLower();
        if (inHeader) {
            if (tag == QLatin1String("</header>"))
                inHeader = false;
        } else if (inPhoto) {
            if (tag == QLatin1String("</photo>")) {
                inPhoto = false;
            } else {
                QString value;
                const QString key = modAlsoInViewer::SplitKeyValue(line, value).trimmed().toLower();
                if (key == QLatin1String("filename") || key == QLatin1String("soundfile"))
                    List.AddItem(value);
            }
        } else if (inPhotos) {
            if (tag == QLatin1String("</photos>"))
                inPhotos = false;
            else if (tag == QLatin1String("<photo>"))
                inPhoto = true;
        } else if (tag == QLatin1String("<header>")) {
            inHeader = true;
        } else if (tag == QLatin1String("<photos>")) {
            inPhotos = true;
        }
    }
    List.CloseStack();
    return true;
}

bool frmMain::FindOrphanFiles(bool Discarded, const CStringStack* List)
{
    try {
        const QString folder = GetAlbumPhotosPath(Album_FileName);
        if (folder.isEmpty() || !modKorvi::DirExists(folder))
            return true;

        // The full paths the album refers to: the saved file's, else the items'.
        QStringList used;
        auto take = [&](const QString& stored) {
            if (stored.isEmpty())
                return;
            QString full = CompletePath(albumfile::PathFromFile(stored));
            if (full.size() > 1 && full.endsWith(u'/'))
                full.chop(1);
            if (!full.isEmpty())
                used.append(full);
        };
        if (List) {
            for (int32_t i = 1; i <= List->Count(); ++i)
                take(List->Item(i));
        } else {
            const auto& photos = modAlsoInViewer::Photos;
            for (size_t i = 1; i < photos.size(); ++i)
                take(photos[i]->FileName());
            for (size_t i = 1; i < photos.size(); ++i)
                take(photos[i]->SoundFile);
        }

        // Files moved here from elsewhere are the user's own and never offered.
        int32_t total = 0;
        const QStringList orphans = frmOrphan::ListOrphanFiles(folder, used, &Album_MovedFiles, total);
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
            frmOrphan::RemoveOrphanFiles(folder, orphans, orphans.size() == total);
        return true;
    } catch (const std::exception&) {
        return true;
    }
}
