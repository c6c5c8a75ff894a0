/*
 * Fills a tree view with the documents folder and the drive-like places, and reads deeper folders
 * only when a node is opened. A node's key carries its path, so loading, searching and reporting
 * the selection all work from the key without a separate table. An unread node holds one empty
 * placeholder child; expanding swaps it for the real sub-folders and collapsing puts it back.
 * Searching for a path opens nodes through the same loading step. Icons are kept in one image list
 * under their paths.
 */
#include "controls/ctlFolderTree.h"

#include "core/GetIconModule.h"
#include "core/modKorviPaths.h"
#include "core/modSpclFolder.h"
#include "gfx/IconCollection.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"

#include <algorithm>

namespace {

const QChar Sep = QLatin1Char('/');

// Also used before prefix tests: "/home/ann/" is no prefix of "/home/anna", while "/home/ann"
// would be.
QString WithSep(const QString& path)
{
    return path.endsWith(Sep) ? path : path + Sep;
}

QString DocumentsPath()
{
    return modKorvi::WithoutTrailingSeparator(
        sys::NativePath(modSpclFolder::ExistingSpecialFolder(sys::CSIDL_PERSONAL)));
}

bool Hidden(const QString& name)
{
    return name.startsWith(QLatin1Char('.'));
}

} // namespace

ctlFolderTree::ctlFolderTree(forms::Container* host) : tree(host)
{
    IL.SetImageSize(QSize(IconCollection::SmallSize, IconCollection::SmallSize));
    tree.SetImageList(&IL);
    tree.Expand = [this](forms::Node& node) { tree_Expand(node); };
    tree.Collapse = [this](forms::Node& node) { tree_Collapse(node); };
    tree.MouseDown = [this](int b, int s, float x, float y) { tree_MouseDown(b, s, x, y); };
    tree.NodeClick = [this](forms::Node& node) { tree_NodeClick(node); };
    FillDrives();
}

ctlFolderTree::~ctlFolderTree()
{
    // These handlers go first, so that an event raised while the nodes are removed does not call
    // back into an object being destroyed.
    tree.Expand = nullptr;
    tree.Collapse = nullptr;
    tree.NodeClick = nullptr;
    tree.Clear();
    tree.SetImageList(nullptr);
}

// A ready, fixed drive named Backup at /mnt/b becomes "Backup (/mnt/b)"; a removable, unready or
// nameless one is shown as "(/mnt/b)".
QString ctlFolderTree::DriveCaption(const shell::Drive& drive)
{
    // The volume's name where one is known, else the place's own name.
    const QString name = drive.volumeName.isEmpty() ? drive.caption : drive.volumeName;
    if (!drive.removable && drive.ready && !name.isEmpty())
        return name + QStringLiteral(" (") + drive.root + QLatin1Char(')');
    return QLatin1Char('(') + drive.root + QLatin1Char(')');
}

// Cuts at the first bar only, so a bar within a folder name survives: "2|/mnt/a|b" gives
// "/mnt/a|b". A key without a bar is returned whole.
QString ctlFolderTree::PathOfKey(const QString& key)
{
    const int bar = key.indexOf(QLatin1Char('|'));
    return bar < 0 ? key : key.mid(bar + 1);
}

QString ctlFolderTree::CurrentPath() const
{
    const forms::Node* node = tree.SelectedItem();
    return node ? PathOfKey(node->Key()) : QString();
}

bool ctlFolderTree::CurrentPathHasSubFlds() const
{
    const forms::Node* node = tree.SelectedItem();
    return node && node->Children() > 0;
}

// Rebuilds the top level from nothing. documentsKey_ stays empty unless the documents node was
// really added, and the loop over the places and FindPath both rely on that.
void ctlFolderTree::FillDrives()
{
    tree.Clear();
    documentsKey_.clear();
    const QString documents = DocumentsPath();
    const QList<shell::Drive> drives = shell::Drives();
    if (!documents.isEmpty()) {
        // The desktop's name of the place: the documents folder's own name,
        // or the personal folder where the documents have no folder of their
        // own.
        QString caption;
        for (const shell::Drive& drive : drives)
            if (caption.isEmpty() &&
                modKorvi::WithoutTrailingSeparator(sys::NativePath(drive.root)) == documents)
                caption = drive.caption;
        if (caption.isEmpty())
            caption = modKorvi::GetFilePart(documents);
        const int image = GetIconIndex(documents);
        if (forms::Node* node =
                tree.Add(nullptr, forms::tvwLast, QLatin1Char('|') + documents, caption, image)) {
            node->Tag = QStringLiteral("|mydocs");
            tree.Add(node, forms::tvwChild, QString(), QString());
            documentsKey_ = node->Key();
        }
    }
    int number = 0;
    for (const shell::Drive& drive : drives) {
        const QString root = modKorvi::WithoutTrailingSeparator(sys::NativePath(drive.root));
        if (root.isEmpty())
            continue;
        // The documents place is listed once, and only where its folder is.
        if (drive.type == shell::DriveType::Documents &&
            (!documentsKey_.isEmpty() || !modKorvi::DirExists(root)))
            continue;
        // Counts only the places that are kept. If /home/ann is number 1 and /home/ann/disk is
        // number 2, the folder disk appears below the first as "1|/home/ann/disk" and at the top
        // as "2|/home/ann/disk", two different keys.
        ++number;
        const int image = GetIconIndex(root);
        forms::Node* node =
            tree.Add(nullptr, forms::tvwLast, QString::number(number) + QLatin1Char('|') + root,
                     DriveCaption(drive), image);
        if (!node)
            continue;
        node->Tag = root.toLower();
        // A place gets its placeholder without a look inside, so it can show as expandable and
        // still turn out to be empty when opened.
        tree.Add(node, forms::tvwChild, QString(), QString());
    }
}

