#include "library/QzKoShelves.h"

#include "core/AlbumGuards.h"
#include "core/modKorviFiles.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "library/LibraryPage.h"
#include "library/frmShelfNames.h"
#include "library/modKorviLibraryFolder.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Picture.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextOrder.h"

#include <QSet>
#include <list>
#include <memory>
#include <utility>
#include <vector>

bool IsShelfName(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.toLower().endsWith(QLatin1String("_photos"));
}

namespace {

const QString RootCaption = QStringLiteral("Meine Alben");
const QString LinkCaption = QStringLiteral(" Neues Regal erstellen ");
const QString Title = QStringLiteral("Tesmo Korvi 3");

// A shelf on a board, 16 x 16: blue books (lit on their left edge) on brown
// wood, the rest clear; faded two thirds towards white.
gdi::AlphaImage ShelfPicture(bool faded)
{
    constexpr gdi::COLORREF Clear = gdi::RGB(255, 0, 255);
    constexpr gdi::COLORREF blues[] = {gdi::RGB(40, 70, 170), gdi::RGB(60, 100, 200), gdi::RGB(30, 50, 140),
                                       gdi::RGB(70, 120, 220)};
    constexpr gdi::COLORREF litBlues[] = {gdi::RGB(56, 98, 238), gdi::RGB(101, 145, 255),
                                          gdi::RGB(42, 70, 196), gdi::RGB(134, 174, 255)};
    constexpr int heights[] = {10, 8, 11, 9};
    const auto picture = gdi::PictureFromPixels(16, 16, [&](int x, int y) {
        gdi::COLORREF c = Clear;
        if (y >= 12 && y < 15) {
            c = gdi::RGB(139, 90, 43);
        } else if (y == 15) {
            c = gdi::RGB(92, 58, 26);
        } else if (x >= 2 && x < 14) {
            const int book = (x - 2) / 3;
            if (y >= 12 - heights[book])
                c = (x - 2) % 3 == 0 ? litBlues[book] : blues[book];
        }
        if (faded && c != Clear)
            c = gdi::RGB((gdi::GetRValue(c) + 2 * 255) / 3, (gdi::GetGValue(c) + 2 * 255) / 3,
                         (gdi::GetBValue(c) + 2 * 255) / 3);
        return c;
    });
    return picture ? gdi::AlphaImage::FromBitmap(picture->Handle(), Clear) : gdi::AlphaImage();
}

bool IsShelfFolder(const sys::FolderEntry& entry)
{
    return IsShelfName(entry.name);
}

// The identities of the shelf folders below the library reached without
// following links.
QSet<QString> LibraryFolders(const QString& library)
{
    QSet<QString> folders;
    sys::Walk(library, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (!entry.isDir)
            return sys::WalkOn::Next;
        if (entry.isSymLink || !IsShelfFolder(entry))
            return sys::WalkOn::SkipFolder;
        folders.insert(sys::FolderIdentity(entry.path));
        return sys::WalkOn::Next;
    });
    return folders;
}

// The folder path and the last name of a shelf path.
std::pair<QString, QString> SplitShelfPath(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return {path, QString()};
    return {path.left(cut), path.mid(cut + 1)};
}

bool IsAlbumFileName(const QString& name)
{
    return name.size() > 4 && name.endsWith(QLatin1String(".kvb"), Qt::CaseInsensitive);
}

// "Nein" is the default: Return keeps the album there.
bool AskReplaceAlbum(const QString& fileName, forms::HWND owner)
{
    return forms::MsgBox(
               QStringLiteral("Im Regal existiert bereits ein Album mit dem Namen \"") + fileName.chopped(4) +
                   QStringLiteral("\". Möchten Sie es durch das gezogene Album ersetzen?"),
               forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, Title, owner) == forms::vbYes;
}

