#pragma once
// The file work behind FileOperation() and the trash, without any window.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

namespace sys::detail {

enum class Collision { Replace, Skip, Abort };

struct Job {
    // Asked for every existing target file; unset: the file fails with EEXIST.
    std::function<Collision(const QString& target)> onExisting;
    // Told of every piece of work done; false stops the job.
    std::function<bool(const QString& current, qint64 bytes)> advance;
    // Told of every failure.
    std::function<void(const QString& path, int error)> onError;

    bool aborted = false; // stopped by advance or Collision::Abort
    bool skipped = false; // some target was left as it was
    int error = 0;        // errno of the first failure
    QStringList failed;

    void Fail(const QString& path, int err);
    bool Advance(const QString& current, qint64 bytes);
    // Asks onExisting about the existing target: true to replace it; false
    // when it is skipped or the job stops, as recorded.
    bool ReplaceExisting(const QString& target);
};

// Copies a file (a link at the top is followed) to target. The data goes to a
// temporary file beside target, is checked by size and then renamed onto
// target: without replace only when target does not exist. A copy whose
// folder cannot be flushed after the rename fails, and is taken away again
// unless it replaced a file.
bool CopyFile(const QString& source, const QString& target, bool replace, Job& job);
// Copies any item; folders recursively into target (merging into an existing
// folder), links inside folders as links.
bool CopyItem(const QString& source, const QString& target, Job& job);
// Moves any item: a rename where possible, else copy, size check, delete.
bool MoveItem(const QString& source, const QString& target, Job& job);
// Removes any item for good; links are removed, never followed.
bool RemoveItem(const QString& path, Job& job);
// rename(2) that fails with EEXIST instead of replacing; 0 or errno.
int RenameNoReplace(const QString& from, const QString& to);
// For tests: asked before every rename; an error number other than 0 is
// taken as the rename's failure (a bind mount's EXDEV, for example).
extern std::function<int(const QString& from, const QString& to)> RenameFaultForTesting;
// For tests: told of every step that puts a file's data or a folder's
// entries on the disk, and of every file taken away, in the order they happen.
enum class DiskStep { FileFlushed, FolderFlushed, FileRemoved };
extern std::function<void(DiskStep step, const QString& path)> DiskStepForTesting;
// For tests: told on the copying thread of every block of a file's copy
// written, before its progress is counted.
extern std::function<void(const QString& target)> CopiedBlockForTesting;
// fsync of an open file: its data is on the disk (true) or the flush failed.
bool FlushFile(int fd, const QString& path);
// fsync of a folder, after an entry was placed in it or taken from it: 0
// when its entries are on the disk (or the file system keeps them with the
// data and cannot flush a folder), else errno.
int FlushFolder(const QString& folder);
// For tests: asked in place of every folder's fsync; an error number other
// than 0 is taken as the fsync's own failure (errno), 0 lets the fsync run.
extern std::function<int(const QString& folder)> FolderFlushFaultForTesting;
// For tests: asked before every AppendToFile; an error number other than 0 is
// taken as the write's failure (a full stick's ENOSPC, for example), and
// nothing is written.
extern std::function<int(const QString& path)> AppendFaultForTesting;
// unlink(2) that tests can follow; 0 or errno.
int RemoveFile(const QString& path);
// For tests: asked before every RemoveFile; an error number other than 0 is
// taken as the unlink's failure (a write-protected card's EROFS, for example).
extern std::function<int(const QString& path)> RemoveFaultForTesting;
// Bytes and entries below path (links not followed), and of them the
// files (all but folders); what is walked once stop holds counts no more.
qint64 ItemSize(const QString& path, int* entries = nullptr, const std::atomic<bool>* stop = nullptr,
                int* files = nullptr);

// The size of some work (bytes and entries, as the operations count their
// progress, and the files among the entries), walked on a thread of its own
// while the work itself starts at once: negative until it is known.
class SizeWalk {
public:
    explicit SizeWalk(const QStringList& items);
    ~SizeWalk();
    SizeWalk(const SizeWalk&) = delete;
    SizeWalk& operator=(const SizeWalk&) = delete;

    qint64 Total() const { return total_.load(); }
    int Files() const { return files_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<qint64> total_{-1};
    std::atomic<int> files_{-1};
    std::thread thread_;
};
// True when the item exists (a dangling link counts).
bool Exists(const QString& path);

QByteArray Encode(const QString& path);

} // namespace sys::detail
