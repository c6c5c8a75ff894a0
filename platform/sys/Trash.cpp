/*
 * Moves a file, folder or link into a freedesktop trash, the item under files/ and a .trashinfo of
 * the same name under info/. MoveToTrash resolves the path and picks the trash by device number:
 * the home trash when both share a device, else the volume's own, else the home trash by copying.
 * PutInto does the work for each choice: it first creates the info file that claims a name, then
 * brings the item in. Failures travel as errno values in TrashResult::error.
 */
#include "platform/sys/Trash.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

using detail::Encode;

namespace {

// The folder, for this user alone: 0, or the errno of the failure.
int MakeFolder(const QString& path)
{
    const int error = CreateFolders(path);
    if (error == 0)
        ::chmod(Encode(path).constData(), 0700);
    return error;
}

// The trash's two folders: 0, or the errno of the failure.
int MakeTrashFolders(const QString& trash)
{
    const int error = MakeFolder(trash + QStringLiteral("/files"));
    return error != 0 ? error : MakeFolder(trash + QStringLiteral("/info"));
}

dev_t DeviceOf(const QString& path)
{
    struct stat st;
    return ::lstat(Encode(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// The mount point of the volume that holds path.
QString TopDir(const QString& path)
{
    // Climbs from the containing folder while the parent lies on the same device. With a volume
    // mounted on /media/usb, /media/usb/docs/a.txt leads from /media/usb/docs to /media/usb, where
    // the other device of /media ends the walk.
    QString current = QFileInfo(path).absolutePath();
    const dev_t device = DeviceOf(current);
    while (current != QLatin1String("/")) {
        const QString up = QFileInfo(current).absolutePath();
        if (DeviceOf(up) != device)
            break;
        current = up;
    }
    return current;
}

// The volume's own trash for this user, or empty when it cannot be used.
QString VolumeTrash(const QString& topDir)
{
    const QString uid = QString::number(::getuid());
    const QString shared = topDir + QStringLiteral("/.Trash");
    struct stat st;
    // A shared .Trash counts only as a real folder, not a link to one, and with the sticky bit,
    // which keeps users from removing each other's entries. If the user's folder in it cannot be
    // made, the .Trash-uid form is tried next.
    if (::lstat(Encode(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (MakeTrashFolders(mine) == 0)
            return mine;
    }
    const QString own = topDir + QStringLiteral("/.Trash-") + uid;
    if (::mkdir(Encode(own).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // Since EEXIST was accepted above, whatever bears the name must prove to be a real folder
    // owned by this user.
    if (::lstat(Encode(own).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    if (MakeTrashFolders(own) != 0)
        return QString();
    return own;
}

enum class How { Rename, CopyThenDelete };

TrashResult PutInto(const QString& trash, const QString& path, const QString& pathValue, How how)
{
    TrashResult result;
    const QString files = trash + QStringLiteral("/files");
    const QString infos = trash + QStringLiteral("/info");
    result.error = MakeTrashFolders(trash);
    if (result.error != 0)
        return result;
    const QString name = QFileInfo(path).fileName();
    const QByteArray content =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(pathValue, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() + "\n";
    // The info file, made exclusively, reserves the name.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        QString candidate = name;
        if (attempt > 0) {
            // The number goes before the last dot and starts at 2, so a second "a.txt" becomes "a
            // (2).txt". A leading dot starts no extension: ".profile" becomes ".profile (2)".
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            candidate =
                dot > 0 ? QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(attempt + 1).arg(name.mid(dot))
                        : QStringLiteral("%1 (%2)").arg(name).arg(attempt + 1);
        }
        const QString info = infos + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo");
        const QString target = files + QLatin1Char('/') + candidate;
        const int fd = ::open(Encode(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            result.error = errno;
            return result;
        }
        // An item can lie in files/ without an info file. Its name is taken too, so the claim just
        // made is withdrawn and the next number tried.
        if (detail::Exists(target)) {
            ::close(fd);
            ::unlink(Encode(info).constData());
            continue;
        }
        const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        // close stands first so that the descriptor is closed even after a short write. The item
        // itself has not been touched yet.
        if (::close(fd) != 0 || !written) {
            result.error = errno ? errno : EIO;
            ::unlink(Encode(info).constData());
            return result;
        }
        int error = 0;
        if (how == How::Rename) {
            error = detail::RenameNoReplace(path, target);
        } else {
            detail::Job job;
            if (!detail::CopyItem(path, target, job)) {
                error = job.error ? job.error : EIO;
                detail::Job cleanup;
                if (detail::Exists(target))
                    detail::RemoveItem(target, cleanup);
            } else {
                detail::Job removal;
                // The copy is whole; a source that cannot be removed stays
                // and the operation counts as failed.
                if (!detail::RemoveItem(path, removal))
                    error = removal.error ? removal.error : EIO;
            }
        }
        if (error != 0 && detail::Exists(path)) {
            // After a copy whose source could not be deleted, the copy stays in the trash and
            // keeps its info file, without which its origin would be lost.
            if (how == How::Rename || !detail::Exists(target)) {
                ::unlink(Encode(info).constData());
            }
            result.error = error;
            return result;
        }
        result.ok = error == 0;
        result.error = error;
        result.trashedPath = target;
        result.infoPath = info;
        return result;
    }
    result.error = EEXIST;
    return result;
}

} // namespace

QString HomeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

TrashResult MoveToTrash(const QString& given)
{
    TrashResult result;
    // Cleaning also drops a trailing slash; with it, PutInto would get an empty file name.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(NativePath(given)));
    struct stat st;
    // An empty name is refused by itself, since resolved against the current folder it could come
    // to mean that folder. lstat lets a link with a missing target be trashed too.
    if (given.isEmpty() || ::lstat(Encode(path).constData(), &st) != 0) {
        result.error = given.isEmpty() ? ENOENT : errno;
        return result;
    }
    const QString home = HomeTrashFolder();
    result.error = MakeTrashFolders(home);
    if (result.error != 0)
        return result;
    // A rename that the system refuses across mounts (a bind mount shares
    // the device number) becomes a checked copy into the same trash, then
    // the delete: never a delete alone.
    auto into = [&](const QString& trash, const QString& pathValue) {
        TrashResult moved = PutInto(trash, path, pathValue, How::Rename);
        // Only EXDEV leads to the copy. The failed rename has already withdrawn its info file, so
        // the second call can claim the same name.
        if (!moved.ok && moved.error == EXDEV)
            moved = PutInto(trash, path, pathValue, How::CopyThenDelete);
        return moved;
    };
    if (DeviceOf(home) == st.st_dev)
        return into(home, path);
    const QString top = TopDir(path);
    const QString volumeTrash = VolumeTrash(top);
    if (!volumeTrash.isEmpty()) {
        // A volume's trash stores the path relative to the mount point, so it still holds when the
        // volume is mounted elsewhere: "/media/usb/docs/a.txt" becomes "docs/a.txt".
        const QString relative = top == QLatin1String("/") ? path.mid(1) : path.mid(top.size() + 1);
        result = into(volumeTrash, relative);
        if (result.ok)
            return result;
    }
    return PutInto(home, path, path, How::CopyThenDelete);
}

} // namespace sys
