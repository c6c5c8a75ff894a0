/*
 * Builds a keyed tree control on QTreeWidget, in which a Node stands for one QTreeWidgetItem.
 * TreeView owns the nodes in nodes_, in the order they were added, and finds them through byItem_
 * and byKey_; Add and Forget keep the three in step. Parents, siblings and their order are read
 * from the Qt items, so they are not stored twice. Qt's signals come back through NodeOf to the
 * hooks and handlers. Changes made from code are kept from raising NodeClick by settingSelection_
 * or by blocking the tree's signals.
 */
#include "platform/forms/TreeView.h"

#include "platform/forms/Internal.h"
#include "platform/sys/TextOrder.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QTreeWidget>

namespace forms {

// ---------------------------------------------------------------- ImageList

int ImageList::Add(const QImage& picture, const QString& key)
{
    pictures_.append(picture);
    keys_.append(key);
    // The size after appending is the 1-based index: the first picture gets 1, which leaves 0 free
    // to mean no picture.
    return int(pictures_.size());
}

void ImageList::Clear()
{
    pictures_.clear();
    keys_.clear();
}

QImage ImageList::Picture(int index) const
{
    return index >= 1 && index <= pictures_.size() ? pictures_[index - 1] : QImage();
}

QImage ImageList::Picture(const QString& key) const
{
    // An unknown or empty key becomes index 0, for which the other overload gives a null picture.
    return Picture(IndexOf(key));
}

int ImageList::IndexOf(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    // Add accepts a key twice; the search from the front then finds the earlier picture. Case is
    // ignored, so "open" finds "Open".
    for (int i = 0; i < keys_.size(); ++i) {
        if (keys_[i].compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QSize ImageList::ImageSize() const
{
    // A default QSize is invalid, so the first picture decides until SetImageSize is called.
    if (size_.isValid())
        return size_;
    return pictures_.isEmpty() ? QSize(16, 16) : pictures_.first().size();
}

// ---------------------------------------------------------------- Node

QString Node::Text() const
{
    return item_->text(0);
}

void Node::SetText(const QString& text)
{
    item_->setText(0, text);
    // The new text may belong elsewhere among the siblings, so a sorted parent sorts its children
    // again.
    if (QTreeWidgetItem* parent = item_->parent()) {
        if (tree_->NodeOf(parent)->sorted_)
            parent->sortChildren(0, Qt::AscendingOrder);
    }
}

void Node::SetImage(int image)
{
    image_ = image;
    tree_->ApplyImage(this);
}

void Node::SetSelectedImage(int image)
{
    selectedImage_ = image;
    tree_->ApplyImage(this);
}

Node* Node::Parent() const
{
    return item_->parent() ? tree_->NodeOf(item_->parent()) : nullptr;
}

int Node::Children() const
{
    return item_->childCount();
}

Node* Node::Child() const
{
    return item_->childCount() > 0 ? tree_->NodeOf(item_->child(0)) : nullptr;
}

namespace {
// Draws the button that opens a node only where the node wants it: a node
// may hold children (and open on a click) without showing it.
class ExpanderStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The flag holds for the row TreeWidget::drawBranches is drawing. The option is the
        // caller's and const, so the flags are cleared in a copy; the base style then draws the
        // branch as for a node without children.
        if (element == PE_IndicatorBranch && drawingWithout) {
            QStyleOption without(*option);
            without.state &= ~(State_Children | State_Open);
            QProxyStyle::drawPrimitive(element, &without, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    bool drawingWithout = false;
};

class TreeWidget : public QTreeWidget {
public:
    // Takes the style that can leave the button out, when a node first asks for it.
    void LeaveOutExpanders()
    {
        if (style_)
            return;
        // setStyle takes no ownership of a style, so the widget is made its parent and deletes it.
        style_ = new ExpanderStyle;
        style_->setParent(this);
        setStyle(style_);
    }

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override
    {
        // An item whose role was never set gives an invalid value, which reads as false: its
        // button is drawn.
        if (style_)
            style_->drawingWithout = index.data(NoExpanderRole).toBool();
        QTreeWidget::drawBranches(painter, rect, index);
        if (style_)
            style_->drawingWithout = false;
    }

private:
    ExpanderStyle* style_ = nullptr;
};

// An item that sorts among its siblings as a person reads the names: "2" before "10".
class NamedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt sorts items through this operator, so sortChildren and sortItems both follow NameLess. An
    // item in no tree compares by column 0.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return sys::NameLess(text(column), other.text(column));
    }
};

// The item `step` places away, or null past either end: from index 0 a step of -1 gives -1, and
// from index 2 of three a step of 1 gives 3. A top-level item has no parent item, so its siblings
// are counted in the tree itself.
QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int other = index + step;
    if (other < 0 || other >= count)
        return nullptr;
    return parent ? parent->child(other) : tree->topLevelItem(other);
}
} // namespace

void Node::SetShowsExpander(bool shows)
{
    if (showsExpander_ == shows)
        return;
    showsExpander_ = shows;
    // The cast holds because the TreeView constructor creates a TreeWidget. The style stays once
    // taken; showing the button again changes only the item's data.
    if (!shows)
        static_cast<TreeWidget*>(tree_->tree_)->LeaveOutExpanders();
    item_->setData(0, NoExpanderRole, !shows);
    tree_->tree_->viewport()->update();
}

Node* Node::Next() const
{
    QTreeWidgetItem* item = Sibling(item_, 1);
    return item ? tree_->NodeOf(item) : nullptr;
}

Node* Node::Previous() const
{
    QTreeWidgetItem* item = Sibling(item_, -1);
    return item ? tree_->NodeOf(item) : nullptr;
}

Node* Node::Root() const
{
    // A top-level node is its own root.
    QTreeWidgetItem* item = item_;
    while (item->parent())
        item = item->parent();
    return tree_->NodeOf(item);
}

bool Node::Expanded() const
{
    return item_->isExpanded();
}

void Node::SetExpanded(bool expanded)
{
    item_->setExpanded(expanded);
}

bool Node::Selected() const
{
    return tree_->SelectedItem() == this;
}

void Node::SetSelected(bool selected)
{
    // Deselecting a node that is not the selected one leaves the other node's selection alone.
    if (selected)
        tree_->SetSelectedItem(this);
    else if (Selected())
        tree_->SetSelectedItem(nullptr);
}

void Node::SetSorted(bool sorted)
{
    // The flag is kept so that Add and SetText can sort again later. Switching it off leaves the
    // children in their present order.
    sorted_ = sorted;
    if (sorted)
        item_->sortChildren(0, Qt::AscendingOrder);
}

void Node::EnsureVisible()
{
    // Opens the ancestors from the nearest upwards; those that were closed raise Expand, as if the
    // user had opened them.
    for (QTreeWidgetItem* p = item_->parent(); p; p = p->parent())
        p->setExpanded(true);
    item_->treeWidget()->scrollToItem(item_);
}

QString Node::FullPath() const
{
    // Built from the leaf up: "c" becomes "b/c", then "a/b/c". A slash within a text is not
    // escaped, so the path need not identify a node.
    QString path = Text();
    for (Node* p = Parent(); p; p = p->Parent())
        path = p->Text() + QLatin1Char('/') + path;
    return path;
}

int Node::Index() const
{
    // A linear search, and no fixed number: when the first node is removed, the third one goes
    // from 3 to 2.
    for (size_t i = 0; i < tree_->nodes_.size(); ++i)
        if (tree_->nodes_[i].get() == this)
            return int(i) + 1;
    return 0;
}

bool Node::SetKey(const QString& key)
{
    // Without this check the node's own key would count as taken. Empty keys never enter byKey_,
    // so several nodes may go without one. Keys are compared with case, unlike those of ImageList.
    if (key == key_)
        return true;
    if (!key.isEmpty() && tree_->byKey_.contains(key))
        return false;
    // The old entry goes before the new one is made, so that byKey_ holds one key for the node. A
    // refused key has changed nothing by this point.
    if (!key_.isEmpty())
        tree_->byKey_.remove(key_);
    key_ = key;
    if (!key_.isEmpty())
        tree_->byKey_.insert(key_, this);
    return true;
}


void Node::SetBackColor(gdi::COLORREF color)
{
    // Remembered apart from the item's brush, so that SetDropHighlight can bring the colour back
    // after painting over it. An empty brush leaves the colour to the tree.
    backColor_ = color;
    if (color == gdi::COLORREF(-1))
        item_->setBackground(0, QBrush());
    else
        item_->setBackground(0, QColor(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color)));
}

void Node::SetForeColor(gdi::COLORREF color)
{
    foreColor_ = color;
    if (color == gdi::COLORREF(-1))
        item_->setForeground(0, QBrush());
    else
        item_->setForeground(0, QColor(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color)));
}

