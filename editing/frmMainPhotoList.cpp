// The photo list of the edit mode: cells of 130 x 120 pixels in album order,
// drawn into a back buffer and copied to the visible list at the scroll
// offset; the selection and current-item marks on top; the hit test and the
// caption line of a cell.
//
// The back buffer holds only the rows of cells around the view (a long album
// would need a buffer of many megabytes otherwise); coordinates called
// "back buffer" below count from the top of the whole list all the same.
// Rows are drawn when they first come into the buffer, so scrolling draws
// only the cells that come into view.
#include "editing/PhotoListPage.h"

#include "core/AlbumDocument.h"
#include "platform/forms/Form.h"

#include "core/CPhoto.h"
#include "editing/modThumbnails.h"
#include "gfx/modMixBlt.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"

#include <algorithm>

namespace {

using gdi::COLORREF;

// The value is taken as it stands, and a COLORREF holds blue in its high byte and red in its low
// one. So 0x800000 below is a dark blue, not a dark red; a colour copied from RRGGBB notation must
// have its outer bytes swapped first.
constexpr COLORREF Rgb(int32_t bbggrr)
{
    return COLORREF(bbggrr);
}
constexpr COLORREF White = Rgb(0xFFFFFF);
constexpr COLORREF FrameGrey = Rgb(0x999999);
constexpr COLORREF SelFrame = Rgb(0xC08080);
constexpr COLORREF SelTint = Rgb(0xDFBFBF);
constexpr COLORREF SelTintHidden = Rgb(0xE9D4D4);
constexpr COLORREF MarkDark = Rgb(0x800000);
constexpr COLORREF CaptionGrey = Rgb(0xDCDCDC);
constexpr COLORREF HiddenText = Rgb(0x888888);

// The outline of (x1, y1)-(x2, y2), both corners included.
void Outline(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color)
{
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    // GDI leaves out the right and bottom edge of a rectangle, hence the + 1: X + 2 to X + 127 as
    // corners gives 126 pixels with both ends drawn.
    const gdi::RECT r{x1, y1, x2 + 1, y2 + 1};
    gdi::FrameRect(dc, &r, brush);
    gdi::DeleteObject(brush);
}

// (x1, y1)-(x2, y2) filled, both corners included.
void Fill(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color)
{
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    const gdi::RECT r{x1, y1, x2 + 1, y2 + 1};
    gdi::FillRect(dc, &r, brush);
    gdi::DeleteObject(brush);
}

// Each pixel of (x1, y1)-(x2, y2) ANDed with the colour: white takes the tint, dark stays dark.
void MaskFill(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color)
{
    // Brush and pen carry the same colour because Rectangle draws its border with the pen; with
    // another pen the edge pixels would be ANDed with a different value. ANDing the same colour a
    // second time changes nothing, so a mark may be drawn again over itself without getting
    // darker.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, color);
    gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush);
    gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    const int oldRop = gdi::SetROP2(dc, gdi::R2_MASKPEN);
    gdi::Rectangle(dc, x1, y1, x2 + 1, y2 + 1);
    // The old objects go back into the dc before the deletes, since GDI objects must not be
    // deleted while they are selected.
    gdi::SetROP2(dc, oldRop);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
}

gdi::HFONT CaptionFont()
{
    // Made at the first call and shared by all later ones, so callers select it and put their old
    // font back but must not delete it. The negative height asks for a character height of 11
    // rather than a line height.
    static gdi::HFONT font =
        gdi::CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("MS Sans Serif"));
    return font;
}

// The no-preview picture at the size of a cell, for a photo whose file
// cannot be read: a mark, not the white of a thumbnail still on its way.
// Null while the window has no such picture.
gdi::HDC NoPreviewPicture(const forms::Image& image)
{
    static COffScreenDC cell;
    static qint64 made = 0;
    const auto& picture = image.Picture();
    if (picture.isNull())
        return nullptr;
    // The scaled copy is kept between calls and made again when the image's cache key differs from
    // the one it was made from. There is one static copy, so calling this with two images in turn
    // would rescale at each call.
    if (cell.Invalid() || made != picture.cacheKey()) {
        const auto source = gdi::Picture::FromImage(picture);
        if (!source)
            return nullptr;
        gdi::HDC from = gdi::CreateBitmapDC(source->Handle());
        const int32_t s = modThumbnails::CellSize;
        cell.Create(from, s, s);
        gdi::SetStretchBltMode(cell.hdc(), gdi::HALFTONE);
        gdi::StretchBlt(cell.hdc(), 0, 0, s, s, from, 0, 0, picture.width(), picture.height(), gdi::SRCCOPY);
        // The bitmap in this dc belongs to source, which therefore has to live until the dc is
        // deleted.
        gdi::DeleteDC(from);
        made = picture.cacheKey();
    }
    return cell.hdc();
}

