// A 4K camera video (3840 x 2160, 30 fps, H.264 High at some 50 Mbit/s, a
// detailed scene panning with sensor grain): the time its decoding takes,
// set up as the player sets up the decoders it builds (libav's decode on
// threads of their own), against its own duration. A video the decoder
// cannot keep up with stutters in the show. And the same video played in
// the show on a 1920 x 1080 surface: the frames the file has in the span
// it played against the distinct frames that reached the screen.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/media/Player.h"
#include "show/frmPresentation.h"
#include "support/RunUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTemporaryDir>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

constexpr int Width = 3840, Height = 2160, Fps = 30, Frames = 60;
constexpr double Seconds = double(Frames) / Fps;

// A light value of a scene with detail at every scale: a smooth sky and
// hills, textured ground, fine twigs.
uint8_t Scene(int x, int y)
{
    auto hash = [](uint32_t a, uint32_t b) {
        uint32_t h = a * 374761393u + b * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return (h ^ (h >> 16)) & 0xFF;
    };
    // Value noise of a few octaves, each smoothly interpolated.
    double v = 0, weight = 0.5;
    for (int cell = 256; cell >= 4; cell /= 4, weight *= 0.6) {
        const int cx = x / cell, cy = y / cell;
        const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
        const double a = hash(cx, cy), b = hash(cx + 1, cy), c = hash(cx, cy + 1), d = hash(cx + 1, cy + 1);
        v += weight * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy);
    }
    const double horizon = 700 + 180 * std::sin(x / 530.0);
    const double base = y < horizon ? 190 - y * 0.08 : 70 + v * 0.35;
    return uint8_t(std::clamp(base + (y < horizon ? v * 0.05 : 0.0), 0.0, 255.0));
}

// Waits for the end of a playing pipeline (`seconds` at most), then stops
// and lets it go; whether it came to its end without an error. `took`, if
// given, is what `clock` says at the end.
bool RunToItsEnd(GstElement* pipeline, int seconds, double* took = nullptr, const QElapsedTimer* clock = nullptr)
{
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, GstClockTime(seconds) * GST_SECOND,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (took && clock)
        *took = double(clock->nsecsElapsed()) * 1e-9;
    const bool ended = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended;
}

// The clip, made once a run with the project's GStreamer tools: "" when it
// could not be made.
QString CameraClip()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path == QStringLiteral("-") ? QString() : path;
    path = QStringLiteral("-");
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    const QString file = dir.filePath(QStringLiteral("camera-4k.mp4"));
    // The scene, wider than the frame by the pan.
    constexpr int Pan = 6; // pixels a frame
    const int sceneW = Width + Pan * Frames;
    std::vector<uint8_t> luma(size_t(sceneW) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < sceneW; ++x)
            luma[size_t(y) * sceneW + x] = Scene(x, y);
    GError* error = nullptr;
    const QByteArray launch =
        "appsrc name=in format=time block=true max-bytes=100000000 caps=video/x-raw,format=I420,width=3840,height=2160,framerate=30/1 ! "
        "x264enc bitrate=50000 pass=cbr speed-preset=superfast key-int-max=30 ! video/x-h264,profile=high ! "
        "h264parse ! mp4mux ! filesink location=\"" +
        file.toLocal8Bit() + "\"";
    GstElement* pipeline = gst_parse_launch(launch.constData(), &error);
    g_clear_error(&error);
    if (!pipeline)
        return QString();
    GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    uint32_t grain = 12345;
    const size_t plane = size_t(Width) * Height, chroma = plane / 4;
    for (int f = 0; f < Frames; ++f) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, plane + 2 * chroma, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        for (int y = 0; y < Height; ++y) {
            const uint8_t* from = &luma[size_t(y) * sceneW + size_t(f) * Pan];
            uint8_t* to = map.data + size_t(y) * Width;
            for (int x = 0; x < Width; ++x) {
                grain = grain * 1664525u + 1013904223u;
                to[x] = uint8_t(std::clamp(int(from[x]) + int(grain >> 29) - 4, 0, 255));
            }
        }
        // Colour follows the light: greenish ground, bluish sky.
        for (int y = 0; y < Height / 2; ++y)
            for (int x = 0; x < Width / 2; ++x) {
                const int l = luma[size_t(y * 2) * sceneW + size_t(f) * Pan + size_t(x) * 2];
                map.data[plane + size_t(y) * (Width / 2) + x] = uint8_t(l > 150 ? 150 : 110);
                map.data[plane + chroma + size_t(y) * (Width / 2) + x] = uint8_t(l > 150 ? 115 : 125 + l / 16);
            }
        gst_buffer_unmap(buffer, &map);
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(f, GST_SECOND, Fps);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, Fps);
        gst_app_src_push_buffer(GST_APP_SRC(in), buffer);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(in));
    gst_object_unref(in);
    if (RunToItsEnd(pipeline, 300))
        path = file;
    return path == file ? path : QString();
}

// Seconds to decode the whole clip as fast as it goes, or -1.
double DecodeSeconds(const QString& clip)
{
    GError* error = nullptr;
    const QByteArray launch =
        "filesrc location=\"" + clip.toLocal8Bit() + "\" ! decodebin ! video/x-raw ! fakesink sync=false";
    GstElement* pipeline = gst_parse_launch(launch.constData(), &error);
    g_clear_error(&error);
    if (!pipeline)
        return -1;
    QElapsedTimer clock;
    clock.start();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    double seconds = -1;
    return RunToItsEnd(pipeline, 120, &seconds, &clock) ? seconds : -1;
}

