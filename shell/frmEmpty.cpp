/*
 * Builds the menu window and gives other windows access to its menus and pictures. The constructor
 * sets the starting states and ConnectMenus ties the items in its table to member functions;
 * loading then fills the pictures and adds key names to captions. Callers open a menu through
 * Popup or PopupAtMouse, and both hand the request to PopupScript instead when one is set. Buttons
 * reach their skin through a callback that is registered at program start but looks the window up
 * at the time of the call, so the window need not exist before then.
 */
#include "shell/frmEmpty.h"

#include "controls/ctlButton.h"
#include "core/modKorviGlobals.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/System.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every own button takes its skin from the menu window, which referring to loads.
bool ConnectButtonSkin()
{
    // The lookup sits inside the lambda, so storing the callback creates no form. The first button
    // that asks for its skin loads the window, unless something else has done so already.
    ctlButton::Skin = [] { return forms::Instance<frmEmpty>().picButtons.hDC(); };
    return true;
}

// The constant exists for its initialiser, which makes the connection during static
// initialisation. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kButtonSkinConnected = ConnectButtonSkin();

} // namespace

// The menu items have initialisers in the class, so the whole tree except mnuVerbs stands before
// this body runs. That is why the body can already hide, disable and connect them. Pictures are
// left to Form_Load.
frmEmpty::frmEmpty() : Picture2(this), picArrows(this), picRedBrd(this), picRedBrdSrc(this), picButtons(this)
{
    SetCaption(QStringLiteral("Tesmo Korvi"));
    for (forms::PictureBox* box : {&Picture2, &picArrows, &picRedBrd, &picRedBrdSrc, &picButtons}) {
        box->SetVisible(false);
        box->SetAutoRedraw(true);
    }
    // These sizes match the pixel sizes DrawPictures generates: 102 x 102, 112 x 28 and 80 x 80.
    // Change both places together.
    Picture2.Move(0, 0, 102, 102);
    picArrows.Move(0, 0, 112, 28);
    picRedBrd.Move(0, 0, 80, 80);
    // White is the colour that Cls in DrawPictures leaves behind on this box.
    picRedBrd.SetBackColor(gdi::RGB(255, 255, 255));
    picRedBrdSrc.Move(0, 0, 80, 80);
    picButtons.Move(0, 0, 80, 170);

    // The menu bar is never seen: only the menus' items are popped up.
    for (Menu* top : {&NewAddMenu, &mnuPresContext, &mnuHelp, &mnuPhotoContext, &mnuRecord, &AlbumContextMenu,
                      &ShelveContextMenu, &PageViewMenu, &PageViewPhotoMenu, &mnuCover})
        top->SetVisible(false);

    // Design-time states.
    mnuAddFromAlbum.SetVisible(false);
    // Both zoom-out items start greyed, one in each menu that offers zooming.
    ZoomOut.SetEnabled(false);
    mnuPageViewZoomOut.SetEnabled(false);
    mnuShowPresModeShow.SetChecked(true);

    // Element 0 is made here, not in the class, because the array owns its items by pointer. Each
    // item keeps its address when the vector grows, so callbacks and parent links stay valid.
    mnuVerbs.push_back(std::make_unique<Menu>(&mnuOpenPhoto, QStringLiteral("[verbs]")));
    mnuVerbs[0]->Click = [this] { mnuVerbs_Click(0); };

    // Comes after the items exist and touches no verb: those need an index, which the handlers in
    // the table do not take.
    ConnectMenus();
}

frmEmpty::~frmEmpty() = default;

