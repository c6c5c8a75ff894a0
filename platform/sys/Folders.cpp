#include "platform/sys/Folders.h"

#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextOrder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace sys {

bool MatchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    // Greedy match with one back-tracking point for the last "*".
    qsizetype ni = 0, pi = 0, starP = -1, starN = 0;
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
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

QString NativePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(path);
}

namespace {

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

// The entries of folder in the order the folder keeps them.
QFileInfoList RawList(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return {};
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Unsorted);
}

// In the order a person reads the names, as every list of them shows.
void SortByName(QFileInfoList& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return NameLess(a.fileName(), b.fileName()); });
}

} // namespace

QList<FolderEntry> ListFolder(const QString& folder, const QString& pattern, int kinds)
{
    // Only the entries asked for are sorted and looked at closer: a few
    // hidden names among thousands of albums cost little more than reading
    // the folder.
    QFileInfoList matching = RawList(NativePath(folder));
    matching.removeIf([&](const QFileInfo& info) {
        const bool isDir = info.isDir();
        return !(kinds & (isDir ? Folders : Files)) || !MatchesPattern(info.fileName(), pattern);
    });
    SortByName(matching);
    QList<FolderEntry> result;
    result.reserve(matching.size());
    for (const QFileInfo& info : matching)
        result << EntryOf(info);
    return result;
}

QStringList ListFileNames(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QByteArray path = QFile::encodeName(NativePath(folder));
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return names;
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isDir = ::stat((prefix + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isDir)
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

bool IsFolderEmpty(const QString& folder)
{
    QDir dir(NativePath(folder));
    return dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

namespace {

// The one set of loop guards of every walk: folders entered, by device and
// inode, so that a link loop or a second way to a folder is never walked.
class FolderGuard {
public:
    using Identity = std::pair<dev_t, ino_t>;

    // The folder's identity when it may be visited: a folder (or a link to
    // one) not entered yet and not one of the system's own.
    std::optional<Identity> MayVisit(const QString& path) const
    {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        const Identity id{st.st_dev, st.st_ino};
        if (entered_.count(id) || IsSystemFolder(path))
            return std::nullopt;
        return id;
    }
    void Enter(const Identity& id) { entered_.insert(id); }

private:
    std::set<Identity> entered_;
};

} // namespace

bool Walk(const QString& root, WalkOrder order, const std::function<WalkOn(const FolderEntry&)>& visit,
          int maxDepth)
{
    FolderGuard guard;
    const QString start = NativePath(root);
    const auto rootId = guard.MayVisit(start);
    if (!rootId)
        return true;
    guard.Enter(*rootId);
    // One frame per listed folder, kept in a queue rather than on the call
    // stack: depth first takes the newest frame, breadth first the oldest.
    struct Frame {
        QList<FolderEntry> entries;
        qsizetype next = 0;
        int depth = 0; // of the listed folder; root is 0
    };
    auto frameOf = [order](const QString& folder, int depth) {
        Frame frame;
        frame.depth = depth;
        QList<FolderEntry> folders;
        QFileInfoList entries = RawList(folder);
        SortByName(entries);
        for (const QFileInfo& info : entries) {
            const FolderEntry entry = EntryOf(info);
            (order == WalkOrder::FilesFirst && entry.isDir ? folders : frame.entries) << entry;
        }
        frame.entries << folders;
        return frame;
    };
    const bool levels = order == WalkOrder::Levels;
    std::deque<Frame> frames;
    frames.push_back(frameOf(start, 0));
    while (!frames.empty()) {
        Frame& current = levels ? frames.front() : frames.back();
        if (current.next >= current.entries.size()) {
            levels ? frames.pop_front() : frames.pop_back();
            continue;
        }
        const FolderEntry entry = current.entries[current.next++];
        const int depth = current.depth + 1;
        std::optional<FolderGuard::Identity> id;
        if (entry.isDir && !(id = guard.MayVisit(entry.path)))
            continue;
        const WalkOn on = visit(entry);
        if (on == WalkOn::Stop)
            return false;
        if (entry.isDir && on == WalkOn::Next && depth <= maxDepth) {
            guard.Enter(*id);
            frames.push_back(frameOf(entry.path, depth));
        }
    }
    return true;
}

bool WalkFolder(const QString& root, const std::function<bool(const FolderEntry&)>& visit)
{
    return Walk(root, WalkOrder::FoldersFirst,
                [&](const FolderEntry& entry) { return visit(entry) ? WalkOn::Next : WalkOn::Stop; });
}

bool WalkFilesFirst(const QString& root, const std::function<WalkOn(const FolderEntry&)>& visit)
{
    return Walk(root, WalkOrder::FilesFirst, visit);
}

QString FolderOf(const FolderEntry& entry)
{
    const QString folder = entry.path.left(entry.path.size() - entry.name.size() - 1);
    return folder.isEmpty() && entry.path.startsWith(u'/') ? QStringLiteral("/") : folder;
}

int RemoveEmptyFolders(const QString& folder, bool skipHidden)
{
    // Walked each folder before its content: taken back to front, every
    // folder comes after its content.
    QStringList folders{NativePath(folder)};
    Walk(folder, WalkOrder::FoldersFirst, [&](const FolderEntry& entry) {
        if (!entry.isDir)
            return WalkOn::Next;
        if (entry.isSymLink || (skipHidden && entry.name.startsWith(u'.')))
            return WalkOn::SkipFolder;
        folders << entry.path;
        return WalkOn::Next;
    });
    int stayed = 0;
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        stayed += sys::RemoveEmptyFolder(folders[i]) == sys::FolderRemoval::NotEmpty ? 1 : 0;
    return stayed;
}

bool IsSystemFolder(const QString& folder)
{
    const QString real = QFileInfo(NativePath(folder)).canonicalFilePath();
    for (const char* place : {"/proc", "/sys", "/dev"}) {
        if (sys::IsInsideFolder(real, QLatin1String(place), true))
            return true;
    }
    return false;
}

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
    WalkFolder(root, [&](const FolderEntry& e) {
        if (!e.isDir && MatchesPattern(e.name, pattern))
            result << e.path;
        return true;
    });
    return result;
}

} // namespace sys
