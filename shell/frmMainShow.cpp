// Starting the presentation of the open album from the main window: the
// dispatch by show mode, the album show and the page view, the cover's mouse
// actions and its mode switch, the checks that run before the show, and
// what the show and the page view ask of the window.

#include "core/CPhoto.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/RemovableMedium.h"
#include "editing/frmCD.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Convert.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/System.h"
#include "shell/AlbumViewPage.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"

using namespace modKorvi;

namespace {

} // namespace

// ------------------------------------------------------------------ starting the presentation

void frmMain::StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage)
{
    if (Album.Album_ShowMode == 1)
        StartShow(ShowPhoto, Backwards, NoCheck);
    else
        StartPageView(ShowPhoto, OnStartPage, 4 - Album.Album_ShowMode, NoCheck);
}

void frmMain::StartShow(int32_t ShowPhoto, bool Backwards, bool NoCheck)
{
    // The checks, unless the caller skips them.
    if (!NoCheck) {
        if (!CheckPhotoMedium())
            return;
        if (AllHiddenInShow())
            return;
    }
    // The show window, with the pointer hidden while the show runs.
    forms::Screen.SetMousePointer(forms::vbArrowHourglass);
    PrepareShow();
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.ShowPhoto(ShowPhoto, Backwards, false, NoCheck, Backwards);
    forms::Screen.SetMousePointer(forms::vbDefault);
    if (forms::IsLoaded<frmPresentation>())
        show.tmrHideMouse.SetEnabled(true);
}

// ------------------------------------------------------------------ start commands and the show mode

void frmMain::PhotoPreview()
{
    int32_t index = Album.Album_MarkedPhoto;
    if (index == 0 && Album.SelectedCount >= 1) {
        const auto& photos = Album.Photos();
        for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i)
            if (photos[size_t(i)] && photos[size_t(i)]->Selected) {
                index = i;
                break;
            }
    }
    StartPresentation(index, false, true, false);
}

void frmMain::StartPresFirst()
{
    StartPresentation(1, false, false, true);
}

void frmMain::StartPresLast()
{
    StartPresentation(Album.PhotosUpperBound(), true, false, true);
}

void frmMain::ChangeShowMode(int32_t NewMode)
{
    Album.Album_ShowMode = NewMode;
    picPage_Resize(2);
    ViewPage().ShowModeChanged();
    picCoverPreview_Resize();
    if (EditOSD)
        EditOSD->DrawOSD();
}

// ------------------------------------------------------------------ the album view page's cover menu

void frmMain::ShowCoverMenu(int32_t X, int32_t Y)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    menus.mnuCoverPresMode1Page.SetChecked(Album.Album_ShowMode == 3);
    menus.mnuCoverPresMode2Pages.SetChecked(Album.Album_ShowMode == 2);
    menus.mnuCoverPresModeShow.SetChecked(Album.Album_ShowMode == 1);
    if (Album.Album_ShowMode == 1) {
        menus.mnuCoverFirst.SetCaption(QStringLiteral("Starten mit erstem Photo"));
        menus.mnuCoverLast.SetCaption(QStringLiteral("Starten mit letztem Photo"));
    } else {
        menus.mnuCoverFirst.SetCaption(QStringLiteral("Starten mit erster Seite"));
        menus.mnuCoverLast.SetCaption(QStringLiteral("Starten mit letzter Seite"));
    }
    menus.Popup(*this, menus.mnuCover, X, picPage[2].Top() + Y, &menus.mnuCoverFirst,
                forms::vbPopupMenuRightButton);
}

// ------------------------------------------------------------------ page view, preparation, checks

void frmMain::StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides, bool NoCheck)
{
    if (!NoCheck) {
        if (!CheckPhotoMedium())
            return;
        if (AllHiddenInShow())
            return;
    }
    ViewPage().HideIconBar();
    picPage[2].Refresh();
    frmPageView& view = forms::Instance<frmPageView>();
    view.Sides = Sides;
    view.Show(forms::vbModeless, this);
    view.Start(WithPhoto, OnStartPage);
}

void frmMain::PrepareShow()
{
    if (Album_SelectionItemType == 1)
        FreeTheSpace();
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.AlbumPhotosPath = Album.GetAlbumPhotosPath(Album.Album_FileName);
    show.Show(forms::vbModeless, this);
}

bool frmMain::AllHiddenInShow() const
{
    const auto& photos = Album.Photos();
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i)
        if (photos[size_t(i)] && !photos[size_t(i)]->HideInShow)
            return false;
    return true;
}

bool frmMain::CheckPhotoMedium()
{
    // Every round asks the user, who ends it by cancelling (or closing the
    // prompt). A confirmed medium is looked for again; a search may change the
    // album's folder, so every round starts with the first check.
    for (;;) {
        // No folder, the photos-folder token, or no local absolute path
        // (a network path, a drive letter from another system): nothing to check.
        const QString defPath = Album.Album_DefPath;
        if (defPath.isEmpty() || defPath.contains(QLatin1Char('>')))
            return true;
        if (!defPath.startsWith(QLatin1Char('/')) || defPath.startsWith(QLatin1String("//")))
            return true;
        const QString path = ComparablePath(defPath);

        // The folder is there, and so is the first item's file when it lies in it.
        bool present = DirExists(path);
        if (present && Album.PhotosUpperBound() >= 1 && Album.Photos()[1]) {
            const QString first = Album.Photos()[1]->FileName();
            if (sys::IsInsideFolder(first, defPath))
                present = FileExists(first);
        }
        if (present)
            return true;
        // A fixed disk without the folder starts the show anyway.
        QString volume;
        const QString medium = modKorvi::RemovableMediumOf(path, volume);
        if (medium.isEmpty())
            return true;
        frmCD prompt;
        prompt.Init(medium, Album.Album_MediumDescription);
        prompt.ShowModal(this);
        const bool inserted = prompt.Out_OK;
        const bool search = prompt.Out_Search;
        if (prompt.Loaded())
            prompt.Unload();
        if (search)
            CheckFilePaths(true);
        else if (!inserted)
            return false;
    }
}

// ------------------------------------------------------------------ the window as the show sees it

QRect frmMain::BookScreenRect() const
{
    // The page shown: in edit mode the album view page lies hidden, shrunk.
    return picPage[size_t(SelPage)].ScreenRect();
}

std::shared_ptr<gdi::Picture> frmMain::BookPicture() const
{
    return gdi::Picture::FromImage(picPage[2].Surface());
}

std::shared_ptr<gdi::Picture> frmMain::WindowPicture(QPoint& ScreenOrigin) const
{
    const forms::PictureBox& page = picPage[size_t(SelPage)];
    ScreenOrigin = page.ScreenRect().topLeft() - QPoint(page.Left(), page.Top());
    return gdi::Picture::FromImage(Grab());
}

void frmMain::ShowClosed(bool TimesRecorded)
{
    if (EditMode)
        ApplyShowChanges();
    if (TimesRecorded)
        PhotoList().InitPhotosList(false);
}

void frmMain::TakeTheKeys()
{
    if (Visible())
        SetFocus();
}

void frmMain::ItemLooksChanged(int32_t Index)
{
    PhotoList().RedrawPhotoCell(Index);
}

void frmMain::ItemTurned(int32_t Index, int32_t By)
{
    PhotoList().TurnThumbnail(Index, By, true);
}

// The property panel shows the marked item's new show time.
void frmMain::ItemShowTimeRecorded(int32_t Index)
{
    if (Album.Album_MarkedPhoto != Index)
        return;
    int32_t marked = Index;
    MarkPhoto(marked, false, true);
}
