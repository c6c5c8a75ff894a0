#include "library/frmEditShelves.h"
#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "platform/shell/Folders.h"
#include "shell/frmMain.h"

#include <QSet>
#include <functional>

namespace {

bool IsShelfFolder(const shell::FolderEntry& entry)
{
    return !entry.name.startsWith(QLatin1Char('.')) &&
           !entry.name.toLower().endsWith(QLatin1String("_photos"));
}

// The folders below folder reached without following links.
void CollectFolders(const QString& folder, QSet<QString>& seen)
{
    for (const shell::FolderEntry& entry : shell::ListFolder(folder, QStringLiteral("*"), shell::Folders)) {
        if (entry.isSymLink || !IsShelfFolder(entry))
            continue;
        const QString id = shell::FolderIdentity(entry.path);
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            CollectFolders(entry.path, seen);
        }
    }
}

// Adds the shelves below folder as children of parent. A link is followed
// only to a folder not in `seen` (which starts with the library's own
// folders), so every folder shows once, at its own place, and a link loop
// is never walked twice.
void AddSubShelves(QzKoShelves& tree, forms::Node* parent, const QString& folder, QSet<QString>& seen)
{
    for (const shell::FolderEntry& entry : shell::ListFolder(folder, QStringLiteral("*"), shell::Folders)) {
        if (!IsShelfFolder(entry))
            continue;
        const QString id = shell::FolderIdentity(entry.path);
        if (id.isEmpty() || (entry.isSymLink && seen.contains(id)))
            continue;
        if (entry.isSymLink)
            seen.insert(id);
        else if (!seen.contains(id))
            seen.insert(id); // below a linked folder outside the library
        if (forms::Node* node = tree.Add(parent, forms::tvwChild, entry.path, entry.name))
            AddSubShelves(tree, node, entry.path, seen);
    }
}

} // namespace

void QzKoShelves::RefreshList(bool NoClick, const QString& SelectPath)
{
    Clear();
    const QString library = modKorvi::CfgLibraryPath;
    forms::Node* root = Add(nullptr, forms::tvwLast, library, QStringLiteral("Meine Alben"));
    if (!root)
        return;
    if (!library.isEmpty()) {
        QSet<QString> seen{shell::FolderIdentity(library)};
        CollectFolders(library, seen);
        AddSubShelves(*this, root, library, seen);
    }
    root->SetExpanded(true);
    forms::Node* current = root;
    const QString wanted = SelectPath.trimmed().toLower();
    if (!wanted.isEmpty()) {
        // The first node in tree order whose key matches.
        std::function<forms::Node*(forms::Node*)> find = [&](forms::Node* node) -> forms::Node* {
            for (; node; node = node->Next()) {
                if (node->Key().toLower() == wanted)
                    return node;
                if (forms::Node* inner = find(node->Child()))
                    return inner;
            }
            return nullptr;
        };
        if (forms::Node* found = find(root))
            current = found;
    }
    SetSelectedItem(current);
    if (!NoClick && NodeClick)
        NodeClick(*current);
}

void QzKoShelves::Rename(forms::Node* Node)
{
    if (Node)
        RenameRequests.append(Node->Key());
}

void QzKoShelves::Delete(forms::Node* Node)
{
    if (Node)
        DeleteRequests.append(Node->Key());
}

frmEditShelves::frmEditShelves()
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Regale verwalten"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 420, 460);
    RegalTree.Move(8, 8, 404, 444);
}

frmEditShelves::~frmEditShelves() = default;

void frmEditShelves::Form_Load()
{
    RegalTree.RefreshList();
    // Centred over the main window.
    if (!forms::IsLoaded<frmMain>())
        return;
    frmMain& main = forms::Instance<frmMain>();
    Move(main.Left() + (main.Width() - Width()) / 2, main.Top() + (main.Height() - Height()) / 2);
}

void frmEditShelves::Form_Unload(int&)
{
    if (!forms::IsLoaded<frmMain>())
        return;
    frmMain& main = forms::Instance<frmMain>();
    main.SetEnabled(true);
    main.ShowFlickerFree();
    main.picPage_Resize(0);
    main.HideFlickerFree();
}

void frmEditShelves::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_editshelves"));
}
