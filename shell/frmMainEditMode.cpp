// Switching between view mode and edit mode. On the library page edit mode
// adds the placeholder book and the library edit bar; with an open album it
// chooses between the album edit page and the album view page. The switch is
// played behind the flicker-free overlay, with a sliding animation drawn
// straight onto the overlay when AnimateEditMode is on.
#include "gfx/COffScreenDC.h"
#include "gfx/modAniOnScreen.h"
#include "gfx/modMixBlt.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double FrameSeconds = 0.02;
constexpr double BubbleWaitSeconds = 0.05;

// Busy wait until the clock is past t0 + FrameSeconds; no events run.
void WaitForFrameEnd(double t0)
{
    while (modMixBlt::PreciseTimer() <= t0 + FrameSeconds) {
    }
}

// Plays frames 1..count on the overlay: each is drawn, shown and reported to
// the hook, and lasts at least FrameSeconds from its start (the last one only
// when waitAfterLast).
template <class DrawFrame>
void PlayFrames(forms::PictureBox& overlay, const std::function<void(int32_t)>& shown, int32_t count,
                bool waitAfterLast, DrawFrame draw)
{
    for (int32_t i = 1; i <= count; ++i) {
        const double t0 = modMixBlt::PreciseTimer();
        draw(i);
        overlay.Refresh();
        if (shown)
            shown(i);
        if (i < count || waitAfterLast)
            WaitForFrameEnd(t0);
    }
}

// The share of the way done at frame i of 14, slowing towards the end.
double Eased(int32_t i, int power)
{
    return 1.0 - std::pow(1.0 - i / 14.0, power);
}

// Filling with a brush; an empty rectangle draws nothing.
void Fill(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, gdi::HBRUSH brush)
{
    if (right <= left || bottom <= top)
        return;
    gdi::RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    gdi::FillRect(dc, &rect, brush);
}

void Copy(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx, int32_t sy)
{
    if (w > 0 && h > 0 && src)
        gdi::BitBlt(dst, x, y, w, h, src, sx, sy, gdi::SRCCOPY);
}

void Shadow(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx, int32_t sy,
            bool vertical, int32_t strength, bool taperStart)
{
    if (w > 0 && h > 0 && src)
        modMixBlt::DrawShadow(dst, x, y, w, h, src, sx, sy, vertical, uint8_t(std::clamp(strength, 0, 255)),
                              false, taperStart, false, false, false);
}

// The solid white and black brushes of an animation, deleted with it.
struct Brushes {
    gdi::HBRUSH white = gdi::CreateSolidBrush(gdi::RGB(255, 255, 255));
    gdi::HBRUSH black = gdi::CreateSolidBrush(gdi::RGB(0, 0, 0));
    ~Brushes()
    {
        gdi::DeleteObject(white);
        gdi::DeleteObject(black);
    }
};

} // namespace

void frmMain::ChangeEditModeState(bool NewState)
{
    // The switch lets events run; a switch asked for meanwhile follows when
    // this one is done, so the last request wins and no two overlap.
    if (EditModeSwitching) {
        PendingEditModeState = NewState ? 1 : 0;
        return;
    }
    EditModeSwitching = true;
    for (;;) {
        EditMode = NewState;
        if (NewState)
            SetLibraryBarItems();
        Library().EditModeChanged(NewState);

        if (SelPage == 0) {
            // The pointer is on the mode's button, not on a book: a hovered
            // book slides back into the shelf, and its info card (shown or
            // pending) goes before the overlay takes the screen's picture.
            Library().SetHoveredBook(0);
            Library().HideAlbumInfo();
            // An open help bubble gets a moment to go.
            if (modKorvi::OpenBubbleCount != 0)
                forms::DoEventsUntil(sys::GetClock() + BubbleWaitSeconds);
            ShowFlickerFree();
            if (NewState)
                Library().AddNewAlb();
            else
                Library().RemoveNewAlb();
            picPage_Resize(0);
            SetTitleBarItems();
            forms::DoEvents();
            if (NewState)
                AnimateEnterEditMode(false);
            else
                AnimateLeaveEditMode();
            forms::Control* keep = NewState && AnimateEditMode ? &EditBar.hwnd() : nullptr;
            HideFlickerFree(&Library().ShelfView(), keep, Library().ShelfScroll().Enabled());
            Library().picRegal_Paint();
        } else if (SelPage == 1 || SelPage == 2) {
            forms::DoEvents();
            ShowFlickerFree();
            forms::Control* keep = nullptr;
            if (NewState) {
                ShowPage(1);
                if (CurrentRegisterPage == 1)
                    ApplyShowChanges();
                forms::DoEvents();
                AnimateEnterEditMode(false);
                if (AnimateEditMode)
                    keep = &AlbEditBar.hwnd();
            } else {
                ShowPage(2);
                forms::DoEvents();
                AnimateLeaveEditMode();
            }
            HideFlickerFree(keep, nullptr, false);
            if (NewState && AnimateEditMode)
                AlbEditBar.DrawAll(false);
        }
        // (On the welcome page the caller switches the page.)

        if (PendingEditModeState < 0 || bool(PendingEditModeState) == EditMode) {
            PendingEditModeState = -1;
            break;
        }
        NewState = PendingEditModeState == 1;
        PendingEditModeState = -1;
    }
    EditModeSwitching = false;
}

