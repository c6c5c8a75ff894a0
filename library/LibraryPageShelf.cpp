// The shelf shown on the library page: its albums in the stored order, the
// order file AlbOrder.lst, moving an entry, the full-shelf hints, the click on
// a shelf in the tree and the tree's first filling.
#include "library/LibraryPage.h"

#include "core/AlbumGuards.h"
#include "core/SideFileFormats.h"
#include "core/modKorviFiles.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "library/QzKoShelves.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/System.h"
#include "platform/sys/TextFile.h"

namespace {

int32_t PathDepth(const QString& path)
{
    return int32_t(path.count(QLatin1Char('/')));
}

QString OrderFile(const QString& folder)
{
    return modKorvi::CombinePath(folder, QStringLiteral("AlbOrder.lst"));
}

// What runs killed on the way left in folder comes back
// (ReplacedAlbum::BringBackLeftovers); where that moves files back from
// another file system, a copy, it runs aside under the copy's progress over
// owner, the windows painting and answering meanwhile.
void BringBackLeftoversIn(const QString& folder, forms::Form& owner)
{
    const QStringList afar = modKorvi::ReplacedAlbum::LeftoversFromAfar(folder);
    if (afar.isEmpty()) {
        modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
        return;
    }
    shell::WindowFileOps ui(owner.Widget());
    const shell::WindowFileOps::OneProgress progress(ui, afar);
    modKorvi::ReplacedAlbum::BringBackLeftovers(folder, &ui);
}

// A run killed on the way keeps its records beside the album it was making,
// on the shelf the album went to: a book moved from another shelf goes back
// there whole before any shelf is listed, whichever is listed first.
void BringBackLeftoversOfLibrary(const QString& library, forms::Form& owner)
{
    QStringList shelves{library};
    sys::Walk(library, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (!entry.isDir)
            return sys::WalkOn::Next;
        if (entry.isSymLink || !IsShelfName(entry.name))
            return sys::WalkOn::SkipFolder;
        shelves << entry.path;
        return sys::WalkOn::Next;
    });
    for (const QString& shelf : shelves)
        BringBackLeftoversIn(shelf, owner);
}

} // namespace

void LibraryPage::GoToFolder(QString& Folder, bool DoAnimate, int32_t Direction, bool NoGimmick,
                             bool DoHideShelves)
{
    Regal_MouseDownAlbum = 0;
    LastInfoBook = 0;
    PendingInfoAlbum = 0;
    tmrRegalAni.SetEnabled(false);
    HideAlbumInfo();

    // An album that a run killed on the way (an import, a drop, a rename)
    // set aside or half made here is the whole one: it stands on the shelf
    // again; and the lock files such a run left go.
    BringBackLeftoversIn(Folder, Host.HostWindow());
    modKorvi::RemoveDeadLockFiles(Folder);
    // The album files of the folder (no hidden names, no folders).
    Regal_AlbumNames.clear();
    Regal_AlbumPaths.clear();
    Regal_aFolder = Folder;
    for (const sys::FolderEntry& album : sys::ListFolder(Folder, QStringLiteral("*.kvb"), sys::Files)) {
        if (album.name.startsWith(QLatin1Char('.')) ||
            !album.name.right(4).toLower().endsWith(QLatin1String(".kvb")))
            continue;
        Regal_AlbumNames.append(album.name.left(album.name.size() - 4));
        Regal_AlbumPaths.append(album.path);
    }
    // A new album whose program ended before its first save left its photos
    // and its list of moved photos, but no album file: it stands as a book too.
    for (const sys::FolderEntry& moved : sys::ListFolder(Folder, QStringLiteral("*.kmv"), sys::Files)) {
        const QString name = moved.name.left(moved.name.size() - 4);
        const QString file = modKorvi::CombinePath(Folder, name + QStringLiteral(".kvb"));
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
            modKorvi::AlbumLeftBeforeFirstSave(file)) {
            Regal_AlbumNames.append(name);
            Regal_AlbumPaths.append(file);
        }
    }
    Regal_AlbumAni.assign(size_t(Regal_AlbumNames.size()), 0);

    LoadAlbumOrder();

    // The folder object belongs to the shelf.
    if (NoGimmick) {
        CurrentFolderObject = 0;
        QString noPhoto;
        DrawFolderObject(noPhoto, false);
    } else {
        ReadFolderObjectIni();
    }

    if (Host.InEditMode())
        AddNewAlb();

    const qsizetype slash = Folder.lastIndexOf(QLatin1Char('/'));
    Regal_FolderName = slash < 0 ? Folder : Folder.mid(slash + 1);

    if (RegalScroll.Enabled()) {
        Regal_IgnoreScroll = true;
        RegalScroll.SetValue(0);
        Regal_IgnoreScroll = false;
    }

    // The auto-hidden shelves panel goes away without its own slide.
    const auto hideShelves = [&] {
        if (DoHideShelves)
            HideShelvesPanel(false);
    };
    if (DoAnimate) {
        RegalScroll.SetVisible(false);
        forms::DoEvents();
        DrawRegal(false);
        hideShelves();
        SlideRegal(Direction, picRegal.hDC(), picRegalTemp.hDC(), picRegal.ScaleWidth() - 1,
                   picRegal.ScaleHeight());
        ShowRegalBuffer();
    } else {
        hideShelves();
        if (picRegal.Enabled())
            DrawRegal(true);
    }

    // The scroll bar only where it scrolls; the books move on the library page only.
    RegalScroll.SetVisible(RegalScroll.Enabled());
    tmrRegalAni.SetEnabled(settings_.AnimateAlbums && Host.LibraryShown());
}

