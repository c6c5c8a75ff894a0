// The banded surface of the thumbnail strip: bands read from their file when
// first asked for, room that grows without moving the pixels, and saves that
// write only the bands drawn into their own file.
#include "platform/gdi/BandedSurface.h"
#include "platform/gdi/Picture.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace gdi;

namespace {

// Bands of 20 x 10, four down a column; a file of two columns.
constexpr int W = 20, H = 10, Down = 4;

QString PathIn(const QString& name)
{
    return testsupport::HomeDir() + QLatin1Char('/') + name;
}

QRgb ColourOf(int column, int row)
{
    return qRgb(40 * column + 10 * row, 200 - 30 * row, 60 + 50 * column);
}

// Each band in its own colour.
QImage Bands(int columns, int rows)
{
    QImage image(columns * W, rows * H, QImage::Format_RGB32);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            for (int y = r * H; y < (r + 1) * H; ++y)
                for (int x = c * W; x < (c + 1) * W; ++x)
                    image.setPixel(x, y, ColourOf(c, r));
    return image;
}

QRgb Shown(BandedSurface& surface, int x, int y)
{
    surface.Read(x, y);
    return surface.Surface().pixel(x, y) | 0xFF000000u;
}

ino_t FileNumber(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BandedSurface, ReadsEachBandFromItsFileWhenFirstAskedFor)
{
    const QString path = PathIn(QStringLiteral("Streifen.ktb"));
    ASSERT_TRUE(SaveAsBmp(Bands(2, Down), path));
    BandedSurface surface(W, H, Down);
    ASSERT_TRUE(surface.Resize(2 * W, Down * H));
    ASSERT_EQ(surface.Open(path), QSize(2 * W, Down * H));
    EXPECT_EQ(Shown(surface, 5, 5), ColourOf(0, 0));

    // The band at column 1, row 2 changes in the file after the opening: it
    // is read only now, and shows what the file holds now.
    const QRgb later = qRgb(1, 2, 3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray row = QByteArray::fromRawData("\x03\x02\x01", 3).repeated(W);
        for (int y = 2 * H; y < 3 * H; ++y) {
            ASSERT_TRUE(file.seek(kBmpHeaderBytes + (Down * H - 1 - y) * BmpStride(2 * W) + W * 3));
            ASSERT_EQ(file.write(row), row.size());
        }
    }
    EXPECT_EQ(Shown(surface, W + 3, 2 * H + 7), later);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < Down; ++r) {
            if (c != 1 || r != 2) {
                EXPECT_EQ(Shown(surface, c * W + W - 1, r * H + H - 1), ColourOf(c, r)) << c << ", " << r;
            }
        }
}

