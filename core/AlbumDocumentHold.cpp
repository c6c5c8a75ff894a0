// One editor per album file: the hold of the album open for editing, and the
// question before a save replaces an album file changed elsewhere.
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/modKorviFiles.h"
#include "core/modKorviPaths.h"
#include "platform/sys/Folders.h"

#include <QSet>

namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");

} // namespace

QString AlbumDocument::GetLockFile(const QString& FileName)
{
    const QString side = modKorvi::AlbumSideFileOf(FileName, QStringLiteral(".klk"));
    if (side.isEmpty())
        return QString();
    const QString folder = modKorvi::GetFolderPart(side);
    const QString name = QStringLiteral(".") + modKorvi::GetFilePart(side);
    return folder.isEmpty() ? name : modKorvi::CombinePath(folder, name);
}

QString modKorvi::AlbumHeldElsewhereMessage(const QString& FileName)
{
    return QStringLiteral("Das Album") + kBreak + kIndent + FileName + kBreak +
           QStringLiteral("ist bereits in einem anderen Fenster von Tesmo Korvi geöffnet.") + kBreak +
           QStringLiteral(
               "Ein Album kann nur in einem Fenster bearbeitet werden. Schließen Sie es dort zuerst.");
}

namespace {

// The hold of the album FileName: Own when that is its hold; null with Held
// true where no lock file can be made; false when another editor has it.
bool TakeHold(const QString& FileName, const std::shared_ptr<sys::FileLock>& Own,
              std::shared_ptr<sys::FileLock>& Hold)
{
    Hold.reset();
    const QString lockFile = AlbumDocument::GetLockFile(FileName);
    if (lockFile.isEmpty())
        return true;
    // The hold already there stays.
    if (Own && Own->Path() == lockFile) {
        Hold = Own;
        return true;
    }
    sys::FileLock::Result result;
    Hold = sys::FileLock::Take(lockFile, &result);
    return result != sys::FileLock::Result::HeldElsewhere;
}

} // namespace

bool AlbumDocument::TakeAlbumHold(const QString& FileName, std::shared_ptr<sys::FileLock>& Hold)
{
    if (TakeHold(FileName, albumHold_, Hold))
        return true;
    View().ShowMessage(modKorvi::AlbumHeldElsewhereMessage(FileName));
    return false;
}

bool modKorvi::IsAlbumLockFile(const QString& Name)
{
    return Name.size() > 5 && Name.startsWith(u'.') && Name.endsWith(QLatin1String(".klk"));
}

QString modKorvi::TakeAlbumHoldsAt(const QString& Path, std::vector<std::shared_ptr<sys::FileLock>>& Holds,
                                   const std::shared_ptr<sys::FileLock>& Own)
{
    Holds.clear();
    QStringList albums;
    if (modKorvi::DirExists(Path)) {
        // Every album file below, and every album open somewhere that has no
        // file yet: a lock file ".<album>.klk" stands beside it.
        sys::WalkFolder(Path, [&](const sys::FolderEntry& entry) {
            if (entry.isDir)
                return true;
            if (entry.name.size() > 4 && entry.name.endsWith(QLatin1String(".kvb"), Qt::CaseInsensitive)) {
                albums << entry.path;
            } else if (IsAlbumLockFile(entry.name)) {
                const QString folder = sys::FolderOf(entry);
                const QString name = entry.name.mid(1, entry.name.size() - 5) + QStringLiteral(".kvb");
                const QList<sys::FolderEntry> album = sys::ListFolder(folder, name, sys::Files);
                albums << (album.isEmpty() ? modKorvi::CombinePath(folder, name) : album.front().path);
            }
            return true;
        });
    } else {
        albums << Path;
    }
    // One hold for each lock file, however its album file is spelled.
    QSet<QString> locks;
    for (const QString& album : albums) {
        const QString lockFile = AlbumDocument::GetLockFile(album);
        if (locks.contains(lockFile))
            continue;
        locks.insert(lockFile);
        std::shared_ptr<sys::FileLock> hold;
        if (!TakeHold(album, Own, hold)) {
            Holds.clear();
            return album;
        }
        if (hold)
            Holds.push_back(std::move(hold));
    }
    return QString();
}

QStringList AlbumDocument::AlbumFilesInTheWay(const QString& AlbumFile)
{
    const QString album = modKorvi::AlbumSideFileOf(AlbumFile, QStringLiteral(".kvb"));
    QStringList there = modKorvi::TakenAlbumFiles(album);
    if (album != AlbumFile && modKorvi::FileExists(AlbumFile))
        there.prepend(AlbumFile);
    return there;
}

bool AlbumDocument::MakeWayForAlbum(const QString& AlbumFile, const QString& Question,
                                    std::shared_ptr<sys::FileLock>& Hold)
{
    if (!TakeAlbumHold(AlbumFile, Hold))
        return false;
    const QStringList there = AlbumFilesInTheWay(AlbumFile);
    if (there.isEmpty())
        return true;
    // "Nein" leaves the album there as it is.
    if (!View().AskYesNo(Question) || !modKorvi::TrashReplacedAlbum(View().FileOps(), there)) {
        Hold.reset();
        return false;
    }
    return true;
}

bool AlbumDocument::TakeHoldOfNewFile(const QString& NewFile, std::shared_ptr<sys::FileLock>& Next)
{
    Next.reset();
    return !albumHold_ || TakeAlbumHold(NewFile, Next);
}

void AlbumDocument::NoteFileOnDisk(const QString& FileName)
{
    if (!FileName.isEmpty())
        filesOnDisk_.insert(modKorvi::ComparablePath(FileName), sys::StampOf(FileName));
}

bool AlbumDocument::MayReplaceFileOnDisk(const QString& FileName)
{
    const auto known = filesOnDisk_.constFind(modKorvi::ComparablePath(FileName));
    if (known == filesOnDisk_.constEnd())
        return true;
    // Where nothing is, nothing is replaced.
    const sys::FileStamp now = sys::StampOf(FileName);
    if (!now.exists || now == *known)
        return true;
    return View().AskYesNo(
        QStringLiteral("Das Album") + kBreak + kIndent + FileName + kBreak +
        QStringLiteral("wurde seit dem Öffnen außerhalb dieses Fensters geändert, zum Beispiel in einem "
                       "anderen Fenster von Tesmo Korvi.") +
        kBreak + kBreak + QStringLiteral("Möchten Sie diese Änderungen durch das Speichern überschreiben?"));
}
