// Commands that change the open album as a whole or put items into it: a new
// default photo folder with the items' paths moved along, the check for
// missing photo files that leads to their search, the cut frame fitted
// to the screen's shape, empty and subtitle pages, copies of a photo, and the
// current photo as the welcome page's background or as the album's cover.
#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CPhoto.h"
#include "core/CStringLongStack.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "display/QzPicView.h"
#include "editing/PhotoListPage.h"
#include "editing/RemovableMedium.h"
#include "photoedit/frmNotFound.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/Drives.h"
#include "platform/sys/Convert.h"
#include "platform/sys/PathInfo.h"
#include "shell/modKorviSettings.h"

#include <functional>
#include <memory>

namespace {

// The path moved from folder `from` to folder `to`, or an empty string when
// it does not lie inside `from`. Whole path parts count: "/Fotos2/a.jpg" does
// not lie inside "/Fotos".
QString Rebased(const QString& path, const QString& from, const QString& to)
{
    if (path.size() <= from.size() || !path.startsWith(from) || !modKorvi::IsSeparator(path[from.size()]))
        return QString();
    return to + path.mid(from.size());
}

// After missing files were looked for: the file field of the property panel
// follows the current item's file, and the photo list shows the new files.
void ShowRelinkedFiles(frmMain& main)
{
    if (const auto current = main.Album.PhotoAt(main.Album.Album_MarkedPhoto)) {
        main.FillingPanel = true;
        main.txtPhotoFile.SetText(current->FileName());
        main.FillingPanel = false;
    }
    if (main.Album_PhotosPageLoaded)
        main.PhotoList().RedrawPhotoList(false);
}

} // namespace

void frmMain::ChangeDefPath(const QString& NP)
{
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("DefPath"),
                  AlbumProperties::Get(Album, u"Album_DefPath"));
    const QString from = modKorvi::WithoutTrailingSeparator(Album.Album_DefPath);
    Album.Album_DefPath = NP;
    const QString to = modKorvi::WithoutTrailingSeparator(NP);

    if (!from.isEmpty() && !to.isEmpty() && !sys::SamePath(from, to)) {
        // A file moves along only when that is plausible: it is missing at
        // the old place, or already there at the new one.
        const auto plausible = [this](const QString& oldPath, const QString& newPath) {
            return !modKorvi::FileExists(Album.CompletePath(oldPath)) ||
                   modKorvi::FileExists(Album.CompletePath(newPath));
        };
        const auto& photos = Album.Photos();
        for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
            CPhoto* photo = photos[size_t(i)].get();
            if (!photo)
                continue;
            const QString file = Rebased(photo->FileName(), from, to);
            if (!file.isEmpty() && plausible(photo->FileName(), file)) {
                step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("FileName"), photo->FileName());
                step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
                photo->SetFileName(file);
                photo->ThumbNailIndex = 0;
                if (i == Album.Album_MarkedPhoto) {
                    // The panel shows the new path; that is no edit of the user's.
                    FillingPanel = true;
                    txtPhotoFile.SetText(file);
                    FillingPanel = false;
                }
            }
            const QString sound = Rebased(photo->SoundFile, from, to);
            if (!sound.isEmpty() && plausible(photo->SoundFile, sound)) {
                step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("SoundFile"), photo->SoundFile);
                photo->SoundFile = sound;
            }
        }
    }
    Album.PushUndoStep(step);
    Album.Album_Changed = true;
}

// ------------------------------------------------------------------ missing photo files

