#include "ControlsFixture.h"
#include "controls/NewScrollbar.h"
#include "controls/PTB_Area.h"
#include "library/QzKoShelves.h"
#include "photoedit/FontDialogControls.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "support/Snapshot.h"
#include "support/WidgetInput.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace controlstest;

namespace {

constexpr int L = forms::vbLeftButton;

struct Events {
    std::vector<bool> changes; // FirstClick of each Change
    int scrolls = 0;
    int activated = 0;
    void Attach(NewScrollbar& bar)
    {
        bar.Change = [this](bool first) { changes.push_back(first); };
        bar.Scroll = [this] { ++scrolls; };
        bar.Activated = [this] { ++activated; };
    }
};

class Host : public forms::Form {
public:
    Host() : bar(this) {}
    NewScrollbar bar;
};

TEST(PTBArea, InitBuildsTheDitherFromTheMask)
{
    Host host;
    PTB_Area area(&host);
    const QImage& s = area.Face().Surface();
    const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_BTNFACE);
    const gdi::COLORREF light = gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(PixelAt(s, 0, 0), gdi::RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(s, 1, 0), gdi::RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(s, 200, 0), face) << "before Init";
    area.Init();
    EXPECT_EQ(PixelAt(s, 150, 50), light);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {57, 42}, {99, 98}, {99, 99}})
        EXPECT_EQ(PixelAt(s, 200 + x, y), (x + y) % 2 == 0 ? light : face) << x << "," << y;
}

TEST(NewScrollbar, LayoutOfArrowsTrackAndThumb)
{
    struct Case {
        int orientation, width, height;
        int a0, a1, track;
    };
    const Case cases[] = {
        {0, 17, 100, 17, 17, 66},                       // vertical
        {1, 200, 17, 17, 17, 166},                      // horizontal
        {0, 17, 30, 15, 15, 0},                         // shorter than twice the thickness
        {0, 17, 31, 16, 15, 0},                         // the first arrow takes the larger half
        {0, 17, 48, 17, 17, 0},                         // a track below 15 pixels
        {0, 17, 49, 17, 17, 15},   {1, 3, 17, 2, 2, 0}, // arrows at least 2 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Host host;
        NewScrollbar& bar = host.bar;
        bar.SetOrientation(c.orientation);
        bar.Move(0, 0, c.width, c.height);
        const bool horizontal = c.orientation == 1;
        EXPECT_EQ(horizontal ? bar.Pfeil[0].Width : bar.Pfeil[0].Height, c.a0);
        EXPECT_EQ(horizontal ? bar.Pfeil[1].Width : bar.Pfeil[1].Height, c.a1);
        EXPECT_EQ(bar.TrackLength(), c.track);
        EXPECT_EQ(bar.MoveBar.Visible, c.track > 0);
        EXPECT_EQ(bar.ScArea.Visible, c.track > 0);
        if (c.track > 0) {
            EXPECT_GE(bar.ThumbLength(), 9);
        }
    }
}

TEST(NewScrollbar, ThumbSizeAndPositionFollowTheRange)
{
    Host host;
    NewScrollbar& bar = host.bar;
    bar.Move(0, 0, 17, 200); // track 166
    bar.SetMax(100);
    bar.SetLargeChange(10);
    bar.SetValue(50);
    EXPECT_EQ(bar.ThumbLength(), 15); // floor(10 / 110 * 166)
    EXPECT_EQ(bar.ThumbOffset(), 75); // floor(0.5 * 151)
    EXPECT_EQ(bar.MoveBar.Top, 17 + 75);

    bar.SetMax(0); // Max = Min: the thumb fills the track
    EXPECT_EQ(bar.ThumbLength(), 166);
    EXPECT_EQ(bar.ThumbOffset(), 0);
}

