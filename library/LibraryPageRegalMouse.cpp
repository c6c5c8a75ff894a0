// The shelf view and the mouse: the book under the pointer, the pointing
// hands, the coloured mark of the delete and rename modes, the album context
// menu and what a click on a book does.
#include "library/LibraryPage.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Form.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/sys/Convert.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviHelp.h"

#include <cmath>
#include <cstdlib>

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so the low byte is red; the same digits read as RGB would
// be blue here and yellow below.
constexpr int32_t DeleteMarkColor = 0x0000FF; // red (COLORREF)
constexpr int32_t RenameMarkColor = 0xFFFF00; // cyan (COLORREF)

} // namespace

// Sets only the icon. It shows while the control's pointer is vbCustom, which picRegal_MouseMove
// switches on over a book and off beside one.
void LibraryPage::SetDataCursor(forms::Control& view, const QString& name)
{
    const gdi::PointerImage pointer =
        gdi::LoadPointerImage(modKorvi::AppPath + name + QStringLiteral(".cur"));
    // If no picture was loaded, the control keeps the icon it had.
    if (pointer.picture.IsNull())
        return;
    view.SetMouseIcon(pointer.picture, pointer.hotX, pointer.hotY);
}

void LibraryPage::ConnectShelfView()
{
    picRegal.MouseDown = [this](int b, int s, float x, float y) { picRegal_MouseDown(b, s, x, y); };
    picRegal.MouseMove = [this](int b, int s, float x, float y) { picRegal_MouseMove(b, s, x, y); };
    picRegal.MouseWheel = [this](int notches, bool horizontal) {
        if (!horizontal && RegalScroll.Visible())
            RegalScroll.Wheel(notches);
    };
    picRegal.MouseUp = [this](int b, int s, float x, float y) { picRegal_MouseUp(b, s, x, y); };
    picRegal.Paint = [this] { picRegal_Paint(); };
    ConnectBookDrag();
    // The shelves panel's hide button, its folder-object switch and chooser.
    fraHideShelves.MouseDown = [this](int b, int s, float x, float y) {
        fraHideShelves_MouseDown(b, s, x, y);
    };
    fraHideShelves.MouseUp = [this](int b, int s, float x, float y) { fraHideShelves_MouseUp(b, s, x, y); };
    imgGimmSwitch.MouseDown = [this](int b, int s, float x, float y) { imgGimmSwitch_MouseDown(b, s, x, y); };
    lstGimmSel.Click = [this] { lstGimmSel_Click(); };
    tmrAlbumInfo.SetInterval(1500);
    tmrAlbumInfo.OnTimer = [this] {
        if (!Regal_AnimatingOpen)
            tmrAlbumInfo_Timer();
    };
    SetDataCursor(picRegal, QStringLiteral("hand"));
}

// X is a view coordinate, Y a shelf coordinate, so callers add the scroll value to Y first. The
// result is a 1-based book number, or 0 for none. With 10 books per row, X = 110 and Y = 400 give
// row 375 / 350 + 1 = 2, column 81 / 75 + 1 = 2 and book 12.
int32_t LibraryPage::GetMouseOverBook(int32_t X, int32_t Y) const
{
    if (Y < 25 || X < 29 || X > picRegal.ScaleWidth() - 29)
        return 0;
    const int32_t row = (Y - 25) / 350 + 1;
    const int32_t column = (X - 29) / 75 + 1;
    // Without the column test, a pointer right of the last book would hit the first book of the
    // next row. The second test leaves out the board: in row 1 the books end at 325, and 326 to
    // 374 belong to none.
    if (column > Regal_BooksPerRow || Y > row * 350 - 25)
        return 0;
    const int32_t book = (row - 1) * Regal_BooksPerRow + column;
    return book < 1 || book > Regal_AlbumNames.size() ? 0 : book;
}

void LibraryPage::picRegal_MouseDown(int, int, float X, float Y)
{
    Regal_Dragging = false;
    // The pressed book is kept, and picRegal_MouseUp acts on it, not on the book under the pointer
    // at release.
    Regal_MouseDownAlbum = GetMouseOverBook(sys::CLng(X), sys::CLng(Y) + RegalScroll.Value());
    const int32_t book = Regal_MouseDownAlbum;
    if (book >= 1 && book <= Regal_AlbumPaths.size() && !Regal_AlbumPaths[book - 1].isEmpty() &&
        !settings_.AnimateAlbums && size_t(book) <= Regal_AlbumAni.size()) {
        // Without animation the book jumps to step 21 at once. A step s shifts it s pixels left
        // and 2 * s down, here 21 and 42.
        Regal_AlbumAni[size_t(book - 1)] = 21;
        DrawRegal(true);
    }
    Regal_MouseDownX = sys::CLng(X);
    Regal_MouseDownY = sys::CLng(Y);
}

