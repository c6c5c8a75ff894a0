// The open album's file on the main window: saving the album file and its
// thumbnail strip, opening an album (new or from its file), the side-file
// names, the view settings and the window caption.
#include "core/AlbumFileFormat.h"
#include "core/SideFileFormats.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"
#include "editing/frmNewAlbum.h"
#include "editing/modThumbnails.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"
#include "shell/frmMain.h"

#include <algorithm>
#include <exception>

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi 3");
const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");
const QString kOutOfMemory = QStringLiteral("Nicht genügend Arbeitsspeicher.");

QString SideFile(const QString& fileName, const char* extension)
{
    return modKorvi::AlbumSideFileOf(fileName, QLatin1String(extension));
}

void ClearUndoLists()
{
    modKorvi::UndoList.Clear();
    modKorvi::RedoList.Clear();
}

} // namespace

// ------------------------------------------------------------ saving

bool frmMain::SaveAlbum(const QString& FileName, bool ForViewer)
{
    // An album of a newer version may hold what this one cannot keep.
    if (FileName.isEmpty() && sys::Val(AlbumVersion) > 3.0) {
        const QString question =
            QStringLiteral(
                "Das Album wurde mit einer neueren Version von Tesmo Korvi erstellt. Beim Speichern gehen "
                "evtl. Daten verloren, die in dieser Version von Tesmo Korvi noch nicht unterstützt "
                "werden.") +
            kBreak + kBreak + QStringLiteral("Möchten Sie das Album wirklich speichern?");
        if (forms::MsgBox(question, forms::vbExclamation | forms::vbYesNo, kTitle, Widget()) != forms::vbYes)
            return false;
    }
    const QString target = FileName.isEmpty() ? Album_FileName : FileName;
    // Saved under its own name, the album keeps its list of moved files beside it.
    const bool ownFile = modKorvi::ComparablePath(target) == modKorvi::ComparablePath(Album_FileName);

    const QString folder = modKorvi::GetFolderPart(target);
    if (!folder.isEmpty() && !modKorvi::DirExists(folder)) {
        forms::MsgBox(QStringLiteral("Der Ordner, in dem das Album gespeichert werden sollte, wurde nicht "
                                     "gefunden: ") +
                          kBreak + kIndent + target,
                      forms::vbExclamation, kTitle, Widget());
        return false;
    }

    forms::WaitCursor wait;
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
            target,
            albumfile::WriteAlbumLines(header, modAlsoInViewer::Photos, ForViewer ? &viewer : nullptr),
            QStringLiteral("\r\n"), &error);
    } catch (const std::exception&) {
        written = false;
        error = kOutOfMemory;
    }
    if (!written) {
        forms::MsgBox(QStringLiteral("Bei Speichern des Albums") + kBreak + QStringLiteral("   nach ") +
                          target + kBreak + QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + error,
                      forms::vbExclamation, kTitle, Widget());
        return false;
    }

    if (Album_ThumbNailsChanged) {
        const QString strip = GetThumbStripFile(target);
        QString stripError;
        if (gdi::SaveAsBmp(picThumbnails.Surface(), strip, &stripError)) {
            Album_ThumbNailsChanged = false;
        } else {
            forms::MsgBox(QStringLiteral("Bei Speichern der Vorschaubilder des Albums") + kBreak +
                              QStringLiteral("   nach ") + strip + kBreak +
                              QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + stripError,
                          forms::vbExclamation, kTitle, Widget());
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

// ------------------------------------------------------------ opening

bool frmMain::OpenAlbum(const QString& FileName, bool IsNew)
{
    // The previous album goes, whatever follows.
    LoadedShowMode = -1;
    ClearUndoLists();
    ChangedDuringShow = false;
    SelAfterShow = 0;
    HideAlbumInfo();
    Album_MovedFiles = CStringStack();
    SelectionAnchor = 0;
    PhotoListPicLoaded = false;

    modAlsoInViewer::Photos.assign(1, std::make_shared<CPhoto>());

    Album_FileName.clear();
    SetAlbumHeaderValues(albumfile::AlbumHeader());
    ThumbnailCellCount = 0;
    ThumbLoadToken = std::make_shared<int>(0); // late thumbnails of the previous album fall away
    ThumbLoadingItem = 0;
    Album_PhotosPageLoaded = false;
    Album_ThumbNailsChanged = false;

    // An empty strip of one row; the previous album's thumbnails go with it.
    picThumbnails.SetPicture(nullptr);
    picThumbnails.Move(picThumbnails.Left(), picThumbnails.Top(), 900, 90);
    picThumbnails.Cls();

    QString albumFile;
    if (IsNew) {
        AlbumVersion = QStringLiteral("3.0");
        if (!EditMode)
            ChangeEditModeState(true);
        frmNewAlbum& dialog = forms::Instance<frmNewAlbum>();
        dialog.txtNewName.SetText(QStringLiteral("Neues Album"));
        dialog.txtNewName.SetSelStart(0);
        dialog.txtNewName.SetSelLength(int(dialog.txtNewName.Text().size()));
        dialog.ToPath = Regal_aFolder;
        dialog.ShowModal(this);
        // The dialog is unloaded; its answers are read before it goes.
        if (!dialog.DlgBack_OKClicked) {
            Regal_BookAni = 100;
            RegalRedrawAlbum(int32_t(Regal_AlbumNames.size()) - 1, true, false, true, QString(), false);
            if (AnimateAlbums)
                tmrRegalAni.SetEnabled(true);
            return false;
        }
        Album_Header_Caption = dialog.DlgBack_NewName;
        Album_Header_Comment.clear();
        albumFile = dialog.DlgBack_NewPath;
        Album_IsNew = true;
    } else {
        Album_IsNew = false;
        AlbumVersion = QStringLiteral("1.0");
        LoadViewSettings(FileName);

        QStringList lines;
        QString failure;
        QString error;
        albumfile::AlbumReader reader;
        bool read = false;
        try {
            read = sys::ReadTextLines(FileName, &lines, &error);
        } catch (const std::exception&) {
            error = kOutOfMemory;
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
        } else {
            forms::WaitCursor wait;
            try {
                reader.ReadLines(lines);
            } catch (const std::exception&) {
                failure = QStringLiteral("Bei Öffnen des Albums") + kBreak + kIndent + FileName + kBreak +
                          QStringLiteral("trat ein Fehler auf:") + kBreak + kIndent + kOutOfMemory;
            }
        }
        lines.clear();
        if (!failure.isEmpty()) {
            forms::MsgBox(failure, forms::vbExclamation, kTitle, Widget());
            if (AnimateAlbums)
                tmrRegalAni.SetEnabled(true);
            return false;
        }

        const albumfile::AlbumHeader& h = reader.Header;
        AlbumVersion = h.Version;
        SetAlbumHeaderValues(h);
        ThumbnailCellCount = reader.ThumbnailCellCount;
        modAlsoInViewer::Photos = std::move(reader.Photos);
        albumFile = FileName;
        LoadMovedFiles(FileName);
    }

    SelectedCount = 0;
    Album_FileName = albumFile;
    // Another album's photo list starts at its first photos.
    PhotosScroll.SetValue(0);
    forms::WaitCursor wait;
    ClearPropertyPanel();

    // The cover design, matched against the design list.
    if (Album_CoverName.isEmpty())
        Album_CoverName = QStringLiteral("Default");
    LoadCover();
    const bool selected = SelectCoverDesign();
    if (!selected)
        Album_CoverName = QStringLiteral("Default");

    // The thumbnail strip; without it the items get new thumbnails.
    if (ThumbnailCellCount >= 1) {
        SizeThumbnailStrip();
        const gdi::DecodedPicture strip = gdi::ReadPictureFile(GetThumbStripFile(Album_FileName));
        if (!strip.image.isNull())
            picThumbnails.SetPicture(strip.image);
        // An item whose cell the strip does not hold whole gets a new thumbnail.
        const QSize size = strip.image.isNull() ? QSize() : strip.image.size();
        for (size_t i = 1; i < modAlsoInViewer::Photos.size(); ++i) {
            CPhoto& photo = *modAlsoInViewer::Photos[i];
            int32_t X = 0, Y = 0;
            if (photo.ThumbNailIndex >= 1)
                modThumbnails::CellPos(photo.ThumbNailIndex, X, Y);
            if (photo.ThumbNailIndex < 1 || X + modThumbnails::CellSize > size.width() ||
                Y + modThumbnails::CellSize > size.height())
                photo.ThumbNailIndex = 0;
        }
    }

    SetRegisterPage(0);
    SetAlbumLabels();
    SetAlbumCaption();
    ShowFlickerFree();
    if (EditMode) {
        ShowPage(1, false);
    } else {
        ShowPage(2, false);
        picPage_Resize(2);
    }
    forms::DoEvents();
    HideFlickerFree(0, 0, 0);

    Album_MarkedPhoto = 0;
    Album_Changed = IsNew;

    ClearUndoLists();
    CheckFilePaths(false);

    // The shelf's page-sized pictures hold nothing while the album is open.
    picRegal.Move(picRegal.Left(), picRegal.Top(), 10, 10);
    picRegalTemp.Move(picRegalTemp.Left(), picRegalTemp.Top(), 10, 10);
    picAlbumInfo.Move(picAlbumInfo.Left(), picAlbumInfo.Top(), 10, 10);
    picRegal.Cls();
    picAlbumInfo.Cls();

    ShowCurStateBubbles(false);
    return true;
}

// ------------------------------------------------------------ side files

QString frmMain::GetThumbStripFile(const QString& FileName) const
{
    return SideFile(FileName, ".ktb");
}

QString frmMain::GetViewSettingsFile(const QString& FileName) const
{
    return SideFile(FileName, ".kps");
}

QString frmMain::GetMovedFilesFile(const QString& FileName) const
{
    return SideFile(FileName, ".kmv");
}

void frmMain::LoadViewSettings(const QString& FileName)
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

void frmMain::SaveViewSettings(const QString& FileName)
{
    if (Album_ShowMode == LoadedShowMode)
        return;
    // Replaced whole or not at all; a failure changes nothing.
    sys::WriteTextLines(GetViewSettingsFile(FileName),
                        {QStringLiteral("PresentationMode=") + QString::number(Album_ShowMode)});
}

void frmMain::SetAlbumCaption()
{
    const QString part = sys::TrimSpaces(modKorvi::GetFilePart(Album_FileName)).toString();
    // A file without the album extension shows its whole name.
    const QString name = part.toLower().endsWith(QLatin1String(".kvb")) ? part.left(part.size() - 4) : part;
    AlbumDisplayName = sys::IsInsideFolder(Album_FileName, modKorvi::CfgLibraryPath) ? name : Album_FileName;
    SetCaption(name + QStringLiteral(" - Tesmo Korvi"));
    SetEditBarItems(false, true);
}
