#pragma once
// What the window system learns of a window beyond Qt's window flags.

class QWidget;

namespace forms::detail {

// Asks the desktop to leave the window out of its task bar and pager (a
// hint, a splash, a tool of another window). Called for a window before it
// is mapped; nothing happens where the window system has no such state.
void LeaveOutOfTaskbar(QWidget* window);

} // namespace forms::detail