void LibraryPage::LoadAlbumOrder()
{
    const int32_t n = int32_t(Regal_AlbumNames.size());
    if (n == 0)
        return;

    // A missing or unreadable file gives no keys.
    QStringList lines;
    sys::ReadTextLines(OrderFile(Regal_aFolder), &lines);

    // The albums in the stored order; an order that had to change is stored again.
    if (sidefiles::OrderAlbums(lines, Regal_AlbumNames, Regal_AlbumPaths))
        SaveAlbumOrder();
}

void LibraryPage::SaveAlbumOrder()
{
    QStringList lines;
    for (qsizetype i = 0; i < Regal_AlbumNames.size() && i < Regal_AlbumPaths.size(); ++i)
        if (!Regal_AlbumPaths[i].isEmpty())
            lines.append(Regal_AlbumNames[i]);
    // Failures are ignored: the order shown stays the one in memory.
    sys::WriteTextLines(OrderFile(Regal_aFolder), lines);
}

void LibraryPage::MoveAlbumEntry(int32_t& FromIndex, int32_t& ToIndex)
{
    const int32_t n = int32_t(std::min(Regal_AlbumNames.size(), Regal_AlbumPaths.size()));
    if (FromIndex == ToIndex || FromIndex < 1 || ToIndex < 1 || FromIndex > n || ToIndex > n)
        return;
    Regal_AlbumNames.move(FromIndex - 1, ToIndex - 1);
    Regal_AlbumPaths.move(FromIndex - 1, ToIndex - 1);
}

void LibraryPage::ShowShelfFullBubble()
{
    const qsizetype n = Regal_AlbumNames.size();
    if (n >= 16)
        Host.ShowStateBubbles(13, false, true);
    else if (n >= 6 && CurrentFolderObject == 0)
        Host.ShowStateBubbles(15, false, true);
}

void LibraryPage::treBretter_NodeClick(forms::Node* Node)
{
    if (!Node || Node->Key() == Regal_aFolder)
        return;
    QString folder = Node->Key();

    // A click at the window's left edge, where the hidden panel slides in, keeps the panel.
    const bool hideShelves = !Host.InEditMode() && sys::GetCursorPos().x() >= Host.HostWindow().Left() + 15;

    // To the folder at once, or with the shelves sliding.
    if (SuppressShelfAnimation || settings_.SettRegalDontAnimate) {
        GoToFolder(folder, false, 1, false, hideShelves);
    } else {
        const int32_t now = PathDepth(Regal_aFolder), next = PathDepth(folder);
        int32_t direction = 1;
        if (next == now)
            direction = QString::compare(Regal_aFolder, folder, Qt::CaseSensitive) > 0 ? 3 : 1;
        else
            direction = next > now ? 4 : 2;
        GoToFolder(folder, true, direction, false, hideShelves);
    }

    ShowShelfFullBubble();
}

void LibraryPage::InitFolderTree(const QString& SelectPath)
{
    InitFolderTreeBusy = true;
    treBretter.NodeClick = [this](forms::Node& node) { treBretter_NodeClick(&node); };
    if (modKorvi::CfgLibraryPath.isEmpty() && !SelectPath.isEmpty()) {
        // No library yet: the folder asked for is shown on its own.
        QString folder = SelectPath;
        GoToFolder(folder, false, 1, false, false);
    } else {
        BringBackLeftoversOfLibrary(modKorvi::CfgLibraryPath, Host.HostWindow());
        treBretter.RefreshList(false, SelectPath);
    }
    InitFolderTreeBusy = false;
}

void LibraryPage::Page1Refresh()
{
    Host.PlacePage(-1);
}