// The video picture for a video without thumbnail: a strip of film.
const COffScreenDC& VideoThumbPicture(gdi::HDC reference)
{
    // Drawn once and then shared; the reference dc matters only for the call that creates the
    // picture.
    static COffScreenDC picture;
    if (picture.Invalid()) {
        const int32_t s = modThumbnails::CellSize;
        picture.Create(reference, s, s);
        gdi::HDC dc = picture.hdc();
        Fill(dc, 0, 0, s - 1, s - 1, White);
        Fill(dc, 5, 14, s - 6, s - 15, Rgb(0x404040));
        for (int32_t x = 9; x < s - 9; x += 10) {
            Fill(dc, x, 18, x + 4, 22, White);
            Fill(dc, x, s - 23, x + 4, s - 19, White);
        }
        // Fixed points, unlike the strip, which follows s: the triangle runs from y 33 to 57
        // around 45, the middle of a 90 pixel cell. Another cell size would leave it off centre.
        const gdi::POINT play[3] = {{37, 33}, {37, 57}, {57, 45}};
        gdi::HBRUSH brush = gdi::CreateSolidBrush(White);
        gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, White);
        gdi::HGDIOBJ ob = gdi::SelectObject(dc, brush), op = gdi::SelectObject(dc, pen);
        gdi::Polygon(dc, play, 3);
        gdi::SelectObject(dc, ob);
        gdi::SelectObject(dc, op);
        gdi::DeleteObject(brush);
        gdi::DeleteObject(pen);
    }
    return picture;
}

} // namespace

// ------------------------------------------------------------------ geometry

void PhotoListPage::GetPhotoPos(int32_t Index, int32_t& Back_X, int32_t& Back_Y) const
{
    // The lower limit of 1 keeps the division valid while no column count is set. With 4 columns,
    // item 6 lies in row 5 / 4 + 1 = 2 and column 6 - 4 = 2, so at X = 133, Y = 123. An Index
    // below 1 gives a position with no cell, so the item has to be checked separately.
    const int32_t columns = std::max(1, PhotoListColumns);
    const int32_t row = (Index - 1) / columns + 1; // ceil(Index / columns) for Index >= 1
    const int32_t column = Index - (row - 1) * columns;
    Back_X = (column - 1) * PhotoCellWidth + 3;
    Back_Y = (row - 1) * PhotoCellHeight + 3;
}

// Gives the item's place in the thumbnail strip, not in the list. An item without a thumbnail, or
// a missing one, gives 0, 0, so callers test ThumbNailIndex first rather than the result.
void PhotoListPage::GetThumbNailPos(int32_t Index, int32_t& Back_X, int32_t& Back_Y) const
{
    Back_X = Back_Y = 0;
    if (auto photo = Album.PhotoAt(Index); photo && photo->ThumbNailIndex >= 1)
        modThumbnails::CellPos(photo->ThumbNailIndex, Back_X, Back_Y);
}

// Y counts from the top of the whole list, so the scroll offset must already be in it, while X is
// checked against the visible width. Returns 0 beside the cells and behind the last item.
// Back_RightPart is only ever set to true, so the caller has to start it with false.
int32_t PhotoListPage::GetMouseOverPhoto(int32_t X, int32_t Y, bool& Back_RightPart) const
{
    const int32_t x = X - 3, y = Y - 3;
    if (x < 0 || y < 0 || x >= picPhotoList.ScaleWidth())
        return 0;
    const int32_t row = y / PhotoCellHeight + 1, column = x / PhotoCellWidth + 1;
    if (column > PhotoListColumns)
        return 0;
    const int64_t index = int64_t(row - 1) * PhotoListColumns + column;
    // True in the right half of the 130 pixel cell: in column 2 that is x above 260 - 65 = 195. It
    // is set before the index check, so it can be true although the result is 0.
    if (x > column * PhotoCellWidth - 65)
        Back_RightPart = true;
    if (index < 1 || index > Album.PhotosUpperBound())
        return 0;
    return int32_t(index);
}

// ------------------------------------------------------------------ flags of the state icons

int32_t PhotoListPage::GetShowFlags(int32_t Index) const
{
    // The bits count twice: their order decides which icon takes the lower slot, and their
    // position picks the icon in the design picture. A new flag therefore needs its picture at the
    // matching place, and must stay within the ten bits that GetNthBitIndex looks at.
    auto p = Album.PhotoAt(Index);
    if (!p)
        return 0;
    int32_t flags = 0;
    if (p->AutoShowNext > 0)
        flags |= 1;
    if (p->Animation > -1)
        flags |= 2;
    if (p->Funimation != 0)
        flags |= 4;
    if (!p->SoundFile.isEmpty())
        flags |= 8;
    if (!p->CaptionFontName.isEmpty() || p->CaptionFontSize > -1 || p->CaptionFontStyle > -1 ||
        p->TitleFormat > 0)
        flags |= 16;
    return flags;
}

// The bits go on where GetShowFlags stops (32 is bit 6), so both sets share one row of icons in
// the design picture and a bit returned by PhotoIconFromPos tells by itself which side it came
// from.
int32_t PhotoListPage::GetEditFlags(int32_t Index) const
{
    auto p = Album.PhotoAt(Index);
    if (!p)
        return 0;
    int32_t flags = 0;
    if (p->Arc != 0 && p->Arc != 360)
        flags |= 32;
    // Added in 64 bits so that large cut values cannot overflow the sum.
    if (int64_t(p->LeftCut) + p->TopCut + p->RightCut + p->BottomCut > 0)
        flags |= 64;
    if (p->Gradation && p->Gradation->IsSet())
        flags |= 128;
    return flags;
}

