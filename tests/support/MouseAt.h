#pragma once
// The mouse at a point of a window area as the user moves or clicks it: the
// event goes to the control lying there (a click area, an icon bar over the
// picture) or, where there is none, to the area itself.
#include "platform/forms/Control.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace testsupport {

// Move (no button), press or release of the left button at (x, y) of a
// widget (a control's, or a window's inner area).
inline void MouseAt(QWidget* area, QEvent::Type type, QPoint at)
{
    QWidget* target = area->childAt(at);
    if (!target)
        target = area;
    const QPointF local = target == area ? QPointF(at) : QPointF(target->mapFrom(area, at));
    const bool move = type == QEvent::MouseMove;
    QMouseEvent e(type, local, target->mapToGlobal(local), move ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

inline void MouseAt(forms::Control& Area, QEvent::Type type, QPoint at)
{
    MouseAt(Area.Widget(), type, at);
}

inline void ClickAt(QWidget* area, QPoint at)
{
    MouseAt(area, QEvent::MouseButtonPress, at);
    MouseAt(area, QEvent::MouseButtonRelease, at);
}

inline void ClickAt(forms::Control& Area, QPoint at)
{
    ClickAt(Area.Widget(), at);
}

} // namespace testsupport
