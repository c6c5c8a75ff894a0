// The album view page: the cover placed as the show mode frames it, the
// caption and comment rectangles taken from the cover's inside, the text
// written inside them, and the page without a cover.
#include "core/modKorviGlobals.h"
#include "platform/sys/Convert.h"
#include "shell/AlbumViewPage.h"
#include "shell/frmMain.h"
#include "show/modPageView.h"
#include "support/FlatPageViewSkin.h"
#include "support/MouseAt.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr QRgb CoverColour = 0xFF3060A0;
constexpr QRgb Texture = testsupport::SkinTexture;
constexpr QRgb FrameColour = testsupport::SkinFrame;
constexpr QRgb Black = 0xFF000000;
constexpr gdi::COLORREF TextColour = 0xFF00FF; // magenta

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder with one flat cover design (borders 10, 20, 30, 40).
void MakeProgramFolder()
{
    modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/program/");
    QImage picture(100, 120, QImage::Format_RGB32);
    picture.fill(CoverColour);
    QDir().mkpath(modKorvi::AppPath + QStringLiteral("Covers"));
    ASSERT_TRUE(picture.save(modKorvi::AppPath + QStringLiteral("Covers/flat.png"), "PNG"));
    WriteFile(modKorvi::AppPath + QStringLiteral("Covers/Flat.kcv"),
              QByteArray("Flach\r\nflat.png\r\n10\r\n20\r\n30\r\n40\r\n16711935\r\n00000\r\n"));
}

class ViewPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeProgramFolder();
        modPageView::PageViewSkin = testsupport::FlatPageViewSkin();
        form_ = std::make_unique<frmMain>();
        F().InitOSDs();
        F().Album.Album_CoverName = QStringLiteral("Flat");
        F().Album.Album_Header_Caption = QStringLiteral("Sommer");
        F().Album.Album_Header_Comment = QStringLiteral("Am Meer|2024");
        F().SetAlbumLabels();
    }
    void TearDown() override
    {
        form_.reset();
        modPageView::PageViewSkin.reset();
    }
    frmMain& F() { return *form_; }

    // Shows the view page at PW x PH in a show mode.
    void ShowView(int PW, int PH, int32_t mode)
    {
        F().Album.Album_ShowMode = mode;
        F().Move(0, 0, PW, PH + 30);
        F().Move(0, 0, 2 * PW - F().ScaleWidth(), 2 * (PH + 30) - F().ScaleHeight());
        F().ShowPage(2);
        ASSERT_EQ(F().picPage[2].ScaleWidth(), PW);
        ASSERT_EQ(F().picPage[2].ScaleHeight(), PH);
        F().LoadCover();
    }
    QRgb Pixel(int x, int y) const { return form_->picPage[2].Surface().pixel(x, y); }
    static QRect Rect(const forms::Control& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); }

    std::unique_ptr<frmMain> form_;
};

struct FrameCase {
    int32_t mode;
    QRect frame; // the rectangle the preview frame is drawn around
    QRect cover; // the cover inside it
};

class ViewFrames : public ViewPage, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ViewFrames, CoverStandsInTheFrameOfItsShowMode)
{
    const FrameCase c = GetParam();
    ShowView(800, 540, c.mode);
    const QRect cover = c.cover;
    // Cover inside, frame pieces around it, texture outside.
    EXPECT_EQ(Pixel(cover.left(), cover.top() + 100), CoverColour);
    EXPECT_EQ(Pixel(cover.right(), cover.bottom()), CoverColour);
    EXPECT_EQ(Pixel(cover.left() - 1, cover.top() + 100), FrameColour);
    EXPECT_EQ(Pixel(c.frame.left(), c.frame.top() + 100), FrameColour);
    EXPECT_EQ(Pixel(c.frame.left() - 1, c.frame.top() + 100), Texture);
    EXPECT_EQ(Pixel(c.frame.right(), c.frame.top() + 100), FrameColour);
    EXPECT_EQ(Pixel(5, 300), Texture);

