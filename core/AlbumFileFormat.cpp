#include "core/AlbumFileFormat.h"

#include "core/modAlsoInViewer.h"
#include "platform/sys/Convert.h"
#include "platform/sys/TextFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace albumfile {

namespace {

const QString kToken = modAlsoInViewer::AlbumPhotosPathToken;
constexpr qsizetype kTokenLength = 17;

bool StartsWithToken(const QString& path)
{
    return path.size() >= kTokenLength &&
           QStringView(path).left(kTokenLength).compare(kToken, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- value checks

// A whole number into `field` when it converts and `fits`; a value that does
// not fit takes `otherwise` (a field's "not set" value).
template <typename Fits>
void SetWhole(QStringView text, int32_t& field, const QLocale& locale, Fits fits, int32_t otherwise)
{
    int32_t v = 0;
    if (ReadWhole(text, &v, locale))
        field = fits(v) ? v : otherwise;
}

void SetClamped(QStringView text, int32_t& field, const QLocale& locale, int32_t low, int32_t high)
{
    int32_t v = 0;
    if (ReadWhole(text, &v, locale))
        field = std::clamp(v, low, high);
}

auto InRange(int32_t low, int32_t high)
{
    return [low, high](int32_t v) { return v >= low && v <= high; };
}

// ---------------------------------------------------------------- numbers

double ClampSeconds(double seconds)
{
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, MaxSeconds) : 0.0;
}

// A quarter turn, wrapped into 0..359; any other angle is no turn.
int32_t QuarterTurn(int32_t arc)
{
    const int32_t wrapped = ((arc % 360) + 360) % 360;
    return wrapped % 90 == 0 ? wrapped : 0;
}

// Fast path for plain decimal digits, which read the same in every locale.
bool PlainInteger(QStringView text, int64_t* value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (n > 0 && text[0] == u'-') {
        negative = true;
        i = 1;
    }
    if (i == n || n - i > 10)
        return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *value = negative ? -v : v;
    return true;
}

bool ReadWholeWide(QStringView text, int64_t low, int64_t high, int64_t* value, const QLocale& locale)
{
    int64_t v = 0;
    if (!PlainInteger(text, &v)) {
        double d = 0;
        if (!sys::TextToNumber(text.toString(), &d, locale))
            return false;
        d = sys::RoundHalfEven(d);
        if (!(d >= double(low) && d <= double(high)))
            return false;
        v = int64_t(d);
    }
    if (v < low || v > high)
        return false; // would overflow the field
    *value = v;
    return true;
}

// The leading number with "." as decimal point (sys::Val), read directly
// when the text is a plain decimal number.
double PointValue(QStringView text)
{
    char buffer[40] = {};
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof buffer))
        return sys::Val(text.toString());
    bool digit = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!(c == u'.' || (c == u'-' && i == 0)))
            return sys::Val(text.toString());
        buffer[i] = char(c);
    }
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (!digit || result.ec != std::errc() || result.ptr != buffer + n || !std::isfinite(v))
        return sys::Val(text.toString());
    return v;
}

// Fills the curve from its text form as CGradation::FillFromString does;
// 256 plain numbers are taken directly.
void FillCurve(CGradation& curve, QStringView text)
{
    int32_t values[256];
    int count = 0;
    qsizetype start = 0;
    bool plain = true;
    while (plain) {
        qsizetype end = text.indexOf(u',', start);
        if (end < 0)
            end = text.size();
        int64_t v = 0;
        if (count >= 256 || !PlainInteger(text.mid(start, end - start), &v) || v < INT32_MIN || v > INT32_MAX)
            plain = false;
        else
            values[count++] = int32_t(v);
        if (end == text.size())
            break;
        start = end + 1;
    }
    if (!plain || count != 256) {
        curve.FillFromString(text.toString());
        return;
    }
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, values[i]);
    curve.Changed();
}

// ---------------------------------------------------------------- value forms

