// The list control's input: keys, the mouse over the item area (clicks,
// drags, hover tip, rubber band), drag and drop, and the column header
// (sort clicks, moving and resizing columns, the column scroller).
#include "import/QzNewList.h"

#include "import/MoveBorderMod.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"
#include "platform/sys/System.h"

#include <algorithm>
#include <cmath>

using QzNewListMod::NewListItem;

namespace {

constexpr int kShift = forms::vbShiftMask;
constexpr int kCtrl = forms::vbCtrlMask;
constexpr int kAlt = forms::vbAltMask;
// Only the top bit is set, which is too large for a positive int32_t, so the literal is written as
// unsigned and converted.
constexpr int32_t kScrollEffect = int32_t(0x80000000u);

} // namespace

// ---------------------------------------------------------------- keys

void QzNewList::picList_KeyDown(int& KeyCode, int Shift)
{
    // HandleKey takes the shift state by reference and passes it on to the host's KeyDown handler,
    // so a copy goes in. The two -1000 arguments ask HandleKey to choose its own step sizes.
    int shift = Shift;
    HandleKey(KeyCode, shift, -1000, -1000);
}

// Keys that move the selection only work out a target order position, and the single ItemSelect
// call at the end carries it out. The other keys are dealt with in their case and return, mostly
// after passing KeyDown to the host. Positions count from 1 in display order.
void QzNewList::HandleKey(int& KeyCode, int& Shift, int32_t VerticalItems, int32_t HorizontalItems)
{
    const int32_t count = ItemOrderCount();
    if (count < 1) {
        forms::Raise(KeyDown, KeyCode, Shift);
        return;
    }
    // In ListStyle 2 the items run down one column and on into the next, so a sideways step is a
    // whole column. In the other styles the step is 0, and Left and Right then move nothing.
    if (HorizontalItems == -1000)
        HorizontalItems = ListStyle == 2 ? ItemsPerColumn : 0;
    if (VerticalItems == -1000)
        VerticalItems = 1;
    const int32_t current = SelectedItemOrd;
    bool hasTarget = false;
    int32_t target = 0;
    switch (KeyCode) {
    case 13:
        if (Shift == kAlt) {
            forms::Raise(KeyDown, KeyCode, Shift);
            return;
        }
        // SelectedItem is already an index into Items, while SelectedItems holds order positions
        // that must be converted first. The first selected item stands in when the current one is
        // not selected.
        if (SelectedItem >= 1 && ItemSelected(SelectedItem)) {
            forms::Raise(ItemDblClick, SelectedItem, Items[size_t(SelectedItem)].TagKey);
        } else if (SelectedItems.Count() > 0) {
            const int32_t r = RealItemFromOrder(SelectedItems.Item(1));
            forms::Raise(ItemDblClick, r, ItemTagKey(r));
        }
        // The code is cleared before the event, so the host's KeyDown handler sees 0 and does not
        // act on Enter a second time.
        KeyCode = 0;
        forms::Raise(KeyDown, KeyCode, Shift);
        return;
    case 27:
        // The flag stays set until the next press on the header. It makes Picture2_MouseUp clean
        // up a column move, press or resize without sorting, reordering or changing a width.
        HeaderCancelled = true;
        if (ResizeColumn >= 1 || PressedColumn >= 1) {
            // A made-up release ends the header action. It also resets PressedColumn and
            // ResizeColumn, so the real release that follows finds nothing left to do.
            Picture2_MouseUp(forms::vbLeftButton, 0, 0, 0);
            return;
        }
        // What the band has selected so far stays selected. The band itself raises no
        // SelectionChange while it is dragged, so the host is told here, before the frame is
        // removed.
        if (BandActive) {
            if (SelectedItems.Count() > 0)
                forms::Raise(SelectionChange);
            EndRubberBand();
        }
        forms::Raise(KeyDown, KeyCode, Shift);
        return;
    case 32:
        // Ctrl+Space acts on the current item as a click with Ctrl would: the 2 goes where the
        // mouse handlers pass the shift state.
        if ((Shift & kCtrl) && current >= 1) {
            int32_t p = current;
            ItemSelect(p, 2, false, false);
            return;
        }
        forms::Raise(KeyDown, KeyCode, Shift);
        return;
    case 33:
        // With a view 650 wide and 10 items per column, 650 / 200 gives 3 whole columns, so a page
        // is 30 items. In the other styles, a view 200 high with rows of 20 moves by 9, leaving
        // one row of the old page in sight.
        target = ListStyle == 2 ? current - (ViewWidth / 200) * ItemsPerColumn
                                : current - ViewHeight / RowHeight + 1;
        hasTarget = true;
        break;
    case 34:
        target = ListStyle == 2 ? current + (ViewWidth / 200) * ItemsPerColumn
                                : current + ViewHeight / RowHeight - 1;
        hasTarget = true;
        break;
    case 35:
        target = count;
        hasTarget = true;
        break;
    case 36:
        target = 1;
        hasTarget = true;
        break;
    case 37:
    case 39:
        // A step of 0 leaves hasTarget false, so the key ends here with neither a move nor a
        // KeyDown event. KeyboardMove is set only while ItemSelect runs.
        if (HorizontalItems != 0) {
            target = KeyCode == 37 ? current - HorizontalItems : current + HorizontalItems;
            hasTarget = KeyboardMove = true;
        }
        break;
    case 38:
    case 40:
        if (VerticalItems != 0) {
            target = KeyCode == 38 ? current - VerticalItems : current + VerticalItems;
            hasTarget = KeyboardMove = true;
        }
        break;
    default:
        forms::Raise(KeyDown, KeyCode, Shift);
        return;
    }
    if (hasTarget) {
        // Paging past either end stops at the first or last item, and with nothing selected Up
        // gives -1, which becomes 1. The early return for an empty list guarantees that the upper
        // bound is at least 1.
        target = std::clamp(target, 1, count);
        // Soft scrolling is switched off around the selection and must be switched on again
        // afterwards, as the flag is shared with the rubber band.
        NoSoftScroll = true;
        ItemSelect(target, int16_t(Shift), true, true);
        NoSoftScroll = false;
    }
    KeyboardMove = false;
}

