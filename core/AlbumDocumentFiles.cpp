// The album document's files: the album file, read and written whole, and
// its side files (view settings, moved files; the thumbnail strip's name).
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/CPhoto.h"
#include "core/SideFileFormats.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "platform/sys/Convert.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <QLocale>
#include <algorithm>
#include <exception>

namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");
const QString kOutOfMemory = QStringLiteral("Nicht genügend Arbeitsspeicher.");

QString SideFile(const QString& fileName, const char* extension)
{
    return modKorvi::AlbumSideFileOf(fileName, QLatin1String(extension));
}

// What a store of edits that ended without the album being saved (a crash)
// left beside the items' files. A file that was being replaced comes back
// from its backup when its copy never took its place; a backup whose file is
// there is no longer needed. Then each kept original is put back, as the
// album still holds the edits; one older than the album file was saved with
// the store and goes.
void SettleKeptOriginals(const std::vector<std::shared_ptr<CPhoto>>& photos, const QString& photosFolder,
                         const sys::FileStamp& album)
{
    for (size_t i = 1; i < photos.size(); ++i) {
        if (!photos[i] || photos[i]->FileName().trimmed().isEmpty())
            continue;
        const QString file = modKorvi::ExpandPhotosPath(photos[i]->FileName(), photosFolder);
        const QString backup = modKorvi::ReplacedBackupOf(file);
        if (sys::StampOf(backup).exists) {
            if (sys::StampOf(file).exists)
                sys::DeleteOneFile(backup);
            else
                sys::RenameOneFile(backup, file, false);
        }
        const QString kept = modKorvi::KeptOriginalOf(file);
        const sys::FileStamp copy = sys::StampOf(kept);
        if (!copy.exists)
            continue;
        if (copy.modifiedNs > album.modifiedNs)
            sys::RenameOneFile(kept, file, true);
        else
            sys::DeleteOneFile(kept);
    }
}

} // namespace

// ------------------------------------------------------------ the album file

void AlbumDocument::ResetAlbum()
{
    LoadedShowMode = -1;
    ClearUndoHistory();
    Album_MovedFiles = CStringStack();
    Album_MovedFilesUnsettled = false;
    photos_.assign(1, std::make_shared<CPhoto>());
    Album_FileName.clear();
    SetAlbumHeaderValues(albumfile::AlbumHeader());
    ThumbnailCellCount = 0;
    Album_ItemsNotShown = 0;
    Album_ThumbNailsChanged = false;
}

bool AlbumDocument::ReadAlbumFile(const QString& FileName)
{
    Album_IsNew = false;
    AlbumVersion = QStringLiteral("1.0");
    LoadViewSettings(FileName);

    QStringList lines;
    QString failure;
    QString error;
    albumfile::AlbumReader reader;
    bool read = false, parsed = false;
    NoteFileOnDisk(FileName);
    const QString photosFolder = GetAlbumPhotosPath(FileName);
    {
        const std::shared_ptr<void> busy = View().ShowBusy();
        // The file is read and parsed aside, its items' kept originals
        // settled and a crash's temporary files tidied away: a long album or
        // a photos folder of many thousand files does not stop the window.
        View().RunAside([&] {
            try {
                read = sys::ReadTextLines(FileName, &lines, &error);
            } catch (const std::exception&) {
                error = kOutOfMemory;
            }
            if (read) {
                try {
                    reader.ReadLines(lines);
                    parsed = true;
                } catch (const std::exception&) {
                }
            }
            QStringList().swap(lines);
            if (parsed && reader.LooksLikeAlbum())
                SettleKeptOriginals(reader.Photos, photosFolder, sys::StampOf(FileName));
            if (read)
                RemoveLeftoverTemporaryFiles(FileName);
        });
    }
    if (!read) {
        const QString folder = modKorvi::GetFolderPart(FileName);
        if (!folder.isEmpty() && !modKorvi::DirExists(folder)) {
            failure = QStringLiteral("Der Ordner, in dem das gewählte Album gespeichert ist, wurde nicht "
                                     "gefunden: ") +
                      kBreak + kIndent + FileName;
        } else if (!modKorvi::FileExists(FileName)) {
            failure =
                QStringLiteral("Das gewählte Album wurde nicht gefunden: ") + kBreak + kIndent + FileName;
        } else {
            failure = QStringLiteral("Bei Öffnen des Albums") + kBreak + kIndent + FileName + kBreak +
                      QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + error;
        }
    } else if (!parsed) {
        failure = QStringLiteral("Bei Öffnen des Albums") + kBreak + kIndent + FileName + kBreak +
                  QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + kOutOfMemory;
    }
    // Another file under an album's name (a picture, a document, damaged
    // bytes) would open as an empty album and be saved over.
    if (failure.isEmpty() && !reader.LooksLikeAlbum()) {
        failure = QStringLiteral("Die Datei") + kBreak + kIndent + FileName + kBreak +
                  QStringLiteral("ist kein Album von Tesmo Korvi und kann daher nicht geöffnet werden.");
    }
    if (!failure.isEmpty()) {
        View().ShowMessage(failure);
        return false;
    }

    const albumfile::AlbumHeader& h = reader.Header;
    AlbumVersion = h.Version;
    SetAlbumHeaderValues(h);
    ThumbnailCellCount = reader.ThumbnailCellCount;
    photos_ = std::move(reader.Photos);
    LoadMovedFiles(FileName);
    Album_FileName = FileName;
    Album_Changed = false;
    Album_ItemsNotShown = reader.ItemsPassedOver();
    if (Album_ItemsNotShown > 0)
        View().ShowMessage(
            QStringLiteral("Das Album") + kBreak + kIndent + FileName + kBreak +
            (Album_ItemsNotShown == 1
                 ? QStringLiteral(
                       "enthält 1 Eintrag mehr, als Tesmo Korvi zeigen kann (höchstens %1). Er wird "
                       "nicht angezeigt. Damit er nicht verloren geht, kann das Album angesehen und "
                       "bearbeitet, aber nicht gespeichert werden.")
                       .arg(sys::GroupedNumber(albumfile::MaxItems))
                 : QStringLiteral(
                       "enthält %1 Einträge mehr, als Tesmo Korvi zeigen kann (höchstens %2). Sie "
                       "werden nicht angezeigt. Damit keiner verloren geht, kann das Album angesehen "
                       "und bearbeitet, aber nicht gespeichert werden.")
                       .arg(sys::GroupedNumber(Album_ItemsNotShown),
                            sys::GroupedNumber(albumfile::MaxItems))));
    return true;
}

