// The list control's window: parts and layout, geometry, the back buffer,
// painting of items and the column header, repainting and scrolling.
#include "import/QzNewList.h"

#include "import/MoveBorderMod.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/ImageListDraw.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>

using QzNewListMod::NewListColumn;
using QzNewListMod::NewListItem;

namespace {

// Thickness of both scroll bars in pixels, and also the side of the square column scroller that
// LayoutList puts above the vertical bar.
constexpr int32_t kScrollBarSize = 17;

int32_t Sys(int index)
{
    return int32_t(gdi::GetSysColor(index));
}

// LineTo leaves out the end pixel, so callers pass an end one past the last pixel they want. The
// old pen is selected back before the new one is deleted, because GDI does not delete an object
// that is still selected into a device context.
void LineIn(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color)
{
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(color));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, x1, y1, nullptr);
    gdi::LineTo(dc, x2, y2);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
}

// An outline box with both corners inside (the picture box's Line ... B).
void BoxIn(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color)
{
    const int32_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    gdi::FillSolid(dc, l, t, r + 1, t + 1, color);
    gdi::FillSolid(dc, l, b, r + 1, b + 1, color);
    gdi::FillSolid(dc, l, t, l + 1, b + 1, color);
    gdi::FillSolid(dc, r, t, r + 1, b + 1, color);
}

// The corners may come in either order. Both lie inside the box, hence the + 1 on the right and
// bottom limits.
void FilledBoxIn(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color)
{
    gdi::FillSolid(dc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, color);
}

// One 8-bit part of a 0x00BBGGRR colour: shift 0 gives red, 8 green, 16 blue.
int32_t Channel(int32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

} // namespace

// ---------------------------------------------------------------- start and end

