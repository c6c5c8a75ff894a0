// The list control in a window: geometry, painting, keys, the mouse through
// the item area's and the header's own events, drag and drop.
#include "import/MoveBorderMod.h"
#include "import/QzNewList.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "support/FileDrag.h"
#include "support/Snapshot.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Host : public forms::Form {
public:
    Host() : list(this) { Move(0, 0, 460, 340); }
    QzNewList list;
};

gdi::COLORREF Sys(int index)
{
    return gdi::GetSysColor(index);
}

class ListView : public testing::Test {
protected:
    Host host;
    QzNewList& L = host.list;
    QStringList log;

    // Three columns (Name, Größe, Datum) and `n` items "Datei NNN.jpg".
    void Fill(int n, int width = 400, int height = 300, bool fit = false)
    {
        L.AllowAdjustColumns = fit;
        L.AdjustColumns = fit ? 0 : 0;
        std::vector<bool> icons{false, true, false, false};
        L.SetColumns({"", "Name", "Größe", "Datum"}, {0, 0, 1, 0}, {0, 160, 70, 110}, icons, {0, 2, 4, 4},
                     {0, 1, 2, 3}, false, false, false);
        QzNewListStore::MultipleItems a;
        a.Caption.assign(size_t(n) + 1, QString());
        a.TagKey.assign(size_t(n) + 1, QString());
        a.OtherColumnsCapt.assign(size_t(2 * n) + 1, QString());
        a.OtherColumnsData.assign(size_t(2 * n) + 1, QVariant());
        for (int i = 1; i <= n; ++i) {
            a.Caption[size_t(i)] = QStringLiteral("Datei %1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            a.TagKey[size_t(i)] = QStringLiteral("/fotos/") + a.Caption[size_t(i)];
            a.OtherColumnsCapt[size_t(i)] = QStringLiteral("%1 KB").arg(i * 10);
            a.OtherColumnsData[size_t(i)] = i * 10;
            a.OtherColumnsCapt[size_t(n + i)] = QStringLiteral("01.05.2024");
        }
        L.AddMultipleItems(a, false, false, false);
        L.Move(0, 0, width, height);
        L.Show();
        L.SelectionChange = [this] { log << "sel"; };
        L.ItemClick = [this](int32_t item, const QString&) { log << QStringLiteral("click%1").arg(item); };
        L.ItemDblClick = [this](int32_t item, const QString&) { log << QStringLiteral("dbl%1").arg(item); };
        L.KeyDown = [this](int& key, int& shift) { log << QStringLiteral("key%1/%2").arg(key).arg(shift); };
    }

    void Mouse(forms::Control& c, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* w = c.Widget();
        QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, buttons, mods);
        QApplication::sendEvent(w, &e);
    }
    void Press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, forms::Control* c = nullptr)
    {
        Mouse(c ? *c : L.picList, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void Drag(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, forms::Control* c = nullptr)
    {
        Mouse(c ? *c : L.picList, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, forms::Control* c = nullptr)
    {
        Mouse(c ? *c : L.picList, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(L.picList.Widget(), &e);
    }
    // Centre of a row's caption in item-area pixels.
    int RowY(int pos) const { return (pos - 1) * L.RowHeight + 9 - L.ListTopMinus(); }
    QString Selection() const
    {
        QString s;
        for (int32_t p = 1; p <= L.ItemOrderCount(); ++p)
            s += L.Items[size_t(L.OrderList[size_t(p)])].Selected ? QStringLiteral("x") : QStringLiteral(".");
        return s;
    }
    gdi::COLORREF ListPixel(int x, int y) { return gdi::GetPixel(L.picList.hDC(), x, y); }
};

} // namespace

TEST_F(ListView, Geometry)
{
    // A new control: one column of 100 pixels with icons, a header of 21.
    EXPECT_EQ(L.GetColumnCount(), 1);
    EXPECT_EQ(L.ColWidth(1), 100);
    EXPECT_EQ(L.Picture2.Height(), 21);

    // All columns fitted, 30 items, 180 pixels below the header.
    Fill(30, 300, 201, true);
    EXPECT_EQ(L.ContentHeight, 542);
    EXPECT_EQ(L.VScroll.Max(), 21);
    EXPECT_EQ(L.VScroll.LargeChange(), 9);
    EXPECT_TRUE(L.VScrollShown);
    EXPECT_FALSE(L.HScrollShown) << "fitted columns never need a horizontal bar";
    EXPECT_EQ(L.picList.Top(), 21);
    EXPECT_EQ(L.picList.Height(), 180);
    // The column scroller: a 17-pixel square above the shorter vertical bar.
    EXPECT_TRUE(L.ColScroll.Visible());
    EXPECT_EQ(L.ColScroll.Left(), 300 - 17);
    EXPECT_EQ(L.ColScroll.Height(), 17);
    EXPECT_EQ(L.VScroll.Face().Top(), 17);
    EXPECT_EQ(L.VScroll.Face().Height(), 201 - 17);
    // The fitted columns fill the header exactly.
    EXPECT_EQ(L.ColumnWidth(1) + L.ColumnWidth(2) + L.ColumnWidth(3), L.HeaderWidth);

    // A scroll maximum beyond 32767 is capped.
    L.ListClear(false);
    L.AllowAdjustColumns = false;
    L.SetAdjSize();
    for (int i = 0; i < 40000; ++i)
        L.AddItem(QStringLiteral("x"), QString(), false);
    L.LayoutList(false);
    EXPECT_EQ(L.VScroll.Max(), 32767);
    EXPECT_TRUE(L.HScrollShown);
    EXPECT_EQ(L.HScroll1.Max(), 1 + L.ColWidth(1) + L.ColWidth(2) + L.ColWidth(3) - (300 - 17));

    // The list style: no header; below one cell high, one item per column.
    L.ListStyle = 2;
    L.InitStyle(false);
    L.Move(0, 0, 300, 30);
    EXPECT_FALSE(L.Picture2.Visible());
    EXPECT_EQ(L.picList.Top(), 0);
    EXPECT_EQ(L.ItemsPerColumn, 1);
    EXPECT_EQ(L.HScroll1.Max(), 32767);
    int32_t part = 3;
    const gdi::RECT r = L.GetItemRect(3, false, part, 1);
    EXPECT_EQ(r.left, 400 + 20);
    EXPECT_EQ(r.top, 0);
}

TEST_F(ListView, TheWheelScrollsThreeRowsANotch)
{
    Fill(30, 300, 201, true);
    ASSERT_EQ(L.VScroll.Max(), 21);
    testsupport::TurnWheel(L.picList.Widget(), QPoint(50, 50), 1);
    EXPECT_EQ(L.VScroll.Value(), 3);
    EXPECT_EQ(L.ListTopMinus(), 3 * L.VScrollUnit) << "the rows move with the bar";
    testsupport::TurnWheel(L.picList.Widget(), QPoint(50, 50), 2);
    EXPECT_EQ(L.VScroll.Value(), 9);
    testsupport::TurnWheel(L.picList.Widget(), QPoint(50, 50), 10);
    EXPECT_EQ(L.VScroll.Value(), 21) << "the last rows, no further";
    testsupport::TurnWheel(L.picList.Widget(), QPoint(50, 50), -1);
    EXPECT_EQ(L.VScroll.Value(), 18);
}

TEST_F(ListView, ItemRectangles)
{
    Fill(5);
    L.SetColCaption(2, 2, QStringLiteral("ein sehr langer Text, der nicht passt"));
    bool cut = false;
    int32_t part = 3;
    gdi::RECT r = L.GetItemRect(2, false, part, 2, &cut);
    EXPECT_TRUE(cut) << "right-aligned caption wider than its cell";
    EXPECT_EQ(r.left, 160 + 2);
    part = 3;
    L.GetItemRect(2, false, part, 2, &cut, true);
    EXPECT_TRUE(cut);
    part = 3;
    r = L.GetItemRect(1, false, part, 1, &cut, true);
    EXPECT_FALSE(cut) << "a left-aligned caption with NoClip is never cut";
    EXPECT_EQ(r.left, 2 + 16 + 2);
    part = 4;
    L.FullRowSelect = true;
    r = L.GetItemRect(3, false, part, 1);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 36);
    EXPECT_GE(r.right, L.ViewWidth);
}

TEST_F(ListView, HandleKeyTable)
{
    Fill(40);
    const int page = L.ViewHeight / L.RowHeight - 1;
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int32_t from, focus;
        const char* events;
    };
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 3, 4, "click4 sel"},
        {Qt::Key_Up, Qt::NoModifier, 1, 1, "click1"},
        {Qt::Key_Down, Qt::NoModifier, 40, 40, "click40"},
        {Qt::Key_End, Qt::NoModifier, 3, 40, "click40 sel"},
        {Qt::Key_Home, Qt::NoModifier, 30, 1, "click1 sel"},
        {Qt::Key_PageDown, Qt::NoModifier, 1, 1 + page, ""},
        {Qt::Key_PageDown, Qt::NoModifier, 39, 40, ""},
        {Qt::Key_PageUp, Qt::NoModifier, 3, 1, ""},
        {Qt::Key_Left, Qt::NoModifier, 5, 5, ""},
        {Qt::Key_Right, Qt::NoModifier, 5, 5, ""},
        {Qt::Key_Down, Qt::ControlModifier, 5, 6, "click6 sel"},
        {Qt::Key_Down, Qt::ShiftModifier, 5, 6, "click6 sel"},
        {Qt::Key_Return, Qt::NoModifier, 5, 5, "dbl5 key0/0"},
        {Qt::Key_Return, Qt::ShiftModifier, 5, 5, "dbl5 key0/1"},
        {Qt::Key_Return, Qt::AltModifier, 5, 5, "key13/4"},
        {Qt::Key_Escape, Qt::NoModifier, 5, 5, "key27/0"},
        {Qt::Key_F5, Qt::NoModifier, 5, 5, "key116/0"},
        {Qt::Key_Space, Qt::NoModifier, 5, 5, "key32/0"},
        {Qt::Key_Space, Qt::ControlModifier, 5, 5, "click5 sel"},
    };
    for (const Case& c : cases) {
        int32_t p = c.from;
        L.ItemSelect(p, 0, false, false);
        log.clear();
        Key(c.qtKey, c.mods);
        EXPECT_EQ(L.SelectedItemOrd, c.focus) << c.qtKey << " from " << c.from;
        QString events = log.join(' ');
        if (QString(c.events).isEmpty())
            events.clear();
        if (!QString(c.events).isEmpty())
            EXPECT_EQ(events, QString(c.events)) << c.qtKey << " from " << c.from;
        else
            EXPECT_FALSE(log.join(' ').contains("key")) << "navigation keys do not reach the host";
    }
    // Ctrl+Down moved the focus only; Shift+Down selects the range.
    int32_t p = 5;
    L.ItemSelect(p, 0, false, false);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Selection().mid(3, 4), ".x..");
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selection().mid(3, 4), ".x.x") << "the Ctrl key moved the anchor with the focus";
    // Ctrl+Space toggles the focused item.
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selection().mid(3, 4), ".x..");
    // Enter with nothing selected: only the key, as 0.
    L.UnSelectAll();
    log.clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(log, QStringList{"key0/0"});
    // An empty list hands every key on.
    L.ListClear(true);
    log.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(log, QStringList{"key40/0"});
}

