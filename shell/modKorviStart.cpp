#include "shell/modKorviStart.h"

#include "core/modKorviGlobals.h"
#include "platform/forms/Form.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/System.h"
#include "shell/frmMain.h"

namespace modKorvi {

QString JoinCommandLine(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString ParseCommandLine(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return QString();
    QString text = commandLine.trimmed();
    const QChar quote = QLatin1Char('"');
    if (text.startsWith(quote) && text.endsWith(quote)) {
        // A single quote starts and ends the text at once: nothing between.
        text = text.size() < 2 ? QString() : text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

QString StartProgramFolder()
{
    QString folder = ProgramFolderOverride.isEmpty() ? sys::ProgramFolder() : ProgramFolderOverride;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void Main()
{
    // The program folder is known before the window is made: its own
    // buttons already draw from the skin that lies there.
    AppPath = StartProgramFolder();
    // Referring to the window loads it: its load handler does the start-up.
    frmMain& main = forms::Instance<frmMain>();
    main.Show();
    main.ShowCurStateBubbles(false);
}

QString CurrentUserName()
{
    if (!UserNameOverride.isEmpty())
        return UserNameOverride;
    return sys::UserName();
}

} // namespace modKorvi