// Gives every item in the table a Click callback that calls its member function on this form. An
// item without a row keeps whatever Click it had, so a new command needs its row here.
void frmEmpty::ConnectMenus()
{
    // The pair type fixes the handler signature to no arguments and no result. The table is local,
    // which is fine because the callbacks copy what they need from it.
    const std::pair<Menu*, void (frmEmpty::*)()> handlers[] = {
        {&mnuAddFromCam, &frmEmpty::mnuAddFromCam_Click},
        {&mnuAddFromFolder, &frmEmpty::mnuAddFromFolder_Click},
        {&mnuAddPhotos, &frmEmpty::mnuAddPhotos_Click},
        {&mnuAddVideos, &frmEmpty::mnuAddVideos_Click},
        {&mnuAddEmpty, &frmEmpty::mnuAddEmpty_Click},
        {&mnuAddSubtitle, &frmEmpty::mnuAddSubtitle_Click},
        {&mnuDuplicatePhoto, &frmEmpty::mnuDuplicatePhoto_Click},
        {&mnuEndFunimation, &frmEmpty::mnuEndFunimation_Click},
        {&mnuPresNext, &frmEmpty::mnuPresNext_Click},
        {&mnuPresPrev, &frmEmpty::mnuPresPrev_Click},
        {&mnuShowPresMode2Pages, &frmEmpty::mnuShowPresMode2Pages_Click},
        {&mnuShowPresMode1Page, &frmEmpty::mnuShowPresMode1Page_Click},
        {&mnuAutoShow, &frmEmpty::mnuAutoShow_Click},
        {&mnuRecSkip, &frmEmpty::mnuRecSkip_Click},
        {&mnuRecNoTime, &frmEmpty::mnuRecNoTime_Click},
        {&left90, &frmEmpty::left90_Click},
        {&turn180, &frmEmpty::turn180_Click},
        {&right90, &frmEmpty::right90_Click},
        {&darker, &frmEmpty::darker_Click},
        {&brighter, &frmEmpty::brighter_Click},
        {&mnuPhotoContrastLess, &frmEmpty::mnuPhotoContrastLess_Click},
        {&mnuPhotoContrastMore, &frmEmpty::mnuPhotoContrastMore_Click},
        {&normalbright, &frmEmpty::normalbright_Click},
        {&mnuVolUp, &frmEmpty::mnuVolUp_Click},
        {&mnuVolDown, &frmEmpty::mnuVolDown_Click},
        {&ZoomIn, &frmEmpty::ZoomIn_Click},
        {&mnuMoveBack, &frmEmpty::mnuMoveBack_Click},
        {&mnuMoveForward, &frmEmpty::mnuMoveForward_Click},
        {&CutPhoto, &frmEmpty::CutPhoto_Click},
        {&mnuEditTitle, &frmEmpty::mnuEditTitle_Click},
        {&mnuHide, &frmEmpty::mnuHide_Click},
        {&mnuPresHelp, &frmEmpty::mnuPresHelp_Click},
        {&mnuPresClose, &frmEmpty::mnuPresClose_Click},
        {&mnuSettings, &frmEmpty::mnuSettings_Click},
        {&mnuVisual, &frmEmpty::mnuVisual_Click},
        {&mnuShowHelp, &frmEmpty::mnuShowHelp_Click},
        {&mnuHelpTopics, &frmEmpty::mnuHelpTopics_Click},
        {&mnuHelpIntro, &frmEmpty::mnuHelpIntro_Click},
        {&mnuAbout, &frmEmpty::mnuAbout_Click},
        {&mnuPhotoExport, &frmEmpty::mnuPhotoExport_Click},
        {&mnuPhotoStore, &frmEmpty::mnuPhotoStore_Click},
        {&mnuPhotoDelete, &frmEmpty::mnuPhotoDelete_Click},
        {&mnuPhotoPreview, &frmEmpty::mnuPhotoPreview_Click},
        {&mnuPhotoSound, &frmEmpty::mnuPhotoSound_Click},
        {&mnuPhotoRotate, &frmEmpty::mnuPhotoRotate_Click},
        {&mnuPhotoBright, &frmEmpty::mnuPhotoBright_Click},
        {&mnuPhotoCut, &frmEmpty::mnuPhotoCut_Click},
        {&mnuSetToBegin, &frmEmpty::mnuSetToBegin_Click},
        {&mnuSetToEnd, &frmEmpty::mnuSetToEnd_Click},
        {&mnuPhotoReloadPreview, &frmEmpty::mnuPhotoReloadPreview_Click},
        {&mnuPhotoUseAsTitle, &frmEmpty::mnuPhotoUseAsTitle_Click},
        {&mnuPhotoUseWelcome, &frmEmpty::mnuPhotoUseWelcome_Click},
        {&mnuSelAll, &frmEmpty::mnuSelAll_Click},
        {&mnuRecCurr, &frmEmpty::mnuRecCurr_Click},
        {&mnuRecAll, &frmEmpty::mnuRecAll_Click},
        {&mnuAlbumOpen, &frmEmpty::mnuAlbumOpen_Click},
        {&mnuAlbumRename, &frmEmpty::mnuAlbumRename_Click},
        {&mnuAlbumDelete, &frmEmpty::mnuAlbumDelete_Click},
        {&mnuRenameShelve, &frmEmpty::mnuRenameShelve_Click},
        {&mnuDeleteShelve, &frmEmpty::mnuDeleteShelve_Click},
        {&mnuNextPage1, &frmEmpty::mnuNextPage1_Click},
        {&mnuPrevPage1, &frmEmpty::mnuPrevPage1_Click},
        {&mnuPageViewPresModeShow, &frmEmpty::mnuPageViewPresModeShow_Click},
        {&mnuPageViewPresMode2Pages, &frmEmpty::mnuPageViewPresMode2Pages_Click},
        {&mnuPageViewPresMode1Page, &frmEmpty::mnuPageViewPresMode1Page_Click},
        {&mnuPageViewClose1, &frmEmpty::mnuPageViewClose1_Click},
        {&mnuNextPage2, &frmEmpty::mnuNextPage2_Click},
        {&mnuPrevPage2, &frmEmpty::mnuPrevPage2_Click},
        {&mnuPageViewPhotoPresModeShow, &frmEmpty::mnuPageViewPhotoPresModeShow_Click},
        {&mnuPageViewPhotoPresMode2Pages, &frmEmpty::mnuPageViewPhotoPresMode2Pages_Click},
        {&mnuPageViewPhotoPresMode1Page, &frmEmpty::mnuPageViewPhotoPresMode1Page_Click},
        {&mnuPageViewTurnLeft, &frmEmpty::mnuPageViewTurnLeft_Click},
        {&mnuPageViewTurn180, &frmEmpty::mnuPageViewTurn180_Click},
        {&mnuPageViewTurnRight, &frmEmpty::mnuPageViewTurnRight_Click},
        {&mnuPageViewDarker, &frmEmpty::mnuPageViewDarker_Click},
        {&mnuPageViewBrighter, &frmEmpty::mnuPageViewBrighter_Click},
        {&mnuPageViewContrastLess, &frmEmpty::mnuPageViewContrastLess_Click},
        {&mnuPageViewContrastMore, &frmEmpty::mnuPageViewContrastMore_Click},
        {&mnuPageViewBrightStandard, &frmEmpty::mnuPageViewBrightStandard_Click},
        {&mnuPageViewZoomIn, &frmEmpty::mnuPageViewZoomIn_Click},
        {&mnuPageViewMoveBack, &frmEmpty::mnuPageViewMoveBack_Click},
        {&mnuPageViewMoveForward, &frmEmpty::mnuPageViewMoveForward_Click},
        {&mnuPageViewCut, &frmEmpty::mnuPageViewCut_Click},
        {&mnuPageViewEditText, &frmEmpty::mnuPageViewEditText_Click},
        {&mnuPageViewRemoveFromShow, &frmEmpty::mnuPageViewRemoveFromShow_Click},
        {&mnuPageViewPageBreak, &frmEmpty::mnuPageViewPageBreak_Click},
        {&mnuPageViewClose2, &frmEmpty::mnuPageViewClose2_Click},
        {&mnuCoverFirst, &frmEmpty::mnuCoverFirst_Click},
        {&mnuCoverLast, &frmEmpty::mnuCoverLast_Click},
        {&mnuCoverPresModeShow, &frmEmpty::mnuCoverPresModeShow_Click},
        {&mnuCoverPresMode2Pages, &frmEmpty::mnuCoverPresMode2Pages_Click},
        {&mnuCoverPresMode1Page, &frmEmpty::mnuCoverPresMode1Page_Click},
    };
    // The lambda captures the member pointer by value, as the table is gone once this method
    // returns, and the form by pointer, which stays valid because the items are members of that
    // same form.
    for (const auto& [item, handler] : handlers)
        item->Click = [this, handler] { (this->*handler)(); };
}

