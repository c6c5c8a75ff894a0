// Exports a sample album of the program folder as a viewer album with the
// files that start it from a medium, as the album program's export does it,
// for the tests that play the copy on a virtual screen. The album gets a background sound on its second photo
// and a video (motion JPEG in AVI) at its end, so that the copy's show plays both:
//   viewer_album_export <program folder> <sample album name> <target folder>
// With "every-type", its photos get sounds of each type the album program
// accepts for a sound, as users' files come (photo 1 to 4: an MP3 with a
// Xing header, an ID3v2 tag with a cover picture, APEv2 and ID3v1 tags; a
// MIDI file of format 1; a WAV with a LIST chunk; a WMA), and videos of
// each kind it accepts are added at its end (H.264 in MP4, motion JPEG in
// AVI, Windows Media in ASF), each playing ten seconds:
//   viewer_album_export <program folder> <sample album name> <target folder> every-type
// With "slow", the copy's photos folder takes the data of each file the
// seconds given to reach it, as a slow stick does, and the editor is on the
// screen meanwhile, the export's progress over it:
//   viewer_album_export <program folder> <sample album name> <target folder> slow <seconds>
// Run it with a home of its own: it writes the album program's settings.
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "editing/frmAddPhotos.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/media/MediaFiles.h"
#include "platform/sys/FileOpsInternal.h"
#include "shell/modKorviStart.h"
#include "support/Editor.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/TestClips.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool everyType = argc == 5 && std::strcmp(argv[4], "every-type") == 0;
    const bool slow = argc == 6 && std::strcmp(argv[4], "slow") == 0;
    if (argc != 4 && !everyType && !slow) {
        std::fprintf(stderr, "usage: viewer_album_export <program folder> <sample album> <target folder> "
                             "[every-type | slow <seconds>]\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString bin = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString target = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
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
        std::fprintf(stderr, "viewer_album_export: the sample album did not open\n");
        return 1;
    }
    const QString media = QDir::homePath() + QStringLiteral("/Medien");
    QDir().mkpath(media);
    const QString wav = testclips::MakeSilentWav(media + QStringLiteral("/Wind.wav"), 2000);
    QStringList sounds{wav};
    QStringList videos;
    bool made = !wav.isEmpty();
    if (everyType) {
        const QString mp3 = media + QStringLiteral("/Welle.mp3");
        const QString midi = media + QStringLiteral("/Glocke.mid");
        const QString listedWav = testclips::MakeSilentWav(media + QStringLiteral("/Sturm.wav"), 2000, true);
        const QString wma = media + QStringLiteral("/Regen.wma");
        made = made && !listedWav.isEmpty() && testclips::MakeTone(mp3, testclips::SoundCodec::Mp3Tagged, 2000) &&
               mediatest::WriteOneNoteMidi(midi, 1) && testclips::MakeTone(wma, testclips::SoundCodec::WmaAsf, 2000);
        sounds = {mp3, midi, listedWav, wma};
        for (const auto codec :
             {testclips::Codec::H264Mp4, testclips::Codec::MjpegAvi, testclips::Codec::WmvAsf}) {
            testclips::ClipRecipe recipe;
            recipe.codec = codec;
            recipe.frames = 250;
            videos.append(media + QStringLiteral("/Teich.") + testclips::Extension(codec));
            made = made && testclips::MakeClip(videos.last(), recipe);
        }
    } else {
        testclips::ClipRecipe recipe;
        recipe.frames = 50;
        videos.append(media + QStringLiteral("/Teich.avi"));
        made = made && testclips::MakeClip(videos.last(), recipe);
    }
    // The sounds go to the photos from the first on, the one sound to the second.
    const int32_t first = everyType ? 1 : 2;
    if (!made || main.Album.PhotosUpperBound() < first + int32_t(sounds.size()) - 1) {
        std::fprintf(stderr, "viewer_album_export: no sound or video for the album\n");
        return 1;
    }
    for (int32_t i = 0; i < int32_t(sounds.size()); ++i)
        main.Album.Photos()[first + i]->SoundFile = sounds[i];
    const int32_t before = main.Album.PhotosUpperBound();
    // Linked at the end of the album, as the adding dialog offers it.
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option1.SetValue(true);
        d.Option5.SetValue(true);
        d.Command1_Click();
    };
    main.AddPhotosFromFiles(videos, false, 0);
    frmAddPhotos::ScriptedUser = nullptr;
    if (main.Album.PhotosUpperBound() != before + videos.size()) {
        std::fprintf(stderr, "viewer_album_export: the videos were not added\n");
        return 1;
    }
    if (slow) {
        main.Show();
        forms::DoEvents();
        const auto flush = static_cast<unsigned long>(std::atof(argv[5]) * 1e6);
        const QString photos = target + u'/' + name + QStringLiteral("_Photos/");
        sys::detail::DiskStepForTesting = [photos, flush](sys::detail::DiskStep step, const QString& path) {
            if (step == sys::detail::DiskStep::FileFlushed && path.startsWith(photos))
                QThread::usleep(flush);
        };
    }
    main.ExportAlbumTo(target, name, true, false, true, true, false);
    sys::detail::DiskStepForTesting = nullptr;
    main.Album.Album_Changed = false;
    testsupport::UnloadEditor();
    const bool done = QFileInfo(target + u'/' + name).isExecutable() &&
                      QFileInfo::exists(target + u'/' + name + QStringLiteral(".kvb"));
    if (!done)
        std::fprintf(stderr, "viewer_album_export: no viewer album in %s\n", qPrintable(target));
    return done ? 0 : 1;
}