TEST(NewScrollbar, ClampingAndBadRanges)
{
    Host host;
    NewScrollbar& bar = host.bar;
    Events ev;
    ev.Attach(bar);
    bar.Move(0, 0, 17, 200);
    bar.SetValue(500);
    EXPECT_EQ(bar.Value(), 100);
    ASSERT_EQ(ev.changes.size(), 1u);
    EXPECT_FALSE(ev.changes[0]);
    bar.SetValue(100); // unchanged: no event
    EXPECT_EQ(ev.changes.size(), 1u);

    // Max below Min: the range closes at Min and the value stays inside it.
    bar.SetMin(50);
    bar.SetMax(10);
    EXPECT_EQ(bar.Max(), 50);
    EXPECT_EQ(bar.Min(), 50);
    EXPECT_EQ(bar.Value(), 50);

    // A LargeChange of 0 switches placement off; a negative one cannot break the thumb.
    bar.SetLargeChange(0);
    bar.SetValue(-7);
    EXPECT_EQ(bar.Value(), -7);
    bar.SetMin(0);
    bar.SetMax(0);
    bar.SetLargeChange(-5);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.ThumbLength(), bar.TrackLength());
    bar.SetMin(-2147483647 - 1);
    bar.SetMax(2147483647);
    bar.SetLargeChange(1);
    bar.SetValue(2147483647);
    EXPECT_EQ(bar.ThumbOffset(), bar.TrackLength() - bar.ThumbLength());
}

TEST(NewScrollbar, HeldArrowRepeatsAfter200ThenEvery20Ms)
{
    Host host;
    NewScrollbar& bar = host.bar;
    Events ev;
    ev.Attach(bar);
    bar.Move(0, 0, 17, 100);
    TimerPump pump({&bar.ScrollWaiter, &bar.ScrollInterval});

    bar.UserControl_MouseDown(L, 0, 8, 90); // the lower arrow
    pump.Sync();
    EXPECT_EQ(bar.Value(), 1);
    ASSERT_EQ(ev.changes.size(), 1u);
    EXPECT_TRUE(ev.changes[0]);
    pump.Run(199);
    EXPECT_EQ(bar.Value(), 1);
    pump.Run(1); // the waiter hands over to the interval
    EXPECT_EQ(bar.Value(), 1);
    pump.Run(20);
    EXPECT_EQ(bar.Value(), 2);
    pump.Run(80);
    EXPECT_EQ(bar.Value(), 6);
    EXPECT_FALSE(ev.changes.back());

    // Leaving the arrow pauses; coming back repeats at once every 20 ms.
    bar.UserControl_MouseMove(L, 0, 8, 50);
    pump.Sync();
    EXPECT_FALSE(bar.ScrollInterval.Enabled());
    pump.Run(100);
    EXPECT_EQ(bar.Value(), 6);
    bar.UserControl_MouseMove(L, 0, 8, 90);
    pump.Sync();
    pump.Run(20);
    EXPECT_EQ(bar.Value(), 7);

    bar.UserControl_MouseUp(L, 0, 8, 90);
    pump.Run(200);
    EXPECT_EQ(bar.Value(), 7);
    EXPECT_FALSE(bar.ScrollWaiter.Enabled());
    EXPECT_FALSE(bar.ScrollInterval.Enabled());

    // The upper arrow steps back.
    bar.SetSmallChange(3);
    bar.UserControl_MouseDown(L, 0, 8, 5);
    bar.UserControl_MouseUp(L, 0, 8, 5);
    EXPECT_EQ(bar.Value(), 4);
    EXPECT_EQ(ev.activated, 2);
}

