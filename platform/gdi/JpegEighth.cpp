#include "platform/gdi/JpegEighth.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace gdi {

namespace {

// A table of Huffman codes for the first coefficients, as its segment
// defines it: codes of each length from 1 to 16 bits, in order.
struct HuffmanTable {
    bool defined = false;
    std::array<int, 17> firstCode{}, lastCode{}, firstValue{};
    std::array<uint8_t, 256> values{};

    void Define(const uint8_t* counts, const uint8_t* symbols, int count)
    {
        int code = 0, k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int n = counts[length - 1];
            firstCode[size_t(length)] = code;
            firstValue[size_t(length)] = k;
            lastCode[size_t(length)] = n ? code + n - 1 : -1;
            code = (code + n) << 1;
            k += n;
        }
        std::fill(values.begin(), values.end(), 0);
        std::copy_n(symbols, std::min(count, 256), values.begin());
        defined = true;
    }
};

// The file's bytes a piece at a time: what was passed is let go, so that a
// file of any size is read within a piece's memory.
class ByteWindow {
public:
    explicit ByteWindow(QIODevice& in) : in_(in), buffer_(kPieceBytes)
    {
        ended_ = !in_.seek(0);
        fileBytes_ = in_.size();
    }
    // The bytes at hand from here, at least n of them unless the file ends
    // first; when more must be read, up to `ahead` are (a segment's header
    // wants a few, a scan's data many).
    qint64 Have(qint64 n, qint64 ahead = kHeaderRead)
    {
        if (end_ - at_ < n)
            Fill(std::max(n, ahead));
        return end_ - at_;
    }
    const uint8_t* At() const { return at_; }
    // Passes n bytes, also past those at hand.
    void Skip(qint64 n)
    {
        const qint64 held = std::min<qint64>(n, end_ - at_);
        at_ += held;
        if (n > held) {
            read_ += n - held;
            at_ = end_ = buffer_.data();
            ended_ = ended_ || read_ > fileBytes_ || !in_.seek(read_);
        }
    }
    // The bytes from here to the file's end.
    qint64 Left() const { return fileBytes_ - read_ + (end_ - at_); }
    // Passes bytes up to the next marker that is no restart marker, or to the
    // file's end; whether there is one.
    bool ToMarker()
    {
        while (Have(2, kDataRead) >= 2) {
            for (const uint8_t* last = end_ - 1; at_ < last; ++at_)
                if (at_[0] == 0xFF && at_[1] != 0x00 && at_[1] != 0xFF && (at_[1] < 0xD0 || at_[1] > 0xD7))
                    return true;
        }
        Skip(end_ - at_);
        return false;
    }

    static constexpr qint64 kHeaderRead = 4096;
    static constexpr qint64 kDataRead = 256 * 1024;

private:
    static constexpr qint64 kPieceBytes = 1 << 20;

    void Fill(qint64 n)
    {
        const qint64 kept = end_ - at_;
        if (n > qint64(buffer_.size()))
            n = qint64(buffer_.size());
        std::memmove(buffer_.data(), at_, size_t(kept));
        at_ = buffer_.data();
        end_ = at_ + kept;
        while (!ended_ && end_ - at_ < n) {
            const qint64 got = in_.read(reinterpret_cast<char*>(end_), n - (end_ - at_));
            if (got <= 0) {
                ended_ = true;
                break;
            }
            end_ += got;
            read_ += got;
        }
    }

    QIODevice& in_;
    std::vector<uint8_t> buffer_;
    uint8_t* at_ = buffer_.data();
    uint8_t* end_ = buffer_.data();
    qint64 read_ = 0; // the bytes of the file read into the buffer or passed
    qint64 fileBytes_ = 0;
    bool ended_ = false;
};

// The bits of a scan's data: a 0xFF is followed by a 0x00 that is no data;
// any other byte after a 0xFF makes a marker, where the data ends.
class BitReader {
public:
    explicit BitReader(ByteWindow& bytes) : bytes_(bytes) {}