void frmMain::AnimateEnterEditMode(bool SlideInShelves)
{
    if (!AnimateEditMode)
        return;
    DesignBar& bar = (SelPage == 0 || SelPage == 3) ? EditBar : AlbEditBar;
    const int32_t BarH = sys::CLng(bar.hwnd().Height());
    const int32_t W = ScaleWidth();
    const gdi::HDC dc = fraFlickerFree.hDC();
    const int32_t H = fraFlickerFree.ScaleHeight();
    if (BarH < 1 || W < 1 || !dc)
        return;
    COffScreenDC picture;
    picture.Create(dc, W, BarH);
    if (picture.Invalid())
        return;
    bar.DrawAll(false, picture.hdc());
    const Brushes brushes;

    const bool library = SelPage == 0;
    const bool panelStays = library && !Library().Settings().AutoHideShelves && !SlideInShelves;
    const bool photosPage = SelPage == 1 && CurrentRegisterPage == 1;
    PlayFrames(fraFlickerFree, EditModeFrameShown, 14, false, [&](int32_t i) {
        const double f = Eased(i, 2);
        const int32_t y = sys::CLng(f * BarH);
        // The bar slides down from under the title bar.
        Copy(dc, 0, 0, W, y, picture.hdc(), 0, BarH - y);
        // The shelf shows its books again once the bar is nearly down.
        if (library && i == 12)
            Copy(dc, Library().ShelfView().Left(), Library().ShelfView().Top(),
                 Library().ShelfView().ScaleWidth(), Library().ShelfView().ScaleHeight(),
                 Library().ShelfBuffer().hDC(), 0, Library().RegalViewInBuffer());
        int32_t Wp = 0;
        if (!panelStays) {
            if (photosPage) {
                // A white sheet grows downwards.
                const int32_t Ys = sys::CLng(i / 14.0 * ScaleHeight());
                Shadow(dc, 0, Ys, W, 5, dc, 0, Ys, true, 100, false);
                Fill(dc, 0, y, W, Ys, brushes.white);
            } else {
                // A white panel grows from the left.
                Wp = sys::CLng(f * Library().ShelvesPanel().Width());
                Shadow(dc, Wp, y, 5, H - y, dc, Wp, y, false, 100 - i, true);
                Fill(dc, Wp - 1, y, Wp, H, brushes.black);
                Fill(dc, 0, y, Wp - 1, H, brushes.white);
            }
        }
        if (!photosPage) {
            const int32_t x = panelStays ? Library().ShelfView().Left() : Wp;
            Shadow(dc, x, y, W - x, 5, dc, x, y, true, 100 - 2 * i, panelStays);
        }
    });
}

