#pragma once
// The program settings dialog "Einstellungen": where the album library lies
// and where the album captions sit on the book spines, the show's defaults,
// and the welcome page's options. It works on its own controls until OK,
// which moves the library (when the location can be changed and the move is
// accepted) and then applies everything to the settings in memory; only the
// welcome background is written to the registry at once. Opened modeless
// through frmMain::ShowSettings, with the main window disabled meanwhile.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <cstdint>

class frmSettings : public forms::Form {
public:
    frmSettings();

    // "Albenbibliothek"
    forms::Frame Frame1;
    forms::PictureBox Picture2;
    forms::Label Label6;
    forms::ComboBox cmbWhere; // item data: 1 personal, 2 shared, 3 another folder
    ctlButton btnFld;
    forms::Image imgPathDeactivated; // over the location while it cannot be changed
    forms::Label lblSharedNote;      // why the shared library is not offered
    forms::Label Label4;
    forms::ComboBox cmbLibraryAlignment;
    // "Show"
    forms::Frame Frame2;
    forms::PictureBox Picture1;
    forms::Label Label1;
    forms::ComboBox cmbEffects;
    forms::Label Label3;
    forms::ComboBox cmbTitleFmt;
    forms::Label Label2;
    forms::OptionButton optBlack;
    forms::OptionButton optWhite;
    forms::CheckBox Check3;
    forms::CheckBox chkStatus;
    forms::CheckBox chkOSDOnlyInCorner;
    ctlButton btnRandom;
    // "Willkommensseite"
    forms::Frame Frame3;
    forms::PictureBox Picture3;
    forms::CheckBox chkShowAtStartup;
    forms::Label Label7;
    ctlButton ctlWelcBGPic;
    ctlButton btnWelcBGReset; // pressed while the standard background is in use
    // Below the groups.
    forms::Label Label5;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;
    // Opens the folder picker once "Anderer..." was chosen.
    forms::Timer tmrSearchIn;

    // Shows the dialog's help bubble of State (16: the location is locked
    // while an album is open). Unless Force, only the first time for this user.
    void ShowStateBubbles(int32_t State, bool Force, bool DoWait);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void FillWhereList();
    void cmbWhere_Click();
    void cmbWhere_Change();
    void tmrSearchIn_Timer();
    void btnFld_Click();
    void imgPathDeactivated_MouseDown(int Button, int Shift, float X, float Y);
    void ctlWelcBGPic_Click();
    void btnWelcBGReset_Click();
    void btnRandom_Click();
    void Command1_Click();
    void Command2_Click();
    void btnHelp_Click();

    QString UserName;
    QString PersonalLibraryPath;
    QString SharedLibraryPath;
    QString WelcomeBGFile; // the chosen welcome background, "" for the standard one
    bool BubbleShowing = false;

private:
    // A bubble beside a control: XOffset pixels left of the right inner edge,
    // 8 pixels below the top of the control ControlTop of frame Holder.
    void ShowBubble(int32_t XOffset, const forms::Frame& Holder, int32_t ControlTop, const QString& Text);
    void DrawGroupIcon(forms::PictureBox& Box, int32_t Icon);
};