QzNewList::QzNewList(forms::Container* container)
    : UserControl(container), Picture2(&UserControl), picList(&UserControl), VScroll(&UserControl),
      HScroll1(&UserControl), ColScroll(&UserControl), Picture4(&UserControl), ColMovPic(&UserControl),
      Picture5(&UserControl), LoadIconsTimer(&UserControl, 1, false),
      tmrColScrollLeft(&UserControl, 300, false), tmrColScrollRight(&UserControl, 300, false)
{
    for (forms::PictureBox* box : {&UserControl, &Picture2, &ColScroll, &Picture4, &ColMovPic, &Picture5})
        box->SetAutoRedraw(true);
    // The item area shows what is copied into it as soon as it can; when the
    // system asks it to paint, the back buffer is copied again.
    UserControl.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    picList.SetTabStop(true);
    picList.SetFont(QStringLiteral("MS Sans Serif"), 8);
    Picture2.FontName = picList.FontName;
    Picture4.SetBackColor(gdi::GetSysColor(gdi::COLOR_INFOBK));
    Picture4.ForeColor = gdi::GetSysColor(gdi::COLOR_INFOTEXT);
    Picture4.SetVisible(false);
    ColMovPic.SetVisible(false);
    Picture5.SetVisible(false);
    Picture5.SetBackColor(gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
    ColScroll.SetVisible(false);
    VScroll.SetOrientation(0);
    HScroll1.SetOrientation(1);
    VScroll.Move(0, 0, kScrollBarSize, 100);
    HScroll1.Move(0, 0, 100, kScrollBarSize);
    VScroll.Face().SetVisible(false);
    HScroll1.Face().SetVisible(false);
    VScroll.SetMax(0);
    HScroll1.SetMax(0);

    SetCHFlat(true);
    // The memory DC and its font must exist before the text measurement just below and before
    // LayoutList, which selects the back buffer into this DC.
    CreateMemDC();
    gdi::SIZE p;
    gdi::GetTextExtentPoint32(MemDC, QStringLiteral("P"), &p);
    TextHeight = p.cy;
    VScrollUnit = RowHeight;

    UserControl.Resize = [this] { UserControl_Resize(); };
    picList.Resize = [this] {
        ViewWidth = picList.ScaleWidth();
        ViewHeight = picList.ScaleHeight();
    };
    picList.Paint = [this] {
        if (NoRedraw)
            return;
        // Shown for the first time (or again): everything is painted afresh.
        if (!AmVisible) {
            // DrawList returns early while AmVisible is false, so the flag is set first. DoRefresh
            // is false because the BlitItem(0) further down copies the finished buffer anyway.
            AmVisible = true;
            ClearBuffer();
            DrawList(listTop_, listLeft_, -1, -1, false, false, false);
        }
        BlitItem(0);
        // A band in progress stays on the item area over the copied list.
        if (BandActive)
            MoveBorderMod::DrawDragFrame(1, BandRect.left, BandRect.top, BandRect.right - BandRect.left,
                                         BandRect.bottom - BandRect.top, picList.hDC());
    };
    picList.MouseDown = [this](int b, int s, float x, float y) { picList_MouseDown(b, s, x, y); };
    picList.MouseMove = [this](int b, int s, float x, float y) { picList_MouseMove(b, s, x, y); };
    // The list counts its rows: a notch scrolls the desktop's rows a notch.
    picList.MouseWheel = [this](int notches, bool horizontal) {
        if (horizontal)
            HScroll1.Wheel(notches);
        else
            VScroll.Wheel(notches * forms::WheelRows());
    };
    picList.MouseUp = [this](int b, int s, float x, float y) { picList_MouseUp(b, s, x, y); };
    picList.DblClick = [this] { picList_DblClick(); };
    picList.KeyDown = [this](int& k, int s) { picList_KeyDown(k, s); };
    picList.KeyPress = [this](int& k) { forms::Raise(KeyPress, k); };
    picList.GotFocus = [this] { UserControl_EnterFocus(); };
    picList.LostFocus = [this] { UserControl_ExitFocus(); };
    // Files dragged over the list: edge scrolling and the item under the pointer as drop target.
    picList.SetOLEDropMode(true);
    picList.OLEDragOver = [this](const QStringList& files, int& effect, int b, int s, float x, float y,
                                 int state) {
        QzNewListData data{files};
        int32_t e = effect;
        picList_OLEDragOver(data, e, b, s, x, y, int16_t(state));
        effect = e;
    };
    picList.OLEDragDrop = [this](const QStringList& files, int b, int s, float x, float y) {
        QzNewListData data{files};
        int32_t effect = 1;
        picList_OLEDragDrop(data, effect, b, s, x, y);
    };
    Picture2.MouseDown = [this](int b, int s, float x, float y) { Picture2_MouseDown(b, s, x, y); };
    Picture2.MouseMove = [this](int b, int s, float x, float y) { Picture2_MouseMove(b, s, x, y); };
    Picture2.MouseUp = [this](int b, int s, float x, float y) { Picture2_MouseUp(b, s, x, y); };
    Picture2.Resize = [this] { HeaderWidth = Picture2.ScaleWidth(); };
    // A press goes to the move handler, so pressing an arrow and dragging onto it run the same
    // code.
    ColScroll.MouseDown = [this](int b, int s, float x, float y) { ColScroll_MouseMove(b, s, x, y); };
    ColScroll.MouseMove = [this](int b, int s, float x, float y) { ColScroll_MouseMove(b, s, x, y); };
    ColScroll.MouseUp = [this](int b, int s, float x, float y) { ColScroll_MouseUp(b, s, x, y); };
    tmrColScrollLeft.OnTimer = [this] { tmrColScrollLeft_Timer(); };
    tmrColScrollRight.OnTimer = [this] { tmrColScrollRight_Timer(); };
    LoadIconsTimer.OnTimer = [this] { LoadIconsTimer_Timer(); };
    VScroll.Change = [this](bool) { VScroll_Change(); };
    // While the thumb is dragged the list jumps straight to the new offset, without the in-between
    // steps of VScroll_Change. The -1 for the old left tells DrawList that the columns have not
    // moved.
    VScroll.Scroll = [this] {
        DrawList(VScroll.Value() * VScrollUnit, listLeft_, listTop_, -1, true, true, true);
    };
    VScroll.Activated = [this] { picList.SetFocus(); };
    VScroll.MouseMove = [this] { HideTip(); };
    HScroll1.Change = [this](bool) { HScroll1_Change(); };
    HScroll1.Scroll = [this] { HScroll1_Change(); };
    HScroll1.Activated = [this] { picList.SetFocus(); };

    // Lays out without painting; the first picture comes from picList.Paint or Show.
    LayoutList(false);
}

QzNewList::~QzNewList()
{
    // Both flags are exit conditions of the loop in LoadIconsNow. The timers are stopped before
    // FreeGdi takes away the device context that painting works on.
    IconLoadCancel = true;
    Painting = true;
    for (forms::Timer* t : {&LoadIconsTimer, &tmrColScrollLeft, &tmrColScrollRight})
        t->SetEnabled(false);
    RemoveAllIcons();
    FreeGdi();
}

void QzNewList::CreateMemDC()
{
    // A new memory DC holds only a 1 x 1 bitmap; LayoutList selects the real back buffer once the
    // view has a size. A window colour of 0 (black) gives a white brush. The DC's first font is
    // kept in origFont_, since FreeGdi must select it back.
    MemDC = gdi::CreateCompatibleDC(nullptr);
    const gdi::COLORREF window = gdi::GetSysColor(gdi::COLOR_WINDOW);
    BackBrush = gdi::CreateSolidBrush(window == 0 ? gdi::RGB(255, 255, 255) : window);
    ListFont = gdi::CreateFont(-11, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::DEFAULT_CHARSET, 0, 0, 0, 0,
                               QStringLiteral("MS Sans Serif"));
    origFont_ = gdi::HFONT(gdi::SelectObject(MemDC, ListFont));
}

void QzNewList::FreeGdi()
{
    // The DC's original bitmap and font go back in first, so that our own are no longer selected
    // when they are deleted. origBitmap_ is set only once LayoutList has made a back buffer.
    // Setting MemDC to null at the end makes a second call do nothing.
    if (!MemDC)
        return;
    if (origBitmap_)
        gdi::SelectObject(MemDC, origBitmap_);
    gdi::SelectObject(MemDC, origFont_);
    if (BackBitmap)
        gdi::DeleteObject(BackBitmap);
    gdi::DeleteDC(MemDC);
    gdi::DeleteObject(BackBrush);
    gdi::DeleteObject(ListFont);
    MemDC = nullptr;
}

void QzNewList::Move(int left, int top, int width, int height)
{
    UserControl.Move(left, top, width, height);
    UserControl_Resize();
}

void QzNewList::UserControl_Resize()
{
    CtlWidth = UserControl.ScaleWidth();
    CtlHeight = UserControl.ScaleHeight();
    // With NoRedraw set, only the new size is noted; bars, header and buffer keep their old layout
    // until the next LayoutList.
    if (!NoRedraw)
        LayoutList(true);
}

void QzNewList::Show()
{
    UserControl.SetVisible(true);
    AmVisible = true;
    ClearBuffer();
    DrawList(listTop_, listLeft_, -1, -1, true, false, false);
}

void QzNewList::Hide()
{
    UserControl.SetVisible(false);
    // From here DrawList only stores scroll offsets, and PaintItem and BlitItem return at once.
    // The buffer therefore goes stale, which is why Show and picList.Paint rebuild it completely.
    AmVisible = false;
}

void QzNewList::SetCHFlat(bool Flat)
{
    // The flat, unpressed looks of DrawCell3D draw only lines unless the cell is shaded, so the
    // back colour of these boxes serves as the face of the header cells and must change together
    // with CHFlat.
    CHFlat = Flat;
    const gdi::COLORREF back = gdi::GetSysColor(Flat ? gdi::COLOR_WINDOW : gdi::COLOR_BTNFACE);
    for (forms::PictureBox* box : {&Picture2, &ColScroll, &ColMovPic})
        box->SetBackColor(back);
}

void QzNewList::SortBusy(bool busy)
{
    // Calls must come in pairs and must not nest: a second call with true would save the busy
    // pointer as the one to restore. An hourglass that is already showing is left in place.
    if (busy) {
        savedPointer_ = forms::Screen.MousePointer();
        if (savedPointer_ != forms::vbHourglass)
            forms::Screen.SetMousePointer(forms::vbArrowHourglass);
    } else {
        forms::Screen.SetMousePointer(savedPointer_);
    }
}

// ---------------------------------------------------------------- geometry

void QzNewList::ListSizeInit()
{
    // Works out the content size, which scroll bars are needed and their ranges, then reads the
    // offsets back from the bars. The vertical bar is decided first because it takes 17 pixels
    // from the width that FitColumnWidths hands out, and the horizontal bar depends on the widths
    // that result. Apart from the header, the windows are placed by LayoutList.
    const int32_t count = ItemOrderCount();
    const int32_t hsb = kScrollBarSize;
    int32_t HH = 0;
    if (ListStyle == 1) {
        Picture2.Move(0, 0, Picture2.Width(), RowHeight + 3);
        HeaderVisible = true;
        HH = Picture2.Height();
        VScrollUnit = RowHeight;
        ContentHeight = count * RowHeight + 2;
    } else {
        ContentHeight = CtlHeight - hsb;
    }
    int32_t availWidth = CtlWidth;
    // Columns count from 1, so size() - 1 is their number. When all of them are fitted to the
    // width there is nothing to scroll sideways, and no height is set aside for a horizontal bar.
    const bool allFitted = ListStyle == 1 && AdjColCount == int32_t(ColOrd.size()) - 1 && AdjColCount > 0;
    int32_t availHeight = allFitted ? CtlHeight - HH : CtlHeight - HH - hsb;
    VScrollShown = HScrollShown = false;
    int64_t VMax = 0;
    if (ListStyle != 2 && count > 0) {
        const auto ceilDiv = [](int64_t a, int64_t b) { return int64_t(std::ceil(double(a) / double(b))); };
        // The range counts rows, not pixels. With 100 rows of 17 pixels the content is 1702 high,
        // or 101 rows rounded up; a view of 300 rounds up to 18, so the range is 83. At value 83
        // rows 84 to 100 fit completely.
        VMax = ceilDiv(ContentHeight, RowHeight) - ceilDiv(std::max(availHeight, 0), RowHeight);
        if (VMax > 0) {
            VScrollShown = true;
            availWidth = CtlWidth - kScrollBarSize;
        }
    }
    FitColumnWidths(availWidth);
    if (ListStyle == 1) {
        HScrollUnit = 1;
        // Summed in 64 bits and capped afterwards, so very wide columns cannot overflow the 32-bit
        // ContentWidth. Starting at 1 makes the content one pixel wider than its columns.
        int64_t sum = 1;
        for (int32_t c = 1; c < int32_t(ColOrd.size()); ++c)
            sum += ColumnWidth(c, availWidth, true);
        ContentWidth = int32_t(std::min<int64_t>(sum, INT32_MAX));
        HScroll1.SetSmallChange(20);
    } else {
        HeaderVisible = false;
        // At least one item per column, which keeps the divisions here and in GetItemRect from
        // dividing by zero. Example: 170 pixels of height and rows of 17 give 10 per column, so 25
        // items need 3 columns, 600 pixels wide.
        ItemsPerColumn = std::max(ContentHeight / RowHeight, 1);
        ListColumnCount = (count + ItemsPerColumn - 1) / ItemsPerColumn;
        HScrollUnit = 200;
        HScroll1.SetSmallChange(1);
        ContentWidth = ListColumnCount * 200;
    }
    int64_t HMax = 0;
    if (!allFitted) {
        // Rounded up, so the last step reaches the end of the content: 600 pixels of content in a
        // view of 450 with a unit of 200 give a range of 1.
        HMax = int64_t(std::ceil(double(ContentWidth - availWidth) / double(HScrollUnit)));
        if (HMax > 0) {
            HScrollShown = true;
            availHeight = CtlHeight - HH - hsb;
        } else {
            availHeight = CtlHeight - HH;
        }
    }
    VMax = std::min<int64_t>(VMax, 32767);
    HMax = std::min<int64_t>(HMax, 32767);
    // Changing a bar's value or range can raise its Change event, and the handlers would then draw
    // with a layout that is only half computed. The offsets are taken from the bars after the flag
    // is cleared.
    IgnoreScrollEvents = true;
    if (VMax > 0) {
        VScroll.SetMax(int32_t(VMax));
        VScroll.SetLargeChange(std::max(availHeight / RowHeight - 1, 1));
    } else {
        VScroll.Face().SetVisible(false);
        VScroll.SetValue(0);
        VScroll.SetMax(0);
    }
    if (HMax > 0) {
        HScroll1.SetMax(int32_t(HMax));
        HScroll1.SetLargeChange(std::max(int32_t(std::floor(double(availWidth) / HScrollUnit)), 1));
    } else {
        HScroll1.Face().SetVisible(false);
        HScroll1.SetValue(0);
        HScroll1.SetMax(0);
    }
    IgnoreScrollEvents = false;
    listLeft_ = HScroll1.Value() * HScrollUnit;
    listTop_ = VScroll.Value() * VScrollUnit;
}

void QzNewList::LayoutList(bool Redraw)
{
    // Sizes first, then placement: ListSizeInit sets the VScrollShown and HScrollShown flags that
    // all positions below depend on. The item area gets what header and bars leave over, the back
    // buffer grows if it must, and painting comes only when the view sizes are final.
    ListSizeInit();
    const int32_t H = ListStyle == 1 ? Picture2.Height() : 0;
    // Side of the column scroller, present only when at least one column is fitted to the width.
    // The vertical bar starts below it.
    const int32_t S = ListStyle == 1 && AdjColCount >= 1 ? kScrollBarSize : 0;
    const int32_t vw = kScrollBarSize, hh = kScrollBarSize;
    int32_t vLen = VScroll.Face().Height(), hLen = HScroll1.Face().Width();
    // A bar that stands alone runs the full length; otherwise both leave the shared corner free.
    // With a height of 300 and S = 17, the vertical bar is 283 long alone and 266 beside a
    // horizontal one.
    if (VScrollShown && !HScrollShown) {
        vLen = CtlHeight - S;
    } else if (HScrollShown && !VScrollShown) {
        hLen = CtlWidth;
    } else {
        vLen = CtlHeight - hh - S;
        hLen = CtlWidth - vw;
    }
    VScroll.Move(CtlWidth - vw, S, vw, std::max(vLen, 1));
    HScroll1.Move(0, CtlHeight - hh, std::max(hLen, 1), hh);
    const int32_t L = CtlWidth - (VScrollShown ? vw : 0);
    const int32_t listH = CtlHeight - H - (HScrollShown ? hh : 0);
    picList.Move(0, H, std::max(L, 0), std::max(listH, 0));
    ViewWidth = picList.ScaleWidth();
    ViewHeight = picList.ScaleHeight();
    if (S > 0) {
        ColScroll.Move(CtlWidth - S, 0, S, VScrollShown || S > H ? S : H);
        // While a scroll timer runs, the scroller is left as it is, because drawing it here would
        // show both arrows released.
        if (!tmrColScrollLeft.Enabled() && !tmrColScrollRight.Enabled())
            DrawColScroller(false, false);
    } else {
        ColScroll.SetVisible(false);
    }
    // The buffer is replaced only when the view outgrows it in one direction; a smaller view uses
    // part of the old one. The fresh bitmap does not take over the old picture, so the list has to
    // be painted again after a replacement.
    if (ViewWidth > BufWidth || ViewHeight > BufHeight) {
        gdi::HBITMAP fresh =
            gdi::CreateCompatibleBitmap(nullptr, std::max(ViewWidth, 1), std::max(ViewHeight, 1));
        // The fresh bitmap is selected before the old one is deleted, because a selected bitmap
        // cannot be deleted. The first time, the DC gives back its own stock bitmap, which is kept
        // for FreeGdi instead.
        gdi::HGDIOBJ previous = gdi::SelectObject(MemDC, fresh);
        if (BackBitmap)
            gdi::DeleteObject(BackBitmap);
        else
            origBitmap_ = gdi::HBITMAP(previous);
        BackBitmap = fresh;
        BufWidth = ViewWidth;
        BufHeight = ViewHeight;
        gdi::SelectObject(MemDC, ListFont);
    }
    Picture2.Move(0, 0, std::max(L, 0), Picture2.Height());
    HeaderWidth = Picture2.ScaleWidth();
    Picture2.SetVisible(ListStyle == 1 && HeaderVisible);
    if (Redraw)
        DrawList(listTop_, listLeft_, -1, -1, true, false, false);
    VScroll.Face().SetVisible(VScrollShown);
    HScroll1.Face().SetVisible(HScrollShown);
    if (S > 0)
        ColScroll.SetVisible(true);
}

void QzNewList::Redraw(bool, bool)
{
    // Both arguments are ignored: every call lays out and paints the whole list.
    LayoutList(true);
}

int32_t QzNewList::CaptionWidthOf(const QString& text)
{
    // Measures with the font selected into MemDC, so ListFont has to stay selected there for the
    // widths to match the painted text.
    gdi::SIZE size;
    gdi::GetTextExtentPoint32(MemDC, text, &size);
    return size.cx;
}

gdi::RECT QzNewList::GetItemRect(int32_t ItemOrd, bool Relative, int32_t& Part, int32_t ColOrder, bool* Cut,
                                 bool NoClip)
{
    // Part selects the rectangle: 0 the whole row, 1 the cell, 2 the 16 x 16 icon, 3 the caption
    // text, 5 the space from the caption's start to the cell's end, and other values the icon and
    // caption together. Coordinates count from the start of the content; Relative takes off the
    // scroll offsets. Cut reports a caption that does not fit its cell.
    gdi::RECT r;
    if (Cut)
        *Cut = false;
    if (ItemOrd < 1 || ColOrder < 1 || ItemOrd > ItemOrderCount())
        return r;
    // Part is changed in the caller's variable too, so the caller can see that the whole row was
    // measured instead.
    if (Part == 4 && FullRowSelect)
        Part = 0;
    NewListItem& it = Items[size_t(OrderList[size_t(ItemOrd)])];
    bool cut = false;
    if (ListStyle == 1) {
        if (size_t(ColOrder) >= ColOrd.size())
            return r;
        const int32_t C = ColOrd[size_t(ColOrder)];
        const NewListColumn& col = Columns[size_t(C)];
        const int32_t top = (ItemOrd - 1) * RowHeight, bottom = ItemOrd * RowHeight;
        const int32_t cellLeft = col.Left, cellRight = cellLeft + ColumnWidth(ColOrder, HeaderWidth, true);
        if (Part == 0) {
            const int32_t k = int32_t(ColOrd.size()) - 1;
            const int32_t lastRight =
                Columns[size_t(ColOrd[size_t(k)])].Left + ColumnWidth(k, HeaderWidth, true);
            // The row reaches at least to the right side of the view, even when the columns end
            // earlier.
            r = {0, top, std::max(lastRight, ViewWidth), bottom};
        } else if (Part == 1) {
            r = {cellLeft, top, cellRight, bottom};
        } else {
            // Indentation goes with column number 1, wherever the user order in ColOrd has put it,
            // and not with the first column on screen.
            const int32_t indent = C == 1 ? it.Indentation : 0;
            const int32_t iconLeft = cellLeft + indent + 2;
            // For a cell starting at 100 without indentation, the icon begins at 102, captionStart
            // is 118 and the text begins at 120. Without an icon captionStart is 100 and the text
            // begins at 102.
            const int32_t captionStart = col.HasIcon && !it.IsGroupHeader ? iconLeft + 16 : iconLeft - 2;
            if (Part == 2) {
                const int32_t t = top + RowHeight / 2 - 8;
                r = {iconLeft, t, captionStart, t + 16};
            } else {
                int32_t W;
                if (C == 1) {
                    // A width of 0 means not measured yet. Code that changes Captions[1] must set
                    // CaptionWidth back to 0, or the old width stays in use.
                    if (it.CaptionWidth == 0)
                        it.CaptionWidth = CaptionWidthOf(it.Captions.size() > 1 ? it.Captions[1] : QString());
                    W = it.CaptionWidth;
                } else {
                    W = CaptionWidthOf(size_t(C) < it.Captions.size() ? it.Captions[size_t(C)] : QString());
                }
                int32_t textLeft, textRight;
                // Text aligned right grows to the left until it meets the cell's start. In a cell
                // from 0 to 100, a text of 120 would start at -22; it is moved to 2 and ends at
                // 98, or at 122 with NoClip.
                if (col.Alignment != 0) {
                    textLeft = cellRight - W - 2;
                    textRight = cellRight - 2;
                    if (textLeft < cellLeft + 2) {
                        textLeft = cellLeft + 2;
                        cut = true;
                        if (NoClip)
                            textRight = textLeft + W;
                    }
                } else {
                    textLeft = captionStart + 2;
                    textRight = textLeft + W;
                    if (!NoClip && textRight > cellRight - 2) {
                        textRight = cellRight - 2;
                        cut = true;
                    }
                }
                if (Part == 3)
                    r = {textLeft, top, textRight, bottom};
                else if (Part == 5)
                    r = {captionStart + 2, top, cellRight, bottom};
                else
                    r = {cellLeft + indent, top + 1, textRight + 2, bottom + 1};
            }
        }
    } else if (ListStyle == 2) {
        // Items run down one column, then on to the next, each 200 pixels wide. With 10 items per
        // column, item 12 is in column 2, row 1 counted from 0, so its cell starts at 200.
        const int32_t col = (ItemOrd + ItemsPerColumn - 1) / ItemsPerColumn;
        const int32_t row = ItemOrd - (col - 1) * ItemsPerColumn - 1;
        const int32_t cellLeft = (col - 1) * 200, cellRight = cellLeft + 199;
        const int32_t top = row * RowHeight, bottom = top + RowHeight;
        if (Part == 0 || Part == 1) {
            r = {cellLeft, top, cellRight, bottom};
        } else if (Part == 2) {
            const int32_t t = top + RowHeight / 2 - 8;
            r = {cellLeft + 2, t, cellLeft + 18, t + 16};
        } else {
            if (it.CaptionWidth == 0)
                it.CaptionWidth = CaptionWidthOf(it.Captions.size() > 1 ? it.Captions[1] : QString());
            const int32_t textLeft = cellLeft + 20;
            int32_t textRight = textLeft + it.CaptionWidth;
            if (!NoClip && textRight > cellLeft + 197) {
                textRight = cellLeft + 197;
                cut = true;
            }
            if (Part == 3)
                r = {textLeft, top, textRight, bottom};
            else if (Part == 5)
                r = {cellLeft + 20, top, cellRight, bottom};
            else
                r = {cellLeft, top + 1, textRight + 2, bottom + 1};
        }
    } else {
        return r;
    }
    if (Relative) {
        r.left -= listLeft_;
        r.right -= listLeft_;
        r.top -= listTop_;
        r.bottom -= listTop_;
    }
    if (Cut)
        *Cut = cut;
    return r;
}

void QzNewList::EnsureVisible(int32_t ItemOrder, int32_t ColOrder)
{
    // The rectangle is taken in content coordinates, so it stays valid for the sideways part after
    // the vertical scroll has moved the list. Setting a bar's value is what moves the list,
    // through its Change handler.
    if (ItemOrder < 1 || ItemOrder > ItemOrderCount())
        return;
    int32_t part = 1;
    const gdi::RECT r = GetItemRect(ItemOrder, false, part, ColOrder == 0 ? 1 : ColOrder);
    if (VScrollShown) {
        int32_t v = VScroll.Value();
        bool set = false;
        if (r.top < listTop_) {
            v = r.top / VScrollUnit;
            set = true;
        } else if (r.bottom > listTop_ + ViewHeight) {
            // Scrolls just far enough to bring the row's bottom into view. With rows of 17, a
            // bottom at 850 and a view of 300, 550 / 17 gives 32, plus 1 is 33; the view then ends
            // at 861.
            v = (r.bottom - ViewHeight) / VScrollUnit + 1;
            set = true;
        }
        v = std::clamp(v, VScroll.Min(), VScroll.Max());
        if (set && v != VScroll.Value())
            VScroll.SetValue(v);
    }
    // In the column view the list moves sideways only if the caller names a column; in the other
    // styles a shown bar is enough.
    if (ColOrder != 0 || (HScrollShown && ListStyle != 1)) {
        int32_t h = HScroll1.Value();
        bool set = false;
        if (r.left < listLeft_) {
            h = r.left / HScrollUnit;
            set = true;
        } else if (r.right > listLeft_ + ViewWidth) {
            h = int32_t(std::ceil(double(r.right - ViewWidth) / HScrollUnit));
            set = true;
        }
        h = std::clamp(h, HScroll1.Min(), HScroll1.Max());
        if (set && h != HScroll1.Value())
            HScroll1.SetValue(h);
    }
}

void QzNewList::ApplyFilter(bool DoSort, bool DoRedraw)
{
    // The list goes back to its start without drawing on the way; the sort or InitStyle below does
    // the drawing if DoRedraw asks for it.
    IgnoreScrollEvents = true;
    VScroll.SetValue(0);
    HScroll1.SetValue(0);
    IgnoreScrollEvents = false;
    if (DoSort)
        Sort(DoRedraw, DoRedraw, true);
    else
        InitStyle(DoRedraw);
    ListSizeInit();
}

void QzNewList::ChangedListStyle()
{
    VScroll.SetValue(0);
    HScroll1.SetValue(0);
    DrawList(0, 0, -1, -1, true, false, false);
}

void QzNewList::ScrollRight()
{
    if (ListStyle == 1 && HScrollShown)
        HScroll1.SetValue(HScroll1.Max());
}

void QzNewList::ClearColBar()
{
    Picture2.Cls();
    VScroll.Face().SetVisible(false);
    ColScroll.SetVisible(false);
}

void QzNewList::SetListTopMinus(int32_t value)
{
    // Moves the rows without moving the scroll bar. The offset holds only until the next
    // ListSizeInit, which sets it from the bar again, and DrawList turns it to 0 when no vertical
    // bar is shown.
    listTop_ = value;
    DrawList(listTop_, listLeft_, -1, -1, true, false, false);
}

void QzNewList::SetListLeftMinus(int32_t value)
{
    listLeft_ = value;
    DrawList(listTop_, listLeft_, -1, -1, true, false, false);
}

// ---------------------------------------------------------------- colours and frames

int32_t QzNewList::MixColors(int32_t Color1, int32_t Color2, float Weight)
{
    // Weight is the share of Color1, the rest is Color2. Each channel is mixed alone, so none can
    // carry into its neighbour. Halves round to the even number: equal parts of 0 and 255 give
    // 127.5, stored as 128.
    const double w = double(Weight), v = double(1.0f - Weight);
    int32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const double c = w * Channel(Color1, shift) + v * Channel(Color2, shift);
        out |= std::clamp(int32_t(sys::RoundHalfEven(c)), 0, 255) << shift;
    }
    return out;
}

