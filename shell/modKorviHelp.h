#pragma once
// The help of the editor: starting the manual program at a help topic, the
// help key of the dialogs and the state shared by the help bubbles.
#include "gfx/COffScreenDC.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace modKorvi {

// The manual program and the arguments that start it at Topic: with OnTop
// the switch "-a" first, so that the manual keeps its window on top.
struct ManualCommand {
    QString Program;
    QStringList Arguments;
};
ManualCommand HelpCommand(const QString& Topic, bool OnTop);

// Starts the manual (the program "manuo" beside this one) at Topic without
// waiting for it; with OnTop the manual keeps its window on top. When the
// manual cannot be started the user is told so.
void ShowHelpTopic(const QString& Topic, bool OnTop = false);

// The help key of a dialog: called from the dialog's Form_KeyDown (with
// KeyPreview on, so it sees F1 anywhere in the dialog). On F1 it opens the
// manual at Topic, swallows the key and returns true; other keys pass.
// The dialog's "Hilfe" button calls ShowHelpTopic with the same topic.
bool HelpKeyDown(int& KeyCode, int Shift, const QString& Topic, bool OnTop = false);

// One help bubble of a screen state: the point its arrow touches (pixels of
// the host window), the side of the point it lies on (1 below, 2 left,
// 3 above, 4 right), its title and text, and where the arrow sits on its edge
// (0 middle, 1 near the start, 2 near the far end).
struct HelpBubble {
    int32_t Align = 1;
    int32_t X = 0;
    int32_t Y = 0;
    QString Title;
    QString Text;
    int32_t Arrow = 0;
    // What the bubble explains, where the window shows it (empty: the point
    // alone): turned to another side of it, the arrow touches that side's
    // place on it, Inset pixels inside its edge (frmBubble::PointOn).
    QRect Target;
    int32_t Inset = 0;
};

// The turn of the bubbles of State: they come always with Force; otherwise
// only until this user has seen them, which the mark HelpBubbles\<State>
// records. The mark is written when the turn ends, once its bubbles were
// shown (or the state has none); a bubble that never reached the screen
// leaves it unwritten, so the bubbles come again next time.
class BubbleTurn {
public:
    BubbleTurn(int32_t State, bool Force);
    ~BubbleTurn();
    BubbleTurn(const BubbleTurn&) = delete;
    BubbleTurn& operator=(const BubbleTurn&) = delete;
    bool Due() const { return due_; }

private:
    int32_t state_;
    bool force_;
    int32_t mark_;
    bool due_;
    int made_;
    int shown_;
};

// Lets pending events run before a sequence of bubbles, with DoWait for
// 0.1 s more.
void PauseBeforeBubbles(bool DoWait);

// The skin of every help bubble (bubble.kxg), loaded by the first bubble and
// kept for the rest of the run; the main window frees it when it unloads.
inline std::unique_ptr<COffScreenDC> BubbleSkin;
// The number of help bubbles loaded now; not 0 means a bubble is on screen.
inline int32_t OpenBubbleCount = 0;

} // namespace modKorvi
