/*
 * Plays one media file through a QMediaPlayer while keeping its own mode, held position and end
 * position, because the backend reports late. The public calls convert positions between the
 * caller's units and milliseconds, then pass to the Impl behind them. Play, Resume and a late end
 * report start the backend, the play clock and the end timer together. Pause, Stop, the end
 * position, the end of the file and a playback error meet in Halt, which freezes the position and
 * queues the handlers. Close puts the per-file state back to nothing open, and later calls check
 * the mode for that.
 */
#include "platform/media/Player.h"
#include "platform/media/PlayerInternal.h"

#include <QAudio>
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace media {

QStringList VideoFileTypes()
{
    return {QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("wmv"),
            QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov")};
}

// Turns a loudness step into the linear factor the audio output takes. The middle is far below
// half: 500 becomes 0.5 on the logarithmic scale and about 0.15 as an amplitude.
double Amplitude(int volume)
{
    return QAudio::convertVolume(std::clamp(volume, 0, 1000) / 1000.0, QAudio::LogarithmicVolumeScale,
                                 QAudio::LinearVolumeScale);
}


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
    // The timer can fire before the backend has reached the end position, either because its wait
    // was capped or because playback lags the clock, so it is armed again with what is left.
    connect(&toTimer, &QTimer::timeout, this, [this] {
        if (mode == Mode::Playing && !ToReached())
            ArmToTimer();
    });
    All().push_back(this);
}

// The order matters: the seek wait and the scaler go first, then the entry in All(), so
// SetProgramVolume cannot reach a dying player. The handlers are emptied before the backend is
// taken down, so nothing raised by that can call them.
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

// The two volumes are multiplied as amplitudes, after conversion: 500 and 500 give about 0.15 *
// 0.15 = 0.023. Without an audio output only the stored numbers count.
void Player::Impl::ApplyVolume()
{
    if (audio)
        audio->setVolume(float(Amplitude(volume) * Amplitude(programVolume)));
}

void Player::Impl::Close()
{
    // Read before the mode is reset below, since a status is due only when a running play is cut
    // off. It is queued, so the handler finds the mode NotReady.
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

// Brings a stopped backend to paused so that a position set next is kept; returns whether it had
// to.
bool Player::Impl::Prime()
{
    if (player->playbackState() != QMediaPlayer::StoppedState)
        return false;
    player->pause();
    return true;
}

// Touches the backend only: the caller must still set the play clock with StartPlayAt and arm the
// end timer.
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
    // With a length of 10000, a start of 12000 becomes 0. The end is checked after this, so 12000
    // to 3000 plays 0 to 3000. A refused range leaves a running play and its old end as they were.
    if (fromMs >= lengthMs)
        fromMs = 0;
    if (to >= 0 && to < fromMs)
        return false;
    // An end at or past the length is stored as -1, which leaves the stop to the backend's
    // end-of-file report instead of the timer.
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

// Leaves toMs alone, so the play goes on to the end it was given.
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

// From Paused only the mode changes: the position is already held, and the status was sent when
// the play was paused.
void Player::Impl::Stop()
{
    if (mode == Mode::Playing)
        Halt(Mode::Stopped, player->position(), false);
    else if (mode == Mode::Paused)
        mode = Mode::Stopped;
}

int64_t Player::Impl::PositionMs() const
{
    if (mode == Mode::NotReady)
        return 0;
    if (mode != Mode::Playing)
        return heldMs;
    // The backend may run past the end position before a timer notices: at 3012 with an end of
    // 3000 this tells 3000.
    int64_t p = std::clamp<int64_t>(player->position(), 0, lengthMs);
    if (toMs >= 0)
        p = std::min(p, toMs);
    return p;
}

// Rounds down to the frame that contains the time: at 25 frames per second 39 ms is frame 0 and 40
// ms is frame 1. The small addend keeps a product just under a whole number from losing a frame.
int32_t Player::Impl::ToUnits(int64_t ms) const
{
    if (format == TimeFormat::Frames && hasVideo)
        return int32_t(std::floor(double(ms) * Fps() / 1000.0 + 1e-6));
    return int32_t(std::clamp<int64_t>(ms, 0, INT32_MAX));
}

// Negative input gives -1, which Play reads as "from here" or "to the end". At 30 frames per
// second frame 1 starts at 33.3 ms and gives 34, which ToUnits turns back into 1; 33 would give 0.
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

// The wait is kept within 1 to 60000 ms: an end 90 seconds off fires after 60 and is armed again
// for the rest, and one already passed fires almost at once.
void Player::Impl::ArmToTimer()
{
    toTimer.stop();
    if (toMs < 0 || mode != Mode::Playing)
        return;
    const int64_t remaining = toMs - std::max<qint64>(0, player->position());
    toTimer.start(int(std::clamp<int64_t>(remaining, 1, 60000)));
}

// Not a plain test: on reaching the end it halts the play there. Callers check for Playing first,
// so one play is not finished twice.
bool Player::Impl::ToReached()
{
    if (toMs < 0 || player->position() < toMs)
        return false;
    Halt(Mode::Stopped, toMs, true);
    return true;
}

// Pauses the backend instead of stopping it, since stopping a QMediaPlayer sends its position back
// to 0. `done` is true only for a play that finished by itself.
void Player::Impl::Halt(Mode newMode, int64_t ms, bool done)
{
    statusTimer.stop();
    toTimer.stop();
    if (player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
    heldMs = std::clamp<int64_t>(ms, 0, lengthMs);
    // A stopped backend is not moved; heldMs keeps the place, and the next Play or Resume sets it.
    if (player->position() != heldMs && player->playbackState() != QMediaPlayer::StoppedState)
        player->setPosition(heldMs);
    mode = newMode;
    FireStatus();
    if (done)
        FireDone();
}

// When ToReached halts the play, Halt has already queued a status, so none is added here.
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
    // With a length of 10000, a start at 4000 and 25 frames per second, an end reported before
    // 5960 ms of play counts as late. A second early one is believed.
    if (!lateEndSeen && playClock.elapsed() < lengthMs - playFromMs - frameMs) {
        lateEndSeen = true;
        // Goes on from the last frame shown, or from the start of the play if none has come yet.
        const int64_t at = std::max(playFromMs, shownMs);
        RunFrom(at);
        StartPlayAt(at);
        ArmToTimer();
        return;
    }
    // Held at the full length, so a Play from the present position starts again at 0.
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

// Qt drops the queued call if this object is destroyed first. The handler is looked up when the
// call runs, so one set in the meantime gets it.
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

// Halt queues this after the status, so the status handler runs first; if that one starts a new
// play, this call still comes, for the play before.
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

// In frames at 25 per second, 10 to 20 plays from 400 to 800 ms, stopping where frame 20 begins.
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
// A negative position means the start of the file here, not the present position as in Play.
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
// Positions are kept in milliseconds, so the format may change during a play without moving it.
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
// FrameAt is given microseconds, hence the factor of 1000.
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

// At least 1, because a QTimer at 0 fires on every pass of the event loop.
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
// A size with an empty side is stored as the default QSize(), which stands for the frame's own
// size.
void Player::SetFrameSize(QSize size)
{
    d->frameSize = size.isEmpty() ? QSize() : size;
}
QSize Player::FrameSize() const
{
    return d->frameSize;
}

// Each player's own volume stays as set, so going back to 1000 restores the old balance.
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
