#include "platform/sys/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

std::unique_ptr<FileLock> FileLock::Take(const QString& path, Result* result)
{
    Result dummy;
    Result& outcome = result ? *result : dummy;
    outcome = Result::Unavailable;
    if (path.isEmpty())
        return nullptr;
    const QByteArray native = QFile::encodeName(path);
    // A holder that lets go removes the file; a lock won on such a removed
    // file holds nothing, so the file is opened anew then.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Another user's lock file (a shared library) is locked through reading.
        if (fd < 0 && errno == EACCES)
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return nullptr;
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            if (busy)
                outcome = Result::HeldElsewhere;
            return nullptr;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            outcome = Result::Held;
            return std::unique_ptr<FileLock>(new FileLock(path, fd));
        }
        ::close(fd);
    }
    return nullptr;
}

FileLock::~FileLock()
{
    // Removed while still held, so that no one takes the file that goes;
    // removed where it is now: a folder moved away with it (into the trash,
    // too) does not keep it. A file of that name made anew by another holder
    // since is not this one and stays.
    struct stat held {};
    if (::fstat(fd_, &held) == 0) {
        QByteArray now(4096, '\0');
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd_);
        const ssize_t length = ::readlink(link.constData(), now.data(), size_t(now.size()));
        now.truncate(length > 0 ? qsizetype(length) : 0);
        for (const QByteArray& place : {now, QFile::encodeName(path_)}) {
            struct stat named {};
            if (!place.isEmpty() && ::lstat(place.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                ::unlink(place.constData());
                break;
            }
        }
    }
    ::close(fd_);
}

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = int64_t(st.st_size);
    stamp.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    return stamp;
}

} // namespace sys