// Takes a display position, looks up the real column in ColOrd and returns its caption. Slot 0 of
// ColOrd is not a column, so valid positions run from 1 to size - 1, and others give an empty
// string.
QString QzNewList::LSF_GetCol(int32_t Col) const
{
    if (Col < 1 || size_t(Col) >= ColOrd.size())
        return QString();
    const int32_t r = ColOrd[size_t(Col)];
    return r >= 1 && r <= GetColumnCount() ? Columns[size_t(r)].Caption : QString();
}

// ---------------------------------------------------------------- hit tests

int32_t QzNewList::DisplayColumnAt(int32_t X)
{
    // Starting at minus the scroll offset keeps the walk in view coordinates. With listLeft_ at 30
    // and widths of 100 and 80, column 1 covers -30 to 69 and column 2 covers 70 to 149. To the
    // right of the last column the result is 0.
    int32_t x0 = -listLeft_;
    for (int32_t c = 1; c < int32_t(ColOrd.size()); ++c) {
        const int32_t w = ColumnWidth(c);
        if (x0 <= X && X < x0 + w)
            return c;
        x0 += w;
    }
    return 0;
}

// Returns an order position, not an index into Items. With IgnoreExtremes a point outside the
// items gives 0; without it the result is pulled to the nearest end, 1 or the item count. An empty
// list gives 0 either way.
int32_t QzNewList::GetItemFromPosition(int32_t X, int32_t Y, bool IgnoreExtremes, bool GiveBackColOrd,
                                       int32_t* Out_ColOrd)
{
    int32_t colOrd = 1;
    int32_t r = 0;
    const int32_t count = ItemOrderCount();
    if (ListStyle == 1) {
        // floor is needed because integer division rounds towards zero. With rows of 20 and no
        // scrolling, Y = -5 gives row 0, which counts as outside, where plain division would
        // report row 1.
        r = int32_t(std::floor(double(listTop_ + Y) / RowHeight)) + 1;
        if (GiveBackColOrd)
            colOrd = DisplayColumnAt(X);
    } else if (ListStyle == 2) {
        // Columns are 200 wide here and filled from top to bottom. With 10 items per column,
        // column 3 and row 4 give (3 - 1) * 10 + 4 = 24.
        const int32_t col = int32_t(std::floor(double(listLeft_ + X) / 200.0)) + 1;
        const int32_t row = int32_t(std::floor(double(listTop_ + Y) / RowHeight)) + 1;
        if (row <= ItemsPerColumn) {
            r = (col - 1) * ItemsPerColumn + row;
        } else {
            if (IgnoreExtremes) {
                if (Out_ColOrd)
                    *Out_ColOrd = colOrd;
                return 0;
            }
            // A point below the last row counts as the last item of its column, so a band dragged
            // under the items still reaches the column's end.
            r = (col - 1) * ItemsPerColumn + ItemsPerColumn;
        }
    } else {
        // The remaining styles have no formula for the position, so each item's rectangle is tried
        // in turn. A miss leaves r at 0, which the checks below turn into 1 unless IgnoreExtremes
        // is set.
        for (int32_t p = 1; p <= count; ++p) {
            const gdi::RECT rc = GetItemRect(p, true, 0, 1);
            if (rc.left <= X && X < rc.right && rc.top <= Y && Y < rc.bottom) {
                r = p;
                break;
            }
        }
    }
    if (r < 1)
        r = IgnoreExtremes ? 0 : 1;
    if (r > count)
        r = IgnoreExtremes ? 0 : count;
    if (Out_ColOrd)
        *Out_ColOrd = colOrd;
    return r;
}

// Narrows the hit from GetItemFromPosition to the part of the row that counts as the item. Without
// RespectOtherCols that is the caption in real column 1, so the blank space beside it counts as
// empty area. GiveBackColOrd returns the display column instead, even when no item was hit.
int32_t QzNewList::GetMousePointedItem(int32_t X, int32_t Y, bool RespectOtherCols, bool GiveBackColOrd)
{
    if (FullRowSelect)
        RespectOtherCols = true;
    int32_t col = 1;
    int32_t item = GetItemFromPosition(X, Y, true, RespectOtherCols, &col);
    if (item != 0) {
        gdi::RECT r;
        if (!RespectOtherCols)
            r = GetItemRect(item, true, 4, RealColumnToOrder(1));
        else if (FullRowSelect)
            r = GetItemRect(item, true, 1, col);
        else {
            r = GetItemRect(item, true, 3, col);
            // A very short or empty cell is still given 20 pixels, so that it can be hit.
            r.right = std::max(r.right, r.left + 20);
        }
        // Only the horizontal extent is tested, since the row was already settled by the position
        // lookup.
        if (!(r.left <= X && X < r.right))
            item = 0;
    }
    return GiveBackColOrd ? col : item;
}

// ---------------------------------------------------------------- mouse over the item area

