// The album show's steps as they reach the screen: the first transition
// starts from the album's background, the video after a photo is opened
// while the photo is shown without anything of it showing, a step from that
// photo starts from its picture and not from the display, the video then
// comes with the picture built for it, and an automatic show passes a
// video that ends while it is being loaded without skipping anything.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "display/VideoClips.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Stretch.h"
#include "platform/sys/Clock.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"
#include "support/FlatJpeg.h"
#include "support/FocusInput.h"
#include "support/HeldSeeks.h"
#include "support/RunUntil.h"
#include "support/ShowStepping.h"
#include "support/TestHome.h"
#include "support/WindowBlock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The show on the wall clock.
class ShowStepsInRealTime : public testing::Test {
protected:
    void SetUp() override
    {
        savedBlack_ = modAlsoInViewer::CfgBlackBackground;
        album_.ClearPhotos();
    }
    void TearDown() override
    {
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QApplication::processEvents();
        modAlsoInViewer::CfgBlackBackground = savedBlack_;
    }

    // A photo of one colour, upright on the wide screen (the background on
    // both sides), shown for `seconds` by the automatic show.
    void AddPhoto(QColor colour, double seconds, int32_t effect = 0)
    {
        const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
        QDir().mkpath(folder);
        QImage image(240, 320, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = folder + QStringLiteral("/bild%1.jpg").arg(album_.Photos().size());
        ASSERT_TRUE(image.save(file, "JPG", 95));
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        photo->AutoShowNext = seconds;
        photo->Animation = effect;
        album_.AppendPhoto(photo);
    }
    void AddVideo(const QString& file, int32_t effect = 0)
    {
        auto video = std::make_shared<CPhoto>();
        video->SetFileName(file);
        video->ItemType = 1;
        video->AutoShowNext = 1;
        video->Animation = effect;
        album_.AppendPhoto(video);
    }
    static void Key(int key) { testsupport::KeyWhereFocused(key); }
    static QColor Middle(QzKoViewer& v)
    {
        return QColor(v.UserControl.Surface().pixel(v.ViewWidth() / 2, v.ViewHeight() / 2));
    }

    // The show as the editor opens it, at a small screen size.
    frmPresentation& Start()
    {
        frmPresentation::Host = &EditorShowHost(album_);
        frmPresentation& show = forms::Instance<frmPresentation>();
        show.Move(0, 0, 640, 480);
        show.Viewer.UserControl.Move(0, 0, 640, 480);
        // Shown as the editor shows it, with the keyboard.
        show.Show();
        testsupport::GiveKeyboardTo(show.Widget());
        return show;
    }

    // A red photo, the clip (shown `next` seconds more after its end, 0:
    // until told) and a blue photo: the show started on the clip.
    frmPresentation& ShowVideoBetweenPhotos(const QString& clip, double next)
    {
        album_.ClearPhotos();
        AddPhoto(Qt::red, 0);
        AddVideo(clip);
        album_.PhotoAt(2)->AutoShowNext = next;
        AddPhoto(Qt::blue, 0);
        frmPresentation& show = Start();
        show.ShowPhoto(2, false, false, false, false);
        return show;
    }

    AlbumDocument album_;
    bool savedBlack_ = true;
};

// The show on a clock of its own that moves on as it is read.
class ShowSteps : public ShowStepsInRealTime {
protected:
    sys::VirtualClock clock_;
};

// Each grab of the first transition holds the album's background where no
// photo is yet, never the light grey of a new window.
TEST_F(ShowSteps, TheFirstTransitionStartsFromTheAlbumsBackground)
{
    struct Case {
        const char* name;
        bool black;
        QRgb background;
    };
    const Case cases[] = {{"black", true, qRgb(0, 0, 0)}, {"white", false, qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        modAlsoInViewer::CfgBlackBackground = c.black;
        album_.ClearPhotos();
        AddPhoto(Qt::red, 0, 23); // folds open over the old picture
        frmPresentation& show = Start();
        QzKoViewer& v = show.Viewer;
        std::vector<QImage> grabs;
        v.FrameShown = [&](int32_t) {
            grabs.push_back(v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight()));
        };
        show.ShowPhoto(1, false, false, false, false);
        v.FrameShown = nullptr;
        ASSERT_EQ(show.ActivePhoto, 1) << c.name;
        ASSERT_GE(grabs.size(), 3u) << c.name;
        for (size_t i = 0; i < grabs.size(); ++i) {
            const QImage& g = grabs[i];
            int grey = 0;
            for (int y = 0; y < g.height(); y += 4)
                for (int x = 0; x < g.width(); x += 4)
                    grey += (g.pixel(x, y) & 0xFFFFFF) == (qRgb(240, 240, 240) & 0xFFFFFF);
            EXPECT_EQ(grey, 0) << c.name << ", grab " << i;
            // The corner lies outside the photo from the start to the end.
            EXPECT_EQ(g.pixel(1, 1) & 0xFFFFFF, c.background & 0xFFFFFF) << c.name << ", grab " << i;
        }
        forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// The video after a photo opens while the photo is on screen: the photo
// stays, untouched by it, for its whole time, even when the video's end is
// where it starts; the step then shows the video it opened.
TEST_F(ShowSteps, TheVideoAfterAPhotoOpensWhileThePhotoIsShown)
{
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 1, 25, 160, 120});
    AddPhoto(Qt::red, 100);
    AddVideo(clip);
    frmPresentation& show = Start();
    show.ShowPhoto(1, false, false, false, false);
    QzKoViewer& v = show.Viewer;
    ASSERT_TRUE(videotest::RunUntil([&] { return v.VidPlayer.Loaded() && !v.VidPlayer.Preparing(); },
                                    videotest::OpenWaitMs))
        << "opened, with its still, while the photo shows";
    EXPECT_EQ(v.VidPlayer.FileName(), clip);
    clock_.Advance(50);
    testsupport::RunFor(300);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(show.ActivePhoto, 1);
    EXPECT_FALSE(v.IsVideo);
    EXPECT_GT(Middle(v).red(), 200) << "the photo is what the display shows";
    EXPECT_LT(Middle(v).green(), 60);
    Key(Qt::Key_Right);
    EXPECT_EQ(show.ActivePhoto, 2);
    EXPECT_TRUE(v.IsVideo);
    EXPECT_TRUE(v.VidPlayer.Loaded());
    EXPECT_EQ(v.VidPlayer.FileName(), clip);
}

// A step from a photo while the next video waits, opened and built ahead,
// starts its transition from the photo it holds, not from what else the
// display shows (the icon bar, say): only a video on screen is grabbed.
TEST_F(ShowSteps, AStepFromAPhotoStartsFromItsPictureWhileTheNextVideoWaits)
{
    struct Case {
        const char* name;
        int key;
        int32_t effect; // one that draws every frame from the old and the new picture
        int32_t then;   // the item shown after the key
    };
    const Case cases[] = {
        {"Left onto a photo, strips", Qt::Key_Left, 17, 1},
        {"Left onto a photo, fold", Qt::Key_Left, 23, 1},
        {"Left onto a photo, fade from the top", Qt::Key_Left, 29, 1},
        {"Left onto a photo, cube", Qt::Key_Left, 34, 1},
        {"Right onto the video, fold", Qt::Key_Right, 24, 3},
    };
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 1, 25, 160, 120});
    const QRgb marker = qRgb(90, 40, 160); // in none of the photos and not in the video
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album_.ClearPhotos();
        AddPhoto(Qt::red, 100, c.effect);
        AddPhoto(Qt::green, 100);
        AddVideo(clip, c.effect);
        frmPresentation& show = Start();
        show.ShowPhoto(2, false, false, false, false);
        QzKoViewer& v = show.Viewer;
        ASSERT_TRUE(videotest::RunUntil([&] { return v.VidPlayer.Loaded() && !v.VidPlayer.Preparing(); },
                                        videotest::OpenWaitMs))
            << "the video after the photo was not opened ahead";
        testsupport::RunFor(200);
        ASSERT_EQ(show.ActivePhoto, 2);
        ASSERT_FALSE(v.IsVideo);

        // Something on the display that is not the photo's picture.
        gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(qRed(marker), qGreen(marker), qBlue(marker)));
        const gdi::RECT all{0, 0, v.ViewWidth(), v.ViewHeight()};
        gdi::FillRect(v.hdc(), &all, brush);
        gdi::DeleteObject(brush);

        int frames = 0, markedFrames = 0;
        v.FrameShown = [&](int32_t) {
            const QImage shown = v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight());
            ++frames;
            bool marked = false;
            for (int y = 0; y < shown.height() && !marked; y += 4)
                for (int x = 0; x < shown.width() && !marked; x += 4)
                    marked = (shown.pixel(x, y) & 0xFFFFFF) == (marker & 0xFFFFFF);
            markedFrames += marked;
        };
        Key(c.key);
        EXPECT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == c.then; }, videotest::OpenWaitMs));
        v.FrameShown = nullptr;
        EXPECT_GE(frames, 2);
        EXPECT_EQ(markedFrames, 0) << "of " << frames << " frames, the transition started from the display";
        forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// The video after a photo has its display picture built while the photo is
