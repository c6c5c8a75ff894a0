#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"
#include "platform/sys/Clock.h"
#include "shell/modKorviSettings.h"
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

bool TakeBubbleTurn(int32_t State, bool Force)
{
    if (Force)
        return true;
    const QString key = SettingsKey + QStringLiteral("HelpBubbles");
    const QString name = QString::number(State);
    const int32_t shown = modRegTools::GetLong(key, name, 0, registry::HKEY_CURRENT_USER);
    if (shown > 0)
        return false;
    modRegTools::SaveLong(key, name, shown + 1, registry::HKEY_CURRENT_USER);
    return true;
}

void PauseBeforeBubbles(bool DoWait)
{
    forms::DoEvents();
    if (!DoWait)
        return;
    forms::DoEventsUntil(sys::GetClock() + 0.1);
}

} // namespace modKorvi
