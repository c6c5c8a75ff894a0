/*
 * Builds the small tool window that stays beside the show during a recording. It lays out the
 * labels and the button, while frmPresentation fills in the state and the time.
 */
#include "showedit/frmRecording.h"

#include "platform/forms/Constants.h"
#include "shell/modKorviHelp.h"
#include "show/frmPresentation.h"

frmRecording::frmRecording()
    : Label2(this, QStringLiteral("Navigieren Sie wie gewohnt durch die Photos in der Show. Es wird automatisch "
                                  "gespeichert, wie lange jedes Photo angezeigt wird.")),
      lblRecording(this, QStringLiteral("Zeit für vorheriges Photo:")), lblTime(this), Label1(this, QStringLiteral("Sekunden")),
      ctlButton1(this, QStringLiteral("Fertig"))
{
    SetCaption(QStringLiteral("AutoShow-Zeiten aufnehmen"));
    SetBorderStyle(forms::vbFixedToolWindow);
    // The keys stay with the show, where the user steps through the photos.
    SetShowWithoutActivation(true);
    KeyPreview = true;
    // A client area of 297 x 73 pixels.
    Move(0, 0, 297, 73);
    // The first Move sets the outer size, so the frame eats into it. If the frame takes 6 pixels
    // of the width, ScaleWidth is 291, and 594 - 291 = 303 leaves a client area 297 wide.
    Move(0, 0, 2 * 297 - ScaleWidth(), 2 * 73 - ScaleHeight());
    Label2.Move(8, 6, 281, 30);
    Label2.SetWordWrap(true);
    // As high as its wrapped lines.
    Label2.SetAutoSize(true);
    lblRecording.Move(8, 48, 130, 16);
    lblTime.Move(138, 48, 38, 16);
    lblTime.SetAlignment(forms::vbRightJustify);
    Label1.Move(180, 48, 50, 16);
    ctlButton1.Move(233, 44, 56, 22);
    ctlButton1.Click = [this] { ctlButton1_Click(); };
}

void frmRecording::Form_Load()
{
    ctlButton1.DaD = true;
    ctlButton1.Draw();
    SetTopMost(true);
}

void frmRecording::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == forms::vbKeyF1)
        modKorvi::ShowHelpTopic(QStringLiteral("usage_edit_autoshow"), true);
}

void frmRecording::ctlButton1_Click()
{
    // This unloads the show, not this window; frmPresentation::UnloadRecording is what unloads the
    // window.
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
}
