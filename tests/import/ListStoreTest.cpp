// The list control's items, columns, sorting, groups and selection rules,
// tested on the store alone (no window).
#include "import/QzNewListStore.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A store with three columns (caption, size, date) and a log of its events.
struct Store : QzNewListStore {
    QStringList log;
    Store()
    {
        std::vector<bool> icons{false, true, false, false};
        SetColumns({"", "Name", "Größe", "Datum"}, {0, 0, 1, 0}, {0, 100, 60, 80}, icons, {0, 2, 4, 4},
                   {0, 1, 2, 3}, false, false, false);
        ItemsCountChanged = [this] { log << "count"; };
        SelectionChange = [this] { log << "sel"; };
        ItemSelOrDeSel = [this](bool s, int32_t item, const QString&) {
            log << QStringLiteral("%1%2").arg(s ? "+" : "-").arg(item);
        };
        ItemClick = [this](int32_t item, const QString&) { log << QStringLiteral("click%1").arg(item); };
    }
    // Adds items captioned by the letters of `captions`, keys "k" + caption.
    void AddLetters(const QString& captions)
    {
        for (QChar c : captions)
            AddItem(QString(c), QStringLiteral("k") + c, false);
        log.clear();
    }
    QString Shown() const
    {
        QString s;
        for (size_t p = 1; p < OrderList.size(); ++p)
            s += Items[size_t(OrderList[p])].Captions[1];
        return s;
    }
    QString Selection() const
    {
        QString s;
        for (size_t p = 1; p < OrderList.size(); ++p)
            s += Items[size_t(OrderList[p])].Selected ? QStringLiteral("x") : QStringLiteral(".");
        return s;
    }
    void Click(int32_t pos, int16_t shift) { ItemSelect(pos, shift, false, false); }
};

} // namespace

