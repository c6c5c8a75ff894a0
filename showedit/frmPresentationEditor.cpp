// The album show opened from the editor's main window: the album's settings
// and presentation mode are the album's, the right-click menu comes from the
// menu form with the photo commands, and what changed during the show goes
// back to the main window.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Constants.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviHelp.h"
#include "show/ShowHost.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"
#include "showedit/ShowEditorWindow.h"

namespace {

// Ties a running show to the editor. The show's questions are answered from the album, its menu
// comes from the shared menu form, and mode changes, restarts, cancelling and closing are passed
// on to the editor window. Edits, key presses and recording go the other way, back into the
// frmPresentation handed in. EditorShowHost points the single host object at an album before
// returning it, and the getters rely on that having happened.
class EditorHost : public ShowHost {
public:
    AlbumDocument& Album() override { return *album_; }
    // Borrowed, not owned. It is null until EditorShowHost sets it, and the getters dereference it
    // unchecked, so the album must outlive its use here.
    AlbumDocument* album_ = nullptr;
    bool AlbumLoops() override { return album_->Album_Infinite; }
    int32_t AlbumAnimation() override { return album_->Album_Header_Animation; }
    int32_t AlbumTitleFormat() override { return album_->Album_Header_TitleFmt; }
    int32_t AlbumBgColor() override { return album_->Album_Header_BgColor; }
    int16_t AlbumStretchSmall() override { return album_->Album_Header_StretchSmall; }
    bool CanEdit() override { return true; }
    bool ShowsStatusMessages() override { return modKorvi::CfgStatusMessages; }

    void AutoShowChanged(bool On) override
    {
        if (!forms::IsLoaded<frmEmpty>())
            return;
        frmEmpty& menus = forms::Instance<frmEmpty>();
        // PrepareMenu sets only this item's visibility, so within this class its check mark and
        // enabled state come from here alone.
        menus.mnuAutoShow.SetChecked(On);
        menus.mnuAutoShow.SetEnabled(true);
    }

    void PopupMenu(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) override
    {
        frmEmpty& menus = PrepareMenu(Show, EndFunimationFirst);
        // The item passed along is one PrepareMenu leaves visible: mnuEndFunimation is shown only
        // when EndFunimationFirst is true, otherwise mnuPresNext stands in.
        menus.Popup(Show, menus.mnuPresContext, X, Y,
                    EndFunimationFirst ? &menus.mnuEndFunimation : &menus.mnuPresNext,
                    forms::vbPopupMenuRightButton);
    }

    void PopupMenuButton(frmPresentation& Show, bool EndFunimationFirst, int32_t X, int32_t Y) override
    {
        frmEmpty& menus = PrepareMenu(Show, EndFunimationFirst);
        menus.Popup(Show, menus.mnuPresContext, X, Y, nullptr, 0);
    }

    // The show's menu made fit for the item on screen and the recording.
    static frmEmpty& PrepareMenu(frmPresentation& Show, bool EndFunimationFirst)
    {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        // PhotoAt can yield null, so each use tests shown first. With no item, video and editable
        // are both false: the edit commands are greyed, yet the move commands stay visible outside
        // a recording.
        const std::shared_ptr<CPhoto> shown = Show.Album().PhotoAt(Show.ActivePhoto);
        const bool video = shown && shown->ItemType == 1;
        const bool editable = shown && !shown->FileName().isEmpty() && !video;
        const bool recording = Show.Recording;
        // The text after the tab is the shortcut column, so the Enter hint appears only while
        // mnuEndFunimation is hidden.
        menus.mnuPresNext.SetCaption(EndFunimationFirst ? QStringLiteral("&Nächstes Bild")
                                                        : QStringLiteral("&Nächstes Bild\tEingabetaste"));
        menus.mnuEndFunimation.SetVisible(EndFunimationFirst);
        menus.mnuTurn.SetEnabled(editable);
        menus.mnuBrightness.SetEnabled(editable);
        menus.mnuAutoShow.SetVisible(!recording);
        menus.mnuRecSkip.SetVisible(recording);
        menus.mnuRecNoTime.SetVisible(recording);
        // Recording blocks cutting and zooming, as CutPhoto and ZoomIn also refuse then. Turning
        // and brightness stay enabled, since DoTurn and DoBright do not look at Recording.
        menus.CutPhoto.SetEnabled(editable && !recording);
        menus.ZoomIn.SetEnabled(editable && !recording);
        // Same rule as Shift with the arrow keys in EditKey: no moving for a video or during a
        // recording.
        menus.mnuMoveForward.SetVisible(!video && !recording);
        menus.mnuMoveBack.SetVisible(!video && !recording);
        return menus;
    }

