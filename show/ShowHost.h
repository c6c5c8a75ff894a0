#pragma once
// What the album show asks of the program that opens it. The editor's main
// window and the viewer open the same show; each answers these questions its
// own way (the viewer has no photo edits, no recording, no context help and
// menus of its own). The program sets the show's host before it opens it.

#include <QString>
#include <cstdint>

class AlbumDocument;
class frmPresentation;

class ShowHost {
public:
    virtual ~ShowHost() = default;

    // The album the show plays: its items, and the history its edits are filed in.
    virtual AlbumDocument& Album() = 0;
    // The album's header values the show uses; -1 defers to the program settings.
    virtual bool AlbumLoops() = 0;
    virtual int32_t AlbumAnimation() = 0;
    virtual int32_t AlbumTitleFormat() = 0;
    virtual int32_t AlbumBgColor() = 0;
    virtual int16_t AlbumStretchSmall() = 0;
    // Photos can be edited and show times recorded while the show runs;
    // without, only the keys that step, change the volume and switch
    // AutoShow act.
    virtual bool CanEdit() = 0;
    // Switching AutoShow on or off shows a message on the photo.
    virtual bool ShowsStatusMessages() = 0;
    // The AutoShow entry of the show's menu follows the state.
    virtual void AutoShowChanged(bool On) = 0;
    // The right-click menu at window point (X, Y); EndFunimationFirst: a
    // click ends the photo's animated effect first.
    virtual void PopupMenu(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) = 0;
    // The menu button in the corner: the same menu, prepared as for a right
    // click, without a default entry.
    virtual void PopupMenuButton(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) = 0;
    // The icon bar over the photo is offered.
    virtual bool HasIconBar() = 0;
    // The presentation mode (1 show, 2 two pages, 3 one page), its change,
    // and a start in that mode at an album item.
    virtual int32_t ShowMode() = 0;
    virtual void ChangeShowMode(int32_t NewMode) = 0;
    virtual void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) = 0;
    // The user ended the show on an album item.
    virtual void ShowCancelled(int32_t ActivePhoto) = 0;
    // The show was unloaded; Recorded: show times were recorded.
    virtual void ShowUnloaded(bool Recorded) = 0;
    // The display needs memory: the program lets go of its loaded picture and video.
    virtual void FreeSpace() = 0;
    // F1: the manual at the topic.
    virtual void ShowHelp(const QString& Topic) = 0;

    // Edits and recording during the show. A program without them (CanEdit
    // false) keeps these, which do nothing.
    // A key the show leaves to the program: those of the edits, Shift with
    // an arrow, and S while show times are recorded.
    virtual void EditKey(frmPresentation& /*Show*/, int16_t /*KeyCode*/, int16_t /*Shift*/) {}
    // A photo tool of the icon bar clicked at window point (X, Y): 2 turn,
    // 3 brightness and contrast, 4 cut, 5 zoom.
    virtual void PhotoTool(frmPresentation& /*Show*/, int32_t /*Position*/, int32_t /*X*/, int32_t /*Y*/) {}
    // The item on screen is about to be replaced.
    virtual void ItemLeaving(frmPresentation& /*Show*/) {}
    // Item Index's show time was armed (as it comes on the screen, and when
    // AutoShow is switched on again).
    virtual void ItemArmed(frmPresentation& /*Show*/, int32_t /*Index*/) {}
    // Item Index became the item on screen.
    virtual void ItemShown(frmPresentation& /*Show*/, int32_t /*Index*/) {}
    // The show's window became the active one again.
    virtual void ShowActivated(frmPresentation& /*Show*/) {}
    // The show's window is being unloaded (ShowUnloaded follows).
    virtual void ShowUnloading(frmPresentation& /*Show*/) {}
};