TEST(ListStore, AddMultipleItemsTakesExtraColumnsInBlocks)
{
    Store s;
    QzNewListStore::MultipleItems a;
    a.Caption = {"", "a", "b", "c"};
    a.TagKey = {"", "ka", "kb", "kc"};
    a.ItemType = {0, 2, 3, 0};
    a.OtherColumnsCapt = {"", "a2", "b2", "c2", "a3", "b3", "c3"};
    a.OtherColumnsData = {QVariant(), 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(s.AddMultipleItems(a, false, false, false), 1);
    ASSERT_EQ(s.Items.size(), 4u);
    EXPECT_EQ(s.ColCaption(2, 2), "b2");
    EXPECT_EQ(s.ColCaption(3, 3), "c3");
    EXPECT_EQ(s.ColData(1, 3).toInt(), 4);
    EXPECT_TRUE(s.ItemAlwaysUp(1));
    EXPECT_FALSE(s.ItemAlwaysUp(2));
    EXPECT_EQ(s.ColIcon(1, 1), -1);
    EXPECT_EQ(s.ColIcon(1, 3), 0) << "column 3 has no icon cell";
    EXPECT_EQ(s.log, QStringList{"count"});

    // Four extra captions: items 2 and 3 get an empty third column.
    Store t;
    a.OtherColumnsCapt = {"", "a2", "b2", "c2", "a3"};
    a.OtherColumnsData = {QVariant(), 1, 2, 3, 4};
    t.AddMultipleItems(a, false, false, false);
    EXPECT_EQ(t.ColCaption(1, 3), "a3");
    EXPECT_EQ(t.ColCaption(2, 3), "");
    EXPECT_EQ(t.ColCaption(3, 3), "");
    // Appended after existing items, numbered on.
    a.Caption = {"", "d"};
    EXPECT_EQ(t.AddMultipleItems(a, false, false, false), 4);
    EXPECT_EQ(t.ItemOrderCount(), 4);
}

TEST(ListStore, RemoveItemRenumbersTheOrder)
{
    Store s;
    s.AddLetters("abc");
    s.OrderList = {0, 3, 2, 1};
    EXPECT_TRUE(s.RemoveItem(2, false));
    EXPECT_EQ(s.OrderList, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(s.Shown(), "ca");
    EXPECT_EQ(s.log, QStringList{"count"});
    EXPECT_FALSE(s.RemoveItem(0, false));
    EXPECT_FALSE(s.RemoveItem(3, false));
    EXPECT_EQ(s.ItemOrderCount(), 2);
}

TEST(ListStore, RemovingAnUnselectedItemThatClearsTheSelectionReportsIt)
{
    Store s;
    s.AddLetters("abcd");
    s.SelectItem(1, 1, false, false, false, false);
    s.SelectItem(3, 1, false, false, false, false);
    s.log.clear();
    EXPECT_TRUE(s.RemoveItem(2, false));
    EXPECT_EQ(s.SelectedItems.Count(), 0);
    EXPECT_EQ(s.Selection(), "...");
    EXPECT_TRUE(s.log.contains("sel")) << s.log.join(' ').toStdString();
    EXPECT_FALSE(s.log.contains("count"));
    // Without a selection a removal only changes the count.
    s.log.clear();
    s.RemoveItem(1, false);
    EXPECT_EQ(s.log, QStringList{"count"});
}

TEST(ListStore, KeyLookUps)
{
    Store s;
    s.AddItem("Urlaub", "  /fotos/IMG_1.JPG ", false);
    s.AddItem(">Sommer", "/fotos/img_2.jpg", false);
    s.OrderList = {0, 2, 1};
    struct Case {
        const char* key;
        int32_t fromTag, orderFromTag;
    };
    for (const Case& c :
         {Case{"/FOTOS/img_1.jpg", 1, 2}, Case{" /fotos/IMG_2.JPG  ", 2, 1}, Case{"/fotos/x.jpg", 0, 0}}) {
        EXPECT_EQ(s.ItemFromTagKey(c.key, 1), c.fromTag) << c.key;
        EXPECT_EQ(s.ItemOrderFromTagKey(c.key), c.orderFromTag) << c.key;
    }
    EXPECT_EQ(s.ItemFromTagKey("/fotos/img_1.jpg", 2), 0) << "the search starts at StartAt";
    EXPECT_EQ(s.ItemFromTagKey("/fotos/img_1.jpg", 3), 0);
    EXPECT_EQ(s.ItemFromTagKeyOrCaption("Urlaub"), 1);
    EXPECT_EQ(s.ItemFromTagKeyOrCaption("Sommer"), -1);
    EXPECT_EQ(s.ItemFromTagKeyOrCaption("Sommer", true), 2);
    Store empty;
    EXPECT_EQ(empty.ItemFromTagKeyOrCaption("x"), -1);
    EXPECT_EQ(empty.ItemFromTagKey("x"), 0);
    EXPECT_EQ(empty.ItemOrderCount(), 0);
    EXPECT_EQ(empty.GetFirstMulti(), 0);
    empty.ListStyle = 2;
    EXPECT_EQ(empty.GetFirstMulti(), 1);
}

TEST(ListStore, ColumnWidthScaling)
{
    Store s;
    s.AllowAdjustColumns = true;
    s.AdjustColumns = 0;
    s.SetAdjSize();
    EXPECT_EQ(s.AdjColCount, 3);
    s.Columns[1].Width = s.Columns[2].Width = s.Columns[3].Width = 100;
    s.HeaderWidth = 500;
    s.FitColumnWidths(0);
    // 500 / 300 scales each to 167 (166.67); the stored sum follows.
    EXPECT_EQ(s.AdjWidthSum, 501);
    EXPECT_EQ(s.ColumnWidth(1, 500, true) + s.ColumnWidth(2, 500, true) + s.ColumnWidth(3, 500, true), 500)
        << "the last scaled column takes the rest";
    // The widths computed from stored widths 100, 100, 100 (sum 300).
    s.Columns[1].Width = s.Columns[2].Width = s.Columns[3].Width = 100;
    s.AdjWidthSum = 300;
    s.Columns[3].Left = 332;
    EXPECT_EQ(s.ColumnWidth(1, 500, true), 166);
    EXPECT_EQ(s.ColumnWidth(2, 500, true), 166);
    EXPECT_EQ(s.ColumnWidth(3, 500, true), 168);
    EXPECT_EQ(s.ColumnWidth(3, 500, false), 166);
    EXPECT_EQ(s.ColumnWidth(1, 10, false), 10) << "a width below 30 counts as 30";
    // Only two of three fitted: the third keeps its stored width.
    s.AdjustColumns = 2;
    s.SetAdjSize();
    EXPECT_EQ(s.AdjColCount, 2);
    s.Columns[3].Width = 77;
    EXPECT_EQ(s.ColumnWidth(3, 500, true), 77);
    s.AllowAdjustColumns = false;
    s.SetAdjSize();
    EXPECT_EQ(s.AdjColCount, 0);
    // Fitted columns of zero width do not divide by zero.
    s.AllowAdjustColumns = true;
    s.AdjustColumns = 0;
    s.SetAdjSize();
    for (int c = 1; c <= 3; ++c)
        s.Columns[size_t(c)].Width = 0;
    s.FitColumnWidths(300);
    EXPECT_EQ(s.ColumnWidth(1, 300, true) + s.ColumnWidth(2, 300, true) + s.ColumnWidth(3, 300, true), 300);
}

TEST(ListStore, SortClassesUpAndDown)
{
    Store s;
    // F fixed, U1/U2 up, N1..N3 normal; captions chosen so the sorted
    // order differs from the adding order.
    s.AddItem("N3", "", false);
    s.AddItem("U2", "", false, true, -1, -1, -1, -1, {}, 1);
    s.AddItem("F", "", false, true, -1, -1, -1, -1, {}, 0, 0, 0, true);
    s.AddItem("N1", "", false);
    s.AddItem("U1", "", false, true, -1, -1, -1, -1, {}, 2);
    s.AddItem("N2", "", false);
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "FU1U2N1N2N3");
    s.SortAbst = true;
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "FN3N2N1U2U1");
    // In the list style the fixed item is not shown.
    s.ListStyle = 2;
    s.SortAbst = false;
    s.Sort(false, false, true);
    EXPECT_EQ(s.Shown(), "U1U2N1N2N3");
}

