// The main window's pages: switching, fitting into the window, the library
// page and album edit page layouts, and the flicker-free overlay.
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "gfx/COffScreenDC.h"
#include "library/LibraryPage.h"
#include "shell/frmMain.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QRect Rect(const forms::Control& c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

// A main window as the pages know it, without the start-up around it.
class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<frmMain>();
        F().Library().Settings().AnimateAlbums = true;
        F().PhotoList().PhotosScroll.Face().SetWidth(17);
        F().AlbEditBar.hwnd().SetHeight(134); // as the start-up sets it
    }
    void TearDown() override { form_.reset(); }

    frmMain& F() { return *form_; }

    // The window's inner area becomes W x H.
    void SizeWindow(int W, int H)
    {
        F().Move(0, 0, W, H);
        F().Move(0, 0, 2 * W - F().ScaleWidth(), 2 * H - F().ScaleHeight());
        ASSERT_EQ(F().ScaleWidth(), W);
        ASSERT_EQ(F().ScaleHeight(), H);
    }

    std::unique_ptr<frmMain> form_;
};

// ---------------------------------------------------------------- switching

TEST_F(Pages, ShowPageShowsOnePageBelowTheTitleBar)
{
    SizeWindow(1024, 768);
    for (int32_t page : {3, 0, 1, 2, 0}) {
        F().ShowPage(page);
        EXPECT_EQ(F().SelPage, page);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(F().picPage[size_t(i)].Visible(), i == page) << "showing " << page << ", page " << i;
        EXPECT_EQ(Rect(F().picPage[size_t(page)]), QRect(0, 30, 1024, 738)) << page;
        EXPECT_EQ(Rect(F().TitleBar.hwnd()), QRect(0, 0, 1024, 30));
    }
    F().ShowPage(7); // no such page: nothing changes
    EXPECT_EQ(F().SelPage, 0);
}

TEST_F(Pages, ShowPageResetsFocusKeyAndPendingInfo)
{
    SizeWindow(800, 600);
    F().FocusHelpKey = QStringLiteral("alb_photos_props");
    F().Library().SetPendingInfoBook(3);
    F().Library().Settings().AutoHideShelves = true;
    F().Library().SetPanelSlidIn(true);
    F().ShowPage(1);
    EXPECT_TRUE(F().FocusHelpKey.isEmpty());
    EXPECT_EQ(F().Library().PendingInfoBook(), 0);
    EXPECT_FALSE(F().Library().PanelSlidIn());
}

TEST_F(Pages, LibraryPageFillsTheShelfTreeOnce)
{
    const QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben");
    QDir().mkpath(shelf);
    QFile album(shelf + QStringLiteral("/Urlaub.kvb"));
    ASSERT_TRUE(album.open(QIODevice::WriteOnly));
    album.close();
    F().StartFolder = shelf;
    SizeWindow(1024, 768);

    F().ShowPage(0);
    EXPECT_TRUE(F().Library().TreeReady());
    EXPECT_FALSE(F().Library().ShelfAnimationHeld());
    EXPECT_EQ(F().Library().ShelfFolder(), shelf);
    EXPECT_TRUE(F().Library().AlbumNames().contains(QStringLiteral("Urlaub")));

    // A second showing leaves the shelf the user went to.
    QString other = testsupport::HomeDir();
    F().Library().GoToFolder(other, false, 0, false, false);
    F().ShowPage(1);
    F().ShowPage(0);
    EXPECT_EQ(F().Library().ShelfFolder(), other);
}

TEST_F(Pages, ShelfTimerAndShelfViewOnlyOnTheLibraryPage)
{
    SizeWindow(1024, 768);
    F().ShowPage(0);
    EXPECT_TRUE(F().Library().BookTimer().Enabled());
    EXPECT_TRUE(F().Library().ShelfView().Enabled());

    F().Library().SetFolderObjectNumber(4);
    F().ShowPage(1);
    EXPECT_FALSE(F().Library().BookTimer().Enabled());
    EXPECT_FALSE(F().Library().ShelfView().Enabled());
    EXPECT_EQ(F().Library().ShelfBuffer().Width(), 5);
    EXPECT_EQ(F().Library().ShelfBuffer().Height(), 5);
    EXPECT_EQ(F().Library().FolderObjectNumber(), 0);

    F().Library().Settings().AnimateAlbums = false;
    F().ShowPage(0);
    EXPECT_TRUE(F().Library().ShelfView().Enabled());
    EXPECT_FALSE(F().Library().BookTimer().Enabled());
}