// What the target shelf holds of each album of the dropped shelf `dropped`
// when it goes into `destination`, a shelf of the same name that exists
// already and would be merged with it: for every album below the dropped
// shelf, the files of the album of its name at the same place below the
// destination, where there are any.
std::vector<std::pair<QString, QStringList>> AlbumsMetIn(const QString& dropped, const QString& destination)
{
    std::vector<std::pair<QString, QStringList>> met;
    const QString root = sys::NativePath(dropped) + QLatin1Char('/');
    sys::Walk(dropped, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (entry.isDir)
            return entry.isSymLink || !IsShelfFolder(entry) ? sys::WalkOn::SkipFolder : sys::WalkOn::Next;
        if (!IsAlbumFileName(entry.name) || !entry.path.startsWith(root))
            return sys::WalkOn::Next;
        const QStringList taken =
            modKorvi::TakenAlbumFiles(modKorvi::CombinePath(destination, entry.path.mid(root.size())));
        if (!taken.isEmpty())
            met.emplace_back(entry.name, taken);
        return sys::WalkOn::Next;
    });
    return met;
}

// The albums on the shelf that dropped ones replace: set aside until the
// drop ends, then gone when it went whole, else back at their places.
using ReplacedAlbums = std::list<modKorvi::ReplacedAlbum>;

// The dropped files that go onto the shelf. An album goes whole or not at
// all: when the shelf holds an album of its name, or what is left of one,
// that album makes way whole after "Ja" (set aside into `replaced`), and
// after "Nein" nothing of the dropped album goes, neither its file nor its
// side files and photos folder; what a copy of it writes, or a move of it
// moves, is noted with the album it replaces, or on its own where it
// replaces none.
// A dropped shelf goes whole or not at all: where the shelf holds a shelf of
// its name, into which it would be merged, each album meeting one of its name
// there is asked for the same way; after the first "Nein" nothing of the
// dropped shelf goes, and the albums there make way only when every
// answer was "Ja".
QStringList WholeAlbums(const QStringList& files, const QString& shelf, bool copying, forms::HWND owner,
                        ReplacedAlbums& replaced)
{
    QStringList going = files;
    shell::WindowFileOps ui(owner);
    const auto leaveOut = [&](const QString& path) {
        going.removeIf([&](const QString& dropped) { return sys::SamePath(dropped, path); });
    };
    for (const QString& file : files) {
        const QString name = modKorvi::GetFilePart(file);
        if (sys::SamePath(modKorvi::GetFolderPart(file), shelf))
            continue; // already there
        const QString destination = modKorvi::CombinePath(shelf, name);
        if (sys::SameFile(file, destination))
            continue; // the same item under another spelling of its path
        if (sys::IsFolder(file)) {
            if (!IsShelfName(name) || !sys::IsFolder(destination))
                continue; // a photos folder goes with its album; a shelf of a free name goes whole
            const auto met = AlbumsMetIn(file, destination);
            bool replace = true;
            for (const auto& album : met)
                if (!(replace = AskReplaceAlbum(album.first, owner)))
                    break;
            // Those set aside come back when one cannot be.
            ReplacedAlbums aside;
            for (const auto& album : met)
                replace = replace && aside.emplace_back().SetAside(album.second, &ui);
            if (replace)
                replaced.splice(replaced.end(), aside);
            else
                leaveOut(file);
            continue;
        }
        if (!IsAlbumFileName(name) || !sys::IsRegularFile(file))
            continue;
        const QStringList taken = modKorvi::TakenAlbumFiles(destination);
        const QStringList parts = modKorvi::AlbumFilesOf(file);
        // The road of each part is noted beside the album before it goes: a
        // drop killed half way is undone at the next listing of the shelf.
        const auto noted = [&](modKorvi::ReplacedAlbum& road) {
            for (const QString& part : parts) {
                if (!files.contains(part))
                    continue;
                const QString there = modKorvi::CombinePath(shelf, modKorvi::GetFilePart(part));
                if (copying ? !road.Written()->NoteCopy(part, there) : !road.NoteMove(part, there))
                    return false;
            }
            return true;
        };
        if (taken.isEmpty() ? replaced.emplace_back().Begin(destination, &ui)
                            : AskReplaceAlbum(name, owner) && replaced.emplace_back().SetAside(taken, &ui)) {
            if (noted(replaced.back()))
                continue;
            replaced.back().GiveUp();
        }
        for (const QString& part : parts)
            leaveOut(part);
    }
    return going;
}

