/*
 * Reads, appends, copies, renames and deletes single files and changes their modes and times,
 * mostly by direct system calls on names from Encode. Most functions report failure as plain
 * false; AppendToFile and EmptyFile also leave the cause in errno, and CopyOneFile can give it as
 * text. A copy passes through ReadFileBytes and ReplaceFile, so the whole content is in memory
 * meanwhile. Creation times set here live in an extended attribute, which SetFileTimeOf writes and
 * FileCreation reads before asking the file system.
 */
#include "platform/sys/SingleFiles.h"

#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sys {

namespace detail {

QByteArray Encode(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace detail

using detail::Encode;

namespace {

// Holds the time as decimal text, in milliseconds since the epoch.
constexpr char CreationAttribute[] = "user.tesmo.ctime";

} // namespace

bool ReadFileBytes(const QString& path, QByteArray* data)
{
    if (path.isEmpty() || !IsFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so only this test tells a partial
    // read from a full one. The caller's data is untouched on failure.
    if (file.error() != QFileDevice::NoError)
        return false;
    if (data)
        *data = std::move(bytes);
    return true;
}

bool ReadBuiltInFile(const QString& name, QByteArray* data)
{
    // The ":/" prefix makes Qt read from the resources compiled into the program.
    QFile file(QStringLiteral(":/") + name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return true;
}

// A file shorter than maxBytes is no failure; data is then simply shorter.
bool ReadFileStart(const QString& path, qint64 maxBytes, QByteArray* data)
{
    if (path.isEmpty() || !IsFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return false;
    if (data)
        *data = std::move(bytes);
    return true;
}

namespace detail {
// When set, it is asked before the file is touched: a nonzero result becomes the errno of a failed
// append, 0 lets the append go on.
std::function<int(const QString& path)> AppendFaultForTesting;

bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(Encode(path).constData(), &st) == 0;
}
} // namespace detail

bool AppendToFile(const QString& path, const QByteArray& data)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (detail::AppendFaultForTesting) {
        if (const int fault = detail::AppendFaultForTesting(path)) {
            errno = fault;
            return false;
        }
    }
    // Must come before open, which creates the file; a new file needs its folder flushed as well.
    const bool existed = detail::Exists(path);
    const int fd = ::open(Encode(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    // Anything but a regular file is refused with EINVAL. The size read here is also the length to
    // cut back to after a failure.
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    // write may take less than offered: if 4 of 10 bytes go out, the next round offers the other
    // 6. An interrupted call is repeated, and a result of 0 becomes EIO so that the loop cannot
    // spin forever.
    for (qsizetype done = 0; error == 0 && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    if (error == 0 && !detail::FlushFile(fd, path))
        error = errno != 0 ? errno : EIO;
    // Whole or not at all: a piece written before the failure goes again.
    if (error != 0 && S_ISREG(st.st_mode))
        while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
        }
    ::close(fd);
    if (error == 0 && !existed)
        error = detail::FlushFolder(QFileInfo(path).absolutePath());
    // Set last, because close and the flushes may change errno.
    errno = error;
    return error == 0;
}

bool EmptyFile(const QString& path)
{
    // Without O_CREAT a missing file is an error, and O_NOFOLLOW refuses a link as the last part
    // of the path.
    const int fd = ::open(Encode(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool flushed = detail::FlushFile(fd, path);
    // Saved before close can overwrite it.
    const int error = errno;
    ::close(fd);
    errno = flushed ? 0 : error;
    return flushed;
}

bool CopyOneFile(const QString& from, const QString& to, QString* error)
{
    const auto fail = [error](int code) {
        if (error)
            *error = ErrorText(code);
        return false;
    };
    if (to.isEmpty())
        return fail(ENOENT);
    struct stat st {};
    if (::stat(Encode(from).constData(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    // ReadFileBytes can fail without setting errno; clearing it first makes such a failure EIO
    // rather than some older error.
    errno = 0;
    QByteArray data;
    if (!ReadFileBytes(from, &data))
        return fail(errno != 0 ? errno : EIO);
    const int code = ReplaceFile(to, data);
    if (code != 0)
        return fail(code);
    ::chmod(Encode(to).constData(), st.st_mode & 07777);
    return true;
}

bool RenameOneFile(const QString& from, const QString& to, bool replace)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QByteArray f = Encode(from), t = Encode(to);
    if (replace)
        return ::rename(f.constData(), t.constData()) == 0;
    // Without replacing: a hard link fails on an existing target; where
    // links are not possible, test first.
    if (::link(f.constData(), t.constData()) == 0)
        return ::unlink(f.constData()) == 0;
    // An existing target is final. Other failures, such as a file system without hard links, go on
    // to the test and the plain rename.
    if (errno == EEXIST)
        return false;
    struct stat st {};
    if (::lstat(t.constData(), &st) == 0)
        return false;
    return ::rename(f.constData(), t.constData()) == 0;
}

bool DeleteOneFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    const QByteArray p = Encode(path);
    // lstat, so a link is deleted itself, even one whose target is missing or a folder.
    if (::lstat(p.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return detail::RemoveFile(path) == 0;
}

// Devices, pipes and sockets pass too, as only folders are excluded; IsRegularFile is the stricter
// test.
bool IsFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(Encode(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FolderRemoval RemoveEmptyFolder(const QString& path)
{
    if (path.isEmpty())
        return FolderRemoval::Missing;
    if (::rmdir(Encode(path).constData()) == 0)
        return FolderRemoval::Removed;
    switch (errno) {
    case ENOENT:
        return FolderRemoval::Missing;
    // These codes share one answer: the folder is still there because it has contents, is in use
    // or may not be removed.
    case ENOTEMPTY:
    case EEXIST:
    case EBUSY:
    case EACCES:
    case EPERM:
        return FolderRemoval::NotEmpty;
    default:
        return FolderRemoval::Failed;
    }
}

// Looks only at the owner's write bit, not at whether this user could write. A missing file is not
// write-protected.
bool IsWriteProtected(const QString& path)
{
    struct stat st {};
    return ::stat(Encode(path).constData(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool MakeWritable(const QString& path)
{
    struct stat st {};
    const QByteArray p = Encode(path);
    if (::stat(p.constData(), &st) != 0)
        return false;
    // Leaves the mode alone if the owner's bit is set; otherwise 0444 becomes 0644.
    return (st.st_mode & S_IWUSR) || ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool MakeExecutable(const QString& path)
{
    struct stat st {};
    const QByteArray p = Encode(path);
    // Read and execute for all three classes, added to the present bits: 0640 becomes 0755.
    constexpr mode_t everyone = S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
    return ::stat(p.constData(), &st) == 0 && ::chmod(p.constData(), (st.st_mode & 07777) | everyone) == 0;
}

bool IsExecutableFile(const QString& path)
{
    struct stat st {};
    return ::stat(Encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

bool SetFileTimeOf(const QString& path, const QDateTime& time, FileTimeKind which)
{
    if (!IsFile(path) || !time.isValid())
        return false;
    const QByteArray p = Encode(path);
    const qint64 ms = time.toMSecsSinceEpoch();
    if (which == FileTimeKind::Creation) {
        const QByteArray value = QByteArray::number(ms);
        return ::setxattr(p.constData(), CreationAttribute, value.constData(), size_t(value.size()), 0) == 0;
    }
    timespec times[2];
    // Both start as "leave unchanged"; only the chosen one is filled in below. Index 0 is the last
    // access, 1 the last write.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    timespec& t = which == FileTimeKind::LastWrite ? times[1] : times[0];
    t.tv_sec = time_t(ms / 1000);
    // 1500 ms becomes 1 second and 500000000 nanoseconds.
    t.tv_nsec = long(ms % 1000) * 1000000L;
    return ::utimensat(AT_FDCWD, p.constData(), times, 0) == 0;
}

QDateTime FileLastWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

QDateTime FileCreation(const QString& path)
{
    const QByteArray p = Encode(path);
    char buffer[32] = {};
    // A value too long for the buffer makes the call fail, and like a missing or unreadable number
    // it leads to the file system's own birth time.
    const ssize_t n = ::getxattr(p.constData(), CreationAttribute, buffer, sizeof buffer - 1);
    if (n > 0) {
        bool ok = false;
        const qint64 ms = QByteArray(buffer, n).toLongLong(&ok);
        if (ok)
            return QDateTime::fromMSecsSinceEpoch(ms);
    }
    const QFileInfo info(path);
    return info.exists() ? info.birthTime() : QDateTime();
}

} // namespace sys
