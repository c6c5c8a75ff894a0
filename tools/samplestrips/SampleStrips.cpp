// Gives the sample albums their thumbnail strips, as the editor makes and
// saves them when a user opens such an album and its photos:
//   korvi_samplestrips <program folder> <samples folder>
// Each album of the samples folder is opened in the editor's main window
// (offscreen, in a private home), every item gets its thumbnail and the
// album is saved, which writes the strip beside it.

#include "OffscreenEditor.h"
#include "editing/PhotoListPage.h"
#include "platform/forms/Form.h"
#include "support/Editor.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvi_samplestrips <program folder> <samples folder>\n");
        return 2;
    }
    const OffscreenEditor editor(argc, argv, QString::fromLocal8Bit(argv[1]),
                                 QString::fromLocal8Bit(argv[2]));
    if (!editor.Valid())
        return 1;
    const QDir samples(editor.Library());

    const testsupport::EditorFace window = testsupport::Editor();
    int failed = 0;
    for (const QString& name : samples.entryList({QStringLiteral("*.kvb")}, QDir::Files, QDir::Name)) {
        const QString album = samples.absoluteFilePath(name);
        bool made = window.OpenAlbum(album, false);
        for (int32_t i = 1; made && i <= window.Album.PhotosUpperBound(); ++i)
            made = window.PhotoList().MakeThumbnail(i, true);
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