// What a value form reads with besides the text of its key line.
struct ReadContext {
    const QLocale& locale;
    bool anyDecimalMark;     // AlbumReader::AnyDecimalMark
    int32_t& thumbnailCells; // AlbumReader::ThumbnailCellCount
};

// How the file holds a value: Read takes it from the text of a key line (a
// text that does not convert leaves the field as it is), Write gives the
// text the writer puts after the key.
struct TextValue {
    static void Read(QStringView text, QString& field, const ReadContext&) { field = sys::StoredText(text); }
    static QString Write(const QString& value, const QLocale&) { return sys::OneLine(value); }
};

// A text whose line breaks the file holds as "|".
struct CommentValue {
    static void Read(QStringView text, QString& field, const ReadContext&) { field = sys::StoredText(text); }
    static QString Write(const QString& value, const QLocale&) { return sys::OneLine(value, u'|'); }
};

// A path, with the photos-folder token as the file writes it; a folder
// (FolderOnly) is written without a separator at its end.
template <bool FolderOnly> struct StoredPath {
    static void Read(QStringView text, QString& field, const ReadContext&)
    {
        field = PathFromFile(text.toString());
    }
    static QString Write(const QString& value, const QLocale&)
    {
        return sys::OneLine(PathForFile(value, FolderOnly));
    }
};

using FolderValue = StoredPath<true>;
using PathValue = StoredPath<false>;

// A whole number, written in plain digits.
struct WholeValue {
    static QString Write(int32_t value, const QLocale&) { return QString::number(value); }
};

// A whole number from Low to High; anything else is Otherwise (the field's
// "not set" value).
template <int32_t Low, int32_t High, int32_t Otherwise> struct InRangeOr : WholeValue {
    static void Read(QStringView text, int32_t& field, const ReadContext& c)
    {
        SetWhole(text, field, c.locale, InRange(Low, High), Otherwise);
    }
};

// A whole number from -1 ("not set") to High; anything else is not set.
template <int32_t High> using UnsetOrUpTo = InRangeOr<-1, High, -1>;

// A whole number clamped to Low..High.
template <int32_t Low, int32_t High> struct ClampedTo : WholeValue {
    static void Read(QStringView text, int32_t& field, const ReadContext& c)
    {
        SetClamped(text, field, c.locale, Low, High);
    }
};

using ColorValue = UnsetOrUpTo<0xFFFFFF>;
using TransitionValue = UnsetOrUpTo<MaxTransition>;
using TitleFormatValue = UnsetOrUpTo<MaxTitleFormat>;
using FontSizeValue = UnsetOrUpTo<MaxFontSize>;
using FontStyleValue = UnsetOrUpTo<MaxFontStyle>;
using SinglePageValue = ClampedTo<MinPhotosPerSinglePage, MaxPhotosPerSinglePage>;
using DoublePageValue = ClampedTo<MinPhotosPerDoublePage, MaxPhotosPerDoublePage>;
using FunimationValue = InRangeOr<0, MaxFunimation, 0>;
using ItemTypeValue = InRangeOr<0, 1, 0>;
using MillisecondsValue = ClampedTo<0, MaxMilliseconds>;
using ItemCountValue = ClampedTo<0, MaxItems>;
using CutMarginValue = ClampedTo<0, MaxCutMargin>;
using VideoSizeValue = ClampedTo<0, MaxVideoSize>;
using PositionValue = ClampedTo<0, INT32_MAX>;

// Beyond one block of 364 rows of cells a strip goes on in such blocks to
// the right; nine of them fit the largest surface.
constexpr int32_t MaxStripCells = 9 * MaxThumbnailCells;

// A cell of the thumbnail strip: -1 marks an item that can have no
// thumbnail; a cell beyond the largest strip counts as none yet. The reader
// keeps the highest cell.
struct ThumbnailValue : WholeValue {
    static void Read(QStringView text, int32_t& field, const ReadContext& c)
    {
        InRangeOr<-1, MaxStripCells, 0>::Read(text, field, c);
        c.thumbnailCells = std::max(c.thumbnailCells, field);
    }
};