void QzNewList::picList_MouseDown(int Button, int Shift, float Xf, float Yf)
{
    const int32_t X = sys::CLng(Xf), Y = sys::CLng(Yf);
    if (!WndActive)
        UserControl_EnterFocus();
    // A band whose release did not arrive is ended first, because its frame would otherwise stay
    // on screen when a new action begins.
    if (BandActive)
        EndRubberBand();
    DownItem = GetMousePointedItem(X, Y, false, false);
    DownX = X;
    DownY = Y;
    BandActive = false;
    DragStarted = false;
    if (!(Shift & kAlt) && DownItem != 0) {
        DownOnItem = true;
        const bool selected = Items[size_t(OrderList[size_t(DownItem)])].Selected;
        // With Shift or Ctrl held, a press on a selected item may be the start of a drag, so
        // changing the selection at once could drop the item from what is dragged. The decision
        // waits for picList_MouseUp or for the drag in picList_MouseMove, with SelectedAtDown
        // false as the reminder.
        if ((Shift & (kShift | kCtrl)) && (selected || Button != forms::vbLeftButton)) {
            SelectedAtDown = false;
        } else {
            int32_t p = DownItem;
            ItemSelect(p, int16_t(Shift), false, false);
            SelectedAtDown = true;
        }
        forms::Raise(ItemMouseDown, RealItemFromOrder(DownItem), Button, Shift, X, Y);
        return;
    }
    // A press on empty area, or with Alt held, gives up the anchor. Without Ctrl the selection is
    // reset as well, and the host receives ItemClick with item 0 and an empty key.
    AnchorItem = AnchorOrd = 0;
    if (!(Shift & kCtrl)) {
        SelectItem(0, 0, true, true, true, false);
        forms::Raise(ItemClick, 0, QString());
        forms::Raise(SelectionChange);
    }
    forms::Raise(ItemMouseDown, 0, Button, Shift, X, Y);
    // The band starts only after the selection has been reset, so without Ctrl it begins from
    // nothing. A list limited to one selection has no use for it.
    if (Button == forms::vbLeftButton && !SingleSelect)
        StartRubberBand(X, Y);
}

void QzNewList::picList_MouseMove(int Button, int Shift, float Xf, float Yf)
{
    const int32_t X = sys::CLng(Xf), Y = sys::CLng(Yf);
    // The list may have become shorter since the press. DownItem then becomes -1000, the mark for
    // no press under way, which also keeps it from being used as an index into OrderList below.
    if (DownItem > ItemOrderCount())
        DownItem = -1000;
    if (Button <= 0 || Button == forms::vbMiddleButton) {
        const int32_t item = GetMousePointedItem(X, Y, false, false);
        forms::Raise(ItemMouseMove, RealItemFromOrder(item), Button, Shift, X, Y);
        ShowTip(X, Y);
        return;
    }
    if (DownItem == -1000)
        return;
    // In MarkMode the selection simply follows the mouse while a button is held, and no drag is
    // started.
    if (MarkMode) {
        const int32_t item = GetMousePointedItem(X, Y, false, false);
        forms::Raise(ItemMouseMove, RealItemFromOrder(item), Button, Shift, X, Y);
        SelectedItem = RealItemFromOrder(item);
        SelectedItemOrd = item;
        SelectItem(item, 1, true, true, true, false);
        forms::Raise(SelectionChange);
        return;
    }
    const int32_t d = std::abs(DownX - X) + std::abs(DownY - Y);
    // The two distances are added, so moving 2 across and 2 down gives 4 and is still a click,
    // while 5 starts a drag. Presses that began on empty area, or movement with Alt held, stay on
    // this path and feed the band if there is one.
    if ((Shift & kAlt) || d <= 4 || DownItem == 0) {
        if (BandActive) {
            if (Button == forms::vbLeftButton)
                UpdateRubberBand(X, Y, Shift);
        } else {
            forms::Raise(ItemMouseMove, RealItemFromOrder(DownItem), Button, Shift, X, Y);
        }
        return;
    }
    // The selection was put off at the press and the item is not selected. It has to be selected
    // now, because StartItemDrag collects only selected items.
    if (!SelectedAtDown && !Items[size_t(OrderList[size_t(DownItem)])].Selected) {
        int32_t p = DownItem;
        ItemSelect(p, int16_t(Shift), false, false);
        SelectedAtDown = true;
    }
    // From here on the press is no longer a click, so picList_MouseUp must not change the
    // selection because of it.
    DownOnItem = false;
    // One press starts at most one drag, however many moves follow.
    if (!DragStarted) {
        DragStarted = true;
        StartItemDrag();
    }
}

void QzNewList::picList_MouseUp(int Button, int Shift, float Xf, float Yf)
{
    const int32_t X = sys::CLng(Xf), Y = sys::CLng(Yf);
    int32_t item = 0;
    if (Button != forms::vbMiddleButton) {
        if (BandActive) {
            if (SelectedItems.Count() > 0)
                forms::Raise(SelectionChange);
            EndRubberBand();
        }
        item = GetMousePointedItem(X, Y, false, false);
        // The press was left undecided and did not turn into a drag, so it is a click after all
        // and the selection is changed now.
        if (DownItem != -1000 && item >= 1 && DownOnItem && !SelectedAtDown) {
            int32_t p = DownItem;
            ItemSelect(p, int16_t(Shift), false, false);
        }
        // A plain left click on one of several selected items leaves only that one selected. This
        // waits for the release because the same press could have begun a drag of the whole group.
        // Group headers are left out.
        if (DownItem != -1000 && Button == forms::vbLeftButton && Shift == 0 && item >= 1 && DownOnItem &&
            SelectedItems.Count() > 1 && !Items[size_t(OrderList[size_t(item)])].IsGroupHeader) {
            SelectItem(item, 1, true, true, true, false);
            forms::Raise(SelectionChange);
        }
    }
    forms::Raise(ItemMouseUp, RealItemFromOrder(item), Button, Shift, X, Y);
    DownOnItem = false;
    DownItem = -1000;
}

void QzNewList::picList_DblClick()
{
    // The event carries no coordinates, so the cursor position is read from the screen below.
    // Clearing DownItem first stops the second click's release from changing the selection and its
    // moves from starting a drag.
    DownItem = -1000;
    const QPoint pos = sys::GetCursorPos();
    const QRect area = picList.ScreenRect();
    const int32_t item = GetMousePointedItem(pos.x() - area.left(), pos.y() - area.top(), false, false);
    const int32_t real = RealItemFromOrder(item);
    forms::Raise(ItemDblClick, real, real ? Items[size_t(real)].TagKey : QString());
}