bool AlbumDocument::SaveAlbum(const QString& FileName, bool ForViewer)
{
    if (Album_ItemsNotShown > 0) {
        View().ShowMessage(
            Album_ItemsNotShown == 1
                ? QStringLiteral(
                      "Das Album kann nicht gespeichert werden: Es enthält 1 Eintrag mehr, als Tesmo "
                      "Korvi zeigen kann (höchstens %1), und dieser ginge beim Speichern verloren.")
                      .arg(sys::GroupedNumber(albumfile::MaxItems))
                : QStringLiteral(
                      "Das Album kann nicht gespeichert werden: Es enthält %1 Einträge mehr, als Tesmo "
                      "Korvi zeigen kann (höchstens %2), und diese gingen beim Speichern verloren.")
                      .arg(sys::GroupedNumber(Album_ItemsNotShown), sys::GroupedNumber(albumfile::MaxItems)));
        return false;
    }
    // An album of a newer version may hold what this one cannot keep.
    if (FileName.isEmpty() && sys::Val(AlbumVersion) > 3.0) {
        const QString question =
            QStringLiteral(
                "Das Album wurde mit einer neueren Version von Tesmo Korvi erstellt. Beim Speichern gehen "
                "evtl. Daten verloren, die in dieser Version von Tesmo Korvi noch nicht unterstützt "
                "werden.") +
            kBreak + kBreak + QStringLiteral("Möchten Sie das Album wirklich speichern?");
        if (!View().AskYesNo(question))
            return false;
    }
    const QString target = FileName.isEmpty() ? Album_FileName : FileName;
    // Saved under its own name, the album keeps its list of moved files beside it.
    const bool ownFile = sys::SamePath(target, Album_FileName);
    // Another album that took the name of a new album before its first save
    // is never replaced: the album is offered a name of its own.
    if (ownFile && FileAppearedOnDisk(target))
        return View().SaveAlbumElsewhere(
            QStringLiteral("Das Album wurde noch nicht gespeichert, und inzwischen hat ein anderes Album "
                           "seinen Namen:") +
            kBreak + kIndent + target + kBreak +
            QStringLiteral("Dieses andere Album wird nicht ersetzt. Speichern Sie Ihr Album unter einem "
                           "anderen Namen."));
    if (ownFile && !MayReplaceFileOnDisk(target, FileName.isEmpty()))
        return false;

    const QString folder = modKorvi::GetFolderPart(target);
    if (!folder.isEmpty() && !modKorvi::DirExists(folder)) {
        View().ShowMessage(
            QStringLiteral("Der Ordner, in dem das Album gespeichert werden sollte, wurde nicht "
                           "gefunden: ") +
            kBreak + kIndent + target);
        return false;
    }

    const std::shared_ptr<void> busy = View().ShowBusy();
    const albumfile::AlbumHeader header = AlbumHeaderValues();

    albumfile::ViewerKeys viewer;
    if (ForViewer) {
        QStringList effects;
        const int32_t count = std::clamp<int32_t>(modAlsoInViewer::RandomEffectCount, 0,
                                                  int32_t(modAlsoInViewer::RandomEffectList.size()) - 1);
        for (int32_t i = 1; i <= count; ++i)
            effects.append(QString::number(modAlsoInViewer::RandomEffectList[size_t(i)]));
        viewer.RandomEffects = effects.join(u' ');
        viewer.PresentationMode = Album_ShowMode;
        viewer.PageViewShadow = modAlsoInViewer::CfgPageViewShadow;
    }

    // The file is replaced only once the new one is complete on disk.
    bool written = false;
    QString error;
    try {
        written = sys::WriteTextLines(
            target, albumfile::WriteAlbumLines(header, photos_, ForViewer ? &viewer : nullptr),
            QStringLiteral("\r\n"), &error);
    } catch (const std::exception&) {
        written = false;
        error = kOutOfMemory;
    }
    if (!written) {
        // A disk may fail after the new file took the old one's place: what
        // lies there now is this album's own file, or the one it was about to
        // replace, and the next save replaces it without asking again.
        if (ownFile)
            NoteFileOnDisk(target);
        View().ShowMessage(QStringLiteral("Beim Speichern des Albums") + kBreak + QStringLiteral("   nach ") +
                           target + kBreak + QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent +
                           error);
        return false;
    }

    NoteFileOnDisk(target);

    const QString strip = GetThumbStripFile(target);
    if (!Album_ThumbNailsChanged && ownFile)
        MarkStripCurrent(strip);
    if (Album_ThumbNailsChanged) {
        QString stripError;
        if (View().SaveThumbnailStrip(strip, &stripError)) {
            Album_ThumbNailsChanged = false;
        } else {
            View().ShowMessage(QStringLiteral("Beim Speichern der Vorschaubilder des Albums") + kBreak +
                               QStringLiteral("   nach ") + strip + kBreak +
                               QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + stripError);
        }
    }

    Album_IsNew = false;
    Album_FileName = target;
    Album_Changed = false;
    DropReferencedMovedFiles(target);
    if (ownFile)
        SaveMovedFiles(Album_FileName);
    return true;
}