// A move that did not end whole: what went onto the shelf goes back to
// where it came from, so that the albums it replaced can come back.
void MoveBack(const QStringList& going, const QString& shelf)
{
    for (const QString& file : going) {
        const QString moved = modKorvi::CombinePath(shelf, modKorvi::GetFilePart(file));
        if (!modKorvi::FileExists(file) && modKorvi::FileExists(moved))
            sys::RenameFile(moved, file, sys::FOF_NOERRORUI);
    }
}

using AlbumHolds = std::vector<std::shared_ptr<sys::FileLock>>;

// The holds of the albums a drop touches: the dropped ones when they move,
// and the names they take on the shelf, with the albums and shelves there of
// those names, which they replace: a name another editor holds is taken,
// also by a new album that has no file yet. Nothing comes onto a shelf
// another editor works on.
bool HoldDroppedAlbums(forms::HWND owner, const QStringList& files, const QString& shelf, bool moving,
                       AlbumHolds& holds)
{
    if (!modKorvi::ShelfOpenToChange(owner, shelf))
        return false;
    for (const QString& file : files) {
        const QString there = modKorvi::CombinePath(shelf, modKorvi::GetFilePart(file));
        const bool album = IsAlbumFileName(modKorvi::GetFilePart(file)) && sys::IsRegularFile(file);
        for (const QString& path : moving ? QStringList{file, there} : QStringList{there})
            if ((album || sys::IsFolder(path)) && !modKorvi::HoldAlbumsAt(owner, path, holds))
                return false;
    }
    return true;
}

// True when nothing is left of the album whose lock file is lockFile (it
// was replaced): its hold makes way for the lock file of the album moved in.
// A shelf's hold stays.
bool AlbumOfLockGone(const QString& lockFile)
{
    if (!modKorvi::IsAlbumLockFile(modKorvi::GetFilePart(lockFile)))
        return false;
    const QString folder = modKorvi::GetFolderPart(lockFile);
    const QString name = modKorvi::GetFilePart(lockFile);
    const QString album = name.mid(1, name.size() - 5) + QStringLiteral(".kvb");
    return sys::ListFolder(folder, album, sys::Files).isEmpty() &&
           modKorvi::TakenAlbumFiles(modKorvi::CombinePath(folder, album)).isEmpty();
}

// The lock files of the holds below the folder `from` went with it to `to`:
// they are removed from there when the holds go.
void FollowMovedHolds(const AlbumHolds& holds, const QString& from, const QString& to)
{
    for (const std::shared_ptr<sys::FileLock>& hold : holds)
        if (hold->Path().startsWith(from + QLatin1Char('/')) &&
            sys::IsRegularFile(to + hold->Path().mid(from.size())))
            hold->MovedTo(to + hold->Path().mid(from.size()));
}

} // namespace

QzKoShelves::QzKoShelves(forms::Container* container) : forms::TreeView(container), Timer1(nullptr, 1, false)
{
    imlRegal.Add(ShelfPicture(false));
    imlRegal.Add(ShelfPicture(true));
    SetImageList(&imlRegal);
    SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    SetCursorFor(QStringLiteral("hand"));
    SetOLEDropMode(true);
    MouseDown = [this](int b, int s, float x, float y) { Tree_MouseDown(b, s, x, y); };
    MouseMove = [this](int b, int s, float x, float y) { Tree_MouseMove(b, s, x, y); };
    MouseUp = [this](int b, int s, float x, float y) { Tree_MouseUp(b, s, x, y); };
    OLEDragOver = [this](const QStringList& files, int& effect, int, int shift, float x, float y, int state) {
        Tree_DragOver(files, effect, shift, x, y, state);
    };
    OLEDragDrop = [this](const QStringList& files, int, int shift, float x, float y) {
        Tree_DragDrop(files, shift, x, y);
    };
    // The root can never be closed.
    Collapse = [this](forms::Node& node) {
        if (node.Index() == 1)
            node.SetExpanded(true);
    };
    Timer1.OnTimer = [this] {
        Timer1.SetEnabled(false);
        SetSelectedItem(nullptr);
    };
}

