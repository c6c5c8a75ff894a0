#pragma once
// Stepping a running album show on and off its videos as fast as a user
// holding the arrow keys, to meet each video at every stage: being opened,
// showing its first frames, playing, ending.
#include "platform/forms/Form.h"
#include "show/frmPresentation.h"
#include "support/FocusInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

namespace testsupport {

// Presses Right on the first item and Left on every other (the item the
// show is on or stepping onto), where the keyboard is, `steps` times, with a pause between the
// steps that goes round from none to a few frames of a video; `round` runs
// before each round of events (a test's clock goes on there). Returns the
// steps made: fewer when the show ended.
inline int StepOnAndOffVideos(int steps, const std::function<void()>& round)
{
    int made = 0;
    for (; made < steps && forms::IsLoaded<frmPresentation>(); ++made) {
        frmPresentation& show = forms::Instance<frmPresentation>();
        if (QApplication::activeWindow() != show.Widget()) {
            ADD_FAILURE() << "the show does not have the keyboard";
            break;
        }
        KeyWhereFocused(show.StepBase() <= 1 ? Qt::Key_Right : Qt::Key_Left);
        QElapsedTimer pause;
        pause.start();
        const int ms = made * 7 % 90;
        do {
            round();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (pause.elapsed() < ms);
    }
    return made;
}

} // namespace testsupport
