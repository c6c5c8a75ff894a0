#pragma once
// The small window beside the show while show times are recorded: what is
// being measured, the time of the photo just left, and "Fertig", which ends
// the show.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmRecording : public forms::Form {
public:
    frmRecording();

    forms::Label Label2;
    forms::Label lblRecording; // "Ich nehme auf...", "Video läuft" or "Zeit für vorheriges Photo:"
    forms::Label lblTime;      // the time, or "Keine"
    forms::Label Label1;       // "Sekunden"
    ctlButton ctlButton1;      // "Fertig"

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void ctlButton1_Click();
};
