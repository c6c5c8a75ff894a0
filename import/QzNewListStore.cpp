// The list control's items, columns, display order, sorting, groups and
// selection rules.
#include "import/QzNewListStore.h"

#include "platform/forms/Control.h"
#include "platform/sys/Convert.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

using QzNewListMod::NewListColumn;
using QzNewListMod::NewListItem;

// ---------------------------------------------------------------- selected items

void SelectedItemList::Add(int32_t realItem, int32_t pos)
{
    // A second Add for the same item is ignored and the position first stored with it stays, so a
    // changed display order needs Clear and fresh Adds, as RebuildSelection does.
    if (index_.contains(realItem))
        return;
    // The index must be taken before the push: entries_.size() is then exactly the slot the new
    // entry will occupy.
    index_.insert(realItem, entries_.size());
    entries_.push_back({realItem, pos});
}

// Keeps the order of the remaining entries, so the cost grows with the number of entries behind
// the removed one.
void SelectedItemList::Remove(int32_t realItem)
{
    auto found = index_.find(realItem);
    if (found == index_.end())
        return;
    const size_t at = found.value();
    index_.erase(found);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    // Entries behind the gap moved down by one, so their stored slots must follow. Removing slot 1
    // of 4 makes the old slots 2 and 3 into 1 and 2.
    for (size_t i = at; i < entries_.size(); ++i)
        index_[entries_[i].real] = i;
}

void SelectedItemList::Clear()
{
    entries_.clear();
    index_.clear();
}

// ---------------------------------------------------------------- the store

namespace {

QString Trimmed(const QString& s)
{
    return s.trimmed();
}

// Outer blanks and case do not count, so " Abc" and "abc " are the same key.
bool SameKey(const QString& a, const QString& b)
{
    return Trimmed(a).compare(Trimmed(b), Qt::CaseInsensitive) == 0;
}

// Reads past the end yield the fallback. Callers may thus pass arrays that are short or empty, and
// items may have icon arrays that are shorter than their caption arrays.
template <typename T> T At(const std::vector<T>& a, size_t i, T fallback = T())
{
    return i < a.size() ? a[i] : fallback;
}

} // namespace

// An empty list still has element 0 in each array. The list starts with no items and with one real
// column, which is also the only display column.
QzNewListStore::QzNewListStore()
{
    Items.resize(1);
    OrderList.resize(1);
    Columns.resize(2);
    Columns[1].Width = 100;
    Columns[1].HasIcon = true;
    Columns[1].SortMode = 2;
    ColOrd = {0, 1};
}

// The sizes are counts and each array gets one element more for the unused entry 0. iconColumns
// may be smaller than columns, so code that reads ColIcons or SelIcons has to check the bound of
// that array itself.
void QzNewListStore::SizeItemArrays(NewListItem& it, int32_t columns, int32_t iconColumns) const
{
    it.Captions.assign(size_t(columns) + 1, QString());
    it.ColData.assign(size_t(columns) + 1, QVariant());
    it.CaptionCut.assign(size_t(columns) + 1, false);
    it.ColIcons.assign(size_t(iconColumns) + 1, -1);
    it.SelIcons.assign(size_t(iconColumns) + 1, -1);
    it.ColIcons[0] = it.SelIcons[0] = 0;
}

// Returns the real index of the new item, which is valid until an item before it is removed. The
// item goes to the end of the display order whatever the sort column is; a sorted position needs a
// later Sort.
int32_t QzNewListStore::AddItem(const QString& Caption, const QString& TagKey, bool Redraw,
                                bool /*DoRefresh*/, int32_t Icon, int32_t fColor, int32_t bgColor,
                                int32_t brdColor, const QVariant& Tag, int32_t ItemType, int32_t ItemFlags,
                                int32_t Indentation, bool UnSortable, const QString& Tag2)
{
    NewListItem it;
    // At least one column is created even if LoadedColumns is 0, because Captions[1] and
    // ColIcons[1] are written right below.
    SizeItemArrays(it, std::max(LoadedColumns, 1), std::max(LoadedColumns, 1));
    it.Captions[1] = Caption;
    it.TagKey = TagKey;
    it.ColIcons[1] = Icon;
    it.fColor = fColor;
    it.bgColor = bgColor;
    it.brdColor = brdColor;
    it.Tag = Tag;
    it.ItemType = ItemType;
    it.AlwaysUp = ItemType == 1 || ItemType == 2;
    it.ItemFlags = ItemFlags;
    // The field has 16 bits; clamping keeps a large value at the limit where a plain cast would
    // wrap to the other sign.
    it.Indentation = int16_t(std::clamp(Indentation, -32768, 32767));
    it.UnSortable = UnSortable;
    it.Tag2 = Tag2;
    Items.push_back(std::move(it));
    const int32_t real = int32_t(Items.size()) - 1;
    OrderList.push_back(real);
    if (Redraw)
        LayoutAndRepaint(true);
    forms::Raise(ItemsCountChanged);
    return real;
}

// The number of items comes from the Caption array alone; shorter companion arrays are filled up
// with defaults. Returns the real index of the first new item, or, if there is nothing to add, the
// index that the next item would get.
int32_t QzNewListStore::AddMultipleItems(const MultipleItems& a, bool Redraw, bool DoRefresh, bool SortItems)
{
    const int32_t n = int32_t(a.Caption.size()) - 1;
    const int32_t first = int32_t(Items.size());
    if (n < 1)
        return first;
    const int32_t L = std::max(LoadedColumns, 1);
    // The icon arrays reach only to the last loaded column that has icons; the columns behind it
    // need no storage.
    int32_t I = 1;
    for (int32_t c = 1; c <= L && c < int32_t(Columns.size()); ++c)
        if (Columns[size_t(c)].HasIcon)
            I = c;
    Items.reserve(Items.size() + size_t(n));
    OrderList.reserve(OrderList.size() + size_t(n));
    const size_t otherBound = a.OtherColumnsCapt.size();
    for (int32_t i = 1; i <= n; ++i) {
        NewListItem it;
        SizeItemArrays(it, L, I);
        for (int32_t c = 2; c <= L; ++c) {
            // The other columns lie in one flat array, column after column, starting with column
            // 2. With n = 3, item 2 of column 3 is at (3 - 2) * 3 + 2 = 5.
            const size_t k = size_t(c - 2) * size_t(n) + size_t(i);
            // The caption array decides whether a cell is supplied; data beyond its end is not
            // taken over.
            if (k < otherBound) {
                it.Captions[size_t(c)] = a.OtherColumnsCapt[k];
                it.ColData[size_t(c)] = At(a.OtherColumnsData, k);
            }
        }
        const size_t s = size_t(i);
        it.Captions[1] = a.Caption[s];
        it.TagKey = At(a.TagKey, s);
        it.ColIcons[1] = At(a.Icon, s, -1);
        it.fColor = At(a.fColor, s, -1);
        it.bgColor = At(a.bgColor, s, -1);
        it.brdColor = At(a.brdColor, s, -1);
        it.Tag = At(a.Tag, s);
        it.ItemType = At(a.ItemType, s);
        it.AlwaysUp = it.ItemType == 1 || it.ItemType == 2;
        it.ItemFlags = At(a.ItemFlags, s);
        it.Indentation = int16_t(std::clamp(At(a.Indentation, s), -32768, 32767));
        it.UnSortable = s < a.UnSortable.size() && a.UnSortable[s];
        it.Tag2 = At(a.Tag2, s);
        Items.push_back(std::move(it));
        OrderList.push_back(int32_t(Items.size()) - 1);
    }
    if (SortItems)
        Sort(Redraw, DoRefresh, false);
    else if (Redraw)
        LayoutAndRepaint(true);
    forms::Raise(ItemsCountChanged);
    return first;
}

