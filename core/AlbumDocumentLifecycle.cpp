// The album document's file work when it is saved under a new name and when
// it is closed: the files moved into its photos folder, the files nothing
// refers to any more, and the photos folder of a new album that is discarded.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviFiles.h"
#include "core/modKorviPaths.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "platform/sys/TextOrder.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

bool IsThumbsDb(const QString& name)
{
    return name.compare(QLatin1String("thumbs.db"), Qt::CaseInsensitive) == 0;
}

// The photos folder of an album saved under a new name, copied whole or not
// at all: a copy that stops (a full volume, an unreadable photo, the user's
// "Abbrechen") takes back what it wrote, and so does TakeBack: the files it
// made, and the folders it made once they are empty. What lay in a folder
// that was there already, or was put there meanwhile, stays.
class PhotosCopy {
public:
    explicit PhotosCopy(const QString& To) : to_(To), existed_(modKorvi::DirExists(To)) {}

    // Copies From (into To, when it is there already). Empty when everything
    // arrived; else why not, in the words of the error messages.
    QString Copy(sys::FileOpsUi* ui, const QString& From)
    {
        written_.NoteCopy(From, to_);
        // The errors are told once, after the copy, not one box per photo.
        const sys::FileOpResult result =
            sys::CopyFiles({existed_ ? modKorvi::CombinePath(From, QStringLiteral("*")) : From}, to_,
                           sys::FOF_NOERRORUI, ui);
        if (result.Ok() && !result.anyAborted)
            return QString();
        TakeBack();
        if (result.code == sys::FILEOP_CANCELLED)
            return QStringLiteral("Der Kopiervorgang wurde abgebrochen.");
        const QString reason =
            result.errors.isEmpty() ? QString() : result.ReasonOf(result.errors.constBegin().key());
        return reason.isEmpty() ? sys::ErrorText(result.code) : reason;
    }

    void TakeBack() { written_.RemoveAll(); }

private:
    QString to_;
    bool existed_;
    modKorvi::CreatedPaths written_;
};

} // namespace

// ------------------------------------------------------------ save as

bool AlbumDocument::SaveAlbumAs(const QString& NewFile, bool CopyPhotos)
{
    std::shared_ptr<sys::FileLock> hold;
    if (!TakeHoldOfNewFile(NewFile, hold))
        return false;
    const QString oldFile = Album_FileName;
    const QString oldPhotos = GetAlbumPhotosPath(oldFile);

    // The photos first, the album file last: an album whose photos did not
    // all arrive is never saved, and the album stays the old one.
    const QString newPhotos = GetAlbumPhotosPath(NewFile);
    const bool copying = CopyPhotos && !oldPhotos.isEmpty() && !newPhotos.isEmpty() &&
                         modKorvi::DirExists(oldPhotos);
    PhotosCopy copy(newPhotos);
    if (copying) {
        QString failure;
        {
            const std::shared_ptr<void> busy = View().ShowBusy();
            failure = copy.Copy(View().FileOps(), oldPhotos);
        }
        if (!failure.isEmpty()) {
            View().ShowMessage(QStringLiteral("Der Photoordner des Albums konnte nicht kopiert werden:") +
                               QStringLiteral("\r\n    ") + failure +
                               QStringLiteral("\r\n\r\nDas Album wurde nicht unter dem neuen Namen "
                                              "gespeichert; es bleibt unter seinem bisherigen Namen offen."));
            return false;
        }
    }

    // Left behind, the photos stay where they are: the items point there.
    std::vector<std::pair<QString, QString>> oldPaths;
    if (!CopyPhotos && photos_.size() > 1 && !oldPhotos.isEmpty()) {
        oldPaths.reserve(photos_.size());
        for (size_t i = 1; i < photos_.size(); ++i) {
            CPhoto& photo = *photos_[i];
            oldPaths.emplace_back(photo.FileName(), photo.SoundFile);
            photo.SetFileName(modKorvi::ExpandPhotosPath(photo.FileName(), oldPhotos));
            photo.SoundFile = modKorvi::ExpandPhotosPath(photo.SoundFile, oldPhotos);
        }
    }

    const bool thumbnailsChanged = Album_ThumbNailsChanged;
    Album_ThumbNailsChanged = true;
    if (!SaveAlbum(NewFile, false)) {
        // The save told the user; the album stays as it was, in its old file.
        Album_ThumbNailsChanged = thumbnailsChanged;
        for (size_t i = 0; i < oldPaths.size(); ++i) {
            photos_[i + 1]->SetFileName(oldPaths[i].first);
            photos_[i + 1]->SoundFile = oldPaths[i].second;
        }
        if (copying)
            copy.TakeBack();
        return false;
    }
    MoveHoldTo(std::move(hold));
    // The files moved into the old photos folder stay protected there.
    SettleMovedFiles(oldFile);

    ClearUndoHistory();
    View().ChangeUndoState();
    View().ChangeRedoState();
    return true;
}

