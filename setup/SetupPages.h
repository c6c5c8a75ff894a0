#pragma once
// The pages of the setup wizard. Each page is a fixed dialog with the side
// bar on the left, a bold title and texts to its right and its buttons at
// the bottom right; the page switcher puts one page on screen at a time.
// A page writes the user's choices into the setup's state and shows the
// next page.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"
#include "setup/SetupArtwork.h"
#include "setup/ctlSideBar.h"

#include <QString>

#include <memory>
#include <vector>

namespace instavo {

// The maker's web address in the pages' texts.
inline const QString MakerWebAddress = QStringLiteral("www.tesmo.example");

// What the pages share: the frame, the side bar, the separator lines.
class SetupPage : public forms::Form {
public:
    ctlSideBar ctlSideBar1;
    std::vector<std::unique_ptr<forms::Line>> dLine; // the dark separator lines
    std::vector<std::unique_ptr<forms::Line>> bLine; // the bright lines below them

    // The close box acts as the page's cancel button (also "Schließen" of
    // the last page); a page without one is not closed.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    forms::Timer tmrClose; // presses the cancel button once the close request is over

protected:
    SetupPage(int clientWidth, int clientHeight);
    // A separator pair at y, as designed (the bright line short, on the dark one).
    void AddSeparator(int y);
    // Lays each bright line one pixel below its dark line, as long as it.
    void AlignLines();
    // A label of the page's font, word-wrapped.
    static void PlaceLabel(forms::Label& label, int x, int y, int w, int h, bool bold = false);
    static void PlaceButton(forms::CommandButton& button, int x, int y, int w, int h);
    // A graphical button of 57 x 57 with one of the choice icons.
    static void PlaceChoice(forms::CommandButton& button, int x, int y, ChoiceIcon icon);
};

// ------------------------------------------------------------ install pages

class frmStart : public SetupPage {
public:
    frmStart();
    forms::Label Label1, lblWelcome, lblWelcome2, Label2, lblContinue;
    forms::CommandButton cmdNext, cmdCancel;
    void Form_Load() override;
    void cmdNext_Click();
    void cmdCancel_Click();
};

class frmOtherInstalled : public SetupPage {
public:
    frmOtherInstalled();
    forms::Label lblTitle, lblText, Label2, Label3, Label4;
    forms::CommandButton Command1, Command2, Command3, Command5;
    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
};

class frmPath : public SetupPage {
public:
    frmPath();
    forms::Label lblTitle, lblText, Label1;
    forms::CommandButton Command1;
    forms::Frame Frame1;
    forms::TextBox txtPath;
    forms::CommandButton cmdChoose, Command5;
    void Form_Load() override;
    void Command1_Click();
    void cmdChoose_Click();
    void Command5_Click();
    // Checks and prepares the folder in txtPath; false keeps the page open.
    bool CheckPath();
};

// ------------------------------------------------------------ maintenance

class frmMaintenance : public SetupPage {
public:
    frmMaintenance();
    forms::Label Label1, lblChoose, Label2, Label3, Label4, Label5;
    forms::CommandButton Command1, Command2, Command3, Command4;
    forms::Frame Frame1;
    forms::Label lblMore;
    forms::CommandButton Command5;
    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};

// The message shown while a package is removed; it has no side bar.
class frmUninstall : public forms::Form {
public:
    frmUninstall();
    forms::Label lblPlease;
    void Init(const QString& Prod);
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};

// ------------------------------------------------------------ second half

class frmEULA : public SetupPage {
public:
    frmEULA();
    forms::Label Label1, lblChoose;
    forms::TextBox txtEULA;
    forms::Label Label2;
    forms::CommandButton cmdYes, cmdNo;
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdYes_Click();
    void cmdNo_Click();
};

class frmInstalling : public SetupPage {
public:
    frmInstalling();
    forms::Label lblTitle, lblText;
    forms::Label lblProgress; // which file of how many
    forms::Shape shpBar;      // the bar's frame
    forms::Shape shpDone;     // the part of the bar that is done
    forms::Timer tmrStart;
    void Form_Load() override;
    void tmrStart_Timer();
    // done of total files installed, name the one on its way ("" once all are).
    void ShowProgress(int done, int total, const QString& name);
};

class frmLinks : public SetupPage {
public:
    frmLinks();
    forms::Label Label1, lblWelcome;
    forms::CheckBox chkStartmenu, chkDesktop;
    forms::OptionButton optForAll, optForMe;
    forms::CheckBox chkWinStart;
    forms::CommandButton cmdNext;
    void Form_Load() override;
    void chkStartmenu_Click();
    void chkDesktop_Click();
    void cmdNext_Click();
};

class frmFinished : public SetupPage {
public:
    frmFinished();
    forms::Label lblTitle, lblWelcome;
    forms::OptionButton optRestart, optSelf;
    forms::CheckBox chkStartProg;
    forms::Label Label1;
    forms::CommandButton cmdNext;
    void Init(bool Uninstalled);
    void cmdNext_Click();

private:
    bool restartOffered_ = false;
};

// The icon of a choice button.
std::shared_ptr<gdi::Picture> ChoiceIconPicture(ChoiceIcon icon);

} // namespace instavo