TEST_F(ListView, PaintsAnItem)
{
    Fill(6);
    L.WndActive = true;
    int32_t p = 2;
    L.ItemSelect(p, 0, false, false);
    L.DrawList(0, 0, -1, -1, true, false, false);
    int32_t part = 3;
    const gdi::RECT t = L.GetItemRect(2, true, part, 1);
    // The selected caption on the highlight, the rest on the window colour.
    EXPECT_EQ(ListPixel(t.left, t.top + 1), Sys(gdi::COLOR_HIGHLIGHT));
    EXPECT_EQ(ListPixel(t.right, t.top + 1), Sys(gdi::COLOR_HIGHLIGHT));
    EXPECT_EQ(ListPixel(t.right + 3, t.top + 2), Sys(gdi::COLOR_WINDOW));
    EXPECT_EQ(ListPixel(t.left - 1, t.top + 2 + L.RowHeight), Sys(gdi::COLOR_WINDOW)) << "item 3 unselected";
    // Text pixels in the highlight-text colour somewhere in the caption.
    bool text = false;
    for (int x = t.left; x < t.right && !text; ++x)
        for (int y = t.top; y < t.bottom && !text; ++y)
            text = ListPixel(x, y) == Sys(gdi::COLOR_HIGHLIGHTTEXT);
    EXPECT_TRUE(text);
    // The focus frame: every second pixel of the selection's top edge inverted.
    const gdi::COLORREF hi = Sys(gdi::COLOR_HIGHLIGHT);
    const gdi::COLORREF inverted = hi ^ 0xFFFFFF;
    const gdi::COLORREF a = ListPixel(t.left + 4, t.top), b = ListPixel(t.left + 5, t.top);
    EXPECT_TRUE((a == inverted && b == hi) || (a == hi && b == inverted)) << std::hex << a << " " << b;
    // Without the focus the selection turns to the button face and the frame goes.
    L.UserControl_ExitFocus();
    EXPECT_EQ(ListPixel(t.left - 1, t.top + 2), Sys(gdi::COLOR_BTNFACE));
    EXPECT_EQ(ListPixel(t.left + 4, t.top), Sys(gdi::COLOR_BTNFACE));
    EXPECT_EQ(ListPixel(t.left + 5, t.top), Sys(gdi::COLOR_BTNFACE));
    // The drop target: pure blue even when not selected.
    L.DropTargetItem = 4;
    L.RedrawItem(4, false, true);
    const gdi::RECT d = L.GetItemRect(4, true, part = 3, 1);
    EXPECT_EQ(ListPixel(d.left - 1, d.top + 2), gdi::RGB(0, 0, 255));
    // A black own background is painted black.
    L.Items[5].bgColor = 0;
    L.RedrawItem(5, false, true);
    EXPECT_EQ(ListPixel(200, L.GetItemRect(5, true, 1, 1).top + 2), gdi::RGB(0, 0, 0));
}