int32_t PhotoListPage::GetNthBit(int32_t Flags, int32_t N)
{
    const int32_t index = GetNthBitIndex(Flags, N);
    return index ? 1 << (index - 1) : 0;
}

// Finds the position, counted from 1, of the Nth set bit from below, or 0 if fewer are set. This
// packs the icons without gaps: flags 21 (1 + 4 + 16) give 1, 3 and 5 for N = 1, 2 and 3, and 0
// for N = 4.
int32_t PhotoListPage::GetNthBitIndex(int32_t Flags, int32_t N)
{
    int32_t found = 0;
    for (int32_t b = 1; b <= 10; ++b)
        if (Flags & (1 << (b - 1)))
            if (++found == N)
                return b;
    return 0;
}

// The reverse of 1 << (b - 1) for a single bit: 64 gives 7. A value with several bits set, or with
// none, gives 0.
int32_t PhotoListPage::GetBitIndex(int32_t Bit)
{
    for (int32_t b = 1; b <= 10; ++b)
        if (Bit == 1 << (b - 1))
            return b;
    return 0;
}

int32_t PhotoListPage::PhotoIconFromPos(int32_t X, int32_t Y, int32_t& Out_Photo)
{
    bool right = false;
    Out_Photo = GetMouseOverPhoto(X, Y, right);
    // The simple list draws no state icons as long as no card is shown, so there is nothing to
    // hit.
    if (Out_Photo == 0 || (Host.SimplePhotoListChosen() && PhotoInfoShownIndex == 0))
        return 0;
    int32_t CX, CY;
    GetPhotoPos(Out_Photo, CX, CY);
    // The slots are the icon rectangles themselves: slot s covers the rows
    // CY + 93 - 18 s to CY + 110 - 18 s, slot 5 from CY + 3 to slot 1 at CY + 92.
    const int32_t y = Y - CY;
    if (y < 3 || y > 92)
        return 0;
    // Slots count upwards from the bottom: y = 92 and y = 75 both give 1, y = 74 gives 36 / 18 =
    // 2, and y = 3 gives 107 / 18 = 5. This must stay in step with the y + 93 - 18 * i at which
    // DrawWholePhotoToTemp places the icons.
    const int32_t slot = (110 - y) / 18;
    if (slot < 1 || slot > 5)
        return 0;
    if (CX + 2 < X && X < CX + 19)
        return GetNthBit(GetShowFlags(Out_Photo), slot);
    if (CX + 110 < X && X < CX + 127)
        return GetNthBit(GetEditFlags(Out_Photo), slot);
    return 0;
}

// ------------------------------------------------------------------ the back buffer

bool PhotoListPage::PhotoRowsInBuffer(int32_t Y, int32_t Height) const
{
    // The whole height has to fit; a cell that is only partly inside counts as absent, since
    // drawing it would leave a cut picture behind.
    return !picPhotoListTemp.Invalid() && Y >= PhotoListBufferTop &&
           Y + Height <= PhotoListBufferTop + picPhotoListTemp.ScaleHeight();
}

// Without OnlyScrollBar the columns, the row flags and the buffer are all made anew, which is
// needed whenever the items or the width change. With it, an existing buffer and its column count
// are kept and only the total height and the scroll range are worked out again. Both ways end in a
// redraw.
void PhotoListPage::InitPhotosList(bool OnlyScrollBar)
{
    const int32_t count = Album.PhotosUpperBound();
    const int32_t viewH = picPhotoList.ScaleHeight();
    if (!OnlyScrollBar || picPhotoListTemp.Invalid()) {
        // At least one column, because the row counts below divide by it.
        PhotoListColumns = std::max(1, sys::CLng(double(picPhotoList.ScaleWidth()) / PhotoCellWidth));
        const int32_t rows = (count + PhotoListColumns - 1) / PhotoListColumns;
        PhotoListRowDrawn.assign(size_t(rows), false);
        // Rows enough for the view at any offset, and the 3-pixel margin.
        const int32_t bufferRows = (viewH + PhotoCellHeight - 1) / PhotoCellHeight + 1;
        // FillPhotoListBuffer lets the view start up to 122 pixels below the buffer's top, which
        // the extra row covers. A view of 500 needs 5 + 1 = 6 rows, so a buffer of 723 pixels, and
        // 122 + 500 = 622 still fits.
        picPhotoListTemp.Create(picPhotoList.hDC(), std::max(1, picPhotoList.ScaleWidth()),
                                3 + bufferRows * PhotoCellHeight);
        PhotoListBufferTop = -1; // nothing in the buffer yet
    }
    PhotoListHeight =
        count > 0 ? std::max((count + PhotoListColumns - 1) / PhotoListColumns * PhotoCellHeight + 3, viewH)
                  : 3;
    // The scroll bar.
    if (PhotoListHeight > viewH) {
        PhotosScroll.Face().SetVisible(true);
        PhotosScroll.SetMax(PhotoListHeight - viewH);
        PhotosScroll.SetLargeChange(std::max(1, viewH));
        PhotosScroll.SetSmallChange(PhotoCellHeight / 4);
    } else {
        PhotosScroll.Face().SetVisible(false);
        PhotosScroll.SetValue(0);
        PhotosScroll.SetMax(0);
    }
    // A list that got shorter may leave the scroll position behind its new end, so it is pulled
    // back before the redraw reads it.
    if (PhotosScroll.Value() > PhotosScroll.Max())
        PhotosScroll.SetValue(PhotosScroll.Max());
    RedrawPhotoList(false);
}