TEST(ListStore, AnItemBothAlwaysUpAndUnsortableStaysFixed)
{
    Store s;
    s.AddLetters("cab");
    s.AddItem("z", "", false, true, -1, -1, -1, -1, {}, 1, 0, 0, true);
    s.AddItem("y", "", false, true, -1, -1, -1, -1, {}, 2);
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "zyabc");
    s.SortAbst = true;
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "zcbay");
    EXPECT_EQ(s.ItemOrderCount(), 5);
}

TEST(ListStore, SortModesAndSecondKey)
{
    struct Case {
        int16_t mode;
        QString expected;
    };
    for (const Case& c : {Case{2, "aBbc"}, Case{0, " Babc"}}) {
        Store s;
        s.AddLetters(c.mode == 2 ? "cbBa" : "cb aB");
        s.Columns[1].SortMode = c.mode;
        s.SortColMode = c.mode;
        s.Sort(false, false, false);
        QString shown = s.Shown();
        if (c.mode == 2) // b and B compare equal; either order is right
            shown.replace("bB", "Bb");
        EXPECT_EQ(shown, c.expected) << c.mode;
    }
    // Equal dates in column 3: ordered by the caption of column 1.
    Store s;
    QzNewListStore::MultipleItems a;
    a.Caption = {"", "b", "a", "c"};
    a.OtherColumnsCapt = {"", "", "", "", "x", "x", "w"};
    a.OtherColumnsData = {QVariant(), QVariant(), QVariant(), QVariant(), 5, 5, 9};
    s.AddMultipleItems(a, false, false, false);
    s.SetSortColumn(3);
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "abc");
    s.SortAbst = true;
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "cba");
    // A caption not loaded yet is asked for once, before its key is read.
    int asked = 0;
    s.SetColCaption(2, 3, "|");
    s.SetColData(2, 3, QVariant());
    s.GetOtherColCapt = [&](int32_t item, const QString& col, int32_t) {
        ++asked;
        s.SetColCaption(item, col.toInt(), "1");
    };
    s.SortAbst = false;
    s.Sort(false, false, false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.Shown(), "abc");
}

