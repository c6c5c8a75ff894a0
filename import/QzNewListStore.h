/*
 * Keeps the rows and columns of a list in 1-based arrays and answers questions about them by
 * number. Two numberings run side by side: a real item number is an index into Items, while a
 * display position tells where the row stands in the current order, and RealItemFromOrder and
 * RealItemToOrder lead from one to the other. The inline accessors for items and cells go through
 * four small templates that check the number first. A caller sets up the columns, adds items, then
 * groups or sorts them; news goes out through the std::function events, and painting through the
 * virtual hooks.
 */
#pragma once
// The data side of the list control: items and columns, the display order,
// column widths, sorting, groups and the selection rules. It needs no
// window; the control derives from it and fills in the painting hooks.

#include "import/QzNewListMod.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

// The selected items in selection order: each entry is a display position
// stored under the key "i" followed by the real item number.
class SelectedItemList {
public:
    // Also the upper end of the range that Item, RealItemAt and KeyAt accept; 0 means nothing is
    // selected and none of them may be called.
    int32_t Count() const { return int32_t(entries_.size()); }
    // 1-based, in collection order.
    int32_t Item(int32_t index) const { return entries_[size_t(index - 1)].pos; }
    // There is no range check: an index of 0 would become -1 and then, cast to size_t, a huge
    // subscript. With three entries the allowed values are 1, 2 and 3, read from slots 0, 1 and 2.
    int32_t RealItemAt(int32_t index) const { return entries_[size_t(index - 1)].real; }
    // Real item 7 gives "i7". The key is built from the real number and not from the position, so
    // it stays the same when the item moves in the display order.
    QString KeyAt(int32_t index) const { return QStringLiteral("i%1").arg(RealItemAt(index)); }
    // Asks the hash instead of walking the entries, so the cost does not grow with the selection.
    // It wants a real item number, not a display position.
    bool Contains(int32_t realItem) const { return index_.contains(realItem); }
    // Both arguments are plain int32_t, so the compiler will not notice if they are swapped: the
    // real number comes first, the display position second.
    void Add(int32_t realItem, int32_t pos);
    void Remove(int32_t realItem);
    void Clear();

private:
    // pos is a stored number and not worked out on reading, so it goes stale when the display
    // order changes; RebuildSelection makes the list anew for that.
    struct Entry {
        int32_t real;
        int32_t pos;
    };
    std::vector<Entry> entries_;
    // Keyed by real item number. It has to name the same items as entries_, since Contains reads
    // this hash while Count and Item read the vector.
    QHash<int32_t, size_t> index_;
};

// Can be used on its own because the painting hooks have empty bodies. The public variables are
// plain fields: writing one checks nothing, repaints nothing and raises no event, so code that
// changes them has to see to the redraw itself.
class QzNewListStore {
public:
    using NewListItem = QzNewListMod::NewListItem;
    using NewListColumn = QzNewListMod::NewListColumn;

    QzNewListStore();
    virtual ~QzNewListStore() = default;
    // Copying is shut off: the event handlers may hold the address of one particular owner, as the
    // lambdas of a form do, and a copy would go on calling that same owner.
    QzNewListStore(const QzNewListStore&) = delete;
    QzNewListStore& operator=(const QzNewListStore&) = delete;

    // ---- public variables
    int32_t FirstMulti = 0;
    bool WndActive = false;
    bool AmVisible = false;
    bool NoRedraw = false;
    int32_t LoadedColumns = 1;
    // A real item number, 0 when there is none. Test for 0 before using it as an item; the
    // accessors would answer 0 with an empty value.
    int32_t SelectedItem = 0;
    int32_t SelectedItemOrd = 0;
    SelectedItemList SelectedItems;
    bool CHFlat = true;
    bool FullRowSelect = false;
    bool VGridLines = false;
    bool HGridLines = false;
    int16_t ListStyle = 1;
    bool SingleSelect = false;
    uint8_t SoftScrollSteps = 0;
    bool FastScroll = true;
    bool ScrollBackward = false;
    int32_t GridColor = 0;
    bool FlatCols = false;
    bool MarkMode = false;
    int32_t AdjustColumns = 0;
    bool AllowAdjustColumns = false;
    bool SortAbst = false;
    int16_t SortCol = 1;
    int32_t SortColReal = 1;
    bool BlendSelection = true;