// Removing an item shifts the real index of every later item down by one, so the display order,
// the anchor and the focused item are renumbered before the item itself is erased. Real indices
// held by a caller are stale afterwards.
bool QzNewListStore::RemoveItem(int32_t Item, bool Redraw, bool /*DoRefresh*/, bool NotFromOrderList)
{
    if (!ValidItem(Item))
        return false;
    HideTip();
    bool changed = false;
    if (Item == SelectedItem) {
        SelectedItem = 0;
        SelectedItemOrd = 0;
        changed = true;
    }
    if (Items[size_t(Item)].Selected)
        changed = true;
    if (SelectedItems.Count() > 0) {
        // Clearing a selection is a change the host must hear of, whichever
        // item is removed.
        SelectItem(0, 0, true, false, false, true);
        changed = true;
    }
    // A caller that passes NotFromOrderList must rebuild the display order itself, as GroupModeOff
    // does; until then the order holds old indices.
    if (!NotFromOrderList) {
        const int32_t p0 = RealItemToOrder(Item);
        const int32_t m = ItemOrderCount();
        for (int32_t p = 1; p <= m; ++p) {
            // One pass renumbers and closes the gap, and the renumbering has to come before the
            // copy. Removing item 1 from the order 3, 1, 2 gives p0 = 2: 3 becomes 2, then the
            // last 2 becomes 1 and moves to position 2, leaving 2, 1.
            if (OrderList[size_t(p)] >= Item)
                --OrderList[size_t(p)];
            if (p0 > 0 && p > p0)
                OrderList[size_t(p - 1)] = OrderList[size_t(p)];
        }
        if (p0 > 0)
            OrderList.pop_back();
    }
    if (AnchorItem == Item)
        AnchorItem = AnchorOrd = 0;
    else if (AnchorItem > Item)
        --AnchorItem;
    if (SelectedItem > Item)
        --SelectedItem;
    Items.erase(Items.begin() + Item);
    if (Redraw)
        LayoutAndRepaint(true);
    if (changed)
        forms::Raise(SelectionChange);
    else
        forms::Raise(ItemsCountChanged);
    return true;
}

void QzNewListStore::ListClear(bool Redraw)
{
    HideTip();
    SelectedItems.Clear();
    // The icon handles are stored in the items, so they must be destroyed before the items are
    // dropped.
    RemoveAllIcons();
    Items.resize(1);
    OrderList.resize(1);
    SelectedItem = SelectedItemOrd = AnchorItem = AnchorOrd = 0;
    LayoutAndRepaint(Redraw);
}

// Returns 0, or -1 for an invalid index, in which case Out is left as it was.
int32_t QzNewListStore::GetItemInformation(int32_t Item, ItemInformation& Out) const
{
    if (!ValidItem(Item))
        return -1;
    const NewListItem& it = Items[size_t(Item)];
    Out.Caption = At(it.Captions, 1);
    Out.TagKey = it.TagKey;
    Out.Icon = At(it.ColIcons, 1);
    Out.fColor = it.fColor;
    Out.bgColor = it.bgColor;
    Out.brdColor = it.brdColor;
    Out.Tag = it.Tag;
    Out.ItemType = it.ItemType;
    Out.Unsortable = it.UnSortable;
    Out.ItemFlags = it.ItemFlags;
    Out.Tag2 = it.Tag2;
    // Leaves out the caption column and moves the others down: real column 2 lands in element 1,
    // column 3 in element 2. With fewer than two columns the target is not touched, so a reused
    // Out keeps its former contents there.
    const auto shifted = [](const auto& src, auto& dst) {
        if (src.size() > 2) {
            dst.assign(src.size() - 1, {});
            for (size_t c = 2; c < src.size(); ++c)
                dst[c - 1] = src[c];
        }
    };
    shifted(it.Captions, Out.OtherColumnCaptions);
    shifted(it.ColData, Out.OtherColumnData);
    shifted(it.ColIcons, Out.OtherColumnIcons);
    return 0;
}

// Searches in real order and returns 0 when nothing matches. Keys need not be unique: passing the
// last hit plus one as StartAt finds the next item with the same key.
int32_t QzNewListStore::ItemFromTagKey(const QString& TagKey, int32_t StartAt) const
{
    const int32_t n = int32_t(Items.size()) - 1;
    if (n < 1 || StartAt < 1 || StartAt > n)
        return 0;
    for (int32_t i = StartAt; i <= n; ++i)
        if (SameKey(Items[size_t(i)].TagKey, TagKey))
            return i;
    return 0;
}

// Searches in display order and returns a position, not a real index. Items missing from the
// display order are not found, and among duplicate keys the topmost row wins.
int32_t QzNewListStore::ItemOrderFromTagKey(const QString& TagKey) const
{
    for (int32_t p = 1; p <= ItemOrderCount(); ++p)
        if (SameKey(Items[size_t(OrderList[size_t(p)])].TagKey, TagKey))
            return p;
    return 0;
}

// Here the comparison is exact, with case and blanks, and a miss gives -1 where the other searches
// give 0. With Sep set, the text "abc" also finds an item whose caption or key is ">abc".
int32_t QzNewListStore::ItemFromTagKeyOrCaption(const QString& Str, bool Sep) const
{
    if (Items.size() < 2 || ColOrd.size() < 2)
        return -1;
    const QString sep = QStringLiteral(">") + Trimmed(Str);
    for (size_t i = 1; i < Items.size(); ++i) {
        const NewListItem& it = Items[i];
        const QString caption = At(it.Captions, 1);
        if (Str == caption || Str == it.TagKey)
            return int32_t(i);
        if (Sep && (sep == caption || sep == it.TagKey))
            return int32_t(i);
    }
    return -1;
}