TEST_F(ListView, PaintsTheHeader)
{
    Fill(3);
    L.DrawP2(0, -1);
    const int H = L.Picture2.ScaleHeight();
    ASSERT_EQ(H, 21);
    // Flat look B: the bottom line in shadow, the separator 10 pixels high at the column edge.
    EXPECT_EQ(L.Picture2.Point(50, H - 1), Sys(gdi::COLOR_BTNSHADOW));
    EXPECT_EQ(L.Picture2.Point(160, H - 10), Sys(gdi::COLOR_BTNSHADOW));
    EXPECT_EQ(L.Picture2.Point(160, H - 11), Sys(gdi::COLOR_WINDOW));
    // The sort mark of column 1 points up: its widest line at the bottom (top + 4).
    const int markTop = 8;
    const int32_t T = [&] {
        gdi::SIZE s;
        gdi::GetTextExtentPoint32(L.MemDC, QStringLiteral("Name"), &s);
        return s.cx;
    }();
    const int M = 4 + T;
    EXPECT_EQ(L.Picture2.Point(M + 4, markTop + 4), Sys(gdi::COLOR_BTNSHADOW));
    EXPECT_EQ(L.Picture2.Point(M + 12, markTop + 4), Sys(gdi::COLOR_BTNSHADOW));
    EXPECT_EQ(L.Picture2.Point(M + 8, markTop), Sys(gdi::COLOR_BTNSHADOW));
    EXPECT_NE(L.Picture2.Point(M + 4, markTop), Sys(gdi::COLOR_BTNSHADOW));
    L.SortAbst = true;
    L.DrawP2(0, -1);
    EXPECT_EQ(L.Picture2.Point(M + 4, markTop), Sys(gdi::COLOR_BTNSHADOW)) << "descending points down";
    // A pressed column: look F filled with the button face.
    int32_t rel = -1;
    EXPECT_EQ(L.DrawP2(0, 200, &rel), 2);
    EXPECT_EQ(rel, 40);
    EXPECT_EQ(L.Picture2.Point(170, 17), Sys(gdi::COLOR_BTNFACE));
    EXPECT_EQ(L.DrawP2(0, 390, &rel), 0) << "right of the last column";
}

