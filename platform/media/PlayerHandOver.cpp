#include "platform/media/PlayerInternal.h"
#include "platform/sys/Background.h"
#include "platform/sys/Memory.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace media {

namespace {

// The pipeline of a backend being built, caught on the thread that builds
// it when the backend adds its first element to it.
thread_local GstElement** pipelineCatch = nullptr;

gboolean OnChildAdded(GSignalInvocationHint*, guint count, const GValue* params, gpointer)
{
    if (!pipelineCatch || *pipelineCatch || count < 1)
        return TRUE;
    auto* top = static_cast<GstObject*>(gst_object_ref(g_value_get_object(&params[0])));
    while (GstObject* parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    if (GST_IS_PIPELINE(top))
        *pipelineCatch = GST_ELEMENT(top);
    else
        gst_object_unref(top);
    return TRUE;
}

} // namespace

void WatchPipelinesBuilt()
{
    static const bool hooked = [] {
        g_signal_add_emission_hook(g_signal_lookup("element-added", GST_TYPE_BIN), 0, OnChildAdded, nullptr,
                                   nullptr);
        return true;
    }();
    (void)hooked;
}

// Whether an element has stopped: in its NULL state with no change under
namespace {

// way, and no streaming thread at work on any of its pads.
bool HasStopped(GstElement* element)
{
    GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(element, &state, &pending, 0);
    if (state != GST_STATE_NULL || pending != GST_STATE_VOID_PENDING)
        return false;
    bool streaming = false;
    gst_element_foreach_pad(
        element,
        [](GstElement*, GstPad* pad, gpointer found) -> gboolean {
            GST_OBJECT_LOCK(pad);
            if (GstTask* task = GST_PAD_TASK(pad); task && gst_task_get_state(task) == GST_TASK_STARTED)
                *static_cast<bool*>(found) = true;
            GST_OBJECT_UNLOCK(pad);
            return TRUE;
        },
        &streaming);
    return !streaming;
}

// One round over every element of a pipeline, at any depth, stopping each
// one not stopped yet; true when all of them had stopped already.
bool EveryElementStopped(GstElement* pipeline)
{
    bool stopped = true;
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    for (bool more = true; more;) {
        switch (gst_iterator_next(elements, &item)) {
        case GST_ITERATOR_OK:
            if (auto* element = GST_ELEMENT(g_value_get_object(&item)); !HasStopped(element)) {
                stopped = false;
                gst_element_set_state(element, GST_STATE_NULL);
            }
            g_value_reset(&item);
            break;
        case GST_ITERATOR_RESYNC:
            stopped = false; // the pipeline changed under the round
            gst_iterator_resync(elements);
            break;
        default:
            more = false;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return stopped;
}

// Takes a pipeline down to its stopped state and waits until it is there
// whole: every element stopped, every streaming thread ended. Its streams
// are flushed from their sources first, so that each streaming thread
// leaves the elements downstream of it and none is inside a decoder (nor
// hands it an event) while that decoder goes down with its own threads. An
// element that a stream added while the pipeline went down (the decoder
// found for a stream just opened) may have missed the change: rounds over
// the whole pipeline stop such elements until one finds nothing left.
void StopWholePipeline(GstElement* pipeline)
{
    gst_element_send_event(pipeline, gst_event_new_flush_start());
    gst_element_set_state(pipeline, GST_STATE_NULL);
    constexpr int MaxRounds = 100;
    int round = 0;
    while (!EveryElementStopped(pipeline) && ++round < MaxRounds) {
    }
    if (round == MaxRounds)
        qWarning("media: a video's pipeline did not come to a stop");
}

// Takes a backend apart: its streams stopped whole first (when its pipeline
// was caught), then the player and its video and sound outputs.
void TakeApartBackend(GstElement*& pipeline, std::unique_ptr<QMediaPlayer>& player,
                      std::unique_ptr<QVideoSink>& sink, std::unique_ptr<QAudioOutput>& audio)
{
    if (!pipeline && !player)
        return;
    if (pipeline) {
        StopWholePipeline(pipeline);
        gst_object_unref(std::exchange(pipeline, nullptr));
    }
    player.reset();
    sink.reset();
    audio.reset();
    // A video's frames and its decoders' buffers were taken from the heap
    // of each thread that made them; what they freed goes back to the system
    // once the window is idle, rather than stay with the heap for good.
    sys::ReturnFreeMemoryWhenIdle();
}

} // namespace

namespace {
std::atomic<int> handOversUnderway{0};
} // namespace

// A backend for one file, built and given the file on a kept worker:
// building it loads plugins and probes the sound output, and giving it the
// file reads the file's head, each long enough to hold the window. The
// backend can also lock up for good inside setSource: when a decoder
// announces its stream while setSource is still seeking, the two wait on
// each other's locks; such a backend is given up instead of the window.
struct HandOverJob {
    HandOverJob() { ++handOversUnderway; }
    ~HandOverJob();
    QUrl url;
    std::atomic<bool> handedOver{false}; // the worker is done with it
    std::function<void()> delay; // for tests
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
    GstElement* pipeline = nullptr;
    // No player waits for it any more: its worker stops its streams once
    // the backend has the file.
    std::atomic<bool> givenUp{false};
};

// A backend left over: given up, or left by its player as it was let go.
// It is taken apart on the window's thread, its streams stopped.
HandOverJob::~HandOverJob()
{
    TakeApartBackend(pipeline, player, sink, audio);
    --handOversUnderway;
}

std::function<void()> SetSourceDelayForTesting;

int HandOversUnderway()
{
    return handOversUnderway;
}

void Player::Impl::StartHandOver()
{
    auto job = std::make_shared<HandOverJob>();
    job->url = QUrl::fromLocalFile(QFileInfo(openingPath).absoluteFilePath());
    job->delay = SetSourceDelayForTesting;
    handOver = job;
    ++handOverTries;
    framesSeen = 0;
    lastFrame = QVideoFrame();
    // Built here: its bus is watched from this thread's event loop.
    pipelineCatch = &job->pipeline;
    job->player = std::make_unique<QMediaPlayer>();
    job->audio = std::make_unique<QAudioOutput>();
    job->sink = std::make_unique<QVideoSink>();
    job->player->setAudioOutput(job->audio.get());
    job->player->setVideoOutput(job->sink.get());
    pipelineCatch = nullptr;
    // Its reports are taken from the event loop; those that come before the
    // hand-over ended are asked for again then.
    connect(job->player.get(), &QMediaPlayer::mediaStatusChanged, this, &Impl::OnMediaStatus);
    connect(job->player.get(), &QMediaPlayer::mediaStatusChanged, this, &Impl::OnOpenStatus);
    connect(job->player.get(), &QMediaPlayer::errorOccurred, this, &Impl::OnError);
    connect(job->player.get(), &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        if (mode != Mode::NotReady && d > 0)
            lengthMs = d;
    });
    connect(job->sink.get(), &QVideoSink::videoFrameChanged, this, &Impl::OnFrame);
    // Nothing else touches the backend until its worker is done with it: a
    // close meanwhile waits for it.
    auto handOn = [job, self = QPointer<Impl>(this)]() mutable {
        HandOverJob* const raw = job.get();
        if (raw->delay)
            raw->delay();
        raw->player->setSource(raw->url);
        // Given up meanwhile: its streams stop here, where waiting for them
        // holds no window.
        if (raw->givenUp && raw->pipeline)
            StopWholePipeline(raw->pipeline);
        // What the backend left to be deleted on a worker goes now, as it
        // would as a thread of its own ended; on the window's thread its own
        // loop takes it, after what its callers meant to keep till then.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        raw->handedOver = true;
        // The job goes back to the window's thread: what no player took then
        // is taken apart there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, job = std::move(job)] {
                if (self)
                    self->HandedOver(job);
            },
            Qt::QueuedConnection);
    };
    handOverTimer.start(SetSourceTimeoutMs);
    if (!sys::RunOnWorker(handOn))
        handOn(); // no worker to be had: the window waits for the backend
}