void QzNewList::DrawCell3D(forms::PictureBox& Surface, int32_t X, int32_t Y, int32_t W, int32_t H,
                           bool Pressed, bool Shaded)
{
    // CHFlat, FlatCols and Pressed choose one of six looks, marked A to F. Only a pressed flat
    // cell or a shaded one fills its area; the others draw edges over the surface's back colour,
    // so the surface must be cleared first.
    gdi::HDC dc = Surface.hDC();
    const int32_t window = Sys(gdi::COLOR_WINDOW), face = Sys(gdi::COLOR_BTNFACE),
                  shadow = Sys(gdi::COLOR_BTNSHADOW), highlight = Sys(gdi::COLOR_BTNHIGHLIGHT),
                  dark = Sys(gdi::COLOR_3DDKSHADOW), light = Sys(gdi::COLOR_3DLIGHT);
    int32_t base = window;
    if (Shaded && BlendSelection && !Pressed) {
        base = MixColors(window, face, 0.5f);
        FilledBoxIn(dc, X + 1, Y, X + W, Y + H, base);
    }
    if (!Pressed && !CHFlat && !FlatCols) { // A
        LineIn(dc, X, Y + 1, X + W, Y + 1, light);
        LineIn(dc, X, Y, X + W, Y, highlight);
        LineIn(dc, X, Y + H - 2, X + W, Y + H - 2, shadow);
        LineIn(dc, X + W - 1, Y, X + W - 1, Y + H, dark);
        LineIn(dc, X + 1, Y + 1, X + 1, Y + H - 2, light);
        LineIn(dc, X, Y, X, Y + H - 1, highlight);
        LineIn(dc, X + W - 2, Y + 1, X + W - 2, Y + H - 2, shadow);
        LineIn(dc, X, Y + H - 1, X + W, Y + H - 1, dark);
    } else if (!Pressed && CHFlat && !FlatCols) { // B
        // The previous cell draws its separator at its own X + W, which is this cell's X. Starting
        // one pixel later keeps the soft shadow from painting over it.
        const int32_t start = X != 0 ? X + 1 : X;
        const float weights[] = {0.1f, 0.2f, 0.3f, 0.5f};
        for (int i = 0; i < 4; ++i) {
            // Four lines from H - 5 down to H - 2 take 10, 20, 30 and 50 percent of the shadow
            // colour, then the full shadow line follows at H - 1.
            const int32_t k = 5 - i;
            LineIn(dc, start, Y + H - k, X + W, Y + H - k, MixColors(shadow, base, weights[i]));
        }
        LineIn(dc, X, Y + H - 1, X + W, Y + H - 1, shadow);
        LineIn(dc, X + W, Y + H - 10, X + W, Y + H, shadow);
    } else if (!Pressed && CHFlat && FlatCols) { // C
        LineIn(dc, X, Y + H - 1, X + W, Y + H - 1, shadow);
        LineIn(dc, X + W, Y + H - 15, X + W, Y + H, shadow);
    } else if (!Pressed) { // D
        LineIn(dc, X + W - 1, Y, X + W - 1, Y + H, shadow);
        LineIn(dc, X, Y, X, Y + H, highlight);
        LineIn(dc, X, Y, X + W - 1, Y, highlight);
        LineIn(dc, X, Y + H - 1, X + W - 1, Y + H - 1, shadow);
    } else if (!CHFlat) { // E
        BoxIn(dc, X, Y, X + W - 1, Y + H - 1, shadow);
    } else { // F
        FilledBoxIn(dc, X, Y, X + W - 1, Y + H - 1, FlatCols ? MixColors(face, window, 0.5f) : face);
        if (!FlatCols) {
            BoxIn(dc, X, Y + 2, X + W, Y + H, MixColors(shadow, face, 0.3f));
            BoxIn(dc, X, Y + 3, X + W, Y + H, MixColors(shadow, face, 0.1f));
            BoxIn(dc, X + 1, Y + 1, X + W, Y + H, MixColors(shadow, face, 0.6f));
        }
        BoxIn(dc, X, Y, X + W, Y + H - 1, shadow);
    }
}