// shown: the photo with its caption stays what the display shows, also when
// it is painted again, and the step shows the video with that picture:
// around the video its background and caption, never the photo or the last
// frame of the photo's animated effect.
TEST_F(ShowSteps, AVideoBuiltAheadComesWithItsOwnPicture)
{
    struct Case {
        const char* name;
        testclips::Codec codec;
        int32_t funimation; // the photo's animated effect
    };
    const Case cases[] = {
        {"still photo", testclips::Codec::MjpegAvi, 0},
        {"shaking photo", testclips::Codec::MjpegAvi, 1},
        {"zooming photo, H.264", testclips::Codec::H264Mp4, 2},
    };
    modAlsoInViewer::CfgBlackBackground = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString clip = videotest::Clip({c.codec, 25, 25, 160, 120});
        album_.ClearPhotos();
        AddPhoto(Qt::red, 100);
        album_.Photos().back()->Funimation = c.funimation;
        album_.Photos().back()->Caption = QStringLiteral("Rot");
        AddVideo(clip);
        album_.Photos().back()->Caption = QStringLiteral("Am Meer");
        frmPresentation& show = Start();
        show.ShowPhoto(1, false, false, false, false);
        QzKoViewer& v = show.Viewer;
        ASSERT_TRUE(videotest::RunUntil([&] { return v.VidPlayer.StillAt(0); }, videotest::OpenWaitMs))
            << "the video after the photo was not opened ahead with its still";
        ASSERT_EQ(show.ActivePhoto, 1);
        ASSERT_FALSE(v.IsVideo);
        if (c.funimation == 0) {
            const QImage before = v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight());
            v.Redraw();
            EXPECT_EQ(v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight()), before)
                << "painted again, the display no longer shows the photo with its caption";
        }

        Key(Qt::Key_Right);
        ASSERT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == 2; }, videotest::OpenWaitMs));
        ASSERT_TRUE(v.IsVideo);
        // The video at its own size leaves most of the display to its picture.
        const QRect face(v.VidPlayer.Face.Left(), v.VidPlayer.Face.Top(), v.VidPlayer.Face.Width(),
                         v.VidPlayer.Face.Height());
        ASSERT_LT(face.width(), v.ViewWidth() / 2);
        const QImage shown = v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight());
        int photo = 0, caption = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) {
                if (face.contains(x, y))
                    continue;
                const QColor p(shown.pixel(x, y));
                photo += p.red() > 200 && p.green() < 60 && p.blue() < 60;
                caption += y > face.bottom() && p.red() > 200 && p.green() > 200 && p.blue() > 200;
            }
        EXPECT_EQ(photo, 0) << "the photo shows around the video";
        EXPECT_GT(caption, 0) << "the video's caption is missing";
        forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// Calls its function before each event the application delivers.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void()> before) : before_(std::move(before))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~EventWatch() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        before_();
        return false;
    }

