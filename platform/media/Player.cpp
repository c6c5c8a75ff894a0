#include "platform/media/Player.h"
#include "platform/media/FrameScaler.h"

#include <QAudio>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPluginLoader>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <gst/gst.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace media {

QStringList VideoFileTypes()
{
    return {QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("wmv"),
            QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov")};
}

namespace {

constexpr int OpenTimeoutMs = 15000;
// An open whose backend has stopped getting on with the file (it reads no
// further into it) for this long is given up before its timeout; one that
// goes on reading, however slowly, has the whole timeout.
constexpr int OpenStallMs = 4000;
// How often the backend's reading of a file being opened is looked at.
constexpr int OpenProgressCheckMs = 200;
constexpr int SeekFrameTimeoutMs = 1000;
// How long a backend just primed may take to show the frame it stands at.
constexpr int UnseekedFrameMs = 250;
// How long handing a file to the backend may take before it counts as locked up.
constexpr int SetSourceTimeoutMs = 5000;
constexpr double DefaultFrameRate = 25.0;

int programVolume = 1000;

std::atomic<int> seeksWaiting{0};

// Counts a seek waiting for its frame while it lives.
struct SeekWaiting {
    SeekWaiting() { ++seeksWaiting; }
    ~SeekWaiting() { --seeksWaiting; }
    SeekWaiting(const SeekWaiting&) = delete;
    SeekWaiting& operator=(const SeekWaiting&) = delete;
};

// Loudness scale 0..1000 to a linear amplitude factor.
double Amplitude(int volume)
{
    return QAudio::convertVolume(std::clamp(volume, 0, 1000) / 1000.0, QAudio::LogarithmicVolumeScale,
                                 QAudio::LinearVolumeScale);
}

} // namespace

std::function<bool()> HoldSeekFramesForTesting;
int OpenStallMsForTesting = 0;
bool UndecidedBackendForTesting = false;

namespace {

// How far into a file this process has read it: the position of each of
// its descriptors open on that file (the backend's reads move them), in
// the order of the descriptors.
std::vector<off_t> ReadPositions(const struct stat& file)
{
    std::vector<off_t> positions;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return positions;
    const int own = ::dirfd(fds);
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat held {};
        if (end == entry->d_name || *end || fd == own || ::fstat(int(fd), &held) != 0 ||
            held.st_dev != file.st_dev || held.st_ino != file.st_ino)
            continue;
        positions.push_back(::lseek(int(fd), 0, SEEK_CUR));
    }
    ::closedir(fds);
    return positions;
}

// A frame a seek waits for is seen, unless a test holds it back.
bool SeekSeesFrames()
{
    return !HoldSeekFramesForTesting || !HoldSeekFramesForTesting();
}

} // namespace

namespace {

// Qt ends the program while it builds a player when it cannot load the media
// backend it is told to use (a runtime carried without Qt's media plugin, or
// with one whose libraries are missing): true when a plugin of that backend
// (any backend when none is named) is found where Qt looks for it and loads.
bool BackendLoads(const QString& backend)
{
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QFileInfoList files = QDir(folder + QStringLiteral("/multimedia")).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            QPluginLoader plugin(file.absoluteFilePath());
            const QJsonObject meta = plugin.metaData();
            if (meta.value(QLatin1String("IID")).toString() !=
                QLatin1String("org.qt-project.Qt.QPlatformMediaPlugin"))
                continue;
            const QJsonArray keys =
                meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
            const bool named =
                backend.isEmpty() || std::any_of(keys.begin(), keys.end(), [&](const QJsonValue& key) {
                    return key.toString().compare(backend, Qt::CaseInsensitive) == 0;
                });
            if (named && plugin.load())
                return true;
        }
    }
    return false;
}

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
    if (pipeline) {
        StopWholePipeline(pipeline);
        gst_object_unref(std::exchange(pipeline, nullptr));
    }
    player.reset();
    sink.reset();
    audio.reset();
}

} // namespace

namespace {

// Qt's media backend, and GStreamer's elements of the pipeline that its
// GStreamer backend builds, must be there: Qt ends the program while it
// builds a player without either (a program whose runtime came without its
// plugins). Then no player is built: every file fails to open, and the
// program goes on without sound and video.
bool CheckPlayback()
{
    const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND");
    if (!BackendLoads(backend)) {
        qWarning("media: Qt's media backend %s does not load; sound and video stay off",
                 qPrintable(backend));
        return false;
    }
    if (backend != QLatin1String("gstreamer"))
        return true;
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        qWarning("media: GStreamer cannot start; sound and video stay off");
        return false;
    }
    WatchPipelinesBuilt();
    for (const char* name : {"uridecodebin", "decodebin", "input-selector", "queue", "identity", "fakesink",
                             "audioconvert", "audioresample", "volume", "videoconvert", "videoscale"}) {
        GstElementFactory* factory = gst_element_factory_find(name);
        if (!factory) {
            qWarning("media: GStreamer has no element %s; sound and video stay off", name);
            return false;
        }
        gst_object_unref(factory);
    }
    return true;
}

