#pragma once
// The mouse and the keyboard as the window system hands them to a program:
// a click goes to the widget under the pointer, which takes the focus as its
// focus policy says, and a key goes to the widget that has the focus, never
// straight to the handler a test expects.
#include "support/RunUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// A click of `button` at `at` of a window area (a control's widget or a
// window's inner area), given to the widget lying there as a real click is.
inline void ClickWhereSeen(QWidget* area, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* target = area->childAt(at);
    if (!target)
        target = area;
    QTest::mouseClick(target, button, Qt::NoModifier, target == area ? at : target->mapFrom(area, at));
}

// A key pressed and let go where the keyboard is: on the widget with the
// focus in the active window (or that window itself when none of its
// widgets has it).
inline void KeyWhereFocused(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QPointer<QWidget> alive(target);
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

// A key pressed and let go where the keyboard is while the window's thread
// is busy: the window system queues it, and it is handled at the window's
// next turn of events (posted to the widget with the focus in the active
// window, or that window itself).
inline void KeyArrivesWhereFocused(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The keyboard given to a window, as the window system gives it to one that
// comes up and back to one once a popup menu over it has gone (the tests'
// offscreen platform leaves it with the closed menu); its widget that had
// the focus has it again.
inline void GiveKeyboardTo(QWidget* window)
{
    window->activateWindow();
    RunUntil([&] { return QApplication::activeWindow() == window; }, 5000);
}

} // namespace testsupport
