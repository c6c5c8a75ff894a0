// Adding photos and videos to the open album: the files chosen in the file
// dialog, in the folder or camera import or dropped on the photo list are
// linked where they lie, or copied or moved into the album's photos folder,
// and inserted as new items, all as one undo step.
#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAddPhotos.h"
#include "import/frmAddFromCam.h"
#include "import/frmAddFromFld.h"
#include "import/modFileScan.h"
#include "library/modKorviLibraryFolder.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/Picture.h"
#include "platform/media/Player.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/PathInfo.h"

#include <QSet>

using namespace modKorvi;

namespace {

// "Name (*.a;*.b)|*.a;*.b|": one entry of a file filter.
QString FilterEntry(const QString& name, const QStringList& types)
{
    const QString patterns = modFileScan::TypePatterns(types, QStringLiteral(";"));
    return name + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns + QLatin1Char('|');
}

// The adding commands work on the photos page: it is shown first.
void ShowPhotosPage(frmMain& main)
{
    if (main.CurrentRegisterPage == 1)
        return;
    main.PhotoList().UnselectAll();
    main.txtPhotoComment.SetVisible(false);
    main.ShowFlickerFree();
    main.SetRegisterPage(1);
    main.HideFlickerFree2();
    if (!main.Album_EditPhotoMode)
        main.txtPhotoComment.SetVisible(true);
}

// Shows an import dialog modally and takes its list of files; nothing when
// the user cancelled. The dialog is unloaded afterwards.
template <typename Dialog> bool TakeImportedFiles(frmMain& main, QStringList& paths)
{
    forms::Instance<Dialog>().Show(forms::vbModal, &main);
    if (!forms::IsLoaded<Dialog>())
        return false;
    Dialog& dialog = forms::Instance<Dialog>();
    const bool chosen = dialog.SelectedFiles != nullptr;
    if (chosen)
        for (int32_t i = 1; i <= dialog.SelectedFiles->Count(); ++i)
            paths << dialog.SelectedFiles->Item(i);
    forms::Unload<Dialog>();
    return chosen;
}

// The files of a list, one per line, each with the reason the file operation
// gave for it; long lists end with how many more there are.
QString FilesWithReasons(const QStringList& files, const sys::FileOpResult& done)
{
    constexpr qsizetype shown = 15;
    QString text;
    for (qsizetype i = 0; i < files.size() && i < shown; ++i) {
        const QString reason = done.ReasonOf(files[i]);
        text += QStringLiteral("\r\n   ") + files[i] + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    }
    if (files.size() > shown)
        text += QStringLiteral("\r\n   ... und %1 weitere").arg(files.size() - shown);
    return text;
}

// Says in one message what became of the chosen files that did not go as
// asked: those that did not reach the photos folder, and those of a move
// that were copied there but stayed at their place too (a write-protected
// card), each with the reason the file operation gave for it.
void ReportFilesNotAdded(frmMain& main, const QStringList& failed, const QStringList& kept,
                         const sys::FileOpResult& done, bool moving, bool othersAdded)
{
    const QString verb = moving ? QStringLiteral("verschoben") : QStringLiteral("kopiert");
    QString text;
    if (!failed.isEmpty()) {
        text = failed.size() == 1
                   ? QStringLiteral("Die folgende Datei konnte nicht in den Photoordner des Albums %1 werden:")
                         .arg(verb)
                   : QStringLiteral(
                         "Die folgenden %1 Dateien konnten nicht in den Photoordner des Albums %2 werden:")
                         .arg(failed.size())
                         .arg(verb);
        text += FilesWithReasons(failed, done);
        if (othersAdded)
            text += QStringLiteral("\r\n\r\nDie übrigen Dateien wurden dem Album hinzugefügt.");
    }
    if (!kept.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n\r\n");
        text += kept.size() == 1
                    ? QStringLiteral("Die folgende Datei wurde in den Photoordner des Albums kopiert, aber "
                                     "nicht verschoben; das Original liegt noch an seinem Platz:")
                    : QStringLiteral("Die folgenden %1 Dateien wurden in den Photoordner des Albums kopiert, "
                                     "aber nicht verschoben; die Originale liegen noch an ihrem Platz:")
                          .arg(kept.size());
        text += FilesWithReasons(kept, done);
    }
    forms::MsgBox(text, forms::vbExclamation, QStringLiteral("Tesmo Korvi 3"), main.Widget());
}

} // namespace

bool frmMain::IsVideoFile(const QString& Path)
{
    return media::VideoFileTypes().contains(GetExtension(Path).trimmed());
}

