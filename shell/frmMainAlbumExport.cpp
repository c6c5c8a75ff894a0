// The export of the open album into a folder: a plain copy of its files, or
// a rebuilt copy with every file in the copy's own photos folder, and the
// viewer album (the rebuilt copy with the viewer program, its runtime files,
// the page-view skin, the cover design and an AutoPlay file).
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"
#include "library/modKorviFiles.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Launch.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "shell/frmMain.h"

#include <exception>
#include <memory>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");
const QString kBreak = QStringLiteral("\r\n");

// The viewer program in the program folder.
const QString kViewerProgram = QStringLiteral("viewer");

// A plain file copy to an exact target path: an existing file there is
// replaced, nothing is asked and no failure is shown.
bool CopyPlain(const QString& source, const QString& target)
{
    if (!modKorvi::IsRegularFile(source))
        return false;
    return shell::FileOperation(sys::FO_COPY, {source}, {target},
                                sys::FOF_MULTIDESTFILES | sys::FOF_SILENT | sys::FOF_NOCONFIRMATION |
                                    sys::FOF_NOERRORUI)
        .Ok();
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

// What the rebuilt copy changes on the open album, to bring back an album
// with unsaved changes when the export stops.
struct AlbumSnapshot {
    std::vector<std::shared_ptr<CPhoto>> photos;
    QString fileName;
    albumfile::AlbumHeader header;
    bool isNew = false;
    bool changed = false;
    bool thumbnailsChanged = false;
    CStringStack movedFiles;
};

// One export of the open album, step by step.
class AlbumExport {
public:
    AlbumExport(frmMain& form, const QString& path, const QString& fileName, bool copyAll,
                bool dontCopyHidden, bool withViewer, bool createAutoPlay, bool overtakeSettings)
        : f(form), name(fileName), copyAll(copyAll), dontCopyHidden(dontCopyHidden), withViewer(withViewer),
          createAutoPlay(createAutoPlay), overtakeSettings(overtakeSettings)
    {
        target = path;
        if (target.size() > 1 && (target.endsWith(u'/') || target.endsWith(u'\\')))
            target.chop(1);
        albumTarget = modKorvi::CombinePath(target, name + QStringLiteral(".kvb"));
        photosTarget = modKorvi::CombinePath(target, name + QStringLiteral("_Photos"));
        sourceFile = f.Album_FileName;
    }

    void Run();

private:
    bool TargetIsFree();
    bool AskPictureSettings();
    void KeepUnsavedChanges();
    bool CopyAsItIs();
    bool RebuildCopy();
    void FixLocalDefaults();
    bool CopyItemFiles();
    bool CopyItemFile(const QString& stored, QString& newStored);
    void BringBackAfterStop();
    void MakeCopyTheOpenAlbum();
    void WriteAutoPlay();
    void AddViewer();
    void CopyStrip(bool savedFromMemory);
    void BackToUser();
    void UnloadProgress();

    frmMain& f;
    const QString name;
    const bool copyAll, dontCopyHidden, withViewer, createAutoPlay, overtakeSettings;
    QString target, albumTarget, photosTarget, sourceFile;
    bool replace = false;
    QStringList replaced;
    // The settings of the pictures written with their edits.
    int32_t format = 0, settings = 0, quality = 0;
    bool unsaved = false;
    std::unique_ptr<AlbumSnapshot> snapshot;
    bool pictureLoadWasOn = false;
    QString stripSource;
    bool stripPending = false;
    bool progressShown = false;
    std::unique_ptr<forms::WaitCursor> wait;
};

void AlbumExport::Run()
{
    if (!TargetIsFree() || !AskPictureSettings())
        return;
    // The album replaced goes whole, so that nothing of it mixes with the copy.
    if (replace && !modKorvi::TrashReplacedAlbum(f.FileOps(), replaced))
        return;
    KeepUnsavedChanges();
    pictureLoadWasOn = f.tmrPictureLoad.Enabled();

    f.Album_IsNew = false;
    wait = std::make_unique<forms::WaitCursor>();
    f.SetEnabled(false);

    // The thumbnail strip follows once the album file is in place.
    stripSource = f.GetThumbStripFile(f.Album_FileName);
    stripPending = f.Album_ThumbNailsChanged;
    if (withViewer)
        f.tmrPictureLoad.SetEnabled(false);

    if (!(copyAll ? RebuildCopy() : CopyAsItIs()))
        return;
    MakeCopyTheOpenAlbum();
    if (createAutoPlay)
        WriteAutoPlay();
    if (withViewer)
        AddViewer();

    modKorvi::UndoList.Clear();
    modKorvi::RedoList.Clear();
    f.ChangeUndoState();
    f.ChangeRedoState();
}

// The open album's own files are never the copy's; an album of that name in
// the folder is replaced only when the user says so.
bool AlbumExport::TargetIsFree()
{
    const QString ownPhotos = f.GetAlbumPhotosPath(f.Album_FileName);
    if (modKorvi::SameFile(albumTarget, f.Album_FileName) ||
        (!ownPhotos.isEmpty() && modKorvi::DirExists(ownPhotos) &&
         modKorvi::SameFile(photosTarget, ownPhotos))) {
        forms::MsgBox(
            QStringLiteral("Das Album kann nicht in seine eigene Albendatei exportiert werden. Bitte "
                           "wählen Sie einen anderen Ordner oder einen anderen Namen."),
            forms::vbExclamation, kTitle, f.Widget());
        return false;
    }
    // Anything of an album of that name counts: a kept photos folder too.
    replaced = modKorvi::TakenAlbumFiles(albumTarget);
    replace = !replaced.isEmpty();
    return !replace ||
           forms::MsgBox(QStringLiteral("Im Ordner") + kBreak + QStringLiteral("    ") + target + kBreak +
                             QStringLiteral("existiert bereits ein Album mit dem Namen \"") + name +
                             QStringLiteral("\". Möchten Sie es ersetzen?"),
                         forms::vbYesNo | forms::vbExclamation, kTitle, f.Widget()) == forms::vbYes;
}

// The settings of the pictures written with their edits; false when the user cancels.
bool AlbumExport::AskPictureSettings()
{
    if (!overtakeSettings)
        return true;
    frmSavePicSet& set = forms::Instance<frmSavePicSet>();
    set.Export = true;
    set.ShowModal(&f);
    if (!set.Out_OK)
        return false;
    format = set.Out_Fmt;
    settings = set.Out_Settings;
    quality = set.Out_Quality;
    return true;
}

// Changes not saved yet are never lost: the copy is written from memory, and
// a stopped export brings them back.
void AlbumExport::KeepUnsavedChanges()
{
    unsaved = f.Album_Changed || f.Album_IsNew;
    if (!copyAll || !unsaved)
        return;
    snapshot = std::make_unique<AlbumSnapshot>();
    auto& photos = modAlsoInViewer::Photos;
    snapshot->photos.reserve(photos.size());
    snapshot->photos.push_back(photos.front());
    for (size_t i = 1; i < photos.size(); ++i)
        snapshot->photos.push_back(photos[i]->Duplicate());
    snapshot->fileName = f.Album_FileName;
    snapshot->header = f.AlbumHeaderValues();
    snapshot->isNew = f.Album_IsNew;
    snapshot->changed = f.Album_Changed;
    snapshot->thumbnailsChanged = f.Album_ThumbNailsChanged;
    snapshot->movedFiles = f.Album_MovedFiles;
}

// A save that writes a changed strip of its own makes the copy needless.
void AlbumExport::CopyStrip(bool savedFromMemory)
{
    if (!withViewer && !(savedFromMemory && stripPending))
        CopyPlain(stripSource, f.GetThumbStripFile(albumTarget));
}

void AlbumExport::BackToUser()
{
    f.SetEnabled(true);
    f.ZOrder(0);
    wait->Release();
}

void AlbumExport::UnloadProgress()
{
    if (progressShown)
        forms::Unload<frmSavePic>();
}

// The album's files as they are; with unsaved changes the album file is
// written from memory instead, after its photos folder.
bool AlbumExport::CopyAsItIs()
{
    const QString photosSource = f.GetAlbumPhotosPath(f.Album_FileName);
    const bool hasPhotosFolder = !photosSource.isEmpty() && modKorvi::DirExists(photosSource);
    bool copied = false;
    const bool fromMemory = unsaved || !modKorvi::FileExists(f.Album_FileName);
    if (fromMemory) {
        copied = (!hasPhotosFolder || modKorvi::CopyFolderAs(f.FileOps(), photosSource, photosTarget)) &&
                 f.SaveAlbum(albumTarget, false);
    } else {
        copied = modKorvi::CopyFiles(f.FileOps(), f.Album_FileName, albumTarget, replace, false, false) &&
                 (!hasPhotosFolder || modKorvi::CopyFolderAs(f.FileOps(), photosSource, photosTarget));
    }
    if (!copied) {
        BackToUser();
        return false;
    }
    CopyStrip(fromMemory);
    return true;
}

// A copy with every file in its own photos folder; false when it stopped
// and the album is as it was before.
bool AlbumExport::RebuildCopy()
{
    FixLocalDefaults();
    bool stop = !CopyItemFiles();
    // The copy's album file; a failed save stops the export like the user would.
    if (!stop && !f.SaveAlbum(albumTarget, withViewer))
        stop = true;
    if (stop) {
        BringBackAfterStop();
        return false;
    }
    CopyStrip(true);
    f.InitPhotosList(false);
    int32_t marked = f.Album_MarkedPhoto;
    f.MarkPhoto(marked, false, true);
    return true;
}

// The values that would defer to this computer's settings are written out.
void AlbumExport::FixLocalDefaults()
{
    f.Album_DefPath.clear();
    f.Album_Changed = true;
    if (f.Album_Header_StretchSmall == -1)
        f.Album_Header_StretchSmall = modAlsoInViewer::CfgStretchSmallPhotos ? 1 : 0;
    if (f.Album_Header_BgColor == -1)
        f.Album_Header_BgColor = modAlsoInViewer::CfgBlackBackground ? 0 : 0xFFFFFF;
    if (f.Album_Header_Animation == -1)
        f.Album_Header_Animation = modAlsoInViewer::CfgDefaultEffect;
    if (f.Album_Header_TitleFmt == -1)
        f.Album_Header_TitleFmt = modAlsoInViewer::CfgDefaultTitleFormat;
}

// Every file into the copy's photos folder under a free name, with the
// progress shown when pictures are written with their edits; false when
// the user chose to stop.
bool AlbumExport::CopyItemFiles()
{
    auto& photos = modAlsoInViewer::Photos;
    const int32_t count = int32_t(photos.size()) - 1;
    if (overtakeSettings) {
        frmSavePic& progress = forms::Instance<frmSavePic>();
        progress.ProgBar.SetVisible(true);
        progress.ProgBar.SetMin(0);
        progress.ProgBar.SetMax(std::max(count, 1));
        progress.ProgBar.SetValue(0);
        progress.Show(forms::vbModeless, &f);
        progressShown = true;
        forms::DoEvents();
    }
    if (count < 1)
        return true;

    f.Album_DefPath = modAlsoInViewer::AlbumPhotosPathToken;
    modKorvi::MakeFolderPath(photosTarget);
    bool stop = false;
    for (int32_t i = 1; i <= count && !stop; ++i) {
        CPhoto& photo = *photos[size_t(i)];
        if (withViewer)
            photo.ThumbNailIndex = 0;
        if (!photo.FileName().isEmpty()) {
            if (dontCopyHidden && photo.HideInShow && i >= 2) {
                photo.SetFileName(QString());
                photo.ThumbNailIndex = 0;
            } else if (overtakeSettings && photo.ItemType == 0) {
                QString folder = photosTarget;
                QString albumPhotos = photosTarget;
                if (modKorvi::SaveEditedPhoto(photo, folder, format, false, settings, true, quality, false,
                                              albumPhotos, false, false) == -1)
                    stop = true;
            } else {
                QString newStored;
                const bool goOn = CopyItemFile(photo.FileName(), newStored);
                photo.SetFileName(newStored);
                stop = !goOn;
            }
        }
        if (!stop && !photo.SoundFile.isEmpty()) {
            if (dontCopyHidden && photo.HideInShow) {
                photo.SoundFile.clear();
            } else {
                QString newStored;
                const bool goOn = CopyItemFile(photo.SoundFile, newStored);
                photo.SoundFile = newStored;
                stop = !goOn;
            }
        }
        if (progressShown) {
            frmSavePic& progress = forms::Instance<frmSavePic>();
            progress.ProgBar.SetValue(std::min(i, progress.ProgBar.Max()));
            progress.Refresh();
        }
    }
    return !stop;
}

// Copies a stored file under a free name; false when the user chose to stop.
bool AlbumExport::CopyItemFile(const QString& stored, QString& newStored)
{
    const QString source = f.CompletePath(stored);
    const QString newName = modKorvi::GetUniqueFileName(photosTarget, modKorvi::GetFilePart(source), true);
    newStored = modAlsoInViewer::AlbumPhotosPathToken + u'/' + newName;
    // Only a file is copied: a folder or a device named here fails (a missing
    // file is the shell's to report).
    if ((modKorvi::IsRegularFile(source) || !modKorvi::FileExists(source)) &&
        modKorvi::CopyFiles(f.FileOps(), source, modKorvi::CombinePath(photosTarget, newName), false, false,
                            false))
        return true;
    return forms::MsgBox(QStringLiteral("Die Datei") + kBreak + QStringLiteral("    ") + newStored + kBreak +
                             QStringLiteral("konnte nicht kopiert werden. Möchten Sie mit den anderen "
                                            "Dateien fortfahren?"),
                         forms::vbYesNo | forms::vbExclamation, kTitle, f.Widget()) == forms::vbYes;
}

// The album as it was before the export.
void AlbumExport::BringBackAfterStop()
{
    UnloadProgress();
    BackToUser();
    if (snapshot) {
        modAlsoInViewer::Photos = std::move(snapshot->photos);
        f.Album_FileName = snapshot->fileName;
        f.SetAlbumHeaderValues(snapshot->header);
        f.Album_IsNew = snapshot->isNew;
        f.Album_Changed = snapshot->changed;
        f.Album_ThumbNailsChanged = snapshot->thumbnailsChanged;
        f.Album_MovedFiles = snapshot->movedFiles;
        f.tmrPictureLoad.SetEnabled(pictureLoadWasOn);
        modKorvi::UndoList.Clear();
        modKorvi::RedoList.Clear();
        f.ChangeUndoState();
        f.ChangeRedoState();
        f.SetAlbumCaption();
        f.InitPhotosList(false);
        int32_t marked = f.Album_MarkedPhoto;
        f.MarkPhoto(marked, false, true);
    } else {
        f.Album_Changed = false;
        f.Album_ThumbNailsChanged = false;
        const QString file = f.Album_FileName;
        f.CloseAlbum(false, true);
        f.OpenAlbum(file, false);
    }
}

// From now on the open album is the copy. The files moved into the source
// album's photos folder stay protected there.
void AlbumExport::MakeCopyTheOpenAlbum()
{
    UnloadProgress();
    BackToUser();
    f.SaveMovedFiles(sourceFile);
    f.Album_MovedFiles = CStringStack();
    f.Album_FileName = albumTarget;
    f.Album_Changed = false;
    f.SetAlbumCaption();
}

// The AutoPlay files start the viewer's copy (the album's name, no
// extension) when the medium is inserted: autorun.inf for Windows desktops,
// and the executable autorun at the root that Linux desktops offer to run
// (they ask the user first), which starts the viewer from the medium's folder.
void AlbumExport::WriteAutoPlay()
{
    sys::WriteTextLines(modKorvi::CombinePath(target, QStringLiteral("autorun.inf")),
                        {QStringLiteral("[AUTORUN]"), QStringLiteral("OPEN=") + name,
                         QStringLiteral("ICON=") + name + QStringLiteral(",0")});
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    const QString autorun = modKorvi::CombinePath(target, QStringLiteral("autorun"));
    if (sys::WriteTextLines(autorun,
                            {QStringLiteral("#!/bin/sh"), QStringLiteral("# Plays the album on this medium."),
                             QStringLiteral("cd \"$(dirname \"$0\")\" && exec './") + quoted + u'\''},
                            QStringLiteral("\n")))
        sys::MakeExecutable(autorun);
}

// The viewer beside the copy, under the album's name, with its runtime files
// in their folder sysfiles (where the viewer's run path and its start look
// for them), the page-view skin and the cover design; then the folder is
// shown and the album closed.
void AlbumExport::AddViewer()
{
    const QString appPath = modKorvi::AppPath;
    const QString sysFiles = appPath + QStringLiteral("sysfiles");
    if (modKorvi::DirExists(sysFiles))
        shell::FileOperation(
            sys::FO_COPY, {sysFiles}, {modKorvi::CombinePath(target, QStringLiteral("sysfiles"))},
            sys::FOF_MULTIDESTFILES | sys::FOF_SILENT | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI);
    CopyPlain(appPath + QStringLiteral("pageview.kxg"),
              modKorvi::CombinePath(target, QStringLiteral("pageview.kxg")));

    // The cover design and its picture.
    const QString cover = f.Album_CoverName.trimmed();
    const QString covers = appPath + QStringLiteral("Covers");
    if (IsPlainName(cover)) {
        const QString design = modKorvi::CombinePath(covers, cover + QStringLiteral(".kcv"));
        if (modKorvi::FileExists(design)) {
            CopyPlain(design, modKorvi::CombinePath(photosTarget, cover + QStringLiteral(".kcv")));
            const QString picture = CoverPictureName(design);
            if (IsPlainName(picture) && !picture.startsWith(u'*'))
                CopyPlain(modKorvi::CombinePath(covers, picture),
                          modKorvi::CombinePath(photosTarget, picture));
        }
    }

    if (!CopyPlain(appPath + kViewerProgram, modKorvi::CombinePath(target, name))) {
        forms::MsgBox(QStringLiteral("Die ausführbare Viewerdatei Viewer.exe konnte nicht an den Zielort "
                                     "kopiert werden."),
                      forms::vbCritical, kTitle, f.Widget());
    }

    shell::OpenDocument(target);
    f.CloseAlbum(false, true);
}

} // namespace

void frmMain::ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                            bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings)
{
    AlbumExport(*this, Path, FileName, CopyAll, DontCopyHidden, WithViewer, CreateAutoPlay, OvertakeSettings)
        .Run();
}
