#pragma once
// Answers every message box as Escape would and cancels every other dialog,
// so code under test never waits for a person. Announcing names each dialog
// on the error output.
#include "platform/forms/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// Message boxes answered from a list, in turn (then as Escape would); the
// prompts and titles asked are kept.
class ScriptedAnswers : public EscapeDialogs {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        prompts << request.prompt;
        titles << request.title;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return EscapeDialogs::MessageBox(request);
    }
    QStringList prompts, titles;
    QList<int32_t> answers;
};

} // namespace testsupport
