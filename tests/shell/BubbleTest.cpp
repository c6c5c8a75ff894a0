// Help bubbles: the bubble window's geometry, shape and reveal, the bubble
// states of the main window with their texts, anchors and marks per user.
#include "QuietStart.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "display/QzPicView.h"
#include "editing/PhotoListPage.h"
#include "editing/QzVidView.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "platform/forms/Application.h"
#include "platform/forms/Overlay.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Clock.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmMain.h"
#include "shell/modFadeInCircularly.h"
#include "shell/modKorviHelp.h"
#include "shell/modKorviStart.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Placement = frmBubble::Placement;

// ---------------------------------------------------------------- placement

// Where the arrow of a bubble of that shape and size ends, relative to the
// bubble: the farthest point of the shape beyond the body, in the middle of
// its outermost row or column; none without an arrow.
std::optional<QPoint> ArrowTip(const QRegion& Shape, QSize Size)
{
    const QRect box = Shape.boundingRect();
    const auto middle = [&](bool row, int at) {
        int from = INT_MAX, to = INT_MIN;
        for (const QRect& r : Shape)
            if (row ? (r.top() <= at && at <= r.bottom()) : (r.left() <= at && at <= r.right())) {
                from = std::min(from, row ? r.left() : r.top());
                to = std::max(to, row ? r.right() : r.bottom());
            }
        return (from + to + 1) / 2;
    };
    if (box.top() < 13)
        return QPoint(middle(true, box.top()), box.top());
    if (box.bottom() + 1 > Size.height() - 13)
        return QPoint(middle(true, box.bottom()), box.bottom() + 1);
    if (box.left() < 14)
        return QPoint(box.left(), middle(false, box.left()));
    if (box.right() + 1 > Size.width() - 12)
        return QPoint(box.right() + 1, middle(false, box.right()));
    return std::nullopt;
}

TEST(BubblePlacement, PointAndArrowAlongTheEdge)
{
    // A bubble of 250 x 100 in a host area of 1000 x 700.
    struct Case {
        const char* name;
        int32_t align, x, y, arrow;
        Placement expected;
    } cases[] = {
        {"below, centred", 1, 500, 300, 0, {375, 300, 125}},
        {"below, arrow near the start", 1, 500, 300, 1, {474, 300, 26}},
        {"above, arrow near the far end", 3, 500, 300, 2, {280, 200, 220}},
        {"left of the point, centred", 2, 500, 300, 0, {250, 250, 50}},
        {"right of the point, near the start", 4, 500, 300, 1, {500, 274, 26}},
        {"right of the point, near the far end", 4, 500, 300, 7, {500, 232, 68}},
        // Near the right edge the bubble stays at most 12 beyond the area and
        // the arrow never comes closer than 30 to the bubble's right end.
        {"below, at the right edge", 1, 995, 20, 0, {762, 20, 220}},
        {"below, at the left edge", 1, 3, 20, 0, {-12, 20, 26}},
        // Near the bottom the bubble stays at most 13 below the area and the
        // arrow keeps between 26 and H - 32 from its top.
        {"right of the point, at the bottom", 4, 40, 698, 0, {40, 613, 68}},
        {"left of the point, at the top", 2, 400, 2, 0, {150, -13, 26}},
    };
    for (const Case& c : cases) {
        const Placement p = frmBubble::Place(c.align, c.x, c.y, c.arrow, 250, 100, 1000, 700);
        EXPECT_EQ(std::make_tuple(p.BX, p.BY, p.A),
                  std::make_tuple(c.expected.BX, c.expected.BY, c.expected.A))
            << c.name;
    }
}

TEST(BubblePlacement, KeptWholeOnTheScreenWithTheArrowOnThePoint)
{
    // A bubble of 250 x 100 in a host area of 1000 x 700 that lies on a
    // screen: where the area reaches the screen's edge, the margin Place
    // lets a bubble stand beyond the area stays on the screen; along its
    // edge the arrow still touches the point.
    struct Case {
        const char* name;
        QRect area, screen;
        int32_t align, x, y;
        Placement expected;
    } cases[] = {
        {"below, at the screen's left edge", {0, 0, 1000, 700}, {0, 0, 1000, 700}, 1, 3, 20, {0, 20, 26}},
        {"below, at the screen's right edge", {0, 0, 1000, 700}, {0, 0, 1000, 700}, 1, 995, 20, {750, 20, 220}},
        {"right of the point, at the screen's foot", {0, 0, 1000, 700}, {0, 0, 1000, 700}, 4, 40, 698, {40, 600, 68}},
        {"left of the point, at the screen's top", {0, 0, 1000, 700}, {0, 0, 1000, 700}, 2, 400, 2, {150, 0, 26}},
        // An area inside a frame whose top lies above the screen: the area
        // starts 24 rows down the screen.
        {"left of the point, in a frame", {2, 24, 1000, 700}, {0, 0, 1600, 1000}, 2, 400, 2, {150, -13, 26}},
        {"left of the point, a frame off the top", {-2, -8, 1000, 700}, {0, 0, 1600, 1000}, 2, 400, 2,
         {150, 8, 26}},
        // Away from the screen's edges the area's margin holds as before.
        {"below, an area in the screen's middle", {300, 200, 1000, 700}, {0, 0, 1600, 1000}, 1, 3, 20,
         {-12, 20, 26}},
    };
    for (const Case& c : cases) {
        const QRect room = frmBubble::Room(c.area, c.screen);
        const Placement p = frmBubble::Within(frmBubble::Place(c.align, c.x, c.y, 0, 250, 100, 1000, 700),
                                              c.align, c.x, c.y, 250, 100, room);
        EXPECT_EQ(std::make_tuple(p.BX, p.BY, p.A), std::make_tuple(c.expected.BX, c.expected.BY, c.expected.A))
            << c.name;
        EXPECT_TRUE(c.screen.contains(QRect(c.area.topLeft() + QPoint(p.BX, p.BY), QSize(250, 100)))) << c.name;
    }
}