// Shows the full text of the cell under the mouse over the cell itself, but only where CaptionCut
// says the caption did not fit.
void QzNewList::ShowTip(int32_t X, int32_t Y)
{
    const int32_t i = GetMousePointedItem(X, Y, true, false);
    if (i == 0) {
        HideTip();
        return;
    }
    const int32_t col = GetMousePointedItem(X, Y, true, true);
    // The column can be 0 to the right of the last one, or come from a position outside ColOrd.
    // Both end up as c below 1 and hide the tip.
    const int32_t c = col >= 1 && size_t(col) < ColOrd.size() ? ColOrd[size_t(col)] : 0;
    const NewListItem& it = Items[size_t(OrderList[size_t(i)])];
    if (c < 1 || size_t(c) >= it.CaptionCut.size() || !it.CaptionCut[size_t(c)]) {
        HideTip();
        return;
    }
    const gdi::RECT r = GetItemRect(i, true, 3, col);
    int32_t left = picList.Left() + r.left - 3;
    const int32_t width = r.right - r.left + 7;
    // A tip that would stick out on the right is moved left until it ends at the control's edge.
    if (left + width > CtlWidth)
        left = CtlWidth - width;
    const int32_t top = picList.Top() + r.top, height = r.bottom - r.top;
    // tipRect_ stores width and height in its right and bottom fields, not edges. Returning when
    // nothing differs avoids hiding and redrawing the tip on every mouse move over the same cell.
    if (tipShown_ && tipRect_.left == left && tipRect_.top == top && tipRect_.right == width &&
        tipRect_.bottom == height)
        return;
    HideTip();
    Picture4.Move(left, top, width, height);
    Picture4.Cls();
    Picture4.CurrentX = 3;
    Picture4.CurrentY = float(std::floor(Picture4.ScaleHeight() / 2.0 - TextHeight / 2.0));
    Picture4.Print(it.Captions[size_t(c)], false);
    DrawTipBorder();
    Picture4.SetVisible(true);
    Picture4.ZOrder(0);
    Picture4.Refresh();
    tipShown_ = true;
    tipRect_ = {left, top, width, height};
}

// ---------------------------------------------------------------- rubber band

void QzNewList::StartRubberBand(int32_t X, int32_t Y)
{
    BandActive = true;
    // The start is kept in list coordinates, scroll offset included, so it stays on the same items
    // when the view scrolls. BandRect is in view coordinates, since it records the frame as drawn.
    BandStartX = listLeft_ + X;
    BandStartY = listTop_ + Y;
    BandRect = {X, Y, X, Y};
    // Slot 0 is only a filler, so the loops over the band's items start at 1.
    BandItems.assign(1, 0);
}

void QzNewList::EndRubberBand()
{
    BandActive = false;
    // Drawing the frame again at the same place removes it. BandRect must therefore hold exactly
    // the frame that was drawn last.
    MoveBorderMod::DrawDragFrame(1, BandRect.left, BandRect.top, BandRect.right - BandRect.left,
                                 BandRect.bottom - BandRect.top, picList.hDC());
}

void QzNewList::SetScrollValue(NewScrollbar& bar, int32_t value)
{
    if (value != bar.Value())
        bar.SetValue(value);
}

// One step of the band: scroll if the mouse is at an edge, undo the previous band's selection,
// apply the new one, then move the frame. The order matters, because the rectangle depends on the
// scroll offsets reached in the first step.
void QzNewList::UpdateRubberBand(int32_t X, int32_t Y, int Shift)
{
    // Scrolling and drawing may lead back into this method, and a nested run would overwrite
    // BandItems and BandRect halfway through.
    if (BandBusy)
        return;
    BandBusy = true;
    bool scrolled = false;
    NoSoftScroll = true;
    if (VScrollShown) {
        const int32_t before = VScroll.Value();
        if (Y < 5) {
            // The farther the mouse is outside, the faster the list scrolls: Y = 4 gives 6 / 5 = 1
            // step and Y = -20 gives 30 / 5 = 6. The next line stops at the scrollbar's minimum.
            const int32_t step = int32_t(sys::RoundHalfEven(10.0 - Y)) / 5;
            SetScrollValue(VScroll, VScroll.Min() + step > before ? VScroll.Min() : before - step);
        } else if (Y > ViewHeight - 5) {
            const int32_t step = int32_t(sys::RoundHalfEven(double(Y - ViewHeight + 10))) / 5;
            SetScrollValue(VScroll, before > VScroll.Max() - step ? VScroll.Max() : before + step);
        }
        scrolled = VScroll.Value() != before;
    }
    if (HScrollShown) {
        const int32_t before = HScroll1.Value();
        if (X < 5) {
            // Sideways the distance is used undivided, so X = -20 moves the value by 30. Where
            // that would reach or pass the minimum, the bar is set to the minimum.
            if (before > HScroll1.Min() + (10 - X))
                SetScrollValue(HScroll1, before - (10 - X));
            else if (before != HScroll1.Min())
                SetScrollValue(HScroll1, HScroll1.Min());
        } else if (X > ViewWidth - 5) {
            if (before < HScroll1.Max() - (X - ViewWidth + 10))
                SetScrollValue(HScroll1, before + X - ViewWidth + 9);
            else
                SetScrollValue(HScroll1, HScroll1.Max());
        }
        scrolled = scrolled || HScroll1.Value() != before;
    }
    NoSoftScroll = false;
    // The state before this step is noted so that undoing and reapplying the band can be compared
    // by its net result. Items covered both before and after then count as unchanged.
    for (size_t i = 1; i < Items.size(); ++i)
        Items[i].PrevSelected = Items[i].Selected;
    const bool ctrl = (Shift & kCtrl) != 0;
    // Takes back what the last step did. With Ctrl the band toggles, and a second toggle restores
    // the item's state from before the band; without Ctrl the item is simply deselected.
    for (size_t k = 1; k < BandItems.size(); ++k)
        SelectItem(BandItems[k], ctrl ? 2 : 0, false, false, false, false);
    // The stored start is turned back into view coordinates with the current offsets, so after
    // scrolling it may lie well outside the view.
    const int32_t sx = BandStartX - listLeft_, sy = BandStartY - listTop_;
    gdi::RECT rect{std::min(sx, X), std::min(sy, Y), std::max(sx, X), std::max(sy, Y)};
    BandItems = ItemsInRect(rect, true);
    for (size_t k = 1; k < BandItems.size(); ++k)
        SelectItem(BandItems[k], ctrl ? 2 : 1, false, false, false, false);
    bool changed = false;
    for (size_t i = 1; i < Items.size() && !changed; ++i)
        changed = Items[i].PrevSelected != Items[i].Selected;
    if (changed)
        DrawList(listTop_, listLeft_, -1, -1, false, false, false);
    // The frame is cut off one pixel beyond the view, so sides that lie outside stay out of sight.
    // This comes after ItemsInRect, which needs the full rectangle to find items scrolled out of
    // view.
    rect.left = std::max(rect.left, -1);
    rect.top = std::max(rect.top, -1);
    rect.right = std::min(rect.right, ViewWidth + 1);
    rect.bottom = std::min(rect.bottom, ViewHeight + 1);
    const auto frame = [](const gdi::RECT& r, gdi::HDC dc) {
        MoveBorderMod::DrawDragFrame(1, r.left, r.top, r.right - r.left, r.bottom - r.top, dc);
    };
    if (!changed && !scrolled) {
        // The picture under the frame is the same, so it is enough to remove the old frame and
        // draw the new one directly.
        frame(BandRect, picList.hDC());
        frame(rect, picList.hDC());
    } else {
        // After a repaint the frame goes into the memory picture, is copied to the screen with it,
        // and is then removed from the memory picture by drawing it again. Later copies would
        // otherwise show a stale frame.
        frame(rect, MemDC);
        BlitItem(0);
        frame(rect, MemDC);
    }
    BandRect = rect;
    BandBusy = false;
}

