// The page view: how an album is cut into pages, how a page is laid out and
// drawn with the product's skin, the opening and page-turn animations, and
// the window's keys, mouse and pointers.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "display/VideoClips.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Screen.h"
#include "platform/media/Player.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/sys/Clock.h"
#include "shell/frmEmpty.h"
#include "show/frmPageView.h"
#include "show/modPageView.h"
#include "support/FocusInput.h"
#include "support/HeldSeeks.h"
#include "support/PngRows.h"
#include "support/ProgramData.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The album the page view shows.
AlbumDocument ShownAlbum;

// The album from a pattern, one letter an item: v visible, h hidden in the
// show, b visible with a page break after it.
void MakeAlbum(const char* pattern)
{
    ShownAlbum.ClearPhotos();
    for (const char* c = pattern; *c; ++c) {
        auto photo = std::make_shared<CPhoto>();
        photo->HideInShow = *c == 'h';
        photo->PageBreakAfter = *c == 'b';
        ShownAlbum.AppendPhoto(photo);
    }
}

// "1,2|3": the album indexes of a page, "|" after the left page of a split spread.
QString Describe(const CPage& page)
{
    QString out;
    for (int32_t i = 1; i <= page.PhotoCount(); ++i) {
        if (i > 1)
            out += i - 1 == page.PageBreakAfter ? QStringLiteral("|") : QStringLiteral(",");
        out += QString::number(page.Photo(i));
    }
    return out;
}

// Every page from the first on, joined by " / ".
QString AllPages(const frmPageView& view)
{
    QStringList pages;
    for (CPage page = view.GetFirstPage(); page.PhotoCount() > 0; page = view.GetNextPage(page)) {
        pages << Describe(page);
        if (pages.size() > 100)
            break;
    }
    return pages.join(QStringLiteral(" / "));
}

// The page view opened on its own: a window of 1000 x 700 with the book at
// (40, 40, 920, 620); what it asks of its opener is noted.
class TestHost : public PageViewHost {
public:
    AlbumDocument& Album() override { return ShownAlbum; }
    QSize WindowSize() override { return QSize(1000, 700); }
    QRect BookRect() override { return QRect(40, 40, 920, 620); }
    int32_t PhotosPerSinglePage() override { return single; }
    int32_t PhotosPerDoublePage() override { return spread; }
    QString CompletePath(const QString& Path) override { return modKorvi::ExpandPhotosPath(Path, folder); }
    void CopyScreenToDC(gdi::HDC, int32_t, int32_t) override { ++screenCopies; }
    std::shared_ptr<gdi::Picture> ClosingPicture() override { return nullptr; }
    bool AnimateClosing() override { return true; }
    int32_t ShowMode() override { return mode; }
    void ChangeShowMode(int32_t NewMode) override { mode = NewMode; }
    void StartShowAt(int32_t AlbumIndex) override { shows << AlbumIndex; }
    bool HasIconBar() override { return true; }
    void ShowHelp(const QString& Topic) override { help << Topic; }
    void PopupMenu(frmPageView& View, bool OnPhoto, int32_t, int32_t, bool DefaultNext) override
    {
        menus << QStringLiteral("%1 %2 %3")
                     .arg(OnPhoto ? "photo" : "page")
                     .arg(OnPhoto ? View.MenuPhotoIndex : 0)
                     .arg(DefaultNext ? "next" : "prev");
    }
    void PageViewUnloaded() override { ++unloads; }

    int32_t single = 3, spread = 4, mode = 2;
    QString folder;
    int screenCopies = 0, unloads = 0;
    QList<int32_t> shows;
    QStringList help, menus;
};

