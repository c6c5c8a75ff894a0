// The moving books: the hovered book slides out and back, a clicked book is
// pulled far out, its cover swings open and grows over the page, and then the
// album opens; the placeholder turns into a new book first.
#include "library/LibraryPage.h"

#include "gfx/modAniOnScreen.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/sys/Clock.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr uint8_t HoverStep = 21, PulledOutStep = 57;

} // namespace

void LibraryPage::tmrRegalAni_Timer()
{
    // The books stand still under a help bubble and behind the slid-in panel.
    if (modKorvi::OpenBubbleCount != 0 || (!Host.InEditMode() && settings_.AutoHideShelves && ShelvesSlidIn))
        return;
    const int32_t n = int32_t(Regal_AlbumAni.size());
    if (RegalDelMode || RegalRenMode || Regal_DraggedAlbum != 0 || n == 0 || Regal_AlbumPaths.size() != n)
        return;
    bool changed = false;
    for (int32_t i = 1; i <= n; ++i) {
        uint8_t& step = Regal_AlbumAni[size_t(i - 1)];
        if (i == Regal_OpeningAlbum) {
            if (step < PulledOutStep) {
                step = uint8_t(step + 3);
                RegalRedrawAlbum(i, true, false, false, QString(), false);
                changed = true;
                if (step > 0 && (!settings_.AutoHideShelves || Host.InEditMode()))
                    DrawEdgeStrip(i);
            }
        } else if (i == LastInfoBook) {
            if (Regal_AlbumPaths[i - 1].isEmpty() && !settings_.DrawShadows)
                continue;
            if (step < HoverStep) {
                step = uint8_t(step + 3);
                RegalRedrawAlbum(i, true, false, false, QString(), false);
                changed = true;
            }
        } else if (step > 0) {
            step = uint8_t(step >= 3 ? step - 3 : 0);
            RegalRedrawAlbum(i, true, true, false, QString(), false);
            changed = true;
        }
    }
    if (changed)
        picRegal_Paint();
}

// A book's open or a new album waits for no other: while one is under way
// (its book still moving, or the album opening or closing) a click on a book
// does nothing.
bool LibraryPage::AlbumOpenOrCloseUnderWay() const
{
    return Regal_AnimatingOpen || Host.AlbumOpenOrCloseUnderWay();
}

void LibraryPage::OpenAlbumFromBook(int32_t Book)
{
    if (Book < 1 || Book > Regal_AlbumPaths.size() || Regal_AlbumPaths[Book - 1].isEmpty() ||
        AlbumOpenOrCloseUnderWay())
        return;
    HideAlbumInfo();
    Regal_AnimatingOpen = true;
    if (settings_.AnimateAlbums) {
        Regal_OpeningAlbum = Book;
        LastInfoBook = 0;
        tmrRegalAni.SetEnabled(false);
        const double pace = tmrRegalAni.Interval() / 1000.0;
        // The book is pulled out in at most 19 steps of 3 pixels. Where the
        // animation step stands still (under a help bubble, behind the
        // slid-in panel) the book is moved on here, so the loop always ends.
        for (int guard = 0; guard < PulledOutStep / 3 && size_t(Book) <= Regal_AlbumAni.size() &&
                            Regal_AlbumAni[size_t(Book - 1)] < PulledOutStep;
             ++guard) {
            const double start = sys::GetClock();
            const uint8_t before = Regal_AlbumAni[size_t(Book - 1)];
            tmrRegalAni_Timer();
            if (size_t(Book) <= Regal_AlbumAni.size() && Regal_AlbumAni[size_t(Book - 1)] == before) {
                Regal_AlbumAni[size_t(Book - 1)] = uint8_t(before + 3);
                RegalRedrawAlbum(Book, true, false, true, QString(), false);
            }
            forms::WaitLettingWindowsRun(start + pace);
        }
        Regal_OpeningAlbum = 0;
    }
    if (settings_.AnimateOpenAlbum)
        AnimateAlbumOpening(Book);
    Regal_AnimatingOpen = false;
    const QString file = Regal_AlbumPaths[Book - 1];
    if (!Host.OpenAlbum(file, false) && size_t(Book) <= Regal_AlbumAni.size()) {
        // The album did not open: its book stands in the shelf again, and
        // nothing of the pulled-out book stays over the shelf or the panel.
        Regal_AlbumAni[size_t(Book - 1)] = 0;
        picEdgeStrip.SetVisible(false);
        DrawRegal(true);
    }
}

