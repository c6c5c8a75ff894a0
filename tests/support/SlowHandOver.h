#pragma once
// Holds every hand-over of a file to a new media backend on its thread until
// it is let go (`ms` at most), as a slow disk or a busy machine does.
#include "platform/media/Player.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

namespace testsupport {

class SlowHandOver {
public:
    explicit SlowHandOver(int ms = 4000)
    {
        media::SetSourceDelayForTesting = [this, ms] {
            ++entered;
            QElapsedTimer waited;
            waited.start();
            while (held && waited.elapsed() < ms)
                QThread::msleep(5);
            ++left;
        };
    }
    ~SlowHandOver()
    {
        held = false;
        media::SetSourceDelayForTesting = nullptr;
    }
    // Still holding the hand-over it was let into.
    bool Holding() const { return entered > left; }
    std::atomic<int> entered{0}, left{0};
    std::atomic<bool> held{true};
};

} // namespace testsupport
