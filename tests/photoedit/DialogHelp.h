#pragma once
// The help of a photo edit dialog as the user asks for it: its "Hilfe"
// button, then the F1 key anywhere in the dialog. Both must start the
// manual at the dialog's topic.
#include "controls/ctlButton.h"
#include "core/modKorviGlobals.h"
#include "platform/forms/Form.h"
#include "support/ButtonClick.h"
#include "support/FakeProgram.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <QDir>
#include <QStringList>

namespace photoedittest {

// The arguments of the manual's two starts: by the button, then by F1.
inline QStringList HelpTopicsOpened(forms::Form& dialog, ctlButton& help)
{
    const QString saved = modKorvi::AppPath;
    const QString folder = testsupport::HomeDir() + QStringLiteral("/manualprog/");
    QDir().mkpath(folder);
    testsupport::InstallArgumentRecorder(folder + QStringLiteral("manuo"));
    modKorvi::AppPath = folder;
    QStringList topics;
    testsupport::ClickButton(help);
    topics << testsupport::TakeRecordedArguments(folder + QStringLiteral("manuo")).join(QLatin1Char(' '));
    testsupport::PressKey(dialog.ClientWidget(), Qt::Key_F1);
    topics << testsupport::TakeRecordedArguments(folder + QStringLiteral("manuo")).join(QLatin1Char(' '));
    modKorvi::AppPath = saved;
    return topics;
}

} // namespace photoedittest
