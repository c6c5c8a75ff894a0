// The shelf view: layout numbers, pixels of the shelf and its books drawn
// with the product's library skin, the spine texts, scrolling and the slide.
#include "core/modKorviGlobals.h"
#include "editing/ThumbStripLayout.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "library/LibraryPage.h"
#include "photoedit/frmNotFound.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/Trash.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviHelp.h"
#include "support/ButtonClick.h"
#include "support/Editor.h"
#include "support/EscapeDialogs.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"
#include "support/WindowBlock.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

class ShelfView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The books stand still under a help bubble: none of an earlier test may be open.
        EXPECT_EQ(modKorvi::OpenBubbleCount, 0) << "a help bubble of an earlier test is still open";
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        modKorvi::AppPath = testsupport::ProgramDataDir();
        modKorvi::CfgLibraryAlignment = 1;
        skin_ =
            QImage(modKorvi::AppPath + QStringLiteral("library.kxg")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(skin_.size(), QSize(992, 418));
        form_ = std::make_unique<testsupport::OwnEditor>();
        // The skin and the spine font as the editor makes them.
        F().Library().LoadSkins(modKorvi::AppPath);
        F().Library().ShelfView().SetEnabled(true);
    }
    void TearDown() override
    {
        // The bubbles of an album opened in the test go with the window, as when the editor closes.
        shelltest::UnloadHelpBubbles();
        form_.reset();
        modKorvi::CfgLibraryAlignment = 1;
    }

    testsupport::EditorFace& F() { return *form_; }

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
        F().Library().ShelfView().Move(0, 0, W, H);
        QString folder = shelf_;
        F().Library().GoToFolder(folder, false, 1, false, false);
    }

    // Every book of the shown shelf stands at rest.
    void RestBooks()
    {
        for (size_t book = 1; book <= F().Library().BookSteps().size(); ++book)
            F().Library().SetBookStep(int32_t(book), 0);
    }

    QRgb Buffer(int x, int y) const
    {
        return form_->Library().ShelfBuffer().Surface().pixel(x, y) | 0xFF000000u;
    }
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
                const QRgb c = form_->Library().ShelfBuffer().Surface().pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
        return {first, last};
    }

    // The user's mouse on the shelf view, in view pixels.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* view = F().Library().ShelfView().Widget();
        QMouseEvent e(type, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, x, y, b, b);
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
    }
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        Press(x, y, b);
        Release(x, y, b);
    }
    void Hover(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    // The middle of book i's spine, as a view point (no scrolling).
    QPoint BookPoint(int i)
    {
        int32_t left = 0, top = 0, row = 0, col = 0;
        F().Library().GetBookPos(i, left, top, row, col);
        return {left + 37, top + 150};
    }
    QString Album(const QString& name) const { return shelf_ + QLatin1Char('/') + name; }
    // The album the main window opened, by its file and its title.
    void ExpectOpened(const QString& name)
    {
        EXPECT_EQ(F().Album.Album_FileName, Album(name + QStringLiteral(".kvb")));
        EXPECT_EQ(F().Caption(), name + QStringLiteral(" - Tesmo Korvi"));
    }

    QString shelf_;
    QImage skin_;
    std::unique_ptr<testsupport::OwnEditor> form_;
};

// Message boxes are noted and answered as Escape would.
class NotedDialogs : public testsupport::EscapeDialogs {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        prompts << request.prompt;
        titles << request.title;
        return EscapeDialogs::MessageBox(request);
    }
    QStringList prompts, titles;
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
        EXPECT_EQ(F().Library().BooksPerRow(), c.perRow);
        EXPECT_EQ(F().Library().RowCount(), c.rows);
        EXPECT_EQ(F().Library().FolderObjectRow(), c.objectRow);
        EXPECT_EQ(F().Library().ShelfScroll().Enabled(), c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(F().Library().ShelfScroll().Max(), c.scrollMax);
        }
        EXPECT_EQ(F().Library().ShelfBuffer().ScaleHeight(), c.rows * 350);
        EXPECT_EQ(F().Library().ShelfBuffer().ScaleWidth(), c.W);
    }
    // Book 8 of a 640-pixel view starts the second row.
    Shelf(8);
    F().EditMode = false;
    Show(640, 700);
    int32_t left = 0, top = 0, row = 0, col = 0;
    F().Library().GetBookPos(8, left, top, row, col);
    EXPECT_EQ(QList<int>({left, top, row, col}), QList<int>({29, 375, 2, 1}));
}

TEST_F(ShelfView, ShelfAndBooksFromTheSkin)
{
    Shelf(3);
    F().EditMode = true; // three albums and the placeholder
    F().Library().Settings().AutoHideShelves = false;
    F().Library().Settings().DrawShadows = true;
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

TEST_F(ShelfView, AShelfNameStaysOnItsPlate)
{
    // The plate: 259 x 30 pixels of the skin at (345, 300), centred over the
    // first board of a 640-pixel view; its screws sit 5 to 8 pixels in from
    // either end, the name stands between them.
    const QRect plate(190, 335, 259, 30);
    const QRect face = plate.adjusted(10, 1, -10, -1);
    QImage shortName;
    for (const QString& name :
         {QStringLiteral("Urlaub"),
          QStringLiteral("Urlaubsreisen nach Italien, Frankreich und Spanien mit der ganzen Familie"),
          QStringLiteral("Familienurlaubsreisenfotosammlungsregalbrettbeschriftung")}) {
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben/") + name;
        Shelf(2);
        F().EditMode = false;
        Show(640, 700);
        const QImage buffer = F().Library().ShelfBuffer().Surface().copy();
        if (shortName.isNull())
            shortName = buffer;
        int ink = 0;
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x) {
                const QRgb pixel = buffer.pixel(x, y) | 0xFF000000u;
                if (face.contains(x, y)) {
                    ink += pixel != Skin(345 + x - plate.left(), 300 + y - plate.top());
                    continue;
                }
                // Around the face: the plate's edge and screws, and the shelf as with a short name.
                if (plate.contains(x, y))
                    ASSERT_EQ(pixel, Skin(345 + x - plate.left(), 300 + y - plate.top()))
                        << name.toStdString() << " writes over the plate's edge or screws at " << x << "," << y;
                else
                    ASSERT_EQ(pixel, shortName.pixel(x, y) | 0xFF000000u)
                        << name.toStdString() << " is drawn beside its plate at " << x << "," << y;
            }
        EXPECT_GT(ink, 50) << name.toStdString() << ": no name on the plate";
    }
}

TEST_F(ShelfView, PlaceholderAtRestAndAnAlbumAlone)
{
    // One album alone at the right end of its row gets its right side; the
    // placeholder at blend 0 looks like an album.
    Shelf(1);
    F().EditMode = true;
    F().Library().Settings().DrawShadows = false;
    F().Library().SetCaptionFade(0);
    Show(640, 700);
    const int L2 = 29 + 75, T = 25;
    EXPECT_EQ(Buffer(L2 + 10, T + 150), Skin(674 + 10, 118 + 150));
    EXPECT_EQ(Buffer(L2 + 75 + 10, T + 20), Skin(749 + 10, 118 + 20));
    F().Library().SetCaptionFade(100);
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

// A standing book comes from kept pictures; drawn anew step by step (as
// while its name is typed, here its own name) it must look exactly the same,
// marked in the rename mode or not, in every look, next to a pulled-out book
// too. Long, short and blank names, books side by side and alone.
TEST_F(ShelfView, AStandingBookLooksAsTheBookDrawnStepByStep)
{
    const QStringList names{QStringLiteral("Ostern bei Oma und Opa in der Lüneburger Heide mit allen Enkeln"),
                            QStringLiteral("Zoo"),
                            QStringLiteral(" "),
                            QStringLiteral("Sommerfest 2024"),
                            QStringLiteral("Ä"),
                            QStringLiteral("Wanderung")};
    struct Case {
        int alignment;
        bool shadows;
        int pulledOut; // a book pulled out to step 21, 0 none
    };
    const QList<Case> cases{{0, false, 0}, {1, false, 0}, {2, false, 0}, {0, true, 0}, {1, true, 0},
                            {2, true, 0},  {0, true, 1},  {1, true, 3},  {2, false, 5}};
    const auto differences = [](const QImage& a, const QImage& b) {
        QString first;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u) && count++ == 0)
                    first = QStringLiteral(" first at %1,%2").arg(x).arg(y);
        return (QString::number(count) + first).toStdString();
    };
    Shelf(0, names);
    F().EditMode = true; // the albums, then the placeholder
    F().Library().Settings().AnimateAlbums = false;
    for (const Case& c : cases) {
        modKorvi::CfgLibraryAlignment = c.alignment;
        F().Library().Settings().DrawShadows = c.shadows;
        for (int book = 1; book <= names.size(); ++book) {
            // Books left of a pulled-out one redraw it partly, as covered on its right.
            if (book <= c.pulledOut)
                continue;
            for (const bool marked : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "alignment " << c.alignment << " shadows " << c.shadows << " pulled out "
                             << c.pulledOut << " book " << book << (marked ? " marked" : ""));
                Show(640, 700); // the whole shelf drawn anew
                if (c.pulledOut) {
                    F().Library().SetBookStep(c.pulledOut, 21);
                    F().Library().DrawRegal(true);
                }
                if (marked) {
                    F().Library().SetRegalRenMode(true);
                    Hover(BookPoint(book).x(), BookPoint(book).y());
                    ASSERT_EQ(F().Library().MarkedBook(), book);
                }
                const QImage before = F().Library().ShelfView().Surface().copy();
                const QString name = F().Library().AlbumNames()[book - 1];
                F().Library().RegalRedrawAlbum(book, false, false, true, name, marked);
                EXPECT_EQ(differences(F().Library().ShelfView().Surface(), before), "0");
                if (marked)
                    F().Library().SetRegalRenMode(false);
                if (c.pulledOut)
                    F().Library().SetBookStep(c.pulledOut, 0);
            }
        }
    }
}