// A turn in degrees, read as a quarter turn.
struct QuarterTurnValue : WholeValue {
    static void Read(QStringView text, int32_t& field, const ReadContext& c)
    {
        int32_t v = 0;
        if (ReadWhole(text, &v, c.locale))
            field = QuarterTurn(v);
    }
};

// Only the sign counts: -1, 0 or 1.
struct SignValue {
    static void Read(QStringView text, int16_t& field, const ReadContext& c)
    {
        int16_t v = 0;
        if (ReadWhole16(text, &v, c.locale))
            field = v < 0 ? -1 : (v > 0 ? 1 : 0);
    }
    static QString Write(int16_t value, const QLocale&) { return QString::number(value); }
};

// A number, not 0 for true; written as 1 or 0.
struct FlagValue {
    static void Read(QStringView text, bool& field, const ReadContext& c)
    {
        int16_t v = 0;
        if (ReadWhole16(text, &v, c.locale))
            field = v != 0;
    }
    static QString Write(bool value, const QLocale&)
    {
        return value ? QStringLiteral("1") : QStringLiteral("0");
    }
};

// A number (not 0 for true) or the word True or False; written as 1 or 0.
struct BooleanValue : FlagValue {
    static void Read(QStringView text, bool& field, const ReadContext& c)
    {
        bool v = false;
        if (ReadBoolean(text, &v, c.locale))
            field = v;
    }
};

// Seconds, with "." whatever the locale, from 0 to MaxSeconds.
struct SecondsValue {
    static void Read(QStringView text, double& field, const ReadContext&)
    {
        field = ClampSeconds(PointValue(text));
    }
    static QString Write(double value, const QLocale&) { return PointNumber(value); }
};

// The cut frame's angle in the locale's form (with AnyDecimalMark, "," or
// "." before the decimals), up to MaxCutArc either way.
struct AngleValue {
    static void Read(QStringView text, float& field, const ReadContext& c)
    {
        double v = 0;
        const bool read = c.anyDecimalMark
                              ? ReadLocaleNumber(text.toString().replace(u',', u'.'), &v, QLocale::c())
                              : ReadLocaleNumber(text, &v, c.locale);
        if (read && std::isfinite(v))
            field = float(std::clamp(v, -double(MaxCutArc), double(MaxCutArc)));
    }
    static QString Write(float value, const QLocale& locale) { return LocaleNumber(value, locale); }
};

// The tone curve, its 256 values joined by ",".
struct CurveValue {
    static void Read(QStringView text, std::shared_ptr<CGradation>& field, const ReadContext&)
    {
        if (field)
            FillCurve(*field, text);
    }
    static QString Write(const std::shared_ptr<CGradation>& value, const QLocale&)
    {
        return value->ToString();
    }
};

// ---------------------------------------------------------------- rows

// Rows found by their key without regard to case. The keys are bucketed by
// length, so a lookup compares a handful of keys at most.
template <class Row> class KeyIndex {
public:
    template <size_t N> explicit KeyIndex(const Row (&rows)[N])
    {
        for (const Row& row : rows) {
            const size_t length = size_t(row.key.size());
            if (length == 0)
                continue; // never stored
            if (byLength_.size() <= length)
                byLength_.resize(length + 1);
            byLength_[length].push_back(&row);
        }
    }

    // Null when no row has the key.
    const Row* Find(QStringView key) const
    {
        const size_t length = size_t(key.size());
        if (length >= byLength_.size())
            return nullptr;
        for (const Row* row : byLength_[length]) {
            if (key.compare(row->key, Qt::CaseInsensitive) == 0)
                return row;
        }
        return nullptr;
    }

private:
    std::vector<std::vector<const Row*>> byLength_;
};

// The rows the writer puts out (those with a place), in the order of their
// places.
template <class Row, size_t N> std::vector<const Row*> InFileOrder(const Row (&rows)[N])
{
    std::vector<const Row*> sorted;
    for (const Row& row : rows) {
        if (row.filePos > 0)
            sorted.push_back(&row);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Row* a, const Row* b) { return a->filePos < b->filePos; });
    return sorted;
}

