// The picture view: where the zoomed picture lies and which scroll bars it
// needs, the zoom steps and the host's veto, the crop frame from a photo's
// cut, the handles an unturned frame shows, the corner sizing, and editing
// the crop frame with the mouse through the view's own surface.
#include "core/modAlsoInViewer.h"
#include "display/QzPicView.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/Clock.h"
#include "support/PngRows.h"
#include "support/RunUntil.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

class Host : public forms::Form {
public:
    Host(int w, int h) : view(this)
    {
        Move(0, 0, w + 40, h + 40);
        view.Frame.Move(0, 0, w, h);
    }
    QzPicView view;
};

QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return img;
}

class PicView : public testing::Test {
protected:
    void Make(int areaW, int areaH, int picW, int picH)
    {
        host_ = std::make_unique<Host>(areaW, areaH);
        V().SetPicture(gdi::Picture::FromImage(Photo(picW, picH)));
    }
    QzPicView& V() { return host_->view; }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::NoButton)
    {
        QWidget* w = V().picDest.Widget();
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Hover(QPointF at) { Mouse(QEvent::MouseMove, at, Qt::NoButton); }
    void Press(QPointF at) { Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void DragTo(QPointF at) { Mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QPointF at) { Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton); }
    void Escape()
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(V().picDest.Widget(), &e);
    }
    // Cut mode with the red border 50 pixels inside every edge of the picture.
    void CutMode()
    {
        V().CalcRedBorderFromCut(50, 50, 50, 50);
        V().SetSizeMode(-1, false, true);
        changed_ = 0;
        V().RedBorderChanged = [this] { ++changed_; };
    }
    std::array<int32_t, 4> Border() const
    {
        const QzPicView& v = host_->view;
        return {v.RedBorderLeft, v.RedBorderTop, v.RedBorderWidth, v.RedBorderHeight};
    }

    std::unique_ptr<Host> host_;
    int changed_ = 0;
};

TEST_F(PicView, LayoutPlacesThePictureAndItsScrollBars)
{
    struct Case {
        const char* what;
        int areaW, areaH, picW, picH;
        bool fit;
        double zoom;
        double zoomAfter;
        int clientW, clientH;
        bool hOn, vOn;
        int picLeft, picTop; // -1: not checked
    };
    const Case cases[] = {
        {"small picture fitted: not enlarged, centred", 500, 400, 400, 300, true, 0, 1.0, 500, 400, false,
         false, 50, 50},
        {"large picture fitted", 500, 400, 1000, 500, true, 0, 0.5, 500, 400, false, false, 0, 75},
        {"two passes: the horizontal bar makes the vertical one needed", 600, 500, 1000, 490, false, 1.0, 1.0,
         583, 483, true, true, -1, 0},
        {"only the vertical bar", 600, 500, 300, 1000, false, 1.0, 1.0, 583, 500, false, true, 142, -1},
        {"a factor of 0 is laid out at 0.001", 600, 500, 400, 300, false, 0.0, 0.001, 600, 500, false, false,
         -1, -1},
    };
    for (const Case& c : cases) {
        Make(c.areaW, c.areaH, c.picW, c.picH);
        if (!c.fit) {
            V().AdjSize = false;
            V().ZoomFactor = c.zoom;
            V().Redraw();
        }
        EXPECT_DOUBLE_EQ(V().ZoomFactor, c.zoomAfter) << c.what;
        EXPECT_EQ(V().ClientWidth, c.clientW) << c.what;
        EXPECT_EQ(V().ClientHeight, c.clientH) << c.what;
        EXPECT_EQ(V().HScrollOn, c.hOn) << c.what;
        EXPECT_EQ(V().VScrollOn, c.vOn) << c.what;
        EXPECT_EQ(V().HScroll.Face().Visible(), c.hOn) << c.what;
        EXPECT_EQ(V().VScroll.Face().Visible(), c.vOn) << c.what;
        if (c.picLeft != -1) {
            EXPECT_EQ(V().PicLeft, c.picLeft) << c.what;
        }
        if (c.picTop != -1) {
            EXPECT_EQ(V().PicTop, c.picTop) << c.what;
        }
        if (c.hOn) {
            EXPECT_EQ(V().HScroll.Max(), V().DispWidth - V().ClientWidth) << c.what;
        }
    }
}

TEST_F(PicView, FittedPictureWithoutCropFrameCastsAShadow)
{
    Make(500, 400, 400, 300);
    V().picDest.SetBackColor(0xFFFFFF);
    V().SetBgColor(0xFFFFFF);
    V().CalcRedBorderFromCut(0, 0, 0, 0);
    V().Redraw();
    const QImage& s = V().picDest.Surface();
    EXPECT_LT(qRed(s.pixel(200, 351)), 200) << "shadow below";
    EXPECT_LT(qRed(s.pixel(451, 200)), 200) << "shadow right";
    EXPECT_EQ(s.pixel(200, 358), qRgb(255, 255, 255)) << "background beyond the shadow";
}