TEST(BubblePlacement, ClearOfTheBubblesAlreadyOpen)
{
    // A bubble of 250 x 100 in a host area of 1000 x 700; its arrow stays
    // on the point: A across from it on the side the bubble lies on.
    struct Case {
        const char* name;
        int32_t align, x, y;
        std::vector<QRect> taken;
        Placement expected;
    } cases[] = {
        {"nothing in the way", 1, 500, 300, {{0, 0, 250, 100}}, {375, 300, 125, 1}},
        {"touching is no overlap", 1, 500, 300, {{125, 300, 250, 100}}, {375, 300, 125, 1}},
        // Slid along the edge as far as needed, the arrow still on the point.
        {"below, another bubble to its left", 1, 500, 300, {{200, 300, 250, 100}}, {450, 300, 50, 1}},
        {"below, another bubble to its right", 1, 500, 300, {{560, 300, 250, 100}}, {310, 300, 190, 1}},
        {"right of the point, another bubble above", 4, 500, 300, {{500, 200, 250, 100}}, {474, 300, 26, 1}},
        // No place along the edge: turned to the side of the point where it
        // moves least.
        {"below, covered from both sides", 1, 500, 300, {{250, 300, 500, 100}}, {375, 200, 125, 3}},
        {"below at the bottom, covered", 1, 500, 600, {{250, 600, 500, 100}}, {375, 500, 125, 3}},
        {"below, two in the way", 1, 500, 300, {{200, 300, 250, 100}, {450, 300, 250, 100}}, {375, 200, 125, 3}},
        {"left of the point, covered", 2, 500, 300, {{250, 200, 250, 200}}, {500, 250, 50, 4}},
        // Neither below nor above: beside the point, where it is free.
        {"below and above taken on the right", 1, 500, 300, {{500, 300, 400, 100}, {500, 200, 400, 100}},
         {250, 274, 26, 2}},
        {"below and above taken on the left", 1, 500, 300, {{100, 300, 400, 100}, {100, 200, 400, 100}},
         {500, 274, 26, 4}},
        // At the area's top the side above leaves the room: to the right.
        {"below at the top, covered on the left", 1, 500, 20, {{250, 20, 250, 100}}, {500, -6, 26, 4}},
        // Covered everywhere: where it was asked for.
        {"no free place", 1, 500, 300, {{-100, -100, 1200, 900}}, {375, 300, 125, 1}},
    };
    for (const Case& c : cases) {
        const Placement p = frmBubble::Arrange({{c.align, c.x, c.y, 0, 250, 100, QRect(), 0}}, 1000, 700,
                                               frmBubble::Room(QRect(0, 0, 1000, 700), QRect()), c.taken)
                                .front();
        EXPECT_EQ(std::make_tuple(p.BX, p.BY, p.A, p.Align),
                  std::make_tuple(c.expected.BX, c.expected.BY, c.expected.A, c.expected.Align))
            << c.name;
    }
}

TEST(BubbleShape, BodyAndArrowOfTheSide)
{
    const int32_t W = 250, H = 100, A = 60;
    struct Case {
        int32_t align;
        QPoint inArrow;
        QPoint outside;
    } cases[] = {
        {1, {A, 2}, {A + 20, 5}},
        {2, {W - 3, A + 1}, {W - 3, A + 20}},
        {3, {A, H - 3}, {A + 20, H - 5}},
        {4, {2, A}, {5, A + 20}},
    };
    for (const Case& c : cases) {
        const gdi::RegionPtr owned = frmBubble::Shape(c.align, A, W, H);
        ASSERT_TRUE(owned) << c.align;
        const QRegion& shape = owned->region;
        EXPECT_TRUE(shape.contains(QPoint(W / 2, H / 2))) << c.align;
        EXPECT_TRUE(shape.contains(c.inArrow)) << c.align;
        EXPECT_FALSE(shape.contains(c.outside)) << c.align;
        EXPECT_FALSE(shape.contains(QPoint(2, 2))) << c.align; // the soft corner stays outside
    }
}

// ---------------------------------------------------------------- the bubble window

// The program folder with the bubble skin and a virtual clock; every bubble,
// the host and the loaded skin go at the end.
class BubbleTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
    }
    void TearDown() override
    {
        shelltest::UnloadHelpBubbles();
        host_.reset();
        modFadeInCircularly::FrameObserver = nullptr;
        modKorvi::BubbleSkin.reset();
        modKorvi::AppPath = savedAppPath_;
    }
    QString savedAppPath_;
    std::unique_ptr<forms::Form> host_;
    sys::VirtualClock clock_;
};

class BubbleWindow : public BubbleTestBase {
protected:
    void SetUp() override
    {
        BubbleTestBase::SetUp();
        host_ = std::make_unique<forms::Form>();
        host_->SetBorderStyle(forms::vbBSNone);
        host_->Move(100, 50, 800, 600);
        host_->Show();
    }
};

TEST_F(BubbleWindow, LabelsAndHeightFollowTitleAndText)
{
    struct Case {
        const char* name;
        QString title, text;
    } cases[] = {
        {"both", QStringLiteral("Titel"), QStringLiteral("Ein Text\r\n\r\nmit zwei Absätzen.")},
        {"no title", QString(), QStringLiteral("Nur ein Text.")},
        {"no text", QStringLiteral("Nur ein Titel"), QString()},
    };
    for (const Case& c : cases) {
        frmBubble& b = frmBubble::Create();
        b.Init(host_.get(), 1, 400, 300, c.title, c.text, 0);
        EXPECT_EQ(b.Width(), 250) << c.name;
        EXPECT_EQ(b.BubbleWidth(), 250) << c.name;
        EXPECT_EQ(b.lblTitle.Visible(), !c.title.isEmpty()) << c.name;
        EXPECT_EQ(b.lblText.Visible(), !c.text.isEmpty()) << c.name;
        const forms::Label& first = c.title.isEmpty() ? b.lblText : b.lblTitle;
        EXPECT_EQ(QPoint(first.Left(), first.Top()), QPoint(24, 24)) << c.name;
        EXPECT_EQ(first.Width(), 196) << c.name;
        int32_t expectedH = 24 + 30;
        if (!c.title.isEmpty())
            expectedH += b.lblTitle.Height();
        if (!c.text.isEmpty())
            expectedH += b.lblText.Height();
        if (!c.title.isEmpty() && !c.text.isEmpty()) {
            expectedH += 6;
            EXPECT_EQ(b.lblText.Top(), 24 + b.lblTitle.Height() + 6) << c.name;
        }
        EXPECT_EQ(b.BubbleHeight(), expectedH) << c.name;
        EXPECT_EQ(b.Height(), expectedH) << c.name;
        // Named to the window system by its heading, never by the program file's name.
        const QString name = b.Widget()->window()->windowTitle();
        if (c.title.isEmpty())
            EXPECT_FALSE(name.isEmpty() || name == QStringLiteral("korvo")) << c.name;
        else
            EXPECT_EQ(name, c.title) << c.name;
        // Below the point, centred on it, relative to the host's corner.
        EXPECT_EQ(QPoint(b.Left(), b.Top()), QPoint(100 + 400 - 125, 50 + 300)) << c.name;
        EXPECT_TRUE(b.Visible()) << c.name;
        b.Unload();
    }
}

TEST_F(BubbleWindow, ClampedAtTheHostsEdges)
{
    frmBubble& right = frmBubble::Create();
    // At most 12 and 13 beyond the host, and never off the screen.
    const QRect screen = forms::Screen.Bounds();
    right.Init(host_.get(), 1, 795, 100, QStringLiteral("Rand"), QStringLiteral("Rechts am Rand."), 0);
    EXPECT_EQ(right.Left(), std::min(100 + 800 + 12, screen.right() + 1) - 250);
    // A point too near the bottom for a bubble beside it to reach with its
    // arrow: the bubble turns above it, its arrow on the point.
    frmBubble& bottom = frmBubble::Create();
    bottom.Init(host_.get(), 4, 40, 598, QString(), QStringLiteral("Unten am Rand."), 0);
    EXPECT_LE(bottom.Top() + bottom.Height(), std::min(50 + 600 + 13, screen.bottom() + 1));
    ASSERT_TRUE(bottom.BubbleShape());
    const std::optional<QPoint> tip =
        ArrowTip(bottom.BubbleShape()->region, QSize(bottom.Width(), bottom.Height()));
    ASSERT_TRUE(tip);
    EXPECT_LE((QPoint(bottom.Left(), bottom.Top()) + *tip - QPoint(100 + 40, 50 + 598)).manhattanLength(), 3);
}

