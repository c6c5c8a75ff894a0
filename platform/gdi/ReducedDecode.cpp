#include "platform/gdi/ReducedDecode.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Inflater.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace gdi {

namespace {

// The sums of `columns` boxes' columns, channel by channel, `Channels` sums
// a column.
template <int Channels, typename Sum>
void AddColumns(const Sum* sum, int columns, uint64_t* c)
{
    uint64_t total[Channels] = {};
    for (int x = 0; x < columns; ++x, sum += Channels)
        for (int k = 0; k < Channels; ++k)
            total[k] += sum[k];
    for (int k = 0; k < Channels; ++k)
        c[k] = total[k];
}

// Averages whole rows into boxes of factor x factor. A row holds 1, 3 or 4
// bytes a pixel as its layout says (the fourth is ignored), transparency
// already composed. The rows may come top first or bottom first, one after
// the other; a box is written once its last row has come. Holds the result
// and a sum for each byte of a row: of 16 bits while a box's rows cannot
// pass them (twice as many added at once), else of 32.
class BoxReducer {
public:
    enum class Layout { Grey, Rgb, Bgr, Bgrx };
    BoxReducer(int width, int height, int factor, Layout layout)
        : width_(width), height_(height), factor_(factor), layout_(layout),
          channels_(layout == Layout::Grey ? 1 : 3 + int(layout == Layout::Bgrx)),
          image_(NewPictureImage((width + factor - 1) / factor, (height + factor - 1) / factor))
    {
        const size_t bytes = image_.isNull() || factor == 1 ? 0 : size_t(width) * size_t(channels_);
        if (factor * 255 <= 0xFFFF)
            narrow_.assign(bytes, 0);
        else
            wide_.assign(bytes, 0);
    }
    bool Ok() const { return !image_.isNull(); }

    void AddRow(int y, const uint8_t* row)
    {
        if (factor_ == 1)
            Put(y, row);
        else if (!narrow_.empty())
            AddRowTo(y, row, narrow_);
        else
            AddRowTo(y, row, wide_);
    }

    QImage Take() { return std::move(image_); }

private:
    template <typename Sum>
    void AddRowTo(int y, const uint8_t* row, std::vector<Sum>& sums)
    {
        // A column adds up at most factor rows of 255: within 16 bits while
        // factor x 255 fits them, within 32 for up to 32,767 rows.
        Sum* sum = sums.data();
        for (size_t i = 0, n = sums.size(); i < n; ++i)
            sum[i] = Sum(sum[i] + row[i]);
        const int boxRow = y / factor_;
        const int rowsInBox = std::min(factor_, height_ - boxRow * factor_);
        if (++rows_ < rowsInBox)
            return;
        auto* out = reinterpret_cast<uint32_t*>(image_.scanLine(boxRow));
        for (int bx = 0; bx < image_.width(); ++bx) {
            const int x0 = bx * factor_, x1 = std::min(width_, x0 + factor_);
            uint64_t c[4] = {};
            const Sum* column = sum + size_t(x0) * size_t(channels_);
            if (channels_ == 1)
                AddColumns<1>(column, x1 - x0, c);
            else if (channels_ == 3)
                AddColumns<3>(column, x1 - x0, c);
            else
                AddColumns<4>(column, x1 - x0, c);
            const uint64_t n = uint64_t(rowsInBox) * uint64_t(x1 - x0);
            for (uint64_t& v : c)
                v = (v + n / 2) / n;
            if (layout_ == Layout::Grey)
                c[1] = c[2] = c[0];
            else if (layout_ != Layout::Rgb)
                std::swap(c[0], c[2]); // blue first
            out[bx] = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
        }
        std::fill(sums.begin(), sums.end(), Sum(0));
        rows_ = 0;
    }

    // A row at full size.
    void Put(int y, const uint8_t* row)
    {
        auto* out = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        const int step = channels_;
        for (int x = 0; x < width_; ++x, row += step) {
            if (layout_ == Layout::Grey)
                out[x] = 0xFF000000u | uint32_t(row[0]) * 0x010101u;
            else if (layout_ == Layout::Rgb)
                out[x] = 0xFF000000u | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
            else
                out[x] = 0xFF000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
        }
    }

