#pragma once
// PNG files for tests and benchmarks, written with libpng row by row.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <png.h>

namespace testsupport {

// A PNG written row by row (rowAt(y) gives row y as stored), so a huge
// picture of one colour never is in memory whole. `prepare` may set more
// (a palette, a transparent colour, filters, compression) before the header
// is written; rows are stored unfiltered unless it says otherwise.
inline QByteArray PngWritten(int width, int height, int colourType, int bitsASample, bool interlaced,
                             const std::function<const uint8_t*(int y)>& rowAt,
                             const std::function<void(png_structp, png_infop)>& prepare = {})
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), qsizetype(n));
        },
        nullptr);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), bitsASample, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (prepare)
        prepare(png, info);
    png_write_info(png, info);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, rowAt(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace testsupport