class PageView : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        modPageView::PageViewSkin.reset();
        modAlsoInViewer::CfgPageViewShadow = true;
    }
    void TearDown() override
    {
        forms::Unload<frmPageView>();
        ShownAlbum.ClearPhotos();
        modPageView::PageViewSkin.reset();
        modKorvi::AppPath = savedAppPath_;
    }

    frmPageView& View(int32_t sides)
    {
        frmPageView& view = forms::Instance<frmPageView>();
        view.Host = &host_;
        view.Sides = sides;
        return view;
    }
    // The view opened at an album item, shown.
    frmPageView& Open(int32_t sides, int32_t withPhoto = 1, bool fromStartPage = false)
    {
        frmPageView& view = View(sides);
        view.Show();
        view.Start(withPhoto, fromStartPage);
        return view;
    }
    // An album whose first page holds a photo, then the video `clip` in its
    // second cell; the video's item, to be set before the book opens.
    static CPhoto& AlbumWithVideo(const QString& clip)
    {
        MakeAlbum("bvv");
        CPhoto& video = *ShownAlbum.Photos()[1];
        video.ItemType = 1;
        video.SetFileName(clip);
        return video;
    }
    // A point inside a cell of the page shown, where a click meets its item.
    static QPoint InCell(frmPageView& view, int32_t cell)
    {
        const CPage& page = view.CurrentPage();
        return view.PageArea().topLeft() + QPoint(page.PhotoLeft(cell) + 20, page.PhotoTop(cell) + 20);
    }
    // Whether the video of the second cell comes and plays, in the time a slow machine takes.
    static bool VideoComes(frmPageView& view)
    {
        return testsupport::RunUntil(
            [&] { return view.VideoPhotoIndex() == 1 && view.VidPlayer.AmPlaying(); }, 15000);
    }
    static bool ViewOpen() { return forms::IsLoaded<frmPageView>(); }
    static QWidget* Surface() { return forms::Instance<frmPageView>().WindowPicture().Widget(); }

    static void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &press);
        if (ViewOpen()) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(Surface(), &release);
        }
    }
    static void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
    {
        QWidget* w = Surface();
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, at, button);
        if (ViewOpen())
            Mouse(QEvent::MouseButtonRelease, at, button);
    }
    // The first album index of the page shown, 0 when the view is closed.
    static int32_t Shown()
    {
        if (!ViewOpen())
            return 0;
        const CPage& page = forms::Instance<frmPageView>().CurrentPage();
        return page.PhotoCount() > 0 ? page.Photo(1) : -1;
    }

    TestHost host_;
    sys::VirtualClock clock_;
    QString savedAppPath_;
};

// ---------------------------------------------------------------- composing pages

TEST_F(PageView, AlbumsAreCutIntoPagesAndSpreads)
{
    struct Case {
        const char* name;
        const char* album;
        int32_t sides;
        int32_t perPage;
        const char* pages;
    };
    const Case cases[] = {
        {"one page, 3 a page", "vvvvv", 1, 3, "1,2,3 / 4,5"},
        {"spread of 4 without breaks", "vvvv", 2, 4, "1,2,3,4"},
        {"break after the first item splits the spread", "bvvvv", 2, 5, "1|2,3 / 4,5"},
        {"break beyond the left page ends the spread", "vvbvv", 2, 4, "1,2,3 / 4,5"},
        {"two breaks: one item each side", "bbvv", 2, 4, "1|2 / 3,4"},
        {"a break on the right page ends the spread", "vbvbvv", 2, 6, "1,2|3,4 / 5,6"},
        {"one page: a break ends the page early", "vbvv", 1, 3, "1,2 / 3,4"},
        {"hidden items take no place", "vhvhvv", 1, 3, "1,3,5 / 6"},
        {"hidden items between pages", "vvvhhvv", 1, 3, "1,2,3 / 6,7"},
        {"hidden first items", "hhvvvv", 1, 3, "3,4,5 / 6"},
        {"a break on a hidden item changes nothing", "vvhvv", 1, 2, "1,2 / 4,5"},
        {"all hidden", "hhh", 1, 3, ""},
        {"empty album", "", 2, 4, ""},
        // Counts outside what the album settings offer are clamped.
        {"no photos per page means one", "vvv", 1, 0, "1 / 2 / 3"},
        {"negative photos per page", "vv", 1, -7, "1 / 2"},
        {"ten per page means nine", "vvvvvvvvvv", 1, 10, "1,2,3,4,5,6,7,8,9 / 10"},
        {"a spread holds at least two", "vvv", 2, 1, "1,2 / 3"},
        {"a spread holds at most six", "vvvvvvvv", 2, 99, "1,2,3,4,5,6 / 7,8"},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.album);
        frmPageView& view = View(c.sides);
        view.SetPageLimits(c.perPage);
        EXPECT_EQ(AllPages(view), QString::fromUtf8(c.pages)) << c.name;

        // Every page is found again from each of its items, the pages walk
        // back in the same steps, and there is nothing before the first or
        // after the last.
        QList<CPage> pages;
        for (CPage page = view.GetFirstPage(); page.PhotoCount() > 0; page = view.GetNextPage(page))
            pages << page;
        for (const CPage& page : pages)
            for (int32_t i = 1; i <= page.PhotoCount(); ++i)
                EXPECT_EQ(Describe(view.GetPageWhichContainsPhoto(page.Photo(i))), Describe(page)) << c.name;
        for (qsizetype p = pages.size() - 1; p > 0; --p)
            EXPECT_EQ(Describe(view.GetPrevPage(pages[p])), Describe(pages[p - 1])) << c.name;
        if (pages.isEmpty()) {
            EXPECT_EQ(view.GetLastPage().PhotoCount(), 0) << c.name;
        } else {
            EXPECT_EQ(view.GetPrevPage(pages.first()).PhotoCount(), 0) << c.name;
            EXPECT_EQ(view.GetNextPage(pages.last()).PhotoCount(), 0) << c.name;
            EXPECT_EQ(Describe(view.GetLastPage()), Describe(pages.last())) << c.name;
        }
    }
}