forms::HWND QzKoShelves::OwnerWindow() const
{
    forms::Form* form = Parent();
    return form ? form->Widget() : nullptr;
}

void QzKoShelves::SetCursorFor(const QString& Pointer)
{
    LibraryPage::SetDataCursor(*this, Pointer);
}

void QzKoShelves::IsInMainFrm()
{
    SetFontSize(10);
    SetBorderStyle(forms::vbBSNone);
    SetFullRowFocus(true);
    inMainFrm_ = true;
}

// ---------------------------------------------------------------- the tree from the disk

forms::Node* QzKoShelves::AddLink(forms::Node* Parent, const QString& Folder, forms::Node* Before)
{
    forms::Node* link = Before ? Add(Before, forms::tvwPrevious, LinkPrefix + Folder, LinkCaption, 2, 2)
                               : Add(Parent, forms::tvwChild, LinkPrefix + Folder, LinkCaption, 2, 2);
    if (link)
        link->SetForeColor(LinkColor);
    return link;
}

forms::Node* QzKoShelves::PlaceFor(forms::Node* Parent, const QString& Name, const forms::Node* Except) const
{
    for (forms::Node* child = Parent ? Parent->Child() : nullptr; child; child = child->Next()) {
        if (child == Except)
            continue;
        if (IsLink(child) || sys::CompareNames(Name, child->Text()) < 0)
            return child;
    }
    return nullptr;
}

void QzKoShelves::ShowExpander(forms::Node* Node)
{
    if (!Node)
        return;
    bool shelves = false;
    for (forms::Node* child = Node->Child(); child && !shelves; child = child->Next())
        shelves = !IsLink(child);
    Node->SetShowsExpander(shelves);
}

// The shelves below the library, each folder below its parent in the order
// the folder lists them (the order of their names), and (for dragging) each
// shelf's link node after its sub-shelves. A link is followed only to a folder that is not one of the
// library's own (those show where they are) and not shown already, so every
// folder shows once and a link loop is never walked.
void QzKoShelves::AddShelves(forms::Node* Root, const QString& Library)
{
    const QSet<QString> own = LibraryFolders(Library);
    // The shelves whose sub-shelves are still being added, innermost last.
    std::vector<std::pair<QString, forms::Node*>> open{{Library, Root}};
    auto closeUntil = [&](const QString& path) {
        while (!open.empty() && !sys::IsInsideFolder(path, open.back().first)) {
            if (MayDrag)
                AddLink(open.back().second, open.back().first);
            ShowExpander(open.back().second);
            open.pop_back();
        }
    };
    sys::Walk(Library, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (!entry.isDir)
            return sys::WalkOn::Next;
        if (!IsShelfFolder(entry) || (entry.isSymLink && own.contains(sys::FolderIdentity(entry.path))))
            return sys::WalkOn::SkipFolder;
        closeUntil(entry.path);
        forms::Node* node =
            open.empty() ? nullptr : Add(open.back().second, forms::tvwChild, entry.path, entry.name, 1, 1);
        if (!node)
            return sys::WalkOn::SkipFolder;
        open.emplace_back(entry.path, node);
        return sys::WalkOn::Next;
    });
    closeUntil(QString());
}

