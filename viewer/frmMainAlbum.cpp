// The viewer's reader of its album: the header into the main window, the
// items into the album's item array, and the album's photos folder.
#include "viewer/frmMain.h"

#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/sys/TextFile.h"

#include <exception>

namespace viewer {

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi Viewer");
const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");

// The pool of transitions: numbers parted by single blanks; a part that is
// no transition number (two blanks in a row leave an empty one) keeps 0.
void ReadRandomEffects(QStringView value)
{
    auto& list = modAlsoInViewer::RandomEffectList;
    list.fill(0);
    const int32_t room = int32_t(list.size()) - 1;
    if (value.isEmpty()) {
        modAlsoInViewer::RandomEffectCount = 0;
        return;
    }
    const QList<QStringView> parts = value.split(u' ');
    const int32_t count = int32_t(std::min<qsizetype>(parts.size(), room));
    for (int32_t i = 1; i <= count; ++i) {
        int32_t effect = 0;
        if (albumfile::ReadWhole(parts[i - 1], &effect, QLocale::c()) && effect >= 0 &&
            effect <= albumfile::MaxTransition)
            list[size_t(i)] = effect;
    }
    modAlsoInViewer::RandomEffectCount = count;
}

} // namespace

QString frmMain::GetAlbumPhotosPath(const QString& FileName) const
{
    return modKorvi::AlbumPhotosPathOf(FileName);
}

QString frmMain::CompletePath(const QString& FilePath) const
{
    return modKorvi::ExpandPhotosPath(FilePath, AlbumPhotosPath);
}

bool frmMain::OpenAlbum(const QString& FileName)
{
    modAlsoInViewer::Photos.assign(1, std::make_shared<CPhoto>());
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

    QStringList lines;
    QString error;
    bool read = false;
    try {
        read = sys::ReadTextLines(FileName, &lines, &error);
    } catch (const std::exception&) {
        error = QStringLiteral("Nicht genügend Arbeitsspeicher.");
    }
    if (!read) {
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
    // Numbers read the same under every locale: as the album program writes them.
    albumfile::AlbumReader reader(QLocale::c());
    reader.AnyDecimalMark = true;
    reader.OtherHeaderKey = [this](QStringView key, QStringView value) {
        if (key.compare(u"RandomEffects", Qt::CaseInsensitive) == 0) {
            ReadRandomEffects(value);
        } else if (key.compare(u"PresentationMode", Qt::CaseInsensitive) == 0) {
            int32_t mode = 0;
            if (albumfile::ReadWhole(value, &mode, QLocale::c()) && mode >= 1 && mode <= 3)
                PresentationMode = mode;
        } else if (key.compare(u"PageViewShadow", Qt::CaseInsensitive) == 0) {
            bool shadow = false;
            if (albumfile::ReadBoolean(value, &shadow, QLocale::c()))
                modAlsoInViewer::CfgPageViewShadow = shadow;
        }
    };
    reader.ReadLines(lines);
    lines.clear();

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
    modAlsoInViewer::Photos = std::move(reader.Photos);

    AlbumFile = FileName;
    if (Cover_.isEmpty())
        Cover_ = QStringLiteral("Default");
    lblAlbumCaption.SetCaption(Caption_);
    QString comment = Comment_;
    comment.replace(u'|', kBreak);
    lblAlbumComment.SetCaption(comment);
    DrawTitlePage();
    return true;
}

} // namespace viewer