TEST_F(PageView, EveryPhotosPerPageCountFillsPagesToIt)
{
    MakeAlbum("vvvvvvvvvvvvvvvvvvvv"); // 20 items
    for (int32_t perPage = 1; perPage <= 9; ++perPage) {
        frmPageView& view = View(1);
        view.SetPageLimits(perPage);
        int32_t next = 1, pages = 0;
        for (CPage page = view.GetFirstPage(); page.PhotoCount() > 0; page = view.GetNextPage(page)) {
            EXPECT_EQ(page.PhotoCount(), std::min(perPage, 21 - next)) << perPage;
            EXPECT_EQ(page.Photo(1), next) << perPage;
            next += page.PhotoCount();
            ++pages;
        }
        EXPECT_EQ(pages, (20 + perPage - 1) / perPage) << perPage;
        const int32_t columns = int32_t(std::ceil(std::sqrt(double(perPage))));
        EXPECT_EQ(view.LayoutRows(), (perPage + columns - 1) / columns) << perPage;
    }
}

TEST_F(PageView, PagesAroundHiddenItemsAndAtTheEnds)
{
    MakeAlbum("vvvhhvvh");
    frmPageView& view = View(1);
    view.SetPageLimits(3);
    // A hidden item between pages gives the page before it; one at the end too.
    EXPECT_EQ(Describe(view.GetPageWhichContainsPhoto(4)), QStringLiteral("1,2,3"));
    EXPECT_EQ(Describe(view.GetPageWhichContainsPhoto(5)), QStringLiteral("1,2,3"));
    EXPECT_EQ(Describe(view.GetPageWhichContainsPhoto(8)), QStringLiteral("6,7"));
    EXPECT_EQ(Describe(view.GetLastPage()), QStringLiteral("6,7"));
    // No item there: no page.
    EXPECT_EQ(view.GetPageWhichContainsPhoto(0).PhotoCount(), 0);
    EXPECT_EQ(view.GetPageWhichContainsPhoto(9).PhotoCount(), 0);
    // Nothing visible follows the last visible item or the end.
    EXPECT_EQ(view.GetPageWithNextPhotosAfter(7).PhotoCount(), 0);
    EXPECT_EQ(view.GetPageWithNextPhotosAfter(8).PhotoCount(), 0);
    // A page composed from an item need not be one of the album's pages.
    EXPECT_EQ(Describe(view.GetPageWithNextPhotosAfter(1)), QStringLiteral("2,3,6"));
}

// ---------------------------------------------------------------- layout

TEST_F(PageView, CellsOfOnePageAndOfASpread)
{
    struct Case {
        const char* name;
        int32_t sides;
        int32_t items;
        int32_t split;
        std::vector<QRect> cells;
    };
    // A buffer of 800 x 600; items without a file draw nothing but get their cells.
    const Case cases[] = {
        {"one item", 1, 1, 0, {QRect(150, 50, 600, 500)}},
        {"three items: the last row spreads over the width",
         1,
         3,
         0,
         {QRect(150, 50, 275, 225), QRect(475, 50, 275, 225), QRect(150, 325, 600, 225)}},
        {"spread of three: two left, one right",
         2,
         3,
         0,
         {QRect(50, 50, 250, 225), QRect(50, 325, 250, 225), QRect(500, 50, 250, 500)}},
        {"spread of three split after one",
         2,
         3,
         1,
         {QRect(50, 50, 250, 500), QRect(500, 50, 250, 225), QRect(500, 325, 250, 225)}},
    };
    COffScreenDC buffer;
    buffer.Create(nullptr, 800, 600);
    for (const Case& c : cases) {
        MakeAlbum("vvvvvv");
        frmPageView& view = View(c.sides);
        view.SetPageLimits(6);
        std::vector<int32_t> items{0};
        for (int32_t i = 1; i <= c.items; ++i)
            items.push_back(i);
        CPage page = view.GetPageWithPhotos(items);
        page.PageBreakAfter = c.split;
        view.RenderPage(page, buffer);
        for (int32_t i = 1; i <= c.items; ++i) {
            const QRect cell(page.PhotoLeft(i), page.PhotoTop(i), page.PhotoWidth(i), page.PhotoHeight(i));
            EXPECT_EQ(cell, c.cells[size_t(i - 1)]) << c.name << " item " << i;
            EXPECT_EQ(page.PhotoInnerWidth(i), 0) << c.name;
        }
    }
}

// ---------------------------------------------------------------- drawing with the product's skin

