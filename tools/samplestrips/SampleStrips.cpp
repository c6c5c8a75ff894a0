// Gives the sample albums their thumbnail strips, as the editor makes and
// saves them when a user opens such an album and its photos:
//   korvi_samplestrips <program folder> <samples folder>
// Each album of the samples folder is opened in the editor's main window
// (offscreen, in a private home), every item gets its thumbnail and the
// album is saved, which writes the strip beside it.

#include "core/modRegTools.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmMain.h"
#include "shell/modKorviStart.h"
#include "support/EscapeDialogs.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvi_samplestrips <program folder> <samples folder>\n");
        return 2;
    }
    // A home of its own: nothing of the user's settings or albums is read or changed.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvi-samplestrips-XXXXXX"));
    if (!home.isValid())
        return 1;
    testsupport::PointStoresInto(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);
    testsupport::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);

    modKorvi::ProgramFolderOverride = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QDir samples(QString::fromLocal8Bit(argv[2]));
    const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), samples.absolutePath(), registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);

    frmMain& window = forms::Instance<frmMain>();
    int failed = 0;
    for (const QString& name : samples.entryList({QStringLiteral("*.kvb")}, QDir::Files, QDir::Name)) {
        const QString album = samples.absoluteFilePath(name);
        bool made = window.OpenAlbum(album, false);
        for (int32_t i = 1; made && i <= window.Album.PhotosUpperBound(); ++i)
            made = window.MakeThumbnail(i, true);
        made = made && window.Album.SaveAlbum(album, false);
        // Closed as after an export: no view settings are left beside it.
        if (window.CloseAlbum(false, true) || !made) {
            std::fprintf(stderr, "korvi_samplestrips: no thumbnail strip for %s\n", qPrintable(album));
            failed = 1;
        }
    }
    forms::DestroyAllForms();
    return failed;
}
