#include "MediaFiles.h"
#include "platform/media/Player.h"
#include "support/RunUntil.h"
#include "support/TestClips.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using media::Mode;
using media::OpenResult;
using media::Player;
using media::TimeFormat;
using testsupport::RunUntil;

namespace {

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

namespace {

// Keeps every video decoder that any pipeline of the process builds, from
// whatever thread builds it, until it is let go.
class VideoDecodersBuilt {
public:
    VideoDecodersBuilt()
    {
        signal_ = g_signal_lookup("deep-element-added", GST_TYPE_BIN);
        hook_ = g_signal_add_emission_hook(signal_, 0, &VideoDecodersBuilt::Added, this, nullptr);
    }
    ~VideoDecodersBuilt()
    {
        g_signal_remove_emission_hook(signal_, hook_);
        for (GstElement* decoder : decoders_)
            gst_object_unref(decoder);
    }
    // The names of those not stopped: in another state than NULL, or on
    // their way to one.
    std::vector<std::string> Running()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> running;
        for (GstElement* decoder : decoders_) {
            GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
            gst_element_get_state(decoder, &state, &pending, 0);
            if (state != GST_STATE_NULL || pending != GST_STATE_VOID_PENDING)
                running.push_back(std::string(GST_OBJECT_NAME(decoder)) + " " + gst_element_state_get_name(state));
        }
        return running;
    }
    size_t Count()
    {
        std::lock_guard lock(mutex_);
        return decoders_.size();
    }
    // Those that can decode on threads of their own (libav's decoders have
    // a thread count), each named with the count it is set to.
    std::vector<std::string> ThreadCounts()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> counts;
        for (GstElement* decoder : decoders_)
            if (g_object_class_find_property(G_OBJECT_GET_CLASS(decoder), "max-threads")) {
                gint threads = -1;
                g_object_get(decoder, "max-threads", &threads, nullptr);
                counts.push_back(std::string(GST_OBJECT_NAME(gst_element_get_factory(decoder))) +
                                 " max-threads=" + std::to_string(threads));
            }
        return counts;
    }

private:
    static gboolean Added(GSignalInvocationHint*, guint count, const GValue* params, gpointer self)
    {
        if (count < 3)
            return TRUE;
        auto* element = GST_ELEMENT(g_value_get_object(&params[2]));
        GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
        const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
        if (klass && strstr(klass, "Decoder") && (strstr(klass, "Video") || strstr(klass, "Image"))) {
            auto* watch = static_cast<VideoDecodersBuilt*>(self);
            std::lock_guard lock(watch->mutex_);
            watch->decoders_.push_back(GST_ELEMENT(gst_object_ref(element)));
        }
        return TRUE;
    }
    guint signal_ = 0;
    gulong hook_ = 0;
    std::mutex mutex_;
    std::vector<GstElement*> decoders_;
};

} // namespace

// Every video decoder the player builds, H.264 and motion JPEG, has stopped
// with its threads once the player let its video go, at every stage of it:
// being opened, its first frames on the way, playing, at its end. Nothing of
// a video let go works on while the player is taken apart.
TEST(Video, EveryVideoDecoderHasStoppedOnceItsVideoIsLetGo)
{
    const QString dir = testsupport::HomeDir();
    const QString clips[] = {dir + QStringLiteral("/kurz.mp4"), dir + QStringLiteral("/kurz.avi")};
    ASSERT_TRUE(testclips::MakeClip(clips[0], {testclips::Codec::H264Mp4, 25, 25, 320, 240}));
    ASSERT_TRUE(testclips::MakeClip(clips[1], {testclips::Codec::MjpegAvi, 25, 25, 320, 240}));
    ASSERT_TRUE(media::PlaybackAvailable());
    struct Stage {
        const char* name;
        std::function<bool(Player&, VideoDecodersBuilt&)> reach;
    };
    const Stage stages[] = {
        {"being opened",
         [](Player& p, VideoDecodersBuilt& d) {
             return RunUntil([&] { return d.Count() > 0 || !p.Opening(); }, 10000);
         }},
        {"first frames on the way",
         [](Player& p, VideoDecodersBuilt&) { return RunUntil([&] { return p.IsOpen(); }, 10000); }},
        {"playing",
         [](Player& p, VideoDecodersBuilt&) {
             return RunUntil([&] { return p.IsOpen(); }, 10000) && p.Play() &&
                    RunUntil([&] { return p.ShownFrame() >= 3; }, 10000);
         }},
        {"at its end",
         [](Player& p, VideoDecodersBuilt&) {
             bool done = false;
             p.SetDoneHandler([&] { done = true; });
             const bool ended = RunUntil([&] { return p.IsOpen(); }, 10000) && p.Play(20) &&
                                RunUntil([&] { return done; }, 10000);
             p.SetDoneHandler({});
             return ended;
         }},
    };
    for (const QString& clip : clips)
        for (const Stage& stage : stages) {
            SCOPED_TRACE(clip.toStdString() + ", " + stage.name);
            VideoDecodersBuilt decoders;
            Player player;
            ASSERT_EQ(player.BeginOpen(clip), OpenResult::Ok);
            ASSERT_TRUE(stage.reach(player, decoders));
            player.Close();
            EXPECT_GT(decoders.Count(), 0u) << "no video decoder was seen";
            EXPECT_EQ(decoders.Running(), std::vector<std::string>{});
        }
}

// Every video decoder the player builds that could decode on threads of its
// own (libav's, as for H.264) decodes on its stream's thread alone, so that
// none works on after its stream is taken down.
TEST(Video, EveryThreadedVideoDecoderThePlayerBuildsRunsOnOneThread)
{
    const QString dir = testsupport::HomeDir();
    struct Case {
        testclips::Codec codec;
        const char* file;
        const char* decoder; // the threaded libav decoder it needs, if any
    };
    const Case cases[] = {
        {testclips::Codec::H264Mp4, "/faden.mp4", "avdec_h264"},
        {testclips::Codec::WmvAsf, "/faden.wmv", nullptr},
        {testclips::Codec::MjpegAvi, "/faden.avi", nullptr},
    };
    ASSERT_TRUE(media::PlaybackAvailable());
    for (const Case& c : cases) {
        const QString clip = dir + QLatin1String(c.file);
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(testclips::MakeClip(clip, {c.codec, 10, 25, 320, 240}));
        VideoDecodersBuilt decoders;
        Player player;
        ASSERT_EQ(player.BeginOpen(clip), OpenResult::Ok);
        ASSERT_TRUE(RunUntil([&] { return player.IsOpen(); }, 10000));
        ASSERT_TRUE(player.Play());
        ASSERT_TRUE(RunUntil([&] { return player.ShownFrame() >= 1; }, 10000));
        const std::vector<std::string> counts = decoders.ThreadCounts();
        player.Close();
        ASSERT_GT(decoders.Count(), 0u) << "no video decoder was seen";
        if (c.decoder)
            EXPECT_TRUE(std::any_of(counts.begin(), counts.end(),
                                    [&](const std::string& d) { return d.rfind(c.decoder, 0) == 0; }))
                << "the clip is decoded by libav's " << c.decoder;
        for (const std::string& count : counts)
            EXPECT_EQ(count.substr(count.find(' ')), " max-threads=1") << count;
    }
}
