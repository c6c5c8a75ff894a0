#pragma once
// Answers every message box as Escape would and cancels every other dialog,
// so code under test never waits for a person. Announcing names each dialog
// on the error output.
#include "platform/forms/Dialogs.h"

#include <QString>

namespace testsupport {

class EscapeDialogs : public forms::DialogHandler {
public:
    explicit EscapeDialogs(bool announce = false) : announce_(announce) {}

    int32_t MessageBox(const forms::MessageBoxRequest& request) override;
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest& request) override;
    forms::SaveFileResult SaveFile(const forms::SaveFileRequest& request) override;
    QString ChooseFolder(const forms::FolderRequest& request) override;
    forms::FontResult ChooseFont(const forms::FontRequest& request) override;

private:
    void Note(const char* kind, const QString& title, const QString& text = QString()) const;
    bool announce_;
};

} // namespace testsupport
