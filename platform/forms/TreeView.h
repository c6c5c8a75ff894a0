#pragma once
// A tree of nodes with keys, texts and pictures of an image list.

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

// Pictures addressed by a 1-based index or a key.
class ImageList {
public:
    // Adds a picture; returns its index (1-based).
    int Add(const QImage& picture, const QString& key = QString());
    void Clear();
    int Count() const { return int(pictures_.size()); }
    // The picture of an index or key (a null picture when there is none).
    QImage Picture(int index) const;
    QImage Picture(const QString& key) const;
    int IndexOf(const QString& key) const;
    // Size of the pictures as shown (the first picture's size unless set).
    QSize ImageSize() const;
    void SetImageSize(QSize size) { size_ = size; }

private:
    QList<QImage> pictures_;
    QList<QString> keys_;
    QSize size_;
};

class TreeView;

// The item data of a node that holds children without showing the button
// that opens it.
inline constexpr int NoExpanderRole = 0x0100 + 77;

class Node {
public:
    QString Key() const { return key_; }
    QString Text() const;
    void SetText(const QString& text);
    int Image() const { return image_; }
    void SetImage(int image);
    int SelectedImage() const { return selectedImage_; }
    void SetSelectedImage(int image);
    Node* Parent() const;
    int Children() const;
    Node* Child() const; // the first child
    Node* Next() const;
    Node* Previous() const;
    Node* Root() const;
    bool Expanded() const;
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    // Sorts this node's children by text.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    void EnsureVisible();
    // "Parent/Child/..." of the texts, as the desktop writes paths.
    QString FullPath() const;
    // Position in the tree's node collection, 1 for the first node added.
    int Index() const;
    // A new key; false when another node has it.
    bool SetKey(const QString& key);
    // Whether the node shows the button that opens and closes it while it
    // has children (by default it does).
    bool ShowsExpander() const { return showsExpander_; }
    void SetShowsExpander(bool shows);
    // Back and text colour of the node's line (-1: the tree's own).
    gdi::COLORREF BackColor() const { return backColor_; }
    void SetBackColor(gdi::COLORREF color);
    gdi::COLORREF ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::COLORREF color);
    QString Tag;

private:
    friend class TreeView;
    Node(TreeView* tree, QTreeWidgetItem* item, const QString& key) : tree_(tree), item_(item), key_(key) {}
    TreeView* tree_;
    QTreeWidgetItem* item_;
    QString key_;
    int image_ = 0;
    int selectedImage_ = 0;
    bool sorted_ = false;
    bool showsExpander_ = true;
    gdi::COLORREF backColor_ = gdi::COLORREF(-1);
    gdi::COLORREF foreColor_ = gdi::COLORREF(-1);
};

class TreeView : public Control {
public:
    explicit TreeView(Container* container = nullptr);
    ~TreeView() override;

    // Adds a node: at the top level (relative null), or relative to a node as
    // its child (tvwChild), first or last sibling, next or previous. A key
    // must be unique (or empty); null when the key is taken or the relative
    // node is unknown.
    Node* Add(Node* relative, int relationship, const QString& key, const QString& text, int image = 0,
              int selectedImage = 0);
    Node* Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
              int image = 0, int selectedImage = 0);
    // Moves a node with all its children among its siblings: before the
    // sibling `relative` (tvwPrevious) or after it (tvwNext), or to the end
    // (relative null). The node keeps its key, its children, their open
    // state and the selection. False when `relative` is no sibling.
    bool MoveNode(Node* node, Node* relative, int relationship = tvwPrevious);
    // Removes a node with all its children.
    void Remove(Node* node);
    void Remove(const QString& key);
    void Clear();
    int Count() const { return int(nodes_.size()); }
    Node* Item(const QString& key) const;
    // The top-level nodes in order.
    QList<Node*> Roots() const;
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);
    // The top level is sorted by text.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    // Pictures of the nodes (the list must outlive the tree or be unset).
    void SetImageList(const ImageList* images);
    void SetIndentation(int pixels);
    // vbBSNone: no frame around the tree; vbFixedSingle: the usual one.
    void SetBorderStyle(int style);
    // The focus mark spans the whole row, not only the node's text.
    void SetFullRowFocus(bool fullRow);
    Node* HitTest(float x, float y) const;
    // The node shown as the target of a drag (null: none).
    Node* DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(Node* node);
    // The nodes in the order they were added.
    QList<Node*> Nodes() const;

    std::function<void(Node& node)> NodeClick;
    std::function<void(Node& node)> Expand;
    std::function<void(Node& node)> Collapse;

    // The node of an item (for the runtime).
    Node* NodeOf(QTreeWidgetItem* item) const;

protected:
    bool KeepsMouse() const override { return false; }
    // The selection moved to a node (by the user): raises NodeClick.
    virtual void SelectionMoved(Node& node) { Fire(NodeClick, node); }
    // A mouse click on a node was completed (button released over it).
    virtual void ItemClicked(Node&) {}

private:
    friend class Node;
    void ApplyImage(Node* node);
    void Forget(QTreeWidgetItem* item);
    QTreeWidget* tree_;
    const ImageList* images_ = nullptr;
    std::vector<std::unique_ptr<Node>> nodes_;
    QHash<QString, Node*> byKey_;
    QHash<QTreeWidgetItem*, Node*> byItem_;
    bool sorted_ = false;
    bool settingSelection_ = false;
    Node* dropHighlight_ = nullptr;
};

} // namespace forms
