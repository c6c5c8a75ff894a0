// One editor per album file: the hold of the album open for editing, the
// hold of a shelf while one editor works on it as a whole, the questions
// about what is in the way of an album copied to a place, and the question
// before a save replaces an album file changed elsewhere.
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "core/modKorviFiles.h"
#include "core/modKorviPaths.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"

#include <QSet>
#include <algorithm>

namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");

// What a folder in an export's way holds, for the question about it: its
// entries by name, the first few of many.
QString FolderContentText(const QString& folder)
{
    constexpr qsizetype shown = 8;
    const QList<sys::FolderEntry> entries = sys::ListFolder(folder);
    if (entries.isEmpty())
        return QStringLiteral("Er ist leer.");
    QString text = QStringLiteral("Er enthält:");
    for (qsizetype i = 0; i < entries.size() && i < shown; ++i)
        text += kBreak + QStringLiteral("    ") + entries[i].name +
                (entries[i].isDir ? QStringLiteral("/") : QString());
    if (entries.size() > shown)
        text += kBreak + QStringLiteral("    und ") + QString::number(entries.size() - shown) +
                QStringLiteral(" weitere");
    return text;
}

// "a", "a" und "b", "a", "b" und "c".
QString NameList(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + names.back();
}

// True for the name of a lock file ".<name><Extension>" of an album or a shelf.
bool IsLockFileName(const QString& Name, QLatin1String Extension)
{
    return Name.size() > 5 && Name.startsWith(u'.') && Name.endsWith(Extension);
}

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

QString modKorvi::ShelfHeldElsewhereMessage(const QString& Folder)
{
    return QStringLiteral("Das Regal") + kBreak + kIndent + Folder + kBreak +
           QStringLiteral("wird gerade in einem anderen Fenster von Tesmo Korvi gelöscht, umbenannt oder "
                          "verschoben.") +
           kBreak +
           QStringLiteral(
               "Solange dort die Frage dazu offen ist, kann in diesem Regal nichts geändert werden. "
               "Beenden Sie zuerst die Arbeit am Regal in dem anderen Fenster.");
}

bool modKorvi::IsShelfLockFile(const QString& Name)
{
    return IsLockFileName(Name, QLatin1String(".krg"));
}

