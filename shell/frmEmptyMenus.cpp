// The Click handlers of the menu window: each forwards to the window the
// command belongs to.
#include "core/CPhoto.h"
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "photoedit/frmVisual.h"
#include "platform/sys/Swallowed.h"
#include "shell/frmAbout.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/frmSound.h"

namespace {

// The window is looked up anew for each command, so no handler holds a reference to it from one
// click to the next.
frmMain& Main()
{
    return forms::Instance<frmMain>();
}

frmPresentation& Pres()
{
    return forms::Instance<frmPresentation>();
}

frmPageView& PageView()
{
    return forms::Instance<frmPageView>();
}

// One selected item: the single-photo command; several: the one for many.
void ForSelection(void (frmMain::*single)(), void (frmMain::*many)())
{
    // Only the count decides: 0 and 1 take the single command, 2 and more the one for many. An
    // empty selection is not filtered out here, so it reaches the single command too.
    frmMain& main = Main();
    (main.*(main.Album.SelectedCount < 2 ? single : many))();
}

// Runs a command of the shelf manager's tree on its selected shelf; nothing
// that fails here is reported.
void OnSelectedShelf(void (QzKoShelves::*command)(forms::Node*))
{
    try {
        // The window and its tree are fetched inside the try, so a failure there ends in the log
        // just like one in the command itself. Without a selected shelf the node is null and no
        // command runs.
        QzKoShelves& tree = forms::Instance<frmEditShelves>().RegalTree;
        if (forms::Node* node = tree.SelectedItem())
            (tree.*command)(node);
    } catch (...) {
        // Nothing is thrown on from here, so this entry is the one trace this function leaves of a
        // failure. The text is the same for renaming and deleting.
        sys::LogSwallowed("a command of the shelf manager");
    }
}

} // namespace

// ---------------------------------------------------------------- add menu

void frmEmpty::mnuAddFromCam_Click()
{
    Main().AddFromCam();
}

void frmEmpty::mnuAddFromFolder_Click()
{
    Main().AddFromFld();
}

void frmEmpty::mnuAddPhotos_Click()
{
    // The flag is OnlyVideos: photos and videos are added through the same method, and false
    // leaves the choice of files unrestricted to videos.
    Main().AddPhotos(false);
}

void frmEmpty::mnuAddVideos_Click()
{
    Main().AddPhotos(true);
}

void frmEmpty::mnuAddEmpty_Click()
{
    Main().Album_AddEmptyPage();
}

void frmEmpty::mnuAddSubtitle_Click()
{
    Main().Album_AddSubtitle();
}

void frmEmpty::mnuDuplicatePhoto_Click()
{
    Main().Album_DuplicatePhoto();
}

// ---------------------------------------------------------------- the show's menu

void frmEmpty::mnuEndFunimation_Click()
{
    // This entry and mnuPresNext_Click both go through ShowNext; the flag alone tells them apart.
    Pres().ShowNext(false);
}

void frmEmpty::mnuPresNext_Click()
{
    Pres().ShowNext(true);
}

void frmEmpty::mnuPresPrev_Click()
{
    Pres().ShowPrevious();
}

void frmEmpty::mnuShowPresMode2Pages_Click()
{
    // The argument is a mode number, not a count of pages: 2 shows two pages, but 3 shows one. The
    // page view and cover menus use the same numbers, with 1 for the show, so they have to change
    // together.
    Pres().SetPresMode(2);
}

void frmEmpty::mnuShowPresMode1Page_Click()
{
    Pres().SetPresMode(3);
}

void frmEmpty::mnuAutoShow_Click()
{
    Pres().StartStopAutoShow();
}

void frmEmpty::mnuRecSkip_Click()
{
    Pres().RecSkip();
}

void frmEmpty::mnuRecNoTime_Click()
{
    Pres().RecNoTime();
}

void frmEmpty::left90_Click()
{
    // The first flag chooses a right turn, the second a half turn: false/false is 90 degrees left,
    // true/false 90 degrees right, false/true 180 degrees.
    Pres().DoTurn(false, false);
}

void frmEmpty::turn180_Click()
{
    Pres().DoTurn(false, true);
}