// ---------------------------------------------------------------- TreeView

TreeView::TreeView(Container* container) : Control(new TreeWidget, container)
{
    tree_ = static_cast<QTreeWidget*>(Widget());
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setRootIsDecorated(true);
    tree_->resize(180, 200);
    // In a Qt scroll area the mouse events arrive at the viewport, not at the widget around it.
    WatchWidget(tree_->viewport());
    MouseWheel = [this](int notches, bool horizontal) {
        detail::WheelScrollView(tree_, notches, horizontal);
    };
    // ApplyImage chooses by the current item, so both ends of the change need it: the previous
    // node returns to its plain picture and the current one takes its selected picture. This
    // happens for changes from code too; only SelectionMoved is held back by settingSelection_.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         if (previous)
                             if (Node* node = NodeOf(previous))
                                 ApplyImage(node);
                         if (!current)
                             return;
                         Node* node = NodeOf(current);
                         if (!node)
                             return;
                         ApplyImage(node);
                         if (!settingSelection_)
                             SelectionMoved(*node);
                     });
    QObject::connect(tree_, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
        if (Node* node = NodeOf(item))
            ItemClicked(*node);
    });
    // Expanding from code raises Expand as well, except within MoveNode, which blocks the signals.
    QObject::connect(tree_, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        if (Node* node = NodeOf(item))
            Fire(Expand, *node);
    });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
        if (Node* node = NodeOf(item))
            Fire(Collapse, *node);
    });
}