private:
    std::function<void()> before_;
};

// Photo, a video that ends during its own load, photo: the automatic show
// shows each once and in order, the video counting as shown.
TEST_F(ShowSteps, AVideoEndingWhileItLoadsIsShownInItsTurn)
{
    // One frame: its end is where it starts.
    const QString clip = videotest::Clip({testclips::Codec::H264Mp4, 1, 25, 160, 120});

    AddPhoto(Qt::red, 1.5);
    AddVideo(clip);
    AddPhoto(Qt::blue, 1.5);
    frmPresentation& show = Start();
    show.ShowPhoto(1, false, false, false, false);
    std::vector<int32_t> shown;
    auto note = [&shown] {
        if (!forms::IsLoaded<frmPresentation>())
            return;
        const int32_t now = forms::Instance<frmPresentation>().ActivePhoto;
        if (shown.empty() || shown.back() != now)
            shown.push_back(now);
    };
    // The item is noted before every event, so a short video that comes
    // and goes within one round of events is seen however busy the machine is.
    EventWatch watch(note);
    // Each round notes the item on show and moves the clock on.
    testsupport::RunUntil(
        [&] {
            if (!forms::IsLoaded<frmPresentation>())
                return true;
            note();
            clock_.Advance(0.1);
            return false;
        },
        20000);
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>()) << "the show ends after its last item";
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3}));
}

