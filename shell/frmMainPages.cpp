// The main window's pages: one of four picture boxes is shown below the
// 30-pixel title bar. Switching between them, fitting the page shown into the
// window, the layouts of the library page and the album edit page, and the
// overlay that keeps the page area's last picture on the screen while a page
// is laid out anew.

#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "shell/AlbumViewPage.h"
#include "shell/LayoutSteps.h"
#include "shell/frmMain.h"

#include <algorithm>

namespace {

constexpr int TitleBarHeight = 30;
constexpr int EditBarHeight = 134; // library edit bar, and the view-mode top of the shelves panel

constexpr gdi::COLORREF White = 0xFFFFFF;
constexpr gdi::COLORREF Black = 0x000000;

namespace L = LayoutSteps;

} // namespace

// ---------------------------------------------------------------- the page model

void frmMain::InitPages()
{
    // Pages 1 to 3 keep what is drawn into them; the library page draws through its shelf view.
    for (int i = 0; i < 4; ++i) {
        forms::PictureBox& page = picPage[size_t(i)];
        page.SetAutoRedraw(i != 0);
        page.SetBackColor(i == 2 ? Black : White);
        page.SetVisible(i == 0);
        page.Move(0, TitleBarHeight, 2, 2);
        page.Resize = [this, i] { picPage_Resize(i); };
    }
    InitRegisterPages();

    // Library page.
    EditBar.hwnd().SetContainer(&picPage[0]);
    EditBar.hwnd().Move(0, 0, EditBar.hwnd().Width(), EditBarHeight);
    // The shelf and photo-list scroll bars are as wide as the system's.
    const int scrollBarWidth =
        std::max(1, sys::CLng(SysInfo1.ScrollBarSize() / forms::Screen.TwipsPerPixelX));
    Library().InitControls(EditBarHeight, scrollBarWidth);
    PhotoList().PhotosScroll.Face().SetWidth(scrollBarWidth);

    // Album edit page: the album edit bar at its top, the register pages below.
    AlbEditBar.hwnd().SetContainer(&picPage[1]);
    AlbEditBar.hwnd().Move(0, 0);

    // Welcome page.
    WelcomeBar.hwnd().SetContainer(&picPage[3]);
    chkShowAgain.SetContainer(&picPage[3]);
    chkShowAgain.SetBackColor(White);

    // The overlay lies hidden above everything.
    fraFlickerFree.SetAutoRedraw(true);
    fraFlickerFree.SetVisible(false);
}

void frmMain::ShowPage(int32_t PageIndex, bool DoRefresh)
{
    if (PageIndex < 0 || PageIndex > 3)
        return;
    FocusHelpKey.clear();
    Library().PageChanging(PageIndex == 0, StartFolder);
    // Laid out while SelPage still names the old page, before it shows.
    PlacePage(PageIndex);
    for (int32_t i = 0; i < 4; ++i)
        if (i != PageIndex)
            picPage[size_t(i)].SetVisible(false);

    // Leaving a page: what it holds is released.
    if (PageIndex != 3 && SelPage == 3) {
        picPage[3].Move(picPage[3].Left(), picPage[3].Top(), 2, 2);
        picPage[3].Cls();
        WelcomeParts.reset();
        if (WelcomeBackground)
            WelcomeBackground->Free();
    }
    if (PageIndex != 2 && SelPage == 2) {
        picPage[2].Move(picPage[2].Left(), picPage[2].Top(), 2, 2);
        picPage[2].Cls();
    }
    if (PageIndex != 0 && SelPage == 0)
        Library().PageLeft();

    SelPage = PageIndex;
    SetTitleBarItems();
    picPage[size_t(PageIndex)].SetVisible(true);
    // The keys go where the user looks: on the library to its shelf tree
    // (the control that had them may have gone with the page left).
    if (PageIndex == 0)
        Library().ShelfTree().SetFocus();
    Library().SetBooksMoving(PageIndex == 0);
    if (DoRefresh)
        picPage[size_t(PageIndex)].Refresh();
}

void frmMain::PlacePage(int32_t PageIndex)
{
    // The view page's icon bar keeps to the page's right edge.
    ViewPage().KeepIconBarRight(ScaleWidth());
    if (PageIndex == -1)
        PageIndex = SelPage;
    if (PageIndex < 0 || PageIndex > 3)
        return;
    // The title bar spans the window's top.
    LayoutSteps::Move(TitleBar.hwnd(), 0, 0, ScaleWidth(), TitleBarHeight);
    LayoutSteps::PlaceChild(picPage[size_t(PageIndex)], 0, TitleBarHeight, ScaleWidth(),
                            ScaleHeight() - TitleBarHeight, [this, PageIndex] { picPage_Resize(PageIndex); });
}