TEST_F(BubbleTestBase, PlacedOnTheHostsInnerAreaInsideItsFrame)
{
    // A host in a frame: the points it asks for are places of its inner area.
    host_ = std::make_unique<forms::Form>();
    host_->SetCaption(QStringLiteral("Gastfenster"));
    host_->Move(100, 50, 800, 600);
    host_->Show();
    forms::DoEvents();
    const QRect inner = host_->ClientScreenRect();
    ASSERT_NE(inner.topLeft(), QPoint(host_->Left(), host_->Top())) << "the host has no frame to place against";
    frmBubble& b = frmBubble::Create();
    b.Init(host_.get(), 1, 400, 300, QStringLiteral("Titel"), QStringLiteral("Text"), 0);
    EXPECT_EQ(QPoint(b.Left(), b.Top()), inner.topLeft() + QPoint(400 - 125, 300));
    // Kept at most 12 beyond the inner area, not the frame, and on the screen.
    frmBubble& right = frmBubble::Create();
    right.Init(host_.get(), 1, inner.width() - 5, 100, QStringLiteral("Rand"), QString(), 0);
    EXPECT_EQ(right.Left() + 250, std::min(inner.left() + inner.width() + 12, forms::Screen.Bounds().right() + 1));
}

TEST_F(BubbleWindow, BubblesShownOneAfterTheOtherDoNotOverlap)
{
    frmBubble& first = frmBubble::Create();
    first.Init(host_.get(), 1, 200, 300, QStringLiteral("Eins"), QStringLiteral("Der erste Text."), 0);
    frmBubble& second = frmBubble::Create();
    second.Init(host_.get(), 1, 400, 300, QStringLiteral("Zwei"), QStringLiteral("Der zweite Text."), 0);
    const QRect a(first.Left(), first.Top(), first.Width(), first.Height());
    const QRect b(second.Left(), second.Top(), second.Width(), second.Height());
    EXPECT_FALSE(a.intersects(b)) << "at " << b.x() << "," << b.y();
    // Slid along its edge, its arrow still touches the point.
    EXPECT_EQ(b.top(), 50 + 300);
    EXPECT_EQ(b.left(), a.right() + 1);
}

// A window manager may move the host, or put its frame around it anew,
// after its bubbles were placed (as it settles a window that has just come
// up): the bubbles go with it and keep pointing at their places, also the
// first one when the host moves while the second still comes up.
TEST_F(BubbleWindow, BubblesGoWithTheirHostWhenItMoves)
{
    struct Case {
        const char* name;
        bool whileComing;
    };
    const Case cases[] = {{"moved once they are up", false}, {"moved while the second comes up", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->Move(100, 50, 800, 600);
        forms::DoEvents();
        const QPoint by(-3, -5);
        int reveals = 0;
        modFadeInCircularly::FrameObserver = [&](int32_t r, double) {
            if (r == 20 && ++reveals == 2 && c.whileComing)
                host_->Move(100 + by.x(), 50 + by.y());
        };
        frmBubble& first = frmBubble::Create();
        first.Init(host_.get(), 1, 200, 300, QStringLiteral("Eins"), QStringLiteral("Der erste Text."), 0);
        frmBubble& second = frmBubble::Create();
        second.Init(host_.get(), 1, 400, 300, QStringLiteral("Zwei"), QStringLiteral("Der zweite Text."), 0);
        modFadeInCircularly::FrameObserver = nullptr;
        if (!c.whileComing)
            host_->Move(100 + by.x(), 50 + by.y());
        // Below their points, the second slid right of the first.
        const QPoint firstAt = QPoint(100 + 200 - 125, 50 + 300) + by;
        const QPoint secondAt = QPoint(100 + 200 - 125 + 250, 50 + 300) + by;
        const auto at = [](const frmBubble& b) { return QPoint(b.Left(), b.Top()); };
        QElapsedTimer waited;
        waited.start();
        while ((at(first) != firstAt || at(second) != secondAt) && waited.elapsed() < 5000)
            forms::DoEvents();
        EXPECT_EQ(at(first), firstAt);
        EXPECT_EQ(at(second), secondAt);
        EXPECT_TRUE(first.Visible());
        EXPECT_TRUE(second.Visible());
        first.Unload();
        second.Unload();
    }
}

TEST_F(BubbleWindow, WithoutHostPlacedInScreenPixels)
{
    frmBubble& b = frmBubble::Create();
    b.Init(nullptr, 3, 300, 400, QStringLiteral("Bildschirm"), QStringLiteral("Ohne Fenster."), 1);
    EXPECT_EQ(QPoint(b.Left(), b.Top()), QPoint(300 - 26, 400 - b.Height()));
    EXPECT_EQ(b.Host(), nullptr);
}

TEST_F(BubbleWindow, RevealGrowsFromTheArrowTipEveryTenMilliseconds)
{
    std::vector<std::pair<int32_t, double>> frames;
    modFadeInCircularly::FrameObserver = [&](int32_t r, double t) { frames.emplace_back(r, t); };
    frmBubble& b = frmBubble::Create();
    b.Init(host_.get(), 1, 400, 300, QStringLiteral("Titel"), QStringLiteral("Text"), 1);
    // The tip lies 26 from the bubble's left end; the farthest corner decides the end.
    const double R = std::hypot(250 - 26, double(b.BubbleHeight()));
    ASSERT_FALSE(frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].first, int32_t(20 * (i + 1)));
        if (i > 0) {
            EXPECT_GE(frames[i].second - frames[i - 1].second, 0.01 - 1e-9);
        }
    }
    EXPECT_LE(frames.back().first, std::lround(R));
    EXPECT_GT(frames.back().first + 20, std::lround(R));
}

TEST_F(BubbleWindow, AClickDuringTheRevealClosesTheBubbleForGood)
{
    const int32_t before = modKorvi::OpenBubbleCount;
    frmBubble& b = frmBubble::Create();
    int frames = 0;
    // The user clicks the bubble while it is still growing; the click comes
    // in with the events the reveal lets run.
    modFadeInCircularly::FrameObserver = [&](int32_t, double) {
        if (++frames != 3)
            return;
        QWidget* w = b.ClientWidget();
        ASSERT_NE(w, nullptr);
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(30, 30),
                                                       w->mapToGlobal(QPointF(30, 30)), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    };
    b.Init(host_.get(), 1, 400, 300, QStringLiteral("Titel"), QStringLiteral("Ein längerer Text."), 1);
    EXPECT_EQ(frames, 3); // the reveal ended with the click
    forms::DoEvents();
    EXPECT_FALSE(b.Loaded());
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(modKorvi::OpenBubbleCount, before);
}