// ------------------------------------------------------------ side files

QString AlbumDocument::GetThumbStripFile(const QString& FileName) const
{
    return SideFile(FileName, ".ktb");
}

QString AlbumDocument::GetViewSettingsFile(const QString& FileName) const
{
    return SideFile(FileName, ".kps");
}

QString AlbumDocument::GetMovedFilesFile(const QString& FileName) const
{
    return SideFile(FileName, ".kmv");
}

void AlbumDocument::LoadViewSettings(const QString& FileName)
{
    const QString file = GetViewSettingsFile(FileName);
    if (file.isEmpty() || !modKorvi::FileExists(file))
        return;
    QStringList lines;
    if (!sys::ReadTextLines(file, &lines))
        return;
    // Only the three modes there are; anything else leaves the mode.
    const int32_t mode = sidefiles::ReadViewSettings(lines, QLocale());
    if (mode != 0) {
        Album_ShowMode = mode;
        LoadedShowMode = mode;
    }
}

void AlbumDocument::SaveViewSettings(const QString& FileName)
{
    if (Album_ShowMode == LoadedShowMode)
        return;
    // Replaced whole or not at all; a failure changes nothing.
    sys::WriteTextLines(GetViewSettingsFile(FileName),
                        {QStringLiteral("PresentationMode=") + QString::number(Album_ShowMode)});
}

const QString AlbumDocument::MovedFilesOpenMark = QStringLiteral("<Open>");

void AlbumDocument::LoadMovedFiles(const QString& FileName)
{
    Album_MovedFiles = CStringStack();
    Album_MovedFilesUnsettled = false;
    const QString file = GetMovedFilesFile(FileName);
    QStringList lines;
    if (file.isEmpty() || !modKorvi::FileExists(file) || !sys::ReadTextLines(file, &lines))
        return;
    const QString folder = GetAlbumPhotosPath(FileName);
    bool dropped = false;
    for (const QString& line : lines) {
        if (line.trimmed() == MovedFilesOpenMark) {
            Album_MovedFilesUnsettled = true;
            continue;
        }
        QString name;
        const QString former = modAlsoInViewer::SplitAt(line, QStringLiteral("|"), name);
        if (former.isEmpty() || name.isEmpty())
            continue;
        // Recorded, but the move never came (the program ended before it).
        if (!folder.isEmpty() && !modKorvi::FileExists(modKorvi::CombinePath(folder, name)) &&
            modKorvi::FileExists(former)) {
            dropped = true;
            continue;
        }
        Album_MovedFiles.AddItem(line.trimmed(), true);
    }
    if (dropped)
        WriteMovedFiles(FileName, {}, Album_MovedFilesUnsettled);
}

