#include "platform/media/PlayerInternal.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace media {

namespace {

std::atomic<int> seeksWaiting{0};

// Counts a seek waiting for its frame while it lives.
struct SeekWaiting {
    SeekWaiting() { ++seeksWaiting; }
    ~SeekWaiting() { --seeksWaiting; }
    SeekWaiting(const SeekWaiting&) = delete;
    SeekWaiting& operator=(const SeekWaiting&) = delete;
};

} // namespace

std::function<bool()> HoldSeekFramesForTesting;

namespace {

// A frame a seek waits for is seen, unless a test holds it back.
bool SeekSeesFrames()
{
    return !HoldSeekFramesForTesting || !HoldSeekFramesForTesting();
}

} // namespace

int SeeksWaiting()
{
    return seeksWaiting;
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

} // namespace media
