#include "library/modKorviLibraryFolder.h"

#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Drives.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"

#include <functional>
#include <memory>
#include <vector>

namespace modKorvi {

AlbumDocument* (*AlbumOpenHere)() = nullptr;

namespace {

// The path with links resolved as far as it exists.
QString RealPath(const QString& path)
{
    const QString canonical = sys::CanonicalPath(path);
    return canonical.isEmpty() ? sys::NativePath(path) : canonical;
}

bool IsUnfitForLibrary(const QString& path)
{
    const QString real = RealPath(path);
    if (real == QStringLiteral("/") || real == RealPath(sys::HomeFolder()))
        return true;
    return shell::IsDriveTop(real);
}

// Every file below `from` lies at the same place below `to` with the same size.
bool CopyIsComplete(const QString& from, const QString& to)
{
    const QString base = sys::NativePath(from);
    return sys::Walk(from, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& source) {
        const QString copy = CombinePath(to, source.path.mid(base.size() + (base.endsWith(u'/') ? 0 : 1)));
        // A link to a folder is copied as the link; its content is not compared.
        if (source.isDir && source.isSymLink)
            return sys::WalkOn::SkipFolder;
        // The lock files of the holds stay behind.
        if (!source.isDir && IsAlbumLockFile(source.name))
            return sys::WalkOn::Next;
        const bool complete = source.isDir
                                  ? sys::IsFolder(copy)
                                  : !sys::IsRegularFile(source.path) ||
                                        (sys::IsRegularFile(copy) && sys::FileSize(copy) == source.size);
        return complete ? sys::WalkOn::Next : sys::WalkOn::Stop;
    });
}

// True when a lock file lies anywhere below folder.
bool HoldsLockFile(const QString& folder)
{
    return !sys::WalkFolder(
        folder, [](const sys::FolderEntry& entry) { return entry.isDir || !IsAlbumLockFile(entry.name); });
}

// The library's content from `from` into `to`, with the shell's own
// questions, progress and errors: everything but the lock files of the
// albums' holds, which belong to their holders here. A folder that holds
// one is made and copied entry by entry.
sys::FileOpResult CopyLibraryContent(forms::HWND Owner, const QString& from, const QString& to)
{
    QStringList sources, targets;
    std::function<void(const QString&, const QString&)> plan = [&](const QString& folder,
                                                                   const QString& there) {
        for (const sys::FolderEntry& entry : sys::ListFolder(folder)) {
            const QString target = CombinePath(there, entry.name);
            if (!entry.isDir && IsAlbumLockFile(entry.name))
                continue;
            if (entry.isDir && !entry.isSymLink && HoldsLockFile(entry.path)) {
                MakeFolderPath(target);
                plan(entry.path, target);
                continue;
            }
            sources << entry.path;
            targets << target;
        }
    };
    plan(from, to);
    if (sources.isEmpty())
        return sys::FileOpResult();
    return shell::FileOperation(sys::FO_COPY, sources, targets, sys::FOF_MULTIDESTFILES, Owner);
}

} // namespace

bool HoldAlbumsAt(forms::HWND Owner, const QString& Path, std::vector<std::shared_ptr<sys::FileLock>>& Holds)
{
    // The album open here: its hold is the one already taken.
    std::shared_ptr<sys::FileLock> own;
    if (AlbumDocument* album = AlbumOpenHere ? AlbumOpenHere() : nullptr) {
        if (album->HoldsAlbumFile())
            album->TakeAlbumHold(album->Album_FileName, own);
    }
    std::vector<std::shared_ptr<sys::FileLock>> more;
    const QString refused = TakeAlbumHoldsAt(Path, more, own);
    if (!refused.isEmpty()) {
        forms::MsgBox(refused, forms::vbExclamation, QStringLiteral("Tesmo Korvi 3"), Owner);
        return false;
    }
    Holds.insert(Holds.end(), more.begin(), more.end());
    return true;
}

bool ShelfOpenToChange(forms::HWND Owner, const QString& Folder)
{
    const QString held = ShelfHeldAt(Folder);
    if (held.isEmpty())
        return true;
    forms::MsgBox(ShelfHeldElsewhereMessage(held), forms::vbExclamation, QStringLiteral("Tesmo Korvi 3"),
                  Owner);
    return false;
}

bool IsFolderEmpty(const QString& Folder)
{
    return sys::IsFolderEmpty(Folder);
}

