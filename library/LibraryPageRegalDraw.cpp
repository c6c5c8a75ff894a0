// The shelf view's geometry and drawing: rows of 350 pixels (a 300-pixel back
// wall and a 50-pixel board) under a 25-pixel top strip, between two side
// panels, books 75 pixels apart, all copied from the library skin into the
// back buffer picRegalTemp. A row is drawn when it first comes into view, so
// a shelf of many albums costs no more than the part the user sees; the
// buffer holds a window of the shelf around the view, so a shelf of any
// length fits into a surface.
#include "library/LibraryPage.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t RowHeight = 350;
constexpr int32_t TopStrip = 25;
constexpr int32_t SidePanel = 25;
constexpr int32_t BookWidth = 75;
constexpr int32_t PlateWidth = 259;
constexpr int32_t PlateHeight = 30;
constexpr int32_t PlateTop = 335;
// The plate's screws sit 5 to 8 pixels in from either end: the name keeps
// clear of them.
constexpr int32_t PlateTextMargin = 11;
// Rows the back buffer holds above and below the view's rows.
constexpr int32_t BufferMarginRows = 5;

// The library skin's parts (x, y).
constexpr int32_t WallX = 0, WallY = 0, BoardX = 0, BoardY = 300, TopStripY = 325;
constexpr int32_t SideX = 320, RowEndDX = 320, CornerDX = 852, PlateX = 345, PlateY = 300;

// The font of the label plate: the back buffer's Times New Roman at 16 points.
gdi::HFONT LabelFont()
{
    static gdi::HFONT font = gdi::CreateFont(-sys::CLng(16.0 * 96 / 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                                             QStringLiteral("Times New Roman"));
    return font;
}

} // namespace

int32_t LibraryPage::GetBookPos(int32_t BookIndex, int32_t& Out_Left, int32_t& Out_Top, int32_t& Out_Row,
                                int32_t& Out_Col) const
{
    const int32_t perRow = std::max(1, Regal_BooksPerRow);
    Out_Row = (BookIndex - 1) / perRow + 1;
    Out_Col = BookIndex - (Out_Row - 1) * perRow;
    Out_Left = (Out_Col - 1) * BookWidth + 29;
    Out_Top = (Out_Row - 1) * RowHeight + TopStrip;
    return 0;
}

void LibraryPage::DrawRegal(bool DoRefresh, bool)
{
    ++DrawRegalCount;
    RegalScroll.Change = [this] { RegalScroll_Change(); };
    RegalScroll.Scroll = [this] { RegalScroll_Scroll(); };

    Regal_LastMarkedAlbum = 0;
    const int32_t n = int32_t(Regal_AlbumNames.size());
    const int32_t viewH = picRegal.ScaleHeight();
    const int32_t visibleRows = std::max(1, (viewH + RowHeight - 1) / RowHeight);

    // A view too narrow for one book still shows one per row (cut at the right).
    Regal_BooksPerRow = std::max(1, (picRegal.Width() - 58) / BookWidth);
    Regal_RowCount = (n + Regal_BooksPerRow - 1) / Regal_BooksPerRow;
    // A folder object that does not fit right of the last book gets a row of its own.
    if (FolderObject && n >= 1) {
        int32_t L = 0, T = 0, r = 0, c = 0;
        GetBookPos(n, L, T, r, c);
        if (picRegal.ScaleWidth() < L + 75 + 150 + FolderObject->Width + 25)
            ++Regal_RowCount;
    } else if (n == 0) {
        Regal_RowCount = 1;
    }

    // Scrolling only when the rows do not fit.
    Regal_IgnoreScroll = true;
    if (Regal_RowCount >= visibleRows) {
        RegalScroll.SetEnabled(true);
        Regal_FolderObjectRow = Regal_RowCount;
    } else {
        if (RegalScroll.Enabled())
            RegalScroll.SetValue(0);
        Regal_RowCount = visibleRows;
        RegalScroll.SetEnabled(false);
        Regal_FolderObjectRow = visibleRows - 1;
    }

    // The back buffer, the shelf around the view; its rows are drawn as they come into view.
    const int32_t shelfH = Regal_RowCount * RowHeight;
    const int32_t bufferH = std::min(shelfH, (visibleRows + 1 + 2 * BufferMarginRows) * RowHeight);
    picRegalTemp.Move(picRegalTemp.Left(), picRegalTemp.Top(), picRegal.Width(), bufferH);
    Regal_RowDrawn.assign(size_t(Regal_RowCount), {0, 0});
    Regal_BufferTop = 0;

    if (RegalScroll.Enabled()) {
        RegalScroll.SetMin(0);
        RegalScroll.SetMax(std::max(0, shelfH - picRegal.Height()));
        RegalScroll.SetLargeChange(std::max(1, viewH));
        RegalScroll.SetSmallChange(RowHeight / 10);
    }
    Regal_IgnoreScroll = false;

    // The rows in view now; 9.
    const int32_t top = RegalScroll.Enabled() ? RegalScroll.Value() : 0;
    DrawRegalRows(top, top + viewH);
    if (DoRefresh)
        ShowRegalBuffer();
}

