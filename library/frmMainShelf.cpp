// The shelf view of the library page. The books are drawn once the library
// page is built; until then the shelf keeps its album lists and animation
// values so the album document can rely on them.
#include "shell/frmMain.h"

#include "platform/shell/Folders.h"

void frmMain::GoToFolder(QString& Folder, bool, int32_t, bool, bool)
{
    Regal_aFolder = Folder;
    Regal_AlbumNames.clear();
    Regal_AlbumPaths.clear();
    for (const shell::FolderEntry& album : shell::ListFolder(Folder, QStringLiteral("*.kvb"), shell::Files)) {
        Regal_AlbumNames.append(album.name.left(album.name.size() - 4));
        Regal_AlbumPaths.append(album.path);
    }
    // The placeholder book for a new album comes last.
    Regal_AlbumNames.append(QStringLiteral("Neues Album erstellen"));
    Regal_AlbumPaths.append(QString());
    Regal_AlbumAni.assign(size_t(Regal_AlbumNames.size()), 0);
}

void frmMain::ShowShelfFullBubble()
{
}

void frmMain::HideAlbumInfo()
{
    tmrAlbumInfo.SetEnabled(false);
    picAlbumInfo.SetVisible(false);
}

void frmMain::RegalRedrawAlbum(int32_t, bool, bool, bool, const QString&, bool)
{
}

void frmMain::tmrRegalAni_Timer()
{
    for (size_t i = 0; i < Regal_AlbumAni.size(); ++i) {
        if (Regal_AlbumAni[i] == 0)
            continue;
        Regal_AlbumAni[i] = Regal_AlbumAni[i] > 3 ? uint8_t(Regal_AlbumAni[i] - 3) : 0;
        RegalRedrawAlbum(int32_t(i), true, false, true, QString(), false);
    }
}

// The shelf tree and the folder objects in their smallest form: the start
// folder opens as the shelf shown, and no folder object is held.
void frmMain::InitFolderTree(const QString& SelectPath)
{
    InitFolderTreeBusy = true;
    QString folder = SelectPath;
    if (!folder.isEmpty())
        GoToFolder(folder, false, 0, false, false);
    InitFolderTreeBusy = false;
}

void frmMain::DrawFolderObject(const QString&, bool)
{
    if (CurrentFolderObject == 0 && FolderObjectPicture)
        FolderObjectPicture->Free();
}

void frmMain::picRegal_Resize()
{
}

void frmMain::Page1Refresh()
{
    PlacePage(-1);
}