    // ---- the arrays (element 0 unused)
    std::vector<NewListItem> Items;
    // One entry for each display position after the filler in element 0; its length, not that of
    // Items, gives ItemOrderCount.
    std::vector<int32_t> OrderList;
    std::vector<NewListColumn> Columns;
    std::vector<int16_t> ColOrd;

    // ---- item store
    int32_t AddItem(const QString& Caption, const QString& TagKey, bool Redraw = true, bool DoRefresh = true,
                    int32_t Icon = -1, int32_t fColor = -1, int32_t bgColor = -1, int32_t brdColor = -1,
                    const QVariant& Tag = QVariant(), int32_t ItemType = 0, int32_t ItemFlags = 0,
                    int32_t Indentation = 0, bool UnSortable = false, const QString& Tag2 = QString());
    // Arrays 1-based (element 0 ignored); the extra columns' captions and
    // data hold one block of n values per column, column 2's block first.
    struct MultipleItems {
        // For n items each of these arrays has n + 1 elements, with item i at index i.
        std::vector<QString> Caption, TagKey;
        std::vector<int32_t> Icon, fColor, bgColor, brdColor;
        std::vector<QVariant> Tag;
        std::vector<int32_t> ItemType, ItemFlags, Indentation;
        std::vector<bool> UnSortable;
        // OtherColumnsCapt, OtherColumnsData and OtherColumnsIcon run over all extra columns: the
        // value of item i in column c stands at (c - 2) * n + i. With n = 3, item 2 has its column
        // 2 value at index 2 and its column 3 value at index 5.
        std::vector<QString> Tag2, OtherColumnsCapt;
        std::vector<QVariant> OtherColumnsData;
        std::vector<int32_t> OtherColumnsIcon;
    };
    // A caller that still has to set groups or sort can pass false for all three switches and do
    // that work once at the end.
    int32_t AddMultipleItems(const MultipleItems& a, bool Redraw = true, bool DoRefresh = true,
                             bool SortItems = true);
    bool RemoveItem(int32_t Item, bool Redraw = true, bool DoRefresh = true, bool NotFromOrderList = false);
    void ListClear(bool Redraw = true);
    // Holds its own copies of the values, so a filled structure stays valid after the item has
    // been changed or removed. The colors and the icon start at 0 here, not at the -1 that AddItem
    // has as its default.
    struct ItemInformation {
        QString Caption, TagKey;
        std::vector<QString> OtherColumnCaptions;
        std::vector<QVariant> OtherColumnData;
        std::vector<int32_t> OtherColumnIcons;
        int32_t Icon = 0, fColor = 0, bgColor = 0, brdColor = 0;
        QVariant Tag;
        int32_t ItemType = 0;
        bool Unsortable = false;
        int32_t ItemFlags = 0;
        QString Tag2;
    };
    int32_t GetItemInformation(int32_t Item, ItemInformation& Out) const;
    // StartAt lets a caller go on behind an earlier hit; it starts at 1 because element 0 is no
    // item.
    int32_t ItemFromTagKey(const QString& TagKey, int32_t StartAt = 1) const;
    int32_t ItemOrderFromTagKey(const QString& TagKey) const;
    int32_t ItemFromTagKeyOrCaption(const QString& Str, bool Sep = false) const;
    void RemoveAllIcons();
    void ChangeLinkArr(int32_t Icon);
    int32_t GetFirstMulti() const;
    // The filler in element 0 is taken off: a vector of 5 elements means 4 rows. The filler must
    // be there even in an empty list, or the count would be -1.
    int32_t ItemOrderCount() const { return int32_t(OrderList.size()) - 1; }
    void SelectAll();
    void UnSelectAll();
    void SelectInvert();