TEST_F(ShelfView, ScrollingCopiesTheBufferWithATopShadow)
{
    Shelf(40);
    F().Library().Settings().DrawShadows = true;
    F().Library().Settings().AutoHideShelves = true; // no panel: the shadow runs the full width
    Show(640, 700);
    ASSERT_TRUE(F().Library().ShelfScroll().Enabled());
    F().Library().ShelfScroll().SetValue(400); // as a drag of the thumb does
    const QImage& view = F().Library().ShelfView().Surface();
    EXPECT_EQ(view.pixel(300, 200) | 0xFF000000u, Buffer(300, 600));
    EXPECT_EQ(view.pixel(300, 699) | 0xFF000000u, Buffer(300, 1099))
        << "rows come into the buffer as they show";
    EXPECT_LT(qGray(view.pixel(300, 0)), qGray(Buffer(300, 400))) << "top shadow";
    EXPECT_EQ(view.pixel(300, 5) | 0xFF000000u, Buffer(300, 405));

    F().Library().Settings().DrawShadows = false;
    F().Library().ShelfScroll().SetValue(0);
    EXPECT_EQ(view.pixel(300, 0) | 0xFF000000u, Buffer(300, 0)) << "no shadow";

    // A reset while the shelf ignores the scroll bar leaves the view alone.
    F().Library().ShelfScroll().SetValue(300);
    const QImage before = view.copy();
    F().Library().SetScrollIgnored(true);
    F().Library().ShelfScroll().SetValue(0);
    F().Library().SetScrollIgnored(false);
    EXPECT_EQ(F().Library().ShelfView().Surface(), before);
}

// The slide's first and last frames in the four directions: the old picture
// moves out as the new one comes in.
TEST_F(ShelfView, SlideFramesInEachDirection)
{
    const int W = 600, H = 400;
    F().Library().ShelfView().Move(0, 0, W + 1, H);
    F().Library().ShelfBuffer().Move(0, 0, W + 1, H);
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
        fill(F().Library().ShelfView(), oldPx);
        fill(F().Library().ShelfBuffer(), newPx);
        QList<QImage> frames;
        F().Library().SetShelfSlideFrameShown(
            [&](int32_t) { frames << F().Library().ShelfView().Surface().copy(); });
        sys::VirtualClock clock;
        F().Library().SlideRegal(c.direction, F().Library().ShelfView().hDC(),
                                 F().Library().ShelfBuffer().hDC(), W, H);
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
    F().Library().SetShelfSlideFrameShown(nullptr);
}

// A click on a shelf in the tree slides the new shelf in from where it lies:
// deeper shelves from the bottom, higher ones from the top, siblings from
// the side their name sorts to.
TEST_F(ShelfView, ShelfClickSlidesFromItsDirection)
{
    for (const char* folder : {"B/Tief", "A", "C"})
        QDir().mkpath(shelf_ + QLatin1Char('/') + QString::fromUtf8(folder));
    modKorvi::CfgLibraryPath = shelf_;
    F().Library().ShelfView().Move(0, 0, 401, 400);
    F().Library().ShelfTree().Move(0, 0, 200, 300);
    F().Library().InitFolderTree(shelf_ + QStringLiteral("/B"));
    ASSERT_EQ(F().Library().ShelfFolder(), shelf_ + QStringLiteral("/B"));

    QTreeWidget* tree = qobject_cast<QTreeWidget*>(F().Library().ShelfTree().Widget());
    if (!tree)
        tree = F().Library().ShelfTree().Widget()->findChild<QTreeWidget*>();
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
        const gdi::HDC view = F().Library().ShelfView().hDC();
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 401; ++x)
                gdi::SetPixel(view, x, y, gdi::PixelToColor(oldPx(x, y)));
        QImage first;
        F().Library().SetShelfSlideFrameShown([&](int32_t k) {
            if (k == 1)
                first = F().Library().ShelfView().Surface().copy();
        });
        sys::VirtualClock clock;
        // The user picks the shelf in the tree.
        const QString key = shelf_ + QString::fromUtf8(c.to);
        const QString text = c.to[0] ? key.section(QLatin1Char('/'), -1) : QStringLiteral("Meine Alben");
        const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        tree->setCurrentItem(items.first());
        EXPECT_EQ(F().Library().ShelfFolder(), key);
        ASSERT_FALSE(first.isNull()) << "no slide";
        // Which edge of frame 1 still shows the old picture, moved by one pixel?
        EXPECT_EQ(first.pixel(0, 200) == oldPx(1, 200), c.direction == 1);
        EXPECT_EQ(first.pixel(399, 200) == oldPx(398, 200), c.direction == 3);
        EXPECT_EQ(first.pixel(200, 399) == oldPx(200, 398), c.direction == 2);
        EXPECT_EQ(first.pixel(200, 0) == oldPx(200, 1), c.direction == 4);
    }
    F().Library().SetShelfSlideFrameShown(nullptr);
    modKorvi::CfgLibraryPath.clear();
}

