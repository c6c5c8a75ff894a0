#pragma once
// Typing into a text box or the edit field of a combo box as the keyboard
// does: key by key, and clearing it with Ctrl+A and Delete.
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

// Types text key by key ("\n" as the Return key); printable characters
// carry the key code of their capital, as the keyboard sends them.
inline void TypeText(QWidget* w, const QString& text)
{
    w->setFocus();
    for (QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        const int key = enter ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, enter ? QString() : QString(c));
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &up);
    }
}

// Selects the whole text and deletes it.
inline void ClearText(QWidget* w)
{
    w->setFocus();
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(w, &all);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w, &del);
}

inline void TypeText(forms::TextBox& box, const QString& text)
{
    TypeText(box.Widget(), text);
}
inline void ClearText(forms::TextBox& box)
{
    ClearText(box.Widget());
}
inline void TypeText(forms::ComboBox& box, const QString& text)
{
    TypeText(box.Widget(), text);
}
inline void ClearText(forms::ComboBox& box)
{
    ClearText(box.Widget());
}

// Replaces the whole text by typing.
template <typename Box> void RetypeText(Box& box, const QString& text)
{
    ClearText(box);
    TypeText(box, text);
}

} // namespace testsupport