// A key line as the writer puts it out.
QString KeyLine(QStringView indent, QStringView key, const QString& text)
{
    QString line;
    line.reserve(indent.size() + key.size() + 1 + text.size());
    line += indent;
    line += key;
    line += u'=';
    line += text;
    return line;
}

// A row of the header table for the reader and the writer.
struct HeaderRow {
    QStringView key;
    int filePos;
    void (*read)(QStringView text, AlbumHeader& header, const ReadContext& c);
    // False when the value is not written.
    bool (*write)(const AlbumHeader& header, const QLocale& locale, QString& text);
};

#define KORVI_HEADER_ROW(type, member, field, key, reset, value, writeIf, filePos)                           \
    HeaderRow{u"" key, filePos,                                                                              \
              [](QStringView text, AlbumHeader& header, const ReadContext& c) {                              \
                  value::Read(text, header.field, c);                                                        \
              },                                                                                             \
              [](const AlbumHeader& header, const QLocale& locale, QString& text) {                          \
                  const type& v = header.field;                                                              \
                  if (!(writeIf))                                                                            \
                      return false;                                                                          \
                  text = value::Write(v, locale);                                                            \
                  return true;                                                                               \
              }},

const HeaderRow kHeaderRows[] = {KORVI_ALBUM_HEADER_FIELDS(KORVI_HEADER_ROW)};

#undef KORVI_HEADER_ROW

// The place of DefPath, after which the viewer's keys stand.
constexpr int kViewerKeysAfter = 4;

const KeyIndex<HeaderRow>& HeaderRowsByKey()
{
    static const KeyIndex<HeaderRow> index(kHeaderRows);
    return index;
}

// The header keys the rows put out whose place lies from `first` to `last`.
void WriteHeaderRows(QStringList& lines, const AlbumHeader& header, const QLocale& locale, int first,
                     int last)
{
    static const std::vector<const HeaderRow*> rows = InFileOrder(kHeaderRows);
    QString text;
    for (const HeaderRow* row : rows) {
        if (row->filePos < first || row->filePos > last || !row->write(header, locale, text))
            continue;
        lines.append(KeyLine(u" ", row->key, text));
    }
}

// A row of the item table (core/CPhotoFields.h) for the reader and the writer.
struct ItemRow {
    QStringView key; // empty: never stored
    int filePos;     // 0: never written
    void (*read)(QStringView text, CPhoto& p, const ReadContext& c);
    // False when the value is not written.
    bool (*write)(const CPhoto& p, const QLocale& locale, QString& text);
};

#define KORVI_ITEM_ROW(type, name, reset, key, value, writeIf, filePos)                                      \
    ItemRow{u"" key, filePos,                                                                                \
            [](QStringView text, CPhoto& p, const ReadContext& c) { value::Read(text, p.name, c); },         \
            [](const CPhoto& p, const QLocale& locale, QString& text) {                                      \
                [[maybe_unused]] const type& v = p.name;                                                     \
                if (!(writeIf))                                                                              \
                    return false;                                                                            \
                text = value::Write(v, locale);                                                              \
                return true;                                                                                 \
            }},

const ItemRow kItemRows[] = {
    KORVI_ITEM_FIELDS(KORVI_ITEM_ROW)
    // The file name, kept behind SetFileName; always written.
    ItemRow{
        u"FileName", 3,
        [](QStringView text, CPhoto& p, const ReadContext&) { p.SetFileName(PathFromFile(text.toString())); },
        [](const CPhoto& p, const QLocale& locale, QString& text) {
            text = PathValue::Write(p.FileName(), locale);
            return true;
        }},
    // The old brightness key changes the tone curve; it is never written.
    ItemRow{u"Brightness", 0,
            [](QStringView text, CPhoto& p, const ReadContext& c) {
                int32_t b = 0;
                if (ReadWhole(text, &b, c.locale) && p.Gradation)
                    p.Gradation->ChangeBrightness(std::clamp(b, -MaxBrightness, MaxBrightness));
            },
            nullptr},
};

