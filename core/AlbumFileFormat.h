#pragma once
// The album file *.kvb as text: the lines the writer puts out for an album's
// header and items, and the tolerant reader that takes them back. The main
// window's OpenAlbum and SaveAlbum (shell/frmMainAlbumFile.cpp) move the
// values between these and its header properties; everything here works
// without a window, so it can be tested and fuzzed on its own.

#include "core/AlbumHeaderFields.h"
#include "core/CPhoto.h"

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace albumfile {

// Bounds of the values read from a file, so nothing in a file can make the
// program allocate without bound or use a value it cannot handle.
constexpr int32_t MaxThumbnailCells = 3640;   // 364 rows of 90 pixels: a strip of 32760 pixels
constexpr int32_t MaxItems = 100000;          // further <Photo> blocks are skipped
constexpr int32_t MaxTransition = 34;         // transition effects 0..34
constexpr int32_t MaxTitleFormat = 4;         // caption styles 0..4
constexpr int32_t MaxFunimation = 15;         // animated photo effects 0..15
constexpr int32_t MaxMilliseconds = 86400000; // sound cuts and fades: at most a day
constexpr double MaxSeconds = 86400.0;        // show and effect times: at most a day
constexpr int32_t MaxCutMargin = 32767;       // a picture side is never longer
constexpr int32_t MaxVideoSize = 1000;        // percent; 0 is the whole screen
constexpr int32_t MaxFontSize = 999;          // -1 is the built-in size
constexpr int32_t MaxFontStyle = 63;          // style bits; -1 is the built-in style
constexpr int32_t MaxBrightness = 255;        // the old brightness key, both ways
constexpr float MaxCutArc = 360.0f;           // the cut frame's angle, both ways
constexpr int32_t MinPhotosPerSinglePage = 1, MaxPhotosPerSinglePage = 9;
constexpr int32_t MinPhotosPerDoublePage = 2, MaxPhotosPerDoublePage = 6;

// The header of an album (its fields: core/AlbumHeaderFields.h); a new value
// holds what opening an album sets before the file is read.
struct AlbumHeader {
    QString Version = QStringLiteral("1.0");
    KORVI_ALBUM_HEADER_FIELDS(KORVI_ALBUM_HEADER_FIELD)
};

// The three header keys only the viewer reads, written when saving for it.
struct ViewerKeys {
    QString RandomEffects; // the pool's effect numbers joined by one blank
    int32_t PresentationMode = 1;
    bool PageViewShadow = true;
};

// The lines of the album file (without line ends) for the header and the
// items 1 to the end of `photos` (index 0 is the spare item and is skipped).
// `viewer` null: no viewer keys. `locale` writes the cut angle.
QStringList WriteAlbumLines(const AlbumHeader& header, const std::vector<std::shared_ptr<CPhoto>>& photos,
                            const ViewerKeys* viewer = nullptr, const QLocale& locale = QLocale());

// A stored path as the file holds it: the photos-folder token written
// exactly as "<AlbumPhotosPath>", followed by a backslash and the rest with
// backslashes for separators (`folderOnly`: the default path, the token alone
// when nothing follows). Other paths unchanged.
QString PathForFile(const QString& path, bool folderOnly);
// A stored path as the program holds it: after the token, "/" separators.
QString PathFromFile(const QString& path);

// Reads the lines of an album file, one by one, into a header and items.
// Never fails: unknown tags and keys, key lines outside their block and
// values that cannot be converted are skipped.
class AlbumReader {
public:
    explicit AlbumReader(const QLocale& locale = QLocale());

    AlbumHeader Header;
    // The spare item at index 0, then one item per <Photo> block.
    std::vector<std::shared_ptr<CPhoto>> Photos{std::make_shared<CPhoto>()};
    // The highest thumbnail cell an item names.
    int32_t ThumbnailCellCount = 0;

    // Header keys the reader does not know (the viewer's keys among them),
    // with their values, in file order.
    std::function<void(QStringView key, QStringView value)> OtherHeaderKey;
    // A fraction may stand with "," or "." before its decimals, whatever
    // the locale: an album written under any locale reads the same.
    bool AnyDecimalMark = false;

    void ReadLine(const QString& line);
    void ReadLines(const QStringList& lines);
    // Reads the lines of an album file's bytes (as sys::ReadTextFile gives
    // them). The lines of the items past MaxItems are passed over without
    // being decoded: only their closing tags count.
    void ReadBytes(QByteArrayView data);
    // How many of those lines were decoded into text: the key lines of the
    // items past MaxItems never are.
    int64_t DecodedLines() const { return decodedLines_; }
    // How many items past MaxItems were passed over.
    int64_t ItemsPassedOver() const { return passedOver_; }

    // True once a line that only an album holds was read (its header or its
    // list of items begins), or while nothing but blank lines came.
    bool LooksLikeAlbum() const { return sawAlbumTag_ || !sawText_; }

private:
    void HeaderKey(QStringView key, QStringView value);
    void ItemKey(CPhoto& photo, QStringView key, QStringView value);

    QLocale locale_;
    bool inHeader_ = false;
    bool inPhotos_ = false;
    bool inPhoto_ = false;
    bool skipping_ = false; // inside a <Photo> block beyond MaxItems
    int64_t decodedLines_ = 0;
    int64_t passedOver_ = 0;
    bool sawAlbumTag_ = false;
    bool sawText_ = false;
};

// Conversions of the reader; each false (value untouched) when the text is
// no number of that kind.
// Whole number in the locale, a fraction rounded halves to even.
bool ReadWhole(QStringView text, int32_t* value, const QLocale& locale);
bool ReadWhole16(QStringView text, int16_t* value, const QLocale& locale);
// Number in the locale.
bool ReadLocaleNumber(QStringView text, double* value, const QLocale& locale);
// A number (not 0 is true) or the word True or False.
bool ReadBoolean(QStringView text, bool* value, const QLocale& locale);

// The value forms of the writer.
QString PointNumber(double value);                        // "." always, 15 digits
QString LocaleNumber(float value, const QLocale& locale); // the locale's form, 7 digits

} // namespace albumfile
