// snapshot thumbnails ALBUM.kvb -o OUT.png
// The thumbnail strip of an album with every item's thumbnail rendered from
// its file, as the background builder of the photo list renders them.
//
// snapshot photolist ALBUM.kvb --size WxH [--simple] -o OUT.png
// The editor's main window in edit mode on the album's photos page, once
// the photo list has built the thumbnails of the cells in view.
#include "Snapshot.h"

#include "core/CPhoto.h"
#include "editing/PhotoListPage.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/gdi/PictureInBackground.h"
#include "shell/frmEmpty.h"
#include "support/Editor.h"
#include "support/ReturningUser.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// Expects the caller to have taken its options out first, so that the album is the one argument
// left. Returns an absolute path to an existing file; otherwise Fail ends the process and the
// callers need no check of their own.
QString AlbumArgument(QStringList& args, const char* usage)
{
    if (args.size() != 1)
        snapshot::Fail(QStringLiteral("usage: snapshot ") + QString::fromUtf8(usage));
    const QString album = QFileInfo(args.first()).absoluteFilePath();
    if (!QFileInfo(album).isFile())
        snapshot::Fail(QStringLiteral("no album file %1").arg(album));
    return album;
}

// The change flags are cleared before the editor is unloaded, so that the thumbnails built for the
// picture do not count as unsaved work in the album.
void Finish(const testsupport::EditorFace& window)
{
    window.Album.Album_Changed = false;
    window.Album.Album_ThumbNailsChanged = false;
    testsupport::UnloadEditor();
    forms::Unload<frmEmpty>();
}

// Shared by the error messages and the registration below, so both show the same text.
const char* const ThumbnailsUsage = "thumbnails ALBUM.kvb -o OUT.png";

int RunThumbnails(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    const QString album = AlbumArgument(args, ThumbnailsUsage);
    if (out.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot ") + QString::fromUtf8(ThumbnailsUsage));
    // The album's own folder serves as both folders of the settings, which are in place before the
    // editor is set up.
    testsupport::SettingsOfAReturningUser(QFileInfo(album).absolutePath(), QFileInfo(album).absolutePath());
    // Declared before the scope that uses it, so it is destroyed after it, and installed before
    // the editor so that questions during opening are answered as well.
    snapshot::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    const testsupport::EditorFace window = testsupport::Editor();
    if (!window.OpenAlbum(album, false))
        snapshot::Fail(QStringLiteral("cannot open %1").arg(album));
    const int32_t count = window.Album.PhotosUpperBound();
    // Photos count from 1. The indexes are all reset in a pass of their own, so that no index
    // loaded with the album is left when the first thumbnail is made.
    for (int32_t i = 1; i <= count; ++i)
        window.Album.Photos()[size_t(i)]->ThumbNailIndex = 0;
    for (int32_t i = 1; i <= count; ++i)
        window.PhotoList().MakeThumbnail(i, true);
    window.PhotoList().picThumbnails.ReadAll();
    snapshot::SavePng(window.PhotoList().picThumbnails.Surface(), out);
    Finish(window);
    return 0;
}

const char* const PhotoListUsage = "photolist ALBUM.kvb --size WxH [--simple] -o OUT.png";

int RunPhotoList(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    const bool simple = snapshot::TakeFlag(args, QStringLiteral("--simple"));
    const QString album = AlbumArgument(args, PhotoListUsage);
    if (out.isEmpty() || sizeText.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot ") + QString::fromUtf8(PhotoListUsage));
    const QSize size = snapshot::ParseSize(sizeText);
    testsupport::SettingsOfAReturningUser(QFileInfo(album).absolutePath(), QFileInfo(album).absolutePath());
    snapshot::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    const testsupport::EditorFace window = testsupport::Editor();
    window.Move(0, 0, size.width(), size.height());
    // The first move sets the outer size, which shows how much the window's border takes; the
    // second adds that amount. If a width of 1024 leaves 1008 inside, the second width is 2048 -
    // 1008 = 1040 and the inside becomes 1024.
    window.Move(0, 0, 2 * size.width() - window.ScaleWidth(), 2 * size.height() - window.ScaleHeight());
    window.Show();
    window.EditMode = true;
    if (!window.OpenAlbum(album, false))
        snapshot::Fail(QStringLiteral("cannot open %1").arg(album));
    window.SetSimplePhotoList(simple);
    window.SetRegisterPage(1);
    // The thumbnails of the cells in view come from the background builder.
    QElapsedTimer waited;
    waited.start();
    // One idle round proves little, since handling events can start the next thumbnail. The list
    // counts as finished after 20 idle rounds in a row; after 20 seconds the picture is taken with
    // whatever is there.
    int idleRounds = 0;
    while (waited.elapsed() < 20000 && idleRounds < 20) {
        forms::DoEvents();
        gdi::WaitForBackgroundPictures();
        // A thumbnail still loading sets the count back to 0, so 19 idle rounds followed by a busy
        // one need 20 more.
        idleRounds = window.PhotoList().ThumbLoadingItem == 0 ? idleRounds + 1 : 0;
    }
    // Lets the window handle what the last thumbnails left pending before it is grabbed.
    forms::DoEvents();
    snapshot::SavePng(window.Grab(), out);
    Finish(window);
    return 0;
}

// Registered during static initialisation, before main() looks the name up. The usage pointers are
// constants and therefore already set by then.
const snapshot::Command thumbnailsCommand("thumbnails", ThumbnailsUsage, RunThumbnails);
const snapshot::Command photoListCommand("photolist", PhotoListUsage, RunPhotoList);

} // namespace