TEST_F(ListView, SixCellFrames)
{
    forms::PictureBox& box = L.ColMovPic;
    box.Move(0, 0, 60, 30);
    const gdi::COLORREF window = Sys(gdi::COLOR_WINDOW), face = Sys(gdi::COLOR_BTNFACE),
                        shadow = Sys(gdi::COLOR_BTNSHADOW), hi = Sys(gdi::COLOR_BTNHIGHLIGHT),
                        dark = Sys(gdi::COLOR_3DDKSHADOW), light = Sys(gdi::COLOR_3DLIGHT);
    struct Probe {
        int x, y;
        gdi::COLORREF color;
    };
    struct Case {
        const char* look;
        bool pressed, chFlat, flatCols;
        std::vector<Probe> probes;
    };
    // Cell at (10, 2), 40 x 20.
    const Case cases[] = {
        {"A raised",
         false,
         false,
         false,
         {{20, 2, hi}, {20, 3, light}, {20, 20, shadow}, {49, 10, dark}, {20, 21, dark}, {10, 10, hi}}},
        {"B soft shade",
         false,
         true,
         false,
         {{20, 21, shadow},
          {20, 20, gdi::COLORREF(QzNewList::MixColors(shadow, window, 0.5f))},
          {20, 17, gdi::COLORREF(QzNewList::MixColors(shadow, window, 0.1f))},
          {50, 12, shadow},
          {50, 11, window}}},
        {"C bottom line",
         false,
         true,
         true,
         {{20, 21, shadow}, {20, 20, window}, {50, 7, shadow}, {50, 6, window}}},
        {"D single raised",
         false,
         false,
         true,
         {{49, 10, shadow}, {10, 10, hi}, {20, 2, hi}, {20, 21, shadow}}},
        {"E pressed outline",
         true,
         false,
         true,
         {{10, 10, shadow}, {49, 10, shadow}, {20, 2, shadow}, {20, 21, shadow}, {20, 10, window}}},
        {"F pressed flat",
         true,
         true,
         false,
         {{20, 10, face}, {10, 10, shadow}, {50, 10, shadow}, {20, 2, shadow}}},
    };
    for (const Case& c : cases) {
        L.CHFlat = c.chFlat;
        L.FlatCols = c.flatCols;
        box.SetBackColor(window);
        box.Cls();
        L.DrawCell3D(box, 10, 2, 40, 20, c.pressed, false);
        for (const Probe& p : c.probes)
            EXPECT_EQ(box.Point(p.x, p.y), p.color) << c.look << " at " << p.x << "," << p.y;
    }
    // A shaded cell is pre-filled with the mix of window and face, a pressed one never.
    L.CHFlat = true;
    L.FlatCols = false;
    box.Cls();
    L.DrawCell3D(box, 10, 2, 40, 20, false, true);
    EXPECT_EQ(box.Point(20, 8), QzNewList::MixColors(window, face, 0.5f));
    // The colour blend.
    EXPECT_EQ(QzNewList::MixColors(0xFFFFFF, 0, 0.5f), gdi::RGB(128, 128, 128));
    EXPECT_EQ(QzNewList::MixColors(0xFFFFFF, 0, 0.3f), gdi::RGB(77, 77, 77));
    EXPECT_EQ(QzNewList::MixColors(0x123456, 0x654321, 1.0f), 0x123456);
}

