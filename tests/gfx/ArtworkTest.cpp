// The artwork the build generates into the program folder: skins load at the
// sizes the programs expect, the button cells carry their frame colours, the
// icon masks cover their pictures, and the add-menu entries keep to their rows.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// The name is appended directly to the folder text, so the folder has to end in its own separator.
QString DataFile(const char* name)
{
    return testsupport::ProgramDataDir() + QLatin1String(name);
}

// A skin loaded the way the programs load it, read back pixel by pixel.
class Skin {
public:
    // A picture that fails to load leaves both members null, and no drawing context is made for
    // it. Tests therefore assert Loaded() before they read a pixel.
    explicit Skin(const char* name)
    {
        PictureError error = PictureError::None;
        picture_ = LoadArtwork(DataFile(name), &error);
        if (picture_)
            dc_ = CreateBitmapDC(picture_->Handle());
    }
    // The body of a destructor runs before the members are destroyed, so the context is deleted
    // while picture_ still holds the bitmap selected into it.
    ~Skin()
    {
        if (dc_)
            DeleteDC(dc_);
    }
    // A copy would hold the same context and delete it a second time.
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    bool Loaded() const { return picture_ && dc_; }
    // Without a picture this is the invalid size (-1, -1), not 0 by 0.
    QSize Size() const { return picture_ ? picture_->PixelSize() : QSize(); }
    // Reads through the context, so the skin must have loaded.
    QColor At(int x, int y) const
    {
        const COLORREF c = GetPixel(dc_, x, y);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    QImage Image() const
    {
        QImage image(Size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, At(x, y));
        return image;
    }

private:
    std::shared_ptr<Picture> picture_;
    HDC dc_ = nullptr;
};

QString Describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Gap between the strongest and the weakest channel: 0 for a pure grey, 12 for (212, 208, 200).
// The tests use it to tell greys from colours whatever their brightness.
int Spread(const QColor& c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
}

TEST(Artwork, SkinsLoadAtTheSizesTheProgramsRead)
{
    struct Case {
        const char* file;
        int width;
        int height;
    };
    // The icon strip holds at least the 39 icons the windows name, masks below.
    const Case cases[] = {{"buttons.kxg", 80, 170}, {"addmenu.kxg", 692, 155}, {"icons.kxg", 39 * 40, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Skin skin(c.file);
        ASSERT_TRUE(skin.Loaded()) << qPrintable(DataFile(c.file));
        // The strip may grow by whole cells of 40 pixels, so its width of 39 * 40 = 1560 is only a
        // minimum. The other skins must match exactly, because their pieces lie at fixed places.
        if (QLatin1String(c.file) == QLatin1String("icons.kxg")) {
            EXPECT_GE(skin.Size().width(), c.width);
            EXPECT_EQ(skin.Size().width() % 40, 0);
            EXPECT_EQ(skin.Size().height(), c.height);
        } else {
            EXPECT_EQ(skin.Size(), QSize(c.width, c.height));
        }
    }
}

TEST(Artwork, ButtonCellsShowTheirFramesAndFaces)
{
    Skin skin("buttons.kxg");
    ASSERT_TRUE(skin.Loaded());
    // The frame tests accept ranges of colour, not exact values. (200, 150, 100) counts as gold:
    // the channels fall from red to blue, green is more than 40 above blue, and red is above 150.
    auto gold = [](const QColor& c) {
        return c.red() > c.green() && c.green() > c.blue() + 40 && c.red() > 150;
    };
    auto dark = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 110; };
    auto blue = [](const QColor& c) { return c.blue() > c.red() + 60 && c.blue() > 130; };
    auto grey = [](const QColor& c) { return Spread(c) < 24 && c.red() >= 120 && c.red() <= 200; };
    auto black = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 40; };
    struct Cell {
        const char* look;
        int y;
        std::function<bool(const QColor&)> frame;
        bool lightFace;
    };
    // The five looks are stacked in cells 34 high, which fills the skin's height of 5 * 34 = 170.
    const Cell cells[] = {{"hover", 0, gold, true},
                          {"down", 34, dark, false},
                          {"focus", 68, blue, true},
                          {"normal", 102, grey, true},
                          {"pressed", 136, black, true}};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.look);
        // The frame: top edge in the middle, and the left edge halfway down.
        for (const QPoint p : {QPoint(40, cell.y), QPoint(0, cell.y + 17)})
            EXPECT_TRUE(cell.frame(skin.At(p.x(), p.y()))) << qPrintable(Describe(skin.At(p.x(), p.y())));
        // The face in the stretched middle of the cell does not change from left to right.
        const QColor face = skin.At(40, cell.y + 16);
        // Columns 9, 40 and 70 of the 80 must be equal, or stretching the middle of the cell would
        // show a change of colour across a wide button.
        EXPECT_EQ(skin.At(9, cell.y + 16), face);
        EXPECT_EQ(skin.At(70, cell.y + 16), face);
        // Lightness here is the mean of the strongest and weakest channel. The "down" look is the
        // one cell with a darker face: a near grey from 151 to 224, where the others need at least
        // 225.
        if (cell.lightFace)
            EXPECT_GE(face.lightness(), 225) << qPrintable(Describe(face));
        else
            EXPECT_TRUE(Spread(face) < 24 && face.lightness() < 225 && face.lightness() > 150)
                << qPrintable(Describe(face));
    }
    // The latched look is lighter than the normal one.
    EXPECT_GT(skin.At(40, 136 + 16).lightness(), skin.At(40, 102 + 16).lightness());
}

