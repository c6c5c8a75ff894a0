#pragma once
// The hourglass over a control while something it shows is read aside and
// takes longer than half a second: a wait as short as a quick read shows no
// flicker of the pointer, a longer one is seen as a wait, not as an empty
// area. The control's own pointer comes back when the wait ends.

#include <QTimer>
#include <memory>

namespace forms {

class Control;

class WaitCue {
public:
    static constexpr int kAfterMs = 500;
    WaitCue() = default;
    ~WaitCue() { End(); }
    WaitCue(const WaitCue&) = delete;
    WaitCue& operator=(const WaitCue&) = delete;
    // A wait over the control begins (one begun before ends first).
    void Begin(Control& control);
    // The wait has ended: the hourglass, if shown, goes again.
    void End();
    bool Shown() const { return shown_; }

private:
    void Show();
    Control* control_ = nullptr;
    std::unique_ptr<QTimer> timer_;
    bool shown_ = false;
    int before_ = 0; // the control's pointer before the hourglass
};

} // namespace forms
