#include "shell/modKorviHelp.h"

#include "core/modKorviGlobals.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"

namespace modKorvi {

void ShowHelpTopic(const QString& Topic, bool OnTop)
{
    // The program and its arguments are passed apart: a topic never reaches a shell.
    const QStringList arguments = OnTop ? QStringList{QStringLiteral("-a"), Topic} : QStringList{Topic};
    if (!shell::StartProgram(AppPath + QStringLiteral("manuo"), arguments))
        forms::MsgBox(QStringLiteral("Die Hilfedatei Manuo.exe konnte nicht geöffnet werden"), forms::vbExclamation,
                      QStringLiteral("Tesmo Korvi"));
}

} // namespace modKorvi
