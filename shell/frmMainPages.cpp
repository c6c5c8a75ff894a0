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
#include "shell/LayoutSteps.h"
#include "shell/frmMain.h"

#include <algorithm>

namespace {

constexpr int TitleBarHeight = 30;
constexpr int EditBarHeight = 134; // library edit bar, and the view-mode top of the shelves panel
constexpr int ShelvesPanelWidth = 210;
constexpr int TreeGapViewMode = 15; // the shelf tree stops this far above the panel's bottom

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
    Library().picEdgeStrip.SetAutoRedraw(true);
    Library().picEdgeStrip.SetVisible(false);

    // Library page.
    EditBar.hwnd().SetContainer(&picPage[0]);
    EditBar.hwnd().Move(0, 0, EditBar.hwnd().Width(), EditBarHeight);
    Library().picRegal.SetContainer(&picPage[0]);
    Library().picRegal.SetBackColor(White);
    Library().picRegal.Resize = [this] { Library().picRegal_Resize(); };
    Library().ConnectShelfView();
    Library().fraShelves.SetBorderStyle(0);
    Library().fraShelves.SetBackColor(White);
    Library().fraShelves.Move(0, EditBarHeight, ShelvesPanelWidth, 400);
    // Children of the panel: the tree, the folder-object switch below it in
    // edit mode and the hide button below it in view mode.
    Library().treBretter.Move(0, 0, ShelvesPanelWidth - 1, 360);
    Library().imgGimmSwitch.Move(0, 360, ShelvesPanelWidth - 1, 20);
    Library().fraHideShelves.Move(0, 360, ShelvesPanelWidth - 1, 16);
    for (forms::Image* picture :
         {&Library().imgReduce, &Library().imgExpand, &Library().imgGimmOpened, &Library().imgGimmClosed})
        picture->SetVisible(false);
    Library().lstGimmSel.SetContainer(&picPage[0]);
    Library().lstGimmSel.SetFont(QStringLiteral("MS Sans Serif"), 9.75f);
    Library().lstGimmSel.SetVisible(false);
    Library().lstGimmSel.ZOrder(0);
    // The shelf and photo-list scroll bars are as wide as the system's.
    const int scrollBarWidth =
        std::max(1, sys::CLng(SysInfo1.ScrollBarSize() / forms::Screen.TwipsPerPixelX));
    Library().RegalScroll.SetWidth(scrollBarWidth);
    Library().RegalScroll.SetVisible(false);
    Library().RegalScroll.ZOrder(0);
    PhotoList().PhotosScroll.Face().SetWidth(scrollBarWidth);

    // Album edit page: the album edit bar at its top, the register pages below.
    AlbEditBar.hwnd().SetContainer(&picPage[1]);
    AlbEditBar.hwnd().Move(0, 0);

    // Welcome page.
    WelcomeBar.hwnd().SetContainer(&picPage[3]);
    chkShowAgain.SetContainer(&picPage[3]);
    chkShowAgain.SetBackColor(White);

    // Album view page.
    InitViewPageControls();

    // The overlay lies hidden above everything.
    fraFlickerFree.SetAutoRedraw(true);
    fraFlickerFree.SetVisible(false);
}

void frmMain::ShowPage(int32_t PageIndex, bool DoRefresh)
{
    if (PageIndex < 0 || PageIndex > 3)
        return;
    FocusHelpKey.clear();
    Library().PendingInfoAlbum = 0;
    if (AutoHideShelves)
        Library().ShelvesSlidIn = false;
    // The shelf tree is filled once, on the first showing of the library page.
    if (PageIndex == 0 && !Library().FolderTreeReady) {
        Library().SuppressShelfAnimation = true;
        Library().InitFolderTree(StartFolder);
        Library().SuppressShelfAnimation = false;
        Library().FolderTreeReady = true;
    }
    if (PageIndex == 0)
        Library().picRegal.SetEnabled(true);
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
    if (PageIndex != 0 && SelPage == 0) {
        Library().picRegal.SetEnabled(false);
        Library().picRegalTemp.Move(Library().picRegalTemp.Left(), Library().picRegalTemp.Top(), 5, 5);
        Library().picRegalTemp.Cls();
        Library().Regal_RowDrawn.clear(); // nothing of the shelf is drawn any more
        Library().CurrentFolderObject = 0;
        QString noPhoto;
        Library().DrawFolderObject(noPhoto, false);
    }

    SelPage = PageIndex;
    SetTitleBarItems();
    picPage[size_t(PageIndex)].SetVisible(true);
    Library().tmrRegalAni.SetEnabled(PageIndex == 0 && Library().AnimateAlbums);
    if (DoRefresh)
        picPage[size_t(PageIndex)].Refresh();
}

