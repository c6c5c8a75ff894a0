#pragma once
// The dialog "Schriftart für die Photobeschriftung": the caption font of all
// selected photos (name, size, bold, italic, underlined, struck through,
// shadowed, outlined), previewed on the show's background with the show's
// own shadow and rim. A style box stands grey while the selected photos
// differ in that bit, and then leaves each photo's bit as it is. OK writes
// what changed as one undo step; Abbrechen writes nothing.
//
// Use: Instance<frmCptFont>(), Init(), ShowModal(owner).

#include "photoedit/FontDialogControls.h"
#include "platform/forms/ModalDialog.h"

#include <cstdint>

class frmCptFont : public forms::ModalDialog<frmCptFont>, public FontDialogControls {
public:
    frmCptFont();
    ~frmCptFont() override;

    forms::CheckBox chkShadowed;
    forms::CheckBox chkOutlined;

    // Fills the dialog from the photos selected in the photo list.
    void Init();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Preview();
    void btnReset_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

    // The style check boxes in bit order (1 .. 32).
    forms::CheckBox* CaptionStyleBox(int32_t bit);

private:
    gdi::COLORREF backColor_ = 0;
    gdi::COLORREF textColor_ = 0;
};