QString modKorvi::KeptOriginalOf(const QString& file)
{
    return CombinePath(GetFolderPart(file),
                       QLatin1Char('.') + GetFilePart(file) + QStringLiteral(".original"));
}

QString modKorvi::ReplacedBackupOf(const QString& file)
{
    return CombinePath(GetFolderPart(file), QLatin1Char('.') + GetFilePart(file) + QStringLiteral(".backup"));
}

bool modKorvi::AlbumLeftBeforeFirstSave(const QString& FileName)
{
    const QString photos = modKorvi::AlbumPhotosPathOf(FileName);
    const QString moved = SideFile(FileName, ".kmv");
    QStringList lines;
    if (photos.isEmpty() || modKorvi::FileExists(FileName) || !modKorvi::DirExists(photos) ||
        !sys::ReadTextLines(moved, &lines))
        return false;
    for (const QString& taken : modKorvi::TakenAlbumFiles(FileName))
        if (taken != photos && taken != moved)
            return false;
    if (!std::any_of(lines.begin(), lines.end(),
                     [](const QString& line) { return line.trimmed() == AlbumDocument::MovedFilesOpenMark; }))
        return false;
    // An editor that holds it still has it open.
    const QString lock = AlbumDocument::GetLockFile(FileName);
    sys::FileLock::Result held = sys::FileLock::Result::Held;
    if (sys::IsRegularFile(lock))
        sys::FileLock::Take(lock, &held);
    return held != sys::FileLock::Result::HeldElsewhere;
}

QStringList AlbumDocument::StrandedMovedFiles() const
{
    QStringList stranded;
    const QString folder = GetAlbumPhotosPath(Album_FileName);
    if (!Album_MovedFilesUnsettled || Album_MovedFiles.Count() == 0 || folder.isEmpty())
        return stranded;
    const QStringList used = ItemPathsIn(folder);
    for (int32_t k = 1; k <= Album_MovedFiles.Count(); ++k) {
        QString name;
        modAlsoInViewer::SplitAt(Album_MovedFiles.Item(k), QStringLiteral("|"), name);
        const QString path = modKorvi::CombinePath(folder, name);
        if (!name.isEmpty() && modKorvi::FileExists(path) && !used.contains(modKorvi::ComparablePath(path)))
            stranded << Album_MovedFiles.Item(k);
    }
    return stranded;
}

QStringList AlbumDocument::StrandedCopiedFiles() const
{
    QStringList copied;
    const QString folder = GetAlbumPhotosPath(Album_FileName);
    if (!Album_IsNew || !Album_MovedFilesUnsettled || folder.isEmpty())
        return copied;
    QStringList known = ItemPathsIn(folder);
    for (int32_t k = 1; k <= Album_MovedFiles.Count(); ++k) {
        QString name;
        modAlsoInViewer::SplitAt(Album_MovedFiles.Item(k), QStringLiteral("|"), name);
        known << modKorvi::ComparablePath(modKorvi::CombinePath(folder, name));
    }
    for (const QString& name : sys::ListFileNames(folder)) {
        // Hidden files (kept originals, lock files) and half-written copies
        // are not the user's photos.
        if (name.startsWith(QLatin1Char('.')) || sys::IsOwnTemporaryName(name) ||
            name.compare(QLatin1String("thumbs.db"), Qt::CaseInsensitive) == 0)
            continue;
        if (!known.contains(modKorvi::ComparablePath(modKorvi::CombinePath(folder, name))))
            copied << name;
    }
    return copied;
}

