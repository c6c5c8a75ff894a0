#include "library/frmEditShelves.h"
#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "platform/shell/Folders.h"
#include "shell/frmMain.h"

namespace {

constexpr int MaxShelfDepth = 8; // shelves nest only a few levels deep

void AddShelves(QzKoShelves& tree, forms::Node* parent, const QString& folder, int depth)
{
    if (depth > MaxShelfDepth)
        return;
    for (const shell::FolderEntry& entry : shell::ListFolder(folder, QStringLiteral("*"), shell::Folders)) {
        forms::Node* node = tree.Add(parent, forms::tvwChild, entry.path, entry.name);
        if (node)
            AddShelves(tree, node, entry.path, depth + 1);
    }
}

} // namespace

void QzKoShelves::RefreshList()
{
    Clear();
    if (!modKorvi::CfgLibraryPath.isEmpty())
        AddShelves(*this, nullptr, modKorvi::CfgLibraryPath, 0);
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
