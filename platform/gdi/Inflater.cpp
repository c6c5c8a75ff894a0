#include "platform/gdi/Inflater.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
// The vector sum is built through GCC's target pragma and picked at run time.
#define ADLER_AVX2 1
#else
#define ADLER_AVX2 0
#endif

namespace gdi {

namespace {

constexpr size_t kHistory = 32768;
// Room past the limit a run inflates to: one longest copy, written in
// 16-byte pieces that may pass its end.
constexpr size_t kSlack = 258 + 32;
constexpr int kLiteralBits = 10; // the first level of each table
constexpr int kDistanceBits = 8;

enum Kind : uint8_t { kLiteral, kLength, kEndOfBlock, kDistance, kSubtable, kInvalid };
enum class Codes { CodeLengths, LiteralsAndLengths, Distances };

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

uint32_t Reversed(uint32_t code, int bits)
{
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

// A copy of `length` bytes from `distance` back, which may overlap itself;
// it may write up to 15 bytes past its end.
inline void CopyMatch(uint8_t* to, size_t distance, size_t length)
{
    const uint8_t* from = to - distance;
    if (distance >= 16) {
        for (size_t i = 0; i < length; i += 16)
            std::memcpy(to + i, from + i, 16);
    } else if (distance == 1) {
        std::memset(to, *from, length);
    } else {
        // A short period: the first whole periods covering 16 bytes byte by
        // byte, then 16 bytes at a time from as many periods back.
        const size_t period = (16 + distance - 1) / distance * distance;
        const size_t first = std::min(length, period);
        for (size_t i = 0; i < first; ++i)
            to[i] = from[i];
        for (size_t i = first; i < length; i += 16)
            std::memcpy(to + i, to + i - period, 16);
    }
}

#if ADLER_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

uint64_t LaneSum(__m256i v)
{
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    uint64_t sum = 0;
    for (const uint32_t lane : lanes)
        sum += lane;
    return sum;
}

// The sum 32 bytes at a time, in blocks short enough that no lane overflows
// before the block's sums are reduced: over a block of k bytes the second
// sum grows by k times the first plus each byte times its distance to the
// block's end, which a multiply-add of the bytes by 32 .. 1 gives per
// 32 bytes, and 32 times the sum of the bytes before them the rest.
uint32_t Adler32Avx2(uint32_t adler, const uint8_t* p, size_t n)
{
    constexpr uint32_t kBase = 65521;
    constexpr size_t kBlock = 5536; // the most whole 32-byte runs zlib's limit allows
    uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                             16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1), zero = _mm256_setzero_si256();
    while (n >= 32) {
        const size_t k = std::min(n, kBlock) & ~size_t(31);
        __m256i sums = zero, before = zero, weighted = zero;
        for (size_t i = 0; i < k; i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            before = _mm256_add_epi32(before, sums);
            sums = _mm256_add_epi32(sums, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        weighted = _mm256_add_epi32(weighted, _mm256_slli_epi32(before, 5));
        s2 = uint32_t((s2 + uint64_t(s1) * k + LaneSum(weighted)) % kBase);
        s1 = uint32_t((s1 + LaneSum(sums)) % kBase);
        p += k;
        n -= k;
    }
    return uint32_t(adler32_z(s2 << 16 | s1, p, n));
}

#pragma GCC pop_options
#endif

} // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* bytes, size_t count)
{
#if ADLER_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return Adler32Avx2(adler, bytes, count);
#endif
    return uint32_t(adler32_z(adler, bytes, count));
}

Inflater::Inflater(std::vector<Part> parts, size_t room)
    : Inflater(
          [parts = std::move(parts), i = size_t(0)](Part* next) mutable {
              *next = i < parts.size() ? parts[i++] : Part{nullptr, 0};
              return true;
          },
          room)
{
}

Inflater::Inflater(NextPart next, size_t room)
    : next_(std::move(next)), window_(kHistory + std::max(room * 3, size_t(1) << 18) + kSlack), room_(room)
{
}

// Moves on to the next part that has bytes; false at the stream's last part
// or when the parts are damaged.
bool Inflater::NextPartRead()
{
    while (!partsEnded_ && !partsDamaged_) {
        Part part{nullptr, 0};
        if (!next_(&part)) {
            partsDamaged_ = true;
        } else if (!part.bytes) {
            partsEnded_ = true;
        } else if (part.size > 0) {
            in_ = part.bytes;
            inEnd_ = part.bytes + part.size;
            return true;
        }
    }
    return false;
}

bool Inflater::Refill()
{
    if (inEnd_ - in_ >= 8) {
        // A whole word; bits past the count are the next bytes' own, so
        // the next refill sets them again to what they are.
        uint64_t word;
        std::memcpy(&word, in_, 8);
        bitBuffer_ |= word << bitCount_;
        in_ += (63 - bitCount_) >> 3;
        bitCount_ |= 56;
        return true;
    }
    while (bitCount_ <= 56) {
        uint64_t byte = 0;
        if (in_ != inEnd_) {
            byte = *in_++;
        } else if (NextPartRead()) {
            continue;
        } else if (partsDamaged_ || ++padding_ > 16) {
            return false; // far past the end: the stream is cut short
        }
        bitBuffer_ |= byte << bitCount_;
        bitCount_ += 8;
    }
    return true;
}

uint32_t Inflater::Bits(int count)
{
    const uint32_t value = uint32_t(bitBuffer_ & ((uint64_t(1) << count) - 1));
    bitBuffer_ >>= count;
    bitCount_ -= count;
    return value;
}

const Inflater::Entry& Inflater::Decode(const std::vector<Entry>& table, int firstBits)
{
    const Entry* entry = &table[bitBuffer_ & ((1u << firstBits) - 1)];
    if (entry->kind == kSubtable) {
        bitBuffer_ >>= firstBits;
        bitCount_ -= firstBits;
        entry = &table[entry->value + (bitBuffer_ & ((1u << entry->extra) - 1))];
    }
    bitBuffer_ >>= entry->bits;
    bitCount_ -= entry->bits;
    return *entry;
}

bool Inflater::Build(std::vector<Entry>& table, int firstBits, const uint8_t* lengths, int count,
                     bool distances)
{
    int counts[16] = {};
    for (int i = 0; i < count; ++i)
        ++counts[lengths[i]];
    counts[0] = 0;
    int left = 1;
    for (int bits = 1; bits <= 15; ++bits) {
        left = left * 2 - counts[bits];
        if (left < 0)
            return false; // more codes than a prefix code can have
    }
    uint32_t next[16] = {};
    for (int bits = 1, code = 0; bits <= 15; ++bits) {
        code = (code + counts[bits - 1]) << 1;
        next[bits] = uint32_t(code);
    }
    const uint32_t mask = (1u << firstBits) - 1;
    table.assign(size_t(1) << firstBits, Entry{0, 0, 0, kInvalid});
    uint32_t codes[320];
    uint8_t subBits[1 << kLiteralBits] = {};
    for (int symbol = 0; symbol < count; ++symbol) {
        const int bits = lengths[symbol];
        if (bits == 0)
            continue;
        codes[symbol] = Reversed(next[bits]++, bits);
        if (bits > firstBits) {
            uint8_t& sub = subBits[codes[symbol] & mask];
            sub = std::max(sub, uint8_t(bits - firstBits));
        }
    }
    for (uint32_t prefix = 0; prefix <= mask; ++prefix) {
        if (subBits[prefix] == 0)
            continue;
        table[prefix] = Entry{uint16_t(table.size()), 0, subBits[prefix], kSubtable};
        table.resize(table.size() + (size_t(1) << subBits[prefix]), Entry{0, 0, 0, kInvalid});
    }
    for (int symbol = 0; symbol < count; ++symbol) {
        const int bits = lengths[symbol];
        if (bits == 0)
            continue;
        Entry entry{uint16_t(symbol), uint8_t(bits), 0, kLiteral};
        if (distances) {
            entry.kind = symbol < 30 ? kDistance : kInvalid;
            if (symbol < 30) {
                entry.value = kDistanceBase[symbol];
                entry.extra = kDistanceExtra[symbol];
            }
        } else if (count > 19 && symbol >= 256) {
            entry.kind = symbol == 256 ? kEndOfBlock : symbol < 286 ? kLength : kInvalid;
            if (entry.kind == kLength) {
                entry.value = kLengthBase[symbol - 257];
                entry.extra = kLengthExtra[symbol - 257];
            }
        }
        const uint32_t code = codes[symbol];
        if (bits <= firstBits) {
            for (uint32_t i = code; i <= mask; i += 1u << bits)
                table[i] = entry;
            continue;
        }
        const Entry& sub = table[code & mask];
        entry.bits = uint8_t(bits - firstBits);
        for (uint32_t i = code >> firstBits; i < (1u << sub.extra); i += 1u << entry.bits)
            table[sub.value + i] = entry;
    }
    return true;
}

bool Inflater::ReadHeader()
{
    if (!Refill())
        return false;
    const uint32_t method = Bits(8), flags = Bits(8);
    // Deflate with a window of at most 32 KB, no preset dictionary.
    return (method & 0x0F) == 8 && (method >> 4) <= 7 && (method << 8 | flags) % 31 == 0 && !(flags & 0x20);
}

bool Inflater::StartBlock()
{
    if (!Refill())
        return false;
    lastBlock_ = Bits(1) != 0;
    switch (Bits(2)) {
    case 0: {
        Bits(bitCount_ & 7);
        const uint32_t length = Bits(16), check = Bits(16);
        if ((length ^ 0xFFFF) != check)
            return false;
        storedLeft_ = length;
        state_ = State::Stored;
        return true;
    }
    case 1: {
        uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 320, 5);
        if (!Build(literals_, kLiteralBits, lengths, 288, false) ||
            !Build(distances_, kDistanceBits, lengths + 288, 32, true))
            return false;
        state_ = State::Codes;
        return true;
    }
    case 2:
        if (!ReadCodeLengths())
            return false;
        state_ = State::Codes;
        return true;
    default:
        return false;
    }
}

bool Inflater::ReadCodeLengths()
{
    const int literals = int(Bits(5)) + 257, distances = int(Bits(5)) + 1, codeLengths = int(Bits(4)) + 4;
    if (literals > 286 || distances > 30)
        return false;
    uint8_t lengths[320] = {};
    for (int i = 0; i < codeLengths; ++i) {
        if (!Refill())
            return false;
        lengths[kCodeLengthOrder[i]] = uint8_t(Bits(3));
    }
    std::vector<Entry> table;
    if (!Build(table, 7, lengths, 19, false))
        return false;
    std::fill(lengths, lengths + 19, 0);
    for (int n = 0; n < literals + distances;) {
        if (!Refill())
            return false;
        const Entry& entry = Decode(table, 7);
        if (entry.kind != kLiteral)
            return false;
        int repeat = 1;
        uint8_t value = uint8_t(entry.value);
        if (entry.value == 16) {
            if (n == 0)
                return false;
            value = lengths[n - 1];
            repeat = 3 + int(Bits(2));
        } else if (entry.value == 17) {
            value = 0;
            repeat = 3 + int(Bits(3));
        } else if (entry.value == 18) {
            value = 0;
            repeat = 11 + int(Bits(7));
        }
        if (n + repeat > literals + distances)
            return false;
        std::fill(lengths + n, lengths + n + repeat, value);
        n += repeat;
    }
    if (lengths[256] == 0)
        return false; // a block that cannot end
    return Build(literals_, kLiteralBits, lengths, literals, false) &&
           Build(distances_, kDistanceBits, lengths + literals, distances, true);
}

bool Inflater::CopyStored(size_t until)
{
    while (storedLeft_ > 0 && end_ < until) {
        if (bitCount_ >= 8) {
            window_[end_++] = uint8_t(Bits(8));
            --storedLeft_;
            continue;
        }
        bitBuffer_ = 0; // the bits left are those of the bytes read next
        bitCount_ = 0;
        if (in_ == inEnd_) {
            if (!NextPartRead())
                return false;
            continue;
        }
        const size_t count = std::min({storedLeft_, until - end_, size_t(inEnd_ - in_)});
        std::memcpy(window_.data() + end_, in_, count);
        in_ += count;
        end_ += count;
        storedLeft_ -= count;
    }
    if (storedLeft_ == 0)
        state_ = lastBlock_ ? State::Trailer : State::BlockStart;
    return true;
}

bool Inflater::Run(size_t until)
{
    uint8_t* const out = window_.data();
    while (end_ < until) {
        switch (state_) {
        case State::Header:
            if (!ReadHeader())
                return false;
            state_ = State::BlockStart;
            break;
        case State::BlockStart:
            if (!StartBlock())
                return false;
            break;
        case State::Stored:
            if (!CopyStored(until))
                return false;
            break;
        case State::Codes: {
            // Each pass has at least 56 bits: a length's code and extra bits
            // and its distance's take at most 48.
            if (!Refill())
                return false;
            const Entry& entry = Decode(literals_, kLiteralBits);
            if (entry.kind == kLiteral) {
                out[end_++] = uint8_t(entry.value);
                break;
            }
            if (entry.kind == kEndOfBlock) {
                state_ = lastBlock_ ? State::Trailer : State::BlockStart;
                break;
            }
            if (entry.kind != kLength)
                return false;
            const size_t length = entry.value + Bits(entry.extra);
            const Entry& distance = Decode(distances_, kDistanceBits);
            if (distance.kind != kDistance)
                return false;
            const size_t back = distance.value + Bits(distance.extra);
            if (back > end_)
                return false; // before the stream's start
            CopyMatch(out + end_, back, length);
            end_ += length;
            break;
        }
        case State::Trailer:
            // The Adler-32 of the inflated bytes, whole bytes, high byte first.
            if (!Refill())
                return false;
            Bits(bitCount_ & 7);
            for (int i = 0; i < 4; ++i)
                expectedSum_ = expectedSum_ << 8 | Bits(8);
            state_ = State::Ended;
            return padding_ * 8 <= size_t(bitCount_);
        case State::Ended:
            return padding_ * 8 <= size_t(bitCount_);
        case State::Damaged:
            return false;
        }
    }
    // Bits taken from past the stream's end mean it was cut short.
    return padding_ * 8 <= size_t(bitCount_);
}

void Inflater::MakeRoom()
{
    const size_t keep = std::min(taken_ > room_ ? taken_ - room_ : 0, end_ > kHistory ? end_ - kHistory : 0);
    if (keep == 0)
        return;
    std::memmove(window_.data(), window_.data() + keep, end_ - keep);
    taken_ -= keep;
    end_ -= keep;
}

bool Inflater::Need(size_t count)
{
    // Nothing of a damaged stream is handed out any more.
    if (state_ == State::Damaged)
        return false;
    while (end_ - taken_ < count) {
        if (state_ == State::Ended || state_ == State::Damaged)
            return false;
        if (window_.size() - end_ < kSlack + (window_.size() >> 2))
            MakeRoom();
        if (!Inflate()) {
            state_ = State::Damaged;
            return false;
        }
    }
    return true;
}

bool Inflater::Inflate()
{
    const size_t until = window_.size() - kSlack, from = end_;
    if (end_ >= until || !Run(until))
        return false;
    sum_ = Adler32(sum_, window_.data() + from, end_ - from);
    return state_ != State::Ended || sum_ == expectedSum_;
}

bool Inflater::Finish()
{
    for (;;) {
        // Bytes past what the caller took are inflated for the sum only.
        taken_ = end_;
        if (state_ == State::Ended)
            return true;
        if (state_ == State::Damaged)
            return false;
        MakeRoom();
        if (!Inflate()) {
            state_ = State::Damaged;
            return false;
        }
    }
}

} // namespace gdi