TEST_F(ListView, ClickAndDragThreshold)
{
    Fill(10);
    int starts = 0;
    std::vector<int32_t> dragged;
    L.StartDrag = [&](QzNewListData&, int32_t) {
        ++starts;
        return 1;
    };
    L.ItemsOLEStartDrag = [&](std::vector<int32_t>& items, QzNewListData&, int32_t&, bool&) {
        dragged = items;
    };
    // Select 2, 5 and 7 with Ctrl (in the order 7, 2, 5).
    Press(30, RowY(7));
    Release(30, RowY(7));
    Press(30, RowY(2), Qt::ControlModifier);
    Release(30, RowY(2), Qt::ControlModifier);
    Press(30, RowY(5), Qt::ControlModifier);
    Release(30, RowY(5), Qt::ControlModifier);
    EXPECT_EQ(Selection(), ".x..x.x...");
    // A press on a selected item keeps the selection; a move of 4 pixels starts nothing.
    Press(30, RowY(5));
    Drag(32, RowY(5) + 2);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Selection(), ".x..x.x...");
    // A fifth pixel starts the drag of all selected items, in display order.
    Drag(33, RowY(5) + 2);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dragged, (std::vector<int32_t>{0, 2, 5, 7}));
    Drag(60, RowY(5) + 20);
    EXPECT_EQ(starts, 1) << "once per press";
    Release(60, RowY(5) + 20);
    EXPECT_EQ(Selection(), ".x..x.x...") << "a drag keeps the selection";
    // A press and release without a move reduces it to the item.
    log.clear();
    Press(30, RowY(2));
    Release(30, RowY(2));
    EXPECT_EQ(Selection(), ".x........");
    EXPECT_TRUE(log.contains("sel"));
    // Ctrl on a selected item: toggled off at the release, not at the press.
    Press(30, RowY(4), Qt::ControlModifier);
    Release(30, RowY(4), Qt::ControlModifier);
    Press(30, RowY(4), Qt::ControlModifier);
    EXPECT_EQ(Selection(), ".x.x......");
    Release(30, RowY(4), Qt::ControlModifier);
    EXPECT_EQ(Selection(), ".x........");
    // Empty space right of a caption: no item; with Ctrl the selection stays.
    Press(300, RowY(3), Qt::ControlModifier);
    Release(300, RowY(3), Qt::ControlModifier);
    EXPECT_EQ(Selection(), ".x........");
    Press(300, RowY(3));
    Release(300, RowY(3));
    EXPECT_EQ(Selection(), "..........");
}

TEST_F(ListView, MarkMode)
{
    Fill(10);
    L.MarkMode = true;
    Press(30, RowY(2));
    Drag(30, RowY(4));
    EXPECT_EQ(Selection(), "...x......");
    EXPECT_EQ(L.SelectedItemOrd, 4);
    Drag(300, RowY(6));
    EXPECT_EQ(Selection(), "..........");
    EXPECT_EQ(L.SelectedItem, 0);
    Release(300, RowY(6));
}

TEST_F(ListView, BandSelect)
{
    Fill(10);
    // Without Ctrl: the band selects the captions it touches.
    Press(30, RowY(1));
    Release(30, RowY(1));
    Press(150, RowY(3));
    EXPECT_TRUE(L.BandActive);
    EXPECT_EQ(Selection(), "..........") << "a press on empty space deselects";
    Drag(40, RowY(5));
    EXPECT_EQ(Selection(), "..xxx.....");
    Drag(40, RowY(4));
    EXPECT_EQ(Selection(), "..xx......") << "shrinking gives items back";
    log.clear();
    Release(40, RowY(4));
    EXPECT_FALSE(L.BandActive);
    EXPECT_EQ(log.count("sel"), 1);
    // With Ctrl the earlier selection stays and covered items toggle.
    Press(150, RowY(4), Qt::ControlModifier);
    Drag(40, RowY(6), Qt::ControlModifier);
    EXPECT_EQ(Selection(), "..x.xx....");
    Drag(40, RowY(4) + 3, Qt::ControlModifier);
    EXPECT_EQ(Selection(), "..x.......") << "toggled twice when the band leaves them";
    Release(40, RowY(4) + 3, Qt::ControlModifier);
    // A band covering no caption selects nothing.
    Press(300, RowY(2));
    Drag(250, RowY(8));
    EXPECT_EQ(Selection(), "..........");
    // Esc ends the band and erases its frame from the item area.
    Release(250, RowY(8));
    Press(300, RowY(2));
    const QImage before = L.picList.Surface().copy();
    Drag(250, RowY(8));
    Drag(200, RowY(9));
    EXPECT_NE(L.picList.Surface(), before) << "the frame is shown";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(L.BandActive);
    EXPECT_EQ(L.picList.Surface(), before);
}

