/*
 * Converts an album between its line-based text form and the header and photo objects in memory.
 * WriteAlbumLines turns a header, the photos and optional viewer keys into lines, while
 * AlbumReader takes lines one at a time and fills Header and Photos. Both directions of the header
 * run through one table, kHeaderRows, whose rows pair a key with a read and a write function;
 * photo keys are written one by one and read through FindKey and a switch. The reader checks
 * numbers as it stores them: values out of range are clamped or reset, and text that does not
 * convert leaves the field alone.
 */
#include "core/frmMainAlbumFormat.h"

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
// Must equal the length of kToken. StartsWithToken compares exactly this many characters with the
// whole token, so with any other number no path would match, and PathForFile would cut in the
// wrong place.
constexpr qsizetype kTokenLength = 17;

// The size test comes first because QStringView::left needs a length within the view; a shorter
// path is simply not a token path.
bool StartsWithToken(const QString& path)
{
    return path.size() >= kTokenLength &&
           QStringView(path).left(kTokenLength).compare(kToken, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- keys

enum Key {
    kCaption,
    kComment,
    kAnimation,
    kTitleFormat,
    kFileName,
    kSoundFile,
    kCaptionFontName,
    kArc,
    kSoundEndPhotos,
    kSoundStart,
    kSoundEnd,
    kSoundFadeIn,
    kSoundFadeOut,
    kLeftCut,
    kTopCut,
    kRightCut,
    kBottomCut,
    kItemType,
    kVideoSize,
    kFunimation,
    kVideoCutStart,
    kVideoCutEnd,
    kCaptionFontSize,
    kCaptionFontStyle,
    kThumbNailIndex,
    kCutArc,
    kAutoShowNext,
    kFunimationStopAfter,
    kHideInShow,
    kSoundRepeat,
    kFunimationStopAtClick,
    kPageBreakAfter,
    kGradation,
    kBrightness,
    kUnknown
};

// Names are stored in lower case, but FindKey ignores case, so "FileName" as the writer puts it
// finds "filename".
struct KeyName {
    const char16_t* name;
    Key key;
};

// The keys by length, so a lookup compares a handful of names at most.
const std::vector<std::vector<KeyName>>& KeysByLength()
{
    // Built on the first call and shared afterwards. The index is the name length, so the outer
    // vector has 22 entries, the longest name being the 21 characters of "funimationstopatclick".
    // Lengths without a name hold an empty list.
    static const std::vector<std::vector<KeyName>> table = [] {
        const KeyName names[] = {
            {u"caption", kCaption},
            {u"comment", kComment},
            {u"animation", kAnimation},
            {u"titleformat", kTitleFormat},
            {u"filename", kFileName},
            {u"soundfile", kSoundFile},
            {u"captionfontname", kCaptionFontName},
            {u"arc", kArc},
            {u"soundendphotos", kSoundEndPhotos},
            {u"soundstart", kSoundStart},
            {u"soundend", kSoundEnd},
            {u"soundfadein", kSoundFadeIn},
            {u"soundfadeout", kSoundFadeOut},
            {u"leftcut", kLeftCut},
            {u"topcut", kTopCut},
            {u"rightcut", kRightCut},
            {u"bottomcut", kBottomCut},
            {u"itemtype", kItemType},
            {u"videosize", kVideoSize},
            {u"funimation", kFunimation},
            {u"videocutstart", kVideoCutStart},
            {u"videocutend", kVideoCutEnd},
            {u"captionfontsize", kCaptionFontSize},
            {u"captionfontstyle", kCaptionFontStyle},
            {u"thumbnailindex", kThumbNailIndex},
            {u"cutarc", kCutArc},
            {u"autoshownext", kAutoShowNext},
            {u"funimationstopafter", kFunimationStopAfter},
            {u"hideinshow", kHideInShow},
            {u"soundrepeat", kSoundRepeat},
            {u"funimationstopatclick", kFunimationStopAtClick},
            {u"pagebreakafter", kPageBreakAfter},
            {u"gradation", kGradation},
            {u"brightness", kBrightness},
        };
        // Grows to the longest name met so far, so a new key only needs a line in `names` and a
        // case in AlbumReader::ItemKey.
        std::vector<std::vector<KeyName>> byLength;
        for (const KeyName& k : names) {
            const size_t length = size_t(QStringView(k.name).size());
            if (byLength.size() <= length)
                byLength.resize(length + 1);
            byLength[length].push_back(k);
        }
        return byLength;
    }();
    return table;
}

// The key, compared without regard to case.
Key FindKey(QStringView key)
{
    // Only names of the same length are compared: a key of 7 characters meets "caption", "comment"
    // and "leftcut". An empty key lands in the empty list at index 0 and comes back as kUnknown.
    const auto& table = KeysByLength();
    const size_t length = size_t(key.size());
    // Keeps the index below inside the table for keys longer than the longest known name.
    if (length >= table.size())
        return kUnknown;
    for (const KeyName& k : table[length]) {
        if (key.compare(QStringView(k.name), Qt::CaseInsensitive) == 0)
            return k.key;
    }
    return kUnknown;
}

// ---------------------------------------------------------------- value checks

// A whole number into `field` when it converts and `fits`; a value that does
// not fit takes `otherwise` (a field's "not set" value).
template <typename Fits>
void SetWhole(QStringView text, int32_t& field, const QLocale& locale, Fits fits, int32_t otherwise)
{
    // Three outcomes: a number that fits is stored, a number that does not fit stores `otherwise`,
    // and text that ReadWhole refuses leaves the field untouched. With InRange(-1, High) and -1,
    // the value -5 gives -1, while 99999999999 is beyond int32_t, is refused and changes nothing.
    int32_t v = 0;
    if (ReadWhole(text, &v, locale))
        field = fits(v) ? v : otherwise;
}

// Pulls a number to the nearer limit. With limits from 0 up, -20 becomes 0; 3000000000 does not
// fit int32_t, so ReadWhole fails and the field keeps its value rather than taking `high`.
void SetClamped(QStringView text, int32_t& field, const QLocale& locale, int32_t low, int32_t high)
{
    int32_t v = 0;
    if (ReadWhole(text, &v, locale))
        field = std::clamp(v, low, high);
}

auto InRange(int32_t low, int32_t high)
{
    // The limits are captured by value, so the returned check stays valid after this call has
    // ended.
    return [low, high](int32_t v) { return v >= low && v <= high; };
}

// ---------------------------------------------------------------- header values

// How the file holds a header value: Read takes it from the text of a key
// line (a text that does not convert leaves the field as it is), Write gives
// the text the writer puts after the key.
struct TextValue {
    static void Read(QStringView text, QString& field, const QLocale&) { field = text.toString(); }
    static QString Write(const QString& value) { return sys::OneLine(value); }
};

// A text whose line breaks the file holds as "|".
struct CommentValue {
    static void Read(QStringView text, QString& field, const QLocale&) { field = text.toString(); }
    static QString Write(const QString& value) { return sys::OneLine(value, u'|'); }
};

// A folder, with the photos-folder token as the file writes it.
struct FolderValue {
    static void Read(QStringView text, QString& field, const QLocale&)
    {
        field = PathFromFile(text.toString());
    }
    // Passes folderOnly as true, so a token folder is written without trailing backslashes.
    // OneLine comes last, so the finished path is what gets reduced to one line.
    static QString Write(const QString& value) { return sys::OneLine(PathForFile(value, true)); }
};

// A whole number from -1 ("not set") to High; anything else is not set.
template <int32_t High> struct UnsetOrUpTo {
    // For ColorValue, 16777215 (0xFFFFFF) is kept and 16777216 becomes -1.
    static void Read(QStringView text, int32_t& field, const QLocale& locale)
    {
        SetWhole(text, field, locale, InRange(-1, High), -1);
    }
    static QString Write(int32_t value) { return QString::number(value); }
};

// A whole number clamped to Low..High.
template <int32_t Low, int32_t High> struct ClampedTo {
    static void Read(QStringView text, int32_t& field, const QLocale& locale)
    {
        SetClamped(text, field, locale, Low, High);
    }
    static QString Write(int32_t value) { return QString::number(value); }
};

using ColorValue = UnsetOrUpTo<0xFFFFFF>;
using TransitionValue = UnsetOrUpTo<MaxTransition>;
using TitleFormatValue = UnsetOrUpTo<MaxTitleFormat>;
using FontSizeValue = UnsetOrUpTo<MaxFontSize>;
using FontStyleValue = UnsetOrUpTo<MaxFontStyle>;
using SinglePageValue = ClampedTo<MinPhotosPerSinglePage, MaxPhotosPerSinglePage>;
using DoublePageValue = ClampedTo<MinPhotosPerDoublePage, MaxPhotosPerDoublePage>;

// Only the sign counts: -1, 0 or 1.
struct SignValue {
    // Goes through ReadWhole16, which rounds first: 7 gives 1, -3 gives -1, and 0.4 rounds to 0
    // and gives 0. A number outside int16_t, such as 40000, leaves the field as it is.
    static void Read(QStringView text, int16_t& field, const QLocale& locale)
    {
        int16_t v = 0;
        if (ReadWhole16(text, &v, locale))
            field = v < 0 ? -1 : (v > 0 ? 1 : 0);
    }
    static QString Write(int16_t value) { return QString::number(value); }
};

// A number, not 0 for true; written as 1 or 0.
struct FlagValue {
    // Differs from ReadBoolean, which photo flags use: the number is rounded before the test, so
    // 0.4 counts as false here and as true there, and the words "true" and "false" are not looked
    // for.
    static void Read(QStringView text, bool& field, const QLocale& locale)
    {
        int16_t v = 0;
        if (ReadWhole16(text, &v, locale))
            field = v != 0;
    }
    static QString Write(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
};

// A row of the header table for the reader and the writer.
struct HeaderRow {
    QStringView key;
    int filePos;
    // Stores the converted text in the one header field that the row stands for.
    void (*read)(QStringView text, AlbumHeader& header, const QLocale& locale);
    // False when the value is not written.
    bool (*write)(const AlbumHeader& header, QString& text);
};

// Makes one HeaderRow from an entry of KORVI_ALBUM_HEADER_FIELDS. `value` names one of the structs
// above, whose Read and Write must suit the field's type. `writeIf` is an expression evaluated
// with the field available as `v`; when it is false the row's write returns false and leaves
// `text` alone. `member` and `reset` play no part in this expansion.
#define KORVI_HEADER_ROW(type, member, field, key, reset, value, writeIf, filePos)                           \
    HeaderRow{u"" key, filePos,                                                                              \
              [](QStringView text, AlbumHeader& header, const QLocale& locale) {                             \
                  value::Read(text, header.field, locale);                                                   \
              },                                                                                             \
              [](const AlbumHeader& header, QString& text) {                                                 \
                  const type& v = header.field;                                                              \
                  if (!(writeIf))                                                                            \
                      return false;                                                                          \
                  text = value::Write(v);                                                                    \
                  return true;                                                                               \
              }},

// The order is that of the field list, which FindHeaderRow searches from the front; the order in
// the file comes from filePos alone.
const HeaderRow kHeaderRows[] = {KORVI_ALBUM_HEADER_FIELDS(KORVI_HEADER_ROW)};

#undef KORVI_HEADER_ROW

// The place of DefPath, after which the viewer's keys stand.
constexpr int kViewerKeysAfter = 4;

// The rows in the order the writer puts them out.
const std::vector<const HeaderRow*>& RowsInFileOrder()
{
    // Sorted once, on first use. The pointers lead into kHeaderRows, which lives as long as the
    // program. std::sort does not keep the order of equal elements, so two rows with the same
    // filePos would have no fixed order.
    static const std::vector<const HeaderRow*> rows = [] {
        std::vector<const HeaderRow*> sorted;
        for (const HeaderRow& row : kHeaderRows)
            sorted.push_back(&row);
        std::sort(sorted.begin(), sorted.end(),
                  [](const HeaderRow* a, const HeaderRow* b) { return a->filePos < b->filePos; });
        return sorted;
    }();
    return rows;
}

// The header row of a key, compared without regard to case; null when none.
const HeaderRow* FindHeaderRow(QStringView key)
{
    // A plain scan from the front, so the first matching row wins. The returned pointer refers to
    // the static table and must not be freed.
    for (const HeaderRow& row : kHeaderRows) {
        if (key.compare(row.key, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// The header keys the rows put out whose place lies from `first` to `last`.
void WriteHeaderRows(QStringList& lines, const AlbumHeader& header, int first, int last)
{
    // Reused for each row. A row that declines to write may leave older text here, which does no
    // harm because the loop then goes on without using it.
    QString text;
    for (const HeaderRow* row : RowsInFileOrder()) {
        // The place is tested before write is called, so a row outside the range is never
        // converted. As the callers start at 1, a row with a filePos below 1 could be read but
        // would not be written.
        if (row->filePos < first || row->filePos > last || !row->write(header, text))
            continue;
        QString line = QStringLiteral(" ");
        line += row->key;
        line += u'=';
        line += text;
        lines.append(line);
    }
}

double ClampSeconds(double seconds)
{
    // The finite test must come first: std::clamp would pass NaN through. Infinity also becomes 0,
    // not MaxSeconds.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, MaxSeconds) : 0.0;
}

// A quarter turn, wrapped into 0..359; any other angle is no turn.
int32_t QuarterTurn(int32_t arc)
{
    // The remainder of a negative number is negative in C++, hence the added 360: -90 gives -90,
    // then 270. 450 gives 90, and 45 is no multiple of 90, so the result is 0.
    const int32_t wrapped = ((arc % 360) + 360) % 360;
    return wrapped % 90 == 0 ? wrapped : 0;
}

// Fast path for plain decimal digits, which read the same in every locale.
bool PlainInteger(QStringView text, int64_t* value)
{
    // `value` is set only on success. A leading minus is accepted, a leading plus, a blank or a
    // separator is not; such text is left to the caller's slower conversion.
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (n > 0 && text[0] == u'-') {
        negative = true;
        i = 1;
    }
    // Refuses an empty text or a lone minus, and more than 10 digits. Ten digits reach at most
    // 9999999999, so the sum below cannot overflow int64_t, though it can exceed int32_t and
    // callers must still check the range.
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

// Shared by ReadWhole and ReadWhole16, which pass the limits of their type so that their narrowing
// cast is exact. `value` is written only on success.
bool ReadWholeWide(QStringView text, int64_t low, int64_t high, int64_t* value, const QLocale& locale)
{
    int64_t v = 0;
    if (!PlainInteger(text, &v)) {
        double d = 0;
        if (!sys::TextToNumber(text.toString(), &d, locale))
            return false;
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        d = sys::RoundHalfEven(d);
        // Written as a negated "inside" test so that NaN fails it too. It has to come before the
        // cast, because converting a double outside the range of int64_t is undefined.
        if (!(d >= double(low) && d <= double(high)))
            return false;
        v = int64_t(d);
    }
    // Needed for the digits-only path, which has not been checked yet: 3000000000 passes
    // PlainInteger but not the limits of int32_t.
    if (v < low || v > high)
        return false; // would overflow the field
    *value = v;
    return true;
}

// The leading number with "." as decimal point (sys::Val), read directly
// when the text is a plain decimal number.
double PointValue(QStringView text)
{
    // Holds up to 39 characters; longer or empty text goes to sys::Val. Only ASCII digits, points
    // and a leading minus are copied, so the narrowing to char loses nothing.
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
    // std::from_chars ignores the locale. It stops at the first character it cannot use, so the
    // whole text counts as read only if `ptr` reached the end: "1.2.3" stops after "1.2" and is
    // passed to sys::Val instead.
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (!digit || result.ec != std::errc() || result.ptr != buffer + n || !std::isfinite(v))
        return sys::Val(text.toString());
    return v;
}

// Fills the curve from its text form as CGradation::FillFromString does;
// 256 plain numbers are taken directly.
void FillCurve(CGradation& curve, QStringView text)
{
    // Values are gathered here first, so the curve is untouched until the text is known to hold
    // exactly 256 plain numbers; otherwise FillFromString starts from the curve as it was.
    int32_t values[256];
    int count = 0;
    qsizetype start = 0;
    bool plain = true;
    while (plain) {
        qsizetype end = text.indexOf(u',', start);
        if (end < 0)
            end = text.size();
        int64_t v = 0;
        // The count is tested first, which keeps a 257th value from being written past the array.
        // The int32_t limits matter because PlainInteger lets ten digits through. An empty part,
        // as after a trailing comma, also ends the direct path.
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
    // Called once after all 256 values are in, not after each SetValue.
    curve.Changed();
}
} // namespace

// ---------------------------------------------------------------- conversions

bool ReadWhole(QStringView text, int32_t* value, const QLocale& locale)
{
    // Accepts fractions, rounded by ReadWholeWide, and fails without touching `value` when the
    // result lies outside int32_t.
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
    // Numbers are tried before words, and any number but 0 is true, so -1 and 0.4 both are. When
    // neither a number nor "true" or "false" is found, `value` keeps what it had and the caller
    // sees false returned.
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
    // NaN and infinity have no usable text form here and become "0"; negative zero equals 0.0 and
    // so never appears as "-0".
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    // QString::number writes "." in every locale, which is what PointValue expects. Fifteen digits
    // drop binary noise: 0.1 + 0.2 comes out as "0.3". Very small or large values get an exponent,
    // which PointValue leaves to sys::Val.
    return QString::number(value, 'g', 15);
}

QString LocaleNumber(float value, const QLocale& locale)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    // Works on a copy because the caller's locale is const. Without group separators a number
    // holds no mark besides the decimal one.
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // A float carries about seven digits; widened to double, 2.1f is 2.0999999..., and seven
    // digits bring it back to 2.1, with the locale's own decimal mark.
    return l.toString(double(value), 'g', 7);
}

// ---------------------------------------------------------------- paths and text

QString PathForFile(const QString& path, bool folderOnly)
{
    // Only token paths are rewritten; any other path goes into the file exactly as given. With T
    // for the token, "T/a/b" becomes "T\a\b".
    if (!StartsWithToken(path))
        return path;
    QString rest = path.mid(kTokenLength);
    rest.replace(u'/', u'\\');
    if (folderOnly) {
        // Trailing separators go only for folders: "T/" ends as the bare token. For a file path
        // the same input keeps its backslash.
        while (rest.endsWith(u'\\'))
            rest.chop(1);
        if (rest.isEmpty())
            return kToken;
    }
    // Guarantees one separator at least after the token, so "Ta" becomes "T\a".
    if (!rest.startsWith(u'\\'))
        rest.prepend(u'\\');
    // Puts kToken in place of the matched prefix, so a token in other letter case is written in
    // its standard spelling.
    return kToken + rest;
}

QString PathFromFile(const QString& path)
{
    // Backslashes in a path without the token are kept, since they are not this format's own. A
    // token path without any is returned unchanged.
    if (!StartsWithToken(path) || !path.contains(u'\\'))
        return path;
    QString result = path;
    // Starts behind the token, so the prefix keeps the spelling and case it had in the file.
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
    // Every free text passes through OneLine here, because a line break inside a value would be
    // read back as a separate line.
    const auto text = [&](const char* prefix, const QString& value) {
        lines.append(QLatin1String(prefix) + sys::OneLine(value));
    };
    const auto number = [&](const char* prefix, int64_t value) {
        lines.append(QLatin1String(prefix) + QString::number(value));
    };

    lines.append(QStringLiteral("<Header>"));
    // Fixed text: the version held in `h`, as the reader stored it, is not what gets written.
    lines.append(QStringLiteral(" Version=3.0"));
    WriteHeaderRows(lines, h, 1, kViewerKeysAfter);
    // `viewer` may be null; then these three keys are left out and the remaining header rows
    // follow directly.
    if (viewer) {
        text(" RandomEffects=", viewer->RandomEffects);
        number(" PresentationMode=", viewer->PresentationMode);
        number(" PageViewShadow=", viewer->PageViewShadow ? 1 : 0);
    }
    WriteHeaderRows(lines, h, kViewerKeysAfter + 1, INT_MAX);
    lines.append(QStringLiteral("</Header>"));

    // Entry 0 is never written; photos count from index 1. With no entry beyond it the whole
    // photos block is omitted.
    if (photos.size() <= 1)
        return lines;
    lines.append(QStringLiteral("<Photos>"));
    for (size_t i = 1; i < photos.size(); ++i) {
        const CPhoto* p = photos[i].get();
        lines.append(QStringLiteral(" <Photo>"));
        // An empty pointer still gets a block with an empty file name, so the photos after it keep
        // their positions when the file is read.
        if (!p) {
            lines.append(QStringLiteral("  FileName="));
            lines.append(QStringLiteral(" </Photo>"));
            continue;
        }
        // From here on most keys are written only when they differ from the value that means "not
        // set", which keeps blocks short. The reader creates a fresh CPhoto for each block, so an
        // omitted key leaves that object's initial value. FileName is the exception and is always
        // written.
        if (!p->Caption.isEmpty())
            text("  Caption=", p->Caption);
        if (!p->Comment.isEmpty())
            text("  Comment=", p->Comment);
        text("  FileName=", PathForFile(p->FileName(), false));
        if (p->HideInShow)
            lines.append(QStringLiteral("  HideInShow=1"));
        if (p->ThumbNailIndex >= 1)
            number("  ThumbNailIndex=", p->ThumbNailIndex);
        if (p->Arc != 0)
            number("  Arc=", p->Arc);
        // Written in the given locale, unlike the seconds values below, which use PointNumber. A
        // reader therefore needs the same locale or AnyDecimalMark.
        if (p->CutArc != 0)
            lines.append(QStringLiteral("  CutArc=") + LocaleNumber(p->CutArc, locale));
        if (modAlsoInViewer::IsGradationSet(p->Gradation))
            lines.append(QStringLiteral("  Gradation=") + p->Gradation->ToString());
        if (!p->SoundFile.isEmpty())
            text("  SoundFile=", PathForFile(p->SoundFile, false));
        if (p->SoundEndPhotos != 0)
            number("  SoundEndPhotos=", p->SoundEndPhotos);
        if (p->SoundStart != 0)
            number("  SoundStart=", p->SoundStart);
        if (p->SoundEnd != 0)
            number("  SoundEnd=", p->SoundEnd);
        if (p->SoundFadeIn != 0)
            number("  SoundFadeIn=", p->SoundFadeIn);
        if (p->SoundFadeOut != 0)
            number("  SoundFadeOut=", p->SoundFadeOut);
        if (p->SoundRepeat)
            lines.append(QStringLiteral("  SoundRepeat=1"));
        if (p->LeftCut != 0)
            number("  LeftCut=", p->LeftCut);
        if (p->TopCut != 0)
            number("  TopCut=", p->TopCut);
        if (p->RightCut != 0)
            number("  RightCut=", p->RightCut);
        if (p->BottomCut != 0)
            number("  BottomCut=", p->BottomCut);
        if (p->AutoShowNext != 0)
            lines.append(QStringLiteral("  AutoShowNext=") + PointNumber(p->AutoShowNext));
        // -1 is the "not set" value here, so 0 is a real choice and is written.
        if (p->Animation != -1)
            number("  Animation=", p->Animation);
        if (p->TitleFormat != -1)
            number("  TitleFormat=", p->TitleFormat);
        // The two stop settings are written only together with a nonzero Funimation; without one
        // they do not reach the file.
        if (p->Funimation != 0) {
            number("  Funimation=", p->Funimation);
            if (p->FunimationStopAfter != 0)
                lines.append(QStringLiteral("  FunimationStopAfter=") + PointNumber(p->FunimationStopAfter));
            if (p->FunimationStopAtClick)
                lines.append(QStringLiteral("  FunimationStopAtClick=1"));
        }
        if (p->ItemType != 0)
            number("  ItemType=", p->ItemType);
        // 100 is the value left out here, not 0, so a size of 0 is written.
        if (p->VideoSize != 100)
            number("  VideoSize=", p->VideoSize);
        if (p->VideoCutStart >= 1)
            number("  VideoCutStart=", p->VideoCutStart);
        if (p->VideoCutEnd >= 1)
            number("  VideoCutEnd=", p->VideoCutEnd);
        if (!p->CaptionFontName.isEmpty())
            text("  CaptionFontName=", p->CaptionFontName);
        if (p->CaptionFontSize >= 0)
            number("  CaptionFontSize=", p->CaptionFontSize);
        if (p->CaptionFontStyle >= 0)
            number("  CaptionFontStyle=", p->CaptionFontStyle);
        if (p->PageBreakAfter)
            lines.append(QStringLiteral("  PageBreakAfter=1"));
        lines.append(QStringLiteral(" </Photo>"));
    }
    lines.append(QStringLiteral("</Photos>"));
    return lines;
}

// ---------------------------------------------------------------- reader

AlbumReader::AlbumReader(const QLocale& locale) : locale_(locale) {}

// Does not reset anything first: the block state and the photos carry over between calls, so lines
// may be supplied in several portions, in order.
void AlbumReader::ReadLines(const QStringList& lines)
{
    for (const QString& line : lines)
        ReadLine(line);
}

// Handles one line according to three flags: outside any block, in the header, or in the photos
// block, where inPhoto_ tells whether a single photo is open. Each branch returns, so a line is
// used once only. Tags and keys match in any letter case.
void AlbumReader::ReadLine(const QString& rawLine)
{
    const QStringView line = sys::TrimSpaces(rawLine);
    const auto is = [&](const char16_t* tag) {
        return line.compare(QStringView(tag), Qt::CaseInsensitive) == 0;
    };
    // Tags are short; anything longer is a key line or nothing.
    const bool maybeTag = line.size() <= 9 && line.startsWith(u'<');

    // Outside the blocks only the two opening tags have an effect; all other lines are ignored.
    if (!inHeader_ && !inPhotos_) {
        if (maybeTag && is(u"<header>"))
            inHeader_ = true;
        else if (maybeTag && is(u"<photos>"))
            inPhotos_ = true;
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
    // Between photos only the closing tag of the block and a new photo tag count; stray key lines
    // are dropped.
    if (!inPhoto_) {
        if (maybeTag && is(u"</photos>")) {
            inPhotos_ = false;
        } else if (maybeTag && is(u"<photo>")) {
            inPhoto_ = true;
            // Tested before adding, so Photos can grow to MaxItems + 1 entries, which leaves
            // MaxItems beyond the unwritten entry 0. A photo past the limit still sets inPhoto_,
            // so that its lines and closing tag are consumed and not taken for something else.
            skipping_ = Photos.size() > size_t(MaxItems);
            if (!skipping_)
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
    // Photos.back() is the open photo: inPhoto_ without skipping_ means that the opening tag has
    // just added it.
    ItemKey(*Photos.back(), key, value);
}

// Version has no use for the table and is stored as plain text. A key without a row goes to
// OtherHeaderKey if one is set, and is dropped otherwise.
void AlbumReader::HeaderKey(QStringView key, QStringView value)
{
    if (key.compare(u"Version", Qt::CaseInsensitive) == 0)
        Header.Version = value.toString();
    else if (const HeaderRow* row = FindHeaderRow(key))
        row->read(value, Header, locale_);
    else if (OtherHeaderKey)
        OtherHeaderKey(key, value);
}

// Sets one field of the open photo. If a key is repeated, a later line that converts replaces the
// earlier value. Unknown keys are ignored.
void AlbumReader::ItemKey(CPhoto& p, QStringView key, QStringView value)
{
    bool flag = false;
    switch (FindKey(key)) {
    case kCaption:
        p.Caption = value.toString();
        break;
    case kComment:
        p.Comment = value.toString();
        break;
    case kSoundFile:
        p.SoundFile = PathFromFile(value.toString());
        break;
    case kCaptionFontName:
        p.CaptionFontName = value.toString();
        break;
    case kFileName:
        p.SetFileName(PathFromFile(value.toString()));
        break;
    case kArc: {
        int32_t v = 0;
        if (ReadWhole(value, &v, locale_))
            p.Arc = QuarterTurn(v);
        break;
    }
    case kSoundEndPhotos:
        SetClamped(value, p.SoundEndPhotos, locale_, 0, MaxItems);
        break;
    case kSoundStart:
        SetClamped(value, p.SoundStart, locale_, 0, MaxMilliseconds);
        break;
    case kSoundEnd:
        SetClamped(value, p.SoundEnd, locale_, 0, MaxMilliseconds);
        break;
    case kSoundFadeIn:
        SetClamped(value, p.SoundFadeIn, locale_, 0, MaxMilliseconds);
        break;
    case kSoundFadeOut:
        SetClamped(value, p.SoundFadeOut, locale_, 0, MaxMilliseconds);
        break;
    case kLeftCut:
        SetClamped(value, p.LeftCut, locale_, 0, MaxCutMargin);
        break;
    case kTopCut:
        SetClamped(value, p.TopCut, locale_, 0, MaxCutMargin);
        break;
    case kRightCut:
        SetClamped(value, p.RightCut, locale_, 0, MaxCutMargin);
        break;
    case kBottomCut:
        SetClamped(value, p.BottomCut, locale_, 0, MaxCutMargin);
        break;
    case kAnimation:
        SetWhole(value, p.Animation, locale_, InRange(-1, MaxTransition), -1);
        break;
    case kTitleFormat:
        SetWhole(value, p.TitleFormat, locale_, InRange(-1, MaxTitleFormat), -1);
        break;
    case kItemType:
        // Only 0 and 1 are accepted; another whole number, such as 2, gives 0 and is not clamped
        // to 1.
        SetWhole(value, p.ItemType, locale_, InRange(0, 1), 0);
        break;
    case kVideoSize:
        SetClamped(value, p.VideoSize, locale_, 0, MaxVideoSize);
        break;
    case kFunimation:
        SetWhole(value, p.Funimation, locale_, InRange(0, MaxFunimation), 0);
        break;
    case kVideoCutStart:
        // The upper limit is the type's own, so only negative numbers are changed, to 0.
        SetClamped(value, p.VideoCutStart, locale_, 0, INT32_MAX);
        break;
    case kVideoCutEnd:
        SetClamped(value, p.VideoCutEnd, locale_, 0, INT32_MAX);
        break;
    case kCaptionFontSize:
        SetWhole(value, p.CaptionFontSize, locale_, InRange(-1, MaxFontSize), -1);
        break;
    case kCaptionFontStyle:
        SetWhole(value, p.CaptionFontStyle, locale_, InRange(-1, MaxFontStyle), -1);
        break;
    case kThumbNailIndex:
        // -1 marks an item that can have no thumbnail; a cell beyond the
        // largest strip counts as none yet.
        SetWhole(value, p.ThumbNailIndex, locale_, InRange(-1, MaxThumbnailCells), 0);
        // Keeps the highest index met across all photos: after 3, 7 and 5 a count that began at 0
        // is 7. An index of -1 cannot lower it.
        ThumbnailCellCount = std::max(ThumbnailCellCount, p.ThumbNailIndex);
        break;
    case kCutArc: {
        double v = 0;
        // With AnyDecimalMark a comma is turned into a point and read in the C locale, so "2,5"
        // and "2.5" both give 2.5. Otherwise the reader's own locale decides.
        const bool read = AnyDecimalMark ? ReadLocaleNumber(value.toString().replace(u',', u'.'), &v, QLocale::c())
                                         : ReadLocaleNumber(value, &v, locale_);
        // The finite test guards std::clamp against NaN, and clamping as double comes before the
        // narrowing to float.
        if (read && std::isfinite(v))
            p.CutArc = float(std::clamp(v, -double(MaxCutArc), double(MaxCutArc)));
        break;
    }
    case kAutoShowNext:
        p.AutoShowNext = ClampSeconds(PointValue(value));
        break;
    case kFunimationStopAfter:
        p.FunimationStopAfter = ClampSeconds(PointValue(value));
        break;
    case kHideInShow:
        if (ReadBoolean(value, &flag, locale_))
            p.HideInShow = flag;
        break;
    case kSoundRepeat:
        if (ReadBoolean(value, &flag, locale_))
            p.SoundRepeat = flag;
        break;
    case kFunimationStopAtClick:
        if (ReadBoolean(value, &flag, locale_))
            p.FunimationStopAtClick = flag;
        break;
    case kPageBreakAfter:
        if (ReadBoolean(value, &flag, locale_))
            p.PageBreakAfter = flag;
        break;
    case kGradation:
        // Both this key and Brightness change an existing curve and do nothing when the photo has
        // none.
        if (p.Gradation)
            FillCurve(*p.Gradation, value);
        break;
    // WriteAlbumLines never writes this key; it writes the whole curve under Gradation. The change
    // is applied to the curve as it stands when the line is read, so it follows the order of lines
    // in the file.
    case kBrightness: {
        int32_t b = 0;
        if (ReadWhole(value, &b, locale_) && p.Gradation)
            p.Gradation->ChangeBrightness(std::clamp(b, -MaxBrightness, MaxBrightness));
        break;
    }
    default:
        break;
    }
}

} // namespace albumfile