// Real sub-folders always have a text, as LoadSubFolders skips empty names, so a folder with a
// single sub-folder is not mistaken for an unread one.
bool ctlFolderTree::IsUnloaded(const forms::Node& node)
{
    return node.Children() == 1 && node.Child()->Text().isEmpty();
}

// Applies the same test as LoadSubFolders, so a folder holding only dot folders gets no
// placeholder.
bool ctlFolderTree::HasSubFolder(const QString& folder)
{
    const QList<sys::FolderEntry> entries = sys::ListFolder(folder, QStringLiteral("*"), sys::Folders);
    return std::any_of(entries.begin(), entries.end(),
                       [](const sys::FolderEntry& e) { return e.isDir && !Hidden(e.name); });
}

// Call this only while IsUnloaded is true: it removes just the first child, which has to be the
// placeholder. For the node "2|/mnt/d" a folder Fotos gets the key "2|/mnt/d/Fotos" and the Tag
// "fotos". If nothing is found, the node stays without children and no longer counts as unread.
void ctlFolderTree::LoadSubFolders(forms::Node& node)
{
    const QString key = node.Key();
    const QString parentKey = WithSep(key);
    const QString folder = WithSep(PathOfKey(key));

    if (node.Children() > 0)
        tree.Remove(node.Child());
    // The earlier pointer is remembered rather than the default one, so that an hourglass set by a
    // caller survives.
    const int pointer = forms::Screen.MousePointer();
    forms::Screen.SetMousePointer(forms::vbHourglass);

    // Every folder except the ones whose names begin with a dot; hidden and
    // system folders as any other. A link to a folder counts as a folder, so
    // a link loop only repeats itself one level per expansion.
    for (const sys::FolderEntry& entry : sys::ListFolder(folder, QStringLiteral("*"), sys::Folders)) {
        const QString name = CutAtNul(entry.name);
        if (!entry.isDir || name.isEmpty() || Hidden(name))
            continue;
        const int image = GetIconIndex(folder + name);
        forms::Node* child = tree.Add(&node, forms::tvwChild, parentKey + name, name, image);
        if (!child)
            continue;
        // The lower-case name is what SearchIn compares when the spelling differs in case.
        child->Tag = name.toLower();
        if (HasSubFolder(folder + name))
            tree.Add(child, forms::tvwChild, QString(), QString());
    }
    node.SetSorted(true);

    forms::Screen.SetMousePointer(pointer);
}

// The image list doubles as a cache: a path already in it costs no second look-up. Index 0 means
// no picture, both here and from IndexOf. A failure is not stored, so the next call for that path
// tries again.
int ctlFolderTree::GetIconIndex(const QString& path)
{
    if (const int index = IL.IndexOf(path))
        return index;
    GetIconModule::HICON icon = IconCollection::IconOfFile(path, true, false);
    if (!icon)
        return 0;
    const std::shared_ptr<GetIconModule::IconPicture> picture = GetIconModule::IconToPicture(icon);
    if (!picture) {
        // Without a picture nobody else has taken over the icon handle, so it is released here.
        GetIconModule::DestroyIcon(icon);
        return 0;
    }
    // The image list keeps the pixels; the picture lets go of the icon.
    return IL.Add(picture->Image(), path);
}