// Runs once the window is loaded. The skin is optional, while the drawn pictures and key texts do
// not depend on it.
void frmEmpty::Form_Load()
{
    // The skin lies in the program folder; without it the cells stay blank.
    if (auto skin = gdi::LoadArtwork(modKorvi::AppPath + QStringLiteral("buttons.kxg"))) {
        const QSize size = skin->PixelSize();
        // The box grows with a larger skin but never drops below the five cells of 80 x 34. A skin
        // of 160 x 340 gives a box of that size, one of 60 x 100 still gives 80 x 170.
        picButtons.Move(0, 0, std::max(80, size.width()), std::max(170, size.height()));
        picButtons.SetPicture(skin.get());
    }
    DrawPictures();
    AppendKeyTexts();
}

// Appends to the present captions, so a second run on the same object would add the key names
// twice. The names are display text only; no key is bound here. An item whose caption is replaced
// later loses its key text unless the new caption brings its own.
void frmEmpty::AppendKeyTexts()
{
    // The keys that run the same commands in the windows that show the menus.
    const std::pair<Menu*, const char*> keys[] = {
        {&mnuEndFunimation, "Eingabetaste"},
        {&mnuPresPrev, "Rücktaste"},
        {&mnuPresClose, "Esc"},
        {&left90, "L"},
        {&right90, "R"},
        {&turn180, "T"},
        {&brighter, "+"},
        {&darker, "-"},
        {&mnuPhotoContrastLess, "J"},
        {&mnuPhotoContrastMore, "K"},
        {&normalbright, "0"},
        {&ZoomIn, "Bild-auf"},
        {&ZoomOut, "Bild-ab"},
        {&CutPhoto, "C"},
        {&mnuHide, "H"},
        {&mnuVolUp, "Q"},
        {&mnuVolDown, "A"},
        {&mnuAutoShow, "S"},
        {&mnuRecSkip, "S"},
        {&mnuRecNoTime, "W"},
        {&mnuEditTitle, "E"},
        {&mnuPresHelp, "F1"},
        {&mnuMoveBack, "Umschalt+Links"},
        {&mnuMoveForward, "Umschalt+Rechts"},
        {&mnuNextPage1, "Nach-Rechts"},
        {&mnuNextPage2, "Nach-Rechts"},
        {&mnuPrevPage1, "Nach-Links"},
        {&mnuPrevPage2, "Nach-Links"},
        {&mnuPageViewClose1, "Esc"},
        {&mnuPageViewClose2, "Esc"},
    };
    // The tab separates the label from the shortcut column: "&Heller" becomes "&Heller", a tab,
    // then "+". The names are decoded as UTF-8 because some, such as Rücktaste, hold an umlaut.
    for (const auto& [item, key] : keys)
        item->SetCaption(item->Caption() + QLatin1Char('\t') + QString::fromUtf8(key));
}

