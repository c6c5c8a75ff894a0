#include "MediaFiles.h"
#include "platform/media/Player.h"
#include "support/RunUntil.h"
#include "support/TestClips.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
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
        testsupport::RunFor(100);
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

// What keeps an element from counting as stopped: a state other than NULL
// (or a change under way), or a streaming thread on one of its pads; ""
// when it has stopped.
std::string NotStopped(GstElement* element)
{
    GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(element, &state, &pending, 0);
    bool task = false;
    gst_element_foreach_pad(
        element,
        [](GstElement*, GstPad* pad, gpointer found) -> gboolean {
            GST_OBJECT_LOCK(pad);
            if (GST_PAD_TASK(pad))
                *static_cast<bool*>(found) = true;
            GST_OBJECT_UNLOCK(pad);
            return TRUE;
        },
        &task);
    if (state == GST_STATE_NULL && pending == GST_STATE_VOID_PENDING && !task)
        return {};
    return std::string(GST_OBJECT_NAME(element)) + " " + gst_element_state_get_name(state) +
           (task ? " with a streaming thread" : "");
}

// The kind of an element, as its factory describes it ("Codec/Decoder/Video").
std::string Klass(GstElement* element)
{
    GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
    const char* klass =
        factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return klass ? klass : "";
}

bool Has(const std::string& klass, const char* word)
{
    return klass.find(word) != std::string::npos;
}

// Watches the pipelines of the process, from whatever thread builds or
// changes them: keeps every video decoder built until it is let go, and
// notes the decoders that still ran whenever a video sink was taken out of
// its bin, as the backend does first when it is destroyed.
class PipelineWatch {
public:
    PipelineWatch()
    {
        added_ = g_signal_lookup("deep-element-added", GST_TYPE_BIN);
        removed_ = g_signal_lookup("deep-element-removed", GST_TYPE_BIN);
        addedHook_ = g_signal_add_emission_hook(added_, 0, &PipelineWatch::Added, this, nullptr);
        removedHook_ = g_signal_add_emission_hook(removed_, 0, &PipelineWatch::Removed, this, nullptr);
    }
    ~PipelineWatch()
    {
        g_signal_remove_emission_hook(added_, addedHook_);
        g_signal_remove_emission_hook(removed_, removedHook_);
        for (auto [pad, probe] : flushProbes_) {
            gst_pad_remove_probe(pad, probe);
            gst_object_unref(pad);
        }
        for (GstElement* decoder : decoders_)
            gst_object_unref(decoder);
    }
    // The decoders decoding (paused or playing) now, by name.
    std::set<std::string> Decoding()
    {
        std::lock_guard lock(mutex_);
        std::set<std::string> decoding;
        for (GstElement* decoder : decoders_)
            if (GST_STATE(decoder) >= GST_STATE_PAUSED)
                decoding.insert(GST_OBJECT_NAME(decoder));
        return decoding;
    }
    // The decoders whose stream was flushed, from now on, while they still
    // decoded: the threads of the stream left them, and no more data came.
    void WatchFlushes()
    {
        std::lock_guard lock(mutex_);
        flushedWhileDecoding_.clear();
    }
    std::set<std::string> FlushedWhileDecoding()
    {
        std::lock_guard lock(mutex_);
        return flushedWhileDecoding_;
    }
    // The decoders not stopped.
    std::vector<std::string> Running()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> running;
        for (GstElement* decoder : decoders_)
            if (std::string what = NotStopped(decoder); !what.empty())
                running.push_back(what);
        return running;
    }
    size_t Count()
    {
        std::lock_guard lock(mutex_);
        return decoders_.size();
    }
    std::vector<std::string> Factories()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (GstElement* decoder : decoders_)
            names.push_back(GST_OBJECT_NAME(gst_element_get_factory(decoder)));
        return names;
    }
    // How often a video sink was taken out, and the decoders not stopped at
    // those moments.
    int VideoSinksTakenOut()
    {
        std::lock_guard lock(mutex_);
        return videoSinksTakenOut_;
    }
    std::vector<std::string> RunningAsVideoSinksWereTakenOut()
    {
        std::lock_guard lock(mutex_);
        return runningAsVideoSinksWereTakenOut_;
    }