// Gives a range of order positions that holds the items the rectangle can touch, clamped to the
// list. In ListStyle 2 it runs from the top left to the bottom right corner and takes in items
// between them that lie outside, which ItemsInRect then sorts out.
void QzNewList::ItemRangeOfRect(const gdi::RECT& Rect, int32_t& Out_First, int32_t& Out_Last)
{
    if (ListStyle == 1) {
        Out_First = GetItemFromPosition(1, Rect.top, false, false);
        Out_Last = GetItemFromPosition(1, Rect.bottom, false, false);
    } else if (ListStyle == 2) {
        Out_First = GetItemFromPosition(Rect.left, Rect.top, false, false);
        Out_Last = GetItemFromPosition(Rect.right, Rect.bottom, false, false);
    } else {
        Out_First = 1;
        Out_Last = ItemOrderCount();
    }
}

std::vector<int32_t> QzNewList::ItemsInRect(const gdi::RECT& Rect, bool UseCaption)
{
    // The filler in slot 0 matches the way callers walk the result from 1, and an empty list
    // returns just the filler.
    std::vector<int32_t> out{0};
    if (ItemOrderCount() < 1)
        return out;
    int32_t first = 1, last = 1;
    ItemRangeOfRect(Rect, first, last);
    const int32_t c1 = RealColumnToOrder(1);
    for (int32_t p = first; p <= last; ++p) {
        const gdi::RECT r = GetItemRect(p, true, UseCaption ? 4 : 1, c1);
        // The edges are included, so a band without any width or height still finds the item it
        // lies on.
        if (r.left <= Rect.right && r.right >= Rect.left && r.top <= Rect.bottom && r.bottom >= Rect.top)
            out.push_back(p);
    }
    return out;
}

// ---------------------------------------------------------------- drag and drop

void QzNewList::StartItemDrag()
{
    // DragItems lists indexes into Items, not order positions, and keeps them in display order.
    // Slot 0 is a filler.
    DragItems.assign(1, 0);
    for (int32_t p = 1; p <= ItemOrderCount(); ++p)
        if (Items[size_t(OrderList[size_t(p)])].Selected)
            DragItems.push_back(OrderList[size_t(p)]);
    QzNewListData data;
    int32_t allowed = 1 | 2;
    // The host fills the data and may narrow the allowed effects. If it cancels, allowed comes
    // back as 0 and the drag ends without an OLECompleteDrag event.
    picList_OLEStartDrag(data, allowed);
    if (allowed == 0)
        return;
    int32_t effect = 0;
    // An installed StartDrag handler takes over the whole drag. Otherwise only files can be
    // dragged, and with neither the drag is reported as complete with effect 0.
    if (StartDrag)
        effect = StartDrag(data, allowed);
    else if (!data.Files.isEmpty())
        effect = picList.StartFileDrag(data.Files, (allowed & 2) != 0);
    picList_OLECompleteDrag(effect);
}

void QzNewList::picList_OLEStartDrag(QzNewListData& Data, int32_t& AllowedEffects)
{
    DropTargetItem = 0;
    bool cancel = false;
    forms::Raise(ItemsOLEStartDrag, DragItems, Data, AllowedEffects, cancel);
    if (cancel) {
        // Clearing the effects is what tells StartItemDrag to stop, since it does not see the
        // cancel flag.
        Data.Clear();
        AllowedEffects = 0;
    }
}

