/*
 * Keeps the display as large as its borderless window and unloads it along with the window.
 */
#include "photoedit/frmAniPreview.h"

#include "platform/forms/Constants.h"

frmAniPreview::frmAniPreview() : Viewer(this)
{
    SetBorderStyle(forms::vbBSNone);
}

void frmAniPreview::Init(int32_t wid, int32_t hei)
{
    Move(Left(), Top(), wid, hei);
    Viewer.UserControl.Move(0, 0, wid, hei);
}

void frmAniPreview::Form_Unload(int&)
{
    Viewer.Unload();
}