void QzNewListStore::RemoveAllIcons()
{
    if (Items.size() < 2 || Columns.size() < 2)
        return;
    for (size_t c = 1; c < Columns.size(); ++c) {
        if (!Columns[c].HasIcon)
            continue;
        for (size_t i = 1; i < Items.size(); ++i) {
            NewListItem& it = Items[i];
            if (c < it.SelIcons.size() && it.SelIcons[c] > -1) {
                DestroyIcon(it.SelIcons[c]);
                // The reset to -1 marks the handle as gone, so that a second call does not destroy
                // it again.
                it.SelIcons[c] = -1;
            }
        }
    }
}

// The store takes over the new handle: the next call destroys it. 0 stands for no icon.
void QzNewListStore::ChangeLinkArr(int32_t Icon)
{
    if (LinkArrowIcon != 0)
        DestroyIcon(LinkArrowIcon);
    LinkArrowIcon = Icon;
}

// The first display position that can take part in a multiple selection. Rows above it exist only
// in list style 1; SelectItem keeps them from being selected together with the rows below.
int32_t QzNewListStore::GetFirstMulti() const
{
    return ListStyle == 1 ? FirstMulti : 1;
}

// Group headers stay unselected because SelectItem refuses them. The host gets one ItemSelOrDeSel
// per row but a single SelectionChange at the end.
void QzNewListStore::SelectAll()
{
    const int32_t s = std::max(GetFirstMulti(), 1);
    const int32_t m = ItemOrderCount();
    if (m < s)
        return;
    for (int32_t p = s; p <= m; ++p)
        SelectItem(p, 1, false, false, false, p != s);
    RepaintAll(true);
    forms::Raise(SelectionChange);
}

void QzNewListStore::SelectInvert()
{
    const int32_t s = std::max(GetFirstMulti(), 1);
    const int32_t m = ItemOrderCount();
    if (m < s)
        return;
    for (int32_t p = s; p <= m; ++p)
        SelectItem(p, 2, false, false, false, p != s);
    RepaintAll(true);
    forms::Raise(SelectionChange);
}

void QzNewListStore::UnSelectAll()
{
    // The clearing of the rest does the work. Position 1 is only a valid target, and mode 0 leaves
    // it unselected.
    SelectItem(1, 0, true, false, false, false);
    RepaintAll(true);
    forms::Raise(SelectionChange);
}

// ---------------------------------------------------------------- item properties

void QzNewListStore::SetColCaption(int32_t Item, int32_t Col, const QString& value)
{
    // Items is indexed only after SetCell has reported success. The measured width belongs to the
    // old text, and 0 has it measured again.
    if (SetCell(Item, Col, &NewListItem::Captions, value))
        Items[size_t(Item)].CaptionWidth = 0;
}

void QzNewListStore::SetItemTagKey(int32_t Item, const QString& value)
{
    if (!ValidItem(Item))
        return;
    Items[size_t(Item)].TagKey = value;
    // A host that keeps the keys from GetSelectedItemStrings would otherwise go on using the old
    // key of a selected item.
    if (Items[size_t(Item)].Selected)
        forms::Raise(SelectionChange);
}

// Takes a real index but selects by display position. An item that is not in the display order is
// left alone, and other selected items stay selected unless SingleSelect is on.
void QzNewListStore::SetItemSelected(int32_t Item, bool value)
{
    const int32_t p = ValidItem(Item) ? RealItemToOrder(Item) : 0;
    if (p > 0)
        SelectItem(p, value ? 1 : 0, false, true, true, false);
}

void QzNewListStore::SetItemIndentation(int32_t Item, int32_t value)
{
    // An out-of-range value is ignored here, whereas AddItem clamps it.
    if (value >= -32768 && value <= 32767)
        SetField(Item, &NewListItem::Indentation, int16_t(value));
}

int32_t QzNewListStore::ItemCount() const
{
    // Headers are counted where they really are, so a cleared grouped list
    // never reads a negative count.
    int32_t headers = 0;
    for (size_t i = 1; i < Items.size(); ++i)
        headers += Items[i].IsGroupHeader ? 1 : 0;
    return int32_t(Items.size()) - 1 - headers;
}

// An invalid index leaves the output variable unchanged.
void QzNewListStore::GetItemTag(int32_t Item, QVariant& Out_ItemTag) const
{
    if (ValidItem(Item))
        Out_ItemTag = Items[size_t(Item)].Tag;
}

// Gives an empty string both for an invalid item and for a tag that has no text form.
QString QzNewListStore::ItemTag(int32_t Item) const
{
    const QVariant tag = FieldOf(Item, &NewListItem::Tag);
    return tag.canConvert<QString>() ? tag.toString() : QString();
}

// ---------------------------------------------------------------- columns and order

QString QzNewListStore::ColumnCaption(int32_t Column) const
{
    return Column >= 1 && Column <= GetColumnCount() ? Columns[size_t(Column)].Caption : QString();
}

void QzNewListStore::SetColumnCaption(int32_t Column, const QString& value, bool DoRefresh)
{
    if (Column < 1 || Column > GetColumnCount())
        return;
    Columns[size_t(Column)].Caption = value;
    if (DoRefresh)
        HeaderChanged();
}

int16_t QzNewListStore::ColAlignment(int32_t Column) const
{
    return Column >= 1 && Column <= GetColumnCount() ? Columns[size_t(Column)].Alignment : int16_t(0);
}

void QzNewListStore::SetColAlignment(int32_t Column, int16_t value, bool DoRefresh)
{
    if (Column < 1 || Column > GetColumnCount())
        return;
    Columns[size_t(Column)].Alignment = value;
    if (DoRefresh)
        RepaintAll(true);
}

// Both results are indexed by real column. A column counts as displayed when at least one entry of
// the display order names it, and element 0 exists even when there are no columns.
void QzNewListStore::GetColumnList(std::vector<QString>& Out_a1Caption,
                                   std::vector<bool>& Out_a1Displayed) const
{
    const int32_t c = GetColumnCount();
    if (c < 1) {
        Out_a1Caption.assign(1, QString());
        Out_a1Displayed.assign(1, false);
        return;
    }
    Out_a1Caption.assign(size_t(c) + 1, QString());
    Out_a1Displayed.assign(size_t(c) + 1, false);
    for (int32_t r = 1; r <= c; ++r)
        Out_a1Caption[size_t(r)] = Columns[size_t(r)].Caption;
    for (size_t q = 1; q < ColOrd.size(); ++q)
        if (ColOrd[q] >= 1 && ColOrd[q] <= c)
            Out_a1Displayed[size_t(ColOrd[q])] = true;
}

// At least one column always remains. With NewCount = 2, a display entry that named column 3 names
// column 2 afterwards.
void QzNewListStore::SetColumnCount(int32_t NewCount, bool Load, const QString& FillWith)
{
    NewCount = std::max(NewCount, 1);
    Columns.resize(size_t(NewCount) + 1);
    // The display order never names a column that is gone.
    for (size_t q = 1; q < ColOrd.size(); ++q)
        ColOrd[q] = int16_t(std::min<int>(ColOrd[q], NewCount));
    if (Load)
        IncreaseLoadedColumnCount(NewCount, FillWith);
    else if (LoadedColumns > NewCount)
        LoadedColumns = NewCount;
}