TEST_F(ListView, BandAutoscroll)
{
    Fill(100);
    ASSERT_TRUE(L.VScrollShown);
    Press(200, 100);
    const int H = L.ViewHeight;
    // 3 pixels below the area: step Round(13) \ 5 = 2 units per move.
    Drag(40, H + 3);
    EXPECT_EQ(L.VScroll.Value(), 2);
    Drag(40, H + 4);
    EXPECT_EQ(L.VScroll.Value(), 4);
    Drag(40, H - 4);
    EXPECT_EQ(L.VScroll.Value(), 5) << "inside the 5-pixel zone: one unit";
    EXPECT_EQ(L.ListTopMinus(), 5 * L.RowHeight);
    // The band's corner stays on its item: rows from the start row down are selected.
    const int startRow = 100 / L.RowHeight + 1;
    EXPECT_EQ(Selection().indexOf('x'), startRow - 1);
    // Dragging far up scrolls back to the top.
    for (int i = 0; i < 10; ++i)
        Drag(40, -30);
    EXPECT_EQ(L.VScroll.Value(), 0);
    Release(40, -30);
}

TEST_F(ListView, DragOverRaisesOncePerTargetAndScrollsAtTheEdges)
{
    Fill(60);
    QStringList events;
    L.ItemOLEDragOver = [&](int32_t item, QzNewListData&, int32_t& effect, int, int, int16_t state) {
        events << QStringLiteral("item%1/%2").arg(item).arg(state);
        (void)effect; // the host takes what is offered
    };
    L.OLEDragOver = [&](QzNewListData&, int32_t&, int, int, float, float, int16_t state) {
        events << QStringLiteral("list/%1").arg(state);
    };
    testsupport::FileDrag drag({QStringLiteral("/tmp/a.jpg")});
    Qt::DropAction answer = Qt::IgnoreAction;
    // A drag enters (state 0), leaves (1) or moves (2) at a point of the item area.
    const auto over = [&](int x, int y, int16_t state) {
        if (state == 1)
            drag.Leave(L.picList.Widget());
        else
            answer = drag.Over(L.picList.Widget(), QPoint(x, y), state == 0);
    };
    over(30, RowY(2), 0);
    over(31, RowY(2), 2);
    over(32, RowY(2) + 1, 2);
    EXPECT_EQ(events, QStringList{"item2/0"}) << "the host's answer holds while the target stays";
    EXPECT_EQ(answer, Qt::CopyAction);
    EXPECT_EQ(L.DropTargetItem, 2);
    int32_t part = 3;
    EXPECT_EQ(ListPixel(L.GetItemRect(2, true, part, 1).left - 1, RowY(2)), gdi::RGB(0, 0, 255));
    over(30, RowY(3), 2);
    EXPECT_EQ(events.last(), "item3/2");
    EXPECT_NE(ListPixel(L.GetItemRect(2, true, part = 3, 1).left - 1, RowY(2)), gdi::RGB(0, 0, 255));
    // Resting near the bottom edge scrolls one small step per event, without host events.
    events.clear();
    over(30, L.ViewHeight - 5, 2);
    over(30, L.ViewHeight - 5, 2);
    EXPECT_EQ(L.VScroll.Value(), 2);
    EXPECT_EQ(answer, Qt::IgnoreAction) << "scrolling only: no drop there";
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(L.DropTargetItem, -1);
    // Empty space, then leaving the list.
    over(300, RowY(5), 2);
    EXPECT_EQ(events, QStringList{"list/2"});
    over(300, RowY(5), 1);
    EXPECT_EQ(events.last(), "list/1");
    EXPECT_EQ(L.DropTargetItem, 0);
    // A drop on an item reports the real item and removes the highlight.
    int32_t dropped = 0;
    L.ItemOLEDragDrop = [&](int32_t item, QzNewListData&, int32_t&, int, int) { dropped = item; };
    over(30, RowY(4), 0);
    drag.Drop(L.picList.Widget(), QPoint(30, RowY(4)));
    EXPECT_EQ(dropped, L.RealItemFromOrder(4));
    EXPECT_EQ(L.DropTargetItem, 0);
}