bool ChangeLibraryPath(forms::HWND Owner, const QString& OldPath, const QString& NewPath, bool SharedLibrary,
                       bool Offered)
{
    const QString title = QStringLiteral("Tesmo Korvi");
    QString target = NewPath.trimmed();
    if (target.endsWith(u'/') || target.endsWith(u'\\')) {
        target.chop(1);
        target = target.trimmed();
    }
    if (target.isEmpty()) {
        forms::MsgBox(QStringLiteral("Der gewählte Bibliotheksordner ist ungültig."), forms::vbExclamation,
                      title, Owner);
        return false;
    }
    // The root folder, the home folder itself and the top of a mounted
    // drive cannot be the library (a drive's root on other systems).
    if (IsUnfitForLibrary(target) || (target.size() == 2 && target.endsWith(u':'))) {
        forms::MsgBox(
            QStringLiteral("Leider ist es nicht möglich, als Bibliotheksordner den Stammordner eines "
                           "Laufwerks zu verwenden. Bitte erstellen Sie einen Ordner auf diesem Laufwerk "
                           "und verwenden Sie diesen als Bibliotheksordner."),
            forms::vbExclamation, title, Owner);
        return false;
    }
    // Folder names count letter by letter: "Alben" and "alben" are two
    // folders, except on a file system that ignores case (a memory card),
    // where the other spelling is taken without copying the library onto itself.
    if (sys::SamePath(target, OldPath.trimmed()))
        return true;
    if (target.compare(OldPath.trimmed(), Qt::CaseInsensitive) == 0 && DirExists(target) &&
        sys::SameFile(target, OldPath.trimmed())) {
        CfgLibraryPath = target;
        return true;
    }
    // Copying the old library into a folder inside it, or into a folder that
    // holds it, and deleting the old content afterwards would lose albums.
    const QString old = OldPath.trimmed();
    if (!old.isEmpty() && (sys::IsInsideFolder(RealPath(target), RealPath(old), true) ||
                           sys::IsInsideFolder(RealPath(old), RealPath(target), true))) {
        forms::MsgBox(QStringLiteral("Der neue Bibliotheksordner darf weder im bisher verwendeten "
                                     "Bibliotheksordner liegen noch ihn enthalten. Bitte wählen Sie einen "
                                     "anderen Ordner."),
                      forms::vbExclamation, title, Owner);
        return false;
    }

    // An album open in another editor is neither copied away from it nor
    // deleted under it: every album of the old library is held, before
    // anything is made, until the old content went.
    const bool oldHasContent = !old.isEmpty() && DirExists(OldPath) && !IsFolderEmpty(OldPath);
    std::vector<std::shared_ptr<sys::FileLock>> holds;
    if (oldHasContent && !HoldAlbumsAt(Owner, OldPath, holds))
        return false;

    if (!DirExists(target)) {
        if (!Offered &&
            forms::MsgBox(QStringLiteral("Der angegebene Bibliotheksordner existiert nicht. Möchten Sie ihn "
                                         "erstellen?"),
                          forms::vbExclamation | forms::vbYesNo, title, Owner) != forms::vbYes)
            return false;
        // The shared library is open to every user of the computer.
        if (SharedLibrary)
            sys::CreateFolderForAllUsers(target);
        else
            MakeFolderPath(target);
        if (!DirExists(target)) {
            forms::MsgBox(
                QStringLiteral("Der gewählte Bibliotheksordner konnte leider nicht erstellt werden."),
                forms::vbExclamation, title, Owner);
            return false;
        }
    }
    if (!SharedLibrary && !IsFolderEmpty(target) &&
        forms::MsgBox(
            QStringLiteral("Im gewählten Bibliotheksordner sind bereits Dateien enthalten. Möchten Sie ihn "
                           "dennoch verwenden?"),
            forms::vbExclamation | forms::vbYesNo, title, Owner) == forms::vbNo)
        return false;

    if (oldHasContent) {
        const int32_t copy = forms::MsgBox(
            QStringLiteral(
                "Im bisher verwendeten Bibliotheksordner sind noch Dateien/Ordner enthalten. Möchten Sie "
                "diese in den gewählten Bibliotheksordner kopieren?"),
            forms::vbQuestion | forms::vbYesNoCancel, title, Owner);
        if (copy == forms::vbCancel)
            return false;
        if (copy == forms::vbYes) {
            const sys::FileOpResult copied = CopyLibraryContent(Owner, OldPath, target);
            if (!copied.Ok())
                return false;
            // The old content may go only when all of it arrived.
            if (copied.anyAborted || !CopyIsComplete(OldPath, target)) {
                forms::MsgBox(
                    QStringLiteral("Nicht alle Dateien des bisher verwendeten Bibliotheksordners wurden "
                                   "kopiert. Der bisherige Bibliotheksordner bleibt deshalb erhalten."),
                    forms::vbExclamation, title, Owner);
                CfgLibraryPath = target;
                return true;
            }
            // "Nein" is the default: Return keeps the old library.
            const int32_t remove = forms::MsgBox(
                QStringLiteral(
                    "Möchten Sie den bisher verwendeten Bibliotheksordner löschen? (Wenn andere Benutzer "
                    "des Computers den selben Ordner für ihre Alben verwenden, werden auch deren Alben "
                    "gelöscht!)"),
                forms::vbQuestion | forms::vbYesNoCancel | forms::vbDefaultButton2, title, Owner);
            if (remove == forms::vbCancel)
                return false;
            // The old content goes to the trash; the lock files of the albums
            // held there go with their holds, not into the trash.
            QStringList content;
            for (const sys::FolderEntry& entry : sys::ListFolder(OldPath))
                if (entry.isDir || !IsAlbumLockFile(entry.name))
                    content << entry.path;
            if (remove == forms::vbYes && !content.isEmpty() &&
                !shell::DeleteFiles(content, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, Owner).Ok())
                return false;
        }
    }
    CfgLibraryPath = target;
    return true;
}

} // namespace modKorvi
