#pragma once
// The font of the album's title or subtitle on the cover page: name, size
// and the styles bold, italic, underlined and struck through, with a live
// preview. OK writes the three album properties as one undo step (only
// what differs from the built-in font; nothing when nothing changed) and
// redraws the cover; Abbrechen writes nothing.
//
// Use: Instance<frmCoverFont>(), Init(Subtit), ShowModal(owner).

#include "photoedit/FontDialogControls.h"
#include "platform/forms/ModalDialog.h"

#include <cstdint>

class frmCoverFont : public forms::ModalDialog<frmCoverFont>, public FontDialogControls {
public:
    frmCoverFont();
    ~frmCoverFont() override;

    // The built-in style of both cover fonts: italic.
    static constexpr int32_t DefaultStyle = 2;

    // For the title (false) or the subtitle (true) of the open album.
    void Init(bool Subtit);

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Preview();
    void btnReset_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

private:
    bool subtitle_ = false;
};