    int width_, height_, factor_;
    Layout layout_;
    int channels_;
    QImage image_;
    std::vector<uint16_t> narrow_; // the sums while factor x 255 fits 16 bits
    std::vector<uint32_t> wide_;   // else
    int rows_ = 0;                 // of the box being summed
};

// ---------------------------------------------------------------- PNG

// The file's bytes in order, from memory or read from the file a piece at a
// time, so a huge file is never held whole.
class PngSource {
public:
    // From the file's start; `file` is positioned there. Reading stops as
    // soon as `dropped` says so.
    PngSource(QIODevice& file, qint64 size, const std::function<bool()>& dropped)
        : file_(file), size_(size_t(std::max<qint64>(size, 0))), dropped_(dropped)
    {
    }

    size_t Left() const { return size_ - at_; }
    // The next count bytes into out; false when the file ends before.
    bool Read(uint8_t* out, size_t count)
    {
        const uint8_t* bytes = Piece(count);
        if (!bytes)
            return false;
        std::memcpy(out, bytes, count);
        return true;
    }
    // The next count bytes, valid until the next read; null when the file
    // ends before.
    const uint8_t* Piece(size_t count)
    {
        if (count > Left() || (dropped_ && dropped_()))
            return nullptr;
        buffer_.resize(std::max(buffer_.size(), count));
        if (file_.read(reinterpret_cast<char*>(buffer_.data()), qint64(count)) != qint64(count))
            return nullptr;
        const uint8_t* bytes = buffer_.data();
        at_ += count;
        const size_t kept = std::min<size_t>(count, last_.size());
        std::memmove(last_.data(), last_.data() + kept, last_.size() - kept);
        std::memcpy(last_.data() + last_.size() - kept, bytes + count - kept, kept);
        return bytes;
    }
    // The last 8 bytes read (zeros before the first).
    const uint8_t* Last8() const { return last_.data(); }

private:
    QIODevice& file_;
    size_t size_;
    size_t at_ = 0;
    std::function<bool()> dropped_;
    std::vector<uint8_t> buffer_;
    std::array<uint8_t, 8> last_{};
};

void PngRead(png_structp png, png_bytep out, size_t count)
{
    if (!static_cast<PngSource*>(png_get_io_ptr(png))->Read(out, count))
        png_error(png, "truncated");
}

[[noreturn]] void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

uint8_t OverBlack(uint32_t colour, uint32_t alpha)
{
    return uint8_t((colour * alpha + 127) / 255);
}

// libpng leaves by longjmp on damaged data: these hold nothing that needs
// its destructor, and what they work on is made before.

// Reads the chunks before the rows. False when damaged.
bool PngInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Sets the rows to come as 8-bit BGRA; with combinePasses an interlaced
// picture's passes come combined into whole rows, else each pass's rows come
// as they are stored. False when damaged.
bool PngTransforms(png_structp png, png_infop info, bool combinePasses)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (combinePasses)
        png_set_interlace_handling(png);
    png_set_expand(png); // palette, grey below 8 bits and a transparent colour
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(png_get_image_width(png, info)) * 4;
}

bool PngRows(png_structp png, uint8_t* row, int width, int height, bool alpha, BoxReducer* reducer)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        if (alpha)
            for (uint8_t* p = row; p < row + size_t(width) * 4; p += 4)
                for (int k = 0; k < 3; ++k)
                    p[k] = OverBlack(p[k], p[3]);
        reducer->AddRow(y, row);
    }
    return true;
}

// Every transparent pixel of the BGRA rows composed over black, made opaque.
void ComposeOverBlack(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (uint8_t* end = p + size_t(image.width()) * 4; p < end; p += 4) {
            for (int k = 0; k < 3; ++k)
                p[k] = OverBlack(p[k], p[3]);
            p[3] = 0xFF;
        }
    }
}