void AlbumDocument::RemoveLeftoverTemporaryFiles(const QString& FileName) const
{
    QStringList leftovers;
    const QString shelf = modKorvi::GetFolderPart(FileName);
    QStringList own; // the bare names of the album file and its side files
    const QString photos = GetAlbumPhotosPath(FileName);
    for (const QString& file : modKorvi::AlbumFilesOf(FileName))
        if (file != photos)
            own << modKorvi::GetFilePart(file);
    if (!shelf.isEmpty()) {
        for (const QString& name : sys::ListFileNames(shelf)) {
            const auto ofOwn = [&](const QString& file) { return sys::IsOwnTemporaryNameOf(name, file); };
            if (std::any_of(own.begin(), own.end(), ofOwn))
                leftovers << modKorvi::CombinePath(shelf, name);
        }
    }
    if (!photos.isEmpty()) {
        for (const QString& name : sys::ListFileNames(photos))
            if (sys::IsOwnTemporaryName(name))
                leftovers << modKorvi::CombinePath(photos, name);
    }
    // Half-written copies of files whose originals are whole elsewhere;
    // one that another editor is writing stays.
    for (const QString& path : leftovers)
        sys::RemoveLeftoverTemporary(path);
}

void AlbumDocument::MarkStripCurrent(const QString& Strip)
{
    // As new as the album file just written, so that only a strip a save did
    // not reach counts as stale.
    if (modKorvi::FileExists(Strip))
        sys::SetFileTimeOf(Strip, QDateTime::currentDateTime(), sys::FileTimeKind::LastWrite);
}

bool AlbumDocument::ThumbStripIsStale(const QString& FileName) const
{
    // Copies and file systems with coarse times may put the two a little
    // apart without a crash between them.
    constexpr qint64 slack = 2000;
    const QDateTime album = sys::FileLastWrite(FileName);
    const QDateTime strip = sys::FileLastWrite(GetThumbStripFile(FileName));
    return album.isValid() && strip.isValid() && strip.msecsTo(album) > slack;
}

bool AlbumDocument::SaveMovedFiles(const QString& FileName, const QStringList& Intended, QString* Error)
{
    return WriteMovedFiles(FileName, Intended, true, Error);
}

void AlbumDocument::SettleMovedFiles(const QString& FileName)
{
    WriteMovedFiles(FileName, {}, false);
}

bool AlbumDocument::WriteMovedFiles(const QString& FileName, const QStringList& Intended, bool Open,
                                    QString* Error)
{
    const QString file = GetMovedFilesFile(FileName);
    if (file.isEmpty())
        return Intended.isEmpty();
    // Only what still lies in the photos folder needs protection.
    const QString folder = GetAlbumPhotosPath(FileName);
    QStringList lines;
    for (int32_t k = 1; k <= Album_MovedFiles.Count(); ++k) {
        QString name;
        modAlsoInViewer::SplitAt(Album_MovedFiles.Item(k), QStringLiteral("|"), name);
        if (!name.isEmpty() && !folder.isEmpty() && modKorvi::FileExists(modKorvi::CombinePath(folder, name)))
            lines << Album_MovedFiles.Item(k);
    }
    lines << Intended;
    // A new album's photos folder is the album's before its first save too:
    // the mark alone keeps what a program that ends before then copied into
    // it known as the album's, to be offered when the album is opened again.
    const bool newAlbumsFolder = Open && Album_IsNew && !folder.isEmpty() && modKorvi::DirExists(folder);
    if (!lines.isEmpty() || newAlbumsFolder) {
        if (Open)
            lines.prepend(MovedFilesOpenMark);
        return sys::WriteTextLines(file, lines, QStringLiteral("\r\n"), Error);
    }
    if (modKorvi::FileExists(file))
        sys::DeleteFiles({file}, sys::FOF_NOCONFIRMATION | sys::FOF_SILENT | sys::FOF_NOERRORUI,
                         View().FileOps());
    return true;
}

QStringList AlbumDocument::ItemPathsIn(const QString& PhotosFolder) const
{
    QStringList used;
    for (size_t i = 1; i < photos_.size(); ++i) {
        const CPhoto& photo = *photos_[i];
        for (const QString& stored : {photo.FileName(), photo.SoundFile}) {
            if (!stored.isEmpty())
                used << modKorvi::ComparablePath(modKorvi::ExpandPhotosPath(stored, PhotosFolder));
        }
    }
    return used;
}

void AlbumDocument::DropReferencedMovedFiles(const QString& FileName)
{
    const QString folder = GetAlbumPhotosPath(FileName);
    if (Album_MovedFiles.Count() == 0 || folder.isEmpty())
        return;
    const QStringList used = ItemPathsIn(folder);
    for (int32_t k = Album_MovedFiles.Count(); k >= 1; --k) {
        QString name;
        modAlsoInViewer::SplitAt(Album_MovedFiles.Item(k), QStringLiteral("|"), name);
        if (used.contains(modKorvi::ComparablePath(modKorvi::CombinePath(folder, name))))
            Album_MovedFiles.Remove(k);
    }
    Album_MovedFiles.CloseStack();
}