void frmEmpty::right90_Click()
{
    Pres().DoTurn(true, false);
}

void frmEmpty::darker_Click()
{
    // Brightness goes in steps of 10 and contrast in steps of 20; the page view's photo menu
    // passes the same amounts, so a click weighs the same in both windows.
    Pres().DoBright(-10);
}

void frmEmpty::brighter_Click()
{
    Pres().DoBright(10);
}

void frmEmpty::mnuPhotoContrastLess_Click()
{
    Pres().ChangeContrast(-20);
}

void frmEmpty::mnuPhotoContrastMore_Click()
{
    Pres().ChangeContrast(20);
}

void frmEmpty::normalbright_Click()
{
    // Normal brightness has no method of its own: it goes through DoBright with 0 in place of a
    // step.
    Pres().DoBright(0);
}

void frmEmpty::mnuVolUp_Click()
{
    Pres().VolUp();
}

void frmEmpty::mnuVolDown_Click()
{
    Pres().VolDown();
}

void frmEmpty::ZoomIn_Click()
{
    Pres().ZoomIn();
}

void frmEmpty::mnuMoveBack_Click()
{
    // Here false means back and true forward; MovePhoto of the page view takes its flag the other
    // way round.
    Pres().DoMove(false);
}

void frmEmpty::mnuMoveForward_Click()
{
    Pres().DoMove(true);
}

void frmEmpty::CutPhoto_Click()
{
    Pres().CutPhoto();
}

void frmEmpty::mnuEditTitle_Click()
{
    Pres().EditText();
}

void frmEmpty::mnuHide_Click()
{
    Pres().HidePhoto();
}

void frmEmpty::mnuPresHelp_Click()
{
    Pres().ContextHelp();
}

void frmEmpty::mnuPresClose_Click()
{
    Pres().CancelShow();
}

// ---------------------------------------------------------------- main menu

void frmEmpty::mnuSettings_Click()
{
    Main().ShowSettings();
}

void frmEmpty::mnuVisual_Click()
{
    // The dialog is modal over the main window, so this handler returns only after it has closed.
    forms::Instance<frmVisual>().ShowModal(&Main());
}

void frmEmpty::mnuShowHelp_Click()
{
    Main().ContextHelp();
}

void frmEmpty::mnuHelpTopics_Click()
{
    // Opens a fixed topic whatever the main window shows, whereas mnuShowHelp_Click lets the
    // window choose the topic by its current state.
    modKorvi::ShowHelpTopic(QStringLiteral("start"), false);
}

void frmEmpty::mnuHelpIntro_Click()
{
    modKorvi::ShowHelpTopic(QStringLiteral("welcome"), false);
}

void frmEmpty::mnuAbout_Click()
{
    forms::Instance<frmAbout>().Show(forms::vbModal, &Main());
}

// ---------------------------------------------------------------- photo list menu

void frmEmpty::mnuVerbs_Click(int Index)
{
    // With three entries, 0 to 2 pass while -1 and 3 return; an empty list lets no index through.
    // The indexing below relies on this check.
    if (Index < 0 || Index >= int(mnuVerbs.size()))
        return;
    // The entry's Tag, not its caption, carries the open-with action; an empty one means the
    // default program.
    Main().PhotoEdit(mnuVerbs[std::size_t(Index)]->Tag);
}

void frmEmpty::mnuPhotoExport_Click()
{
    Main().ExportSelPhotos();
}

void frmEmpty::mnuPhotoStore_Click()
{
    Main().PhotoSave();
}

void frmEmpty::mnuPhotoDelete_Click()
{
    Main().PhotoRemove();
}

void frmEmpty::mnuPhotoPreview_Click()
{
    Main().PhotoPreview();
}

void frmEmpty::mnuPhotoSound_Click()
{
    forms::Instance<frmSound>().ShowModal(&Main());
}

void frmEmpty::mnuPhotoRotate_Click()
{
    // Both commands are handed over as member pointers, and the choice falls at the click, by the
    // selection of that moment.
    ForSelection(&frmMain::PhotoRotate, &frmMain::MultiplePhotosRotate);
}

void frmEmpty::mnuPhotoBright_Click()
{
    ForSelection(&frmMain::PhotoBright, &frmMain::MultiplePhotosBright);
}