void frmMain::CheckFilePaths(bool AlsoIfOnCD)
{
    // Photos on a medium that may simply not be in place (a removable or a
    // network volume) are not looked for, unless asked to.
    if (!AlsoIfOnCD && !Album.Album_DefPath.isEmpty() && !Album.Album_DefPath.contains(u'>')) {
        const QString folder = modKorvi::ComparablePath(Album.Album_DefPath);
        QString volume;
        if (!modKorvi::RemovableMediumOf(folder, volume).isEmpty())
            return;
        const QList<shell::Drive> drives = shell::Drives();
        const shell::Drive* drive = shell::DriveHolding(drives, folder);
        if (drive && drive->type == shell::DriveType::Network)
            return;
    }

    // After a search the files are checked again, which brings the dialog
    // back for the files still missing.
    for (bool again = true; again;) {
        again = false;
        // The files are looked for aside, so that the window goes on
        // drawing while a long album's files are looked at.
        std::vector<std::pair<int32_t, QString>> files;
        for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
            const CPhoto* photo = Album.Photos()[size_t(i)].get();
            if (photo && !photo->FileName().trimmed().isEmpty())
                files.emplace_back(i, photo->FileName());
        }
        const QString photosFolder = Album.GetAlbumPhotosPath(Album.Album_FileName);
        std::vector<std::pair<int32_t, QString>> absent;
        RunAside([&] {
            for (const auto& [item, fileName] : files) {
                QString path = modKorvi::ExpandPhotosPath(fileName, photosFolder);
                if (!modKorvi::FileExists(path))
                    absent.emplace_back(item, std::move(path));
            }
        });

        if (!absent.empty()) {
            // The item keeps its thumbnail and the album stays unchanged
            // until a file is found for it.
            CStringLongStack missing;
            for (const auto& [item, path] : absent)
                missing.AddItem(item, modKorvi::GetFilePart(Album.Photos()[size_t(item)]->FileName()));
            frmNotFound dialog;
            dialog.Init(missing, absent.front().second, Album, *this);
            dialog.ShowModal(this);
            again = dialog.Searched;
            ShowRelinkedFiles(*this);
        } else if (AlsoIfOnCD) {
            forms::MsgBox(QStringLiteral("Alle Photos wurden auf dem Wechselmedium gefunden."),
                          forms::vbInformation, QStringLiteral("Tesmo Korvi"), Widget());
        }
    }
}

// ------------------------------------------------------------------ the cut frame

void frmMain::CutToScreenRatio()
{
    if (!picView || picView->RedBorderHeight == 0)
        return;
    QzPicView& view = *picView;
    const int32_t w = view.RedBorderWidth;
    const int32_t h = view.RedBorderHeight;
    const QRect screen = forms::Screen.Bounds();
    if (screen.height() <= 0)
        return;
    const double s = double(screen.width()) / screen.height();
    int32_t width = w, height = h;
    if (double(w) / h <= s)
        height = sys::CLng(w / s);
    else
        width = sys::CLng(h * s);
    // The frame stays centred where it was.
    view.RedBorderLeft += (w - width) / 2;
    view.RedBorderTop += (h - height) / 2;
    view.RedBorderWidth = width;
    view.RedBorderHeight = height;
    view.Redraw();
    picView_RedBorderChanged();
}

// ------------------------------------------------------------------ pages and copies

void frmMain::InsertPhotoCopy(int32_t Source, int32_t Dest, bool MoveSelection)
{
    const std::shared_ptr<CPhoto> source = Album.PhotoAt(Source);
    if (!source || Dest < 1 || Dest > Album.PhotosUpperBound() + 1)
        return;
    if (MoveSelection)
        source->Selected = false;
    std::shared_ptr<CPhoto> copy = source->Duplicate();
    copy->ThumbNailIndex = 0;
    copy->Selected = MoveSelection;
    std::vector<std::shared_ptr<CPhoto>> photos = Album.Photos();
    photos.insert(photos.begin() + Dest, copy);
    Album.SetPhotos(std::move(photos));
    // The current item stays the same photo when the copy goes in front of it.
    if (Album.Album_MarkedPhoto >= Dest)
        ++Album.Album_MarkedPhoto;
    PhotoList().SelsChanged(0, false);
    PhotoList().InitPhotosList(false);
    Album.Album_Changed = true;
}

namespace {

// A new page in front of the current item, or at the end: made by `fill`, one undo step.
void AddPage(frmMain& main, const std::function<void(CPhoto&)>& fill)
{
    int32_t pos = main.Album.Album_MarkedPhoto;
    if (pos == 0)
        pos = main.Album.PhotosUpperBound() + 1;
    main.Album.InsertPhotoSlot(pos);
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::ItemInserted, pos, QString());
    main.Album.PushUndoStep(step);
    auto page = std::make_shared<CPhoto>();
    fill(*page);
    main.Album.SetPhotoAt(pos, page);
    main.PhotoList().InitPhotosList(false);
    main.MarkPhoto(pos, false, true);
}

} // namespace