TreeView::~TreeView()
{
    // With byItem_ empty, NodeOf gives null and the signal handlers pass over the item.
    byItem_.clear();
    byKey_.clear();
}

Node* TreeView::NodeOf(QTreeWidgetItem* item) const
{
    return byItem_.value(item, nullptr);
}

Node* TreeView::Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                    int image, int selectedImage)
{
    Node* relative = nullptr;
    // An empty key means the top level, but an unknown one is refused rather than taken as the top
    // level.
    if (!relativeKey.isEmpty()) {
        relative = Item(relativeKey);
        if (!relative)
            return nullptr;
    }
    return Add(relative, relationship, key, text, image, selectedImage);
}

Node* TreeView::Add(Node* relative, int relationship, const QString& key, const QString& text, int image,
                    int selectedImage)
{
    // Both refusals come before the item is created, so a failed call leaves the tree as it was.
    // The second one turns away a node that belongs to another tree.
    if (!key.isEmpty() && byKey_.contains(key))
        return nullptr;
    if (relative && byItem_.value(relative->item_) != relative)
        return nullptr;
    auto* item = new NamedItem(QStringList(text));
    // The flag that governs the new node's siblings: the tree's own at the top level, otherwise
    // that of the parent node.
    bool sortedHere = sorted_;
    if (!relative) {
        tree_->addTopLevelItem(item);
    } else if (relationship == tvwChild) {
        relative->item_->addChild(item);
        sortedHere = relative->sorted_;
    } else {
        QTreeWidgetItem* r = relative->item_;
        QTreeWidgetItem* parent = r->parent();
        if (parent)
            sortedHere = NodeOf(parent)->sorted_;
        const int index = parent ? parent->indexOfChild(r) : tree_->indexOfTopLevelItem(r);
        const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
        // With siblings A, B, C and B as the relative (index 1), tvwFirst gives 0, tvwPrevious 1,
        // tvwNext 2 and any other value 3, the end.
        int at = count;
        switch (relationship) {
        case tvwFirst:
            at = 0;
            break;
        case tvwNext:
            at = index + 1;
            break;
        case tvwPrevious:
            at = index;
            break;
        default:
            at = count;
            break;
        }
        if (parent)
            parent->insertChild(at, item);
        else
            tree_->insertTopLevelItem(at, item);
    }
    // The constructor is private and open to TreeView as a friend; std::make_unique could not call
    // it.
    auto node = std::unique_ptr<Node>(new Node(this, item, key));
    node->image_ = image;
    node->selectedImage_ = selectedImage;
    Node* raw = node.get();
    nodes_.push_back(std::move(node));
    byItem_.insert(item, raw);
    if (!key.isEmpty())
        byKey_.insert(key, raw);
    ApplyImage(raw);
    // Sorting comes last and overrides the place chosen above: "10" added first among sorted "2"
    // and "3" ends up last.
    if (sortedHere) {
        if (QTreeWidgetItem* parent = item->parent())
            parent->sortChildren(0, Qt::AscendingOrder);
        else
            tree_->sortItems(0, Qt::AscendingOrder);
    }
    return raw;
}