TEST_F(PicView, ZoomedViewDrawsOnlyTheVisiblePartAndScrolls)
{
    Make(600, 500, 1000, 800);
    V().AdjSize = false;
    V().ZoomFactor = 3;
    V().Redraw();
    ASSERT_TRUE(V().HScrollOn);
    EXPECT_EQ(V().DestWidth % 3, 0);
    EXPECT_GE(V().DestWidth, V().ClientWidth);
    EXPECT_LE(V().SrcWidth, V().ClientWidth / 3 + 1);

    V().ScrollHoriz(1 << 30);
    EXPECT_EQ(V().HScroll.Value(), V().HScroll.Max());
    EXPECT_EQ(V().PicLeft, -V().HScroll.Max());
    EXPECT_EQ(V().PicLeft + V().DispWidth, V().ClientWidth) << "no empty strip at the right";
    V().ScrollHoriz(-(1 << 30));
    EXPECT_EQ(V().HScroll.Value(), V().HScroll.Min());
    EXPECT_EQ(V().PicLeft, 0);
    EXPECT_EQ(V().SrcLeft, 0);
}

TEST_F(PicView, WheelScrollsTheBarThePictureHas)
{
    // The wheel turned over the picture at 1:1, through the view's own surface.
    struct Case {
        const char* what;
        int picW, picH;
        bool sideways;
        bool movesH, movesV;
    };
    const Case cases[] = {
        {"wide photo, only the horizontal bar: the usual wheel moves it", 1000, 300, false, true, false},
        {"wide photo, the sideways wheel moves it too", 1000, 300, true, true, false},
        {"tall photo, only the vertical bar", 300, 1000, false, false, true},
        {"both bars: the usual wheel moves the vertical one", 1000, 1000, false, false, true},
        {"both bars: the sideways wheel moves the horizontal one", 1000, 1000, true, true, false},
    };
    for (const Case& c : cases) {
        Make(600, 500, c.picW, c.picH);
        V().AdjSize = false;
        V().ZoomFactor = 1.0;
        V().Redraw();
        const int32_t left = V().PicLeft;
        const int32_t top = V().PicTop;
        const int32_t h = V().HScroll.Value();
        const int32_t v = V().VScroll.Value();
        testsupport::TurnWheel(V().picDest.Widget(), QPoint(200, 150), 2, c.sideways);
        EXPECT_EQ(V().HScroll.Value() > h, c.movesH) << c.what;
        EXPECT_EQ(V().PicLeft < left, c.movesH) << c.what;
        EXPECT_EQ(V().VScroll.Value() > v, c.movesV) << c.what;
        EXPECT_EQ(V().PicTop < top, c.movesV) << c.what;
    }
}

TEST_F(PicView, ZoomStepsAndTheHostsVeto)
{
    Make(600, 500, 400, 300);
    struct Step {
        double from;
        bool in;
        double to;
    };
    for (const Step s : {Step{0.6, true, 1.2}, Step{1.0, true, 1.5}, Step{1.5, false, 1.0},
                         Step{1.2, false, 0.6}, Step{1.0, false, 0.5}}) {
        V().AdjSize = true;
        V().ZoomFactor = s.from;
        if (s.in)
            V().ZoomIn();
        else
            V().ZoomOut();
        EXPECT_NEAR(V().ZoomFactor, s.to, 1e-12) << s.from << (s.in ? " in" : " out");
        EXPECT_FALSE(V().AdjSize);
    }

    int zoomed = 0;
    V().Zoomed = [&] { ++zoomed; };
    V().ZoomFactor = 1.0;
    V().Redraw();
    V().BeforeZoom = [](double&, bool& cancel) { cancel = true; };
    const int32_t left = V().PicLeft;
    V().Zoom(2.0);
    EXPECT_EQ(V().ZoomFactor, 1.0) << "vetoed";
    EXPECT_EQ(V().PicLeft, left);
    EXPECT_EQ(zoomed, 0);

    V().BeforeZoom = [](double& f, bool&) { f = 1.5; };
    V().Zoom(4.0);
    EXPECT_EQ(V().ZoomFactor, 1.5) << "the host's factor";
    EXPECT_EQ(zoomed, 1);
    V().Zoom(1.5);
    EXPECT_EQ(zoomed, 1) << "the present factor: nothing";

    V().BeforeZoom = nullptr;
    V().AdjSize = true;
    V().Zoom(2.0);
    EXPECT_EQ(V().ZoomFactor, 1.0) << "fit mode fits whatever the factor";

    // The animated zoom ends where the plain one does.
    V().AdjSize = false;
    V().Zoom(2.0, 100, 100, 50, 60);
    const std::array<int32_t, 4> plain = {V().PicLeft, V().PicTop, V().SrcLeft, V().SrcTop};
    V().Zoom(1.0);
    V().AniZoom = true;
    V().Zoom(2.0, 100, 100, 50, 60);
    EXPECT_EQ((std::array<int32_t, 4>{V().PicLeft, V().PicTop, V().SrcLeft, V().SrcTop}), plain);
}

