#include "platform/gdi/ReducedDecode.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <png.h>
#include <vector>

namespace gdi {

namespace {

// Averages whole rows of opaque pixels into boxes of factor x factor. The
// rows may come top first or bottom first, one after the other; a box is
// written once its last row has come. Holds the result and one row of sums.
class BoxReducer {
public:
    BoxReducer(int width, int height, int factor)
        : width_(width), height_(height), factor_(factor),
          image_(NewSurfaceImage((width + factor - 1) / factor, (height + factor - 1) / factor)),
          sums_(image_.isNull() ? 0 : size_t(image_.width()) * 3, 0)
    {
    }
    bool Ok() const { return !image_.isNull(); }

    // Row y of the picture, pixels 0xAARRGGBB whose alpha is ignored.
    void AddRow(int y, const uint32_t* row)
    {
        uint64_t* sum = sums_.data();
        for (int x = 0, bx = 0; x < width_; ++bx) {
            // A box's part of one row: at most factor x 255, well within 32 bits.
            uint32_t blue = 0, green = 0, red = 0;
            for (const int end = std::min(width_, x + factor_); x < end; ++x) {
                const uint32_t p = row[x];
                blue += p & 0xFF;
                green += (p >> 8) & 0xFF;
                red += (p >> 16) & 0xFF;
            }
            uint64_t* box = sum + size_t(bx) * 3;
            box[0] += blue;
            box[1] += green;
            box[2] += red;
        }
        const int boxRow = y / factor_;
        const int rowsInBox = std::min(factor_, height_ - boxRow * factor_);
        if (++rows_ < rowsInBox)
            return;
        auto* out = reinterpret_cast<uint32_t*>(image_.scanLine(boxRow));
        for (int bx = 0; bx < image_.width(); ++bx) {
            const uint64_t n = uint64_t(rowsInBox) * std::min(factor_, width_ - bx * factor_);
            const uint64_t* box = sum + size_t(bx) * 3;
            out[bx] = 0xFF000000u | uint32_t((box[2] + n / 2) / n) << 16 |
                      uint32_t((box[1] + n / 2) / n) << 8 | uint32_t((box[0] + n / 2) / n);
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        rows_ = 0;
    }

    QImage Take() { return std::move(image_); }

private:
    int width_, height_, factor_;
    QImage image_;
    std::vector<uint64_t> sums_;
    int rows_ = 0; // of the box being summed
};

// ---------------------------------------------------------------- PNG

struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t at;
};

void PngRead(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

// libpng leaves by longjmp on damaged data: these two hold nothing that
// needs its destructor, and what they work on is made before.

// Reads the header and sets the rows to come as 8-bit BGRA. False when
// damaged; *interlaced tells an interlaced file, *alpha one that has transparency.
bool PngStart(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, bool* interlaced,
              bool* alpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    *alpha =
        (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette, grey below 8 bits and a transparent colour
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(*width) * 4;
}

// Premultiplied, the colour over black, as the whole picture's decode composes it.
void OverBlack(uint32_t* row, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t p = row[x], a = p >> 24;
        if (a == 0xFF)
            continue;
        const auto part = [a](uint32_t c) { return (c * a + 127) / 255; };
        row[x] = 0xFF000000u | part((p >> 16) & 0xFF) << 16 | part((p >> 8) & 0xFF) << 8 | part(p & 0xFF);
    }
}

bool PngRows(png_structp png, uint32_t* row, int width, int height, bool alpha, BoxReducer* reducer)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        if (alpha)
            OverBlack(row, width);
        reducer->AddRow(y, row);
    }
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// ---------------------------------------------------------------- BMP

uint32_t Le(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Rows of palette indices, written to the reducer as colours.
struct IndexRows {
    const std::vector<uint32_t>& palette; // 256 entries, black past the file's
    std::vector<uint8_t> indices;
    std::vector<uint32_t> pixels;
    BoxReducer& reducer;
    int height;
    bool bottomUp;
    int next = 0; // the next stored row

    // The row in indices as stored row `next`, then indices cleared.
    void Emit()
    {
        if (next >= height)
            return;
        for (size_t x = 0; x < pixels.size(); ++x)
            pixels[x] = palette[indices[x]];
        reducer.AddRow(bottomUp ? height - 1 - next : next, pixels.data());
        std::fill(indices.begin(), indices.end(), 0);
        ++next;
    }
};

// RLE8 or RLE4 data to rows; what the data leaves out is index 0. False
// when the data ends before the last row without marking the picture's end
// (the whole-picture reader refuses such a file too).
bool DecodeRle(const uint8_t* p, const uint8_t* end, bool four, IndexRows& rows)
{
    const int width = int(rows.indices.size());
    int x = 0;
    const auto put = [&](uint8_t index) {
        if (x < width)
            rows.indices[size_t(x)] = index;
        ++x;
    };
    bool ended = false;
    while (end - p >= 2 && rows.next < rows.height) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of the row
            rows.Emit();
            x = 0;
        } else if (value == 1) { // end of the picture
            ended = true;
            break;
        } else if (value == 2) { // move right and up
            if (end - p < 2)
                break;
            x += p[0];
            for (int dy = 0; dy < p[1] && rows.next < rows.height; ++dy)
                rows.Emit();
            p += 2;
        } else { // `value` pixels as they are, padded to two bytes
            const int bytes = four ? (value + 1) / 2 : value;
            if (end - p < bytes)
                break;
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
            p += (bytes + 1) & ~1;
        }
    }
    ended = ended || rows.next >= rows.height;
    while (rows.next < rows.height)
        rows.Emit();
    return ended;
}

} // namespace