// Brings the buffer to the rows around scroll offset V. What both the old and the new range
// contain is shifted inside the buffer, the uncovered band is cleared, and each row without a
// drawn flag is drawn. Since that last step also runs when the top has not moved, clearing a row's
// flag is enough to have it drawn again.
void PhotoListPage::FillPhotoListBuffer(int32_t V)
{
    if (picPhotoListTemp.Invalid())
        return;
    const int32_t H = picPhotoListTemp.ScaleHeight();
    // Buffer row 0 lies at back-buffer y = first row's top - 3, so the margin comes with row 0.
    const int32_t firstRow = std::max(0, (V - 3) / PhotoCellHeight);
    const int32_t newTop = firstRow * PhotoCellHeight;
    gdi::HDC dc = picPhotoListTemp.hdc();
    if (newTop != PhotoListBufferTop) {
        const int32_t oldTop = PhotoListBufferTop;
        const int32_t shift = oldTop - newTop;
        if (oldTop >= 0 && std::abs(shift) < H) {
            // Scrolling down from top 0 to 120 gives shift -120: the picture moves up and the
            // lowest 120 lines are free for the new row. A positive shift frees the band at the
            // top instead.
            gdi::BitBlt(dc, 0, shift, picPhotoListTemp.ScaleWidth(), H, dc, 0, 0, gdi::SRCCOPY);
        }
        PhotoListBufferTop = newTop;
        // Which rows still stand in the buffer.
        for (size_t r = 0; r < PhotoListRowDrawn.size(); ++r) {
            const int32_t top = int32_t(r) * PhotoCellHeight + 3;
            // The flag survives only for a row that was complete before and is complete now.
            // Before the first fill oldTop is -1, so no row counts as present.
            const bool wasIn = oldTop >= 0 && top >= oldTop && top + PhotoCellHeight <= oldTop + H;
            const bool isIn = top >= newTop && top + PhotoCellHeight <= newTop + H;
            if (!wasIn || !isIn)
                PhotoListRowDrawn[r] = false;
        }
        if (oldTop < 0 || std::abs(shift) >= H) {
            gdi::PatBlt(dc, 0, 0, picPhotoListTemp.ScaleWidth(), H, gdi::WHITENESS);
            // The cells begin at x = 3, so no cell ever paints this margin. Its shadow has to be
            // drawn again in each band that was cleared to white.
            modMixBlt::DrawShadow(dc, 0, 0, 3, H, dc, 0, 0, false, 75, false, false, false, false, false);
        } else if (shift > 0) {
            gdi::PatBlt(dc, 0, 0, picPhotoListTemp.ScaleWidth(), shift, gdi::WHITENESS);
            modMixBlt::DrawShadow(dc, 0, 0, 3, shift, dc, 0, 0, false, 75, false, false, false, false, false);
        } else {
            gdi::PatBlt(dc, 0, H + shift, picPhotoListTemp.ScaleWidth(), -shift, gdi::WHITENESS);
            modMixBlt::DrawShadow(dc, 0, H + shift, 3, -shift, dc, 0, H + shift, false, 75, false, false,
                                  false, false, false);
        }
    }
    for (size_t r = 0; r < PhotoListRowDrawn.size(); ++r) {
        const int32_t top = int32_t(r) * PhotoCellHeight + 3;
        if (!PhotoListRowDrawn[r] && top >= PhotoListBufferTop &&
            top + PhotoCellHeight <= PhotoListBufferTop + H)
            DrawPhotoListRow(int32_t(r));
    }
}

void PhotoListPage::DrawPhotoListRow(int32_t Row)
{
    if (Row < 0 || Row >= int32_t(PhotoListRowDrawn.size()))
        return;
    PhotoListRowDrawn[size_t(Row)] = true;
    const int32_t count = Album.PhotosUpperBound();
    for (int32_t c = 1; c <= PhotoListColumns; ++c) {
        const int32_t i = Row * PhotoListColumns + c;
        // The last row may be short; its empty places keep the white of the cleared buffer.
        if (i > count)
            break;
        DrawWholePhotoToTemp(i, true, false);
        // During a drag of the selected items their marks stand in the buffer.
        if (DragMoving && DragIcon == 0) {
            if (i == Album.Album_MarkedPhoto)
                DrawMarkedFrame(true);
            else if (Album.PhotoAt(i)->Selected)
                DrawSelMark(i, true);
        }
    }
}