TEST(Artwork, EveryStripIconHasAMaskBelowThatCoversItsPicture)
{
    Skin skin("icons.kxg");
    ASSERT_TRUE(skin.Loaded());
    // Icons are numbered from 1. Icon n covers the columns from (n - 1) * 40, so icon 3 starts at
    // 80; its picture is in rows 0 to 39 and its mask in rows 40 to 79.
    const int count = skin.Size().width() / 40;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const int x0 = (n - 1) * 40;
        int drawn = 0;
        int clear = 0;
        // Both flags are gathered over the whole cell and checked once after the loops, so a bad
        // icon gives one failure and not one for each of its 1600 pixels.
        bool greyMask = true;
        bool hiddenColour = false;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x0 + 40; ++x) {
                const QColor m = skin.At(x, 40 + y);
                greyMask = greyMask && Spread(m) == 0;
                // The comparisons add 0 or 1. Mask values from 1 to 128, the soft edges, count
                // neither as drawn nor as clear.
                drawn += m.blue() > 128;
                clear += m.blue() == 0;
                // Where the mask keeps the background, the picture is black.
                const QColor p = skin.At(x, y);
                // The channels joined by OR are 0 only if all three are 0, so any trace of colour
                // under a clear mask pixel is caught.
                if (m.blue() == 0 && (p.red() | p.green() | p.blue()) != 0)
                    hiddenColour = true;
            }
        EXPECT_TRUE(greyMask);
        EXPECT_FALSE(hiddenColour);
        EXPECT_GE(drawn, 40) << "the icon is drawn somewhere";
        EXPECT_GE(clear, 100) << "the background shows around it";
        // The corners of the cell belong to the background.
        for (const QPoint c : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
            EXPECT_LT(skin.At(x0 + c.x(), 40 + c.y()).blue(), 64);
    }
}

// Lays every entry of the add menu out with the classic menu colours, as the
// main window prepares it, for people to look at.
QImage PreparedAddMenu(const Skin& skin)
{
    // The skin holds icon colours in columns 0 to 51, the normal mask from 52 and the highlighted
    // mask from 372, each mask 320 wide. The result shows the normal menu in rows 0 to 154 and the
    // highlighted one from row 165, with a gap of 10 rows between them.
    const QColor menu(212, 208, 200), menuText(0, 0, 0), highlight(10, 36, 106), highlightText(255, 255, 255);
    QImage out(320, 155 * 2 + 10, QImage::Format_RGB32);
    out.fill(menu);
    // The mask value m is the weight of colour a: 255 gives a, 0 gives b. Black over a menu red of
    // 212 at m = 128 gives 212 * 127 / 255 = 105. The weights add up to 255, so no channel can
    // leave its range.
    auto mix = [](const QColor& a, const QColor& b, int m) {
        return QColor((a.red() * m + b.red() * (255 - m)) / 255,
                      (a.green() * m + b.green() * (255 - m)) / 255,
                      (a.blue() * m + b.blue() * (255 - m)) / 255);
    };
    for (int y = 0; y < 155; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool icon = x < 52;
            const int normal = skin.At(52 + x, y).blue();
            const int selected = skin.At(372 + x, y).blue();
            // Right of the icon the skin's columns hold masks and no colours, so the text takes
            // its colour from the menu colours instead.
            const QColor source = icon ? skin.At(x, y) : QColor();
            out.setPixelColor(x, y, icon ? mix(source, menu, normal) : mix(menuText, menu, normal));
            out.setPixelColor(x, 165 + y,
                              icon ? mix(source, highlight, selected)
                                   : mix(highlightText, highlight, selected));
        }
    return out;
}

