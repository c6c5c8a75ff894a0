// Feeds arbitrary streams to the inflater and to zlib: every byte the
// inflater gives must be zlib's, and a stream zlib inflates whole (its
// checksum holding) the inflater must inflate whole too and finish, while
// the same stream with its checksum changed must not finish. The first byte
// chooses how the stream is cut into parts and how much is taken at once.
// Both inflate into buffers kept from one input to the next, up to a bound
// that leaves many inputs a second.
#include "platform/gdi/Inflater.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kMostOut = size_t(1) << 18;

// How much a piece taken at once is: mostly whole rows, now and then a byte.
constexpr size_t kPieces[16] = {1,    3,     64,    255,   256,   1000, 1023, 4096,
                                4097, 12000, 32768, 32769, 65536, 3,    7,    96};

// zlib's bytes into out (kMostOut), how many, whether the stream ended in
// them with its checksum, and how many bytes of it zlib read.
size_t ZlibInflated(const uint8_t* data, size_t size, uint8_t* out, bool* whole, size_t* read)
{
    static z_stream z = [] {
        z_stream s{};
        if (inflateInit(&s) != Z_OK)
            std::abort();
        return s;
    }();
    *whole = false;
    if (inflateReset(&z) != Z_OK)
        std::abort();
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out;
    z.avail_out = uInt(kMostOut);
    *whole = inflate(&z, Z_FINISH) == Z_STREAM_END;
    *read = z.total_in;
    return kMostOut - z.avail_out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static std::vector<uint8_t> expected(kMostOut), ours(kMostOut);
    const size_t piece = kPieces[data[0] & 15], partSize = 1 + size_t(data[0] >> 4) * 37;
    ++data;
    --size;
    bool whole = false;
    size_t read = 0;
    const size_t expectedSize = ZlibInflated(data, size, expected.data(), &whole, &read);

    std::vector<gdi::Inflater::Part> parts;
    for (size_t at = 0; at < size; at += partSize)
        parts.push_back({data + at, std::min(partSize, size - at)});
    gdi::Inflater inflater(std::move(parts), piece);
    size_t got = 0;
    const size_t want = whole ? expectedSize : kMostOut;
    while (got < want) {
        const size_t n = std::min(piece, want - got);
        if (!inflater.Need(n))
            break;
        std::memcpy(ours.data() + got, inflater.Waiting(), n);
        inflater.Take(n);
        got += n;
    }
    if (std::memcmp(ours.data(), expected.data(), std::min(got, expectedSize)) != 0)
        std::abort();
    if (whole && got != expectedSize)
        std::abort();
    if (whole && expectedSize < kMostOut) {
        if (!inflater.Finish())
            std::abort();
        // The checksum is the stream's last four bytes.
        std::vector<uint8_t> changed(data, data + size);
        changed[read - 1] ^= 0x01;
        gdi::Inflater other({{changed.data(), changed.size()}}, piece);
        if (other.Finish())
            std::abort();
    }
    return 0;
}
