// The inflater against what zlib deflates: every kind of block, copies of
// every reach, the stream in parts of any size, taken in pieces; and damaged
// streams, which end in a failure rather than in bytes made up.
#include "platform/gdi/Inflater.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace gdi;

namespace {

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& data, int level, int strategy)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<Inflater::Part> Parts(const std::vector<uint8_t>& stream, size_t partSize)
{
    std::vector<Inflater::Part> parts;
    for (size_t at = 0; at < stream.size(); at += partSize)
        parts.push_back({stream.data() + at, std::min(partSize, stream.size() - at)});
    return parts;
}

// The whole stream, taken `piece` bytes at a time (the last piece shorter);
// empty when the inflater fails.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t partSize, size_t piece, size_t total)
{
    Inflater inflater(Parts(stream, partSize), piece);
    std::vector<uint8_t> out;
    while (out.size() < total) {
        const size_t n = std::min(piece, total - out.size());
        if (!inflater.Need(n))
            return {};
        out.insert(out.end(), inflater.Waiting(), inflater.Waiting() + n);
        inflater.Take(n);
    }
    return out;
}

std::vector<uint8_t> Data(const std::string& kind, size_t size)
{
    std::vector<uint8_t> data(size);
    uint32_t state = 99;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (size_t i = 0; i < size; ++i) {
        if (kind == "noise")
            data[i] = uint8_t(next() >> 24);
        else if (kind == "one byte")
            data[i] = 0x80;
        else if (kind == "short periods") // runs repeating every 2 to 15 bytes
            data[i] = uint8_t(i % (2 + (i / 4000) % 14) * 17);
        else if (kind == "rows") // rows of 30,000 bytes much like the one above
            data[i] = uint8_t(i < 30000 ? next() >> 24 : data[i - 30000] + ((next() & 63) == 0));
        else // words
            data[i] = uint8_t("das Album der Reise nach Rom, "[(i * 7 + (i / 30) * 3) % 30]);
    }
    return data;
}

TEST(Inflater, GivesBackWhatZlibDeflatedWhateverTheBlocksPartsAndPieces)
{
    struct Case {
        const char* kind;
        int level;
        int strategy;
    };
    const Case cases[] = {
        {"noise", 0, Z_DEFAULT_STRATEGY},         // stored blocks
        {"noise", 6, Z_DEFAULT_STRATEGY},         // literals only
        {"one byte", 9, Z_DEFAULT_STRATEGY},      // copies one byte back
        {"one byte", 1, Z_FIXED},                 // the fixed codes
        {"short periods", 9, Z_DEFAULT_STRATEGY}, // copies 2 to 15 bytes back
        {"short periods", 6, Z_RLE},
        {"rows", 9, Z_DEFAULT_STRATEGY}, // copies from far back
        {"rows", 1, Z_HUFFMAN_ONLY},
        {"words", 6, Z_FILTERED},
    };
    constexpr size_t kSize = 2500000; // past the window, so it moves on
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = Data(c.kind, kSize);
        const std::vector<uint8_t> stream = Deflated(data, c.level, c.strategy);
        for (const size_t partSize : {size_t(1), size_t(7), size_t(8192), stream.size()}) {
            for (const size_t piece : {size_t(1), size_t(1000), size_t(49153)}) {
                SCOPED_TRACE(std::string(c.kind) + ", level " + std::to_string(c.level) + ", strategy " +
                             std::to_string(c.strategy) + ", parts of " + std::to_string(partSize) +
                             ", pieces of " + std::to_string(piece));
                if (partSize == 1 && piece == 1 && c.level != 0)
                    continue; // slow, and nothing the other rows miss
                EXPECT_TRUE(Inflated(stream, partSize, piece, kSize) == data);
            }
        }
    }
}

TEST(Inflater, TheLastPieceLooksBackAtTheOneBefore)
{
    // A caller (a PNG's rows) reads the piece before the one it has asked for.
    const std::vector<uint8_t> data = Data("rows", 10 * 49153);
    const std::vector<uint8_t> stream = Deflated(data, 6, Z_DEFAULT_STRATEGY);
    Inflater inflater(Parts(stream, stream.size()), 49153);
    for (size_t row = 0; row < 10; ++row) {
        ASSERT_TRUE(inflater.Need(49153));
        if (row > 0) {
            ASSERT_EQ(std::memcmp(inflater.Waiting() - 49153, data.data() + (row - 1) * 49153, 49153), 0)
                << row;
        }
        inflater.Take(49153);
    }
}

// A stream written bit by bit, as deflate orders its bits.
struct Bits {
    std::vector<uint8_t> bytes;
    int used = 8;
    void Put(uint32_t value, int count) // low bit first
    {
        for (int i = 0; i < count; ++i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            bytes.back() |= uint8_t(((value >> i) & 1) << used++);
        }
    }
    void Code(uint32_t code, int count) // a Huffman code, high bit first
    {
        for (int i = count - 1; i >= 0; --i)
            Put((code >> i) & 1, 1);
    }
};

