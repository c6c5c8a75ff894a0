// The viewer's reader of its album: the header into the main window, the
// items into the album's item array, and the album's photos folder.
#include "core/AlbumDocument.h"
#include "viewer/frmMain.h"

#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/sys/TextFile.h"
#include "viewer/ViewerAlbumFile.h"

#include <exception>

namespace viewer {

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi Viewer");
const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");

} // namespace

QString frmMain::GetAlbumPhotosPath(const QString& FileName) const
{
    return modKorvi::AlbumPhotosPathOf(FileName);
}

// Expands against the stored AlbumPhotosPath, so the result depends on the latest OpenAlbum call,
// even one that failed.
QString frmMain::CompletePath(const QString& FilePath) const
{
    return modKorvi::ExpandPhotosPath(FilePath, AlbumPhotosPath);
}

// Resets the members, reads into locals on a worker, then copies the result into the members and
// redraws the title page. A failed read shows a message and returns false, leaving the album
// without photos and AlbumFile empty.
bool frmMain::OpenAlbum(const QString& FileName)
{
    Album.ClearPhotos();
    AlbumPhotosPath = GetAlbumPhotosPath(FileName);
    AlbumFile.clear();
    Caption_.clear();
    Comment_.clear();
    Cover_.clear();
    TitleFontName.clear();
    SubtitleFontName.clear();
    Infinite = false;
    BgColor = -1;
    Animation = -1;
    StretchSmall = -1;
    TitleFormat = -1;
    TitleFontSize = TitleFontStyle = -1;
    SubtitleFontSize = SubtitleFontStyle = -1;
    PhotosPerSinglePage = 3;
    PhotosPerDoublePage = 4;
    PresentationMode = 1;

    // Read and parsed on a worker: a large album keeps the window answering.
    // Numbers read the same under every locale: as the album program writes them.
    albumfile::AlbumReader reader(QLocale::c());
    ViewerKeys keys;
    QString error;
    bool read = false;
    // The worker fills only locals captured by reference; members and labels are touched after
    // RunAside returns.
    forms::RunAside([&] {
        try {
            QByteArray bytes;
            read = sys::ReadTextFile(FileName, &bytes, &error);
            if (read)
                keys = ReadViewerAlbum(bytes, reader);
        } catch (const std::exception&) {
            // The file may have been read before parsing threw, so read can already be true here;
            // resetting it keeps a half-parsed album from being applied.
            read = false;
            error = QStringLiteral("Nicht genügend Arbeitsspeicher.");
        }
    });
    if (!read) {
        // Existence is checked only after a failed read, to choose between the two messages.
        if (!modKorvi::FileExists(FileName))
            forms::MsgBox(QStringLiteral("Die Albenquelldatei konnte nicht gefunden werden: ") + kBreak +
                              kIndent + FileName,
                          forms::vbExclamation, kTitle, Widget());
        else
            forms::MsgBox(QStringLiteral("Bei Öffnen des Albums") + kBreak + kIndent + FileName + kBreak +
                              QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + error,
                          forms::vbExclamation, kTitle, Widget());
        return false;
    }

    forms::WaitCursor wait;
    ApplyViewerKeys(keys);
    // Zero means no mode to take over, so PresentationMode is left as it stands.
    if (keys.presentationMode != 0)
        PresentationMode = keys.presentationMode;

    const albumfile::AlbumHeader& h = reader.Header;
    Caption_ = h.Caption;
    Comment_ = h.Comment;
    Cover_ = h.CoverName;
    BgColor = h.BgColor;
    Animation = h.Animation;
    StretchSmall = h.StretchSmall;
    TitleFormat = h.TitleFmt;
    Infinite = h.Infinite;
    TitleFontName = h.TitleFontName;
    TitleFontSize = h.TitleFontSize;
    TitleFontStyle = h.TitleFontStyle;
    SubtitleFontName = h.SubtitleFontName;
    SubtitleFontSize = h.SubtitleFontSize;
    SubtitleFontStyle = h.SubtitleFontStyle;
    PhotosPerSinglePage = h.PhotosPerSinglePage;
    PhotosPerDoublePage = h.PhotosPerDoublePage;
    // The photos move out of the reader, and must be in place before DrawTitlePage, which hands
    // photo 1 to the cover.
    Album.SetPhotos(std::move(reader.Photos));

    // Set only once the read has succeeded, and before DrawTitlePage, which derives the cover's
    // folder from it.
    AlbumFile = FileName;
    if (Cover_.isEmpty())
        Cover_ = QStringLiteral("Default");
    lblAlbumCaption.SetCaption(Caption_);
    // Works on a copy, so Comment_ keeps its bars: "A|B" is shown as two lines.
    QString comment = Comment_;
    comment.replace(u'|', kBreak);
    lblAlbumComment.SetCaption(comment);
    // Comes after both captions are set, because the layout depends on whether the comment label
    // is empty.
    DrawTitlePage();
    return true;
}

} // namespace viewer
