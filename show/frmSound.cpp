/*
 * Lays out a small fixed dialog in code and closes it from its one button, which Enter and Esc
 * both press.
 */
#include "show/frmSound.h"
#include "shell/modKorviHelp.h"

frmSound::frmSound()
    : lblInfo(this, QStringLiteral("Sound des ausgewählten Photos")),
      cmdClose(this, QStringLiteral("Schließen"))
{
    // The form gets a key before the focused button does, so Form_KeyDown sees F1.
    KeyPreview = true;
    SetCaption(QStringLiteral("Sound"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 320, 120);
    lblInfo.Move(12, 12, 290, 20);
    cmdClose.Move(212, 60, 90, 26);
    cmdClose.SetDefault(true);
    SetCancelControl(&cmdClose);
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmSound::cmdClose_Click()
{
    Unload();
}

void frmSound::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_edit_sound"));
}