    // False once the data has ended (the bit is then 0).
    bool Bit(int& bit)
    {
        if (left_ == 0) {
            const qint64 have = bytes_.Have(2, ByteWindow::kDataRead);
            const uint8_t* at = bytes_.At();
            if (have < 1 || (at[0] == 0xFF && (have < 2 || at[1] != 0x00))) {
                bit = 0;
                return false;
            }
            byte_ = at[0];
            bytes_.Skip(at[0] == 0xFF ? 2 : 1);
            left_ = 8;
        }
        bit = (byte_ >> --left_) & 1;
        return true;
    }
    bool Bits(int count, int& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            int bit = 0;
            if (!Bit(bit))
                return false;
            value = value << 1 | bit;
        }
        return true;
    }
    // The symbol of the next code; false when the data ended or holds no such code.
    bool Decode(const HuffmanTable& table, int& symbol)
    {
        int code = 0;
        for (size_t length = 1; length <= 16; ++length) {
            int bit = 0;
            if (!Bit(bit))
                return false;
            code = code << 1 | bit;
            if (code <= table.lastCode[length]) {
                symbol = table.values[size_t(table.firstValue[length] + code - table.firstCode[length]) & 0xFF];
                return true;
            }
        }
        return false;
    }
    // At a restart: the rest of the byte is padding, and its marker is passed.
    void Restart()
    {
        left_ = 0;
        if (bytes_.Have(2) < 2)
            return;
        const uint8_t* at = bytes_.At();
        if (at[0] == 0xFF && at[1] >= 0xD0 && at[1] <= 0xD7)
            bytes_.Skip(2);
    }

private:
    ByteWindow& bytes_;
    int byte_ = 0, left_ = 0;
};

// The first coefficient of each block of a component, in bands of rows of
// blocks, each mapped on its own, so that a band can be let go once the
// picture's rows it gives are made (the picture then grows as these shrink).
class BlockStore {
public:
    bool Make(int across, int down)
    {
        across_ = size_t(across);
        for (int top = 0; top < down; top += kBandRows) {
            Band band;
            band.bytes = size_t(std::min(kBandRows, down - top)) * across_ * sizeof(int16_t);
            void* memory = ::mmap(nullptr, band.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED)
                return false;
            band.values = static_cast<int16_t*>(memory);
            bands_.push_back(std::move(band));
        }
        return true;
    }
    int16_t& At(int x, int y)
    {
        return bands_[size_t(y / kBandRows)].values[size_t(y % kBandRows) * across_ + size_t(x)];
    }
    // Lets go of the bands wholly above row y.
    void DropAbove(int y)
    {
        for (size_t i = 0; i < bands_.size() && int(i + 1) * kBandRows <= y; ++i)
            bands_[i] = Band();
    }

private:
    static constexpr int kBandRows = 64;
    struct Band {
        int16_t* values = nullptr; // zeros until written
        size_t bytes = 0;
        Band() = default;
        Band(Band&& other) noexcept : values(std::exchange(other.values, nullptr)), bytes(other.bytes) {}
        Band& operator=(Band&& other) noexcept
        {
            std::swap(values, other.values);
            std::swap(bytes, other.bytes);
            return *this;
        }
        ~Band()
        {
            if (values)
                ::munmap(values, bytes);
        }
    };
    size_t across_ = 0;
    std::vector<Band> bands_;
};

struct Component {
    int id = 0, h = 1, v = 1, table = 0;
    int across = 0, down = 0;       // its blocks in whole MCUs, as stored
    int ownAcross = 0, ownDown = 0; // the blocks its own samples fill
    BlockStore dc;
    int predicted = 0;
    int dcTable = 0;
};

struct Frame {
    int width = 0, height = 0, hMax = 1, vMax = 1, mcusAcross = 0, mcusDown = 0;
    std::vector<Component> components;
};

int Be16(const uint8_t* p)
{
    return p[0] << 8 | p[1];
}