void frmEmpty::mnuPhotoCut_Click()
{
    ForSelection(&frmMain::PhotoCut, &frmMain::MultiplePhotosCut);
}

void frmEmpty::mnuSetToBegin_Click()
{
    Main().PhotoList().SetToBeginEnd(false);
}

void frmEmpty::mnuSetToEnd_Click()
{
    Main().PhotoList().SetToBeginEnd(true);
}

void frmEmpty::mnuPhotoReloadPreview_Click()
{
    // Renews the thumbnails of the selection: their cells are softened as a
    // sign, and the list builds them again from the picture files.
    frmMain& main = Main();
    // Leaving here also keeps an empty selection from marking the album as changed at the end.
    if (main.Album.SelectedCount < 1)
        return;
    const auto& photos = main.Album.Photos();
    // Decides who draws: a single cell is handled in its SoftenPhoto call, while for several the
    // list is redrawn once after the loop. Five selected photos thus cost one redraw, not five.
    const bool single = main.Album.SelectedCount == 1;
    for (std::size_t i = 1; i < photos.size(); ++i)
        if (photos[i] && photos[i]->Selected)
            main.PhotoList().SoftenPhoto(int32_t(i), single);
    if (!single)
        main.PhotoList().RedrawPhotoList(false);
    // A second pass, so that softening and redrawing still work with the old thumbnail indices.
    // Items count from 1, and empty slots are skipped.
    for (std::size_t i = 1; i < photos.size(); ++i)
        if (photos[i] && photos[i]->Selected)
            photos[i]->ThumbNailIndex = 0;
    // Woken only after every selected photo's index is reset; earlier, the loader could still meet
    // old indices.
    main.PhotoList().WakeThumbnailLoader();
    // A changed album brings up the save question on closing, so renewing thumbnails counts as an
    // edit even though no item was altered otherwise.
    main.Album.Album_Changed = true;
    main.Album.Album_ThumbNailsChanged = true;
}

void frmEmpty::mnuPhotoUseAsTitle_Click()
{
    Main().UsePhotoAsTitle();
}

void frmEmpty::mnuPhotoUseWelcome_Click()
{
    Main().UsePhotoAsWelcomeBG();
}

void frmEmpty::mnuSelAll_Click()
{
    Main().PhotoList().SelectAll();
}

// ---------------------------------------------------------------- recording menu

void frmEmpty::mnuRecCurr_Click()
{
    Main().RecordTimesFromCurrent();
}

void frmEmpty::mnuRecAll_Click()
{
    Main().RecordTimesFromBegin();
}

// ---------------------------------------------------------------- album menu of the shelf view

void frmEmpty::mnuAlbumOpen_Click()
{
    Main().Library().mnuAlbumOpen();
}

void frmEmpty::mnuAlbumRename_Click()
{
    Main().Library().mnuAlbumRename();
}

void frmEmpty::mnuAlbumDelete_Click()
{
    Main().Library().mnuAlbumDelete();
}

// ---------------------------------------------------------------- shelf menu of the shelf manager

void frmEmpty::mnuRenameShelve_Click()
{
    // OnSelectedShelf finds the shelf; this handler only names the command to run on it.
    OnSelectedShelf(&QzKoShelves::Rename);
}

void frmEmpty::mnuDeleteShelve_Click()
{
    OnSelectedShelf(&QzKoShelves::Delete);
}

// ---------------------------------------------------------------- page view menus

void frmEmpty::mnuNextPage1_Click()
{
    PageView().GoToNextPage();
}

void frmEmpty::mnuPrevPage1_Click()
{
    PageView().GoToPrevPage();
}

void frmEmpty::mnuPageViewPresModeShow_Click()
{
    // The second argument is a photo index. This menu belongs to no photo and passes 1, the first
    // item, where the photo menu passes MenuPhotoIndex.
    PageView().ChangePresMode(1, 1);
}

void frmEmpty::mnuPageViewPresMode2Pages_Click()
{
    PageView().ChangePresMode(2, 1);
}

void frmEmpty::mnuPageViewPresMode1Page_Click()
{
    PageView().ChangePresMode(3, 1);
}