// The most memory the process has held since the last reset, in bytes.
qint64 PeakMemory(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

TEST_F(PicView, AnimatedZoomClicksHoldNoMoreThanTheView)
{
    Make(600, 500, 400, 300);
    V().AdjSize = false;
    V().AniZoom = true;
    V().Redraw();
    const qint64 before = PeakMemory(true);
    ASSERT_GT(before, 0);
    // Thirty clicks in: the factor passes 190,000, where one picture pixel
    // alone is far larger than the view.
    const QPointF at(300, 250);
    Hover(at);
    for (int i = 0; i < 30; ++i) {
        Press(at);
        Release(at);
    }
    EXPECT_GT(V().ZoomFactor, 190000);
    EXPECT_LT(PeakMemory(false) - before, 100LL * 1024 * 1024);
}

TEST_F(PicView, ClickZoomsAboutTheClickedPoint)
{
    Make(600, 500, 800, 600);
    V().AdjSize = false;
    V().ZoomFactor = 1.0;
    V().Redraw();
    const QPointF at(200, 150);
    const double px = (at.x() - V().PicLeft) / V().ZoomFactor;
    Hover(at);
    Press(at);
    Release(at);
    EXPECT_EQ(V().ZoomFactor, 1.5);
    EXPECT_NEAR((at.x() - V().PicLeft) / V().ZoomFactor, px, 1.0)
        << "the picture point stays under the mouse";
    Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(V().ZoomFactor, 1.0);
}

TEST_F(PicView, CropFrameFromThePhotosCutForEachQuarterTurn)
{
    Make(600, 500, 300, 200);
    struct Case {
        int arc;
        std::array<int32_t, 4> cut, border;
    };
    const Case cases[] = {
        {0, {10, 20, 30, 40}, {10, 20, 260, 140}},   {90, {10, 20, 30, 40}, {40, 10, 240, 160}},
        {180, {10, 20, 30, 40}, {30, 40, 260, 140}}, {270, {10, 20, 30, 40}, {20, 30, 240, 160}},
        {0, {200, 150, 100, 60}, {0, 0, 300, 200}}, // cuts that meet: the whole picture
        {90, {0, 0, 0, 0}, {0, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        V().Arc = c.arc;
        V().CalcRedBorderFromCut(c.cut[0], c.cut[1], c.cut[2], c.cut[3]);
        EXPECT_EQ(Border(), c.border) << c.arc;
    }
    V().Arc = 45;
    V().CalcRedBorderFromCut(1, 1, 1, 1);
    EXPECT_EQ(Border(), (std::array<int32_t, 4>{0, 0, 300, 200})) << "another turn keeps the frame";

    V().ShowCutMark = true;
    V().ZoomFactor = 0.5;
    for (auto [left, frame] : {std::pair{3, 2}, std::pair{5, 2}, std::pair{7, 4}}) {
        V().RedBorderLeft = left;
        V().CalcRedBorderPos();
        EXPECT_EQ(V().FrameLeft, frame + V().PicLeft) << left;
    }
    // Far out at a huge zoom the view position saturates instead of wrapping.
    V().ZoomFactor = 1e7;
    V().RedBorderLeft = 250;
    V().CalcRedBorderPos();
    EXPECT_GT(V().FrameLeft, 0);
}

TEST_F(PicView, HandlesOfAnUnturnedFrameNearTheEdges)
{
    Make(600, 500, 300, 200);
    V().ClientWidth = 600;
    V().ClientHeight = 500;
    struct Case {
        int left, top;
        const char* shown; // left right top bottom tl br tr bl, then the turn handles
    };
    const Case cases[] = {
        {10, 10, "111111111111"},   {-13, 10, "111111111111"}, {-14, 10, "011101101111"},
        {10, -14, "110101011111"},  {600, 10, "101110101111"}, {10, 500, "111010011111"},
        {-14, -14, "010101001111"},
    };
    for (const Case& c : cases) {
        V().FrameLeft = c.left;
        V().FrameTop = c.top;
        const auto shown = V().HandlesShown();
        QString got;
        for (bool b : shown)
            got += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got.toStdString(), c.shown) << c.left << "," << c.top;
    }
}

TEST_F(PicView, SizingHandlesAreRedAndTurningHandlesBlue)
{
    // As the cut's help bubble tells: red arrows size the frame, blue ones turn it.
    Make(600, 500, 400, 300);
    CutMode();
    V().Redraw();
    const QImage& s = V().picDest.Surface();
    const int cy = V().FrameTop + V().FrameHeight / 2;
    const auto isRed = [](QRgb p) { return (p | 0xFF000000u) == qRgb(230, 30, 30); };
    const auto isBlue = [](QRgb p) { return (p | 0xFF000000u) == qRgb(40, 110, 240); };
    int red = 0, blue = 0;
    for (int dx = -6; dx <= 6; ++dx) {
        red += isRed(s.pixel(V().FrameLeft + 9 + dx, cy)); // the left edge's arrow across
        for (int dy = -6; dy <= 6; ++dy)
            blue += isBlue(s.pixel(V().FrameLeft - 8 + dx, cy + dy)); // the left turning arrow
    }
    EXPECT_GE(red, 6);
    EXPECT_GE(blue, 6);
}

TEST_F(PicView, CornerSizingKeepsTheSideRatio)
{
    Make(600, 500, 400, 300); // fitted at 1.0, the picture at (100, 100) - (500, 400)
    V().RedBorderWidth = 200;
    V().RedBorderHeight = 100;
    V().FrameLeft = 200;
    V().FrameTop = 200;
    V().FrameWidth = 200;
    V().FrameHeight = 100;
    struct Case {
        const char* what;
        std::array<int32_t, 4> in;
        bool fromLeft, fromTop;
        std::array<int32_t, 4> out;
    };
    const Case cases[] = {
        {"bottom-right, wider: the height follows", {200, 200, 240, 110}, false, false, {200, 200, 240, 120}},
        {"bottom-right, higher: the width follows", {200, 200, 210, 130}, false, false, {200, 200, 260, 130}},
        {"top-left keeps the bottom-right corner", {160, 180, 240, 120}, true, true, {160, 180, 240, 120}},
        {"top-left smaller", {250, 230, 150, 70}, true, true, {250, 225, 150, 75}},
        {"stops at the picture's right edge", {200, 200, 400, 150}, false, false, {200, 200, 300, 150}},
        {"stops at the picture's left and top", {80, 50, 320, 250}, true, true, {100, 150, 300, 150}},
    };
    for (const Case& c : cases) {
        auto v = c.in;
        V().KeepFrameRatio(v[0], v[1], v[2], v[3], c.fromLeft, c.fromTop);
        EXPECT_EQ(v, c.out) << c.what;
    }
    // A red border thinner than one picture pixel (a huge zoom) has no ratio.
    V().RedBorderHeight = 0;
    std::array<int32_t, 4> v = {200, 200, 240, 110};
    V().KeepFrameRatio(v[0], v[1], v[2], v[3], false, false);
    EXPECT_EQ(v, (std::array<int32_t, 4>{200, 200, 240, 110}));
}

TEST_F(PicView, DraggingTheCropFrameWithTheMouse)
{
    // 400 x 300 at 1.0 in 600 x 500: the picture at (100, 100); the frame at
    // (150, 150) 300 x 200 in the view, (50, 50) in the picture.
    struct Case {
        const char* what;
        QPointF hover, to;
        std::array<int32_t, 4> border;
    };
    const Case cases[] = {
        {"right band", {445, 250}, {470, 250}, {50, 50, 325, 200}},
        {"right band beyond the picture", {445, 250}, {700, 250}, {50, 50, 350, 200}},
        {"right band to the left: at least 20", {445, 250}, {100, 250}, {50, 50, 20, 200}},
        {"bottom-right corner keeps the ratio", {445, 345}, {475, 375}, {50, 50, 345, 230}},
        {"move", {300, 250}, {330, 260}, {80, 60, 300, 200}},
        {"move past the edge", {300, 250}, {600, 600}, {100, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        Make(600, 500, 400, 300);
        CutMode();
        Hover(c.hover);
        Press(c.hover);
        DragTo(c.to);
        EXPECT_TRUE(V().DragFrameDrawn) << c.what;
        EXPECT_EQ(changed_, 0) << c.what;
        Release(c.to);
        EXPECT_EQ(changed_, 1) << c.what;
        EXPECT_EQ(Border(), c.border) << c.what;
        EXPECT_EQ(V().RedBorderArc, 0) << c.what;
        EXPECT_TRUE(V().ShowRedBorder);
    }
}

TEST_F(PicView, TurningTheCropFrame)
{
    Make(600, 500, 400, 300);
    CutMode();
    // The turning band: 7 pixels right of the frame; the centre is (300, 250).
    const QPointF start(457, 250);
    Hover(start);
    EXPECT_EQ(V().CurPointer, 102);
    Press(start);
    EXPECT_EQ(V().CurPointer, 105);
    DragTo({457, 290});
    Release({457, 290});
    EXPECT_EQ(changed_, 1);
    const double expected = std::atan2(40.0, 157.0);
    EXPECT_NEAR(V().RedBorderArc, expected, 1e-3);
    EXPECT_EQ(Border(), (std::array<int32_t, 4>{50, 50, 300, 200})) << "a turn that fits keeps the frame";

    // A steep turn would leave the picture: the frame shrinks about its centre.
    Hover(start);
    Press(start);
    DragTo({457, 360});
    Release({457, 360});
    const auto b = Border();
    EXPECT_LT(b[2], 300);
    EXPECT_NEAR(double(b[2]) / b[3], 1.5, 0.02);
    int32_t x, y;
    for (auto [ux, uy] : {std::pair{b[0], b[1]}, std::pair{b[0] + b[2] - 1, b[1] + b[3] - 1}}) {
        modAlsoInViewer::RotatePoint(V().RedBorderArc, V().FrameLeft + V().FrameWidth / 2,
                                     V().FrameTop + V().FrameHeight / 2, ux + 100, uy + 100, x, y);
        EXPECT_GE(x, 100);
        EXPECT_LT(x, 500);
        EXPECT_GE(y, 100);
        EXPECT_LT(y, 400);
    }

    // A turn too small to lift the top edge by a pixel is no turn.
    Make(600, 500, 400, 300);
    CutMode();
    Hover(start);
    Press(start);
    DragTo({900, 251});
    Release({900, 251});
    EXPECT_EQ(V().RedBorderArc, 0);

    V().Only45Degrees = true;
    Hover(start);
    Press(start);
    DragTo({300, 400});
    Release({300, 400});
    EXPECT_FLOAT_EQ(V().RedBorderArc, float(M_PI / 4));
}

TEST_F(PicView, EachTurningPointerBulgesAwayFromTheFrameOnItsOwnSide)
{
    Make(600, 500, 400, 300);
    CutMode(); // the frame at (150, 150) - (450, 350) in the view
    struct Case {
        const char* what;
        QPointF at;
        int32_t pointer;
        int outX, outY;
    };
    const Case cases[] = {{"left", {143, 250}, 101, -1, 0},
                          {"right", {457, 250}, 102, 1, 0},
                          {"top", {300, 143}, 103, 0, -1},
                          {"bottom", {300, 357}, 104, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hover(c.at);
        ASSERT_EQ(V().CurPointer, c.pointer);
        const QImage icon = V().picDest.MouseIcon().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        // The black stroke's pixels lie, on the whole, out from the
        // pointer's middle on the side of its handle.
        double sumX = 0, sumY = 0;
        int dark = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb p = icon.pixel(x, y);
                if (qAlpha(p) > 200 && qGray(p) < 60) {
                    ++dark;
                    sumX += x - icon.width() / 2.0;
                    sumY += y - icon.height() / 2.0;
                }
            }
        ASSERT_GE(dark, 10);
        EXPECT_GE((sumX * c.outX + sumY * c.outY) / dark, 1.0)
            << "the pointer does not bulge away from the frame";
        EXPECT_LT(std::abs(sumX * c.outY - sumY * c.outX) / dark, 1.0) << "the pointer bulges along the edge";
    }
}

TEST_F(PicView, WholePictureFrameAtASmallZoomCoversThePictureExactly)
{
    // 1001 x 701 at 0.3: 300 x 210 view pixels, which give back 1000 x 700.
    Make(600, 500, 1001, 701);
    V().AdjSize = false;
    V().ZoomFactor = 0.3;
    V().Redraw();
    V().CalcRedBorderFromCut(0, 0, 0, 0);
    V().SetSizeMode(-1, false, true);
    V().RedBorderChanged = [this] { ++changed_; };
    const QPointF mid(V().FrameLeft + 150, V().FrameTop + 105);
    Hover(mid);
    Press(mid);
    Release(mid);
    EXPECT_EQ(changed_, 1) << "also when nothing changed";
    EXPECT_EQ(Border(), (std::array<int32_t, 4>{0, 0, 1001, 701}));
}

TEST_F(PicView, EscapeCancelsTheDrag)
{
    Make(600, 500, 400, 300);
    CutMode();
    int keys = 0;
    V().KeyDown = [&](int& k, int) { keys += k == 27; };
    Hover({445, 250});
    Press({445, 250});
    DragTo({480, 250});
    Escape();
    EXPECT_EQ(keys, 0) << "Escape during a drag is the view's own";
    EXPECT_FALSE(V().Moving);
    EXPECT_TRUE(V().ShowRedBorder);
    EXPECT_FALSE(V().DragFrameDrawn);
    Release({480, 250});
    EXPECT_EQ(changed_, 0);
    EXPECT_EQ(Border(), (std::array<int32_t, 4>{50, 50, 300, 200}));
    Escape();
    EXPECT_EQ(keys, 1) << "without a drag the host gets it";
}

TEST_F(PicView, DragOutlineDrawnTwiceLeavesNoTrace)
{
    Make(600, 500, 400, 300);
    CutMode();
    V().Turning = false;
    const QImage before = V().picDest.Surface().copy();
    for (float arc : {0.0f, 0.3f}) {
        V().ShowDragFrame(160, 160, 200, 120, arc, true, 0, 0);
        EXPECT_NE(V().picDest.Surface(), before) << arc;
        V().DragFrameDrawn = false; // draws the same outline again instead of erasing it first
        V().ShowDragFrame(160, 160, 200, 120, arc, true, 0, 0);
        EXPECT_EQ(V().picDest.Surface(), before) << arc;
        V().DragFrameDrawn = false;
    }
}

TEST_F(PicView, MissingFileShowsTheNoPicturePicture)
{
    Make(600, 500, 400, 300);
    V().SetFile(QStringLiteral("/nonexistent/photo.jpg"), true);
    EXPECT_TRUE(V().LoadingError);
    EXPECT_EQ(V().PicFile(), QStringLiteral("/nonexistent/photo.jpg"));
    EXPECT_TRUE(V().AdjSize);
    V().SetSizeMode(-1, false, true);
    EXPECT_EQ(V().SizeMode, 0) << "no cut mode on the no-picture picture";
    V().Clear();
    EXPECT_TRUE(V().LoadingError);

    // Cuts that meet the width are dropped; one pixel may remain.
    V().LeftCut = 30;
    V().RightCut = 70;
    V().SetPicture(gdi::Picture::FromImage(Photo(100, 80)));
    EXPECT_EQ(V().LeftCut, 0);
    EXPECT_EQ(V().PicWidth, 100);
    V().LeftCut = 30;
    V().RightCut = 69;
    V().Arc = 90;
    V().SetPicture(gdi::Picture::FromImage(Photo(100, 80)));
    EXPECT_EQ(V().PicWidth, 80) << "turned";
    EXPECT_EQ(V().PicHeight, 1);
}

// A picture file that cannot be read is not a bare cross on grey: the view
// says why, in the words and the panel of the show, over a light background
// in black and over a dark one in white; a picture it can read says nothing.
TEST_F(PicView, AnUnreadablePictureFileSaysWhyOverTheNoPicturePicture)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("kaputt.jpg"));
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\xff\xd8\xff\xe0 kein Bild");
    out.close();
    const QString good = dir.filePath(QStringLiteral("gut.png"));
    ASSERT_TRUE(Photo(40, 30).save(good));

    // The text's pixels in the band a third down the view, where the show
    // writes its messages (the no-picture picture lies in the middle).
    const auto textPixels = [&](QRgb text) {
        const QImage shown = V().picDest.Surface();
        const int y0 = V().picDest.ScaleHeight() / 3;
        int count = 0;
        for (int y = y0 - 6; y <= y0 + 6; ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += (shown.pixel(x, y) & 0xFFFFFF) == (text & 0xFFFFFF);
        return count;
    };
    struct Case {
        int32_t back;
        QRgb text;
    } cases[] = {{0xC8D0D4, qRgb(0, 0, 0)}, {0x404040, qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        Make(600, 500, 40, 30);
        V().SetBgColor(c.back);
        V().LoadPicture(broken);
        // A file whose header names no size is read on a worker first.
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        ASSERT_TRUE(V().LoadingError);
        EXPECT_EQ(V().Warning(), QStringLiteral("Die Bilddatei konnte nicht geladen werden."));
        EXPECT_GT(textPixels(c.text), 40) << "no text over the no-picture picture";
        // Redrawn, as after a resize, it still says so.
        V().Redraw();
        EXPECT_GT(textPixels(c.text), 40);

        V().LoadPicture(good);
        EXPECT_FALSE(V().LoadingError);
        EXPECT_EQ(V().Warning(), QString());
        EXPECT_EQ(textPixels(c.text), 0);
    }
    // No file at all (an item without one) is no file that failed.
    V().SetPicture(nullptr);
    EXPECT_TRUE(V().LoadingError);
    EXPECT_EQ(V().Warning(), QString());
}

// A picture of more pixels than a window decodes on its own thread comes
// from a worker: meanwhile the view lays out an empty field of the picture's
// size after its cut and turn; when it arrives it is drawn, reduced, with
// the cut taken at the right place of the smaller picture; zoomed in, it
// comes again in as many pixels as the zoom shows.
TEST_F(PicView, LargePictureArrivesFromAWorkerWithItsCut)
{
    // 8,000 x 2,100 pixels: the left 2,000 columns blue, the rest red.
    const int w = 8000, h = 2100, blueColumns = 2000;
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[3 * x] = x < blueColumns ? 0 : 255;
        row[3 * x + 2] = x < blueColumns ? 255 : 0;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gross.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(testsupport::PngWritten(w, h, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return row.data(); }));
    out.close();

    struct Case {
        int32_t arc;
        QSize shown; // after the cut of 1,000 columns and the turn
    };
    for (const Case c : {Case{0, QSize(7000, 2100)}, Case{90, QSize(2100, 7000)}}) {
        SCOPED_TRACE(testing::Message() << "Arc " << c.arc);
        Make(600, 500, 40, 30);
        V().LeftCut = 1000;
        V().Arc = c.arc;
        V().SetFile(file, true);
        EXPECT_TRUE(V().PictureArriving());
        EXPECT_FALSE(V().LoadingError);
        EXPECT_EQ(QSize(V().PicWidth, V().PicHeight), c.shown) << "laid out before it arrives";
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        ASSERT_FALSE(V().PictureArriving());
        EXPECT_EQ(QSize(V().PicWidth, V().PicHeight), c.shown);
        EXPECT_LT(V().picCtrl().ScaleWidth() * 2, V().PicWidth + 2) << "decoded reduced";

        // Along the cut picture's long side, blue for 1,000 of its 7,000 pixels.
        const QImage shown = V().picDest.Surface();
        const bool across = c.arc == 0;
        const int length = across ? V().DestWidth : V().DestHeight;
        int blue = 0;
        for (int i = 0; i < length; ++i) {
            const QRgb p = across ? shown.pixel(V().DestLeft + i, V().DestTop + V().DestHeight / 2)
                                  : shown.pixel(V().DestLeft + V().DestWidth / 2, V().DestTop + i);
            blue += qBlue(p) > 200 && qRed(p) < 60;
        }
        EXPECT_NEAR(blue, length / 7.0, 3);

        // Zoomed to 1:1, it is decoded again, as stored, and keeps the zoom.
        V().AdjSize = false;
        V().Zoom(1.0);
        EXPECT_TRUE(V().PictureArriving());
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        EXPECT_EQ(QSize(V().picCtrl().ScaleWidth(), V().picCtrl().ScaleHeight()), c.shown);
        EXPECT_EQ(V().ZoomFactor, 1.0);
        EXPECT_FALSE(V().AdjSize);
    }

    // A view gone before its picture arrives leaves nothing behind.
    Make(600, 500, 40, 30);
    V().SetFile(file, true);
    host_.reset();
    gdi::WaitForBackgroundPictures();
    QApplication::processEvents();
}

TEST_F(PicView, APngIsWeighedByItsRowsAndAQuickPictureDecodedAtTheSizeShown)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        int width, height, colourType, bits;
        bool onWorker;
    };
    const Case cases[] = {
        // 9 million pixels, but 72 MB of rows once inflated: a small file.
        {"16-bit RGBA", 3000, 3000, PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        // Quick to decode: at once, as small as the screen shows it.
        {"8-bit RGB", 2400, 1800, PNG_COLOR_TYPE_RGB, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int bytes = c.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
        std::vector<uint8_t> row(size_t(c.width) * bytes * (c.bits / 8), 0x80);
        const QString file = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".png"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testsupport::PngWritten(c.width, c.height, c.colourType, c.bits, false,
                                          [&](int) { return row.data(); }));
        out.close();
        ASSERT_LT(QFileInfo(file).size(), 1 << 20);

        Make(600, 500, 40, 30);
        V().SetFile(file, true);
        EXPECT_EQ(V().PictureArriving(), c.onWorker) << "the window decodes only what is quick";
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        ASSERT_FALSE(V().PictureArriving());
        EXPECT_FALSE(V().LoadingError);
        EXPECT_EQ(QSize(V().PicWidth, V().PicHeight), QSize(c.width, c.height));
        EXPECT_LE(V().picCtrl().ScaleWidth() * 2, c.width) << "decoded reduced";
        // A PNG is reduced by any whole number, to about the size the screen
        // shows it (less than twice its pixels): the window takes in and
        // draws no more than it shows.
        const QRect screen = forms::Screen.Bounds();
        const double fit = std::min(double(screen.width()) / c.width, double(screen.height()) / c.height);
        EXPECT_LT(double(V().picCtrl().ScaleWidth()) * V().picCtrl().ScaleHeight(),
                  2.0 * c.width * fit * c.height * fit)
            << "decoded larger than the screen shows it";

        // Zoomed to 1:1, it is decoded again, as stored.
        V().AdjSize = false;
        V().Zoom(1.0);
        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        EXPECT_EQ(QSize(V().picCtrl().ScaleWidth(), V().picCtrl().ScaleHeight()), QSize(c.width, c.height));
        EXPECT_EQ(V().ZoomFactor, 1.0);
    }
}

// A file whose header names no size (a JPEG with a stray byte before its
// frame, a PNG cut off in its header) is read on a worker, as a large
// picture is: meanwhile the view shows its background and takes no clicks;
// then the no-picture picture.
TEST_F(PicView, APictureOfUnknownSizeIsReadOnAWorker)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Photo(400, 300).save(&buffer, "JPEG", 90));
    }
    ASSERT_EQ(jpeg.mid(2, 2), QByteArray("\xFF\xE0", 2));
    jpeg.insert(4 + (uint8_t(jpeg[4]) << 8 | uint8_t(jpeg[5])), '\0');
    const QString files[] = {dir.filePath(QStringLiteral("stray.jpg")),
                             dir.filePath(QStringLiteral("cut.png"))};
    const QByteArray contents[] = {jpeg, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16)};
    for (int i = 0; i < 2; ++i) {
        QFile out(files[i]);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(contents[i]) == contents[i].size());
    }

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(gdi::ProbePictureFile(file).storedSize.isValid());
        Make(600, 500, 40, 30);
        V().SetFile(file, true);
        EXPECT_TRUE(V().PictureArriving());
        EXPECT_FALSE(V().LoadingError);
        const QImage waiting = V().picDest.Surface();
        EXPECT_EQ(waiting.pixel(300, 250) & 0xFFFFFF, 0x808080u) << "the background while it comes";
        // A click before it arrives does not zoom.
        Press(QPointF(300, 250));
        Release(QPointF(300, 250));
        EXPECT_TRUE(V().AdjSize);

        gdi::WaitForBackgroundPictures();
        testsupport::RunUntil([&] { return !V().PictureArriving(); });
        ASSERT_FALSE(V().PictureArriving());
        EXPECT_TRUE(V().LoadingError);
        EXPECT_EQ(QSize(V().PicWidth, V().PicHeight), QSize(64, 48)) << "the no-picture picture";
        EXPECT_NE(V().picDest.Surface(), waiting);
    }
}

