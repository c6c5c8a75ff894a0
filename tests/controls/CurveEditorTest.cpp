/*
 * Checks the curve editor through its public table of 256 levels and its list of points, mostly
 * without looking at pixels. Setters and mouse handlers change both together: points are x
 * positions, numbered from 1, and the curve between them is kept level by level, so it need not be
 * straight. Mouse positions count y downwards, so level v is at y = 255 - v. A host form counts
 * the Modified events, which come with redrawing and with edits by mouse.
 */
#include "ControlsFixture.h"
#include "controls/QzKoColDia.h"
#include "platform/forms/Constants.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

using namespace controlstest;

namespace {

constexpr int L = forms::vbLeftButton;
constexpr int R = forms::vbRightButton;

// Owns the curve under test and counts its Modified events. Tests that compare the count after
// some preparation set it back to 0 first.
class Host : public forms::Form {
public:
    Host() : curve(this)
    {
        curve.Modified = [this] { ++modified; };
    }
    QzKoColDia curve;
    int modified = 0;
};

// The x positions of the points in their order. PointPos counts from 1, and index 0 reads 0 like
// any other index out of range.
std::vector<int32_t> Points(const QzKoColDia& c)
{
    std::vector<int32_t> p;
    for (int32_t i = 1; i <= c.PointCount(); ++i)
        p.push_back(c.PointPos(i));
    return p;
}

TEST(QzKoColDia, FreshControlAndPointSpacing)
{
    Host host;
    QzKoColDia& c = host.curve;
    EXPECT_EQ(c.Face().Width(), 260);
    EXPECT_EQ(Points(c), (std::vector<int32_t>{0, 255}));
    for (int x : {0, 1, 128, 255})
        EXPECT_EQ(c.GradValue(x), x);
    EXPECT_EQ(c.Brightness(), 0);
    EXPECT_FALSE(c.Inverted());
    EXPECT_EQ(c.CalcContrast(), 0);
    c.SetPointCount(5);
    // Spread evenly and cut to whole numbers: i * 255 / 4 gives 0, 63, 127, 191, 255.
    EXPECT_EQ(Points(c), (std::vector<int32_t>{0, 63, 127, 191, 255}));
    // Out-of-range indexes and levels read 0 and write nothing.
    c.SetGradValue(256, 9);
    c.SetPointPos(9, 9);
    EXPECT_EQ(c.GradValue(-1), 0);
    EXPECT_EQ(c.PointPos(0), 0);
    EXPECT_EQ(c.Brightness(), 0);
}

TEST(QzKoColDia, ContrastBuildsTheCurveAndReadsBack)
{
    // p1 and p2 are the expected positions of the two points, v1 and v2 the levels there, and
    // readBack is what CalcContrast works out from the finished curve.
    struct Case {
        int32_t contrast;
        int32_t p1, p2, v1, v2, readBack;
    };
    // Half the contrast is the distance moved. Positive values push the points inwards, 100 giving
    // 50 and 255 - 50 = 205 at full levels; negative ones leave the points at the ends and pull
    // the levels in to 50 and 205.
    const Case cases[] = {
        {100, 50, 205, 0, 255, 100},    {101, 50, 205, 0, 255, 100}, // rounded toward zero to an even number
        {255, 127, 128, 0, 255, 254},   {-100, 0, 255, 50, 205, -100},
        {-255, 0, 255, 127, 128, -254}, {999, 127, 128, 0, 255, 254}, // limited to -255..255
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.contrast);
        Host host;
        QzKoColDia& c = host.curve;
        c.SetContrast(k.contrast, false);
        EXPECT_EQ(Points(c), (std::vector<int32_t>{k.p1, k.p2}));
        EXPECT_EQ(c.GradValue(k.p1), k.v1);
        EXPECT_EQ(c.GradValue(k.p2), k.v2);
        EXPECT_EQ(c.GradValue(0), k.v1) << "flat to the left";
        EXPECT_EQ(c.GradValue(255), k.v2) << "flat to the right";
        // At full contrast the points are 127 and 128, with no position between them to check.
        if (k.p2 - k.p1 > 2) {
            const int32_t mid = (k.p1 + k.p2) / 2;
            EXPECT_NEAR(c.GradValue(mid), (k.v1 + k.v2) / 2, 1) << "straight between";
        }
        EXPECT_EQ(c.CalcContrast(), k.readBack);
    }
}

