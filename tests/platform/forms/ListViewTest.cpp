// Rows with keys and small pictures: what the list holds, what it shows and a
// choice with the mouse.
#include "platform/forms/ListView.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Fills a list view on a form with rows whose small pictures are single-colour squares, then
// checks it from three sides: what its own calls report, what it paints and how it answers a mouse
// click. The picture number returned by the image list goes into the row and comes back as
// coloured pixels in a grab of the widget. Rows count from 1, and 0 stands for no row or no
// picture. One list serves the whole test, so later steps rely on the rows added before them.
QImage Square(QColor colour)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Pixels of a colour in the left part of a row as the list shows it.
int PixelsOf(const QImage& shown, const QRect& row, QColor colour)
{
    int count = 0;
    // QRect's bottom() is the last row inside the rectangle, hence <=. The 24 columns leave 8 for
    // a margin beside a picture 16 wide.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 24 && x < shown.width(); ++x)
            count += shown.pixelColor(x, y) == colour;
    return count;
}

} // namespace

TEST(ListView, RowsShowTheirTextAndSmallPicture)
{
    Form form;
    form.Move(0, 0, 300, 200);
    ListView list(&form);
    list.Move(0, 0, 250, 150);
    ImageList icons;
    const int jpg = icons.Add(Square(Qt::red), QStringLiteral(".jpg"));
    const int png = icons.Add(Square(Qt::blue), QStringLiteral(".png"));
    list.SetSmallIcons(&icons);
    EXPECT_EQ(list.Add(QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), jpg), 1);
    EXPECT_EQ(list.Add(QStringLiteral("b.png"), QStringLiteral("b.png"), png), 2);
    EXPECT_EQ(list.Add(QStringLiteral("c.jpg"), QStringLiteral("c.jpg"), jpg), 3);
    EXPECT_EQ(list.Add(QStringLiteral("liesmich"), QStringLiteral("liesmich")), 4);
    // The refused row must leave nothing behind: the count below stays 4 and row 1 keeps its text.
    EXPECT_EQ(list.Add(QStringLiteral("a.jpg"), QStringLiteral("noch einmal"), png), 0)
        << "a key is taken once";
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Text(2), QStringLiteral("b.png"));
    EXPECT_EQ(list.Key(3), QStringLiteral("c.jpg"));
    EXPECT_EQ(list.SmallIcon(3), jpg);
    EXPECT_EQ(list.IndexOf(QStringLiteral("liesmich")), 4);
    EXPECT_EQ(list.Text(5), QString());
    EXPECT_EQ(list.SmallIcon(0), 0);

    form.Show();
    const QImage shown = list.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A whole picture has 16 * 16 = 256 pixels, so 100 leaves room for scaling or a cut edge.
    EXPECT_GT(PixelsOf(shown, list.RowRect(1), Qt::red), 100);
    EXPECT_EQ(PixelsOf(shown, list.RowRect(1), Qt::blue), 0);
    EXPECT_GT(PixelsOf(shown, list.RowRect(2), Qt::blue), 100);
    EXPECT_GT(PixelsOf(shown, list.RowRect(3), Qt::red), 100);
    EXPECT_EQ(PixelsOf(shown, list.RowRect(4), Qt::red) + PixelsOf(shown, list.RowRect(4), Qt::blue), 0);

    // A press on a row selects it.
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    auto* view = static_cast<QListWidget*>(list.Widget())->viewport();
    // RowRect is in the list widget's coordinates, but the mouse events go to its viewport, so the
    // point is converted first.
    const QPoint at = view->mapFrom(list.Widget(), list.RowRect(2).center());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_GE(clicks, 1);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(QStringLiteral("a.jpg")), 0);
    // Clearing frees the keys as well: the key refused above is taken again, and numbering
    // restarts at 1.
    EXPECT_EQ(list.Add(QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), jpg), 1);
}
