// Switching between view mode and edit mode: the pages, bars and mode it
// ends in, the sliding animations on the overlay (frames and their timing on
// the virtual clock), a switch asked for during a switch, the shelf
// management window and bringing the photos page up to date after a show.
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "support/ProgramData.h"
#include "support/ReturningUser.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

const QString Placeholder = QStringLiteral("Neues Album erstellen");

// The main window as after start-up, with the program's design bars, at
// 1024 x 768, on the virtual clock; every help bubble counts as seen.
class EditModeSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        testsupport::HelpBubblesSeen();
        main_ = &shelltest::LoadMainWindowQuietly();
        M().Move(0, 0, 1024, 768);
        M().Move(0, 0, 2048 - M().ScaleWidth(), 1536 - M().ScaleHeight());
        M().AnimateEditMode = true;
        M().EditModeFrameShown = [this](int32_t frame) {
            frames_.push_back(frame);
            times_.push_back(clock_.Now());
        };
    }
    void TearDown() override
    {
        M().EditModeFrameShown = nullptr;
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    frmMain& M() { return *main_; }

    // An album of n small photos; their files.
    static QStringList MakePhotos(int n)
    {
        const QString folder = testsupport::HomeDir() + QStringLiteral("/Bilder");
        QDir().mkpath(folder);
        const auto& photos = shelltest::EditorAlbum().Photos();
        shelltest::EditorAlbum().ClearPhotos();
        QStringList files;
        for (int i = 1; i <= n; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 90, 160));
            files << folder + QStringLiteral("/bild%1.jpg").arg(i);
            image.save(files.last(), "JPG", 90);
            shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
            photos.back()->SetFileName(files.last());
        }
        return files;
    }

    // Shows a page in a mode, as the window would show it.
    void Start(int32_t page, bool edit)
    {
        M().EditMode = edit;
        M().ShowPage(page);
        M().Library().RemoveNewAlb();
        if (page == 0 && edit)
            M().Library().AddNewAlb();
        frames_.clear();
        times_.clear();
    }

    // Switches to `to`, keeping a copy of the overlay at each wanted frame.
    std::map<int32_t, QImage> SwitchCapturing(bool to, const std::set<int32_t>& wanted)
    {
        std::map<int32_t, QImage> shots;
        M().EditModeFrameShown = [&](int32_t frame) {
            if (wanted.count(frame))
                shots[frame] = M().fraFlickerFree.Surface().copy();
        };
        M().ChangeEditModeState(to);
        return shots;
    }

    sys::VirtualClock clock_;
    frmMain* main_ = nullptr;
    std::vector<int32_t> frames_;
    std::vector<double> times_;
};

std::vector<int32_t> Frames(int32_t count)
{
    std::vector<int32_t> frames;
    for (int32_t i = 1; i <= count; ++i)
        frames.push_back(i);
    return frames;
}

TEST_F(EditModeSwitch, EndsOnTheRightPageWithTheRightBarsAndPlaysItsFrames)
{
    struct Case {
        int32_t page;
        bool from;
        bool to;
        bool animate;
        int32_t endPage;
        int32_t frames;
    } cases[] = {
        {0, false, true, true, 0, 14}, {0, true, false, true, 0, 13}, {2, false, true, true, 1, 14},
        {1, true, false, true, 2, 13}, {0, false, true, false, 0, 0}, {0, true, false, false, 0, 0},
        {2, false, true, false, 1, 0}, {1, true, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " to " << (c.to ? "edit" : "view")
                                        << (c.animate ? " animated" : ""));
        Start(c.page, c.from);
        M().AnimateEditMode = c.animate;
        const double start = clock_.Now();
        M().ChangeEditModeState(c.to);

        EXPECT_EQ(M().EditMode, c.to);
        EXPECT_EQ(M().SelPage, c.endPage);
        EXPECT_FALSE(M().fraFlickerFree.Visible());
        if (c.endPage == 0) {
            EXPECT_EQ(M().EditBar.hwnd().Visible(), c.to);
            EXPECT_EQ(!M().Library().AlbumNames().isEmpty() &&
                          M().Library().AlbumNames().last() == Placeholder,
                      c.to);
        } else {
            EXPECT_EQ(M().picPage[1].Visible(), c.to);
            EXPECT_EQ(M().picPage[2].Visible(), !c.to);
        }
        // The title bar shows the mode button of the new mode pressed.
        EXPECT_EQ(M().TitleBar.ObjPressed(4), c.to);
        EXPECT_EQ(M().TitleBar.ObjPressed(5), !c.to);

        EXPECT_EQ(frames_, Frames(c.frames));
        // Each frame lasts at least 20 ms of the clock; none waits much longer.
        for (size_t i = 1; i < times_.size(); ++i) {
            EXPECT_GE(times_[i] - times_[i - 1], 0.02 - 1e-9) << "frame " << frames_[i];
            EXPECT_LT(times_[i] - times_[i - 1], 0.03) << "frame " << frames_[i];
        }
        if (c.frames == 0)
            EXPECT_LT(clock_.Now() - start, 0.02); // no animation, no waiting
        else
            EXPECT_GE(clock_.Now() - start, 0.02 * 13);
    }
}

