#pragma once
// Holding a file against a second writer: an exclusive lock on a lock file
// that ends with its holder (also when the holder is killed), and the stamp
// that tells whether a file changed on disk since it was looked at.

#include <QString>
#include <cstdint>
#include <memory>

namespace sys {

// An exclusive hold on the lock file at a path. The lock belongs to the
// open file (not to a mere file on disk), so it ends when the holder lets
// go, when its process ends or when it is killed; a lock file left behind
// by a crash is no hold. Letting go removes the lock file, also where a
// folder moved since took it (the trash, another shelf).
class FileLock {
public:
    enum class Result {
        Held,          // taken
        HeldElsewhere, // another holder (another program, or another open here) has it
        Unavailable,   // no lock file can be made there (a write-protected folder, ...)
    };
    // Takes the lock of path; null unless the result is Held.
    static std::unique_ptr<FileLock> Take(const QString& path, Result* result = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const QString& Path() const { return path_; }
    // The lock file was moved to path with its folder (still held): letting
    // go removes it there.
    void MovedTo(const QString& path) { path_ = path; }

private:
    FileLock(const QString& path, int fd) : path_(path), fd_(fd) {}
    QString path_;
    int fd_ = -1;
};

// What a file on disk was when it was looked at: it changed when its stamp
// differs (written anew, replaced by another file, removed or made).
struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0; // last write, nanoseconds
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);

} // namespace sys
