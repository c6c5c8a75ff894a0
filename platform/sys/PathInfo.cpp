/*
 * Answers questions about single paths through stat, lstat, access and pathconf, and makes folders
 * with mkdir. Paths are encoded to the file system's bytes before a direct system call, and
 * StatPath is the shared way in for most existence and type checks. AbsolutePath is the common
 * normaliser, and the functions that climb towards the root rely on it. IsInsideFolder and
 * SamePath compare text only, while SameFile and IsInsideFolderOnDisk compare device and inode
 * first. Results are not cached, so an answer describes the moment of the call.
 */
#include "platform/sys/PathInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Follows links. st is filled only when the result is true, so callers test the result before they
// read it.
bool StatPath(const QString& path, struct stat* st)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    // A NUL inside the name would end the C string early: "a\0b" would be looked up as "a".
    if (encoded.contains('\0'))
        return false;
    return ::stat(encoded.constData(), st) == 0;
}

} // namespace

bool PathExists(const QString& path)
{
    struct stat st;
    return StatPath(path, &st);
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool CreateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.contains('\0'))
        return false;
    // The umask narrows 0777, so the usual 022 gives a folder of mode 0755.
    return ::mkdir(encoded.constData(), 0777) == 0;
}

// Tries the last folder first and climbs only on ENOENT. With just "/a" present, "/a/b/c" fails,
// the call for "/a/b" succeeds, and then "c" is tried again.
int CreateFolders(const QString& path)
{
    const QString folder = AbsolutePath(path);
    if (folder.isEmpty() || IsFolder(folder))
        return folder.isEmpty() ? ENOENT : 0;
    const QByteArray encoded = QFile::encodeName(folder);
    if (encoded.contains('\0'))
        return EINVAL;
    if (::mkdir(encoded.constData(), 0777) == 0)
        return 0;
    // Kept at once, because later calls may overwrite errno.
    int error = errno;
    // A missing folder above is made first; any other cause is the system's
    // own answer for this folder (ENOTDIR for a file in the path).
    const QString parent = QFileInfo(folder).absolutePath();
    // The parent of "/" is "/" itself, so this comparison ends the recursion at the root.
    if (error == ENOENT && parent != folder) {
        error = CreateFolders(parent);
        if (error == 0)
            error = ::mkdir(encoded.constData(), 0777) == 0 ? 0 : errno;
    }
    // Made meanwhile by someone else: there all the same.
    return error == EEXIST && IsFolder(folder) ? 0 : error;
}

bool IsWritableFolder(const QString& path)
{
    if (!IsFolder(path))
        return false;
    // IsFolder has already turned away empty names and names with a NUL.
    const QByteArray encoded = QFile::encodeName(path);
    // Making an entry in a folder needs the search right (X_OK) as well as the write right.
    return ::access(encoded.constData(), W_OK | X_OK) == 0;
}

