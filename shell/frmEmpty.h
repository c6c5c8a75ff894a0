#pragma once
// The hidden menu window. It holds the pictures that the own controls copy
// from (the button skin in picButtons) and, later, the popup menus.
// Reach it through forms::Instance<frmEmpty>(): referring to it loads it.

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

class frmEmpty : public forms::Form {
public:
    frmEmpty();
    ~frmEmpty() override;

    // The own button's skin: five cells of 80 x 34 stacked at x = 0
    // (hover, down, focus, normal, pressed), 80 x 170 pixels.
    forms::PictureBox picButtons;

    void Form_Load() override;
};
