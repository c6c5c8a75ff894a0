// Feeds arbitrary streams to the inflater and to zlib: every byte the
// inflater gives must be zlib's, and a stream zlib inflates whole (its
// checksum holding) the inflater must inflate whole too and finish, while
// the same stream with its checksum changed must not finish. The first byte
// chooses how the stream is cut into parts and how much is taken at once.
#include "platform/gdi/Inflater.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kMostOut = size_t(1) << 20;

// zlib's bytes, and whether the stream ended in them with its checksum.
std::vector<uint8_t> ZlibInflated(const uint8_t* data, size_t size, bool* whole, size_t* read = nullptr)
{
    std::vector<uint8_t> out(kMostOut);
    z_stream z{};
    *whole = false;
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    *whole = inflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    if (read)
        *read = z.total_in;
    inflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t piece = 1 + size_t(data[0]) * 97, partSize = 1 + (data[0] & 15);
    ++data;
    --size;
    bool whole = false;
    size_t read = 0;
    const std::vector<uint8_t> expected = ZlibInflated(data, size, &whole, &read);

    std::vector<gdi::Inflater::Part> parts;
    for (size_t at = 0; at < size; at += partSize)
        parts.push_back({data + at, std::min(partSize, size - at)});
    gdi::Inflater inflater(std::move(parts), piece);
    std::vector<uint8_t> ours;
    const size_t want = whole ? expected.size() : kMostOut;
    while (ours.size() < want) {
        const size_t n = std::min(piece, want - ours.size());
        if (!inflater.Need(n))
            break;
        ours.insert(ours.end(), inflater.Waiting(), inflater.Waiting() + n);
        inflater.Take(n);
    }
    if (!std::equal(ours.begin(), ours.begin() + long(std::min(ours.size(), expected.size())),
                    expected.begin()))
        std::abort();
    if (whole && ours.size() != expected.size())
        std::abort();
    if (whole && expected.size() < kMostOut) {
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