void QzNewList::DrawTipBorder()
{
    BoxIn(Picture4.hDC(), 0, 0, Picture4.ScaleWidth() - 1, Picture4.ScaleHeight() - 1,
          Sys(gdi::COLOR_INFOTEXT));
}

void QzNewList::DrawColScroller(bool LeftDown, bool RightDown)
{
    ColScroll.Cls();
    gdi::HDC dc = ColScroll.hDC();
    const int32_t w = ColScroll.ScaleWidth(), h = ColScroll.ScaleHeight(), H = Picture2.Height();
    const int32_t face = Sys(gdi::COLOR_BTNFACE), shadow = Sys(gdi::COLOR_BTNSHADOW),
                  text = Sys(gdi::COLOR_WINDOWTEXT), hi = Sys(gdi::COLOR_BTNHIGHLIGHT),
                  dark = Sys(gdi::COLOR_3DDKSHADOW);
    if (CHFlat) {
        DrawCell3D(ColScroll, 0, 0, w, h <= H ? H : h, false, false);
    } else {
        // The part below the square gets a raised edge of its own, which starts at -2 so that its
        // left border falls outside the surface.
        if (h > w) {
            gdi::RECT edge{-2, w - 2, w, h};
            gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
        }
        gdi::RECT edge{0, 0, w, w};
        gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
    }
    // Brush and pen are selected out again before they are deleted, and a pen of the same colour
    // makes the outline part of the solid triangle.
    const auto triangle = [dc](gdi::POINT a, gdi::POINT b, gdi::POINT c, int32_t color) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(color));
        gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(color));
        gdi::HGDIOBJ ob = gdi::SelectObject(dc, brush), op = gdi::SelectObject(dc, pen);
        const gdi::POINT points[] = {a, b, c};
        gdi::Polygon(dc, points, 3);
        gdi::SelectObject(dc, ob);
        gdi::SelectObject(dc, op);
        gdi::DeleteObject(brush);
        gdi::DeleteObject(pen);
    };
    if (LeftDown) {
        triangle({0, w - 1}, {0, 0}, {w - 1, 0}, face);
        LineIn(dc, 0, 0, 0, w - 1, shadow);
        LineIn(dc, 0, 0, w - 1, 0, shadow);
    } else if (!CHFlat) {
        LineIn(dc, 0, w - 2, w - 1, -1, shadow);
    }
    if (RightDown) {
        triangle({0, w - 1}, {w - 1, w - 1}, {w - 1, 0}, face);
        LineIn(dc, 0, w - 1, w, w - 1, shadow);
        LineIn(dc, w - 1, 0, w - 1, w - 1, shadow);
    } else if (!CHFlat) {
        LineIn(dc, 2, w - 2, w - 1, 1, hi);
    }
    // The end point lies one step beyond the corner because the last pixel is not drawn; the
    // diagonal from bottom left to top right thus reaches (w - 1, 0).
    LineIn(dc, 0, w - 1, w, -1, CHFlat ? shadow : dark);
    // A pressed arrow moves one pixel right and down. With w = 17 the left arrow has its corners
    // at (3, 8), (3, 3) and (8, 3), and at (4, 9), (4, 4) and (9, 4) while pressed.
    const int32_t p = LeftDown ? 1 : 0, q = RightDown ? 1 : 0;
    triangle({3 + p, w - 9 + p}, {3 + p, 3 + p}, {w - 9 + p, 3 + p}, text);
    triangle({8 + q, w - 4 + q}, {w - 4 + q, w - 4 + q}, {w - 4 + q, 8 + q}, text);
    ColScroll.Refresh();
}

