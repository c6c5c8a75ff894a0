#pragma once
// A drag of files over a widget, as the window system sends it: enter, move,
// leave and drop events carrying a list of file addresses.

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace testsupport {

struct FileDrag {
    QMimeData data;
    explicit FileDrag(const QStringList& files)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
    }
    // Enter (true) or move; returns the action the target answered, IgnoreAction when it refused.
    Qt::DropAction Over(QWidget* widget, QPoint p, bool enter, Qt::DropAction proposed = Qt::CopyAction)
    {
        const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entering(p, possible, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent moving(p, possible, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent& e = enter ? entering : moving;
        e.setDropAction(proposed);
        QApplication::sendEvent(widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    void Leave(QWidget* widget)
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(widget, &e);
    }
    void Drop(QWidget* widget, QPoint p)
    {
        QDropEvent e(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &e);
    }
};

} // namespace testsupport