class PageDrawing : public PageView {
protected:
    void SetUp() override
    {
        PageView::SetUp();
        ASSERT_TRUE(dir_.isValid());
        host_.folder = dir_.path();
        QImage red(400, 300, QImage::Format_RGB32);
        red.fill(qRgb(200, 30, 30));
        ASSERT_TRUE(red.save(dir_.filePath(QStringLiteral("red.png"))));
        buffer_.Create(nullptr, 800, 600);
        // The skin is loaded by the background, as the window does.
        COffScreenDC scratch;
        scratch.Create(nullptr, 1, 1);
        modPageView::DrawPageBackground(scratch.hdc(), 0, 0, 1, 1);
    }
    // Item 1 of a page of one.
    CPage Draw(int32_t sides, const std::shared_ptr<CPhoto>& item)
    {
        ShownAlbum.SetPhotos({std::make_shared<CPhoto>(), item});
        frmPageView& view = View(sides);
        view.SetPageLimits(sides == 1 ? 1 : 2);
        CPage page = view.GetPageWithPhotos({0, 1});
        view.RenderPage(page, buffer_);
        return page;
    }
    QColor At(int x, int y) const
    {
        const gdi::COLORREF c = gdi::GetPixel(buffer_.hdc(), x, y);
        return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
    }
    QTemporaryDir dir_;
    COffScreenDC buffer_;
};

TEST_F(PageDrawing, APhotoOnAPageWithItsShadow)
{
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(QStringLiteral("<AlbumPhotosPath>/red.png"));
    CPage page = Draw(1, photo);
    // Cell (150, 50, 600, 500); the photo fitted into 597 x 497 less its shadow.
    EXPECT_EQ(page.PhotoInnerWidth(1), 597);
    EXPECT_EQ(page.PhotoInnerHeight(1), 448);
    EXPECT_EQ(At(450, 300), QColor(200, 30, 30));
    const int32_t bottom = 50 + 1 + (497 - 448) / 2 + 448; // first row below the picture
    const QColor shadow = At(450, bottom), below = At(450, bottom + 6);
    EXPECT_LT(shadow.value(), below.value()) << "the shadow darkens the paper";
    EXPECT_EQ(below, QColor(255, 255, 255)) << "the page's paper is white";
    EXPECT_EQ(At(700, 20), QColor(255, 255, 255));
}

TEST_F(PageDrawing, VideosAndPicturesThatCannotBeShownGetABox)
{
    struct Case {
        const char* name;
        int32_t itemType;
        const char* file;
        bool symbolOrIcon;
    };
    const Case cases[] = {
        {"video", 1, "<AlbumPhotosPath>/clip.mpg", true},
        {"missing picture", 0, "<AlbumPhotosPath>/fehlt.jpg", true},
        {"empty page", 0, "", false},
    };
    for (const Case& c : cases) {
        auto item = std::make_shared<CPhoto>();
        item->ItemType = c.itemType;
        item->SetFileName(QString::fromUtf8(c.file));
        CPage page = Draw(1, item);
        const QColor corner = At(400, 50 + 10);
        if (!c.symbolOrIcon) {
            EXPECT_EQ(corner, QColor(255, 255, 255)) << c.name << ": nothing drawn";
            EXPECT_EQ(page.PhotoInnerWidth(1), 0) << c.name;
            continue;
        }
        EXPECT_EQ(corner, QColor(204, 204, 204)) << c.name;
        EXPECT_EQ(At(151, 51), QColor(175, 175, 175)) << c.name << ": the box's border";
        EXPECT_EQ(page.PhotoInnerWidth(1), 600) << c.name;
        // Something dark in the middle: the video symbol or the warning icon.
        int darkest = 255;
        for (int y = 290; y < 310; ++y)
            for (int x = 430; x < 470; ++x)
                darkest = std::min(darkest, At(x, y).value());
        EXPECT_LT(darkest, 100) << c.name;
    }
}

TEST_F(PageDrawing, ASpreadHasAGreyLeftAndAWhiteRightPage)
{
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(QStringLiteral("<AlbumPhotosPath>/red.png"));
    Draw(2, photo);
    EXPECT_EQ(At(30, 580), QColor(227, 227, 227));
    EXPECT_EQ(At(700, 580), QColor(255, 255, 255));
    // The photo lies on the left page, in its cell (50, 50, 250, 500).
    EXPECT_EQ(At(175, 300), QColor(200, 30, 30));
    EXPECT_EQ(At(650, 300), QColor(255, 255, 255));
}

