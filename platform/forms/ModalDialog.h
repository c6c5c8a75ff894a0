#pragma once
// A dialog shown modally that tests can answer without a modal loop.
// Derive as `class frmX : public forms::ModalDialog<frmX>`.

#include "platform/forms/Form.h"

#include <functional>

namespace forms {

template <class T> class ModalDialog : public Form {
public:
    // While set (tests), ShowModal hands the loaded dialog to it instead of
    // showing it; a dialog it leaves open (and not hidden for its caller) is
    // cancelled afterwards.
    static inline std::function<void(T&)> ScriptedUser;

    // Shows the dialog modally above owner.
    void ShowModal(Form* owner = nullptr)
    {
        if (!ScriptedUser) {
            Show(vbModal, owner);
            return;
        }
        Load();
        keptForCaller_ = false;
        ScriptedUser(static_cast<T&>(*this));
        if (Loaded() && !keptForCaller_)
            Unload();
    }

protected:
    // Ends the modal showing and keeps the dialog loaded, so that the caller
    // can still use its state; the caller unloads it.
    void HideForCaller()
    {
        keptForCaller_ = true;
        Hide();
    }

private:
    bool keptForCaller_ = false;
};

} // namespace forms