void LibraryPage::picRegal_MouseMove(int Button, int, float X, float Y)
{
    // The placeholder has a number like an album, but its path is empty.
    const auto isReal = [this](int32_t book) {
        return book >= 1 && book <= Regal_AlbumPaths.size() && !Regal_AlbumPaths[book - 1].isEmpty();
    };
    if (Button != 0) {
        // A book is dragged only in edit mode and only once the pointer left its place.
        if (Host.InEditMode() && !Regal_Dragging &&
            std::abs(sys::CLng(X) - Regal_MouseDownX) + std::abs(sys::CLng(Y) - Regal_MouseDownY) > 20 &&
            isReal(Regal_MouseDownAlbum)) {
            // Set before the drag starts, so that further moves start no second one and
            // picRegal_MouseUp does not take the release for a click.
            Regal_Dragging = true;
            StartBookDrag(Regal_MouseDownAlbum);
        }
        return;
    }
    // In view mode the hidden shelves panel follows the pointer to the left edge.
    if (!Host.InEditMode()) {
        if (X < 15)
            ShowShelvesPanel();
        else
            HideShelvesPanel(true);
    }
    const bool clickMode = RegalDelMode || RegalRenMode;
    int32_t book = GetMouseOverBook(sys::CLng(X), sys::CLng(Y) + RegalScroll.Value());
    // The placeholder can neither be deleted nor renamed.
    if (book != 0 && !isReal(book) && clickMode)
        book = 0;
    // Only the default and the custom pointer are exchanged; any other pointer set on the view
    // stays.
    if (book == 0 && picRegal.MousePointer() == forms::vbCustom)
        picRegal.SetMousePointer(forms::vbDefault);
    else if (book != 0 && picRegal.MousePointer() == forms::vbDefault)
        picRegal.SetMousePointer(forms::vbCustom);
    if (clickMode && book != Regal_LastMarkedAlbum) {
        // The old mark has to go before the number changes, because DeleteOldRegalMark finds its
        // place through Regal_LastMarkedAlbum.
        DeleteOldRegalMark();
        Regal_LastMarkedAlbum = book;
        if (book != 0)
            DrawMarkedAlbum(false);
    }
    // In a click mode no album info is shown. LastInfoBook becomes 0 as well, so the info can come
    // up for the same book once the mode has ended.
    if (clickMode)
        book = 0;
    if (!Host.InEditMode() || book == 0 || !isReal(book))
        HideAlbumInfo();
    else if (book != LastInfoBook && modKorvi::OpenBubbleCount == 0)
        ShowAlbumInfo(book, true);
    LastInfoBook = book;
}

void LibraryPage::picRegal_MouseUp(int Button, int, float, float)
{
    const int32_t book = Regal_MouseDownAlbum;
    if (Regal_Dragging || book < 1 || book > Regal_AlbumPaths.size())
        return;
    const bool real = !Regal_AlbumPaths[book - 1].isEmpty();
    if (Button == forms::vbRightButton) {
        if (!real)
            return;
        // The menu commands run later and take their album from here.
        Regal_MenuAlbum = book;
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.mnuAlbumOpen.SetCaption(QStringLiteral("&Album öffnen"));
        // The emphasised entry is the one a left click would carry out in the current mode.
        forms::Menu* bold = RegalDelMode   ? &menus.mnuAlbumDelete
                            : RegalRenMode ? &menus.mnuAlbumRename
                                           : &menus.mnuAlbumOpen;
        menus.PopupAtMouse(Host.HostWindow(), menus.AlbumContextMenu, bold);
        return;
    }
    if (Button != forms::vbLeftButton)
        return;
    if (RegalDelMode) {
        // A click on the placeholder does nothing here and leaves the mode on; a click on an album
        // uses the mode up.
        if (real) {
            DeleteAlbum(book);
            SetRegalDelMode(false);
        }
    } else if (RegalRenMode) {
        if (real) {
            RenameAlbum(book);
            SetRegalRenMode(false);
        }
    } else if (real) {
        OpenAlbumFromBook(book);
    } else {
        NewAlbumFromPlaceholder(book);
    }
}

// The click modes: switching one on ends the other; the view's hand and the
// bar's items follow the mode.
void LibraryPage::SetRegalDelMode(bool Value)
{
    DeleteOldRegalMark();
    Regal_LastMarkedAlbum = 0;
    if (Value) {
        // This call sets the plain hand, so the mode's own hand must be loaded after it. It cannot
        // recurse further, as switching off does not call the other setter.
        SetRegalRenMode(false);
        SetDataCursor(picRegal, QStringLiteral("hand-delete"));
    } else {
        SetDataCursor(picRegal, QStringLiteral("hand"));
    }
    RegalDelMode = Value;
    // Comes after the flag is stored, so that the bar's items can follow the new mode.
    Host.SetLibraryBarItems();
}

