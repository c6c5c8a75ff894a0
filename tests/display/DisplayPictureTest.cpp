// Building the display picture: where the photo and the caption go for each
// caption style, the panorama decision, dropped cuts, shadow and outline.
#include "DisplayFixture.h"

#include "display/QzKoViewerGeometry.h"
#include "support/WidePhotos.h"

using namespace displaytest;
using namespace displaygeometry;
using gdi::COLORREF;
using gdi::RGB;

namespace {

constexpr COLORREF kFill = RGB(200, 120, 40);

struct StyleCase {
    int32_t style;
    bool photoShrinks; // the photo area loses the caption strip
    bool photoBelowStrip;
    bool band; // a shaded band lies over the photo
};

class CaptionStyles : public ::testing::TestWithParam<StyleCase> {};

// A 400 x 300 photo shown on a 400 x 300 view with a caption: the photo's
// rectangle and the band follow the style.
TEST_P(CaptionStyles, PhotoAreaAndBandFollowTheStyle)
{
    const StyleCase c = GetParam();
    Host host;
    QzKoViewer& v = host.viewer;
    v.SetBackColor(0);
    v.TitleFormat = c.style;
    v.FontName = QStringLiteral("Times New Roman");
    v.FontSize = 22;
    v.StretchSmall = true;
    const QString photo = WritePng(QStringLiteral("p.png"), FramedPhoto(400, 300, kFill));
    v.DoLoadPicture(photo, QStringLiteral("Am Strand"));
    const int32_t hA = v.ActivePic()->TextHeight(QStringLiteral("A"));
    const int32_t textH = hA + 20;
    ASSERT_GT(hA, 10);

    const int32_t availH = c.photoShrinks ? 300 - textH : 300;
    EXPECT_EQ(v.CurrPhotoHeight, availH);
    EXPECT_EQ(v.CurrPhotoTop, c.photoBelowStrip ? textH : 0);
    const DisplayPicture& pic = *v.ActivePic();
    if (c.photoShrinks) {
        // The strip is back colour apart from the caption text.
        const int32_t stripTop = c.photoBelowStrip ? 0 : 300 - textH;
        EXPECT_EQ(PixelOf(pic, 2, stripTop + 2), COLORREF(0));
    }
    if (c.band) {
        const CaptionPlace place = PlaceCaption(c.style, 400, 300, pic.TextWidth(QStringLiteral("Am Strand")), hA, 300);
        // The band darkens the photo under it: (pixel x 150 + black x 105) / 255.
        const int32_t bx = place.Band.Left + 2, by = place.Band.Top + 2;
        EXPECT_EQ(PixelOf(pic, bx, by), RGB(200 * 150 / 255, 120 * 150 / 255, 40 * 150 / 255));
        EXPECT_EQ(PixelOf(pic, place.Band.Left - 3 < 0 ? 200 : place.Band.Left - 3,
                          place.Band.Top - 3 < 0 ? place.Band.Top + place.Band.Height + 3 : place.Band.Top - 3),
                  kFill);
    }
    // The caption is printed in the fore colour (white on black) somewhere in its line.
    const CaptionPlace place = PlaceCaption(c.style, 400, 300, pic.TextWidth(QStringLiteral("Am Strand")), hA, availH);
    EXPECT_GT(CountDiffering(pic, place.TextX, place.TextY, pic.TextWidth(QStringLiteral("Am Strand")), hA,
                             PixelOf(pic, place.TextX - 2, place.TextY + hA / 2)),
              20);
}

INSTANTIATE_TEST_SUITE_P(Display, CaptionStyles,
                         ::testing::Values(StyleCase{0, true, false, false}, StyleCase{1, true, true, false},
                                           StyleCase{2, false, false, true}, StyleCase{3, false, false, true},
                                           StyleCase{4, false, false, true}));

TEST(CaptionGeometry, BandsAndTextPositionsOfEachStyle)
{
    // View 1000 x 600, text 200 wide, "A" 30 high (TextH 50), photo area 550.
    struct Row {
        int32_t style;
        bool band;
        Box box;
        int32_t textY;
    } rows[] = {
        {0, false, {}, 560},
        {1, false, {}, 10},
        {2, true, {0, 550, 1000, 50}, 560},
        {3, true, {0, 0, 1000, 50}, 10},
        {4, true, {375, 275, 250, 50}, 285},
        {7, false, {}, 0},
    };
    for (const Row& r : rows) {
        const CaptionPlace p = PlaceCaption(r.style, 1000, 600, 200, 30, 550);
        EXPECT_EQ(p.HasBand, r.band) << r.style;
        if (r.band) {
            EXPECT_EQ(p.Band.Left, r.box.Left) << r.style;
            EXPECT_EQ(p.Band.Top, r.box.Top) << r.style;
            EXPECT_EQ(p.Band.Width, r.box.Width) << r.style;
            EXPECT_EQ(p.Band.Height, r.box.Height) << r.style;
        }
        EXPECT_EQ(p.TextY, r.textY) << r.style;
        EXPECT_EQ(p.TextX, 400) << r.style;
    }
    // An odd width rounds the text's left edge down.
    EXPECT_EQ(PlaceCaption(2, 1001, 600, 201, 30, 600).TextX, 400);
    const CaptionLayout none = LayoutCaption(0, false, 600, 30);
    EXPECT_EQ(none.AvailH, 600);
    const CaptionLayout top = LayoutCaption(1, true, 600, 30);
    EXPECT_EQ(top.AvailH, 550);
    EXPECT_EQ(top.TopOffset, 50);
}

TEST(PanoramaDecision, OnlyAnUnturnedPhotoWiderThanTheViewUnderAPanoramaKind)
{
    struct Row {
        int32_t funimation, arc;
        float cutArc;
        int32_t cutW, cutH;
        bool panorama;
        int32_t width; // PanW when a panorama, else the width hint
        int32_t panH;
    } rows[] = {
        {5, 0, 0, 3000, 600, true, 4000, 800},   // 800 high: 3000/600 * 800
        {5, 360, 0, 3000, 600, true, 4000, 800}, // 360 counts as unturned
        {3, 0, 0, 3000, 600, true, 3000, 600},   // kinds 3 and 4 keep a photo lower than the view
        {4, 0, 0, 3000, 900, true, 2667, 800},   // higher than the view: fitted
        {5, 0, 0, 60000, 600, true, 32767, 328}, // 80000 wide: as wide as a surface may be, lower
        {5, 0, 0, 1200, 800, false, 0, 800},     // exactly the view's width: no panorama
        {3, 90, 0, 3000, 600, false, 1201, 0},   // turned: W + 1
        {6, 0, 0.1f, 3000, 600, false, 1201, 0}, // freely turned: W + 1
        {2, 0, 0, 9000, 600, false, 0, 0},       // not a panorama kind
        {7, 0, 0, 9000, 600, false, 0, 0},
    };
    for (const Row& r : rows) {
        const PanoramaDecision d = DecidePanorama(r.funimation, r.arc, r.cutArc, 1200, r.cutW, r.cutH, 800);
        EXPECT_EQ(d.IsPanorama, r.panorama) << r.funimation << " " << r.cutW;
        if (r.panorama) {
            EXPECT_EQ(d.PanW, r.width) << r.funimation;
            EXPECT_EQ(d.PanH, r.panH) << r.funimation;
        } else {
            EXPECT_EQ(d.PanoramaWidth, r.width) << r.funimation << " " << r.arc;
        }
    }
}

TEST(PanoramaDecision, AWidePhotoBecomesAPanoramaBufferThatIsCommittedWhenShown)
{
    Host host;
    QzKoViewer& v = host.viewer;
    v.Funimation = 5;
    const QString photo = WritePng(QStringLiteral("wide.png"), FramedPhoto(1200, 150));
    v.DoLoadPicture(photo, QString());
    // 300 high: 1200 / 150 * 300 = 2400 wide.
    EXPECT_TRUE(v.CurrentIsPanorama);
    EXPECT_EQ(v.CurrPanoramaWidth(), 2400);
    EXPECT_EQ(v.ActivePic()->ScaleWidth(), 2400);
    EXPECT_EQ(v.CurrPhotoWidth, 2400);
    EXPECT_EQ(v.CurrPhotoHeight, 300);
    // Showing it again with a turn gives the hint W + 1 and no buffer.
    v.Arc = 90;
    v.DoLoadPicture(photo, QString());
    EXPECT_FALSE(v.CurrentIsPanorama);
    EXPECT_EQ(v.CurrPanoramaWidth(), 401);
    EXPECT_EQ(v.ActivePic()->ScaleWidth(), 400);
}

// A view 400 wide under panorama kind 5 that counts its calls for free space.
struct PanoramaView : Host {
    explicit PanoramaView(int h) : Host(400, h)
    {
        viewer.FreeSpace = [this] { ++freeSpace; };
        viewer.Funimation = 5;
    }
    int freeSpace = 0;
};

TEST(PanoramaDecision, APanoramaWiderThanASurfaceIsShownAsWideAsASurfaceMayBe)
{
    PanoramaView host(1000);
    QzKoViewer& v = host.viewer;
    // 1000 high it would be 33333 wide: it is made 32767 wide, 983 high.
    const QString photo = TestFile(QStringLiteral("stitched.jpg"));
    ASSERT_TRUE(testsupport::WriteGreyJpeg(photo, 40000, 1200));
    v.DoLoadPicture(photo, QString());
    UntilArrived(v);
    EXPECT_FALSE(v.PicLoadFailed);
    EXPECT_EQ(v.Funimation, 5);
    EXPECT_EQ(host.freeSpace, 0);
    EXPECT_TRUE(v.CurrentIsPanorama);
    EXPECT_EQ(v.CurrPanoramaWidth(), 32767);
    EXPECT_EQ(v.ActivePic()->ScaleWidth(), 32767);
    EXPECT_EQ(v.CurrPhotoWidth, 32767);
    EXPECT_EQ(v.CurrPhotoHeight, 983);
}

TEST(PanoramaDecision, APanoramaTooLargeForMemoryEndsInThePanelNotInACrash)
{
    // So high a view that a buffer as wide as a surface may be holds more
    // pixels than a surface may have.
    PanoramaView host(9000);
    QzKoViewer& v = host.viewer;
    const QString photo = WritePng(QStringLiteral("huge.png"), FramedPhoto(30000, 100));
    v.DoLoadPicture(photo, QString());
    EXPECT_TRUE(v.PicLoadFailed);
    EXPECT_EQ(v.Funimation, 0);
    EXPECT_EQ(host.freeSpace, 1);
    EXPECT_FALSE(v.CurrentIsPanorama);
    EXPECT_EQ(v.ActivePic()->ScaleWidth(), 400);
    // The critical panel's icon stands over the panel's corner, a third down the view.
    EXPECT_GT(CountDiffering(*v.ActivePic(), 0, 2900, 400, 200, 0), 100);
}

TEST(CutDropping, ACutLeavingLessThanAPixelIsDroppedInThatDirectionOnly)
{
    struct Row {
        int32_t l, t, r, b;
        int32_t wantL, wantT, wantR, wantB;
        int32_t drawnW, drawnH; // on a 400 x 300 view, StretchSmall off
    } rows[] = {
        {100, 10, 100, 10, 0, 10, 0, 10, 200, 80},     // 200 x 100 photo: 0 wide after the cut
        {150, 10, 49, 10, 150, 10, 49, 10, 1, 80},     // 1 pixel left: kept
        {10, 60, 10, 40, 10, 0, 10, 0, 180, 100},      // too high a cut: dropped, width kept
        {250, 70, 0, 50, 0, 0, 0, 0, 200, 100},        // both
    };
    Host host;
    QzKoViewer& v = host.viewer;
    const QString photo = WritePng(QStringLiteral("cut.png"), FramedPhoto(200, 100));
    for (const Row& r : rows) {
        v.LeftCut = r.l;
        v.TopCut = r.t;
        v.RightCut = r.r;
        v.BottomCut = r.b;
        v.DoLoadPicture(photo, QString());
        EXPECT_EQ(v.LeftCut, r.wantL);
        EXPECT_EQ(v.TopCut, r.wantT);
        EXPECT_EQ(v.RightCut, r.wantR);
        EXPECT_EQ(v.BottomCut, r.wantB);
        EXPECT_EQ(v.CurrPhotoWidth, r.drawnW) << r.l;
        EXPECT_EQ(v.CurrPhotoHeight, r.drawnH) << r.l;
        EXPECT_FALSE(v.PicLoadFailed);
    }
}

// The rightmost column of the caption line that is not back colour.
int32_t CaptionRightEdge(int32_t fontStyle)
{
    Host host;
    QzKoViewer& v = host.viewer;
    v.SetBackColor(RGB(255, 255, 255));
    v.TitleFormat = 0;
    v.FontName = QStringLiteral("Times New Roman");
    v.FontSize = 25;
    v.FontStyle = fontStyle;
    v.DoLoadPicture(QString(), QStringLiteral("I"));
    const DisplayPicture& pic = *v.ActivePic();
    int32_t right = -1;
    for (int y = 300 - pic.TextHeight(QStringLiteral("A")) - 20; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (PixelOf(pic, x, y) != RGB(255, 255, 255))
                right = std::max(right, x);
    return right;
}

TEST(CaptionEffects, ShadowOffsetsAreATenthOfTheFontSize)
{
    // FontSize 25: the shadow lies d = 2 pixels beyond the text, with an
    // outline one pixel more (3).
    const int32_t text = CaptionRightEdge(0);
    ASSERT_GT(text, 190);
    EXPECT_EQ(CaptionRightEdge(16) - text, 2);
    EXPECT_EQ(CaptionRightEdge(16 + 32) - text, 3);
    // The outline alone reaches one pixel beyond the text.
    EXPECT_EQ(CaptionRightEdge(32) - text, 1);
}

} // namespace

namespace {

// A picture box that follows the display's size makes its surface only when
// it is drawn on, read or cleared: drawn on, it keeps what still fits and
// gets the back colour elsewhere; cleared, it is back colour throughout.
TEST(DisplayPictureSurface, AFollowedSizeIsMadeOnFirstUseKeepingWhatStillFits)
{
    constexpr COLORREF back = RGB(10, 20, 30), mark = RGB(250, 0, 0);
    struct Case {
        const char* name;
        bool clearedFirst;
    };
    for (const Case c : {Case{"read after the resize", false}, Case{"cleared after the resize", true}}) {
        SCOPED_TRACE(c.name);
        DisplayPicture pic;
        pic.BackColor = back;
        ASSERT_TRUE(pic.SetSize(40, 30));
        pic.Cls();
        gdi::SetPixel(pic.hDC(), 5, 5, mark);
        gdi::SetPixel(pic.hDC(), 39, 29, mark);

        pic.FollowSize(100, 80);
        EXPECT_EQ(pic.ScaleWidth(), 100);
        EXPECT_EQ(pic.ScaleHeight(), 80);
        EXPECT_FALSE(pic.Invalid());
        if (c.clearedFirst)
            pic.Cls();
        EXPECT_EQ(PixelOf(pic, 5, 5), c.clearedFirst ? back : mark);
        EXPECT_EQ(PixelOf(pic, 39, 29), c.clearedFirst ? back : mark);
        EXPECT_EQ(PixelOf(pic, 40, 29), back);
        EXPECT_EQ(PixelOf(pic, 99, 79), back);
        EXPECT_EQ(PixelOf(pic, 100, 79), gdi::CLR_INVALID);
    }
}

TEST(DisplayPictureSurface, ASizeNoSurfaceCanHaveLeavesTheOldOneAndAFreedBoxStaysFreed)
{
    DisplayPicture pic;
    ASSERT_TRUE(pic.SetSize(40, 30));
    pic.FollowSize(gdi::kMaxSurfaceSide + 1, 10);
    EXPECT_EQ(pic.ScaleWidth(), 40);
    EXPECT_FALSE(pic.SetSize(gdi::kMaxSurfaceSide + 1, 10));
    EXPECT_EQ(pic.ScaleWidth(), 40);
    EXPECT_EQ(PixelOf(pic, 39, 29), COLORREF(0));

    // A size still to be made that a failed resize leaves is made later.
    pic.FollowSize(60, 50);
    EXPECT_FALSE(pic.SetSize(0, 10));
    EXPECT_EQ(pic.ScaleWidth(), 60);
    EXPECT_EQ(PixelOf(pic, 59, 49), COLORREF(0));

    pic.Free();
    EXPECT_TRUE(pic.Invalid());
    EXPECT_EQ(pic.ScaleWidth(), 0);
    pic.Cls();
    EXPECT_TRUE(pic.Invalid());
}

} // namespace
