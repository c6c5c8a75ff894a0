// The edits made during the show and the page view, the sound dialog and
// the hosts of the show and the page view reach the editor's window through
// the one it connected: they work on its album and tell it what changed.
// Without a window connected (before the window starts, after it went) they
// see a quiet one and never reach a window that is gone.
#include "showedit/ShowEditorWindow.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/forms/Screen.h"
#include "show/PageViewHost.h"
#include "show/ShowHost.h"
#include "showedit/EditorHosts.h"
#include "showedit/frmSound.h"
#include "showedit/modShowEdits.h"
#include "support/ButtonClick.h"
#include "support/TextTyping.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A window that writes down what it is asked and told.
class NotingWindow : public ShowEditorWindow {
public:
    AlbumDocument& EditorAlbum() override { return album; }
    bool EditorInEditMode() const override { return true; }
    bool PhotoListLoaded() const override { return false; }
    QRect BookScreenRect() const override { return QRect(30, 40, 500, 300); }
    std::shared_ptr<gdi::Picture> BookPicture() const override { return nullptr; }
    std::shared_ptr<gdi::Picture> WindowPicture(QPoint&) const override { return nullptr; }
    void SwitchShowMode(int32_t NewMode) override { Note(QStringLiteral("mode %1").arg(NewMode)); }
    void OpenPresentation(int32_t ShowPhoto, bool, bool, bool) override
    {
        Note(QStringLiteral("show %1").arg(ShowPhoto));
    }
    void FreeDiskSpace() override { Note(QStringLiteral("space")); }
    void ShowCancelledAt(int32_t ActivePhoto) override
    {
        Note(QStringLiteral("cancelled %1").arg(ActivePhoto));
    }
    void ShowClosed(bool TimesRecorded) override
    {
        Note(TimesRecorded ? QStringLiteral("closed recorded") : QStringLiteral("closed"));
    }
    void TakeTheKeys() override { Note(QStringLiteral("keys")); }
    void EditedDuringShow() override { Note(QStringLiteral("edited")); }
    void ItemLooksChanged(int32_t Index) override { Note(QStringLiteral("looks %1").arg(Index)); }
    void ItemTurned(int32_t Index, int32_t By) override
    {
        Note(QStringLiteral("turned %1 by %2").arg(Index).arg(By));
    }
    void ItemHiddenInShow(int32_t Index) override { Note(QStringLiteral("hidden %1").arg(Index)); }
    void ItemCaptionChanged(int32_t Index) override { Note(QStringLiteral("caption %1").arg(Index)); }
    void ItemShowTimeRecorded(int32_t Index) override { Note(QStringLiteral("time %1").arg(Index)); }

    void Note(const QString& What) { notes << What; }
    QString Told()
    {
        const QString told = notes.join(QStringLiteral("; "));
        notes.clear();
        return told;
    }

    AlbumDocument album;
    QStringList notes;
};

class ShowEditorConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(QStringLiteral("/bilder/%1.jpg").arg(i + 1));
            window_.album.AppendPhoto(photo);
        }
        window_.album.Album_Changed = false;
        ConnectShowEditor(window_);
    }
    void TearDown() override
    {
        frmSound::ScriptedUser = nullptr;
        DisconnectShowEditor(window_);
    }
    // The sound dialog as the photo menu opens it, a file typed in and OK.
    static void GiveSound(const QString& File)
    {
        frmSound::ScriptedUser = [File](frmSound& d) {
            d.Show();
            testsupport::TypeText(d.txtFile, File);
            testsupport::ClickButton(d.cmdOK);
        };
        forms::Instance<frmSound>().ShowModal();
        frmSound::ScriptedUser = nullptr;
    }

    NotingWindow window_;
};

struct Edit {
    const char* name;
    std::function<void(AlbumDocument&)> make;
    const char* told; // what the connected window hears
    bool undoStep;
};

const Edit kEdits[] = {
    {"turn", [](AlbumDocument& a) { modShowEdits::Turn(a, 2, 90); }, "turned 2 by 90; edited", true},
    {"brightness", [](AlbumDocument& a) { modShowEdits::ChangeBrightness(a, 2, 30); }, "edited; looks 2",
     true},
    {"hide", [](AlbumDocument& a) { modShowEdits::Hide(a, 3); }, "edited; hidden 3", true},
    {"page break", [](AlbumDocument& a) { modShowEdits::TogglePageBreak(a, 1); }, "edited", true},
    {"caption",
     [](AlbumDocument& a) { modShowEdits::StoreCaption(a, 2, QStringLiteral("Am See"), false, 0); },
     "edited; caption 2", true},
    {"move", [](AlbumDocument& a) { modShowEdits::MoveItem(a, 1, 3); }, "edited", false},
};

} // namespace