QString ctlFolderTree::CutAtNul(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Opening the node may already load it through the tree's Expand event. The check afterwards
// covers the case where it did not and keeps the folders from being read twice.
void ctlFolderTree::Expand(forms::Node& node)
{
    node.SetExpanded(true);
    if (IsUnloaded(node))
        LoadSubFolders(node);
}

// Takes one path part per level: "Work/2024" looks for Work here and then for 2024 below it. A
// trailing slash is accepted, but an empty part, as in "Work//2024", ends the search. Only
// children already present are looked at. Nodes opened on a branch that fails stay open.
bool ctlFolderTree::SearchIn(forms::Node& node, const QString& rest)
{
    const int slash = rest.indexOf(Sep);
    const bool last = slash < 0;
    const QString part = last ? rest : rest.left(slash);
    const QString remainder = last ? QString() : rest.mid(slash + 1);
    if (part.isEmpty())
        return false;
    // The folder of that exact name first, then one that differs only in case.
    QList<forms::Node*> candidates;
    for (forms::Node* c = node.Child(); c; c = c->Next())
        if (c->Text() == part)
            candidates << c;
    for (forms::Node* c = node.Child(); c; c = c->Next())
        if (c->Text() != part && c->Tag == part.toLower())
            candidates << c;
    // If the rest of the path is not found below one candidate, the next one is tried, so Work and
    // work can both be searched. Expanding a candidate changes only its own children, so the
    // collected pointers stay valid.
    for (forms::Node* candidate : candidates) {
        if (last || remainder.isEmpty()) {
            tree.SetSelectedItem(candidate);
            return true;
        }
        if (candidate->Children() > 0) {
            Expand(*candidate);
            if (SearchIn(*candidate, remainder))
                return true;
        }
    }
    return false;
}

// Tries the documents node first, ignoring case, and then the places, whose roots must match in
// case. If the documents branch does not hold the path, the search goes on with the places instead
// of giving up.
bool ctlFolderTree::FindPath(const QString& Path, forms::Node* SearchInNode)
{
    QString path = Path.trimmed();
    if (path.isEmpty())
        return false;
    path = sys::NativePath(path);
    if (SearchInNode)
        return SearchIn(*SearchInNode, path);
    path = modKorvi::WithoutTrailingSeparator(path);

    // Inside the documents folder: search below its node.
    const QString documents = DocumentsPath();
    if (!documents.isEmpty() && !documentsKey_.isEmpty()) {
        if (forms::Node* docs = tree.Item(documentsKey_)) {
            const QString lower = path.toLower();
            const QString docsLower = documents.toLower();
            if (lower == docsLower) {
                tree.SetSelectedItem(docs);
                return true;
            }
            if (lower.startsWith(WithSep(docsLower))) {
                Expand(*docs);
                // Cuts off the folder and its separator: with /home/ann/docs, the path
                // /home/ann/docs/a/b leaves "a/b".
                if (SearchIn(*docs, path.mid(WithSep(documents).size())))
                    return true;
            }
        }
    }

    // The places that hold the path, the innermost first.
    QList<forms::Node*> places;
    for (forms::Node* node : tree.Roots()) {
        if (!node || node->Key() == documentsKey_)
            continue;
        const QString root = PathOfKey(node->Key());
        if (path == root || path.startsWith(WithSep(root)))
            places << node;
    }
    // All collected roots are beginnings of the same path, so the longer one lies deeper. For
    // /home/ann/disk/x the place /home/ann/disk is tried before /home/ann.
    std::stable_sort(places.begin(), places.end(), [](forms::Node* a, forms::Node* b) {
        return PathOfKey(a->Key()).size() > PathOfKey(b->Key()).size();
    });
    for (forms::Node* place : places) {
        const QString root = PathOfKey(place->Key());
        if (path == root) {
            tree.SetSelectedItem(place);
            return true;
        }
        // No children, not even a placeholder, means the folder was read and had no sub-folders to
        // show.
        if (place->Children() == 0)
            continue;
        Expand(*place);
        if (SearchIn(*place, path.mid(WithSep(root).size())))
            return true;
    }
    return false;
}

void ctlFolderTree::tree_Expand(forms::Node& node)
{
    if (IsUnloaded(node))
        LoadSubFolders(node);
}

void ctlFolderTree::tree_Collapse(forms::Node& node)
{
    // Forget the sub-folders; the next expansion reads them anew.
    if (node.Children() == 0)
        return;
    while (forms::Node* child = node.Child())
        tree.Remove(child);
    // Without this placeholder IsUnloaded would be false and the next expansion would read
    // nothing.
    tree.Add(&node, forms::tvwChild, QString(), QString());
}

// The node is selected before Click is raised, so CurrentPath already gives the new folder in the
// handler. Any mouse button does this. The tree may report the same click through tree_NodeClick
// as well, so a handler has to cope with two calls.
void ctlFolderTree::tree_MouseDown(int /*Button*/, int /*Shift*/, float X, float Y)
{
    if (forms::Node* node = tree.HitTest(X, Y)) {
        tree.SetSelectedItem(node);
        forms::Raise(Click);
    }
}

void ctlFolderTree::tree_NodeClick(forms::Node& /*node*/)
{
    forms::Raise(Click);
}
