// Help bubbles of the main window: the bubble states, their marks per user
// and the bubbles of every state.
#include "shell/frmMain.h"

void frmMain::ShowCurStateBubbles(bool Force)
{
    (void)Force;
}

void frmMain::ShowStateBubbles(int32_t State, bool Force, bool DoWait)
{
    (void)State;
    (void)Force;
    (void)DoWait;
}