TEST_F(ShowEditorConnection, EditsDuringTheShowTellTheConnectedWindowAndNoWindowOnceItWent)
{
    for (const bool connected : {true, false}) {
        if (!connected)
            DisconnectShowEditor(window_);
        for (const Edit& e : kEdits) {
            SCOPED_TRACE(std::string(e.name) + (connected ? " connected" : " gone"));
            AlbumDocument& album = window_.album;
            album.Album_Changed = false;
            const int32_t steps = album.UndoSteps().Count();
            e.make(album);
            EXPECT_EQ(window_.Told(), connected ? QString::fromLatin1(e.told) : QString());
            EXPECT_TRUE(album.Album_Changed);
            EXPECT_EQ(album.UndoSteps().Count(), steps + (e.undoStep ? 1 : 0));
        }
    }
}

TEST_F(ShowEditorConnection, OnlyTheConnectedWindowDisconnects)
{
    NotingWindow other;
    DisconnectShowEditor(other);
    EXPECT_EQ(&ShowEditor(), &window_);
    DisconnectShowEditor(window_);
    EXPECT_NE(&ShowEditor(), &window_);
    EXPECT_EQ(ShowEditor().EditorAlbum().PhotosUpperBound(), 0) << "the quiet window's album is empty";
}

// The hosts answer from the album they show and pass the rest to the window.
TEST_F(ShowEditorConnection, TheHostsOfTheShowAndThePageViewAskTheConnectedWindow)
{
    ShowHost& show = EditorShowHost(window_.album);
    PageViewHost& view = EditorPageViewHost(window_.album);
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* told;
    };
    const Step steps[] = {
        {"show mode", [&] { show.ChangeShowMode(3); }, "mode 3"},
        {"page view mode", [&] { view.ChangeShowMode(2); }, "mode 2"},
        {"show from the page view", [&] { view.StartShowAt(2); }, "show 2"},
        {"show again", [&] { show.StartPresentation(3, false, false, false); }, "show 3"},
        {"cancelled", [&] { show.ShowCancelled(2); }, "cancelled 2"},
        {"disk full", [&] { show.FreeSpace(); }, "space"},
        {"show closed", [&] { show.ShowUnloaded(true); }, "closed recorded; keys"},
        {"page view closed", [&] { view.PageViewUnloaded(); }, "closed; keys"},
    };
    for (const bool connected : {true, false}) {
        if (!connected)
            DisconnectShowEditor(window_);
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.name) + (connected ? " connected" : " gone"));
            s.act();
            EXPECT_EQ(window_.Told(), connected ? QString::fromLatin1(s.told) : QString());
        }
    }
    // Without the window the book opens in the middle of the screen, and
    // closes animated as in view mode.
    const QSize screen = forms::Screen.Bounds().size();
    EXPECT_EQ(view.BookRect(), QRect(screen.width() / 8, screen.height() / 8, screen.width() * 3 / 4,
                                     screen.height() * 3 / 4));
    EXPECT_TRUE(view.AnimateClosing());
    ConnectShowEditor(window_);
    EXPECT_EQ(view.BookRect(), QRect(30, 40, 500, 300));
    EXPECT_FALSE(view.AnimateClosing()) << "the window is in edit mode";
    window_.album.Album_ShowMode = 3;
    window_.album.Album_Infinite = true;
    EXPECT_EQ(view.ShowMode(), 3);
    EXPECT_TRUE(show.AlbumLoops());
}

TEST_F(ShowEditorConnection, TheSoundDialogStoresOnTheMarkedItemOfTheWindowsAlbum)
{
    AlbumDocument& album = window_.album;
    album.Album_MarkedPhoto = 2;
    GiveSound(QStringLiteral("/musik/lied.mp3"));
    EXPECT_EQ(album.PhotoAt(2)->SoundFile, QStringLiteral("/musik/lied.mp3"));
    EXPECT_EQ(album.PhotoAt(1)->SoundFile, QString());
    EXPECT_EQ(album.UndoSteps().Count(), 1);
    EXPECT_TRUE(album.Album_Changed);
    EXPECT_EQ(window_.Told(), QStringLiteral("looks 2"));

    // Once the window went, the dialog works on the quiet window's empty
    // album: OK stores nothing, and the window gone hears nothing.
    DisconnectShowEditor(window_);
    GiveSound(QStringLiteral("/musik/anders.mp3"));
    EXPECT_EQ(album.PhotoAt(2)->SoundFile, QStringLiteral("/musik/lied.mp3"));
    EXPECT_EQ(album.UndoSteps().Count(), 1);
    EXPECT_EQ(window_.Told(), QString());
}