void QzKoShelves::RefreshList(bool NoClick, const QString& SelectPath)
{
    markedIndex_ = 0;
    Clear();
    const QString library = modKorvi::CfgLibraryPath;
    forms::Node* root = Add(nullptr, forms::tvwLast, library, RootCaption, 1, 1);
    if (!root)
        return;
    if (!library.isEmpty()) {
        AddShelves(root, library);
    }
    root->SetExpanded(true);
    forms::Node* current = root;
    // The shelf whose folder is SelectPath, letter by letter.
    if (forms::Node* node = SelectPath.trimmed().isEmpty() ? nullptr : Item(SelectPath.trimmed()))
        current = node;
    if (!MayDrag)
        SetSelectedItem(current);
    if (!NoClick)
        Fire(NodeClick, *current);
}

void QzKoShelves::ClickNode(const QString& Key)
{
    // A folder may come with a final separator or with backslashes.
    forms::Node* node = Item(Key);
    if (!node)
        node = Item(modKorvi::ComparablePath(Key.trimmed()));
    if (!node)
        return;
    SetSelectedItem(node);
    Fire(NodeClick, *node);
}

// ---------------------------------------------------------------- pointer

void QzKoShelves::SelectionMoved(forms::Node& Node)
{
    // In selector mode the keys that move the selection change the shelf too.
    if (!MayDrag)
        Fire(NodeClick, Node);
}

void QzKoShelves::ItemClicked(forms::Node& Node)
{
    if (!MayDrag)
        Fire(NodeClick, Node);
    Node.SetExpanded(true);
}

void QzKoShelves::Tree_MouseDown(int Button, int Shift, float X, float Y)
{
    forms::Node* n = HitTest(X, Y);
    if (!MayDrag) {
        if (n) {
            SetSelectedItem(n);
            Fire(NodeClick, *n);
        }
    } else if (!n) {
        SetSelectedItem(nullptr);
    } else if (DelMode) {
        if (!IsLink(n))
            Delete(n);
        SetDelMode(false);
        SetSelectedItem(nullptr);
        n = HitTest(X, Y); // the press may have removed it
    } else if (RenMode) {
        if (!IsLink(n))
            Rename(n);
        SetRenMode(false);
        SetSelectedItem(nullptr);
        n = HitTest(X, Y);
    } else if (IsLink(n)) {
        Fire(NodeClick, *n);
    } else {
        SetSelectedItem(n);
    }
    Fire(NodeMouseDown, n, Button, Shift, X, Y);
}

void QzKoShelves::Tree_MouseUp(int, int, float, float)
{
    if (MayDrag)
        Timer1.SetEnabled(true);
}

void QzKoShelves::Tree_MouseMove(int Button, int, float X, float Y)
{
    if (!MayDrag)
        return;
    forms::Node* n = HitTest(X, Y);
    if (!n) {
        UnMark(true);
        return;
    }
    if (Button != 0 && !IsLink(n) && !DelMode && !RenMode) {
        StartDrag();
        return;
    }
    if (n->Index() == markedIndex_)
        return;
    UnMark(false);
    const bool shelf = n->Index() != 1 && !IsLink(n);
    if (DelMode && shelf) {
        markedIndex_ = n->Index();
        if (n->BackColor() != DeleteMark)
            n->SetBackColor(DeleteMark);
        SetMousePointer(forms::vbCustom);
    } else if (RenMode && shelf) {
        markedIndex_ = n->Index();
        if (n->BackColor() != RenameMark)
            n->SetBackColor(RenameMark);
        SetMousePointer(forms::vbCustom);
    } else if (!DelMode && !RenMode && IsLink(n)) {
        markedIndex_ = n->Index();
        SetMousePointer(forms::vbCustom);
    } else {
        SetMousePointer(forms::vbDefault);
    }
}

void QzKoShelves::UnMark(bool ChangeMP)
{
    if (markedIndex_ > 0) {
        if (ChangeMP)
            SetMousePointer(forms::vbDefault);
        const QList<forms::Node*> nodes = Nodes();
        if (markedIndex_ <= nodes.size()) {
            forms::Node* node = nodes[markedIndex_ - 1];
            if (node->BackColor() != Unmarked && node->BackColor() != gdi::COLORREF(-1))
                node->SetBackColor(Unmarked);
        }
    }
    markedIndex_ = 0;
}

