#pragma once
// The product notice that every run of the viewer begins and ends with: the
// welcome window before the album opens and the goodbye window after it
// closed, both advertising the album program, with a link to the maker's
// web site that asks before it opens the browser.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace viewer {

class frmCommercial : public forms::Form {
public:
    frmCommercial();

    // The address the link opens.
    static const QString LinkAddress;

    forms::Image Image1{this};
    forms::Line Line1{this};
    forms::Label Label4{this};
    forms::Label Label1{this};
    forms::Label Label2{this};
    forms::CommandButton Command1{this};
    forms::Label Label3{this};

    // The texts of the welcome window; closing it then opens the album.
    void InitStart();
    // The texts of the goodbye window; closing it then ends the program.
    void InitEnd();
    bool StartMode() const { return StartMode_; }

    void Form_Load() override;
    void Form_Click() override;
    void Form_Unload(int& Cancel) override;

private:
    void FillTexts(const QString& headline, const QString& firstSentence, const QString& button,
                   const QString& hint);
    void OpenLink();

    bool StartMode_ = false;
};

} // namespace viewer
