// Exports a sample album of the program folder as a viewer album, as the
// album program's export does it, for the test that plays the copy on a
// virtual screen. The album gets a background sound on its second photo and
// a video (motion JPEG in AVI) at its end, so that the copy's show plays
// both:
//   viewer_album_export <program folder> <sample album name> <target folder>
// Run it with a home of its own: it writes the album program's settings.
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "editing/frmAddPhotos.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmMain.h"
#include "shell/modKorviStart.h"
#include "support/EscapeDialogs.h"
#include "support/TestClips.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: viewer_album_export <program folder> <sample album> <target folder>\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString bin = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString target = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    QDir().mkpath(target);

    // A user whose library is chosen already, so the start asks nothing.
    const QString mainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = QDir::homePath() + QStringLiteral("/Alben");
    QDir().mkpath(library);
    modRegTools::SaveString(mainKey, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    testsupport::EscapeDialogs quiet(true);
    forms::ScopedDialogHandler scoped(quiet);
    // The folder the export shows afterwards stays closed.
    testsupport::UrlCatcher folders({QStringLiteral("file")});

    modKorvi::ProgramFolderOverride = bin;
    frmMain& main = forms::Instance<frmMain>();
    modKorvi::AppPath = bin;
    if (!main.OpenAlbum(bin + QStringLiteral("Samples/") + name + QStringLiteral(".kvb"), false)) {
        std::fprintf(stderr, "viewer_album_export: the sample album did not open\n");
        return 1;
    }
    const QString media = QDir::homePath() + QStringLiteral("/Medien");
    QDir().mkpath(media);
    const QString sound = testclips::MakeSilentWav(media + QStringLiteral("/Wind.wav"), 2000);
    const QString clip = media + QStringLiteral("/Teich.avi");
    testclips::ClipRecipe recipe;
    recipe.frames = 50;
    if (main.Album.PhotosUpperBound() < 2 || sound.isEmpty() || !testclips::MakeClip(clip, recipe)) {
        std::fprintf(stderr, "viewer_album_export: no sound or video for the album\n");
        return 1;
    }
    main.Album.Photos[2]->SoundFile = sound;
    const int32_t before = main.Album.PhotosUpperBound();
    QStringList videos{clip};
    // Linked at the end of the album, as the adding dialog offers it.
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option1.SetValue(true);
        d.Option5.SetValue(true);
        d.Command1_Click();
    };
    main.AddPhotosFromFiles(videos, false, 0);
    frmAddPhotos::ScriptedUser = nullptr;
    if (main.Album.PhotosUpperBound() != before + 1) {
        std::fprintf(stderr, "viewer_album_export: the video was not added\n");
        return 1;
    }
    main.ExportAlbumTo(target, name, true, false, true, false, false);
    main.Album.Album_Changed = false;
    forms::Unload<frmMain>();
    const bool done = QFileInfo(target + u'/' + name).isExecutable() &&
                      QFileInfo::exists(target + u'/' + name + QStringLiteral(".kvb"));
    if (!done)
        std::fprintf(stderr, "viewer_album_export: no viewer album in %s\n", qPrintable(target));
    return done ? 0 : 1;
}
