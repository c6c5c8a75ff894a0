/*
 * Takes paths apart and puts them together, finds unused names, and works out which files belong
 * to an album. From an album's file name AlbumPhotosPathOf and AlbumSideFileOf each derive one
 * companion path, and AlbumFilesOf gathers these into one list. TakenAlbumFiles, AlbumNameFits and
 * AlbumNameLimit all walk that list, so an ending added there reaches the three of them. Nearly
 * everything is plain text work without state; questions about the disk go through sys. Only
 * ProgramDataFile depends on a global, AppPath, which has to be set before its first call.
 */
#include "core/modKorviPaths.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"

#include <algorithm>

namespace modKorvi {

namespace {

bool EndsWithSeparator(const QString& text)
{
    return !text.isEmpty() && IsSeparator(text.back());
}

// Position of the last "/", -1 when there is none.
qsizetype LastSeparator(const QString& text)
{
    return text.lastIndexOf(QLatin1Char('/'));
}

bool HasSeparator(const QString& text)
{
    return LastSeparator(text) >= 0;
}

int32_t HundredthsSinceMidnight()
{
    // A whole day has 8,640,000 hundredths, so the value fits an int32_t.
    return sys::CLng(sys::MillisecondsSinceMidnight() / 10.0);
}

} // namespace

QString WithoutTrailingSeparator(const QString& path)
{
    // The size test keeps the root "/" whole. Only one separator goes: "/a//" becomes "/a/".
    return path.size() > 1 && EndsWithSeparator(path) ? path.left(path.size() - 1) : path;
}

bool FileExists(const QString& path)
{
    // Callers here pass folders as well as files: MakeFolderPath its steps, TakenAlbumFiles the
    // photos folder.
    return sys::PathExists(path);
}

bool DirExists(const QString& path)
{
    return sys::IsFolder(path);
}

bool IsRegularFile(const QString& path)
{
    return sys::IsRegularFile(path);
}

bool SameFile(const QString& a, const QString& b)
{
    return sys::SameFile(a, b);
}

void MakeFolderPath(const QString& path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        // The end of the text closes the last part like a separator does, and is tested first so
        // that path[i] is not read there.
        if (i == path.size() || IsSeparator(path[i])) {
            parts << path.mid(start, i - start);
            start = i + 1;
        }
    }
    // For "/a/b" the parts are "", "a" and "b", so the steps made are "/a" and then "/a/b", each
    // parent before its child.
    QString running = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        running += QLatin1Char('/') + parts[i];
        if (!FileExists(running))
            sys::CreateFolder(running); // a failure stops nothing; later steps fail too
    }
}

QString TempFolder()
{
    return sys::CacheFolder() + QStringLiteral("/tesmo-korvi/");
}

// Returns the full path and sets outName to the bare name without extension. The name is the time
// of day in hexadecimal: 1,000,000 hundredths (02:46:40) give "F4240", and each name already taken
// moves on by one. No file is created, so the name stays free only until someone uses it.
QString GetFreeTempName(const QString& folder, const QString& extension, QString& outName)
{
    const QString separator = EndsWithSeparator(folder) ? QString() : QStringLiteral("/");
    int64_t counter = HundredthsSinceMidnight();
    for (;;) {
        const QString name = QString::number(counter, 16).toUpper();
        const QString candidate = folder + separator + name + QLatin1Char('.') + extension;
        if (!FileExists(candidate)) {
            outName = name;
            return candidate;
        }
        ++counter;
    }
}

// Returns the name alone, without the folder. With splitExtension the number goes before the first
// dot, so a taken "a.tar.gz" becomes "a (1).tar.gz"; otherwise it goes at the end. The names in
// alsoTaken must be in lower case, since the candidate is lowered before the lookup.
QString GetUniqueFileName(const QString& folder, const QString& name, bool splitExtension,
                          const QSet<QString>* alsoTaken)
{
    const QString folderPath = EndsWithSeparator(folder) ? folder : folder + QLatin1Char('/');
    QString base = name;
    QString extension;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (splitExtension && dot >= 0) {
        base = name.left(dot);
        extension = name.mid(dot);
    }
    for (int64_t n = 0;; ++n) {
        const QString suffix = n == 0 ? QString() : QStringLiteral(" (%1)").arg(n);
        const QString candidate = base + suffix + extension;
        if (!FileExists(folderPath + candidate) && !(alsoTaken && alsoTaken->contains(candidate.toLower())))
            return candidate;
    }
}

QString GetExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    QString extension = WithoutTrailingSeparator(sys::TrimSpaces(path.mid(dot + 1).toLower()).toString());
    // A separator after the last dot means that the dot belongs to a folder: "/a.b/c" has no
    // extension.
    if (HasSeparator(extension))
        return QString();
    return extension;
}

QString GetFilePart(const QString& path)
{
    const QString text = WithoutTrailingSeparator(path);
    // Without a separator the position is -1, so mid(0) gives the whole text.
    return text.mid(LastSeparator(text) + 1);
}

QString GetFolderPart(const QString& path)
{
    const QString text = WithoutTrailingSeparator(path);
    const qsizetype separator = LastSeparator(text);
    // Empty both for a bare name and for an entry directly under the root, such as "/a".
    return separator < 0 ? QString() : text.left(separator);
}

QString RemoveExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // In "/a.b/c" the last dot stands before the last separator, so the path stays as it is.
    if (dot < 0 || LastSeparator(path) > dot)
        return path;
    return path.left(dot);
}

QString TrimAtNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString CombinePath(const QString& folder, const QString& name)
{
    return EndsWithSeparator(folder) ? folder + name : folder + QLatin1Char('/') + name;
}