bool TreeView::MoveNode(Node* node, Node* relative, int relationship)
{
    if (!node || byItem_.value(node->item_) != node || node == relative)
        return false;
    QTreeWidgetItem* item = node->item_;
    QTreeWidgetItem* parent = item->parent();
    // The relative must share the node's parent. Two top-level items both have a null parent, so
    // there the index confirms that the relative is in this tree.
    if (relative && (byItem_.value(relative->item_) != relative || relative->item_->parent() != parent ||
                     (!parent && tree_->indexOfTopLevelItem(relative->item_) < 0)))
        return false;
    // What the view forgets of an item taken out of it: which nodes are open.
    std::vector<std::pair<QTreeWidgetItem*, bool>> open;
    const std::function<void(QTreeWidgetItem*)> note = [&](QTreeWidgetItem* i) {
        open.emplace_back(i, i->isExpanded());
        for (int c = 0; c < i->childCount(); ++c)
            note(i->child(c));
    };
    note(item);
    // Noted before the item is taken out, because the view moves its current item when that one
    // goes. The blocked signals keep the whole move from raising NodeClick, Expand or Collapse.
    Node* selected = SelectedItem();
    const QSignalBlocker block(tree_);
    if (parent)
        parent->takeChild(parent->indexOfChild(item));
    else
        tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(item));
    // Places are counted after the item is out. To move A before C in A, B, C, D: the rest is B,
    // C, D, C is at 1, and inserting there gives B, A, C, D. With tvwNext the place is 2, giving
    // B, C, A, D. Values other than tvwNext put the node before the relative.
    int at = parent ? parent->childCount() : tree_->topLevelItemCount();
    if (relative) {
        at = parent ? parent->indexOfChild(relative->item_) : tree_->indexOfTopLevelItem(relative->item_);
        if (relationship == tvwNext)
            ++at;
    }
    if (parent)
        parent->insertChild(at, item);
    else
        tree_->insertTopLevelItem(at, item);
    // The view keeps the open state only for items within it, so this has to follow the insertion.
    for (const auto& [i, expanded] : open)
        i->setExpanded(expanded);
    settingSelection_ = true;
    if (selected) {
        tree_->setCurrentItem(selected->item_);
        selected->item_->setSelected(true);
    } else {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
    }
    settingSelection_ = false;
    return true;
}

// Drops the nodes of an item and of all below it from the tree's records. The items themselves are
// left alone, so the child counts hold during the recursion; the caller deletes the items
// afterwards.
void TreeView::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    Node* node = byItem_.take(item);
    if (!node)
        return;
    // The node is destroyed below; a highlight still pointing to it would dangle.
    if (dropHighlight_ == node)
        dropHighlight_ = nullptr;
    if (!node->key_.isEmpty())
        byKey_.remove(node->key_);
    nodes_.erase(
        std::remove_if(nodes_.begin(), nodes_.end(), [node](const auto& n) { return n.get() == node; }),
        nodes_.end());
}

void TreeView::Remove(Node* node)
{
    if (!node || byItem_.value(node->item_) != node)
        return;
    // Forget destroys the node, so its item is fetched first. Forget must also run before the
    // delete, which takes the child items along. Pointers to the removed nodes are invalid
    // afterwards.
    QTreeWidgetItem* item = node->item_;
    {
        // Removing the selected node selects no other one by itself.
        const QSignalBlocker block(tree_);
        Forget(item);
        delete item;
    }
}