void frmMain::AddFromCam()
{
    ShowPhotosPage(*this);
    QStringList paths;
    if (TakeImportedFiles<frmAddFromCam>(*this, paths))
        AddPhotosFromFiles(paths, false, 0);
}

void frmMain::AddFromFld()
{
    ShowPhotosPage(*this);
    QStringList paths;
    if (TakeImportedFiles<frmAddFromFld>(*this, paths))
        AddPhotosFromFiles(paths, false, 0);
}

void frmMain::AddPhotos(bool OnlyVideos)
{
    ShowPhotosPage(*this);
    forms::OpenFileRequest request;
    request.title =
        OnlyVideos ? QStringLiteral("Video(s) hinzufügen") : QStringLiteral("Photo(s)/Video(s) hinzufügen");
    if (!Album.Album_DefPath.isEmpty())
        request.initialFolder = WithoutTrailingSeparator(Album.CompletePath(Album.Album_DefPath));
    // The types the decoders and the player open, in the familiar order.
    const QStringList pictures = gdi::PictureFileTypes();
    const QStringList videos = media::VideoFileTypes();
    const QString videoEntry = FilterEntry(QStringLiteral("Videodateien"), videos);
    request.filter =
        OnlyVideos ? videoEntry + QStringLiteral("Alle Dateien (*.*)|*.*")
                   : FilterEntry(QStringLiteral("Bild- und Videodateien"), pictures + videos) +
                         FilterEntry(QStringLiteral("Unterstützte Bilddateien"), pictures) + videoEntry +
                         QStringLiteral("Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                        "PNG (*.png)|*.png|Alle Dateien (*.*)|*.*");
    request.filterIndex = 1;
    request.multiSelect = true;
    request.owner = Widget();
    const forms::OpenFileResult result = forms::OpenFileDialog(request);
    if (result.cancelled || result.files.isEmpty())
        return;
    QStringList paths = result.files;
    AddPhotosFromFiles(paths, OnlyVideos, 0);
}

bool frmMain::AddPhotosFromFiles(QStringList& Paths, bool OnlyVideos, int32_t InsertBefore)
{
    const int32_t n = int32_t(Paths.size());
    if (n < 1 || !Album.RoomForItems(n))
        return false;
    // Folders are never added with their contents: they stay as items without a file.
    for (QString& path : Paths)
        if (DirExists(path))
            path.clear();
    const int32_t count = Album.PhotosUpperBound();

    bool ok = false;
    uint8_t mode = 0;
    int32_t position = 3;
    {
        frmAddPhotos& dialog = forms::Instance<frmAddPhotos>();
        dialog.SetPosSelectionVis(InsertBefore == 0 && count >= 1, Album.SelectedCount == 1);
        if (OnlyVideos)
            dialog.OnlyVideos();
        else if (n == 1)
            dialog.OnlyOnePhoto();
        else
            dialog.MultiPhotos();
        dialog.InitSetting(Paths.value(0));
        dialog.ShowModal(this);
        mode = frmAddPhotos::DlgBack_ChosenOption;
        position = frmAddPhotos::DlgBack_InsertPos;
        ok = frmAddPhotos::DlgBack_OKClicked;
    }
    if (count == 0)
        position = 3;
    if (mode == 0 || !ok)
        return false;
    if (InsertBefore == 0)
        InsertBefore = position == 1 ? 1 : position == 2 ? Album.Album_MarkedPhoto : 0;

    auto step = std::make_shared<CUndoStep>();
    QStringList targets;     // the file name each entry gets in the photos folder
    std::vector<bool> moved; // the entry's file left its former place
    if (mode == 2 || mode == 3) {
        const QString folder = Album.GetAlbumPhotosPath(Album.Album_FileName);
        if (!ShelfOpenToChange(Widget(), GetFolderPart(folder)))
            return false;
        MakeFolderPath(folder);
        QSet<QString> chosen; // names given to earlier files of this batch
        QStringList sources, destinations;
        for (const QString& path : Paths) {
            if (path.isEmpty()) {
                targets << QString();
                continue;
            }
            // A file of the album's own photos folder is taken as it lies
            // there, also when it was chosen through another path to that
            // folder (a link to the library, a mount of it elsewhere).
            if (sys::SameFile(path, CombinePath(folder, GetFilePart(path)))) {
                targets << GetFilePart(path);
                chosen.insert(GetFilePart(path).toLower());
                continue;
            }
            const QString name = GetUniqueFileName(folder, GetFilePart(path), true, &chosen);
            chosen.insert(name.toLower());
            targets << name;
            sources << path;
            destinations << CombinePath(folder, name);
        }
        if (!sources.isEmpty()) {
            // Every move is recorded beside the album before it is done, so
            // that no file leaves its place unknown, whenever the program ends.
            if (mode == 3) {
                QStringList intended;
                for (qsizetype i = 0; i < Paths.size(); ++i)
                    if (sources.contains(Paths[i]))
                        intended << Paths[i] + QLatin1Char('|') + targets[i];
                // Without the record a crash would leave the moved files
                // unknown, and the only copy of a photo could later be
                // offered to the trash as not needed: nothing is moved then.
                QString error;
                if (!Album.SaveMovedFiles(Album.Album_FileName, intended, &error)) {
                    forms::MsgBox(QStringLiteral("Die Dateien wurden nicht verschoben, weil die Liste der "
                                                 "verschobenen Dateien nicht geschrieben werden konnte:"
                                                 "\r\n   %1: %2\r\n\r\nDie Originale liegen unverändert an "
                                                 "ihrem Platz.")
                                      .arg(Album.GetMovedFilesFile(Album.Album_FileName), error),
                                  forms::vbExclamation, QStringLiteral("Tesmo Korvi"), Widget());
                    return false;
                }
            } else if (Album.Album_IsNew) {
                // Copies into a new album's folder are its own from now on.
                Album.SaveMovedFiles(Album.Album_FileName);
            }
            SetMousePointer(forms::vbHourglass);
            SetEnabled(false);
            // The files that fail are named together below, not one by one.
            const sys::FileOpResult done =
                shell::FileOperation(mode == 2 ? sys::FO_COPY : sys::FO_MOVE, sources, destinations,
                                     sys::FOF_MULTIDESTFILES | sys::FOF_NOERRORUI, Widget());
            SetEnabled(true);
            SetMousePointer(forms::vbDefault);
            // Every file that arrived is added, whatever became of the others:
            // a moved file may be the only copy there is.
            // A move whose original could not be deleted after its copy
            // arrived leaves the file in both places.
            QStringList failed, kept;
            qsizetype arrived = 0;
            for (qsizetype i = n - 1; i >= 0; --i) {
                if (Paths[i].isEmpty())
                    continue;
                if (FileExists(CombinePath(folder, targets[i]))) {
                    ++arrived;
                    if (mode == 3 && sources.contains(Paths[i]) && FileExists(Paths[i]))
                        kept.prepend(Paths[i]);
                    continue;
                }
                failed.prepend(Paths[i]);
                Paths.removeAt(i);
                targets.removeAt(i);
            }
            if ((!failed.isEmpty() || !kept.isEmpty()) && !done.anyAborted)
                ReportFilesNotAdded(*this, failed, kept, done, mode == 3, arrived > 0);
            if (arrived == 0) {
                if (mode == 3)
                    Album.SaveMovedFiles(Album.Album_FileName); // none of the recorded moves came
                return false;
            }
        }
        for (const QString& path : Paths)
            moved.push_back(mode == 3 && !path.isEmpty() && !FileExists(path));
        for (qsizetype i = 0; i < Paths.size(); ++i)
            if (moved[size_t(i)])
                Album.Album_MovedFiles.AddItem(Paths[i] + QLatin1Char('|') + targets[i]);
        if (mode == 3)
            Album.SaveMovedFiles(Album.Album_FileName);
        Album.Album_DefPath = modAlsoInViewer::AlbumPhotosPathToken;
    }

    const int32_t added = int32_t(Paths.size());
    const int32_t first = Album.InsertPhotoSlots(InsertBefore, added, false);
    int32_t none = 0;
    MarkPhoto(none, true, false);
    for (int32_t i = 0; i < added; ++i) {
        const int32_t k = first + i;
        auto photo = std::make_shared<CPhoto>();
        Album.SetPhotoAt(k, photo);
        if (!Paths[i].isEmpty()) {
            const QString file =
                mode == 1 ? Paths[i] : modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/') + targets[i];
            photo->SetFileName(file);
            if (OnlyVideos || IsVideoFile(file))
                photo->ItemType = 1;
        }
        photo->Selected = true;
        if (mode == 3 && moved[size_t(i)])
            step->AddItem(CUndoStep::FileMovedIn, k, Paths[i]);
        else
            step->AddItem(CUndoStep::ItemInserted, k, QString());
    }
    if (mode == 1 && !(!Album.Album_DefPath.isEmpty() && added == 1))
        modKorvi::AutoSetDefPath(Album, *step);
    Album.Album_Changed = true;
    PhotoList().SelsChanged(0, false);
    PhotoList().InitPhotosList(false);
    PhotoList().EnsurePhotoVisible(first, false);
    Album.PushUndoStep(step);
    ShowCurStateBubbles(false);
    return true;
}
