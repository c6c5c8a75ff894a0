#pragma once
// The dialog "Visuelle Effekte": which decorative animations and shadows the
// editor draws, and whether the random transition may use the costly
// transitions. "Automatisch" times four short drawing workloads on hidden
// surfaces and ticks what this computer can afford. OK hands the choices to
// the main window (saved when the program ends), writes the exclusions of
// the costly transitions at once and rebuilds the random pool; Abbrechen
// changes nothing.

#include "controls/ctlButton.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <array>
#include <cstdint>

class frmVisual : public forms::ModalDialog<frmVisual> {
public:
    frmVisual();
    ~frmVisual() override;

    forms::Label Label1;
    forms::Frame fraGeneral;
    forms::CheckBox chkAnimateEditMode;
    forms::CheckBox chkExtendedWelcomePage;
    forms::CheckBox chkAnimateBars;
    forms::Frame fraLibrary;
    forms::CheckBox chkAnimateOpenAlbum;
    forms::CheckBox chkAnimateShelves;
    forms::CheckBox chkAnimateAlbums;
    forms::CheckBox chkDrawShadows;
    forms::Frame fraShow;
    forms::CheckBox chkPageViewShadow;
    forms::CheckBox chkAniZoom;
    forms::CheckBox chkCompliEffects;
    forms::PictureBox Picture1;
    forms::PictureBox Picture2;
    forms::PictureBox Picture3;
    forms::Label Label2;
    forms::Label lblAnalyzed;
    ctlButton btnAutomatic;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnHelp;

    // The costly transitions ("Rastern", "Von oben einblenden", "Überblenden"
    // and the three turns), which the random transition may be kept from.
    static constexpr int32_t CostlyEffects[] = {28, 29, 31, 32, 33, 34};

    // Runs the speed analysis as "Automatisch" does; loads the window first
    // when needed (so the boxes first show the settings), without showing it.
    void Analyse();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void btnAutomatic_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    // Any change of one of the ten boxes: the shown settings are no longer the analysis result.
    void Box_Click();

private:
    std::array<forms::CheckBox*, 10> Boxes();
    void DrawPictures();
    // The four timed workloads; each true when this computer is fast enough.
    bool TestInterface();
    bool TestShadows();
    bool TestZoom(int32_t sx, int32_t sy);
    bool TestWelcomePage(int32_t sx);

    COffScreenDC picSrc;  // the library skin, source of the workloads
    COffScreenDC picTest; // a screen-sized surface the workloads draw on
};