int Extend(int value, int size)
{
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

enum class Scan { Whole, Ended, Damaged };

// One scan of first coefficients (a first pass, or a refinement of one bit).
Scan DecodeDcScan(BitReader& bits, Frame& frame, const std::vector<Component*>& inScan,
                  const std::array<HuffmanTable, 4>& tables, int restartInterval, int high, int low)
{
    const bool refine = high != 0;
    const auto block = [&](Component& c, int x, int y) {
        if (refine) {
            int bit = 0;
            if (!bits.Bit(bit))
                return Scan::Ended;
            if (bit)
                c.dc.At(x, y) = int16_t(c.dc.At(x, y) | (1 << low));
            return Scan::Whole;
        }
        int size = 0, diff = 0;
        if (!bits.Decode(tables[size_t(c.dcTable)], size))
            return Scan::Ended;
        if (size > 11)
            return Scan::Damaged;
        if (size > 0) {
            if (!bits.Bits(size, diff))
                return Scan::Ended;
            diff = Extend(diff, size);
        }
        c.predicted += diff;
        c.dc.At(x, y) = int16_t(c.predicted * (1 << low));
        return Scan::Whole;
    };
    const bool one = inScan.size() == 1;
    const int64_t units = one ? int64_t(inScan[0]->ownAcross) * inScan[0]->ownDown
                              : int64_t(frame.mcusAcross) * frame.mcusDown;
    for (int64_t unit = 0; unit < units; ++unit) {
        if (restartInterval > 0 && unit > 0 && unit % restartInterval == 0) {
            bits.Restart();
            for (Component* c : inScan)
                c->predicted = 0;
        }
        if (one) {
            Component& c = *inScan[0];
            if (const Scan s = block(c, int(unit % c.ownAcross), int(unit / c.ownAcross)); s != Scan::Whole)
                return s;
            continue;
        }
        const int mx = int(unit % frame.mcusAcross), my = int(unit / frame.mcusAcross);
        for (Component* c : inScan)
            for (int v = 0; v < c->v; ++v)
                for (int h = 0; h < c->h; ++h)
                    if (const Scan s = block(*c, mx * c->h + h, my * c->v + v); s != Scan::Whole)
                        return s;
    }
    return Scan::Whole;
}

uint8_t Clamped(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

} // namespace

std::optional<QImage> DecodeJpegEighth(QIODevice& in, bool* warning)
{
    *warning = false;
    ByteWindow bytes(in);
    if (bytes.Have(4) < 4 || bytes.At()[0] != 0xFF || bytes.At()[1] != 0xD8)
        return QImage();
    bytes.Skip(2);
    Frame frame;
    std::array<HuffmanTable, 4> tables;
    std::array<int, 4> quant{1, 1, 1, 1};
    int restartInterval = 0, adobeTransform = -1;
    bool scanned = false;
    for (;;) {
        // A marker: one or more 0xFF, then its code.
        if (bytes.Have(2) < 2 || bytes.At()[0] != 0xFF) {
            *warning = true;
            break;
        }
        while (bytes.Have(1) >= 1 && bytes.At()[0] == 0xFF)
            bytes.Skip(1);
        if (bytes.Have(1) < 1) {
            *warning = true;
            break;
        }
        const uint8_t marker = bytes.At()[0];
        bytes.Skip(1);
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (bytes.Have(2) < 2 || Be16(bytes.At()) < 2 || Be16(bytes.At()) > bytes.Left()) {
            if (!scanned)
                return QImage();
            *warning = true;
            break;
        }
        // The segment's body: what is read of it is copied, the rest passed.
        const int length = Be16(bytes.At()) - 2;
        const bool read = (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8 && marker != 0xCC) ||
                          marker == 0xDB || marker == 0xDD || marker == 0xEE || marker == 0xDA;
        std::vector<uint8_t> body;
        if (read) {
            if (bytes.Have(2 + length) < 2 + length) {
                if (!scanned)
                    return QImage();
                *warning = true;
                break;
            }
            body.assign(bytes.At() + 2, bytes.At() + 2 + length);
        }
        bytes.Skip(2 + length);
        const uint8_t* s = body.data();
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Only progressive Huffman coding of 8 bits, grey or three colours.
            if (marker != 0xC2 || length < 6 || s[0] != 8)
                return std::nullopt;
            if (!frame.components.empty())
                return QImage();
            frame.height = Be16(s + 1);
            frame.width = Be16(s + 3);
            const int count = s[5];
            if (count != 1 && count != 3)
                return std::nullopt;
            if (length < 6 + 3 * count || frame.width < 1 || frame.height < 1)
                return QImage();
            for (int i = 0; i < count; ++i) {
                Component c;
                c.id = s[6 + 3 * i];
                c.h = s[7 + 3 * i] >> 4;
                c.v = s[7 + 3 * i] & 15;
                c.table = s[8 + 3 * i] & 3;
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                    return QImage();
                frame.hMax = std::max(frame.hMax, c.h);
                frame.vMax = std::max(frame.vMax, c.v);
                frame.components.push_back(std::move(c));
            }
            frame.mcusAcross = (frame.width + 8 * frame.hMax - 1) / (8 * frame.hMax);
            frame.mcusDown = (frame.height + 8 * frame.vMax - 1) / (8 * frame.vMax);
            for (Component& c : frame.components) {
                c.across = frame.mcusAcross * c.h;
                c.down = frame.mcusDown * c.v;
                c.ownAcross = ((frame.width * c.h + frame.hMax - 1) / frame.hMax + 7) / 8;
                c.ownDown = ((frame.height * c.v + frame.vMax - 1) / frame.vMax + 7) / 8;
                if (!c.dc.Make(c.across, c.down))
                    return QImage();
            }
        } else if (marker == 0xC4) {
            for (int at = 0; at + 17 <= length;) {
                const int kind = s[at] >> 4, id = s[at] & 15;
                int count = 0;
                for (int i = 1; i <= 16; ++i)
                    count += s[at + i];
                if (id > 3 || count > 256 || at + 17 + count > length)
                    return QImage();
                if (kind == 0)
                    tables[size_t(id)].Define(s + at + 1, s + at + 17, count);
                at += 17 + count;
            }
        } else if (marker == 0xDB) {
            for (int at = 0; at < length;) {
                const int precision = s[at] >> 4, id = s[at] & 15;
                const int size = precision ? 128 : 64;
                if (id > 3 || at + 1 + size > length)
                    return QImage();
                quant[size_t(id)] = precision ? Be16(s + at + 1) : s[at + 1];
                at += 1 + size;
            }
        } else if (marker == 0xDD) {
            if (length < 2)
                return QImage();
            restartInterval = Be16(s);
        } else if (marker == 0xEE) {
            if (length >= 12 && std::equal(s, s + 5, "Adobe"))
                adobeTransform = s[11];
        } else if (marker == 0xDA) {
            if (frame.components.empty() || length < 1 || length < 4 + 2 * s[0])
                return QImage();
            const int count = s[0];
            std::vector<Component*> inScan;
            for (int i = 0; i < count; ++i) {
                const auto found = std::find_if(frame.components.begin(), frame.components.end(),
                                                [&](const Component& c) { return c.id == s[1 + 2 * i]; });
                if (found == frame.components.end())
                    return QImage();
                found->dcTable = s[2 + 2 * i] >> 4 & 3;
                inScan.push_back(&*found);
            }
            const int start = s[1 + 2 * count], stop = s[2 + 2 * count];
            const int high = s[3 + 2 * count] >> 4, low = s[3 + 2 * count] & 15;
            if (start == 0) {
                if (stop != 0 || low > 13)
                    return QImage();
                for (Component* c : inScan) {
                    if (high == 0 && !tables[size_t(c->dcTable)].defined)
                        return QImage();
                    c->predicted = 0;
                }
                BitReader bits(bytes);
                const Scan scan = DecodeDcScan(bits, frame, inScan, tables, restartInterval, high, low);
                if (scan == Scan::Damaged && !scanned)
                    return QImage();
                *warning = *warning || scan != Scan::Whole;
            }
            scanned = true;
            bytes.ToMarker();
        }
    }
    if (frame.components.empty() || !scanned)
        return QImage();

    // Each block's mean as the eighth-scale decode gives it; colours of fewer
    // blocks repeated over the blocks they cover.
    const int across = (frame.width + 7) / 8, down = (frame.height + 7) / 8;
    if (!SurfaceSizeAllowed(across, down))
        return QImage();
    QImage image = NewSurfaceImage(across, down);
    if (image.isNull())
        return image;
    const size_t count = frame.components.size();
    const bool rgb = count == 3 && (adobeTransform == 0 || (frame.components[0].id == 'R' &&
                                                            frame.components[1].id == 'G' &&
                                                            frame.components[2].id == 'B'));
    constexpr int kOneHalf = 1 << 15;
    const auto fix = [](double x) { return int(x * 65536 + 0.5); };
    const int crR = fix(1.40200), cbG = fix(0.34414), crG = fix(0.71414), cbB = fix(1.77200);
    const auto mean = [&](Component& c, int bx, int by) {
        bx = std::clamp(bx, 0, c.across - 1);
        by = std::clamp(by, 0, c.down - 1);
        const int dc = c.dc.At(bx, by) * quant[size_t(c.table)];
        return int(Clamped(((dc + 4) >> 3) + 128));
    };
    std::array<int, 3> sample{};
    for (int y = 0; y < down; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < across; ++x) {
            for (size_t k = 0; k < count; ++k) {
                Component& c = frame.components[k];
                const int bx = x * c.h / frame.hMax, by = y * c.v / frame.vMax;
                if (c.h * 2 == frame.hMax && c.v * 2 == frame.vMax) {
                    // Colours of half the blocks each way (4:2:0): each pixel
                    // weighs its block 3 to 1 against the next one each way.
                    const int nx = x & 1 ? bx + 1 : bx - 1, ny = y & 1 ? by + 1 : by - 1;
                    sample[k] = (9 * mean(c, bx, by) + 3 * mean(c, nx, by) + 3 * mean(c, bx, ny) +
                                 mean(c, nx, ny) + 8) >> 4;
                } else {
                    sample[k] = mean(c, bx, by);
                }
            }
            uint32_t r = uint32_t(sample[0]), g = r, b = r;
            if (count == 3 && rgb) {
                g = uint32_t(sample[1]);
                b = uint32_t(sample[2]);
            } else if (count == 3) {
                const int luma = sample[0], cb = sample[1] - 128, cr = sample[2] - 128;
                r = Clamped(luma + ((crR * cr + kOneHalf) >> 16));
                g = Clamped(luma + ((-cbG * cb - crG * cr + kOneHalf) >> 16));
                b = Clamped(luma + ((cbB * cb + kOneHalf) >> 16));
            }
            out[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
        // The rows of blocks no later row of the picture reads.
        for (Component& c : frame.components)
            c.dc.DropAbove(y * c.v / frame.vMax - 1);
    }
    return image;
}

} // namespace gdi
