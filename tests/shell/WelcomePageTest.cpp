// The welcome page's layout and drawing: where the bar, the check box and
// the skin's pieces land, how the photo fades into the white band, and what
// the page looks like without its photo or its skin.
#include "core/modKorviGlobals.h"
#include "shell/frmIntro.h"
#include "shell/frmMain.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"

#include <QPainter>

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Photo = 0xFFC02010;    // the background photo, one flat colour
constexpr QRgb TopPiece = 0xFF2040A0; // the skin's pieces, each flat and fully opaque
constexpr QRgb RightPiece = 0xFF30A050;
constexpr QRgb LeftPiece = 0xFFA0A020;

std::unique_ptr<COffScreenDC> SurfaceOf(const QImage& image)
{
    auto surface = std::make_unique<COffScreenDC>();
    surface->PutPicture(AnyForm(), gdi::Picture::FromImage(image));
    return surface;
}

// A welcome skin of flat pieces with full masks; the fade masks keep the
// photo below the bar (255) and turn the page white above it (0).
QImage FlatWelcomeSkin()
{
    QImage skin(1197, 170, QImage::Format_RGB32);
    skin.fill(Qt::black);
    auto fill = [&skin](int x, int y, int w, int h, QRgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                skin.setPixel(i, j, c);
    };
    fill(0, 0, 403, 85, RightPiece);
    fill(0, 85, 403, 85, White);
    fill(403, 0, 396, 57, TopPiece);
    fill(403, 57, 396, 57, White);
    fill(403, 119, 185, 51, LeftPiece);
    fill(588, 119, 185, 51, White);
    fill(799, 0, 199, 170, White);      // below the bar: the photo stays
    fill(998, 0, 199, 170, 0xFF000000); // above the bar: white page
    return skin;
}

class WelcomePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<frmMain>();
        F().WelcomeBar.hwnd().Move(0, 0, 800, 330);
        F().WelcomeParts = SurfaceOf(FlatWelcomeSkin());
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Photo);
        F().WelcomeBackground = SurfaceOf(photo);
    }
    void TearDown() override { form_.reset(); }
    frmMain& F() { return *form_; }

    // The welcome page is PW x PH (the window is 30 pixels higher).
    void ShowWelcome(int PW, int PH)
    {
        F().Move(0, 0, PW, PH + 30);
        F().Move(0, 0, 2 * PW - F().ScaleWidth(), 2 * (PH + 30) - F().ScaleHeight());
        F().ShowPage(3);
        ASSERT_EQ(F().picPage[3].ScaleWidth(), PW);
        ASSERT_EQ(F().picPage[3].ScaleHeight(), PH);
    }
    QRgb Pixel(int x, int y) const { return form_->picPage[3].Surface().pixel(x, y); }

    std::unique_ptr<frmMain> form_;
};

struct WelcomeCase {
    int PW, PH;
    QPoint bar, top, bottomRight, bottomLeft;
};

class WelcomeLayout : public WelcomePage, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomeLayout, BarCheckBoxAndPiecesLandWhereTheyBelong)
{
    const WelcomeCase c = GetParam();
    ShowWelcome(c.PW, c.PH);
    forms::PictureBox& bar = F().WelcomeBar.hwnd();
    EXPECT_EQ(QPoint(bar.Left(), bar.Top()), c.bar);
    EXPECT_EQ(F().chkShowAgain.Left(), c.bar.x() + 33);
    EXPECT_EQ(F().chkShowAgain.Top() + F().chkShowAgain.Height(), c.bar.y() + 330 - 48);
    // Each piece's first pixel and the one just before it.
    EXPECT_EQ(Pixel(c.top.x(), c.top.y() + 5), TopPiece);
    EXPECT_NE(Pixel(c.top.x() - 1, c.top.y() + 5), TopPiece);
    EXPECT_EQ(Pixel(c.top.x() + 395, c.top.y() + 56), TopPiece);
    EXPECT_EQ(Pixel(c.bottomRight.x(), c.bottomRight.y()), RightPiece);
    EXPECT_NE(Pixel(c.bottomRight.x(), c.bottomRight.y() - 1), RightPiece);
    EXPECT_EQ(Pixel(c.PW - 1, c.bottomRight.y() + 84), RightPiece);
    EXPECT_EQ(Pixel(c.bottomLeft.x(), c.bottomLeft.y()), LeftPiece);
    EXPECT_NE(Pixel(c.bottomLeft.x(), c.bottomLeft.y() - 1), LeftPiece);
    EXPECT_EQ(Pixel(184, c.PH - 28), LeftPiece);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WelcomeLayout,
                         ::testing::Values(WelcomeCase{800, 670, {0, 170}, {20, 90}, {397, 551}, {0, 592}},
                                           WelcomeCase{
                                               1024, 738, {112, 204}, {76, 124}, {621, 613}, {0, 660}}));