TEST_F(PageDrawing, CaptionsShrinkWithTheRowsOfThePage)
{
    // One row keeps the caption's size; with more rows it is drawn smaller.
    auto captioned = [&](int32_t perPage) {
        auto item = std::make_shared<CPhoto>();
        item->Caption = QStringLiteral("Strand");
        ShownAlbum.SetPhotos({std::make_shared<CPhoto>(), item});
        frmPageView& view = View(1);
        view.SetPageLimits(perPage);
        CPage page = view.GetPageWithPhotos({0, 1});
        buffer_.DrawRect(0, 0, 801, 601, 0xFFFFFF, -1, 0);
        view.RenderPage(page, buffer_);
        // The height of the dark text under the middle of the cell.
        int top = -1, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 150; x < 750; ++x)
                if (At(x, y).value() < 100) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        return bottom - top;
    };
    const int full = captioned(1), rows2 = captioned(3), rows3 = captioned(9);
    EXPECT_GT(full, rows2);
    EXPECT_GT(rows2, rows3);
    EXPECT_GT(rows3, 0);
}

// ---------------------------------------------------------------- the window

TEST_F(PageView, OpeningAndTurningAnimateTheirFrames)
{
    struct Case {
        int32_t sides;
        int32_t openingFrames;
        int32_t turnFrames;
    };
    for (const Case& c : {Case{2, 20, 29}, Case{1, 30, 44}}) {
        MakeAlbum("vvvvvvvvvv");
        frmPageView& view = Open(c.sides, 1, true);
        EXPECT_EQ(view.AnimationFrames, c.openingFrames) << c.sides;
        EXPECT_EQ(view.FadeSteps, 12) << c.sides;
        EXPECT_EQ(host_.screenCopies, 1);
        Key(Qt::Key_Right);
        EXPECT_EQ(forms::Instance<frmPageView>().AnimationFrames, c.turnFrames) << c.sides;
        forms::Unload<frmPageView>();
        host_.screenCopies = 0;
    }
}