void QzNewList::picList_OLEDragOver(QzNewListData& Data, int32_t& Effect, int Button, int Shift, float X,
                                    float Y, int16_t State)
{
    int32_t h = HScroll1.Value(), v = VScroll.Value();
    const int32_t prev = DropTargetItem;
    bool scroll = false;
    // -1 means that no answer from the host is remembered. It is reset on entering and on leaving,
    // so the next drag over the list asks the host afresh.
    if (State == 0)
        LastDragEffect = -1;
    int32_t target = 0;
    if (State != 1) {
        // Within 10 pixels of an edge the list scrolls by one small change per call, provided the
        // bar is shown, enabled and not yet at its end. Both directions can scroll at once near a
        // corner.
        if (Y < 10 && VScroll.Value() > VScroll.Min() && VScroll.Enabled() && VScrollShown) {
            v = std::max(VScroll.Value() - VScroll.SmallChange(), 0);
            scroll = true;
        }
        if (X < 10 && HScroll1.Value() > HScroll1.Min() && HScroll1.Enabled() && HScrollShown) {
            h = std::max(HScroll1.Value() - HScroll1.SmallChange(), 0);
            scroll = true;
        }
        if (Y > ViewHeight - 10 && VScroll.Value() < VScroll.Max() && VScroll.Enabled() && VScrollShown) {
            v = std::min(VScroll.Value() + VScroll.SmallChange(), VScroll.Max());
            scroll = true;
        }
        if (X > ViewWidth - 10 && HScroll1.Value() < HScroll1.Max() && HScroll1.Enabled() && HScrollShown) {
            h = std::min(HScroll1.Value() + HScroll1.SmallChange(), HScroll1.Max());
            scroll = true;
        }
        // While scrolling there is no drop target, and -1 also differs from the 0 used for empty
        // area.
        target = scroll ? -1 : GetMousePointedItem(sys::CLng(X), sys::CLng(Y), false, false);
    } else {
        LastDragEffect = -1;
    }
    // The new target is stored before the redraws, and only the rows that lose or gain the drop
    // mark are painted again.
    DropTargetItem = target;
    if (target != prev) {
        if (prev > 0)
            RedrawItem(prev, false, true);
        if (target > 0)
            RedrawItem(target, false, true);
    }
    if (scroll) {
        SetScrollValue(HScroll1, h);
        SetScrollValue(VScroll, v);
        // While the list scrolls the host is not asked, and the scroll effect is reported in place
        // of its answer.
        Effect = kScrollEffect;
        return;
    }
    // The host is not asked again while the target is the same and the effect is still the one it
    // gave last time.
    if (Effect == LastDragEffect && LastDragEffect != -1 && target == prev)
        return;
    if (target > 0) {
        forms::Raise(ItemOLEDragOver, OrderList[size_t(target)], Data, Effect, Button, Shift, State);
    } else {
        // The host expects coordinates of the whole control, so the item area's own position is
        // added.
        forms::Raise(OLEDragOver, Data, Effect, Button, Shift, float(picList.Left()) + X + 2,
                     float(picList.Top()) + Y + 2, State);
    }
    LastDragEffect = Effect;
}

void QzNewList::picList_OLEDragDrop(QzNewListData& Data, int32_t& Effect, int Button, int Shift, float, float)
{
    // The list may have changed since the last drag movement, so the target is checked against the
    // count before it is used as an index.
    if (DropTargetItem > 0 && DropTargetItem <= ItemOrderCount()) {
        const int32_t target = DropTargetItem;
        forms::Raise(ItemOLEDragDrop, OrderList[size_t(target)], Data, Effect, Button, Shift);
        // The target is cleared before its row is redrawn, so that the row is painted without the
        // drop mark. That is why its position was copied.
        DropTargetItem = 0;
        RedrawItem(target, false, true);
    } else {
        DropTargetItem = 0;
        forms::Raise(OLEDragDrop, Data, Effect, Button, Shift);
    }
}

void QzNewList::picList_OLECompleteDrag(int32_t& Effect)
{
    forms::Raise(OLECompleteDrag, Effect);
}

// ---------------------------------------------------------------- column header

int32_t QzNewList::ColumnBorderAt(int32_t X, int32_t* Out_Left)
{
    int32_t left = -listLeft_;
    for (int32_t q = 1; q < int32_t(ColOrd.size()); ++q) {
        const int32_t right = left + ColumnWidth(q, -1, true);
        // The grip reaches from 3 pixels before the border to 4 after it, so a border at 100 is
        // hit from 97 to 104. Where two grips overlap, the left column wins. The border after
        // column AdjColCount cannot be gripped.
        if (right - 3 <= X && X <= right + 4 && q != AdjColCount) {
            if (Out_Left)
                *Out_Left = left;
            return q;
        }
        left = right;
    }
    return 0;
}

// Returns the position before which a dragged column would be inserted, from 1 to k + 1, and moves
// the marker Picture5 there as a side effect.
int32_t QzNewList::ColumnDropPosition(int32_t X)
{
    const int32_t k = int32_t(ColOrd.size()) - 1;
    int32_t x0 = 0, target = k + 1, marker = 0;
    bool found = false;
    for (int32_t c = 1; c <= k; ++c) {
        const int32_t w = ColumnWidth(c);
        // The left half of a column means before it, the right half after it. With two columns 100
        // wide and no scrolling, X = 50 gives 1, X = 51 gives 2 and X = 160 gives 3.
        if (X + listLeft_ <= x0 + w / 2) {
            target = c;
            marker = x0 - listLeft_;
            found = true;
            break;
        }
        x0 += w;
    }
    if (!found)
        marker = x0 - listLeft_;
    // The marker is 3 pixels wide, so moving it back by one centres it on the border. At the left
    // edge it is held at 0, and the next check keeps it fully visible at the right edge.
    if (marker >= -3 && marker <= 0)
        marker = 0;
    else
        marker -= 1;
    if (marker + 3 >= HeaderWidth && marker < HeaderWidth)
        marker = HeaderWidth - 3;
    Picture5.SetLeft(marker);
    return target;
}