// ---------------------------------------------------------------- page layouts

void frmMain::picPage_Resize(int32_t Index)
{
    switch (Index) {
    case 0:
        LayoutLibraryPage();
        break;
    case 1:
        LayoutAlbumEditPage();
        break;
    case 2:
        // Both icon bars show the current mode.
        if (EditOSD)
            EditOSD->SelectedIcon = Album.Album_ShowMode;
        ViewPage().Layout();
        break;
    case 3:
        LayoutWelcomePage();
        break;
    default:
        break;
    }
}

void frmMain::LayoutLibraryPage()
{
    forms::PictureBox& editBar = EditBar.hwnd();
    // The edit bar across the top in edit mode only.
    if (EditMode)
        L::Move(editBar, 0, 0, picPage[0].ScaleWidth(), EditBarHeight);
    editBar.SetVisible(EditMode);
    Library().Layout(EditMode ? editBar.Height() : EditBarHeight);
}

void frmMain::LayoutAlbumEditPage()
{
    // The album edit bar is always shown on its page, across its width.
    AlbEditBar.hwnd().SetVisible(true);
    LayoutSteps::Width(AlbEditBar.hwnd(), picPage[1].ScaleWidth());
    PlaceRegisterPage();
}

void frmMain::PlaceRegisterPage()
{
    const int16_t index = CurrentRegisterPage == 0 ? 0 : 1;
    forms::PictureBox& page = picPage[1];
    const int barHeight = AlbEditBar.hwnd().Height();
    LayoutSteps::PlaceChild(picRegisterPage[size_t(index)], 0, barHeight, page.ScaleWidth(),
                            double(page.ScaleHeight()) - barHeight,
                            [this, index] { picRegisterPage_Resize(index); });
}

// ---------------------------------------------------------------- the flicker-free overlay

void frmMain::ShowFlickerFree()
{
    const int top = TitleBar.hwnd().Height();
    const int width = std::max(1, ScaleWidth());
    const int height = std::max(1, ScaleHeight() - top);
    // The page area as it looks now stays on the screen while the overlay is up.
    const auto picture = gdi::Picture::FromImage(Grab(QRect(0, top, width, height)));
    fraFlickerFree.ZOrder(0);
    fraFlickerFree.Move(0, top, width, height);
    if (picture)
        fraFlickerFree.PaintPicture(*picture, 0, 0);
    fraFlickerFree.SetVisible(true);
}

void frmMain::HideFlickerFree2()
{
    fraFlickerFree.SetVisible(false);
}

gdi::RegionPtr frmMain::FlickerFreeRegion(forms::Control* KeepWindow1, forms::Control* KeepWindow2,
                                          bool CutScrollBar) const
{
    gdi::RegionPtr region(gdi::CreateRectRgn(0, 0, fraFlickerFree.Width(), fraFlickerFree.Height()));
    const QPoint origin = fraFlickerFree.ScreenRect().topLeft();
    auto cut = [&](forms::Control* keep, int rightShift) {
        if (!keep)
            return;
        QRect hole = keep->ScreenRect();
        if (hole.isNull())
            return;
        hole.translate(-origin);
        hole.setRight(hole.right() + rightShift);
        if (hole.isEmpty())
            return;
        const gdi::RegionPtr cutOut(gdi::CreateRectRgn(hole.left(), hole.top(), hole.left() + hole.width(),
                                                       hole.top() + hole.height()));
        gdi::CombineRgn(region.get(), region.get(), cutOut.get(), gdi::RGN_XOR);
    };
    cut(KeepWindow1, CutScrollBar ? -Library().ShelfScroll().Width() : 0);
    cut(KeepWindow2, 0);
    return region;
}

void frmMain::HideFlickerFree(forms::Control* KeepWindow1, forms::Control* KeepWindow2, bool CutScrollBar)
{
    const bool keep = KeepWindow1 || KeepWindow2;
    // The keep windows show through first; the rest of the page area is
    // exposed when the overlay goes.
    if (keep)
        fraFlickerFree.SetRegion(FlickerFreeRegion(KeepWindow1, KeepWindow2, CutScrollBar).get());
    fraFlickerFree.SetVisible(false);
    if (keep)
        fraFlickerFree.SetRegion(gdi::HRGN(nullptr)); // the full rectangle again
    forms::DoEvents();
}
