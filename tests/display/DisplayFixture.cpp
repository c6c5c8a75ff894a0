/*
 * Makes the input of the display tests and reads back what was drawn. Pictures are built in memory
 * with patterns whose pixels can be predicted, then written to test files in several formats or
 * copied straight into a DisplayPicture. After a viewer has been told to load, UntilArrived has to
 * come before its pixels are read, because loading finishes while events run. Results are compared
 * pixel by pixel, or laid out side by side on one sheet for viewing. File writers report a failure
 * through EXPECT and still return the path, so the test goes on.
 */
#include "DisplayFixture.h"

#include "display/Transitions.h"
#include "platform/gdi/Picture.h"
#include "support/RunUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace displaytest {

ScriptedRandom::ScriptedRandom(std::deque<double> values) : values_(std::move(values))
{
    // The random source keeps a pointer to this object, so the object must stay at its address and
    // outlive the drawing that asks for numbers.
    transitions::SetRandomSource([this] {
        // Once the script is used up, further calls get 0.0. The check for an empty queue comes
        // first because front() on an empty deque is undefined.
        const double v = values_.empty() ? 0.0 : values_.front();
        if (!values_.empty())
            values_.pop_front();
        return v;
    });
}

ScriptedRandom::~ScriptedRandom()
{
    // Takes out the function that points to this object before values_ is destroyed. An earlier
    // script is not put back, so two of these objects should not overlap.
    transitions::SetRandomSource({});
}

QImage FramedPhoto(int w, int h, gdi::COLORREF fill, gdi::COLORREF frame)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(gdi::ColorToPixel(fill));
    // The frame is one pixel wide and lies inside the given size, so the fill covers w - 2 by h -
    // 2 pixels.
    for (int x = 0; x < w; ++x) {
        image.setPixel(x, 0, gdi::ColorToPixel(frame));
        image.setPixel(x, h - 1, gdi::ColorToPixel(frame));
    }
    for (int y = 0; y < h; ++y) {
        image.setPixel(0, y, gdi::ColorToPixel(frame));
        image.setPixel(w - 1, y, gdi::ColorToPixel(frame));
    }
    return image;
}

QString WriteJpeg(const QString& name, const QImage& image, int quality)
{
    const QString path = TestFile(name);
    EXPECT_TRUE(gdi::SaveAsJpeg(image, path, quality));
    return path;
}