TEST(ListStore, SortKeepsTheSelectionUnderItsNewPosition)
{
    Store s;
    s.AddLetters("dcba");
    s.SelectItem(1, 1, false, false, false, false); // d
    int32_t p = 2;
    s.ItemSelect(p, 2, false, false); // c, with Ctrl
    s.Sort(false, false, false);
    EXPECT_EQ(s.Shown(), "abcd");
    EXPECT_EQ(s.Selection(), "..xx");
    ASSERT_EQ(s.SelectedItems.Count(), 2);
    EXPECT_EQ(s.SelectedItems.Item(1), 3);
    EXPECT_EQ(s.SelectedItems.KeyAt(1), "i2");
    EXPECT_EQ(s.SelectedItemOrd, 3);
    EXPECT_EQ(s.SelectedItem, 2);
}

TEST(ListStore, GroupsOnAndOff)
{
    Store s;
    for (int i = 1; i <= 20; ++i) {
        s.AddItem(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')), "", false, true, -1, -1, -1, -1, {},
                  0, 0, 5);
        s.SetItemGroup(i, 3 - i % 3);
    }
    s.GroupModeOn({"", "Heute", "Gestern", "Vorgestern"});
    EXPECT_EQ(s.ItemCount(), 20);
    EXPECT_EQ(s.Items.size(), 24u);
    EXPECT_EQ(s.ItemOrderCount(), 23);
    // Each group's header first, groups ascending, items by caption.
    EXPECT_EQ(s.Items[size_t(s.OrderList[1])].Captions[1], "Heute");
    EXPECT_EQ(s.Items[size_t(s.OrderList[2])].Captions[1], "f02");
    EXPECT_EQ(s.Items[size_t(s.OrderList[9])].Captions[1], "Gestern");
    EXPECT_EQ(s.ItemIndentation(1), 15);
    EXPECT_TRUE(s.ItemIsGroupHeader(21));
    // Descending: groups reversed, still each header first.
    s.SortAbst = true;
    s.Sort(false, false, false);
    EXPECT_EQ(s.Items[size_t(s.OrderList[1])].Captions[1], "Vorgestern");
    // On again while grouped: the indentation is its own plus 10, not more.
    s.GroupModeOn({"", "A", "B", "C"});
    EXPECT_EQ(s.ItemIndentation(1), 15);
    EXPECT_EQ(s.Items.size(), 24u);
    s.GroupModeOff(false);
    EXPECT_EQ(s.Items.size(), 21u);
    EXPECT_EQ(s.ItemOrderCount(), 20) << "the order never names removed headers";
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(s.ItemGroup(i), 0);
        EXPECT_EQ(s.ItemIndentation(i), 5);
    }
    EXPECT_FALSE(s.GroupMode);
    // Headers between items (items added after grouping) are removed too.
    s.GroupModeOn({"", "A"});
    s.AddItem("late", "", false);
    s.GroupModeOff(true);
    EXPECT_EQ(s.ItemCount(), 21);
    EXPECT_EQ(s.Items.size(), 22u);
    // Clearing a grouped list never gives a negative count.
    s.GroupModeOn({"", "A", "B"});
    s.ListClear(false);
    EXPECT_EQ(s.ItemCount(), 0);
}

