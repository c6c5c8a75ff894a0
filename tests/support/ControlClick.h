#pragma once
// The mouse on the standard controls of a form, as the user gives it: a
// left click on a check box's or option button's box or in the middle of any
// other control, and a row picked from a drop-down list through its popup.
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline void Click(forms::Control& control)
{
    QWidget* w = control.Widget();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->isHidden()) << "the control is hidden";
    ASSERT_TRUE(w->isEnabled()) << "the control is disabled";
    const bool box = dynamic_cast<forms::CheckBox*>(&control) || dynamic_cast<forms::OptionButton*>(&control);
    const QPointF at(box ? 8.0 : w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void Pick(forms::ComboBox& combo, int row)
{
    auto* box = qobject_cast<QComboBox*>(combo.Widget());
    ASSERT_NE(box, nullptr);
    ASSERT_LT(row, box->count());
    box->showPopup();
    box->setCurrentIndex(row);
    box->hidePopup();
}

} // namespace testsupport
