#pragma once
// The track pattern of the own scroll bar: a hidden 300 x 100 surface of
// three cells: a one-pixel checkerboard mask, the 3-D highlight colour, and
// after Init the pattern itself (highlight where the mask is black, button
// face where it is white).

#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

class PTB_Area {
public:
    explicit PTB_Area(forms::Container* container);
    PTB_Area(const PTB_Area&) = delete;
    PTB_Area& operator=(const PTB_Area&) = delete;

    // Builds the pattern in cell 2.
    void Init();
    // The context of the surface, from which the bar copies the pattern.
    gdi::HDC GetBitDC();

    forms::PictureBox& Face() { return face_; }

private:
    forms::PictureBox face_;
};
