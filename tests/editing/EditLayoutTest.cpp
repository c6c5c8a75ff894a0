// Layout of the album edit page's register pages: the cover page, the photo
// list column with the edit bars and the current-photo view, and the property
// panel, at the sizes the main window gives them.
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "shell/frmMain.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QRect Rect(const forms::Control& c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

class EditLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<frmMain>();
        // The design width of the list's scroll bar (the system's width may differ).
        F().PhotoList().PhotosScroll.Face().SetWidth(17);
        F().AlbEditBar.hwnd().SetHeight(134); // as the start-up sets it
        view_ = std::make_unique<forms::PictureBox>(&F().picRegisterPage[1]);
    }
    void TearDown() override
    {
        view_.reset();
        form_.reset();
    }

    frmMain& F() { return *form_; }
    forms::PictureBox& Photos() { return F().picRegisterPage[1]; }

    // Lays the photos page out at SW x SH, on the properties page or the edit page.
    void LayOutPhotos(int SW, int SH, bool editPage)
    {
        F().Album_EditPhotoMode = editPage;
        F().PicViewCtl = view_.get();
        Photos().Move(0, 134, SW, SH);
        F().picRegisterPage_Resize(1);
    }

    std::unique_ptr<frmMain> form_;
    std::unique_ptr<forms::PictureBox> view_; // stands for the current-photo view
};

// ---------------------------------------------------------------- cover page

TEST_F(EditLayout, CoverPageColumnFollowsTheShelvesPanel)
{
    ASSERT_EQ(F().Library().ShelvesPanel().Width(), 210);
    F().picRegisterPage[0].Move(0, 134, 633, 425);
    EXPECT_EQ(Rect(F().picCoverPreview), QRect(209, -1, 425, 427));
    EXPECT_EQ(F().AlbumTip.Width(), 193);
    EXPECT_EQ(F().AlbumTip.Top(), 319);
    EXPECT_EQ(F().lstDesign.Width(), 193);
    EXPECT_EQ(F().lstDesign.Height(), 248);
    EXPECT_EQ(F().btnCoverTitleFont.Face().Top(), 284);
    EXPECT_EQ(F().btnCoverSubtitleFont.Face().Top(), 284);
    EXPECT_EQ(F().btnCoverSubtitleFont.Face().Left(), 96); // design left edges and sizes stay
    EXPECT_EQ(F().btnCoverTitleFont.Face().Width(), 81);

    // Wider: only the preview widens. Higher: the list and the preview grow, buttons and tip move down.
    F().picRegisterPage[0].Move(0, 134, 833, 525);
    EXPECT_EQ(Rect(F().picCoverPreview), QRect(209, -1, 625, 527));
    EXPECT_EQ(F().lstDesign.Width(), 193);
    EXPECT_EQ(F().lstDesign.Height(), 348);
    EXPECT_EQ(F().AlbumTip.Top(), 419);
    EXPECT_EQ(F().btnCoverTitleFont.Face().Top(), 384);
}

TEST_F(EditLayout, LowCoverPageKeepsTheListHeight)
{
    F().picRegisterPage[0].Move(0, 134, 633, 425);
    ASSERT_EQ(F().lstDesign.Height(), 248);
    F().picRegisterPage[0].Move(0, 134, 633, 150); // the list would get 150 - 26 - 10 - 96 - 25 - 20 < 0
    EXPECT_EQ(F().lstDesign.Height(), 248);
    EXPECT_EQ(F().btnCoverTitleFont.Face().Top(), 284);
    EXPECT_EQ(F().AlbumTip.Top(), 44);
}

// ---------------------------------------------------------------- photo list column

TEST_F(EditLayout, ColumnsFillFiftyFivePercentOfThePage)
{
    const struct {
        int SW;
        int listWidth;
    } cases[] = {{100, 150},  {290, 150},  {527, 150},  {528, 280}, {764, 410},
                 {1000, 540}, {1237, 670}, {1473, 800}, {1920, 930}};
    for (const auto& c : cases) {
        LayOutPhotos(c.SW, 425, false);
        EXPECT_EQ(F().PhotoList().picPhotoList.Width(), c.listWidth) << "SW " << c.SW;
        EXPECT_EQ(F().PhotoList().PhotosScroll.Face().Left(), 13 + c.listWidth - 17) << "SW " << c.SW;
    }
}

