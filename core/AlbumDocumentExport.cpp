// The album document's file work when it is exported: a plain copy of its
// files, or a rebuilt copy with every file in the copy's own photos folder,
// and the files a viewer album takes along.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviFiles.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kBreak = QStringLiteral("\r\n");

constexpr int32_t kQuiet = sys::FOF_SILENT | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI;

// File work of the export (notes and copies, each flushed to a slow stick)
// runs where the file operations' ui runs it: aside while the windows answer.
void RunFileWork(sys::FileOpsUi* ui, const std::function<void()>& work)
{
    if (ui)
        ui->RunWork(work);
    else
        work();
}

// A plain file copy to an exact target path: an existing file there is
// replaced, nothing is asked and no failure is shown.
bool CopyPlain(const QString& source, const QString& target)
{
    if (!modKorvi::IsRegularFile(source))
        return false;
    return sys::FileOperation(sys::FO_COPY, {source}, {target}, sys::FOF_MULTIDESTFILES | kQuiet).Ok();
}

// Copies a file or folder of the program folder to its exact place in a
// viewer album, over what is there, with the progress shown when it takes
// long. Empty when it arrived whole; else why not, in the words of the
// error messages.
QString CopyIntoViewerAlbum(sys::FileOpsUi* ui, const QString& source, const QString& target)
{
    if (!modKorvi::IsRegularFile(source) && !modKorvi::DirExists(source))
        return sys::ErrorText(ENOENT) + kBreak + QStringLiteral("    ") + source;
    const sys::FileOpResult result = sys::FileOperation(
        sys::FO_COPY, {source}, {target},
        sys::FOF_MULTIDESTFILES | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI, ui);
    if (result.Ok())
        return QString();
    if (result.anyAborted)
        return QStringLiteral("Der Kopiervorgang wurde abgebrochen.");
    const QString reason = result.ReasonOf(source);
    return reason.isEmpty() ? sys::ErrorText(result.code) : reason;
}

// A name from a design file or the album header that may stand for a file of
// the program's Covers folder: no path, no way out of the folder.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The picture a cover design names (the design file's second line, trimmed).
QString CoverPictureName(const QString& designFile)
{
    QStringList lines;
    if (!sys::ReadTextLines(designFile, &lines) || lines.size() < 2)
        return QString();
    return lines[1].trimmed();
}

// A part of a viewer album: what it is for the messages, where it comes from
// and goes to.
struct ViewerPiece {
    QString what, source, target;
};

// The runtime files go into their folder sysfiles, where the viewer's run
// path and its start look for them; then the page-view skin, the cover
// design named CoverName and its picture, and the viewer under the album's
// name.
std::vector<ViewerPiece> ViewerPieces(const AlbumDocument::ExportTarget& Target, const QString& CoverName)
{
    const QString appPath = modKorvi::AppPath;
    std::vector<ViewerPiece> pieces{
        {QStringLiteral("Die Laufzeitdateien des Viewers konnten"), appPath + QStringLiteral("sysfiles"),
         modKorvi::CombinePath(Target.Folder, QStringLiteral("sysfiles"))},
        {QStringLiteral("Die Seitenansicht des Viewers konnte"), appPath + QStringLiteral("pageview.kxg"),
         modKorvi::CombinePath(Target.Folder, QStringLiteral("pageview.kxg"))},
    };
    const QString cover = CoverName.trimmed();
    const QString covers = appPath + QStringLiteral("Covers");
    if (IsPlainName(cover)) {
        const QString design = modKorvi::CombinePath(covers, cover + QStringLiteral(".kcv"));
        if (modKorvi::FileExists(design)) {
            pieces.push_back({QStringLiteral("Das Umschlagdesign konnte"), design,
                              modKorvi::CombinePath(Target.PhotosFolder, cover + QStringLiteral(".kcv"))});
            const QString picture = CoverPictureName(design);
            if (IsPlainName(picture) && !picture.startsWith(u'*') &&
                modKorvi::FileExists(modKorvi::CombinePath(covers, picture)))
                pieces.push_back({QStringLiteral("Das Bild des Umschlagdesigns konnte"),
                                  modKorvi::CombinePath(covers, picture),
                                  modKorvi::CombinePath(Target.PhotosFolder, picture)});
        }
    }
    pieces.push_back({QStringLiteral("Die ausführbare Viewerdatei \"") + modKorvi::ViewerFileName +
                          QStringLiteral("\" konnte"),
                      appPath + modKorvi::ViewerFileName, modKorvi::CombinePath(Target.Folder, Target.Name)});
    return pieces;
}

