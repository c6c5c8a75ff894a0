#include "MediaFiles.h"
#include "platform/media/Player.h"
#include "support/TestClips.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using media::Mode;
using media::OpenResult;
using media::Player;
using media::TimeFormat;

namespace {

bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Red of the middle pixel; the frames of the test video differ in red by 10.
int MiddleRed(const QImage& image)
{
    return image.isNull() ? -1 : qRed(image.pixel(image.width() / 2, image.height() / 2));
}

} // namespace

TEST(Video, FramesArriveAsPicturesAndPositionsCountFrames)
{
    const QString avi = testsupport::HomeDir() + QStringLiteral("/colours.avi");
    ASSERT_TRUE(mediatest::WriteColourAvi(avi, 25, 25));
    Player player;
    ASSERT_EQ(player.Open(avi), OpenResult::Ok) << player.ErrorText().toStdString();
    ASSERT_TRUE(player.HasVideo());
    EXPECT_DOUBLE_EQ(player.FrameRate(), 25.0);
    EXPECT_EQ(player.VideoSize(), QSize(64, 48));
    EXPECT_NEAR(player.LengthMs(), 1000, 5);
    player.SetTimeFormat(TimeFormat::Frames);
    EXPECT_EQ(player.Length(), 25);

    std::vector<int> reds;
    player.SetFrameHandler([&](const QImage& frame) {
        EXPECT_EQ(frame.format(), QImage::Format_RGB32);
        EXPECT_EQ(frame.size(), QSize(64, 48));
        reds.push_back(MiddleRed(frame));
    });
    bool done = false;
    player.SetDoneHandler([&] { done = true; });
    ASSERT_TRUE(player.Play(5, -1));
    ASSERT_TRUE(RunUntil([&] { return done; }, 5000));
    EXPECT_EQ(player.Position(), 25);
    EXPECT_GE(player.Position(), player.Length() - 1); // how the hosts see the end

    // Most frames arrive, in order, starting at frame 5.
    ASSERT_GE(reds.size(), 12u);
    EXPECT_NEAR(reds.front(), 50, 3);
    EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end()));
    EXPECT_NEAR(reds.back(), 240, 3);

    // A still of a frame chosen while stopped.
    player.Seek(12);
    EXPECT_EQ(player.Position(), 12);
    EXPECT_EQ(player.GetMode(), Mode::Stopped);
    EXPECT_NEAR(MiddleRed(player.CurrentFrame()), 120, 3);
    player.Seek(3);
    EXPECT_NEAR(MiddleRed(player.CurrentFrame()), 30, 3);

    // Playing a range of frames stops at its last one.
    done = false;
    ASSERT_TRUE(player.Play(10, 15));
    ASSERT_TRUE(RunUntil([&] { return done; }, 5000));
    EXPECT_EQ(player.Position(), 15);

    player.Close();
    EXPECT_TRUE(player.CurrentFrame().isNull());
    EXPECT_EQ(player.VideoSize(), QSize());
}

// A play stopped at the very end of the file leaves the backend's report of
// that end on its way, which arrives only after the next play has started:
// the next play still runs its whole time from where it was asked to.
TEST(Video, AnEndLeftFromTheLastPlayDoesNotEndTheNextOne)
{
    const QString avi = testsupport::HomeDir() + QStringLiteral("/colours.avi");
    ASSERT_TRUE(mediatest::WriteColourAvi(avi, 25, 25));
    struct Case {
        const char* how;
        std::function<void(Player&)> goOn;
        int firstRed;     // of the first frame of the next play
        int minimumMs;    // its time at the pace of the video
    };
    const Case cases[] = {
        {"stop, then play from the start",
         [](Player& p) {
             p.Stop();
             ASSERT_TRUE(p.Play(0, -1));
         },
         0, 900},
        {"pause, choose frame 10, resume",
         [](Player& p) {
             p.Pause();
             p.Seek(10);
             p.Resume();
         },
         100, 500},
    };
    Player player;
    ASSERT_EQ(player.Open(avi), OpenResult::Ok) << player.ErrorText().toStdString();
    player.SetTimeFormat(TimeFormat::Frames);
    std::vector<int> reds;
    player.SetFrameHandler([&](const QImage& frame) { reds.push_back(MiddleRed(frame)); });
    int done = 0;
    player.SetDoneHandler([&] { ++done; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        done = 0;
        ASSERT_TRUE(player.Play(20, -1));
        ASSERT_TRUE(RunUntil([&] { return player.ShownFrame() >= 24; }, 5000));
        // The backend gets to the end while no events run; then the host
        // goes on before it hears of that end.
        QThread::msleep(400);
        c.goOn(player);
        reds.clear();
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(player.GetMode(), Mode::Playing);
        ASSERT_TRUE(RunUntil([&] { return done > 0; }, 5000));
        EXPECT_GE(took.elapsed(), c.minimumMs);
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(player.Position(), 25);
        EXPECT_FALSE(reds.empty()) << "the next play shows its frames";
        if (!reds.empty()) {
            EXPECT_NEAR(reds.front(), c.firstRed, 13);
            EXPECT_NEAR(reds.back(), 240, 3);
        }
    }
}

// Short videos opened, played and let go again as fast as a show steps,
// two hundred times, each at another stage (being opened, its first frames
// on the way, playing, at its end): the decoders' threads never meet a
// player being taken apart, and the player plays on afterwards.
TEST(Video, LettingShortVideosGoAtEveryStage)
{
    const QString dir = testsupport::HomeDir();
    const QString clips[] = {dir + QStringLiteral("/kurz.mp4"), dir + QStringLiteral("/blitz.mp4")};
    ASSERT_TRUE(testclips::MakeClip(clips[0], {testclips::Codec::H264Mp4, 5, 25, 160, 120}));
    ASSERT_TRUE(testclips::MakeClip(clips[1], {testclips::Codec::H264Mp4, 1, 25, 160, 120}));
    Player player;
    int played = 0, framesSeen = 0;
    player.SetOpenedHandler([&](OpenResult result) {
        if (result == OpenResult::Ok && player.Play())
            ++played;
    });
    player.SetFrameHandler([&](const QImage&) { ++framesSeen; });
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(player.BeginOpen(clips[i % 2]), OpenResult::Ok);
        QElapsedTimer pause;
        pause.start();
        const int ms = i * 7 % 60;
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (pause.elapsed() < ms);
    }
    EXPECT_GE(played, 10);
    EXPECT_GT(framesSeen, 0);

    player.SetOpenedHandler({});
    ASSERT_EQ(player.Open(clips[0]), OpenResult::Ok);
    bool done = false;
    player.SetDoneHandler([&] { done = true; });
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(RunUntil([&] { return done; }, 10000)) << "the player plays to the end afterwards";
}
