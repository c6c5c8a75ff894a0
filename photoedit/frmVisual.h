#pragma once
// The visual-effects dialog: which effects the editor draws (shadows, shelf
// and album animations, bar animations, extended welcome page, edit-mode
// animation, zoom animation, page-view shadow) and whether the random
// transition may use the complicated transitions. OK gives the choices to
// the main window (they are saved when the program ends) and writes the
// transitions' exclusions at once; Cancel changes nothing.

#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"

#include <array>

class frmVisual : public forms::ModalDialog<frmVisual> {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmVisual();

    forms::CheckBox chkShadows;
    forms::CheckBox chkAnimateAlbums;
    forms::CheckBox chkAnimateOpenAlbum;
    forms::CheckBox chkShelfAnimation;
    forms::CheckBox chkBarAnimations;
    forms::CheckBox chkExtendedWelcome;
    forms::CheckBox chkAnimateEditMode;
    forms::CheckBox chkAnimateZoom;
    forms::CheckBox chkPageViewShadow;
    forms::CheckBox chkComplicatedEffects;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;

    void Form_Load() override;
    void cmdOK_Click();
    void cmdCancel_Click();

    // Chooses the effect settings for this computer. The speed measurement
    // comes later; until then every effect is chosen.
    void Analyse();
    int32_t AnalyseCount = 0; // how often Analyse ran

    // The transitions that count as complicated.
    static constexpr int32_t ComplicatedEffects[] = {28, 29, 31, 32, 33, 34};

private:
    // The check boxes from top to bottom.
    std::array<forms::CheckBox*, 10> Boxes();
};
