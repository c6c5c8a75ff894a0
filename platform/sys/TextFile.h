#pragma once
// Reading and writing the product's line-based text files.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sys {

// Reads the lines of a text file. CR LF, LF and a lone CR all end a line; a
// line end at the very end of the file does not start another line. Each line
// is taken as UTF-8, or as Windows-1252 when it is not valid UTF-8, so files
// written on Windows still load. A UTF-8 byte-order mark at the start is
// dropped. False when the file cannot be read; so is anything that is not a
// regular file, a file larger than MaxTextFileSize and one of more than
// MaxTextFileLines lines (both with EFBIG). error, when given,
// receives the system's description of the failure.
bool ReadTextLines(const QString& path, QStringList* lines, QString* error = nullptr);

// The largest text file the product reads (far beyond any album).
constexpr qint64 MaxTextFileSize = 64 * 1024 * 1024;
// The most lines the product reads from one text file (equally far beyond).
constexpr qsizetype MaxTextFileLines = 1024 * 1024;

// The longest text (a caption, a comment) the product keeps from a file: what
// a text box holds.
constexpr qsizetype MaxStoredTextLength = 32767;

// A text read from a file as the product keeps it: cut after
// MaxStoredTextLength characters, never inside a surrogate pair.
QString StoredText(QStringView text);

// Reads the bytes of a text file under the checks of ReadTextLines but
// for the number of lines, for a reader that walks the lines itself
// (ForEachTextLine) without holding each of them as a text.
bool ReadTextFile(const QString& path, QByteArray* data, QString* error = nullptr);

// Reads a text file under the checks of ReadTextFile a piece at a time,
// through one buffer of a few pages: `piece` gets each in turn, whole lines
// only (the last one ending where the file ends). A long file is walked in
// little memory that stays in the processor's caches, none of it fresh.
bool ReadTextFileInPieces(const QString& path, const std::function<void(QByteArrayView piece)>& piece,
                          QString* error = nullptr);

// Decodes one line's bytes as ReadTextLines does.
QString DecodeTextLine(const QByteArray& bytes);

// Hands each line of a file's bytes to `line` (called with a QByteArrayView),
// undecoded, as ReadTextLines finds them (the line ends and a leading
// byte-order mark left out). Inline: a long file's many lines cost no call
// each.
template <typename Line>
void ForEachTextLine(QByteArrayView data, Line&& line)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const char* p = data.data();
    const qsizetype n = data.size();
    qsizetype start = 0;  // of the line being walked
    bool afterCr = false; // the last line ended with a CR: an LF right behind it ends nothing more
    const auto endAt = [&](qsizetype at) {
        if (afterCr && at == start && p[at] == '\n') {
            afterCr = false;
            start = at + 1;
            return;
        }
        line(QByteArrayView(p + start, at - start));
        afterCr = p[at] == '\r';
        start = at + 1;
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // The line ends of sixteen bytes at a time: a long file's lines are
    // walked at about the speed of reading it.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        for (unsigned ends =
                 unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
             ends != 0; ends &= ends - 1)
            endAt(i + __builtin_ctz(ends));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            endAt(i);
    if (start < n)
        line(QByteArrayView(p + start, n - start));
}

// The first bytes of the lines a walk looks at (ForEachTextLineStartingWith):
// up to four ASCII characters, a letter in either case, and any byte from
// 0x80 on when `high`.
class LineFirsts {
public:
    constexpr LineFirsts() = default;
    constexpr LineFirsts(const char* firsts, bool high) : packed_(high ? uint64_t(1) << 40 : 0)
    {
        int count = 0;
        for (; firsts[count] != '\0' && count < 4; ++count) {
            const char c = firsts[count];
            packed_ |= uint64_t(uint8_t(c >= 'A' && c <= 'Z' ? char(c | 0x20) : c)) << (8 * count);
        }
        packed_ |= uint64_t(count) << 32;
    }

    int Count() const { return int(packed_ >> 32) & 0xFF; }
    // The index'th character, a letter in lower case.
    char At(int index) const { return char(packed_ >> (8 * index)); }
    bool High() const { return (packed_ >> 40) & 1; }
    bool operator==(const LineFirsts&) const = default;

private:
    // One word, cheap to hand back at every line looked at: the characters
    // in bytes 0-3, their count in byte 4, `high` in byte 5.
    uint64_t packed_ = 0;
};