// ------------------------------------------------------------ close

int32_t AlbumDocument::MoveBackMovedFiles()
{
    const int32_t count = Album_MovedFiles.Count();
    if (count <= 0)
        return 0;
    const QString question =
        QStringLiteral("Sie haben ") + QString::number(count) +
        QStringLiteral(
            " Datei(en) von ihrem Originalspeicherort in den Photoordner des Albums verschieben lassen. "
            "Möchten Sie diese Dateien zurückverschieben?");
    // A new album's folder is about to go, so its files must go back.
    const AlbumView::Answer answer = View().AskYesNoCancel(question, Album_IsNew);
    if (answer == AlbumView::Answer::Cancel)
        return -1;
    if (answer == AlbumView::Answer::No)
        return 0;

    int32_t stoppedAt = 0;
    for (int32_t k = 1; k <= count; ++k) {
        if (!MoveBackEntry(Album_MovedFiles.Item(k))) {
            stoppedAt = k;
            break;
        }
    }
    if (stoppedAt == 0) {
        Album_MovedFiles.SetCount(0);
        SaveMovedFiles(Album_FileName);
        return 1;
    }
    if (stoppedAt > 1) {
        for (int32_t k = stoppedAt - 1; k >= 1; --k)
            Album_MovedFiles.Remove(k);
        for (size_t i = 1; i < photos_.size(); ++i)
            photos_[i]->ThumbNailIndex = 0;
        SaveMovedFiles(Album_FileName);
    }
    return -1;
}

bool AlbumDocument::MoveBackEntry(const QString& Entry) const
{
    const QString photosFolder = GetAlbumPhotosPath(Album_FileName);
    QString name;
    const QString former = modAlsoInViewer::SplitAt(Entry, QStringLiteral("|"), name);
    const QString source = modKorvi::CombinePath(photosFolder, name);
    if (former.isEmpty() || name.isEmpty() || photosFolder.isEmpty())
        return false;
    // A move ended between placing the copy and removing the file at its
    // former place leaves the same file at both: the copy goes.
    QByteArray there, here;
    if (modKorvi::IsRegularFile(former) && modKorvi::IsRegularFile(source) &&
        sys::FileSize(former) == sys::FileSize(source) && sys::ReadFileBytes(former, &there) &&
        sys::ReadFileBytes(source, &here) && there == here)
        return sys::DeleteOneFile(source);
    // A file at the former place is never replaced without the user's yes.
    return
           modKorvi::MoveFiles(View().FileOps(), source, former, false, false, false) &&
           modKorvi::FileExists(former) && !modKorvi::FileExists(source);
}

bool AlbumDocument::MoveBackEntries(const QStringList& Entries)
{
    bool all = true;
    for (const QString& entry : Entries) {
        if (!MoveBackEntry(entry)) {
            all = false;
            continue;
        }
        for (int32_t k = Album_MovedFiles.Count(); k >= 1; --k) {
            if (Album_MovedFiles.Item(k) == entry)
                Album_MovedFiles.Remove(k);
        }
    }
    Album_MovedFiles.CloseStack();
    SaveMovedFiles(Album_FileName);
    return all;
}

bool AlbumDocument::GetReferencedFiles(const QString& FileName, CStringStack& List)
{
    List = CStringStack();
    List.SizeStep = 10;
    QStringList lines;
    if (!sys::ReadTextLines(FileName, &lines))
        return false;

    bool inHeader = false;
    bool inPhotos = false;
    bool inPhoto = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const QString tag = line.toLower();
        if (inHeader) {
            if (tag == QLatin1String("</header>"))
                inHeader = false;
        } else if (inPhoto) {
            if (tag == QLatin1String("</photo>")) {
                inPhoto = false;
            } else {
                QString value;
                const QString key = modAlsoInViewer::SplitKeyValue(line, value).trimmed().toLower();
                if (key == QLatin1String("filename") || key == QLatin1String("soundfile"))
                    List.AddItem(value);
            }
        } else if (inPhotos) {
            if (tag == QLatin1String("</photos>"))
                inPhotos = false;
            else if (tag == QLatin1String("<photo>"))
                inPhoto = true;
        } else if (tag == QLatin1String("<header>")) {
            inHeader = true;
        } else if (tag == QLatin1String("<photos>")) {
            inPhotos = true;
        }
    }
    List.CloseStack();
    return true;
}

// ------------------------------------------------------------ the photos folder's orphans