TEST_F(ShelfView, BookUnderThePointer)
{
    Shelf(9); // 7 books a row in 640 pixels: books 8 and 9 in the second row
    F().EditMode = false;
    Show(640, 800);
    struct Case {
        int x, y, book;
    };
    const QList<Case> cases{
        {28, 100, 0},          {29, 24, 0},   {29, 25, 1},   {103, 25, 1},  {104, 25, 2},  {29, 324, 1},
        {29, 326, 0},          {29, 374, 0},  {29, 375, 8},  {104, 675, 9}, {104, 676, 0}, {179, 400, 0},
        {29 + 7 * 75, 100, 0}, {528, 100, 7}, {611, 100, 0}, {-5, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F().Library().GetMouseOverBook(c.x, c.y), c.book) << c.x << ", " << c.y;
    // A pulled-out book is hit at its standing place.
    F().Library().SetBookStep(1, 57);
    EXPECT_EQ(F().Library().GetMouseOverBook(30, 30), 1);
}

TEST_F(ShelfView, ClickDispatchByModeAndBook)
{
    Shelf(3);
    F().EditMode = true; // three albums and the placeholder (book 4)
    F().Library().Settings().AnimateAlbums = false;
    F().Library().Settings().AnimateOpenAlbum = false;
    Show(640, 700);
    NotedDialogs dialogs;
    forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
    QStringList asked;
    frmDeleteAlbum::ScriptedUser = [&](frmDeleteAlbum& d) { asked << "delete " + d.lblAlbumName.Caption(); };
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) { asked << "rename " + d.lblAlbumName.Caption(); };
    // The placeholder asks for the new album's name: the user calls it "Neu".
    frmNewAlbum::ScriptedUser = [&](frmNewAlbum& d) {
        asked << "new " + d.txtNewName.Text();
        d.txtNewName.SetText(QStringLiteral("Neu"));
        testsupport::ClickButton(d.Command1);
    };
    struct Case {
        int mode; // 0 none, 1 delete, 2 rename
        int book;
        QString asked;
        QString opened; // the album then open, "" none
        bool modeAfter;
    };
    const QList<Case> cases{
        {1, 2, "delete A02", "", false},
        {2, 3, "rename A03", "", false},
        {1, 4, "", "", true},
        {2, 4, "", "", true},
        {0, 4, "new Neues Album", "Neu", false},
        {0, 2, "", "A02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", book " << c.book);
        F().Library().SetRegalDelMode(c.mode == 1);
        F().Library().SetRegalRenMode(c.mode == 2);
        asked.clear();
        const QPoint p = BookPoint(c.book);
        Hover(p.x(), p.y());
        Click(p.x(), p.y());
        EXPECT_EQ(asked, c.asked.isEmpty() ? QStringList() : QStringList{c.asked});
        if (c.opened.isEmpty()) {
            EXPECT_EQ(F().Album.Album_FileName, QString()); // no album opened before
        } else {
            ExpectOpened(c.opened);
            EXPECT_EQ(F().Album.Album_IsNew, c.opened == "Neu");
            Show(640, 700); // back on the shelf
        }
        EXPECT_EQ(F().Library().DeleteMode() || F().Library().RenameMode(), c.modeAfter);
    }

    // Pressed on book 3, released over book 1: book 3 opens; a press on the
    // placeholder and a long move start no drag.
    Press(BookPoint(3).x(), BookPoint(3).y());
    Mouse(QEvent::MouseMove, BookPoint(3).x() + 10, BookPoint(3).y() + 5, Qt::NoButton, Qt::LeftButton);
    Release(BookPoint(1).x(), BookPoint(1).y());
    ExpectOpened("A03");
    Show(640, 700);
    Press(BookPoint(4).x(), BookPoint(4).y());
    Mouse(QEvent::MouseMove, BookPoint(4).x() + 30, BookPoint(4).y(), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(F().Library().BookDragging());
    Release(BookPoint(4).x() + 30, BookPoint(4).y());
    ExpectOpened("Neu"); // the release on the placeholder asks for a new album
    Show(640, 700);

    // Without the book animation a press pulls the book out at once.
    Press(BookPoint(1).x(), BookPoint(1).y());
    EXPECT_EQ(F().Library().BookSteps()[0], 21);
    frmDeleteAlbum::ScriptedUser = nullptr;
    frmRenameAlbum::ScriptedUser = nullptr;
    frmNewAlbum::ScriptedUser = nullptr;
    forms::SetDialogHandler(previous);
}

TEST_F(ShelfView, ClickModesShowTheirHandAndMark)
{
    Shelf(3);
    F().EditMode = true;
    F().Library().Settings().DrawShadows = false;
    Show(640, 700);
    F().Library().SetRegalDelMode(true);
    // Over the placeholder: the arrow, no mark.
    Hover(BookPoint(4).x(), BookPoint(4).y());
    EXPECT_EQ(F().Library().ShelfView().MousePointer(), forms::vbDefault);
    EXPECT_EQ(F().Library().MarkedBook(), 0);
    // The point of the book where the grey book mask of the skin is darkest:
    // the colour replaces the book most there.
    QPoint black(-1, -1);
    int darkest = 256;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 75; ++x)
            if (qRed(Skin(589 + x, y)) < darkest) {
                darkest = qRed(Skin(589 + x, y));
                black = QPoint(x, y);
            }
    ASSERT_GE(black.x(), 0);
    const auto at = [&](int book, QPoint p = QPoint(-1, -1)) {
        if (p.x() < 0)
            p = black;
        int32_t left = 0, top = 0, row = 0, col = 0;
        F().Library().GetBookPos(book, left, top, row, col);
        return F().Library().ShelfView().Surface().pixel(left + p.x(), top + p.y()) | 0xFF000000u;
    };
    // The middle of the spine, right of the darker left edge.
    const QPoint middle(50, 150);
    // Over book 2: the hand and the red mark.
    const QRgb before = at(2);
    const QRgb beforeMiddle = at(2, middle);
    Hover(BookPoint(2).x(), BookPoint(2).y());
    EXPECT_EQ(F().Library().ShelfView().MousePointer(), forms::vbCustom);
    EXPECT_FALSE(F().Library().ShelfView().MouseIcon().isNull());
    EXPECT_EQ(F().Library().MarkedBook(), 2);
    ASSERT_LT(darkest, 200);
    const auto redness = [](QRgb c) { return qRed(c) - (qGreen(c) + qBlue(c)) / 2; };
    const auto cyanness = [](QRgb c) { return (qGreen(c) + qBlue(c)) / 2 - qRed(c); };
    EXPECT_GT(redness(at(2)), redness(before) + 40);
    EXPECT_GT(redness(at(2, middle)), redness(beforeMiddle) + 25) << "the whole book is marked";
    EXPECT_EQ(F().Library().HoveredBook(), 0) << "no hover pull-out in a click mode";
    // The rename mode takes over: the red mark goes, the other mode is off.
    F().Library().SetRegalRenMode(true);
    EXPECT_FALSE(F().Library().DeleteMode());
    EXPECT_EQ(at(2), before);
    const QRgb before1 = at(1);
    const QRgb before1Middle = at(1, middle);
    Hover(BookPoint(1).x(), BookPoint(1).y());
    EXPECT_GT(cyanness(at(1)), cyanness(before1) + 40);
    EXPECT_GT(cyanness(at(1, middle)), cyanness(before1Middle) + 25) << "the whole book is marked";
    testsupport::SaveSnapshot(F().Library().ShelfView().Surface(), QStringLiteral("shelf-rename-mode"));
    F().Library().SetRegalRenMode(false);
}

TEST_F(ShelfView, RightClickOffersTheAlbumMenuWithTheModesCommandBold)
{
    Shelf(2);
    F().EditMode = true;
    Show(640, 700);
    QStringList seen;
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* bold, int, int, int) {
        seen << menu.Caption() + "|" + (bold ? bold->Caption() : QString());
        // The user chooses "Album öffnen" instead of the delete command.
        if (bold && bold->Caption() == QStringLiteral("Album &löschen..."))
            F().Library().mnuAlbumOpen();
    };
    F().Library().SetRegalRenMode(true);
    Click(BookPoint(1).x(), BookPoint(1).y(), Qt::RightButton);
    F().Library().SetRegalRenMode(false);
    Click(BookPoint(1).x(), BookPoint(1).y(), Qt::RightButton);
    Click(BookPoint(3).x(), BookPoint(3).y(), Qt::RightButton); // the placeholder: nothing
    EXPECT_EQ(F().Album.Album_FileName, QString());
    // Last, as the opened album takes the shelf's place.
    F().Library().SetRegalDelMode(true);
    Click(BookPoint(2).x(), BookPoint(2).y(), Qt::RightButton);
    EXPECT_EQ(seen, (QStringList{"AlbumContextMenu|Album &umbenennen...", "AlbumContextMenu|&Album öffnen",
                                 "AlbumContextMenu|Album &löschen..."}));
    ExpectOpened("A02");
    EXPECT_EQ(F().Library().BookSteps()[1], 0) << "opened from the menu without the pull-out";
    EXPECT_FALSE(F().Library().DeleteMode());
    frmEmpty::PopupScript = nullptr;
}

TEST_F(ShelfView, AnimationSteps)
{
    Shelf(4);
    F().EditMode = true;
    F().Library().Settings().DrawShadows = false;
    Show(640, 700);
    const std::vector<uint8_t>& steps = F().Library().BookSteps();
    // The hovered book slides out to 21 in seven steps and stays; the others slide back.
    ASSERT_EQ(steps.size(), 5u);
    const uint8_t start[] = {24, 0, 9, 0, 0};
    for (int32_t book = 1; book <= 5; ++book)
        F().Library().SetBookStep(book, start[book - 1]);
    F().Library().SetHoveredBook(2);
    for (int k = 0; k < 10; ++k)
        F().Library().tmrRegalAni_Timer();
    EXPECT_EQ(steps, (std::vector<uint8_t>{0, 21, 0, 0, 0}));
    // With shadows off the placeholder stays.
    F().Library().SetHoveredBook(5);
    F().Library().tmrRegalAni_Timer();
    EXPECT_EQ(steps[4], 0);
    EXPECT_EQ(steps[1], 18);
    // Nothing moves in a click mode, during a drag or under a help bubble.
    const auto frozen = steps;
    F().Library().SetRegalDelMode(true);
    F().Library().tmrRegalAni_Timer();
    F().Library().SetRegalDelMode(false);
    F().Library().SetDraggedBook(1);
    F().Library().tmrRegalAni_Timer();
    F().Library().SetDraggedBook(0);
    modKorvi::OpenBubbleCount = 1;
    F().Library().tmrRegalAni_Timer();
    modKorvi::OpenBubbleCount = 0;
    EXPECT_EQ(steps, frozen);
}

// The book of an album just closed comes out of the shelf a little and
// slides back; another album file, or books that do not move, leave the shelf alone.
TEST_F(ShelfView, TheClosedAlbumsBookSlidesBackIntoTheShelf)
{
    struct Case {
        const char* name;
        QString file;
        bool animate;
        std::vector<uint8_t> steps; // after the nudge and its first step back
    };
    Shelf(3);
    const Case cases[] = {
        {"its book", shelf_ + QStringLiteral("/A02.kvb"), true, {0, 21, 0, 0}},
        {"the same file by another path", shelf_ + QStringLiteral("/./A03.kvb"), true, {0, 0, 21, 0}},
        {"an album of another shelf",
         testsupport::HomeDir() + QStringLiteral("/A02.kvb"),
         true,
         {0, 0, 0, 0}},
        {"books that do not move", shelf_ + QStringLiteral("/A02.kvb"), false, {0, 0, 0, 0}},
    };
    F().EditMode = true;
    F().Library().Settings().DrawShadows = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F().Library().Settings().AnimateAlbums = c.animate;
        Show(640, 700);
        RestBooks();
        F().Library().SetHoveredBook(0);
        F().Library().NudgeBook(c.file);
        EXPECT_EQ(F().Library().BookSteps(), c.steps);
    }
}