TEST(NewScrollbar, TrackPagesTowardsThePointerWhileHeld)
{
    Host host;
    NewScrollbar& bar = host.bar;
    Events ev;
    ev.Attach(bar);
    bar.Move(0, 0, 17, 200);
    bar.SetLargeChange(10);
    bar.SetValue(50); // thumb at 92..106
    ev.changes.clear();
    TimerPump pump({&bar.ScrollWaiter, &bar.ScrollInterval});

    bar.UserControl_MouseDown(L, 0, 8, 30);
    pump.Sync();
    EXPECT_EQ(bar.Value(), 40);
    // The track between the first arrow and the thumb is black while held.
    EXPECT_EQ(PixelAt(bar.Face().Surface(), 8, 20), gdi::RGB(0, 0, 0));
    // Leaving within the first 200 ms keeps the delayed repeat.
    bar.UserControl_MouseMove(L, 0, 40, 30);
    pump.Run(200);
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_TRUE(bar.ScrollInterval.Enabled());
    pump.Run(20);
    EXPECT_EQ(bar.Value(), 30);
    bar.UserControl_MouseMove(L, 0, 8, 30);
    pump.Run(200);
    // The thumb now covers the pointer: paging has stopped at 0 (thumb 17..31).
    EXPECT_EQ(bar.Value(), 0);
    // Moving past the thumb does not turn the direction.
    bar.UserControl_MouseMove(L, 0, 8, 150);
    pump.Run(100);
    EXPECT_EQ(bar.Value(), 0);
    bar.UserControl_MouseUp(L, 0, 8, 150);
    EXPECT_NE(PixelAt(bar.Face().Surface(), 8, 150), gdi::RGB(0, 0, 0));
    EXPECT_TRUE(ev.changes.front());
    EXPECT_EQ(std::count(ev.changes.begin(), ev.changes.end(), true), 1);
}

TEST(NewScrollbar, DraggingTheThumbScrollsThenReportsOneChange)
{
    Host host;
    NewScrollbar& bar = host.bar;
    Events ev;
    ev.Attach(bar);
    bar.SetOrientation(1);
    bar.Move(0, 0, 200, 17); // track 166, thumb 15 with LargeChange 10
    bar.SetLargeChange(10);
    ev.changes.clear();
    const int grabX = bar.MoveBar.Left + 5;
    bar.UserControl_MouseDown(L, 0, float(grabX), 8);
    for (int dx = 10; dx <= 80; dx += 10)
        bar.UserControl_MouseMove(L, 0, float(grabX + dx), 8);
    EXPECT_EQ(ev.scrolls, 8);
    EXPECT_TRUE(ev.changes.empty());
    EXPECT_EQ(bar.Value(), sys::CLng(80.0 / 151 * 100));
    // Far beyond the end: the thumb stops at Max.
    bar.UserControl_MouseMove(L, 0, 500, 40);
    EXPECT_EQ(bar.Value(), 100);
    bar.UserControl_MouseUp(L, 0, 500, 40);
    ASSERT_EQ(ev.changes.size(), 1u);
    EXPECT_FALSE(ev.changes[0]);
    EXPECT_EQ(bar.MoveBar.Left, 17 + 151);
}

TEST(NewScrollbar, Snapshot)
{
    Host host;
    QImage sheet(300, 140, QImage::Format_RGB32);
    sheet.fill(qRgb(255, 255, 255));
    NewScrollbar v1(&host), v2(&host), h1(&host), h2(&host);
    v1.Move(0, 0, 17, 120);
    v1.SetLargeChange(20);
    v1.SetValue(30);
    v2.Move(0, 0, 17, 30); // no track
    h1.SetOrientation(1);
    h1.Move(0, 0, 240, 17);
    h1.SetLargeChange(30);
    h1.SetValue(70);
    h2.SetOrientation(1);
    h2.Move(0, 0, 240, 17);
    h2.SetLargeChange(10);
    h2.SetValue(60);
    const auto face = [](NewScrollbar& bar, int w, int h) { return bar.Face().Surface().copy(0, 0, w, h); };
    const QImage idle = face(h2, 240, 17);
    h2.UserControl_MouseDown(L, 0, 30, 8); // held on the track before the thumb
    const QImage onTrack = face(h2, 240, 17);
    Paste(sheet, v1.Face().Surface(), 10, 10);
    Paste(sheet, v2.Face().Surface(), 35, 10);
    Paste(sheet, h1.Face().Surface(), 60, 10);
    Paste(sheet, h2.Face().Surface(), 60, 40);
    h2.UserControl_MouseUp(L, 0, 30, 8);
    const QImage released = face(h2, 240, 17);
    h2.UserControl_MouseDown(L, 0, 230, 8); // held on the right arrow
    const QImage onArrow = face(h2, 240, 17);
    Paste(sheet, h2.Face().Surface(), 60, 70);
    h2.UserControl_MouseUp(L, 0, 230, 8);
    EXPECT_FALSE(testsupport::SaveSnapshot(sheet, QStringLiteral("controls_scrollbars")).isEmpty());

    // The sheet shows the bars in their places.
    EXPECT_EQ(sheet.copy(10, 10, 17, 120), face(v1, 17, 120));
    EXPECT_EQ(sheet.copy(60, 10, 240, 17), face(h1, 240, 17));
    EXPECT_EQ(sheet.copy(60, 40, 240, 17), onTrack);
    EXPECT_EQ(sheet.copy(60, 70, 240, 17), onArrow);
    // Held on the track, the bar looks other than idle there and its right
    // arrow stays as it was; held on that arrow, the arrow looks pressed.
    const auto part = [](const QImage& bar, int x, int w) { return bar.copy(x, 0, w, 17); };
    EXPECT_NE(part(onTrack, 17, 60), part(idle, 17, 60));
    EXPECT_EQ(part(onTrack, 223, 17), part(idle, 223, 17));
    EXPECT_NE(part(onArrow, 223, 17), part(released, 223, 17));
}

} // namespace

