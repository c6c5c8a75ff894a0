#pragma once
// The editor's main window as the benchmarks work it, reached through its
// face (support/Editor.h).
#include "editing/PhotoListPage.h"
#include "support/Editor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace benchedit {

// The editor's main window at the screen's corner, 1280 x 900, shown.
inline testsupport::EditorFace ShownEditor()
{
    const testsupport::EditorFace main = testsupport::Editor();
    main.Move(0, 0, 1280, 900);
    main.Show();
    return main;
}

// The left mouse button pressed and let go on the middle of item's cell.
inline void ClickCell(PhotoListPage& list, int32_t item)
{
    QWidget* surface = list.picPhotoList.Widget();
    int32_t x = 0, y = 0;
    list.GetPhotoPos(item, x, y);
    const QPointF at(x + 65, y - list.PhotosScroll.Value() + 50);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    }
}

} // namespace benchedit