// Stepping on and off short videos as fast as keys go, three hundred times:
// every step lets a video go at another stage of its opening, playing or
// ending, and the show lives through them all.
TEST_F(ShowSteps, SteppingOnAndOffShortVideosAtEveryStage)
{
    AddVideo(videotest::Clip({testclips::Codec::H264Mp4, 5, 25, 160, 120}));
    AddVideo(videotest::Clip({testclips::Codec::H264Mp4, 1, 25, 160, 120}));
    AddPhoto(Qt::blue, 0);
    frmPresentation& show = Start();
    show.ShowPhoto(1, false, false, false, false);
    EXPECT_EQ(testsupport::StepOnAndOffVideos(300, [this] { clock_.Advance(0.05); }), 300) << "the show ended";
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
}

// Keys pressed while the video opened ahead takes its first frame act at
// once and in order: Esc ends the show there and then, Right steps onto the
// video, which comes once its frame is there.
TEST_F(ShowSteps, KeysPressedWhileTheVideoAheadPreparesActAtOnce)
{
    struct Case {
        const char* name;
        int key;
        bool open;         // the show is open right after the key
        int32_t thenShown; // the item on screen once the video is ready
    };
    const Case cases[] = {
        {"Esc ends the show", Qt::Key_Escape, false, 0},
        {"Right steps onto the video", Qt::Key_Right, true, 2},
    };
    const QString clip = videotest::Clip({testclips::Codec::H264Mp4, 25, 25, 160, 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album_.ClearPhotos();
        AddPhoto(Qt::red, 0);
        AddVideo(clip);
        frmPresentation& show = Start();
        show.ShowPhoto(1, false, false, false, false);
        QzKoViewer& v = show.Viewer;
        // The key goes in as soon as the player is preparing the video.
        bool pressed = false, openAfter = true;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || !v.VidPlayer.Preparing())
                return;
            pressed = true;
            Key(c.key);
            openAfter = forms::IsLoaded<frmPresentation>();
        });
        watch.start();
        ASSERT_TRUE(videotest::RunUntil([&] { return pressed; }, 10000))
            << "the video was never seen preparing";
        watch.stop();
        EXPECT_EQ(openAfter, c.open);
        if (!c.open)
            continue;
        EXPECT_TRUE(videotest::RunUntil(
            [&] { return forms::IsLoaded<frmPresentation>() && show.ActivePhoto == c.thenShown; }, 10000))
            << "the key was lost";
        EXPECT_TRUE(v.IsVideo);
        forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// A key onto a video that was not opened ahead (End onto the last item,