// What a copy that leaves the hidden items out leaves of item i: the
// picture or video from the second item on, the sound of any.
bool LeftOutOfCopy(const CPhoto& photo, int32_t i, bool DontCopyHidden, bool Sound)
{
    return DontCopyHidden && photo.HideInShow && (Sound || i >= 2);
}

} // namespace

bool AlbumDocument::ExportTarget::Note(const QString& Path) const
{
    return !Written || Written->Note(Path);
}

bool AlbumDocument::ExportTarget::NoteCopy(const QString& Source, const QString& Target) const
{
    return !Written || Written->NoteCopy(Source, Target);
}

bool AlbumDocument::ExportTarget::NoteAlbumFiles() const
{
    for (const QString& path : modKorvi::AlbumFilesOf(AlbumFile))
        if (!Note(path))
            return false;
    return true;
}

QString AlbumDocument::ExportTarget::NoteFailure() const
{
    if (!Written || Written->NoteError() == 0)
        return QString();
    return QStringLiteral("Das Album konnte nicht in den Ordner") + kBreak + QStringLiteral("    ") + Folder +
           kBreak +
           QStringLiteral("exportiert werden: Dort lässt sich nicht vermerken, was der Export schreibt.") +
           kBreak + QStringLiteral("    ") + sys::ErrorText(Written->NoteError()) + kBreak + kBreak +
           QStringLiteral("Was davon schon dort lag, ist wieder entfernt.");
}

AlbumDocument::ExportTarget AlbumDocument::ExportTargetOf(const QString& Path, const QString& FileName,
                                                          std::shared_ptr<modKorvi::CreatedPaths> Written)
{
    ExportTarget target;
    target.Written = std::move(Written);
    target.Folder = modKorvi::WithoutTrailingSeparator(Path);
    target.Name = FileName;
    target.AlbumFile = modKorvi::CombinePath(target.Folder, FileName + QStringLiteral(".kvb"));
    target.PhotosFolder = modKorvi::CombinePath(target.Folder, FileName + QStringLiteral("_Photos"));
    return target;
}

bool AlbumDocument::ExportTargetIsOwn(const ExportTarget& Target)
{
    const QString ownPhotos = GetAlbumPhotosPath(Album_FileName);
    if (!modKorvi::SameFile(Target.AlbumFile, Album_FileName) &&
        !(!ownPhotos.isEmpty() && modKorvi::DirExists(ownPhotos) &&
          modKorvi::SameFile(Target.PhotosFolder, ownPhotos)))
        return false;
    View().ShowMessage(
        QStringLiteral("Das Album kann nicht in seine eigene Albendatei exportiert werden. Bitte "
                       "wählen Sie einen anderen Ordner oder einen anderen Namen."));
    return true;
}

bool AlbumDocument::ExportAsItIs(const ExportTarget& Target, bool FromMemory, bool WithStrip)
{
    const QString photosSource = GetAlbumPhotosPath(Album_FileName);
    const bool hasPhotosFolder = !photosSource.isEmpty() && modKorvi::DirExists(photosSource);
    sys::FileOpsUi* ui = View().FileOps();
    // A save that writes a changed strip of its own makes the copy needless.
    const bool stripWritten = FromMemory && Album_ThumbNailsChanged;
    const QString strip = GetThumbStripFile(Album_FileName);
    bool noted = false;
    RunFileWork(ui, [&] { noted = Target.NoteAlbumFiles(); });
    if (!noted)
        return false;
    const auto copyPhotos = [&] {
        if (!hasPhotosFolder)
            return true;
        bool photosNoted = false;
        RunFileWork(ui, [&] { photosNoted = Target.NoteCopy(photosSource, Target.PhotosFolder); });
        return photosNoted && modKorvi::CopyFolderAs(ui, photosSource, Target.PhotosFolder);
    };
    bool copied = false;
    if (FromMemory) {
        copied = copyPhotos() && SaveAlbum(Target.AlbumFile, false);
    } else {
        copied =
            modKorvi::CopyFiles(ui, Album_FileName, Target.AlbumFile, false, false, false) && copyPhotos();
    }
    if (copied && WithStrip && !stripWritten)
        CopyStripTo(strip, Target);
    return copied;
}