void LibraryPage::NewAlbumFromPlaceholder(int32_t Book)
{
    if (AlbumOpenOrCloseUnderWay())
        return;
    HideAlbumInfo();
    Regal_AnimatingOpen = true;
    if (settings_.AnimateAlbums) {
        tmrRegalAni.SetEnabled(false);
        const double pace = tmrRegalAni.Interval() / 1000.0;
        for (int k = 1; k <= 10; ++k) {
            const double start = sys::GetClock();
            Regal_BookAni = uint8_t((10 - k) * 10);
            RegalRedrawAlbum(Book, true, false, true, QStringLiteral("Neues Album"), false);
            forms::WaitLettingWindowsRun(start + pace);
        }
    }
    if (settings_.AnimateOpenAlbum)
        AnimateAlbumOpening(Book);
    Regal_AnimatingOpen = false;
    Host.OpenAlbum(QString(), true);
    Regal_BookAni = 100;
}

void LibraryPage::AnimateAlbumOpening(int32_t Index)
{
    if (Index < 1 || size_t(Index) > Regal_AlbumAni.size() || Index > Regal_AlbumPaths.size())
        return;
    Host.ShowFlickerFree();
    int32_t left = 0, top = 0, row = 0, col = 0;
    GetBookPos(Index, left, top, row, col);
    const int32_t s = Regal_AlbumAni[size_t(Index - 1)];
    // The view's place on the overlay.
    const QPoint offset = picRegal.ScreenRect().topLeft() - Host.Overlay().ScreenRect().topLeft();
    const int32_t X = left - s + offset.x();
    const int32_t Y = top - RegalScroll.Value() + 2 * s + offset.y();
    const modAniOnScreen::WindowRef overlay(Host.Overlay());

    // The cover swings open around the spine's right edge into a square.
    modAniOnScreen::AnimateQuad(X + 75, Y, X + 133, Y - 116, X + 133, Y + 174, X + 75, Y + 290, X + 75, Y,
                                X + 365, Y, X + 365, Y + 290, X + 75, Y + 290, 20, overlay);

    // ... and grows to the new-album dialog or over the page.
    QRect target;
    const int32_t W = Host.Overlay().Width(), H = Host.Overlay().Height();
    if (Regal_AlbumPaths[Index - 1].isEmpty()) {
        QRect dialog(0, 0, 420, 150);
        if (const QRect screen = Host.Overlay().ScreenBounds(); !screen.isNull()) {
            dialog.moveCenter(screen.center());
            dialog.moveTopLeft(Host.Overlay().MapFromScreen(dialog.topLeft()));
        }
        target = dialog;
    } else if (Host.InEditMode()) {
        target = QRect(QPoint(offset.x(), offset.y()), QPoint(W, H));
    } else {
        target = QRect(QPoint(0, 0), QPoint(W, H));
    }
    modAniOnScreen::AnimateQuad(X + 75, Y, X + 365, Y, X + 365, Y + 290, X + 75, Y + 290, target.left(),
                                target.top(), target.right(), target.top(), target.right(), target.bottom(),
                                target.left(), target.bottom(), 20, overlay);
    Host.HideFlickerFree2();
}

// The part of a pulled-out book of the first column that pokes out over the
// docked shelves panel: a strip window over the panel's edge shows the panel
// with the book's left edge on it, from the skin's strip picture and mask.
void LibraryPage::DrawEdgeStrip(int32_t Book)
{
    if (Book < 1 || size_t(Book) > Regal_AlbumAni.size())
        return;
    int32_t left = 0, top = 0, row = 0, col = 0;
    GetBookPos(Book, left, top, row, col);
    const int32_t s = Regal_AlbumAni[size_t(Book - 1)];
    const int32_t x = left - s;
    const int32_t T = top - RegalScroll.Value() + 2 * s - 60;
    const int32_t H = std::min(picRegal.ScaleHeight() - T, 360);
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    if (col != 1 || top - RegalScroll.Value() < 0 || x >= 0 || H <= 0 || !skin || !fraShelves.Widget()) {
        picEdgeStrip.SetVisible(false);
        return;
    }
    const int32_t w = std::min(-x - 1, 38);
    if (w < 1) {
        picEdgeStrip.SetVisible(false);
        return;
    }
    // Where the strip lies on the page, and the panel's picture there.
    const int32_t pageX = picRegal.Left() + x + 1, pageY = picRegal.Top() + T;
    const auto panel = fraShelves.Grab(QRect(pageX - fraShelves.Left(), pageY - fraShelves.Top(), w, H));
    picEdgeStrip.Move(pageX, pageY, w, H);
    const gdi::HDC dc = picEdgeStrip.hDC();
    gdi::HDC panelDc = gdi::CreateBitmapDC(panel ? panel->Handle() : nullptr);
    gdi::BitBlt(dc, 0, 0, w, H, panelDc, 0, 0, gdi::SRCCOPY);
    gdi::DeleteDC(panelDc);
    gdi::BitBlt(dc, 0, 0, w, H, skin, 808, 58, gdi::SRCAND);
    gdi::BitBlt(dc, 0, 0, w, H, skin, 675, 58, gdi::SRCPAINT);
    picEdgeStrip.SetVisible(true);
    picEdgeStrip.ZOrder(0);
    picEdgeStrip.Refresh();
}