QString WriteSpecialJpeg(const QString& name, int w, int h, JpegKind kind)
{
    const QString path = TestFile(name);
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    EXPECT_NE(out, nullptr);
    // EXPECT does not end the function, and libjpeg must not be given a null file.
    if (!out)
        return path;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before the compressor is created, as creation can
    // already report errors. The standard handler ends the process on a fatal one.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    const bool grey = kind == JpegKind::Grey, cmyk = kind == JpegKind::Cmyk;
    cinfo.input_components = grey ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space set above and overwrite the other parameters,
    // so quality, progression and arithmetic coding are set after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    if (kind == JpegKind::Arithmetic)
        cinfo.arith_code = TRUE;
    if (cmyk) {
        // Stores the four channels as they are, without a conversion to YCCK, and the Adobe marker
        // tells readers which of the two they have.
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = TRUE;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // The samples form a slanted ramp that differs by channel and wraps at 256: x = 10, y = 20,
    // channel 1 gives 30 + 100 + 60 = 190, while x = 20, y = 20, channel 2 gives 280, stored as
    // 24.
    std::vector<JSAMPLE> row(size_t(w) * size_t(cinfo.input_components));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[size_t(x * cinfo.input_components + c)] = JSAMPLE((x * 3 + y * 5 + c * 60) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing writes the remaining data through the open file, so it has to come before fclose.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
    return path;
}

QString WritePng(const QString& name, const QImage& image)
{
    const QString path = TestFile(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QString WriteBmp(const QString& name, const QImage& image)
{
    const QString path = TestFile(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = TestFile(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the QFile goes out of scope, so the bytes are written out by the
    // time the caller uses the path.
    file.write(bytes);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

gdi::COLORREF PixelOf(const DisplayPicture& picture, int x, int y)
{
    return gdi::GetPixel(picture.hDC(), x, y);
}

void UntilArrived(QzKoViewer& viewer)
{
    testsupport::RunUntil([&] { return !viewer.LoadPending(); }, 60000);
    // The wait can also end at its limit, so the state is checked again to tell an arrived photo
    // from a timeout.
    EXPECT_FALSE(viewer.LoadPending()) << "the photo has not arrived";
}

gdi::COLORREF ScreenPixel(QzKoViewer& viewer, int x, int y)
{
    return gdi::PixelToColor(viewer.UserControl.Surface().pixel(x, y));
}

int CountDiffering(const DisplayPicture& picture, int x, int y, int w, int h, gdi::COLORREF colour)
{
    // Zero means that the whole rectangle has the colour; the right and bottom edges x + w and y +
    // h are not part of it.
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (PixelOf(picture, xx, yy) != colour)
                ++n;
    return n;
}

gdi::COLORREF CoordColour(int tag, int x, int y)
{
    // A pixel tells where it came from: red holds x, green y, and blue the picture's tag.
    // Coordinates repeat after 256, so (300, 10) with tag 7 gives 44, 10, 7, the same as (44, 10).
    return gdi::RGB(x & 0xFF, y & 0xFF, tag);
}

QImage CoordPicture(int w, int h, int tag)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 keeps one 32-bit value per pixel, which allows whole rows to be written
        // directly instead of through setPixel.
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = gdi::ColorToPixel(CoordColour(tag, x, y));
    }
    return image;
}

QImage LookPicture(int w, int h, bool cool)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The disc sits one third across in the warm picture and two thirds across in the cool one, so
    // the two can be told apart by shape too. At 300 by 120 the centres are x = 100 and x = 200,
    // with y = 40 and radius 20.
    const int cx = w * (cool ? 2 : 1) / 3, cy = h / 3, r = std::max(4, h / 6);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // t rises from 0 at the top left to 255 at the bottom right; max keeps pictures one
            // pixel wide or high from dividing by zero. The warm colour then runs from 230, 120,
            // 60 to 145, 183, 111, so the channels stay within a byte.
            const int t = (x * 255 / std::max(1, w - 1) + y * 255 / std::max(1, h - 1)) / 2;
            int red = cool ? 40 + t / 4 : 230 - t / 3, green = cool ? 90 + t / 3 : 120 + t / 4,
                blue = cool ? 200 - t / 4 : 60 + t / 5;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                red = green = blue = 245;
            // The grid is applied last and halves what is there, so its lines also cross the disc,
            // where 245 becomes 122.
            if (x % 20 == 0 || y % 20 == 0) {
                red /= 2;
                green /= 2;
                blue /= 2;
            }
            row[x] = gdi::ColorToPixel(gdi::RGB(red, green, blue));
        }
    }
    return image;
}

void PutImage(DisplayPicture& picture, const QImage& image)
{
    gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(image);
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    gdi::BitBlt(picture.hDC(), 0, 0, image.width(), image.height(), dc, 0, 0, gdi::SRCCOPY);
    // The bitmap must be taken out of the device context before it is deleted, as GDI does not
    // delete a selected bitmap.
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
}

QImage ScreenImage(QzKoViewer& viewer)
{
    return viewer.UserControl.Surface().copy(0, 0, viewer.ViewWidth(), viewer.ViewHeight());
}

::testing::AssertionResult SameImage(const QImage& a, const QImage& b)
{
    // The loops below run over the size of the first image, so unequal sizes have to be turned
    // away before pixels are read from the second.
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                const gdi::COLORREF ca = gdi::PixelToColor(a.pixel(x, y)),
                                    cb = gdi::PixelToColor(b.pixel(x, y));
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << "): rgb " << gdi::GetRValue(ca) << " "
                       << gdi::GetGValue(ca) << " " << gdi::GetBValue(ca) << " against " << gdi::GetRValue(cb)
                       << " " << gdi::GetGValue(cb) << " " << gdi::GetBValue(cb);
            }
    return ::testing::AssertionSuccess();
}

QImage Sheet(const std::vector<QImage>& tiles, int columns)
{
    if (tiles.empty() || columns < 1)
        return QImage();
    constexpr int gap = 4;
    // The first tile sets the cell size. Larger tiles are cropped to it, and smaller ones leave
    // grey background showing.
    const int tw = tiles.front().width(), th = tiles.front().height();
    // Rounds up, so a partly filled last row still gets its space: 7 tiles in 3 columns make (7 +
    // 2) / 3 = 3 rows.
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    QImage sheet(columns * (tw + gap) + gap, rows * (th + gap) + gap, QImage::Format_RGB32);
    sheet.fill(0xFF808080);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles run from left to right, then down. With 3 columns and tiles 100 wide, tile 4 is in
        // column 1 of row 1 and starts at x = 4 + 104 = 108.
        const int left = gap + int(i % size_t(columns)) * (tw + gap),
                  top = gap + int(i / size_t(columns)) * (th + gap);
        for (int y = 0; y < std::min(th, tiles[i].height()); ++y)
            for (int x = 0; x < std::min(tw, tiles[i].width()); ++x)
                sheet.setPixel(left + x, top + y, tiles[i].pixel(x, y));
    }
    return sheet;
}

} // namespace displaytest
