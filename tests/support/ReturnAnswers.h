#pragma once
// Message boxes answered as a user who presses Return does: the box the
// program shows is built, Return goes to the button that has the keyboard,
// and that button's answer is the answer. Each prompt is kept with the
// answer of the box's default button. Other dialogs go as scripted.
#include "platform/forms/Dialogs.h"
#include "support/RunUntil.h"
#include "support/WidgetInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace testsupport {

class ReturnAnswers : public forms::ScriptedDialogs {
public:
    struct Asked {
        QString prompt;
        int32_t defaultAnswer = 0; // the answer of the box's default button
    };
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        std::unique_ptr<QMessageBox> box = forms::BuildMessageBox(request);
        box->show();
        QApplication::processEvents();
        QPushButton* preset = box->defaultButton();
        asked.push_back({request.prompt, preset ? preset->property("answer").toInt() : 0});
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box.get();
        PressKey(focus, Qt::Key_Return);
        // The button shows itself pressed for a moment before it answers.
        RunUntil([&] { return box->clickedButton() != nullptr; });
        QAbstractButton* clicked = box->clickedButton();
        return clicked ? clicked->property("answer").toInt() : 0;
    }
    std::vector<Asked> asked;
};

} // namespace testsupport