TEST_F(EditModeSwitch, OnTheWelcomePageOnlyTheModeChanges)
{
    Start(3, false);
    M().ChangeEditModeState(true);
    EXPECT_TRUE(M().EditMode);
    EXPECT_EQ(M().SelPage, 3);
    EXPECT_TRUE(frames_.empty());
    EXPECT_FALSE(M().fraFlickerFree.Visible());
    EXPECT_TRUE(M().picPage[3].Visible());
}

TEST_F(EditModeSwitch, LeavingEditModeEndsDeleteModeFirstElseRenameMode)
{
    struct Case {
        bool del, ren;
        bool delAfter, renAfter;
    } cases[] = {{false, true, false, false}, {true, false, false, false}, {true, true, false, false}};
    for (const Case& c : cases) {
        Start(0, true);
        M().Library().SetRegalDelMode(c.del);
        M().Library().SetRegalRenMode(c.ren);
        M().ChangeEditModeState(false);
        EXPECT_EQ(M().Library().DeleteMode(), c.delAfter) << c.del << c.ren;
        EXPECT_EQ(M().Library().RenameMode(), c.renAfter) << c.del << c.ren;
    }
}

TEST_F(EditModeSwitch, ASwitchAskedForDuringASwitchFollowsIt)
{
    // A key press handled while the switch lets events run.
    Start(0, false);
    QTimer::singleShot(0, [this] { M().ChangeEditModeState(false); });
    M().ChangeEditModeState(true);
    // Both switches ran whole, one after the other.
    std::vector<int32_t> expected = Frames(14);
    for (int32_t i : Frames(13))
        expected.push_back(i);
    EXPECT_EQ(frames_, expected);
    EXPECT_FALSE(M().EditMode);
    EXPECT_FALSE(M().EditBar.hwnd().Visible());
    EXPECT_FALSE(M().fraFlickerFree.Visible());
    EXPECT_FALSE(M().Library().AlbumNames().contains(Placeholder));
    EXPECT_FALSE(M().EditModeSwitching);

    // One asking for the mode the switch goes to anyway adds nothing.
    Start(0, false);
    QTimer::singleShot(0, [this] { M().ChangeEditModeState(true); });
    M().ChangeEditModeState(true);
    EXPECT_EQ(frames_, Frames(14));
    EXPECT_TRUE(M().EditMode);
    EXPECT_EQ(M().Library().AlbumNames().count(Placeholder), 1);
}

TEST_F(EditModeSwitch, EnterFramesSlideTheBarDownAndGrowThePanel)
{
    // Album cover page: the album edit bar slides down, a white panel with a
    // black edge grows from the left.
    Start(2, false);
    const int32_t BarH = M().AlbEditBar.hwnd().Height();
    const int32_t PanelW = M().Library().ShelvesPanel().Width();
    const QImage frame7 = SwitchCapturing(true, {7})[7];
    ASSERT_FALSE(frame7.isNull());
    testsupport::SaveSnapshot(frame7, QStringLiteral("editmode-enter-album-frame7"));

    // f = 1 - (1 - 7/14)^2 = 0.75
    const int32_t y = sys::CLng(0.75 * BarH);
    const int32_t Wp = sys::CLng(0.75 * PanelW);
    const QImage& bar = M().AlbEditBar.hwnd().Surface();
    for (int32_t row : {0, y / 2, y - 1})
        for (int32_t x : {5, 300, 900})
            EXPECT_EQ(frame7.pixel(x, row), bar.pixel(x, BarH - y + row)) << x << "," << row;
    const int32_t below = frame7.height() - 10;
    EXPECT_EQ(frame7.pixel(Wp - 1, below), qRgb(0, 0, 0));
    EXPECT_EQ(frame7.pixel(10, below), qRgb(255, 255, 255));
    EXPECT_EQ(frame7.pixel(Wp - 2, y + 10), qRgb(255, 255, 255));
}

TEST_F(EditModeSwitch, EnterOnThePhotosPageGrowsAWhiteSheet)
{
    Start(2, false);
    M().CurrentRegisterPage = 1;
    const QImage frame7 = SwitchCapturing(true, {7})[7];
    ASSERT_FALSE(frame7.isNull());
    const int32_t y = sys::CLng(0.75 * M().AlbEditBar.hwnd().Height());
    const int32_t Ys = sys::CLng(7 / 14.0 * M().ScaleHeight());
    for (int32_t x : {0, 512, 1023}) {
        EXPECT_EQ(frame7.pixel(x, y), qRgb(255, 255, 255));
        EXPECT_EQ(frame7.pixel(x, Ys - 1), qRgb(255, 255, 255));
    }
}