TEST(ListStore, SelectionTables)
{
    // Clicks on positions of a list of eight; each row is a click with its
    // modifiers and the selection and focus afterwards.
    struct Step {
        int32_t pos;
        int16_t shift;
        const char* selection;
        int32_t focus;
    };
    struct Case {
        const char* name;
        bool single;
        int32_t firstMulti;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"plain clicks", false, 0, {{3, 0, "..x.....", 3}, {5, 0, "....x...", 5}}},
        {"ctrl toggles", false, 0, {{2, 0, ".x......", 2}, {5, 2, ".x..x...", 5}, {2, 2, "....x...", 2}}},
        // Anchor A = 3: B = 5, C = 7, D = 4, E = 1.
        {"shift ranges move the boundary",
         false,
         0,
         {{3, 0, "..x.....", 3},
          {5, 1, "..xxx...", 5},
          {7, 1, "..xxxxx.", 7},
          {4, 1, "..xx....", 4},
          {1, 1, "xxx.....", 1}}},
        {"ctrl and shift extend from the anchor",
         false,
         0,
         {{2, 0, ".x......", 2}, {6, 2, ".x...x..", 6}, {8, 3, ".x...xxx", 8}}},
        {"single select ignores modifiers",
         true,
         0,
         {{2, 0, ".x......", 2}, {5, 2, "....x...", 5}, {7, 1, "......x.", 7}}},
        {"leading block alone",
         false,
         3,
         {{2, 2, ".x......", 2}, {5, 2, "....x...", 5}, {6, 2, "....xx..", 6}}},
    };
    for (const Case& c : cases) {
        Store s;
        s.AddLetters("abcdefgh");
        s.SingleSelect = c.single;
        s.FirstMulti = c.firstMulti;
        for (const Step& step : c.steps) {
            s.Click(step.pos, step.shift);
            EXPECT_EQ(s.Selection(), step.selection) << c.name << ", click " << step.pos << "+" << step.shift;
            EXPECT_EQ(s.SelectedItemOrd, step.focus) << c.name;
        }
    }
}

TEST(ListStore, SelectionEventsAndKeys)
{
    Store s;
    s.AddLetters("abcde");
    // A Ctrl+key moves the focus only, and still reports a change.
    s.Click(2, 0);
    s.log.clear();
    int32_t p = 4;
    s.ItemSelect(p, 2, true, false);
    EXPECT_EQ(s.Selection(), ".x...");
    EXPECT_EQ(s.SelectedItem, 4);
    EXPECT_EQ(s.log, (QStringList{"click4", "sel"}));
    // A plain click on the only selected focused item reports no change.
    s.Click(2, 0);
    s.log.clear();
    s.Click(2, 0);
    EXPECT_EQ(s.log, (QStringList{"+2", "click2"}));
    // Selecting twice keeps one entry; deselecting an unselected item still reports it.
    s.SelectItem(3, 1, false, false, false, false);
    s.SelectItem(3, 1, false, false, false, false);
    EXPECT_EQ(s.SelectedItems.Count(), 2);
    s.log.clear();
    s.SelectItem(5, 0, false, false, false, false);
    EXPECT_EQ(s.log, QStringList{"-5"});
    // Beyond the last position: the focus empties, everything is deselected.
    p = 9;
    s.ItemSelect(p, 0, false, false);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(s.SelectedItem, 0);
    EXPECT_EQ(s.Selection(), ".....");
    // GetSelectedItems in selection order, with the focus index.
    s.Click(5, 0);
    s.Click(2, 2);
    std::vector<int32_t> items;
    int32_t si = -1;
    s.GetSelectedItems(items, si);
    EXPECT_EQ(items, (std::vector<int32_t>{0, 5, 2}));
    EXPECT_EQ(si, 2);
}

