#pragma once
// Testing, splitting, joining and inventing file and folder paths, creating
// folder chains and letting the user pick a folder.
//
// Paths are plain text with "/" as the separator; a "\" is part of a name,
// as Linux allows. Paths read from files written on Windows are translated
// where those files are read. Nothing is normalised (no "..", no case
// folding unless stated).

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace modKorvi {

// True for "/", the separator of path parts.
inline bool IsSeparator(QChar c)
{
    return c == u'/';
}

// True when the file system knows the path: an existing file or folder.
bool FileExists(const QString& path);

// True when the path is an existing folder.
bool DirExists(const QString& path);

// True when the path is a regular file (no folder, device or pipe).
bool IsRegularFile(const QString& path);

// True when both paths name the same file or folder (links followed).
bool SameFile(const QString& a, const QString& b);

// Creates the missing folders of the chain. The first part is never created;
// a file in the way silently stops the chain. Reports nothing: callers that
// must know test with DirExists afterwards.
void MakeFolderPath(const QString& path);

// Full path of a file in folder that does not exist yet, named by the clock
// (hundredths of a second since midnight in upper-case hexadecimal, counting
// up past taken names). `outName` receives the bare name without folder and
// extension. `extension` comes without the dot.
QString GetFreeTempName(const QString& folder, const QString& extension, QString& outName);

// The first of name, "name (1)", "name (2)", ... that does not exist in
// folder, as a bare name. With splitExtension the counter goes before the
// first "." ("Feier (1).2004.jpg"), otherwise at the end.
// Names in alsoTaken (lower case) count as existing too.
QString GetUniqueFileName(const QString& folder, const QString& name, bool splitExtension,
                          const QSet<QString>* alsoTaken = nullptr);

// The path without one trailing "/". The root "/" stays: an empty text names
// no folder at all. A trailing "\" stays too, as it is part of a name.
QString WithoutTrailingSeparator(const QString& path);

// The extension in lower case without the dot, or "" when the last dot lies
// in a folder name or there is none. One trailing separator is ignored.
QString GetExtension(const QString& path);

// The last part of the path after removing one trailing separator; the whole
// text when it holds no separator.
QString GetFilePart(const QString& path);

// Everything before the last separator after removing one trailing
// separator; "" when the text holds no separator.
QString GetFolderPart(const QString& path);

// The path cut before its last "." when that dot lies in the last part.
QString RemoveExtension(const QString& path);

// The text before the first NUL character (the whole text when it holds none).
QString TrimAtNull(const QString& text);

// The folder for temporary files, $XDG_CACHE_HOME/tesmo-korvi/ (else
// ~/.cache/tesmo-korvi/), ending in "/"; not created.
QString TempFolder();

// folder and name joined by exactly one separator at the seam ("/" is added
// only when folder does not end in a separator; an empty folder gives "/name").
QString CombinePath(const QString& folder, const QString& name);

// The path before its last separator (that separator excluded); the text after
// it goes to `backLastPart`. Without a separator: the path itself and "".
// No trailing separator is removed first.
QString RemoveLastPathPart(const QString& path, QString& backLastPart);

// A path for comparing: doubled separators as one, no trailing separator
// (the case is kept).
QString ComparablePath(const QString& path);

// The photos folder of an album file: "<album without .kvb>_Photos"; empty
// when the name (trimmed of blanks) does not end in a name with ".kvb".
QString AlbumPhotosPathOf(const QString& AlbumFileName);

// A side file of an album file: its ".kvb" (in any case) replaced by
// extension, or without it the name followed by extension; "" for a name
// (trimmed of blanks) of 4 characters or fewer.
QString AlbumSideFileOf(const QString& AlbumFileName, const QString& extension);

// Everything that makes the album AlbumFileName, in this order: the album
// file, its photos folder, its thumbnail strip (".ktb"), its view settings
// (".kps") and its record of moved photo files (".kmv"). An album is copied,
// moved or replaced as a whole: all of these, or none.
QStringList AlbumFilesOf(const QString& AlbumFileName);

// Those of AlbumFilesOf that are there (as a file, a folder or anything
// else); empty exactly when the name is free for a new album.
QStringList TakenAlbumFiles(const QString& AlbumFileName);

// True when the file system can hold every name of AlbumFilesOf: the album's
// name with its longest ending ("_Photos") stays within the name limit of
// its folder (255 bytes, an umlaut counting two).
bool AlbumNameFits(const QString& AlbumFileName);

// The most bytes the name of an album in Folder may have.
int AlbumNameLimit(const QString& Folder);

// A stored path with every "<AlbumPhotosPath>" token (in any case) replaced
// by the photos folder. The show, the page view and the editor all expand
// stored paths with it, so a path names the same file everywhere.
QString ExpandPhotosPath(const QString& StoredPath, const QString& PhotosFolder);

// The reverse for storing: every occurrence of the photos folder followed by
// "/", letter by letter ("Reisen_Photos" is not "reisen_Photos"), becomes
// "<AlbumPhotosPath>/".
// Other paths stay as they are.
QString TokenizePhotosPath(const QString& FullPath, const QString& PhotosFolder);

// A data file of the program by name: beside the program, else in the
// program's sysfiles folder, where a viewer album keeps the viewer's
// runtime files.
QString ProgramDataFile(const QString& name);

} // namespace modKorvi
