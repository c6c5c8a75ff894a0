#pragma once
// The progress window "Auto-Zuschneiden": cuts every selected photo to the
// aspect ratio chosen in the multiple-cut dialog (which is loaded but
// hidden meanwhile), as the largest centred frame of that ratio, and records
// the old cuts of all changed photos as one undo step. A large photo's new
// thumbnail is read on a worker while the window answers. Abbrechen stops
// the run before the next photo (or the one being read); what was cut stays
// cut. The window unloads itself when the run has ended.
//
// Use: with frmCutMultiple left by OK, Instance<frmCutting>() and ShowModal.

#include "controls/ctlButton.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <cstdint>

class frmCutting : public forms::ModalDialog<frmCutting> {
public:
    frmCutting();
    ~frmCutting() override;

    bool Out_Cancel = false; // Abbrechen was clicked

    forms::Label Label1;
    forms::ProgressBar ProgBar;
    ctlButton ctlButton1; // "Abbrechen"
    forms::Timer tmrStart;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void tmrStart_Timer();
    void ctlButton1_Click();
    // The run over the selected photos; unloads the window at its end.
    void Start();

private:
    COffScreenDC picLoad; // the picture of the photo being cut, for its new thumbnail
};
