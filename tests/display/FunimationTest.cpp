// The animated photo effects tick by tick: what each tick draws, how each
// effect ends after it is asked to, and what stays behind as the still
// picture. The photo tells by its pixels where each pixel came from (red x,
// green y), so a zoomed or shifted frame shows exactly which part is drawn.
#include "DisplayFixture.h"

#include "support/Snapshot.h"

using namespace displaytest;
using gdi::COLORREF;
using gdi::RGB;

namespace {

constexpr int kTag = 180;

COLORREF P(int x, int y)
{
    return CoordColour(kTag, x, y);
}

// Shows a photo with animated effect `kind` as the show does.
void Show(QzKoViewer& v, int32_t kind, const QImage& photo, const QString& name = QStringLiteral("photo.png"))
{
    v.SetBackColor(0);
    v.StretchSmall = true;
    v.MyEffect = 0;
    v.Funimation = kind;
    v.DoLoadPicture(WritePng(name, photo), QString());
}

void Tick(QzKoViewer& v, int ticks = 1)
{
    for (int i = 0; i < ticks; ++i)
        v.tmrFunimation.OnTimer();
}

COLORREF Screen(QzKoViewer& v, int x, int y)
{
    return ScreenPixel(v, x, y);
}

// A mark on the surface that only a drawing tick takes away.
void Mark(QzKoViewer& v)
{
    gdi::SetPixel(v.hdc(), 7, 7, RGB(1, 2, 3));
}

TEST(Funimation, StartingPicksTheIntervalAndKindsWithoutFramesDrawNothing)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    const QImage photo = CoordPicture(200, 150, kTag);
    struct Row {
        int32_t kind;
        int interval;
    } rows[] = {{1, 50}, {2, 40}, {3, 20}, {6, 20}, {7, 30}, {9, 30}, {12, 20}, {15, 20}};
    for (const Row& r : rows) {
        Show(v, r.kind, photo);
        EXPECT_EQ(v.CurrFunimation, r.kind);
        EXPECT_TRUE(v.FunimationRunning) << r.kind;
        EXPECT_TRUE(v.tmrFunimation.Enabled()) << r.kind;
        EXPECT_EQ(v.tmrFunimation.Interval(), r.interval) << r.kind;
    }
    // No effect: nothing starts, and asking it to end changes nothing.
    Show(v, 0, photo);
    EXPECT_FALSE(v.FunimationRunning);
    EXPECT_FALSE(v.tmrFunimation.Enabled());
    v.EndFunimation();
    EXPECT_FALSE(v.FunimationRunning);
    EXPECT_EQ(Screen(v, 50, 50), P(50, 50));
    // A kind beyond the list, or the video marker, runs a timer that draws nothing.
    for (const int32_t kind : {16, -1}) {
        v.CurrFunimation = kind;
        v.StartFunimation();
        EXPECT_TRUE(v.FunimationRunning) << kind;
        Mark(v);
        Tick(v, 3);
        EXPECT_EQ(Screen(v, 7, 7), RGB(1, 2, 3)) << kind;
        v.StopFunimation(false, false);
        EXPECT_FALSE(v.tmrFunimation.Enabled());
    }
}

TEST(Funimation, ShakeJumpsAtRandomAndEndsOnTheStillPicture)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    Show(v, 1, CoordPicture(200, 150, kTag));
    ASSERT_EQ(PixelOf(*v.ActivePic(), 37, 21), P(37, 21));
    ScriptedRandom rnd({0.5, 0.25, 1.0 - 1e-9, 0.0});
    // Enlarged from (dx, dy, W - 40, H - 40) with dx, dy from 0 to 40.
    Tick(v);
    EXPECT_EQ(Screen(v, 0, 0), P(20, 10));
    EXPECT_EQ(Screen(v, 199, 149), P(179, 119));
    Tick(v);
    EXPECT_EQ(Screen(v, 0, 0), P(40, 0));
    v.EndFunimation();
    EXPECT_TRUE(v.FunimationRunning);
    Tick(v);
    EXPECT_FALSE(v.FunimationRunning);
    EXPECT_FALSE(v.tmrFunimation.Enabled());
    EXPECT_EQ(v.CurrFunimation, 0);
    EXPECT_TRUE(SameImage(ScreenImage(v), CoordPicture(200, 150, kTag)));
}