private:
    static gboolean Added(GSignalInvocationHint*, guint count, const GValue* params, gpointer self)
    {
        if (count < 3)
            return TRUE;
        auto* element = GST_ELEMENT(g_value_get_object(&params[2]));
        const std::string klass = Klass(element);
        if (Has(klass, "Decoder") && (Has(klass, "Video") || Has(klass, "Image"))) {
            auto* watch = static_cast<PipelineWatch*>(self);
            std::lock_guard lock(watch->mutex_);
            // Told to every bin above the one it joined: kept once.
            if (std::find(watch->decoders_.begin(), watch->decoders_.end(), element) ==
                watch->decoders_.end()) {
                watch->decoders_.push_back(GST_ELEMENT(gst_object_ref(element)));
                if (GstPad* pad = gst_element_get_static_pad(element, "sink"))
                    watch->flushProbes_.emplace_back(
                        pad, gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_FLUSH, &PipelineWatch::Flush,
                                               watch, nullptr));
            }
        }
        return TRUE;
    }
    static GstPadProbeReturn Flush(GstPad* pad, GstPadProbeInfo* info, gpointer self)
    {
        GstElement* decoder = GST_PAD_PARENT(pad);
        if (decoder && GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_START &&
            GST_STATE(decoder) >= GST_STATE_PAUSED) {
            auto* watch = static_cast<PipelineWatch*>(self);
            std::lock_guard lock(watch->mutex_);
            watch->flushedWhileDecoding_.insert(GST_OBJECT_NAME(decoder));
        }
        return GST_PAD_PROBE_OK;
    }
    // A removal is told to every bin above the one it left: it counts
    // once, where it reaches the top.
    static gboolean Removed(GSignalInvocationHint*, guint count, const GValue* params, gpointer self)
    {
        if (count < 3 || GST_OBJECT_PARENT(g_value_get_object(&params[0])))
            return TRUE;
        const std::string klass = Klass(static_cast<GstElement*>(g_value_get_object(&params[2])));
        if (!Has(klass, "Sink") || !Has(klass, "Video"))
            return TRUE;
        auto* watch = static_cast<PipelineWatch*>(self);
        const std::vector<std::string> running = watch->Running();
        std::lock_guard lock(watch->mutex_);
        ++watch->videoSinksTakenOut_;
        watch->runningAsVideoSinksWereTakenOut_.insert(watch->runningAsVideoSinksWereTakenOut_.end(),
                                                       running.begin(), running.end());
        return TRUE;
    }
    guint added_ = 0, removed_ = 0;
    gulong addedHook_ = 0, removedHook_ = 0;
    std::mutex mutex_;
    std::vector<GstElement*> decoders_;
    std::vector<std::pair<GstPad*, gulong>> flushProbes_;
    std::set<std::string> flushedWhileDecoding_;
    int videoSinksTakenOut_ = 0;
    std::vector<std::string> runningAsVideoSinksWereTakenOut_;
};

} // namespace