// An interlaced picture's passes, combined by libpng in the picture's own rows.
bool PngPassesCombined(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// Adds the pixels of an interlaced picture's seven passes, each a grid of
// its own over the picture, to the sums of their boxes (blue, green, red),
// as they come. False when damaged.
template <typename Sum>
bool PngPassSums(png_structp png, uint8_t* row, int width, int height, int factor, bool alpha, Sum* sums,
                 size_t boxesAcross)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(png_uint_32(width), pass);
        const png_uint_32 rows = PNG_PASS_ROWS(png_uint_32(height), pass);
        if (columns == 0 || rows == 0)
            continue; // libpng passes over it too
        const int step = 1 << PNG_PASS_COL_SHIFT(pass);
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(png, row, nullptr);
            const int y = int(PNG_PASS_START_ROW(pass) + (r << PNG_PASS_ROW_SHIFT(pass)));
            Sum* boxRow = sums + size_t(y / factor) * boxesAcross * 3;
            int x = int(PNG_PASS_START_COL(pass));
            for (const uint8_t *p = row, *end = row + size_t(columns) * 4; p < end; p += 4, x += step) {
                Sum* sum = boxRow + size_t(x / factor) * 3;
                for (int k = 0; k < 3; ++k)
                    sum[k] = Sum(sum[k] + (alpha ? OverBlack(p[k], p[3]) : p[k]));
            }
        }
    }
    return true;
}

// An interlaced picture reduced by factor > 1: the sums of all boxes are
// held until the last pass, each in a Sum that holds factor² times 255.
template <typename Sum>
QImage PngPassesReduced(png_structp png, int width, int height, int factor, bool alpha)
{
    const int across = (width + factor - 1) / factor, down = (height + factor - 1) / factor;
    QImage image = NewPictureImage(across, down);
    if (image.isNull())
        return image;
    std::vector<Sum> sums(size_t(across) * size_t(down) * 3, 0);
    std::vector<uint8_t> row(size_t(width) * 4);
    if (!PngPassSums<Sum>(png, row.data(), width, height, factor, alpha, sums.data(), size_t(across)))
        return QImage();
    for (int by = 0; by < down; ++by) {
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(by));
        const uint64_t rowsIn = uint64_t(std::min(factor, height - by * factor));
        for (int bx = 0; bx < across; ++bx) {
            const Sum* sum = sums.data() + (size_t(by) * size_t(across) + size_t(bx)) * 3;
            const uint64_t n = rowsIn * uint64_t(std::min(factor, width - bx * factor));
            uint32_t pixel = 0xFF000000u;
            for (int k = 0; k < 3; ++k)
                pixel |= uint32_t((uint64_t(sum[k]) + n / 2) / n) << (8 * k);
            out[bx] = pixel;
        }
    }
    return image;
}

// The smallest sum of a box's channel for factor: 16-bit up to 16 x 16
// boxes, 32-bit up to 4096 x 4096.
size_t PassSumBytes(int factor)
{
    return factor <= 16 ? 2 : factor <= 4096 ? 4 : 8;
}

QImage PngInterlaced(png_structp png, int width, int height, int factor, bool alpha)
{
    if (factor == 1) {
        QImage image = NewPictureImage(width, height);
        if (image.isNull())
            return image;
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            rows[size_t(y)] = image.scanLine(y);
        if (!PngPassesCombined(png, rows.data()))
            return QImage();
        if (alpha)
            ComposeOverBlack(image);
        return image;
    }
    switch (PassSumBytes(factor)) {
    case 2:
        return PngPassesReduced<uint16_t>(png, width, height, factor, alpha);
    case 4:
        return PngPassesReduced<uint32_t>(png, width, height, factor, alpha);
    default:
        return PngPassesReduced<uint64_t>(png, width, height, factor, alpha);
    }
}

// ---- Rows of 8-bit samples, read here rather than through libpng: the
// inflate copies repeated runs in words, which makes a huge picture of
// few colours several times faster to reduce.

uint32_t Be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The data of the IDAT chunks, handed to the inflater a piece at a time,
// each chunk checked against its CRC once read. A chunk cut short by the
// file's end is left out.
class IdatPieces {
public:
    explicit IdatPieces(PngSource& source) : source_(source) {}

    // Starts on the chunk whose length and type were read last; false when
    // it is no IDAT chunk or is cut short.
    bool Begin()
    {
        const uint8_t* header = source_.Last8();
        if (std::memcmp(header + 4, "IDAT", 4) != 0)
            return false;
        const uint32_t length = Be32(header);
        if (length > source_.Left() || source_.Left() - length < 4)
            return false;
        left_ = length;
        crc_ = uint32_t(crc32(0, header + 4, 4));
        open_ = true;
        return true;
    }

