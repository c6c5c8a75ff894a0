#pragma once
// A tree of the computer's folders to pick one from: the documents folder
// ("Dokumente", or "Persönlicher Ordner" where it is the home folder) and the places that stand for drives (home, mounted
// volumes). Sub-folders are read when a node is expanded and dropped again
// when it is collapsed; every folder shows its own small shell icon.
//
// Node keys: "|" + path for the documents folder and the folders below it,
// "<n>|" + path for the n-th place and the folders below it (a place can lie
// inside another one, so keys need the prefix to stay unique); a node's path
// is its key after the first "|". Placeholders (empty text, no key) mark
// nodes whose sub-folders have not been read yet.

#include "platform/forms/TreeView.h"
#include "platform/shell/Drives.h"

#include <QString>
#include <functional>

class ctlFolderTree {
public:
    explicit ctlFolderTree(forms::Container* host = nullptr);
    ~ctlFolderTree();
    ctlFolderTree(const ctlFolderTree&) = delete;
    ctlFolderTree& operator=(const ctlFolderTree&) = delete;

    // The node pictures (before tree: it must outlive the tree).
    forms::ImageList IL;
    forms::TreeView tree;

    // The path of the selected node; empty when none is selected.
    QString CurrentPath() const;
    // A node is selected and has at least one child (a placeholder counts).
    bool CurrentPathHasSubFlds() const;
    // Selects the node of a folder path, reading the tree on the way. Without
    // a node the path is absolute; with one it is relative to that node.
    bool FindPath(const QString& Path, forms::Node* SearchInNode = nullptr);

    // The control's place on its host; the tree fills it.
    void Move(int left, int top, int width, int height) { tree.Move(left, top, width, height); }

    // A button went down on a node, or the tree reported a node click.
    std::function<void()> Click;

    // The text of a place's node.
    static QString DriveCaption(const shell::Drive& drive);
    // The path a node key stands for.
    static QString PathOfKey(const QString& key);

private:
    void FillDrives();
    void LoadSubFolders(forms::Node& node);
    int GetIconIndex(const QString& path);
    static QString CutAtNul(const QString& text);
    static bool IsUnloaded(const forms::Node& node);
    static bool HasSubFolder(const QString& folder);
    bool SearchIn(forms::Node& node, const QString& rest);
    void Expand(forms::Node& node);

    void tree_Expand(forms::Node& node);
    void tree_Collapse(forms::Node& node);
    void tree_MouseDown(int Button, int Shift, float X, float Y);
    void tree_NodeClick(forms::Node& node);

    QString documentsKey_;
};