void QzNewList::Picture2_MouseDown(int Button, int, float Xf, float)
{
    if (Button != forms::vbLeftButton)
        return;
    const int32_t X = sys::CLng(Xf);
    HeaderCancelled = false;
    // Columns may have been removed since the last sort, which would leave SortCol pointing past
    // the end.
    if (SortCol > int32_t(ColOrd.size()) - 1)
        SortCol = 0;
    // The border is tested before the column itself, because its grip overlaps the columns on both
    // sides.
    ResizeColumn = ColumnBorderAt(X, &ResizeColumnLeft);
    HeaderDownX = X;
    if (ResizeColumn > 0) {
        MoveBorderMod::ForgetResizeBar();
        // The move handler is called at once so that the resize bar appears on the press, not only
        // after the first movement.
        Picture2_MouseMove(Button, 0, Xf, 0);
        return;
    }
    // DrawP2 paints the header as pressed at X and also returns the column found there. The offset
    // within it keeps the floating header under the mouse at the point where it was gripped.
    PressedColumn = DrawP2(listLeft_, X, &PressOffsetX);
}

void QzNewList::Picture2_MouseMove(int Button, int, float Xf, float)
{
    const int32_t X = sys::CLng(Xf);
    if (Button != forms::vbLeftButton) {
        const bool onBorder = ColumnBorderAt(X, nullptr) > 0;
        // The pointer is set only when the mouse crosses into or out of a grip, not on every move.
        if (onBorder != headerCursorCustom_) {
            Picture2.SetMousePointer(onBorder ? forms::vbSizeWE : forms::vbDefault);
            headerCursorCustom_ = onBorder;
        }
        return;
    }
    if (PressedColumn < 1 && ResizeColumn > 0) {
        // A column keeps at least 2 pixels. Among the fitted columns the right neighbour keeps 2
        // as well: with a left edge at 0 and widths of 100 and 80, x stays between 2 and 178.
        int32_t x = std::max(X, ResizeColumnLeft + 2);
        if (ResizeColumn <= AdjColCount)
            x = std::min(x, ResizeColumnLeft + ColumnWidth(ResizeColumn) + ColumnWidth(ResizeColumn + 1) - 2);
        const QRect screen = UserControl.ScreenRect();
        // The bar is placed in screen coordinates, so the header's position and the control's
        // screen position are added.
        MoveBorderMod::ShowResizeBar(1, x + Picture2.Left() + screen.left(), screen.top(), CtlHeight);
        return;
    }
    if (PressedColumn >= 1) {
        // Up to 10 pixels of movement still count as a click that sorts. Once the column is moving
        // the limit no longer applies, so it can be brought back to its start.
        if (std::abs(X - HeaderDownX) <= 10 && !ColumnMoving)
            return;
        ColMovPic.SetLeft(X - PressOffsetX);
        ColumnDropPosition(X);
        // The first real movement builds the floating header and the marker; later moves only
        // shift them.
        if (!ColumnMoving) {
            ColumnMoving = true;
            const int32_t w = ColumnWidth(PressedColumn) + (CHFlat ? 1 : 0);
            const int32_t H = Picture2.Height();
            ColMovPic.Move(ColMovPic.Left(), 0, w, H);
            Picture5.Move(Picture5.Left(), 0, 3, H);
            Picture5.SetVisible(true);
            ColMovPic.Cls();
            DrawCell3D(ColMovPic, 0, 0, w, H, false, false);
            const auto& col = Columns[size_t(ColOrd[size_t(PressedColumn)])];
            gdi::RECT text = FlatCols ? gdi::RECT{4, 0, w - 4, H - 1} : gdi::RECT{5, 1, w - 3, H};
            gdi::HDC dc = ColMovPic.hDC();
            gdi::HGDIOBJ old = gdi::SelectObject(dc, ListFont);
            gdi::SetBkMode(dc, gdi::TRANSPARENT);
            gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_BTNTEXT));
            gdi::DrawText(dc, col.Caption, &text,
                          gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_WORD_ELLIPSIS | gdi::DT_NOPREFIX |
                              gdi::DT_NOCLIP | (col.Alignment > 0 ? gdi::DT_RIGHT : gdi::DT_LEFT));
            // The previous font goes back into the device context, so ListFont is not left
            // selected in it.
            gdi::SelectObject(dc, old);
            DrawP2(listLeft_, -1);
            ColMovPic.SetVisible(true);
            ColMovPic.ZOrder(0);
            Picture5.ZOrder(0);
            ColMovPic.Refresh();
        }
    }
}

// Ends whichever header action is under way: a click sorts, a move reorders, a resize sets widths.
// HeaderCancelled skips the change but not the tidying up.
void QzNewList::Picture2_MouseUp(int Button, int, float Xf, float)
{
    const int32_t X = sys::CLng(Xf);
    if (Button == forms::vbRightButton && !ColumnMoving) {
        // The menu is for the column under the mouse.
        int32_t col = DisplayColumnAt(X);
        forms::Raise(ColShowSubMenu, col);
    } else if (PressedColumn > 0 && !ColumnMoving) {
        DrawP2(listLeft_, -1);
        if (!HeaderCancelled && size_t(PressedColumn) < ColOrd.size())
            SortNow(ColOrd[size_t(PressedColumn)]);
    } else if (PressedColumn > 0 && ColumnMoving) {
        ColumnMoving = false;
        ColMovPic.SetVisible(false);
        Picture5.SetVisible(false);
        if (!HeaderCancelled) {
            int32_t t = ColumnDropPosition(X);
            const int32_t p = PressedColumn, k = int32_t(ColOrd.size()) - 1;
            // Inserting before itself or before its right neighbour would leave the column where
            // it is, so nothing is changed. The ColOrdChange event below is still raised.
            if (!(t == p + 1 || t == p || t < 1 || k < 2)) {
                // Erasing the column shifts those after it one to the left. Moving A from 1 to
                // before D at 4 in A B C D makes t 3, and the result is B C A D.
                if (p < t)
                    --t;
                const int16_t moved = ColOrd[size_t(p)];
                ColOrd.erase(ColOrd.begin() + p);
                ColOrd.insert(ColOrd.begin() + t, moved);
                // SortCol is a display position and may have shifted, so it is found again from
                // the real column, which stays the same.
                SortCol = int16_t(RealColumnToOrder(SortColReal));
            }
            Redraw(false, true);
            forms::Raise(ColOrdChange);
        }
    } else if (ResizeColumn > 0) {
        MoveBorderMod::HideResizeBar();
        if (!HeaderCancelled) {
            int32_t x = std::max(X, ResizeColumnLeft + 2);
            // Past the fitted columns a column's width is set directly and those after it shift
            // along.
            if (ResizeColumn >= AdjColCount) {
                Columns[size_t(ColOrd[size_t(ResizeColumn)])].Width = x - ResizeColumnLeft;
            } else {
                const int32_t w1 = ColumnWidth(ResizeColumn), w2 = ColumnWidth(ResizeColumn + 1);
                x = std::min(x, ResizeColumnLeft + w1 + w2 - 2);
                auto& c1 = Columns[size_t(ColOrd[size_t(ResizeColumn)])];
                auto& c2 = Columns[size_t(ColOrd[size_t(ResizeColumn + 1)])];
                const int32_t s = c1.Width + c2.Width;
                // Fitted columns share a fixed total, so the two stored widths are divided in the
                // proportion seen on screen. With stored widths of 200 and 100 shown as 100 and
                // 50, a border dragged to 75 gives 0.5, so both become 150. The lower limit of 1
                // prevents a division by zero.
                const float f = float(x - ResizeColumnLeft) / float(std::max(w1 + w2, 1));
                c1.Width = int32_t(sys::RoundHalfEven(double(f) * s));
                // Taking the remainder instead of rounding a second time keeps the sum exactly as
                // it was.
                c2.Width = s - c1.Width;
            }
            LayoutList(true);
            forms::Raise(ColSizeChange);
        }
    }
    // Both markers are reset in every case, so later moves and releases are not taken for part of
    // this action.
    PressedColumn = -1000;
    ResizeColumn = 0;
}