// A photo of more pixels than a window decodes on its own thread: the page
// comes at once with a grey box in its cell, and the photo is drawn into the
// cell on the screen when it arrives from a worker.
TEST_F(PageView, ALargePhotoIsDrawnIntoItsCellWhenItArrives)
{
    QTemporaryDir dir;
    host_.folder = dir.path();
    const int side = 4100;
    const std::vector<uint8_t> row = [&] {
        std::vector<uint8_t> red(size_t(side) * 3, 0);
        for (int x = 0; x < side; ++x)
            red[3 * x] = 220;
        return red;
    }();
    QFile file(dir.filePath(QStringLiteral("gross.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        testsupport::PngWritten(side, side, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return row.data(); }));
    file.close();
    MakeAlbum("v");
    ShownAlbum.PhotoAt(1)->SetFileName(file.fileName());

    frmPageView& view = Open(1);
    const CPage& page = view.CurrentPage();
    const QPoint middle = view.PageArea().topLeft() + QPoint(page.PhotoLeft(1) + page.PhotoWidth(1) / 2,
                                                             page.PhotoTop(1) + page.PhotoHeight(1) / 2);
    const auto shown = [&] { return QColor(view.WindowPicture().Surface().pixel(middle)); };
    EXPECT_EQ(shown(), QColor(204, 204, 204)) << "the box, while the photo is on its way";
    gdi::WaitForBackgroundPictures();
    testsupport::RunUntil([&] { return shown() == QColor(220, 0, 0); });
    EXPECT_EQ(shown(), QColor(220, 0, 0));
}

TEST_F(PageView, TheBookLiesWhereTheOpenerShowedItsPage)
{
    MakeAlbum("vvvvv");
    frmPageView& view = Open(2);
    EXPECT_EQ(view.LeftPageMax(), 2);
    EXPECT_EQ(view.RightPageMax(), 2);
    EXPECT_EQ(view.LayoutRows(), 2);
    EXPECT_EQ(view.TurnBackX(), 40 + 24 + (920 - 50) / 2);
    EXPECT_EQ(view.PageArea(), QRect(40 + 16, 40 + 31, 920 - 16 - 34, 620 - 69));
    // The page shown is on the window: the paper's white on the right page.
    const QImage& window = view.WindowPicture().Surface();
    EXPECT_EQ(QColor(window.pixel(view.PageArea().right() - 60, view.PageArea().bottom() - 5)),
              QColor(Qt::white));
    // Outside the book lies the desk.
    EXPECT_NE(QColor(window.pixel(5, 5)), QColor(Qt::white));
}

TEST_F(PageView, KeysTurnThePagesAndCloseTheBook)
{
    // Pages {1, 2, 3}, {4, 5, 6}, {7}.
    struct Step {
        int key;
        int32_t shown; // first item of the page shown after the key, 0 closed
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forward to the end and past it", {{Qt::Key_Right, 4}, {Qt::Key_Down, 7}, {Qt::Key_Space, 0}}},
        {"enter turns, backspace and up go back",
         {{Qt::Key_Return, 4}, {Qt::Key_Backspace, 1}, {Qt::Key_Up, 0}}},
        {"end and home", {{Qt::Key_End, 7}, {Qt::Key_End, 7}, {Qt::Key_Home, 1}, {Qt::Key_Home, 1}}},
        {"left on the first page closes", {{Qt::Key_Left, 0}}},
        {"escape closes", {{Qt::Key_Right, 4}, {Qt::Key_Escape, 0}}},
        {"other keys do nothing", {{Qt::Key_A, 1}, {Qt::Key_F2, 1}}},
    };
    for (const Case& c : cases) {
        MakeAlbum("vvvvvvv");
        host_.single = 3;
        Open(1);
        ASSERT_EQ(Shown(), 1);
        for (const Step& s : c.steps) {
            Key(s.key);
            EXPECT_EQ(Shown(), s.shown) << c.name << ", key " << s.key;
        }
        forms::Unload<frmPageView>();
    }
    // F1 asks for the page view's manual page.
    MakeAlbum("vv");
    Open(1);
    Key(Qt::Key_F1);
    EXPECT_EQ(host_.help, QStringList{QStringLiteral("usage_pageview")});
}

TEST_F(PageView, MouseButtonsTurnByTheSideOfTheBook)
{
    MakeAlbum("vvvvvvvvvvvv"); // spreads of 4
    frmPageView& view = Open(2);
    const int32_t back = view.TurnBackX() - 30, on = view.TurnBackX() + 30;
    const int32_t y = view.PageArea().top() + 20; // above the cells
    Click(QPoint(on, y));
    EXPECT_EQ(Shown(), 5);
    Click(QPoint(on, y));
    EXPECT_EQ(Shown(), 9);
    Click(QPoint(back, y));
    EXPECT_EQ(Shown(), 5);
    Click(QPoint(on, y), Qt::MiddleButton); // the middle button the other way
    EXPECT_EQ(Shown(), 1);
    Click(QPoint(back, y), Qt::MiddleButton);
    EXPECT_EQ(Shown(), 5);

    // The right button opens the menus, "next page" their default on the right.
    Click(InCell(view, 3), Qt::RightButton);
    Click(QPoint(back, y), Qt::RightButton);
    EXPECT_EQ(host_.menus, (QStringList{QStringLiteral("photo 3 next"), QStringLiteral("page 0 prev")}));
    EXPECT_EQ(Shown(), 5) << "the right button turns no page";
}

TEST_F(PageView, PointersFollowTheMouseAndHide)
{
    MakeAlbum("vvvv");
    ShownAlbum.Photos()[2]->ItemType = 1; // a video on the left page
    frmPageView& view = Open(2);
    const int32_t y = view.PageArea().top() + 20;
    Mouse(QEvent::MouseMove, QPoint(view.TurnBackX() + 40, y));
    EXPECT_EQ(view.CursorKind(), 2);
    Mouse(QEvent::MouseMove, QPoint(view.TurnBackX() - 40, y));
    EXPECT_EQ(view.CursorKind(), 1);
    Mouse(QEvent::MouseMove, InCell(view, 2));
    EXPECT_EQ(view.CursorKind(), 4);

    // Resting hides the pointer; the first move only notes where it is, and a
    // move of 20 pixels from there brings it back.
    view.tmrHideMouse.SetInterval(5);
    testsupport::RunUntil([&] { return view.CursorKind() == 3; }, 2000);
    EXPECT_EQ(view.CursorKind(), 3);
    const QPoint rest(view.TurnBackX() + 100, y + 100);
    Mouse(QEvent::MouseMove, rest);
    Mouse(QEvent::MouseMove, rest + QPoint(10, 9));
    EXPECT_EQ(view.CursorKind(), 3) << "19 pixels keep it hidden";
    Mouse(QEvent::MouseMove, rest + QPoint(10, 10));
    EXPECT_EQ(view.CursorKind(), 2);
}

// A video that cannot be opened beeps at once; one whose header is real and
// whose frames are noise opens and brings no frame, and beeps once that is
// clear. Its box stays as it was.
TEST_F(PageView, AVideoThatCannotBeOpenedBeepsAndChangesNothing)
{
    struct Case {
        const char* name;
        QString file;
        bool atOnce; // the click beeps before it returns
    };
    const Case cases[] = {
        {"a missing file", QStringLiteral("/nicht/da/clip.mpg"), true},
        {"frames of noise", videotest::NoiseClip({testclips::Codec::MjpegAvi, 50, 25, 320, 240}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum("vv");
        ShownAlbum.Photos()[1]->ItemType = 1;
        ShownAlbum.Photos()[1]->SetFileName(c.file);
        int beeps = 0;
        forms::SetBeepHandler([&] { ++beeps; });
        frmPageView& view = Open(1);
        const QImage before = view.WindowPicture().Surface().copy();
        Click(InCell(view, 1));
        if (c.atOnce)
            EXPECT_EQ(beeps, 1);
        else
            EXPECT_TRUE(testsupport::RunUntil([&] { return beeps > 0; }, videotest::OpenWaitMs));
        testsupport::RunFor(100);
        forms::SetBeepHandler(nullptr);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(view.VideoPhotoIndex(), 0);
        EXPECT_FALSE(view.VidPlayer.Face.Visible());
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        EXPECT_EQ(Shown(), 1) << "a click on a video turns no page";
        EXPECT_TRUE(view.WindowPicture().Surface() == before) << "the page changed";
        view.CloseMe(false);
        QApplication::processEvents();
    }
}

// A click on a video's box opens it the way the show opens a video: the
// click returns at once with the hourglass up, keys act meanwhile (a page
// turned or the view closed gives the video up), and without them the video
// comes and plays over its box.
TEST_F(PageView, AVideoOpensWhileKeysAct)
{
    const QString clip = videotest::Clip({testclips::Codec::H264Mp4, 50, 25, 320, 240});
    enum class Then { Nothing, Right, Escape };
    for (const Then then : {Then::Nothing, Then::Right, Then::Escape}) {
        SCOPED_TRACE(int(then));
        AlbumWithVideo(clip);
        frmPageView& view = Open(1);
        ASSERT_EQ(Shown(), 1);
        Click(InCell(view, 1));
        EXPECT_TRUE(view.VidPlayer.Opening()) << "the click waited for the video to open";
        EXPECT_EQ(view.VideoPhotoIndex(), 0);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbHourglass);
        if (then == Then::Escape) {
            Key(Qt::Key_Escape);
            EXPECT_TRUE(testsupport::RunUntil([] { return !ViewOpen(); }, 5000));
            EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
            continue;
        }
        if (then == Then::Right) {
            Key(Qt::Key_Right);
            EXPECT_EQ(Shown(), 2) << "the key waited for the video";
            EXPECT_FALSE(view.VidPlayer.Opening());
            EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
            testsupport::RunFor(1500);
            EXPECT_EQ(view.VideoPhotoIndex(), 0) << "a video given up came after all";
            EXPECT_FALSE(view.VidPlayer.Face.Visible());
        } else {
            EXPECT_TRUE(VideoComes(view)) << "the video did not come";
            EXPECT_TRUE(view.VidPlayer.Face.Visible());
            EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        }
        view.CloseMe(false);
        QApplication::processEvents();
    }
}

// A video playing on its page keeps its caption whole beneath it, and a
// second click on it, where it plays, stops it there.
TEST_F(PageView, ASecondClickOnThePlayingVideoStopsIt)
{
    AlbumWithVideo(videotest::Clip({testclips::Codec::MjpegAvi, 250, 25, 160, 120})).Caption =
        QStringLiteral("Am Teich");
    frmPageView& view = Open(1);
    const CPage& page = view.CurrentPage();
    const QRect area = view.PageArea();
    // The cell's caption beneath the video's box.
    const QRect caption(area.left() + page.PhotoLeft(1),
                        area.top() + page.PhotoTop(1) + page.PhotoInnerTop(1) + page.PhotoInnerHeight(1) + 2,
                        page.PhotoWidth(1), page.PhotoHeight(1) - page.PhotoInnerHeight(1) + 8);
    const QImage before = view.WindowPicture().Surface().copy(caption);
    Click(InCell(view, 1));
    ASSERT_TRUE(VideoComes(view)) << "the video did not come";
    EXPECT_EQ(view.WindowPicture().Surface().copy(caption), before) << "the caption is not whole while it plays";

    const forms::PictureBox& face = view.VidPlayer.Face;
    testsupport::ClickWhereSeen(view.ClientWidget(),
                                QPoint(face.Left() + face.Width() / 2, face.Top() + face.Height() / 2));
    EXPECT_EQ(view.VideoPhotoIndex(), 0) << "the second click did not stop the video";
    EXPECT_FALSE(face.Visible());
    EXPECT_EQ(Shown(), 1) << "a click on a video turns no page";
    view.CloseMe(false);
    QApplication::processEvents();
}

// A video stopped on its page and played again while the player is slow
// to bring the frame of a seek: each click returns with its seek still under
// way, leaving the window its keys (Esc closes the book at once), and the
// video plays again from its cut start once the seek has its frame.
TEST_F(PageView, StopAndReplayOfAVideoLeaveTheWindowItsKeys)
{
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 250, 25, 160, 120});
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape while the seek is held" : "the seek lets its frame through");
        AlbumWithVideo(clip).VideoCutStart = 5;
        frmPageView& view = Open(1);
        testsupport::ClickWhereSeen(view.ClientWidget(), InCell(view, 1));
        ASSERT_TRUE(VideoComes(view)) << "the video did not come";
        testsupport::RunUntil([&] { return view.VidPlayer.Position() > 10; }, 5000);

        testsupport::HeldSeeks seeks;
        const forms::PictureBox& face = view.VidPlayer.Face;
        const QPoint onVideo(face.Left() + face.Width() / 2, face.Top() + face.Height() / 2);
        testsupport::ClickWhereSeen(view.ClientWidget(), onVideo);
        EXPECT_EQ(view.VideoPhotoIndex(), 0) << "the click did not stop the video";
        EXPECT_FALSE(face.Visible());
        EXPECT_GT(media::SeeksWaiting(), 0) << "the stop waited for its seek";
        testsupport::ClickWhereSeen(view.ClientWidget(), onVideo);
        EXPECT_GT(media::SeeksWaiting(), 0) << "playing again waited for its seek";
        if (escape) {
            Key(Qt::Key_Escape);
            EXPECT_FALSE(ViewOpen()) << "Esc was not handled while the seek was held";
            EXPECT_EQ(media::SeeksWaiting(), 0) << "the closed book left a seek waiting";
            EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
            continue;
        }
        seeks.held = false;
        EXPECT_TRUE(VideoComes(view)) << "the video did not play again";
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        view.CloseMe(false);
        QApplication::processEvents();
    }
}

// A video that plays to its end while the player is slow to bring the frame
// of a seek: the end waits for no seek and leaves the window its keys (Esc
// closes the book at once); the still of the last frame stays on the page
// once the seek has its frame.
TEST_F(PageView, AVideoAtItsEndLeavesTheWindowItsKeysAndItsLastFrame)
{
    const QString clip = videotest::Clip({testclips::Codec::MjpegAvi, 40, 25, 160, 120});
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape while the seek is held" : "the seek lets its frame through");
        AlbumWithVideo(clip);
        frmPageView& view = Open(1);
        testsupport::ClickWhereSeen(view.ClientWidget(), InCell(view, 1));
        ASSERT_TRUE(VideoComes(view)) << "the video did not come";
        const forms::PictureBox& face = view.VidPlayer.Face;
        const QRect place(face.Left(), face.Top(), face.Width(), face.Height());
        const auto stillOnPage = [&] { return testclips::FrameNumber(view.WindowPicture().Surface().copy(place)); };

        // The window takes input again as soon as the video has ended, with
        // the seek of its still under way.
        std::atomic<bool> sought{false};
        testsupport::HeldSeeks seeks([&] { sought = true; });
        ASSERT_TRUE(testsupport::RunUntil([&] { return sought.load(); }, 15000)) << "the video did not end";
        EXPECT_GT(media::SeeksWaiting(), 0) << "the end waited for its seek";
        if (escape) {
            Key(Qt::Key_Escape);
            EXPECT_FALSE(ViewOpen()) << "Esc was not handled while the seek was held";
            EXPECT_EQ(media::SeeksWaiting(), 0) << "the closed book left a seek waiting";
            continue;
        }
        ASSERT_TRUE(testsupport::RunUntil([&] { return view.VideoPhotoIndex() == 0; }, 5000))
            << "the video did not stop at its end";
        EXPECT_FALSE(face.Visible());
        EXPECT_EQ(view.VidPlayer.Position(), 39);
        seeks.held = false;
        EXPECT_TRUE(testsupport::RunUntil([&] { return stillOnPage() == 39 && media::SeeksWaiting() == 0; }, 5000))
            << "the page shows frame " << stillOnPage() << ", not the last one";
        EXPECT_EQ(view.VideoPhotoIndex(), 0);
        view.CloseMe(false);
        QApplication::processEvents();
    }
}