// Home onto the first, a step from a video onto a video) leaves what is on
// screen while the video opens, and the window goes on: Esc right after it
// ends the show there and then, Right steps on to the item after it; without
// another key, the video comes and plays.
TEST_F(ShowSteps, AVideoNotOpenedAheadOpensWhileKeysAct)
{
    struct Case {
        const char* name;
        std::vector<int> items; // 0 a photo, 1 a video
        int32_t from;
        int key;
        int32_t onto;
    };
    const Case cases[] = {
        {"End onto the last item", {0, 0, 1}, 1, Qt::Key_End, 3},
        {"Home onto the first item", {1, 0, 0}, 3, Qt::Key_Home, 1},
        {"Right from a video onto a video", {1, 1, 0}, 1, Qt::Key_Right, 2},
    };
    enum class Then { Nothing, Escape, Right };
    const QString clips[] = {videotest::Clip({testclips::Codec::H264Mp4, 50, 25, 320, 240}),
                             videotest::Clip({testclips::Codec::MjpegAvi, 50, 25, 320, 240})};
    for (const Case& c : cases)
        for (const Then then : {Then::Nothing, Then::Escape, Then::Right}) {
            const bool last = c.onto == int32_t(c.items.size());
            if (then == Then::Right && last)
                continue;
            SCOPED_TRACE(std::string(c.name) +
                         (then == Then::Escape ? ", then Esc" : then == Then::Right ? ", then Right" : ""));
            album_.ClearPhotos();
            int videos = 0;
            for (const int item : c.items) {
                if (item == 1)
                    AddVideo(clips[videos++ % 2]);
                else
                    AddPhoto(Qt::red, 0);
            }
            frmPresentation& show = Start();
            show.ShowPhoto(c.from, false, false, false, false);
            QzKoViewer& v = show.Viewer;
            ASSERT_TRUE(videotest::RunUntil(
                [&] {
                    return show.ActivePhoto == c.from && !v.LoadPending() && !v.VidPlayer.Opening() &&
                           !v.VidPlayer.Preparing() && (c.items[size_t(c.from - 1)] == 0 || v.VidPlayer.AmPlaying());
                },
                10000));
            Key(c.key);
            ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
            EXPECT_TRUE(v.LoadPending()) << "the key waited for the video to open";
            EXPECT_EQ(show.ActivePhoto, c.from) << "what was on screen stays while the video opens";
            if (then == Then::Escape) {
                Key(Qt::Key_Escape);
                EXPECT_FALSE(forms::IsLoaded<frmPresentation>()) << "Esc did not end the show at once";
                QApplication::processEvents();
                continue;
            }
            const int32_t shown = then == Then::Right ? c.onto + 1 : c.onto;
            if (then == Then::Right)
                Key(Qt::Key_Right);
            EXPECT_TRUE(videotest::RunUntil(
                [&] {
                    return show.ActivePhoto == shown && !v.LoadPending() &&
                           (then == Then::Right || (v.IsVideo && v.VidPlayer.AmPlaying()));
                },
                10000))
                << "item " << shown << " did not come";
            if (then == Then::Right) {
                EXPECT_FALSE(v.IsVideo);
            }
            forms::Unload<frmPresentation>();
            QApplication::processEvents();
        }
}

// A click on a playing video acts as one on a photo (the left button steps
// on, the middle one back, the right one opens the show's menu), and however
// the click left the focus, the show hears the next key given to it.
TEST_F(ShowSteps, AClickOnAPlayingVideoLeavesTheShowItsKeys)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        int32_t afterClick; // the item on screen after the click
        int key;
        int32_t afterKey; // 0: the key ended the show
    };
    const Case cases[] = {
        {"a left click steps on, Esc ends the show", Qt::LeftButton, 3, Qt::Key_Escape, 0},
        {"a middle click steps back, Esc ends the show", Qt::MiddleButton, 1, Qt::Key_Escape, 0},
        {"a right click opens the menu, Esc then ends the show", Qt::RightButton, 2, Qt::Key_Escape, 0},
        {"a right click opens the menu, Right then steps on", Qt::RightButton, 2, Qt::Key_Right, 3},
    };
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 250, 25, 160, 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPresentation& show = ShowVideoBetweenPhotos(clip, 0); // the show stays on it until told
        QzKoViewer& v = show.Viewer;
        ASSERT_TRUE(videotest::RunUntil(
            [&] { return show.ActivePhoto == 2 && v.VidPlayer.AmPlaying() && v.VidPlayer.Face.Visible(); }, 10000))
            << "the video did not play";
        bool menuShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menuShown = true;
                menu->close();
            }
        });
        const forms::PictureBox& face = v.VidPlayer.Face;
        testsupport::ClickWhereSeen(v.UserControl.Widget(),
                                    QPoint(face.Left() + face.Width() / 2, face.Top() + face.Height() / 2), c.button);
        EXPECT_EQ(menuShown, c.button == Qt::RightButton);
        ASSERT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == c.afterClick && !v.LoadPending(); }, 10000))
            << "item " << show.ActivePhoto << " is on screen after the click";
        testsupport::GiveKeyboardTo(show.Widget());
        testsupport::KeyWhereFocused(c.key);
        if (c.afterKey == 0) {
            EXPECT_FALSE(forms::IsLoaded<frmPresentation>()) << "the key did not end the show";
        } else {
            EXPECT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == c.afterKey; }, 10000))
                << "the key did not step on";
        }
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// A video that plays to its end while the player is slow to bring the frame
// of a seek: the show waits for no seek, neither where it stays on the
// video nor where it steps on to the next photo, and leaves the window its
// keys; where it stays, the still of the last frame comes once the seek
// has its frame.
TEST_F(ShowSteps, AVideoAtItsEndLeavesTheShowItsKeys)
{
    struct Case {
        const char* name;
        double next; // the video's AutoShowNext
        int key;
    };
    const Case cases[] = {
        {"the show stays on the video, Esc ends it", 0, Qt::Key_Escape},
        {"the show steps on, Esc ends it", 1, Qt::Key_Escape},
        {"the show stays on the video", 0, 0},
    };
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 30, 25, 160, 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPresentation& show = ShowVideoBetweenPhotos(clip, c.next);
        QzKoViewer& v = show.Viewer;
        ASSERT_TRUE(videotest::RunUntil(
            [&] { return show.ActivePhoto == 2 && v.VidPlayer.AmPlaying() && v.VidPlayer.Face.Visible(); }, 10000))
            << "the video did not play";
        const testsupport::SeeksHoldingTheWindow holding;
        std::atomic<bool> sought{false};
        testsupport::HeldSeeks seeks([&] { sought = true; });
        ASSERT_TRUE(videotest::RunUntil([&] { return sought.load(); }, 10000)) << "the video did not end";
        if (c.next > 0)
            EXPECT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == 3 && !v.LoadPending(); }, 5000))
                << "the show did not step on";
        else
            EXPECT_EQ(show.ActivePhoto, 2);
        if (c.key) {
            testsupport::GiveKeyboardTo(show.Widget());
            testsupport::KeyWhereFocused(c.key);
            EXPECT_FALSE(forms::IsLoaded<frmPresentation>()) << "the key did not end the show";
        } else {
            seeks.held = false;
            EXPECT_TRUE(videotest::RunUntil(
                [&] { return testclips::FrameNumber(v.VidPlayer.Face.Surface()) == 29 && v.VidPlayer.StillAt(29); },
                5000))
                << "the show shows frame " << testclips::FrameNumber(v.VidPlayer.Face.Surface()) << ", not the last one";
        }
        EXPECT_EQ(holding.Count(), 0) << "a seek held the window";
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// A large photo reaches the show drawn at its size by the worker that reads
// it: the window's thread never stretches it, neither when the show starts
// on it nor when a key steps onto it.
std::mutex stretchesMutex;
std::vector<bool> largeStretchesOnWindowThread;

