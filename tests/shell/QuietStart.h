#pragma once
// Lets the main window load in a test without the first-run dialogs (a
// library folder and a first start that has already happened) and without
// stopping at start-up messages about data files the test folder lacks.
#include "core/modRegTools.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmMain.h"
#include "support/EscapeDialogs.h"
#include "support/TestHome.h"

#include <QDir>

namespace shelltest {

inline frmMain& LoadMainWindowQuietly()
{
    const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = testsupport::HomeDir() + QStringLiteral("/Alben");
    QDir().mkpath(library);
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    testsupport::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    return forms::Instance<frmMain>();
}

} // namespace shelltest