TEST(NewScrollbar, TheWheelMovesEveryScrollBarBySmallChangeANotch)
{
    // The view a bar scrolls passes the wheel on; over the bar itself it
    // scrolls too. The platform's own bar and ours step alike.
    class Views : public forms::Form {
    public:
        Views() : bar(this), view(this), own(this), ownView(this) {}
        NewScrollbar bar;
        forms::PictureBox view;
        forms::VScrollBar own;
        forms::PictureBox ownView;
    };
    Views f;
    f.bar.Move(0, 0, 17, 100);
    f.view.Move(20, 0, 100, 100);
    f.own.Move(130, 0, 17, 100);
    f.ownView.Move(150, 0, 100, 100);
    f.view.MouseWheel = [&](int n, bool horizontal) {
        if (!horizontal)
            f.bar.Wheel(n);
    };
    f.ownView.MouseWheel = [&](int n, bool horizontal) {
        if (!horizontal)
            f.own.Wheel(n);
    };
    struct Case {
        const char* what;
        int notches;
        int portions;
        Qt::KeyboardModifiers mods;
        int expected;
    };
    const Case cases[] = {
        {"a notch towards the user", 1, 1, Qt::NoModifier, 57},
        {"two notches away", -2, 1, Qt::NoModifier, 36},
        {"a notch of a fine wheel in four portions", 1, 4, Qt::NoModifier, 57},
        {"past the end", 10, 1, Qt::NoModifier, 100},
        {"past the start", -10, 1, Qt::NoModifier, 0},
        {"with Shift the wheel goes sideways", 1, 1, Qt::ShiftModifier, 50},
    };
    Events events;
    events.Attach(f.bar);
    int ownChanges = 0;
    f.own.Change = [&] { ++ownChanges; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (forms::PictureBox* area : {&f.view, &f.ownView}) {
            f.bar.SetMax(100);
            f.bar.SetSmallChange(7);
            f.bar.SetValue(50);
            f.own.SetMax(100);
            f.own.SetSmallChange(7);
            f.own.SetValue(50);
            events.changes.clear();
            ownChanges = 0;
            testsupport::TurnWheel(area->Widget(), QPoint(50, 50), c.notches, false, c.mods, c.portions);
            const int value = area == &f.view ? f.bar.Value() : f.own.Value();
            EXPECT_EQ(value, c.expected) << (area == &f.view ? "our bar" : "the platform's bar");
            const int changes = area == &f.view ? int(events.changes.size()) : ownChanges;
            EXPECT_EQ(changes, c.expected == 50 ? 0 : 1);
        }
    }
    // Over the bars themselves.
    f.bar.SetValue(50);
    testsupport::TurnWheel(f.bar.Face().Widget(), QPoint(8, 50), 1);
    EXPECT_EQ(f.bar.Value(), 57);
    f.own.SetValue(50);
    testsupport::TurnWheel(f.own.Widget(), QPoint(8, 50), 1);
    EXPECT_EQ(f.own.Value(), 57);
}