#undef KORVI_ITEM_ROW

const KeyIndex<ItemRow>& ItemRowsByKey()
{
    static const KeyIndex<ItemRow> index(kItemRows);
    return index;
}

const std::vector<const ItemRow*>& ItemRowsInFileOrder()
{
    static const std::vector<const ItemRow*> rows = InFileOrder(kItemRows);
    return rows;
}

} // namespace

// ---------------------------------------------------------------- conversions

bool ReadWhole(QStringView text, int32_t* value, const QLocale& locale)
{
    int64_t v = 0;
    if (!ReadWholeWide(text, INT32_MIN, INT32_MAX, &v, locale))
        return false;
    *value = int32_t(v);
    return true;
}

bool ReadWhole16(QStringView text, int16_t* value, const QLocale& locale)
{
    int64_t v = 0;
    if (!ReadWholeWide(text, INT16_MIN, INT16_MAX, &v, locale))
        return false;
    *value = int16_t(v);
    return true;
}

bool ReadLocaleNumber(QStringView text, double* value, const QLocale& locale)
{
    return sys::TextToNumber(text.toString(), value, locale);
}

bool ReadBoolean(QStringView text, bool* value, const QLocale& locale)
{
    int64_t plain = 0;
    if (PlainInteger(text, &plain)) {
        *value = plain != 0;
        return true;
    }
    double d = 0;
    if (sys::TextToNumber(text.toString(), &d, locale)) {
        *value = d != 0;
        return true;
    }
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    return false;
}

QString PointNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString LocaleNumber(float value, const QLocale& locale)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(value), 'g', 7);
}

// ---------------------------------------------------------------- paths and text

QString PathForFile(const QString& path, bool folderOnly)
{
    if (!StartsWithToken(path))
        return path;
    QString rest = path.mid(kTokenLength);
    rest.replace(u'/', u'\\');
    if (folderOnly) {
        while (rest.endsWith(u'\\'))
            rest.chop(1);
        if (rest.isEmpty())
            return kToken;
    }
    if (!rest.startsWith(u'\\'))
        rest.prepend(u'\\');
    return kToken + rest;
}

QString PathFromFile(const QString& path)
{
    if (!StartsWithToken(path) || !path.contains(u'\\'))
        return path;
    QString result = path;
    for (qsizetype i = kTokenLength; i < result.size(); ++i) {
        if (result[i] == u'\\')
            result[i] = u'/';
    }
    return result;
}

// ---------------------------------------------------------------- writer

QStringList WriteAlbumLines(const AlbumHeader& h, const std::vector<std::shared_ptr<CPhoto>>& photos,
                            const ViewerKeys* viewer, const QLocale& locale)
{
    QStringList lines;
    lines.reserve(30 + qsizetype(photos.size()) * 6);
    const auto text = [&](const char* prefix, const QString& value) {
        lines.append(QLatin1String(prefix) + sys::OneLine(value));
    };
    const auto number = [&](const char* prefix, int64_t value) {
        lines.append(QLatin1String(prefix) + QString::number(value));
    };

    lines.append(QStringLiteral("<Header>"));
    lines.append(QStringLiteral(" Version=3.0"));
    WriteHeaderRows(lines, h, locale, 1, kViewerKeysAfter);
    if (viewer) {
        text(" RandomEffects=", viewer->RandomEffects);
        number(" PresentationMode=", viewer->PresentationMode);
        number(" PageViewShadow=", viewer->PageViewShadow ? 1 : 0);
    }
    WriteHeaderRows(lines, h, locale, kViewerKeysAfter + 1, INT_MAX);
    lines.append(QStringLiteral("</Header>"));

    if (photos.size() <= 1)
        return lines;
    lines.append(QStringLiteral("<Photos>"));
    QString written;
    for (size_t i = 1; i < photos.size(); ++i) {
        const CPhoto* p = photos[i].get();
        lines.append(QStringLiteral(" <Photo>"));
        if (!p) {
            lines.append(QStringLiteral("  FileName="));
            lines.append(QStringLiteral(" </Photo>"));
            continue;
        }
        for (const ItemRow* row : ItemRowsInFileOrder()) {
            if (row->write(*p, locale, written))
                lines.append(KeyLine(u"  ", row->key, written));
        }
        lines.append(QStringLiteral(" </Photo>"));
    }
    lines.append(QStringLiteral("</Photos>"));
    return lines;
}

