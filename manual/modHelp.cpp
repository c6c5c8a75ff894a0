/*
 * Starts the manual: Main settles the program folder, opens the help file in it and sends the help
 * window to the topic that the command line names, on top of other windows if asked.
 */
#include "manual/modHelp.h"

#include "core/GetIconModule.h"
#include "gfx/modWindowIcon.h"
#include "manual/frmHelp.h"
#include "platform/help/HelpFile.h"
#include "platform/sys/ProgramFolder.h"

namespace modHelp {

QString AppPath;
QString ExeName;
QString BaseURL;

void Main(const QString& CommandLine)
{
    // A folder set beforehand is kept.
    if (AppPath.isEmpty())
        AppPath = sys::ProgramFolder();
    // The file name is appended directly below, so the slash has to be there.
    if (!AppPath.endsWith(QLatin1Char('/')))
        AppPath += QLatin1Char('/');
    ExeName = QStringLiteral("manuo");
    BaseURL = help::OpenHelpFile(AppPath + HelpFileName);

    bool onTop = false;
    const QString topic = CommandLineTopic(CommandLine, onTop);

    frmHelp& window = forms::Instance<frmHelp>();
    window.Navigate(topic);
    // Asked before the window shows: it comes up above at once.
    if (onTop)
        SetTopMost(window);
    window.Show();
}

bool IsWebAddress(const QString& URL)
{
    // Blanks around the address and its letter case do not matter.
    const QString lower = URL.trimmed().toLower();
    return lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"));
}

} // namespace modHelp