TEST_F(BubbleWindow, OpenBubblesAreCountedAndAKeyClosesOne)
{
    const int32_t before = modKorvi::OpenBubbleCount;
    frmBubble& a = frmBubble::Create();
    a.Init(host_.get(), 1, 200, 200, QStringLiteral("Eins"), QString(), 0);
    frmBubble& b = frmBubble::Create();
    b.Init(host_.get(), 1, 500, 200, QStringLiteral("Zwei"), QString(), 0);
    EXPECT_EQ(modKorvi::OpenBubbleCount, before + 2);
    int key = 'A';
    b.Form_KeyDown(key, 0);
    EXPECT_FALSE(b.Loaded());
    EXPECT_EQ(modKorvi::OpenBubbleCount, before + 1);
    // With another window of the program active, the timer closes the other one.
    forms::Form other;
    other.Move(0, 0, 100, 100);
    other.Show();
    forms::DoEvents();
    ASSERT_EQ(forms::Screen.ActiveForm(), &other);
    a.tmrHide_Timer();
    EXPECT_FALSE(a.Loaded());
    EXPECT_EQ(modKorvi::OpenBubbleCount, before);
    other.Unload();
}

// A host that counts the keys and clicks it gets.
class CountingHost : public forms::Form {
public:
    int keys = 0;
    int clicks = 0;
    void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) override { ++keys; }
    void Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) override { ++clicks; }
};

// Bubbles come up beside the work: a key or a click in the host goes to the
// host and closes every bubble; while the host takes no input (more bubbles
// coming up), they stay. (That the host keeps the keyboard shows on an X
// server: the screen script of the bubbles.)
TEST_F(BubbleWindow, TheHostKeepsTheKeyboardAndAPressThereClosesTheBubbles)
{
    struct Case {
        const char* name;
        bool key;          // else a click
        bool hostDisabled; // as while the main window shows its bubbles
        bool closed;
        int reached; // keys or clicks the host got
    };
    const Case cases[] = {
        {"a key", true, false, true, 1},
        {"a click", false, false, true, 1},
        {"a key while the host takes no input", true, true, false, 0},
        {"a click while the host takes no input", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = new CountingHost;
        host_.reset(host);
        host->SetBorderStyle(forms::vbBSNone);
        host->Move(100, 50, 800, 600);
        host->Show();
        forms::DoEvents();
        ASSERT_EQ(forms::Screen.ActiveForm(), host);
        const int32_t before = modKorvi::OpenBubbleCount;
        frmBubble& a = frmBubble::Create();
        a.Init(host, 1, 200, 200, QStringLiteral("Eins"), QString(), 0);
        frmBubble& b = frmBubble::Create();
        b.Init(host, 1, 500, 200, QStringLiteral("Zwei"), QString(), 0);
        forms::DoEvents();
        EXPECT_TRUE(a.Visible());
        EXPECT_TRUE(b.Visible());
        host->SetEnabled(!c.hostDisabled);
        QWidget* w = host->ClientWidget();
        if (c.key) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
            QApplication::sendEvent(w, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
            QApplication::sendEvent(w, &up);
        } else {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
        }
        EXPECT_EQ(c.key ? host->keys : host->clicks, c.reached);
        EXPECT_EQ(a.Loaded(), !c.closed);
        EXPECT_EQ(b.Loaded(), !c.closed);
        EXPECT_EQ(modKorvi::OpenBubbleCount, c.closed ? before : before + 2);
        a.Unload();
        b.Unload();
        host->SetEnabled(true);
    }
}

TEST_F(BubbleWindow, MissingSkinStillShowsTheBubble)
{
    modKorvi::AppPath = QStringLiteral("/nonexistent/");
    frmBubble& b = frmBubble::Create();
    b.Init(host_.get(), 2, 400, 300, QStringLiteral("Ohne Haut"), QStringLiteral("Text"), 0);
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Left(), 100 + 400 - 250);
}

// The bubbles of "Regale verwalten" go with it: closed by "Schließen" with
// its bubbles up, they close too; closed by the window system while they
// still come up one after the other, the ones up close and the rest never
// come. Once the window is gone, none holds on to it.
TEST_F(BubbleTestBase, TheShelfManagementsBubblesGoWithIt)
{
    modKorvi::CfgLibraryPath = testsupport::HomeDir() + QStringLiteral("/Alben");
    ASSERT_TRUE(QDir().mkpath(modKorvi::CfgLibraryPath));
    for (const bool whileComing : {false, true}) {
        SCOPED_TRACE(whileComing ? "closed while its bubbles come up" : "closed with its bubbles up");
        frmEditShelves& w = forms::Instance<frmEditShelves>();
        w.Show();
        forms::DoEvents();
        // Those it shows on its own the first time are closed; its bubble
        // button brings them all back.
        shelltest::UnloadHelpBubbles();
        const int32_t before = modKorvi::OpenBubbleCount;
        int reveals = 0;
        modFadeInCircularly::FrameObserver = [&](int32_t r, double) {
            if (r == 20 && ++reveals == 2 && whileComing)
                w.AskToClose();
        };
        testsupport::ClickButton(w.btnBubbles);
        modFadeInCircularly::FrameObserver = nullptr;
        if (whileComing) {
            EXPECT_EQ(reveals, 2) << "a bubble came up after its window had gone";
        } else {
            EXPECT_EQ(reveals, 3);
            EXPECT_EQ(modKorvi::OpenBubbleCount, before + 3);
            testsupport::ClickButton(w.Command3); // Schließen
        }
        for (int turn = 0; turn < 5; ++turn)
            forms::DoEvents();
        EXPECT_FALSE(forms::IsLoaded<frmEditShelves>());
        EXPECT_EQ(modKorvi::OpenBubbleCount, before) << "bubbles outlive the window they explain";
        for (forms::Form* form : forms::LoadedForms()) {
            if (const auto* bubble = dynamic_cast<const frmBubble*>(form)) {
                EXPECT_EQ(bubble->Host(), nullptr);
            }
        }
    }
    modKorvi::CfgLibraryPath.clear();
}

// A bubble closed as soon as it came up, before the window system's hand-
// over of the focus to it was handled, is still held by Qt while that
// hand-over is handled; "Regale verwalten", a tool window that counts as
// active beside it, makes its own bubbles meanwhile. The closed bubble is
// freed once the events being handled are over, not from within them (which
// crashed).
TEST_F(BubbleTestBase, ABubbleClosedIsFreedOnlyOnceTheEventsBeingHandledAreOver)
{
    modKorvi::CfgLibraryPath = testsupport::HomeDir() + QStringLiteral("/Alben");
    ASSERT_TRUE(QDir().mkpath(modKorvi::CfgLibraryPath));
    host_ = std::make_unique<forms::Form>();
    host_->Move(100, 50, 800, 600);
    host_->Show();
    forms::DoEvents();
    frmBubble& b = frmBubble::Create();
    b.Init(host_.get(), 1, 400, 300, QStringLiteral("Titel"), QStringLiteral("Text"), 0);
    const QPointer<QWidget> window = b.Widget();
    shelltest::UnloadHelpBubbles();
    // Whether "Regale verwalten" is handling an event when the closed
    // bubble's window goes.
    frmEditShelves& shelves = forms::Instance<frmEditShelves>();
    std::optional<bool> freedWithinAnEvent;
    QObject::connect(window, &QObject::destroyed, [&] { freedWithinAnEvent = shelves.busy_ > 0; });
    const int32_t made = frmBubble::MadeCount();
    shelves.Show();
    forms::DoEvents();
    EXPECT_GT(frmBubble::MadeCount(), made) << "no bubble was made as the window became active";
    for (int turn = 0; turn < 3; ++turn)
        forms::DoEvents();
    ASSERT_TRUE(freedWithinAnEvent.has_value()) << "the closed bubble is never freed";
    EXPECT_FALSE(*freedWithinAnEvent) << "freed from under the events being handled";
    forms::Unload<frmEditShelves>();
    modKorvi::CfgLibraryPath.clear();
}

