#pragma once
// A small window without caption holding one photo display: the property
// panel plays a transition in it as a preview.

#include "display/QzKoViewer.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <functional>

class frmAniPreview : public forms::Form {
public:
    frmAniPreview();

    QzKoViewer Viewer;

    // The window and its display wid x hei pixels. Starts nothing.
    void Init(int32_t wid, int32_t hei);
    void Form_Unload(int& Cancel) override;

    // Tests: called instead of playing the transition (the window is shown).
    static inline std::function<void(frmAniPreview&, int32_t Effect)> PlayScript;
};