TEST(Artwork, AddMenuEntriesKeepToTheirRows)
{
    Skin skin("addmenu.kxg");
    ASSERT_TRUE(skin.Loaded());
    // Entry 0 is 50 high at y 0; entries 1 to 3 are 35 high below it.
    const int tops[] = {0, 50, 85, 120, 155};
    struct Column {
        const char* what;
        int x;
        int width;
    };
    // The four masks adjoin without gaps: 52 + 52 = 104, 104 + 268 = 372, 372 + 52 = 424, and 424
    // + 268 = 692, the skin's width.
    const Column masks[] = {{"normal icon", 52, 52},
                            {"normal text", 104, 268},
                            {"highlighted icon", 372, 52},
                            {"highlighted text", 424, 268}};
    for (const Column& column : masks)
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(std::string(column.what) + " of entry " + std::to_string(row));
            const int top = tops[row];
            // The last value in tops is the end of the skin, which gives entry 3 a next top as
            // well. Entry 1 runs from row 50 to row 84.
            const int bottom = tops[row + 1] - 1;
            int drawn = 0;
            bool edgesClear = true;
            for (int x = column.x; x < column.x + column.width; ++x) {
                // The first and last row of an entry must be fully clear in this column; even a
                // faint mask value there fails.
                edgesClear = edgesClear && skin.At(x, top).blue() == 0 && skin.At(x, bottom).blue() == 0;
                for (int y = top; y <= bottom; ++y)
                    drawn += skin.At(x, y).blue() > 200;
            }
            EXPECT_TRUE(edgesClear) << "nothing crosses into the next entry";
            EXPECT_GE(drawn, 30);
        }
    testsupport::SaveSnapshot(PreparedAddMenu(skin), QStringLiteral("addmenu-prepared"));
}

TEST(Artwork, CursorsKeepTransparencyAndTheirHotSpotIsOnThePointer)
{
    QFile list(DataFile("cursors.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    // Names are collected because a list without entries would pass the loop unnoticed; the check
    // after it needs the three hand cursors.
    QStringList names;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each entry is a file name and the hot spot's x and y. Another number of fields ends the
        // test here, before f[1] and f[2] are read.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(f.size(), 3) << qPrintable(line);
        SCOPED_TRACE(f[0].toStdString());
        names << f[0];
        const QImage cursor(testsupport::ProgramDataDir() + f[0]);
        ASSERT_FALSE(cursor.isNull());
        EXPECT_EQ(cursor.size(), QSize(32, 32));
        EXPECT_TRUE(cursor.hasAlphaChannel());
        const int hotX = f[1].toInt(), hotY = f[2].toInt();
        // The hot spot is also stored as text inside the cursor file and must agree with the list.
        EXPECT_EQ(cursor.text(QStringLiteral("HotX")).toInt(), hotX);
        EXPECT_EQ(cursor.text(QStringLiteral("HotY")).toInt(), hotY);
        // The pointer's tip lies at the hot spot; the far corner stays clear.
        EXPECT_GT(qAlpha(cursor.pixel(hotX, hotY + 1)), 128);
        EXPECT_EQ(qAlpha(cursor.pixel(0, 31)), 0);
    }
    for (const char* name : {"hand.cur", "hand-delete.cur", "hand-rename.cur"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

} // namespace
