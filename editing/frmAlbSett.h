#pragma once
// The album settings dialog, shown modally: how many photos the page view's
// single and double pages show, whether the show runs endlessly, the
// album's default photo source and the description of the removable medium
// that holds it. OK changes the album as one undo step; Abbrechen changes
// nothing.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <functional>

class AlbumDocument;

class frmAlbSett : public forms::ModalDialog<frmAlbSett> {
public:
    // The settings of Album. OK hands the chosen photo source to ChangeSource,
    // which makes it the album's (moving the items' files along where that is
    // plausible) as a new undo step; the other values join that step.
    frmAlbSett(AlbumDocument& Album, std::function<void(const QString&)> ChangeSource);

    forms::Frame Frame3;
    forms::Label Label4{&Frame3, QStringLiteral("Photos per Einzelseite:")};
    forms::ComboBox cmbSinglePhotos{&Frame3, forms::vbComboDropdownList};
    forms::Label Label3{&Frame3, QStringLiteral("Photos per Doppelseite:")};
    forms::ComboBox cmbDoublePhotos{&Frame3, forms::vbComboDropdownList};
    forms::Frame Frame2;
    forms::CheckBox chkInfinite{&Frame2,
                                QStringLiteral("Endlosschleife (nach letztem Photo wieder erstes anzeigen)")};
    forms::Frame Frame1;
    forms::OptionButton Option1{&Frame1, QStringLiteral("Photoordner des Albums")};
    forms::OptionButton Option2{&Frame1, QStringLiteral("Anderer Ordner:")};
    forms::TextBox Text1{&Frame1};
    ctlButton Command1{&Frame1, QStringLiteral("Command1")};
    ctlButton btnAuto{&Frame1, QStringLiteral("btnAuto")};
    ctlButton ctlButton1{&Frame1, QStringLiteral("ctlButton1")};
    forms::Label Label1{&Frame1, QStringLiteral("Beschreibung für Wechselmedium:")};
    forms::TextBox Text2{&Frame1};
    forms::Label Label2{&Frame1};
    forms::PictureBox Picture1;
    forms::PictureBox Picture2;
    forms::PictureBox Picture3;
    ctlButton cmdOK;
    ctlButton cmdCancel;
    ctlButton btnHelp;

    void Form_Load() override;
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void btnAuto_Click();
    void ctlButton1_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    // Shows a default photo source in the option buttons and Text1.
    void ShowSource(const QString& DefPath);

    AlbumDocument& album_;
    std::function<void(const QString&)> changeSource_;
};