// ---------------------------------------------------------------- header

int32_t QzNewList::DrawP2(int32_t MinusLeft, int32_t DownX, int32_t* Out_RelX)
{
    // An offset of 0 stands for the current one. DrawList stores listLeft_ before it draws the
    // header of a filled list, so a new offset of 0 is still drawn as 0.
    if (MinusLeft == 0)
        MinusLeft = listLeft_;
    Picture2.Cls();
    gdi::HDC dc = Picture2.hDC();
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, ListFont);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_BTNTEXT));
    const int32_t H = Picture2.ScaleHeight();
    int32_t x = 0, pressed = 0;
    const int32_t k = int32_t(ColOrd.size()) - 1;
    for (int32_t i = 1; i <= k; ++i) {
        const int32_t W = ColumnWidth(i);
        const int32_t left = x - MinusLeft;
        gdi::RECT text{left + 4, 0, left + W - 5, H - 1};
        const NewListColumn& col = Columns[size_t(ColOrd[size_t(i)])];
        bool mark = false;
        // The sort mark takes 12 pixels from the side where the text ends, and is left out when
        // the column has less room than that.
        if (i == SortCol && text.right - text.left >= 12) {
            mark = true;
            if (col.Alignment > 0)
                text.left += 12;
            else
                text.right -= 12;
        }
        // Top of a mark five rows high, centred in the header: a height of 20 gives 7.5, rounded
        // to 8.
        int32_t markTop = int32_t(sys::RoundHalfEven(double(float(H) / 2.0f - 2.5f)));
        // DownX is a position in the visible header, or -1 when nothing is pressed. The column
        // under it is drawn pressed, its order number is returned, and Out_RelX gets the distance
        // from its left side. A DownX past the last column returns 0 and leaves Out_RelX
        // untouched.
        if (DownX != -1 && left <= DownX && DownX < left + W) {
            if (!FlatCols) {
                ++markTop;
                ++text.left;
                ++text.right;
                ++text.top;
                ++text.bottom;
            }
            DrawCell3D(Picture2, left, 0, W, H, true, false);
            if (Out_RelX)
                *Out_RelX = DownX - left;
            pressed = i;
        } else {
            DrawCell3D(Picture2, left, 0, W, H, false, AdjColCount > 0 && i > AdjColCount);
        }
        gdi::SelectObject(dc, ListFont);
        gdi::DrawText(dc, col.Caption, &text,
                      gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX | gdi::DT_WORD_ELLIPSIS |
                          (col.Alignment > 0 ? gdi::DT_RIGHT : gdi::DT_LEFT));
        if (i == SortCol && mark && !FlatCols) {
            const int32_t T = CaptionWidthOf(col.Caption);
            // The mark sits next to the caption, but is held back so that it stays in the 12
            // pixels set aside above when the caption is too long.
            const int32_t M = col.Alignment > 0 ? std::max(text.right - T - 16, text.left - 16)
                                                : std::min(text.left + T, text.right);
            for (int32_t j = 0; j <= 4; ++j) {
                // The five lines are 9, 7, 5, 3 and 1 pixels long. With SortAbst the longest is on
                // top and the mark points down; otherwise it points up.
                const int32_t y = SortAbst ? markTop + j : markTop + 4 - j;
                LineIn(dc, M + 4 + j, y, M + 13 - j, y, Sys(gdi::COLOR_BTNSHADOW));
            }
        }
        x += W;
    }
    // The space behind the last column is drawn as one more cell, 2 pixels too wide so that its
    // right edge falls outside the header.
    if (x - MinusLeft < HeaderWidth)
        DrawCell3D(Picture2, x - MinusLeft, 0, HeaderWidth - (x - MinusLeft) + 2, H, false, false);
    gdi::SelectObject(dc, oldFont);
    Picture2.Refresh();
    return pressed;
}

