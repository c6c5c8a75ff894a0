// The video view with the editor's real design bar and album: the cut
// buttons pressed with the mouse (one undo restores both fields), back and
// forward, the slider's range and selection, and loading a clip that cannot
// be played.
#include "VideoClips.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "editing/QzVidView.h"
#include "shell/modKorviStart.h"
#include "support/HeldSeeks.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using testclips::Codec;
using videotest::Clip;

namespace {

// The view on a window of its own, for the main window's album and designs.
class ViewWindow : public forms::Form {
public:
    explicit ViewWindow(VidViewHost& Editor) : control(this, Editor) { Move(0, 0, 480, 400); }
    QzVidView control;
};

class VidView : public testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        shelltest::StartEditorQuietly();
        testsupport::Editor().BarAnimations = false;
        shelltest::EditorAlbum().ClearPhotos();
        item_ = std::make_shared<CPhoto>();
        item_->ItemType = 1;
        shelltest::EditorAlbum().AppendPhoto(item_);
        testsupport::Editor().Album.Album_MarkedPhoto = 1;
        testsupport::Editor().Album.Album_Changed = false;
        shelltest::EditorAlbum().ClearUndoHistory();
        host_ = std::make_unique<ViewWindow>(testsupport::Editor().VideoHost());
        V().Frame.Move(0, 0, 480, 400);
        V().StartChanged = [this] { ++startChanged_; };
    }
    void TearDown() override
    {
        host_.reset();
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    QzVidView& V() { return host_->control; }

    // Opens a clip as the window does and lets events run until the view
    // shows it, or has given it up.
    void Load(const QString& clip)
    {
        V().LoadFile(clip);
        ASSERT_TRUE(videotest::RunUntil([&] { return !V().VidPlay.Opening() && !V().VidPlay.Preparing(); },
                                        videotest::OpenWaitMs));
    }

    // Presses and releases the left button on the bar object with this action.
    void Press(const QString& action)
    {
        int32_t obj = 0;
        for (int32_t i = 1; i <= V().db.ObjCount(); ++i)
            if (V().db.ObjAction(i) == action)
                obj = i;
        ASSERT_NE(obj, 0) << action.toStdString();
        ASSERT_TRUE(V().db.ObjSrc(obj)) << action.toStdString();
        const QPointF at(V().db.ObjLeft(obj) + V().db.ObjSrc(obj)->Width / 2,
                         V().db.ObjTop(obj) + V().db.ObjSrc(obj)->Height / 2);
        QWidget* w = V().db.hwnd().Widget();
        for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const auto button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const auto buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
    // Moves the video by the slider, as its keys or a click on it do.
    void SlideTo(int value) { V().Slide.SetValue(value); }
    std::pair<int32_t, int32_t> Cut() const { return {item_->VideoCutStart, item_->VideoCutEnd}; }
    std::pair<int, int> Selection() { return {V().Slide.SelStart(), V().Slide.SelLength()}; }

    std::shared_ptr<CPhoto> item_;
    std::unique_ptr<ViewWindow> host_;
    int startChanged_ = 0;
};

TEST_F(VidView, SliderRangeFollowsTheLengthAndShowsTheCut)
{
    struct Case {
        int frames, max, large;
    };
    for (const Case c : {Case{251, 250, 25}, Case{252, 251, 26}}) {
        Load(Clip({Codec::MjpegAvi, c.frames, 25, 160, 120}));
        ASSERT_TRUE(V().Loaded()) << c.frames;
        EXPECT_EQ(V().Slide.Min(), 0);
        EXPECT_EQ(V().Slide.Max(), c.max);
        EXPECT_EQ(V().Slide.SmallChange(), 1);
        EXPECT_EQ(V().Slide.LargeChange(), c.large);
        EXPECT_EQ(V().Slide.TickFrequency(), c.large);
        EXPECT_EQ(Selection(), std::make_pair(0, c.max)) << "no cut: all of it";
    }
    EXPECT_TRUE(V().Slide.Visible());
    EXPECT_TRUE(V().db.hwnd().Visible());
    EXPECT_FALSE(V().imgNoFile.Visible());

    // Only a start: from there to the end; loading starts the player there.
    item_->VideoCutStart = 100;
    Load(Clip({Codec::MjpegAvi, 60, 25, 160, 120}));
    Load(Clip({Codec::MjpegAvi, 251, 25, 160, 120}));
    EXPECT_EQ(Selection(), std::make_pair(100, 150));
    EXPECT_EQ(V().VidPlay.Position(), 100);
    EXPECT_EQ(V().Slide.Value(), 100);
    item_->VideoCutEnd = 200;
    V().RefreshCut();
    EXPECT_EQ(Selection(), std::make_pair(100, 100));
}

TEST_F(VidView, CutButtonsSetAndClearTheCutWithUndo)
{
    Load(Clip({Codec::MjpegAvi, 251, 25, 160, 120}));
    ASSERT_TRUE(V().Loaded());

    SlideTo(100);
    EXPECT_EQ(V().VidPlay.Position(), 100);
    Press("SetStart");
    EXPECT_EQ(Cut(), std::make_pair(100, 0));
    EXPECT_EQ(startChanged_, 1);
    EXPECT_TRUE(testsupport::Editor().Album.Album_Changed);
    EXPECT_EQ(Selection(), std::make_pair(100, 150));

    SlideTo(200);
    Press("SetEnd");
    EXPECT_EQ(Cut(), std::make_pair(100, 200));
    EXPECT_EQ(startChanged_, 1) << "an end after the start leaves the start alone";
    EXPECT_EQ(Selection(), std::make_pair(100, 100));

    // A start at or after the end clears the end; one undo brings both back.
    SlideTo(220);
    Press("SetStart");
    EXPECT_EQ(Cut(), std::make_pair(220, 0));
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(Cut(), std::make_pair(100, 200));

    // An end at or before the start clears the start and says so.
    SlideTo(50);
    Press("SetEnd");
    EXPECT_EQ(Cut(), std::make_pair(0, 50));
    EXPECT_EQ(startChanged_, 3);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(Cut(), std::make_pair(100, 200));

    // The end at the last frame means "to the end".
    SlideTo(250);
    Press("SetEnd");
    EXPECT_EQ(Cut(), std::make_pair(100, 0));
    shelltest::EditorAlbum().UndoRedo(true);

    // Clearing: the start says so, the end does not; each is a step of its own.
    const int before = startChanged_;
    Press("DelEnd");
    EXPECT_EQ(Cut(), std::make_pair(100, 0));
    EXPECT_EQ(startChanged_, before);
    Press("DelStart");
    EXPECT_EQ(Cut(), std::make_pair(0, 0));
    EXPECT_EQ(startChanged_, before + 1);
    Press("DelStart");
    EXPECT_EQ(startChanged_, before + 2);
    shelltest::EditorAlbum().UndoRedo(true); // the empty clear
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(Cut(), std::make_pair(100, 0));
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(Cut(), std::make_pair(100, 200));
    V().RefreshCut();
    EXPECT_EQ(Selection(), std::make_pair(100, 100));

    // Set at frame 0: stored as 0, the same as none.
    SlideTo(0);
    Press("SetStart");
    EXPECT_EQ(Cut().first, 0);
}

TEST_F(VidView, BackAndForwardJumpBetweenTheCutMarks)
{
    Load(Clip({Codec::MjpegAvi, 251, 25, 160, 120}));
    ASSERT_TRUE(V().Loaded());
    struct Case {
        const char* action;
        int32_t from, to;
    };
    // Without a cut: back to 0, forward to the last frame.
    for (const Case c : {Case{"Back", 120, 0}, Case{"Fwd", 120, 250}}) {
        SlideTo(c.from);
        Press(c.action);
        EXPECT_EQ(V().VidPlay.Position(), c.to) << c.action << " from " << c.from;
        EXPECT_EQ(V().Slide.Value(), c.to);
    }
    item_->VideoCutStart = 100;
    item_->VideoCutEnd = 200;
    const Case cases[] = {
        {"Back", 250, 200}, {"Back", 200, 100}, {"Back", 150, 100}, {"Back", 100, 0},  {"Back", 50, 0},
        {"Fwd", 50, 100},   {"Fwd", 100, 200},  {"Fwd", 150, 200},  {"Fwd", 200, 250}, {"Fwd", 240, 250},
    };
    for (const Case& c : cases) {
        SlideTo(c.from);
        ASSERT_EQ(V().VidPlay.Position(), c.from);
        Press(c.action);
        EXPECT_EQ(V().VidPlay.Position(), c.to) << c.action << " from " << c.from;
    }
    // The still shows the frame jumped to.
    EXPECT_EQ(testclips::FrameNumber(V().VidPlay.Face.Surface()), 250);

    // Nothing to jump in without a video.
    V().Clear();
    Press("Fwd");
    EXPECT_EQ(V().VidPlay.Position(), 0);
}

TEST_F(VidView, AClipThatCannotBePlayedEmptiesTheView)
{
    Load(Clip({Codec::MjpegAvi, 20, 25, 160, 120}));
    ASSERT_TRUE(V().Loaded());
    const QString bad = testsupport::HomeDir() + QStringLiteral("/kaputt.avi");
    ASSERT_TRUE(videotest::WriteBytes(bad, QByteArray("RIFF\x10\0\0\0AVI ", 12) + QByteArray(4000, '\x11')));
    Load(bad);
    EXPECT_FALSE(V().Loaded());
    EXPECT_EQ(V().VidFile(), QString());
    EXPECT_TRUE(V().imgNoFile.Visible());
    EXPECT_FALSE(V().Slide.Visible());
    EXPECT_FALSE(V().db.hwnd().Visible());
    EXPECT_FALSE(V().VidPlay.Face.Visible());
}

// The view opens a video while the window's events and keys go on, and
// shows its still at the cut start once it is there.
TEST_F(VidView, AVideoOpensWhileTheWindowGoesOn)
{
    item_->VideoCutStart = 30;
    const QString clip = Clip({Codec::H264Mp4, 60, 25, 160, 120});
    int shown = 0;
    V().Shown = [&] { ++shown; };
    bool inside = true;
    int ranInside = 0;
    QTimer::singleShot(0, [&] { ranInside += inside; });
    V().LoadFile(clip);
    inside = false;
    EXPECT_EQ(ranInside, 0) << "the view waited for the video, running events meanwhile";
    ASSERT_TRUE(videotest::RunUntil([&] { return shown > 0; }, videotest::OpenWaitMs));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(V().Loaded());
    EXPECT_TRUE(V().VidPlay.Face.Visible());
    EXPECT_TRUE(V().Slide.Visible());
    EXPECT_EQ(V().Slide.Max(), 59);
    EXPECT_EQ(V().Slide.Value(), 30);
    EXPECT_EQ(testclips::FrameNumber(V().VidPlay.Face.Surface()), 30);
}

TEST_F(VidView, PlayButtonTurnsIntoStopWhilePlaying)
{
    Load(Clip({Codec::MjpegAvi, 100, 25, 160, 120}));
    ASSERT_TRUE(V().Loaded());
    EXPECT_EQ(V().db.ObjToolTip(1), QStringLiteral("Abspielen"));
    Press("Play");
    ASSERT_TRUE(videotest::RunUntil([&] { return V().Playing(); }));
    EXPECT_EQ(V().db.ObjAction(1), QStringLiteral("Stop"));
    EXPECT_EQ(V().db.ObjToolTip(1), QStringLiteral("Anhalten"));
    Press("Stop");
    ASSERT_TRUE(videotest::RunUntil([&] { return !V().Playing(); }));
    EXPECT_EQ(V().db.ObjAction(1), QStringLiteral("Play"));
    const int32_t at = V().VidPlay.Position();
    EXPECT_EQ(V().Slide.Value(), at);
    EXPECT_EQ(testclips::FrameNumber(V().VidPlay.Face.Surface()), at);

    // The frame handed to the host is the one shown.
    COffScreenDC still;
    V().LoadToOSDC(still);
    EXPECT_EQ(still.ScaleWidth(), V().VidPlay.ScreenshotWidth);
    EXPECT_EQ(still.ScaleHeight(), V().VidPlay.ScreenshotHeight);
}

// A video played to its end while the player is slow to bring the frame of
// a seek: the view waits for no seek (its button is back to playing at
// once), and the still of the last frame comes once the seek has its frame.
TEST_F(VidView, AVideoAtItsEndHoldsTheWindowForNoSeek)
{
    Load(Clip({Codec::MjpegAvi, 30, 25, 160, 120}));
    ASSERT_TRUE(V().Loaded());
    Press("Play");
    ASSERT_TRUE(videotest::RunUntil([&] { return V().Playing(); }));
    const testsupport::SeeksHoldingTheWindow holding;
    testsupport::HeldSeeks seeks;
    ASSERT_TRUE(videotest::RunUntil([&] { return !V().Playing(); })) << "the video did not end";
    EXPECT_EQ(V().db.ObjAction(1), QStringLiteral("Play"));
    EXPECT_EQ(V().Slide.Value(), 29);
    EXPECT_GT(media::SeeksWaiting(), 0) << "the end waited for its seek";
    seeks.held = false;
    EXPECT_TRUE(videotest::RunUntil([&] {
        return testclips::FrameNumber(V().VidPlay.Face.Surface()) == 29 && V().VidPlay.StillAt(29);
    })) << "the view shows frame " << testclips::FrameNumber(V().VidPlay.Face.Surface()) << ", not the last one";
    EXPECT_EQ(holding.Count(), 0) << "a seek held the window";
}

} // namespace
