#pragma once
// A dialog shown modally that tests can answer without a modal loop.
// Derive as `class frmX : public forms::ModalDialog<frmX>`.

#include "platform/forms/Form.h"

#include <functional>

namespace forms {

template <class T> class ModalDialog : public Form {
public:
    // While set (tests), ShowModal hands the loaded dialog to it instead of
    // showing it; a dialog it leaves open is cancelled afterwards.
    static inline std::function<void(T&)> ScriptedUser;

    // Shows the dialog modally above owner.
    void ShowModal(Form* owner = nullptr)
    {
        if (!ScriptedUser) {
            Show(vbModal, owner);
            return;
        }
        Load();
        ScriptedUser(static_cast<T&>(*this));
        if (Loaded())
            Unload();
    }
};

} // namespace forms
