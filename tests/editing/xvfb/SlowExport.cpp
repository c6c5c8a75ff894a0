// Exports a sample album of the program folder as a viewer album into a
// folder that takes its photos slowly, as a slow stick does: the data of
// each photo takes the seconds given to reach it. Prints "exported" when
// the viewer album is whole.
//   slow_export_under_xvfb <program folder> <sample album name> <target folder> <seconds>
// Run it with a home of its own: it writes the album program's settings.
#include "core/modKorviGlobals.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/FileOpsInternal.h"
#include "shell/modKorviStart.h"
#include "support/Editor.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: slow_export_under_xvfb <program folder> <sample album> <target folder> <seconds>\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString bin = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString target = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    const unsigned long flush = static_cast<unsigned long>(std::atof(argv[4]) * 1e6);
    QDir().mkpath(target);

    shelltest::ChooseLibrary(QDir::homePath());
    testsupport::EscapeDialogs quiet(true);
    forms::ScopedDialogHandler scoped(quiet);
    // The folder the export shows afterwards stays closed.
    testsupport::UrlCatcher folders({QStringLiteral("file")});

    modKorvi::ProgramFolderOverride = bin;
    const testsupport::EditorFace main = testsupport::Editor();
    modKorvi::AppPath = bin;
    if (!main.OpenAlbum(bin + QStringLiteral("Samples/") + name + QStringLiteral(".kvb"), false)) {
        std::fprintf(stderr, "slow_export_under_xvfb: the sample album did not open\n");
        return 1;
    }
    // On the screen, as the user has it, with the progress over it.
    main.Show();
    forms::DoEvents();
    const QString photos = target + u'/' + name + QStringLiteral("_Photos/");
    sys::detail::DiskStepForTesting = [photos, flush](sys::detail::DiskStep step, const QString& path) {
        if (step == sys::detail::DiskStep::FileFlushed && path.startsWith(photos))
            QThread::usleep(flush);
    };
    main.ExportAlbumTo(target, name, true, false, true, false, false);
    sys::detail::DiskStepForTesting = nullptr;
    main.Album.Album_Changed = false;
    testsupport::UnloadEditor();
    const bool done = QFileInfo(target + u'/' + name).isExecutable() &&
                      QFileInfo::exists(target + u'/' + name + QStringLiteral(".kvb"));
    std::printf(done ? "exported\n" : "not exported\n");
    return done ? 0 : 1;
}
