// Context help of the main window and the introduction after start-up.
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

QString frmMain::ContextHelpTopic() const
{
    return QString();
}

void frmMain::ContextHelp()
{
    const QString topic = ContextHelpTopic();
    if (!topic.isEmpty())
        modKorvi::ShowHelpTopic(topic, false);
}

void frmMain::tmrShowIntro_Timer()
{
    tmrShowIntro.SetEnabled(false);
    modKorvi::ShowHelpTopic(QStringLiteral("welcome"), false);
}

void frmMain::InitContextHelp()
{
    tmrShowIntro.SetInterval(200);
    tmrShowIntro.OnTimer = [this] { tmrShowIntro_Timer(); };
}
