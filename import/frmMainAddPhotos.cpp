// Adding photos and videos to the open album: the files chosen in the file
// dialog, in the folder or camera import or dropped on the photo list are
// linked where they lie, or copied or moved into the album's photos folder,
// and inserted as new items, all as one undo step.
#include "shell/frmMain.h"

#include "core/CPhoto.h"
#include "core/modKorviAlbumOps.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"
#include "editing/frmAddPhotos.h"
#include "import/frmAddFromCam.h"
#include "import/frmAddFromFld.h"
#include "import/modFileScan.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/Picture.h"
#include "platform/media/Player.h"
#include "platform/shell/FileOps.h"

#include <QSet>

using namespace modKorvi;

namespace {

bool IsVideoFile(const QString& path)
{
    return media::VideoFileTypes().contains(GetExtension(path).trimmed());
}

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
    main.UnselectAll();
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

} // namespace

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
    request.title = OnlyVideos ? QStringLiteral("Video(s) hinzufügen") : QStringLiteral("Photo(s)/Video(s) hinzufügen");
    if (!Album_DefPath.isEmpty()) {
        QString folder = CompletePath(Album_DefPath);
        if ((folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) && folder.size() >= 2)
            folder.chop(1);
        request.initialFolder = folder;
    }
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
    if (n < 1)
        return false;
    // Folders are never added with their contents: they stay as items without a file.
    for (QString& path : Paths)
        if (DirExists(path))
            path.clear();
    const int32_t count = modAlsoInViewer::PhotosUpperBound();

    bool ok = false;
    uint8_t mode = 0;
    int32_t position = 3;
    {
        frmAddPhotos& dialog = forms::Instance<frmAddPhotos>();
        dialog.SetPosSelectionVis(InsertBefore == 0 && count >= 1);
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
        InsertBefore = position == 1 ? 1 : position == 2 ? Album_MarkedPhoto : 0;

    auto step = std::make_shared<CUndoStep>();
    QStringList targets; // the file name each entry gets in the photos folder
    if (mode == 2 || mode == 3) {
        const QString folder = GetAlbumPhotosPath(Album_FileName);
        MakeFolderPath(folder);
        QSet<QString> chosen; // names given to earlier files of this batch
        QStringList sources, destinations;
        for (const QString& path : Paths) {
            if (path.isEmpty()) {
                targets << QString();
                continue;
            }
            const QString name = GetUniqueFileName(folder, GetFilePart(path), true, &chosen);
            chosen.insert(name.toLower());
            targets << name;
            sources << path;
            destinations << CombinePath(folder, name);
        }
        if (!sources.isEmpty()) {
            SetMousePointer(forms::vbHourglass);
            SetEnabled(false);
            const shell::FileOpResult done =
                shell::FileOperation(mode == 2 ? shell::FO_COPY : shell::FO_MOVE, sources, destinations,
                                     shell::FOF_MULTIDESTFILES, Widget());
            SetEnabled(true);
            SetMousePointer(forms::vbDefault);
            if (!done.Ok() || done.anyAborted)
                return false;
        }
        if (mode == 3)
            for (int32_t i = 0; i < n; ++i)
                if (!Paths[i].isEmpty())
                    Album_MovedFiles.AddItem(Paths[i] + QLatin1Char('|') + targets[i]);
        Album_DefPath = modAlsoInViewer::AlbumPhotosPathToken;
    }

    const int32_t first = modKorvi::InsertPhotoSlots(InsertBefore, n, false);
    int32_t none = 0;
    MarkPhoto(none, true, false);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = first + i;
        auto photo = std::make_shared<CPhoto>();
        modAlsoInViewer::Photos[size_t(k)] = photo;
        if (!Paths[i].isEmpty()) {
            const QString file = mode == 1 ? Paths[i]
                                           : modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/') + targets[i];
            photo->SetFileName(file);
            if (OnlyVideos || IsVideoFile(file))
                photo->ItemType = 1;
        }
        photo->Selected = true;
        if (mode == 3 && !Paths[i].isEmpty())
            step->AddItem(CUndoStep::FileMovedIn, k, Paths[i]);
        else
            step->AddItem(CUndoStep::ItemInserted, k, QString());
    }
    if (mode == 1 && !(!Album_DefPath.isEmpty() && n == 1))
        modKorvi::AutoSetDefPath(*step);
    Album_Changed = true;
    SelsChanged(0, false);
    InitPhotosList(false);
    EnsurePhotoVisible(first, false);
    modKorvi::PushUndoStep(step);
    ShowCurStateBubbles(false);
    return true;
}
