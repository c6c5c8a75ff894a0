#pragma once
// Where the window system shows a window, whatever Qt last heard of it.

class QPoint;
class QWidget;

namespace forms::detail {

// Whether the window system shows the top-level window now, and if so the
// top-left corner of its inner area on the screen (`place`). False before
// it is mapped, and on a window system that does not say.
bool ShownAt(const QWidget* window, QPoint& place);
// Asks the window system (through the window manager, where one runs) to
// put the top-left corner of the window's inner area at `place` on the
// screen. Nothing happens on a window system that does not say where it
// shows a window.
void AskToMove(const QWidget* window, const QPoint& place);

} // namespace forms::detail