void NoteStretch(QSize from, QSize)
{
    if (from.width() <= 640 && from.height() <= 480)
        return;
    std::lock_guard lock(stretchesMutex);
    largeStretchesOnWindowThread.push_back(QThread::currentThread() == qApp->thread());
}

TEST_F(ShowSteps, ALargePhotoIsDrawnAtItsSizeOffTheWindowsThread)
{
    const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/gross.jpg");
    QImage large(4096, 4000, QImage::Format_RGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(file, "JPG", 80));
    for (int i = 0; i < 2; ++i) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        photo->Animation = 0;
        album_.AppendPhoto(photo);
    }
    modAlsoInViewer::CfgBlackBackground = true;
    frmPresentation& show = Start();
    QzKoViewer& v = show.Viewer;
    gdi::WatchStretches(NoteStretch);
    struct Road {
        const char* name;
        std::function<void()> go;
        int32_t shown;
    };
    const Road roads[] = {
        {"the show starts on it", [&] { show.ShowPhoto(1, false, false, false, false); }, 1},
        {"Right steps onto it", [] { Key(Qt::Key_Right); }, 2},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        {
            std::lock_guard lock(stretchesMutex);
            largeStretchesOnWindowThread.clear();
        }
        road.go();
        ASSERT_TRUE(videotest::RunUntil([&] { return show.ActivePhoto == road.shown; }, 30000));
        std::lock_guard lock(stretchesMutex);
        EXPECT_FALSE(largeStretchesOnWindowThread.empty()) << "the photo was never drawn smaller";
        for (const bool onWindowThread : largeStretchesOnWindowThread)
            EXPECT_FALSE(onWindowThread);
        // Upright in the middle, the background at its sides.
        EXPECT_GT(Middle(v).red(), 200);
        EXPECT_LT(Middle(v).green(), 60);
        EXPECT_EQ(v.UserControl.Surface().pixel(1, 1) & 0xFFFFFF, 0u);
    }
    gdi::WatchStretches(nullptr);
}

} // namespace

namespace {

// Whether the display shows its active picture whole, at points all over it.
bool ShowsTheNewPictureWhole(QzKoViewer& v)
{
    const QImage& screen = v.UserControl.Surface();
    for (int y = 2; y < v.ViewHeight(); y += 37)
        for (int x = 2; x < v.ViewWidth(); x += 41) {
            const gdi::COLORREF c = gdi::GetPixel(v.ActivePic()->hDC(), x, y);
            if ((screen.pixel(x, y) & 0xFFFFFF) !=
                (qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) & 0xFFFFFF))
                return false;
        }
    return true;
}