// What the view showed each time it was put on the screen: the picture, the
// virtual time, and whether the host's window was up yet.
struct ShownFrame {
    QImage surface;
    double at;
    bool windowUp;
};
class FrameRecorder : public QObject {
public:
    FrameRecorder(forms::PictureBox& box, const sys::VirtualClock& clock, const forms::Form& window)
        : box_(box), clock_(clock), window_(window)
    {
        box.Widget()->installEventFilter(this);
    }
    ~FrameRecorder() override { box_.Widget()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            frames.push_back({box_.Surface().copy(), clock_.Now(), window_.Visible()});
        return false;
    }
    std::vector<ShownFrame> frames;

private:
    forms::PictureBox& box_;
    const sys::VirtualClock& clock_;
    const forms::Form& window_;
};

// The rectangle covered by pure red, and whether every other pixel is `rest`.
QRect RedArea(const QImage& img, QRgb rest, bool& restEverywhere)
{
    QRect r;
    restEverywhere = true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y) | 0xFF000000u;
            if (p == qRgb(255, 0, 0))
                r |= QRect(x, y, 1, 1);
            else if (p != (rest | 0xFF000000u))
                restEverywhere = false;
        }
    return r;
}

TEST(PicViewZoom, OpeningAndClosingZoomGrowAndShrinkThePicture)
{
    sys::VirtualClock clock(1000.0, 0.0005);
    const QRect start(20, 30, 40, 30);
    const QRect nearStart(28, 37, 76, 57); // one tenth of the way to (100, 100, 400, 300)
    const QRgb grey = qRgb(0x80, 0x80, 0x80), blue = qRgb(0, 0, 255);
    struct Case {
        bool animated;
        bool background;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "animated " << c.animated << ", background " << c.background);
        Host host(600, 500);
        QzPicView& v = host.view;
        QImage red(400, 300, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        v.SetPicture(gdi::Picture::FromImage(red));
        v.AniZoom = c.animated;
        host.Show();
        QApplication::processEvents(); // the window is on the screen
        forms::Form dialog;
        DisplayPicture behind;
        behind.SetSize(600, 500);
        gdi::HBRUSH brush = gdi::CreateSolidBrush(0xFF0000); // blue as 0x00BBGGRR
        const gdi::RECT all{0, 0, 600, 500};
        gdi::FillRect(behind.hDC(), &all, brush);
        gdi::DeleteObject(brush);
        // Something stale on the surface that the first frame must wipe.
        v.picDest.Line(0, 0, 599, 499, 0x00FF00);

        std::optional<FrameRecorder> rec(std::in_place, v.picDest, clock, dialog);
        v.InitialZoom(start.x(), start.y(), start.width(), start.height(), &dialog,
                      c.background ? behind.hDC() : nullptr);
        ASSERT_EQ(QRect(v.PicLeft, v.PicTop, v.DispWidth, v.DispHeight), QRect(100, 100, 400, 300));
        if (!c.animated) {
            ASSERT_EQ(rec->frames.size(), 1u) << "only the final drawing";
            EXPECT_FALSE(dialog.Visible()) << "the host shows its window itself";
        } else {
            ASSERT_EQ(rec->frames.size(), 11u) << "ten frames, then the final drawing";
            QRect before = start;
            for (int i = 0; i < 10; ++i) {
                SCOPED_TRACE(testing::Message() << "opening frame " << i + 1);
                const ShownFrame& f = rec->frames[i];
                bool clean = false;
                const QRect area = RedArea(f.surface, c.background && i < 9 ? blue : grey, clean);
                EXPECT_TRUE(clean) << "nothing left of earlier frames";
                if (i > 0) {
                    // Larger, and on its way from the start to the picture's place.
                    EXPECT_GT(area.width(), before.width());
                    EXPECT_GT(area.height(), before.height());
                    EXPECT_GE(area.left(), before.left());
                    EXPECT_GE(area.top(), before.top());
                }
                if (i == 0) {
                    EXPECT_EQ(area, nearStart);
                }
                if (i == 9) {
                    EXPECT_EQ(area, QRect(100, 100, 400, 300));
                }
                EXPECT_EQ(f.windowUp, i > 0) << "the window appears after the first frame";
                if (i > 0) {
                    EXPECT_GE(f.at - rec->frames[i - 1].at, 0.009) << "frame pace";
                }
                before = area;
            }
        }
        EXPECT_TRUE(dialog.Visible() || !c.animated);
        const QImage shown = rec->frames.back().surface;
        EXPECT_EQ(shown.pixel(300, 250) | 0xFF000000u, qRgb(255, 0, 0)) << "the picture at its place";

        rec.emplace(v.picDest, clock, dialog);
        v.FinalZoom(c.background ? behind.hDC() : nullptr);
        if (!c.animated) {
            EXPECT_TRUE(rec->frames.empty()) << "nothing drawn";
            EXPECT_EQ(v.picDest.Surface(), shown);
            continue;
        }
        ASSERT_EQ(rec->frames.size(), 10u);
        QRect before = QRect(100, 100, 400, 300);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "closing frame " << i + 1);
            bool clean = false;
            const QRect area = RedArea(rec->frames[i].surface, c.background ? blue : grey, clean);
            EXPECT_TRUE(clean) << "nothing left of earlier frames";
            // From the picture's place: smaller, and on its way back to the start.
            if (i == 0) {
                EXPECT_EQ(area, before);
            } else {
                EXPECT_LT(area.width(), before.width());
                EXPECT_LT(area.height(), before.height());
            }
            EXPECT_LE(area.left(), before.left());
            EXPECT_LE(area.top(), before.top());
            before = area;
        }
        EXPECT_EQ(before, nearStart) << "the last frame stops a tenth of the way from the start";
    }
}

} // namespace
