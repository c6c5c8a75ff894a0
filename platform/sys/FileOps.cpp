/*
 * Copies, moves, renames and deletes files and folders, with progress, questions and error reports
 * passed to an optional ui. FileOperation turns sources and targets into pairs, asks before a
 * delete, then works through the pairs, either directly or through the ui's RunWork. The recursive
 * CopyItem, MoveItem and RemoveItem share one Job, which collects failures and carries the stop
 * flag: a failed entry lets its siblings go on, while an abort ends every level. File contents
 * reach their target only by way of a finished temporary file beside it. A move across file
 * systems removes a source only after its copy has succeeded.
 */
#include "platform/sys/FileOps.h"

#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"
#include "platform/sys/Trash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sys {

namespace detail {

// Keeps the first errno as the error of the whole job, while every failing path is listed and told
// to onError. Failing does not set aborted, so the callers go on with the next entry.
void Job::Fail(const QString& path, int err)
{
    if (error == 0)
        error = err;
    failed << path;
    if (onError)
        onError(path, err);
}

// Reports work done and tells whether to go on. Once aborted is set it stays set, and the callback
// is not asked again, so the recursive callers can unwind on a plain false.
bool Job::Advance(const QString& current, qint64 bytes)
{
    if (aborted)
        return false;
    if (advance && !advance(current, bytes))
        aborted = true;
    return !aborted;
}

// Needs onExisting to be set, as calling an empty std::function throws; CopyItem and MoveItem
// check that first. Skip and Abort both return false, and the flags tell them apart: neither is
// recorded as a failure.
bool Job::ReplaceExisting(const QString& target)
{
    switch (onExisting(target)) {
    case Collision::Replace:
        return true;
    case Collision::Skip:
        skipped = true;
        return false;
    case Collision::Abort:
        aborted = true;
        return false;
    }
    return false;
}

namespace {

// lstat looks at the item itself, so a link to a folder is not a real folder here. That keeps
// merging from writing through a link into a folder elsewhere.
bool IsRealFolder(const QString& path)
{
    struct stat st;
    return ::lstat(Encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QStringList Children(const QString& folder)
{
    // Hidden and system entries are included: one left out would be missing from a copy and would
    // make the rmdir after a delete or move fail. The list is complete before the caller starts,
    // so entries can be removed while looping over it.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString Join(const QString& folder, const QString& name)
{
    // The root folder already ends in a slash: "/" and "a" give "/a", not "//a".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped; an
// interrupted call is repeated. On false, errno still holds the reason, which CopyFile reads.
bool WriteAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Moves a finished temporary file onto its target.
int PlaceFile(const QString& temporary, const QString& target, bool replace)
{
    // A plain rename swaps an existing target in one step. Without replace, a name taken since the
    // caller's check comes back as EEXIST instead of being overwritten.
    if (replace)
        return ::rename(Encode(temporary).constData(), Encode(target).constData()) == 0 ? 0 : errno;
    return RenameNoReplace(temporary, target);
}

// Copies the link itself, with its text unchanged, and not what it points to. A relative link
// therefore resolves from its new folder.
bool CopyLink(const QString& source, const QString& target, Job& job)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(Encode(source).constData(), buffer.data(), size_t(buffer.size()));
    // readlink cuts off a long text without an error and adds no terminator. A full buffer may
    // thus be a cut one, so 4096 bytes count as too long and 4095 is the longest text accepted.
    if (n < 0 || n >= buffer.size()) {
        job.Fail(source, n < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    buffer.truncate(n);
    if (Exists(target)) {
        // Without onExisting an existing target counts as Skip, but is then recorded as EEXIST;
        // only a Skip that was answered sets skipped. A real folder is not replaced by a link,
        // even when the answer is Replace.
        const Collision c = job.onExisting ? job.onExisting(target) : Collision::Skip;
        if (c == Collision::Abort) {
            job.aborted = true;
            return false;
        }
        if (c == Collision::Skip || IsRealFolder(target)) {
            if (!job.onExisting || IsRealFolder(target))
                job.Fail(target, EEXIST);
            else
                job.skipped = true;
            return false;
        }
        ::unlink(Encode(target).constData());
    }
    if (::symlink(buffer.constData(), Encode(target).constData()) != 0) {
        job.Fail(target, errno);
        return false;
    }
    return job.Advance(source, 1);
}

} // namespace

// When set, it is asked before each rename in RenameNoReplace, and a nonzero result is returned in
// place of the rename. Returning EXDEV, for instance, sends MoveItem down its copying path.
std::function<int(const QString& from, const QString& to)> RenameFaultForTesting;
int RenameNoReplace(const QString& from, const QString& to)
{
    if (RenameFaultForTesting) {
        if (const int fault = RenameFaultForTesting(from, to))
            return fault;
    }
    const QByteArray f = Encode(from);
    const QByteArray t = Encode(to);
    // With RENAME_NOREPLACE the kernel checks and renames in one step, so no other program can
    // take the name in between.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // errno is saved before further calls can change it. EINVAL can also mean a folder moved into
    // itself; the plain rename below then reports it again.
    const int e = errno;
    if (e != EINVAL && e != ENOSYS)
        return e;
    // File systems without the flag: check, then rename.
    if (Exists(to))
        return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

// Sums the bytes of regular files below path without following links; a path that cannot be read
// gives 0. entries counts everything including path itself, files counts all but folders. A folder
// holding a 100-byte file and a link returns 100, with entries raised by 3 and files by 2.
qint64 ItemSize(const QString& path, int* entries, const std::atomic<bool>* stop, int* files)
{
    // Tested at every entry, so a long walk ends soon after stop is set; the sum is then only
    // partial.
    if (stop && stop->load())
        return 0;
    struct stat st;
    if (::lstat(Encode(path).constData(), &st) != 0)
        return 0;
    if (entries)
        ++*entries;
    if (!S_ISDIR(st.st_mode)) {
        if (files)
            ++*files;
        return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    }
    qint64 total = 0;
    for (const QString& name : Children(path))
        total += ItemSize(Join(path, name), entries, stop, files);
    return total;
}

// Called after each block written, before the progress is told, with the final target path and not
// the temporary one.
std::function<void(const QString& target)> CopiedBlockForTesting;

// Writes a temporary file, checks and flushes it, then renames it onto target. With replace false
// a taken target fails with EEXIST. The job records each failure; a stop by the user returns false
// without one.
bool CopyFile(const QString& source, const QString& target, bool replace, Job& job)
{
    const int in = ::open(Encode(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        job.Fail(source, errno);
        return false;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
        ::close(in);
        job.Fail(source, e);
        return false;
    }
    // The temporary file lies in the target's own folder, because a rename works only within one
    // file system.
    QByteArray name = Encode(CopyTemporaryTemplate(QFileInfo(target).absolutePath()));
    const int out = OpenOwnTemporary(name);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        job.Fail(target, e);
        return false;
    }
    const QString temporary = QFile::decodeName(name);
    // Common exit while both files are open: closes them and removes the temporary file. An error
    // of 0 stands for a stop by the user, which is not recorded as a failure. e is passed by
    // value, so the calls to close cannot disturb it.
    auto giveUp = [&](int e, const QString& where) {
        ::close(in);
        if (out >= 0)
            ::close(out);
        ::unlink(name.constData());
        if (e != 0)
            job.Fail(where, e);
        return false;
    };

    // One MiB at a time, on the heap. The block size also sets how often progress is told and how
    // soon a stop takes effect.
    std::vector<char> buffer(1 << 20);
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return giveUp(errno, source);
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buffer.data(), n))
            return giveUp(errno, target);
        copied += n;
        if (CopiedBlockForTesting)
            CopiedBlockForTesting(target);
        // Bytes are told block by block, and the file itself counts one more at the end. A file of
        // 2621440 bytes thus adds 2621441 in all, matching what SizeWalk counts for it.
        if (!job.Advance(source, n))
            return giveUp(0, target);
    }
    // The copy counts only when it is complete.
    struct stat written;
    // Compares the bytes copied with the size of the temporary file and with the source's size at
    // opening. A source that grew from 100 to 120 bytes during the copy fails here with EIO, and
    // an existing target stays as it was.
    if (::fstat(out, &written) != 0 || written.st_size != copied || copied != st.st_size)
        return giveUp(EIO, target);
    ::fchmod(out, st.st_mode & 0777);
    // Set after the last write, as writing would change the modification time again. The temporary
    // file carries mode and times already, so the target appears with them.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // The copy's data is on the disk before it takes its place, and its
    // place is on the disk before anyone removes the source or a backup.
    if (!FlushFile(out, target))
        return giveUp(errno ? errno : EIO, target);
    ::close(in);
    // close can still report a failed write on some file systems. Both descriptors are closed by
    // now, so giveUp must not be used from here on.
    const int closed = ::close(out);
    if (closed != 0) {
        const int e = errno;
        ::unlink(name.constData());
        job.Fail(target, e);
        return false;
    }
    // The target name changes hands only here; until then a failure leaves what was there
    // untouched.
    const int placed = PlaceFile(temporary, target, replace);
    if (placed != 0) {
        ::unlink(name.constData());
        job.Fail(target, placed);
        return false;
    }
    // A copy whose place may not be on the disk does not count: the source
    // stays, the reason is told, and a copy that took a free place goes
    // again, so that nobody takes it for one that arrived. One that
    // replaced a file stays, as that file is gone.
    if (const int e = FlushFolder(QFileInfo(target).absolutePath())) {
        if (!replace)
            ::unlink(Encode(target).constData());
        job.Fail(target, e);
        return false;
    }
    // The copy is already in place. If the user stops at this last step the result is false all
    // the same, and a move then keeps its source.
    return job.Advance(source, 1);
}

namespace {

// The folder target for a folder of the given mode, unless it is one
// already; anything else in its place fails with EEXIST.
bool MakeFolderFor(const QString& target, mode_t mode, Job& job)
{
    // An existing real folder is accepted as it is, with its mode unchanged, which is how copies
    // and moves merge into it.
    if (IsRealFolder(target))
        return true;
    if (Exists(target)) {
        job.Fail(target, EEXIST);
        return false;
    }
    // The owner's rights are added so that entries can be created inside: a source folder of mode
    // 0555 asks for 0755. The umask of the process still applies.
    if (::mkdir(Encode(target).constData(), (mode & 0777) | 0700) != 0) {
        job.Fail(target, errno);
        return false;
    }
    return true;
}

} // namespace

// Copies one item of whatever kind, recursing into folders. True means that everything below was
// copied: a failed or skipped entry makes it false, though its siblings are still copied.
bool CopyItem(const QString& source, const QString& target, Job& job)
{
    if (job.aborted)
        return false;
    struct stat st;
    if (::lstat(Encode(source).constData(), &st) != 0) {
        job.Fail(source, errno);
        return false;
    }
    if (S_ISLNK(st.st_mode))
        return CopyLink(source, target, job);
    if (S_ISDIR(st.st_mode)) {
        if (!MakeFolderFor(target, st.st_mode, job))
            return false;
        // The folder counts as one piece before its contents, so a stop is noticed even in a tree
        // of empty folders.
        if (!job.Advance(source, 1))
            return false;
        bool all = true;
        for (const QString& name : Children(source)) {
            if (!CopyItem(Join(source, name), Join(target, name), job))
                all = false;
            if (job.aborted)
                return false;
        }
        return all;
    }
    if (!S_ISREG(st.st_mode)) {
        // FIFOs, sockets and devices are refused before any open, since opening a FIFO for reading
        // could block until a writer comes.
        job.Fail(source, EOPNOTSUPP);
        return false;
    }
    bool replace = false;
    if (Exists(target)) {
        // A file does not take the place of a folder, whatever the answer would be, so nobody is
        // asked. Without onExisting the collision is a failure, not a skip.
        if (IsRealFolder(target) || !job.onExisting) {
            job.Fail(target, EEXIST);
            return false;
        }
        if (!job.ReplaceExisting(target))
            return false;
        replace = true;
    }
    return CopyFile(source, target, replace, job);
}

namespace {

// Moves a folder's entries into the target folder one by one, then removes
// the source folder when everything went.
bool MoveChildren(const QString& source, const QString& target, Job& job)
{
    // Each entry goes back through MoveItem, so subfolders that exist on both sides are merged in
    // turn.
    bool all = true;
    for (const QString& name : Children(source)) {
        if (!MoveItem(Join(source, name), Join(target, name), job))
            all = false;
        if (job.aborted)
            return false;
    }
    // The source folder goes only when every entry has left it; a failed or skipped entry keeps
    // it. rmdir removes empty folders only, so an entry added meanwhile makes it fail and is not
    // lost.
    if (all && ::rmdir(Encode(source).constData()) != 0) {
        job.Fail(source, errno);
        return false;
    }
    return all;
}

// Across file systems: copy, check, then remove the source piece by piece,
// so a failure leaves every file at least in one whole place.
bool MoveAcross(const QString& source, const QString& target, Job& job)
{
    struct stat st;
    if (::lstat(Encode(source).constData(), &st) != 0) {
        job.Fail(source, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        if (!MakeFolderFor(target, st.st_mode, job))
            return false;
        // Each entry tries its own rename first, meets EXDEV again and comes back here. Files are
        // thus copied and removed one at a time, and the whole tree is not needed twice on disk.
        return MoveChildren(source, target, job);
    }
    // False covers failed, skipped and stopped copies alike; in all three cases the source must
    // stay.
    if (!CopyItem(source, target, job))
        return false;
    if (const int e = RemoveFile(source)) {
        job.Fail(source, e);
        return false;
    }
    return true;
}

} // namespace

bool MoveItem(const QString& source, const QString& target, Job& job)
{
    if (job.aborted)
        return false;
    // The rename is tried first and its errno picks the way: a taken name leads to a merge or a
    // question, EXDEV to copying, anything else is a failure. A rename moves a whole tree at once,
    // without visiting its entries.
    int e = RenameNoReplace(source, target);
    // The source path is gone after the rename, so the size is measured at the target.
    if (e == 0)
        return job.Advance(source, ItemSize(target) + 1);
    if (e == EEXIST || e == ENOTEMPTY) {
        const bool sourceFolder = IsRealFolder(source);
        const bool targetFolder = IsRealFolder(target);
        if (sourceFolder && targetFolder) {
            return MoveChildren(source, target, job); // merge into the existing folder
        }
        // A file and a folder do not replace each other, and without onExisting nothing is
        // replaced. The failure is filed under the target, which is what stands in the way.
        if (sourceFolder || targetFolder || !job.onExisting) {
            job.Fail(target, EEXIST);
            return false;
        }
        if (!job.ReplaceExisting(target))
            return false;
        // The answer allows replacing, so a plain rename swaps the old file for the new one in one
        // step.
        if (::rename(Encode(source).constData(), Encode(target).constData()) == 0)
            return job.Advance(source, ItemSize(target) + 1);
        e = errno;
        // Where RenameNoReplace falls back to checking the name first, it returns EEXIST before
        // trying any rename. That the two paths lie on different file systems then shows only
        // here.
        if (e != EXDEV) {
            job.Fail(source, e);
            return false;
        }
        // Replace across file systems: a whole copy swapped in, then delete.
        if (!CopyFile(source, target, true, job))
            return false;
        if (const int e = RemoveFile(source)) {
            job.Fail(source, e);
            return false;
        }
        return true;
    }
    if (e == EXDEV)
        return MoveAcross(source, target, job);
    job.Fail(source, e);
    return false;
}

// Deletes contents first and the folder last. Because of lstat a link is removed as a link, and
// the folder it points to keeps its contents.
bool RemoveItem(const QString& path, Job& job)
{
    if (job.aborted)
        return false;
    struct stat st;
    if (::lstat(Encode(path).constData(), &st) != 0) {
        job.Fail(path, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        bool all = true;
        for (const QString& name : Children(path)) {
            if (!RemoveItem(Join(path, name), job))
                all = false;
            if (job.aborted)
                return false;
        }
        // What could not be removed below is already recorded; trying rmdir would only add a
        // second failure for the same cause.
        if (!all)
            return false;
        if (::rmdir(Encode(path).constData()) != 0) {
            job.Fail(path, errno);
            return false;
        }
        return job.Advance(path, 1);
    }
    if (const int e = RemoveFile(path)) {
        job.Fail(path, e);
        return false;
    }
    // Counts the bytes plus one for the entry, the same measure SizeWalk uses for its total.
    return job.Advance(path, (S_ISREG(st.st_mode) ? qint64(st.st_size) : 0) + 1);
}

// Adds up the items on a thread of its own so that the operation can start at once. The lambda
// holds its own copy of items, as the caller's list may be gone before the walk ends. total_ is
// written once, at the end, and so never shows a sum still growing.
SizeWalk::SizeWalk(const QStringList& items)
{
    const auto walk = [this, items] {
        qint64 sum = 0;
        int files = 0;
        for (const QString& item : items) {
            int entries = 0;
            sum += ItemSize(item, &entries, &stop_, &files);
            sum += entries;
        }
        files_ = files;
        total_ = sum;
    };
    // std::thread throws when the system has no thread to give. The walk then runs here, and the
    // constructor returns only when it is done.
    try {
        thread_ = std::thread(walk);
    } catch (const std::system_error&) {
        walk(); // no thread to be had
    }
}

SizeWalk::~SizeWalk()
{
    // The walk writes to members of this object, so it must have ended before they go. Setting
    // stop_ first keeps the join short; destroying a thread still joinable would end the program.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

} // namespace detail

using namespace detail;

namespace {

bool HasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QString ParentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QString Canonical(const QString& path)
{
    // The item itself may be a link: resolve its folder only.
    const QFileInfo info(path);
    // Two spellings of one place become equal: with /a/l a link to /b, "/a/l/x" gives "/b/x",
    // while "/a/l" itself stays "/a/l". A folder that does not exist has no canonical path, and
    // the plain absolute one is used.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

QString ReasonText(int error)
{
    // A move into its own subfolder is refused as invalid.
    if (error == EINVAL)
        return QStringLiteral("Der Zielordner liegt im Quellordner.");
    return sys::ErrorText(error);
}

struct Verbs {
    QString title;    // progress window
    QString doing;    // progress label
    QString done;     // "konnte nicht ... werden"
    QString errTitle; // error box
};

// The default case also takes unknown operations, which FileOperation turns down later. toTrash
// matters only there.
Verbs VerbsOf(int32_t operation, bool toTrash)
{
    switch (operation) {
    case FO_MOVE:
        return {QStringLiteral("Verschieben"), QStringLiteral("Verschieben: %1"),
                QStringLiteral("verschoben"), QStringLiteral("Fehler beim Verschieben")};
    case FO_COPY:
        return {QStringLiteral("Kopieren"), QStringLiteral("Kopieren: %1"), QStringLiteral("kopiert"),
                QStringLiteral("Fehler beim Kopieren")};
    case FO_RENAME:
        return {QStringLiteral("Umbenennen"), QStringLiteral("Umbenennen: %1"), QStringLiteral("umbenannt"),
                QStringLiteral("Fehler beim Umbenennen")};
    default:
        if (toTrash)
            return {QStringLiteral("Löschen"), QStringLiteral("In den Papierkorb verschieben: %1"),
                    QStringLiteral("in den Papierkorb verschoben"), QStringLiteral("Fehler beim Löschen")};
        return {QStringLiteral("Löschen"), QStringLiteral("Löschen: %1"), QStringLiteral("gelöscht"),
                QStringLiteral("Fehler beim Löschen")};
    }
}

// The progress: shown only after a second of work, then at most every 50 ms;
// until then the one who started the work gets its moments to let its
// events run.
class Progress {
public:
    Progress(const Verbs& verbs, const QStringList& items, FileOpsUi* ui) : verbs_(verbs), ui_(ui)
    {
        // The total is walked only for a ui that does not count for itself. An empty size_
        // together with a ui then tells Advance to pass every piece on through Counted.
        if (ui_ && !ui_->CountsWork())
            size_ = std::make_unique<SizeWalk>(items);
        clock_.start();
    }
    ~Progress()
    {
        // shown_ is started only just before ShowProgress, so EndProgress comes only after a
        // progress was shown, and ui_ is set by then.
        if (shown_.isValid())
            ui_->EndProgress();
    }

    bool Advance(const QString& current, qint64 bytes)
    {
        done_ += bytes;
        if (!ui_)
            return true;
        if (!size_)
            return ui_->Counted(current, bytes);
        // During the first second Working is called at most every 20 ms. Calls in between repeat
        // the last answer, so a stop is not lost.
        if (clock_.elapsed() < 1000) {
            if (!turned_.isValid() || turned_.elapsed() >= 20) {
                turned_.start();
                goOn_ = ui_->Working();
            }
            return goOn_;
        }
        if (shown_.isValid() && shown_.elapsed() < 50)
            return goOn_;
        shown_.start();
        const qint64 total = size_->Total();
        // The share is capped at 1000, as the work can exceed the total when files grow. 3000000
        // of 8000000 gives 375. A negative total is shown as 0, and a total of 0 divides by 1.
        goOn_ = ui_->ShowProgress(
            verbs_.title, verbs_.doing.arg(QFileInfo(current).fileName()),
            total < 0 ? 0 : int(std::min<qint64>(1000, done_ * 1000 / std::max<qint64>(total, 1))));
        return goOn_;
    }

private:
    Verbs verbs_;
    qint64 done_ = 0;
    FileOpsUi* ui_;
    std::unique_ptr<SizeWalk> size_;
    // The ui's last answer, repeated by the calls that are too close together to ask again.
    bool goOn_ = true;
    QElapsedTimer clock_;
    QElapsedTimer shown_;
    QElapsedTimer turned_; // the last moment given to the one who started the work
};

// "name - Kopie.ext", "name - Kopie (2).ext", ...
QString CopyName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Only the last suffix of a file is split off, and a folder's name stays whole: "a.tar.gz"
    // becomes "a.tar - Kopie.gz", the folder "v1.2" becomes "v1.2 - Kopie".
    const QString base = info.isDir() ? info.fileName() : info.completeBaseName();
    const QString ext =
        info.isDir() || info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString name =
            base + QStringLiteral(" - Kopie") + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + ext;
        const QString candidate = folder + QLatin1Char('/') + name;
        if (!Exists(candidate))
            return candidate;
    }
}

} // namespace

QString FreeName(const QString& folder, const QString& name)
{
    const QString dir = NativePath(folder);
    if (!Exists(dir + QLatin1Char('/') + name))
        return name;
    // A dot in first place starts a hidden name, not an extension: ".profile" gives ".profile
    // (2)", while "a.txt" gives "a (2).txt". The result is a bare name without the folder.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!Exists(dir + QLatin1Char('/') + candidate))
            return candidate;
    }
}

QStringList SplitPathList(const QString& list)
{
    QStringList result;
    // Empty parts are dropped, so the double NUL that closes such a list adds no path: "a", NUL,
    // "b", NUL, NUL gives two.
    for (const QString& part : list.split(QChar(0), Qt::SkipEmptyParts))
        result << part;
    return result;
}

FileOpResult FileOperation(int32_t operation, const QStringList& sources, const QStringList& targets,
                           int32_t flags, FileOpsUi* ui)
{
    FileOpResult result;
    const bool toTrash = operation == FO_DELETE && (flags & FOF_ALLOWUNDO);
    const Verbs verbs = VerbsOf(operation, toTrash);
    const bool showErrors = ui && !(flags & FOF_NOERRORUI);
    auto report = [&](const QString& path, int error) {
        if (showErrors)
            ui->ShowError(QStringLiteral("\"%1\" konnte nicht %2 werden.\r\n%3")
                              .arg(path, verbs.done, ReasonText(error)),
                          verbs.errTitle);
    };
    // The first failure of each item, by its source.
    auto note = [&](const QString& source, int error) {
        if (!result.errors.contains(source))
            result.errors.insert(source, error);
    };
    // For failures found outside the Job, with a result code of their own. It does not fill
    // result.errors; callers add that through note, as path may be a target and not a source.
    auto fail = [&](const QString& path, int32_t code, int error) {
        if (result.code == 0)
            result.code = code;
        result.failed << path;
        report(path, error);
    };

    // Expand wildcards; every plain source must exist. With one target per
    // source, a missing source takes its target out of the list with it.
    QStringList items, itemTargets;
    bool anyWildcard = false;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const QString path = NativePath(sources[s]);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (HasWildcard(info.fileName())) {
            anyWildcard = true;
            // Matches get no entry in itemTargets, so the two lists run in step only without
            // wildcards. That is why FOF_MULTIDESTFILES is refused together with one.
            for (const FolderEntry& e : ListFolder(info.path(), info.fileName()))
                items << e.path;
        } else if (Exists(path)) {
            items << path;
            itemTargets << targets.value(s);
        } else {
            fail(path, FILEOP_NO_SOURCE, ENOENT);
            note(path, ENOENT);
        }
    }
    // A wildcard that matches nothing is no error: the code stays 0. An empty list of sources
    // gives FILEOP_NO_SOURCE. When some items remain, the work goes on, and a missing source still
    // leaves its code in the result.
    if (items.isEmpty()) {
        if (!anyWildcard && result.code == 0)
            result.code = FILEOP_NO_SOURCE;
        return result;
    }

    // Pair every item with its target.
    std::vector<std::pair<QString, QString>> work;
    if (operation == FO_COPY || operation == FO_MOVE || operation == FO_RENAME) {
        if (operation == FO_RENAME) {
            const QString target = targets.value(0);
            if (items.size() != 1 || target.isEmpty()) {
                result.code = EINVAL;
                return result;
            }
            const QString normal = NativePath(target);
            work.push_back({items[0], normal.contains(QLatin1Char('/'))
                                          ? normal
                                          : ParentOf(items[0]) + QLatin1Char('/') + normal});
        } else if (flags & FOF_MULTIDESTFILES) {
            if (anyWildcard || targets.size() != sources.size()) {
                result.code = EINVAL;
                return result;
            }
            for (qsizetype i = 0; i < items.size(); ++i)
                work.push_back({items[i], NativePath(itemTargets[i])});
        } else {
            const QString target = NativePath(targets.value(0));
            if (target.isEmpty()) {
                result.code = EINVAL;
                return result;
            }
            // One plain source may name its full new path: /a/x.txt to /b/y becomes /b/y/x.txt if
            // /b/y is a folder, else the file /b/y. A wildcard needs a folder even when it matches
            // one item, so the outcome does not depend on the number of matches.
            const bool single = items.size() == 1 && !anyWildcard;
            if (!IsFolder(target) && !single) {
                if (const int error = CreateFolders(target)) {
                    fail(target, error, error);
                    for (const QString& item : items)
                        note(item, error);
                    return result;
                }
            }
            for (const QString& item : items)
                work.push_back({item, IsFolder(target)
                                          ? target + QLatin1Char('/') + QFileInfo(item).fileName()
                                          : target});
        }
    } else {
        for (const QString& item : items)
            work.push_back({item, QString()});
    }

    if (operation == FO_DELETE && !(flags & FOF_NOCONFIRMATION)) {
        const QString what = work.size() == 1
                                 ? QStringLiteral("\"%1\"").arg(QFileInfo(work[0].first).fileName())
                                 : QStringLiteral("diese %1 Elemente").arg(work.size());
        const QString question =
            toTrash ? QStringLiteral("Möchten Sie %1 wirklich in den Papierkorb verschieben?")
                    : QStringLiteral("Möchten Sie %1 wirklich endgültig löschen?");
        // Without a ui nobody can confirm, so the delete ends as cancelled before anything is
        // touched.
        if (!ui || !ui->ConfirmDelete(question.arg(what),
                                      work.size() == 1 ? QStringLiteral("Datei löschen")
                                                       : QStringLiteral("Mehrere Elemente löschen"),
                                      toTrash)) {
            result.code = FILEOP_CANCELLED;
            result.anyAborted = true;
            return result;
        }
    }

    QStringList walked;
    for (const auto& w : work)
        walked << w.first;
    // FOF_SILENT hides the ui from Progress only; questions and errors still reach it.
    Progress progress(verbs, walked, flags & FOF_SILENT ? nullptr : ui);

    Job job;
    job.advance = [&](const QString& current, qint64 bytes) { return progress.Advance(current, bytes); };
    // Points into work, which must not grow or shrink while the items are processed.
    const QString* current = nullptr; // the source of the item in work
    job.onError = [&](const QString& path, int error) {
        report(path, error);
        // path may lie deep below the item or at its target; the errno is filed under the item's
        // source, where ReasonOf looks for it.
        if (current)
            note(*current, error);
    };
    // Rename and delete leave onExisting empty, so a name taken during a rename is a failure and
    // no question.
    if (operation == FO_COPY || operation == FO_MOVE) {
        // FOF_NOCONFIRMATION replaces quietly for a copy only. A move still asks, or skips when
        // there is no ui.
        const bool replaceQuietly = operation == FO_COPY && (flags & FOF_NOCONFIRMATION);
        job.onExisting = [&, replaceQuietly](const QString& target) {
            if (replaceQuietly)
                return Collision::Replace;
            if (!ui)
                return Collision::Skip;
            const FileOpsUi::Answer answer = ui->AskReplace(
                QStringLiteral("Die Datei \"%1\" existiert bereits.\r\nMöchten Sie sie ersetzen?")
                    .arg(target),
                QStringLiteral("Datei ersetzen"));
            return answer == FileOpsUi::Answer::Yes  ? Collision::Replace
                   : answer == FileOpsUi::Answer::No ? Collision::Skip
                                                     : Collision::Abort;
        };
    }

    bool invalid = false;
    // May run on a worker thread. It uses the locals here by reference, which holds because
    // RunWork returns only when the work is done.
    const auto doWork = [&] {
        for (auto& [source, target] : work) {
            if (ui && ui->Stopped())
                job.aborted = true;
            if (job.aborted)
                break;
            current = &source;
            switch (operation) {
            case FO_COPY:
            case FO_MOVE: {
                const QString from = Canonical(source);
                QString to = Canonical(target);
                if (from == to) {
                    // Moving an item onto itself leaves it alone and counts as success; a copy
                    // onto itself goes on under a new name.
                    if (operation == FO_MOVE)
                        continue; // already there
                    target = CopyName(target);
                } else if (IsRealFolder(source) && sys::IsInsideFolder(to, from, true)) {
                    // Such a copy would find its own new folder among the source's entries and
                    // descend without end. Only this item fails; the others go on.
                    job.Fail(source, EINVAL);
                    continue;
                } else if ((flags & FOF_RENAMEONCOLLISION) && Exists(target)) {
                    target = ParentOf(target) + QLatin1Char('/') +
                             FreeName(ParentOf(target), QFileInfo(target).fileName());
                }
                // Missing parent folders of the target are made first, as neither a rename nor a
                // temporary file can do without them.
                if (const int error = CreateFolders(ParentOf(target))) {
                    job.Fail(ParentOf(target), error);
                    continue;
                }
                if (operation == FO_COPY) {
                    if (IsFolder(source))
                        CopyItem(source, target, job);
                    else
                        // A link given as the source stands for its file.
                        CopyItem(QFileInfo(source).isSymLink() ? QFileInfo(source).canonicalFilePath()
                                                               : source,
                                 target, job);
                } else {
                    MoveItem(source, target, job);
                }
                break;
            }
            case FO_RENAME:
                if (Canonical(source) == Canonical(target))
                    break;
                // Checked before MoveItem so that the result carries FILEOP_TARGET_EXISTS and not
                // a bare EEXIST. The Job does not see this failure, hence the separate note.
                if (Exists(target)) {
                    fail(source, FILEOP_TARGET_EXISTS, EEXIST);
                    note(source, EEXIST);
                    break;
                }
                MoveItem(source, target, job);
                break;
            case FO_DELETE:
                if (toTrash) {
                    const TrashResult trashed = MoveToTrash(source);
                    if (!trashed.ok)
                        job.Fail(source, trashed.error ? trashed.error : EIO);
                    else {
                        result.trashed << trashed.trashedPath;
                        // The item now lies in the trash, so its size is taken there.
                        job.Advance(source, ItemSize(trashed.trashedPath) + 1);
                    }
                } else {
                    RemoveItem(source, job);
                }
                break;
            default:
                // Reached at the first item, before any file is touched. The return leaves only
                // the lambda; the flag carries the refusal out to the caller.
                invalid = true;
                return;
            }
        }
    };
    if (ui)
        ui->RunWork(doWork);
    else
        doWork();
    if (invalid) {
        result.code = EINVAL;
        return result;
    }

    result.failed << job.failed;
    // A stop outranks every error met before it. Otherwise the earliest code stands: a missing
    // source keeps FILEOP_NO_SOURCE even if a later item fails with an errno.
    if (job.aborted) {
        result.code = FILEOP_CANCELLED;
        result.anyAborted = true;
    } else if (result.code == 0 && job.error != 0) {
        result.code = job.error;
    }
    // A skipped file alone leaves the code at 0, so Ok() can be true while anyAborted is set.
    if (job.skipped)
        result.anyAborted = true;
    return result;
}

QString FileOpResult::ReasonOf(const QString& source) const
{
    // The keys are cleaned paths, so source is cleaned the same way before the lookup. An unknown
    // source yields 0 and thus an empty text.
    const int error = errors.value(NativePath(source));
    return error != 0 ? ReasonText(error) : QString();
}

// Passes a single target, so FOF_MULTIDESTFILES fits here only with a single source; MoveFiles
// works the same way.
FileOpResult CopyFiles(const QStringList& sources, const QString& target, int32_t flags, FileOpsUi* ui)
{
    return FileOperation(FO_COPY, sources, {target}, flags, ui);
}

FileOpResult MoveFiles(const QStringList& sources, const QString& target, int32_t flags, FileOpsUi* ui)
{
    return FileOperation(FO_MOVE, sources, {target}, flags, ui);
}

FileOpResult RenameFile(const QString& source, const QString& target, int32_t flags, FileOpsUi* ui)
{
    return FileOperation(FO_RENAME, {source}, {target}, flags, ui);
}

FileOpResult DeleteFiles(const QStringList& paths, int32_t flags, FileOpsUi* ui)
{
    return FileOperation(FO_DELETE, paths, {}, flags, ui);
}

} // namespace sys
