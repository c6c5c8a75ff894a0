// The small dialogs that ask for a name end right below their buttons: the
// margin under the button row is the one right of it, no empty band.
#include "editing/frmNewAlbum.h"
#include "library/frmShelfNames.h"
#include "platform/forms/Application.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Margins {
    int right = 0, bottom = 0;
};

// The margins right of and below the dialog's buttons, in its inner area as shown.
template <typename Dialog>
Margins ButtonRowMargins(const std::function<std::vector<ctlButton*>(Dialog&)>& buttons)
{
    Dialog& d = forms::Instance<Dialog>();
    d.Show();
    forms::DoEvents();
    int right = 0, bottom = 0;
    for (ctlButton* button : buttons(d)) {
        const forms::PictureBox& face = button->Face();
        right = std::max(right, face.Left() + face.Width());
        bottom = std::max(bottom, face.Top() + face.Height());
    }
    const Margins margins{d.ScaleWidth() - right, d.ScaleHeight() - bottom};
    forms::Unload<Dialog>();
    return margins;
}

} // namespace

TEST(NameDialogs, EndAsFarBelowTheirButtonsAsRightOfThem)
{
    struct Case {
        const char* dialog;
        std::function<Margins()> measure;
    };
    const Case cases[] = {
        {"Neues Regal",
         [] {
             return ButtonRowMargins<frmNewShelves>([](frmNewShelves& d) {
                 return std::vector<ctlButton*>{&d.Command1, &d.Command2};
             });
         }},
        {"Regal umbenennen",
         [] {
             return ButtonRowMargins<frmRenameRegal>([](frmRenameRegal& d) {
                 return std::vector<ctlButton*>{&d.Command1, &d.Command2};
             });
         }},
        {"Neues Album",
         [] {
             return ButtonRowMargins<frmNewAlbum>([](frmNewAlbum& d) {
                 return std::vector<ctlButton*>{&d.btnHelp, &d.Command1, &d.Command2};
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const Margins m = c.measure();
        EXPECT_GT(m.right, 0);
        EXPECT_EQ(m.bottom, m.right) << "an empty band under the buttons";
    }
}
