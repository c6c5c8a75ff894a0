// Picture boxes: the persistent surface and the drawing methods.
#include "platform/forms/PictureBox.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;
using gdi::RGB;

namespace {

// Draws on a picture box, with its own methods and through its device context, and reads single
// pixels back to see exactly where the colour went. Each test gets a new fixture: a form with a
// box of 50 by 40 pixels on white, so an untouched pixel can be told from a drawn one. Drawing and
// reading work without showing the form; the tests for painting and for the mouse show it first,
// as they depend on events reaching the widget.
class PictureFixture : public testing::Test {
protected:
    void SetUp() override
    {
        form.Move(0, 0, 300, 200);
        pic.Move(0, 0, 50, 40);
        pic.SetBackColor(RGB(255, 255, 255));
    }
    Form form;
    PictureBox pic{&form};
};

constexpr int64_t kRed = RGB(255, 0, 0);
constexpr int64_t kBlue = RGB(0, 0, 255);
constexpr int64_t kWhite = RGB(255, 255, 255);

} // namespace

TEST_F(PictureFixture, SurfaceFollowsSizeAndKeepsDrawing)
{
    EXPECT_EQ(pic.ScaleWidth(), 50);
    EXPECT_EQ(pic.ScaleHeight(), 40);
    pic.PSet(10, 10, kRed);
    pic.Line(0, 20, 30, 20, kBlue);
    // Kept from before the resize, to compare with the context afterwards.
    const gdi::HDC dc = pic.hDC();
    pic.Move(0, 0, 120, 90);
    EXPECT_EQ(pic.ScaleWidth(), 120);
    EXPECT_EQ(pic.ScaleHeight(), 90);
    EXPECT_EQ(pic.hDC(), dc); // the context stays the same
    EXPECT_EQ(pic.Point(10, 10), kRed);
    // The line from 0 to 30 colours the columns 0 to 29.
    EXPECT_EQ(pic.Point(5, 20), kBlue);
    EXPECT_EQ(pic.Point(29, 20), kBlue);
    EXPECT_EQ(pic.Point(30, 20), kWhite);  // a line leaves out its last pixel
    EXPECT_EQ(pic.Point(100, 80), kWhite); // the new area has the back colour
    EXPECT_EQ(pic.Point(-1, 0), -1);
    // With a width of 120 the last column is 119, so 120 is already outside and gives -1, which is
    // no colour.
    EXPECT_EQ(pic.Point(120, 0), -1);
    // Shrinking keeps the top-left part.
    pic.Move(0, 0, 20, 15);
    EXPECT_EQ(pic.Point(10, 10), kRed);
    EXPECT_EQ(pic.Point(20, 10), -1);
}

TEST_F(PictureFixture, BoxesIncludeBothCorners)
{
    // From 10 to 20 and 10 to 15 with both corners makes 11 by 6 pixels, unlike a plain line,
    // which stops one short.
    pic.Line(10, 10, 20, 15, kRed, PictureBox::BoxFilled);
    EXPECT_EQ(pic.Point(10, 10), kRed);
    EXPECT_EQ(pic.Point(20, 15), kRed);
    EXPECT_EQ(pic.Point(15, 12), kRed);
    EXPECT_EQ(pic.Point(21, 15), kWhite);
    EXPECT_EQ(pic.Point(20, 16), kWhite);
    pic.Line(30, 5, 40, 12, kBlue, PictureBox::Box);
    EXPECT_EQ(pic.Point(30, 5), kBlue);
    EXPECT_EQ(pic.Point(40, 12), kBlue);
    EXPECT_EQ(pic.Point(35, 8), kWhite); // FillStyle transparent
    // A box leaves the current position at its second corner.
    EXPECT_FLOAT_EQ(pic.CurrentX, 40);
    EXPECT_FLOAT_EQ(pic.CurrentY, 12);
}

TEST_F(PictureFixture, ClsClearsToBackColorAndResetsPosition)
{
    pic.Line(0, 0, 40, 30, kRed, PictureBox::BoxFilled);
    pic.CurrentX = 12;
    pic.Cls();
    EXPECT_EQ(pic.Point(5, 5), kWhite);
    EXPECT_EQ(pic.CurrentX, 0);
    EXPECT_EQ(pic.CurrentY, 0);
    pic.SetBackColor(RGB(0, 128, 0));
    // No Cls in between: setting the back colour itself refills the surface, up to the far corner
    // checked next.
    EXPECT_EQ(pic.Point(5, 5), RGB(0, 128, 0));
    EXPECT_EQ(pic.Point(49, 39), RGB(0, 128, 0));
}

