/*
 * Shows an hourglass over a control once a wait has lasted kAfterMs: Begin starts a single-shot
 * timer, Show swaps the pointer and End restores it, so End must run while the control still
 * exists.
 */
#include "platform/forms/WaitCue.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"

namespace forms {

void WaitCue::Begin(Control& control)
{
    // Restores the earlier control's pointer before control_ is replaced.
    End();
    control_ = &control;
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Show(); });
    }
    timer_->start(kAfterMs);
}

void WaitCue::Show()
{
    if (!control_ || shown_)
        return;
    before_ = control_->MousePointer();
    control_->SetMousePointer(vbHourglass);
    shown_ = true;
}

void WaitCue::End()
{
    if (timer_)
        timer_->stop();
    // A pointer the control was given meanwhile stays.
    if (shown_ && control_ && control_->MousePointer() == vbHourglass)
        control_->SetMousePointer(before_);
    shown_ = false;
    control_ = nullptr;
}

} // namespace forms
