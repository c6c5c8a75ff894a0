// Deleting and renaming an album of the shelf with its side files: the
// thumbnail strip, the view settings, the record of moved photo files and the
// photos folder.
#include "library/LibraryPage.h"

#include "core/AlbumDocument.h"
#include "core/modKorviFiles.h"
#include "core/modKorviPaths.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/PathInfo.h"

void LibraryPage::DeleteAlbum(int32_t AlbumIndex)
{
    if (AlbumIndex < 1 || AlbumIndex > Regal_AlbumPaths.size() || Regal_AlbumPaths[AlbumIndex - 1].isEmpty())
        return;
    Regal_LastMarkedAlbum = AlbumIndex;
    const QString album = Regal_AlbumPaths[AlbumIndex - 1];
    // An album open in another editor stays; the hold keeps it from being opened meanwhile.
    std::shared_ptr<sys::FileLock> hold;
    if (!Host.Document().TakeAlbumHold(album, hold))
        return;
    const QString photos = Host.Document().GetAlbumPhotosPath(album);
    const bool photosExisted = !photos.isEmpty() && modKorvi::DirExists(photos);
    bool ok = false, forGood = false, keepPhotos = false;
    {
        frmDeleteAlbum& dialog = forms::Instance<frmDeleteAlbum>();
        dialog.lblAlbumName.SetCaption(Regal_AlbumNames[AlbumIndex - 1]);
        dialog.Check2.SetVisible(photosExisted);
        dialog.ShowModal();
        ok = dialog.DlgBack_OKClicked;
        forGood = dialog.DlgBack_SofortDel;
        keepPhotos = dialog.DlgBack_KeepPhotos;
    }
    if (!ok)
        return;

    // Into the trash unless "Sofort löschen" was ticked; a failed move to
    // the trash leaves the album where it is.
    const int32_t flags = sys::FOF_NOCONFIRMATION | (forGood ? 0 : sys::FOF_ALLOWUNDO);
    const sys::FileOpResult deleted = shell::DeleteFiles({album}, flags, Host.HostWindow().Widget());

    // The side files follow only the album file.
    if (deleted.Ok() && !deleted.anyAborted) {
        for (const QString& side :
             {Host.Document().GetThumbStripFile(album), Host.Document().GetViewSettingsFile(album),
              Host.Document().GetMovedFilesFile(album)})
            if (modKorvi::FileExists(side))
                shell::DeleteFiles({side}, flags, Host.HostWindow().Widget());
        if (photosExisted && !keepPhotos)
            shell::DeleteFiles({photos}, flags, Host.HostWindow().Widget());
    }

    // The listing drops the album from the order file.
    QString folder = Regal_aFolder;
    GoToFolder(folder, false, 1, false, false);
}

