#pragma once
// A left click on one of the product's own buttons, as the user gives it:
// pressed and let go on the button's face.
#include "controls/ctlButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

inline void ClickButton(ctlButton& button)
{
    QWidget* w = button.Face().Widget();
    const QPointF at(w->width() / 2, w->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace testsupport