TEST_F(Pages, LeavingAPageReleasesItButShowingItAgainDoesNot)
{
    SizeWindow(1024, 768);
    F().WelcomeParts = std::make_unique<COffScreenDC>();
    F().WelcomeBackground = std::make_unique<COffScreenDC>();
    F().WelcomeBackground->Create(nullptr, 40, 30);
    ASSERT_NE(F().WelcomeBackground->hdc(), nullptr);

    F().ShowPage(3);
    F().ShowPage(3); // the page shown again: laid out, nothing released
    EXPECT_NE(F().WelcomeParts, nullptr);
    EXPECT_EQ(F().picPage[3].Width(), 1024);

    F().ShowPage(2);
    EXPECT_EQ(F().WelcomeParts, nullptr);
    EXPECT_EQ(F().WelcomeBackground->hdc(), nullptr);
    EXPECT_EQ(Rect(F().picPage[3]).size(), QSize(2, 2));
    EXPECT_EQ(F().picPage[2].Width(), 1024);

    F().ShowPage(1);
    EXPECT_EQ(Rect(F().picPage[2]).size(), QSize(2, 2));
    F().ShowPage(0);
    // The album edit page keeps its size when hidden.
    EXPECT_EQ(Rect(F().picPage[1]).size(), QSize(1024, 738));
}

TEST_F(Pages, PlacePageFollowsTheWindow)
{
    SizeWindow(1024, 768);
    F().ShowPage(1);
    SizeWindow(1280, 800);
    F().PlacePage(-1);
    EXPECT_EQ(Rect(F().picPage[1]), QRect(0, 30, 1280, 770));
    EXPECT_EQ(F().AlbEditBar.hwnd().Width(), 1280);
    EXPECT_EQ(Rect(F().picRegisterPage[0]), QRect(0, 134, 1280, 636));

    // A page moved without a change of size is still laid out once.
    F().picPage[1].Move(5, 30, 1280, 770);
    F().AlbEditBar.hwnd().SetWidth(10);
    F().PlacePage(-1);
    EXPECT_EQ(Rect(F().picPage[1]), QRect(0, 30, 1280, 770));
    EXPECT_EQ(F().AlbEditBar.hwnd().Width(), 1280);

    // A page with its rectangle is laid out directly.
    F().AlbEditBar.hwnd().SetWidth(10);
    F().PlacePage(1);
    EXPECT_EQ(F().AlbEditBar.hwnd().Width(), 1280);
}

// ---------------------------------------------------------------- library page layout

struct LibraryCase {
    const char* name;
    int windowWidth, windowHeight;
    bool editMode, autoHide, slidIn, chooserOpen;
    QRect shelves;   // fraShelves
    QRect shelfView; // picRegal
    bool shelvesShown, hideButtonShown, switchShown, chooserShown, editBarShown;
    QRect chooser; // lstGimmSel when shown
    int treeHeight;
};

class LibraryLayout : public Pages, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(LibraryLayout, PlacesPanelShelfViewAndScrollBar)
{
    const LibraryCase& c = GetParam();
    SizeWindow(c.windowWidth, c.windowHeight);
    F().Library().FolderObjectSwitch().SetHeight(20);
    F().EditMode = c.editMode;
    F().Library().Settings().AutoHideShelves = c.autoHide;
    F().Library().SetChooserOpen(c.chooserOpen);
    F().ShowPage(0);
    F().Library().SetPanelSlidIn(c.slidIn);
    F().Library().ShelvesPanel().SetVisible(true);
    F().picPage_Resize(0);

