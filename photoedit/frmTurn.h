#pragma once
// The dialog "Bilddrehung": turns a 90 x 90 preview of the current photo (or
// of the several-photos picture) by quarter turns with a short animation and
// hands the accumulated turn back. Changes no photo and no file itself.
//
// Use: Instance<frmTurn>(), Init or InitMulti, ShowModal(owner), then read
// DlgBack_OKClicked and, when true, DlgBack_Arc.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <cstdint>

class frmTurn : public forms::ModalDialog<frmTurn> {
public:
    frmTurn();
    ~frmTurn() override;

    // Closed with OK (false after Cancel, the close box, and while open).
    bool DlgBack_OKClicked = false;
    // The accumulated turn, clockwise: 0, 90, 180 or 270.
    int32_t DlgBack_Arc = 0;

    forms::PictureBox Picture1;
    forms::Label Label1;
    forms::Label Label2;
    forms::Label Label3;
    ctlButton Command3; // turn left
    ctlButton Command4; // half turn
    ctlButton Command5; // turn right
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;

    // For the current photo: its thumbnail from the main window.
    void Init();
    // For several photos: the main window's several-photos picture.
    void InitMulti();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void btnHelp_Click();

private:
    void AnimateTurn(int32_t delta);
    void DrawWindowIcon();
    void ShowHelp();
};
