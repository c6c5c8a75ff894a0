#pragma once
// Starts the editor's main window in a test without the first-run dialogs (a
// library folder and a first start that has already happened) and without
// stopping at start-up messages about data files the test folder lacks.
// Albums opened meanwhile do not stop at their missing photo files either:
// the search for them is cancelled, unless the test answers it itself.
// The window is reached through testsupport::EditorFace (support/Editor.h);
// tests of the window itself take it whole from shell/QuietStart.h.
#include "support/Editor.h"

#include <QString>

class AlbumDocument;

namespace shelltest {

// The settings of a user whose library, Home + "/Alben", is chosen and whose
// first start is over, so the editor starts without asking.
void ChooseLibrary(const QString& Home);

// Loads the main window quietly; the window already loaded stays.
testsupport::EditorFace StartEditorQuietly();

// The album of the main window, the editor's open album; the window is
// loaded quietly when it is not there yet.
AlbumDocument& EditorAlbum();

// Closes the help bubbles a test left open. A window destroyed without its
// unload, or unloaded where no other window takes the keyboard, leaves its
// bubbles open; while one is open the shelf's books stand still and show no
// info card, in every later test of the same program.
void UnloadHelpBubbles();

// Ends a test that loaded the main window: closes the help bubbles and the
// windows its commands opened, forgets scripted popups, and unloads the main
// window without its closing questions, then the menu window.
void UnloadMainWindowQuietly();

// What the main window started: "show at 3" (the item on screen), "view 2
// at 3,4 opened" (the page view's pages, the items on them, and "opened"
// when the book opened out of the program's picture); both joined by "; ",
// or "" when nothing is open.
QString StartedShow();

} // namespace shelltest
