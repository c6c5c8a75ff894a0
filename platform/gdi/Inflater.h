#pragma once
// Inflating a zlib stream into a window of bounded size, a piece at a time,
// fast where a picture's rows repeat: a copy of an earlier run goes in
// words, not byte by byte. The caller takes the bytes as they come and
// frees the room they held; the stream's last 32 KB stay for later copies.
// The stream's Adler-32 is checked at its end.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace gdi {

// The Adler-32 of the bytes, continuing from adler (1 for the first bytes).
uint32_t Adler32(uint32_t adler, const uint8_t* bytes, size_t count);

class Inflater {
public:
    // The compressed stream, in parts that follow one another (a PNG's
    // IDAT chunks); they must outlive the inflater. `room` is how many
    // bytes the caller wants to find together at least (a PNG row).
    struct Part {
        const uint8_t* bytes;
        size_t size;
    };
    Inflater(std::vector<Part> parts, size_t room);
    // The same, the parts handed one by one as the inflater reaches them,
    // so a stream read from a file is never held whole: `next` sets the
    // next part, which stays valid until its next call, or a part of null
    // bytes when there is none; it returns false when the parts are damaged.
    using NextPart = std::function<bool(Part* next)>;
    Inflater(NextPart next, size_t room);

    // Inflates until at least `count` bytes wait from Taken() on, or the
    // stream ends. False when the stream is damaged (also once it was found
    // damaged before) or ends before.
    bool Need(size_t count);
    // The bytes inflated and not yet taken; Take(n) hands the first n back.
    // The last `room` bytes taken stay before them, so the caller may look
    // back at its previous piece. A pointer stays valid until the next Need().
    const uint8_t* Waiting() const { return window_.data() + taken_; }
    void Take(size_t count) { taken_ += count; }
    // Inflates the rest of the stream, past what the caller took, and checks
    // the sum at its end against every byte inflated. False when the stream
    // is damaged, ends before, or its sum does not match (the sum is also
    // checked by Need() when it reaches the end). Nothing waits afterwards.
    bool Finish();

private:
    enum class State { Header, BlockStart, Stored, Codes, Trailer, Ended, Damaged };
    struct Entry {
        uint16_t value; // literal, base of a length or distance, or a subtable's start
        uint8_t bits;   // the code's length (in a subtable: its part past the first level)
        uint8_t extra;  // extra bits of a length or distance; a subtable's index bits
        uint8_t kind;
    };
    bool Inflate();
    bool Refill();
    uint32_t Bits(int count);
    bool ReadHeader();
    bool StartBlock();
    bool ReadCodeLengths();
    bool Build(std::vector<Entry>& table, int firstBits, const uint8_t* lengths, int count, bool distances);
    bool Run(size_t until);
    bool CopyStored(size_t until);
    const Entry& Decode(const std::vector<Entry>& table, int firstBits);
    void MakeRoom();
    bool NextPartRead();

    NextPart next_;
    bool partsEnded_ = false;
    bool partsDamaged_ = false;
    const uint8_t* in_ = nullptr;    // the next byte of the part being read
    const uint8_t* inEnd_ = nullptr; // its end
    size_t padding_ = 0;             // zero bytes fed past the stream's end
    uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;

    std::vector<uint8_t> window_;
    size_t taken_ = 0; // where the caller's bytes start in window_
    size_t end_ = 0;   // where inflated bytes end in window_
    size_t room_;

    State state_ = State::Header;
    bool lastBlock_ = false;
    size_t storedLeft_ = 0;
    uint32_t sum_ = 1;         // Adler-32 of the bytes inflated so far
    uint32_t expectedSum_ = 0; // the stream's own, read at its end
    std::vector<Entry> literals_, distances_;
};

} // namespace gdi