// Renaming over a file is governed by the folder's rights, not the file's own mode, so a read-only
// file can pass.
bool CanReplaceFile(const QString& path)
{
    const QFileInfo info(AbsolutePath(path));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    struct stat folderStat;
    if (::stat(folder.constData(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
        return false;
    // The rights of the user the program acts for, not of the one who started it.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    struct stat fileStat;
    // lstat, because a rename replaces a link itself and not its target; the owner that counts
    // below is the link's.
    if (::lstat(file.constData(), &fileStat) != 0)
        return true;
    // The sticky bit keeps each user's files that user's to replace.
    const uid_t me = ::geteuid();
    // In a folder of mode 01777 owned by root, user 1000 may replace a file of their own but not
    // one of user 1001. Without the sticky bit, ownership does not matter.
    return !(folderStat.st_mode & S_ISVTX) || me == 0 || fileStat.st_uid == me || folderStat.st_uid == me;
}

bool FolderTakesFiles(const QString& folder)
{
    if (!IsFolder(folder))
        return false;
    // Qt fills the X's with a unique name, and the destructor removes the file on return.
    QTemporaryFile probe(folder + QStringLiteral("/.probe-XXXXXX"));
    return probe.open();
}

bool IsRegularFile(const QString& path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISREG(st.st_mode);
}

bool NameTaken(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    return !encoded.contains('\0') && ::lstat(encoded.constData(), &st) == 0;
}

qint64 FileSize(const QString& path)
{
    struct stat st;
    return StatPath(path, &st) ? qint64(st.st_size) : -1;
}

QString CanonicalPath(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Two hard links to one file count as the same, since they share device and inode.
bool SameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    if (StatPath(a, &sa) && StatPath(b, &sb))
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Two empty paths are not the same file here, whereas SamePath calls them equal.
    return !a.isEmpty() && AbsolutePath(a) == AbsolutePath(b);
}

// Works on text alone and does not make relative paths absolute, so both arguments must have the
// same form. The separator added to the folder keeps "/a/bc" from counting as inside "/a/b".
bool IsInsideFolder(const QString& path, const QString& folder, bool orSame)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    if (p == f)
        return orSame;
    // "/" is the one cleaned folder that ends in its separator.
    return p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

bool IsInsideFolderOnDisk(const QString& path, const QString& folder, bool orSame)
{
    struct stat wanted;
    if (path.isEmpty() || !StatPath(folder, &wanted) || !S_ISDIR(wanted.st_mode))
        return IsInsideFolder(path, folder, orSame);
    QString current = AbsolutePath(path);
    // Climbs from path to the root. Parts that do not exist fail StatPath and are passed over;
    // `itself` is true only in the first round, where a match means path is the folder and orSame
    // decides.
    for (bool itself = true;; itself = false) {
        struct stat st;
        if (StatPath(current, &st) && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino)
            return orSame || !itself;
        const QString up = QFileInfo(current).absolutePath();
        if (up == current)
            return false;
        current = up;
    }
}

bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    // Two different cleaned paths cannot each lie inside the other, so both tests pass only for
    // equal text.
    return IsInsideFolder(a, b, true) && IsInsideFolder(b, a, true);
}

int NameLimit(const QString& folder)
{
    constexpr int usual = 255;
    if (folder.isEmpty())
        return usual;
    const QByteArray encoded = QFile::encodeName(folder);
    if (encoded.contains('\0'))
        return usual;
    errno = 0;
    // A failed call and "no limit" both give -1 and end up as 255. A limit of 143 is returned as
    // it is, one of 1530 becomes 255.
    const long limit = ::pathconf(encoded.constData(), _PC_NAME_MAX);
    // File systems that count characters rather than bytes report more.
    return limit > 0 && limit < usual ? int(limit) : usual;
}

int NameBytes(const QString& name)
{
    return int(QFile::encodeName(name).size());
}

// An empty path stays empty instead of becoming the current folder; callers depend on that for
// their isEmpty tests. From "/home", "a/../b" becomes "/home/b" by text alone, without looking at
// links.
QString AbsolutePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString ExistingFolderAbove(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString current = AbsolutePath(path);
    while (!PathExists(current)) {
        const QString up = QFileInfo(current).absolutePath();
        if (up == current)
            return QString();
        current = up;
    }
    // When the nearest existing item is a file, nothing can be created below it, hence the empty
    // result.
    return IsFolder(current) ? current : QString();
}

bool CanCreateFolder(const QString& path)
{
    const QString existing = ExistingFolderAbove(path);
    return !existing.isEmpty() && IsWritableFolder(existing);
}

int CreateFolderForAllUsers(const QString& path)
{
    // Asked before creating, as afterwards a new folder cannot be told from an old one. A folder
    // that was there keeps its mode. The mode is set by a separate chmod because the umask would
    // cut it in mkdir.
    const bool existed = IsFolder(path);
    if (const int e = CreateFolders(path))
        return e;
    // The sticky bit: each user's albums stay that user's to remove.
    if (!existed && ::chmod(QFile::encodeName(AbsolutePath(path)).constData(), 01777) != 0)
        return errno;
    return 0;
}

QString ErrorText(int error)
{
    // The common errors in the program's own German; the number stays for
    // whoever looks it up. Rare ones keep the system's description.
    QString text;
    switch (error) {
    case ENOENT:
        text = QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden.");
        break;
    case EACCES:
    case EPERM:
        text = QStringLiteral("Zugriff verweigert.");
        break;
    case ENOSPC:
    case EDQUOT:
        text = QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.");
        break;
    case EROFS:
        text = QStringLiteral("Der Datenträger ist schreibgeschützt.");
        break;
    case EFBIG:
        text = QStringLiteral("Die Datei ist zu groß.");
        break;
    case EOPNOTSUPP:
        text = QStringLiteral("Der Vorgang wird hier nicht unterstützt.");
        break;
    case ENAMETOOLONG:
        text = QStringLiteral("Der Name ist zu lang.");
        break;
    case EBUSY:
    case ETXTBSY:
        text = QStringLiteral("Die Datei wird gerade verwendet.");
        break;
    case EISDIR:
        text = QStringLiteral("Das ist ein Ordner, keine Datei.");
        break;
    case ENOTDIR:
        text = QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
        break;
    case EEXIST:
    case ENOTEMPTY:
        text = QStringLiteral("Es existiert bereits eine Datei oder ein Ordner mit diesem Namen.");
        break;
    case EIO:
        text = QStringLiteral("Beim Lesen oder Schreiben ist ein Fehler aufgetreten.");
        break;
    case EINVAL:
        text = QStringLiteral("Der Vorgang ist mit diesem Objekt nicht möglich.");
        break;
    default:
        // Returns directly, since this text already holds the number that the last line adds to
        // the others.
        return QStringLiteral("Fehler %1 (%2).").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    return text + QStringLiteral(" (Fehler %1)").arg(error);
}

} // namespace sys