// For a change to one item: the cell is made anew in the buffer and then copied to the screen. If
// its row is not in the buffer both calls do nothing, and the row gets the new state when it is
// scrolled in.
void PhotoListPage::RedrawPhotoCell(int32_t Index)
{
    if (!Host.PhotoListLoaded())
        return;
    DrawWholePhotoToTemp(Index, true, false);
    DrawPhotoToReal(Index, false, false);
}

// Draws one cell without selection marks, in a fixed order: white ground, frames, thumbnail,
// caption, state icons. Complex gives a cell of the simple list the full look, as the info card
// needs. Index counts from 1; a missing item or a row outside the buffer is skipped.
void PhotoListPage::DrawWholePhotoToTemp(int32_t Index, bool DrawBackground, bool Complex)
{
    auto photo = Album.PhotoAt(Index);
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    if (!photo || !PhotoRowsInBuffer(Y, PhotoCellHeight))
        return;
    ++PhotoListCellsDrawn;
    gdi::HDC dc = picPhotoListTemp.hdc();
    const int32_t y = Y - PhotoListBufferTop;
    if (DrawBackground)
        Fill(dc, X, y, X + 129, y + 119, White);
    const bool extended = !Host.SimplePhotoListChosen() || Complex;
    if (extended) {
        Outline(dc, X + 2, y + 2, X + 127, y + 117, FrameGrey);
        Outline(dc, X + 19, y + 2, X + 110, y + 93, FrameGrey);
        Outline(dc, X + 2, y + 93, X + 127, y + 117, FrameGrey);
    }
    DrawPhotoToTemp(Index, false);
    DrawPhotoCaption(Index, X, Y, false, Complex);
    const COffScreenDC* design = Host.DesignPicture();
    if (extended && design && !design->Invalid()) {
        const int32_t show = GetShowFlags(Index), edit = GetEditFlags(Index);
        for (int32_t i = 1; i <= 5; ++i) {
            // SRCAND lets the white of an icon show what is below and keeps its dark lines. Drawn
            // over an older icon the two would mix, so the cell should have been cleared first.
            // Flag 32 has b = 6 and is read 96 pixels to the right of StateIconX.
            if (const int32_t b = GetNthBitIndex(show, i))
                gdi::BitBlt(dc, X + 3, y + 93 - 18 * i, 16, 18, design->hdc(), StateIconX + 16 * b,
                            StateIconY, gdi::SRCAND);
            if (const int32_t b = GetNthBitIndex(edit, i))
                gdi::BitBlt(dc, X + 111, y + 93 - 18 * i, 16, 18, design->hdc(), StateIconX + 16 * b,
                            StateIconY, gdi::SRCAND);
        }
    }
}

// ThumbNailIndex decides: from 1 on it is a place in the thumbnail strip, 0 means not loaded yet
// and wakes the loader, below 0 there is no preview. DrawBG matters only when no picture is
// available; DrawWholePhotoToTemp has already cleared the cell and passes false.
void PhotoListPage::DrawPhotoToTemp(int32_t Index, bool DrawBG)
{
    auto photo = Album.PhotoAt(Index);
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    if (!photo || !PhotoRowsInBuffer(Y, PhotoCellHeight))
        return;
    gdi::HDC dc = picPhotoListTemp.hdc();
    const int32_t x = X + 20, y = Y - PhotoListBufferTop + 3;
    const int32_t s = modThumbnails::CellSize;
    if (photo->ThumbNailIndex == 0)
        WakeThumbnailLoader();
    if (photo->ThumbNailIndex <= 0) {
        if (photo->ItemType == 1)
            gdi::BitBlt(dc, x, y, s, s, VideoThumbPicture(dc).hdc(), 0, 0, gdi::SRCCOPY);
        else if (photo->ThumbNailIndex < 0 && NoPreviewPicture(imgNoPreview))
            gdi::BitBlt(dc, x, y, s, s, NoPreviewPicture(imgNoPreview), 0, 0, gdi::SRCCOPY);
        else if (DrawBG)
            Fill(dc, x, y, x + s - 1, y + s - 1, White);
    } else {
        int32_t tx, ty;
        GetThumbNailPos(Index, tx, ty);
        gdi::HDC strip = picThumbnails.Read(tx, ty);
        // A hidden item is mixed half with white. The plain copy serves the other items and also
        // steps in when the mix reports failure, so the cell does not stay empty.
        if (!photo->HideInShow || !modMixBlt::ColorMixBlt(dc, x, y, s, s, strip, tx, ty, 0xFFFFFF, 128))
            gdi::BitBlt(dc, x, y, s, s, strip, tx, ty, gdi::SRCCOPY);
    }
    const COffScreenDC* design = Host.DesignPicture();
    // Comes last because it lies over the lower left corner of the thumbnail.
    if (!photo->InPhotoFld() && design && !design->Invalid())
        gdi::BitBlt(dc, x, y + s - 11, 10, 11, design->hdc(), OutsideMarkX, OutsideMarkY, gdi::SRCCOPY);
}

