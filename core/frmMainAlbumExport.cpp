// The export of the open album into a folder: a plain copy of its files, or
// a rebuilt copy with every file in the copy's own photos folder, and the
// viewer album (the rebuilt copy with the viewer program, its runtime files,
// the page-view skin, the cover design and an AutoPlay file).
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modKorviStorePhoto.h"
#include "core/modKorviUndo.h"
#include "library/modKorviFiles.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Folders.h"
#include "platform/shell/Launch.h"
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
    return shell::FileOperation(shell::FO_COPY, {source}, {target},
                                shell::FOF_MULTIDESTFILES | shell::FOF_SILENT | shell::FOF_NOCONFIRMATION |
                                    shell::FOF_NOERRORUI)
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
    QString defPath;
    int16_t stretchSmall = -1;
    int32_t bgColor = -1;
    int32_t animation = -1;
    int32_t titleFmt = -1;
    bool isNew = false;
    bool changed = false;
    bool thumbnailsChanged = false;
    CStringStack movedFiles;
};

} // namespace

void frmMain::ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                            bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings)
{
    QString target = Path;
    if (target.size() > 1 && (target.endsWith(u'/') || target.endsWith(u'\\')))
        target.chop(1);
    const QString name = FileName;
    const QString albumTarget = modKorvi::CombinePath(target, name + QStringLiteral(".kvb"));
    QString photosTarget = modKorvi::CombinePath(target, name + QStringLiteral("_Photos"));

    const QString sourceFile = Album_FileName;
    // The open album's own files are never the copy's.
    const QString ownPhotos = GetAlbumPhotosPath(Album_FileName);
    if (modKorvi::SameFile(albumTarget, Album_FileName) ||
        (!ownPhotos.isEmpty() && modKorvi::DirExists(ownPhotos) &&
         modKorvi::SameFile(photosTarget, ownPhotos))) {
        forms::MsgBox(
            QStringLiteral("Das Album kann nicht in seine eigene Albendatei exportiert werden. Bitte "
                           "wählen Sie einen anderen Ordner oder einen anderen Namen."),
            forms::vbExclamation, kTitle, Widget());
        return;
    }
    // An album of that name in the folder is replaced only when the user says so.
    const bool replace = modKorvi::FileExists(albumTarget);
    if (replace && forms::MsgBox(QStringLiteral("Im Ordner") + kBreak + QStringLiteral("    ") + target +
                                     kBreak + QStringLiteral("existiert bereits ein Album mit dem Namen \"") +
                                     name + QStringLiteral("\". Möchten Sie es ersetzen?"),
                                 forms::vbYesNo | forms::vbExclamation, kTitle, Widget()) != forms::vbYes)
        return;

    // 1. The settings of the pictures written with their edits.
    int32_t format = 0;
    int32_t settings = 0;
    int32_t quality = 0;
    if (OvertakeSettings) {
        frmSavePicSet& set = forms::Instance<frmSavePicSet>();
        set.Export = true;
        set.ShowModal(this);
        if (!set.Out_OK)
            return;
        format = set.Out_Fmt;
        settings = set.Out_Settings;
        quality = set.Out_Quality;
    }

    // Changes not saved yet are never lost: the copy is written from memory,
    // and a stopped export brings them back.
    const bool unsaved = Album_Changed || Album_IsNew;
    std::unique_ptr<AlbumSnapshot> snapshot;
    if (CopyAll && unsaved) {
        snapshot = std::make_unique<AlbumSnapshot>();
        auto& photos = modAlsoInViewer::Photos;
        snapshot->photos.reserve(photos.size());
        snapshot->photos.push_back(photos.front());
        for (size_t i = 1; i < photos.size(); ++i)
            snapshot->photos.push_back(photos[i]->Duplicate());
        snapshot->fileName = Album_FileName;
        snapshot->defPath = Album_DefPath;
        snapshot->stretchSmall = Album_Header_StretchSmall;
        snapshot->bgColor = Album_Header_BgColor;
        snapshot->animation = Album_Header_Animation;
        snapshot->titleFmt = Album_Header_TitleFmt;
        snapshot->isNew = Album_IsNew;
        snapshot->changed = Album_Changed;
        snapshot->thumbnailsChanged = Album_ThumbNailsChanged;
        snapshot->movedFiles = Album_MovedFiles;
    }
    const bool pictureLoadWasOn = tmrPictureLoad.Enabled();

    Album_IsNew = false;
    forms::WaitCursor wait;
    SetEnabled(false);
    auto backToUser = [&] {
        SetEnabled(true);
        ZOrder(0);
        wait.Release();
    };

    // 3. The thumbnail strip follows once the album file is in place; a
    // save that writes a changed strip of its own makes the copy needless.
    const QString stripSource = GetThumbStripFile(Album_FileName);
    const bool stripPending = Album_ThumbNailsChanged;
    auto copyStrip = [&](bool savedFromMemory) {
        if (!WithViewer && !(savedFromMemory && stripPending))
            CopyPlain(stripSource, GetThumbStripFile(albumTarget));
    };
    if (WithViewer)
        tmrPictureLoad.SetEnabled(false);

    bool progressShown = false;
    if (!CopyAll) {
        // 4. The album's files as they are; with unsaved changes the album
        // file is written from memory instead, after its photos folder.
        const QString photosSource = GetAlbumPhotosPath(Album_FileName);
        const bool hasPhotosFolder = !photosSource.isEmpty() && modKorvi::DirExists(photosSource);
        bool copied = false;
        const bool fromMemory = unsaved || !modKorvi::FileExists(Album_FileName);
        if (fromMemory) {
            copied = (!hasPhotosFolder || modKorvi::CopyFolderAs(Widget(), photosSource, photosTarget)) &&
                     SaveAlbum(albumTarget, false);
        } else {
            copied = modKorvi::CopyFiles(Widget(), Album_FileName, albumTarget, replace, false, false) &&
                     (!hasPhotosFolder || modKorvi::CopyFolderAs(Widget(), photosSource, photosTarget));
        }
        if (!copied) {
            backToUser();
            return;
        }
        copyStrip(fromMemory);
    } else {
        // 5.1 The values that would defer to this computer's settings.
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

        // 5.2
        auto& photos = modAlsoInViewer::Photos;
        const int32_t count = int32_t(photos.size()) - 1;
        if (OvertakeSettings) {
            frmSavePic& progress = forms::Instance<frmSavePic>();
            progress.ProgBar.SetVisible(true);
            progress.ProgBar.SetMin(0);
            progress.ProgBar.SetMax(std::max(count, 1));
            progress.ProgBar.SetValue(0);
            progress.Show(forms::vbModeless, this);
            progressShown = true;
            forms::DoEvents();
        }

        // 5.3 Every file into the copy's photos folder under a free name.
        bool stop = false;
        if (count >= 1) {
            Album_DefPath = modAlsoInViewer::AlbumPhotosPathToken;
            modKorvi::MakeFolderPath(photosTarget);
            // Copies a stored file; false when the user chose to stop.
            auto copyFile = [&](const QString& stored, QString& newStored) {
                const QString source = CompletePath(stored);
                const QString newName =
                    modKorvi::GetUniqueFileName(photosTarget, modKorvi::GetFilePart(source), true);
                newStored = modAlsoInViewer::AlbumPhotosPathToken + u'/' + newName;
                // Only a file is copied: a folder or a device named here fails
                // (a missing file is the shell's to report).
                if ((modKorvi::IsRegularFile(source) || !modKorvi::FileExists(source)) &&
                    modKorvi::CopyFiles(Widget(), source, modKorvi::CombinePath(photosTarget, newName), false,
                                        false, false))
                    return true;
                return forms::MsgBox(
                           QStringLiteral("Die Datei") + kBreak + QStringLiteral("    ") + newStored +
                               kBreak +
                               QStringLiteral("konnte nicht kopiert werden. Möchten Sie mit den anderen "
                                              "Dateien fortfahren?"),
                           forms::vbYesNo | forms::vbExclamation, kTitle, Widget()) == forms::vbYes;
            };
            for (int32_t i = 1; i <= count && !stop; ++i) {
                CPhoto& photo = *photos[size_t(i)];
                if (WithViewer)
                    photo.ThumbNailIndex = 0;
                if (!photo.FileName().isEmpty()) {
                    if (DontCopyHidden && photo.HideInShow && i >= 2) {
                        photo.SetFileName(QString());
                        photo.ThumbNailIndex = 0;
                    } else if (OvertakeSettings && photo.ItemType == 0) {
                        QString folder = photosTarget;
                        QString albumPhotos = photosTarget;
                        if (modKorvi::SaveEditedPhoto(photo, folder, format, false, settings, true, quality,
                                                      false, albumPhotos, false, false) == -1)
                            stop = true;
                    } else {
                        QString newStored;
                        const bool goOn = copyFile(photo.FileName(), newStored);
                        photo.SetFileName(newStored);
                        stop = !goOn;
                    }
                }
                if (!stop && !photo.SoundFile.isEmpty()) {
                    if (DontCopyHidden && photo.HideInShow) {
                        photo.SoundFile.clear();
                    } else {
                        QString newStored;
                        const bool goOn = copyFile(photo.SoundFile, newStored);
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
        }

        // 5.4 The copy's album file; a failed save stops the export like the user would.
        if (!stop && !SaveAlbum(albumTarget, WithViewer))
            stop = true;
        if (!stop)
            copyStrip(true);

        if (stop) {
            // 5.5 The album as it was before the export.
            if (progressShown)
                forms::Unload<frmSavePic>();
            backToUser();
            if (snapshot) {
                modAlsoInViewer::Photos = std::move(snapshot->photos);
                Album_FileName = snapshot->fileName;
                Album_DefPath = snapshot->defPath;
                Album_Header_StretchSmall = snapshot->stretchSmall;
                Album_Header_BgColor = snapshot->bgColor;
                Album_Header_Animation = snapshot->animation;
                Album_Header_TitleFmt = snapshot->titleFmt;
                Album_IsNew = snapshot->isNew;
                Album_Changed = snapshot->changed;
                Album_ThumbNailsChanged = snapshot->thumbnailsChanged;
                Album_MovedFiles = snapshot->movedFiles;
                tmrPictureLoad.SetEnabled(pictureLoadWasOn);
                modKorvi::UndoList.Clear();
                modKorvi::RedoList.Clear();
                ChangeUndoState();
                ChangeRedoState();
                SetAlbumCaption();
                InitPhotosList(false);
                int32_t marked = Album_MarkedPhoto;
                MarkPhoto(marked, false, true);
            } else {
                Album_Changed = false;
                Album_ThumbNailsChanged = false;
                const QString file = Album_FileName;
                CloseAlbum(false, true);
                OpenAlbum(file, false);
            }
            return;
        }
        InitPhotosList(false);
        int32_t marked = Album_MarkedPhoto;
        MarkPhoto(marked, false, true);
    }

    // 6. Finish: from now on the open album is the copy. The files moved into
    // the source album's photos folder stay protected there.
    if (progressShown)
        forms::Unload<frmSavePic>();
    backToUser();
    SaveMovedFiles(sourceFile);
    Album_MovedFiles = CStringStack();
    Album_FileName = albumTarget;
    Album_Changed = false;
    SetAlbumCaption();

    const QString program = name; // the viewer's copy: the album's name, no extension
    if (CreateAutoPlay) {
        sys::WriteTextLines(modKorvi::CombinePath(target, QStringLiteral("autorun.inf")),
                            {QStringLiteral("[AUTORUN]"), QStringLiteral("OPEN=") + program,
                             QStringLiteral("ICON=") + program + QStringLiteral(",0")});
    }

    if (WithViewer) {
        const QString appPath = modKorvi::AppPath;
        // The runtime files the viewer needs beside it.
        const QString sysFiles = appPath + QStringLiteral("sysfiles");
        if (modKorvi::DirExists(sysFiles)) {
            for (const shell::FolderEntry& entry :
                 shell::ListFolder(sysFiles, QStringLiteral("*"), shell::Files))
                CopyPlain(entry.path, modKorvi::CombinePath(target, entry.name));
        }
        CopyPlain(appPath + QStringLiteral("pageview.kxg"),
                  modKorvi::CombinePath(target, QStringLiteral("pageview.kxg")));

        // The cover design and its picture.
        const QString cover = Album_CoverName.trimmed();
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

        // The viewer under the album's name.
        if (!CopyPlain(appPath + kViewerProgram, modKorvi::CombinePath(target, program))) {
            forms::MsgBox(QStringLiteral("Die ausführbare Viewerdatei Viewer.exe konnte nicht an den Zielort "
                                         "kopiert werden."),
                          forms::vbCritical, kTitle, Widget());
        }

        shell::OpenDocument(target);
        CloseAlbum(false, true);
    }

    modKorvi::UndoList.Clear();
    modKorvi::RedoList.Clear();
    ChangeUndoState();
    ChangeRedoState();
}
