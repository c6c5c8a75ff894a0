// Standard controls: values, lists, timers, trees, sliders, keys.
#include "platform/forms/Controls.h"
#include "platform/forms/AccessKey.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/forms/TreeView.h"
#include "support/FileDrag.h"
#include "support/LabelDrawing.h"
#include "support/RunUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace forms;

// Runs a table of Qt keys through KeyCodeFromQt, sends most of the results back through
// QtKeyFromKeyCode, and then checks the modifier and mouse button mappings. A new key mapping
// belongs in the table, where it gets both directions checked at once.
TEST(Keys, QtKeysMapToClassicCodes)
{
    struct Case {
        int qt;
        // The keypad flag is part of the case because the Qt key alone does not settle the code:
        // Key_5 with the flag gives vbKeyNumpad0 + 5, while the digits without it give their
        // character codes, such as 48 for 0 and 57 for 9.
        bool keypad;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Return, false, vbKeyReturn},
        {Qt::Key_Enter, true, vbKeyReturn},
        {Qt::Key_Escape, false, vbKeyEscape},
        {Qt::Key_Tab, false, vbKeyTab},
        {Qt::Key_Backspace, false, vbKeyBack},
        {Qt::Key_Space, false, vbKeySpace},
        {Qt::Key_F1, false, vbKeyF1},
        {Qt::Key_F12, false, vbKeyF12},
        {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},
        {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},
        {Qt::Key_5, true, vbKeyNumpad0 + 5},
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_Delete, false, vbKeyDelete},
        {Qt::Key_Insert, false, vbKeyInsert},
        {Qt::Key_Home, false, vbKeyHome},
        {Qt::Key_End, false, vbKeyEnd},
        {Qt::Key_PageUp, false, vbKeyPageUp},
        {Qt::Key_PageDown, false, vbKeyPageDown},
        {Qt::Key_Shift, false, vbKeyShift},
        {Qt::Key_Control, false, vbKeyControl},
        {Qt::Key_Alt, false, vbKeyMenu},
        {Qt::Key_Plus, true, vbKeyAdd},
        {Qt::Key_Minus, true, vbKeySubtract},
        {Qt::Key_unknown, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromQt(c.qt, c.keypad), c.code) << c.qt;
        // The way back compares codes, not Qt keys, since Return and Enter share vbKeyReturn and a
        // reverse lookup can name just one of them. Keypad rows are left out because the inner
        // call passes no keypad flag, and 0 is left out because it is the result for an unknown
        // key.
        if (!c.keypad && c.code != 0) {
            EXPECT_EQ(KeyCodeFromQt(QtKeyFromKeyCode(c.code)), c.code) << c.code;
        }
    }
    // Modifiers are bits, so two held together must come out as the two masks combined.
    EXPECT_EQ(ShiftFromQt(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask | vbAltMask);
    EXPECT_EQ(ShiftFromQt(Qt::ControlModifier), vbCtrlMask);
    EXPECT_EQ(ButtonFromQt(Qt::LeftButton), vbLeftButton);
    EXPECT_EQ(ButtonFromQt(Qt::RightButton), vbRightButton);
    EXPECT_EQ(ButtonFromQt(Qt::MiddleButton), vbMiddleButton);
}

// Click counts changes of the value, wherever they come from: one change from code and three by
// the widget's own click() make the 4 at the end.
TEST(CheckBox, ThreeStatesAndClicks)
{
    Form form;
    CheckBox chk(&form, QStringLiteral("Wieder anzeigen"));
    int clicks = 0;
    chk.Click = [&] { ++clicks; };
    EXPECT_EQ(chk.Value(), vbUnchecked);
    // The grey state can be reached from code, and setting it raises Click although nobody
    // clicked. A handler that sets the value itself must expect to be called again.
    chk.SetValue(vbGrayed);
    EXPECT_EQ(chk.Value(), vbGrayed);
    EXPECT_EQ(clicks, 1);
    chk.SetValue(vbGrayed);
    EXPECT_EQ(clicks, 1); // no change, no Click
    // The user's clicks never give the grey state.
    auto* button = static_cast<QAbstractButton*>(chk.Widget());
    // From grey the first click goes to unchecked, and from there clicks alternate between checked
    // and unchecked. A plain Qt tristate button would pass through the partly checked state again.
    button->click();
    EXPECT_EQ(chk.Value(), vbUnchecked);
    button->click();
    EXPECT_EQ(chk.Value(), vbChecked);
    button->click();
    EXPECT_EQ(chk.Value(), vbUnchecked);
    EXPECT_EQ(clicks, 4);
}

