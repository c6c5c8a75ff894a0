#pragma once
// The picture bar down the left side of every setup page: the top and the
// bottom of the composed bar picture, white between them, and the emblem
// in the middle of tall bars.

#include "platform/forms/PictureBox.h"

namespace instavo {

class ctlSideBar : public forms::PictureBox {
public:
    explicit ctlSideBar(forms::Container* container);

    // Paints the bar; runs on every resize and when the page is shown.
    void DrawMe();
};

} // namespace instavo