TEST(NewScrollbar, TheShelfTreeTheFontListsAndTheDesignListScrollByWheelRowsANotch)
{
    // The platform's lists under the product's own controls: the wheel moves
    // their bar by the desktop's rows a notch, over the list and (font
    // dialogs) over the edit field above it, which keeps the chosen font.
    class Dialog : public forms::Form {
    public:
        Dialog() : shelves(this), fonts(this), designs(this) {}
        QzKoShelves shelves;
        FontDialogControls fonts;
        forms::ListBox designs;
    };
    Dialog f;
    f.Move(0, 0, 700, 400);
    f.shelves.Move(300, 10, 180, 120);
    f.designs.Move(500, 10, 180, 120);
    forms::Node* root = f.shelves.Add(nullptr, 0, QStringLiteral("root"), QStringLiteral("Meine Alben"));
    f.fonts.FillLists(); // the sizes; the fonts are the test's own
    f.fonts.cmbFont.Clear();
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("Regal %1").arg(i, 2, 10, QLatin1Char('0'));
        f.shelves.Add(root, forms::tvwChild, name, name);
        f.fonts.cmbFont.AddItem(QStringLiteral("Schrift %1").arg(i, 2, 10, QLatin1Char('0')));
        f.designs.AddItem(QStringLiteral("Design %1").arg(i, 2, 10, QLatin1Char('0')));
    }
    root->SetExpanded(true);
    f.fonts.cmbFont.SetListIndex(0);
    f.Show();
    forms::DoEvents();

    // The list a control scrolls: the tree or list itself, or a combo box's open list.
    const auto areaOf = [](forms::Control& control) -> QAbstractScrollArea* {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control.Widget()))
            return area;
        return control.Widget()->findChild<QListView*>();
    };
    struct Row {
        const char* what;
        forms::Control* control;
        QWidget* under; // where the pointer is
    };
    QLineEdit* fontEdit = f.fonts.cmbFont.Widget()->findChild<QLineEdit*>();
    ASSERT_NE(fontEdit, nullptr);
    const Row rows[] = {
        {"the shelf tree", &f.shelves, areaOf(f.shelves)->viewport()},
        {"the font list", &f.fonts.cmbFont, areaOf(f.fonts.cmbFont)->viewport()},
        {"the font name field above its list", &f.fonts.cmbFont, fontEdit},
        {"the font size list", &f.fonts.cmbFontSize, areaOf(f.fonts.cmbFontSize)->viewport()},
        {"the cover design list", &f.designs, areaOf(f.designs)->viewport()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QScrollBar* bar = areaOf(*row.control)->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 3 * forms::WheelRows() * bar->singleStep())
            << "the list must be longer than shown";
        bar->setValue(0);
        const int step = forms::WheelRows() * bar->singleStep();
        testsupport::TurnWheel(row.under, QPoint(20, 5), 1);
        EXPECT_EQ(bar->value(), step);
        testsupport::TurnWheel(row.under, QPoint(20, 5), 2);
        EXPECT_EQ(bar->value(), 3 * step);
        testsupport::TurnWheel(row.under, QPoint(20, 5), -1);
        EXPECT_EQ(bar->value(), 2 * step);
        testsupport::TurnWheel(row.under, QPoint(20, 5), -10);
        EXPECT_EQ(bar->value(), 0) << "stops at the start";
        testsupport::TurnWheel(row.under, QPoint(20, 5), 1000);
        EXPECT_EQ(bar->value(), bar->maximum()) << "stops at the end";
    }
    EXPECT_EQ(f.fonts.cmbFont.ListIndex(), 0) << "the wheel scrolls the font list, it chooses no other font";
}