void frmEmpty::mnuPageViewClose1_Click()
{
    PageView().CloseMe(true);
}

void frmEmpty::mnuNextPage2_Click()
{
    // The page menu and the photo menu each have their own next, previous and close entries; both
    // sets run the same commands.
    PageView().GoToNextPage();
}

void frmEmpty::mnuPrevPage2_Click()
{
    PageView().GoToPrevPage();
}

// The photo commands act on the photo the menu was opened on, read now.
void frmEmpty::mnuPageViewPhotoPresModeShow_Click()
{
    frmPageView& view = PageView();
    view.ChangePresMode(1, view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewPhotoPresMode2Pages_Click()
{
    frmPageView& view = PageView();
    view.ChangePresMode(2, view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewPhotoPresMode1Page_Click()
{
    frmPageView& view = PageView();
    view.ChangePresMode(3, view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewTurnLeft_Click()
{
    frmPageView& view = PageView();
    // Degrees count clockwise, so a left turn is 270 and a right turn 90. The presentation's
    // DoTurn takes two flags instead.
    view.DoTurn(view.MenuPhotoIndex, 270);
}

void frmEmpty::mnuPageViewTurn180_Click()
{
    frmPageView& view = PageView();
    view.DoTurn(view.MenuPhotoIndex, 180);
}

void frmEmpty::mnuPageViewTurnRight_Click()
{
    frmPageView& view = PageView();
    view.DoTurn(view.MenuPhotoIndex, 90);
}

void frmEmpty::mnuPageViewDarker_Click()
{
    frmPageView& view = PageView();
    view.DoBright(view.MenuPhotoIndex, -10);
}

void frmEmpty::mnuPageViewBrighter_Click()
{
    frmPageView& view = PageView();
    view.DoBright(view.MenuPhotoIndex, 10);
}

void frmEmpty::mnuPageViewContrastLess_Click()
{
    frmPageView& view = PageView();
    view.ChangeContrast(view.MenuPhotoIndex, -20);
}

void frmEmpty::mnuPageViewContrastMore_Click()
{
    frmPageView& view = PageView();
    view.ChangeContrast(view.MenuPhotoIndex, 20);
}

void frmEmpty::mnuPageViewBrightStandard_Click()
{
    frmPageView& view = PageView();
    view.DoBright(view.MenuPhotoIndex, 0);
}

void frmEmpty::mnuPageViewZoomIn_Click()
{
    frmPageView& view = PageView();
    view.ZoomIn(view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewMoveBack_Click()
{
    frmPageView& view = PageView();
    // True means back here, the reverse of DoMove in the presentation.
    view.MovePhoto(view.MenuPhotoIndex, true);
}

void frmEmpty::mnuPageViewMoveForward_Click()
{
    frmPageView& view = PageView();
    view.MovePhoto(view.MenuPhotoIndex, false);
}

void frmEmpty::mnuPageViewCut_Click()
{
    frmPageView& view = PageView();
    view.DoCut(view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewEditText_Click()
{
    frmPageView& view = PageView();
    view.DoEditText(view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewRemoveFromShow_Click()
{
    frmPageView& view = PageView();
    view.HideFromShow(view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewPageBreak_Click()
{
    frmPageView& view = PageView();
    // A toggle: choosing the entry again for the same photo takes the page break away.
    view.TogglePageBreakAfter(view.MenuPhotoIndex);
}

void frmEmpty::mnuPageViewClose2_Click()
{
    PageView().CloseMe(true);
}

// ---------------------------------------------------------------- cover menu

void frmEmpty::mnuCoverFirst_Click()
{
    Main().StartPresFirst();
}

void frmEmpty::mnuCoverLast_Click()
{
    Main().StartPresLast();
}

void frmEmpty::mnuCoverPresModeShow_Click()
{
    // The cover menu hands the mode to the main window, as SwitchShowMode does for the show
    // windows.
    Main().ChangeShowMode(1);
}

void frmEmpty::mnuCoverPresMode2Pages_Click()
{
    Main().ChangeShowMode(2);
}

void frmEmpty::mnuCoverPresMode1Page_Click()
{
    Main().ChangeShowMode(3);
}