TEST(Funimation, WildZoomZoomsInAndOutAndEndsOnlyWhenZoomedOut)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    Show(v, 2, CoordPicture(200, 150, kTag));
    ScriptedRandom rnd({0.5, 0.5});
    std::vector<COLORREF> corner; // the top left pixel after each tick
    QImage last;                  // what the last tick left
    for (int t = 1; t <= 43; ++t) {
        Mark(v);
        Tick(v);
        corner.push_back(Screen(v, 7, 7) == RGB(1, 2, 3) ? RGB(1, 2, 3) : Screen(v, 0, 0));
        if (t == 42)
            last = ScreenImage(v);
        if (t == 30)
            v.EndFunimation();
        EXPECT_EQ(v.FunimationRunning, t < 42) << "tick " << t;
    }
    // Tick 1 picks the area (50, 38) and draws nothing; half way in, the
    // view shows 150 x 112 from (25, 19); at full zoom half the picture.
    EXPECT_EQ(corner[0], RGB(1, 2, 3));
    EXPECT_EQ(corner[10], P(25, 19));
    EXPECT_EQ(corner[20], P(50, 38));
    EXPECT_EQ(corner[21], P(50, 38));
    EXPECT_EQ(corner[22], P(48, 36));
    // Tick 42 draws the whole picture and ends; nothing after.
    EXPECT_EQ(corner[41], P(0, 0));
    EXPECT_EQ(corner[42], RGB(1, 2, 3));
    EXPECT_EQ(v.CurrFunimation, 0);
    EXPECT_TRUE(SameImage(last, CoordPicture(200, 150, kTag)));
}

TEST(Funimation, HeartbeatBeatsOncePer31TicksAndEndsAtTheEndOfABeat)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    Show(v, 7, CoordPicture(200, 150, kTag));
    std::vector<COLORREF> corner;
    QImage last;
    for (int t = 1; t <= 33; ++t) {
        Mark(v);
        Tick(v);
        corner.push_back(Screen(v, 7, 7) == RGB(1, 2, 3) ? RGB(1, 2, 3) : Screen(v, 0, 0));
        if (t == 32)
            last = ScreenImage(v);
        if (t == 12)
            v.EndFunimation();
        EXPECT_EQ(v.FunimationRunning, t < 32) << "tick " << t;
    }
    // Cut off up to W \ 15 = 13 and H \ 15 = 10 at count 5.
    EXPECT_EQ(corner[0], RGB(1, 2, 3));
    EXPECT_EQ(corner[1], P(3, 2));
    EXPECT_EQ(corner[5], P(13, 10));
    EXPECT_EQ(corner[9], P(3, 2));
    EXPECT_EQ(corner[10], P(0, 0));
    for (size_t t = 11; t < 31; ++t)
        EXPECT_EQ(corner[t], RGB(1, 2, 3)) << "tick " << t + 1;
    EXPECT_EQ(corner[31], P(0, 0));
    EXPECT_TRUE(SameImage(last, CoordPicture(200, 150, kTag)));
}

// A panorama photo whose columns differ: red x mod 256, blue 100 + x / 256.
QImage PanoramaPhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, gdi::ColorToPixel(RGB(x & 0xFF, y & 0xFF, 100 + (x >> 8))));
    return image;
}