void LibraryPage::RenameAlbum(int32_t AlbumIndex)
{
    if (AlbumIndex < 1 || AlbumIndex > Regal_AlbumPaths.size() || Regal_AlbumPaths[AlbumIndex - 1].isEmpty())
        return;
    Regal_LastMarkedAlbum = AlbumIndex;
    std::shared_ptr<sys::FileLock> hold;
    if (!Host.Document().TakeAlbumHold(Regal_AlbumPaths[AlbumIndex - 1], hold))
        return;
    bool ok = false;
    QString name;
    {
        frmRenameAlbum& dialog = forms::Instance<frmRenameAlbum>();
        dialog.Shelf = this;
        dialog.AlbumFile = Regal_AlbumPaths[AlbumIndex - 1];
        dialog.lblAlbumName.SetCaption(Regal_AlbumNames[AlbumIndex - 1]);
        dialog.txtNewName.SetText(Regal_AlbumNames[AlbumIndex - 1]);
        dialog.ShowModal();
        ok = dialog.DlgBack_OKClicked;
        name = dialog.DlgBack_NewName;
    }
    if (!ok)
        return;

    // The file layer never replaces another album: a taken name fails
    // and is reported by it.
    const QString from = Regal_AlbumPaths[AlbumIndex - 1];
    const QString to = modKorvi::CombinePath(Regal_aFolder, name + QStringLiteral(".kvb"));
    QString folder = Regal_aFolder;
    // The name unchanged keeps the album as it is, "Garten.KVB" too.
    if (name == Regal_AlbumNames[AlbumIndex - 1] || sys::SamePath(from, to)) {
        GoToFolder(folder, false, 1, false, false);
        return;
    }
    // Nothing of another album is taken over: not its name held by another
    // editor, nor its file, nor a photos folder or side file left of one. The
    // new name stays held until the album has it.
    std::shared_ptr<sys::FileLock> newHold;
    if (frmNewAlbum::AlbumNameTaken(to, Host.HostWindow().Widget(), &Host.Document()) ||
        !Host.Document().TakeAlbumHold(to, newHold)) {
        GoToFolder(folder, false, 1, false, false);
        return;
    }
    // Each part is noted beside the album before it takes the new name: a
    // rename killed between its parts is undone at the next listing of the
    // shelf, the album whole under its old name.
    shell::WindowFileOps ui(Host.HostWindow().Widget());
    modKorvi::ReplacedAlbum road;
    if (!road.Begin(to, &ui) || !road.NoteMove(from, to)) {
        GoToFolder(folder, false, 1, false, false);
        return;
    }
    const sys::FileOpResult renamed = shell::RenameFile(from, to, 0, Host.HostWindow().Widget());

    if (renamed.Ok() && !renamed.anyAborted) {
        // The side files follow, the view settings among them; what keeps
        // its old name is named to the user.
        QStringList kept;
        const auto follow = [&](const QString& oldPath, const QString& newPath, bool exists) {
            if (!exists)
                return;
            if (!road.NoteMove(oldPath, newPath)) {
                kept << oldPath;
                return;
            }
            const sys::FileOpResult r =
                shell::RenameFile(oldPath, newPath, sys::FOF_NOERRORUI, Host.HostWindow().Widget());
            if (!r.Ok() || r.anyAborted)
                kept << oldPath;
        };
        const QString fromStrip = Host.Document().GetThumbStripFile(from),
                      fromSettings = Host.Document().GetViewSettingsFile(from);
        const QString fromMoved = Host.Document().GetMovedFilesFile(from),
                      fromPhotos = Host.Document().GetAlbumPhotosPath(from);
        follow(fromStrip, Host.Document().GetThumbStripFile(to), sys::IsRegularFile(fromStrip));
        follow(fromSettings, Host.Document().GetViewSettingsFile(to), sys::IsRegularFile(fromSettings));
        follow(fromMoved, Host.Document().GetMovedFilesFile(to), sys::IsRegularFile(fromMoved));
        follow(fromPhotos, Host.Document().GetAlbumPhotosPath(to),
               !fromPhotos.isEmpty() && modKorvi::DirExists(fromPhotos));
        // Its record gone, the rename stands; else it was undone.
        if (!road.Finish(&ui)) {
            GoToFolder(folder, false, 1, false, false);
            return;
        }

        // The book keeps its place.
        Regal_AlbumNames[AlbumIndex - 1] = name;
        Regal_AlbumPaths[AlbumIndex - 1] = to;
        SaveAlbumOrder();

        if (!kept.isEmpty())
            forms::MsgBox(QStringLiteral("Das Album wurde in \"%1\" umbenannt, aber diese Dateien des Albums "
                                         "konnten nicht mit umbenannt werden und behalten ihren alten Namen:")
                                  .arg(name) +
                              QStringLiteral("\n\n") + kept.join(QLatin1Char('\n')),
                          forms::vbExclamation, QStringLiteral("Tesmo Korvi"), Host.HostWindow().Widget());
    }

    GoToFolder(folder, false, 1, false, false);
}