void QzKoShelves::SetDelMode(bool State)
{
    if (State == DelMode)
        return;
    SetRenMode(false);
    DelMode = State;
    UnMark(true);
    SetSelectedItem(nullptr);
    SetCursorFor(State ? QStringLiteral("hand-delete") : QStringLiteral("hand"));
    Fire(DelModeChange);
}

void QzKoShelves::SetRenMode(bool State)
{
    if (State == RenMode)
        return;
    SetDelMode(false);
    RenMode = State;
    UnMark(true);
    SetSelectedItem(nullptr);
    SetCursorFor(State ? QStringLiteral("hand-rename") : QStringLiteral("hand"));
    Fire(RenModeChange);
}

// ---------------------------------------------------------------- commands

void QzKoShelves::Rename(forms::Node* n)
{
    UnMark(true);
    if (!n)
        return;
    if (n->Index() == 1) {
        forms::MsgBox(QStringLiteral("'Meine Alben' kann nicht umbenannt werden."), forms::vbCritical, Title,
                      OwnerWindow());
        return;
    }
    // No album open in another editor changes its folder.
    AlbumHolds holds;
    if (!modKorvi::HoldAlbumsAt(OwnerWindow(), n->Key(), holds))
        return;
    QString name;
    {
        frmRenameRegal& dialog = forms::Instance<frmRenameRegal>();
        dialog.lblAlbumName.SetCaption(n->Text());
        dialog.txtNewName.SetText(n->Text());
        dialog.ShelfFolder = n->Key();
        dialog.ShowModal();
        if (!dialog.DlgBack_OKClicked)
            return;
        name = dialog.DlgBack_NewName;
    }
    if (name == n->Text())
        return; // unchanged: the shelf stays as it is
    // "/" is the one character a folder's name cannot hold; the name dialog
    // replaces the others that are unsafe on other systems.
    if (name.contains(QLatin1Char('/'))) {
        forms::MsgBox(QStringLiteral("Der Name eines Regals darf das Zeichen \"/\" nicht enthalten."),
                      forms::vbExclamation, Title, OwnerWindow());
        return;
    }
    const QString oldPath = n->Key();
    const QString newPath = SplitShelfPath(oldPath).first + QLatin1Char('/') + name;
    if (sys::SamePath(newPath, oldPath))
        return;
    // The file layer never gives the folder a name that is taken.
    const sys::FileOpResult renamed = shell::RenameFile(oldPath, newPath, sys::FOF_SILENT, OwnerWindow());
    if (!renamed.Ok() || renamed.anyAborted)
        return;
    FollowMovedHolds(holds, oldPath, newPath);
    Fire(NameChanged);
    n->SetText(name);
    // The shelf goes to the place of its new name at once.
    if (forms::Node* parent = n->Parent())
        MoveNode(n, PlaceFor(parent, name, n), forms::tvwPrevious);
    // Every key below the shelf stays the path of its folder.
    for (forms::Node* node : Nodes()) {
        const QString key = node->Key();
        const QString prefix = key.startsWith(LinkPrefix) ? LinkPrefix : QString();
        const QString path = key.mid(prefix.size());
        if (sys::IsInsideFolder(path, oldPath, true))
            node->SetKey(prefix + newPath + path.mid(oldPath.size()));
    }
}

