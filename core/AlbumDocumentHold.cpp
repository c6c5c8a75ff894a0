// One editor per album file: the hold of the album open for editing, and the
// question before a save replaces an album file changed elsewhere.
#include "core/AlbumDocument.h"
#include "core/modKorviPaths.h"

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

bool AlbumDocument::TakeAlbumHold(const QString& FileName, std::shared_ptr<sys::FileLock>& Hold)
{
    Hold.reset();
    const QString lockFile = GetLockFile(FileName);
    if (lockFile.isEmpty())
        return true;
    // The hold already there stays.
    if (albumHold_ && albumHold_->Path() == lockFile) {
        Hold = albumHold_;
        return true;
    }
    sys::FileLock::Result result;
    Hold = sys::FileLock::Take(lockFile, &result);
    if (result != sys::FileLock::Result::HeldElsewhere)
        return true;
    View().ShowMessage(QStringLiteral("Das Album") + kBreak + kIndent + FileName + kBreak +
                       QStringLiteral("ist bereits in einem anderen Fenster von Tesmo Korvi geöffnet.") +
                       kBreak +
                       QStringLiteral("Ein Album kann nur in einem Fenster bearbeitet werden. Schließen Sie "
                                      "es dort zuerst."));
    return false;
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