TEST_F(ShelfView, OpenSequencePullsTheBookOutAndEndsUnderAHelpBubble)
{
    Shelf(3);
    F().EditMode = false;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = true;
    for (const int bubbles : {0, 1}) {
        SCOPED_TRACE(bubbles);
        Show(640, 700);
        RestBooks();
        modKorvi::OpenBubbleCount += bubbles; // the animation step stands still
        sys::VirtualClock clock;
        Click(BookPoint(2).x(), BookPoint(2).y());
        modKorvi::OpenBubbleCount -= bubbles;
        ExpectOpened("A02");
        EXPECT_FALSE(F().Album.Album_IsNew);
        EXPECT_EQ(F().Library().BookSteps()[1], 57);
        // 19 paced steps of 40 ms and two outlines of about 0.2 s each.
        EXPECT_GE(clock.Now() - 1000.0, 19 * 0.04);
        EXPECT_LT(clock.Now() - 1000.0, 3.0);
        EXPECT_FALSE(F().Library().BookTimer().Enabled());
        EXPECT_EQ(F().Library().OpeningBook(), 0);
        // The opened album's own bubbles close before the next round.
        shelltest::UnloadHelpBubbles();
    }
}

// Between the frames of the pull-out and of the opening outline the window's
// events run (its paints and timers), while the shelf's own info card waits
// for the end: the window never stands still for the second the book takes.
TEST_F(ShelfView, TheWindowsEventsRunBetweenTheFramesOfABookOpening)
{
    Shelf(3);
    F().EditMode = true;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = true;
    Show(640, 700);
    RestBooks();
    int pullOut = 0, outline = 0;
    bool cardShown = false;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        LibraryPage& shelf = F().Library();
        if (shelf.OpeningBook() == 2)
            ++pullOut;
        else if (shelf.OpeningAnimates())
            ++outline;
        // The info card of another book comes due in the middle of the outline.
        if (shelf.OpeningAnimates() && shelf.OpeningBook() == 0) {
            shelf.SetHoveredBook(3);
            shelf.InfoCardTimer().OnTimer();
            shelf.SetHoveredBook(0);
            cardShown = cardShown || F().Library().AlbumInfoCard().Visible();
        }
    });
    turns.start();
    sys::VirtualClock clock;
    Click(BookPoint(2).x(), BookPoint(2).y());
    turns.stop();
    ExpectOpened("A02");
    EXPECT_GE(pullOut, 19) << "events ran between the pull-out's 19 steps";
    EXPECT_GE(outline, 40) << "events ran between the outline's 40 frames";
    EXPECT_FALSE(cardShown) << "no info card pops up over the opening book";
    EXPECT_FALSE(F().Library().OpeningAnimates());
}

// A click on a book while another book's album opens (the second click of
// a double click, or a quick click on a neighbour, among the events the
// open lets run) does nothing: the first album opens, once, and keeps its
// file held; the other book stays in the shelf.
TEST_F(ShelfView, AClickOnABookWhileAnAlbumOpensDoesNothing)
{
    Shelf(3);
    F().EditMode = true;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = true;
    const struct {
        const char* what;
        std::function<bool(testsupport::EditorFace&)> now;
    } cases[] = {
        {"while the book moves out", [](testsupport::EditorFace& f) { return f.Library().OpeningBook() == 2; }},
        {"while the album opens on its page", [](testsupport::EditorFace& f) { return f.SelPage == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        F().SelPage = 0;
        Show(640, 700);
        RestBooks();
        bool clicked = false;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (clicked || !c.now(F()))
                return;
            clicked = true;
            Click(BookPoint(3).x(), BookPoint(3).y());
        });
        NotedDialogs dialogs;
        forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
        turns.start();
        {
            sys::VirtualClock clock;
            Click(BookPoint(2).x(), BookPoint(2).y());
        }
        turns.stop();
        forms::SetDialogHandler(previous);
        EXPECT_TRUE(clicked) << "the second click came";
        EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(" / ").toStdString();
        ExpectOpened("A02");
        EXPECT_TRUE(F().Album.HoldsAlbumFile());
        EXPECT_EQ(F().Library().BookSteps()[2], 0) << "the other book was not pulled out";
        EXPECT_FALSE(F().Library().AlbumOpenOrCloseUnderWay());
        shelltest::UnloadHelpBubbles();
    }
}

// A book of the first column pulled far out pokes over the docked shelves
// panel: a strip window over the panel's edge shows the book's left edge.
TEST_F(ShelfView, PulledOutFirstBookShowsItsEdgeOverTheDockedPanel)
{
    Shelf(3);
    F().EditMode = false;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = false;
    for (const bool autoHide : {false, true}) {
        SCOPED_TRACE(autoHide ? "panel hides itself" : "panel docked");
        F().Library().Settings().AutoHideShelves = autoHide;
        F().Library().SetPanelSlidIn(false);
        Show(640, 700);
        F().Library().ShelvesPanel().Move(0, 0, 210, 700);
        F().Library().ShelfView().Move(210, 0, 640, 700);
        RestBooks();
        sys::VirtualClock clock;
        Click(BookPoint(1).x(), BookPoint(1).y());
        ExpectOpened("A01");
        forms::PictureBox& strip = F().Library().EdgeStrip();
        if (autoHide) {
            EXPECT_FALSE(strip.Visible());
            continue;
        }
        // At step 57 the book's left edge lies 28 pixels left of the view.
        ASSERT_TRUE(strip.Visible());
        EXPECT_EQ(QRect(strip.Left(), strip.Top(), strip.Width(), strip.Height()),
                  QRect(210 - 27, 79, 27, 360));
        // Where the skin's strip mask is black, the strip shows the book.
        int checked = 0;
        for (int y = 0; y < 360; y += 7)
            for (int x = 0; x < 27; ++x)
                if ((Skin(808 + x, 58 + y) & 0xFFFFFFu) == 0) {
                    EXPECT_EQ(strip.Surface().pixel(x, y) | 0xFF000000u, Skin(675 + x, 58 + y))
                        << x << "," << y;
                    ++checked;
                }
        EXPECT_GT(checked, 100);
        // The panel's next layout takes it away.
        F().picPage_Resize(0);
        EXPECT_FALSE(strip.Visible());
    }
}

// An album that fails to open had its book pulled out over the docked
// panel: the book stands in the shelf again, its edge over the panel gone.
TEST_F(ShelfView, ABookThatDidNotOpenStandsInTheShelfAgain)
{
    Shelf(3);
    F().EditMode = false;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = false;
    F().Library().Settings().AutoHideShelves = false;
    Show(640, 700);
    F().Library().ShelvesPanel().Move(0, 0, 210, 700);
    F().Library().ShelfView().Move(210, 0, 640, 700);
    RestBooks();
    const QImage still = F().Library().ShelfView().Surface().copy();
    // The album went away after the shelf was listed: opening it ends in a
    // message, while the book is still pulled out over the panel.
    ASSERT_TRUE(QFile::remove(shelf_ + QStringLiteral("/A01.kvb")));
    struct EdgeAtMessage : testsupport::EscapeDialogs {
        testsupport::EditorFace* form = nullptr;
        bool edgeShown = false;
        QStringList prompts;
        int32_t MessageBox(const forms::MessageBoxRequest& request) override
        {
            edgeShown = form->Library().EdgeStrip().Visible();
            prompts << request.prompt;
            return EscapeDialogs::MessageBox(request);
        }
    } dialogs;
    dialogs.form = &F();
    forms::ScopedDialogHandler scoped(dialogs);
    sys::VirtualClock clock;
    Click(BookPoint(1).x(), BookPoint(1).y());
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(dialogs.prompts[0].startsWith(QStringLiteral("Das gewählte Album wurde nicht gefunden")));
    ASSERT_TRUE(dialogs.edgeShown) << "the book was pulled out over the panel while the album opened";
    EXPECT_EQ(F().Album.Album_FileName, QString());
    EXPECT_EQ(F().Library().BookSteps()[0], 0);
    EXPECT_FALSE(F().Library().EdgeStrip().Visible()) << "no edge of the book stays over the panel";
    EXPECT_EQ(F().Library().ShelfView().Surface(), still) << "the book stands in the shelf again";
}