void AlbumDocument::CopyStripTo(const QString& Source, const ExportTarget& Target) const
{
    // The copy belongs to the album file written just before it.
    const QString strip = GetThumbStripFile(Target.AlbumFile);
    bool copied = false;
    RunFileWork(View().FileOps(), [&] { copied = Target.Note(strip) && CopyPlain(Source, strip); });
    if (copied)
        MarkStripCurrent(strip);
}

void AlbumDocument::FixLocalDefaults()
{
    Album_DefPath.clear();
    Album_Changed = true;
    if (Album_Header_StretchSmall == -1)
        Album_Header_StretchSmall = modAlsoInViewer::CfgStretchSmallPhotos ? 1 : 0;
    if (Album_Header_BgColor == -1)
        Album_Header_BgColor = modAlsoInViewer::CfgBlackBackground ? 0 : 0xFFFFFF;
    if (Album_Header_Animation == -1)
        Album_Header_Animation = modAlsoInViewer::CfgDefaultEffect;
    if (Album_Header_TitleFmt == -1)
        Album_Header_TitleFmt = modAlsoInViewer::CfgDefaultTitleFormat;
}

bool AlbumDocument::CopyItemFiles(const ExportTarget& Target, const ItemCopy& How)
{
    const int32_t count = PhotosUpperBound();
    if (count < 1)
        return true;

    Album_DefPath = modAlsoInViewer::AlbumPhotosPathToken;
    sys::FileOpsUi* ui = View().FileOps();
    bool noted = false;
    RunFileWork(ui, [&] {
        noted = Target.Note(Target.PhotosFolder);
        if (noted)
            modKorvi::MakeFolderPath(Target.PhotosFolder);
    });
    if (!noted)
        return false;
    bool stop = false;
    // Once the target ran out of room and the user chose to go on, the
    // files that find no room either are not asked about again.
    bool goOnWhenFull = false;
    for (int32_t i = 1; i <= count && !stop; ++i) {
        // "Abbrechen" of the progress stops the export.
        if (ui && ui->Stopped()) {
            stop = true;
            break;
        }
        CPhoto& photo = *photos_[size_t(i)];
        if (How.NewThumbnails)
            photo.ThumbNailIndex = 0;
        if (!photo.FileName().isEmpty()) {
            if (LeftOutOfCopy(photo, i, How.DontCopyHidden, false)) {
                photo.SetFileName(QString());
                photo.ThumbNailIndex = 0;
            } else if (How.WriteEdited && photo.ItemType == 0) {
                stop = !How.WriteEdited(photo, Target.PhotosFolder);
            } else {
                QString newStored;
                const bool goOn = CopyItemFile(Target, photo.FileName(), newStored, goOnWhenFull);
                photo.SetFileName(newStored);
                stop = !goOn;
            }
        }
        if (!stop && !photo.SoundFile.isEmpty()) {
            if (LeftOutOfCopy(photo, i, How.DontCopyHidden, true)) {
                photo.SoundFile.clear();
            } else {
                QString newStored;
                const bool goOn = CopyItemFile(Target, photo.SoundFile, newStored, goOnWhenFull);
                photo.SoundFile = newStored;
                stop = !goOn;
            }
        }
        if (How.Progress)
            How.Progress(i);
    }
    return !stop;
}

