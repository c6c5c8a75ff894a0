#pragma once
// What the window system learns of a window beyond Qt's window flags.

class QString;
class QWidget;

namespace forms::detail {

// Asks the desktop to leave the window out of its task bar and pager (a
// hint, a splash, a tool of another window). Called for a window before it
// is mapped; nothing happens where the window system has no such state.
void LeaveOutOfTaskbar(QWidget* window);

// From now on every window that belongs to another window of the program
// (a dialog with an owner, a message box, a file chooser) stays out of the
// task bar as it is shown: its owner's button stands for it, also under a
// window manager that would list a dialog on its own. Called once the
// application object exists; nothing happens on another window system.
void LeaveOwnedWindowsOutOfTaskbar();

// Keeps a window that asks to stay on top above the full-screen window of
// another program that has the keyboard (help asked for from a full-screen
// show; without a window manager, the window the X server gives the keys):
// the window is made that window's dialog, which a window manager
// stacks above it, where it would keep its own full-screen layer above
// every window that only asks to stay on top. Called before the window is
// mapped, and once more right after (`mapped`): a window manager that kept
// the keyboard with the full-screen window (and so its layer above every
// other) is then asked to hand it over, as the user asked for the window.
// Nothing happens without such a window.
void KeepAboveActiveFullScreen(QWidget* window, bool mapped);
// A window kept above a full-screen window that goes while it has the
// keyboard hands the keyboard back to that window: without a window manager
// nobody else would, and the full-screen window would hear no key. Called
// as the window hides; nothing happens for another window.
void GiveKeysBackBelow(QWidget* window);

// From now on each window of the program tells the window manager the
// program's name (WM_CLASS): `title` as its class ("Tesmo Korvi", which a
// task bar shows) and the same in small letters, words joined by "-", as
// its resource name ("tesmo-korvi"), instead of the program file's name.
// Called once the application object exists, before the first window.
void NameWindowsAfter(const QString& title);

} // namespace forms::detail
