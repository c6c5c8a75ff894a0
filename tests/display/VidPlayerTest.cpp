// The video player control on clips made by GStreamer, whose frames carry
// their own numbers: loading and failing, the position and length rules,
// playing to the end and again, the optimal size, and a still of the exact
// frame sought, for motion JPEG in AVI and for H.264 in MP4.
#include "VideoClips.h"
#include "display/QzVidPlayer.h"
#include "support/HeldSeeks.h"
#include "support/TestHome.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

using testclips::ClipRecipe;
using testclips::Codec;
using videotest::Clip;
using videotest::RunUntil;

namespace {

class VidPlayer : public testing::Test {
protected:
    VidPlayer() : host(320, 240)
    {
        P().Face.Move(0, 0, 320, 240);
        P().Init(0xFFFFFF);
        P().InitSize = [this] { log << QStringLiteral("size"); };
        P().PlayStateChanged = [this](bool now) {
            log << (now ? QStringLiteral("play") : QStringLiteral("stop"));
        };
        P().PositionChanged = [this] { positions.push_back(P().Position()); };
    }
    QzVidPlayer& P() { return host.control; }
    // The frame number the window shows.
    int Shown() { return testclips::FrameNumber(P().Face.Surface()); }

    videotest::Host<QzVidPlayer> host;
    QStringList log;
    std::vector<int32_t> positions;
};

TEST_F(VidPlayer, LoadsOnceAndKeepsPositionsInsideTheVideo)
{
    const QString clip = Clip({Codec::MjpegAvi, 50, 25, 160, 120});
    ASSERT_EQ(P().LoadFile(clip, true, 7), 0);
    EXPECT_TRUE(P().Loaded());
    EXPECT_EQ(P().FileName(), clip);
    EXPECT_EQ(log, QStringList{"size"});
    EXPECT_EQ(P().Length(), 50);
    EXPECT_EQ(P().Position(), 7);
    EXPECT_EQ(Shown(), 7);
    EXPECT_EQ(std::make_pair(P().VideoWidth, P().VideoHeight), std::make_pair(160, 120));

    // The same file again (blanks around it) keeps the video and its position.
    P().SetPosition(12);
    EXPECT_EQ(P().LoadFile(QStringLiteral("  ") + clip + QStringLiteral(" "), true, 0), 0);
    EXPECT_EQ(P().Position(), 12);
    EXPECT_EQ(log, QStringList{"size"});
    // Forced, it opens again at the start given.
    EXPECT_EQ(P().LoadFile(clip, true, 3, true), 0);
    EXPECT_EQ(P().Position(), 3);
    EXPECT_EQ(log, (QStringList{"size", "size"}));
    EXPECT_EQ(Shown(), 3);

    // The last frame stays; one beyond it is taken as 0.
    P().SetPosition(49);
    EXPECT_EQ(P().Position(), 49);
    EXPECT_EQ(Shown(), 49);
    P().SetPosition(50);
    EXPECT_EQ(P().Position(), 0);
    EXPECT_EQ(Shown(), 0);
    P().SetPosition(-5);
    EXPECT_EQ(P().Position(), 0);

    P().Clear();
    EXPECT_FALSE(P().Loaded());
    EXPECT_EQ(P().FileName(), QString());
    EXPECT_EQ(P().Length(), 0);
    EXPECT_EQ(P().Position(), 0);
}

TEST_F(VidPlayer, PlayAtTheLastFrameStartsAtTheBeginningAndStopsAtTheEnd)
{
    ASSERT_EQ(P().LoadFile(Clip({Codec::MjpegAvi, 20, 25, 160, 120}), true, 0), 0);
    P().SetPosition(19);
    log.clear();
    positions.clear();
    P().Play(true);
    EXPECT_EQ(log, QStringList{"play"});
    EXPECT_TRUE(P().AmPlaying());
    ASSERT_TRUE(RunUntil([&] { return !P().AmPlaying(); }));
    EXPECT_EQ(log, (QStringList{"play", "stop"}));
    ASSERT_GE(positions.size(), 3u);
    EXPECT_LT(positions.front(), 5) << "played from the start";
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 19);
    EXPECT_EQ(P().Position(), 19);
    // The last frame is kept as the still and shown.
    EXPECT_EQ(Shown(), 19);
}