TEST(Funimation, PanoramaScrollsBackAndForthOrEndlessly)
{
    struct Check {
        int tick, x, column; // after the tick, x of the view shows that column of the buffer
    };
    struct Row {
        int32_t kind;
        int width; // of the panorama buffer
        std::vector<Check> checks;
    } rows[] = {
        // 500 wide in a view of 200: reverses at -300 and at 0.
        {3,
         500,
         {{1, 0, 0},
          {2, 0, 2},
          {150, 0, 298},
          {151, 0, 300},
          {151, 199, 499},
          {152, 0, 298},
          {300, 0, 2},
          {301, 0, 0},
          {302, 0, 2}}},
        // As high as the view: 750 wide.
        {5, 750, {{1, 0, 0}, {276, 0, 550}, {276, 199, 749}, {277, 0, 548}}},
        // Endless: the start follows the end without a seam, and -500 wraps to 0.
        {4,
         500,
         {{1, 0, 0}, {152, 0, 302}, {152, 197, 499}, {152, 198, 0}, {250, 0, 498}, {251, 0, 0}, {252, 0, 2}}},
    };
    for (const Row& r : rows) {
        Host host(200, 150);
        QzKoViewer& v = host.viewer;
        Show(v, r.kind, PanoramaPhoto(500, 100));
        ASSERT_TRUE(v.CurrentIsPanorama) << r.kind;
        ASSERT_EQ(v.CurrPanoramaWidth(), r.width);
        ASSERT_EQ(v.ActivePic()->ScaleWidth(), r.width);
        int t = 0;
        for (const Check& c : r.checks) {
            Tick(v, c.tick - t);
            t = c.tick;
            EXPECT_EQ(Screen(v, c.x, 60), PixelOf(*v.ActivePic(), c.column, 60))
                << r.kind << " tick " << c.tick << " x " << c.x;
        }
        // Ending: the view shown stays, and the buffer shrinks to the view.
        const QImage shown = ScreenImage(v);
        v.EndFunimation();
        Tick(v);
        EXPECT_FALSE(v.FunimationRunning);
        EXPECT_FALSE(v.CurrentIsPanorama);
        EXPECT_EQ(v.ActivePic()->ScaleWidth(), 200);
        EXPECT_EQ(PixelOf(*v.ActivePic(), 0, 60), gdi::PixelToColor(shown.pixel(0, 60))) << r.kind;
        EXPECT_EQ(PixelOf(*v.ActivePic(), 199, 60), gdi::PixelToColor(shown.pixel(199, 60))) << r.kind;
        EXPECT_TRUE(SameImage(ScreenImage(v), shown));
    }
}

TEST(Funimation, PanoramaOfAPhotoThatCannotScrollShowsWhy)
{
    struct Row {
        int arc;
        QImage photo;
        QString text;
    } rows[] = {
        {0, CoordPicture(150, 150, kTag),
         QStringLiteral(
             "Für die Panoramaanimation muss das Bildformat breiter als das Bildschirmformat sein.")},
        {90, PanoramaPhoto(500, 100),
         QStringLiteral(
             "Für die Panoramaanimation dürfen das Bild und der Bildausschnitt nicht gedreht sein.")},
    };
    for (const Row& r : rows) {
        // The panel as the display draws it for this text.
        Host reference(200, 150);
        reference.viewer.Arc = r.arc;
        Show(reference.viewer, 0, r.photo, QStringLiteral("reference.png"));
        reference.viewer.DisplayWarning(r.text, nullptr, true);

        Host host(200, 150);
        QzKoViewer& v = host.viewer;
        v.Arc = r.arc;
        Show(v, 3, r.photo);
        EXPECT_FALSE(v.CurrentIsPanorama);
        Tick(v);
        EXPECT_TRUE(SameImage(ScreenImage(v), ScreenImage(reference.viewer))) << r.arc;
        // The timer keeps running and draws nothing more.
        Mark(v);
        Tick(v, 5);
        EXPECT_TRUE(v.FunimationRunning);
        EXPECT_EQ(Screen(v, 7, 7), RGB(1, 2, 3));
    }
}

int Lit(QzKoViewer& v, int x, int y)
{
    return Screen(v, x, y) != RGB(0, 0, 0);
}

