/*
 * Finds the files under a folder, filters them by extension and sorts them into numbered groups
 * for the camera import. ScanFiles drives it: WalkFolders passes on each file with its folder,
 * IsWantedType drops unwanted ones, and FileCreated and FolderBelowRoot fill in the rest. While
 * the walk runs, the groups carry provisional numbers; once it has ended uncancelled they are
 * renumbered into display order and named. The functions share no changing state, and the caller's
 * atomic flag is the one way to stop a walk early.
 */
#include "import/modFileScan.h"

#include "core/modKorviPaths.h"
#include "platform/gdi/Picture.h"
#include "platform/media/Player.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Folders.h"
#include "platform/sys/SingleFiles.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <map>

namespace modFileScan {

namespace {

// ScanFiles turns day numbers back into dates by adding them to this same day, so both directions
// must keep using it.
const QDate DayZero(1900, 1, 1);

bool Cancelled(const std::atomic<bool>* Cancel)
{
    // A null flag means the walk cannot be cancelled. Relaxed order is enough because no other
    // data is handed over through the flag.
    return Cancel && Cancel->load(std::memory_order_relaxed);
}

} // namespace

bool IsWantedType(const QStringList& FileTypes, const QString& Name)
{
    if (FileTypes.isEmpty())
        return true;
    const QString extension = modKorvi::GetExtension(Name).trimmed();
    // The comparison is exact, so the entries must be in lower case and without the dot.
    return !extension.isEmpty() && FileTypes.contains(extension);
}

namespace {

QStringList FirstThenTheRest(QStringList first, const QStringList& all)
{
    // The test runs against the growing list, so a type that all names twice is added once: jpg,
    // bmp followed by bmp, png, png gives jpg, bmp, png.
    for (const QString& type : all)
        if (!first.contains(type))
            first << type;
    return first;
}

} // namespace

QStringList PictureTypes()
{
    return FirstThenTheRest({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp")},
                            gdi::PictureFileTypes());
}

QStringList VideoTypes()
{
    return FirstThenTheRest({QStringLiteral("mpg"), QStringLiteral("avi"), QStringLiteral("mpeg")},
                            media::VideoFileTypes());
}

QString TypePatterns(const QStringList& Types, const QString& Separator)
{
    QStringList patterns;
    for (const QString& type : Types)
        patterns << QStringLiteral("*.") + type;
    return patterns.join(Separator);
}

QStringList TypeChoiceTexts(const QString& Both, const QString& Pictures, const QString& Videos,
                            const QString& All)
{
    const QString comma = QStringLiteral(", ");
    const QString pictures = TypePatterns(PictureTypes(), comma);
    const QString videos = TypePatterns(VideoTypes(), comma);
    // The two-argument arg fills both places in one pass. The order of the entries must match the
    // cases of TypesOfChoice.
    return {Both.arg(pictures, videos), Pictures.arg(pictures), Videos.arg(videos), All};
}

QStringList TypesOfChoice(int Choice)
{
    const QStringList pictures = PictureTypes();
    const QStringList videos = VideoTypes();
    switch (Choice) {
    case 0:
        return pictures + videos;
    case 1:
        return pictures;
    case 2:
        return videos;
    // IsWantedType takes the empty list as every file.
    default:
        return {};
    }
}

bool WalkFolders(const QString& Root, bool SubFolders, const std::atomic<bool>* Cancel,
                 const std::function<void(const QString& Path, const QString& Folder)>& File)
{
    const bool walked = sys::Walk(
        Root, sys::WalkOrder::Levels,
        [&](const sys::FolderEntry& entry) {
            // Tested before each entry, so File gets no further call once the flag has been seen.
            if (Cancelled(Cancel))
                return sys::WalkOn::Stop;
            if (!entry.isDir && File)
                File(entry.path, sys::FolderOf(entry));
            return sys::WalkOn::Next;
        },
        SubFolders ? MaxDepth : 0);
    // The second test catches a flag set after the last entry was visited.
    return walked && !Cancelled(Cancel);
}

QDateTime FileCreated(const QString& Path)
{
    // A file copied from a card is born at the copy, but keeps the time the
    // camera wrote it as its last change: the earlier of the two counts.
    QDateTime created = sys::FileCreation(Path);
    const QDateTime written = sys::FileLastWrite(Path);
    // An unreadable creation time gives way to the last write; when neither can be read, the
    // result is an invalid QDateTime.
    if (!created.isValid() || (written.isValid() && written < created))
        created = written;
    return created.isValid() ? created.toLocalTime() : QDateTime();
}

int32_t DayNumber(const QDate& Day)
{
    // 1 January 1900 gives 0, 2 January 1900 gives 1 and 30 December 1899 gives -2.
    return int32_t(DayZero.daysTo(Day));
}

QString DayCaption(const QDate& Day, const QDate& Today)
{
    const QString date = sys::DateText(Day, QLocale::LongFormat);
    // Positive when Day lies before Today: 3 May seen from 5 May gives 2. A later day gives a
    // negative number and falls through to the plain date.
    const qint64 back = Day.daysTo(Today);
    if (back == 0)
        return QStringLiteral("Heute (") + date + QLatin1Char(')');
    if (back == 1)
        return QStringLiteral("Gestern (") + date + QLatin1Char(')');
    if (back == 2)
        return QStringLiteral("Vorgestern (") + date + QLatin1Char(')');
    return date;
}

QString FolderBelowRoot(const QString& Root, const QString& Folder)
{
    const QString root = sys::NativePath(Root);
    const QString folder = sys::NativePath(Folder);
    if (folder == root)
        return QString();
    // The test below would look for two slashes here, so the file system's root is handled by
    // itself.
    if (root == QLatin1String("/"))
        return folder.mid(1);
    // The slash keeps a neighbour with the same beginning out: /media/card2 is not below
    // /media/card, while /media/card/DCIM gives DCIM. A folder outside the root keeps its full
    // path.
    if (folder.startsWith(root + QLatin1Char('/')))
        return folder.mid(root.size() + 1);
    return folder;
}

ScanResult ScanFiles(const QString& Root, int Mode, const QStringList& FileTypes, const QDate& Today,
                     const std::atomic<bool>* Cancel)
{
    ScanResult result;
    QHash<QString, int32_t> folderGroups; // folder -> group number in the order found
    // Element 0 is a filler, so the first folder found gets number 1 and 0 stays free for no
    // group.
    std::vector<QString> folderNames{{}};
    result.Cancelled = !WalkFolders(Root, true, Cancel, [&](const QString& path, const QString& folder) {
        if (!IsWantedType(FileTypes, modKorvi::GetFilePart(path)))
            return;
        ScannedFile file;
        file.Path = path;
        file.Folder = FolderBelowRoot(Root, folder);
        file.Created = FileCreated(path);
        // A file without a readable time counts as made at the zero of dates.
        if (!file.Created.isValid())
            file.Created = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        if (Mode == ByFolder) {
            auto it = folderGroups.find(folder);
            if (it == folderGroups.end()) {
                // The size before the push is the new folder's number, so the insert has to come
                // first.
                it = folderGroups.insert(folder, int32_t(folderNames.size()));
                folderNames.push_back(file.Folder);
            }
            file.Group = *it;
        } else if (Mode == ByDay) {
            // For now Group holds the day number itself, which may be negative; it is exchanged
            // for a place in GroupNames after the walk.
            file.Group = DayNumber(file.Created.date());
        }
        result.Files.push_back(std::move(file));
    });
    // The files found so far stay in a cancelled result, but their Group values are provisional
    // and GroupNames has no names for them.
    if (result.Cancelled)
        return result;

    if (Mode == ByDay && !result.Files.empty()) {
        std::map<int32_t, int32_t> places; // day number -> group number, oldest day first
        for (const ScannedFile& f : result.Files)
            places.emplace(f.Group, 0);
        // The map runs in ascending order and GroupNames already has its unused element 0, so the
        // oldest day gets 1, the next one 2.
        for (auto& [day, place] : places) {
            place = int32_t(result.GroupNames.size());
            result.GroupNames.push_back(DayCaption(DayZero.addDays(day), Today));
        }
        for (ScannedFile& f : result.Files)
            f.Group = places[f.Group];
    } else if (Mode == ByFolder && folderNames.size() > 1) {
        // Holds the provisional folder numbers from 1 up, to be sorted by name without moving
        // folderNames, which the files' numbers still refer to.
        std::vector<int32_t> order(folderNames.size() - 1);
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int32_t(i + 1);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            const int c = folderNames[size_t(a)].compare(folderNames[size_t(b)], Qt::CaseInsensitive);
            // Names that differ only in case are ordered by an exact comparison, so their order
            // does not depend on the sort.
            return c != 0 ? c < 0 : folderNames[size_t(a)] < folderNames[size_t(b)];
        });
        // The inverse of order, from provisional number to final place. With b found first and a
        // second, order is 2, 1, so newPlace[2] is 1 and newPlace[1] is 2.
        std::vector<int32_t> newPlace(folderNames.size());
        for (size_t k = 0; k < order.size(); ++k) {
            newPlace[size_t(order[k])] = int32_t(k + 1);
            result.GroupNames.push_back(folderNames[size_t(order[k])]);
        }
        for (ScannedFile& f : result.Files)
            f.Group = newPlace[size_t(f.Group)];
    }
    return result;
}

} // namespace modFileScan
