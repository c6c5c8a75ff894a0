#pragma once
// The editor's main window as the host of the album show and the page view:
// the album's values, the editor's menus, and the edits and recording
// during the show. The editor has one open album at a time: each host shows
// the album it was last given.

class AlbumDocument;
class ShowHost;
class PageViewHost;

ShowHost& EditorShowHost(AlbumDocument& Album);
PageViewHost& EditorPageViewHost(AlbumDocument& Album);

// The editor's window takes the keyboard back as the show or the page view
// closes, unless the other one opened in its place. Without a window manager
// nothing else would hand it back: the keyboard would fall to the screen
// itself and reach the editor only while the pointer is over it.
void EditorTakesTheKeysBack();