void frmMain::AnimateLeaveEditMode()
{
    if (!AnimateEditMode)
        return;
    const bool library = SelPage == 0;
    const int32_t BarH = sys::CLng((library ? EditBar : AlbEditBar).hwnd().Height());
    const int32_t PanelW = sys::CLng(Library().ShelvesPanel().Width());
    const auto Hint = DesignObjects.Item(QStringLiteral("LibViewHint"));
    const int32_t Wd = fraFlickerFree.ScaleWidth();
    const int32_t H = fraFlickerFree.ScaleHeight();
    const gdi::HDC dc = fraFlickerFree.hDC();
    if (!dc || Wd < 1 || H < 1)
        return;
    // The new page: the album view page, or the shelf's back buffer at its
    // scroll position.
    const gdi::HDC pageDc = library ? Library().ShelfBuffer().hDC() : picPage[2].hDC();
    const int32_t pageOffset = library ? Library().RegalViewInBuffer() : 0;
    auto reveal = [&](int32_t x, int32_t r, int32_t w, int32_t h) {
        Copy(dc, x, r, w, h, pageDc, x, r + pageOffset);
    };
    auto pageShadow = [&](int32_t x, int32_t r, int32_t w, int32_t h, bool vertical) {
        Shadow(dc, x, r, w, h, pageDc, x, r + pageOffset, vertical, 100, false);
    };
    const Brushes brushes;

    const bool panelSlides =
        (!library && CurrentRegisterPage == 0) || (library && Library().Settings().AutoHideShelves);
    const bool sheetSlides = !library && CurrentRegisterPage != 0;
    int32_t PrevY = BarH;
    int32_t PrevW = PanelW;
    PlayFrames(fraFlickerFree, EditModeFrameShown, 13, true, [&](int32_t i) {
        const double f = Eased(i, 3);
        const int32_t y = sys::CLng(BarH - f * BarH);
        const int32_t W =
            library && !Library().Settings().AutoHideShelves ? PanelW : sys::CLng(PanelW - f * PanelW);
        // The bar slides up.
        Copy(dc, 0, 0, Wd, y, dc, 0, PrevY - y);
        if (panelSlides) {
            // The left panel slides out to the left.
            Fill(dc, 0, y, W, BarH, brushes.white);
            Fill(dc, W - 1, y, W, BarH, brushes.black);
            const int32_t panelH = library ? picPage[0].Height() - BarH : picCoverPreview.Height();
            Copy(dc, 0, BarH, W, panelH, dc, PrevW - W, BarH);
            reveal(W + 5, PrevY + 5, PanelW + 10 - (W + 5), H - (PrevY + 5));
            pageShadow(W, y + 5, 5, H - (y + 5), false);
            if (i == 1)
                reveal(PanelW, BarH, Wd - PanelW, H - BarH);
            reveal(W, y + 5, Wd - W, PrevY - y);
            pageShadow(W, y, Wd - W, 5, true);
        } else if (sheetSlides) {
            // The white sheet slides up and out.
            const int32_t Hv = picPage[2].ScaleHeight();
            const int32_t Hs = sys::CLng((Hv - BarH) * (1.0 - i / 14.0));
            Copy(dc, 0, y, Wd, Hs, dc, 0, PrevY + sys::CLng((Hv - BarH) / 14.0));
            reveal(0, y + Hs + 5, Wd, H - (y + Hs + 5));
            pageShadow(0, y + Hs, Wd, 5, true);
        } else if (library) {
            // The docked panel stays; the view hint comes with the bar.
            if (i == 1)
                reveal(PanelW, BarH, Wd - PanelW, H - BarH);
            reveal(PanelW, y + 5, Wd - PanelW, PrevY - y);
            pageShadow(PanelW, y, Wd - PanelW, 5, true);
            if (Hint && DesignSrc && !DesignSrc->Invalid())
                Copy(dc, 0, y, Hint->Width, Hint->Height - y, DesignSrc->hdc(), Hint->Left(1),
                     Hint->Top(1) + y);
        }
        PrevY = y;
        PrevW = W;
    });
    fraFlickerFree.SetVisible(true);
}

void frmMain::EditShelvesNow()
{
    frmEditShelves& shelves = forms::Instance<frmEditShelves>();
    ShowFlickerFree();
    // An outline grows from the shelves panel to the management window.
    const QPoint origin = fraFlickerFree.ScreenRect().topLeft();
    modAniOnScreen::AnimateRect(0, Library().ShelvesPanel().Top(), Library().ShelvesPanel().Width(),
                                Library().ShelvesPanel().Height(), shelves.Left() - origin.x(),
                                shelves.Top() - origin.y(), shelves.Width(), shelves.Height(), 30,
                                fraFlickerFree);
    HideFlickerFree2();
    // The management window gives the main window back when it closes.
    SetEnabled(false);
    shelves.Show(forms::vbModeless, this);
}

void frmMain::EditShelvesEnded(const QRect& Closing)
{
    SetEnabled(true);
    Show();
    // The tree anew: the shown shelf again, or the root when it has gone.
    Library().InitFolderTree(Library().ShelfFolder());
    ShowFlickerFree();
    const QPoint origin = fraFlickerFree.ScreenRect().topLeft();
    modAniOnScreen::AnimateRect(Closing.left() - origin.x(), Closing.top() - origin.y(), Closing.width(),
                                Closing.height(), 0, Library().ShelvesPanel().Top(),
                                Library().ShelvesPanel().Width(), Library().ShelvesPanel().Height(), 20,
                                fraFlickerFree);
    HideFlickerFree2();
}

void frmMain::ApplyShowChanges()
{
    if (!Album_PhotosPageLoaded)
        return;
    if (ChangedDuringShow) {
        ChangedDuringShow = false;
        if (SelAfterShow == Album.Album_MarkedPhoto || SelAfterShow == 0)
            CurrentPhotoChanged();
    }
    if (SelAfterShow != 0) {
        if (SelAfterShow != Album.Album_MarkedPhoto) {
            int32_t index = SelAfterShow;
            MarkPhoto(index, false, true);
        }
        SelAfterShow = 0;
    }
}