// ---------------------------------------------------------------- items

void QzNewList::ClearBuffer()
{
    gdi::RECT all{0, 0, BufWidth, BufHeight};
    gdi::FillRect(MemDC, &all, BackBrush);
}

void QzNewList::BlitItem(int32_t ItemOrder)
{
    if (!AmVisible)
        return;
    gdi::HDC dc = picList.hDC();
    // An order number below 1 copies the whole view. Otherwise one row is copied with one extra
    // pixel on the right and at the bottom, as the right and bottom grid lines can lie there.
    if (ItemOrder < 1) {
        gdi::BitBlt(dc, 0, 0, ViewWidth, ViewHeight, MemDC, 0, 0, gdi::SRCCOPY);
    } else {
        if (ItemOrder > ItemOrderCount())
            return;
        const gdi::RECT r = GetItemRect(ItemOrder, true, 0, 1);
        gdi::BitBlt(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, MemDC, r.left, r.top,
                    gdi::SRCCOPY);
    }
}

bool QzNewList::PaintItem(int32_t ItemOrd, int32_t Top, int32_t Left, bool AllowDefer, float StartTime,
                          bool DeferAll)
{
    // Paints one row into the back buffer only; the caller must copy it to the screen with
    // BlitItem. The result is true only for an order number outside the list. AllowDefer,
    // StartTime and DeferAll decide whether missing captions and icons are asked for now or put
    // into IconQueue for LoadIconsNow.
    if (!AmVisible)
        return false;
    int32_t selBack = WndActive ? Sys(gdi::COLOR_HIGHLIGHT) : Sys(gdi::COLOR_BTNFACE);
    int32_t selText = WndActive ? Sys(gdi::COLOR_HIGHLIGHTTEXT) : Sys(gdi::COLOR_BTNTEXT);
    if (ItemOrd < 1 || ItemOrd > ItemOrderCount())
        return true;
    const bool dropTarget = ItemOrd == DropTargetItem;
    if (dropTarget) {
        selBack = int32_t(gdi::RGB(0, 0, 255));
        selText = int32_t(gdi::RGB(255, 255, 255));
    }
    const int32_t R = OrderList[size_t(ItemOrd)];
    const bool ownBack = Items[size_t(R)].bgColor >= 0;
    const int32_t back = ownBack ? Items[size_t(R)].bgColor : Sys(gdi::COLOR_WINDOW);
    const int32_t columns = ListStyle == 1 ? int32_t(ColOrd.size()) - 1 : 1;
    const double now = sys::GetClock();
    // With a StartTime of 0 no limit ever counts as passed; the conditions below treat that case
    // separately.
    const auto elapsed = [&](double limit) { return StartTime != 0 && now - double(StartTime) > limit; };
    bool queued = false;
    const auto queue = [&] {
        // One call queues its row once, however many cells are waiting, since LoadIconsNow paints
        // the whole row again. The queue holds positions in the list, not item numbers.
        if (!queued)
            IconQueue.push_back(ItemOrd);
        queued = true;
    };
    gdi::RECT sel;
    bool haveSel = false;
    for (int32_t c = 1; c <= columns; ++c) {
        const int32_t C = ListStyle == 1 ? ColOrd[size_t(c)] : 1;
        if (C < 1 || C > GetColumnCount())
            continue;
        gdi::RECT cell = GetItemRect(ItemOrd, false, 1, c);
        cell.left -= Left;
        cell.right -= Left;
        cell.top -= Top;
        cell.bottom -= Top;
        // Cells outside the view are skipped before any event is raised, so the owner is asked
        // only for captions and icons that can be seen.
        if (cell.left > ViewWidth || cell.right < 0 || cell.top > ViewHeight || cell.bottom < 0)
            continue;
        const int32_t innerBottom = cell.bottom - 1;
        {
            const QString cap = ColCaption(R, C);
            if (cap == QLatin1String("|") || cap == QLatin1String("||")) {
                // A caption of "|" may wait, while "||" is asked for at once. Waiting needs
                // AllowDefer and one of these: DeferAll, no start time, or more than 0.2 gone on
                // the clock since the pass began.
                const bool defer = AllowDefer && (DeferAll || StartTime == 0 || elapsed(0.2));
                if (cap == QLatin1String("||") || !defer)
                    forms::Raise(GetOtherColCapt, R, QString::number(C), columns);
                else
                    queue();
            }
        }
        // The caption event runs the owner's code, which may have removed the item. The references
        // to item and column are therefore taken only after this test, and the caption is read
        // again.
        if (!ValidItem(R))
            return false;
        NewListItem& it = Items[size_t(R)];
        const NewListColumn& col = Columns[size_t(C)];
        const QString caption = size_t(C) < it.Captions.size() ? it.Captions[size_t(C)] : QString();
        int32_t part = 3;
        bool cut = false;
        gdi::RECT text = GetItemRect(ItemOrd, false, part, c, &cut);
        text.left -= Left;
        text.right -= Left;
        text.top -= Top;
        text.bottom -= Top;
        // Remembers for each column whether the caption was cut at this painting.
        if (size_t(C) < it.CaptionCut.size())
            it.CaptionCut[size_t(C)] = cut;
        const bool focusLook = it.Selected && WndActive && (C == 1 || FullRowSelect);
        if (col.HasIcon && !it.IsGroupHeader && size_t(C) < it.ColIcons.size() &&
            it.ColIcons[size_t(C)] < 1) {
            int32_t& icon = it.ColIcons[size_t(C)];
            // Column 1 is the only one whose icon can wait. It is asked for at once if the row has
            // the focus look, if AllowDefer is false, or during the first 0.01 of a timed pass
            // without DeferAll.
            const bool atOnce =
                focusLook || C != 1 || !AllowDefer || (!DeferAll && StartTime != 0 && !elapsed(0.01));
            if (atOnce) {
                forms::Raise(GetIcon, R, caption, it.TagKey, int16_t(C), it.Tag2, icon, it.LinkIcon,
                             it.ImageList);
            } else {
                // An icon of -1 has nothing to show yet, so the owner may supply a simple one for
                // now. If the number is still not positive, the row is queued for the real icon.
                if (icon == -1)
                    forms::Raise(GetSimpleIcon, R, caption, it.TagKey, int16_t(1), it.Tag2, icon, it.LinkIcon,
                                 it.ImageList);
                if (icon <= 0)
                    queue();
            }
        }
        // The last column is filled up to the right side of the view, so nothing old stays behind
        // the columns.
        const int32_t fillRight = ListStyle == 1 && c == columns ? ViewWidth : cell.right;
        gdi::FillSolid(MemDC, cell.left, cell.top, fillRight + 1, cell.bottom, back);
        // Fourteen lines fade from 56 percent shadow colour (14 / 25) at the top to 4 percent (1 /
        // 25).
        if (it.IsGroupHeader)
            for (int32_t i = 0; i <= 13; ++i)
                LineIn(MemDC, cell.left, cell.top + i, cell.right, cell.top + i,
                       MixColors(Sys(gdi::COLOR_BTNSHADOW), back, float(14 - i) / 25.0f));
        // Full-row selection is filled cell by cell, each before its own text is drawn. Otherwise
        // only the caption of column 1 is marked, with one pixel of margin on both sides.
        if (FullRowSelect) {
            sel = {cell.left, cell.top, cell.right, innerBottom};
            haveSel = true;
        } else if (C == 1) {
            sel = {text.left - 1, cell.top, text.right + 1, innerBottom};
            haveSel = true;
        }
        int32_t textColour, textBack;
        if ((it.Selected || dropTarget) && (C == 1 || FullRowSelect)) {
            textColour = selText;
            int32_t fill = selBack;
            // An item with its own background keeps some of it when selected: 5 parts selection
            // colour to 4 parts background. Channels of 255 and 0 give 141.7, rounded to 142.
            if (ownBack && BlendSelection) {
                fill = 0;
                for (int shift : {0, 8, 16})
                    fill |= int32_t(sys::RoundHalfEven(
                                (5.0 * Channel(selBack, shift) + 4.0 * Channel(back, shift)) / 9.0))
                            << shift;
            }
            textBack = fill;
            gdi::FillSolid(MemDC, sel.left, sel.top, sel.right + 1, sel.bottom + 1, fill);
        } else {
            textBack = back;
            // Only colours above 0 count as the item's own; 0 and negative values give the window
            // text colour.
            textColour = it.fColor > 0 ? it.fColor : Sys(gdi::COLOR_WINDOWTEXT);
        }
        if (col.HasIcon && !it.IsGroupHeader && size_t(C) < it.ColIcons.size() &&
            it.ColIcons[size_t(C)] != -1) {
            gdi::RECT iconRect = GetItemRect(ItemOrd, false, 2, c);
            const int32_t ix = iconRect.left - Left, iy = iconRect.top - Top;
            // A negative number draws the icon of its absolute value, yet it stays below 1, so the
            // next painting asks for the icon again.
            forms::ImageListDraw(it.ImageList, std::abs(it.ColIcons[size_t(C)]), MemDC, ix, iy, focusLook);
            if (C == 1 && it.LinkIcon && LinkArrowIcon != 0)
                forms::ImageListDraw(it.ImageList, LinkArrowIcon, MemDC, ix, iy, false);
        }
        // A caption still waiting as "|" is not drawn. Group headers use transparent text so that
        // the fade behind them stays visible.
        if (caption != QLatin1String("|")) {
            gdi::SetTextColor(MemDC, gdi::COLORREF(textColour));
            gdi::SetBkColor(MemDC, gdi::COLORREF(textBack));
            gdi::SetBkMode(MemDC, it.IsGroupHeader ? gdi::TRANSPARENT : gdi::OPAQUE);
            gdi::DrawText(MemDC, caption, &text,
                          gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOCLIP | gdi::DT_NOPREFIX |
                              gdi::DT_WORD_ELLIPSIS |
                              (col.Alignment > 0 && ListStyle == 1 ? gdi::DT_RIGHT : gdi::DT_LEFT));
        }
        if (HGridLines || (VGridLines && ListStyle == 1)) {
            if (HGridLines)
                LineIn(MemDC, cell.left, innerBottom, fillRight, innerBottom, GridColor);
            if (VGridLines) {
                if (c > 1)
                    LineIn(MemDC, cell.left, cell.top, cell.left, cell.bottom, GridColor);
                LineIn(MemDC, cell.right, cell.top, cell.right, cell.bottom, GridColor);
            }
        }
    }
    // The owner's handlers may have removed the item while the last column was drawn, so it is
    // checked again before its border colour is read.
    if (!ValidItem(R))
        return false;
    const NewListItem& it = Items[size_t(R)];
    gdi::RECT row;
    if (FullRowSelect || it.brdColor >= 0) {
        row = GetItemRect(ItemOrd, false, 0, 1);
        row.left -= Left;
        row.right -= Left;
        row.top -= Top;
        row.bottom -= Top;
    }
    if (it.brdColor >= 0) {
        int32_t border = it.brdColor;
        if (it.Selected && FullRowSelect && BlendSelection) {
            border = 0;
            for (int shift : {0, 8, 16})
                border |=
                    int32_t(sys::RoundHalfEven((Channel(selBack, shift) + Channel(it.brdColor, shift)) / 2.0))
                    << shift;
        }
        gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(border));
        gdi::FrameRect(MemDC, &row, brush);
        gdi::DeleteObject(brush);
    }
    // The dotted frame is XORed into the buffer. This works because the cells were filled again
    // above: over an old frame the XOR would erase it instead.
    if (SelectedItem == R && WndActive) {
        if (FullRowSelect)
            MoveBorderMod::DrawDragFrame(1, row.left, row.top, row.right - row.left + 1, row.bottom - row.top,
                                         MemDC);
        else if (haveSel)
            MoveBorderMod::DrawDragFrame(1, sel.left, sel.top, sel.right - sel.left + 1,
                                         sel.bottom - sel.top + 1, MemDC);
    }
    return false;
}