void PhotoListPage::DrawPhotoCaption(int32_t Index, int32_t X, int32_t Y, bool ClearBackground, bool Extended)
{
    auto photo = Album.PhotoAt(Index);
    if (!photo || !PhotoRowsInBuffer(Y, PhotoCellHeight))
        return;
    gdi::HDC dc = picPhotoListTemp.hdc();
    const int32_t y = Y - PhotoListBufferTop;
    QString text = photo->Caption;
    // The grey band marks a real caption of an item that is not hidden; a file name standing in
    // for it gets none. Without ClearBackground the band is left as it is, which suits a cell that
    // has just been cleared.
    if (photo->HideInShow || text.isEmpty() || (Host.SimplePhotoListChosen() && !Extended)) {
        if (ClearBackground)
            Fill(dc, X + 3, y + 94, X + 126, y + 116, White);
    } else {
        Fill(dc, X + 3, y + 94, X + 126, y + 116, CaptionGrey);
    }
    gdi::UINT format = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX;
    if (text.isEmpty()) {
        text = photo->FileName();
        for (const QString& token : {modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('\\'),
                                     modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/')})
            text.replace(token, QString(), Qt::CaseInsensitive);
        format |= gdi::DT_PATH_ELLIPSIS;
    } else {
        format |= gdi::DT_WORD_ELLIPSIS;
    }
    // Selected before measuring, as the text width depends on the font in the dc.
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, CaptionFont());
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32(dc, text, &size);
    // The text rectangle is 120 pixels wide, X + 5 to X + 125. Longer text stays left aligned and
    // is shortened with an ellipsis.
    if (size.cx <= 120)
        format |= gdi::DT_CENTER;
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, photo->HideInShow ? HiddenText : 0);
    gdi::RECT r{X + 5, y + 94, X + 125, y + 117};
    gdi::DrawText(dc, text, &r, format);
    gdi::SelectObject(dc, oldFont);
}

// ------------------------------------------------------------------ to the screen

void PhotoListPage::DrawPhotoToReal(int32_t Index, bool NoMarking, bool NoSel)
{
    auto photo = Album.PhotoAt(Index);
    if (!photo)
        return;
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    if (!PhotoRowsInBuffer(Y, PhotoCellHeight))
        return; // out of view: drawn when it comes into the buffer
    gdi::BitBlt(picPhotoList.hDC(), X, Y - PhotosScroll.Value(), PhotoCellWidth, PhotoCellHeight,
                picPhotoListTemp.hdc(), X, Y - PhotoListBufferTop, gdi::SRCCOPY);
    if (Index == Album.Album_MarkedPhoto && !NoMarking)
        DrawMarkedFrame(false);
    // The current item is left out because DrawMarkedFrame draws its selection mark itself. With
    // NoMarking it therefore gets neither.
    if (photo->Selected && Index != Album.Album_MarkedPhoto && !NoSel)
        DrawSelMark(Index, false);
}

void PhotoListPage::DrawPhotoToRealAlpha(int32_t Index, int32_t Alpha, bool NoMarking, bool OnlyTop)
{
    if (!Album.PhotoAt(Index))
        return;
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    if (!PhotoRowsInBuffer(Y, PhotoCellHeight))
        return;
    gdi::HDC view = picPhotoList.hDC();
    // 93 lines end just above Y + 93, where the info box starts, so the box does not have the
    // cell's lower part fading behind it.
    const int32_t h = OnlyTop ? 93 : PhotoCellHeight;
    const int32_t vy = Y - PhotosScroll.Value();
    // The view is both source and target, so each call builds on the one before: alpha 20 and then
    // 30 bring the cell to about 8 and then 19 percent of the buffer's picture.
    modMixBlt::AlphaMixBlt(view, X, vy, PhotoCellWidth, h, picPhotoListTemp.hdc(), X, Y - PhotoListBufferTop,
                           view, X, vy, uint8_t(std::clamp(Alpha, 0, 255)));
    if (Index == Album.Album_MarkedPhoto && !NoMarking)
        DrawMarkedFrame(false);
}

void PhotoListPage::RedrawPhotoList(bool)
{
    if (picPhotoListTemp.Invalid())
        return;
    const int32_t V = PhotosScroll.Value();
    FillPhotoListBuffer(V);
    gdi::HDC view = picPhotoList.hDC();
    const int32_t W = picPhotoList.ScaleWidth(), H = picPhotoList.ScaleHeight();
    // With an empty album PhotoListHeight is 3, so all below the margin is painted white here
    // instead of being copied.
    if (H > PhotoListHeight - V)
        Fill(view, 0, std::max(0, PhotoListHeight - V), W - 1, H - 1, White);
    const int32_t rows = std::min(H, PhotoListHeight - V);
    if (rows > 0)
        gdi::BitBlt(view, 0, 0, W, rows, picPhotoListTemp.hdc(), 0, V - PhotoListBufferTop, gdi::SRCCOPY);
    // While the selected items are dragged, DrawPhotoListRow puts the marks into the buffer, and
    // the copy above has already brought them.
    if (!(DragMoving && DragIcon == 0)) {
        DrawMarkedFrame(false);
        DrawSelMarks(false, false);
    }
    // Belongs to the window, not to the scrolled content, so it is drawn on the view after cells
    // and marks.
    modMixBlt::DrawShadow(view, 0, 0, W, 3, view, 0, 0, true, 75, false, true, false, false, false);
    picPhotoList.Refresh();
    // Cells drawn before they came into view may lack their thumbnails.
    WakeThumbnailLoader();
}