// With automatic hiding in view mode, the shelves panel slides in when the
// pointer reaches the shelf view's left edge and slides away when it leaves.
TEST_F(ShelfView, HiddenPanelFollowsThePointerToTheLeftEdge)
{
    Shelf(3);
    F().EditMode = false;
    F().Library().Settings().AutoHideShelves = true;
    F().Library().SetPanelSlidIn(false);
    F().Library().Settings().DrawShadows = false;
    Show(640, 700);
    F().Library().ShelvesPanel().Move(0, 0, 210, 700);
    F().Library().ShelvesPanel().SetVisible(false);
    sys::VirtualClock clock(1000.0, 0.0005);
    struct Frame {
        int left;
        double at;
        QImage view;
    };
    QList<Frame> frames;
    F().Library().SetPanelSlideFrameShown([&](int32_t) {
        frames.append(
            {F().Library().ShelvesPanel().Left(), clock.Now(), F().Library().ShelfView().Surface().copy()});
    });

    Hover(5, 300);
    ASSERT_EQ(frames.size(), 14);
    EXPECT_TRUE(F().Library().PanelSlidIn());
    EXPECT_TRUE(F().Library().ShelvesPanel().Visible());
    EXPECT_EQ(frames.first().left, -210 + 42) << "a cubic ease: a fifth of the way after the first frame";
    EXPECT_EQ(frames.last().left, 0);
    for (int i = 1; i < 14; ++i) {
        EXPECT_GE(frames[i].left, frames[i - 1].left);
        EXPECT_GT(frames[i].at - frames[i - 1].at, 0.02) << "frame pace";
    }
    frames.clear();
    Hover(8, 300);
    EXPECT_TRUE(frames.isEmpty()) << "already in";

    // Away from the edge: the panel's picture slides out of the view.
    Hover(300, 300);
    ASSERT_EQ(frames.size(), 14);
    EXPECT_FALSE(F().Library().PanelSlidIn());
    EXPECT_FALSE(F().Library().ShelvesPanel().Visible());
    EXPECT_NE(frames.first().view.pixel(100, 300) | 0xFF000000u, Buffer(100, 300))
        << "the panel still covers it";
    EXPECT_EQ(frames.last().view.pixel(100, 300) | 0xFF000000u, Buffer(100, 300));
    EXPECT_EQ(F().Library().ShelfView().Surface().pixel(5, 300) | 0xFF000000u, Buffer(5, 300));

    // In edit mode, or without automatic hiding, the pointer moves no panel.
    frames.clear();
    F().EditMode = true;
    Hover(5, 300);
    F().EditMode = false;
    F().Library().Settings().AutoHideShelves = false;
    Hover(5, 300);
    EXPECT_TRUE(frames.isEmpty());
    F().Library().SetPanelSlideFrameShown(nullptr);
}

// An album with every side file on a temporary shelf.
void MakeAlbum(const QString& shelf, const QString& name, const QByteArray& content)
{
    for (const char* ext : {".kvb", ".ktb", ".kps", ".kmv"}) {
        QFile f(shelf + QLatin1Char('/') + name + QString::fromUtf8(ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content + ext);
    }
    QDir().mkpath(shelf + QLatin1Char('/') + name + QStringLiteral("_Photos"));
    QFile photo(shelf + QLatin1Char('/') + name + QStringLiteral("_Photos/p.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(content);
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')) : QString();
}

TEST_F(ShelfView, DeletingAnAlbumGoesToTheTrashUnlessSaidOtherwise)
{
    const QString trash = sys::HomeTrashFolder() + QStringLiteral("/files");
    struct Case {
        bool yes, forGood, keepPhotos;
        QStringList left;    // what stays in the shelf of the album Urlaub
        QStringList trashed; // what lies in the trash afterwards
    };
    const QStringList all{"Urlaub.kmv", "Urlaub.kps", "Urlaub.ktb", "Urlaub.kvb", "Urlaub_Photos"};
    const QList<Case> cases{
        {false, false, false, all, {}},
        {true, false, false, {}, all},
        {true, true, false, {}, {}},
        {true, false, true, {"Urlaub_Photos"}, {"Urlaub.kmv", "Urlaub.kps", "Urlaub.ktb", "Urlaub.kvb"}},
    };
    NotedDialogs dialogs;
    forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.forGood << c.keepPhotos);
        Shelf(0, {"Anfang", "Zuletzt"});
        QDir(sys::HomeTrashFolder()).removeRecursively();
        MakeAlbum(shelf_, QStringLiteral("Urlaub"), "u");
        QFile order(Album("AlbOrder.lst"));
        ASSERT_TRUE(order.open(QIODevice::WriteOnly));
        order.write("Zuletzt\nUrlaub\nAnfang\n");
        order.close();
        F().EditMode = true;
        Show(640, 700);
        ASSERT_EQ(F().Library().AlbumNames().mid(0, 3), (QStringList{"Zuletzt", "Urlaub", "Anfang"}));
        frmDeleteAlbum::ScriptedUser = [&](frmDeleteAlbum& d) {
            EXPECT_EQ(d.lblAlbumName.Caption(), QStringLiteral("Urlaub"));
            EXPECT_TRUE(d.Check2.Visible());
            if (c.forGood)
                d.Check1.SetValue(forms::vbChecked);
            if (c.keepPhotos)
                d.Check2.SetValue(forms::vbChecked);
            (c.yes ? d.Command1 : d.Command2).Click();
        };
        F().Library().SetRegalDelMode(true);
        Click(BookPoint(2).x(), BookPoint(2).y());
        EXPECT_FALSE(F().Library().DeleteMode());
        QStringList left;
        for (const QString& f : FilesIn(shelf_))
            if (f.startsWith(QLatin1String("Urlaub")))
                left << f;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(FilesIn(trash), c.trashed);
        if (c.yes) {
            EXPECT_EQ(F().Library().AlbumNames().mid(0, 2), (QStringList{"Zuletzt", "Anfang"}));
            EXPECT_FALSE(ReadAll(Album("AlbOrder.lst")).contains(QLatin1String("Urlaub")));
        }
    }
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(" / ").toStdString();
    frmDeleteAlbum::ScriptedUser = nullptr;
    forms::SetDialogHandler(previous);
}

// While the new name is typed, the book shows it on its spine and keeps
// the cyan mark of the rename mode.
TEST_F(ShelfView, TheBookBeingRenamedKeepsItsMarkWhileTheNameIsTyped)
{
    Shelf(3);
    F().EditMode = true;
    F().Library().Settings().DrawShadows = false;
    F().Library().Settings().AnimateAlbums = true;
    Show(640, 700);
    const QPoint middle(50, 150); // the middle of the spine
    const auto at = [&](int book) {
        int32_t left = 0, top = 0, row = 0, col = 0;
        F().Library().GetBookPos(book, left, top, row, col);
        const int32_t s = F().Library().BookSteps()[size_t(book - 1)];
        return F().Library().ShelfView().Surface().pixel(left - s + middle.x(), top + 2 * s + middle.y()) |
               0xFF000000u;
    };
    const auto cyanness = [](QRgb c) { return (qGreen(c) + qBlue(c)) / 2 - qRed(c); };
    const QRgb unmarked = at(1);
    F().Library().SetRegalRenMode(true);
    Hover(BookPoint(1).x(), BookPoint(1).y());
    ASSERT_GT(cyanness(at(1)), cyanness(unmarked) + 25);
    int typedChecks = 0;
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) {
        for (const char* name : {"W", "Winterreise"}) {
            testsupport::TypeText(d.txtNewName, QString::fromLatin1(name));
            EXPECT_GT(cyanness(at(1)), cyanness(unmarked) + 25) << name;
            ++typedChecks;
        }
        d.Command2.Click();
    };
    Click(BookPoint(1).x(), BookPoint(1).y());
    frmRenameAlbum::ScriptedUser = nullptr;
    EXPECT_EQ(typedChecks, 2);
    // Cancelled: the mode is over, and no mark stays behind in the shelf.
    EXPECT_FALSE(F().Library().RenameMode());
    EXPECT_EQ(at(1), unmarked);
}