    // ---- per-item and per-cell properties (real numbers; bad numbers read empty, writes ignored)
    // Cells (real item, real column): a missing cell reads empty.
    QString ColCaption(int32_t Item, int32_t Col) const { return CellOf(Item, Col, &NewListItem::Captions); }
    void SetColCaption(int32_t Item, int32_t Col, const QString& value);
    QVariant ColData(int32_t Item, int32_t Col) const { return CellOf(Item, Col, &NewListItem::ColData); }
    void SetColData(int32_t Item, int32_t Col, const QVariant& value)
    {
        SetCell(Item, Col, &NewListItem::ColData, value);
    }
    // A missing cell gives 0 here, which differs from the -1 that AddItem uses by default for an
    // icon.
    int32_t ColIcon(int32_t Item, int32_t Col) const { return CellOf(Item, Col, &NewListItem::ColIcons); }
    void SetColIcon(int32_t Item, int32_t Col, int32_t value)
    {
        SetCell(Item, Col, &NewListItem::ColIcons, value);
    }
    int32_t SelIcon(int32_t Item, int32_t Col) const { return CellOf(Item, Col, &NewListItem::SelIcons); }
    void SetSelIcon(int32_t Item, int32_t Col, int32_t value)
    {
        SetCell(Item, Col, &NewListItem::SelIcons, value);
    }
    // The item's icon is simply the icon of column 1, so both pairs of accessors read and write
    // the same cell.
    int32_t ItemIcon(int32_t Item) const { return ColIcon(Item, 1); }
    void SetItemIcon(int32_t Item, int32_t value) { SetColIcon(Item, 1, value); }
    // Item fields.
    QString ItemTagKey(int32_t Item) const { return FieldOf(Item, &NewListItem::TagKey); }
    void SetItemTagKey(int32_t Item, const QString& value);
    bool ItemAlwaysUp(int32_t Item) const { return FieldOf(Item, &NewListItem::AlwaysUp); }
    void SetItemAlwaysUp(int32_t Item, bool value) { SetField(Item, &NewListItem::AlwaysUp, value); }
    bool ItemUnSortable(int32_t Item) const { return FieldOf(Item, &NewListItem::UnSortable); }
    void SetItemUnSortable(int32_t Item, bool value) { SetField(Item, &NewListItem::UnSortable, value); }
    bool ItemSelected(int32_t Item) const { return FieldOf(Item, &NewListItem::Selected); }
    void SetItemSelected(int32_t Item, bool value);
    int32_t ItemGroup(int32_t Item) const { return FieldOf(Item, &NewListItem::Group); }
    void SetItemGroup(int32_t Item, int32_t value) { SetField(Item, &NewListItem::Group, value); }
    bool ItemIsGroupHeader(int32_t Item) const { return FieldOf(Item, &NewListItem::IsGroupHeader); }
    int32_t ItemIndentation(int32_t Item) const { return FieldOf(Item, &NewListItem::Indentation); }
    void SetItemIndentation(int32_t Item, int32_t value);
    int32_t ItemCount() const;
    // For a bad item number the three color getters return 0, not -1, so the result alone does not
    // tell a missing item from a stored 0.
    int32_t fColor(int32_t Item) const { return FieldOf(Item, &NewListItem::fColor); }
    void SetfColor(int32_t Item, int32_t value) { SetField(Item, &NewListItem::fColor, value); }
    int32_t bgColor(int32_t Item) const { return FieldOf(Item, &NewListItem::bgColor); }
    void SetbgColor(int32_t Item, int32_t value) { SetField(Item, &NewListItem::bgColor, value); }
    int32_t brdColor(int32_t Item) const { return FieldOf(Item, &NewListItem::brdColor); }
    void SetbrdColor(int32_t Item, int32_t value) { SetField(Item, &NewListItem::brdColor, value); }
    void GetItemTag(int32_t Item, QVariant& Out_ItemTag) const;
    QString ItemTag(int32_t Item) const;
    // The Tag field is a variant, as AddItem accepts one; this setter replaces whatever it held
    // with text.
    void SetItemTag(int32_t Item, const QString& value)
    {
        SetField(Item, &NewListItem::Tag, QVariant(value));
    }
    QString ItemTag2(int32_t Item) const { return FieldOf(Item, &NewListItem::Tag2); }
    void SetItemTag2(int32_t Item, const QString& value) { SetField(Item, &NewListItem::Tag2, value); }
    int32_t ItemFlags(int32_t Item) const { return FieldOf(Item, &NewListItem::ItemFlags); }
    void SetItemFlags(int32_t Item, int32_t value) { SetField(Item, &NewListItem::ItemFlags, value); }
    int32_t ItemType(int32_t Item) const { return FieldOf(Item, &NewListItem::ItemType); }

