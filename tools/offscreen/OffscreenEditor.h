#pragma once
// The editor's windows for a build-time tool: offscreen, in a private home of
// their own (settings and registry in a temporary folder, removed at the
// end), with the first start behind, every dialog answered by Escape, the
// program folder given and the library where the tool wants it. Nothing of
// the user's settings or albums is read or changed. The windows name the
// user as a plain user of a fresh installation, never the build's.

#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviStart.h"
#include "support/EscapeDialogs.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QTemporaryDir>

class OffscreenEditor {
public:
    // The library is the folder given, or the personal library the welcome
    // page offers first when empty.
    OffscreenEditor(int& argc, char** argv, const QString& programFolder, const QString& library)
        : home_(PrivateHome()), app_(argc, argv), scoped_(quiet_)
    {
        if (!home_.isValid())
            return;
        modKorvi::ProgramFolderOverride = QDir(programFolder).absolutePath() + QLatin1Char('/');
        // Known before the window is made, as at a start: its own buttons
        // draw their faces from the skin that lies there.
        modKorvi::AppPath = modKorvi::StartProgramFolder();
        modKorvi::UserNameOverride = QStringLiteral("anna");
        library_ = library.isEmpty() ? frmWelcome::PersonalLibraryFolder() : QDir(library).absolutePath();
        QDir().mkpath(library_);
        const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
        modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library_, registry::HKEY_CURRENT_USER);
        modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
        modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    }

    // False when the private home could not be made: the tool does nothing.
    bool Valid() const { return home_.isValid(); }
    QString Library() const { return library_; }

private:
    static QTemporaryDir PrivateHome()
    {
        QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvi-offscreen-XXXXXX"));
        if (home.isValid())
            testsupport::PointStoresInto(home.path());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return home;
    }

    QTemporaryDir home_;
    forms::Application app_;
    testsupport::EscapeDialogs quiet_;
    forms::ScopedDialogHandler scoped_;
    QString library_;
};