void QzKoShelves::NewFolder(const QString& InFolder)
{
    frmNewShelves& dialog = forms::Instance<frmNewShelves>();
    dialog.Load();
    QString target = InFolder;
    if (target.isEmpty() && SelectedItem())
        target = SelectedItem()->Key();
    dialog.ShowModal();
    if (!dialog.DlgBack_OKClicked || target.isEmpty() || !modKorvi::ShelfOpenToChange(OwnerWindow(), target))
        return;
    const QString base = dialog.DlgBack_Name;
    // The first free name: "Name", "Name (2)", "Name (3)", ...; a taken name
    // is never used, however many are taken.
    QString candidate;
    for (int counter = 1; counter <= 100000; ++counter) {
        const QString name = counter == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(counter);
        if (!sys::NameTaken(target + QLatin1Char('/') + name)) {
            candidate = name;
            break;
        }
    }
    if (candidate.isEmpty())
        return;
    UnMark(true);
    const QString path = target + QLatin1Char('/') + candidate;
    if (!sys::CreateFolder(path))
        return;
    // The new shelf stands at the place of its name at once, in editing mode
    // with a link of its own.
    forms::Node* node = nullptr;
    forms::Node* parent = Item(target);
    if (parent && (!MayDrag || Item(LinkPrefix + target))) {
        forms::Node* before = PlaceFor(parent, candidate, nullptr);
        node = before ? Add(before, forms::tvwPrevious, path, candidate, 1, 1)
                      : Add(parent, forms::tvwChild, path, candidate, 1, 1);
        if (node && MayDrag && !AddLink(node, path))
            node = nullptr;
        if (node && MayDrag)
            node->SetExpanded(false);
    }
    if (!node) {
        RefreshList(false, QString());
        return;
    }
    ShowExpander(node);
    ShowExpander(parent);
    SetSelectedItem(node);
}

void QzKoShelves::Delete(forms::Node* n)
{
    if (!n)
        return;
    if (n->Index() == 1) {
        forms::MsgBox(QStringLiteral("Das Regal 'Meine Alben' kann nicht gelöscht werden."), forms::vbCritical,
                      Title, OwnerWindow());
        return;
    }
    // No album open in another editor goes.
    AlbumHolds holds;
    if (!modKorvi::HoldAlbumsAt(OwnerWindow(), n->Key(), holds))
        return;
    // "Nein" is the default: Return keeps the shelf.
    if (forms::MsgBox(QStringLiteral("Das gewählte Regal und alle darin enthaltenen Alben und Unterregale werden "
                                     "gelöscht.\r\n\r\nSind Sie sicher?"),
                      forms::vbQuestion | forms::vbYesNo | forms::vbDefaultButton2, Title,
                      OwnerWindow()) != forms::vbYes)
        return;
    const sys::FileOpResult deleted =
        shell::DeleteFiles({n->Key()}, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, OwnerWindow());
    if (!deleted.Ok() || deleted.anyAborted)
        return;
    UnMark(true);
    forms::Node* parent = n->Parent();
    Remove(n);
    ShowExpander(parent);
}

// ---------------------------------------------------------------- dragging and dropping

void QzKoShelves::StartDrag()
{
    forms::Node* node = SelectedItem();
    if (!node || !MayDrag || DelMode || RenMode || IsLink(node) || node->Index() == 1)
        return;
    StartFileDrag({node->Key()}, true);
}

int QzKoShelves::DropEffectFor(const QStringList& Files, const forms::Node* Target, int Shift) const
{
    if (Files.isEmpty() || !Target || IsLink(Target))
        return forms::vbDropEffectNone;
    // Nothing goes into itself or into a folder below it.
    for (const QString& file : Files)
        if (sys::IsFolder(file) && sys::IsInsideFolder(Target->Key(), file))
            return forms::vbDropEffectNone;
    const int allowed = DragAllowedEffects();
    const bool copy = allowed & forms::vbDropEffectCopy, move = allowed & forms::vbDropEffectMove;
    if (Shift & forms::vbCtrlMask)
        return copy ? forms::vbDropEffectCopy : move ? forms::vbDropEffectMove : forms::vbDropEffectNone;
    return move ? forms::vbDropEffectMove : copy ? forms::vbDropEffectCopy : forms::vbDropEffectNone;
}