void frmMain::Album_AddEmptyPage()
{
    AddPage(*this, [](CPhoto& page) { page.Comment = QStringLiteral("Leere Seite"); });
}

void frmMain::Album_AddSubtitle()
{
    AddPage(*this, [](CPhoto& page) {
        page.TitleFormat = 4;
        page.Caption = QStringLiteral("[Zwischenüberschrift]");
    });
}

void frmMain::Album_DuplicatePhoto()
{
    const int32_t cur = Album.Album_MarkedPhoto;
    if (cur <= 0 || !Album.RoomForItems(1))
        return;
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::ItemInserted, cur + 1, QString());
    Album.PushUndoStep(step);
    InsertPhotoCopy(cur, cur + 1, true);
}

// ------------------------------------------------------------------ the current photo elsewhere

void frmMain::UsePhotoAsWelcomeBG()
{
    const std::shared_ptr<CPhoto> current = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!current)
        return;
    const QString title = QStringLiteral("Tesmo Korvi 3");
    if (forms::MsgBox(QStringLiteral("Sind Sie sicher, dass Sie dieses Photo als Hintergrundbild für die "
                                     "Willkommensseite verwenden möchten, die beim Start von Tesmo Korvi "
                                     "angezeigt wird?"),
                      forms::vbYesNo | forms::vbQuestion, title, Widget()) != forms::vbYes)
        return;
    modRegTools::SaveString(modKorvi::SettingsKey + QStringLiteral("Main"), QStringLiteral("WelcomePageBG"),
                            Album.CompletePath(current->FileName()), registry::HKEY_CURRENT_USER);
    if (!ExtendedWelcomePage)
        forms::MsgBox(
            QStringLiteral("Die erweiterte Willkommensseite ist deaktiviert. Bitte beachten Sie: Um "
                           "das Photo auf der Willkommensseite zu sehen, müssen Sie die erweiterte "
                           "Willkommensseite aktivieren. Klicken Sie dazu im Menü auf \"Visuelle "
                           "Effekte\" und anschließend auf \"Erweiterte Willkommensseite\"."),
            forms::vbExclamation, title, Widget());
}

void frmMain::UsePhotoAsTitle()
{
    const int32_t cur = Album.Album_MarkedPhoto;
    const std::shared_ptr<CPhoto> current = Album.PhotoAt(cur);
    if (!current)
        return;
    const QString coverCaption = QStringLiteral("Deckblattbild");
    auto step = std::make_shared<CUndoStep>();
    if (cur > 1) {
        const std::shared_ptr<CPhoto> first = Album.PhotoAt(1);
        if (first->Caption != coverCaption || !first->HideInShow) {
            step->AddItem(CUndoStep::ItemInserted, 1, QString());
            InsertPhotoCopy(cur, 1, false);
            CPhoto& cover = *Album.Photos()[1];
            cover.Caption = coverCaption;
            cover.HideInShow = true;
        } else {
            // The cover item takes the new photo; its old file comes back with an undo.
            step->AddItem(CUndoStep::PropertyChanged, 1, QStringLiteral("FileName"), first->FileName());
            step->AddItem(CUndoStep::ThumbnailMarker, 1, QString());
            first->SetFileName(current->FileName());
            first->ThumbNailIndex = 0;
        }
        Album.Photos()[1]->Comment = QStringLiteral(
            "Dieses Photo wurde für das Deckblatt des Albums ausgewählt. Dafür muss es das erste Photo im "
            "Album "
            "sein. Wenn Sie dieses Photo entfernen oder an eine andere Stelle verschieben, wird das dann an "
            "erster Stelle im Album stehende Photo für das Deckblatt verwendet.");
        PhotoList().RedrawPhotoCell(1);
        PhotoList().EnsurePhotoVisible(1, false);
    }
    {
        forms::WaitCursor wait;
        if (Album.Album_CoverName.trimmed().toLower() != QLatin1String("firstwhite")) {
            step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("CoverName"),
                          AlbumProperties::Get(Album, u"Album_CoverName"));
            Album.Album_CoverName = QStringLiteral("FirstWhite");
        }
        ReloadTitlePage();
        SetRegisterPage(0);
    }
    Album.PushUndoStep(step);
    Album.Album_Changed = true;
}
