// The library page's place in the window: its controls' first places, the
// layout of the shelves panel, the shelf view and the scroll bar for the
// window's mode, the panel's look, and what the page does as it shows and as it goes.
#include "library/LibraryPage.h"

#include "platform/forms/Form.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/sys/Convert.h"
#include "shell/LayoutSteps.h"

#include <utility>

namespace {

constexpr int32_t ShelvesPanelWidth = 210;
constexpr int32_t TreeGapViewMode = 15; // the shelf tree stops this far above the panel's bottom
constexpr gdi::COLORREF White = 0xFFFFFF;

namespace L = LayoutSteps;

} // namespace

void LibraryPage::InitControls(int32_t BarHeight, int32_t ScrollBarWidth)
{
    forms::PictureBox& page = Host.LibraryArea();
    picEdgeStrip.SetAutoRedraw(true);
    picEdgeStrip.SetVisible(false);
    picRegal.SetContainer(&page);
    picRegal.SetBackColor(White);
    picRegal.Resize = [this] { picRegal_Resize(); };
    ConnectShelfView();
    fraShelves.SetBorderStyle(0);
    fraShelves.SetBackColor(White);
    fraShelves.Move(0, BarHeight, ShelvesPanelWidth, 400);
    // Children of the panel: the tree, the folder-object switch below it in
    // edit mode and the hide button below it in view mode.
    treBretter.Move(0, 0, ShelvesPanelWidth - 1, 360);
    imgGimmSwitch.Move(0, 360, ShelvesPanelWidth - 1, 20);
    fraHideShelves.Move(0, 360, ShelvesPanelWidth - 1, 16);
    for (forms::Image* picture : {&imgReduce, &imgExpand, &imgGimmOpened, &imgGimmClosed})
        picture->SetVisible(false);
    lstGimmSel.SetContainer(&page);
    lstGimmSel.SetFont(QStringLiteral("MS Sans Serif"), 9.75f);
    lstGimmSel.SetVisible(false);
    lstGimmSel.ZOrder(0);
    // The scroll bar is as wide as the system's.
    RegalScroll.SetWidth(ScrollBarWidth);
    RegalScroll.SetVisible(false);
    RegalScroll.ZOrder(0);
}

void LibraryPage::Layout(int32_t BarHeight)
{
    forms::PictureBox& page = Host.LibraryArea();
    const int PW = page.ScaleWidth();
    const int PH = page.ScaleHeight();
    const int PHo = page.Height();
    const bool editMode = Host.InEditMode();
    treBretter.SetTop(0);

    if (editMode) {
        // The panel below the edit bar; with the folder-object chooser open
        // it leaves the lower third of the page to the chooser.
        L::Top(fraShelves, BarHeight);
        const int32_t F = FolderObjectListOpen ? -1 : 0;
        L::Height(fraShelves, (PHo - fraShelves.Top()) + (sys::CLng(double(F) * PHo) / 3));
        L::Height(treBretter, fraShelves.Height() - imgGimmSwitch.Height());
        L::Move(imgGimmSwitch, 0, treBretter.Height());
        if (FolderObjectListOpen)
            L::Move(lstGimmSel, -1, fraShelves.Top() + fraShelves.Height() - 1, fraShelves.Width() + 1,
                    PHo - fraShelves.Top() - fraShelves.Height() + 2);
        ShelvesSlidIn = true;
    } else {
        // View mode: the panel from the top when it hides itself, else
        // level with where the edit bar would end.
        if (settings_.AutoHideShelves) {
            if (!ShelvesSlidIn)
                fraShelves.SetVisible(false);
            L::Top(fraShelves, 0);
            fraHideShelves.SetPicture(imgExpand.Picture());
        } else {
            L::Top(fraShelves, BarHeight);
            ShelvesSlidIn = true;
            fraHideShelves.SetPicture(imgReduce.Picture());
        }
        L::Height(fraShelves, PHo - fraShelves.Top());
        L::Height(treBretter, fraShelves.Height() - TreeGapViewMode);
        // One pixel up into the tree's bottom.
        L::Move(fraHideShelves, 0, treBretter.Height() - 1);
    }

    // The shelf view right of the docked panel (under it when it hides itself).
    const int X = (settings_.AutoHideShelves && !editMode) ? 0 : fraShelves.Width();
    const int Y = editMode ? BarHeight : 0;
    L::PlaceChild(picRegal, X, Y, double(PW) - X, double(PH) - Y, [this] { picRegal_Resize(); });

    fraShelves.SetVisible(ShelvesSlidIn);
    fraHideShelves.SetVisible(!editMode);
    imgGimmSwitch.SetVisible(editMode);
    lstGimmSel.SetVisible(FolderObjectListOpen && editMode);

    // The scroll bar at the page's right edge, as high as the shelf view.
    L::Move(RegalScroll, PW - RegalScroll.Width(), picRegal.Top());
    L::Height(RegalScroll, picRegal.Height());
    // A new layout draws the panel anew: a book's edge over it is gone.
    picEdgeStrip.SetVisible(false);
    DrawLibraryViewHint();
}

void LibraryPage::PageChanging(bool Shown, const QString& StartFolder)
{
    PendingInfoAlbum = 0;
    if (settings_.AutoHideShelves)
        ShelvesSlidIn = false;
    if (!Shown)
        return;
    // The shelf tree is filled once, on the first showing of the page.
    if (!FolderTreeReady) {
        SuppressShelfAnimation = true;
        InitFolderTree(StartFolder);
        SuppressShelfAnimation = false;
        FolderTreeReady = true;
    }
    picRegal.SetEnabled(true);
}

void LibraryPage::PageLeft()
{
    picRegal.SetEnabled(false);
    picRegalTemp.Move(picRegalTemp.Left(), picRegalTemp.Top(), 5, 5);
    picRegalTemp.Cls();
    Regal_RowDrawn.clear(); // nothing of the shelf is drawn any more
    CurrentFolderObject = 0;
    QString noPhoto;
    DrawFolderObject(noPhoto, false);
}

void LibraryPage::SetBooksMoving(bool PageShown)
{
    tmrRegalAni.SetEnabled(PageShown && settings_.AnimateAlbums);
}

void LibraryPage::PreparePanel(const QString& PictureFolder)
{
    // The shelves panel with the tree in the main window's look, the
    // pictures of its hide button and its folder-object switch.
    fraShelves.SetWidth(ShelvesPanelWidth);
    treBretter.SetWidth(ShelvesPanelWidth - 1);
    treBretter.IsInMainFrm();
    const std::pair<forms::Image*, const char*> panelPictures[] = {{&imgReduce, "reduce"},
                                                                   {&imgExpand, "expand"},
                                                                   {&imgGimmOpened, "gimm-opened"},
                                                                   {&imgGimmClosed, "gimm-closed"}};
    for (const auto& [image, name] : panelPictures)
        image->SetPicture(gdi::AlphaImage::FromFile(PictureFolder +
                                                    QStringLiteral("panel/%1.png").arg(QLatin1String(name))));
    FolderTreeReady = false;
    // The folder-object chooser starts closed.
    imgGimmSwitch.SetPicture(imgGimmClosed.Picture());
}
