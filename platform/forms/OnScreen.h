#pragma once
// Drawing that the user must see happen (an opening animation, a first
// transition) waits until its window is on the screen.

#include <functional>

class QPoint;

namespace forms {

class Form;

// Runs `then` once the form's shown window is on the screen and shows what it
// holds; at once when it is there already, hidden, or on no real screen.
// It runs before input that comes after the window.
void WhenOnScreen(Form& form, std::function<void()> then);

// Holds a shown window at the place it was moved to: `place`, its outer
// top-left corner on the screen. A window manager may put a window it maps
// elsewhere (in a corner) whatever the window asked for, and keeps a move
// made after the mapping: once the window system shows the window, where it
// shows it elsewhere, the window is moved there again. Waits for that at
// most `patience` milliseconds, letting events run between looks. True
// when the window stands at its place (also where the window system does
// not say where it shows windows, or the window is hidden or closed
// meanwhile); false when the time ran out first.
bool KeepPlace(Form& form, const QPoint& place, int patience = 1000);

// The top-left corner of the form's inner area on the screen as the window
// system shows it now; where it does not say (or the window is not shown),
// as Qt last heard of it.
QPoint ClientOnScreen(const Form& form);

} // namespace forms