int ReductionFactor(QSize stored, QSize fitInto)
{
    if (fitInto.width() <= 0 || fitInto.height() <= 0)
        return 1;
    int factor = 1;
    for (int f = 2; (stored.width() + f - 1) / f >= fitInto.width() &&
                    (stored.height() + f - 1) / f >= fitInto.height() && f <= stored.width();
         ++f)
        factor = f;
    return factor;
}

std::optional<QImage> DecodePngReduced(const QByteArray& data, int factor)
{
    PngReader reader;
    if (!reader.png || !reader.info)
        return QImage();
    PngSource source{reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), 0};
    png_set_read_fn(reader.png, &source, PngRead);
    png_uint_32 width = 0, height = 0;
    bool interlaced = false, alpha = false;
    if (!PngStart(reader.png, reader.info, &width, &height, &interlaced, &alpha))
        return QImage();
    // Its passes each hold part of every row: only the whole picture has them together.
    if (interlaced)
        return std::nullopt;
    if (!SurfaceSizeAllowed(width, height))
        return QImage();
    BoxReducer reducer(int(width), int(height), factor);
    std::vector<uint32_t> row(width);
    if (!reducer.Ok() || !PngRows(reader.png, row.data(), int(width), int(height), alpha, &reducer))
        return QImage();
    return reducer.Take();
}

std::optional<QImage> DecodeBmpReduced(const QByteArray& data, int factor)
{
    const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
    const qint64 size = data.size();
    if (size < 26)
        return QImage();
    const uint32_t dataOffset = Le(d + 10, 4);
    const uint32_t headerSize = Le(d + 14, 4);
    const bool os2 = headerSize == 12;
    if (!os2 && (headerSize != 40 || size < 54))
        return std::nullopt; // the later headers may carry colour masks and alpha
    const int64_t width = os2 ? int64_t(Le(d + 18, 2)) : int64_t(int32_t(Le(d + 18, 4)));
    const int64_t storedHeight = os2 ? int64_t(Le(d + 20, 2)) : int64_t(int32_t(Le(d + 22, 4)));
    const int bits = int(Le(d + (os2 ? 24 : 28), 2));
    const uint32_t compression = os2 ? 0 : Le(d + 30, 4);
    const int64_t height = std::abs(storedHeight);
    const bool bottomUp = storedHeight > 0;
    const bool rle = compression == 1 || compression == 2;
    if (!(compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) &&
        !(compression == 1 && bits == 8) && !(compression == 2 && bits == 4))
        return std::nullopt;
    if (!SurfaceSizeAllowed(width, height) || dataOffset >= size || (rle && !bottomUp))
        return QImage();

    // The palette, after the header: 3 bytes an entry in the old header, else 4.
    std::vector<uint32_t> palette(256, 0xFF000000u);
    if (bits <= 8) {
        const uint32_t used = os2 ? 0 : Le(d + 46, 4);
        const int64_t count = used ? used : (1 << bits);
        const int entry = os2 ? 3 : 4;
        const int64_t at = 14 + headerSize;
        if (count > 256 || at + count * entry > dataOffset)
            return QImage();
        for (int64_t i = 0; i < count; ++i)
            palette[size_t(i)] = 0xFF000000u | (Le(d + at + i * entry, 3) & 0xFFFFFFu);
    }
    BoxReducer reducer(int(width), int(height), factor);
    if (!reducer.Ok())
        return QImage();
    IndexRows rows{palette,
                   std::vector<uint8_t>(size_t(width), 0),
                   std::vector<uint32_t>(size_t(width)),
                   reducer,
                   int(height),
                   bottomUp};
    if (rle) {
        if (!DecodeRle(d + dataOffset, d + size, compression == 2, rows))
            return QImage();
        return reducer.Take();
    }
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (dataOffset + stride * height > size)
        return QImage();
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* in = d + dataOffset + r * stride;
        if (bits <= 8) {
            const int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (int64_t x = 0; x < width; ++x) {
                const int shift = 8 - bits * int(x % perByte + 1);
                rows.indices[size_t(x)] = uint8_t((in[x / perByte] >> shift) & mask);
            }
            rows.Emit();
            continue;
        }
        const int step = bits / 8;
        for (int64_t x = 0; x < width; ++x)
            rows.pixels[size_t(x)] = 0xFF000000u | (Le(in + x * step, 3) & 0xFFFFFFu);
        reducer.AddRow(int(bottomUp ? height - 1 - r : r), rows.pixels.data());
    }
    return reducer.Take();
}

} // namespace gdi