// Grows the arrays of every item and never shrinks them. Passing "|" as FillWith marks the new
// cells as not loaded, which makes Sort ask the host for them when it needs that column.
void QzNewListStore::IncreaseLoadedColumnCount(int32_t NewCount, const QString& FillWith)
{
    if (NewCount < LoadedColumns)
        return;
    const size_t bound = size_t(NewCount) + 1;
    for (size_t i = 1; i < Items.size(); ++i) {
        NewListItem& it = Items[i];
        const size_t old = it.Captions.size();
        it.Captions.resize(std::max(old, bound));
        // Runs over the columns that count as not loaded, even where storage already exists. Going
        // from 2 loaded columns to 4 fills captions 3 and 4.
        for (size_t c = size_t(LoadedColumns) + 1; c < bound; ++c)
            it.Captions[c] = FillWith;
        it.ColData.resize(std::max(it.ColData.size(), bound));
        it.CaptionCut.resize(std::max(it.CaptionCut.size(), bound), false);
        it.ColIcons.resize(std::max(it.ColIcons.size(), bound), 0);
        it.SelIcons.resize(std::max(it.SelIcons.size(), bound), -1);
    }
    LoadedColumns = NewCount;
}

// Replaces all column records; the number of columns comes from a1Caption, and missing entries in
// the other arrays mean 0 or false. Returns -1 without changing anything if there is no column.
// The cells of existing items are not resized here.
int32_t QzNewListStore::SetColumns(const std::vector<QString>& a1Caption,
                                   const std::vector<int16_t>& a1Alignment,
                                   const std::vector<int16_t>& a1Width, std::vector<bool>& a1HasIcon,
                                   const std::vector<int16_t>& a1SortMode,
                                   const std::vector<int16_t>& a1ColumnOrder, bool SortItems, bool Redraw,
                                   bool DoRefresh, int32_t ColumnsToLoad)
{
    const int32_t c = int32_t(a1Caption.size()) - 1;
    if (c < 1)
        return -1;
    if (ColumnsToLoad == 0)
        ColumnsToLoad = c;
    if (a1HasIcon.size() < 2)
        a1HasIcon.resize(2, false);
    // Column 1 always has an icon. The flag is set in the caller's own vector, which is therefore
    // changed.
    a1HasIcon[1] = true;
    LoadedColumns = ColumnsToLoad;
    Columns.assign(size_t(c) + 1, NewListColumn());
    for (size_t r = 1; r <= size_t(c); ++r) {
        NewListColumn& col = Columns[r];
        col.Caption = a1Caption[r];
        col.HasIcon = r < a1HasIcon.size() && a1HasIcon[r];
        col.Alignment = At(a1Alignment, r);
        col.Width = At(a1Width, r);
        col.SortMode = At(a1SortMode, r);
    }
    // An empty order becomes the lone element 0, which means that no column is displayed.
    ColOrd = a1ColumnOrder.empty() ? std::vector<int16_t>{0} : a1ColumnOrder;
    // A display column must name a real column.
    for (size_t q = 1; q < ColOrd.size(); ++q)
        ColOrd[q] = int16_t(std::clamp<int>(ColOrd[q], 1, c));
    // Sort works with this copy of the mode, so it must follow the new records before the Sort
    // below.
    SortColMode = SortColReal >= 1 && SortColReal <= c ? Columns[size_t(SortColReal)].SortMode : int16_t(0);
    // The number of adjustable columns depends on the length of ColOrd, so this has to come after
    // the new order is set.
    SetAdjSize();
    if (SortItems)
        Sort(Redraw, DoRefresh, false);
    else if (Redraw)
        LayoutAndRepaint(true);
    return 0;
}

int32_t QzNewListStore::ColWidth(int32_t Column) const
{
    return Column >= 1 && Column <= GetColumnCount() ? Columns[size_t(Column)].Width : 0;
}

void QzNewListStore::SetColWidth(int32_t Column, int32_t value, bool DoRefresh)
{
    if (Column < 1 || Column > GetColumnCount())
        return;
    Columns[size_t(Column)].Width = value;
    if (DoRefresh)
        LayoutAndRepaint(true);
}

int16_t QzNewListStore::ColMode(int32_t Column) const
{
    return Column >= 1 && Column <= GetColumnCount() ? Columns[size_t(Column)].SortMode : int16_t(0);
}

// Changes only the column record. Sort reads the copy in SortColMode, which SetSortColumn and
// SetColumns refresh.
void QzNewListStore::SetColMode(int32_t Column, int16_t value)
{
    if (Column >= 1 && Column <= GetColumnCount())
        Columns[size_t(Column)].SortMode = value;
}

// Sets the three sort fields together so that they describe the same column; the rows move only
// with the next Sort. SortCol becomes 0 if the column is not displayed.
void QzNewListStore::SetSortColumn(int32_t RealColumn)
{
    SortColReal = RealColumn;
    SortCol = int16_t(RealColumnToOrder(RealColumn));
    SortColMode = ColMode(RealColumn);
}

// A linear search, so calling it for every item costs quadratic time. 0 means that the item is not
// in the display order.
int32_t QzNewListStore::RealItemToOrder(int32_t RealItem) const
{
    for (int32_t p = 1; p <= ItemOrderCount(); ++p)
        if (OrderList[size_t(p)] == RealItem)
            return p;
    return 0;
}

int32_t QzNewListStore::RealItemFromOrder(int32_t ItemOrder) const
{
    return ItemOrder >= 1 && ItemOrder <= ItemOrderCount() ? OrderList[size_t(ItemOrder)] : 0;
}

int32_t QzNewListStore::RealColumnToOrder(int32_t RealColumn) const
{
    for (size_t q = 1; q < ColOrd.size(); ++q)
        if (ColOrd[q] == RealColumn)
            return int32_t(q);
    return 0;
}

// Takes a display column and returns its width on screen. The first AdjColCount columns share the
// total width in proportion to their stored widths, and the ones behind them keep their stored
// width. GesWidth = -1 stands for the header width, and the total never drops below 30.
int32_t QzNewListStore::ColumnWidth(int32_t ColumnOrder, int32_t GesWidth, bool UseLeft) const
{
    if (ColumnOrder < 1 || size_t(ColumnOrder) >= ColOrd.size())
        return 0;
    const int32_t r = ColOrd[size_t(ColumnOrder)];
    if (r < 1 || r > GetColumnCount())
        return 0;
    int32_t W = GesWidth == -1 ? HeaderWidth : GesWidth;
    W = std::max(W, 30);
    const NewListColumn& col = Columns[size_t(r)];
    if (ColumnOrder > AdjColCount)
        return col.Width;
    // The last adjustable column takes whatever is left, which absorbs the pixels lost by rounding
    // down. For widths 50, 50, 100 and a total of 301 the first two get 75 each and the last gets
    // 301 - 150 = 151, not 150. This needs an up-to-date Left.
    if (ColumnOrder == AdjColCount && UseLeft)
        return W - col.Left;
    if (AdjWidthSum <= 0)
        return 0;
    return int32_t(std::floor(double(col.Width) / double(AdjWidthSum) * double(W)));
}