TEST(Funimation, SpotlightsLightThePictureThroughWanderingSpots)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    // Guide steps 0, 0, turning clockwise; no new steps later.
    std::deque<double> script{0.5, 0.5, 0.9};
    script.insert(script.end(), 20, 0.5);
    ScriptedRandom rnd(script);
    Show(v, 9, CoordPicture(200, 150, kTag));
    // The first tick runs at once: black; the picture itself is kept.
    EXPECT_EQ(Screen(v, 100, 75), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*v.ActivePic(), 100, 75), P(100, 75));
    // The spot opens over 10 ticks to H \ 10 = 15, circling about the middle.
    Tick(v);
    EXPECT_EQ(Screen(v, 99, 74), P(99, 74));
    EXPECT_FALSE(Lit(v, 99, 68));
    Tick(v, 9);
    EXPECT_EQ(Screen(v, 99, 74), P(99, 74));
    EXPECT_EQ(Screen(v, 99, 61), P(99, 61));
    EXPECT_FALSE(Lit(v, 99, 58));
    EXPECT_FALSE(Lit(v, 88, 63)); // outside the circle, inside a square spot
    EXPECT_FALSE(Lit(v, 0, 0));

    // Ending: the spot grows over 30 ticks, then the photo is uncovered.
    v.EndFunimation();
    Tick(v);
    EXPECT_EQ(Screen(v, 99, 56), P(99, 56)); // radius 19
    EXPECT_FALSE(Lit(v, 99, 54));
    Tick(v, 29);
    EXPECT_TRUE(v.FunimationRunning);
    EXPECT_EQ(Screen(v, 0, 0), P(0, 0));
    Tick(v);
    EXPECT_FALSE(v.FunimationRunning);
    EXPECT_EQ(v.CurrFunimation, 0);
    EXPECT_TRUE(SameImage(ScreenImage(v), CoordPicture(200, 150, kTag)));
    EXPECT_EQ(PixelOf(*v.ActivePic(), 199, 149), P(199, 149));
}

TEST(Funimation, TheTorchIsASquareWithCurvedCornersAndFourSpotsTurnByQuarters)
{
    {
        Host host(200, 150);
        QzKoViewer& v = host.viewer;
        std::deque<double> script{0.5, 0.5, 0.9};
        script.insert(script.end(), 40, 0.5);
        ScriptedRandom rnd(script);
        Show(v, 8, CoordPicture(200, 150, kTag));
        Tick(v, 10);
        EXPECT_EQ(Screen(v, 88, 63), P(88, 63));
        EXPECT_EQ(Screen(v, 112, 74), P(112, 74));
        EXPECT_FALSE(Lit(v, 85, 60)); // the curved corner
        EXPECT_FALSE(Lit(v, 115, 74));
    }
    // Four spots on a square view: the lit area turned by a quarter about
    // the middle is the lit area again (up to the edges of the circles).
    Host host(200, 200);
    QzKoViewer& v = host.viewer;
    std::deque<double> script{0.99, 0.5, 0.9};
    script.insert(script.end(), 40, 0.5);
    ScriptedRandom rnd(script);
    Show(v, 11, CoordPicture(200, 200, kTag));
    Tick(v, 14);
    int lit = 0, unmatched = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            lit += Lit(v, x, y);
            unmatched += Lit(v, x, y) != Lit(v, y, 199 - x);
        }
    EXPECT_GT(lit, 3 * 3 * 19 * 19);
    EXPECT_LT(unmatched, lit / 8);
    EXPECT_FALSE(Lit(v, 100, 100));
}