// Whether a byte is a blank before a line's first byte: a space, a tab or
// one of LF, VT, FF and CR.
constexpr bool IsLineBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

namespace textlines {

// Which of 64 bytes are line ends (CR, LF), blanks (IsLineBlank), from 0x80
// on, and among `firsts`: bit i for byte i.
struct Classes {
    uint64_t ends = 0, blanks = 0, high = 0;
#ifdef __SSE2__
    __m128i v[4];
#else
    const char* bytes;
#endif

    explicit Classes(const char* block)
    {
#ifdef __SSE2__
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), space = _mm_set1_epi8(' '),
                      tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
        for (int k = 0; k < 4; ++k) {
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
            const __m128i fromTab = _mm_sub_epi8(v[k], tab); // TAB to CR: 0 to 4
            const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(v[k], lf), _mm_cmpeq_epi8(v[k], cr));
            const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v[k], space),
                                               _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab));
            ends |= uint64_t(uint32_t(_mm_movemask_epi8(end))) << (16 * k);
            blanks |= uint64_t(uint32_t(_mm_movemask_epi8(blank))) << (16 * k);
            high |= uint64_t(uint32_t(_mm_movemask_epi8(v[k]))) << (16 * k);
        }
#else
        bytes = block;
        for (int i = 0; i < 64; ++i) {
            const uint64_t bit = uint64_t(1) << i;
            ends |= block[i] == '\n' || block[i] == '\r' ? bit : 0;
            blanks |= IsLineBlank(block[i]) ? bit : 0;
            high |= uint8_t(block[i]) >= 0x80 ? bit : 0;
        }
#endif
    }

    uint64_t Among(const LineFirsts& firsts) const
    {
        uint64_t among = firsts.High() ? high : 0;
#ifdef __SSE2__
        const __m128i fold = _mm_set1_epi8(0x20);
        for (int c = 0; c < firsts.Count(); ++c) {
            const char first = firsts.At(c);
            const bool letter = first >= 'a' && first <= 'z';
            const __m128i want = _mm_set1_epi8(first);
            for (int k = 0; k < 4; ++k) {
                const __m128i byte = letter ? _mm_or_si128(v[k], fold) : v[k];
                among |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(byte, want)))) << (16 * k);
            }
        }
#else
        for (int i = 0; i < 64; ++i)
            for (int c = 0; c < firsts.Count(); ++c) {
                const char first = firsts.At(c);
                const bool letter = first >= 'a' && first <= 'z';
                if ((letter ? char(bytes[i] | 0x20) : bytes[i]) == first)
                    among |= uint64_t(1) << i;
            }
#endif
        return among;
    }
};

} // namespace textlines

// Hands `line` each line of a file's bytes whose first byte past blanks
// (IsLineBlank) is one of `firsts`, from that byte up to its line end (as
// ForEachTextLine finds them; a leading byte-order mark left out); `line`
// answers the firsts of the lines behind it. The other lines are passed over
// sixty-four bytes at a time, without a step of their own: a reader that
// looks at few of a long file's lines walks it in a fraction of the time a
// step for each line takes.
template <typename Line>
void ForEachTextLineStartingWith(QByteArrayView data, LineFirsts firsts, Line&& line)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const char* const p = data.data();
    const qsizetype n = data.size();
    // Whether the blanks running into the next block follow a line end (or
    // the start): its first byte past them starts a line.
    bool startPending = true;
    for (qsizetype block = 0; block < n; block += 64) {
        const qsizetype valid = std::min<qsizetype>(64, n - block);
        char last[64] = {}; // the bytes of a last short block, padded with NULs
        if (valid < 64)
            std::memcpy(last, p + block, size_t(valid));
        const textlines::Classes classes(valid < 64 ? last : p + block);
        // Each run of blanks holding a line end carries into the byte past
        // it, which starts a line.
        uint64_t sum = 0;
        startPending = __builtin_add_overflow(classes.blanks, classes.ends | uint64_t(startPending), &sum);
        uint64_t starts = sum & ~classes.blanks;
        if (valid < 64)
            starts &= (uint64_t(1) << valid) - 1;
        uint64_t among = classes.Among(firsts);
        uint64_t wanted = starts & among;
        while (wanted != 0) {
            const int bit = __builtin_ctzll(wanted);
            const qsizetype at = block + bit;
            const uint64_t after = ~((uint64_t(2) << bit) - 1); // the bits past this one
            qsizetype end = n;
            if (const uint64_t ends = classes.ends & after; ends != 0) {
                end = block + __builtin_ctzll(ends);
            } else {
                for (end = block + 64; end < n && p[end] != '\n' && p[end] != '\r';)
                    ++end;
                end = std::min(end, n);
            }
            const LineFirsts next = line(QByteArrayView(p + at, end - at));
            if (!(next == firsts)) {
                firsts = next;
                among = classes.Among(firsts);
            }
            wanted = starts & among & after;
        }
    }
}