namespace {

// The lock file of the shelf Folder, ".<shelf>.krg" in the folder around
// it, where it stays while the shelf is renamed or goes; nothing for the
// top of the file system.
QString ShelfLockFile(const QString& Folder)
{
    const QString folder = modKorvi::ComparablePath(Folder);
    const QString name = modKorvi::GetFilePart(folder);
    if (name.isEmpty() || name == folder)
        return QString();
    return modKorvi::CombinePath(modKorvi::GetFolderPart(folder), u'.' + name + QStringLiteral(".krg"));
}

// The shelf whose lock file is the file at lockFile.
QString ShelfOfLockFile(const QString& lockFile)
{
    const QString name = modKorvi::GetFilePart(lockFile);
    return modKorvi::CombinePath(modKorvi::GetFolderPart(lockFile), name.mid(1, name.size() - 5));
}

// The lock files of the shelves held in this program, by their real paths:
// its own work inside a shelf it holds goes on.
QSet<QString>& ShelvesHeldHere()
{
    static QSet<QString> held;
    return held;
}

// True when another editor holds the shelf lock file lockFile. One that a
// crash left behind is taken to look and goes with the look.
bool ShelfLockHeldElsewhere(const QString& lockFile)
{
    if (lockFile.isEmpty() || !sys::IsRegularFile(lockFile) ||
        ShelvesHeldHere().contains(sys::CanonicalPath(lockFile)))
        return false;
    sys::FileLock::Result result;
    sys::FileLock::Take(lockFile, &result);
    return result == sys::FileLock::Result::HeldElsewhere;
}

// The shelf at Folder or around it, as spelled and through its links, that
// another editor works on; nothing when there is none.
QString ShelfHeldAround(const QString& Folder)
{
    QStringList ways{modKorvi::ComparablePath(Folder)};
    const QString real = sys::CanonicalPath(Folder);
    if (!real.isEmpty() && real != ways.front())
        ways << real;
    for (QString folder : ways)
        for (; folder.size() > 1 && folder.contains(u'/'); folder = modKorvi::GetFolderPart(folder))
            if (ShelfLockHeldElsewhere(ShelfLockFile(folder)))
                return folder;
    return QString();
}

// Takes the lock file lockFile into Lock: nothing to say when taken (or
// where no lock file can be made), else the refusal: the message about the
// shelf around the lock file that another editor works on (its work holds
// the albums in the shelf too), or Held when another editor has that lock.
// The lock is taken before the shelves around are looked at, so that of two
// editors that start at once (one on a shelf, one on an album or a shelf in
// it) at least one finds the other.
QString TakeLock(const QString& lockFile, const QString& Held, std::unique_ptr<sys::FileLock>& Lock)
{
    sys::FileLock::Result result;
    Lock = sys::FileLock::Take(lockFile, &result);
    const QString shelf = ShelfHeldAround(modKorvi::GetFolderPart(lockFile));
    if (!shelf.isEmpty()) {
        Lock.reset();
        return modKorvi::ShelfHeldElsewhereMessage(shelf);
    }
    return result == sys::FileLock::Result::HeldElsewhere ? Held : QString();
}

// The hold of the shelf Folder itself, in Holds: nothing to say when taken
// (or when no lock file can be made there), else the refusal.
QString TakeShelfHold(const QString& Folder, std::vector<std::shared_ptr<sys::FileLock>>& Holds)
{
    const QString lockFile = ShelfLockFile(Folder);
    if (lockFile.isEmpty() || ShelvesHeldHere().contains(sys::CanonicalPath(lockFile)))
        return QString();
    std::unique_ptr<sys::FileLock> lock;
    if (QString refused = TakeLock(lockFile, modKorvi::ShelfHeldElsewhereMessage(Folder), lock);
        !refused.isEmpty())
        return refused;
    if (lock) {
        const QString real = sys::CanonicalPath(lockFile);
        ShelvesHeldHere().insert(real);
        Holds.push_back(std::shared_ptr<sys::FileLock>(lock.release(), [real](sys::FileLock* held) {
            ShelvesHeldHere().remove(real);
            delete held;
        }));
    }
    return QString();
}

// The hold of the album FileName: Own when that is its hold; null where no
// lock file can be made. Nothing to say when held, else the refusal: another
// editor has the album, or works on a shelf it lies in.
QString TakeHold(const QString& FileName, const std::shared_ptr<sys::FileLock>& Own,
                 std::shared_ptr<sys::FileLock>& Hold)
{
    Hold.reset();
    const QString lockFile = AlbumDocument::GetLockFile(FileName);
    if (lockFile.isEmpty())
        return QString();
    // The hold already there stays.
    if (Own && Own->Path() == lockFile) {
        Hold = Own;
        return QString();
    }
    std::unique_ptr<sys::FileLock> lock;
    const QString refused = TakeLock(lockFile, modKorvi::AlbumHeldElsewhereMessage(FileName), lock);
    Hold = std::move(lock);
    return refused;
}

} // namespace

void modKorvi::RemoveDeadLockFiles(const QString& Folder)
{
    QStringList locks;
    for (const sys::FolderEntry& entry : sys::ListFolder(Folder, QStringLiteral(".*"), sys::Files))
        if (!entry.isSymLink && entry.size == 0 &&
            (modKorvi::IsAlbumLockFile(entry.name) || modKorvi::IsShelfLockFile(entry.name)))
            locks << entry.path;
    const QString own = ShelfLockFile(Folder);
    if (!own.isEmpty() && sys::IsRegularFile(own) && sys::FileSize(own) == 0)
        locks << own;
    // A lock without a holder is taken, and goes with the hold; one held
    // anywhere (in this program too) cannot be taken and stays.
    for (const QString& lock : locks)
        sys::FileLock::Take(lock);
}

void modKorvi::TidyAfterKilledRuns(const QString& Folder)
{
    ReplacedAlbum::BringBackLeftovers(Folder);
    RemoveDeadLockFiles(Folder);
}

QString modKorvi::ShelfHeldAt(const QString& Folder)
{
    return ShelfHeldAround(Folder);
}

bool AlbumDocument::TakeAlbumHold(const QString& FileName, std::shared_ptr<sys::FileLock>& Hold)
{
    const QString refused = TakeHold(FileName, albumHold_, Hold);
    if (refused.isEmpty())
        return true;
    View().ShowMessage(refused);
    return false;
}

bool AlbumDocument::AlbumNameHeldElsewhere(const QString& AlbumFile) const
{
    const QString lockFile = GetLockFile(AlbumFile);
    if (lockFile.isEmpty() || !sys::IsRegularFile(lockFile) || (albumHold_ && albumHold_->Path() == lockFile))
        return false;
    sys::FileLock::Result result;
    sys::FileLock::Take(lockFile, &result);
    return result == sys::FileLock::Result::HeldElsewhere;
}

bool modKorvi::IsAlbumLockFile(const QString& Name)
{
    return IsLockFileName(Name, QLatin1String(".klk"));
}