TEST(ListStore, GroupHeaderClickSelectsItsGroup)
{
    Store s;
    s.AddLetters("abcdef");
    for (int i = 1; i <= 6; ++i)
        s.SetItemGroup(i, i <= 3 ? 1 : 2);
    s.GroupModeOn({"", "Eins", "Zwei"});
    ASSERT_EQ(s.Shown(), "EinsabcZweidef");
    s.Click(2, 0);
    s.log.clear();
    s.Click(5, 0); // the header of group 2
    EXPECT_EQ(s.Selection(), ".....xxx") << "the group's items, never the header";
    EXPECT_TRUE(s.log.contains("sel"));
    // With Ctrl the other group joins the selection.
    s.Click(1, 2);
    EXPECT_EQ(s.Selection(), ".xxx.xxx");
    // SelectItem never selects a header.
    s.SelectItem(1, 1, false, false, false, false);
    EXPECT_FALSE(s.Items[size_t(s.OrderList[1])].Selected);
    // SelectAll, SelectInvert, UnSelectAll.
    s.UnSelectAll();
    EXPECT_EQ(s.SelectedItems.Count(), 0);
    s.SelectInvert();
    EXPECT_EQ(s.Selection(), ".xxx.xxx");
}

TEST(ListStore, ItemPropertiesGuardThemselves)
{
    Store s;
    s.AddLetters("abcd");
    EXPECT_EQ(s.ColCaption(5, 2), "");
    s.SetColCaption(5, 2, "x");
    EXPECT_EQ(s.ColIcon(9, 1), 0);
    EXPECT_EQ(s.ColIcon(1, 1), -1);
    s.SetItemIndentation(1, 40000);
    EXPECT_EQ(s.ItemIndentation(1), 0);
    s.log.clear();
    s.SetItemTagKey(2, "neu");
    EXPECT_TRUE(s.log.isEmpty());
    s.SetItemSelected(2, true);
    s.log.clear();
    s.SetItemTagKey(2, "neu2");
    EXPECT_EQ(s.log, QStringList{"sel"});
    // After a sort ItemSelected selects the item itself wherever it is shown.
    s.OrderList = {0, 4, 3, 2, 1};
    s.Sort(false, false, false);
    s.SetItemSelected(4, true);
    EXPECT_TRUE(s.ItemSelected(4));
    QzNewListStore::ItemInformation info;
    EXPECT_EQ(s.GetItemInformation(7, info), -1);
    // A number as the tag reads as its text; GetItemTag hands out the number.
    s.Items[1].Tag = 3;
    EXPECT_EQ(s.ItemTag(1), "3");
    QVariant tag;
    s.GetItemTag(1, tag);
    EXPECT_EQ(tag.typeId(), QMetaType::Int);
}

TEST(ListStore, ColumnListsAndLoadedColumns)
{
    Store s;
    s.AddLetters("ab");
    s.SetColOrd({0, 3, 1}, false);
    std::vector<QString> captions;
    std::vector<bool> shown;
    s.GetColumnList(captions, shown);
    EXPECT_EQ(captions, (std::vector<QString>{"", "Name", "Größe", "Datum"}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // More loaded columns: new cells take the fill text; fewer change nothing.
    s.IncreaseLoadedColumnCount(2, "x");
    EXPECT_EQ(s.LoadedColumns, 3);
    s.SetColumnCount(5, true, "|");
    EXPECT_EQ(s.GetColumnCount(), 5);
    EXPECT_EQ(s.LoadedColumns, 5);
    EXPECT_EQ(s.ColCaption(2, 5), "|");
    EXPECT_EQ(s.ColCaption(2, 3), "");
    EXPECT_EQ(s.ColOrd, (std::vector<int16_t>{0, 3, 1})) << "new columns stay hidden";
    // Selected strings: keys, captions and types in selection order.
    std::vector<QString> keys, caps;
    std::vector<int32_t> styles;
    int32_t si = -1;
    bool unsortable = true;
    s.GetSelectedItemStrings(keys, si, caps, styles, false, unsortable);
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(si, 0);
    EXPECT_FALSE(unsortable);
    s.Click(2, 0);
    s.Click(1, 2);
    s.SetItemUnSortable(1, true);
    s.GetSelectedItemStrings(keys, si, caps, styles, false, unsortable);
    EXPECT_EQ(keys, (std::vector<QString>{"", "kb", "ka"}));
    EXPECT_EQ(caps, (std::vector<QString>{"", "b", "a"}));
    EXPECT_EQ(si, 2);
    EXPECT_TRUE(unsortable);
}