    // ---- columns and display order
    int32_t SetColumns(const std::vector<QString>& a1Caption, const std::vector<int16_t>& a1Alignment,
                       const std::vector<int16_t>& a1Width, std::vector<bool>& a1HasIcon,
                       const std::vector<int16_t>& a1SortMode, const std::vector<int16_t>& a1ColumnOrder,
                       bool SortItems = false, bool Redraw = true, bool DoRefresh = true,
                       int32_t ColumnsToLoad = 0);
    // Element 0 is left out here too: Columns with 4 elements means 3 columns.
    int32_t GetColumnCount() const { return int32_t(Columns.size()) - 1; }
    QString ColumnCaption(int32_t Column) const;
    void SetColumnCaption(int32_t Column, const QString& value, bool DoRefresh = false);
    int16_t ColAlignment(int32_t Column) const;
    void SetColAlignment(int32_t Column, int16_t value, bool DoRefresh = false);
    void GetColumnList(std::vector<QString>& Out_a1Caption, std::vector<bool>& Out_a1Displayed) const;
    void GetColOrd(std::vector<int16_t>& Out_ColOrd) const { Out_ColOrd = ColOrd; }
    // Resizes the columns (new ones empty and hidden); with Load the items
    // carry the new columns, filled with FillWith.
    void SetColumnCount(int32_t NewCount, bool Load, const QString& FillWith);
    void IncreaseLoadedColumnCount(int32_t NewCount, const QString& FillWith);
    int32_t ColWidth(int32_t Column) const;
    void SetColWidth(int32_t Column, int32_t value, bool DoRefresh = false);
    int16_t ColMode(int32_t Column) const;
    void SetColMode(int32_t Column, int16_t value);
    void SetSortColumn(int32_t RealColumn);
    int32_t SortColumn() const { return SortColReal; }
    int32_t RealItemToOrder(int32_t RealItem) const;
    int32_t RealItemFromOrder(int32_t ItemOrder) const;
    int32_t RealColumnToOrder(int32_t RealColumn) const;
    int32_t ColumnWidth(int32_t ColumnOrder, int32_t GesWidth = -1, bool UseLeft = true) const;
    int32_t ColumnWidthh(int32_t ColOrder) const;
    void FitColumnWidths(int32_t AvailWidth);
    void SetAdjSize();
    void SetColOrd(const std::vector<int16_t>& NewColOrd, bool DoRefresh);
    void InitStyle(bool DoRedraw);

    // ---- sorting and groups
    void Sort(bool RedrawList = true, bool DoRefresh = true, bool ClearBefore = false);
    void GroupModeOn(const std::vector<QString>& a1GroupNames);
    void GroupModeOff(bool ReSort = false);
    bool GroupMode = false;
    int32_t GroupCount = 0;

    // ---- selection
    void SelectItem(int32_t ItemOrder, int16_t SelMode, bool DeSelectRest, bool Redraw, bool DoRefresh,
                    bool NoUSTest);
    // ItemOrder is taken by reference, so pass a variable and expect that it may come back
    // changed.
    void ItemSelect(int32_t& ItemOrder, int16_t Shift, bool Keyboard, bool DoScroll);
    void GetSelectedItems(std::vector<int32_t>& Out_a1Items, int32_t& Out_SI) const;
    void GetSelectedItemStrings(std::vector<QString>& Out_a1Items, int32_t& Out_SI,
                                std::vector<QString>& Out_a1Captions, std::vector<int32_t>& Out_a1Styles,
                                bool Simple, bool& Out_Unsortable) const;
    void RaiseSelChange();