TEST_F(PictureFixture, DrawingThroughHdcShowsInTheSurface)
{
    QImage green(8, 6, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(green);
    gdi::HDC source = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(source, bitmap);
    // Eight by six pixels at (4, 5) cover the columns 4 to 11 and the rows 5 to 10, so (12, 10) is
    // the first pixel to the right.
    ASSERT_TRUE(gdi::BitBlt(pic.hDC(), 4, 5, 8, 6, source, 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(pic.Point(4, 5), RGB(0, 200, 0));
    EXPECT_EQ(pic.Point(11, 10), RGB(0, 200, 0));
    EXPECT_EQ(pic.Point(12, 10), kWhite);
    EXPECT_EQ(gdi::GetPixel(pic.hDC(), 4, 5), RGB(0, 200, 0));
    // PaintPicture stretches a picture into a rectangle.
    pic.PaintPicture(green, 20, 20, 16, 12);
    // The last stretched pixel is 20 + 16 - 1 = 35 across and 20 + 12 - 1 = 31 down.
    EXPECT_EQ(pic.Point(35, 31), RGB(0, 200, 0));
    EXPECT_EQ(pic.Point(36, 31), kWhite);
    // The context goes first, as the bitmap is still selected into it.
    gdi::DeleteDC(source);
    gdi::DeleteObject(bitmap);
}

TEST_F(PictureFixture, PrintAdvancesCurrentY)
{
    pic.Move(0, 0, 200, 100);
    pic.ForeColor = RGB(0, 0, 0);
    pic.SetFont(QStringLiteral("Arial"), 10);
    const float line = pic.TextHeight(QStringLiteral("Hg"));
    EXPECT_GT(line, 8);
    // A carriage return with a line feed counts as one break, so this is two lines, not three.
    EXPECT_FLOAT_EQ(pic.TextHeight(QStringLiteral("a\r\nb")), 2 * line);
    pic.CurrentX = 5;
    pic.Print(QStringLiteral("Hallo"));
    EXPECT_FLOAT_EQ(pic.CurrentX, 0);
    EXPECT_FLOAT_EQ(pic.CurrentY, line);
    // Without a new line the position moves behind the text.
    pic.Print(QStringLiteral("Wörter"), false);
    // The text before it set CurrentX back to 0, so the position equals the width of this text
    // alone.
    EXPECT_FLOAT_EQ(pic.CurrentX, pic.TextWidth(QStringLiteral("Wörter")));
    EXPECT_FLOAT_EQ(pic.CurrentY, line);
    // Something dark was written in the first line.
    bool ink = false;
    // Starts at column 5, where "Hallo" was printed, and stays above the second line, so that the
    // other text cannot count as ink.
    for (int x = 5; x < 60 && !ink; ++x)
        for (int y = 0; y < int(line) && !ink; ++y)
            ink = pic.Point(float(x), float(y)) != kWhite;
    EXPECT_TRUE(ink);
}

TEST_F(PictureFixture, CircleAndDrawWidth)
{
    pic.Move(0, 0, 100, 100);
    pic.FillStyle = vbFSSolid;
    pic.FillColor = RGB(0, 0, 255);
    pic.Circle(50, 50, 20, kRed);
    EXPECT_EQ(pic.Point(50, 50), kBlue);
    // The centre less the radius, 50 - 20 = 30, lies on the outline; row 25 is beyond it.
    EXPECT_EQ(pic.Point(50, 30), kRed);
    EXPECT_EQ(pic.Point(50, 25), kWhite);
    pic.DrawWidth = 5;
    pic.PSet(10, 10, kRed);
    EXPECT_EQ(pic.Point(10, 10), kRed);
    // One pixel off the point in both directions is coloured too, as the width of 5 applies to
    // single points.
    EXPECT_EQ(pic.Point(11, 11), kRed);
}

TEST_F(PictureFixture, PaintIsRaisedWithoutAutoRedrawOnly)
{
    int paints = 0;
    pic.Paint = [&] {
        ++paints;
        pic.PSet(1, 1, kRed); // drawing inside Paint must not loop
    };
    form.Show();
    DoEvents();
    // How often showing the form paints is not fixed, so the later checks count from here.
    const int afterShow = paints;
    EXPECT_GE(afterShow, 1);
    pic.Refresh();
    // Refresh raises Paint before it returns. The count must then hold through DoEvents, which
    // shows that the PSet inside the handler queued no further one.
    EXPECT_EQ(paints, afterShow + 1);
    DoEvents();
    EXPECT_EQ(paints, afterShow + 1);
    // From here the surface is kept for repainting, so Refresh raises no Paint and the pixel drawn
    // earlier is still there.
    pic.SetAutoRedraw(true);
    pic.Refresh();
    DoEvents();
    EXPECT_EQ(paints, afterShow + 1);
    EXPECT_EQ(pic.Point(1, 1), kRed);
    // The screen shows the surface.
    const QImage shown = pic.Widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 0, 0));
}

TEST_F(PictureFixture, ClickAndMouseEventsCarryClassicValues)
{
    QStringList log;
    pic.MouseDown = [&](int b, int s, float x, float y) {
        log << QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
    };
    pic.MouseUp = [&](int b, int s, float, float) { log << QStringLiteral("up %1 %2").arg(b).arg(s); };
    pic.Click = [&] { log << QStringLiteral("click"); };
    form.Show();
    // Qt takes the button that caused the event first, then the buttons held down; on the release
    // the second is therefore NoButton.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), pic.Widget()->mapToGlobal(QPointF(3, 4)),
                      Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(pic.Widget(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 4), pic.Widget()->mapToGlobal(QPointF(3, 4)),
                        Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(pic.Widget(), &release);
    QMouseEvent press2(QEvent::MouseButtonPress, QPointF(5, 5), pic.Widget()->mapToGlobal(QPointF(5, 5)),
                       Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(pic.Widget(), &press2);
    QMouseEvent release2(QEvent::MouseButtonRelease, QPointF(5, 5), pic.Widget()->mapToGlobal(QPointF(5, 5)),
                         Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(pic.Widget(), &release2);
    // The numbers are button and shift state: right is 2 and Ctrl is 2, left is 1 and Shift is 1.
    // Only the left button makes a click, and it comes after the release.
    EXPECT_EQ(log, (QStringList{"down 2 2 3 4", "up 2 2", "down 1 1 5 5", "up 1 1", "click"}));
}