void LibraryPage::DrawRegalRows(int32_t y0, int32_t y1)
{
    // Nothing is laid out (or the buffer was released with the page).
    if (Regal_RowDrawn.size() != size_t(std::max(0, Regal_RowCount)))
        return;
    const gdi::HDC dc = picRegalTemp.hDC();
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    const int32_t bufferW = picRegalTemp.ScaleWidth();
    const int32_t shelfH = Regal_RowCount * RowHeight;

    // The buffer's window takes in the lines asked for, as far as they fit;
    // from here on, B turns shelf lines into buffer lines.
    y0 = std::max(0, y0);
    y1 = std::min(shelfH, y1);
    if (y1 <= y0)
        return;
    const int32_t bufferH = picRegalTemp.ScaleHeight();
    if (y0 < Regal_BufferTop || y1 > Regal_BufferTop + bufferH) {
        // The lines asked for in the middle, the window starting on a row's line.
        int32_t top = std::max(0, (y0 + y1) / 2 - bufferH / 2) / RowHeight * RowHeight;
        top = std::clamp(top, 0, std::max(0, shelfH - bufferH));
        // What the old and the new window share is kept, the rest drawn anew.
        const int32_t shift = top - Regal_BufferTop;
        if (dc && std::abs(shift) < bufferH) {
            if (shift > 0)
                gdi::BitBlt(dc, 0, 0, bufferW, bufferH - shift, dc, 0, shift, gdi::SRCCOPY);
            else
                gdi::BitBlt(dc, 0, -shift, bufferW, bufferH + shift, dc, 0, 0, gdi::SRCCOPY);
        }
        for (auto& drawn : Regal_RowDrawn) {
            drawn = {std::max(drawn.first, top), std::min(drawn.second, top + bufferH)};
            if (drawn.second <= drawn.first)
                drawn = {0, 0};
        }
        Regal_BufferTop = top;
    }
    const int32_t B = Regal_BufferTop;
    y0 = std::max(y0, B);
    y1 = std::min(y1, B + bufferH);
    const int32_t n = int32_t(Regal_AlbumNames.size());
    const bool placeholderLast = n > 0 && Regal_AlbumPaths.size() == n && Regal_AlbumPaths[n - 1].isEmpty();
    const bool docked = !settings_.AutoHideShelves || Host.InEditMode();

    for (int32_t row = 1; row <= Regal_RowCount; ++row) {
        // The band of a row: from its wall's top to the next row's (the first
        // from the shelf's top). Only the part asked for is drawn; drawing
        // a part again gives the same pixels.
        const int32_t bandTop = row == 1 ? 0 : (row - 1) * RowHeight + TopStrip;
        const int32_t bandBottom = std::min(shelfH, row * RowHeight + TopStrip);
        const int32_t from = std::max(bandTop, y0), to = std::min(bandBottom, y1);
        auto& drawn = Regal_RowDrawn[size_t(row - 1)];
        if (to <= from || (drawn.first <= from && to <= drawn.second))
            continue;
        if (to >= drawn.first && from <= drawn.second && drawn.second > drawn.first)
            drawn = {std::min(from, drawn.first), std::max(to, drawn.second)};
        else
            drawn = {from, to};
        if (!dc)
            continue;
        if (!skin) {
            // Without the skin the shelf is a plain surface.
            gdi::BitBlt(dc, 0, from - B, bufferW, to - from, nullptr, 0, 0, gdi::WHITENESS);
            continue;
        }
        gdi::IntersectClipRect(dc, 0, from - B, bufferW, to - B);

        // Top strip above the first row.
        if (row == 1)
            for (int32_t x = SidePanel; x <= bufferW - SidePanel; x += 320)
                gdi::BitBlt(dc, x, -B, 320, TopStrip, skin, BoardX, TopStripY, gdi::SRCCOPY);
        // The wall behind the row's standing albums, from the first, is never seen.
        const int32_t first = (row - 1) * Regal_BooksPerRow + 1;
        const int32_t last = std::min(n, row * Regal_BooksPerRow);
        int32_t standing = first;
        while (standing <= last && Regal_AlbumAni[size_t(standing - 1)] == 0 &&
               !Regal_AlbumPaths[standing - 1].isEmpty())
            ++standing;
        DrawRegalRow(row, SidePanel, bufferW - SidePanel, 29 + (standing - first) * BookWidth);

        // Both side panels repeat every 350 pixels from the shelf's top.
        const auto sidePanel = [&](int32_t x) {
            for (int32_t y = bandTop; y < bandBottom;) {
                const int32_t inTile = y % RowHeight;
                const int32_t h = std::min(RowHeight - inTile, bandBottom - y);
                gdi::BitBlt(dc, x, y - B, SidePanel, h, skin, SideX, inTile, gdi::SRCCOPY);
                y += h;
            }
        };
        sidePanel(0);
        if (docked)
            modMixBlt::DrawShadow(dc, 0, bandTop - B, 5, bandBottom - bandTop, dc, 0, bandTop - B, false, 100,
                                  false, false, false, false, false);

        // The row's books. Standing albums side by side are drawn together
        // when the first of them comes: nothing drawn before the next of
        // them reaches it.
        int32_t drawnTo = first;
        for (int32_t i = first; i <= last; ++i) {
            const uint8_t step = Regal_AlbumAni[size_t(i - 1)];
            const bool rightCovered =
                i < n && !(placeholderLast && i == n - 1) && i % Regal_BooksPerRow != 0 && step == 0;
            if (i >= drawnTo) {
                drawnTo = i;
                while (drawnTo <= last &&
                       IsStandingBook(drawnTo, Regal_AlbumAni[size_t(drawnTo - 1)], QString()))
                    ++drawnTo;
                if (drawnTo > i && !DrawStandingBooks(i, drawnTo - i))
                    drawnTo = i;
            }
            DrawAlbumBook(i, rightCovered, step, QString(), i < drawnTo);
        }
        sidePanel(bufferW - SidePanel);
        gdi::SelectClipRgn(dc, nullptr);
    }
}

