#pragma once
// The About box: product name, version, maker, years, the JPEG library's
// acknowledgement and a link to the maker's web site. Shown modally from the
// menu; OK or closing unloads it.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <cstdint>

class frmAbout : public forms::Form {
public:
    frmAbout();

    forms::PictureBox Picture1; // the product picture on the left edge
    forms::Line Line1;
    forms::Line Line2;
    forms::Label Label1;  // product name
    forms::Label Label2;  // "Version %"
    forms::Label Label3;  // maker
    forms::Label Label5;  // years of publication
    forms::Label Label7;  // JPEG library
    forms::Label Label8;  // link to the maker's web site
    forms::Label Label10; // "Programmed in Germany"
    ctlButton Command1;   // OK

    void Form_Load() override;
    void Command1_Click();
    void Label8_Click();

    // The program's version numbers.
    static constexpr int32_t AppMajor = 3;
    static constexpr int32_t AppMinor = 0;
    static constexpr int32_t AppRevision = 0;
    // "3.00.34" for 3, 0, 34: the major number, then minor and revision with two digits each.
    static QString VersionText(int32_t Major, int32_t Minor, int32_t Revision);
};

// The product picture (80 x 92) of the About box and the first-run dialog,
// put into a picture box of the dialog's left edge: the box is 80 pixels wide
// and continues below the picture in the picture's colour at (0, 91); two
// lines in the button shadow and highlight colours separate it from the rest.
void ShowProductPicture(forms::PictureBox& box, forms::Line& shadowLine, forms::Line& lightLine);