void PhotoListPage::PhotosScroll_Change()
{
    // Files still to be read for cells that scrolled away are not read.
    modThumbnails::CancelThumbReads(*this);
    if (picPhotoList.Visible())
        RedrawPhotoList(Album.SelectedCount > 2);
}

// Scrolls only as far as needed. In a view of 500 at offset 0, a cell at Y = 483 ends at 603, so
// the offset becomes 103; with AtTop it becomes 483, or Max if that is less. A cell above the view
// goes to its top edge either way.
void PhotoListPage::EnsurePhotoVisible(int32_t Index, bool AtTop)
{
    if (!Album.PhotoAt(Index))
        return;
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    const int32_t H = picPhotoList.ScaleHeight(), V = PhotosScroll.Value(), Max = PhotosScroll.Max();
    if (Y < V)
        PhotosScroll.SetValue(Y);
    else if (Y + PhotoCellHeight > H + V)
        PhotosScroll.SetValue(AtTop ? std::min(Y, Max) : std::min(Y + PhotoCellHeight - H, Max));
}

// ------------------------------------------------------------------ marks

bool PhotoListPage::MarkSurface(int32_t Index, bool ToTemp, int32_t& X, int32_t& Y, gdi::HDC& dc)
{
    GetPhotoPos(Index, X, Y);
    if (ToTemp) {
        if (!PhotoRowsInBuffer(Y, PhotoCellHeight))
            return false;
        dc = picPhotoListTemp.hdc();
        Y -= PhotoListBufferTop;
    } else {
        // The view takes any position; a cell that is scrolled out gets coordinates outside the
        // list and nothing of it shows.
        dc = picPhotoList.hDC();
        Y -= PhotosScroll.Value();
    }
    return true;
}

void PhotoListPage::DrawSelMark(int32_t Index, bool ToTemp)
{
    auto photo = Album.PhotoAt(Index);
    if (!photo)
        return;
    int32_t X, Y;
    gdi::HDC dc;
    if (!MarkSurface(Index, ToTemp, X, Y, dc))
        return;
    Outline(dc, X + 1, Y + 1, X + 128, Y + 118, SelFrame);
    if (!Host.SimplePhotoListChosen()) {
        const COLORREF tint = photo->HideInShow ? SelTintHidden : SelTint;
        // The three areas leave out the thumbnail from X + 20 to X + 109, so the picture keeps its
        // colours while the icon strips and the caption are tinted.
        MaskFill(dc, X + 3, Y + 3, X + 19, Y + 92, tint);
        MaskFill(dc, X + 110, Y + 3, X + 126, Y + 92, tint);
        MaskFill(dc, X + 3, Y + 94, X + 126, Y + 116, tint);
    }
}

void PhotoListPage::DrawMarkedFrame(bool ToTemp)
{
    if (Album.Album_MarkedPhoto < 1 || !Album.PhotoAt(Album.Album_MarkedPhoto))
        return;
    int32_t X, Y;
    gdi::HDC dc;
    if (!MarkSurface(Album.Album_MarkedPhoto, ToTemp, X, Y, dc))
        return;
    Outline(dc, X, Y, X + 129, Y + 119, SelTint);
    Outline(dc, X + 1, Y + 1, X + 128, Y + 118, SelFrame);
    Outline(dc, X + 2, Y + 2, X + 127, Y + 117, MarkDark);
    // The current item gets the tint even if its Selected flag is not set.
    DrawSelMark(Album.Album_MarkedPhoto, ToTemp);
}

void PhotoListPage::DrawSelMarks(bool RedrawUnselected, bool ToTemp)
{
    const int32_t count = Album.PhotosUpperBound();
    for (int32_t i = 1; i <= count; ++i) {
        // Items count from 1 here, as everywhere in the list, so entry 0 is not visited.
        const auto& photo = Album.Photos()[size_t(i)];
        if (photo->Selected && i != Album.Album_MarkedPhoto)
            DrawSelMark(i, ToTemp);
        else if (!photo->Selected && RedrawUnselected)
            DrawPhotoToReal(i, false, false);
    }
}

// Copies the plain cell over the frame on the screen. It has to run while Album_MarkedPhoto still
// names the old item; after the change it would strip the new one.
void PhotoListPage::UnmarkCurrentCell()
{
    if (Album.Album_MarkedPhoto >= 1)
        DrawPhotoToReal(Album.Album_MarkedPhoto, true, false);
}