// A key that comes while a transition runs is taken while it runs: the
// transition ends at once on its last frame, the new photo whole, and the
// key acts then: Right goes on to the photo after it, Esc ends the show.
// Every kind of transition ends so.
TEST_F(ShowSteps, AKeyDuringATransitionEndsItOnItsLastFrameAndActs)
{
    struct Case {
        const char* name;
        int key;
    };
    const Case cases[] = {{"Right goes on", Qt::Key_Right}, {"Esc ends the show", Qt::Key_Escape}};
    // One transition of each kind: page turn, fly-in, push-in, offset zoom,
    // strips, slide open and shut, fold open and shut, side by side,
    // pixelate, fade from the top, mirror turn, cross fade, rotations.
    const int32_t effects[] = {1, 3, 12, 17, 18, 19, 21, 23, 25, 27, 28, 29, 30, 31, 32, 33};
    for (const Case& c : cases) {
        for (const int32_t effect : effects) {
            SCOPED_TRACE(std::string(c.name) + ", transition " + std::to_string(effect));
            album_.ClearPhotos();
            AddPhoto(Qt::red, 0);
            AddPhoto(Qt::green, 0, effect);
            AddPhoto(Qt::blue, 0);
            frmPresentation& show = Start();
            show.ShowPhoto(1, false, false, false, false);
            ASSERT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 1; }, 5000));
            QzKoViewer& v = show.Viewer;
            int frames = 0;
            bool whole = false;
            v.FrameShown = [&](int32_t) {
                if (++frames == 3)
                    testsupport::KeyArrivesWhereFocused(c.key);
                whole = ShowsTheNewPictureWhole(v);
            };
            Key(Qt::Key_Right);
            v.FrameShown = nullptr;
            EXPECT_LE(frames, 5) << "the transition ran on after the key";
            EXPECT_TRUE(whole) << "its last frame is not the new photo whole";
            if (c.key == Qt::Key_Escape) {
                EXPECT_TRUE(testsupport::RunUntil([] { return !forms::IsLoaded<frmPresentation>(); }, 5000))
                    << "the key was lost";
                continue;
            }
            EXPECT_TRUE(testsupport::RunUntil(
                [&] { return forms::IsLoaded<frmPresentation>() && show.ActivePhoto == 3; }, 5000))
                << "the key was lost";
            EXPECT_GT(Middle(v).blue(), 200);
            forms::Unload<frmPresentation>();
            QApplication::processEvents();
        }
    }
}

// A window that comes up while a transition runs (a question, say) takes
// its keys at once, and the transition goes on to its end meanwhile.
TEST_F(ShowSteps, AnotherWindowTakesItsKeysWhileATransitionRuns)
{
    AddPhoto(Qt::red, 0);
    AddPhoto(Qt::green, 0, 18); // strips: 50 frames
    frmPresentation& show = Start();
    show.ShowPhoto(1, false, false, false, false);
    ASSERT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 1; }, 5000));
    QzKoViewer& v = show.Viewer;
    QLineEdit question;
    question.show();
    int frames = 0;
    QString typedBy10;
    v.FrameShown = [&](int32_t) {
        if (++frames == 3)
            QCoreApplication::postEvent(&question,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        if (frames == 10)
            typedBy10 = question.text();
    };
    testsupport::GiveKeyboardTo(show.Widget());
    Key(Qt::Key_Right);
    v.FrameShown = nullptr;
    EXPECT_EQ(typedBy10, QStringLiteral("a")) << "the key waited for the transition";
    EXPECT_GE(frames, 50) << "a key to another window ended the transition";
    EXPECT_EQ(show.ActivePhoto, 2);
}

