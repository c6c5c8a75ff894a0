// The edit tab of the photos page as the user meets it: the large view of
// the current item, and what it shows once nothing is chosen.
#include "PhotosPageFixture.h"
#include "display/PictureWarnings.h"
#include "display/QzPicView.h"
#include "platform/gdi/Gdi.h"
#include "shell/frmMain.h"
#include "shell/modKorviStart.h"
#include "show/frmPresentation.h"
#include "support/BarMouse.h"

#include <QColor>
#include <QFile>
#include <QPainter>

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

// Each picture reads alike wherever the editor shows it: in the photo
// list's thumbnail, in the edit tab's view and in the show. A PNG that is
// mostly transparent shows its transparent part as the colour it stands
// for over black, on every road; a JPEG cut short shows what could be read
// of it, and the view says as the show does that the file could not be
// loaded whole.
TEST_F(CurrentView, ATransparentPngAndACutShortJpegReadAlikeInTheListTheViewAndTheShow)
{
    // Where each road shows a point of the album's only photo: its
    // thumbnail, the edit tab's view and the show, and whether the view and
    // the show say the file could not be loaded.
    struct Seen {
        QRgb list, view, show;
        QString viewSays;
        bool showSays;
    };
    const auto seen = [&](const QString& file, double fx, double fy) {
        MakeAlbum(QStringLiteral("p"));
        P(1).SetFileName(file);
        M().Album_PhotosPageLoaded = false;
        M().SetRegisterPage(1);
        WaitForThumbnails();
        Seen r{};
        r.list = ThumbnailPixel(1, int(89 * fx), int(8 + 74 * fy)).first;
        Click(1);
        if (!M().Album_EditPhotoMode)
            testsupport::ClickBarObject(M().dbEditBottom, testsupport::BarObjectWithAction(
                                                              M().dbEditBottom, QStringLiteral("EditPage")));
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return M().picView && !M().picView->PictureArriving(); });
        forms::DoEvents();
        EXPECT_NE(M().picView, nullptr);
        if (!M().picView)
            return r;
        QzPicView& view = *M().picView;
        r.view = view.picDest.Surface().pixel(view.DestLeft + int(view.DestWidth * fx),
                                              view.DestTop + int(view.DestHeight * fy));
        r.viewSays = view.Warning();
        M().StartShow(1, false, true);
        EXPECT_TRUE(forms::IsLoaded<frmPresentation>());
        if (forms::IsLoaded<frmPresentation>()) {
            QzKoViewer& show = forms::Instance<frmPresentation>().Viewer;
            const gdi::COLORREF c = gdi::GetPixel(
                show.ActivePic()->hDC(),
                (show.ViewWidth() - show.CurrPhotoWidth) / 2 + int(show.CurrPhotoWidth * fx),
                (show.ViewHeight() - show.CurrPhotoHeight) / 2 + int(show.CurrPhotoHeight * fy));
            r.show = qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
            r.showSays = show.PicLoadFailed;
            forms::Unload<frmPresentation>();
        }
        return r;
    };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) <=
               24;
    };
    const auto name = [](QRgb c) { return QColor(c).name().toStdString(); };

    // Transparent but for its top left quarter, opaque red: in true colour
    // or with a palette, small, and larger than the screen (read reduced).
    struct Png {
        QSize size;
        bool palette;
    };
    for (const Png& c :
         {Png{{400, 300}, false}, Png{{400, 300}, true}, Png{{2400, 1800}, false}, Png{{2400, 1800}, true}}) {
        const QSize size = c.size;
        const bool palette = c.palette;
        SCOPED_TRACE(QStringLiteral("%1 x %2%3")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(palette ? ", palette" : "")
                         .toStdString());
        QImage png(size, QImage::Format_ARGB32);
        png.fill(qRgba(255, 255, 255, 0));
        QPainter(&png).fillRect(QRect(QPoint(0, 0), size / 4), QColor(200, 30, 30));
        if (palette)
            png = png.convertToFormat(QImage::Format_Indexed8, {qRgba(255, 255, 255, 0), qRgb(200, 30, 30)});
        const QString file = folder_ + QStringLiteral("/klar%1-%2.png").arg(size.width()).arg(int(palette));
        ASSERT_TRUE(png.save(file));
        const Seen clear = seen(file, 0.5, 0.6);
        EXPECT_TRUE(near(clear.list, qRgb(0, 0, 0))) << "thumbnail " << name(clear.list);
        EXPECT_TRUE(near(clear.view, clear.list))
            << "view " << name(clear.view) << ", thumbnail " << name(clear.list);
        EXPECT_TRUE(near(clear.show, clear.list))
            << "show " << name(clear.show) << ", thumbnail " << name(clear.list);
        EXPECT_TRUE(clear.viewSays.isEmpty());
        EXPECT_FALSE(clear.showSays);
    }

    // A camera photo whose file ends two thirds in, seen near its top right
    // corner, beside the panel.
    const QString file = folder_ + QStringLiteral("/kurz.jpg");
    editingtest::WritePhoto(file, 400, 300);
    {
        QFile jpeg(file);
        ASSERT_TRUE(jpeg.open(QIODevice::ReadWrite));
        ASSERT_TRUE(jpeg.resize(jpeg.size() * 2 / 3));
    }
    const Seen cut = seen(file, 0.9, 0.05);
    EXPECT_TRUE(cut.showSays) << "the show says the photo was not read whole";
    EXPECT_EQ(cut.viewSays.toStdString(), picturewarnings::PictureNotLoaded().toStdString())
        << "the view says it as the show does";
    EXPECT_TRUE(near(cut.view, cut.list)) << "view " << name(cut.view) << ", thumbnail " << name(cut.list);
    EXPECT_TRUE(near(cut.show, cut.list)) << "show " << name(cut.show) << ", thumbnail " << name(cut.list);
}