// A bubble stays while its host lives, a drawing of a window (never loaded)
// as well, and closes at its next tick once the host is no more, rather
// than follow what is left of it (which crashed).
TEST_F(BubbleTestBase, ABubbleGoesWhenItsHostIsNoMore)
{
    struct Case {
        const char* name;
        bool shown;
    };
    const Case cases[] = {{"a drawing of a window, never loaded", false}, {"a shown window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<forms::Form>();
        host_->Move(100, 50, 800, 600);
        if (c.shown)
            host_->Show();
        forms::DoEvents();
        const int32_t before = modKorvi::OpenBubbleCount;
        frmBubble::Create().Init(host_.get(), 1, 400, 300, QStringLiteral("Titel"), QStringLiteral("Text"),
                                 0);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100)
            forms::DoEvents();
        ASSERT_EQ(modKorvi::OpenBubbleCount, before + 1) << "the bubble closed while its host was there";
        host_.reset();
        waited.restart();
        while (modKorvi::OpenBubbleCount > before && waited.elapsed() < 5000)
            forms::DoEvents();
        EXPECT_EQ(modKorvi::OpenBubbleCount, before) << "the bubble outlived its host";
    }
}

// ---------------------------------------------------------------- bubble states

class BubbleStates : public BubbleTestBase {
protected:
    void SetUp() override
    {
        BubbleTestBase::SetUp();
        host_ = std::make_unique<frmMain>();
        F().AlbEditBar.hwnd().SetHeight(134);
        F().Move(0, 0, 1024, 768);
        F().Move(0, 0, 2 * 1024 - F().ScaleWidth(), 2 * 768 - F().ScaleHeight());
        F().ShowPage(0);
    }
    frmMain& F() { return static_cast<frmMain&>(*host_); }

    static int32_t Mark(int32_t state)
    {
        return modRegTools::GetLong(QStringLiteral("Software\\Tesmo\\Korvi\\HelpBubbles"),
                                    QString::number(state), 0, registry::HKEY_CURRENT_USER);
    }
    static QStringList Titles(const std::vector<modKorvi::HelpBubble>& list)
    {
        QStringList titles;
        for (const auto& b : list)
            titles << b.Title;
        return titles;
    }
};

TEST_F(BubbleStates, EveryStateHasItsBubbles)
{
    F().PicViewCtl = &F().picActivePhoto;
    struct Case {
        int32_t state;
        int count;
        QString firstTitle;
        int32_t firstAlign;
        int32_t firstArrow;
    } cases[] = {
        {1, 2, QStringLiteral("Hilfreiche Sprechblasen"), 1, 0},
        {2, 4, QStringLiteral("Albenregal"), 4, 0},
        {3, 5, QStringLiteral("Albenregal"), 4, 0},
        {4, 4, QStringLiteral("Deckblatt"), 4, 0},
        {5, 6, QStringLiteral("Deckblatt"), 4, 0},
        {6, 6, QStringLiteral("Photoliste"), 1, 0},
        {7, 7, QString(), 1, 0},
        {8, 5, QStringLiteral("Zuschneiden"), 1, 0},
        {9, 6, QString(), 1, 0},
        {10, 1, QStringLiteral("Regalliste ausgeblendet"), 4, 0},
        {11, 1, QStringLiteral("Schmuckobjektauswahl"), 4, 0},
        {12, 2, QStringLiteral("Vorschau der Präsentation"), 2, 0},
        {13, 1, QStringLiteral("Soooo viele Alben!"), 4, 0},
        {14, 0, QString(), 0, 0},
        {15, 1, QStringLiteral("Ein schönes Regal!"), 4, 0},
        {16, 0, QString(), 0, 0},
        {17, 1, QString(), 2, 0},
        {18, 0, QString(), 0, 0},
    };
    for (const Case& c : cases) {
        const auto list = F().StateBubbleList(c.state);
        ASSERT_EQ(int(list.size()), c.count) << "state " << c.state;
        if (c.count == 0)
            continue;
        EXPECT_EQ(list[0].Title, c.firstTitle) << "state " << c.state;
        EXPECT_EQ(list[0].Align, c.firstAlign) << "state " << c.state;
        EXPECT_EQ(list[0].Arrow, c.firstArrow) << "state " << c.state;
        for (const auto& b : list)
            EXPECT_FALSE(b.Text.isEmpty()) << "state " << c.state;
    }
}

TEST_F(BubbleStates, ConditionsChooseTheRows)
{
    // Library in view mode: with automatic hiding one shelf-list bubble, else two.
    F().Library().Settings().AutoHideShelves = true;
    EXPECT_EQ(Titles(F().StateBubbleList(2)),
              (QStringList{QStringLiteral("Albenregal"), QStringLiteral("Regalliste ausgeblendet"),
                           QStringLiteral("Bearbeitungsmodus")}));
    F().Library().Settings().AutoHideShelves = false;
    EXPECT_EQ(Titles(F().StateBubbleList(2)),
              (QStringList{QStringLiteral("Albenregal"), QStringLiteral("Regalliste"), QString(),
                           QStringLiteral("Bearbeitungsmodus")}));

    // Properties view: the kind word, and turning and cutting only for photos.
    struct Kind {
        int32_t type;
        const char* word;
        int count;
    } kinds[] = {{0, "Photo", 6}, {1, "Video", 4}, {-1, "Objekt", 4}};
    for (const Kind& k : kinds) {
        F().Album_SelectionItemType = k.type;
        const auto list = F().StateBubbleList(9);
        ASSERT_EQ(int(list.size()), k.count) << k.word;
        const QString word = QLatin1String(k.word);
        EXPECT_TRUE(
            list[0].Text.contains(QStringLiteral("das ausgewählte ") + word + QStringLiteral(" eingeben")))
            << k.word;
        EXPECT_TRUE(list.back().Text.contains(QStringLiteral("das gewählte ") + word +
                                              QStringLiteral(" zu betrachten")))
            << k.word;
        EXPECT_FALSE(list.back().Text.contains(QStringLiteral("%K%")));
    }

    // Video edit view: the video bubbles only once the video view exists.
    EXPECT_EQ(F().StateBubbleList(12).size(), 2u);
    F().PicViewCtl = &F().picActivePhoto;
    F().VidView = std::make_unique<QzVidView>(&F().picRegisterPage[1], F());
    EXPECT_EQ(F().StateBubbleList(12).size(), 6u);

    // A nice shelf: in view mode one bubble asking to switch, in edit mode a second one.
    F().EditMode = false;
    auto shelf = F().StateBubbleList(15);
    ASSERT_EQ(shelf.size(), 1u);
    EXPECT_TRUE(
        shelf[0].Text.contains(QStringLiteral("\r\n\r\nWechseln Sie einfach in den Bearbeitungsmodus")));
    F().EditMode = true;
    F().Library().SetChooserOpen(true);
    shelf = F().StateBubbleList(15);
    ASSERT_EQ(shelf.size(), 2u);
    EXPECT_EQ(shelf[1].Title, QStringLiteral("Schmuckobjektauswahl"));
    F().Library().SetChooserOpen(false);
    shelf = F().StateBubbleList(15);
    ASSERT_EQ(shelf.size(), 2u);
    EXPECT_EQ(std::make_pair(shelf[1].X, shelf[1].Align), std::make_pair(40, 3));
}