void Player::Impl::HandOverLockedUp()
{
    if (!handOver)
        return;
    qWarning("media backend locked up while opening %s; it is given up",
             qPrintable(handOver->url.toLocalFile()));
    GiveUpHandOver();
    if (!opening)
        return;
    if (handOverTries < 2) {
        StartHandOver(); // once more with a fresh backend
        return;
    }
    opening = false;
    openingPath.clear();
    error = QStringLiteral("Die Datei konnte nicht rechtzeitig geöffnet werden.");
    ReportOpened(OpenResult::Failed);
}

void Player::Impl::GiveUpHandOver()
{
    // Stopping its streams from here could wait on the locks it holds.
    disconnect(handOver->player.get(), nullptr, this, nullptr);
    disconnect(handOver->sink.get(), nullptr, this, nullptr);
    handOver->givenUp = true;
    handOver.reset();
    handOverTimer.stop();
}

void Player::Impl::EndHandOver()
{
    if (!handOver)
        return;
    if (!handOver->handedOver) {
        GiveUpHandOver();
        return;
    }
    // Its end is told to HandedOver still, which finds nothing left to take.
    TakeBackend();
}

void Player::Impl::TakeBackend()
{
    const std::shared_ptr<HandOverJob> job = std::exchange(handOver, nullptr);
    handOverTimer.stop();
    player = std::move(job->player);
    audio = std::move(job->audio);
    sink = std::move(job->sink);
    pipeline = std::exchange(job->pipeline, nullptr);
}

void Player::Impl::HandedOver(const std::shared_ptr<HandOverJob>& job)
{
    // Taken back by a close, or given up: then it is taken apart as it comes back.
    if (job != handOver)
        return;
    TakeBackend();
    ApplyVolume();
    openTimer.start(OpenTimeoutMs);
    if (::stat(QFile::encodeName(openingPath).constData(), &openingFile) != 0)
        openingFile = {};
    readSoFar = OpenProgress();
    checksWithoutProgress = 0;
    sinceProgress.start();
    progressTimer.start();
    // The backend may have decided already.
    if (player->error() != QMediaPlayer::NoError)
        OnOpenError(player->error(), player->errorString());
    OnOpenStatus(player->mediaStatus());
}

void Player::Impl::DestroyBackend()
{
    if (!player)
        return;
    disconnect(player.get(), nullptr, this, nullptr);
    disconnect(sink.get(), nullptr, this, nullptr);
    // Its streams come to a stop, whole, before it is taken apart: a decoder
    // whose stream (or whose own threads) still work as it is destroyed can
    // crash, and the backend, as it is destroyed, first swaps its video
    // output on the running streams. They are stopped as they are, not with
    // the player's stop, which seeks back to the start and restarts the
    // streams first.
    TakeApartBackend(pipeline, player, sink, audio);
}

OpenResult Player::Impl::HandOver(const QString& path)
{
    if (!PlaybackAvailable()) {
        error = QStringLiteral("Auf diesem Computer können keine Klänge und Videos abgespielt werden.");
        return OpenResult::Failed;
    }
    DestroyBackend();
    opening = true;
    openingPath = path;
    openOutcome = OpenWaiting;
    ++openSerial;
    handOverTries = 0;
    StartHandOver();
    return OpenResult::Ok;
}

} // namespace media