QStringList AlbumDocument::FindOrphanFiles(const CStringStack* List, int32_t& Total) const
{
    Total = 0;
    const QString folder = GetAlbumPhotosPath(Album_FileName);
    if (folder.isEmpty() || !modKorvi::DirExists(folder))
        return {};

    // The items are read aside while the window takes no input, so nothing
    // changes them meanwhile.
    // An album longer than the editor holds: only its file knows the items
    // not shown, so the file's references count, as for discarded changes.
    const bool fromFile = !List && Album_ItemsNotShown > 0;
    const QString albumFile = Album_FileName;
    std::vector<std::shared_ptr<CPhoto>> items;
    if (!List && !fromFile)
        items = photos_;
    const CStringStack moved = Album_MovedFiles;
    QStringList orphans;
    int32_t total = 0;
    std::exception_ptr failure;
    // Looked up aside: a photos folder of many thousand files does not stop
    // the window. Files moved here from elsewhere are the user's own and never
    // offered.
    {
        const std::shared_ptr<void> busy = View().ShowBusy();
        View().RunAside([&] {
            try {
                // The paths the album refers to, as stored: the saved file's, else the items'.
                // An album file that cannot be read leaves the folder unexamined.
                CStringStack referenced;
                if (fromFile && !GetReferencedFiles(albumFile, referenced))
                    return;
                const CStringStack* list = fromFile ? &referenced : List;
                QStringList stored;
                if (list) {
                    for (int32_t i = 1; i <= list->Count(); ++i)
                        stored << list->Item(i);
                } else {
                    stored.reserve(qsizetype(items.size()) * 2);
                    for (size_t i = 1; i < items.size(); ++i)
                        stored << items[i]->FileName() << items[i]->SoundFile;
                    items.clear();
                }
                QStringList used;
                used.reserve(stored.size());
                for (const QString& path : stored) {
                    if (path.isEmpty())
                        continue;
                    const QString full = modKorvi::WithoutTrailingSeparator(
                        modKorvi::ExpandPhotosPath(albumfile::PathFromFile(path), folder));
                    if (!full.isEmpty())
                        used.append(full);
                }
                orphans = ListOrphanFiles(folder, used, &moved, total);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    if (failure)
        std::rethrow_exception(failure);
    Total = total;
    return orphans;
}

QStringList AlbumDocument::ListOrphanFiles(const QString& PhotosFolder, const QStringList& UsedPaths,
                                           const CStringStack* MovedFiles, int32_t& Total)
{
    Total = 0;
    QStringList result;
    if (PhotosFolder.isEmpty() || !modKorvi::DirExists(PhotosFolder))
        return result;

    QSet<QString> used;
    used.reserve(UsedPaths.size());
    for (const QString& path : UsedPaths) {
        if (!path.isEmpty())
            used.insert(modKorvi::ComparablePath(path).toLower());
    }
    // Files moved in from the user's own folders are never offered: they may
    // be the only copy.
    QSet<QString> moved;
    if (MovedFiles) {
        for (int32_t i = 1; i <= MovedFiles->Count(); ++i) {
            QString name;
            modAlsoInViewer::SplitAt(MovedFiles->Item(i), QStringLiteral("|"), name);
            if (!name.isEmpty())
                moved.insert(name.toLower());
        }
    }

    const QString folder = sys::NativePath(PhotosFolder);
    for (const QString& name : sys::ListFileNames(folder)) {
        if (name.startsWith(u'.') || IsThumbsDb(name))
            continue;
        ++Total;
        // Compared without regard to case: a file that an item may name in
        // other letters is never offered for removal.
        const QString path = modKorvi::CombinePath(folder, name);
        if (used.contains(modKorvi::ComparablePath(path).toLower()) || moved.contains(name.toLower()))
            continue;
        result.append(path);
    }
    // In the order a person reads the names: "Rest2" before "Rest10".
    std::sort(result.begin(), result.end(), sys::NameLess);
    return result;
}

bool AlbumDocument::RemoveOrphanFiles(const QString& PhotosFolder, const QStringList& Orphans,
                                      bool WholeFolder) const
{
    if (Orphans.isEmpty())
        return true;
    // Into the trash, so that a file removed by mistake can be brought back.
    const bool ok =
        sys::DeleteFiles(Orphans, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, View().FileOps()).Ok();
    if (ok && WholeFolder) {
        constexpr int32_t quiet = sys::FOF_NOCONFIRMATION | sys::FOF_SILENT | sys::FOF_NOERRORUI;
        for (const sys::FolderEntry& entry :
             sys::ListFolder(PhotosFolder, QStringLiteral("thumbs.db"), sys::Files))
            sys::DeleteFiles({entry.path}, quiet | sys::FOF_ALLOWUNDO, View().FileOps());
        // The folder itself only when nothing is left in it.
        if (sys::IsFolderEmpty(PhotosFolder) && modKorvi::DirExists(PhotosFolder))
            sys::DeleteFiles({PhotosFolder}, quiet, View().FileOps());
    }
    return ok;
}

void AlbumDocument::DiscardNewAlbumPhotos()
{
    const QString folder = GetAlbumPhotosPath(Album_FileName);
    if (!folder.isEmpty() && modKorvi::DirExists(folder))
        modKorvi::DeleteFiles(View().FileOps(), folder, true, true, true, true);
    // With its folder gone, nothing is left to offer after a restart.
    SettleMovedFiles(Album_FileName);
}