TEST_F(WelcomePage, PhotoFadesToWhiteAboveTheBandAndStaysBelowIt)
{
    ShowWelcome(800, 670); // band from row 170 to 499
    // Above the band the mask turns the page white, in every column of 199
    // and in the last, 4 pixels wide one.
    for (int x : {0, 198, 199, 500, 797, 799})
        EXPECT_EQ(Pixel(x, 60), White) << x;
    // Below it the photo stays.
    for (int x : {0, 198, 199, 500, 797, 799})
        EXPECT_EQ(Pixel(x, 520), Photo) << x;
    EXPECT_EQ(Pixel(300, 170), White); // the band
    EXPECT_EQ(Pixel(300, 499), White);
    // The title bar's shadow darkens the top rows, most at the top.
    EXPECT_LT(qRed(Pixel(700, 0)), qRed(Pixel(700, 4)));
    EXPECT_LT(qRed(Pixel(700, 4)), 255);
}

TEST_F(WelcomePage, PlainPageHasNoPhotoAndNoFades)
{
    F().ExtendedWelcomePage = false;
    ShowWelcome(800, 670);
    EXPECT_EQ(Pixel(300, 520), White);
    EXPECT_EQ(Pixel(650, 60), White);
    EXPECT_EQ(Pixel(20, 95), TopPiece); // the pieces are still there
}

TEST_F(WelcomePage, MissingPhotoOrSkinLeavesAWhitePageWithoutCrashing)
{
    // No photo file: the surface stays empty.
    F().WelcomeBackground = std::make_unique<COffScreenDC>();
    F().WelcomeBackground->LoadPicture(AnyForm(), QStringLiteral("/nonexistent/startup1.jpg"));
    ShowWelcome(800, 670);
    EXPECT_EQ(Pixel(300, 520), White);
    EXPECT_EQ(Pixel(20, 95), TopPiece);

    // No skin either: band and page only.
    F().WelcomeParts.reset();
    F().WelcomeWidth = 0;
    F().picPage_Resize(3);
    EXPECT_EQ(Pixel(20, 95), White);
    EXPECT_EQ(Pixel(397, 560), White);

    // A skin too small for its pieces is not read outside its picture.
    QImage tiny(50, 50, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    F().WelcomeParts = SurfaceOf(tiny);
    F().WelcomeWidth = 0;
    F().picPage_Resize(3);
    EXPECT_EQ(Pixel(20, 95), White);
}

TEST_F(WelcomePage, SameSizeDrawsNothingAndPageAsHighAsTheBarHasNoFades)
{
    ShowWelcome(800, 670);
    gdi::SetPixel(F().picPage[3].hDC(), 300, 300, 0x000000);
    F().picPage_Resize(3); // same size: the page is not drawn again
    EXPECT_EQ(Pixel(300, 300), 0xFF000000);

    ShowWelcome(800, 330); // bar at the top, no room for fades
    EXPECT_EQ(F().WelcomeBar.hwnd().Top(), 0);
    EXPECT_EQ(Pixel(0, 330 - 78), LeftPiece);
    EXPECT_EQ(Pixel(300, 200), White);
}

TEST(WelcomePageSnapshot, WelcomePageAndSplashOverIt)
{
    // With the program's own design bars, skin and start-up photo.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    auto form = std::make_unique<frmMain>();
    form->LoadDesignBars();
    form->WelcomeParts = std::make_unique<COffScreenDC>();
    form->WelcomeParts->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("welcome.kxg"));
    form->WelcomeBackground = std::make_unique<COffScreenDC>();
    form->WelcomeBackground->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("startup1.jpg"));
    if (form->WelcomeParts->Invalid() || form->WelcomeBackground->Invalid())
        GTEST_SKIP() << "artwork not built";
    form->Move(0, 0, 1024, 768);
    form->Move(0, 0, 2048 - form->ScaleWidth(), 1536 - form->ScaleHeight());
    form->ShowPage(3);
    const QImage welcome = form->Grab();
    testsupport::SaveSnapshot(welcome, QStringLiteral("welcome-page"));

    // The splash as it comes up over that window on a screen of its size.
    frmIntro intro;
    intro.Load();
    intro.Move(frmIntro::CentredOn(welcome.rect()).x(), frmIntro::CentredOn(welcome.rect()).y());
    intro.Compose(form->WelcomeParts.get(), gdi::Picture::FromImage(welcome).get());
    ASSERT_TRUE(intro.Composed());
    ASSERT_TRUE(intro.Shape());
    QImage screen = welcome;
    {
        QPainter p(&screen);
        p.setClipRegion(intro.Shape()->region.translated(intro.Left(), intro.Top()));
        p.drawImage(intro.Left(), intro.Top(), intro.Composed()->Handle()->image);
    }
    testsupport::SaveSnapshot(screen, QStringLiteral("welcome-splash"));
}

} // namespace
