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