// The answer of the check, once a worker has found it.
struct PlaybackCheck {
    std::once_flag started;
    std::promise<bool> promise;
    std::shared_future<bool> answer = promise.get_future().share();
    std::atomic<bool> known{false};
};

PlaybackCheck& Check()
{
    static PlaybackCheck* check = new PlaybackCheck; // the worker may outlive the program's statics
    return *check;
}

} // namespace

bool PlaybackKnown()
{
    return Check().known;
}

bool PlaybackAvailable()
{
    CheckPlaybackAhead();
    return Check().answer.get();
}

namespace {

// The frame as an RGB32 picture of `size` (empty: its own).
QImage FrameImage(const QVideoFrame& frame, QSize size = QSize())
{
    if (!frame.isValid())
        return QImage();
    if (size.isEmpty())
        size = frame.size();
    // Made as the frames handed on at a size are, so that a still looks the
    // same as the frame played.
    QImage image = ScaledFrame(frame, size);
    if (image.isNull()) {
        image = frame.toImage();
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        return image;
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Whether the backend's error text says that what it needs is in use: the
// media layer reports a busy resource (a sound device another program holds,
// a file locked by another) only in words, in English or in German.
bool TellsOfBusy(const QString& text)
{
    for (const char* words : {"busy", "in use", "being used", "belegt", "bereits verwendet",
                              "von einer anderen Anwendung verwendet"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

struct HandOverJob;

class Player::Impl : public QObject {
public:
    Impl();
    ~Impl() override;

    // Everything below is reached through Player.
    OpenResult Open(const QString& path);
    OpenResult BeginOpen(const QString& path);
    // Hands a file over to a new backend, which opens it.
    OpenResult HandOver(const QString& path);
    // The answer of the playback check is there: opens that waited for it go on.
    static void PlaybackChecked();
    void HandOverWaiting();
    // Ends a hand-over under way without waiting: a backend that has its
    // file is taken back, so that it can be taken apart; one still taking it
    // is given up.
    void EndHandOver();
    void Close();
    bool Play(int64_t fromMs, int64_t toMs);
    void Pause();
    void Resume();
    void Stop();
    void SeekMs(int64_t ms);
    void BeginSeekMs(int64_t ms, std::function<void()> shown);
    // Moves the backend to a frame's time (another millisecond of it when it
    // believes it is there already).
    void SeekTo(int64_t ms, int64_t target);
    // Gives up a seek begun without waiting; ends it, running its handler.
    void DropSeekWait();
    void FinishSeekWait();
    void QueueFinishSeekWait();
    int64_t PositionMs() const;
    void ApplyVolume();
    int32_t ToUnits(int64_t ms) const;
    int64_t FromUnits(int32_t units) const;
    double Fps() const { return frameRate > 0 ? frameRate : DefaultFrameRate; }
    // The number of the frame that starts at (or covers) a time.
    int64_t FrameAt(int64_t us) const { return int64_t(std::floor(double(us) * Fps() / 1e6 + 0.5)); }
    void StartPlayAt(int64_t ms)
    {
        playFromMs = ms;
        shownMs = -1;
        framesAtPlay = framesSeen;
        playClock.start();
    }

    // A fresh backend for every file, so nothing of an earlier (failed)
    // file can reach the next one.
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
    GstElement* pipeline = nullptr; // the backend's pipeline, when it was caught
    QTimer statusTimer;
    QTimer toTimer; // fires when the "to" position is due
    QTimer openTimer; // ends an open the backend does not decide on
    // Looks whether the backend gets on with the file being opened, and
    // gives the open up once it has not for OpenStallMs.
    QTimer progressTimer;
    struct stat openingFile {};
    std::vector<off_t> readSoFar; // the read positions seen last
    QElapsedTimer sinceProgress;
    int checksWithoutProgress = 0;
    void CheckOpenProgress();
    std::vector<off_t> OpenProgress() const;
    // A seek begun without waiting: what runs once its frame is shown, the
    // watch on the frames, and the second it may take at most.
    std::function<void()> seekShown;
    QMetaObject::Connection seekWatch;
    QTimer seekTimer;
    int seekSerial = 0; // tells a queued end of an earlier seek from this one's
    bool seekCounted = false; // a seek begun without waiting is counted among those waiting

    // A file being opened: what the backend said so far.
    enum OpenOutcome { OpenWaiting, OpenLoaded, OpenInvalid, OpenError };
    bool opening = false;
    QString openingPath;
    OpenOutcome openOutcome = OpenWaiting;
    int openSerial = 0; // tells a decision about an earlier open from this one's
    OpenResult openResult = OpenResult::Ok;
    QEventLoop* openWait = nullptr; // the wait of Open, ended by the decision
    bool waitingForPlayback = false; // the open waits for the playback check
    // A backend being given its file on a thread of its own.
    std::shared_ptr<HandOverJob> handOver;
    QTimer handOverTimer; // a hand-over that takes longer counts as locked up
    int handOverTries = 0;

    Mode mode = Mode::NotReady;
    TimeFormat format = TimeFormat::Milliseconds;
    QString fileName;
    QString error;
    int64_t lengthMs = 0;
    int64_t heldMs = 0; // position while not playing
    int64_t toMs = -1;  // end of the running play, -1 = end of file
    bool hasVideo = false;
    double frameRate = 0;
    QSize videoSize;
    QVideoFrame lastFrame;
    int64_t framesSeen = 0; // frames delivered so far
    bool frameQueued = false; // the frame handler is due with the newest frame
    int64_t framesAtPlay = 0;  // frames delivered before the running play started
    int64_t playFromMs = -1; // where the running play started
    int64_t shownMs = -1;    // start of the last frame of the running play
    QElapsedTimer playClock;  // how long the backend has played since playFromMs
    bool lateEndSeen = false; // the running play went on after an end of an earlier one
    bool statusOnFrames = false;
    int volume = 1000;

    std::function<void()> statusHandler;
    std::function<void()> doneHandler;
    std::function<void(OpenResult)> openedHandler;
    std::function<void(const QImage&)> frameHandler;
    QSize frameSize; // the size frames are handed on at; empty: their own
    std::unique_ptr<FrameScaler> scaler;
    int scaleSerial = 0; // tells a frame scaled for an earlier file from this one's

    static std::vector<Impl*>& All()
    {
        static std::vector<Impl*> all;
        return all;
    }

private:
    void OnStatusTick();
    void OnMediaStatus(QMediaPlayer::MediaStatus status);
    void OnError(QMediaPlayer::Error e, const QString& text);
    void OnFrame(const QVideoFrame& frame);
    // Hands a frame on: scaled on the worker when a size is set, else whole
    // from the event loop.
    void HandFrameOn(const QVideoFrame& frame);
    void FrameScaled(QImage image, int serial, int64_t number);
    void OnOpenStatus(QMediaPlayer::MediaStatus status);
    void OnOpenError(QMediaPlayer::Error e, const QString& text);
    void QueueFinishOpen();
    void FinishOpen();
    // The open's answer to whoever waits for it and to the handler.
    void ReportOpened(OpenResult result);
    void ArmToTimer();
    bool ToReached();
    // Ends playing at `ms`; `done` when it got there by itself.
    void Halt(Mode newMode, int64_t ms, bool done);
    void FireStatus();
    void FireDone();
    // Brings the backend from its stopped state into a paused, seekable one;
    // true when it had to, and a new first frame is on its way.
    bool Prime();
    // Lets events run until `count` frames of the open file have arrived,
    // a second at most.
    void WaitForFrames(int64_t count);
    // Lets the backend play from `ms`, whatever state it was left in.
    void RunFrom(int64_t ms);
    // Starts building a backend for the file being opened and giving it the
    // file, off the window's thread.
    void StartHandOver();
    void HandedOver(const std::shared_ptr<HandOverJob>& job);
    void HandOverLockedUp();
    // Leaves a backend still taking its file to its thread, which stops it
    // once it has the file; it is taken apart then.
    void GiveUpHandOver();
    // The backend back from its thread becomes this player's.
    void TakeBackend();
    void DestroyBackend();
};

Player::Impl::Impl()
{
    statusTimer.setInterval(100);
    statusTimer.setTimerType(Qt::PreciseTimer);
    toTimer.setSingleShot(true);
    toTimer.setTimerType(Qt::PreciseTimer);
    connect(&statusTimer, &QTimer::timeout, this, &Impl::OnStatusTick);
    progressTimer.setInterval(OpenProgressCheckMs);
    connect(&progressTimer, &QTimer::timeout, this, [this] { CheckOpenProgress(); });
    openTimer.setSingleShot(true);
    connect(&openTimer, &QTimer::timeout, this, [this] {
        if (opening)
            FinishOpen(); // still waiting: the backend took too long
    });
    seekTimer.setSingleShot(true);
    connect(&seekTimer, &QTimer::timeout, this, [this] { FinishSeekWait(); });
    handOverTimer.setSingleShot(true);
    connect(&handOverTimer, &QTimer::timeout, this, [this] { HandOverLockedUp(); });
    connect(&toTimer, &QTimer::timeout, this, [this] {
        if (mode == Mode::Playing && !ToReached())
            ArmToTimer();
    });
    All().push_back(this);
}

void CheckPlaybackAhead()
{
    PlaybackCheck& check = Check();
    std::call_once(check.started, [&check] {
        std::thread([&check] {
            check.promise.set_value(CheckPlayback());
            check.known = true;
            // Opens that waited for the answer go on from the event loop.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { Player::Impl::PlaybackChecked(); }, Qt::QueuedConnection);
        }).detach();
    });
}

namespace {
std::atomic<int> handOversUnderway{0};
} // namespace

// A backend for one file, built and given the file on a thread of its own:
// building it loads plugins and probes the sound output, and giving it the
// file reads the file's head, each long enough to hold the window. The
// backend can also lock up for good inside setSource: when a decoder
// announces its stream while setSource is still seeking, the two wait on
// each other's locks; such a backend is given up instead of the window.
struct HandOverJob {
    HandOverJob() { ++handOversUnderway; }
    ~HandOverJob();
    QUrl url;
    QPointer<QThread> thread;
    std::function<void()> delay; // for tests
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
    GstElement* pipeline = nullptr;
    // No player waits for it any more: its thread stops its streams once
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

int SeeksWaiting()
{
    return seeksWaiting;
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
    // Nothing else touches the backend until its thread has ended: a close
    // meanwhile waits for it.
    QThread* const thread = QThread::create([raw = job.get()] {
        if (raw->delay)
            raw->delay();
        raw->player->setSource(raw->url);
        // Given up meanwhile: its streams stop here, where waiting for them
        // holds no window.
        if (raw->givenUp && raw->pipeline)
            StopWholePipeline(raw->pipeline);
    });
    job->thread = thread;
    connect(thread, &QThread::finished, this, [this, job] { HandedOver(job); });
    // The thread keeps the backend until it has ended; what no player took
    // then is taken apart on the window's thread, with the thread.
    connect(thread, &QThread::finished, thread, [thread, job]() mutable {
        job.reset();
        thread->deleteLater();
    });
    thread->start();
    handOverTimer.start(SetSourceTimeoutMs);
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
    if (!handOver->thread || !handOver->thread->isFinished()) {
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
    // Taken back by a close, or given up: then it is taken apart with its thread.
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

Player::Impl::~Impl()
{
    DropSeekWait();
    scaler.reset();
    std::erase(All(), this);
    statusHandler = nullptr;
    doneHandler = nullptr;
    frameHandler = nullptr;
    DestroyBackend();
}

void Player::Impl::ApplyVolume()
{
    if (audio)
        audio->setVolume(float(Amplitude(volume) * Amplitude(programVolume)));
}

OpenResult Player::Impl::BeginOpen(const QString& path)
{
    Close();
    error.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        error = QStringLiteral("Die Datei wurde nicht gefunden.");
        return OpenResult::FileMissing;
    }
    if (!PlaybackKnown()) {
        // The file is handed over once it is known whether anything plays.
        CheckPlaybackAhead();
        opening = true;
        openingPath = path;
        openOutcome = OpenWaiting;
        ++openSerial;
        waitingForPlayback = true;
        return OpenResult::Ok;
    }
    return HandOver(path);
}

void Player::Impl::PlaybackChecked()
{
    for (Impl* p : std::vector<Impl*>(All()))
        if (std::exchange(p->waitingForPlayback, false) && p->opening)
            p->HandOverWaiting();
}

void Player::Impl::HandOverWaiting()
{
    const QString path = std::exchange(openingPath, QString());
    opening = false;
    const OpenResult started = HandOver(path);
    if (started == OpenResult::Ok)
        return;
    ReportOpened(started);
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

// The backend's reports while a file opens; the decision is taken from the
// event loop, never inside the backend's own signal, as it may end the backend.
void Player::Impl::OnOpenStatus(QMediaPlayer::MediaStatus s)
{
    // Reports that come while the file is still handed over are asked for
    // again once it is.
    if (!opening || handOver || UndecidedBackendForTesting)
        return;
    // A file the backend calls invalid is no media file, whatever error came first.
    if (s == QMediaPlayer::InvalidMedia && openOutcome == OpenError) {
        openOutcome = OpenInvalid;
        return;
    }
    if (openOutcome != OpenWaiting)
        return;
    if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia)
        openOutcome = OpenLoaded;
    else if (s == QMediaPlayer::InvalidMedia)
        openOutcome = OpenInvalid;
    else
        return;
    QueueFinishOpen();
}

void Player::Impl::OnOpenError(QMediaPlayer::Error e, const QString& text)
{
    if (!opening || handOver || UndecidedBackendForTesting)
        return;
    error = text;
    if (openOutcome != OpenWaiting)
        return;
    openOutcome = e == QMediaPlayer::FormatError ? OpenInvalid : OpenError;
    QueueFinishOpen();
}

void Player::Impl::QueueFinishOpen()
{
    QMetaObject::invokeMethod(
        this, [this, serial = openSerial] {
            if (opening && serial == openSerial)
                FinishOpen();
        },
        Qt::QueuedConnection);
}

std::vector<off_t> Player::Impl::OpenProgress() const
{
    // Reading on, or a frame come, is getting on with the file.
    std::vector<off_t> progress = openingFile.st_ino ? ReadPositions(openingFile) : std::vector<off_t>();
    progress.push_back(off_t(framesSeen));
    return progress;
}

void Player::Impl::CheckOpenProgress()
{
    if (!opening || handOver) {
        progressTimer.stop();
        return;
    }
    std::vector<off_t> now = OpenProgress();
    if (now != readSoFar) {
        readSoFar = std::move(now);
        checksWithoutProgress = 0;
        sinceProgress.start();
        return;
    }
    // Counted in checks as well: a machine too busy to look in time is too
    // busy for the backend to get on.
    const int stallMs = OpenStallMsForTesting > 0 ? OpenStallMsForTesting : OpenStallMs;
    if (++checksWithoutProgress * OpenProgressCheckMs < stallMs || sinceProgress.elapsed() < stallMs)
        return;
    qWarning("media backend got no further with %s; it is given up", qPrintable(openingPath));
    FinishOpen();
}

void Player::Impl::FinishOpen()
{
    opening = false;
    openTimer.stop();
    progressTimer.stop();
    OpenResult result = OpenResult::Ok;
    if (openOutcome != OpenLoaded) {
        const bool formatError = player->error() == QMediaPlayer::FormatError;
        DestroyBackend();
        if (openOutcome == OpenWaiting) {
            error = QStringLiteral("Die Datei konnte nicht rechtzeitig geöffnet werden.");
            result = OpenResult::Failed;
        } else {
            if (error.isEmpty())
                error = QStringLiteral("Die Datei ist keine abspielbare Medien-Datei.");
            result = openOutcome == OpenInvalid || formatError ? OpenResult::Unsupported
                     : TellsOfBusy(error)                      ? OpenResult::Busy
                                                               : OpenResult::Failed;
        }
    } else {
        fileName = openingPath;
        lengthMs = std::max<qint64>(0, player->duration());
        hasVideo = player->hasVideo();
        const QMediaMetaData meta = player->metaData();
        frameRate = hasVideo ? meta.value(QMediaMetaData::VideoFrameRate).toDouble() : 0.0;
        if (!(frameRate > 0 && frameRate < 1000))
            frameRate = 0;
        videoSize = meta.value(QMediaMetaData::Resolution).toSize();
        if (hasVideo && videoSize.isEmpty())
            videoSize = sink->videoSize();
        if (hasVideo && videoSize.isEmpty() && lastFrame.isValid())
            videoSize = lastFrame.size();
        if (videoSize.isEmpty())
            videoSize = QSize();
        heldMs = 0;
        toMs = -1;
        mode = Mode::Stopped;
    }
    openingPath.clear();
    ReportOpened(result);
}

void Player::Impl::ReportOpened(OpenResult result)
{
    openResult = result;
    if (openWait)
        openWait->quit();
    if (openedHandler) {
        auto h = openedHandler; // the handler may replace itself
        h(result);
    }
}

OpenResult Player::Impl::Open(const QString& path)
{
    const OpenResult started = BeginOpen(path);
    if (started != OpenResult::Ok)
        return started;
    // Wait until the backend knows the file, or gave up on it.
    if (opening) {
        QEventLoop loop;
        openWait = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        openWait = nullptr;
    }
    if (openResult != OpenResult::Ok || mode == Mode::NotReady)
        return openResult == OpenResult::Ok ? OpenResult::Failed : openResult;
    if (hasVideo) {
        // The backend shows the first frame twice while it opens a video:
        // once it has loaded the file, and again once it went back to its
        // start. The second waits on this thread, and a frame that waits
        // for long makes the backend give the stream up for good (the video
        // would never play): it must arrive before the caller goes on. A
        // stream that did not tell its size tells it by its frame, which
        // priming the backend brings anew.
        int64_t frames = 2;
        if (videoSize.isEmpty() && Prime())
            frames = std::max<int64_t>(frames, framesSeen + 1);
        WaitForFrames(frames);
        if (videoSize.isEmpty() && lastFrame.isValid())
            videoSize = lastFrame.size();
    }
    return OpenResult::Ok;
}

void Player::Impl::WaitForFrames(int64_t count)
{
    if (framesSeen >= count || !sink)
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto c = connect(sink.get(), &QVideoSink::videoFrameChanged, &loop, [&] {
        if (framesSeen >= count)
            loop.quit();
    });
    timeout.start(SeekFrameTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(c);
}

void Player::Impl::Close()
{
    const bool wasPlaying = mode == Mode::Playing;
    // An open under way is given up: its decision never comes.
    DropSeekWait();
    opening = false;
    waitingForPlayback = false;
    ++openSerial;
    openTimer.stop();
    progressTimer.stop();
    openingPath.clear();
    if (openWait)
        openWait->quit();
    statusTimer.stop();
    toTimer.stop();
    ++scaleSerial;
    EndHandOver();
    DestroyBackend();
    mode = Mode::NotReady;
    fileName.clear();
    lengthMs = heldMs = 0;
    toMs = -1;
    hasVideo = false;
    frameRate = 0;
    videoSize = QSize();
    lastFrame = QVideoFrame();
    if (wasPlaying)
        FireStatus();
}

bool Player::Impl::Prime()
{
    if (player->playbackState() != QMediaPlayer::StoppedState)
        return false;
    player->pause();
    return true;
}

void Player::Impl::RunFrom(int64_t ms)
{
    // A backend stopped at the end of the file would start again at 0.
    Prime();
    player->setPosition(ms);
    player->play();
}

bool Player::Impl::Play(int64_t fromMs, int64_t to)
{
    if (mode == Mode::NotReady)
        return false;
    DropSeekWait();
    if (fromMs < 0)
        fromMs = PositionMs();
    if (fromMs >= lengthMs)
        fromMs = 0;
    if (to >= 0 && to < fromMs)
        return false;
    toMs = (to < 0 || to >= lengthMs) ? -1 : to;
    lateEndSeen = false;
    Prime();
    player->setPosition(fromMs);
    heldMs = fromMs;
    StartPlayAt(fromMs);
    if (toMs == fromMs) {
        // Nothing to play: stays where it is, as a finished play.
        Halt(Mode::Stopped, fromMs, true);
        return true;
    }
    player->play();
    mode = Mode::Playing;
    statusTimer.start();
    ArmToTimer();
    return true;
}

void Player::Impl::Pause()
{
    if (mode == Mode::Playing)
        Halt(Mode::Paused, player->position(), false);
}

void Player::Impl::Resume()
{
    if (mode != Mode::Paused)
        return;
    // The backend may have been stopped meanwhile by an end that an earlier
    // play left behind.
    if (player->playbackState() == QMediaPlayer::StoppedState)
        RunFrom(heldMs);
    else
        player->play();
    StartPlayAt(heldMs);
    mode = Mode::Playing;
    statusTimer.start();
    ArmToTimer();
}

void Player::Impl::Stop()
{
    if (mode == Mode::Playing)
        Halt(Mode::Stopped, player->position(), false);
    else if (mode == Mode::Paused)
        mode = Mode::Stopped;
}

void Player::Impl::SeekMs(int64_t ms)
{
    if (mode == Mode::NotReady)
        return;
    DropSeekWait();
    ms = std::clamp<int64_t>(ms, 0, lengthMs);
    if (mode == Mode::Playing) {
        player->setPosition(ms);
        StartPlayAt(ms);
        ArmToTimer();
        return;
    }
    // Priming starts the stream anew: its first frame must reach us before
    // this returns, as the backend gives a stream up whose frame waits on a
    // busy program for long.
    const bool primed = Prime();
    heldMs = ms;
    if (!hasVideo) {
        player->setPosition(ms);
        return;
    }
    // Wait for the frame at the new place, so a still taken now shows it:
    // the frame of that very number, not a neighbour. A frame already shown
    // needs no seek.
    const int64_t target = FrameAt(ms * 1000);
    const int64_t framesBefore = framesSeen;
    auto atTarget = [&] {
        return lastFrame.isValid() && lastFrame.startTime() >= 0 && FrameAt(lastFrame.startTime()) == target &&
               (!primed || framesSeen > framesBefore) && SeekSeesFrames();
    };
    if (atTarget())
        return;
    const SeekWaiting waiting;
    SeekTo(ms, target);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto c = connect(sink.get(), &QVideoSink::videoFrameChanged, &loop, [&] {
        if (atTarget())
            loop.quit();
    });
    timeout.start(SeekFrameTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(c);
}

void Player::Impl::DropSeekWait()
{
    if (std::exchange(seekCounted, false))
        --seeksWaiting;
    ++seekSerial;
    seekShown = nullptr;
    seekTimer.stop();
    disconnect(seekWatch);
    seekWatch = {};
}

void Player::Impl::FinishSeekWait()
{
    const std::function<void()> shown = std::exchange(seekShown, nullptr);
    DropSeekWait();
    if (shown)
        shown();
}

void Player::Impl::QueueFinishSeekWait()
{
    // Handlers run from the event loop, never inside a backend signal.
    QMetaObject::invokeMethod(
        this,
        [this, serial = seekSerial] {
            if (serial == seekSerial)
                FinishSeekWait();
        },
        Qt::QueuedConnection);
}

void Player::Impl::BeginSeekMs(int64_t ms, std::function<void()> shown)
{
    DropSeekWait();
    if (mode == Mode::NotReady || mode == Mode::Playing || !hasVideo) {
        SeekMs(ms);
        seekShown = std::move(shown);
        QueueFinishSeekWait();
        return;
    }
    seekCounted = true;
    ++seeksWaiting;
    // As SeekMs, with the wait for the frame left to the event loop.
    ms = std::clamp<int64_t>(ms, 0, lengthMs);
    const bool primed = Prime();
    heldMs = ms;
    const int64_t target = FrameAt(ms * 1000);
    const int64_t framesBefore = framesSeen;
    const auto atTarget = [this, target, framesBefore, primed] {
        return lastFrame.isValid() && lastFrame.startTime() >= 0 &&
               FrameAt(lastFrame.startTime()) == target && (!primed || framesSeen > framesBefore) &&
               SeekSeesFrames();
    };
    seekShown = std::move(shown);
    if (atTarget()) {
        QueueFinishSeekWait();
        return;
    }
    seekWatch = connect(sink.get(), &QVideoSink::videoFrameChanged, this, [this, atTarget] {
        if (atTarget())
            QueueFinishSeekWait();
    });
    seekTimer.start(SeekFrameTimeoutMs);
    // A seek holds this thread until the backend has its frame. A backend
    // just primed where it stands shows that frame anew by itself: when it
    // is the one asked for, it is awaited without a seek.
    const int64_t standsAt = lastFrame.isValid() ? lastFrame.startTime() : player->position() * 1000;
    if (primed && standsAt >= 0 && FrameAt(standsAt) == target) {
        QTimer::singleShot(UnseekedFrameMs, this, [this, ms, target, serial = seekSerial] {
            if (serial == seekSerial)
                SeekTo(ms, target);
        });
        return;
    }
    SeekTo(ms, target);
}

void Player::Impl::SeekTo(int64_t ms, int64_t target)
{
    // The backend takes a seek to the position it believes it is at as done,
    // even when the frame shown is a later one: then seek to another
    // millisecond of the same frame.
    int64_t to = ms;
    if (player->position() == to && FrameAt((to + 1) * 1000) == target)
        ++to;
    player->setPosition(to);
}

int64_t Player::Impl::PositionMs() const
{
    if (mode == Mode::NotReady)
        return 0;
    if (mode != Mode::Playing)
        return heldMs;
    int64_t p = std::clamp<int64_t>(player->position(), 0, lengthMs);
    if (toMs >= 0)
        p = std::min(p, toMs);
    return p;
}

int32_t Player::Impl::ToUnits(int64_t ms) const
{
    if (format == TimeFormat::Frames && hasVideo)
        return int32_t(std::floor(double(ms) * Fps() / 1000.0 + 1e-6));
    return int32_t(std::clamp<int64_t>(ms, 0, INT32_MAX));
}

int64_t Player::Impl::FromUnits(int32_t units) const
{
    if (units < 0)
        return -1;
    // The first whole millisecond inside the frame, so that a seek there
    // lands on the frame itself, never on the one before.
    if (format == TimeFormat::Frames && hasVideo)
        return int64_t(std::ceil(double(units) * 1000.0 / Fps() - 1e-6));
    return units;
}

void Player::Impl::ArmToTimer()
{
    toTimer.stop();
    if (toMs < 0 || mode != Mode::Playing)
        return;
    const int64_t remaining = toMs - std::max<qint64>(0, player->position());
    toTimer.start(int(std::clamp<int64_t>(remaining, 1, 60000)));
}

bool Player::Impl::ToReached()
{
    if (toMs < 0 || player->position() < toMs)
        return false;
    Halt(Mode::Stopped, toMs, true);
    return true;
}

void Player::Impl::Halt(Mode newMode, int64_t ms, bool done)
{
    statusTimer.stop();
    toTimer.stop();
    if (player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
    heldMs = std::clamp<int64_t>(ms, 0, lengthMs);
    if (player->position() != heldMs && player->playbackState() != QMediaPlayer::StoppedState)
        player->setPosition(heldMs);
    mode = newMode;
    FireStatus();
    if (done)
        FireDone();
}

void Player::Impl::OnStatusTick()
{
    if (mode != Mode::Playing || ToReached())
        return;
    FireStatus();
}

void Player::Impl::OnMediaStatus(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia || mode != Mode::Playing)
        return;
    // The backend's reports arrive late: the end of an earlier play that got
    // to the end of the file just as it was stopped can come after this play
    // started, and the backend stops this play for it. The end of this play
    // cannot come before its time has passed: an earlier one goes on playing
    // from where it was. Once per play only, for a file whose length was
    // told too long.
    const int64_t frameMs = int64_t(1000.0 / Fps());
    if (!lateEndSeen && playClock.elapsed() < lengthMs - playFromMs - frameMs) {
        lateEndSeen = true;
        const int64_t at = std::max(playFromMs, shownMs);
        RunFrom(at);
        StartPlayAt(at);
        ArmToTimer();
        return;
    }
    Halt(Mode::Stopped, lengthMs, true);
}

void Player::Impl::OnError(QMediaPlayer::Error e, const QString& text)
{
    if (opening) {
        OnOpenError(e, text);
        return;
    }
    error = text;
    if (mode == Mode::Playing)
        Halt(Mode::Stopped, player->position(), false);
}

void Player::Impl::OnFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    lastFrame = frame;
    ++framesSeen;
    if (videoSize.isEmpty())
        videoSize = frame.size();
    if (mode == Mode::Playing && frame.startTime() >= 0 &&
        frame.startTime() / 1000 + int64_t(500.0 / Fps()) >= playFromMs) {
        shownMs = frame.startTime() / 1000;
        if (statusOnFrames)
            FireStatus();
    }
    if (frameHandler)
        HandFrameOn(frame);
}

void Player::Impl::HandFrameOn(const QVideoFrame& frame)
{
    if (!frameSize.isEmpty()) {
        if (!scaler)
            scaler = std::make_unique<FrameScaler>();
        scaler->Scale(frame, frameSize, [this, serial = scaleSerial, number = framesSeen](const QImage& image) {
            QMetaObject::invokeMethod(
                this, [this, image, serial, number] { FrameScaled(image, serial, number); }, Qt::QueuedConnection);
        });
        return;
    }
    // The backend waits inside this call until it returns, and gives the
    // stream up for good when that takes long: the picture is made and
    // handed on from the event loop, the newest frame only.
    if (!frameQueued) {
        frameQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                frameQueued = false;
                // A frame left from before the running play is no frame of it.
                if (!frameHandler || (mode == Mode::Playing && framesSeen <= framesAtPlay))
                    return;
                const QImage image = FrameImage(lastFrame);
                if (!image.isNull()) {
                    auto h = frameHandler; // the handler may replace itself
                    h(image);
                }
            },
            Qt::QueuedConnection);
    }
}

void Player::Impl::FrameScaled(QImage image, int serial, int64_t number)
{
    // A frame of an earlier file, or left from before the running play, is
    // no frame of it.
    if (!frameHandler || serial != scaleSerial || (mode == Mode::Playing && number <= framesAtPlay))
        return;
    // A frame of a kind the worker does not know is handed on whole.
    if (image.isNull())
        image = FrameImage(lastFrame);
    if (!image.isNull()) {
        auto h = frameHandler; // the handler may replace itself
        h(image);
    }
}

void Player::Impl::FireStatus()
{
    // Handlers run from the event loop, never inside a backend signal, so
    // they may stop, close, reopen or delete the player.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (statusHandler) {
                auto h = statusHandler; // the handler may replace itself
                h();
            }
        },
        Qt::QueuedConnection);
}

void Player::Impl::FireDone()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (doneHandler) {
                auto h = doneHandler;
                h();
            }
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- Player

Player::Player() : d(std::make_unique<Impl>()) {}

Player::~Player()
{
    // A backend still being given its file is taken apart once it is back.
    d->EndHandOver();
}

OpenResult Player::Open(const QString& path)
{
    return d->Open(path);
}
OpenResult Player::BeginOpen(const QString& path)
{
    return d->BeginOpen(path);
}
bool Player::Opening() const
{
    return d->opening;
}
void Player::SetOpenedHandler(std::function<void(OpenResult)> handler)
{
    d->openedHandler = std::move(handler);
}
void Player::Close()
{
    d->Close();
}
bool Player::IsOpen() const
{
    return d->mode != Mode::NotReady;
}
QString Player::FileName() const
{
    return d->fileName;
}
QString Player::ErrorText() const
{
    return d->error;
}

bool Player::Play(int32_t from, int32_t to)
{
    return d->Play(d->FromUnits(from), d->FromUnits(to));
}
void Player::Pause()
{
    d->Pause();
}
void Player::Resume()
{
    d->Resume();
}
void Player::Stop()
{
    d->Stop();
}
void Player::Seek(int32_t position)
{
    d->SeekMs(std::max<int64_t>(0, d->FromUnits(position)));
}
void Player::BeginSeek(int32_t position, std::function<void()> shown)
{
    d->BeginSeekMs(std::max<int64_t>(0, d->FromUnits(position)), std::move(shown));
}

Mode Player::GetMode() const
{
    return d->mode;
}
void Player::SetTimeFormat(TimeFormat format)
{
    d->format = format;
}
TimeFormat Player::GetTimeFormat() const
{
    return d->format;
}
int32_t Player::Length() const
{
    return d->ToUnits(d->lengthMs);
}
int32_t Player::Position() const
{
    return d->ToUnits(d->PositionMs());
}
int32_t Player::LengthMs() const
{
    return int32_t(std::min<int64_t>(d->lengthMs, INT32_MAX));
}
int32_t Player::PositionMs() const
{
    return int32_t(std::min<int64_t>(d->PositionMs(), INT32_MAX));
}

bool Player::HasVideo() const
{
    return d->hasVideo;
}
double Player::FrameRate() const
{
    return d->hasVideo ? d->Fps() : 0.0;
}
QSize Player::VideoSize() const
{
    return d->hasVideo ? d->videoSize : QSize();
}
QImage Player::CurrentFrame() const
{
    return d->hasVideo ? FrameImage(d->lastFrame) : QImage();
}
QImage Player::CurrentFrame(QSize size) const
{
    return d->hasVideo && !size.isEmpty() ? FrameImage(d->lastFrame, size) : QImage();
}
int32_t Player::ShownFrame() const
{
    if (!d->hasVideo || d->mode != Mode::Playing || d->shownMs < 0)
        return -1;
    return int32_t(std::min<int64_t>(d->FrameAt(d->shownMs * 1000), INT32_MAX));
}
void Player::SetStatusOnFrames(bool on)
{
    d->statusOnFrames = on;
}

void Player::SetVolume(int volume)
{
    d->volume = std::clamp(volume, 0, 1000);
    d->ApplyVolume();
}
int Player::Volume() const
{
    return d->volume;
}

void Player::SetStatusInterval(int ms)
{
    d->statusTimer.setInterval(std::clamp(ms, 1, 60000));
}
int Player::StatusInterval() const
{
    return d->statusTimer.interval();
}
void Player::SetStatusHandler(std::function<void()> handler)
{
    d->statusHandler = std::move(handler);
}
void Player::SetDoneHandler(std::function<void()> handler)
{
    d->doneHandler = std::move(handler);
}
void Player::SetFrameHandler(std::function<void(const QImage&)> handler)
{
    d->frameHandler = std::move(handler);
}
void Player::SetFrameSize(QSize size)
{
    d->frameSize = size.isEmpty() ? QSize() : size;
}
QSize Player::FrameSize() const
{
    return d->frameSize;
}

void SetProgramVolume(int volume)
{
    programVolume = std::clamp(volume, 0, 1000);
    for (Player::Impl* p : Player::Impl::All())
        p->ApplyVolume();
}

int ProgramVolume()
{
    return programVolume;
}

} // namespace media