void frmEmpty::DrawPictures()
{
    // As constexpr values these can be read in the lambdas below without being captured.
    constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255), Black = 0, Red = gdi::RGB(224, 0, 0);
    // Picture2: the one-pixel dot pattern of the dotted drag frame.
    const auto dots =
        gdi::PictureFromPixels(102, 102, [](int x, int y) { return ((x + y) & 1) ? White : Black; });
    Picture2.SetPicture(dots.get());

    // picArrows: four arrow heads of 28 x 28 (left, right, up, down) on white.
    constexpr int ArrowsWidth = 112, ArrowsHeight = 28;
    // One flag per pixel, row by row across all four cells, 112 x 28 = 3136 in total. The heads
    // are marked here first, and the picture is then read from the flags.
    std::vector<bool> arrowPixels(size_t(ArrowsWidth * ArrowsHeight), false);
    for (int cell = 0; cell < 4; ++cell)
        for (int i = 0; i < 10; ++i)
            for (int j = -i; j <= i; ++j) {
                // Each head is described once, independent of direction: along runs from the tip
                // at 9 to the base at 18, across is centred on 14. Row i is 2i + 1 pixels wide, so
                // the tip has 1 pixel and the base 19, from 5 to 23.
                const int along = 9 + i, across = 14 + j;
                int x = 0, y = 0;
                // Turns the common shape into the four cells. Cells 0 and 1 lay it out
                // horizontally, 2 and 3 vertically, and 28 - along mirrors it: the tip at along 9
                // falls on x = 19 in cell 0 and on x = 9 in cell 1.
                switch (cell) {
                case 0:
                    x = 28 - along, y = across;
                    break;
                case 1:
                    x = along, y = across;
                    break;
                case 2:
                    x = across, y = 28 - along;
                    break;
                default:
                    x = across, y = along;
                    break;
                }
                // The clamp keeps a pixel inside its own cell if the shape is ever enlarged;
                // present values run from 5 to 23 and pass unchanged. The tip of cell 1 has x = 9
                // and y = 14, giving 14 * 112 + 28 + 9 = 1605.
                arrowPixels[size_t(std::clamp(y, 0, 27) * ArrowsWidth + cell * 28 + std::clamp(x, 0, 27))] =
                    true;
            }
    const auto arrows = gdi::PictureFromPixels(ArrowsWidth, ArrowsHeight, [&](int x, int y) {
        return arrowPixels[size_t(y * ArrowsWidth + x)] ? Black : White;
    });
    picArrows.SetPicture(arrows.get());

    // picRedBrdSrc: the crop frame's red border, two pixels wide, with its
    // corner handles of 8 x 8.
    const auto border = gdi::PictureFromPixels(80, 80, [](int x, int y) {
        const bool edge = x < 2 || x >= 78 || y < 2 || y >= 78;
        // Both coordinates must lie within 8 pixels of an outer edge. So (5, 5) is red as part of
        // a handle, while (40, 5) is white and (40, 1) is red through the edge test.
        const bool corner = (x < 8 || x >= 72) && (y < 8 || y >= 72);
        return edge || corner ? Red : White;
    });
    picRedBrdSrc.SetPicture(border.get());
    // This box gets no picture, just a cleared surface.
    picRedBrd.Cls();
}