    // Caption and comment in the cover's inside (borders 10, 20, 30, 40 taken off).
    const double X = cover.left() + 10, Y = cover.top() + 20;
    const double W = cover.width() - 40, H = cover.height() - 60;
    auto rounded = [](double a, double b, double w, double h) {
        return QRect(sys::CLng(a), sys::CLng(b), sys::CLng(w), sys::CLng(h));
    };
    EXPECT_EQ(Rect(F().ViewPage().CaptionLabel()), rounded(X + 0.03 * W, Y + 0.30 * H, 0.94 * W, 0.24 * H));
    EXPECT_EQ(Rect(F().ViewPage().CommentLabel()), rounded(X + 0.03 * W, Y + 0.55 * H, 0.94 * W, 0.39 * H));
    // Both icon bars show the mode.
    EXPECT_EQ(F().ViewPage().IconBar()->SelectedIcon, c.mode);
    EXPECT_EQ(F().EditOSD->SelectedIcon, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewFrames,
                         ::testing::Values(FrameCase{2, QRect(410, 10, 380, 520), QRect(417, 16, 344, 478)},
                                           FrameCase{3, QRect(115, 10, 675, 520), QRect(122, 16, 639, 478)}));

TEST_F(ViewPage, AlbumShowCoverFillsTheWholePage)
{
    ShowView(800, 540, 1);
    EXPECT_EQ(Pixel(0, 539), CoverColour);
    EXPECT_EQ(Pixel(799, 300), CoverColour);
    EXPECT_LT(qBlue(Pixel(400, 0)), qBlue(CoverColour)); // the title bar's shadow
    EXPECT_EQ(Pixel(400, 5), CoverColour);
    EXPECT_EQ(F().ViewPage().IconBar()->SelectedIcon, 1);
}

TEST_F(ViewPage, EmptyCommentGivesTheCaptionTheLowerBand)
{
    F().Album.Album_Header_Comment.clear();
    F().SetAlbumLabels();
    ShowView(800, 540, 1);
    // The cover is the whole page: inside 10..770 x 20..500.
    EXPECT_EQ(Rect(F().ViewPage().CaptionLabel()),
              QRect(sys::CLng(10 + 0.03 * 760), sys::CLng(20 + 0.35 * 480), sys::CLng(0.94 * 760),
                    sys::CLng(0.59 * 480)));
}

TEST_F(ViewPage, TextIsWrittenInsideTheLabelRectanglesInTheCoverColour)
{
    F().Album.Album_Header_Caption = QStringLiteral("WWWW MMMM WWWW MMMM WWWW MMMM");
    F().SetAlbumLabels();
    ShowView(800, 540, 1);
    const QImage& page = F().picPage[2].Surface();
    const QRect caption = Rect(F().ViewPage().CaptionLabel());
    const QRect comment = Rect(F().ViewPage().CommentLabel());
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == 0xFFFF00FF)
                ++((caption.contains(x, y) || comment.contains(x, y)) ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(F().ViewPage().CaptionLabel().ForeColor(), TextColour);
}

// The ink of the last line written into a rectangle of the page, as runs of
// columns: for each run its left, right, top and bottom row.
std::vector<QRect> LastLineInk(const QImage& page, const QRect& rect)
{
    auto ink = [&](int x, int y) { return page.pixel(x, y) != CoverColour; };
    // The rows with ink, and the band of the last line: from the last inked
    // row up to the blank row above it.
    int bottom = -1;
    for (int y = rect.bottom(); y >= rect.top() && bottom < 0; --y)
        for (int x = rect.left(); x <= rect.right() && bottom < 0; ++x)
            if (ink(x, y))
                bottom = y;
    if (bottom < 0)
        return {};
    int top = bottom;
    for (;; --top) {
        bool any = false;
        for (int x = rect.left(); x <= rect.right() && !any; ++x)
            any = ink(x, top - 1);
        if (!any || top - 1 <= rect.top())
            break;
    }
    std::vector<QRect> runs;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y)
            if (ink(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
        if (first < 0)
            continue;
        if (!runs.empty() && runs.back().right() == x - 1)
            runs.back() = runs.back().united(QRect(x, first, 1, last - first + 1));
        else
            runs.push_back(QRect(x, first, 1, last - first + 1));
    }
    return runs;
}

// Whether a line's ink ends in three dots: three small marks side by side on
// its lowest rows.
bool EndsWithDots(const std::vector<QRect>& runs)
{
    if (runs.size() < 4)
        return false;
    int lineBottom = 0, lineTop = INT_MAX;
    for (const QRect& run : runs) {
        lineBottom = std::max(lineBottom, run.bottom());
        lineTop = std::min(lineTop, run.top());
    }
    const int lineHeight = lineBottom - lineTop + 1;
    for (size_t i = runs.size() - 3; i < runs.size(); ++i)
        if (runs[i].width() > lineHeight / 4 || runs[i].height() > lineHeight / 4 ||
            runs[i].top() < lineTop + lineHeight / 2)
            return false;
    return true;
}

TEST_F(ViewPage, ATitleLongerThanItsRectangleEndsWithDotsOnItsLastLine)
{
    struct Case {
        const char* title;
        bool cut;
    } cases[] = {
        {"Sommer am Meer", false},
        {"Sommerferien am Meer mit der ganzen Familie, den Großeltern, dem Hund und allen Nachbarn aus der "
         "Straße, die auch mitkommen wollten",
         true},
    };
    for (const Case& c : cases) {
        F().Album.Album_Header_Caption = QString::fromUtf8(c.title);
        F().SetAlbumLabels();
        ShowView(800, 540, 1);
        const std::vector<QRect> ink =
            LastLineInk(F().picPage[2].Surface(), Rect(F().ViewPage().CaptionLabel()).adjusted(0, 0, -1, -1));
        ASSERT_FALSE(ink.empty()) << c.title;
        EXPECT_EQ(EndsWithDots(ink), c.cut) << c.title;
    }
}

TEST_F(ViewPage, RaisedIconBarTakesTheClickOnItsIcon)
{
    ShowView(800, 540, 2);
    const CShowOSD& osd = *F().ViewPage().IconBar();
    // The album-show icon: drawn from 1 * 50 - 5 of the bar at the page's right edge.
    const QPoint icon(osd.LeftOnSrc + osd.IconSpace - 5 + 25, 25);
    for (int i = 0; i < 12 && osd.OSDVisibility < 10; ++i)
        testsupport::MouseAt(F().picPage[2], QEvent::MouseMove, icon);
    ASSERT_TRUE(F().ViewPage().IconBarCarrier().Visible());
    // The click lands on the bar's carrier, which lies over the page there.
    testsupport::ClickAt(
        F().ViewPage().IconBarCarrier(),
        icon - QPoint(F().ViewPage().IconBarCarrier().Left(), F().ViewPage().IconBarCarrier().Top()));
    EXPECT_EQ(F().Album.Album_ShowMode, 1);
    EXPECT_EQ(Pixel(5, 300), CoverColour) << "the page drawn in album-show mode";
}

TEST_F(ViewPage, WithoutCoverThePageIsOnlyCleared)
{
    ShowView(800, 540, 2);
    F().AlbumCover.reset();
    F().picPage_Resize(2);
    EXPECT_EQ(Pixel(400, 300), Black);
    EXPECT_EQ(Pixel(5, 300), Black);
    EXPECT_EQ(Rect(F().ViewPage().CaptionLabel()), QRect(0, 0, 0, 0));
}

TEST_F(ViewPage, SmallPageKeepsTheTextureButDrawsNoCover)
{
    ShowView(90, 300, 2);
    EXPECT_EQ(Pixel(45, 40), Texture);
    EXPECT_EQ(Pixel(45, 2), Texture); // no shadow either
}

TEST_F(ViewPage, UnknownDesignFallsBackAndMissingSkinDrawsPlainCover)
{
    modPageView::PageViewSkin.reset();
    modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/empty/");
    F().Album.Album_CoverName = QStringLiteral("Gibt es nicht");
    ShowView(800, 540, 2); // no skin, no design, no "Default": nothing to draw, no crash
    ASSERT_NE(F().AlbumCover, nullptr);
    EXPECT_EQ(F().AlbumCover->Pic, nullptr);
    EXPECT_EQ(Pixel(430, 30), Black); // above the caption: no texture, frame or cover
}

TEST(ViewPageSnapshot, SampleAlbum)
{
    // The first sample album with the program's own artwork.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    modPageView::PageViewSkin.reset();
    const QString album = modKorvi::AppPath + QStringLiteral("Samples/Sommerurlaub.kvb");
    if (!QFile::exists(album))
        GTEST_SKIP() << "sample albums not built";
    auto form = std::make_unique<frmMain>();
    form->InitOSDs();
    form->Move(0, 0, 1024, 768);
    ASSERT_TRUE(form->OpenAlbum(album, false));
    for (int32_t mode : {1, 2, 3}) {
        form->Album.Album_ShowMode = mode;
        form->ShowPage(2);
        form->LoadCover();
        ASSERT_NE(form->AlbumCover, nullptr);
        EXPECT_NE(form->AlbumCover->Pic, nullptr);
        testsupport::SaveSnapshot(form->Grab(), QStringLiteral("view-page-mode%1").arg(mode));
    }
    form.reset();
    modPageView::PageViewSkin.reset();
}

} // namespace