TEST(Funimation, WavesGrowTravelAndCalmDownToTheFlatPicture)
{
    for (int32_t kind = 12; kind <= 15; ++kind) {
        // An odd height: the lower half is one row higher than the upper one.
        Host host(200, 401);
        QzKoViewer& v = host.viewer;
        const QImage photo = CoordPicture(200, 401, kTag);
        Show(v, kind, photo);
        Tick(v, 10); // amplitude 1, 2, ... 10 = H \ 40, phase 100 mod 80 = 20
        // Column 0 is at a trough of the wave (o = -10), columns 39 to 41 at a crest (o = 10).
        const COLORREF top = Screen(v, 0, 0), bottom = Screen(v, 0, 400), crest = Screen(v, 39, 400);
        switch (kind) {
        case 12: // the whole column up by o - a and stretched by 2a
            EXPECT_EQ(top, P(0, 19));
            EXPECT_EQ(crest, P(39, 381));
            break;
        case 13: // the edges apart at a trough, at their places at a crest
            EXPECT_EQ(top, P(0, 18));
            EXPECT_EQ(bottom, P(0, 382));
            EXPECT_EQ(crest, P(39, 400));
            break;
        case 14: // the top stays, the bottom edge waves
            EXPECT_EQ(top, P(0, 0));
            EXPECT_EQ(crest, P(39, 381));
            break;
        default: // the lower half only
            EXPECT_EQ(top, P(0, 0));
            EXPECT_EQ(Screen(v, 39, 150), P(39, 150));
            EXPECT_EQ(crest, P(39, 382));
            break;
        }
        EXPECT_FALSE(SameImage(ScreenImage(v), photo)) << kind;
        v.EndFunimation();
        Tick(v, 9);
        EXPECT_TRUE(v.FunimationRunning) << kind;
        Tick(v);
        EXPECT_FALSE(v.FunimationRunning) << kind;
        EXPECT_EQ(v.CurrFunimation, 0);
        EXPECT_TRUE(SameImage(ScreenImage(v), photo)) << kind << ": no row left over at the edges";
    }
    // A view narrower than a wave stays flat and still ends.
    Host tiny(4, 3);
    Show(tiny.viewer, 12, CoordPicture(4, 3, kTag));
    Tick(tiny.viewer, 3);
    tiny.viewer.EndFunimation();
    Tick(tiny.viewer, 3);
    EXPECT_FALSE(tiny.viewer.FunimationRunning);
}

TEST(Funimation, ANewPhotoStopsTheEffectAndStartsFromItsLastFrame)
{
    Host host(200, 150);
    QzKoViewer& v = host.viewer;
    Show(v, 1, CoordPicture(200, 150, kTag));
    {
        ScriptedRandom rnd({0.5, 0.25});
        Tick(v);
    }
    ASSERT_EQ(Screen(v, 0, 0), P(20, 10));
    v.Funimation = 0;
    v.DoLoadPicture(WritePng(QStringLiteral("next.png"), CoordPicture(200, 150, 40)), QString());
    EXPECT_FALSE(v.FunimationRunning);
    EXPECT_FALSE(v.tmrFunimation.Enabled());
    // The shaken frame is the old picture of the transition.
    EXPECT_EQ(PixelOf(*v.OtherPic(), 0, 0), P(20, 10));
    EXPECT_EQ(Screen(v, 0, 0), CoordColour(40, 0, 0));
}

TEST(Funimation, ContactSheets)
{
    // A few ticks of every effect and of its ending, for people to look at.
    for (int32_t kind = 1; kind <= 15; ++kind) {
        const bool panorama = kind >= 3 && kind <= 6;
        Host host(240, 180);
        QzKoViewer& v = host.viewer;
        std::vector<QImage> tiles;
        Show(v, kind, panorama ? LookPicture(600, 120, true) : LookPicture(240, 180, true));
        for (int t = 1; t <= 6; ++t) {
            Tick(v, 5);
            tiles.push_back(ScreenImage(v));
        }
        v.EndFunimation();
        for (int t = 0; t < 6 && v.FunimationRunning; ++t) {
            Tick(v, 6);
            tiles.push_back(ScreenImage(v));
        }
        EXPECT_FALSE(testsupport::SaveSnapshot(Sheet(tiles, 4),
                                               QStringLiteral("effect-%1").arg(kind, 2, 10, QLatin1Char('0')))
                         .isEmpty());
    }
}

} // namespace
