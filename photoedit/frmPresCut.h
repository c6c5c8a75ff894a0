#pragma once
// The small tool bar of the cut view: cut to the whole picture, to the
// screen's shape or to the screen's size, four zoom commands, OK and
// Abbrechen. It stays above the cut view and is dragged by its background.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmPresCut : public forms::Form {
public:
    frmPresCut();

    forms::Label Label1;
    ctlButton ctlButton1;
    ctlButton ctlButton2;
    ctlButton ctlButton5;
    forms::Line Line2;
    forms::Label Label2;
    ctlButton ctlButton6;
    ctlButton ctlButton7;
    ctlButton ctlButton8;
    ctlButton ctlButton9;
    forms::Line Line1;
    ctlButton ctlButton3;
    ctlButton ctlButton4;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;

private:
    void FocusToOK();
};
