#pragma once
// The mouse and the keyboard on any control, as the user uses them: events
// sent to the control's widget, in its own pixels.
#include "platform/forms/Control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace testsupport {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses the left button at `from`, moves in steps to `to` with it held and
// lets go there.
inline void DragMouse(QWidget* w, QPoint from, QPoint to)
{
    SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int s = 1; s <= 4; ++s)
        SendMouse(w, QEvent::MouseMove, from + (to - from) * s / 4, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A key pressed and let go on a widget (which gets the focus first).
inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    w->setFocus();
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

// The mouse wheel turned over a point of a widget by `notches` (positive:
// towards the user), optionally with Shift held or on a sideways wheel,
// in portions of a notch (a fine-grained wheel sends several).
inline void TurnWheel(QWidget* w, QPoint at, int notches, bool sideways = false,
                      Qt::KeyboardModifiers mods = Qt::NoModifier, int portions = 1)
{
    const int each = -notches * QWheelEvent::DefaultDeltasPerStep / portions;
    for (int i = 0; i < portions; ++i) {
        const QPoint delta = sideways ? QPoint(each, 0) : QPoint(0, each);
        QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), delta, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace testsupport
