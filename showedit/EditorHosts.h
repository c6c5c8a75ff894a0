#pragma once
// The editor's main window as the host of the album show and the page view:
// the album's values, the editor's menus, and the edits and recording
// during the show.

class ShowHost;
class PageViewHost;

ShowHost& EditorShowHost();
PageViewHost& EditorPageViewHost();