TEST_F(EditModeSwitch, LeaveFramesRevealTheViewPageAndTheLastLeavesTheBarAlmostGone)
{
    Start(1, true);
    auto shots = SwitchCapturing(false, {6, 13});
    const QImage& frame6 = shots[6];
    const QImage& frame13 = shots[13];
    ASSERT_FALSE(frame13.isNull());
    testsupport::SaveSnapshot(frame6, QStringLiteral("editmode-leave-album-frame6"));
    // Right of the panel and below the bar the view page shows from frame 1 on.
    const QImage& view = M().picPage[2].Surface();
    const int32_t BarH = M().AlbEditBar.hwnd().Height();
    for (QPoint p : {QPoint(600, BarH + 20), QPoint(1000, 700)})
        EXPECT_EQ(frame13.pixel(p), view.pixel(p)) << p.x() << "," << p.y();
    // f(13) = 1 - (1/14)^3 is just below 1: y = CLng(BarH (1 - f)) = 0.
    EXPECT_EQ(frame13.pixel(600, 5), view.pixel(600, 5));
}

TEST_F(EditModeSwitch, EnterOnTheLibraryDrawsTheLibraryBar)
{
    Start(0, false);
    const QImage frame7 = SwitchCapturing(true, {7})[7];
    ASSERT_FALSE(frame7.isNull());
    testsupport::SaveSnapshot(frame7, QStringLiteral("editmode-enter-library-frame7"));
    const int32_t BarH = M().EditBar.hwnd().Height();
    const int32_t y = sys::CLng(0.75 * BarH);
    const QImage& bar = M().EditBar.hwnd().Surface();
    for (int32_t x : {5, 400, 1000})
        EXPECT_EQ(frame7.pixel(x, 0), bar.pixel(x, BarH - y)) << x;
}

TEST_F(EditModeSwitch, AnOpenBubbleDelaysTheLibrarySwitch)
{
    Start(0, false);
    M().AnimateEditMode = false;
    const double start = clock_.Now();
    modKorvi::OpenBubbleCount = 1;
    M().ChangeEditModeState(true);
    modKorvi::OpenBubbleCount = 0;
    EXPECT_GE(clock_.Now() - start, 0.05);
    EXPECT_TRUE(M().EditMode);
}

// ---------------------------------------------------------------- the shelf management window

TEST_F(EditModeSwitch, ShelfManagementOpensOverTheDisabledWindowAndGivesItBack)
{
    Start(0, true);
    M().EditShelvesNow();
    ASSERT_TRUE(forms::IsLoaded<frmEditShelves>());
    EXPECT_TRUE(forms::Instance<frmEditShelves>().Visible());
    EXPECT_FALSE(M().Enabled());
    EXPECT_FALSE(M().fraFlickerFree.Visible());
    forms::Unload<frmEditShelves>();
    EXPECT_TRUE(M().Enabled());
    EXPECT_FALSE(M().fraFlickerFree.Visible());
}

// ---------------------------------------------------------------- after a show

TEST_F(EditModeSwitch, ApplyShowChangesRefreshesTheCurrentPhotoOnlyWhenTheShowChangedIt)
{
    struct Case {
        bool loaded;
        bool changed;
        int32_t selAfter;
        bool refreshed;
        bool changedAfter;
        int32_t selAfterAfter;
    } cases[] = {
        {true, true, 0, true, false, 0},   // changed, ended nowhere in particular
        {true, true, 2, true, false, 0},   // changed, ended on the current photo
        {true, true, 3, false, false, 0},  // changed, ended on another photo: that one is marked
        {true, false, 0, false, false, 0}, // nothing to do
        {false, true, 3, false, true, 3},  // no photos page: everything is kept
    };
    const QStringList files = MakePhotos(3);
    M().Album_EditPhotoMode = true;
    for (const Case& c : cases) {
        M().Album_PhotosPageLoaded = c.loaded;
        M().Album.Album_MarkedPhoto = 2;
        M().ChangedDuringShow = c.changed;
        M().SelAfterShow = c.selAfter;
        if (M().picView)
            M().picView->Clear();
        M().ApplyShowChanges();
        // Refreshed: the edit page's view shows the current photo again.
        EXPECT_EQ(M().picView && M().picView->PicFile() == files[1], c.refreshed) << c.selAfter;
        EXPECT_EQ(M().ChangedDuringShow, c.changedAfter) << c.selAfter;
        EXPECT_EQ(M().SelAfterShow, c.selAfterAfter) << c.selAfter;
    }
}

TEST_F(EditModeSwitch, EnteringEditModeOnThePhotosPageAppliesTheShowsChanges)
{
    Start(2, false);
    M().CurrentRegisterPage = 1;
    M().Album_PhotosPageLoaded = true;
    const QStringList files = MakePhotos(2);
    M().Album.Album_MarkedPhoto = 2;
    M().Album_EditPhotoMode = true;
    M().ChangedDuringShow = true;
    M().SelAfterShow = 0;
    if (M().picView)
        M().picView->Clear();
    M().ChangeEditModeState(true);
    ASSERT_TRUE(M().picView);
    EXPECT_EQ(M().picView->PicFile(), files[1]) << "the view shows the current photo again";
    EXPECT_FALSE(M().ChangedDuringShow);
}

} // namespace