TEST_F(ShelfView, RenamingNeverReplacesAnotherAlbum)
{
    NotedDialogs dialogs;
    forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
    QString typed;
    bool ok = true;
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) {
        EXPECT_EQ(d.txtNewName.Text(), QStringLiteral("Urlaub"));
        d.txtNewName.SetText(typed);
        (ok ? d.Command1 : d.Command2).Click();
    };
    const auto setUp = [&] {
        Shelf(0, {"Anfang"});
        MakeAlbum(shelf_, QStringLiteral("Urlaub"), "u");
        MakeAlbum(shelf_, QStringLiteral("Sommer"), "s");
        QFile order(Album("AlbOrder.lst"));
        ASSERT_TRUE(order.open(QIODevice::WriteOnly));
        order.write("Urlaub\nAnfang\nSommer\n");
        order.close();
        F().EditMode = true;
        Show(640, 700);
        dialogs.prompts.clear();
    };

    // Onto a free name: every file follows, the view settings too; the book keeps its place.
    setUp();
    typed = QStringLiteral("Herbst");
    F().Library().SetRegalRenMode(true);
    Click(BookPoint(1).x(), BookPoint(1).y());
    EXPECT_FALSE(F().Library().RenameMode());
    EXPECT_EQ(FilesIn(shelf_).filter(QStringLiteral("Herbst")),
              (QStringList{"Herbst.kmv", "Herbst.kps", "Herbst.ktb", "Herbst.kvb", "Herbst_Photos"}));
    EXPECT_TRUE(FilesIn(shelf_).filter(QStringLiteral("Urlaub")).isEmpty());
    EXPECT_EQ(F().Library().AlbumNames().mid(0, 3), (QStringList{"Herbst", "Anfang", "Sommer"}));
    EXPECT_EQ(ReadAll(Album("AlbOrder.lst")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Herbst", "Anfang", "Sommer"}));
    EXPECT_TRUE(dialogs.prompts.isEmpty());

    // Onto another album's name: refused, nothing replaced, the order unchanged.
    setUp();
    typed = QStringLiteral("Sommer");
    F().Library().SetMenuBook(1);
    F().Library().mnuAlbumRename(); // the menu item's command
    EXPECT_EQ(ReadAll(Album("Sommer.kvb")), QStringLiteral("s.kvb"));
    EXPECT_EQ(ReadAll(Album("Sommer.kps")), QStringLiteral("s.kps"));
    EXPECT_EQ(ReadAll(Album("Sommer.kmv")), QStringLiteral("s.kmv"));
    EXPECT_EQ(ReadAll(Album("Urlaub.kvb")), QStringLiteral("u.kvb"));
    EXPECT_EQ(ReadAll(Album("Sommer_Photos/p.jpg")), QStringLiteral("s"));
    EXPECT_EQ(ReadAll(Album("AlbOrder.lst")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Urlaub", "Anfang", "Sommer"}));
    EXPECT_EQ(dialogs.prompts.size(), 1);

    // A side file of the new name left of another album: the name is not
    // free, nothing is renamed and the user hears of it.
    setUp();
    QFile stray(Album("Neu.kps"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("fremd");
    stray.close();
    typed = QStringLiteral("Neu");
    F().Library().SetMenuBook(1);
    F().Library().mnuAlbumRename(); // the menu item's command
    EXPECT_FALSE(QFile::exists(Album("Neu.kvb")));
    EXPECT_EQ(ReadAll(Album("Urlaub.kvb")), QStringLiteral("u.kvb"));
    EXPECT_EQ(ReadAll(Album("Neu.kps")), QStringLiteral("fremd"));
    EXPECT_EQ(ReadAll(Album("Urlaub.kps")), QStringLiteral("u.kps"));
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(dialogs.prompts[0].contains(QLatin1String("Neu.kps")));

    // Cancelled: nothing renamed.
    setUp();
    ok = false;
    typed = QStringLiteral("Egal");
    F().Library().SetRegalRenMode(true);
    Click(BookPoint(1).x(), BookPoint(1).y());
    EXPECT_EQ(FilesIn(shelf_).filter(QStringLiteral("Egal")), QStringList());
    EXPECT_FALSE(F().Library().RenameMode());
    frmRenameAlbum::ScriptedUser = nullptr;
    forms::SetDialogHandler(previous);
}

// Every file below folder, hidden ones and those of hidden folders too, with
// its content; the order file left out.
QStringList ContentsBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name != QLatin1String("AlbOrder.lst"))
            files << name + QLatin1Char('=') + ReadAll(path);
    }
    files.sort();
    return files + QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// While it lives, "Album umbenennen" of the book `from` answers with the name `to`.
class RenamedTo {
public:
    RenamedTo(testsupport::EditorFace& editor, const QString& from, const QString& to) : editor_(editor), from_(from)
    {
        frmRenameAlbum::ScriptedUser = [to](frmRenameAlbum& d) {
            testsupport::RetypeText(d.txtNewName, to);
            testsupport::ClickButton(d.Command1);
        };
    }
    ~RenamedTo() { frmRenameAlbum::ScriptedUser = nullptr; }
    RenamedTo(const RenamedTo&) = delete;
    RenamedTo& operator=(const RenamedTo&) = delete;
    // The command of the book's menu.
    void Run() const
    {
        editor_.Library().SetMenuBook(int32_t(editor_.Library().AlbumNames().indexOf(from_)) + 1);
        editor_.Library().mnuAlbumRename();
    }

private:
    testsupport::EditorFace& editor_;
    QString from_;
};

// A shelf with the album "Italien" and every file of it, shown in editing
// mode; "Album umbenennen" of its book (rename->Run()) answers "Rom", and the
// messages are noted.
class ShelfViewItalien : public ShelfView {
protected:
    void SetUp() override
    {
        ShelfView::SetUp();
        Shelf(0, {"Anfang"});
        MakeAlbum(shelf_, QStringLiteral("Italien"), "i");
        F().EditMode = true;
        Show(640, 700);
        before = ContentsBelow(shelf_);
        previous_ = forms::SetDialogHandler(&dialogs);
        rename.emplace(F(), QStringLiteral("Italien"), QStringLiteral("Rom"));
    }
    void TearDown() override
    {
        rename.reset();
        forms::SetDialogHandler(previous_);
        ShelfView::TearDown();
    }
    QStringList before; // the shelf's files at the start
    NotedDialogs dialogs;
    std::optional<RenamedTo> rename;

private:
    forms::DialogHandler* previous_ = nullptr;
};

// "Album umbenennen" killed between its parts, the album file renamed and
// its photos folder not yet: the next listing of the shelf shows the album
// whole under its old name, byte for byte, with nothing of the killed run
// left (no record, no lock file); renamed again, every part follows.
TEST_F(ShelfViewItalien, ARenameKilledBetweenItsPartsIsWholeAtTheNextListing)
{
    ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
        sys::detail::RenameFaultForTesting = [&](const QString& from, const QString&) {
            if (from == Album("Italien_Photos"))
                ::kill(::getpid(), SIGKILL);
            return 0;
        };
        rename->Run();
    }));
    ASSERT_TRUE(QFile::exists(Album("Rom.kvb"))) << "killed after the album file took the new name";
    ASSERT_TRUE(QFileInfo::exists(Album("Italien_Photos")));

    Show(640, 700); // the next listing
    EXPECT_EQ(ContentsBelow(shelf_), before);
    EXPECT_TRUE(F().Library().AlbumNames().contains(QStringLiteral("Italien")));
    EXPECT_FALSE(F().Library().AlbumNames().contains(QStringLiteral("Rom")));

    rename->Run();
    EXPECT_EQ(FilesIn(shelf_).filter(QStringLiteral("Rom")),
              (QStringList{"Rom.kmv", "Rom.kps", "Rom.ktb", "Rom.kvb", "Rom_Photos"}));
    EXPECT_EQ(ReadAll(Album("Rom_Photos/p.jpg")), QStringLiteral("i"));
    EXPECT_TRUE(FilesIn(shelf_).filter(QStringLiteral("Italien")).isEmpty());
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(" / ").toStdString();
}