// Buttons a and b sit directly on the form and c sits in a frame. Choosing b therefore clears a,
// while c keeps its value although it was set before b.
TEST(OptionButton, GroupedByContainer)
{
    Form form;
    Frame fra(&form, QStringLiteral("Gruppe"));
    OptionButton a(&form, QStringLiteral("A")), b(&form, QStringLiteral("B"));
    OptionButton c(&fra, QStringLiteral("C"));
    a.SetValue(true);
    c.SetValue(true);
    b.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(c.Value()); // another container, another group
    // Code may clear the chosen button and leave the group with none chosen. An exclusive group in
    // Qt ignores setChecked(false) on its checked button, so passing the call straight to such a
    // widget would not meet this.
    b.SetValue(false);
    EXPECT_FALSE(b.Value());
}

// Combo and list boxes share the list members.
template <typename T> class ListTest : public testing::Test {
};
using ListTypes = testing::Types<ComboBox, ListBox>;
// The typed tests below run once with ComboBox and once with ListBox, so what they expect must
// hold for both. Behaviour that only one of them has needs its own test, as the combo box styles
// have.
TYPED_TEST_SUITE(ListTest, ListTypes);

// Follows one list from empty through adding, selecting and removing to cleared. The indexes in
// each step depend on the steps before it, so a line moved or added here shifts the numbers
// expected further down.
TYPED_TEST(ListTest, IndexesItemDataAndRemoval)
{
    Form form;
    TypeParam list(&form);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    EXPECT_EQ(list.ListIndex(), -1);
    list.AddItem(QStringLiteral("Null"));
    list.AddItem(QStringLiteral("Eins"));
    list.AddItem(QStringLiteral("Zwei"));
    // An explicit index inserts in front of the item there. The order is now Vorne, Null, Eins,
    // Zwei, so the item data set below at 2 and 3 belongs to Eins and Zwei.
    list.AddItem(QStringLiteral("Vorne"), 0);
    EXPECT_EQ(list.NewIndex(), 0);
    EXPECT_EQ(list.ListIndex(), -1); // adding selects nothing
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ListCount(), 4);
    list.SetItemData(2, 1234);
    list.SetItemData(3, -7);
    EXPECT_EQ(list.ItemData(2), 1234);
    // An item that was never given data reads as 0, and so does an index past the end. A caller
    // cannot tell the two apart by ItemData alone.
    EXPECT_EQ(list.ItemData(0), 0);
    EXPECT_EQ(list.ItemData(99), 0);
    EXPECT_EQ(list.List(99), QString());
    // Selecting from code raises Click just as a choice by the user would, while the four AddItem
    // calls before it raised none.
    list.SetListIndex(3);
    EXPECT_EQ(list.ListIndex(), 3);
    EXPECT_EQ(clicks, 1);
    // Removing shifts the items and their data down.
    list.RemoveItem(0);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), QStringLiteral("Null"));
    EXPECT_EQ(list.List(1), QStringLiteral("Eins"));
    EXPECT_EQ(list.ItemData(1), 1234);
    EXPECT_EQ(list.ItemData(2), -7);
    // The selection stays with its item, not with its number: Zwei was selected at 3 and is now
    // found at 2.
    EXPECT_EQ(list.ListIndex(), 2);
    list.RemoveItem(7); // out of range: nothing
    EXPECT_EQ(list.ListCount(), 3);
    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    // An index past the end is no error and selects nothing.
    list.SetListIndex(10);
    EXPECT_EQ(list.ListIndex(), -1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

// The four words are chosen so that case matters: ordered by character code, Apfel and Zitrone
// would both come before banane and birne.
TYPED_TEST(ListTest, SortedInsertIgnoresCase)
{
    Form form;
    TypeParam list(&form);
    list.SetSorted(true);
    for (const char* text : {"birne", "Apfel", "Zitrone", "banane"}) {
        list.AddItem(QString::fromLatin1(text));
        // In a sorted list the place of a new item is known only after adding it, so NewIndex is
        // read each time. Here it gives 0 for birne, 0 for Apfel, 2 for Zitrone and 1 for banane,
        // which is the 1 expected at the end.
        list.SetItemData(list.NewIndex(), int32_t(list.NewIndex() + 100));
    }
    EXPECT_EQ(list.List(0), QStringLiteral("Apfel"));
    EXPECT_EQ(list.List(1), QStringLiteral("banane"));
    EXPECT_EQ(list.List(2), QStringLiteral("birne"));
    EXPECT_EQ(list.List(3), QStringLiteral("Zitrone"));
    EXPECT_EQ(list.NewIndex(), 1);
}

// The two styles treat text set from code differently: the drop-down list takes it as a search
// among its items, the editable box as its content.
TEST(ComboBox, StylesAndText)
{
    Form form;
    ComboBox list(&form, vbComboDropdownList);
    ComboBox edit(&form, vbComboDropdown);
    for (ComboBox* c : {&list, &edit}) {
        c->AddItem(QStringLiteral("(Standard)"));
        c->AddItem(QStringLiteral("Überblendung"));
    }
    // The search ignores case, also for the umlaut, so the small "ü" finds the second item.
    list.SetText(QStringLiteral("überblendung"));
    EXPECT_EQ(list.ListIndex(), 1);
    // Text that matches no item leaves the selection where it was; it neither clears it nor raises
    // an error.
    list.SetText(QStringLiteral("gibt es nicht"));
    EXPECT_EQ(list.ListIndex(), 1);
    // Free text belongs to no item, so the editable box reports -1 as its index while keeping the
    // text.
    edit.SetText(QStringLiteral("frei"));
    EXPECT_EQ(edit.Text(), QStringLiteral("frei"));
    EXPECT_EQ(edit.ListIndex(), -1);
}

// Covers a single-line box first and then one made with true as its second argument, which keeps
// line breaks. Positions and lengths must mean the same characters in both, namely those of the
// string that Text() returns.
TEST(TextBox, SelectionLimitsAndLock)
{
    Form form;
    TextBox txt(&form);
    int changes = 0;
    txt.Change = [&] { ++changes; };
    txt.SetText(QStringLiteral("Fotoalbum"));
    EXPECT_EQ(changes, 1);
    txt.SetSelStart(4);
    // A length past the end is cut to what is left: "Fotoalbum" has 9 characters, so from position
    // 4 there are 5, "album".
    txt.SetSelLength(100);
    EXPECT_EQ(txt.SelLength(), 5);
    EXPECT_EQ(txt.SelText(), QStringLiteral("album"));
    // Setting SelText replaces the selected characters and leaves the rest, so "Foto" stays and
    // "buch" takes the place of "album".
    txt.SetSelText(QStringLiteral("buch"));
    EXPECT_EQ(txt.Text(), QStringLiteral("Fotobuch"));
    txt.SetMaxLength(4);
    // The maximum length also holds for text set from code: it is cut to 4 characters, not
    // refused.
    txt.SetText(QStringLiteral("Urlaub"));
    EXPECT_EQ(txt.Text(), QStringLiteral("Urla"));
    txt.SetLocked(true);
    EXPECT_TRUE(txt.Locked());

    TextBox memo(&form, true);
    memo.SetText(QStringLiteral("Zeile 1\r\nZeile 2"));
    // Line breaks come back as CR LF, the pair they were set with, although Qt's text documents
    // hold a break as a single character.
    EXPECT_EQ(memo.Text(), QStringLiteral("Zeile 1\r\nZeile 2"));
    // Both characters of the break count: "Zeile 1" fills 0 to 6, CR is 7 and LF is 8, so the
    // second line starts at 9. In a Qt text document the same letter is at 8, so positions have to
    // be converted in both directions, which SelStart() shows below.
    memo.SetSelStart(9); // behind CR LF: the Z of the second line
    memo.SetSelLength(5);
    EXPECT_EQ(memo.SelText(), QStringLiteral("Zeile"));
    EXPECT_EQ(memo.SelStart(), 9);
    memo.SetMaxLength(3);
    memo.SetText(QStringLiteral("abcdef"));
    EXPECT_EQ(memo.Text(), QStringLiteral("abc"));
}

// Validate is asked before the focus may leave. If its handler sets Cancel, the focus stays and
// LostFocus is not raised; otherwise LostFocus follows and the other box gets the focus.
TEST(TextBox, ValidateCancelKeepsFocus)
{
    Form form;
    TextBox txt(&form);
    TextBox other(&form);
    other.Move(0, 30, 100, 21);
    form.Show();
    // Qt gives a widget the focus only within the active window. The form is made active here
    // directly, so that the test does not depend on a window manager doing it.
    QApplication::setActiveWindow(form.Widget());
    bool cancel = true;
    int validates = 0, lost = 0;
    // The answer goes back through the reference parameter. It is read from the captured variable
    // at each call, so the test can change its mind below without a new handler.
    txt.Validate = [&](bool& Cancel) {
        ++validates;
        Cancel = cancel;
    };
    txt.LostFocus = [&] { ++lost; };
    txt.SetFocus();
    DoEvents();
    // The rest means nothing unless the first box really has the focus, hence an ASSERT that ends
    // the test.
    ASSERT_TRUE(txt.HasFocus());
    other.SetFocus();
    DoEvents();
    EXPECT_EQ(validates, 1);
    // A refused change must look as if it never happened: no LostFocus reaches the form's code,
    // even if the widgets below moved the focus for a moment.
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(txt.HasFocus());
    cancel = false;
    other.SetFocus();
    DoEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(other.HasFocus());
}

// Without word wrap an automatic size grows to the right; with it the width is fixed and the label
// grows downwards. Neither may alter the caption as it is read back.
TEST(Label, AutoSizeAndAmpersands)
{
    Form form;
    Label lbl(&form);
    lbl.Move(0, 0, 10, 10);
    lbl.SetAutoSize(true);
    lbl.SetCaption(QStringLiteral("Ein recht langer Text && mehr"));
    EXPECT_GT(lbl.Width(), 100);
    EXPECT_EQ(lbl.Caption(), QStringLiteral("Ein recht langer Text && mehr"));
    lbl.SetWordWrap(true);
    // The width must be set again here because the first caption widened the label. At 60 the
    // longer text needs several lines, so the height has to pass 20 although only 10 was given.
    lbl.Move(0, 0, 60, 10);
    lbl.SetCaption(QStringLiteral("Ein recht langer Text, der umbrochen wird"));
    EXPECT_EQ(lbl.Width(), 60);
    EXPECT_GT(lbl.Height(), 20);
}

// Names, paths and captions show as they are written, every "&" included;
// only a label that names a control reads a single "&" as that control's
// access key and does not draw it.
TEST(Label, ShowsNamesAsWrittenAndAccessKeysOnlyForTheControlItNames)
{
    Form form;
    TextBox box(&form);
    // The "&" stands between blanks, doubled, at the start and at the end, the places where a
    // mnemonic parser would treat it differently.
    for (const char* caption : {"Reisen & Südtirol", "Wald & Weg.JPG", "Tom && Jerry", "&Anfang", "Ende&"}) {
        const QString text = QString::fromUtf8(caption);
        Label lbl(&form);
        lbl.Move(0, 0, 200, 20);
        lbl.SetCaption(text);
        // The drawing and the caption are checked separately, since a caption doctored to draw
        // correctly could still read back wrongly.
        EXPECT_TRUE(testsupport::LabelDraws(lbl, text)) << caption;
        EXPECT_EQ(lbl.Caption(), text);
    }
    Label named(&form, QStringLiteral("Schrift&art:"));
    named.Move(0, 30, 200, 20);
    SetAccessKeyFor(named, &box);
    EXPECT_FALSE(testsupport::LabelDraws(named, QStringLiteral("Schrift&art:"))) << "the mark is not drawn";
    // Plain again: the caption shows as written.
    SetAccessKeyFor(named, nullptr);
    EXPECT_TRUE(testsupport::LabelDraws(named, QStringLiteral("Schrift&art:")));
}

// The timer runs by the real clock, so the number of ticks is checked as a range. Interval and
// Enabled are separate conditions, and ticks need both.
TEST(Timer, FiresAtItsIntervalAndStopsAtZero)
{
    Form form;
    Timer tmr(&form, 20, true);
    int ticks = 0;
    tmr.OnTimer = [&] { ++ticks; };
    QElapsedTimer clock;
    clock.start();
    testsupport::RunFor(220);
    // At 20 ms, 220 ms hold 11 ticks. The lower bound leaves room for a busy machine; the upper
    // one would catch a timer that fires twice per interval.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 12);
    tmr.SetInterval(0);
    // An interval of 0 silences the timer without switching it off, so Enabled still reads true.
    EXPECT_TRUE(tmr.Enabled());
    const int stopped = ticks;
    clock.restart();
    testsupport::RunFor(80);
    EXPECT_EQ(ticks, stopped);
    // Disabled with an interval: no ticks either.
    tmr.SetEnabled(false);
    // The order matters: the interval is set while the timer is disabled, and that must not start
    // it.
    tmr.SetInterval(5);
    clock.restart();
    testsupport::RunFor(50);
    EXPECT_EQ(ticks, stopped);
}

// Files dragged onto a tree's rows reach the tree: the window system hands a
// drag to the widget under the pointer that takes drops, or else to the
// nearest one above it that does.
TEST(TreeView, FilesDroppedOnTheRowsReachTheTree)
{
    Form form;
    form.Move(0, 0, 300, 200);
    TreeView tree(&form);
    tree.Move(0, 0, 200, 120);
    tree.Add(nullptr, tvwChild, QStringLiteral("a"), QStringLiteral("Alben"));
    tree.SetOLEDropMode(true);
    QStringList got;
    tree.OLEDragDrop = [&](const QStringList& files, int, int, float, float) { got = files; };
    form.Show();
    const QPoint onRows(20, 10);
    // childAt gives the innermost widget under the point, and the loop climbs from it to the first
    // one that accepts drops. Sending the drag to the tree directly would pass even if a child
    // took the drops itself.
    QWidget* target = tree.Widget()->childAt(onRows);
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    ASSERT_NE(target, nullptr);
    // The point is in the tree's coordinates, while the target may be a child with its own origin,
    // so it is converted by way of the screen.
    const QPoint at = target->mapFromGlobal(tree.Widget()->mapToGlobal(onRows));
    testsupport::FileDrag drag({QStringLiteral("/tmp/ein bild.jpg")});
    EXPECT_NE(drag.Over(target, at, true), Qt::IgnoreAction);
    drag.Drop(target, at);
    EXPECT_EQ(got, QStringList{QStringLiteral("/tmp/ein bild.jpg")});
}

// Builds a small tree and follows it through lookup, sorting, events, a real click and removal.
// Later steps rely on the nodes and the log left by earlier ones.
TEST(TreeView, NodesParentsAndEvents)
{
    Form form;
    TreeView tre(&form);
    QStringList log;
    tre.NodeClick = [&](Node& n) { log << QStringLiteral("click ") + n.Key(); };
    tre.Expand = [&](Node& n) { log << QStringLiteral("expand ") + n.Key(); };
    tre.Collapse = [&](Node& n) { log << QStringLiteral("collapse ") + n.Key(); };
    Node* root = tre.Add(nullptr, tvwLast, QStringLiteral("r"), QStringLiteral("Regal"));
    ASSERT_NE(root, nullptr);
    // The relative can be named by its key or by its Node; both forms are used here.
    Node* b = tre.Add(QStringLiteral("r"), tvwChild, QStringLiteral("b"), QStringLiteral("B-Brett"));
    Node* a = tre.Add(root, tvwChild, QStringLiteral("a"), QStringLiteral("A-Brett"));
    Node* c = tre.Add(a, tvwChild, QStringLiteral("c"), QStringLiteral("Fach"));
    // A key already in use and a relative that does not exist both give null and add nothing, so
    // the count below stays at 4.
    EXPECT_EQ(tre.Add(root, tvwChild, QStringLiteral("a"), QStringLiteral("doppelt")), nullptr);
    EXPECT_EQ(tre.Add(QStringLiteral("fehlt"), tvwChild, QStringLiteral("x"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(tre.Count(), 4);
    EXPECT_EQ(b->Parent(), root);
    EXPECT_EQ(c->Parent(), a);
    EXPECT_EQ(root->Children(), 2);
    EXPECT_EQ(root->Child(), b);
    EXPECT_EQ(b->Next(), a);
    EXPECT_EQ(c->Root(), root);
    EXPECT_EQ(c->FullPath(), QStringLiteral("Regal/A-Brett/Fach"));
    // Sorting rearranges the children already there: until now b came first as the first added,
    // now A-Brett does. The Node pointers stay valid.
    root->SetSorted(true);
    EXPECT_EQ(root->Child(), a);
    // With tvwFirst the given node is a sibling, not the parent, so the new node lands under root.
    // Its text, Z-Brett, then decides its place, despite the request to be first.
    Node* first = tre.Add(a, tvwFirst, QStringLiteral("f"), QStringLiteral("Z-Brett"));
    EXPECT_EQ(root->Child(), a); // sorted: the text decides

    // Shelves named with numbers sort by their value, without regard to case.
    TreeView shelves(&form);
    // Sorting the tree itself orders the nodes at the top level, as sorting a node orders its
    // children.
    shelves.SetSorted(true);
    for (const char* name : {"100", "10", "Reise 10", "9", "reise 9", "1"})
        shelves.Add(nullptr, tvwLast, QString::fromLatin1(name), QString::fromLatin1(name));
    QStringList order;
    // value(0) gives null for an empty list and Next() gives null after the last node, so the walk
    // needs no separate check.
    for (Node* node = shelves.Roots().value(0); node; node = node->Next())
        order << node->Text();
    EXPECT_EQ(order, (QStringList{"1", "9", "10", "100", "reise 9", "Reise 10"}));
    EXPECT_EQ(first->Parent(), root);

    // Expanding and collapsing raise their events from code too, unlike selecting.
    root->SetExpanded(true);
    root->SetExpanded(false);
    EXPECT_EQ(log, (QStringList{"expand r", "collapse r"}));
    log.clear();
    // Selecting from code raises nothing; the user's click does.
    tre.SetSelectedItem(b);
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(log.isEmpty());
    form.Show();
    root->SetExpanded(true);
    DoEvents();
    auto* widget = static_cast<QTreeWidget*>(tre.Widget());
    QWidget* viewport = widget->viewport();
    // The first child is a, since the sort put it there. The row has a usable rectangle only
    // because root was expanded and the events were handled just before.
    const QRect rect = widget->visualItemRect(widget->topLevelItem(0)->child(0));
    const QPoint at = rect.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The mouse events go to the viewport, because that is where a Qt scroll area receives them;
    // sent to the tree widget, they would not meet the row.
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // The "expand r" comes from opening the node for the click; the log had been emptied before
    // that.
    EXPECT_EQ(log, QStringList{"expand r"} << QStringLiteral("click a"));
    // Removing a node removes its children and frees their keys.
    tre.Remove(QStringLiteral("a"));
    EXPECT_EQ(tre.Item(QStringLiteral("c")), nullptr);
    // Five nodes were there, r, a, b, c and f. Removing a takes c along and leaves r, b and f.
    EXPECT_EQ(tre.Count(), 3);
    EXPECT_NE(tre.Add(root, tvwChild, QStringLiteral("c"), QStringLiteral("neu")), nullptr);
    tre.Clear();
    EXPECT_EQ(tre.Count(), 0);
    EXPECT_EQ(tre.SelectedItem(), nullptr);
}

// The range is held within the limits both when it is set and when the limits change later, and
// the value is held in the same way.
TEST(Slider, SelectionRangeStaysInsideMinMax)
{
    Form form;
    Slider sld(&form);
    sld.SetMin(0);
    sld.SetMax(100);
    sld.SetSelectRange(true);
    struct Case {
        int start, length, wantStart, wantLength;
    };
    // Start is limited first and length then fits what is left: -5 becomes 0, 150 becomes 100 with
    // no room for any length, 90 with 50 keeps 10, and a negative length becomes 0.
    const Case cases[] = {
        {10, 20, 10, 20}, {-5, 20, 0, 20}, {150, 5, 100, 0}, {90, 50, 90, 10}, {30, -4, 30, 0},
    };
    for (const Case& c : cases) {
        sld.SetSelStart(c.start);
        sld.SetSelLength(c.length);
        EXPECT_EQ(sld.SelStart(), c.wantStart) << c.start << " " << c.length;
        EXPECT_EQ(sld.SelLength(), c.wantLength) << c.start << " " << c.length;
    }
    sld.SetSelStart(60);
    sld.SetSelLength(30);
    // Lowering the maximum shortens a range already set: 60 to 90 is cut at 70, which leaves a
    // length of 10.
    sld.SetMax(70);
    EXPECT_EQ(sld.SelStart(), 60);
    EXPECT_EQ(sld.SelLength(), 10);
    int changes = 0;
    sld.Change = [&] { ++changes; };
    sld.SetValue(500);
    EXPECT_EQ(sld.Value(), 70);
    // The value is limited before Change is raised, so a jump to 500 counts as one change, to 70.
    EXPECT_EQ(changes, 1);
    ProgressBar bar(&form);
    bar.SetMax(10);
    bar.SetValue(11);
    EXPECT_EQ(bar.Value(), 10);
}

namespace {

// One drag-over event as a target saw it.
struct DragSeen {
    QStringList files;
    // The effect as it came in, before the handler wrote its own choice over it.
    int offered;
    int state;
    float x, y;
};

const QStringList kDragged{QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp/b.png")};

// A drag of the two files, as the window system sends it.
struct FileDrag : testsupport::FileDrag {
    FileDrag() : testsupport::FileDrag(kDragged) {}
};

} // namespace

// Plays a whole drag over a label: enter, two moves, leave, then a second drag that ends in a
// drop. The handler's effect must come back as the Qt action, and the record shows what the
// handler was told.
TEST(Control, DragOverTellsEachStateAndTheHandlerChoosesTheEffect)
{
    Form form;
    Label lbl(&form);
    lbl.Move(0, 0, 60, 30);
    form.Show();
    std::vector<DragSeen> seen;
    // Left of x = 20 copies, up to 40 moves, further right refuses.
    lbl.OLEDragOver = [&](const QStringList& files, int& effect, int, int, float x, float y, int state) {
        // Recorded before the effect is overwritten, since the parameter carries the offer in and
        // the choice out.
        seen.push_back({files, effect, state, x, y});
        if (state != vbLeave)
            effect = x < 20 ? vbDropEffectCopy : (x < 40 ? vbDropEffectMove : vbDropEffectNone);
    };
    FileDrag drag;
    // Without drop mode the control hears nothing and takes nothing.
    EXPECT_EQ(drag.Over(lbl.Widget(), QPoint(5, 5), true), Qt::IgnoreAction);
    EXPECT_TRUE(seen.empty());

    lbl.SetOLEDropMode(true);
    // The last argument marks the first event over the control; it arrives as vbEnter, and those
    // after it as vbOver.
    EXPECT_EQ(drag.Over(lbl.Widget(), QPoint(5, 6), true), Qt::CopyAction);
    EXPECT_EQ(drag.Over(lbl.Widget(), QPoint(25, 6), false), Qt::MoveAction);
    EXPECT_EQ(drag.Over(lbl.Widget(), QPoint(45, 6), false, Qt::MoveAction), Qt::IgnoreAction);
    drag.Leave(lbl.Widget());
    drag.Leave(lbl.Widget()); // a second leave without a drag over is not passed on
    // One enter, two overs and one leave make four.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].files, kDragged);
    EXPECT_EQ(seen[0].state, vbEnter);
    EXPECT_EQ(seen[0].offered, vbDropEffectCopy);
    EXPECT_EQ(seen[0].x, 5.0f);
    EXPECT_EQ(seen[0].y, 6.0f);
    EXPECT_EQ(seen[1].state, vbOver);
    EXPECT_EQ(seen[2].offered, vbDropEffectMove) << "the drag offered a move";
    EXPECT_EQ(seen[3].state, vbLeave);
    EXPECT_EQ(seen[3].files, kDragged);
    // A Qt leave event carries neither files nor a position, so the control has to keep both from
    // the last drag over to pass them on here.
    EXPECT_EQ(seen[3].x, 45.0f) << "leaving where it was last";

    // A drop ends the drag without a leave.
    seen.clear();
    QStringList dropped;
    lbl.OLEDragDrop = [&](const QStringList& files, int, int, float, float) { dropped = files; };
    drag.Over(lbl.Widget(), QPoint(5, 5), true);
    drag.Drop(lbl.Widget(), QPoint(5, 5));
    drag.Leave(lbl.Widget());
    EXPECT_EQ(dropped, kDragged);
    // Only the enter is recorded. The drop ended the drag, so the leave sent after it is no longer
    // passed on.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, vbEnter);
}

// The source hears about the end of its drag even when no target took it; only a drag that never
// started stays silent.
TEST(Control, CompletedDragTellsItsEffectToTheSource)
{
    Form form;
    Label lbl(&form);
    form.Show();
    std::vector<int> completed;
    lbl.OLECompleteDrag = [&](int& effect) { completed.push_back(effect); };
    // Nobody takes the drag here: it ends with no effect.
    EXPECT_EQ(lbl.StartFileDrag(kDragged, true), vbDropEffectNone);
    EXPECT_EQ(completed, std::vector<int>{vbDropEffectNone});
    // A drag of nothing never starts, so nothing completes.
    EXPECT_EQ(lbl.StartFileDrag({}), vbDropEffectNone);
    EXPECT_EQ(completed.size(), 1u);
}

namespace {

// A form that receives the drag events by overriding its virtual methods, where the label above
// uses assigned handlers. Up to x = 50 it leaves the effect alone, so the offer stands; beyond
// that it refuses.
class DropForm : public Form {
public:
    void Form_OLEDragOver(const QStringList& files, int& effect, int, int, float x, float y,
                          int state) override
    {
        seen.push_back({files, effect, state, x, y});
        if (state != vbLeave && x > 50)
            effect = vbDropEffectNone;
    }
    void Form_OLECompleteDrag(int& effect) override { completed.push_back(effect); }
    std::vector<DragSeen> seen;
    std::vector<int> completed;
};

} // namespace

TEST(Form, DragOverAndCompletedDragOfTheForm)
{
    DropForm form;
    form.Move(0, 0, 200, 100);
    form.SetOLEDropMode(true);
    form.Show();
    FileDrag drag;
    // The drag events go to the client widget, the one the form's content area belongs to, not to
    // the form's outer widget.
    QWidget* client = form.ClientWidget();
    EXPECT_EQ(drag.Over(client, QPoint(10, 10), true), Qt::CopyAction);
    EXPECT_EQ(drag.Over(client, QPoint(60, 10), false), Qt::IgnoreAction);
    // The leave is sent as a bare Qt event. It holds no data, yet the form must still name the
    // files it saw last.
    QDragLeaveEvent leave;
    QApplication::sendEvent(client, &leave);
    ASSERT_EQ(form.seen.size(), 3u);
    EXPECT_EQ(form.seen[0].state, vbEnter);
    EXPECT_EQ(form.seen[1].state, vbOver);
    EXPECT_EQ(form.seen[2].state, vbLeave);
    EXPECT_EQ(form.seen[2].files, kDragged);
    EXPECT_EQ(form.StartFileDrag(kDragged), vbDropEffectNone);
    EXPECT_EQ(form.completed, std::vector<int>{vbDropEffectNone});
}

// Sends Qt's own drop events with a mixed list of URLs, then checks how pointer settings reach the
// widget's cursor.
TEST(Control, DropOfFileListsAndPointers)
{
    Form form;
    Label lbl(&form);
    lbl.SetOLEDropMode(true);
    QStringList got;
    lbl.OLEDragDrop = [&](const QStringList& files, int, int, float, float) { got = files; };
    // The events only borrow this data, so it must live until both are delivered and is deleted by
    // the test afterwards.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/ein bild.jpg")),
                   QUrl(QStringLiteral("https://x.y/z")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/zwei.png"))});
    form.Show();
    // The enter comes first, as Qt sends a drop only to a widget that accepted the drag.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lbl.Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lbl.Widget(), &drop);
    // Of the three URLs the web address is left out, and the order of the two local files is kept.
    EXPECT_EQ(got, (QStringList{"/tmp/ein bild.jpg", "/tmp/zwei.png"}));
    delete data;
    // A drag of no files does not start.
    EXPECT_EQ(lbl.StartFileDrag({}), vbDropEffectNone);
    lbl.SetMousePointer(vbHourglass);
    EXPECT_EQ(lbl.Widget()->cursor().shape(), Qt::WaitCursor);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // The icon is set before the pointer is switched to vbCustom; the last two numbers become the
    // cursor's hot spot.
    lbl.SetMouseIcon(icon, 3, 4);
    lbl.SetMousePointer(vbCustom);
    EXPECT_EQ(lbl.Widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(lbl.Widget()->cursor().hotSpot(), QPoint(3, 4));
    lbl.SetMousePointer(vbDefault);
    // The default pointer removes the widget's own cursor instead of setting an arrow, so the
    // widget shows its parent's cursor again.
    EXPECT_FALSE(lbl.Widget()->testAttribute(Qt::WA_SetCursor));
}