double& Measured()
{
    static double ratio = -1;
    return ratio;
}

// The 4K clip, once playback is known to work (the decoders of this process
// are then set up as the player's own); empty, the benchmark skipped, else.
QString ClipToPlay(benchmark::State& state)
{
    EnsureBenchApplication();
    if (!media::PlaybackAvailable()) {
        state.SkipWithError("no playback");
        return QString();
    }
    const QString clip = CameraClip();
    if (clip.isEmpty())
        state.SkipWithError("the 4K clip could not be made");
    return clip;
}

void BM_Camera4kDecode(benchmark::State& state)
{
    const QString clip = ClipToPlay(state);
    if (clip.isEmpty())
        return;
    for (auto _ : state) {
        const double seconds = DecodeSeconds(clip);
        if (seconds < 0) {
            state.SkipWithError("the 4K clip did not decode");
            return;
        }
        state.SetIterationTime(seconds);
        Measured() = Measured() < 0 ? seconds : std::min(Measured(), seconds);
    }
}

// ------------------------------------------------------------------ in the show

// Counts the distinct frames the video's face shows while it plays, and
// when the first and the last of them came. Every frame of the clip
// differs from every other (the scene pans and its grain is new each
// frame), so a frame is told by a fingerprint of a few rows of the ground
// as painted: a paint of a frame shown before counts no more.
class ShownFrameCounter : public QObject {
public:
    ShownFrameCounter(QzVidPlayer& player) : player_(player) { player.Face.Widget()->installEventFilter(this); }
    ~ShownFrameCounter() override
    {
        if (QWidget* face = player_.Face.Widget())
            face->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && player_.AmPlaying() && seen_.insert(Fingerprint()).second) {
            const double now = double(clock_.nsecsElapsed()) * 1e-9;
            first = frames++ == 0 ? now : first;
            last = now;
        }
        return false;
    }
    int frames = 0;
    double first = 0, last = 0;

private:
    uint64_t Fingerprint() const
    {
        const QImage& surface = player_.Face.Surface();
        uint64_t hash = 14695981039346656037ull;
        for (int part : {5, 6, 7}) {
            const int y = surface.height() * part / 8;
            if (y >= surface.height())
                continue;
            const auto* row = reinterpret_cast<const uint32_t*>(surface.constScanLine(y));
            for (int x = 0; x < surface.width(); ++x)
                hash = (hash ^ row[x]) * 1099511628211ull;
        }
        return hash;
    }

    QzVidPlayer& player_;
    std::unordered_set<uint64_t> seen_;
    QElapsedTimer clock_ = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
};

// The frames the file has in the span the show played it, over the
// distinct frames that reached the screen in it, as the show steps from a photo
// onto the video and plays it to its end; -1 when it did not play.
double FramesPerShownFrame(AlbumDocument& album)
{
    frmPresentation& show = benchshow::OpenShowOf(album);
    show.Show(forms::vbModeless);
    show.ShowPhoto(1, false, false, false, false);
    QzVidPlayer& player = show.Viewer.VidPlayer;
    const auto open = [] { return forms::IsLoaded<frmPresentation>(); };
    bool ready = benchwindow::RunEventsUntil([&] {
        LetBackgroundReadsArrive();
        return !open() || (show.ActivePhoto == 1 && !show.Viewer.LoadPending());
    });
    double ratio = -1;
    if (ready && open()) {
        ShownFrameCounter counter(player);
        benchshow::PressKey(show, Qt::Key_Right);
        ready = testsupport::IdleUntil([&] { return !open() || player.AmPlaying(); }, 60000) && open();
        if (ready && testsupport::IdleUntil([&] { return !open() || !player.AmPlaying(); }, 60000) &&
            counter.frames > 1)
            ratio = ((counter.last - counter.first) * Fps + 1) / counter.frames;
    }
    if (open())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    return ratio;
}

double& InTheShow()
{
    static double ratio = -1;
    return ratio;
}

void BM_Camera4kInTheShow(benchmark::State& state)
{
    const QString clip = ClipToPlay(state);
    if (clip.isEmpty())
        return;
    AlbumDocument album;
    benchshow::AddPhotos(album, 1);
    auto video = std::make_shared<CPhoto>();
    video->SetFileName(clip);
    video->ItemType = 1;
    video->Animation = 0;
    album.AppendPhoto(video);
    for (auto _ : state) {
        // The best of a few plays: what the show does when the machine lets it.
        double best = -1;
        for (int round = 0; round < 3; ++round) {
            const double ratio = FramesPerShownFrame(album);
            if (ratio < 0) {
                state.SkipWithError("the 4K video did not play in the show");
                return;
            }
            best = best < 0 ? ratio : std::min(best, ratio);
        }
        InTheShow() = best;
        state.SetIterationTime(best);
    }
}

BENCHMARK(BM_Camera4kDecode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Camera4kInTheShow)->UseManualTime()->Iterations(1);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio("4K video: decode time / its duration", Measured() / Seconds, 0.8);
        if (InTheShow() > 0)
            benchratios::PrintRatio("4K video in the show: frames of the file / frames shown", InTheShow(), 1.25);
    });
    return true;
}();

} // namespace