void QzKoShelves::Tree_DragOver(const QStringList& Files, int& Effect, int Shift, float X, float Y, int State)
{
    forms::Node* n = State == forms::vbLeave ? nullptr : HitTest(X, Y);
    if (Files.isEmpty() || !n || IsLink(n)) {
        SetDropHighlight(nullptr);
        // A drag that comes in where no shelf lies is taken in all the same:
        // the tree hears of a drag's moves only after it took its entry, and
        // a book dragged across the empty part of the tree towards a shelf
        // must reach it. The move that follows every entry refuses the place.
        Effect = State == forms::vbEnter && !n && !Files.isEmpty() ? forms::vbDropEffectCopy
                                                                   : forms::vbDropEffectNone;
        return;
    }
    if (!n->Expanded() && n->Children() >= (MayDrag ? 2 : 1))
        n->SetExpanded(true);
    Effect = DropEffectFor(Files, n, Shift);
    // A shelf that refuses the drop is not highlighted: no leave follows a refusal.
    SetDropHighlight(Effect == forms::vbDropEffectNone ? nullptr : n);
}

void QzKoShelves::Tree_DragDrop(const QStringList& Files, int Shift, float X, float Y)
{
    forms::Node* target = HitTest(X, Y);
    bool success = false, whole = false;
    QString targetKey;
    int effect = DropEffectFor(Files, target, Shift);
    if (effect == forms::vbDropEffectMove && Files.size() == 1 && sys::SamePath(Files[0], target->Key()))
        effect = forms::vbDropEffectNone; // a shelf dropped onto itself
    AlbumHolds holds;
    if (effect != forms::vbDropEffectNone &&
        !HoldDroppedAlbums(OwnerWindow(), Files, target->Key(), effect == forms::vbDropEffectMove, holds))
        effect = forms::vbDropEffectNone;
    if (effect != forms::vbDropEffectNone) {
        targetKey = target->Key();
        // The file layer asks before anything else of the same name is replaced.
        ReplacedAlbums replaced;
        const QStringList going =
            WholeAlbums(Files, targetKey, effect == forms::vbDropEffectCopy, OwnerWindow(), replaced);
        std::erase_if(holds, [](const std::shared_ptr<sys::FileLock>& hold) {
            return AlbumOfLockGone(hold->Path());
        });
        if (!going.isEmpty()) {
            const sys::FileOpResult r = effect == forms::vbDropEffectCopy
                                            ? shell::CopyFiles(going, targetKey, 0, OwnerWindow())
                                            : shell::MoveFiles(going, targetKey, 0, OwnerWindow());
            success = r.Ok() && !r.anyAborted;
            // The lock files of the holds went with the folders moved.
            if (effect == forms::vbDropEffectMove)
                for (const QString& file : going)
                    FollowMovedHolds(holds, file,
                                     modKorvi::CombinePath(targetKey, modKorvi::GetFilePart(file)));
        }
        shell::WindowFileOps ui(OwnerWindow());
        QStringList notes;
        for (modKorvi::ReplacedAlbum& album : replaced) {
            QString note;
            success = success && album.Finish(&ui, &note);
            notes << note;
        }
        if (!success && effect == forms::vbDropEffectMove && !replaced.empty())
            MoveBack(going, targetKey);
        // The albums set aside come back, now that their places are free;
        // what of them could not is said, and where it was kept.
        for (modKorvi::ReplacedAlbum& album : replaced)
            notes << album.GiveUp();
        notes.removeAll(QString());
        if (!notes.isEmpty())
            forms::MsgBox(notes.join(QStringLiteral("\r\n\r\n")), forms::vbExclamation, Title, OwnerWindow());
        whole = going.size() == Files.size();
    }
    // The source learns of a move only when everything moved.
    DropEffect = success && whole ? effect : forms::vbDropEffectNone;
    SetDropHighlight(nullptr);
    if (!success)
        return;
    RefreshList(true, QString());
    if (forms::Node* node = Item(targetKey)) {
        SetSelectedItem(node);
        ItemClicked(*node);
    }
}