// ---------------------------------------------------------------- reader

AlbumReader::AlbumReader(const QLocale& locale) : locale_(locale) {}

void AlbumReader::ReadLines(const QStringList& lines)
{
    for (const QString& line : lines)
        ReadLine(line);
}

void AlbumReader::ReadBytes(QByteArrayView data)
{
    sys::ForEachTextLine(data, [this](QByteArrayView line) {
        if (skipping_) {
            // Only a tag ends a skipped item: a short line that begins with
            // "<" once its blanks are cut (tags are plain ASCII).
            while (!line.isEmpty() && line.front() == ' ')
                line = line.sliced(1);
            while (!line.isEmpty() && line.back() == ' ')
                line.chop(1);
            if (line.size() > 9 || !line.startsWith('<'))
                return;
        }
        ++decodedLines_;
        ReadLine(sys::DecodeTextLine(line.toByteArray()));
    });
}

void AlbumReader::ReadLine(const QString& rawLine)
{
    const QStringView line = sys::TrimSpaces(rawLine);
    const auto is = [&](const char16_t* tag) {
        return line.compare(QStringView(tag), Qt::CaseInsensitive) == 0;
    };
    // Tags are short; anything longer is a key line or nothing.
    const bool maybeTag = line.size() <= 9 && line.startsWith(u'<');

    if (!line.isEmpty())
        sawText_ = true;
    if (!inHeader_ && !inPhotos_) {
        if (maybeTag && is(u"<header>"))
            inHeader_ = true;
        else if (maybeTag && is(u"<photos>"))
            inPhotos_ = true;
        sawAlbumTag_ = sawAlbumTag_ || inHeader_ || inPhotos_;
        return;
    }
    if (inHeader_) {
        if (maybeTag && is(u"</header>")) {
            inHeader_ = false;
            return;
        }
        QStringView value;
        const QStringView key = modAlsoInViewer::SplitKeyValue(line, value);
        HeaderKey(key, value);
        return;
    }
    if (!inPhoto_) {
        if (maybeTag && is(u"</photos>")) {
            inPhotos_ = false;
        } else if (maybeTag && is(u"<photo>")) {
            inPhoto_ = true;
            skipping_ = Photos.size() > size_t(MaxItems);
            if (skipping_)
                ++passedOver_;
            else
                Photos.push_back(std::make_shared<CPhoto>());
        }
        return;
    }
    if (maybeTag && is(u"</photo>")) {
        inPhoto_ = false;
        skipping_ = false;
        return;
    }
    if (skipping_)
        return;
    QStringView value;
    const QStringView key = modAlsoInViewer::SplitKeyValue(line, value);
    ItemKey(*Photos.back(), key, value);
}

void AlbumReader::HeaderKey(QStringView key, QStringView value)
{
    if (key.compare(u"Version", Qt::CaseInsensitive) == 0)
        Header.Version = value.toString();
    else if (const HeaderRow* row = HeaderRowsByKey().Find(key))
        row->read(value, Header, ReadContext{locale_, AnyDecimalMark, ThumbnailCellCount});
    else if (OtherHeaderKey)
        OtherHeaderKey(key, value);
}

void AlbumReader::ItemKey(CPhoto& p, QStringView key, QStringView value)
{
    if (const ItemRow* row = ItemRowsByKey().Find(key))
        row->read(value, p, ReadContext{locale_, AnyDecimalMark, ThumbnailCellCount});
}

} // namespace albumfile
