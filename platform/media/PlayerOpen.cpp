#include "platform/media/PlayerInternal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaMetaData>
#include <QPluginLoader>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace media {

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

} // namespace media