// Unlike GetFolderPart, this keeps a trailing separator in play: "/a/b/" gives "/a/b" with an
// empty last part.
QString RemoveLastPathPart(const QString& path, QString& backLastPart)
{
    const qsizetype separator = LastSeparator(path);
    if (separator < 0) {
        backLastPart.clear();
        return path;
    }
    backLastPart = path.mid(separator + 1);
    return path.left(separator);
}

// Compares as text only: "//a///b/" becomes "/a/b", while letter case, ".." and links stay
// untouched.
QString ComparablePath(const QString& path)
{
    QString result;
    result.reserve(path.size());
    for (QChar c : path) {
        if (IsSeparator(c)) {
            if (!result.endsWith(QLatin1Char('/')))
                result += QLatin1Char('/');
        } else {
            result += c;
        }
    }
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString AlbumPhotosPathOf(const QString& AlbumFileName)
{
    // The name trimmed of blanks; its last path part must be a name with the
    // album extension, not the bare ".kvb".
    const QStringView name = sys::TrimSpaces(AlbumFileName);
    qsizetype partStart = name.size();
    while (partStart > 0 && !IsSeparator(name[partStart - 1]))
        --partStart;
    const qsizetype partLength = name.size() - partStart;
    // The length is that of the last part, so "/x/.kvb" gives nothing while "/x/a.KVB" gives
    // "/x/a_Photos".
    if (partLength <= 4 || name.right(4).compare(u".kvb", Qt::CaseInsensitive) != 0)
        return QString();
    return name.left(name.size() - 4).toString() + QStringLiteral("_Photos");
}

QString AlbumSideFileOf(const QString& AlbumFileName, const QString& extension)
{
    const QString name = sys::TrimSpaces(AlbumFileName).toString();
    if (name.size() <= 4)
        return QString();
    if (name.right(4).compare(QLatin1String(".kvb"), Qt::CaseInsensitive) == 0)
        return name.left(name.size() - 4) + extension;
    // A name without the album ending keeps all its text: "/x/a" with ".ktb" gives "/x/a.ktb".
    return name + extension;
}

// The album file comes first, and nothing is checked on disk. "/x/a.kvb" gives itself,
// "/x/a_Photos", "/x/a.ktb", "/x/a.kps" and "/x/a.kmv".
QStringList AlbumFilesOf(const QString& AlbumFileName)
{
    QStringList files{AlbumFileName};
    const QString photos = AlbumPhotosPathOf(AlbumFileName);
    if (!photos.isEmpty())
        files << photos;
    for (const char* extension : {".ktb", ".kps", ".kmv"}) {
        const QString side = AlbumSideFileOf(AlbumFileName, QLatin1String(extension));
        if (!side.isEmpty())
            files << side;
    }
    return files;
}

QStringList TakenAlbumFiles(const QString& AlbumFileName)
{
    QStringList taken;
    for (const QString& file : AlbumFilesOf(AlbumFileName))
        if (FileExists(file))
            taken << file;
    return taken;
}

namespace {

// The folder whose file system holds the files of AlbumFileName.
QString AlbumFolder(const QString& AlbumFileName)
{
    const QString folder = GetFolderPart(AlbumFileName);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

} // namespace

bool AlbumNameFits(const QString& AlbumFileName)
{
    const int limit = sys::NameLimit(AlbumFolder(AlbumFileName));
    for (const QString& part : AlbumFilesOf(AlbumFileName))
        if (sys::NameBytes(GetFilePart(part)) > limit)
            return false;
    return true;
}

int AlbumNameLimit(const QString& Folder)
{
    // The album's longest name is its own with the longest of its endings.
    int ending = 0;
    // The sample's stem is one letter, which the -1 takes off again. "a_Photos" is the longest
    // with an ending of 7, so a limit of 255 leaves 248 for the stem.
    for (const QString& part : AlbumFilesOf(QStringLiteral("/a.kvb")))
        ending = std::max(ending, int(GetFilePart(part).size()) - 1);
    return sys::NameLimit(Folder.isEmpty() ? QStringLiteral("/") : Folder) - ending;
}

QString ExpandPhotosPath(const QString& StoredPath, const QString& PhotosFolder)
{
    static const QString token = QStringLiteral("<AlbumPhotosPath>");
    QString result = StoredPath;
    qsizetype at = 0;
    while ((at = result.indexOf(token, at, Qt::CaseInsensitive)) >= 0) {
        result.replace(at, token.size(), PhotosFolder);
        // Going on behind the inserted folder keeps the loop finite even if PhotosFolder itself
        // contains the token.
        at += PhotosFolder.size();
    }
    return result;
}

QString TokenizePhotosPath(const QString& FullPath, const QString& PhotosFolder)
{
    QString result = FullPath;
    // With an empty folder the search text below would be a lone "/", and every separator would
    // turn into the token.
    if (PhotosFolder.isEmpty())
        return result;
    // The added "/" makes the folder match as a whole name: "/x/a_Photos2/p.jpg" is left alone for
    // "/x/a_Photos".
    result.replace(PhotosFolder + QLatin1Char('/'), QStringLiteral("<AlbumPhotosPath>/"));
    return result;
}

QString ProgramDataFile(const QString& name)
{
    const QString beside = AppPath + name;
    if (FileExists(beside))
        return beside;
    const QString runtime = AppPath + QStringLiteral("sysfiles/") + name;
    // When neither place has the file, the path beside the program is returned, so the result is a
    // path in either case and does not prove that the file exists.
    return FileExists(runtime) ? runtime : beside;
}

} // namespace modKorvi