    bool HasIconBar() override { return true; }

    int32_t ShowMode() override { return album_->Album_ShowMode; }

    void ChangeShowMode(int32_t NewMode) override { ShowEditor().SwitchShowMode(NewMode); }

    void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) override
    {
        ShowEditor().OpenPresentation(ShowPhoto, Backwards, NoCheck, OnStartPage);
    }

    void ShowCancelled(int32_t ActivePhoto) override { ShowEditor().ShowCancelledAt(ActivePhoto); }

    void ShowUnloaded(bool Recorded) override
    {
        ShowEditor().ShowClosed(Recorded);
        // Tested after ShowClosed, so a page view that is loaded by then keeps the keyboard.
        if (!forms::IsLoaded<frmPageView>())
            EditorTakesTheKeysBack();
    }

    void FreeSpace() override { ShowEditor().FreeDiskSpace(); }

    void ShowHelp(const QString& Topic) override { modKorvi::ShowHelpTopic(Topic, true); }

    void EditKey(frmPresentation& Show, int16_t KeyCode, int16_t Shift) override
    {
        Show.EditKey(KeyCode, Shift);
    }

    void PhotoTool(frmPresentation& Show, int32_t Position, int32_t X, int32_t Y) override
    {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        switch (Position) {
        case 2:
            menus.Popup(Show, menus.mnuTurn, X, Y, nullptr, forms::vbPopupMenuRightButton);
            break;
        case 3:
            menus.Popup(Show, menus.mnuBrightness, X, Y, nullptr, forms::vbPopupMenuRightButton);
            break;
        // Needs no enabled check here: CutPhoto and ZoomIn return silently while unloading or
        // recording, and beep when the item has no picture.
        case 4:
            Show.CutPhoto();
            break;
        case 5:
            Show.ZoomIn();
            break;
        default:
            break;
        }
    }

    // Recording show times follows the items coming and going.
    void ItemLeaving(frmPresentation& Show) override { Show.PhotoStopRecord(); }
    void ItemShown(frmPresentation& Show, int32_t Index) override { Show.PhotoStartRecord(Index); }
    void ItemArmed(frmPresentation& Show, int32_t Index) override { Show.ShowRecordingPrompt(Index); }
    void ShowUnloading(frmPresentation& Show) override { Show.UnloadRecording(); }

    // An open zoom or cut view stays in front of the show: coming back to the
    // show brings it forward again, ready for its keys.
    void ShowActivated(frmPresentation&) override
    {
        if (!forms::IsLoaded<frmShowZoom>())
            return;
        frmShowZoom& zoom = forms::Instance<frmShowZoom>();
        // Modeless, so the call returns and the focus can be set straight afterwards.
        zoom.Show(forms::vbModeless);
        if (zoom.picView)
            zoom.picView->picDest.SetFocus();
    }
};

} // namespace

ShowHost& EditorShowHost(AlbumDocument& Album)
{
    static EditorHost host;
    // The host is shared, so a reference obtained earlier for one album answers for the new one
    // from here on.
    host.album_ = &Album;
    return host;
}

void EditorTakesTheKeysBack()
{
    ShowEditor().TakeTheKeys();
}
