#pragma once
// The mouse over a design bar as a user moves and clicks it: events sent to
// the bar's face, in the face's pixels.
#include "controls/DesignBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace testsupport {

inline void SendBarMouse(DesignBar& bar, QEvent::Type type, QPoint at, Qt::MouseButton button,
                         Qt::MouseButtons buttons)
{
    QWidget* face = bar.hwnd().Widget();
    QMouseEvent e(type, QPointF(at), face->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(face, &e);
}

// The middle of object Item on the bar's face.
inline QPoint BarObjectMiddle(DesignBar& bar, int32_t item)
{
    const auto src = bar.ObjSrc(item);
    return QPoint(bar.ObjLeft(item) + (src ? src->Width / 2 : 0),
                  bar.ObjTop(item) + (src ? src->Height / 2 : 0));
}

// The first object of the bar with the action (0: none).
inline int32_t BarObjectWithAction(const DesignBar& bar, const QString& action)
{
    for (int32_t i = 1; i <= bar.ObjCount(); ++i)
        if (bar.ObjAction(i) == action)
            return i;
    return 0;
}

// Moves over object Item, presses the left button and lets it go there.
inline void ClickBarObject(DesignBar& bar, int32_t item)
{
    const QPoint at = BarObjectMiddle(bar, item);
    SendBarMouse(bar, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    SendBarMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendBarMouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The object the bar lights up when the mouse rests at (x, y) of its face (0: none).
inline int32_t BarObjectUnderMouse(DesignBar& bar, QPoint at)
{
    SendBarMouse(bar, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    return bar.MOverObj;
}

} // namespace testsupport