bool AlbumDocument::CopyItemFile(const ExportTarget& Target, const QString& Stored, QString& NewStored,
                                 bool& GoOnWhenFull)
{
    const QString& PhotosFolder = Target.PhotosFolder;
    const QString source = CompletePath(Stored);
    const QString newName = modKorvi::GetUniqueFileName(PhotosFolder, modKorvi::GetFilePart(source), true);
    const QString target = modKorvi::CombinePath(PhotosFolder, newName);
    NewStored = modAlsoInViewer::AlbumPhotosPathToken + u'/' + newName;
    sys::FileOpsUi* ui = View().FileOps();
    // Only a file is copied: a folder or a device named here fails (a missing
    // file is the file operation's to report).
    const bool aFile = modKorvi::IsRegularFile(source) || !modKorvi::FileExists(source);
    bool noted = false;
    sys::FileOpResult copied;
    RunFileWork(ui, [&] {
        noted = Target.Note(target);
        // Once the user chose to go on after a full target, the system's
        // error for each file that finds no room either is not shown again.
        if (noted && aFile)
            copied = sys::CopyFiles({source}, target, GoOnWhenFull ? sys::FOF_NOERRORUI : 0, ui);
    });
    // Where the copy cannot be noted it is not made, and the export stops.
    if (!noted)
        return false;
    if (aFile && copied.Ok() && !copied.anyAborted)
        return true;
    if (ui && ui->Stopped())
        return false;
    const bool full = aFile && (copied.code == ENOSPC || copied.code == EDQUOT);
    if (full && GoOnWhenFull)
        return true;
    // The user is told the file as it lies on the disk, not as the copy's album file will name it.
    const bool goOn = View().AskYesNo(
        QStringLiteral("Die Datei") + kBreak + QStringLiteral("    ") + source + kBreak +
        QStringLiteral("konnte nicht kopiert werden. Möchten Sie mit den anderen Dateien fortfahren?"));
    if (full && goOn)
        GoOnWhenFull = true;
    return goOn;
}

void AlbumDocument::MakeCopyTheOpenAlbum(const QString& SourceFile, const ExportTarget& Target)
{
    SettleMovedFiles(SourceFile);
    Album_MovedFiles = CStringStack();
    Album_FileName = Target.AlbumFile;
    Album_Changed = false;
    // The editor holds the copy already: its hold was taken before it was written.
    NoteFileOnDisk(Target.AlbumFile);
}

// autorun.inf for Windows desktops, and the executable autorun at the root
// that Linux desktops offer to run (they ask the user first), which starts
// the viewer from the medium's folder.
bool AlbumDocument::WriteAutoPlay(const ExportTarget& Target)
{
    const QString inf = modKorvi::CombinePath(Target.Folder, QStringLiteral("autorun.inf"));
    const QString autorun = modKorvi::CombinePath(Target.Folder, QStringLiteral("autorun"));
    if (!Target.Note(inf) || !Target.Note(autorun))
        return false;
    if (!sys::WriteTextLines(inf, {QStringLiteral("[AUTORUN]"), QStringLiteral("OPEN=") + Target.Name,
                                   QStringLiteral("ICON=") + Target.Name + QStringLiteral(",0")}))
        return false;
    QString quoted = Target.Name;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return sys::WriteTextLines(autorun,
                               {QStringLiteral("#!/bin/sh"), QStringLiteral("# Plays the album on this medium."),
                                QStringLiteral("cd \"$(dirname \"$0\")\" && exec './") + quoted + u'\''},
                               QStringLiteral("\n")) &&
           sys::MakeExecutable(autorun);
}

QString AlbumDocument::AddViewerFiles(const ExportTarget& Target) const
{
    sys::FileOpsUi* ui = View().FileOps();
    for (const ViewerPiece& piece : ViewerPieces(Target, Album_CoverName)) {
        bool noted = false;
        RunFileWork(ui, [&] { noted = Target.NoteCopy(piece.source, piece.target); });
        const QString reason = noted ? CopyIntoViewerAlbum(ui, piece.source, piece.target)
                                     : sys::ErrorText(Target.Written->NoteError());
        if (!reason.isEmpty())
            return piece.what + QStringLiteral(" nicht an den Zielort kopiert werden.") + kBreak +
                   QStringLiteral("    ") + reason;
    }
    return QString();
}

QStringList AlbumDocument::ExportSources(bool CopyAll, bool DontCopyHidden, bool WithViewer) const
{
    QStringList sources;
    if (!CopyAll) {
        sources << Album_FileName << GetAlbumPhotosPath(Album_FileName);
    } else {
        for (int32_t i = 1; i <= PhotosUpperBound(); ++i) {
            const CPhoto& photo = *photos_[size_t(i)];
            if (!photo.FileName().isEmpty() && !LeftOutOfCopy(photo, i, DontCopyHidden, false))
                sources << CompletePath(photo.FileName());
            if (!photo.SoundFile.isEmpty() && !LeftOutOfCopy(photo, i, DontCopyHidden, true))
                sources << CompletePath(photo.SoundFile);
        }
    }
    if (WithViewer) {
        for (const ViewerPiece& piece : ViewerPieces(ExportTargetOf(QString(), QString()), Album_CoverName))
            sources << piece.source;
    }
    sources.removeAll(QString());
    return sources;
}