    // ---- events
    std::function<void()> ItemsCountChanged;
    // The events are empty until an owner sets them, and calling an empty std::function throws, so
    // each has to be tested before the call.
    std::function<void()> SelectionChange;
    std::function<void(bool Selected, int32_t Item, const QString& TagKey)> ItemSelOrDeSel;
    std::function<void(int32_t Item, const QString& TagKey)> ItemClick;
    std::function<void(int32_t Item, const QString& Column, int32_t ColumnAnz)> GetOtherColCapt;

    int32_t AnchorItem = 0;
    int32_t AnchorOrd = 0;
    int32_t AdjColCount = 0;
    int32_t AdjWidthSum = 0;
    int32_t HeaderWidth = 0;
    int16_t SortColMode = 2;
    int32_t LinkArrowIcon = 0;

protected:
    // Painting hooks of the view; the plain store paints nothing.
    virtual void RedrawItem(int32_t /*ItemOrder*/, bool /*MayDefer*/, bool /*DoRefresh*/) {}
    virtual void RepaintAll(bool /*DoRefresh*/) {}
    virtual void LayoutAndRepaint(bool /*Redraw*/) {}
    virtual void BlitItem(int32_t /*ItemOrder*/) {}
    virtual void EnsureVisible(int32_t /*ItemOrder*/, int32_t /*ColOrder*/) {}
    virtual void HideTip() {}
    virtual void SortBusy(bool /*busy*/) {}
    virtual void DestroyIcon(int32_t /*handle*/) {}
    virtual void HeaderChanged() {}

    // Rejects the unused element 0, negative numbers and anything past the end. With 4 elements in
    // Items the valid numbers are 1 to 3; with an empty vector there are none.
    bool ValidItem(int32_t Item) const { return Item >= 1 && Item < int32_t(Items.size()); }
    // The member pointer picks the field, so a single range check serves the item getters that use
    // it. For a bad number T() yields 0, false or an empty string. The value is returned as a
    // copy, so changing it does not touch the item.
    template <typename T> T FieldOf(int32_t Item, T NewListItem::*field) const
    {
        return ValidItem(Item) ? Items[size_t(Item)].*field : T();
    }
    // V is a type of its own so that a value merely convertible to the field's type can be passed.
    // The write alone happens: no repaint, no event and no new sorting follow.
    template <typename T, typename V> void SetField(int32_t Item, T NewListItem::*field, const V& value)
    {
        if (ValidItem(Item))
            Items[size_t(Item)].*field = value;
    }
    // Each item brings its own per-column arrays, so the column is checked against this item's
    // array and not against the column count. An array of 3 elements covers columns 1 and 2.
    template <typename T> T CellOf(int32_t Item, int32_t Col, std::vector<T> NewListItem::*cells) const
    {
        if (!ValidItem(Item) || Col < 1 || size_t(Col) >= (Items[size_t(Item)].*cells).size())
            return T();
        return (Items[size_t(Item)].*cells)[size_t(Col)];
    }
    // The result tells whether the value was stored. SetColData, SetColIcon and SetSelIcon drop
    // it, so a write to a column the item does not carry is lost without notice.
    template <typename T, typename V>
    bool SetCell(int32_t Item, int32_t Col, std::vector<T> NewListItem::*cells, const V& value)
    {
        // The order of the tests matters: the item is checked before its array is touched, and Col
        // < 1 before the cast, which would turn a negative column into a huge number.
        if (!ValidItem(Item) || Col < 1 || size_t(Col) >= (Items[size_t(Item)].*cells).size())
            return false;
        (Items[size_t(Item)].*cells)[size_t(Col)] = value;
        return true;
    }
    // Fills a fresh item's per-column arrays.
    void SizeItemArrays(NewListItem& it, int32_t columns, int32_t iconColumns) const;
    // Rebuilds the selection list from the item flags in display order.
    void RebuildSelection();
    void DeselectLeadingBlock(int32_t M, bool Redraw, bool DoRefresh);
};