// Splits a file's bytes into its lines as ReadTextLines does.
QStringList SplitTextLines(QByteArray data);

// The text made safe for one line of a text file: every CR and every LF
// becomes a blank; with a `lineMark`, each line break (CR LF, CR or LF)
// becomes that mark instead.
QString OneLine(const QString& text, QChar lineMark = QChar());

// Writes the lines as UTF-8, each followed by `lineEnd`. The file is replaced
// atomically: a temporary file beside it is written, synced to disk and
// renamed over the old one, so a failed or short write returns false and
// leaves the old file whole. A symbolic link is followed and its target
// replaced; an existing file keeps its permissions.
// error, when given, receives the system's description of a failure.
bool WriteTextLines(const QString& path, const QStringList& lines,
                    const QString& lineEnd = QStringLiteral("\r\n"), QString* error = nullptr);

// The same for bytes that are already encoded.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// How ReplaceFile goes about it.
struct ReplaceOptions {
    // The temporary file is the path with ".tmp" added, for a writer that
    // holds a lock on the file; otherwise a new unique short name beside it,
    // ".korvi-save-" and six characters, so that a file whose name uses up
    // the file system's limit can be replaced too.
    bool fixedTempName = false;
    // Called when the temporary file is written and synced, just before it
    // takes the old file's place.
    void (*beforeRename)() = nullptr;
};

// The one atomic replacement of a file that WriteFileAtomically and every
// other writer of whole files use: the system's error number of a failure,
// 0 on success.
int ReplaceFile(const QString& path, const QByteArray& data, const ReplaceOptions& options = {});

// The same for content written piece by piece: `write` hands each piece to
// the sink it gets (which answers false when the disk refused it) and
// answers false itself to give up, leaving the old file as it was.
using ByteSink = std::function<bool(const char* data, qsizetype size)>;
int ReplaceFile(const QString& path, const std::function<bool(const ByteSink&)>& write,
                const ReplaceOptions& options = {});

// The product's own temporary files, the only names they ever have (a crash
// may leave one behind): ReplaceFile writes ".korvi-save-XXXXXX" beside the
// file it replaces, and a copy is written as ".korvi-copy-XXXXXX" in the
// target's folder first; XXXXXX is a random suffix of six letters or digits.
// Earlier versions replaced a file through "<file>.tmp-XXXXXX".
// The name templates of the two:
QByteArray ReplaceTemporaryTemplate(const QByteArray& targetPath);
QString CopyTemporaryTemplate(const QString& folder);
// Makes the temporary file of a template, filling in its XXXXXX: open for
// writing, and held until it is closed, so that RemoveLeftoverTemporary
// never takes it from its writer. The descriptor, or -1 with errno set.
int OpenOwnTemporary(QByteArray& nameTemplate);
// True when name (a bare file name) has one of these forms.
bool IsOwnTemporaryName(const QString& name);
// True when name may be the temporary file of replacing the file fileName
// (a bare name in the same folder): its old form, or the short one, which
// any file of the folder may have written.
bool IsOwnTemporaryNameOf(const QString& name, const QString& fileName);
// Removes the temporary file at path unless its writer is still at work;
// true when it was removed.
bool RemoveLeftoverTemporary(const QString& path);

} // namespace sys