void QzNewList::drawVlines(int32_t New_Left)
{
    // Draws the column lines over the full height of the view, so they also continue below the
    // last row.
    if (ListStyle != 1 || !VGridLines)
        return;
    int32_t x = 0;
    for (int32_t c = 1; c < int32_t(ColOrd.size()); ++c) {
        x += ColumnWidth(c, HeaderWidth, true);
        LineIn(MemDC, x - New_Left, 0, x - New_Left, ViewHeight, GridColor);
    }
}

void QzNewList::DrawList(int32_t NewTop, int32_t NewLeft, int32_t OldTop, int32_t OldLeft, bool DoRefresh,
                         bool Progressive, bool DeferAll)
{
    // Moves the list to new offsets and paints what that uncovers. Old offsets of -1 for both mean
    // a full repaint; -1 for just one means that this direction has not moved. If the move is
    // shorter than the view, the buffer is shifted and only the uncovered rows are painted again.
    RowsPainted = 0;
    if (!AmVisible) {
        listTop_ = NewTop;
        listLeft_ = NewLeft;
        return;
    }
    if (ListStyle == 1)
        HScrollUnit = 1;
    if (NewTop != listTop_ || NewLeft != listLeft_)
        HideTip();
    const int32_t W = ViewWidth, H = ViewHeight;
    if (ItemOrderCount() < 1) {
        ClearBuffer();
        if (ListStyle == 1)
            DrawP2(NewLeft);
        Picture2.SetVisible(ListStyle == 1);
        listTop_ = NewTop;
        listLeft_ = NewLeft;
        if (DoRefresh)
            BlitItem(0);
        return;
    }
    // Without a bar there is nothing to scroll, so an offset left from a longer or wider list is
    // dropped.
    if (!VScrollShown)
        NewTop = 0;
    if (!HScrollShown)
        NewLeft = 0;
    int vdir = 0, hdir = 0;
    bool shifted = false;
    const auto fillBack = [this](int32_t l, int32_t t, int32_t r, int32_t b) {
        gdi::RECT rc{l, t, r, b};
        gdi::FillRect(MemDC, &rc, BackBrush);
    };
    if (OldTop == -1 && OldLeft == -1) {
        ClearBuffer();
    } else {
        // A direction given as -1 counts as far here, so a plain vertical scroll clears everything
        // only when it moves by a whole view or more.
        const bool vFar = OldTop == -1 || std::abs(OldTop - NewTop) >= H;
        const bool hFar = OldLeft == -1 || std::abs(OldLeft - NewLeft) >= W;
        if (vFar && hFar) {
            ClearBuffer();
            if (DoRefresh && Progressive && FastScroll)
                BlitItem(0);
        } else {
            if (OldTop != -1)
                vdir = NewTop > OldTop ? 2 : (NewTop < OldTop ? 1 : 0);
            if (OldLeft != -1)
                hdir = NewLeft > OldLeft ? 2 : (NewLeft < OldLeft ? 1 : 0);
            if (vdir != 0 || hdir != 0) {
                const int32_t dy = vdir ? std::abs(NewTop - OldTop) : 0;
                const int32_t dx = hdir ? std::abs(NewLeft - OldLeft) : 0;
                const int32_t sy = vdir == 2 ? dy : 0, ty = vdir == 1 ? dy : 0;
                const int32_t sx = hdir == 2 ? dx : 0, tx = hdir == 1 ? dx : 0;
                gdi::BitBlt(MemDC, tx, ty, W - dx, H - dy, MemDC, sx, sy, gdi::SRCCOPY);
                if (vdir == 1)
                    fillBack(0, 0, W, dy + 1);
                if (vdir == 2)
                    fillBack(0, H - dy, W, H);
                if (hdir == 1)
                    fillBack(0, 0, dx + 1, H);
                if (hdir == 2)
                    fillBack(W - dx, 0, W, H);
                shifted = true;
            }
        }
    }
    listTop_ = NewTop;
    listLeft_ = NewLeft;
    gdi::RECT redraw{0, 0, W, H};
    if (vdir == 2)
        redraw.top = H - (NewTop - OldTop);
    if (vdir == 1)
        redraw.bottom = OldTop - NewTop;
    if (hdir == 2)
        redraw.left = W - (NewLeft - OldLeft);
    if (hdir == 1)
        redraw.right = OldLeft - NewLeft;
    int32_t first = 1, last = ItemOrderCount();
    // The range is clamped afterwards, so the loop below stays within the list; it is known not to
    // be empty here.
    ItemRangeOfRect(redraw, first, last);
    first = std::clamp(first, 1, ItemOrderCount());
    last = std::clamp(last, 1, ItemOrderCount());
    // The header shows the same picture while only the rows move.
    if (ListStyle == 1 && !(shifted && hdir == 0)) {
        DrawP2(NewLeft);
        Picture2.SetVisible(HeaderVisible);
    }
    // The shifted picture goes to the screen at once, and the new rows follow one by one in the
    // loop.
    if (shifted && DoRefresh && FastScroll)
        BlitItem(0);
    // One start time for the whole pass: the first rows may load their icons at once, and later
    // ones are queued when the time limits in PaintItem have passed.
    const float start = float(sys::GetClock());
    // Painting raises events in the owner's code. The flag stops the loop in LoadIconsNow from
    // painting rows in between.
    Painting = true;
    const bool backward = vdir == 2 && ScrollBackward;
    for (int32_t i = 0; i <= last - first; ++i) {
        const int32_t p = backward ? last - i : first + i;
        PaintItem(p, NewTop, NewLeft, true, start, DeferAll);
        ++RowsPainted;
        if (Progressive && DoRefresh && FastScroll && shifted)
            BlitItem(p);
    }
    drawVlines(NewLeft);
    // One copy of the whole view, unless the rows were already copied one at a time.
    if (DoRefresh && !(Progressive && FastScroll && shifted))
        BlitItem(0);
    Painting = false;
    // PaintItem may have queued rows; the timer works the queue off after this pass.
    if (!LoadIconsTimer.Enabled())
        LoadIconsTimer.SetEnabled(true);
}