TEST_F(VidPlayer, RepeatStartsAgainAndReportsStopAndStart)
{
    ASSERT_EQ(P().LoadFile(Clip({Codec::MjpegAvi, 15, 25, 160, 120}), true, 0), 0);
    P().Repeat = true;
    log.clear();
    P().Play(true);
    ASSERT_TRUE(RunUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log.mid(0, 3), (QStringList{"play", "stop", "play"}));
    EXPECT_TRUE(P().AmPlaying());
    EXPECT_LT(P().Position(), 14);
    P().DoStop(true);
    EXPECT_FALSE(P().AmPlaying());
    EXPECT_EQ(log.back(), QStringLiteral("stop"));
}

// While the player is slow to bring the frame of a seek, the end of a video
// waits for none: a video that stays at its end shows the frame it was last
// given until the still of its last frame, taken aside, replaces it; one
// that repeats starts again without a seek.
TEST_F(VidPlayer, TheEndWaitsForNoSeek)
{
    ASSERT_EQ(P().LoadFile(Clip({Codec::MjpegAvi, 15, 25, 160, 120}), true, 0), 0);
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeating" : "staying at the end");
        P().Repeat = repeat;
        P().SetPosition(0);
        log.clear();
        std::atomic<int> sought{0};
        testsupport::HeldSeeks seeks([&] { ++sought; });
        P().Play(true);
        if (repeat) {
            ASSERT_TRUE(RunUntil([&] { return log.size() >= 3; }));
            EXPECT_EQ(log.mid(0, 3), (QStringList{"play", "stop", "play"}));
            EXPECT_EQ(sought.load(), 0) << "starting again sought";
            P().Repeat = false;
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return !P().AmPlaying(); }));
        EXPECT_EQ(log, (QStringList{"play", "stop"}));
        EXPECT_EQ(P().Position(), 14);
        EXPECT_GT(media::SeeksWaiting(), 0) << "the end waited for its seek";
        EXPECT_FALSE(P().StillAt(14)) << "the frame shown counts as the still of the last frame";
        seeks.held = false;
        EXPECT_TRUE(RunUntil([&] { return P().StillAt(14); }));
        EXPECT_EQ(Shown(), 14);
    }
}

// The frames of a video larger than its window reach it made at the
// window's size, from its first still on and again when the window changes
// its size while the video plays.
TEST_F(VidPlayer, FramesAreMadeAtTheWindowsSize)
{
    const auto arrivedAt = [&](QSize size) {
        const bool arrived = RunUntil([&] { return P().LastFrameSize() == size; });
        if (!arrived)
            ADD_FAILURE() << "the last frame arrived at " << P().LastFrameSize().width() << " x "
                          << P().LastFrameSize().height() << ", not " << size.width() << " x " << size.height();
        return arrived;
    };
    P().Face.Move(0, 0, 160, 120);
    ASSERT_EQ(P().LoadFile(Clip({Codec::MjpegAvi, 60, 25, 640, 480}), true, 0), 0);
    EXPECT_TRUE(arrivedAt(QSize(160, 120)));
    P().Play(true);
    ASSERT_TRUE(RunUntil([&] { return P().Position() >= 3; }));
    EXPECT_TRUE(arrivedAt(QSize(160, 120)));
    P().Face.Move(0, 0, 200, 150);
    EXPECT_TRUE(arrivedAt(QSize(200, 150)));
    P().DoStop(true);
}

TEST_F(VidPlayer, OptimalSizeFitsOrKeepsTheZoom)
{
    int32_t w = 0, h = 0;
    P().GetOptimalSize(400, 300, 100, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100, 100)) << "without a video";

    ASSERT_EQ(P().LoadFile(Clip({Codec::MjpegAvi, 5, 25, 320, 240}), false, 0), 0);
    struct Case {
        int32_t avW, avH, zoom, w, h;
    };
    const Case cases[] = {
        {400, 300, 100, 320, 240},  // fits at its own size
        {1000, 300, 100, 320, 240}, // wide area, still its own size
        {300, 300, 100, 300, 225},  // too wide: fitted by width
        {1000, 200, 100, 267, 200}, // too high: fitted by height
        {640, 480, 0, 640, 480},    // zoom 0 always fits
        {640, 480, 200, 640, 480},  // twice the size fits exactly
        {639, 480, 200, 639, 479},  // twice the size does not: fitted (479.25)
        {5, 5, 100, 10, 8},         // below 10 counts as 10 (7.5 to the even 8)
    };
    for (const Case& c : cases) {
        P().GetOptimalSize(c.avW, c.avH, c.zoom, w, h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h))
            << c.avW << "x" << c.avH << " at " << c.zoom;
    }
}

