/*
 * Keeps one pointer to the editor's window and hands out that window, or a do-nothing one while
 * the pointer is null, so callers need no null test. Connecting also gives the show and the page
 * view their hosts, both set to the album the window names at that moment.
 */
#include "showedit/ShowEditorWindow.h"

#include "core/AlbumDocument.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"

namespace {

// No window: an empty album, nothing on screen, and every notice dropped.
class QuietWindow : public ShowEditorWindow {
public:
    AlbumDocument& EditorAlbum() override { return album_; }
    bool EditorInEditMode() const override { return false; }
    bool PhotoListLoaded() const override { return false; }
    QRect BookScreenRect() const override { return QRect(); }
    std::shared_ptr<gdi::Picture> BookPicture() const override { return nullptr; }
    std::shared_ptr<gdi::Picture> WindowPicture(QPoint&) const override { return nullptr; }
    void SwitchShowMode(int32_t) override {}
    void OpenPresentation(int32_t, bool, bool, bool) override {}
    void FreeDiskSpace() override {}
    void ShowCancelledAt(int32_t) override {}
    void ShowClosed(bool) override {}
    void TakeTheKeys() override {}
    void EditedDuringShow() override {}
    void ItemLooksChanged(int32_t) override {}
    void ItemTurned(int32_t, int32_t) override {}
    void ItemHiddenInShow(int32_t) override {}
    void ItemCaptionChanged(int32_t) override {}
    void ItemShowTimeRecorded(int32_t) override {}

private:
    AlbumDocument album_;
};

ShowEditorWindow*& Connected()
{
    static ShowEditorWindow* window = nullptr;
    return window;
}

} // namespace

ShowEditorWindow& ShowEditor()
{
    // Built at the first call and kept to the end of the program, so a reference to it stays valid
    // after a window connects.
    static QuietWindow quiet;
    ShowEditorWindow* window = Connected();
    return window ? *window : quiet;
}

void ConnectShowEditor(ShowEditorWindow& Window)
{
    Connected() = &Window;
    frmPresentation::Host = &EditorShowHost(Window.EditorAlbum());
    frmPageView::DefaultHost = &EditorPageViewHost(Window.EditorAlbum());
}

void DisconnectShowEditor(const ShowEditorWindow& Window)
{
    // A window that closes after another has connected must not cut the newer one off.
    if (Connected() == &Window)
        Connected() = nullptr;
}