TEST_F(EditLayout, PhotosPageAt633x425)
{
    LayOutPhotos(633, 425, false);
    EXPECT_EQ(Rect(F().PhotoList().picPhotoList), QRect(13, 32, 280, 380));
    EXPECT_EQ(Rect(F().PhotoList().PhotosScroll.Face()), QRect(276, 32, 17, 380));
    EXPECT_EQ(Rect(F().PhotoList().shpPhotoList), QRect(12, 31, 282, 382));
    EXPECT_EQ(F().picActivePhoto.Left(), 550);
    EXPECT_EQ(F().picActivePhoto.Top(), 40);
    EXPECT_EQ(QPoint(F().PhotoList().imgPrvBrd.Left(), F().PhotoList().imgPrvBrd.Top()), QPoint(547, 37));
    EXPECT_EQ(Rect(F().dbEditBottom.hwnd()), QRect(304, 312, 329, 113));
    EXPECT_EQ(Rect(F().dbEditLeft.hwnd()), QRect(304, 0, 49, 312));
    EXPECT_EQ(Rect(F().dbList.hwnd()), QRect(240, 2, 54, 26));

    LayOutPhotos(633, 425, true);
    EXPECT_EQ(Rect(F().dbEditLeft.hwnd()), QRect(304, 0, 49, 392));
    EXPECT_EQ(Rect(*view_), QRect(353, 0, 280, 392));
    // On the properties page the view is not placed.
    view_->Move(1, 1, 5, 5);
    LayOutPhotos(633, 425, false);
    EXPECT_EQ(Rect(*view_), QRect(1, 1, 5, 5));

    // Without a view yet the edit page lays out the rest all the same.
    F().PicViewCtl = nullptr;
    F().Album_EditPhotoMode = true;
    F().picRegisterPage_Resize(1);
    EXPECT_EQ(Rect(F().dbEditLeft.hwnd()), QRect(304, 0, 49, 392));
}

// Window sizes as the album edit page gives them: window W x H, register page W x (H - 30 - 134).
struct WindowCase {
    int W, H;
    int listWidth;
    QRect bottomBar, leftBarProps, leftBarEdit, view;
    int listBarLeft;
};

TEST_F(EditLayout, PhotosPageAtWindowSizes)
{
    const WindowCase cases[] = {
        {800, 600, 410, QRect(434, 323, 366, 113), QRect(434, 0, 49, 323), QRect(434, 0, 49, 403),
         QRect(483, 0, 317, 403), 370},
        {1024, 768, 540, QRect(564, 491, 460, 113), QRect(564, 0, 49, 491), QRect(564, 0, 49, 571),
         QRect(613, 0, 411, 571), 500},
        {1280, 800, 670, QRect(694, 523, 586, 113), QRect(694, 0, 49, 523), QRect(694, 0, 49, 603),
         QRect(743, 0, 537, 603), 630},
        {1920, 1080, 930, QRect(954, 803, 966, 113), QRect(954, 0, 49, 803), QRect(954, 0, 49, 883),
         QRect(1003, 0, 917, 883), 890},
    };
    for (const WindowCase& c : cases) {
        const int SH = c.H - 30 - 134;
        LayOutPhotos(c.W, SH, false);
        EXPECT_EQ(F().PhotoList().picPhotoList.Width(), c.listWidth) << c.W;
        EXPECT_EQ(F().PhotoList().picPhotoList.Height(), SH - 45) << c.W;
        EXPECT_EQ(Rect(F().dbEditBottom.hwnd()), c.bottomBar) << c.W;
        EXPECT_EQ(Rect(F().dbEditLeft.hwnd()), c.leftBarProps) << c.W;
        EXPECT_EQ(F().dbList.hwnd().Left(), c.listBarLeft) << c.W;
        // The panel's column starts one pixel right of the left bar.
        EXPECT_EQ(F().Label7.Left(), c.bottomBar.left() + 50) << c.W;
        EXPECT_EQ(F().cmbAnimation.Left() + F().cmbAnimation.Width(), c.W - 10) << c.W;
        LayOutPhotos(c.W, SH, true);
        EXPECT_EQ(Rect(F().dbEditLeft.hwnd()), c.leftBarEdit) << c.W;
        EXPECT_EQ(Rect(*view_), c.view) << c.W;
    }
}

TEST_F(EditLayout, NarrowPageKeepsTheBottomBarWidth)
{
    LayOutPhotos(633, 425, false);
    ASSERT_EQ(F().dbEditBottom.hwnd().Width(), 329);
    LayOutPhotos(170, 425, false); // one column, frame ends at 164: the bar would be -4 wide
    EXPECT_EQ(F().dbEditBottom.hwnd().Width(), 329);
    EXPECT_EQ(F().dbEditBottom.hwnd().Left(), 174);
    EXPECT_EQ(F().dbEditBottom.hwnd().Top(), 312);
}

// ---------------------------------------------------------------- property panel