// A video let go at any stage (being opened, its first frames on the way,
// playing, at its end) has stopped before the player takes it apart: when
// the backend swaps its video sink out as it goes, every video decoder it
// built has stopped with its threads, and none works on afterwards. H.264
// goes through libav's decoder, which decodes on threads of its own; WMV
// and motion JPEG through others.
TEST(Video, AVideoLetGoHasStoppedWholeBeforeItIsTakenApart)
{
    const QString dir = testsupport::HomeDir();
    struct Clip {
        testclips::Codec codec;
        const char* file;
        const char* decoder; // the decoder it needs
    };
    const Clip clips[] = {
        {testclips::Codec::H264Mp4, "/kurz.mp4", "avdec_h264"},
        {testclips::Codec::WmvAsf, "/kurz.wmv", nullptr},
        {testclips::Codec::MjpegAvi, "/kurz.avi", nullptr},
    };
    ASSERT_TRUE(media::PlaybackAvailable());
    struct Stage {
        const char* name;
        std::function<bool(Player&, PipelineWatch&)> reach;
    };
    const Stage stages[] = {
        {"being opened",
         [](Player& p, PipelineWatch& w) {
             return RunUntil([&] { return w.Count() > 0 || !p.Opening(); }, 10000);
         }},
        {"first frames on the way",
         [](Player& p, PipelineWatch&) { return RunUntil([&] { return p.IsOpen(); }, 10000); }},
        {"playing",
         [](Player& p, PipelineWatch&) {
             return RunUntil([&] { return p.IsOpen(); }, 10000) && p.Play() &&
                    RunUntil([&] { return p.ShownFrame() >= 3; }, 10000);
         }},
        {"at its end",
         [](Player& p, PipelineWatch&) {
             bool done = false;
             p.SetDoneHandler([&] { done = true; });
             const bool ended = RunUntil([&] { return p.IsOpen(); }, 10000) && p.Play(20) &&
                                RunUntil([&] { return done; }, 10000);
             p.SetDoneHandler({});
             return ended;
         }},
    };
    for (const Clip& c : clips) {
        const QString clip = dir + QLatin1String(c.file);
        ASSERT_TRUE(testclips::MakeClip(clip, {c.codec, 25, 25, 320, 240})) << c.file;
        for (const Stage& stage : stages) {
            SCOPED_TRACE(std::string(c.file) + ", " + stage.name);
            PipelineWatch watch;
            Player player;
            ASSERT_EQ(player.BeginOpen(clip), OpenResult::Ok);
            ASSERT_TRUE(stage.reach(player, watch));
            const std::set<std::string> decoding = watch.Decoding();
            watch.WatchFlushes();
            player.Close();
            // A backend given up because it took its file too long (as on a
            // loaded machine) is stopped by its own thread once it has it.
            ASSERT_TRUE(RunUntil([] { return media::HandOversUnderway() == 0; }, 60000))
                << "a backend given up was never taken apart";
            ASSERT_GT(watch.Count(), 0u) << "no video decoder was seen";
            if (c.decoder) {
                const std::vector<std::string> built = watch.Factories();
                EXPECT_NE(std::find(built.begin(), built.end(), c.decoder), built.end())
                    << "the clip is decoded by " << c.decoder;
            }
            EXPECT_GT(watch.VideoSinksTakenOut(), 0) << "the player took no video sink out";
            EXPECT_EQ(watch.RunningAsVideoSinksWereTakenOut(), std::vector<std::string>{});
            // (One that began to decode while the player let go may be flushed too.)
            const std::set<std::string> flushed = watch.FlushedWhileDecoding();
            EXPECT_TRUE(std::includes(flushed.begin(), flushed.end(), decoding.begin(), decoding.end()))
                << "the streams of every decoder decoding are flushed before it goes down: "
                << ::testing::PrintToString(decoding) << " decoding, " << ::testing::PrintToString(flushed)
                << " flushed";
            EXPECT_EQ(watch.Running(), std::vector<std::string>{});
        }
    }
}

// A video closed while its backend is slow to take its file: Close returns
// at once, without waiting for the backend, which is taken apart, stopped
// whole, once it has the file.
TEST(Video, AVideoClosedWhileItsBackendTakesItsFileIsGivenUpAtOnce)
{
    const QString clip = testsupport::HomeDir() + QStringLiteral("/langsam.avi");
    ASSERT_TRUE(testclips::MakeClip(clip, {testclips::Codec::MjpegAvi, 25, 25, 320, 240}));
    ASSERT_TRUE(media::PlaybackAvailable());
    std::atomic<bool> held{true};
    std::atomic<int> entered{0}, left{0};
    media::SetSourceDelayForTesting = [&] {
        ++entered;
        QElapsedTimer waited;
        waited.start();
        while (held && waited.elapsed() < 3000)
            QThread::msleep(5);
        ++left;
    };
    PipelineWatch watch;
    {
        Player player;
        ASSERT_EQ(player.BeginOpen(clip), OpenResult::Ok);
        ASSERT_TRUE(RunUntil([&] { return entered > 0; }, 20000));
        player.Close();
        EXPECT_EQ(left, 0) << "Close waited for the backend to take its file";
        EXPECT_FALSE(player.Opening());
        EXPECT_FALSE(player.IsOpen());
    }
    held = false;
    EXPECT_TRUE(RunUntil([&] { return left > 0 && watch.VideoSinksTakenOut() > 0; }, 20000))
        << "the backend given up was never taken apart";
    EXPECT_EQ(watch.Running(), std::vector<std::string>{});
    media::SetSourceDelayForTesting = nullptr;
}