TEST_F(BubbleStates, ShownOnceOnTheirOwnAndAgainWhenForced)
{
    const int32_t before = modKorvi::OpenBubbleCount;
    F().SelPage = 3; // welcome page: state 1, two bubbles
    F().ShowCurStateBubbles(false);
    EXPECT_EQ(modKorvi::OpenBubbleCount - before, 2);
    EXPECT_EQ(Mark(1), 1);
    EXPECT_TRUE(F().Enabled());

    // The next automatic request finds the mark.
    F().ShowCurStateBubbles(false);
    EXPECT_EQ(modKorvi::OpenBubbleCount - before, 2);

    // The bubble button shows them again and leaves the mark alone.
    F().ShowCurStateBubbles(true);
    EXPECT_EQ(modKorvi::OpenBubbleCount - before, 4);
    EXPECT_EQ(Mark(1), 1);
}

TEST_F(BubbleStates, LibraryStateAndFullShelfAreMarkedApart)
{
    F().SelPage = 0;
    F().EditMode = false;
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("Album %1").arg(i);
    F().Library().SetBooks(names, QStringList(names.size(), QString()));
    modRegTools::SaveLong(QStringLiteral("Software\\Tesmo\\Korvi\\HelpBubbles"), QStringLiteral("2"), 1,
                          registry::HKEY_CURRENT_USER);
    const int32_t before = modKorvi::OpenBubbleCount;
    F().ShowCurStateBubbles(false);
    EXPECT_EQ(modKorvi::OpenBubbleCount - before, 1); // only the full shelf's bubble
    EXPECT_EQ(Mark(2), 1);
    EXPECT_EQ(Mark(13), 1);
}

TEST_F(BubbleStates, RequestsWhileBusyShowNothingAndWriteNoMark)
{
    const int32_t before = modKorvi::OpenBubbleCount;
    F().ShowStateBubblesBusy = true;
    F().ShowStateBubbles(4, false, false);
    F().ShowStateBubblesBusy = false;
    F().Library().SetTreeFilling(true);
    F().ShowStateBubbles(4, true, true);
    F().Library().SetTreeFilling(false);
    EXPECT_EQ(modKorvi::OpenBubbleCount, before);
    EXPECT_EQ(Mark(4), 0);
    // Numbers without bubbles still get their mark.
    F().ShowStateBubbles(14, false, true);
    EXPECT_EQ(Mark(14), 1);
    EXPECT_EQ(modKorvi::OpenBubbleCount, before);
}

// The main window with the build's design bars and an album of one photo,
// brought to a size and to a bubble state as the user meets each.
class MainWindowStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        main_ = &shelltest::LoadMainWindowQuietly();
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        main_->LoadDesignBars();
        shelltest::EditorAlbum().ClearPhotos();
        shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
        Photo().SetFileName(QStringLiteral("/nirgends/bild1.jpg"));
    }
    void TearDown() override
    {
        shelltest::UnloadHelpBubbles();
        modKorvi::AppPath = savedAppPath_;
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
        modKorvi::BubbleSkin.reset();
    }
    CPhoto& Photo() { return *shelltest::EditorAlbum().Photos()[1]; }
    // The window's inner area at that size.
    void Resize(QSize size)
    {
        frmMain& main = *main_;
        main.Move(0, 0, size.width(), size.height());
        main.Move(0, 0, 2 * size.width() - main.ScaleWidth(), 2 * size.height() - main.ScaleHeight());
        ASSERT_EQ(main.ScaleWidth(), size.width());
    }
    void Enter(int state)
    {
        frmMain& main = *main_;
        main.Album.SelectedCount = 0;
        main.Album.Album_MarkedPhoto = 0;
        Photo().Selected = false;
        switch (state) {
        case 1:
            main.ShowPage(3);
            break;
        case 2:
        case 3:
        case 11:
        case 13:
        case 15:
            // 11 and 15 with the decoration objects listed in edit mode.
            main.EditMode = state != 2 && state != 13;
            main.Library().Settings().AutoHideShelves = false;
            main.Library().SetChooserOpen(state == 11 || state == 15);
            main.ShowPage(0);
            main.SetLibraryBarItems();
            break;
        case 4:
            main.EditMode = false;
            main.ShowPage(2);
            break;
        default:
            main.EditMode = true;
            main.CurrentRegisterPage = state == 5 ? 0 : 1;
            if (state == 7 || state == 9 || state == 17) {
                Photo().Selected = true;
                main.Album.SelectedCount = 1;
                main.Album_SelectionItemType = 0;
                main.Album.Album_MarkedPhoto = 1;
            }
            main.Album_EditPhotoMode = state == 7;
            main.ShowPage(1);
            main.picRegisterPage[0].SetVisible(state == 5);
            main.picRegisterPage[1].SetVisible(state != 5);
            main.PlaceRegisterPage();
            main.SetEditBarItems(false, false);
            break;
        }
    }
    static std::vector<QSize> Sizes() { return {QSize(1024, 768), QSize(1920, 1080)}; }
    // The bubbles of a list made and sized for the window, as they come up
    // together, and what each asks of the placing.
    std::vector<frmBubble::Request> PreparedRequests(const std::vector<modKorvi::HelpBubble>& list)
    {
        std::vector<frmBubble::Request> requests;
        for (const auto& b : list) {
            frmBubble& bubble = frmBubble::Create();
            bubble.Prepare(main_, b.Title, b.Text);
            requests.push_back({b.Align, b.X, b.Y, b.Arrow, bubble.BubbleWidth(), bubble.BubbleHeight(), b.Target,
                                b.Inset});
        }
        return requests;
    }

    sys::VirtualClock clock_;
    frmMain* main_ = nullptr;
    QString savedAppPath_;
};

