// The page-view skin's background and preview frame.
#include "core/modKorviGlobals.h"
#include "show/modPageView.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr gdi::COLORREF Untouched = 0x123456;

// A skin whose background cell holds its own coordinates (red x, green y)
// and whose preview pieces are opaque red above row 107 and white below.
std::unique_ptr<COffScreenDC> CodedSkin()
{
    QImage skin(795, 240, QImage::Format_RGB32);
    skin.fill(Qt::black);
    for (int y = 0; y < 240; ++y) {
        for (int x = 389; x < 475; ++x)
            skin.setPixel(x, y, y < 107 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
        for (int x = 0; x < 319; ++x)
            skin.setPixel(476 + x, y, qRgb(x % 256, y, x / 256));
    }
    auto surface = std::make_unique<COffScreenDC>();
    surface->PutPicture(AnyForm(), gdi::Picture::FromImage(skin));
    return surface;
}

class PageViewSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        modPageView::PageViewSkin = CodedSkin();
        target_.Create(nullptr, 800, 600);
        const gdi::RECT all{0, 0, 800, 600};
        gdi::HBRUSH brush = gdi::CreateSolidBrush(Untouched);
        gdi::FillRect(target_.hdc(), &all, brush);
        gdi::DeleteObject(brush);
    }
    void TearDown() override { modPageView::PageViewSkin.reset(); }
    gdi::COLORREF At(int x, int y) const { return gdi::GetPixel(target_.hdc(), x, y); }
    static gdi::COLORREF Cell(int x, int y) { return gdi::RGB(x % 256, y, x / 256); }

    COffScreenDC target_;
};

TEST_F(PageViewSkin, BackgroundTilesTheCellAndStopsAtTheRectangle)
{
    modPageView::DrawPageBackground(target_.hdc(), 10, 20, 638, 481);
    EXPECT_EQ(At(10, 20), Cell(0, 0));
    EXPECT_EQ(At(10 + 318, 20 + 239), Cell(318, 239));
    EXPECT_EQ(At(10 + 319 + 5, 20 + 240 + 7), Cell(5, 7));
    EXPECT_EQ(At(10 + 637, 20 + 480), Cell(318, 0)); // exactly two cells wide
    EXPECT_EQ(At(10 + 638, 20), Untouched);
    EXPECT_EQ(At(10, 20 + 481), Untouched);
    EXPECT_EQ(At(9, 20), Untouched);
}

TEST_F(PageViewSkin, PreviewFrameSurroundsTheRectangleAndGivesItsInside)
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    modPageView::DrawPreviewFrame(target_.hdc(), 100, 50, 300, 200, x, y, w, h);
    EXPECT_EQ(QRect(x, y, w, h), QRect(107, 56, 264, 158));
    const gdi::COLORREF red = gdi::RGB(255, 0, 0);
    EXPECT_EQ(At(100, 50), red);  // top left corner
    EXPECT_EQ(At(250, 50), red);  // top edge run
    EXPECT_EQ(At(399, 150), red); // right side, ending at X + Width
    EXPECT_EQ(At(400, 150), Untouched);
    EXPECT_EQ(At(250, 50 + 200 + 8), gdi::RGB(255, 255, 255)); // the bottom reaches 9 rows below
    EXPECT_EQ(At(250, 50 + 200 + 9), Untouched);
    EXPECT_EQ(At(99, 150), Untouched);
}

TEST(PageViewSkinFile, MissingSkinDrawsNothingAndIsNotReadAgain)
{
    modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/nothing/");
    modPageView::PageViewSkin.reset();
    COffScreenDC target;
    target.Create(nullptr, 50, 50);
    modPageView::DrawPageBackground(target.hdc(), 0, 0, 50, 50);
    ASSERT_NE(modPageView::PageViewSkin, nullptr);
    EXPECT_TRUE(modPageView::PageViewSkin->Invalid() || modPageView::PageViewSkin->ScaleWidth() <= 1);
    EXPECT_EQ(gdi::GetPixel(target.hdc(), 10, 10), 0u);
    const COffScreenDC* first = modPageView::PageViewSkin.get();
    int32_t x = 0, y = 0, w = 0, h = 0;
    modPageView::DrawPreviewFrame(target.hdc(), 0, 0, 50, 50, x, y, w, h);
    modPageView::DrawPageBackground(target.hdc(), 0, 0, 50, 50);
    EXPECT_EQ(modPageView::PageViewSkin.get(), first);
    EXPECT_EQ(QRect(x, y, w, h), QRect(7, 6, 14, 8));
    modPageView::PageViewSkin.reset();
}

// Rows of the shipped skin that are read both as the last rows of a bottom
// piece and as the first rows of a top piece's mask must give the mask's
// reading: a top edge that fades in softly, not a solid band.
TEST(PageViewSkinFile, ShippedSkinsTopMasksAreNotOverwrittenByBottomPieces)
{
    const QImage skin(testsupport::ProgramDataDir() + QStringLiteral("pageview.kxg"));
    ASSERT_GE(skin.width(), 795);
    ASSERT_GE(skin.height(), 240);
    modKorvi::AppPath = testsupport::ProgramDataDir();
    modPageView::PageViewSkin.reset();
    COffScreenDC target;
    target.Create(nullptr, 400, 300);
    const auto clear = [&] {
        const gdi::RECT all{0, 0, 400, 300};
        gdi::HBRUSH white = gdi::CreateSolidBrush(gdi::RGB(255, 255, 255));
        gdi::FillRect(target.hdc(), &all, white);
        gdi::DeleteObject(white);
    };
    clear();
    modPageView::DrawPageBackground(target.hdc(), 0, 0, 0, 0); // loads the skin only

    // Page frames: rows 90..96 are the last rows of the bottom pieces and the
    // masks of the top rows 0..6. Drawn on white, the frame's outermost top
    // row is (nearly) clear, the cover a few rows lower is opaque, and the
    // bottom pieces leave their last seven rows clear.
    modPageView::DrawTwoPageFrame(target.hdc(), 20, 20, 360, 200);
    for (int column : {25, 100, 200, 300}) {
        EXPECT_GE(gdi::GetRValue(gdi::GetPixel(target.hdc(), column, 20)), 200) << column;
        EXPECT_LT(gdi::GetGValue(gdi::GetPixel(target.hdc(), column, 26)), 120) << column;
        for (int row = 20 + 200; row < 20 + 200 + 7; ++row)
            EXPECT_EQ(gdi::GetPixel(target.hdc(), column, row), gdi::RGB(255, 255, 255)) << column << "," << row;
    }
    EXPECT_GE(skin.height(), 240);

    // Preview frame drawn on white: clear above its outline, the outline
    // (one row above the inside) clearly visible.
    clear();
    int32_t x = 0, y = 0, w = 0, h = 0;
    modPageView::DrawPreviewFrame(target.hdc(), 20, 20, 300, 200, x, y, w, h);
    for (int column : {60, 150, 250}) {
        EXPECT_EQ(gdi::GetPixel(target.hdc(), column, 20), gdi::RGB(255, 255, 255)) << column;
        EXPECT_EQ(gdi::GetPixel(target.hdc(), column, y - 3), gdi::RGB(255, 255, 255)) << column;
        EXPECT_LT(gdi::GetRValue(gdi::GetPixel(target.hdc(), column, y - 1)), 235) << column;
    }
    modPageView::PageViewSkin.reset();
}

} // namespace