TEST_F(EditLayout, PropertyPanelAt633WithTheDesignPicture)
{
    LayOutPhotos(633, 425, false);
    EXPECT_EQ(F().Label7.Left(), 354);
    EXPECT_EQ(F().lblProps.Left(), 354);
    EXPECT_EQ(F().lblProps.Width(), 279);
    EXPECT_EQ(Rect(F().txtPhotoTitle), QRect(356, 64, 177, 18));
    EXPECT_EQ(Rect(F().shpPhotoTitle), QRect(353, 63, 181, 20));
    EXPECT_EQ(F().txtPhotoFile.Width(), 147);
    EXPECT_EQ(Rect(F().shpPhotoFile), QRect(353, 112, 151, 20));
    EXPECT_EQ(F().btnPhotoFile.Face().Left(), 511);
    EXPECT_EQ(Rect(F().txtPhotoComment), QRect(356, 163, 267, 20)); // -22 raised to 20
    EXPECT_EQ(Rect(F().shpPhotoComment), QRect(353, 162, 271, 22));
    EXPECT_EQ(Rect(F().chkShowInShow), QRect(354, 198, 225, 17));
    EXPECT_EQ(Rect(F().chkAutoShowNext), QRect(354, 220, 129, 37));
    EXPECT_EQ(QPoint(F().txtShowNextAt.Left(), F().txtShowNextAt.Top()), QPoint(488, 230));
    EXPECT_EQ(QPoint(F().lblShowNext.Left(), F().lblShowNext.Top()), QPoint(562, 230));
    EXPECT_EQ(Rect(F().shpShowNextAt), QRect(485, 229, 71, 20));
    EXPECT_EQ(F().Label1.Top(), 264);
    EXPECT_EQ(Rect(F().cmbAnimation), QRect(483, 261, 140, 24));
    EXPECT_EQ(Rect(F().cmbFunimation), QRect(483, 295, 44, 24));
    EXPECT_EQ(Rect(F().cmbVideoSize), QRect(483, 295, 140, 24));
    EXPECT_EQ(QPoint(F().btnFunimationSettings.Face().Left(), F().btnFunimationSettings.Face().Top()),
              QPoint(534, 294));
    EXPECT_EQ(F().Label3.Top(), 298);
    EXPECT_EQ(Rect(F().cmbTitleFmt), QRect(483, 329, 44, 24));
    EXPECT_EQ(QPoint(F().btnCptFont.Face().Left(), F().btnCptFont.Face().Top()), QPoint(534, 328));
    EXPECT_EQ(F().Label2.Top(), 332);

    // 100 pixels higher: the comment box takes 78 and everything below moves down by 58.
    LayOutPhotos(633, 525, false);
    EXPECT_EQ(F().txtPhotoComment.Height(), 78);
    EXPECT_EQ(F().chkShowInShow.Top(), 256);
    EXPECT_EQ(F().cmbTitleFmt.Top(), 387);

    // Wider by 100: right-hand parts move, boxes and choosers widen; the column stays.
    LayOutPhotos(733, 425, false);
    EXPECT_EQ(F().Label7.Left(), 354);
    EXPECT_EQ(F().btnPhotoFile.Face().Left(), 611);
    EXPECT_EQ(F().lblShowNext.Left(), 662);
    EXPECT_EQ(F().txtPhotoTitle.Width(), 277);
    EXPECT_EQ(F().txtPhotoFile.Width(), 247);
    EXPECT_EQ(F().txtPhotoComment.Width(), 367);
    EXPECT_EQ(F().chkAutoShowNext.Width(), 229);
    EXPECT_EQ(F().cmbAnimation.Width(), 240);
    EXPECT_EQ(F().cmbFunimation.Width(), 144);
}

TEST_F(EditLayout, PropertyPanelWithThePictureAsStartUpSizesIt)
{
    // The start-up makes the current item's picture 90 x 90 (the thumbnail cell).
    F().picActivePhoto.Move(F().picActivePhoto.Left(), F().picActivePhoto.Top(), 90, 90);
    LayOutPhotos(633, 425, false);
    EXPECT_EQ(F().picActivePhoto.Left(), 533);
    EXPECT_EQ(F().btnPhotoFile.Face().Left(), 494);
    EXPECT_EQ(F().txtPhotoTitle.Width(), 160);
    EXPECT_EQ(F().txtPhotoFile.Width(), 130);
}

TEST_F(EditLayout, CaptionBoxKeepsItsWidthWhenThePictureComesTooClose)
{
    LayOutPhotos(633, 425, false);
    ASSERT_EQ(F().txtPhotoTitle.Width(), 177);
    F().picActivePhoto.SetWidth(300); // its left edge at 323, left of the caption box
    F().picRegisterPage_Resize(1);
    EXPECT_EQ(F().txtPhotoTitle.Width(), 177);
    EXPECT_EQ(F().txtPhotoFile.Width(), 147);
    EXPECT_EQ(F().shpPhotoTitle.Width(), 181); // read back from the box
}

TEST_F(EditLayout, ListStyleChangesOnlyOnANewValue)
{
    F().UseSimplePhotoList = false;
    F().SetSimplePhotoList(false);
    EXPECT_FALSE(F().UseSimplePhotoList);
    F().SetSimplePhotoList(true);
    EXPECT_TRUE(F().UseSimplePhotoList);
}

} // namespace
