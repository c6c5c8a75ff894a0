// The edit tab of the photos page as the user meets it: the large view of
// the current item, and what it shows once nothing is chosen.
#include "PhotosPageFixture.h"
#include "display/QzPicView.h"
#include "shell/frmMain.h"
#include "shell/modKorviStart.h"
#include "support/BarMouse.h"

#include <QColor>

namespace {

class CurrentView : public editingtest::PhotosPage {
protected:
    static frmMain& M() { return forms::Instance<frmMain>(); }
    void SetUp() override
    {
        // The build's program data: the designs and the pictures of the photos page.
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        PhotosPage::SetUp();
    }
    void TearDown() override
    {
        PhotosPage::TearDown();
        modKorvi::ProgramFolderOverride.clear();
    }

    // A click of the left button at a point of the photo list.
    void ClickList(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // How many pixels of the view show the grey of the no-picture cross.
    static int CrossPixels(const QImage& shown)
    {
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == 0x787878;
        return n;
    }
};

} // namespace

TEST_F(CurrentView, AClickBesideThePhotosLeavesTheViewAnEmptyPrintWithoutCrossOrWarning)
{
    MakeAlbum(QStringLiteral("pp"));
    WaitForThumbnails();
    Click(1);
    ASSERT_EQ(Selection(), QStringLiteral("1 m1"));
    // The bottom bar's tab to the edit page.
    const int32_t tab = testsupport::BarObjectWithAction(M().dbEditBottom, QStringLiteral("EditPage"));
    ASSERT_GE(tab, 1);
    testsupport::ClickBarObject(M().dbEditBottom, tab);
    ASSERT_TRUE(M().Album_EditPhotoMode);
    ASSERT_NE(M().picView, nullptr);
    ASSERT_EQ(M().picView->PicFile(), folder_ + QStringLiteral("/bild1.jpg"));

    // Below the last cell of the list nothing lies: the click chooses nothing.
    const QPoint below = CellPoint(2, 65, M().PhotoList().PhotoCellHeight + 40);
    ASSERT_LT(below.y(), M().PhotoList().picPhotoList.Height());
    ClickList(below);
    forms::DoEvents();
    ASSERT_EQ(Selection(), QStringLiteral(" m0"));
    ASSERT_NE(M().picView, nullptr);
    QzPicView& view = *M().picView;
    EXPECT_TRUE(view.Warning().isEmpty()) << view.Warning().toStdString();
    EXPECT_TRUE(view.LoadingError) << "no cut mode without a photo";
    const QImage shown = view.picDest.Surface();
    EXPECT_EQ(CrossPixels(shown), 0) << "the no-picture cross is in the view";
    // The view shows the frame of the current item's small picture, an empty print.
    const QImage frame = M().PhotoList().imgPrvBrd.Picture();
    ASSERT_FALSE(frame.isNull()) << "the photos page has its preview frame";
    EXPECT_EQ(QSize(view.PicWidth, view.PicHeight), frame.size());
    const QPoint middle(view.DestLeft + view.DestWidth / 2, view.DestTop + view.DestHeight / 2);
    EXPECT_EQ(QColor(shown.pixel(middle)), QColor(frame.pixel(frame.width() / 2, frame.height() / 2)));
}
