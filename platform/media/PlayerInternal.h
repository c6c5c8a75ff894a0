#pragma once
// The player's own parts, shared by the files it is written in: opening a
// file, handing it to a backend, seeking, and the stills and frames it hands
// on. Not for its users: they see Player.h alone.

#include "platform/media/FrameScaler.h"
#include "platform/media/Player.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <gst/gst.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace media {

inline constexpr int OpenTimeoutMs = 15000;
// An open whose backend has stopped getting on with the file (it reads no
// further into it) for this long is given up before its timeout; one that
// goes on reading, however slowly, has the whole timeout.
inline constexpr int OpenStallMs = 4000;
// How often the backend's reading of a file being opened is looked at.
inline constexpr int OpenProgressCheckMs = 200;
inline constexpr int SeekFrameTimeoutMs = 1000;
// How long a backend just primed may take to show the frame it stands at.
inline constexpr int UnseekedFrameMs = 250;
// How long handing a file to the backend may take before it counts as locked up.
inline constexpr int SetSourceTimeoutMs = 5000;
inline constexpr double DefaultFrameRate = 25.0;

// The program's volume (SetProgramVolume).
inline int programVolume = 1000;

// Loudness scale 0..1000 to a linear amplitude factor.
double Amplitude(int volume);

// The frame as an RGB32 picture of `size` (empty: its own).
QImage FrameImage(const QVideoFrame& frame, QSize size = QSize());

// From the first check for playback on, the pipelines that backends build
// are caught as they are built.
void WatchPipelinesBuilt();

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

} // namespace media
