#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"
#include "shell/modKorviStart.h"

namespace modKorvi {

ManualCommand HelpCommand(const QString& Topic, bool OnTop)
{
    // The manual lies beside the running program.
    const QString folder = AppPath.isEmpty() ? StartProgramFolder() : AppPath;
    ManualCommand command;
    command.Program = folder + QStringLiteral("manuo");
    command.Arguments = OnTop ? QStringList{QStringLiteral("-a"), Topic} : QStringList{Topic};
    return command;
}

void ShowHelpTopic(const QString& Topic, bool OnTop)
{
    // The program and its arguments are passed apart: a topic never reaches a shell.
    const ManualCommand command = HelpCommand(Topic, OnTop);
    if (!shell::StartProgram(command.Program, command.Arguments))
        forms::MsgBox(QStringLiteral("Die Hilfedatei Manuo.exe konnte nicht geöffnet werden"),
                      forms::vbExclamation, QStringLiteral("Tesmo Korvi"));
}

bool HelpKeyDown(int& KeyCode, int /*Shift*/, const QString& Topic, bool OnTop)
{
    if (KeyCode != forms::vbKeyF1)
        return false;
    KeyCode = 0;
    ShowHelpTopic(Topic, OnTop);
    return true;
}

} // namespace modKorvi