// The arrow of each bubble, where the bubbles of its page are placed
// together (turned to another side where they have no room on theirs), ends
// on what it explains: an object of a design bar as the build's design
// places it (the bar lights that object up when the mouse rests at the
// arrow's tip, and the tip lies in the middle of the object's box across the
// arrow, not in the room around the object's picture), or a control of the
// page.
TEST_F(MainWindowStates, EveryArrowLandsOnTheObjectItExplainsAtTwoWindowSizes)
{
    frmMain& main = *main_;
    struct Target {
        int state;
        std::size_t bubble;
        DesignBar* bar; // with its object
        const char* object;
        forms::Control* control; // or a control
    };
    const std::vector<Target> targets = {
        {1, 0, &main.TitleBar, "TBBubble", nullptr},
        {1, 1, &main.WelcomeBar, "WBIntro", nullptr},
        {2, 0, nullptr, nullptr, &main.Library().ShelfView()},
        {2, 1, nullptr, nullptr, &main.Library().ShelfTree()},
        {2, 2, nullptr, nullptr, &main.Library().HideButton()},
        {2, 3, &main.TitleBar, "TBEdit", nullptr},
        {3, 0, nullptr, nullptr, &main.Library().ShelfView()},
        {3, 1, nullptr, nullptr, &main.Library().ShelfTree()},
        {3, 2, nullptr, nullptr, &main.Library().FolderObjectSwitch()},
        {3, 3, &main.EditBar, "EBEditRegs", nullptr},
        {3, 4, &main.TitleBar, "TBView", nullptr},
        {4, 2, &main.TitleBar, "TBEdit", nullptr},
        {4, 3, &main.TitleBar, "TBLibrary", nullptr},
        {5, 0, nullptr, nullptr, &main.picCoverPreview},
        {5, 1, &main.AlbEditBar, "EditPhotos", nullptr},
        {5, 2, &main.AlbEditBar, "EditAddPhotos", nullptr},
        {5, 3, nullptr, nullptr, &main.lstDesign},
        {5, 4, &main.TitleBar, "TBView", nullptr},
        {5, 5, &main.TitleBar, "TBLibrary", nullptr},
        {6, 0, nullptr, nullptr, &main.PhotoList().picPhotoList},
        {6, 2, &main.AlbEditBar, "EditAddPhotos", nullptr},
        {6, 3, &main.AlbEditBar, "EditDeck", nullptr},
        {6, 4, &main.TitleBar, "TBView", nullptr},
        {6, 5, &main.TitleBar, "TBLibrary", nullptr},
        {7, 0, &main.dbEditLeft, "Zoom1to1", nullptr},
        {7, 1, &main.dbEditLeft, "ZoomWindSize", nullptr},
        {7, 2, &main.dbEditLeft, "EditTurn", nullptr},
        {7, 3, &main.dbEditLeft, "CutMode", nullptr},
        {7, 4, &main.dbEditLeft, "EditPreview2", nullptr},
        {7, 5, &main.dbEditBottom, "TabProperties", nullptr},
        {9, 0, nullptr, nullptr, &main.txtPhotoTitle},
        {9, 1, &main.dbEditLeft, "EditTurn", nullptr},
        {9, 2, &main.dbEditLeft, "CutMode", nullptr},
        {9, 4, &main.dbEditBottom, "EditPhotoPreview", nullptr},
        {9, 5, &main.dbEditBottom, "TabEdit", nullptr},
        {11, 0, nullptr, nullptr, &main.Library().FolderObjectChooser()},
        {13, 0, nullptr, nullptr, &main.Library().ShelfView()},
        {15, 0, nullptr, nullptr, &main.Library().ShelfView()},
        {15, 1, nullptr, nullptr, &main.Library().FolderObjectChooser()},
        {17, 0, nullptr, nullptr, &main.btnFunimationSettings.Face()},
    };

    // The window on the whole screen, and inside a window manager's frame
    // (its title 27 high above the area, a task bar below it), where the
    // bubbles have room above the area and turn otherwise.
    std::vector<std::pair<QSize, bool>> layouts;
    for (const QSize size : Sizes())
        for (const bool framed : {false, true})
            layouts.emplace_back(size, framed);
    for (const auto& [size, framed] : layouts) {
        Resize(size);
        const QRect area = framed ? QRect(QPoint(4, 27), size) : QRect(QPoint(0, 0), size);
        const QRect screen(0, 0, size.width() + (framed ? 8 : 0), size.height() + (framed ? 56 : 0));
        int entered = 0;
        std::vector<modKorvi::HelpBubble> list;
        std::vector<frmBubble::Placement> places;
        std::vector<frmBubble::Request> requests;
        for (const Target& t : targets) {
            const QString where = QStringLiteral("%1x%2%3, state %4, bubble %5")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(framed ? QStringLiteral(" in a frame") : QString())
                                      .arg(t.state)
                                      .arg(t.bubble + 1);
            if (t.state != entered) {
                shelltest::UnloadHelpBubbles();
                Enter(t.state);
                entered = t.state;
                // The state's bubbles placed together, as they come up.
                list = main.StateBubbleList(t.state);
                requests = PreparedRequests(list);
                places = frmBubble::Arrange(requests, size.width(), size.height(),
                                            frmBubble::Room(area, screen), {});
            }
            // The photo's view, when there is one, has the first bubble of state 7.
            const std::size_t index = t.bubble + (t.state == 7 && main.PicViewCtl ? 1 : 0);
            ASSERT_LT(index, list.size()) << where.toStdString();
            // Where the arrow's tip ends as the bubble's window is shaped.
            const frmBubble::Placement& p = places[index];
            const gdi::RegionPtr shape =
                frmBubble::Shape(p.Align, p.A, requests[index].W, requests[index].H);
            const std::optional<QPoint> end = ArrowTip(shape->region, QSize(requests[index].W, requests[index].H));
            ASSERT_TRUE(end) << where.toStdString() << " has no arrow";
            const QPoint tip = QPoint(p.BX, p.BY) + *end;
            QWidget* client = main.ClientWidget();
            ASSERT_TRUE(QRect(QPoint(0, 0), client->size()).contains(tip)) << where.toStdString();
            if (t.bar) {
                QWidget* face = t.bar->hwnd().Widget();
                ASSERT_TRUE(client->isAncestorOf(face)) << where.toStdString();
                EXPECT_TRUE(t.bar->hwnd().Visible()) << where.toStdString() << ": the bar is hidden";
                const int32_t lit = testsupport::BarObjectUnderMouse(*t.bar, face->mapFrom(client, tip));
                ASSERT_GT(lit, 0) << where.toStdString() << " points at nothing";
                EXPECT_EQ(t.bar->ObjSrc(lit), main.DesignObjects.Item(QString::fromLatin1(t.object)))
                    << where.toStdString() << " points at another object than " << t.object;
                // The bar draws an object in the middle of its box, with room
                // around it: a bubble above or below it points into the middle
                // half of the box's width, one beside it into the middle half
                // of its height, past the room that a wide button leaves
                // beside its picture and word.
                const QRect box(face->mapTo(client, QPoint(t.bar->ObjLeft(lit), t.bar->ObjTop(lit))),
                                QSize(t.bar->ObjSrc(lit)->Width, t.bar->ObjSrc(lit)->Height));
                const bool acrossX = p.Align == 1 || p.Align == 3;
                const int32_t room = std::clamp((box.width() - box.height()) / 2, 0, 8);
                const QRect middle = acrossX ? box.adjusted(box.width() / 4, -1, -box.width() / 4, 1)
                                             : box.adjusted(room, box.height() / 4, -room, -box.height() / 4);
                EXPECT_TRUE(middle.contains(tip))
                    << where.toStdString() << ": its arrow ends at " << tip.x() << "," << tip.y()
                    << ", beside the middle of " << t.object << " (" << box.x() << "," << box.y() << " "
                    << box.width() << "x" << box.height() << ") seen from side " << p.Align;
            } else {
                QWidget* w = t.control->Widget();
                ASSERT_TRUE(w && client->isAncestorOf(w)) << where.toStdString();
                EXPECT_TRUE(t.control->Visible()) << where.toStdString() << ": the control is hidden";
                EXPECT_TRUE(QRect(w->mapTo(client, QPoint(0, 0)), w->size()).contains(tip))
                    << where.toStdString() << " misses its control";
            }
        }
    }
}