TEST(Inflater, DamagedStreamsFail)
{
    const std::vector<uint8_t> data = Data("words", 100000);
    const std::vector<uint8_t> good = Deflated(data, 6, Z_DEFAULT_STRATEGY);
    // A zlib header, then the last block, of the given type.
    const auto lastBlock = [](uint32_t type) {
        Bits b;
        b.Put(0x78, 8);
        b.Put(0x9C, 8);
        b.Put(1, 1);
        b.Put(type, 2);
        return b;
    };
    // A copy before the stream's first byte: fixed codes whose first symbol
    // is a length (257: 0000001), distance code 3 (4 back).
    Bits before = lastBlock(1);
    before.Code(1, 7);
    before.Code(3, 5);
    before.Code(0, 7);
    // Block type 3 does not exist.
    const Bits noType = lastBlock(3);
    // A stored block whose length and its complement disagree.
    Bits stored = lastBlock(0);
    stored.Put(0, 5);
    stored.Put(10, 16);
    stored.Put(10, 16);
    // More code lengths of 1 bit than a prefix code has room for.
    Bits overfull = lastBlock(2);
    overfull.Put(0, 5);  // 257 literal and length codes
    overfull.Put(0, 5);  // one distance code
    overfull.Put(15, 4); // all 19 code length codes
    for (int i = 0; i < 19; ++i)
        overfull.Put(1, 3);
    std::vector<uint8_t> notDeflate = good;
    notDeflate[0] = 0x79; // method 9
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        size_t count; // bytes asked for
    };
    const Case cases[] = {
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
         data.size()},
        {"no stream at all", {}, 1},
        {"not deflate", notDeflate, 1},
        {"a copy before the start", before.bytes, 1},
        {"a block type that does not exist", noType.bytes, 1},
        {"a stored length against its complement", stored.bytes, 1},
        {"an overfull code", overfull.bytes, 1},
        {"more asked for than the stream holds", good, data.size() + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Inflated(c.stream, c.stream.size() + 1, c.count, c.count).empty());
    }
}

// The sum over any length and from any start is zlib's, also continued from
// an earlier sum and over bytes whose sums reach the limits of the blocks.
TEST(Inflater, SumsAsZlibDoes)
{
    const std::vector<uint8_t> noise = Data("noise", 70000), full(70000, 0xFF);
    for (const std::vector<uint8_t>* data : {&noise, &full})
        for (const size_t start : {size_t(0), size_t(1), size_t(31)})
            for (const size_t length :
                 {size_t(0), size_t(1), size_t(31), size_t(32), size_t(33), size_t(5535), size_t(5536),
                  size_t(5537), size_t(5552), size_t(69000)}) {
                const uint8_t* bytes = data->data() + start;
                EXPECT_EQ(Adler32(1, bytes, length), uint32_t(adler32_z(1, bytes, length)))
                    << start << " " << length;
                EXPECT_EQ(Adler32(0xFFF0FFF0, bytes, length), uint32_t(adler32_z(0xFFF0FFF0, bytes, length)))
                    << start << " " << length;
            }
}

// The sum at the stream's end: whole streams finish, whatever the caller
// took; a changed sum, a changed stored byte or a missing sum do not.
TEST(Inflater, FinishesOnlyWhenTheSumAtTheEndHolds)
{
    const std::vector<uint8_t> data = Data("rows", 300000);
    const std::vector<uint8_t> packed = Deflated(data, 6, Z_DEFAULT_STRATEGY);
    const std::vector<uint8_t> stored = Deflated(data, 0, Z_DEFAULT_STRATEGY);
    const auto changed = [](std::vector<uint8_t> stream, size_t at) {
        stream[at] ^= 0x01;
        return stream;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        size_t taken; // bytes the caller takes before it finishes
        bool finishes;
    };
    const Case cases[] = {
        {"all taken", packed, data.size(), true},
        {"none taken", packed, 0, true},
        {"stored blocks, half taken", stored, data.size() / 2, true},
        {"the sum's first byte changed", changed(packed, packed.size() - 4), data.size(), false},
        {"the sum's last byte changed", changed(packed, packed.size() - 1), 0, false},
        {"a stored byte changed", changed(stored, stored.size() / 2), data.size(), false},
        {"no sum", std::vector<uint8_t>(packed.begin(), packed.end() - 4), data.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inflater inflater(Parts(c.stream, 4096), 1000);
        // A wrong sum may already fail the piece that reaches the end.
        bool taken = true;
        for (size_t got = 0; got < c.taken && taken;) {
            const size_t n = std::min<size_t>(1000, c.taken - got);
            taken = inflater.Need(n);
            inflater.Take(taken ? n : 0);
            got += n;
        }
        EXPECT_TRUE(taken || !c.finishes);
        EXPECT_EQ(taken && inflater.Finish(), c.finishes);
        EXPECT_FALSE(inflater.Need(1)) << "nothing past the end";
    }
}

} // namespace