    bool Next(Inflater::Part* part)
    {
        constexpr size_t kPiece = 256 * 1024;
        for (;;) {
            if (open_ && left_ > 0) {
                const size_t count = std::min<size_t>(left_, kPiece);
                const uint8_t* bytes = source_.Piece(count);
                if (!bytes)
                    return false;
                crc_ = uint32_t(crc32(crc_, bytes, uInt(count)));
                left_ -= count;
                *part = {bytes, count};
                return true;
            }
            if (open_) {
                uint8_t stored[4];
                if (!source_.Read(stored, 4) || Be32(stored) != crc_)
                    return false;
                open_ = false;
            }
            uint8_t header[8];
            if (source_.Left() < 12 || !source_.Read(header, 8) || !Begin()) {
                *part = {nullptr, 0};
                return true;
            }
        }
    }

private:
    PngSource& source_;
    size_t left_ = 0; // of the chunk's data, not yet handed on
    uint32_t crc_ = 0;
    bool open_ = false;
};

uint8_t Paeth(int left, int up, int upLeft)
{
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    return uint8_t(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
}

// Row `raw` (after its filter byte) undone into `row`, `prior` being the
// row above undone (zeros above the first). False for an unknown filter.
bool Unfilter(uint8_t filter, const uint8_t* raw, const uint8_t* prior, uint8_t* row, size_t count,
              size_t bpp)
{
    switch (filter) {
    case 0:
        std::memcpy(row, raw, count);
        return true;
    case 1:
        std::memcpy(row, raw, std::min(bpp, count));
        for (size_t i = bpp; i < count; ++i)
            row[i] = uint8_t(raw[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < count; ++i)
            row[i] = uint8_t(raw[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < count; ++i)
            row[i] = uint8_t(raw[i] + ((i >= bpp ? row[i - bpp] : 0) + prior[i]) / 2);
        return true;
    case 4:
        for (size_t i = 0; i < count; ++i)
            row[i] = i >= bpp ? uint8_t(raw[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]))
                              : uint8_t(raw[i] + prior[i]);
        return true;
    default:
        return false;
    }
}

// What a row's samples become for the reducer: grey or RGB as they are, or
// through a table of colours (a palette, a transparent colour, alpha).
struct EightBitRows {
    int colourType;
    size_t width;
    size_t channels;              // stored bytes a pixel
    std::vector<uint8_t> palette; // 256 RGB entries, composed over black
    bool transparentColour = false;
    uint8_t transparent[3] = {};
    std::vector<uint8_t> converted;

    BoxReducer::Layout Layout() const
    {
        return colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA
                   ? BoxReducer::Layout::Grey
                   : BoxReducer::Layout::Rgb;
    }

    const uint8_t* Convert(const uint8_t* row)
    {
        uint8_t* out = converted.data();
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
            if (!transparentColour)
                return row;
            for (size_t x = 0; x < width; ++x)
                out[x] = row[x] == transparent[0] ? 0 : row[x];
            return out;
        case PNG_COLOR_TYPE_RGB:
            if (!transparentColour)
                return row;
            for (size_t x = 0; x < width * 3; x += 3) {
                const bool clear = std::memcmp(row + x, transparent, 3) == 0;
                for (size_t k = 0; k < 3; ++k)
                    out[x + k] = clear ? 0 : row[x + k];
            }
            return out;
        case PNG_COLOR_TYPE_PALETTE:
            for (size_t x = 0; x < width; ++x)
                std::memcpy(out + x * 3, palette.data() + size_t(row[x]) * 3, 3);
            return out;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            for (size_t x = 0; x < width; ++x)
                out[x] = OverBlack(row[x * 2], row[x * 2 + 1]);
            return out;
        default: // RGBA
            for (size_t x = 0; x < width; ++x)
                for (size_t k = 0; k < 3; ++k)
                    out[x * 3 + k] = OverBlack(row[x * 4 + k], row[x * 4 + 3]);
            return out;
        }
    }
};

EightBitRows RowsOf(png_structp png, png_infop info)
{
    EightBitRows rows;
    rows.colourType = png_get_color_type(png, info);
    rows.width = png_get_image_width(png, info);
    rows.channels = png_get_channels(png, info);
    rows.converted.resize(rows.width * 3);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p colour = nullptr;
    const bool hasTrns = png_get_tRNS(png, info, &alpha, &alphaCount, &colour) != 0;
    if (rows.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        rows.palette.assign(256 * 3, 0); // an index past the palette is black
        for (int i = 0; i < count; ++i) {
            const uint32_t a = hasTrns && alpha && i < alphaCount ? alpha[i] : 255;
            rows.palette[size_t(i) * 3] = OverBlack(entries[i].red, a);
            rows.palette[size_t(i) * 3 + 1] = OverBlack(entries[i].green, a);
            rows.palette[size_t(i) * 3 + 2] = OverBlack(entries[i].blue, a);
        }
    } else if (hasTrns && colour) {
        const bool grey = rows.colourType == PNG_COLOR_TYPE_GRAY;
        const png_uint_16 samples[3] = {grey ? colour->gray : colour->red, colour->green, colour->blue};
        // A value past 8 bits matches no sample.
        rows.transparentColour = true;
        for (size_t k = 0; k < (grey ? 1 : 3); ++k) {
            rows.transparent[k] = uint8_t(samples[k]);
            rows.transparentColour = rows.transparentColour && samples[k] <= 255;
        }
    }
    return rows;
}

// The rows from the first IDAT chunk on (its length and type were read
// last), reduced. Null when damaged.
QImage EightBitReduced(png_structp png, png_infop info, PngSource& source, int factor)
{
    EightBitRows rows = RowsOf(png, info);
    const int width = int(rows.width), height = int(png_get_image_height(png, info));
    const size_t count = rows.width * rows.channels;
    IdatPieces pieces(source);
    if (!pieces.Begin())
        return QImage();
    BoxReducer reducer(width, height, factor, rows.Layout());
    if (!reducer.Ok())
        return QImage();
    Inflater inflater([&pieces](Inflater::Part* part) { return pieces.Next(part); }, count + 1);
    // Two rows undone, the one above and this one; a row stored unfiltered
    // is used where the inflater holds it.
    std::vector<uint8_t> zeros(count, 0),
        undone[2] = {std::vector<uint8_t>(count), std::vector<uint8_t>(count)};
    const uint8_t* prior = zeros.data();
    bool priorInWindow = false;
    for (int y = 0; y < height; ++y) {
        if (!inflater.Need(count + 1))
            return QImage();
        const uint8_t* stored = inflater.Waiting();
        if (priorInWindow)
            prior = stored - count; // the row before, after its filter byte
        const uint8_t* row = stored + 1;
        if (stored[0] != 0) {
            uint8_t* into = undone[y & 1].data();
            if (!Unfilter(stored[0], stored + 1, prior, into, count, rows.channels))
                return QImage();
            row = into;
        }
        reducer.AddRow(y, rows.Convert(row));
        prior = row;
        priorInWindow = stored[0] == 0;
        inflater.Take(count + 1);
    }
    // The rows are whole only when the stream's sum holds.
    if (!inflater.Finish())
        return QImage();
    return reducer.Take();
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

// The largest header (124 bytes after the file's 14), colour masks after
// the first of the longer headers, and a palette of 256 entries.
constexpr qint64 kBmpPrefixBytes = 14 + 124 + 16 + 256 * 4;
// How much of the rows is read at once.
constexpr int64_t kBmpPieceBytes = 4LL << 20;

uint32_t Le(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The header sizes read here: the old one of OS/2, the first one of Windows
// and its later ones, which may carry colour masks and alpha, and the later
// one of OS/2, whose first 40 bytes are those of Windows' first.
bool KnownBmpHeader(uint32_t headerSize)
{
    return headerSize == 12 || headerSize == 40 || headerSize == 52 || headerSize == 56 ||
           headerSize == 64 || headerSize == 108 || headerSize == 124;
}

// The kinds of pixel data read here: palette indices as they are or in runs,
// 16 bits of 5-5-5, 24 and 32 bits, and 16 or 32 bits by colour masks (the
// later OS/2 header has no masks: its compressions 3 and 4 are other codes).
bool BmpReadHere(uint32_t headerSize, int bits, uint32_t compression)
{
    if (headerSize == 64 && compression > 2)
        return false;
    switch (compression) {
    case 0:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case 1:
        return bits == 8;
    case 2:
        return bits == 4;
    case 3:
    case 6:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Pixels of 16 or 32 bits, each colour where its mask says: to BGRX, each
// channel scaled to 8 bits, transparency (when there is a mask for it)
// composed over black.
class Masks {
public:
    Masks() = default;
    explicit Masks(std::array<uint32_t, 4> masks) : masks_(masks)
    {
        for (size_t k = 0; k < 4; ++k) {
            const uint32_t mask = masks_[k];
            shifts_[k] = mask ? std::countr_zero(mask) : 0;
            highest_[k] = mask >> shifts_[k];
            if (mask && highest_[k] <= 0xFFFF) {
                tables_[k].resize(size_t(highest_[k]) + 1);
                for (uint32_t v = 0; v <= highest_[k]; ++v)
                    tables_[k][v] = Scaled(v, highest_[k]);
            }
        }
    }
    uint32_t Pixel(uint32_t stored) const
    {
        const uint32_t alpha = masks_[3] ? Channel(stored, 3) : 255;
        uint32_t pixel = 0xFF000000u;
        for (size_t k = 0; k < 3; ++k) // blue, green, red from the low byte up
            pixel |= uint32_t(OverBlack(Channel(stored, 2 - k), alpha)) << (8 * k);
        return pixel;
    }

private:
    static uint8_t Scaled(uint64_t value, uint64_t highest)
    {
        return uint8_t((value * 255 + highest / 2) / highest);
    }
    uint8_t Channel(uint32_t stored, size_t k) const
    {
        if (!masks_[k])
            return 0;
        const uint32_t value = (stored & masks_[k]) >> shifts_[k];
        return tables_[k].empty() ? Scaled(value, highest_[k]) : tables_[k][value];
    }

    std::array<uint32_t, 4> masks_{}; // red, green, blue, alpha
    std::array<int, 4> shifts_{};
    std::array<uint32_t, 4> highest_{};
    std::array<std::vector<uint8_t>, 4> tables_;
};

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
        reducer.AddRow(bottomUp ? height - 1 - next : next, reinterpret_cast<const uint8_t*>(pixels.data()));
        std::fill(indices.begin(), indices.end(), 0);
        ++next;
    }
};

// RLE8 or RLE4 data to rows; what the data leaves out is index 0, and what
// a run or a move puts past the row's end is cut there. False when the data
// ends before the last row without marking the picture's end (the
// whole-picture reader refuses such a file too).
bool DecodeRle(const uint8_t* p, const uint8_t* end, bool four, IndexRows& rows)
{
    const int width = int(rows.indices.size());
    int x = 0; // never past width
    // The n pixels index(i), i from 0, from x on, as far as the row goes.
    const auto put = [&](int n, const auto& index) {
        const int inRow = std::min(n, width - x);
        for (int i = 0; i < inRow; ++i)
            rows.indices[size_t(x + i)] = index(i);
        x += inRow;
    };
    bool ended = false;
    while (end - p >= 2 && rows.next < rows.height) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            const uint8_t high = four ? uint8_t(value >> 4) : value,
                          low = four ? uint8_t(value & 0x0F) : value;
            put(count, [&](int i) { return (i & 1) ? low : high; });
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
            x = std::min(width, x + p[0]);
            for (int dy = 0; dy < p[1] && rows.next < rows.height; ++dy)
                rows.Emit();
            p += 2;
        } else { // `value` pixels as they are, padded to two bytes
            const int bytes = four ? (value + 1) / 2 : value;
            if (end - p < bytes)
                break;
            const uint8_t* stored = p;
            if (four)
                put(value, [&](int i) {
                    return (i & 1) ? uint8_t(stored[i / 2] & 0x0F) : uint8_t(stored[i / 2] >> 4);
                });
            else
                put(value, [&](int i) { return stored[i]; });
            p += std::min<ptrdiff_t>((bytes + 1) & ~1, end - p);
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

namespace {

QImage DecodePng(PngSource& source, int factor)
{
    PngReader reader;
    if (!reader.png || !reader.info)
        return QImage();
    png_set_read_fn(reader.png, &source, PngRead);
    if (!PngInfo(reader.png, reader.info))
        return QImage();
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (!PixelCountAllowed(width, height))
        return QImage();
    const bool interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    // libpng stops having read the first IDAT chunk's length and type.
    if (!interlaced && png_get_bit_depth(reader.png, reader.info) == 8 &&
        std::memcmp(source.Last8() + 4, "IDAT", 4) == 0)
        return EightBitReduced(reader.png, reader.info, source, factor);

    const bool alpha = (png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_ALPHA) ||
                       png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    if (!PngTransforms(reader.png, reader.info, interlaced && factor == 1))
        return QImage();
    if (interlaced)
        return PngInterlaced(reader.png, int(width), int(height), factor, alpha);
    BoxReducer reducer(int(width), int(height), factor, BoxReducer::Layout::Bgrx);
    std::vector<uint8_t> row(size_t(width) * 4);
    if (!reducer.Ok() || !PngRows(reader.png, row.data(), int(width), int(height), alpha, &reducer))
        return QImage();
    return reducer.Take();
}

} // namespace

QImage DecodePngReduced(QIODevice& file, int factor, const std::function<bool()>& dropped)
{
    if (!file.seek(0))
        return QImage();
    PngSource source(file, file.size(), dropped);
    return DecodePng(source, factor);
}

std::optional<QImage> DecodeBmpReduced(QIODevice& in, int factor, const std::function<bool()>& dropped)
{
    // The headers, the colour masks and the palette lie within the first bytes.
    const qint64 size = in.size();
    if (!in.seek(0))
        return QImage();
    const QByteArray prefix = in.read(kBmpPrefixBytes);
    if (prefix.size() != std::min(size, kBmpPrefixBytes))
        return QImage();
    const auto* d = reinterpret_cast<const uint8_t*>(prefix.constData());
    if (size < 18)
        return QImage();
    const uint32_t dataOffset = Le(d + 10, 4);
    const uint32_t headerSize = Le(d + 14, 4);
    const bool os2 = headerSize == 12;
    if (!KnownBmpHeader(headerSize))
        return std::nullopt;
    if (size < 14 + int64_t(headerSize) || (!os2 && size < 54))
        return QImage();
    const int64_t width = os2 ? int64_t(Le(d + 18, 2)) : int64_t(int32_t(Le(d + 18, 4)));
    const int64_t storedHeight = os2 ? int64_t(Le(d + 20, 2)) : int64_t(int32_t(Le(d + 22, 4)));
    const int bits = int(Le(d + (os2 ? 24 : 28), 2));
    const uint32_t compression = os2 ? 0 : Le(d + 30, 4);
    const int64_t height = std::abs(storedHeight);
    const bool bottomUp = storedHeight > 0;
    const bool rle = compression == 1 || compression == 2;
    if (!BmpReadHere(headerSize, bits, compression))
        return std::nullopt;
    if (!PixelCountAllowed(width, height) || dataOffset >= size || (rle && !bottomUp))
        return QImage();

    // Colour masks: after the first of the longer headers, or within the later ones.
    const bool bitFields = compression == 3 || compression == 6;
    const int64_t masksAfter = headerSize == 40 && bitFields ? (compression == 6 ? 16 : 12) : 0;
    if (14 + headerSize + masksAfter > size)
        return QImage();
    Masks masks;
    if (bitFields) {
        const bool alpha = compression == 6 || headerSize >= 56;
        masks = Masks({Le(d + 54, 4), Le(d + 58, 4), Le(d + 62, 4), alpha ? Le(d + 66, 4) : 0u});
    } else if (bits == 16) {
        masks = Masks({0x7C00u, 0x03E0u, 0x001Fu, 0u});
    }

    // The palette, after the header and masks: 3 bytes an entry in the old header, else 4.
    // An index past it is black.
    std::vector<uint32_t> palette(256, 0xFF000000u);
    if (bits <= 8) {
        const uint32_t used = os2 ? 0 : Le(d + 46, 4);
        const int64_t count = used ? used : (1 << bits);
        const int entry = os2 ? 3 : 4;
        const int64_t at = 14 + headerSize + masksAfter;
        if (count > 256 || at + count * entry > dataOffset || at + count * entry > prefix.size())
            return QImage();
        for (int64_t i = 0; i < count; ++i)
            palette[size_t(i)] = 0xFF000000u | (Le(d + at + i * entry, 3) & 0xFFFFFFu);
    }
    BoxReducer reducer(int(width), int(height), factor,
                       bits == 24 ? BoxReducer::Layout::Bgr : BoxReducer::Layout::Bgrx);
    if (!reducer.Ok())
        return QImage();
    IndexRows rows{palette,
                   std::vector<uint8_t>(size_t(width), 0),
                   std::vector<uint32_t>(size_t(width)),
                   reducer,
                   int(height),
                   bottomUp};
    if (!in.seek(dataOffset))
        return QImage();
    if (rle) {
        const QByteArray runs = in.readAll();
        const auto* at = reinterpret_cast<const uint8_t*>(runs.constData());
        if (!DecodeRle(at, at + runs.size(), compression == 2, rows))
            return QImage();
        return reducer.Take();
    }
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (dataOffset + stride * height > size)
        return QImage();
    // The rows, a piece of the file at a time.
    const int64_t piece = std::max<int64_t>(1, kBmpPieceBytes / stride);
    std::vector<uint8_t> stored(size_t(std::min(piece, height) * stride));
    for (int64_t r = 0; r < height; ++r) {
        if (r % piece == 0) {
            const int64_t bytes = std::min(piece, height - r) * stride;
            if ((dropped && dropped()) || in.read(reinterpret_cast<char*>(stored.data()), bytes) != bytes)
                return QImage();
        }
        const uint8_t* row = stored.data() + (r % piece) * stride;
        const int y = int(bottomUp ? height - 1 - r : r);
        if (bits <= 8) {
            const int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (int64_t x = 0; x < width; ++x) {
                const int shift = 8 - bits * int(x % perByte + 1);
                rows.indices[size_t(x)] = uint8_t((row[x / perByte] >> shift) & mask);
            }
            rows.Emit();
        } else if (bits == 16 || bitFields) {
            for (int64_t x = 0; x < width; ++x)
                rows.pixels[size_t(x)] = masks.Pixel(Le(row + x * (bits / 8), bits / 8));
            reducer.AddRow(y, reinterpret_cast<const uint8_t*>(rows.pixels.data()));
        } else {
            reducer.AddRow(y, row);
        }
    }
    return reducer.Take();
}

QImage ReducedImage(const QImage& image, int factor)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return QImage();
    BoxReducer reducer(image.width(), image.height(), factor, BoxReducer::Layout::Bgrx);
    if (!reducer.Ok())
        return QImage();
    for (int y = 0; y < image.height(); ++y)
        reducer.AddRow(y, image.constScanLine(y));
    return reducer.Take();
}

qint64 DecodeHeldBytes(const QByteArray& head, QSize stored, int factor)
{
    const qint64 width = stored.width(), height = stored.height();
    const qint64 across = (width + factor - 1) / factor, down = (height + factor - 1) / factor;
    // The result and a few rows of sums.
    const qint64 reduced = 4 * across * down + 16 * width;
    const auto* d = reinterpret_cast<const uint8_t*>(head.constData());
    if (head.startsWith("\x89PNG") && head.size() > 28) {
        // An interlaced picture's passes: the sums of every box until the last.
        const bool interlaced = d[28] != 0;
        return reduced + (interlaced && factor > 1 ? 3 * across * down * qint64(PassSumBytes(factor)) : 0);
    }
    if (head.startsWith("BM") && head.size() >= 34) {
        const uint32_t headerSize = Le(d + 14, 4);
        const bool os2 = headerSize == 12;
        if (KnownBmpHeader(headerSize) &&
            BmpReadHere(headerSize, int(Le(d + (os2 ? 24 : 28), 2)), os2 ? 0 : Le(d + 30, 4)))
            return reduced;
    }
    // Read whole by Qt's reader, in its own pixel format, then converted and reduced.
    return 8 * width * height + 4 * across * down;
}

} // namespace gdi