// "Album umbenennen" on a shelf where nothing can be written: the user hears
// once that the album stays as it is, and it does.
TEST_F(ShelfViewItalien, ARenameWhereNothingCanBeWrittenLeavesTheAlbumAsItIs)
{
    ASSERT_TRUE(QFile::setPermissions(shelf_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const testsupport::PermissionsBind bind; // the rights bind also the superuser
        rename->Run();
    }
    ASSERT_TRUE(QFile::setPermissions(shelf_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    EXPECT_EQ(ContentsBelow(shelf_), before);
    ASSERT_EQ(dialogs.prompts.size(), 1) << dialogs.prompts.join(" / ").toStdString();
    EXPECT_TRUE(dialogs.prompts[0].startsWith(QStringLiteral("Das Album bleibt, wie es ist: Im Regal\r\n    ") +
                                              shelf_ +
                                              QStringLiteral("\r\nkann nicht vermerkt werden, was mit ihm "
                                                             "geschieht.\r\n")))
        << dialogs.prompts[0].toStdString();
    EXPECT_EQ(dialogs.titles[0], QStringLiteral("Tesmo Korvi"));
}

TEST_F(ShelfView, DragOverPlacement)
{
    // Eight albums and the placeholder at 4 books a row (379 pixels).
    Shelf(8);
    F().EditMode = true;
    Show(29 + 4 * 75 + 50, 1100);
    ASSERT_EQ(F().Library().BooksPerRow(), 4);
    struct Case {
        int x, y, place;
    };
    const QList<Case> cases{
        {0, 0, 1},     {28, 100, 1},  {29, 374, 1}, {104, 340, 2}, {29, 375, 5},  {300, 100, 4},
        {360, 100, 4}, {104, 725, 8}, {29, 725, 8}, {200, 725, 8}, {29, 1075, 0}, {-100, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F().Library().GetDragOverBook(c.x, c.y), c.place) << c.x << ", " << c.y;
}

TEST_F(ShelfView, DraggingABookReordersAtOnceAndRefusesFilesFromOutside)
{
    Shelf(0, {"A", "B", "C", "D", "E", "F", "G", "H"});
    F().EditMode = true;
    Show(29 + 4 * 75 + 50, 1100);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Album("fremd.jpg"))});
    const auto over = [&](QPoint p, bool enter) {
        const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entering(p, possible, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent moving(p, possible, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent& e = enter ? entering : moving;
        e.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(F().Library().ShelfView().Widget(), &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    };
    // Files from elsewhere are refused and change nothing.
    EXPECT_EQ(over(BookPoint(3), true), Qt::IgnoreAction);
    EXPECT_EQ(F().Library().AlbumNames().mid(0, 8), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H"}));

    // Book B, dragged from this view, over E's place.
    F().Library().SetDraggedBook(2);
    EXPECT_EQ(over(BookPoint(2), true), Qt::MoveAction);
    EXPECT_EQ(over(BookPoint(5), false), Qt::MoveAction);
    EXPECT_EQ(F().Library().AlbumNames().mid(0, 8), (QStringList{"A", "C", "D", "E", "B", "F", "G", "H"}));
    EXPECT_EQ(ReadAll(Album("AlbOrder.lst")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"A", "C", "D", "E", "B", "F", "G", "H"}));
    EXPECT_EQ(F().Library().DraggedBook(), 5);
    EXPECT_EQ(F().Library().BookSteps()[4], 21);
    // Over the placeholder: the last place; below its row: no place.
    EXPECT_EQ(over(BookPoint(9), false), Qt::MoveAction);
    EXPECT_EQ(F().Library().AlbumNames()[7], QStringLiteral("B"));
    EXPECT_EQ(over(QPoint(40, 1075), false), Qt::IgnoreAction);
    EXPECT_EQ(F().Library().AlbumNames()[7], QStringLiteral("B"));
    F().Library().SetDraggedBook(0);
}

TEST_F(ShelfView, RestingOnABookShowsItsInfoCard)
{
    Shelf(0, {"Anfang"});
    // Urlaub: three photos, one hidden, thumbnails from a strip of red, green and blue cells.
    QFile album(Album("Urlaub.kvb"));
    ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    album.write("<header>\ncaption=Urlaub am Meer\ncomment=Zwei Wochen|im Juni\n</header>\n<photos>\n"
                "<photo>\nthumbnailindex=1\n</photo>\n<photo>\nhideinshow=1\nthumbnailindex=2\n</photo>\n"
                "<photo>\nthumbnailindex=3\n</photo>\n</photos>\n");
    album.close();
    QImage strip(900, 90, QImage::Format_RGB32);
    strip.fill(Qt::white);
    const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x)
                strip.setPixel(90 * k + x, y, colors[k]);
    ASSERT_TRUE(strip.save(Album("Urlaub.ktb"), "PNG"));
    F().EditMode = true;
    Show(640, 700);
    const int book = F().Library().AlbumNames().indexOf(QStringLiteral("Urlaub")) + 1;
    ASSERT_GE(book, 1);

    Hover(BookPoint(book).x(), BookPoint(book).y());
    EXPECT_TRUE(F().Library().InfoCardTimer().Enabled());
    EXPECT_EQ(F().Library().InfoCardTimer().Interval(), 1500);
    EXPECT_FALSE(F().Library().AlbumInfoCard().Visible());
    {
        sys::VirtualClock clock;
        F().Library().InfoCardTimer().OnTimer(); // 1.5 s later
        EXPECT_TRUE(F().Library().InfoCardComing()) << "the window does not read the album file itself";
        EXPECT_FALSE(F().Library().AlbumInfoCard().Visible());
        // The album file is read on a worker; the card slides out then.
        testsupport::RunUntil([&] { return !F().Library().InfoCardComing(); });
    }
    EXPECT_TRUE(F().Library().InfoCardShown());
    EXPECT_TRUE(F().Library().AlbumInfoCard().Visible());
    EXPECT_EQ(F().Library().AlbumInfoCard().Width(), 125);
    const QImage card = F().Library().AlbumInfoCard().Surface();
    testsupport::SaveSnapshot(card, QStringLiteral("shelf-info-card"));
    // The first and the third photo's thumbnails, the hidden one left out.
    EXPECT_EQ(card.pixel(7 + 17, 100 + 17) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(7 + 39 + 17, 100 + 17) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(7 + 78 + 17, 100 + 17) | 0xFF000000u, qRgb(255, 255, 255));
    // The grey line above the thumbnails.
    EXPECT_EQ(card.pixel(60, 93) | 0xFF000000u, qRgb(0x66, 0x66, 0x66));
    // On the window, in this first session with no photo card shown before:
    // the card lies above the shelves.
    QWidget* window = F().Widget();
    const QImage shown = window->grab().toImage();
    for (const QPoint& p : {QPoint(7 + 17, 100 + 17), QPoint(7 + 39 + 17, 100 + 17), QPoint(60, 93)}) {
        const QPoint at = F().Library().AlbumInfoCard().Widget()->mapTo(window, p);
        EXPECT_EQ(shown.pixel(at) | 0xFF000000u, card.pixel(p) | 0xFF000000u) << p.x() << "," << p.y();
    }
    // Moving onto the board hides it.
    Hover(BookPoint(book).x(), 340);
    EXPECT_FALSE(F().Library().AlbumInfoCard().Visible());
}

// A strip of two blocks (1800 x 32,760 pixels) laid out as the editor writes
// it, a bottom-up bitmap of 24 bits a pixel; only the given cells are filled,
// the rest of the file is left sparse (black).
void WriteTwoBlockStrip(const QString& path, const QList<QPair<int32_t, QRgb>>& cells)
{
    const int32_t width = 2 * 900, height = 364 * 90, stride = width * 3;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray header(54, '\0');
    const auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, uint32_t(54 + qint64(stride) * height));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    put32(34, uint32_t(stride * height));
    ASSERT_EQ(file.write(header), 54);
    ASSERT_TRUE(file.resize(54 + qint64(stride) * height));
    for (const auto& [cell, color] : cells) {
        int32_t x = 0, y = 0;
        modThumbnails::CellPos(cell, x, y);
        const char pixel[3] = {char(qBlue(color)), char(qGreen(color)), char(qRed(color))};
        QByteArray row;
        for (int i = 0; i < 90; ++i)
            row.append(pixel, 3);
        for (int r = y; r < y + 90; ++r) {
            ASSERT_TRUE(file.seek(54 + qint64(height - 1 - r) * stride + qint64(x) * 3));
            ASSERT_EQ(file.write(row), row.size());
        }
    }
}

TEST_F(ShelfView, TheInfoCardOfALongAlbumShowsCellsOfItsSecondBlock)
{
    Shelf(0, {"Anfang"});
    // Thumbnails in both blocks of the strip: the first block's cell 5, the
    // second block's first, tenth and last cell; a cell beyond the strip is
    // passed over.
    struct Case {
        int32_t cell;
        QRgb color;
    };
    const QList<Case> cases{
        {5, qRgb(255, 0, 0)},    {3641, qRgb(0, 255, 0)},   {7281, 0}, // beyond the strip
        {3650, qRgb(0, 0, 255)}, {7280, qRgb(255, 255, 0)},
    };
    QByteArray text = "<header>\ncaption=Weltreise\n</header>\n<photos>\n";
    QList<QPair<int32_t, QRgb>> filled;
    for (const Case& c : cases) {
        text += "<photo>\nthumbnailindex=" + QByteArray::number(c.cell) + "\n</photo>\n";
        if (c.color)
            filled.append({c.cell, c.color});
    }
    QFile album(Album("Weltreise.kvb"));
    ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    album.write(text + "</photos>\n");
    album.close();
    WriteTwoBlockStrip(Album("Weltreise.ktb"), filled);
    F().EditMode = true;
    Show(640, 700);
    const int book = F().Library().AlbumNames().indexOf(QStringLiteral("Weltreise")) + 1;
    ASSERT_GE(book, 1);
    Hover(BookPoint(book).x(), BookPoint(book).y());
    {
        sys::VirtualClock clock;
        F().Library().InfoCardTimer().OnTimer(); // 1.5 s later
        // The album file is read on a worker; the card slides out then.
        testsupport::RunUntil([&] { return !F().Library().InfoCardComing(); });
    }
    ASSERT_TRUE(F().Library().AlbumInfoCard().Visible());
    const QImage card = F().Library().AlbumInfoCard().Surface();
    for (qsizetype k = 0; k <= filled.size(); ++k) {
        const QPoint at(7 + 39 * (k % 3) + 17, 100 + 39 * (k / 3) + 17);
        const QRgb expected = k < filled.size() ? filled[k].second : qRgb(255, 255, 255);
        EXPECT_EQ(card.pixel(at) | 0xFF000000u, expected) << "slot " << k;
    }
    Hover(BookPoint(book).x(), 340);
}

TEST_F(ShelfView, ABookWithAHugeCaptionShowsItsInfoCardAtOnce)
{
    Shelf(0, {"Anfang"});
    // A caption of 30,000 characters in words, and a comment of a megabyte in one word.
    QFile album(Album("Lang.kvb"));
    ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    album.write("<header>\ncaption=" + QByteArray("Urlaub ").repeated(30000 / 7) + "\ncomment=" +
                QByteArray(1 << 20, 'x') + "\n</header>\n<photos>\n<photo>\n</photo>\n</photos>\n");
    album.close();
    F().EditMode = true;
    Show(640, 700);
    const int book = F().Library().AlbumNames().indexOf(QStringLiteral("Lang")) + 1;
    ASSERT_GE(book, 1);
    Hover(BookPoint(book).x(), BookPoint(book).y());
    ASSERT_TRUE(F().Library().InfoCardTimer().Enabled());
    QElapsedTimer clock;
    clock.start();
    {
        sys::VirtualClock virtualClock;
        F().Library().InfoCardTimer().OnTimer(); // 1.5 s later
        // The album file is read on a worker; the card slides out then.
        testsupport::RunUntil([&] { return !F().Library().InfoCardComing(); });
    }
    EXPECT_LT(clock.elapsed(), 2000); // a generous bound for a busy machine: it was 8 s
    ASSERT_TRUE(F().Library().AlbumInfoCard().Visible());
    // The caption's two lines and the comment's two are written on the card.
    const QImage card = F().Library().AlbumInfoCard().Surface();
    int dark = 0;
    for (int y = 7; y < 70; ++y)
        for (int x = 7; x < 120; ++x)
            dark += qGray(card.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
    Hover(BookPoint(book).x(), 340);
}

TEST_F(ShelfView, AStripThatIsATallPngIsDecodedAsideForTheInfoCard)
{
    Shelf(0, {"Anfang"});
    // A hand-made album whose strip of 2,000 cells is a PNG (900 x 18,000
    // pixels), decoded whole to read its cells: its first photo names cell 1, red.
    QFile album(Album("Handarbeit.kvb"));
    ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    album.write("<header>\ncaption=Handarbeit\n</header>\n<photos>\n<photo>\nthumbnailindex=1\n</photo>\n"
                "</photos>\n");
    album.close();
    QImage strip(900, 18000, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            strip.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(strip.save(Album("Handarbeit.ktb"), "PNG"));
    strip = QImage();
    // The decoding itself, timed on this machine as it is now: the best of
    // three, the file and the decoder warm.
    double decode = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer decoding;
        decoding.start();
        ASSERT_TRUE(gdi::LoadArtwork(Album("Handarbeit.ktb")));
        decode = std::min(decode, double(decoding.nsecsElapsed()) * 1e-9);
    }
    F().EditMode = true;
    Show(640, 700);
    const int book = F().Library().AlbumNames().indexOf(QStringLiteral("Handarbeit")) + 1;
    ASSERT_GE(book, 1);
    Hover(BookPoint(book).x(), BookPoint(book).y());
    const double block = testsupport::LongestBlock([&] {
        sys::VirtualClock clock;
        F().Library().InfoCardTimer().OnTimer(); // 1.5 s later
        testsupport::RunUntil([&] { return !F().Library().InfoCardComing(); });
    });
    // It was decoded on the window's thread: the window stood still as long.
    EXPECT_LT(block, decode / 2) << "window blocked " << block << " s, decoding takes " << decode << " s";
    ASSERT_TRUE(F().Library().AlbumInfoCard().Visible());
    EXPECT_EQ(F().Library().AlbumInfoCard().Surface().pixel(7 + 17, 100 + 17) | 0xFF000000u, qRgb(255, 0, 0));
    Hover(BookPoint(book).x(), 340);
}

// A folder object on the shelf: the shelf's FldObj.ini read in any letter
// case, the choice written back, and a framed photo drawn on the shelf.
TEST_F(ShelfView, FolderObjectFromTheShelfFileWithItsPhoto)
{
    const QString program = testsupport::HomeDir() + QStringLiteral("/prog/");
    QDir().mkpath(program + QStringLiteral("FldObjs"));
    {
        QFile kfd(program + QStringLiteral("FldObjs/Rahmen.kfd"));
        ASSERT_TRUE(kfd.open(QIODevice::WriteOnly));
        kfd.write("Bilderrahmen\r\nrahmen.bmp\r\n5\r\n1\r\n10,10\r\n70,10\r\n10,110\r\n1\r\n");
    }
    // The frame: blue, opaque, with a window (mask 0) where the photo goes.
    QImage frame(160, 120, QImage::Format_RGB32);
    frame.fill(qRgb(0, 0, 200));
    for (int y = 0; y < 120; ++y)
        for (int x = 80; x < 160; ++x)
            frame.setPixel(x, y,
                           (x - 80 >= 10 && x - 80 < 70 && y >= 10 && y < 110) ? qRgb(0, 0, 0)
                                                                               : qRgb(255, 255, 255));
    ASSERT_TRUE(frame.save(program + QStringLiteral("FldObjs/rahmen.bmp"), "BMP"));
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(qRgb(220, 20, 20));
    const QString photoFile = testsupport::HomeDir() + QStringLiteral("/foto.png");
    ASSERT_TRUE(photo.save(photoFile, "PNG"));
    const QString savedAppPath = modKorvi::AppPath;
    modKorvi::AppPath = program;
    F().Library().SetFolderObjectFiles({QString(), QStringLiteral("Rahmen")});
    F().Library().FolderObjectChooser().Clear();
    F().Library().FolderObjectChooser().AddItem(QStringLiteral(" (Keines)"));
    F().Library().FolderObjectChooser().SetItemData(0, 0);
    F().Library().FolderObjectChooser().AddItem(QStringLiteral(" Bilderrahmen"));
    F().Library().FolderObjectChooser().SetItemData(1, 1);
    const QString ini = Album("FldObj.ini");
    const auto writeIni = [&](const QByteArray& text) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };

    struct Case {
        QByteArray text;
        int object;
        bool photo;
    };
    const QByteArray photoLine = "PhotoFile=" + photoFile.toUtf8();
    const QList<Case> cases{
        {"Object=Rahmen\r\n" + photoLine + "\r\n", 1, true},
        {"  " + photoLine.toLower().left(10) + photoFile.toUtf8() + "\r\nOBJECT = x\r\nobject=rAHMEN\r\n", 1,
         true},
        {"Object =Rahmen\r\n", 0, false},                    // a blank before "=": no key
        {"Object=Rahmen\r\nObject=Unbekannt\r\n", 0, false}, // the last one holds, and is no object
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Shelf(3);
        writeIni(c.text);
        Show(640, 700);
        EXPECT_EQ(F().Library().FolderObjectNumber(), c.object);
        EXPECT_EQ(bool(F().Library().ShelfFolderObject()), c.object != 0);
        if (!F().Library().ShelfFolderObject())
            continue;
        EXPECT_EQ(F().Library().ShelfFolderObject()->PhotoFile, c.photo ? photoFile : QString());
        // The object stands at the right end of its row, 5 pixels above the board.
        const int32_t row = F().Library().FolderObjectRow();
        const int32_t left = F().Library().ShelfBuffer().ScaleWidth() - 25 - 80;
        const int32_t top = (row - 1) * 350 + 25 + 300 - 120 - 5;
        F().Library().DrawRegalRows(0, F().Library().ShelfBuffer().ScaleHeight());
        EXPECT_EQ(Buffer(left + 3, top + 3), qRgb(0, 0, 200)) << "the frame";
        // The landscape photo is turned a quarter to fit the upright frame.
        const QRgb inside = Buffer(left + 40, top + 60);
        EXPECT_GT(qRed(inside), 180) << "the photo in the frame";
        EXPECT_LT(qGreen(inside), 60);
    }
    modKorvi::AppPath = savedAppPath;
}

TEST_F(ShelfView, AClickOnASampleBookOpensThatAlbum)
{
    Shelf(0);
    const QString samples = testsupport::ProgramDataDir() + QStringLiteral("Samples");
    for (const QString& name : QDir(samples).entryList({QStringLiteral("*.kvb")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(samples + QLatin1Char('/') + name, Album(name)));
    F().EditMode = false;
    F().Library().Settings().AnimateAlbums = true;
    F().Library().Settings().AnimateOpenAlbum = true;
    Show(640, 700);
    const int book = F().Library().AlbumNames().indexOf(QStringLiteral("Sommerurlaub")) + 1;
    ASSERT_GE(book, 1);
    NotedDialogs dialogs;
    forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
    // The album's photos were not copied: the user cancels their search.
    frmNotFound::ScriptedUser = [](frmNotFound&) {};
    {
        sys::VirtualClock clock;
        Click(BookPoint(book).x(), BookPoint(book).y());
    }
    frmNotFound::ScriptedUser = nullptr;
    forms::SetDialogHandler(previous);
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(" / ").toStdString();
    EXPECT_EQ(F().Album.Album_FileName, Album("Sommerurlaub.kvb"));
    EXPECT_EQ(F().Album.Album_Header_Caption, QStringLiteral("Sommerurlaub am Meer"));
}

} // namespace