void QzNewList::SortNow(int32_t Col)
{
    if (FlatCols)
        return;
    const int32_t previous = SortColReal;
    SortColReal = Col;
    SortCol = int16_t(RealColumnToOrder(Col));
    SortColMode = ColMode(Col);
    // Sorting by the same real column again reverses the direction; another column starts with
    // SortAbst false. The comparison needs the old column, so it is saved before SortColReal is
    // overwritten.
    SortAbst = Col == previous ? !SortAbst : false;
    Sort(true, true, false);
    // The host hears of the column that was sorted by.
    int32_t reported = SortCol;
    forms::Raise(ColSortClick, reported);
}

void QzNewList::ColScroll_MouseMove(int Button, int, float Xf, float Yf)
{
    if (Button != forms::vbLeftButton)
        return;
    const int32_t X = sys::CLng(Xf), Y = sys::CLng(Yf), w = ColScroll.ScaleWidth();
    if (X >= 0 && X < w && Y >= 0 && Y < w) {
        // The square button is split along its diagonal, the lower right half meaning right. With
        // a width of 16, the point 10, 8 adds up to 18 and is right, while 3, 5 adds up to 8 and
        // is left.
        const bool right = X + Y >= w;
        forms::Timer& mine = right ? tmrColScrollRight : tmrColScrollLeft;
        forms::Timer& other = right ? tmrColScrollLeft : tmrColScrollRight;
        // When this direction is already running, its timer does the repeating and mouse moves
        // must not add extra steps.
        if (mine.Enabled())
            return;
        other.SetEnabled(false);
        mine.SetEnabled(true);
        // The first step is made at once, without waiting for the timer to fire.
        if (right)
            tmrColScrollRight_Timer();
        else
            tmrColScrollLeft_Timer();
        DrawColScroller(!right, right);
    } else if (tmrColScrollLeft.Enabled() || tmrColScrollRight.Enabled()) {
        // Leaving the button stops the scrolling even though the mouse button is still held;
        // moving back onto it starts again.
        tmrColScrollLeft.SetEnabled(false);
        tmrColScrollRight.SetEnabled(false);
        DrawColScroller(false, false);
    }
}

void QzNewList::ColScroll_MouseUp(int Button, int, float, float)
{
    if (Button != forms::vbLeftButton)
        return;
    if (tmrColScrollLeft.Enabled() || tmrColScrollRight.Enabled()) {
        tmrColScrollLeft.SetEnabled(false);
        tmrColScrollRight.SetEnabled(false);
        DrawColScroller(false, false);
    }
    // The timer steps change widths without telling the host, so one event is raised when the
    // button is released.
    forms::Raise(ColSizeChange);
}

// Each step brings one more column into the fitted set, until AdjustColumns reaches the number of
// columns. Zero or a negative count is treated as none fitted yet.
void QzNewList::tmrColScrollLeft_Timer()
{
    const int32_t k = int32_t(ColOrd.size()) - 1;
    if (AdjustColumns >= k)
        return;
    auto& col = Columns[size_t(ColOrd[size_t(std::max(AdjustColumns, 0) + 1)])];
    const int32_t W = ViewWidth, w = col.Width;
    if (W != w) {
        // The new column is enlarged beforehand to make up for the shrinking when it joins the
        // others. With a view of 400 and a width of 100 it becomes 133, and if the others add up
        // to 400, 133 of 533 is again about a quarter. Equal widths are skipped, as they would
        // divide by zero.
        const float factor = float(W) / float(W - w);
        col.Width = int32_t(sys::RoundHalfEven(double(factor) * w));
    }
    AdjustColumns = std::max(AdjustColumns, 0) + 1;
    SetAdjSize();
    Redraw(false, true);
}

void QzNewList::tmrColScrollRight_Timer()
{
    const int32_t k = int32_t(ColOrd.size()) - 1;
    if (AdjustColumns <= 1)
        return;
    --AdjustColumns;
    // The count may lie above the number of columns, where lowering it by one would show no
    // difference. It goes down until it is below k but not under 1: with 3 columns, 5 becomes 2 in
    // a single step.
    while (AdjustColumns >= k && AdjustColumns > 1)
        --AdjustColumns;
    SetAdjSize();
    Redraw(false, true);
}
