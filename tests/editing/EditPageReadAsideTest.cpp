// The edit tab of the photos page with a photo that takes seconds to decode:
// chosen in the photo list, it is read aside while the window answers, the
// view shows the hourglass while it is long on its way, and the photo once
// it has arrived.
#include "PhotosPageFixture.h"
#include "display/QzPicView.h"
#include "shell/frmMain.h"
#include "support/ArithmeticJpeg.h"
#include "support/BarMouse.h"
#include "support/HeldWorkers.h"
#include "support/RunUntil.h"
#include "support/WindowBlock.h"

#include <QColor>
#include <QCursor>

namespace {

class EditPageReadAside : public editingtest::PhotosPage {
protected:
    static frmMain& F() { return forms::Instance<frmMain>(); }
    static bool Hourglass(QzPicView& view)
    {
        return view.picDest.Widget()->cursor().shape() == Qt::WaitCursor;
    }
    // The middle of the view shows the reddish photo.
    static bool ShowsThePhoto(QzPicView& view)
    {
        const QColor c(view.picDest.Surface().pixel(view.DestLeft + view.DestWidth / 2,
                                                    view.DestTop + view.DestHeight / 2));
        return c.red() > c.green() + 80 && c.red() > c.blue() + 80;
    }
};

} // namespace

TEST_F(EditPageReadAside, AnArithmeticCodedPhotoClickedInTheListIsReadAsideUnderTheHourglass)
{
    MakeAlbum(QStringLiteral("pp"));
    const QString costly = folder_ + QStringLiteral("/bild2.jpg");
    ASSERT_TRUE(
        testsupport::WriteNoisePhotos(testsupport::HomeDir() + QStringLiteral("/baseline.jpg"), costly))
        << "jpegtran (libjpeg-turbo-progs) could not re-code the photo";
    WaitForThumbnails();
    Click(1);
    const int32_t tab = testsupport::BarObjectWithAction(F().dbEditBottom, QStringLiteral("EditPage"));
    ASSERT_GE(tab, 1);
    testsupport::ClickBarObject(F().dbEditBottom, tab);
    ASSERT_TRUE(F().Album_EditPhotoMode);
    ASSERT_NE(F().picView, nullptr);
    QzPicView& view = *F().picView;
    EXPECT_FALSE(Hourglass(view));

    testsupport::HeldWorkers held;
    // Decoded on the window's thread, the click held it for seconds.
    const double block = testsupport::LongestBlock([&] {
        Click(2);
        testsupport::RunUntil([&] { return view.PicFile() == costly; }, 5000);
    });
    EXPECT_LT(block, 1.5) << "the window stood still " << block << " s";
    ASSERT_EQ(Selection(), QStringLiteral("2 m2"));
    EXPECT_EQ(view.PicFile(), costly);
    EXPECT_TRUE(view.PictureArriving());
    EXPECT_TRUE(testsupport::RunUntil([&] { return Hourglass(view); }, 5000))
        << "the view shows the hourglass while the photo is long on its way";

    held.LetGo();
    EXPECT_TRUE(testsupport::RunUntil([&] { return !view.PictureArriving(); }, 60000));
    EXPECT_FALSE(Hourglass(view)) << "the view's own pointer is back";
    EXPECT_TRUE(ShowsThePhoto(view));
    EXPECT_FALSE(view.LoadingError);
}
