#pragma once
// Holds back from every seek the frames the media backend brings until it
// is let go, as a backend slow to seek does: a seek waits on for its frame
// until its time is over. And tells when such a wait holds the window.
#include "platform/media/Player.h"

#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <utility>

namespace testsupport {

class HeldSeeks {
public:
    // `asked` runs each time a seek looks whether its frame is there, the
    // first time as the seek starts.
    explicit HeldSeeks(std::function<void()> asked = {})
    {
        media::HoldSeekFramesForTesting = [this, asked = std::move(asked)] {
            if (asked)
                asked();
            return held.load();
        };
    }
    ~HeldSeeks() { media::HoldSeekFramesForTesting = nullptr; }
    HeldSeeks(const HeldSeeks&) = delete;
    HeldSeeks& operator=(const HeldSeeks&) = delete;
    std::atomic<bool> held{true};
};

// Counts, while it lives, the moments (one each 5 ms) the window's thread
// spends waiting for a seek's frame: a seek that waits there runs the
// window's events, all but its input, in a loop of its own.
class SeeksHoldingTheWindow {
public:
    SeeksHoldingTheWindow()
    {
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            if (QThread::currentThread()->loopLevel() > 0 && media::SeeksWaiting() > 0)
                ++count_;
        });
        tick_.start(5);
    }
    int Count() const { return count_; }

private:
    QTimer tick_;
    int count_ = 0;
};

} // namespace testsupport