    EXPECT_EQ(Rect(F().Library().ShelvesPanel()), c.shelves);
    EXPECT_EQ(Rect(F().Library().ShelfView()), c.shelfView);
    EXPECT_EQ(F().Library().ShelvesPanel().Visible(), c.shelvesShown);
    EXPECT_EQ(F().Library().HideButton().Visible(), c.hideButtonShown);
    EXPECT_EQ(F().Library().FolderObjectSwitch().Visible(), c.switchShown);
    EXPECT_EQ(F().Library().FolderObjectChooser().Visible(), c.chooserShown);
    EXPECT_EQ(F().EditBar.hwnd().Visible(), c.editBarShown);
    EXPECT_EQ(F().Library().ShelfTree().Top(), 0);
    EXPECT_EQ(F().Library().ShelfTree().Height(), c.treeHeight);
    if (c.chooserShown) {
        EXPECT_EQ(Rect(F().Library().FolderObjectChooser()), c.chooser);
    }
    if (c.editMode) {
        EXPECT_EQ(Rect(F().EditBar.hwnd()), QRect(0, 0, c.windowWidth, 134));
        EXPECT_EQ(F().Library().FolderObjectSwitch().Top(), c.treeHeight);
    } else {
        EXPECT_EQ(F().Library().HideButton().Top(), c.treeHeight - 1);
    }
    const int sw = F().Library().ShelfScroll().Width();
    EXPECT_EQ(Rect(F().Library().ShelfScroll()),
              QRect(c.windowWidth - sw, c.shelfView.top(), sw, c.shelfView.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryLayout,
    ::testing::Values(
        // Edit mode, chooser closed: panel from 134 to the bottom, shelf view right of it.
        LibraryCase{"Edit1024", 1024, 768, true, false, false, false, QRect(0, 134, 210, 604),
                    QRect(210, 134, 814, 604), true, false, true, false, true, QRect(), 584},
        // Edit mode, chooser open on a page 566 high: panel 244 high, chooser 190 high from 377.
        LibraryCase{"EditChooser566", 800, 596, true, false, false, true, QRect(0, 134, 210, 244),
                    QRect(210, 134, 590, 432), true, false, true, true, true, QRect(-1, 377, 211, 190), 224},
        LibraryCase{"Edit1920", 1920, 1080, true, false, false, false, QRect(0, 134, 210, 916),
                    QRect(210, 134, 1710, 916), true, false, true, false, true, QRect(), 896},
        // View mode without auto-hide: panel from 134, shelf view from (210, 0).
        LibraryCase{"View1280", 1280, 800, false, false, false, false, QRect(0, 134, 210, 636),
                    QRect(210, 0, 1070, 770), true, true, false, false, false, QRect(), 621},
        LibraryCase{"View800", 800, 600, false, false, false, true, QRect(0, 134, 210, 436),
                    QRect(210, 0, 590, 570), true, true, false, false, false, QRect(), 421},
        // View mode with auto-hide, panel not slid in: hidden at the top, shelf view over the full width.
        LibraryCase{"AutoHidden", 1024, 768, false, true, false, false, QRect(0, 0, 210, 738),
                    QRect(0, 0, 1024, 738), false, true, false, false, false, QRect(), 723},
        // ... and slid in: shown over the shelf view.
        LibraryCase{"AutoSlidIn", 1024, 768, false, true, true, false, QRect(0, 0, 210, 738),
                    QRect(0, 0, 1024, 738), true, true, false, false, false, QRect(), 723}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

TEST_F(Pages, HideButtonShowsThePictureOfTheMode)
{
    SizeWindow(1024, 768);
    QImage reduce(8, 8, QImage::Format_RGB32);
    reduce.fill(Qt::red);
    QImage expand(8, 8, QImage::Format_RGB32);
    expand.fill(Qt::blue);
    F().Library().ReducePicture().SetPicture(reduce);
    F().Library().ExpandPicture().SetPicture(expand);
    F().ShowPage(0);
    EXPECT_EQ(F().Library().HideButton().Picture().pixel(0, 0), reduce.pixel(0, 0));
    EXPECT_TRUE(F().Library().PanelSlidIn());
    F().Library().Settings().AutoHideShelves = true;
    F().picPage_Resize(0);
    EXPECT_EQ(F().Library().HideButton().Picture().pixel(0, 0), expand.pixel(0, 0));
}

TEST_F(Pages, TinyWindowKeepsOldSizesInsteadOfNegativeOnes)
{
    SizeWindow(1024, 768);
    F().EditMode = true;
    F().ShowPage(0);
    const QRect before = Rect(F().Library().ShelfView());
    SizeWindow(150, 100); // page 150 x 70: the shelf view would be -60 wide and -64 high
    F().PlacePage(-1);
    EXPECT_EQ(F().Library().ShelfView().Left(), 210);
    EXPECT_EQ(F().Library().ShelfView().Width(), before.width());
    EXPECT_EQ(F().Library().ShelfView().Height(), before.height());
    EXPECT_GE(F().Library().ShelvesPanel().Height(), 0);
}

// ---------------------------------------------------------------- the flicker-free overlay

TEST_F(Pages, OverlayCoversThePageAreaWithItsLastPicture)
{
    SizeWindow(800, 600);
    F().ShowPage(1);
    F().picRegisterPage[0].Line(0, 0, 209, 100, 0x0000FF, forms::PictureBox::BoxFilled);
    F().picRegisterPage[0].Refresh();
    const QImage before = F().Grab(QRect(0, 30, 800, 570));
    ASSERT_NE(before.pixel(204, 160), 0xFFFFFFFFu); // the box shows

    F().ShowFlickerFree();
    F().ShowFlickerFree(); // twice: still one overlay
    EXPECT_TRUE(F().fraFlickerFree.Visible());
    EXPECT_EQ(Rect(F().fraFlickerFree), QRect(0, 30, 800, 570));
    EXPECT_EQ(F().fraFlickerFree.Surface().pixel(204, 160), before.pixel(204, 160));
    // The re-layout underneath does not show while the overlay is up.
    F().picRegisterPage[0].Cls();
    const QImage covered = F().Grab(QRect(0, 30, 800, 570));
    EXPECT_EQ(covered.pixel(204, 160), before.pixel(204, 160));

    F().HideFlickerFree(0, 0, 0);
    EXPECT_FALSE(F().fraFlickerFree.Visible());
    EXPECT_NE(F().Grab(QRect(0, 30, 800, 570)).pixel(204, 160), before.pixel(204, 160));

    // Hiding without a show only hides the hidden overlay again.
    F().HideFlickerFree2();
    F().HideFlickerFree(0, 0, 0);
    EXPECT_FALSE(F().fraFlickerFree.Visible());
}

TEST_F(Pages, OverlayRegionCutsOutTheKeepWindows)
{
    SizeWindow(1024, 768);
    F().ShowPage(0);
    F().ShowFlickerFree();
    const QRect full(0, 0, 1024, 738);
    const QRect view = Rect(F().Library().ShelfView()); // page 0 lies at the overlay's origin
    const int sw = F().Library().ShelfScroll().Width();
    forms::PictureBox outside(&F());
    outside.Move(0, 0, 50, 20); // inside the title bar, above the overlay

    // The overlay's shape as a region of its own pixels.
    const auto shape = [&](forms::Control* keep1, forms::Control* keep2, bool cutScrollBar) {
        const gdi::RegionPtr region = F().FlickerFreeRegion(keep1, keep2, cutScrollBar);
        return region ? region->region : QRegion(-1, -1, 1, 1);
    };
    EXPECT_EQ(shape(nullptr, nullptr, false), QRegion(full));
    EXPECT_EQ(shape(&F().Library().ShelfView(), nullptr, false), QRegion(full).subtracted(view));
    EXPECT_EQ(shape(&F().Library().ShelfView(), nullptr, true),
              QRegion(full).subtracted(view.adjusted(0, 0, -sw, 0)));
    EXPECT_EQ(shape(nullptr, &F().Library().ShelfView(), true), QRegion(full).subtracted(view));
    EXPECT_EQ(shape(&F().Library().ShelfView(), &F().Library().ShelvesPanel(), false),
              QRegion(full).subtracted(view).subtracted(Rect(F().Library().ShelvesPanel())));
    // A window outside the overlay changes nothing inside it.
    EXPECT_EQ(shape(&outside, nullptr, false).intersected(full), QRegion(full));

    F().HideFlickerFree(&F().Library().ShelfView(), nullptr, true);
    EXPECT_FALSE(F().fraFlickerFree.Visible());
    EXPECT_TRUE(F().fraFlickerFree.Widget()->mask().isEmpty()); // the full rectangle again
}

// ---------------------------------------------------------------- how the pages look

TEST_F(Pages, Snapshots)
{
    // With the program's own design bars and skins, as after start-up.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    F().LoadDesignBars();
    // The library page shows a shelf of the sample albums with the library's skin.
    F().Library().LoadSkins(modKorvi::AppPath);
    QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben");
    QDir().mkpath(shelf);
    const QDir samples(modKorvi::AppPath + QStringLiteral("Samples"));
    for (const QString& album : samples.entryList({QStringLiteral("*.kvb")}, QDir::Files))
        QFile::copy(samples.filePath(album), shelf + QLatin1Char('/') + album);
    for (QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SizeWindow(size.width(), size.height());
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (bool edit : {false, true}) {
            F().EditMode = edit;
            if (edit)
                F().SetLibraryBarItems();
            F().ShowPage(0);
            F().Library().GoToFolder(shelf, false, 1, false, false);
            const QString name =
                (edit ? QStringLiteral("pages-library-edit") : QStringLiteral("pages-library-view")) + suffix;
            const QImage shot = F().Grab();
            testsupport::SaveSnapshot(shot, name);
            // The shelf view shows the shelf and its books, not an empty page.
            const QRect view =
                Rect(F().Library().ShelfView()).translated(F().picPage[0].Left(), F().picPage[0].Top());
            QSet<QRgb> colours;
            for (int y = view.top(); y < view.bottom(); y += 4)
                for (int x = view.left(); x < view.right(); x += 4)
                    colours.insert(shot.pixel(x, y));
            EXPECT_GT(colours.size(), 100) << name.toStdString();
        }
        F().EditMode = true;
        F().ShowPage(1);
        testsupport::SaveSnapshot(F().Grab(), QStringLiteral("pages-album-cover") + suffix);
        F().EditMode = false;
        F().ShowPage(2);
        testsupport::SaveSnapshot(F().Grab(), QStringLiteral("pages-album-view") + suffix);
        F().ShowPage(3);
        const QImage welcome = F().Grab();
        EXPECT_EQ(welcome.size(), size);
        testsupport::SaveSnapshot(welcome, QStringLiteral("pages-welcome") + suffix);
    }
}

} // namespace