void LibraryPage::SetRegalRenMode(bool Value)
{
    DeleteOldRegalMark();
    Regal_LastMarkedAlbum = 0;
    if (Value) {
        SetRegalDelMode(false);
        SetDataCursor(picRegal, QStringLiteral("hand-rename"));
    } else {
        SetDataCursor(picRegal, QStringLiteral("hand"));
    }
    RegalRenMode = Value;
    Host.SetLibraryBarItems();
}

// Wipes the mark by copying the book's area from the back buffer, which DrawMarkedAlbum(false)
// leaves unmarked. Regal_LastMarkedAlbum is left as it is; callers set it afterwards.
void LibraryPage::DeleteOldRegalMark()
{
    const int32_t book = Regal_LastMarkedAlbum;
    if (book < 1 || size_t(book) > Regal_AlbumAni.size())
        return;
    int32_t L = 0, T = 0, row = 0, col = 0;
    GetBookPos(book, L, T, row, col);
    const int32_t s = Regal_AlbumAni[size_t(book - 1)];
    const gdi::HDC view = picRegal.hDC(), back = picRegalTemp.hDC();
    if (view && back)
        gdi::BitBlt(view, L - s - 1, T + 2 * s - 1 - RegalScroll.Value(), 77, 302, back, L - s - 1,
                    T + 2 * s - 1 - Regal_BufferTop, gdi::SRCCOPY);
}

void LibraryPage::DrawMarkedAlbum(bool ToTemp)
{
    const int32_t book = Regal_LastMarkedAlbum;
    if (book < 1 || size_t(book) > Regal_AlbumAni.size() || !(RegalDelMode || RegalRenMode))
        return;
    const gdi::HDC dc = ToTemp ? picRegalTemp.hDC() : picRegal.hDC();
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    if (!dc || !skin)
        return;
    int32_t L = 0, T = 0, row = 0, col = 0;
    GetBookPos(book, L, T, row, col);
    const int32_t s = Regal_AlbumAni[size_t(book - 1)];
    // The target decides which origin is taken off the shelf line, the buffer's window or the
    // scroll position.
    const int32_t x = L - s, y = T + 2 * s - (ToTemp ? Regal_BufferTop : RegalScroll.Value());
    const int32_t color = RegalDelMode ? DeleteMarkColor : RenameMarkColor;
    if (modMixBlt::ColorMaskBlt(dc, x, y, 75, 300, dc, x, y, color, skin, 589, 0))
        return;
    // Without blending: the colour where the black-and-white mask is black.
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(color));
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
    // Inverting with the brush, masking and inverting again: where the mask is black, the AND
    // leaves 0 and the second pass gives the pure colour; where it is white, the two passes cancel
    // out and the picture stays.
    gdi::BitBlt(dc, x, y, 75, 300, nullptr, 0, 0, gdi::PATINVERT);
    gdi::BitBlt(dc, x, y, 75, 300, skin, 514, 0, gdi::SRCAND);
    gdi::BitBlt(dc, x, y, 75, 300, nullptr, 0, 0, gdi::PATINVERT);
    // The brush must be out of the device context before it is deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(brush);
}

// The album context menu: each command ends a click mode first.
void LibraryPage::mnuAlbumOpen()
{
    if (RegalDelMode)
        SetRegalDelMode(false);
    if (RegalRenMode)
        SetRegalRenMode(false);
    const int32_t book = Regal_MenuAlbum;
    if (book < 1 || book > Regal_AlbumPaths.size() || Regal_AlbumPaths[book - 1].isEmpty() ||
        AlbumOpenOrCloseUnderWay())
        return;
    tmrRegalAni.SetEnabled(false);
    // A copy of the path, so the call does not depend on the list staying unchanged while the
    // album opens.
    const QString file = Regal_AlbumPaths[book - 1];
    Host.OpenAlbum(file, false);
}

void LibraryPage::mnuAlbumRename()
{
    if (RegalDelMode)
        SetRegalDelMode(false);
    if (RegalRenMode)
        SetRegalRenMode(false);
    if (Regal_MenuAlbum >= 1)
        RenameAlbum(Regal_MenuAlbum);
}

void LibraryPage::mnuAlbumDelete()
{
    if (RegalDelMode)
        SetRegalDelMode(false);
    if (RegalRenMode)
        SetRegalRenMode(false);
    if (Regal_MenuAlbum >= 1)
        DeleteAlbum(Regal_MenuAlbum);
}
