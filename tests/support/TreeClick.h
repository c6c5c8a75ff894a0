#pragma once
// The mouse on a node of a tree, as the user gives it: a point on the node's
// row in the tree's viewport, and a press and release there.
#include "platform/forms/TreeView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline QWidget* TreeViewport(forms::TreeView& tree)
{
    auto* view = qobject_cast<QTreeWidget*>(tree.Widget());
    return view ? view->viewport() : tree.Widget();
}

// A point of the node's row, x pixels from the viewport's left edge.
inline QPoint NodeRow(forms::TreeView& tree, const forms::Node* node, int x = 60)
{
    EXPECT_NE(node, nullptr);
    const int height = TreeViewport(tree)->height();
    for (int y = 1; y < height; ++y)
        if (node && tree.HitTest(float(x), float(y)) == node)
            return QPoint(x, y + 2);
    ADD_FAILURE() << "no row shows " << (node ? node->Text().toStdString() : std::string("(none)"));
    return QPoint(x, height - 2);
}

inline void ClickNode(forms::TreeView& tree, const forms::Node* node, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* w = TreeViewport(tree);
    const QPointF at(NodeRow(tree, node));
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace testsupport