void TreeView::Remove(const QString& key)
{
    Remove(Item(key));
}

void TreeView::Clear()
{
    // Keeps the handlers from being called for items that are being deleted. The image list and
    // the sort flag outlast the clearing.
    const QSignalBlocker block(tree_);
    tree_->clear();
    dropHighlight_ = nullptr;
    byItem_.clear();
    byKey_.clear();
    nodes_.clear();
}

Node* TreeView::Item(const QString& key) const
{
    return byKey_.value(key, nullptr);
}

QList<Node*> TreeView::Roots() const
{
    QList<Node*> roots;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        roots.append(NodeOf(tree_->topLevelItem(i)));
    return roots;
}

Node* TreeView::SelectedItem() const
{
    // The selected node is Qt's current item; ApplyImage goes by the same rule.
    QTreeWidgetItem* item = tree_->currentItem();
    return item ? NodeOf(item) : nullptr;
}

void TreeView::SetSelectedItem(Node* node)
{
    // Selecting from code raises no NodeClick, as in the classic control.
    settingSelection_ = true;
    // A node of another tree clears the selection, just as null does.
    if (node && byItem_.value(node->item_) == node) {
        tree_->setCurrentItem(node->item_);
        node->item_->setSelected(true);
    } else {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
    }
    settingSelection_ = false;
}

void TreeView::SetSorted(bool sorted)
{
    sorted_ = sorted;
    if (sorted)
        tree_->sortItems(0, Qt::AscendingOrder);
}

void TreeView::SetImageList(const ImageList* images)
{
    images_ = images;
    if (images_)
        tree_->setIconSize(images_->ImageSize());
    // The items receive icons made from the pictures, so a later change to the list shows only
    // when ApplyImage runs again. A null list takes the icons away.
    for (const auto& node : nodes_)
        ApplyImage(node.get());
}

void TreeView::SetIndentation(int pixels)
{
    tree_->setIndentation(std::max(0, pixels));
}

void TreeView::SetBorderStyle(int style)
{
    tree_->setFrameShape(style == vbBSNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TreeView::SetFullRowFocus(bool fullRow)
{
    tree_->setAllColumnsShowFocus(fullRow);
}

Node* TreeView::HitTest(float x, float y) const
{
    // The point is relative to the whole widget, frame included, while itemAt expects viewport
    // coordinates. Fractions are cut: 12.7 becomes 12. Empty space gives null.
    QTreeWidgetItem* item = tree_->itemAt(tree_->viewport()->mapFrom(tree_, QPoint(int(x), int(y))));
    return item ? NodeOf(item) : nullptr;
}

void TreeView::SetDropHighlight(Node* node)
{
    if (node && byItem_.value(node->item_) != node)
        node = nullptr;
    if (dropHighlight_ == node)
        return;
    // The highlight is painted on the item directly, not through SetBackColor, so backColor_ still
    // holds the node's own colour for when the mark is taken off.
    const auto mark = [this](Node* n, bool on) {
        if (!n)
            return;
        QFont font = n->item_->font(0);
        font.setUnderline(on);
        n->item_->setFont(0, font);
        if (on)
            n->item_->setBackground(0, tree_->palette().highlight());
        else
            n->SetBackColor(n->backColor_);
    };
    mark(dropHighlight_, false);
    dropHighlight_ = node;
    mark(dropHighlight_, true);
}

QList<Node*> TreeView::Nodes() const
{
    QList<Node*> list;
    for (const auto& node : nodes_)
        list.append(node.get());
    return list;
}

void TreeView::ApplyImage(Node* node)
{
    if (!images_) {
        node->item_->setIcon(0, QIcon());
        return;
    }
    const bool selected = tree_->currentItem() == node->item_;
    // With image 3 and selected image 5 the node shows 5 while current and 3 otherwise; a selected
    // image of 0 leaves 3 in both cases. An index outside the list gives a null picture and so an
    // empty icon.
    const int index = selected && node->selectedImage_ > 0 ? node->selectedImage_ : node->image_;
    const QImage picture = images_->Picture(index);
    node->item_->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

} // namespace forms