// The stored width of a display column, unlike ColumnWidth, which scales it to the total.
int32_t QzNewListStore::ColumnWidthh(int32_t ColOrder) const
{
    if (ColOrder < 1 || size_t(ColOrder) >= ColOrd.size())
        return 0;
    return ColWidth(ColOrd[size_t(ColOrder)]);
}

// Rescales the stored widths of the adjustable columns to the available width, then computes the
// left edge of each displayed column. AvailWidth = 0 means the header width.
void QzNewListStore::FitColumnWidths(int32_t AvailWidth)
{
    const int32_t W = std::max(AvailWidth == 0 ? HeaderWidth : AvailWidth, 30);
    const int32_t k = int32_t(ColOrd.size()) - 1;
    const int32_t adj = std::min(AdjColCount, k);
    AdjWidthSum = 0;
    for (int32_t q = 1; q <= adj; ++q)
        AdjWidthSum += ColumnWidthh(q);
    if (adj >= 1) {
        // Columns whose widths sum to nothing share the width equally.
        if (AdjWidthSum <= 0) {
            // ColOrd is used as an index without a check here, which relies on the setters having
            // clamped its entries to real columns.
            for (int32_t q = 1; q <= adj; ++q)
                Columns[size_t(ColOrd[size_t(q)])].Width = 1;
            AdjWidthSum = adj;
        }
        const float factor = float(W) / float(AdjWidthSum);
        int32_t sum = 0;
        for (int32_t q = 1; q <= adj; ++q) {
            NewListColumn& col = Columns[size_t(ColOrd[size_t(q)])];
            // Each width is rounded on its own, so the sum can miss the total: three widths of 1
            // in 100 pixels become 33 each, together 99. ColumnWidth then gives 33, 33 and, by way
            // of Left, 34.
            col.Width = int32_t(sys::RoundHalfEven(double(factor * float(col.Width))));
            sum += col.Width;
        }
        // ColumnWidth divides by this sum, so it has to match the rounded widths and not the ones
        // before scaling.
        AdjWidthSum = sum;
    }
    int32_t left = 0;
    for (int32_t q = 1; q <= k; ++q) {
        const int32_t r = ColOrd[size_t(q)];
        if (r < 1 || r > GetColumnCount())
            continue;
        // Left must be stored before ColumnWidth is called, because the width of the last
        // adjustable column is computed from it.
        Columns[size_t(r)].Left = left;
        left += ColumnWidth(q, W, true);
    }
}

// Derives how many leading display columns are adjustable. 0, -1 and values above the number of
// displayed columns mean all of them; other negative values mean none. Call it again whenever the
// length of ColOrd changes.
void QzNewListStore::SetAdjSize()
{
    const int32_t k = int32_t(ColOrd.size()) - 1;
    if (!AllowAdjustColumns)
        AdjColCount = 0;
    else if (AdjustColumns == 0 || AdjustColumns == -1 || AdjustColumns > k)
        AdjColCount = k;
    else
        AdjColCount = std::max(AdjustColumns, 0);
}

void QzNewListStore::SetColOrd(const std::vector<int16_t>& NewColOrd, bool DoRefresh)
{
    ColOrd = NewColOrd.empty() ? std::vector<int16_t>{0} : NewColOrd;
    const int32_t c = GetColumnCount();
    for (size_t q = 1; q < ColOrd.size(); ++q)
        ColOrd[q] = int16_t(std::clamp<int>(ColOrd[q], 1, std::max(c, 1)));
    bool resort = false;
    if (SortColReal > int32_t(ColOrd.size()) - 1) {
        SortColReal = 1;
        resort = true;
    }
    // The sort column keeps its real index, but its display position may have moved with the new
    // order.
    SortCol = int16_t(RealColumnToOrder(SortColReal));
    SetAdjSize();
    if (resort)
        Sort(DoRefresh, DoRefresh, false);
    else if (DoRefresh)
        LayoutAndRepaint(true);
}

// The Selected flags in the items are the source; the selected list and the two positions are
// derived from them. It must run after every change of OrderList, since all stored positions are
// then out of date.
void QzNewListStore::RebuildSelection()
{
    SelectedItems.Clear();
    SelectedItemOrd = 0;
    AnchorOrd = 0;
    for (int32_t p = 1; p <= ItemOrderCount(); ++p) {
        const int32_t r = OrderList[size_t(p)];
        if (Items[size_t(r)].Selected)
            SelectedItems.Add(r, p);
        if (r == SelectedItem)
            SelectedItemOrd = p;
        if (r == AnchorItem)
            AnchorOrd = p;
    }
    // The focused item is no longer displayed, so the focus is given up.
    if (SelectedItemOrd == 0)
        SelectedItem = 0;
}

// Puts the rows back into real order, which undoes any sorting. Outside list style 1, the items
// before FirstMulti are left out of the display order but stay in Items.
void QzNewListStore::InitStyle(bool DoRedraw)
{
    if (Items.size() < 2)
        return;
    const int32_t n = int32_t(Items.size()) - 1;
    const int32_t from = ListStyle == 1 ? 1 : std::max(FirstMulti, 1);
    OrderList.assign(1, 0);
    for (int32_t i = from; i <= n; ++i)
        OrderList.push_back(i);
    RebuildSelection();
    if (DoRedraw)
        LayoutAndRepaint(true);
}

// ---------------------------------------------------------------- sorting