QString modKorvi::TakeAlbumHoldsAt(const QString& Path, std::vector<std::shared_ptr<sys::FileLock>>& Holds,
                                   const std::shared_ptr<sys::FileLock>& Own)
{
    Holds.clear();
    QStringList albums, shelfLocks;
    if (modKorvi::DirExists(Path)) {
        // The shelf itself first: nothing new comes into it from now on.
        if (const QString refused = TakeShelfHold(Path, Holds); !refused.isEmpty()) {
            Holds.clear();
            return refused;
        }
        // Every album file below, and every album open somewhere that has no
        // file yet: a lock file ".<album>.klk" stands beside it; and the
        // shelves below that another editor may work on.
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
            } else if (IsShelfLockFile(entry.name)) {
                shelfLocks << entry.path;
            }
            return true;
        });
    } else {
        albums << Path;
    }
    for (const QString& lockFile : shelfLocks) {
        if (ShelfLockHeldElsewhere(lockFile)) {
            Holds.clear();
            return ShelfHeldElsewhereMessage(ShelfOfLockFile(lockFile));
        }
    }
    // One hold for each lock file, however its album file is spelled.
    QSet<QString> locks;
    for (const QString& album : albums) {
        const QString lockFile = AlbumDocument::GetLockFile(album);
        if (locks.contains(lockFile))
            continue;
        locks.insert(lockFile);
        std::shared_ptr<sys::FileLock> hold;
        if (const QString refused = TakeHold(album, Own, hold); !refused.isEmpty()) {
            Holds.clear();
            return refused;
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

bool AlbumDocument::MakeWayForAlbum(const QString& AlbumFile, const QStringList& AlsoInTheWay,
                                    const QString& Question, std::shared_ptr<sys::FileLock>& Hold,
                                    modKorvi::ReplacedAlbum& Replaced)
{
    if (!TakeAlbumHold(AlbumFile, Hold))
        return false;
    // An album that a run killed on the way set aside here is the whole one.
    modKorvi::ReplacedAlbum::BringBackLeftovers(modKorvi::GetFolderPart(AlbumFile));
    QStringList there = AlbumFilesInTheWay(AlbumFile);
    for (const QString& path : AlsoInTheWay)
        if (modKorvi::FileExists(path) && !there.contains(path))
            there << path;
    if (there.isEmpty())
        return true;
    // "Nein" leaves the album there as it is.
    if (!View().AskYesNo(Question) || !Replaced.SetAside(there, View().FileOps())) {
        Hold.reset();
        return false;
    }
    return true;
}

bool AlbumDocument::MakeWayForExport(const ExportTarget& Target, bool WithViewer, bool CreateAutoPlay,
                                     std::shared_ptr<sys::FileLock>& Hold, modKorvi::ReplacedAlbum& Replaced)
{
    // The viewer goes under the album's name beside it, the AutoPlay start
    // files beside them: a file of the user's there, or the start of another
    // album on the medium, is no less in the way than an album.
    QStringList alsoInTheWay, folders, names, startNames;
    if (WithViewer)
        alsoInTheWay << modKorvi::CombinePath(Target.Folder, Target.Name);
    const QStringList startFiles{modKorvi::CombinePath(Target.Folder, QStringLiteral("autorun.inf")),
                                 modKorvi::CombinePath(Target.Folder, QStringLiteral("autorun"))};
    if (CreateAutoPlay)
        alsoInTheWay << startFiles;
    // A folder where a file of the album goes (not its photos folder) is no
    // album: it is asked about as the folder it is, with what it holds.
    bool albumThere = false;
    const QString photos = modKorvi::AlbumPhotosPathOf(Target.AlbumFile);
    for (const QString& path : AlbumFilesInTheWay(Target.AlbumFile)) {
        if (modKorvi::DirExists(path) && !sys::SamePath(path, photos))
            folders << path;
        else
            albumThere = true;
    }
    for (const QString& path : alsoInTheWay) {
        if (modKorvi::DirExists(path))
            folders << path;
        else if (modKorvi::FileExists(path))
            (startFiles.contains(path) ? startNames : names) << u'"' + modKorvi::GetFilePart(path) + u'"';
    }
    const QString needs = WithViewer ? QStringLiteral("das Viewer-Album") : QStringLiteral("das Album");
    const QString inFolder =
        QStringLiteral("Im Ordner") + kBreak + QStringLiteral("    ") + Target.Folder + kBreak;
    QString question;
    if (!folders.isEmpty()) {
        // A folder in the way is asked about as one, with what it holds:
        // "Ja" puts all of it into the trash.
        question = inFolder;
        for (const QString& folder : folders) {
            question += QStringLiteral("liegt bereits ein Ordner mit dem Namen \"") +
                        modKorvi::GetFilePart(folder) + QStringLiteral("\", den ") + needs +
                        QStringLiteral(" braucht. ");
            question += FolderContentText(folder) + kBreak;
        }
        if (albumThere)
            question += QStringLiteral("Dort existiert auch ein Album mit dem Namen \"") + Target.Name +
                        QStringLiteral("\".") + kBreak;
        names << startNames;
        if (!names.isEmpty())
            question += (names.size() == 1 ? QStringLiteral("Dort existiert auch eine Datei mit dem Namen ")
                                           : QStringLiteral("Dort existieren auch Dateien mit den Namen ")) +
                        NameList(names) + QStringLiteral(".") + kBreak;
        question += folders.size() == 1
                        ? QStringLiteral("Möchten Sie den Ordner mit allem, was darin liegt, ersetzen?")
                        : QStringLiteral("Möchten Sie die Ordner mit allem, was darin liegt, ersetzen?");
    } else if (albumThere && !startNames.isEmpty()) {
        const bool one = startNames.size() == 1;
        question =
            inFolder + QStringLiteral("existiert bereits ein Album mit dem Namen \"") + Target.Name +
            (one ? QStringLiteral("\". Dort liegt auch die Datei ")
                 : QStringLiteral("\". Dort liegen auch die Dateien ")) +
            NameList(startNames) +
            (one ? QStringLiteral(", mit der der Datenträger von selbst ein Album startet. Möchten Sie "
                                  "das Album und diese Datei ersetzen?")
                 : QStringLiteral(", mit denen der Datenträger von selbst ein Album startet. Möchten Sie "
                                  "das Album und diese Dateien ersetzen?"));
    } else if (albumThere || (names.isEmpty() && startNames.isEmpty())) {
        question = inFolder + QStringLiteral("existiert bereits ein Album mit dem Namen \"") + Target.Name +
                   QStringLiteral("\". Möchten Sie es ersetzen?");
    } else {
        names << startNames;
        question = inFolder +
                   (names.size() == 1 ? QStringLiteral("existiert bereits eine Datei mit dem Namen ") +
                                            names.front() + QStringLiteral(", den ")
                                      : QStringLiteral("existieren bereits Dateien mit den Namen ") +
                                            NameList(names) + QStringLiteral(", die ")) +
                   needs + QStringLiteral(" braucht. Möchten Sie sie ersetzen?");
    }
    return MakeWayForAlbum(Target.AlbumFile, alsoInTheWay, question, Hold, Replaced);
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

bool AlbumDocument::FileAppearedOnDisk(const QString& FileName) const
{
    const auto known = filesOnDisk_.constFind(modKorvi::ComparablePath(FileName));
    return known != filesOnDisk_.constEnd() && !known->exists && sys::StampOf(FileName).exists;
}

bool AlbumDocument::MayReplaceFileOnDisk(const QString& FileName, bool Resaving)
{
    const auto known = filesOnDisk_.constFind(modKorvi::ComparablePath(FileName));
    if (known == filesOnDisk_.constEnd())
        return true;
    const sys::FileStamp now = sys::StampOf(FileName);
    if (now == *known)
        return true;
    if (!now.exists) {
        // Where nothing was, nothing is replaced; a folder that went is told
        // by the save itself. A file that went from its folder since was
        // renamed, moved or deleted elsewhere, perhaps with its photos.
        if (!Resaving || !known->exists || !modKorvi::DirExists(modKorvi::GetFolderPart(FileName)))
            return true;
        const bool photosGone =
            std::any_of(photos_.begin() + std::min<size_t>(1, photos_.size()), photos_.end(),
                        [](const auto& photo) { return photo->InPhotoFld() && !photo->FileName().isEmpty(); }) &&
            !modKorvi::DirExists(GetAlbumPhotosPath(FileName));
        return View().AskYesNo(
            QStringLiteral("Die Albendatei") + kBreak + kIndent + FileName + kBreak +
            QStringLiteral("ist nicht mehr da: Sie wurde seit dem Öffnen außerhalb dieses Fensters umbenannt, "
                           "verschoben oder gelöscht.") +
            (photosGone ? kBreak + QStringLiteral("Auch der Photoordner des Albums ist nicht mehr da; im neu "
                                                  "gespeicherten Album würden alle Photos daraus fehlen.")
                        : QString()) +
            kBreak + kBreak + QStringLiteral("Möchten Sie das Album trotzdem unter diesem Namen neu speichern?"));
    }
    return View().AskYesNo(
        QStringLiteral("Das Album") + kBreak + kIndent + FileName + kBreak +
        QStringLiteral("wurde seit dem Öffnen außerhalb dieses Fensters geändert, zum Beispiel in einem "
                       "anderen Fenster von Tesmo Korvi.") +
        kBreak + kBreak + QStringLiteral("Möchten Sie diese Änderungen durch das Speichern überschreiben?"));
}