TEST(QzKoColDia, ContrastKeepsInversionAndMidLevel)
{
    Host host;
    QzKoColDia& c = host.curve;
    c.SetInverted(true);
    c.SetInverted(true); // twice inverts once
    EXPECT_EQ(c.GradValue(0), 255);
    EXPECT_TRUE(c.Inverted());
    c.SetContrast(100, false);
    EXPECT_TRUE(c.Inverted());
    EXPECT_EQ(c.GradValue(50), 255);
    EXPECT_EQ(c.GradValue(205), 0);

    // A brighter curve keeps its level through the offset.
    Host second;
    QzKoColDia& d = second.curve;
    d.SetBrightness(20);
    EXPECT_EQ(d.Brightness(), 20);
    d.SetContrast(100, false);
    EXPECT_EQ(d.GradValue(50), 20);
    // 255 + 20: the level in the table may exceed 255, so the offset is not lost when the contrast
    // is set.
    EXPECT_EQ(d.GradValue(205), 275);

    // A slider gesture: prepared once, then several values.
    Host third;
    QzKoColDia& e = third.curve;
    // With true as second argument SetContrast starts from the curve noted here, so each value
    // replaces the one before: the end is 100 and not 20 + 60 + 100.
    e.PrepareToSetContrast();
    for (int32_t v : {20, 60, 100}) {
        e.SetContrast(v, true);
        e.Redraw();
    }
    EXPECT_EQ(e.CalcContrast(), 100);
    EXPECT_EQ(third.modified, 3); // one per redraw; SetContrast draws nothing
}

TEST(QzKoColDia, ShowContrastStepFromACopiedCurve)
{
    Host host;
    QzKoColDia& c = host.curve;
    // A curve from a photo: contrast 60 made elsewhere.
    Host maker;
    maker.curve.SetContrast(60, false);
    c.SetPointCount(2);
    for (int32_t x = 0; x < 256; ++x)
        c.SetGradValue(x, maker.curve.GradValue(x));
    // Copying levels does not move the points, which are still at 0 and 255. This call finds the
    // bends in the copied curve, 60 / 2 = 30 and 255 - 30 = 225, and puts the points there.
    c.SetPointsByContrast();
    EXPECT_EQ(Points(c), (std::vector<int32_t>{30, 225}));
    EXPECT_EQ(c.CalcContrast(), 60);
    c.SetContrast(c.CalcContrast() + 20, false);
    EXPECT_EQ(c.CalcContrast(), 80);
}

