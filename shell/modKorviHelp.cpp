/*
 * Opens the manual at a topic and keeps the per-user marks that stop help bubbles from coming
 * back. HelpKeyDown goes through ShowHelpTopic, which has HelpCommand put the command together and
 * then starts it. A BubbleTurn reads its mark when it is made and writes it when it is destroyed,
 * so the object has to live until its bubbles have been through.
 */
#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"
#include "platform/sys/Clock.h"
#include "shell/frmBubble.h"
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
        forms::MsgBox(QStringLiteral("Das Handbuch (Programm manuo) konnte nicht geöffnet werden"),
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

namespace {

QString BubbleMarkKey()
{
    return SettingsKey + QStringLiteral("HelpBubbles");
}

} // namespace

// The members are initialized in the order of their declaration, and due_ needs mark_ before it.
// Force skips the registry, and the two counters are noted before the turn makes a bubble.
BubbleTurn::BubbleTurn(int32_t State, bool Force)
    : state_(State), force_(Force),
      mark_(Force ? 0 : modRegTools::GetLong(BubbleMarkKey(), QString::number(State), 0, registry::HKEY_CURRENT_USER)),
      due_(Force || mark_ <= 0),
      made_(frmBubble::MadeCount()), shown_(frmBubble::ShownCount())
{
}

BubbleTurn::~BubbleTurn()
{
    // A forced turn, or one that was not due, leaves the mark alone.
    if (!due_ || force_)
        return;
    // Starting from 4 made and 4 shown, 5 and 5 writes the mark, and so does 4 and 4, a state
    // without bubbles; 5 and 4 means a bubble was made but not shown, and nothing is written.
    const bool none = frmBubble::MadeCount() == made_;
    if (none || frmBubble::ShownCount() > shown_)
        modRegTools::SaveLong(BubbleMarkKey(), QString::number(state_), mark_ + 1, registry::HKEY_CURRENT_USER);
}

void PauseBeforeBubbles(bool DoWait)
{
    forms::DoEvents();
    if (!DoWait)
        return;
    forms::DoEventsUntil(sys::GetClock() + 0.1);
}

} // namespace modKorvi