// Changes the thumbnail in the buffer itself, so the soft look stays until the cell is drawn anew,
// and a second call softens it further.
void PhotoListPage::SoftenPhoto(int32_t Index, bool Redraw)
{
    if (!Album.PhotoAt(Index))
        return;
    int32_t X, Y;
    GetPhotoPos(Index, X, Y);
    if (!PhotoRowsInBuffer(Y, PhotoCellHeight))
        return;
    gdi::HDC dc = picPhotoListTemp.hdc();
    const int32_t x = X + 20, y = Y - PhotoListBufferTop + 3;
    modMixBlt::BlurArea(dc, x, y, 90, 90, true);
    modMixBlt::ColorMixBlt(dc, x, y, 90, 90, dc, x, y, 0xDDDDDD, 170);
    if (Redraw)
        DrawPhotoToReal(Index, false, false);
}

void PhotoListPage::PhotosChanged()
{
    // A card under the resting mouse names the item now at its place (an
    // undo brings another one there).
    const int32_t card = HidePhotoInfoForChange();
    SelsChanged(0, true);
    InitPhotosList(false);
    RenewPhotoInfo(card);
}

int32_t PhotoListPage::HidePhotoInfoForChange()
{
    // Read first, because HidePhotoInfo sets it to 0. PhotoInfoIndex is left alone, and
    // RenewPhotoInfo compares it with the value returned here.
    const int32_t card = PhotoInfoShownIndex;
    HidePhotoInfo();
    return card;
}

void PhotoListPage::RenewPhotoInfo(int32_t Card)
{
    // Runs the timer's work at once, without a new wait. The card was hidden before, so
    // PhotoInfoShownIndex is 0 and the handler shows the card instead of playing the transition.
    // If the mouse has moved to another item, nothing happens.
    if (Card > 0 && PhotoInfoIndex == Card) {
        tmrPhotoInfo.SetEnabled(false);
        tmrPhotoInfo_Timer();
    }
}

// The cells between the two places move one place in the buffer, the moved
// item's cell is drawn at its new place, and the list shows the buffer.
void PhotoListPage::PhotoMoved(int32_t FromIndex, int32_t ToIndex)
{
    // The direction makes sure each cell is read before it is overwritten. Moving item 5 to 2
    // copies 4 to 5, 3 to 4 and 2 to 3; the other order would spread one cell over all of them.
    if (ToIndex < FromIndex) {
        for (int32_t j = FromIndex; j >= ToIndex + 1; --j)
            TmpMovePhoto(j - 1, j);
    } else {
        for (int32_t j = FromIndex + 1; j <= ToIndex; ++j)
            TmpMovePhoto(j, j - 1);
    }
    SelsChanged(0, true);
    // Reads the item now standing at ToIndex, so the album must have been reordered before this
    // method is called.
    DrawWholePhotoToTemp(ToIndex, true, false);
    RedrawPhotoList(false);
}

void PhotoListPage::TmpMovePhoto(int32_t FromIndex, int32_t ToIndex)
{
    int32_t fx, fy, tx, ty;
    GetPhotoPos(FromIndex, fx, fy);
    GetPhotoPos(ToIndex, tx, ty);
    if (PhotoRowsInBuffer(fy, PhotoCellHeight) && PhotoRowsInBuffer(ty, PhotoCellHeight)) {
        gdi::BitBlt(picPhotoListTemp.hdc(), tx, ty - PhotoListBufferTop, PhotoCellWidth, PhotoCellHeight,
                    picPhotoListTemp.hdc(), fx, fy - PhotoListBufferTop, gdi::SRCCOPY);
    } else {
        // One of the two rows is not in the buffer: the target row is drawn anew when it comes into view.
        const int32_t row = (ty - 3) / PhotoCellHeight;
        if (row >= 0 && row < int32_t(PhotoListRowDrawn.size()))
            PhotoListRowDrawn[size_t(row)] = false;
    }
}

void PhotoListPage::DrawActivePhotoBox()
{
    forms::PictureBox& box = Host.ActivePhotoBox();
    box.Cls();
    auto photo = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!photo && Album.SelectedCount >= 2) {
        // Several items selected: the picture that stands for them all.
        const forms::Image& multi = Host.SeveralPhotosImage();
        if (!multi.Picture().isNull())
            box.PaintPicture(multi.Picture(), 0, 0, modThumbnails::CellSize, modThumbnails::CellSize);
    } else if (photo) {
        const int32_t s = modThumbnails::CellSize;
        if (photo->ThumbNailIndex >= 1) {
            int32_t tx, ty;
            GetThumbNailPos(Album.Album_MarkedPhoto, tx, ty);
            // An item whose thumbnail is still to come (index 0) matches none of these branches
            // and leaves the box blank, so the box has to be drawn again once the thumbnail is
            // there.
            gdi::BitBlt(box.hDC(), 0, 0, s, s, picThumbnails.Read(tx, ty), tx, ty, gdi::SRCCOPY);
        } else if (photo->ThumbNailIndex < 0 && photo->ItemType == 1) {
            gdi::BitBlt(box.hDC(), 0, 0, s, s, VideoThumbPicture(box.hDC()).hdc(), 0, 0, gdi::SRCCOPY);
        } else if (photo->ThumbNailIndex < 0 && !imgNoPreview.Picture().isNull()) {
            box.PaintPicture(imgNoPreview.Picture(), 0, 0, float(s), float(s));
        }
    }
    box.Refresh();
}