void QzNewList::RedrawItem(int32_t ItemOrder, bool MayDefer, bool DoRefresh)
{
    if (ItemOrder < 1 || ItemOrder > ItemOrderCount())
        return;
    // The start time of 0 means that with MayDefer pending "|" captions are queued, while without
    // it everything missing is asked for now.
    PaintItem(ItemOrder, listTop_, listLeft_, MayDefer, 0, false);
    if (DoRefresh)
        BlitItem(ItemOrder);
}

void QzNewList::RepaintAll(bool DoRefresh)
{
    DrawList(listTop_, listLeft_, -1, -1, DoRefresh, false, false);
}

void QzNewList::RepaintSelection()
{
    // The cost decides the way: up to 2 selected rows are copied to the screen one by one, 3 to 10
    // are painted into the buffer and copied together, and from 11 on the whole list is drawn. The
    // row at SelectedItemOrd comes first and is skipped in the loop.
    const int32_t N = SelectedItems.Count();
    if (N < 11) {
        if (SelectedItemOrd > 0)
            RedrawItem(SelectedItemOrd, true, N < 3);
        for (int32_t i = 1; i <= N; ++i) {
            const int32_t p = SelectedItems.Item(i);
            if (p != SelectedItemOrd)
                RedrawItem(p, true, N < 3);
        }
        if (N >= 3)
            BlitItem(0);
    } else {
        DrawList(listTop_, listLeft_, -1, -1, true, false, false);
    }
}

void QzNewList::UserControl_EnterFocus()
{
    if (WndActive)
        return;
    // PaintItem picks the selection colours from WndActive, so the flag has to change before the
    // rows are painted.
    WndActive = true;
    RepaintSelection();
}

void QzNewList::UserControl_ExitFocus()
{
    WndActive = false;
    RepaintSelection();
}

void QzNewList::LoadIconsNow(bool Lahm)
{
    // DoEvents below can let the timer call this method again; IconLoading makes such an inner
    // call return at once.
    if (IconLoading || IconQueue.empty())
        return;
    IconLoading = true;
    while (!IconQueue.empty() && !IconLoadCancel && !Painting) {
        // MayDefer is false, so PaintItem does not put the row back into the queue and the loop
        // comes to an end.
        RedrawItem(IconQueue.front(), false, true);
        // The events raised while painting may have emptied the queue, hence the second test
        // before removing the front.
        if (!IconQueue.empty())
            IconQueue.pop_front();
        if (!Lahm)
            forms::DoEvents();
    }
    IconLoading = false;
}

void QzNewList::LoadIconsTimer_Timer()
{
    // The timer stays on and tries again later: a row copied now would wipe out part of the
    // selection band drawn on the item area.
    if (BandActive)
        return;
    LoadIconsTimer.SetEnabled(false);
    LoadIconsNow(false);
}

void QzNewList::VScroll_Change()
{
    if (IgnoreScrollEvents)
        return;
    const int32_t target = VScroll.Value() * VScrollUnit;
    const int32_t delta = target - listTop_;
    // Short moves are split into steps so that the eye can follow. Moves longer than the view, of
    // no more than SoftScrollSteps pixels, by keyboard or with NoSoftScroll go in one step. A
    // setting of 0 counts as 1, which keeps the division below valid.
    int32_t steps = 1;
    if (std::abs(delta) <= ViewHeight && std::abs(delta) > SoftScrollSteps && !KeyboardMove && !NoSoftScroll)
        steps = SoftScrollSteps == 0 ? 1 : SoftScrollSteps;
    for (int32_t i = steps - 1; i >= 0; --i) {
        // Counts down to the target: a delta of 68 in 4 steps stops 51, 34 and 17 before it, and
        // the last step, with i = 0, lands on it exactly. DrawList updates listTop_ each time, so
        // each step shifts from the one before.
        const int32_t to = target - int32_t(sys::RoundHalfEven(double(delta) / steps * i));
        DrawList(to, listLeft_, listTop_, -1, true, true, true);
    }
}

void QzNewList::HScroll1_Change()
{
    if (IgnoreScrollEvents)
        return;
    // The old top is -1 because the rows stay where they are; only the columns are shifted, and
    // the header is drawn again with them.
    DrawList(listTop_, HScroll1.Value() * HScrollUnit, -1, listLeft_, true, true, true);
}

void QzNewList::HideTip()
{
    if (tipShown_) {
        Picture4.SetVisible(false);
        tipShown_ = false;
    }
}
