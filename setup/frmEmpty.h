#pragma once
// The setup's hidden form: it composes the side bar's picture once per run
// from the stored bar parts, for every page's side bar to copy from.

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace instavo {

class frmEmpty : public forms::Form {
public:
    frmEmpty();

    forms::PictureBox picBar;      // the composed bar, 57 x 207
    forms::PictureBox picBarParts; // the stored parts, 56 x 237
    int32_t BarLineColor = 0;      // colour of the bar's right edge line

    gdi::HDC PicBarhDC() { return picBar.hDC(); }
    gdi::HDC PicBarPartshDC() { return picBarParts.hDC(); }

    void Form_Load() override;

private:
    void ComposeRich(int32_t face);
    void ComposePlain();
};

} // namespace instavo