// Keys pressed quickly through a show of 12-megapixel photos, as the window
// system queues them while the window works: every transition they meet
// ends at once, so the window never stands still for long, and Esc in the
// middle of the slowest transition ends the show at once.
TEST_F(ShowStepsInRealTime, QuickKeysThroughLargePhotosAreTakenAtOnce)
{
    const QString file = testsupport::HomeDir() + QStringLiteral("/Bilder/gross.jpg");
    QDir().mkpath(QFileInfo(file).path());
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testsupport::FlatJpeg(4000, 3000, false));
    }
    struct Case {
        const char* name;
        int32_t effect;
    };
    // Strips run 50 frames of 9 ms; the rotation 54 of 20 ms, longer than
    // the window may stand still.
    const Case cases[] = {{"strips", 18}, {"rotation", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album_.ClearPhotos();
        for (int i = 0; i < 50; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(file);
            photo->Animation = c.effect;
            album_.AppendPhoto(photo);
        }
        frmPresentation& show = Start();
        show.ShowPhoto(1, false, false, false, false);
        ASSERT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 1; }, 10000));
        int pressed = 0;
        const double longest = testsupport::LongestBlock([&] {
            // Forty presses of Right a tenth of a second apart, queued
            // whether or not the window is busy: the pace is the wall
            // clock's, and each press is posted from outside the event loop.
            std::atomic<bool> done{false};
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : show.Widget();
            std::thread keys([&] {
                for (int i = 0; i < 40; ++i) {
                    QCoreApplication::postEvent(
                        target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
                    QCoreApplication::postEvent(
                        target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
                    ++pressed;
                    QThread::msleep(100);
                }
                done = true;
            });
            testsupport::RunUntil([&] { return done.load(); }, 30000);
            keys.join();
            testsupport::RunUntil([&] { return show.ActivePhoto >= 41; }, 10000);
        });
        EXPECT_EQ(pressed, 40);
        ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
        EXPECT_EQ(show.ActivePhoto, 41) << "a key was lost";
        EXPECT_LT(longest, 1.0) << "the window stood still for " << longest << " s";

        // Esc a tenth of a second into the next transition.
        if (c.effect == 32) {
            bool escaped = false;
            QElapsedTimer intoTransition, sinceEsc;
            show.Viewer.FrameShown = [&](int32_t) {
                if (!intoTransition.isValid())
                    intoTransition.start();
                if (escaped || intoTransition.elapsed() < 100)
                    return;
                escaped = true;
                sinceEsc.start();
                testsupport::KeyArrivesWhereFocused(Qt::Key_Escape);
            };
            Key(Qt::Key_Right);
            if (forms::IsLoaded<frmPresentation>())
                show.Viewer.FrameShown = nullptr;
            ASSERT_TRUE(escaped);
            EXPECT_TRUE(testsupport::RunUntil([] { return !forms::IsLoaded<frmPresentation>(); }, 5000));
            EXPECT_LT(sinceEsc.elapsed(), 500) << "Esc waited for the transition";
        }
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

// A video whose header is real and whose frames are noise is one that
// cannot be loaded: stepped onto, or reached by the automatic show from the
// photo before it, its step says so and the show goes on from there.
TEST_F(ShowStepsInRealTime, AVideoThatBringsNoFrameIsSaidToBeOneThatCannotBeLoaded)
{
    const QString noise = videotest::NoiseClip({testclips::Codec::MjpegAvi, 50, 25, 320, 240});
    ASSERT_FALSE(noise.isEmpty());
    struct Case {
        const char* name;
        double photoSeconds; // the show time of the photo before it
    };
    const Case cases[] = {{"stepped onto", 0}, {"by the automatic show", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album_.ClearPhotos();
        AddPhoto(Qt::red, c.photoSeconds);
        AddVideo(noise);
        AddPhoto(Qt::blue, 0);
        frmPresentation& show = Start();
        show.ShowPhoto(1, false, false, false, false);
        QzKoViewer& v = show.Viewer;
        ASSERT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 1; }, 10000));
        v.LastWarning.clear();
        if (c.photoSeconds == 0)
            Key(Qt::Key_Right);
        ASSERT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 2 && !v.LoadPending(); },
                                          videotest::OpenWaitMs))
            << "the show stayed on the photo before it";
        EXPECT_EQ(v.LastWarning, QStringLiteral("Die Videodatei konnte nicht geladen werden."));
        EXPECT_FALSE(v.VidPlayer.Loaded());
        EXPECT_FALSE(v.VidPlayer.Face.Visible());
        EXPECT_EQ(v.UserControl.MousePointer(), forms::vbDefault);
        // The show goes on from it.
        Key(Qt::Key_Right);
        EXPECT_TRUE(testsupport::RunUntil([&] { return show.ActivePhoto == 3; }, 10000));
        forms::Unload<frmPresentation>();
        QApplication::processEvents();
    }
}

} // namespace