void frmEmpty::Popup(forms::Form& host, Menu& menu, int x, int y, Menu* defaultItem, int flags)
{
    // A set script replaces the popup entirely: the host is not asked to show anything, and the
    // default item is passed on without being marked.
    if (PopupScript) {
        PopupScript(menu, defaultItem, x, y, flags);
        return;
    }
    // The host takes the flags before the coordinates, unlike this method's own parameter order.
    host.PopupMenu(menu, flags, x, y, defaultItem);
}

void frmEmpty::PopupAtMouse(forms::Form& host, Menu& menu, Menu* defaultItem)
{
    if (PopupScript) {
        // The cursor position is in screen pixels, so it is converted to the host's inner area.
        // Scripts thus get the same kind of coordinates from both popup methods.
        const QPoint at = host.ClientFromScreen(sys::GetCursorPos());
        PopupScript(menu, defaultItem, at.x(), at.y(), 0);
        return;
    }
    // The default item is bold for this popup only.
    const bool wasDefault = defaultItem && defaultItem->Default();
    if (defaultItem)
        defaultItem->SetDefault(true);
    // This call passes no default item, which is why the mark is set on the item itself
    // beforehand. It returns after the menu has closed, so the earlier mark can be put back right
    // after it; a null item skips both steps.
    host.PopupMenu(menu);
    if (defaultItem)
        defaultItem->SetDefault(wasDefault);
}
