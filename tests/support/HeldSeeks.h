#pragma once
// Holds back from every seek the frames the media backend brings until it
// is let go, as a backend slow to seek does: a seek waits on for its frame
// until its time is over.
#include "platform/media/Player.h"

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

} // namespace testsupport