namespace {

// A sort key taken once from a cell, so the comparisons do no conversions.
struct SortKey {
    // The text is filled in for numbers too, so a column that mixes numbers and texts can still be
    // compared.
    enum Kind { Number, Text } kind = Text;
    double number = 0;
    QString text;
};

struct SortEntry {
    int32_t Item = 0;
    int32_t Group = 0;
    bool IsGroupHeader = false;
    SortKey Key1;
    SortKey Key2;
};

// Texts compared without regard to case are folded once here.
SortKey MakeKey(const QVariant& data, const QString& caption, int16_t mode)
{
    SortKey k;
    // A cell without data is sorted by its visible caption.
    if (!data.isValid() || data.isNull()) {
        k.text = mode == 2 ? caption.toCaseFolded() : caption;
        return k;
    }
    switch (data.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        k.kind = SortKey::Number;
        k.number = data.toDouble();
        break;
    case QMetaType::QDateTime:
        k.kind = SortKey::Number;
        k.number = double(data.toDateTime().toMSecsSinceEpoch());
        break;
    case QMetaType::QDate:
        k.kind = SortKey::Number;
        k.number = double(data.toDate().toJulianDay()) * 86400000.0;
        break;
    default:
        break;
    }
    k.text = mode == 2 ? data.toString().toCaseFolded() : data.toString();
    return k;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// In the value modes two numbers compare by size and every other pair compares as text: 9 stands
// before 10. In mode 2 the texts always decide, so "10" stands before "9". Any other mode returns
// 0 for every pair.
int CompareKeys(const SortKey& x, const SortKey& y, int16_t mode, bool descending)
{
    int r = 0;
    if (mode == 0 || mode == 1 || mode == 3 || mode == 4) {
        if (x.kind == SortKey::Number && y.kind == SortKey::Number)
            r = x.number > y.number ? 1 : (x.number < y.number ? -1 : 0);
        else
            r = Sign(QString::compare(x.text, y.text, Qt::CaseSensitive));
    } else if (mode == 2) {
        r = Sign(QString::compare(x.text, y.text, Qt::CaseSensitive));
    }
    return descending ? -r : r;
}

// Group comes first, then the header, then the sort key, then the caption. The result is always
// -1, 0 or 1, and ShellSort relies on the exact value 1.
int CompareEntries(const SortEntry& a, const SortEntry& b, int32_t column, int16_t mode, bool descending)
{
    if (a.Group != b.Group) {
        const int r = a.Group > b.Group ? 1 : -1;
        return descending ? -r : r;
    }
    // This test ignores the direction, so a header stays above its members in descending order
    // too, although the groups themselves are reversed.
    if (a.IsGroupHeader != b.IsGroupHeader)
        return a.IsGroupHeader ? -1 : 1;
    int r = CompareKeys(a.Key1, b.Key1, mode, descending);
    // Equal cells are ordered by the caption in column 1. When sorting by column 1 no second key
    // has been made.
    if (r == 0 && column != 1)
        r = CompareKeys(a.Key2, b.Key2, mode, descending);
    return r;
}

// Sorts the entries in place; the passes move small indices, not the keys.
void ShellSort(std::vector<SortEntry>& entries, int32_t column, int16_t mode, bool descending)
{
    std::vector<uint32_t> a(entries.size());
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = uint32_t(i);
    // Needs at least one entry, since the size is unsigned and 0 - 1 would wrap to a huge bound.
    // Sort calls this only with two or more.
    const size_t ub = a.size() - 1;
    size_t h = 0;
    // Builds the gaps 1, 4, 13, 40 and so on until one exceeds the last index. With 20 entries h
    // ends at 40, and the loop below then works with 13, 4 and 1.
    while (h <= ub)
        h = 3 * h + 1;
    do {
        h = (h - 1) / 3;
        if (h == 0)
            break;
        for (size_t i = h; i <= ub; ++i) {
            const uint32_t t = a[i];
            const SortEntry& te = entries[t];
            size_t j = i;
            // Only a strictly greater entry moves up. The long gaps can still change the order of
            // equal entries, so the sort is not stable.
            while (j >= h && CompareEntries(entries[a[j - h]], te, column, mode, descending) == 1) {
                a[j] = a[j - h];
                j -= h;
            }
            a[j] = t;
        }
    } while (h > 1);
    std::vector<SortEntry> sorted;
    sorted.reserve(entries.size());
    for (uint32_t i : a)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

} // namespace

// Rebuilds the display order in three blocks: items that never move, items that stay up, and the
// rest. Only the last two are sorted, each by itself. Without ClearBefore, only items already in
// the order take part; with it, every item is put back into the order first.
void QzNewListStore::Sort(bool RedrawList, bool /*DoRefresh*/, bool ClearBefore)
{
    if (Items.size() < 2)
        return;
    const int32_t k = int32_t(ColOrd.size()) - 1;
    SortBusy(true);
    if (SortCol > k)
        SortCol = 0;
    const int32_t n = int32_t(Items.size()) - 1;
    if (ClearBefore) {
        OrderList.resize(size_t(n) + 1);
        for (int32_t i = 1; i <= n; ++i)
            OrderList[size_t(i)] = i;
    }
    // One classification for every item: an item that never moves stays
    // fixed even when it is also meant to stay up.
    enum Class { Fixed, Up, Normal };
    const auto classify = [](const NewListItem& it) {
        return it.UnSortable ? Fixed : (it.AlwaysUp ? Up : Normal);
    };
    const int32_t m = ItemOrderCount();
    size_t counts[3] = {0, 0, 0};
    for (int32_t p = 1; p <= m; ++p)
        ++counts[classify(Items[size_t(OrderList[size_t(p)])])];
    std::vector<int32_t> fixed;
    std::vector<SortEntry> up, normal;
    fixed.reserve(counts[Fixed]);
    up.reserve(counts[Up]);
    normal.reserve(counts[Normal]);
    const int32_t sc = SortColReal;
    for (int32_t p = 1; p <= m; ++p) {
        const int32_t i = OrderList[size_t(p)];
        // Group headers carry neither flag and therefore sort with the normal rows. An item that
        // is fixed or stays up is placed in its own block, not below its header.
        const Class cls = classify(Items[size_t(i)]);
        if (cls == Fixed) {
            fixed.push_back(i);
            continue;
        }
        {
            const NewListItem& it = Items[size_t(i)];
            const QString cap = At(it.Captions, size_t(std::max(sc, 0)));
            // The caption is only a placeholder, so the host is asked for the real one before the
            // sort key is taken.
            if (cap == QLatin1String("|") || cap == QLatin1String("||"))
                forms::Raise(GetOtherColCapt, i, QString::number(sc), k);
        }
        // Looked up again because the event handler may have changed Items, which can leave an
        // earlier reference dangling. The key is then made from what the handler has stored.
        const NewListItem& it = Items[size_t(i)];
        SortEntry e;
        e.Item = i;
        e.Group = it.Group;
        e.IsGroupHeader = it.IsGroupHeader;
        const size_t s = size_t(std::max(sc, 0));
        // Without a sort column the first key is empty and equal for all items, so the order is
        // decided by the second key, the caption.
        e.Key1 = MakeKey(s >= 1 ? At(it.ColData, s) : QVariant(), s >= 1 ? At(it.Captions, s) : QString(),
                         SortColMode);
        if (sc != 1)
            e.Key2 = MakeKey(QVariant(), At(it.Captions, 1), SortColMode);
        (cls == Up ? up : normal).push_back(std::move(e));
    }
    const int16_t mode = SortColMode;
    if (up.size() >= 2)
        ShellSort(up, sc, mode, SortAbst);
    if (normal.size() >= 2)
        ShellSort(normal, sc, mode, SortAbst);
    OrderList.assign(1, 0);
    // Items that never move stand at the top in list style 1; in the other styles they are not
    // displayed.
    if (ListStyle == 1)
        OrderList.insert(OrderList.end(), fixed.begin(), fixed.end());
    // The block of items that stay up stands before the normal rows in ascending order and behind
    // them in descending order.
    if (!SortAbst)
        for (const SortEntry& e : up)
            OrderList.push_back(e.Item);
    for (const SortEntry& e : normal)
        OrderList.push_back(e.Item);
    if (SortAbst)
        for (const SortEntry& e : up)
            OrderList.push_back(e.Item);
    RebuildSelection();
    if (RedrawList)
        LayoutAndRepaint(true);
    SortBusy(false);
}

// ---------------------------------------------------------------- groups

void QzNewListStore::GroupModeOn(const std::vector<QString>& a1GroupNames)
{
    if (GroupMode)
        GroupModeOff(false);
    GroupCount = std::max(int32_t(a1GroupNames.size()) - 1, 0);
    // Taken before the headers are appended, so that the indentation below reaches only the real
    // items.
    const size_t n = Items.size() - 1;
    const int32_t L = std::max(LoadedColumns, 1);
    for (int32_t g = 1; g <= GroupCount; ++g) {
        NewListItem h;
        SizeItemArrays(h, L, L);
        h.Captions[1] = a1GroupNames[size_t(g)];
        h.Group = g;
        h.IsGroupHeader = true;
        h.fColor = h.bgColor = h.brdColor = -1;
        Items.push_back(std::move(h));
    }
    for (size_t i = 1; i <= n; ++i)
        Items[i].Indentation = int16_t(std::clamp(Items[i].Indentation + 10, -32768, 32767));
    GroupMode = true;
    // The headers were not entered in the display order; the ClearBefore argument brings them in.
    Sort(true, true, true);
}

// Takes the headers out again, sets the Group of every item to 0 and takes back the indentation of
// 10 that GroupModeOn added.
void QzNewListStore::GroupModeOff(bool ReSort)
{
    if (!GroupMode)
        return;
    bool nonHeaderMet = false;
    bool between = false;
    size_t trailing = 0;
    // Walking from the end separates two kinds of headers: those with no item behind them can be
    // cut off in one step, while those followed by items added during group mode have to be
    // removed singly. With items 1 to 3, headers 4 and 5 and a later item 6, both headers are of
    // the second kind.
    for (size_t i = Items.size() - 1; i >= 1; --i) {
        NewListItem& it = Items[i];
        if (!it.IsGroupHeader) {
            it.Group = 0;
            it.Indentation = int16_t(std::clamp(it.Indentation - 10, -32768, 32767));
            nonHeaderMet = true;
        } else if (!nonHeaderMet) {
            ++trailing;
        } else {
            between = true;
        }
    }
    Items.resize(Items.size() - trailing);
    if (between)
        for (int32_t i = int32_t(Items.size()) - 1; i >= 1; --i)
            if (Items[size_t(i)].IsGroupHeader)
                RemoveItem(i, false, false, true);
    GroupCount = 0;
    GroupMode = false;
    // The display order must never name removed headers: without a re-sort
    // it is rebuilt in real order, keeping the selection.
    if (ReSort)
        Sort(true, true, true);
    else {
        const int32_t n = int32_t(Items.size()) - 1;
        OrderList.resize(size_t(n) + 1);
        for (int32_t i = 1; i <= n; ++i)
            OrderList[size_t(i)] = i;
        RebuildSelection();
    }
}

// ---------------------------------------------------------------- selection

void QzNewListStore::DeselectLeadingBlock(int32_t M, bool Redraw, bool DoRefresh)
{
    for (int32_t i = 1; i <= M - 1 && i <= ItemOrderCount(); ++i) {
        const int32_t r = OrderList[size_t(i)];
        NewListItem& it = Items[size_t(r)];
        if (!it.Selected)
            continue;
        it.Selected = false;
        SelectedItems.Remove(r);
        forms::Raise(ItemSelOrDeSel, false, r, it.TagKey);
        if (Redraw)
            RedrawItem(i, true, DoRefresh);
    }
}

// SelMode 0 deselects, 1 selects, 2 toggles; any other value leaves the row's state alone.
// DeSelectRest, or SingleSelect, first empties the whole selection, also when ItemOrder names no
// row. NoUSTest skips clearing the leading rows, for loops whose first call has done it.
// ItemSelOrDeSel is raised for the row even if its state did not change.
void QzNewListStore::SelectItem(int32_t ItemOrder, int16_t SelMode, bool DeSelectRest, bool Redraw,
                                bool DoRefresh, bool NoUSTest)
{
    if (ItemOrderCount() < 1)
        return;
    const bool D = SingleSelect || DeSelectRest;
    const int32_t M = GetFirstMulti();
    // A row above the first multi position excludes all others, so choosing one empties the
    // selection even without DeSelectRest. The target row is cleared as well, so a toggle after
    // this always selects it.
    if ((SelMode != 0 && ItemOrder < M) || D) {
        const int32_t n = SelectedItems.Count();
        for (int32_t e = 1; e <= n; ++e) {
            const int32_t p = SelectedItems.Item(e);
            const int32_t r = SelectedItems.RealItemAt(e);
            if (!ValidItem(r))
                continue;
            Items[size_t(r)].Selected = false;
            forms::Raise(ItemSelOrDeSel, false, r, Items[size_t(r)].TagKey);
            // Up to two rows are redrawn singly; from three on, one repaint of the list replaces
            // them. The target row is left out because it is redrawn at the end.
            if (p != ItemOrder && n < 3 && Redraw)
                RedrawItem(p, true, DoRefresh);
        }
        SelectedItems.Clear();
        if (Redraw && n >= 3)
            RepaintAll(DoRefresh);
    } else if (!NoUSTest && SelMode != 0 && ItemOrder >= M && M >= 2) {
        DeselectLeadingBlock(M, Redraw, DoRefresh);
    }
    if (ItemOrder < 1 || ItemOrder > ItemOrderCount())
        return;
    const int32_t R = OrderList[size_t(ItemOrder)];
    NewListItem& it = Items[size_t(R)];
    if ((SelMode == 0 || SelMode == 2) && it.Selected) {
        SelectedItems.Remove(R);
        // A header can never be selected, whatever the mode asks for.
        it.Selected = false;
    } else if (it.IsGroupHeader) {
        SelectedItems.Remove(R);
        it.Selected = false;
    } else if (SelMode == 1 || SelMode == 2) {
        if (!it.Selected)
            SelectedItems.Add(R, ItemOrder);
        it.Selected = true;
    }
    if (Redraw)
        RedrawItem(ItemOrder, true, DoRefresh);
    forms::Raise(ItemSelOrDeSel, it.Selected, R, it.TagKey);
}

// Handles a click or a key move to a row: moves the focus and the anchor, changes the selection
// according to the keys held, and then tells the host. Bit 1 of Shift is the shift key and bit 2
// the control key. An ItemOrder outside the list is set to 0 in the caller's variable and means no
// row.
void QzNewListStore::ItemSelect(int32_t& ItemOrder, int16_t Shift, bool Keyboard, bool DoScroll)
{
    const int32_t m = ItemOrderCount();
    if (m < 1)
        return;
    if (ItemOrder > m || ItemOrder < 0)
        ItemOrder = 0;
    if (ItemOrder < GetFirstMulti() || SingleSelect)
        Shift = 0;
    const bool shiftKey = (Shift & 1) != 0;
    const bool ctrlKey = (Shift & 2) != 0;
    // The state before the change is kept for the comparison at the end, which decides whether
    // SelectionChange is raised.
    const int32_t C0 = SelectedItems.Count();
    const bool S0 = ItemOrder >= 1 && Items[size_t(OrderList[size_t(ItemOrder)])].Selected;
    const int32_t F0 = SelectedItem;
    const int32_t P0 = SelectedItemOrd;
    bool D = true;
    int16_t mode = 1;
    if (ctrlKey) {
        D = false;
        // With the control key a click toggles the row, while a key press moves only the focus; -1
        // stands for leaving the selection alone.
        mode = Keyboard ? -1 : 2;
    }
    // A plain click on a row that is already selected keeps the other selected rows.
    if (!Keyboard && Shift == 0 && S0)
        D = false;
    // For position 0 this reads the unused element 0 of OrderList, which is 0, so the focus
    // becomes empty.
    SelectedItem = OrderList[size_t(ItemOrder)];
    SelectedItemOrd = ItemOrder;
    if (!shiftKey) {
        AnchorItem = SelectedItem;
        AnchorOrd = SelectedItemOrd;
    }
    if (AnchorItem == 0) {
        AnchorItem = OrderList[1];
        AnchorOrd = 1;
    }
    // Only the rows between the old and the new focus change, and the end nearer the anchor is
    // left out because its state is already right. With anchor 3 and focus 3, shift to 6 toggles 4
    // to 6 on; shift back to 5 toggles only 6 off.
    if (shiftKey) {
        int32_t lo = std::min(P0, ItemOrder);
        int32_t hi = std::max(P0, ItemOrder);
        if (AnchorOrd <= lo)
            ++lo;
        else if (AnchorOrd >= hi)
            --hi;
        if (ItemOrder != P0)
            for (int32_t p = lo; p <= hi; ++p)
                SelectItem(p, p == AnchorOrd ? 1 : 2, false, true, false, p != lo);
    } else if (ItemOrder >= 1 && Items[size_t(OrderList[size_t(ItemOrder)])].IsGroupHeader && !SingleSelect) {
        if (mode != -1) {
            const int32_t g = Items[size_t(OrderList[size_t(ItemOrder)])].Group;
            bool first = true;
            for (int32_t p = 1; p <= m; ++p) {
                if (Items[size_t(OrderList[size_t(p)])].Group != g)
                    continue;
                // Choosing a header applies the mode to each member of its group. Only the first
                // call may clear the old selection; a later one would drop the members just
                // selected.
                SelectItem(p, mode, first ? D : false, true, false, false);
                first = false;
            }
        }
        // The header has been dealt with, so the code below only redraws it.
        mode = -1;
    }
    RedrawItem(P0, false, true);
    RedrawItem(SelectedItemOrd, false, true);
    if (!shiftKey) {
        if (mode != -1)
            SelectItem(ItemOrder, mode, D, true, false, false);
        else
            RedrawItem(ItemOrder, false, false);
    }
    BlitItem(0);
    if (DoScroll)
        EnsureVisible(ItemOrder, 0);
    const int32_t focusReal = ItemOrder >= 1 ? OrderList[size_t(ItemOrder)] : 0;
    forms::Raise(ItemClick, focusReal, focusReal ? Items[size_t(focusReal)].TagKey : QString());
    const bool sameState = ItemOrder >= 1 ? Items[size_t(OrderList[size_t(ItemOrder)])].Selected == S0 : !S0;
    // SelectionChange is left out only if no key was held and the count, the focused item and the
    // state of the row are all as before. Moving a single selection from row 2 to row 5 keeps the
    // count at 1 but changes the focused item, so it is raised.
    if (!(SelectedItems.Count() == C0 && Shift == 0 && SelectedItem == F0 && sameState))
        forms::Raise(SelectionChange);
}

// Returns real indices in the order in which the items were selected or last rebuilt. Out_SI is
// the element that holds the focused item, or 0 if that item is not selected.
void QzNewListStore::GetSelectedItems(std::vector<int32_t>& Out_a1Items, int32_t& Out_SI) const
{
    Out_a1Items.assign(size_t(SelectedItems.Count()) + 1, 0);
    Out_SI = 0;
    for (int32_t i = 1; i <= SelectedItems.Count(); ++i) {
        const int32_t p = SelectedItems.Item(i);
        Out_a1Items[size_t(i)] = RealItemFromOrder(p);
        if (p == SelectedItemOrd)
            Out_SI = i;
    }
}

// Returns keys instead of indices, with the same element order as GetSelectedItems. With Simple
// set, the captions and styles are left untouched. Out_Unsortable becomes true as soon as one
// selected item is unsortable.
void QzNewListStore::GetSelectedItemStrings(std::vector<QString>& Out_a1Items, int32_t& Out_SI,
                                            std::vector<QString>& Out_a1Captions,
                                            std::vector<int32_t>& Out_a1Styles, bool Simple,
                                            bool& Out_Unsortable) const
{
    const size_t k = size_t(SelectedItems.Count());
    Out_a1Items.assign(k + 1, QString());
    if (!Simple) {
        Out_a1Captions.assign(k + 1, QString());
        Out_a1Styles.assign(k + 1, 0);
    }
    Out_SI = 0;
    Out_Unsortable = false;
    for (int32_t i = 1; i <= SelectedItems.Count(); ++i) {
        const int32_t p = SelectedItems.Item(i);
        const int32_t r = RealItemFromOrder(p);
        if (!ValidItem(r))
            continue;
        const NewListItem& it = Items[size_t(r)];
        Out_a1Items[size_t(i)] = it.TagKey;
        if (!Simple) {
            Out_a1Captions[size_t(i)] = At(it.Captions, 1);
            Out_a1Styles[size_t(i)] = it.ItemType;
        }
        Out_Unsortable = Out_Unsortable || it.UnSortable;
        if (p == SelectedItemOrd)
            Out_SI = i;
    }
}

void QzNewListStore::RaiseSelChange()
{
    forms::Raise(SelectionChange);
}
