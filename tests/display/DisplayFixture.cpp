#include "DisplayFixture.h"

#include "platform/gdi/Picture.h"

#include <QFile>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace displaytest {

QImage FramedPhoto(int w, int h, gdi::COLORREF fill, gdi::COLORREF frame)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(gdi::ColorToPixel(fill));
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
    if (!out)
        return path;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    const bool grey = kind == JpegKind::Grey, cmyk = kind == JpegKind::Cmyk;
    cinfo.input_components = grey ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    if (kind == JpegKind::Arithmetic)
        cinfo.arith_code = TRUE;
    if (cmyk) {
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = TRUE;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * size_t(cinfo.input_components));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[size_t(x * cinfo.input_components + c)] = JSAMPLE((x * 3 + y * 5 + c * 60) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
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
    file.write(bytes);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

gdi::COLORREF PixelOf(const DisplayPicture& picture, int x, int y)
{
    return gdi::GetPixel(picture.hDC(), x, y);
}

gdi::COLORREF ScreenPixel(QzKoViewer& viewer, int x, int y)
{
    return gdi::PixelToColor(viewer.UserControl.Surface().pixel(x, y));
}

int CountDiffering(const DisplayPicture& picture, int x, int y, int w, int h, gdi::COLORREF colour)
{
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (PixelOf(picture, xx, yy) != colour)
                ++n;
    return n;
}

} // namespace displaytest
