// The shelf view: layout numbers, pixels of the shelf and its books drawn
// with the product's library skin, the spine texts, scrolling and the slide.
#include "core/modKorviGlobals.h"
#include "platform/sys/Clock.h"
#include "shell/frmMain.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ShelfView : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        modKorvi::AppPath = testsupport::ProgramDataDir();
        modKorvi::CfgLibraryAlignment = 1;
        skin_ =
            QImage(modKorvi::AppPath + QStringLiteral("library.kxg")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(skin_.size(), QSize(992, 418));
        form_ = std::make_unique<frmMain>();
        F().LibrarySkin = std::make_unique<COffScreenDC>();
        F().LibrarySkin->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("library.kxg"));
        // The spine font as the editor makes it: 14 points turned upwards.
        gdi::LOGFONT spine;
        spine.lfHeight = -19;
        spine.lfEscapement = 900;
        spine.lfOrientation = 900;
        spine.lfWeight = 400;
        spine.lfFaceName = QStringLiteral("Times New Roman");
        F().SpineFont = gdi::CreateFontIndirect(&spine);
        F().picRegal.SetEnabled(true);
    }
    void TearDown() override
    {
        gdi::DeleteObject(F().SpineFont);
        F().SpineFont = nullptr;
        form_.reset();
        modKorvi::CfgLibraryAlignment = 1;
    }

    frmMain& F() { return *form_; }

    // A shelf of `count` albums named A01, A02, ... (or the names given).
    void Shelf(int count, QStringList names = {})
    {
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_);
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString& name : names) {
            QFile file(shelf_ + QLatin1Char('/') + name + QStringLiteral(".kvb"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Shows the shelf in a view of W x H pixels.
    void Show(int W, int H)
    {
        F().picRegal.Move(0, 0, W, H);
        QString folder = shelf_;
        F().GoToFolder(folder, false, 1, false, false);
    }

    QRgb Buffer(int x, int y) const { return form_->picRegalTemp.Surface().pixel(x, y) | 0xFF000000u; }
    QRgb Skin(int x, int y) const { return skin_.pixel(x, y) | 0xFF000000u; }
    // A pixel darkened to a / 255, as the shadows do.
    static QRgb Dark(QRgb c, int a)
    {
        return qRgb(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255);
    }
    static QRgb Mix(QRgb back, QRgb front, int backWeight)
    {
        const auto mix = [&](int b, int f) { return (b * backWeight + f * (255 - backWeight)) / 255; };
        return qRgb(mix(qRed(back), qRed(front)), mix(qGreen(back), qGreen(front)),
                    mix(qBlue(back), qBlue(front)));
    }

    // Rows of the spine of book (left, top) with nearly white pixels: the name.
    std::pair<int, int> TextRows(int left, int top) const
    {
        int first = -1, last = -1;
        for (int y = top; y < top + 290; ++y)
            for (int x = left + 8; x < left + 67; ++x) {
                const QRgb c = form_->picRegalTemp.Surface().pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
        return {first, last};
    }

    QString shelf_;
    QImage skin_;
    std::unique_ptr<frmMain> form_;
};

TEST_F(ShelfView, LayoutTable)
{
    struct Case {
        int W, H, albums;
        bool edit;
        int perRow, rows, objectRow;
        bool scrolls;
        int scrollMax;
    };
    const QList<Case> cases{
        {640, 700, 8, false, 7, 2, 2, true, 0},  // two rows just fill the view: it scrolls
        {640, 800, 8, false, 7, 3, 2, false, 0}, // rows to spare: the view is filled with empty rows
        {640, 500, 0, false, 7, 2, 1, false, 0}, // an empty shelf still shows its rows
        {640, 500, 7, true, 7, 2, 2, true, 200}, // the placeholder opens a second row
        {1920, 1080, 300, false, 24, 13, 13, true, 4550 - 1080},
        {132, 400, 3, false, 1, 3, 3, true, 1050 - 400}, // narrower than one book: one a row
        {40, 400, 2, false, 1, 2, 2, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << ", " << c.albums << (c.edit ? " edit" : ""));
        Shelf(c.albums);
        F().EditMode = c.edit;
        Show(c.W, c.H);
        EXPECT_EQ(F().Regal_BooksPerRow, c.perRow);
        EXPECT_EQ(F().Regal_RowCount, c.rows);
        EXPECT_EQ(F().Regal_FolderObjectRow, c.objectRow);
        EXPECT_EQ(F().RegalScroll.Enabled(), c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(F().RegalScroll.Max(), c.scrollMax);
        }
        EXPECT_EQ(F().picRegalTemp.ScaleHeight(), c.rows * 350);
        EXPECT_EQ(F().picRegalTemp.ScaleWidth(), c.W);
    }
    // Book 8 of a 640-pixel view starts the second row.
    Shelf(8);
    F().EditMode = false;
    Show(640, 700);
    int32_t left = 0, top = 0, row = 0, col = 0;
    F().GetBookPos(8, left, top, row, col);
    EXPECT_EQ(QList<int>({left, top, row, col}), QList<int>({29, 375, 2, 1}));
}

TEST_F(ShelfView, ShelfAndBooksFromTheSkin)
{
    Shelf(3);
    F().EditMode = true; // three albums and the placeholder
    F().AutoHideShelves = false;
    F().DrawShadows = true;
    Show(640, 700);
    // Wall tiles from x 88, boards from x 25, the left side panel, the label plate.
    EXPECT_EQ(Buffer(500, 200), Skin(500 - 408, 200 - 25));
    EXPECT_EQ(Buffer(400, 25 + 300 + 45), Skin(400 - 345, 300 + 45));
    EXPECT_EQ(Buffer(10, 100), Skin(330, 100));
    EXPECT_EQ(Buffer(190 + 2, 335 + 2), Skin(345 + 2, 300 + 2));
    EXPECT_EQ(Buffer(300, 10), Skin(300 - 25, 325 + 10)) << "top strip";

    // Book 2 stands between two albums: spine and foot, no right side, a
    // shadow from the board above along its top edge.
    const int L2 = 29 + 75, T = 25;
    EXPECT_EQ(Buffer(L2 + 3, T + 100), Skin(674 + 3, 118 + 100));
    EXPECT_EQ(Buffer(L2 + 3, T), Dark(Skin(674 + 3, 118), 159));
    EXPECT_EQ(Buffer(L2 + 3, T + 2), Dark(Skin(674 + 3, 120), 200));
    EXPECT_EQ(Buffer(L2 + 75 + 3, T + 100), Skin(674 + 3, 118 + 100)) << "book 3, not book 2's side";
    EXPECT_EQ(Buffer(L2 + 3, T + 295), Skin(420 + 3, 330 + 5)) << "foot of a standing book";

    // Book 3 comes before the placeholder: its right side shows through it.
    // The placeholder is 100/255 of what lies behind it and 155/255 of a book.
    const int L4 = 29 + 225;
    EXPECT_EQ(Buffer(L4 + 10, T + 100), Mix(Skin(749 + 10, 118 + 100), Skin(674 + 10, 118 + 100), 100));
    // Its own right side lies over book 3's shadow on the wall.
    EXPECT_EQ(Buffer(L4 + 75 + 10, T + 100),
              Mix(Dark(Skin(L4 + 75 + 10 - 88, 100), 159), Skin(749 + 10, 118 + 100), 100));

    // The first book has the side panel's shadow on its left edge; the panel
    // is docked, so the view's left edge is shaded too.
    EXPECT_NE(Buffer(29, T + 100), Skin(674, 218));
    EXPECT_LT(qRed(Buffer(0, 100)), qRed(Skin(320, 100)));
}

TEST_F(ShelfView, PlaceholderAtRestAndAnAlbumAlone)
{
    // One album alone at the right end of its row gets its right side; the
    // placeholder at blend 0 looks like an album.
    Shelf(1);
    F().EditMode = true;
    F().DrawShadows = false;
    F().Regal_BookAni = 0;
    Show(640, 700);
    const int L2 = 29 + 75, T = 25;
    EXPECT_EQ(Buffer(L2 + 10, T + 150), Skin(674 + 10, 118 + 150));
    EXPECT_EQ(Buffer(L2 + 75 + 10, T + 20), Skin(749 + 10, 118 + 20));
    F().Regal_BookAni = 100;
}

TEST_F(ShelfView, SpineTextPlaceAndEllipsis)
{
    const QString longName =
        QStringLiteral("Ostern bei Oma und Opa in der Lüneburger Heide mit allen Enkeln");
    const QString shortName = QStringLiteral("Zoo");
    struct Case {
        int alignment;
        bool long_;
        int anchor;     // where the text's end or start must lie
        bool anchorTop; // the anchor is the text's upper end
    };
    const QList<Case> cases{
        {1, true, 254, false}, {0, true, 250, false},  {2, true, 235, false},
        {0, false, 65, true},  {2, false, 235, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << (c.long_ ? " long" : " short"));
        modKorvi::CfgLibraryAlignment = c.alignment;
        Shelf(0, {c.long_ ? longName : shortName});
        Show(640, 700);
        const auto [first, last] = TextRows(29, 25);
        ASSERT_GE(first, 25);
        if (c.anchorTop)
            EXPECT_NEAR(first, 25 + c.anchor, 3);
        else
            EXPECT_NEAR(last, 25 + c.anchor, 3);
        if (c.long_) {
            // Cut to the spine's limit, the ellipsis included.
            const int limit = c.alignment == 1 ? 204 : 185;
            EXPECT_LE(last - first, limit + 8);
            EXPECT_GE(last - first, limit - 40);
        }
    }
    // Middle: a short name is centred on the spine.
    modKorvi::CfgLibraryAlignment = 1;
    Shelf(0, {shortName});
    Show(640, 700);
    const auto [first, last] = TextRows(29, 25);
    EXPECT_NEAR((first + last) / 2, 25 + 152, 4);
}

TEST_F(ShelfView, ScrollingCopiesTheBufferWithATopShadow)
{
    Shelf(40);
    F().DrawShadows = true;
    F().AutoHideShelves = true; // no panel: the shadow runs the full width
    Show(640, 700);
    ASSERT_TRUE(F().RegalScroll.Enabled());
    F().RegalScroll.SetValue(400); // as a drag of the thumb does
    const QImage& view = F().picRegal.Surface();
    EXPECT_EQ(view.pixel(300, 200) | 0xFF000000u, Buffer(300, 600));
    EXPECT_EQ(view.pixel(300, 699) | 0xFF000000u, Buffer(300, 1099))
        << "rows come into the buffer as they show";
    EXPECT_LT(qGray(view.pixel(300, 0)), qGray(Buffer(300, 400))) << "top shadow";
    EXPECT_EQ(view.pixel(300, 5) | 0xFF000000u, Buffer(300, 405));

    F().DrawShadows = false;
    F().RegalScroll.SetValue(0);
    EXPECT_EQ(view.pixel(300, 0) | 0xFF000000u, Buffer(300, 0)) << "no shadow";

    // A reset while the shelf ignores the scroll bar leaves the view alone.
    F().RegalScroll.SetValue(300);
    const QImage before = view.copy();
    F().Regal_IgnoreScroll = true;
    F().RegalScroll.SetValue(0);
    F().Regal_IgnoreScroll = false;
    EXPECT_EQ(F().picRegal.Surface(), before);
}

// The slide's first and last frames in the four directions: the old picture
// moves out as the new one comes in.
TEST_F(ShelfView, SlideFramesInEachDirection)
{
    const int W = 600, H = 400;
    F().picRegal.Move(0, 0, W + 1, H);
    F().picRegalTemp.Move(0, 0, W + 1, H);
    const auto oldPx = [](int x, int y) { return qRgb(x % 256, y % 256, 10); };
    const auto newPx = [](int x, int y) { return qRgb(y % 256, 200, x % 256); };
    const auto fill = [](forms::PictureBox& box, auto px) {
        const gdi::HDC dc = box.hDC();
        for (int y = 0; y < box.ScaleHeight(); ++y)
            for (int x = 0; x < box.ScaleWidth(); ++x)
                gdi::SetPixel(dc, x, y, gdi::PixelToColor(px(x, y)));
    };
    struct Case {
        int direction;
        // Frame 1: a pixel of the new picture and one of the old, as (view x, y) -> (source x, y).
        QPoint newAt, newFrom, oldAt, oldFrom;
    };
    const QList<Case> cases{
        {1, {598, 7}, {0, 7}, {0, 7}, {2, 7}}, // x = 598: new at the right edge
        {3, {1, 7}, {599, 7}, {2, 7}, {0, 7}}, // x = 2: new at the left edge
        {2, {5, 0}, {5, 399}, {5, 1}, {5, 0}}, // y = 1: new at the top
        {4, {5, 399}, {5, 0}, {5, 0}, {5, 1}}, // y = 399: new at the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        fill(F().picRegal, oldPx);
        fill(F().picRegalTemp, newPx);
        QList<QImage> frames;
        F().RegalSlideFrameShown = [&](int32_t) { frames << F().picRegal.Surface().copy(); };
        sys::VirtualClock clock;
        F().SlideRegal(c.direction, F().picRegal.hDC(), F().picRegalTemp.hDC(), W, H);
        ASSERT_EQ(frames.size(), 30);
        EXPECT_GE(clock.Now() - 1000.0, 30 * 0.009) << "each frame waits its 9 ms";
        EXPECT_EQ(frames[0].pixel(c.newAt), newPx(c.newFrom.x(), c.newFrom.y()));
        EXPECT_EQ(frames[0].pixel(c.oldAt), oldPx(c.oldFrom.x(), c.oldFrom.y()));
        // The last frame is the new picture, but for the last column.
        const QImage& last = frames.back();
        for (QPoint p : {QPoint(0, 0), QPoint(W - 1, H - 1), QPoint(300, 200), QPoint(W - 1, 0)})
            EXPECT_EQ(last.pixel(p), newPx(p.x(), p.y())) << p.x() << "," << p.y();
        EXPECT_EQ(last.pixel(W, 10), oldPx(W, 10));
    }
    F().RegalSlideFrameShown = nullptr;
}

// A click on a shelf in the tree slides the new shelf in from where it lies:
// deeper shelves from the bottom, higher ones from the top, siblings from
// the side their name sorts to.
TEST_F(ShelfView, ShelfClickSlidesFromItsDirection)
{
    for (const char* folder : {"B/Tief", "A", "C"})
        QDir().mkpath(shelf_ + QLatin1Char('/') + QString::fromUtf8(folder));
    modKorvi::CfgLibraryPath = shelf_;
    F().picRegal.Move(0, 0, 401, 400);
    F().treBretter.Move(0, 0, 200, 300);
    F().InitFolderTree(shelf_ + QStringLiteral("/B"));
    ASSERT_EQ(F().Regal_aFolder, shelf_ + QStringLiteral("/B"));

    QTreeWidget* tree = qobject_cast<QTreeWidget*>(F().treBretter.Widget());
    if (!tree)
        tree = F().treBretter.Widget()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    const auto oldPx = [](int x, int y) { return qRgb(x % 256, y % 256, 10); };
    struct Case {
        const char* to;
        int direction;
    };
    const QList<Case> cases{{"/B/Tief", 4}, {"/B", 2}, {"/C", 1}, {"/A", 3}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The view shows the old shelf (here a pattern).
        const gdi::HDC view = F().picRegal.hDC();
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 401; ++x)
                gdi::SetPixel(view, x, y, gdi::PixelToColor(oldPx(x, y)));
        QImage first;
        F().RegalSlideFrameShown = [&](int32_t k) {
            if (k == 1)
                first = F().picRegal.Surface().copy();
        };
        sys::VirtualClock clock;
        // The user picks the shelf in the tree.
        const QString key = shelf_ + QString::fromUtf8(c.to);
        const QString text = c.to[0] ? key.section(QLatin1Char('/'), -1) : QStringLiteral("Meine Alben");
        const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        tree->setCurrentItem(items.first());
        EXPECT_EQ(F().Regal_aFolder, key);
        ASSERT_FALSE(first.isNull()) << "no slide";
        // Which edge of frame 1 still shows the old picture, moved by one pixel?
        EXPECT_EQ(first.pixel(0, 200) == oldPx(1, 200), c.direction == 1);
        EXPECT_EQ(first.pixel(399, 200) == oldPx(398, 200), c.direction == 3);
        EXPECT_EQ(first.pixel(200, 399) == oldPx(200, 398), c.direction == 2);
        EXPECT_EQ(first.pixel(200, 0) == oldPx(200, 1), c.direction == 4);
    }
    F().RegalSlideFrameShown = nullptr;
    modKorvi::CfgLibraryPath.clear();
}

} // namespace