TEST(BandedSurface, GrowsWithoutMovingItsPixelsAndNewBandsAreWhite)
{
    BandedSurface surface(W, H, Down);
    ASSERT_TRUE(surface.Resize(W, H));
    PatBlt(surface.Draw(0, 0), 0, 0, W, H, BLACKNESS);
    const uchar* bits = surface.Surface().constBits();
    // Row after row within the column's room: the pixels stay where they are.
    for (int rows = 2; rows <= Down; ++rows) {
        ASSERT_TRUE(surface.Resize(W, rows * H));
        EXPECT_EQ(surface.Surface().constBits(), bits) << rows << " rows";
    }
    EXPECT_EQ(Shown(surface, 3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(Shown(surface, 3, 3 * H + 3), qRgb(255, 255, 255));
    // A new column: the band drawn moves over.
    ASSERT_TRUE(surface.Resize(2 * W, Down * H));
    EXPECT_EQ(Shown(surface, 3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(Shown(surface, W + 3, 3), qRgb(255, 255, 255));
    EXPECT_FALSE(surface.Resize(2 * W, Down * H + 1)) << "no taller than a column";

    // Drawn into while a copy of its pixels is kept elsewhere, then grown:
    // what was drawn stays.
    const QImage kept = surface.Surface();
    PatBlt(surface.Draw(W + 3, 2 * H + 3), W, 2 * H, W, H, BLACKNESS);
    ASSERT_TRUE(surface.Resize(2 * W, Down * H));
    EXPECT_EQ(Shown(surface, W + 3, 2 * H + 3), qRgb(0, 0, 0));
    ASSERT_TRUE(surface.Resize(3 * W, Down * H));
    EXPECT_EQ(Shown(surface, W + 3, 2 * H + 3), qRgb(0, 0, 0));
    EXPECT_EQ(Shown(surface, 3, 3), qRgb(0, 0, 0));
}

TEST(BandedSurface, SavingIntoItsFileWritesOnlyTheBandsDrawn)
{
    const QString path = PathIn(QStringLiteral("Streifen.ktb"));
    const QImage before = Bands(2, Down);
    ASSERT_TRUE(SaveAsBmp(before, path));
    const ino_t number = FileNumber(path);
    BandedSurface surface(W, H, Down);
    ASSERT_TRUE(surface.Resize(2 * W, Down * H));
    ASSERT_TRUE(surface.Open(path).isValid());
    // One band drawn; the others never read.
    FillSolid(surface.Draw(W + 1, H + 1), W, H, 2 * W, 2 * H, RGB(255, 0, 0));
    QImage expected = before;
    for (int y = H; y < 2 * H; ++y)
        for (int x = W; x < 2 * W; ++x)
            expected.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(surface.Save(path, nullptr));
    EXPECT_EQ(FileNumber(path), number) << "written into, not replaced";
    const QString whole = PathIn(QStringLiteral("Ganz.ktb"));
    ASSERT_TRUE(SaveAsBmp(expected, whole));
    EXPECT_EQ(Bytes(path), Bytes(whole)) << "the band drawn, the others as they were";

    // Read again, and written elsewhere: the whole strip.
    BandedSurface again(W, H, Down);
    ASSERT_TRUE(again.Resize(2 * W, Down * H));
    ASSERT_TRUE(again.Open(path).isValid());
    const QString copy = PathIn(QStringLiteral("Kopie.ktb"));
    ASSERT_TRUE(again.Save(copy, nullptr));
    EXPECT_EQ(Bytes(copy), Bytes(whole));

    // Grown, the file has another size: replaced whole, the new band white.
    ASSERT_TRUE(surface.Resize(3 * W, Down * H));
    ASSERT_TRUE(surface.Save(path, nullptr));
    EXPECT_NE(FileNumber(path), number);
    const QImage grown(path);
    ASSERT_EQ(grown.size(), QSize(3 * W, Down * H));
    EXPECT_EQ(grown.copy(0, 0, 2 * W, Down * H), expected);
    EXPECT_EQ(grown.pixel(2 * W + 5, 5), qRgb(255, 255, 255));
}

TEST(BandedSurface, FilesOfOtherKindsAreReadAndReplacedWhole)
{
    // A picture that is no plain bitmap of 24 bits, as another program may
    // have written a strip.
    const QString path = PathIn(QStringLiteral("Streifen.ktb"));
    const QImage before = Bands(2, Down);
    ASSERT_TRUE(before.save(path, "PNG"));
    const ino_t number = FileNumber(path);
    BandedSurface surface(W, H, Down);
    ASSERT_TRUE(surface.Resize(2 * W, Down * H));
    ASSERT_EQ(surface.Open(path), before.size());
    EXPECT_EQ(Shown(surface, W + 5, 3 * H + 5), ColourOf(1, 3));
    PatBlt(surface.Draw(0, 0), 0, 0, W, H, BLACKNESS);
    ASSERT_TRUE(surface.Save(path, nullptr));
    EXPECT_NE(FileNumber(path), number);
    const QImage after(path);
    EXPECT_EQ(after.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(after.pixel(W + 5, 3 * H + 5), ColourOf(1, 3));
}

} // namespace
