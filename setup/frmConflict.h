#pragma once
// The question while a file is installed whose installed copy differs in
// language or format: keep the installed file, replace it, or cancel.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

#include <cstdint>

namespace instavo {

class frmConflict : public forms::Form {
public:
    frmConflict();

    forms::Label lblText, Label1;
    forms::TextBox txtOld;
    forms::Label Label2;
    forms::TextBox txtNew;
    forms::Label lblWhatDo;
    forms::CommandButton Command1, Command2, cmdCancel;

    // 0 cancel, 1 keep the installed file, 2 replace it; kept after the
    // dialog has unloaded.
    static inline int32_t UserChoice = 0;

    // Flgs are the installer's result bits: 8 another language, 16 another
    // code page, 32 another file type.
    void Init(const QString& FileName, const QString& OldPath, const QString& NewPath, int32_t Flgs);
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Choose(int32_t choice);
};

} // namespace instavo