// The welcome page's bubbles leave the page's choices free, so the user can
// take one at once: the one that suggests the introduction points at
// "Einführung ansehen" (its arrow's tip on the command, as the bar draws
// it) and covers none of the bar's four commands; where the page leaves it
// room beside the bar (a wide screen), it covers the check box below them
// neither.
TEST_F(MainWindowStates, TheWelcomePagesBubblesCoverNoChoice)
{
    frmMain& main = *main_;
    for (const QSize size : Sizes()) {
        Resize(size);
        Enter(1);
        const QRect screen(QPoint(0, 0), size);
        const std::string at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString();
        const auto list = main.StateBubbleList(1);
        ASSERT_EQ(list.size(), 2u) << at;
        std::vector<std::pair<const char*, QRect>> choices;
        for (const char* object : {"WBView", "WBEdit", "WBIntro", "WBWeb"})
            choices.emplace_back(object, main.DesignObjectRect(main.WelcomeBar, QString::fromLatin1(object)));
        choices.emplace_back("chkShowAgain", main.ControlRect(main.chkShowAgain));
        for (const auto& [name, rect] : choices)
            ASSERT_FALSE(rect.isEmpty()) << at << ": " << name << " is not on the page";
        const bool wide = size.width() >= 1920;
        const std::vector<frmBubble::Request> requests = PreparedRequests(list);
        const auto places =
            frmBubble::Arrange(requests, size.width(), size.height(), frmBubble::Room(screen, screen), {});
        // The introduction's arrow ends on its command.
        const QRect intro = choices[2].second;
        const gdi::RegionPtr shape =
            frmBubble::Shape(places[1].Align, places[1].A, requests[1].W, requests[1].H);
        const std::optional<QPoint> tip = ArrowTip(shape->region, QSize(requests[1].W, requests[1].H));
        ASSERT_TRUE(tip) << at;
        const QPoint end = QPoint(places[1].BX, places[1].BY) + *tip;
        EXPECT_TRUE(intro.adjusted(-1, -1, 1, 1).contains(end))
            << at << ": the introduction's bubble ends at " << end.x() << "," << end.y()
            << ", not on \"Einführung ansehen\"";
        for (std::size_t i = 0; i < places.size(); ++i) {
            // The bubble's body, inside the window's soft edge.
            const QRect body = QRect(places[i].BX, places[i].BY, requests[i].W, requests[i].H)
                                   .adjusted(14, 13, -12, -13);
            for (const auto& [name, rect] : choices) {
                if (wide || std::string(name) != "chkShowAgain") {
                    EXPECT_FALSE(body.intersects(rect))
                        << at << ": \"" << list[i].Title.toStdString() << "\" covers " << name;
                }
            }
        }
        shelltest::UnloadHelpBubbles();
    }
}

// Every bubble of a screen, placed together before the first comes up, has
// its arrow's tip at the place it explains, and none overlaps another: on
// every page with its bubbles, the album's above all (where the one that
// leads back to the library used to stand off its button, and the one that
// leads to the view mode at the screen's edge without an arrow), on a
// screen the window fills, at two sizes.
TEST_F(MainWindowStates, TheBubblesOfAPagePointAtTheirPlacesWithoutOverlapping)
{
    frmMain& main = *main_;
    for (const QSize size : Sizes()) {
        Resize(size);
        const QRect screen(QPoint(0, 0), size);
        for (const int state : {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 17}) {
            Enter(state);
            const auto list = main.StateBubbleList(state);
            const std::vector<frmBubble::Request> requests = PreparedRequests(list);
            const auto places = frmBubble::Arrange(requests, size.width(), size.height(),
                                                   frmBubble::Room(screen, screen), {});
            ASSERT_EQ(places.size(), list.size());
            std::vector<QRect> taken;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string where = QStringLiteral("%1x%2, state %3, bubble %4 \"%5\"")
                                              .arg(size.width())
                                              .arg(size.height())
                                              .arg(state)
                                              .arg(i + 1)
                                              .arg(list[i].Title)
                                              .toStdString();
                const frmBubble::Placement& p = places[i];
                const QRect rect(p.BX, p.BY, requests[i].W, requests[i].H);
                EXPECT_TRUE(screen.contains(rect)) << where << " lies off the screen";
                for (const QRect& other : taken)
                    EXPECT_FALSE(other.intersects(rect)) << where << " overlaps another bubble";
                taken.push_back(rect);
                const gdi::RegionPtr shape = frmBubble::Shape(p.Align, p.A, rect.width(), rect.height());
                const std::optional<QPoint> tip = ArrowTip(shape->region, rect.size());
                ASSERT_TRUE(tip) << where << " has no arrow";
                const QPoint end = rect.topLeft() + *tip;
                const QPoint place = list[i].Target.isEmpty() || p.Align == list[i].Align
                                         ? QPoint(list[i].X, list[i].Y)
                                         : QPoint(p.X, p.Y);
                EXPECT_LE((end - place).manhattanLength(), 3)
                    << where << ": its arrow ends at " << end.x() << "," << end.y() << ", not at its place "
                    << place.x() << "," << place.y();
            }
            shelltest::UnloadHelpBubbles();
        }
    }
}

TEST(BubbleSnapshot, BubblesOverTheLibraryPage)
{
    sys::VirtualClock clock;
    modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
    frmMain& main = shelltest::LoadMainWindowQuietly();
    main.Move(0, 0, 800, 600);
    main.Show();
    main.ChangeEditModeState(true);
    main.ShowPage(0, true);
    forms::DoEvents();
    const auto list = main.StateBubbleList(3);
    ASSERT_GE(list.size(), 5u);
    const int32_t before = modKorvi::OpenBubbleCount;
    for (const auto& b : {list[0], list[4]})
        main.ShowBubble(b.Align, b.X, b.Y, b.Title, b.Text, b.Arrow);
    EXPECT_EQ(modKorvi::OpenBubbleCount - before, 2);
    // The window with every open bubble over it, each within its shape.
    QImage screen = main.Grab().convertToFormat(QImage::Format_RGB32);
    for (forms::Form* f : forms::LoadedForms()) {
        auto* bubble = dynamic_cast<frmBubble*>(f);
        if (!bubble || !bubble->Visible())
            continue;
        ASSERT_TRUE(bubble->BubbleShape());
        const QImage picture = bubble->Grab().convertToFormat(QImage::Format_RGB32);
        const QPoint at(bubble->Left() - main.Left(), bubble->Top() - main.Top());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (bubble->BubbleShape()->region.contains(QPoint(x, y)) &&
                    screen.rect().contains(at + QPoint(x, y)))
                    screen.setPixel(at + QPoint(x, y), picture.pixel(x, y));
    }
    EXPECT_FALSE(testsupport::SaveSnapshot(screen, QStringLiteral("bubble-library")).isEmpty());
    forms::Unload<frmMain>();
    modKorvi::ProgramFolderOverride.clear();
    modKorvi::BubbleSkin.reset();
}

} // namespace