TEST_F(ListView, HeaderClicksSortAndDragsReorder)
{
    Fill(5, 400, 200);
    QStringList events;
    L.ColSortClick = [&](int32_t& col) { events << QStringLiteral("sort%1").arg(col); };
    L.ColOrdChange = [&] { events << "order"; };
    L.ColShowSubMenu = [&](int32_t& col) { events << QStringLiteral("menu%1").arg(col); };
    forms::Control& header = L.Picture2;
    // The sort column is column 1: a first click on it sorts descending.
    Press(50, 10, Qt::NoModifier, &header);
    Release(50, 10, Qt::NoModifier, &header);
    EXPECT_TRUE(L.SortAbst);
    EXPECT_EQ(L.Items[size_t(L.OrderList[1])].Captions[1], "Datei 005.jpg");
    Press(50, 10, Qt::NoModifier, &header);
    Release(50, 10, Qt::NoModifier, &header);
    EXPECT_FALSE(L.SortAbst);
    EXPECT_EQ(L.Items[size_t(L.OrderList[1])].Captions[1], "Datei 001.jpg");
    // Another column sorts ascending by it.
    Press(180, 10, Qt::NoModifier, &header);
    Release(180, 10, Qt::NoModifier, &header);
    EXPECT_EQ(L.SortColReal, 2);
    EXPECT_FALSE(L.SortAbst);
    EXPECT_EQ(events, (QStringList{"sort1", "sort1", "sort2"}));
    // A drag of less than 11 pixels is a click.
    events.clear();
    Press(180, 10, Qt::NoModifier, &header);
    Drag(190, 10, Qt::NoModifier, &header);
    Release(190, 10, Qt::NoModifier, &header);
    EXPECT_EQ(events, QStringList{"sort2"});
    EXPECT_TRUE(L.SortAbst);
    // Dragging the third column to the front.
    events.clear();
    Press(300, 10, Qt::NoModifier, &header);
    Drag(200, 10, Qt::NoModifier, &header);
    EXPECT_TRUE(L.ColMovPic.Visible());
    Drag(20, 10, Qt::NoModifier, &header);
    Release(20, 10, Qt::NoModifier, &header);
    EXPECT_EQ(L.ColOrd, (std::vector<int16_t>{0, 3, 1, 2}));
    EXPECT_EQ(L.SortCol, 3) << "the sort column keeps its real column";
    EXPECT_EQ(events, QStringList{"order"});
    EXPECT_FALSE(L.ColMovPic.Visible());
    // A right click reports the column under the mouse.
    events.clear();
    Mouse(header, QEvent::MouseButtonPress, 130, 10, Qt::RightButton, Qt::RightButton);
    Mouse(header, QEvent::MouseButtonRelease, 130, 10, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(events, QStringList{"menu2"});
    // Esc during a press cancels the sort.
    events.clear();
    Press(130, 10, Qt::NoModifier, &header);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(L.PressedColumn, -1000);
}

TEST_F(ListView, HeaderBorderResizesTheColumn)
{
    Fill(5, 500, 200);
    int sizes = 0;
    L.ColSizeChange = [&] { ++sizes; };
    forms::Control& header = L.Picture2;
    // The grip reaches from 3 left to 4 right of the border at 160.
    Press(164, 10, Qt::NoModifier, &header);
    EXPECT_EQ(L.ResizeColumn, 1);
    Drag(200, 10, Qt::NoModifier, &header);
    EXPECT_EQ(MoveBorderMod::ShownBar().Width, 1);
    Release(200, 10, Qt::NoModifier, &header);
    EXPECT_EQ(L.ColWidth(1), 200);
    EXPECT_EQ(MoveBorderMod::ShownBar().Width, 0);
    EXPECT_EQ(sizes, 1);
    // Dragged left of its own edge it keeps 2 pixels.
    Press(198, 10, Qt::NoModifier, &header);
    Release(-50, 10, Qt::NoModifier, &header);
    EXPECT_EQ(L.ColWidth(1), 2);
}

TEST_F(ListView, SnapshotOfTwoHundredFilesGroupedWithABand)
{
    Fill(200, 500, 400);
    for (int i = 1; i <= 200; ++i)
        L.SetItemGroup(i, 1 + (i - 1) / 50);
    L.GroupModeOn({"", "Heute", "Gestern", "Vorgestern", "Freitag, 10. Mai 2024"});
    host.Show();
    L.UserControl_EnterFocus();
    // A selection by clicks, then a band in progress that adds to it.
    Press(40, RowY(3));
    Release(40, RowY(3));
    Press(40, RowY(5), Qt::ControlModifier);
    Release(40, RowY(5), Qt::ControlModifier);
    Press(300, RowY(9), Qt::ControlModifier);
    Drag(60, RowY(13), Qt::ControlModifier);
    ASSERT_TRUE(L.BandActive);
    EXPECT_EQ(Selection().left(14), "..x.x...xxxxx.");
    const QImage shot = L.UserControl.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("list-report-grouped")).isEmpty());
    // The grab shows the band: every second pixel of its right edge inverted.
    const QPoint corner = L.picList.Widget()->mapTo(L.UserControl.Widget(), QPoint(299, RowY(11)));
    const QRgb a1 = shot.pixel(corner), a2 = shot.pixel(corner + QPoint(0, 1));
    EXPECT_NE(a1, a2);
    Release(60, RowY(13), Qt::ControlModifier);
}