void LibraryPage::DrawRegalRow(int32_t Row, int32_t LeftX, int32_t RightX, int32_t HiddenTo)
{
    const gdi::HDC dc = picRegalTemp.hDC();
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    if (!dc || !skin)
        return;
    const int32_t bufferW = picRegalTemp.ScaleWidth();

    RightX = std::min(RightX, bufferW - SidePanel);
    const int32_t Y = (Row - 1) * RowHeight + TopStrip - Regal_BufferTop;

    // Copies a part of the back wall from the skin, leaving out what standing books hide.
    const auto wall = [&](int32_t a, int32_t b, int32_t skinX) {
        const auto put = [&](int32_t from, int32_t to) {
            if (to > from)
                gdi::BitBlt(dc, from, Y, to - from, 300, skin, skinX + from - a, 0, gdi::SRCCOPY);
        };
        if (HiddenTo <= 29) {
            put(a, b);
        } else {
            put(a, std::min(b, 29));
            put(std::max(a, HiddenTo), b);
        }
    };

    // The wall's left end, in the side panel's shade.
    int32_t wallStart = LeftX;
    if (LeftX < 88) {
        wall(LeftX, 88, LeftX + RowEndDX);
        wallStart = 88;
    }

    // The row of the folder object is drawn to its end: the object comes after it.
    const int32_t objLeft = FolderObject ? bufferW - 25 - FolderObject->Width : 0;
    const bool objectHere = FolderObject && Row == Regal_FolderObjectRow && RightX >= objLeft;
    if (objectHere)
        RightX = bufferW - 25;

    // Back wall tiles from x = 88.
    for (int32_t k = 0; 88 + 320 * k < RightX; ++k) {
        const int32_t a = std::max(wallStart, 88 + 320 * k), b = std::min(RightX, 88 + 320 * (k + 1));
        if (b > a)
            wall(a, b, WallX + a - 88 - 320 * k);
    }
    // Board tiles from x = 25.
    for (int32_t k = 0; 25 + 320 * k < RightX; ++k) {
        const int32_t a = std::max(LeftX, 25 + 320 * k), b = std::min(RightX, 25 + 320 * (k + 1));
        if (b > a)
            gdi::BitBlt(dc, a, Y + 300, b - a, 50, skin, BoardX + a - 25 - 320 * k, BoardY, gdi::SRCCOPY);
    }
    // The corner where the wall meets the left side.
    if (LeftX <= 140 && RightX >= 88) {
        const int32_t a = std::max(LeftX, 88), b = std::min(RightX, 140);
        if (b > a)
            wall(a, b, a + CornerDX);
    }

    // The label plate with the shelf's name on the first board.
    if (Row == 1) {
        const int32_t lx = sys::CLng(std::floor(bufferW / 2.0 - PlateWidth / 2.0));
        const int32_t ly = PlateTop - Regal_BufferTop;
        if (LeftX <= lx + PlateWidth && RightX >= lx) {
            const bool keepLeft = LeftX > lx;
            if (keepLeft) {
                if (!ScratchSurface)
                    ScratchSurface = std::make_unique<COffScreenDC>();
                ScratchSurface->Create(dc, PlateWidth, PlateHeight);
                gdi::BitBlt(ScratchSurface->hdc(), 0, 0, LeftX - lx, PlateHeight, dc, lx, ly, gdi::SRCCOPY);
            }
            gdi::BitBlt(dc, lx, ly, PlateWidth, PlateHeight, skin, PlateX, PlateY, gdi::SRCCOPY);
            const gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, LabelFont());
            const int oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
            const gdi::COLORREF oldColor = gdi::SetTextColor(dc, 0);
            gdi::RECT r{lx + PlateTextMargin, ly, lx + PlateWidth - PlateTextMargin, ly + PlateHeight};
            gdi::DrawText(dc, Regal_FolderName, &r,
                          gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX |
                              gdi::DT_WORD_ELLIPSIS);
            gdi::SetTextColor(dc, oldColor);
            gdi::SetBkMode(dc, oldMode);
            gdi::SelectObject(dc, oldFont);
            if (keepLeft && ScratchSurface->hdc())
                gdi::BitBlt(dc, lx, ly, LeftX - lx, PlateHeight, ScratchSurface->hdc(), 0, 0, gdi::SRCCOPY);
        }
    }

    // The folder object stands on its row's board.
    if (objectHere)
        DrawFolderObjectOnRow(dc, Y);
}

void LibraryPage::picRegal_Resize()
{
    if (picRegal.Enabled())
        DrawRegal(true);
    RegalScroll.SetVisible(RegalScroll.Enabled());
}