TEST(QzKoColDia, BrightnessIsNotLimitedButDrawnLimited)
{
    Host host;
    QzKoColDia& c = host.curve;
    c.SetBrightness(10);
    EXPECT_EQ(c.GradValue(255), 265);
    EXPECT_EQ(c.GradValue(0), 10);
    EXPECT_EQ(c.Brightness(), 10);
    c.Redraw();
    // The top end is drawn at y = 0 (limited), not above the control.
    EXPECT_EQ(PixelAt(c.Face().Surface(), 250, 0), gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
    // Huge values saturate instead of overflowing.
    c.SetBrightness(2147483647);
    c.SetBrightness(-2147483647 - 1);
    EXPECT_LE(c.Brightness(), 0);
}

TEST(QzKoColDia, DraggingAPointStaysBetweenItsNeighbours)
{
    Host host;
    QzKoColDia& c = host.curve;
    // Cleared so that only the events of the drag are counted.
    host.modified = 0;
    // Grab the first point (0, 0) at y 255 and pull it far right and up.
    c.UserControl_MouseDown(L, 0, 1, 254);
    // The point keeps its distance to the pointer: it was taken 1 pixel above its place at y =
    // 255, so y = 100 puts it at 101, level 154. To the right it stops at 254, one short of its
    // neighbour.
    c.UserControl_MouseMove(L, 0, 300, 100);
    EXPECT_EQ(c.PointPos(1), 254);
    EXPECT_EQ(c.GradValue(254), 255 - 101);
    EXPECT_EQ(c.GradValue(0), 255 - 101) << "flat to the left of the first point";
    c.UserControl_MouseUp(L, 0, 300, 100);
    EXPECT_GE(host.modified, 2);

    // An inner point between 0 and 255.
    Host second;
    QzKoColDia& d = second.curve;
    d.SetPointCount(3); // 0, 127, 255
    d.UserControl_MouseDown(L, 0, 127, 128);
    d.UserControl_MouseMove(L, 0, 127, 28); // up by 100
    EXPECT_EQ(d.GradValue(127), 227);
    // On the line from (0, 0) to (127, 227): 63 * 227 / 127 = 112.
    EXPECT_EQ(d.GradValue(63), 112) << "straight from (0, 0)";
    d.UserControl_MouseMove(L, 0, -50, 28);
    EXPECT_EQ(d.PointPos(2), 1);
    d.UserControl_MouseUp(L, 0, -50, 28);
}

TEST(QzKoColDia, CurvedSegmentKeepsItsShapeWhenAnEndMoves)
{
    Host host;
    QzKoColDia& c = host.curve;
    // A bowed segment between the points 0 and 255: v = x^2 / 255.
    for (int32_t x = 0; x < 256; ++x)
        c.SetGradValue(x, x * x / 255);
    // Setting the points after the levels leaves the bow as it is; only the ends become points.
    c.SetPointCount(2);
    // Pull the last point (255, 255) down to 155.
    c.UserControl_MouseDown(L, 0, 255, 0);
    c.UserControl_MouseMove(L, 0, 255, 100);
    EXPECT_EQ(c.GradValue(255), 155);
    // Scaled by 155 / 255 along the same shape, not straightened.
    EXPECT_NEAR(c.GradValue(128), 128 * 128 / 255 * 155 / 255, 1);
    EXPECT_LT(c.GradValue(128), 155 / 2 - 10);
}

TEST(QzKoColDia, RightButtonRemovesPoints)
{
    Host host;
    QzKoColDia& c = host.curve;
    c.SetPointCount(3);
    c.SetGradValue(127, 200); // a peak in the middle
    host.modified = 0;
    // One pixel beside the point at (127, 55): a press close to a point is enough to remove it.
    c.UserControl_MouseDown(R, 0, 128, 56);
    EXPECT_EQ(Points(c), (std::vector<int32_t>{0, 255}));
    EXPECT_EQ(c.GradValue(127), 127) << "neighbours joined straight";
    EXPECT_EQ(host.modified, 1);
    // Two points left: nothing is removed, Modified still comes.
    c.UserControl_MouseDown(R, 0, 0, 255);
    EXPECT_EQ(c.PointCount(), 2);
    EXPECT_EQ(host.modified, 2);
    // Away from every point nothing happens either.
    c.SetPointCount(3);
    c.UserControl_MouseDown(R, 0, 60, 60);
    EXPECT_EQ(c.PointCount(), 3);
}

TEST(QzKoColDia, FreeHandStrokeLeavesPointsAtItsEnds)
{
    Host host;
    QzKoColDia& c = host.curve;
    c.SetPointCount(5); // 0, 63, 127, 191, 255
    // A stroke at level 200 from x 40 to x 80, with a gap the interpolation fills.
    c.UserControl_MouseDown(L, 0, 40, 55);
    for (float x = 45; x <= 80; x += 5)
        c.UserControl_MouseMove(L, 0, x, 55);
    c.UserControl_MouseUp(L, 0, 80, 55);
    // The point at 63 lay under the stroke and is gone; 40 and 80 mark the ends of the stroke, and
    // the points outside it stay.
    EXPECT_EQ(Points(c), (std::vector<int32_t>{0, 40, 80, 127, 191, 255}));
    for (int32_t x = 40; x <= 80; ++x)
        EXPECT_EQ(c.GradValue(x), 200) << x;
    // Halfway between (0, 0) and the start of the stroke at (40, 200).
    EXPECT_EQ(c.GradValue(20), 100) << "joined straight to the left";
}

TEST(QzKoColDia, PressesBeyondTheEdgesStayInTheTable)
{
    for (const auto& [x, y] : {std::pair{259.6f, 10.0f}, {-4.0f, 300.0f}, {257.0f, -20.0f}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        Host host;
        QzKoColDia& c = host.curve;
        c.UserControl_MouseDown(L, 0, x, y);
        c.UserControl_MouseMove(L, 0, x - 30, y);
        c.UserControl_MouseUp(L, 0, x - 30, y);
        ASSERT_GE(c.PointCount(), 2);
        for (int32_t i = 1; i <= c.PointCount(); ++i) {
            EXPECT_GE(c.PointPos(i), 0);
            EXPECT_LE(c.PointPos(i), 255);
        }
        // Whatever is drawn, the first and the last point have to stay at 0 and 255, so the curve
        // covers the whole table.
        EXPECT_EQ(c.PointPos(1), 0);
        EXPECT_EQ(c.PointPos(c.PointCount()), 255);
    }
}

TEST(QzKoColDia, PointerShowsWhatAPressWouldDo)
{
    Host host;
    QzKoColDia& c = host.curve;
    // No button is pressed, so nothing is changed: near the point at (0, 0) the arrow offers to
    // drag it, and away from the points the cross offers a stroke.
    c.UserControl_MouseMove(0, 0, 2, 253);
    EXPECT_EQ(c.Face().MousePointer(), forms::vbArrow);
    c.UserControl_MouseMove(0, 0, 100, 20);
    EXPECT_EQ(c.Face().MousePointer(), forms::vbCrosshair);
}

TEST(QzKoColDia, Snapshot)
{
    Host a, b, d;
    a.curve.SetPointCount(3);
    b.curve.SetContrast(120, false);
    // Setting values does not draw, so curves changed by setters need a Redraw before their
    // surface is copied; the first curve is drawn by its mouse handlers.
    b.curve.Redraw();
    d.curve.SetInverted(true);
    d.curve.SetBrightness(-30);
    d.curve.SetPointCount(4);
    d.curve.Redraw();
    a.curve.UserControl_MouseDown(L, 0, 127, 128);
    a.curve.UserControl_MouseMove(L, 0, 100, 60);
    a.curve.UserControl_MouseUp(L, 0, 100, 60);
    QImage sheet(3 * 270 + 10, 280, QImage::Format_RGB32);
    sheet.fill(qRgb(200, 200, 200));
    Paste(sheet, a.curve.Face().Surface(), 10, 10);
    Paste(sheet, b.curve.Face().Surface(), 280, 10);
    Paste(sheet, d.curve.Face().Surface(), 550, 10);
    // The points' frames in the active-caption colour.
    EXPECT_EQ(PixelAt(b.curve.Face().Surface(), 60 - 4, 255 - 4), gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION));
    EXPECT_FALSE(testsupport::SaveSnapshot(sheet, QStringLiteral("controls_curves")).isEmpty());
}

} // namespace