TEST_F(VidPlayer, FilesThatAreNoPlayableVideoFailCleanly)
{
    const QString dir = testsupport::HomeDir();
    // A clip whose data breaks off after its header.
    QFile good(Clip({Codec::MjpegAvi, 10, 25, 160, 120}));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray head = good.read(600);
    ASSERT_TRUE(videotest::WriteBytes(dir + "/kaputt.avi", head));
    ASSERT_TRUE(videotest::WriteBytes(dir + "/text.avi", QByteArray("Kein Video, nur Text.\n").repeated(50)));
    ASSERT_TRUE(videotest::WriteBytes(dir + "/leer.mp4", QByteArray()));
    ASSERT_TRUE(videotest::WriteBytes(dir + "/fremd.avi",
                                      QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(3000, '\x5a')));
    for (const char* name : {"kaputt.avi", "text.avi", "leer.mp4", "fremd.avi", "fehlt.avi"}) {
        log.clear();
        EXPECT_EQ(P().LoadFile(dir + "/" + name, true, 0), -1) << name;
        EXPECT_FALSE(P().Loaded()) << name;
        EXPECT_EQ(P().FileName(), QString()) << name;
        EXPECT_FALSE(log.contains("size")) << name;
    }
    // The player stays usable.
    EXPECT_EQ(P().LoadFile(good.fileName(), true, 4), 0);
    EXPECT_EQ(Shown(), 4);
}

// One real playback per codec: exact stills, then playing to a cut end as
// the display does (stop at the first report at or after it).
class VidPlayerCodec : public VidPlayer, public testing::WithParamInterface<Codec> {};

TEST_P(VidPlayerCodec, SeeksToExactFramesAndEndsAtTheCutEnd)
{
    const QString clip = Clip({GetParam(), 60, 25, 320, 240});
    ASSERT_EQ(P().LoadFile(clip, true, 0), 0);
    EXPECT_EQ(P().Length(), 60);
    EXPECT_EQ(Shown(), 0);
    for (int n : {17, 3, 42, 59, 31, 32}) {
        P().SetPosition(n);
        EXPECT_EQ(P().Position(), n);
        EXPECT_EQ(Shown(), n) << "sought frame " << n;
        EXPECT_EQ(testclips::FrameNumber(P().Face.Surface()), n);
    }

    const int32_t cutEnd = 30;
    bool ended = false;
    P().PositionChanged = [&] {
        if (P().AmPlaying() && P().Position() >= cutEnd && !ended) {
            ended = true;
            P().DoStop();
        }
    };
    P().SetPosition(20);
    P().Play();
    ASSERT_TRUE(RunUntil([&] { return ended && !P().AmPlaying(); }));
    EXPECT_GE(P().Position(), cutEnd);
    EXPECT_LE(P().Position(), cutEnd + 3);
    EXPECT_EQ(Shown(), P().Position()) << "the still is the frame where it stopped";
}

// A video opened ahead, while events run, holds the still of its start
// frame once it is prepared, at the video's own size, also where the file
// tells its size only by its frames: showing it needs no seek.
TEST_P(VidPlayerCodec, OpenedAheadHoldsTheStillOfItsStartFrame)
{
    const QString clip = Clip({GetParam(), 30, 25, 160, 120});
    bool prepared = false;
    P().Prepared = [&] { prepared = true; };
    ASSERT_EQ(P().BeginLoadFile(clip, 9), 0);
    ASSERT_TRUE(RunUntil([&] { return prepared; })) << "never prepared";
    EXPECT_TRUE(P().Loaded());
    EXPECT_EQ(std::make_pair(P().VideoWidth, P().VideoHeight), std::make_pair(160, 120));
    EXPECT_TRUE(P().StillAt(9)) << "the still of the start frame is not at hand";
    EXPECT_FALSE(P().StillAt(8));
    P().Redraw();
    EXPECT_EQ(Shown(), 9);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VidPlayerCodec, testing::Values(Codec::MjpegAvi, Codec::H264Mp4),
                         [](const testing::TestParamInfo<Codec>& info) {
                             return info.param == Codec::H264Mp4 ? std::string("H264Mp4")
                                                                 : std::string("MjpegAvi");
                         });

} // namespace
