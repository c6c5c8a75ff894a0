// Video stills: moving the video player to a frame and taking its still,
// against GStreamer alone seeking its own paused pipeline to that frame and
// handing over the decoded picture, on the same clip in the same run, for
// motion JPEG in AVI and H.264 in MP4 (key frames a second apart).
#include "BenchApplication.h"
#include "BenchClips.h"
#include "BenchRatios.h"

#include "display/QzVidPlayer.h"
#include "platform/forms/Form.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <array>
#include <benchmark/benchmark.h>

namespace {

using benchclips::BenchClip;
using benchclips::Fps;
// The frames sought in turn: far apart, forward and back.
constexpr std::array<int, 8> Targets = {17, 83, 41, 66, 5, 94, 29, 58};

// The form is built before its member, so the player can take it as its parent; the player goes
// first when the form is destroyed.
class Host : public forms::Form {
public:
    Host() : player(this)
    {
        Move(0, 0, 640, 480);
        player.Face.Move(0, 0, 640, 480);
    }
    QzVidPlayer player;
};

void BM_VideoSeekStill(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString clip = BenchClip(int(state.range(0)));
    Host host;
    if (host.player.LoadFile(clip, true, 0) != 0) {
        state.SkipWithError("the clip cannot be played");
        return;
    }
    // Counts on across iterations, so the targets come in turn and start over: the ninth iteration
    // seeks frame 17 again.
    size_t i = 0;
    for (auto _ : state) {
        host.player.SetPosition(Targets[i++ % Targets.size()]);
        benchmark::DoNotOptimize(host.player.ScreenshotDC());
    }
}

void BM_GstSeekFrame(benchmark::State& state)
{
    const QString clip = BenchClip(int(state.range(0)));
    // The player's benchmark may have initialised GStreamer already, or a filter may have left it
    // out.
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstElement* pipeline =
        gst_parse_launch("filesrc name=in ! decodebin ! videoconvert ! video/x-raw,format=BGRx ! "
                         "appsink name=out sync=false",
                         &error);
    // A parse can set an error and still return a pipeline, so only the pipeline decides; clearing
    // a null error does nothing.
    g_clear_error(&error);
    if (!pipeline) {
        state.SkipWithError("no pipeline");
        return;
    }
    GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    g_object_set(in, "location", clip.toLocal8Bit().constData(), nullptr);
    // The lookup by name returned a reference of its own; the one for the sink is held until the
    // loop is done.
    gst_object_unref(in);
    GstAppSink* out = GST_APP_SINK(gst_bin_get_by_name(GST_BIN(pipeline), "out"));
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    // Going to paused is asynchronous: this waits up to ten seconds for the first frame to reach
    // the sink.
    if (gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_FAILURE) {
        state.SkipWithError("the clip cannot be played");
    } else {
        size_t i = 0;
        for (auto _ : state) {
            // Multiplied before dividing, to keep the fraction of a second: at 25 frames a second,
            // frame 17 would be 680,000,000 ns, where 17 / 25 first would give 0.
            const gint64 at = gint64(Targets[i++ % Targets.size()]) * GST_SECOND / Fps;
            // The flush drops the frame the paused sink holds, so a new one arrives; the accurate
            // flag asks for the exact frame, not a nearby key frame.
            gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    at);
            GstSample* sample = gst_app_sink_try_pull_preroll(out, 5 * GST_SECOND);
            if (!sample) {
                state.SkipWithError("no frame");
                // Leaves only the loop, so the pipeline is still stopped and released below.
                break;
            }
            GstMapInfo map;
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                benchmark::DoNotOptimize(map.data[map.size / 2]);
                gst_buffer_unmap(buffer, &map);
            }
            // The buffer belongs to the sample, so it is unmapped first and not released itself.
            gst_sample_unref(sample);
        }
    }
    // An element must be back in the null state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(out);
    gst_object_unref(pipeline);
}

BENCHMARK(BM_VideoSeekStill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GstSeekFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// These names must match the registered benchmarks, argument and real-time suffix included; both
// sides of a ratio use the same clip number.
const bool registered =
    benchratios::Add({"video: seek + still, MJPEG AVI / GStreamer seek + frame", "BM_VideoSeekStill/0/real_time",
                      "BM_GstSeekFrame/0/real_time", 0, 3.00}) &&
    benchratios::Add({"video: seek + still, H.264 MP4 / GStreamer seek + frame", "BM_VideoSeekStill/1/real_time",
                      "BM_GstSeekFrame/1/real_time", 0, 3.00});

} // namespace