TEST_F(PageView, TheIconBarSwitchesBetweenOneAndTwoPagesAndToTheShow)
{
    MakeAlbum("vvvvvvvvv");
    host_.mode = 2;
    frmPageView& view = Open(2, 5);
    EXPECT_EQ(Shown(), 5);
    // The mouse at the top right corner raises the bar; a click on an icon
    // (50 pixels each, the first 45 pixels from the bar's left) picks its mode.
    const auto clickIcon = [&](int icon) {
        for (int i = 0; i < 12; ++i)
            Mouse(QEvent::MouseMove, QPoint(990 - i % 2, 10));
        forms::PictureBox& bar = forms::Instance<frmPageView>().IconBarPicture();
        ASSERT_TRUE(bar.Visible());
        QWidget* w = bar.Widget();
        const QPointF at(icon * 50 + 20, 25);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    clickIcon(2); // the mode it is in: nothing
    EXPECT_EQ(view.Sides, 2);
    clickIcon(3);
    EXPECT_EQ(view.Sides, 1);
    EXPECT_EQ(host_.mode, 3);
    EXPECT_EQ(Shown(), 4) << "the one-page book opens at the page with the spread's first item";
    clickIcon(1);
    EXPECT_EQ(host_.shows, QList<int32_t>{4});
    EXPECT_FALSE(ViewOpen());
    EXPECT_EQ(host_.unloads, 1);
}

} // namespace