TEST_F(ListView, HoverTipShowsACutCaption)
{
    Fill(8, 300, 200);
    L.SetColCaption(3, 1, QStringLiteral("Ein sehr langer Dateiname, der nicht in die Spalte passt.jpg"));
    L.SetColCaption(4, 3, QStringLiteral("Montag, 13. Mai 2024, 10:01 Uhr"));
    L.Redraw();
    const auto hover = [&](int x, int y) {
        Mouse(L.picList, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
    };
    hover(40, RowY(2));
    EXPECT_FALSE(L.Picture4.Visible()) << "a caption that fits has no tip";
    hover(40, RowY(3));
    ASSERT_TRUE(L.Picture4.Visible());
    int32_t part = 3;
    const gdi::RECT t = L.GetItemRect(3, true, part, 1);
    EXPECT_EQ(L.Picture4.Left(), L.picList.Left() + t.left - 3);
    EXPECT_EQ(L.Picture4.Top(), L.picList.Top() + t.top);
    EXPECT_EQ(L.Picture4.Height(), L.RowHeight);
    // Its one-pixel frame in the tip text colour.
    EXPECT_EQ(L.Picture4.Point(0, 5), Sys(gdi::COLOR_INFOTEXT));
    // The last column's tip ends at the control's right edge.
    hover(250, RowY(4));
    ASSERT_TRUE(L.Picture4.Visible());
    EXPECT_EQ(L.Picture4.Left() + L.Picture4.Width(), L.CtlWidth);
    // Empty space hides it; so does scrolling.
    hover(40, RowY(3));
    ASSERT_TRUE(L.Picture4.Visible());
    hover(200, RowY(6));
    EXPECT_FALSE(L.Picture4.Visible());
}

TEST_F(ListView, DoubleClickAndDeferredIcons)
{
    Fill(100);
    // Icons asked while scrolling: quick icons first, the real ones by the loader.
    QStringList asked;
    L.GetSimpleIcon = [&](int32_t item, const QString&, const QString&, int16_t, const QString&,
                          int32_t& icon, bool&, int32_t&) {
        asked << QStringLiteral("simple%1").arg(item);
        icon = -1;
    };
    L.GetIcon = [&](int32_t item, const QString&, const QString&, int16_t column, const QString&,
                    int32_t& icon, bool&, int32_t&) {
        asked << QStringLiteral("icon%1/%2").arg(item).arg(column);
        icon = 1;
    };
    for (int32_t i = 1; i <= 100; ++i)
        L.SetColIcon(i, 1, -1);
    L.IconQueue.clear();
    L.VScroll.SetValue(L.VScroll.Value() + L.VScroll.LargeChange() * 3);
    const int top = L.VScroll.Value() + 1;
    EXPECT_TRUE(asked.contains(QStringLiteral("simple%1").arg(top)));
    EXPECT_FALSE(asked.contains(QStringLiteral("icon%1/1").arg(top))) << "a scroll defers the real icons";
    ASSERT_FALSE(L.IconQueue.empty());
    EXPECT_TRUE(L.LoadIconsTimer.Enabled());
    // While a band is shown the loader waits.
    L.BandActive = true;
    L.LoadIconsTimer.OnTimer();
    EXPECT_FALSE(L.IconQueue.empty());
    L.BandActive = false;
    L.LoadIconsTimer.OnTimer();
    EXPECT_TRUE(L.IconQueue.empty());
    EXPECT_TRUE(asked.contains(QStringLiteral("icon%1/1").arg(top)));
    EXPECT_EQ(L.ColIcon(top, 1), 1);
    // A double click opens the item under the mouse, and the release after it changes nothing.
    log.clear();
    Press(30, RowY(top + 2));
    Release(30, RowY(top + 2));
    QCursor::setPos(L.picList.Widget()->mapToGlobal(QPoint(30, RowY(top + 2))));
    Mouse(L.picList, QEvent::MouseButtonDblClick, 30, RowY(top + 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(log.contains(QStringLiteral("dbl%1").arg(top + 2))) << log.join(' ').toStdString();
    EXPECT_EQ(L.DownItem, -1000);
}

TEST_F(ListView, ColumnScrollerFitsOneColumnMoreOrLess)
{
    Fill(5, 400, 200);
    L.AllowAdjustColumns = true;
    L.AdjustColumns = 1;
    L.SetAdjSize();
    L.Redraw();
    ASSERT_TRUE(L.ColScroll.Visible());
    int sizes = 0;
    L.ColSizeChange = [&] { ++sizes; };
    forms::Control& scroller = L.ColScroll;
    // The upper-left half fits the next column in at once.
    Press(3, 3, Qt::NoModifier, &scroller);
    EXPECT_EQ(L.AdjColCount, 2);
    EXPECT_TRUE(L.tmrColScrollLeft.Enabled());
    L.tmrColScrollLeft.OnTimer();
    EXPECT_EQ(L.AdjColCount, 3);
    Release(3, 3, Qt::NoModifier, &scroller);
    EXPECT_FALSE(L.tmrColScrollLeft.Enabled());
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(L.ColumnWidth(1) + L.ColumnWidth(2) + L.ColumnWidth(3), L.HeaderWidth);
    // The lower-right half gives columns back, down to one.
    Press(14, 14, Qt::NoModifier, &scroller);
    EXPECT_EQ(L.AdjColCount, 2);
    L.tmrColScrollRight.OnTimer();
    L.tmrColScrollRight.OnTimer();
    EXPECT_EQ(L.AdjColCount, 1);
    Release(14, 14, Qt::NoModifier, &scroller);
}
