#pragma once
// The shelf management window "Regale verwalten": every shelf of the library
// in the editing tree, where new shelves come from the "Neues Regal
// erstellen" links and shelves are moved by dragging; buttons for the delete
// and rename modes, the library folder in the file manager, help and the help
// bubbles; a right click on a shelf offers rename and delete. The main window
// stays disabled while it is open and gets its shelves anew when it closes.
// Reach it through forms::Instance<frmEditShelves>().

#include "controls/ctlButton.h"
#include "library/QzKoShelves.h"
#include "platform/forms/Form.h"

#include <QRect>

class frmEditShelves : public forms::Form {
public:
    frmEditShelves();
    ~frmEditShelves() override;

    forms::PictureBox Picture3;
    forms::Label Label1;
    QzKoShelves RegalTree{this};
    forms::PictureBox Picture2;
    ctlButton Command2; // Löschen...
    ctlButton Command4; // Umbenennen...
    forms::Frame Frame1;
    forms::Label Label2;
    ctlButton Command5; // Abbrechen
    forms::PictureBox Picture1;
    ctlButton Command1; // Im Dateimanager öffnen
    forms::Line Line1;
    forms::Line Line2;
    ctlButton btnHelp;
    ctlButton btnBubbles;
    ctlButton Command3; // Schließen

    // What the window whose shelves it manages does as it closes: takes
    // itself back and shows its shelves anew; Closing is the closing window's
    // rectangle on the screen. The editor's window answers it.
    static inline void (*GiveBack)(const QRect& Closing) = nullptr;

    // The help bubbles of State (only 14 has some), once per user unless Force.
    void ShowStateBubbles(int32_t State, bool Force, bool DoWait);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    // F1 opens the manual at the window's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void RegalTree_NodeClick(forms::Node& Node);
    void RegalTree_ModeChange();
    void RegalTree_NodeMouseDown(forms::Node* n, int Button, int Shift, float X, float Y);

private:
    bool Busy = false;
};