void frmMain::PlacePage(int32_t PageIndex)
{
    // The view page's icon bar keeps to the page's right edge.
    if (ViewOSD)
        ViewOSD->LeftOnSrc = ScaleWidth() - ViewOSD->Width;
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
        LayoutViewPage();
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
    forms::PictureBox& page = picPage[0];
    const int PW = page.ScaleWidth();
    const int PH = page.ScaleHeight();
    const int PHo = page.Height();
    forms::PictureBox& editBar = EditBar.hwnd();

    // The edit bar across the top in edit mode only.
    if (EditMode)
        L::Move(editBar, 0, 0, PW, EditBarHeight);
    editBar.SetVisible(EditMode);
    Library().treBretter.SetTop(0);

    if (EditMode) {
        // The panel below the edit bar; with the folder-object chooser open
        // it leaves the lower third of the page to the chooser.
        L::Top(Library().fraShelves, editBar.Height());
        const int32_t F = Library().FolderObjectListOpen ? -1 : 0;
        L::Height(Library().fraShelves,
                  (PHo - Library().fraShelves.Top()) + (sys::CLng(double(F) * PHo) / 3));
        L::Height(Library().treBretter, Library().fraShelves.Height() - Library().imgGimmSwitch.Height());
        L::Move(Library().imgGimmSwitch, 0, Library().treBretter.Height());
        if (Library().FolderObjectListOpen)
            L::Move(Library().lstGimmSel, -1, Library().fraShelves.Top() + Library().fraShelves.Height() - 1,
                    Library().fraShelves.Width() + 1,
                    PHo - Library().fraShelves.Top() - Library().fraShelves.Height() + 2);
        Library().ShelvesSlidIn = true;
    } else {
        // View mode: the panel from the top when it hides itself, else
        // level with where the edit bar would end.
        if (AutoHideShelves) {
            if (!Library().ShelvesSlidIn)
                Library().fraShelves.SetVisible(false);
            L::Top(Library().fraShelves, 0);
            Library().fraHideShelves.SetPicture(Library().imgExpand.Picture());
        } else {
            L::Top(Library().fraShelves, EditBarHeight);
            Library().ShelvesSlidIn = true;
            Library().fraHideShelves.SetPicture(Library().imgReduce.Picture());
        }
        L::Height(Library().fraShelves, PHo - Library().fraShelves.Top());
        L::Height(Library().treBretter, Library().fraShelves.Height() - TreeGapViewMode);
        // One pixel up into the tree's bottom.
        L::Move(Library().fraHideShelves, 0, Library().treBretter.Height() - 1);
    }

    // The shelf view right of the docked panel (under it when it hides itself).
    const int X = (AutoHideShelves && !EditMode) ? 0 : Library().fraShelves.Width();
    const int Y = EditMode ? editBar.Height() : 0;
    L::PlaceChild(Library().picRegal, X, Y, double(PW) - X, double(PH) - Y,
                  [this] { Library().picRegal_Resize(); });

    Library().fraShelves.SetVisible(Library().ShelvesSlidIn);
    Library().fraHideShelves.SetVisible(!EditMode);
    Library().imgGimmSwitch.SetVisible(EditMode);
    Library().lstGimmSel.SetVisible(Library().FolderObjectListOpen && EditMode);

    // The scroll bar at the page's right edge, as high as the shelf view.
    L::Move(Library().RegalScroll, PW - Library().RegalScroll.Width(), Library().picRegal.Top());
    L::Height(Library().RegalScroll, Library().picRegal.Height());
    // A new layout draws the panel anew: a book's edge over it is gone.
    Library().picEdgeStrip.SetVisible(false);
    Library().DrawLibraryViewHint();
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
    cut(KeepWindow1, CutScrollBar ? -Library().RegalScroll.Width() : 0);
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
