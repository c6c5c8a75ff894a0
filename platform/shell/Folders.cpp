/*
 * Lists folders, matches names against wildcards and walks folder trees. ListFolder and both walks
 * read through RawList, which sorts by name and yields nothing for a folder that cannot be read.
 * The walks keep their own stack and pass each folder through a FolderGuard before visiting it, so
 * link loops end and system folders stay out. WalkFolder visits entries in name order,
 * WalkFilesFirst a folder's files before its sub-folders.
 */
#include "platform/shell/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace shell {

bool MatchesPattern(const QString& name, const QString& pattern)
{
    // "*.*" also takes names without a dot, which the matching below would refuse.
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    // Greedy match with one back-tracking point for the last "*".
    qsizetype ni = 0, pi = 0, starP = -1, starN = 0;
    // On a mismatch the last "*" swallows one more character and matching resumes behind it.
    // "abab" against "*ab": the first "ab" uses up the pattern too early, the star grows to "a",
    // then to "ab", and the rest fits.
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing; any other rest means the name was too short, as "a"
    // for "a?".
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

QString NativePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    // Works on the text alone, without looking at the disk: "/a/./b//c/.." becomes "/a/b".
    return QDir::cleanPath(path);
}

namespace {

// Folder test and size follow links, so a link to a folder has both isSymLink and isDir set.
FolderEntry EntryOf(const QFileInfo& info)
{
    FolderEntry e;
    e.path = info.filePath();
    e.name = info.fileName();
    e.isSymLink = info.isSymLink();
    e.isDir = info.isDir();
    e.size = e.isDir ? 0 : info.size();
    e.modified = info.lastModified();
    return e;
}

QFileInfoList RawList(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return {};
    // Hidden and System bring in dot files, broken links and special files too.
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}

} // namespace

// kinds is a bit mask of Folders and Files. The pattern applies to folder names as well.
QList<FolderEntry> ListFolder(const QString& folder, const QString& pattern, int kinds)
{
    QList<FolderEntry> result;
    for (const QFileInfo& info : RawList(NativePath(folder))) {
        const bool isDir = info.isDir();
        if (isDir && !(kinds & Folders))
            continue;
        if (!isDir && !(kinds & Files))
            continue;
        if (MatchesPattern(info.fileName(), pattern))
            result << EntryOf(info);
    }
    return result;
}

bool IsFolderEmpty(const QString& folder)
{
    QDir dir(NativePath(folder));
    // The same filters as in RawList, so a folder holding just a hidden file is not empty.
    return dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

namespace {

// Marks folders as entered: false for a folder seen before (a link loop or a
// second way to it), a system folder, or no folder at all.
class FolderGuard {
public:
    bool Enter(const QString& path)
    {
        struct stat st;
        // stat follows links, so a link and its target give the same device and inode.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        if (!seen_.insert({st.st_dev, st.st_ino}).second)
            return false;
        return !IsSystemFolder(path);
    }

private:
    // An inode number is unique only within its file system, so the device belongs to the key.
    std::set<std::pair<dev_t, ino_t>> seen_;
};

} // namespace

// False means that visit asked to stop. A root that cannot be entered gives true without one
// visit.
bool WalkFolder(const QString& root, const std::function<bool(const FolderEntry&)>& visit)
{
    FolderGuard guard;
    const QString start = NativePath(root);
    if (!guard.Enter(start))
        return true;
    // Depth first, with an explicit stack so deep trees cannot overflow.
    std::vector<QFileInfoList> stack;
    // Index of the next entry for each list in stack; both vectors must grow and shrink together.
    std::vector<qsizetype> position;
    stack.push_back(RawList(start));
    position.push_back(0);
    while (!stack.empty()) {
        if (position.back() >= stack.back().size()) {
            stack.pop_back();
            position.pop_back();
            continue;
        }
        const QFileInfo info = stack.back()[position.back()++];
        const FolderEntry entry = EntryOf(info);
        // A refused folder is not reported to visit at all.
        if (entry.isDir && !guard.Enter(entry.path))
            continue;
        if (!visit(entry))
            return false;
        if (entry.isDir) {
            stack.push_back(RawList(entry.path));
            position.push_back(0);
        }
    }
    return true;
}

bool WalkFilesFirst(const QString& root, const std::function<WalkOn(const FolderEntry&)>& visit)
{
    FolderGuard guard;
    const QString start = NativePath(root);
    if (!guard.Enter(start))
        return true;
    // One frame per open folder: its files, then its sub-folders.
    struct Frame {
        QList<FolderEntry> entries;
        qsizetype next = 0;
    };
    // Splits the sorted list but keeps the order within each half: a/, b.txt, c/, d.txt become
    // b.txt, d.txt, a/, c/.
    auto frameOf = [](const QString& folder) {
        Frame frame;
        QList<FolderEntry> folders;
        for (const QFileInfo& info : RawList(folder)) {
            const FolderEntry entry = EntryOf(info);
            (entry.isDir ? folders : frame.entries) << entry;
        }
        frame.entries << folders;
        return frame;
    };
    std::vector<Frame> stack;
    stack.push_back(frameOf(start));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.entries.size()) {
            stack.pop_back();
            continue;
        }
        // Copied, because the push_back below may move the frames and leave top dangling.
        const FolderEntry entry = top.entries[top.next++];
        if (entry.isDir && !guard.Enter(entry.path))
            continue;
        const WalkOn on = visit(entry);
        if (on == WalkOn::Stop)
            return false;
        // Next alone opens the folder; after another answer but Stop the walk goes on past its
        // contents.
        if (entry.isDir && on == WalkOn::Next)
            stack.push_back(frameOf(entry.path));
    }
    return true;
}

bool IsSystemFolder(const QString& folder)
{
    // Links are resolved first, so a link elsewhere that leads to /proc is recognised. A missing
    // folder gives an empty path and counts as no system folder.
    const QString real = QFileInfo(NativePath(folder)).canonicalFilePath();
    for (const char* place : {"/proc", "/sys", "/dev"}) {
        const QLatin1String p(place);
        // The added slash keeps "/devel" from passing for "/dev".
        if (real == p || real.startsWith(QString(p) + u'/'))
            return true;
    }
    return false;
}

// Two paths to one folder give the same text, such as "2049:12" for device 2049 and inode 12.
// Empty when the path leads to no folder.
QString FolderIdentity(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(NativePath(folder)).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

QStringList FindFiles(const QString& root, const QString& pattern)
{
    QStringList result;
    // The pattern sees the bare name, not the path, and returning true keeps the walk going
    // through the whole tree.
    WalkFolder(root, [&](const FolderEntry& e) {
        if (!e.isDir && MatchesPattern(e.name, pattern))
            result << e.path;
        return true;
    });
    return result;
}

} // namespace shell
