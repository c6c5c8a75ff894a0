// Fonts and text: logical fonts over installed families, metrics, TextOut
// and DrawText.
#include "platform/gdi/GdiInternal.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QTextBoundaryFinder>
#include <cmath>
#include <functional>
#include <numbers>

namespace gdi {

namespace {

// ---------------------------------------------------------------- families

enum class Generic { Sans, WideSans, Serif, Mono, Symbol };

// Installed families that stand in for each kind, best first.
QStringList Candidates(Generic kind)
{
    switch (kind) {
    case Generic::Serif:
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    case Generic::Mono:
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    case Generic::WideSans:
    case Generic::Symbol:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    case Generic::Sans:
        break;
    }
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

QFont::StyleHint HintOf(Generic kind)
{
    switch (kind) {
    case Generic::Serif:
        return QFont::Serif;
    case Generic::Mono:
        return QFont::Monospace;
    default:
        return QFont::SansSerif;
    }
}

// The classic names the product's texts and stored documents use.
struct FaceRule {
    const char* name; // lower case
    Generic kind;
};
constexpr FaceRule kFaceRules[] = {
    {"arial", Generic::Sans},
    {"helvetica", Generic::Sans},
    {"ms sans serif", Generic::Sans},
    {"microsoft sans serif", Generic::Sans},
    {"ms shell dlg", Generic::Sans},
    {"ms shell dlg 2", Generic::Sans},
    {"tahoma", Generic::Sans},
    {"segoe ui", Generic::Sans},
    {"system", Generic::Sans},
    {"verdana", Generic::WideSans},
    {"times new roman", Generic::Serif},
    {"times", Generic::Serif},
    {"ms serif", Generic::Serif},
    {"courier new", Generic::Mono},
    {"courier", Generic::Mono},
    {"marlett", Generic::Symbol},
};

struct Resolved {
    QString family;
    Generic kind = Generic::Sans;
};

QMutex& CacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// Installed families by lower-case name (read once).
const QHash<QString, QString>& InstalledFamilies()
{
    static const QHash<QString, QString> installed = [] {
        QHash<QString, QString> map;
        for (const QString& family : QFontDatabase::families()) {
            map.insert(family.toLower(), family);
            // The name alone, as the font lists show it, finds the family too.
            const QString name = FamilyName(family).toLower();
            if (!map.contains(name))
                map.insert(name, family);
        }
        return map;
    }();
    return installed;
}

Resolved ResolveFace(const QString& face)
{
    static QHash<QString, Resolved> cache;
    const QString key = face.trimmed().toLower();
    QMutexLocker lock(&CacheMutex());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    Resolved result;
    bool known = false;
    for (const FaceRule& rule : kFaceRules) {
        if (key == QLatin1String(rule.name)) {
            result.kind = rule.kind;
            known = true;
            break;
        }
    }
    const auto& installed = InstalledFamilies();
    // A family installed under the asked name wins (a real font beats a stand-in),
    // except for the symbol font, whose characters we map ourselves.
    if (!key.isEmpty() && result.kind != Generic::Symbol && installed.contains(key)) {
        result.family = installed.value(key);
    } else {
        for (const QString& candidate : Candidates(known ? result.kind : Generic::Sans)) {
            if (installed.contains(candidate.toLower())) {
                result.family = installed.value(candidate.toLower());
                break;
            }
        }
        if (result.family.isEmpty())
            result.family = result.kind == Generic::Serif  ? QStringLiteral("Serif")
                            : result.kind == Generic::Mono ? QStringLiteral("Monospace")
                                                           : QStringLiteral("Sans Serif");
    }
    cache.insert(key, result);
    return result;
}

// Cell height (ascent + descent) of a family per pixel of em size.
double CellPerEm(const QString& family)
{
    static QHash<QString, double> cache;
    {
        QMutexLocker lock(&CacheMutex());
        if (auto it = cache.constFind(family); it != cache.constEnd())
            return *it;
    }
    QFont probe(family);
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    double ratio = (fm.ascent() + fm.descent()) / 1000.0;
    if (!(ratio > 0.5 && ratio < 3.0))
        ratio = 1.15;
    QMutexLocker lock(&CacheMutex());
    cache.insert(family, ratio);
    return ratio;
}

constexpr int kDefaultCell = 16; // lfHeight 0
constexpr int kMaxPixels = 2000; // larger heights are clamped

int EmPixels(const LOGFONT& lf, const QString& family)
{
    const int64_t h = lf.lfHeight;
    if (h < 0)
        return int(std::clamp<int64_t>(-h, 1, kMaxPixels));
    const double cell = h == 0 ? kDefaultCell : double(std::min<int64_t>(h, kMaxPixels));
    return std::clamp(int(std::lround(cell / CellPerEm(family))), 1, kMaxPixels);
}

double AverageLowerCase(const QFontMetricsF& fm)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    return fm.horizontalAdvance(letters) / letters.size();
}

bool IsSymbolFace(const LOGFONT& lf)
{
    return lf.lfFaceName.trimmed().compare(QLatin1String("marlett"), Qt::CaseInsensitive) == 0;
}

// The symbol font's letters as the pictures they stand for.
QString MapSymbols(const QString& text)
{
    struct Symbol {
        char16_t letter;
        char16_t picture;
    };
    static constexpr Symbol kSymbols[] = {
        {u'3', u'\u25C0'}, // arrowhead left
        {u'4', u'\u25B6'}, // arrowhead right
        {u'5', u'\u25B2'}, // arrowhead up
        {u'6', u'\u25BC'}, // arrowhead down
        {u'g', u'\u25A0'}, // square
        {u'r', u'\u2715'}, // close cross
    };
    QString out = text;
    for (QChar& c : out)
        for (const Symbol& symbol : kSymbols)
            if (c.unicode() == symbol.letter)
                c = QChar(symbol.picture);
    return out;
}

// ---------------------------------------------------------------- a context's font, ready to use

struct TextFont {
    QFont font;
    QFontMetricsF fm{QFont()};
    int em = 0;
    int ascent = 0;
    int height = 0;
    double tab = 64;    // tab stop distance
    double average = 1; // an average letter's width
    int escapement = 0; // tenths of a degree
    bool antialias = true;
    bool symbols = false;

    explicit TextFont(const LOGFONT& lf) : font(ToQFont(lf)), fm(font)
    {
        em = std::max(1, font.pixelSize());
        ascent = int(std::lround(fm.ascent()));
        height = std::max(1, int(std::lround(fm.ascent() + fm.descent())));
        average = std::max(1.0, AverageLowerCase(fm));
        tab = std::max(1.0, 8.0 * std::round(average));
        escapement = lf.lfEscapement % 3600;
        antialias = lf.lfQuality != NONANTIALIASED_QUALITY;
        symbols = IsSymbolFace(lf);
    }

    QString Display(const QString& text) const { return symbols ? MapSymbols(text) : text; }

    // Width of one line; tabs advance to the next stop from the line start.
    double Width(const QString& line) const
    {
        if (!line.contains(QLatin1Char('\t')))
            return fm.horizontalAdvance(line);
        double x = 0;
        const QStringList parts = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            x += fm.horizontalAdvance(parts[i]);
            if (i + 1 < parts.size())
                x = (std::floor(x / tab + 1e-6) + 1) * tab;
        }
        return x;
    }
    int PixelWidth(const QString& line) const { return int(std::ceil(Width(line) - 1e-3)); }

    // Draws one line with its cell's top left at (x, top).
    void Draw(QPainter& p, double x, double top, const QString& line) const
    {
        const double baseline = top + ascent;
        if (!line.contains(QLatin1Char('\t'))) {
            p.drawText(QPointF(x, baseline), line);
            return;
        }
        double at = 0;
        const QStringList parts = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!parts[i].isEmpty())
                p.drawText(QPointF(x + at, baseline), parts[i]);
            at += fm.horizontalAdvance(parts[i]);
            if (i + 1 < parts.size())
                at = (std::floor(at / tab + 1e-6) + 1) * tab;
        }
    }

    void Setup(QPainter& p, const Dc& dc) const
    {
        p.setFont(font);
        p.setPen(ToQColor(dc.textColor));
        p.setRenderHint(QPainter::TextAntialiasing, antialias);
    }
};

const LOGFONT& LogFontOf(const Dc& dc)
{
    // A font deleted while selected stays in memory until it is selected out.
    if (dc.font && ObjectTable::IsAlive(dc.font))
        return dc.font->logfont;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))->logfont;
}

// ---------------------------------------------------------------- DrawText layout

// A line of text with the characters to underline (from "&x" prefixes).
struct Line {
    QString text;
    std::vector<bool> underline;
};

Line Plain(const QString& text)
{
    return Line{text, std::vector<bool>(size_t(text.size()), false)};
}

Line Slice(const Line& line, qsizetype from, qsizetype to)
{
    Line out;
    out.text = line.text.mid(from, to - from);
    out.underline.assign(line.underline.begin() + from, line.underline.begin() + to);
    return out;
}

// "&&" becomes "&", "&x" underlines x (not when hidden), a lone final "&" goes.
Line StripPrefixes(const QString& text, bool show)
{
    Line out;
    out.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 >= text.size())
                break;
            ++i;
            out.text.append(text[i]);
            out.underline.push_back(show && text[i] != QLatin1Char('&'));
            continue;
        }
        out.text.append(text[i]);
        out.underline.push_back(false);
    }
    return out;
}

// Character positions where a line may be cut without splitting a character.
std::vector<qsizetype> GraphemeBounds(const QString& text)
{
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.push_back(at);
    return bounds;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// How much of the text from `from` on is worth measuring for a line `width`
// wide: a stretch that doubles, from about twice what an average letter
// gives, until it is wider than the line or reaches the text's end. What
// lies beyond cannot be on the line, so a line costs about its own length
// however long the text is.
qsizetype Reach(const TextFont& tf, const QString& text, qsizetype from, double width)
{
    const qsizetype rest = text.size() - from;
    qsizetype k = std::max<qsizetype>(16, qsizetype(2 * std::max(0.0, width) / tf.average) + 8);
    while (k < rest && tf.Width(text.mid(from, k)) <= width + 1e-3)
        k *= 2;
    return std::min(k, rest);
}

// Whether the whole text fits the width, measuring no more of it than it must.
bool Fits(const TextFont& tf, const QString& text, double width)
{
    return Reach(tf, text, 0, width) == text.size() && tf.Width(text) <= width + 1e-3;
}

// The longest start of the text (cut between characters) whose width plus the
// given suffix fits; 0 when none.
qsizetype FittingPrefix(const TextFont& tf, const QString& text, double width, const QString& suffix = {})
{
    const qsizetype reach = Reach(tf, text, 0, width);
    std::vector<qsizetype> bounds = GraphemeBounds(text.left(reach));
    if (reach < text.size() && !bounds.empty())
        bounds.pop_back(); // the stretch's end may split a character; it is too wide anyway
    size_t lo = 0, hi = bounds.size(); // bounds[0..lo) fit
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (tf.Width(text.left(bounds[mid - 1]) + suffix) <= width + 1e-3)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo == 0 ? 0 : bounds[lo - 1];
}

// Breaks one paragraph into lines no wider than width: at blanks, and inside
// a word only where the word alone is too wide. Stops early once enough()
// says the lines so far are all that is needed.
void BreakParagraph(const TextFont& tf, const Line& para, double width, std::vector<Line>& lines,
                    const std::function<bool()>& enough)
{
    const QString& s = para.text;
    const qsizetype n = s.size();
    if (n == 0) {
        lines.push_back(para);
        return;
    }
    qsizetype pos = 0;
    while (pos < n && !enough()) {
        // Nothing from limit on can be on this line.
        const qsizetype limit = pos + Reach(tf, s, pos, width);
        qsizetype end = -1, next = -1;
        qsizetype i = pos;
        while (i < limit && IsBlank(s[i])) // blanks opening the paragraph stay with its first word
            ++i;
        while (i < limit) {
            qsizetype wordEnd = i;
            while (wordEnd < limit && !IsBlank(s[wordEnd]))
                ++wordEnd;
            qsizetype after = wordEnd;
            while (after < n && IsBlank(s[after]))
                ++after;
            if (tf.Width(s.mid(pos, wordEnd - pos)) > width + 1e-3)
                break;
            end = wordEnd;
            next = after;
            i = after;
        }
        if (end < 0) {
            // The first word alone is too wide: cut it where it overflows.
            qsizetype wordEnd = pos;
            while (wordEnd < limit && IsBlank(s[wordEnd]))
                ++wordEnd;
            while (wordEnd < limit && !IsBlank(s[wordEnd]))
                ++wordEnd;
            const QString word = s.mid(pos, wordEnd - pos);
            qsizetype fit = FittingPrefix(tf, word, width);
            if (fit == 0) { // not even one character fits: one per line
                const std::vector<qsizetype> bounds = GraphemeBounds(word);
                fit = bounds.empty() ? word.size() : bounds.front();
            }
            end = pos + fit;
            next = end;
            while (next < n && IsBlank(s[next]))
                ++next;
        }
        lines.push_back(Slice(para, pos, end));
        pos = next;
    }
}

const QString kDots = QStringLiteral("...");

Line WithDots(const Line& line, qsizetype keep)
{
    Line out = Slice(line, 0, keep);
    while (!out.text.isEmpty() && out.text.back().isSpace()) {
        out.text.chop(1);
        out.underline.pop_back();
    }
    out.text += kDots;
    out.underline.resize(size_t(out.text.size()), false);
    return out;
}

// As many dots as fit when nothing else does.
Line OnlyDots(const TextFont& tf, double width)
{
    QString dots = kDots;
    while (!dots.isEmpty() && tf.Width(dots) > width + 1e-3)
        dots.chop(1);
    return Plain(dots);
}

Line EndEllipsis(const TextFont& tf, const Line& line, double width)
{
    if (Fits(tf, line.text, width))
        return line;
    const qsizetype keep = FittingPrefix(tf, line.text, width, kDots);
    return keep > 0 ? WithDots(line, keep) : OnlyDots(tf, width);
}

// Cuts at the end of the last whole word that fits with the dots.
Line WordEllipsis(const TextFont& tf, const Line& line, double width)
{
    const QString& s = line.text;
    if (Fits(tf, s, width))
        return line;
    qsizetype best = 0;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (IsBlank(s[i]) && !IsBlank(s[i - 1])) {
            if (tf.Width(s.left(i) + kDots) > width + 1e-3)
                break;
            best = i;
        }
    }
    return best > 0 ? WithDots(line, best) : EndEllipsis(tf, line, width);
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Keeps the path's first part and as many of its last parts as fit, with
// "..." for the middle ("C:\...\Ordner\Datei.jpg"); the file name always stays.
Line PathEllipsis(const TextFont& tf, const Line& line, double width)
{
    const QString& s = line.text;
    if (Fits(tf, s, width))
        return line;
    std::vector<qsizetype> seps;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (IsSeparator(s[i]))
            seps.push_back(i);
    if (seps.empty())
        return EndEllipsis(tf, line, width);
    const Line head = Slice(line, 0, seps.front() + 1);
    auto join = [&](const Line& front, qsizetype tailFrom) {
        Line out = front;
        out.text += kDots;
        out.underline.resize(size_t(out.text.size()), false);
        const Line tail = Slice(line, tailFrom, s.size());
        out.text += tail.text;
        out.underline.insert(out.underline.end(), tail.underline.begin(), tail.underline.end());
        return out;
    };
    // Most of the tail first: tails start at the second separator onwards,
    // and the shorter the tail, the better it fits.
    size_t lo = 1, hi = seps.size(); // the first tail that fits lies in [lo, hi]
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (tf.Width(join(head, seps[mid]).text) <= width + 1e-3)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo < seps.size())
        return join(head, seps[lo]);
    const Line bare = join(Line{}, seps.back());
    if (tf.Width(bare.text) <= width + 1e-3)
        return bare;
    return EndEllipsis(tf, bare, width);
}

// Splits text into lines by the format flags, shortening lines with an ellipsis.
// Text that is drawn clipped to the rectangle is laid out only as far as it
// can show: the lines that reach into the rectangle, and for dots at the
// bottom enough of the hidden text to place them.
std::vector<Line> Layout(const TextFont& tf, const QString& text, double width, double height, UINT format)
{
    Line all = (format & DT_NOPREFIX) ? Plain(text) : StripPrefixes(text, !(format & DT_HIDEPREFIX));
    all.text = tf.Display(all.text);

    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    const UINT ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    const bool bounded = !(format & (DT_CALCRECT | DT_NOCLIP));
    // The lines that fit whole, and those that reach into the rectangle at all.
    const size_t fit = std::max<size_t>(1, size_t(std::max(0.0, height) / tf.height));
    const size_t reaching = std::max<size_t>(1, size_t(std::ceil(std::max(0.0, height) / tf.height)));
    std::vector<Line> lines;
    size_t measured = 0;
    double hiddenWidth = 0;
    const double dotsWidth = tf.Width(kDots);
    const auto enough = [&]() {
        if (!bounded)
            return false;
        if (!wrap || !ellipsis)
            return lines.size() >= reaching;
        if (lines.size() <= fit)
            return false;
        // The hidden lines are joined to the last one that fits and cut with
        // dots: beyond a line's width of them, none can show.
        for (; measured < lines.size(); ++measured)
            if (measured >= fit)
                hiddenWidth += tf.Width(lines[measured].text);
        return hiddenWidth > width + dotsWidth + 1;
    };
    const auto take = [&](const Line& para) {
        if (wrap)
            BreakParagraph(tf, para, width, lines, enough);
        else
            lines.push_back(para);
    };

    if (format & DT_SINGLELINE) {
        for (QChar& c : all.text)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        take(all);
    } else {
        qsizetype start = 0;
        const QString& s = all.text;
        for (qsizetype i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == QLatin1Char('\n') || s[i] == QLatin1Char('\r')) {
                take(Slice(all, start, i));
                if (enough())
                    break;
                if (i < s.size() && s[i] == QLatin1Char('\r') && i + 1 < s.size() &&
                    s[i + 1] == QLatin1Char('\n'))
                    ++i;
                start = i + 1;
            }
        }
    }

    if (!ellipsis)
        return lines;
    auto shorten = [&](const Line& line) {
        if (format & DT_PATH_ELLIPSIS)
            return PathEllipsis(tf, line, width);
        if (format & DT_WORD_ELLIPSIS)
            return WordEllipsis(tf, line, width);
        return EndEllipsis(tf, line, width);
    };
    if (wrap && !(format & DT_CALCRECT)) {
        // Broken text that runs past the bottom ends with dots on the last line that fits.
        if (lines.size() > fit) {
            Line last = lines[fit - 1];
            last.text += QLatin1Char(' ');
            last.underline.push_back(false);
            for (size_t i = fit; i < lines.size(); ++i) {
                last.text += lines[i].text;
                last.underline.insert(last.underline.end(), lines[i].underline.begin(),
                                      lines[i].underline.end());
            }
            lines.resize(fit);
            Line cut =
                (format & DT_WORD_ELLIPSIS) ? WordEllipsis(tf, last, width) : EndEllipsis(tf, last, width);
            if (cut.text == last.text) {
                // Everything fits on one line once joined: dots only when hidden lines hold text.
                if (last.text.trimmed() == lines[fit - 1].text.trimmed())
                    return lines;
                const Line& shown = lines[fit - 1];
                const qsizetype keep = FittingPrefix(tf, shown.text, width, kDots);
                cut = keep > 0 ? WithDots(shown, keep) : OnlyDots(tf, width);
            }
            lines.back() = cut;
        }
        return lines;
    }
    for (Line& line : lines)
        line = shorten(line);
    return lines;
}

// Draws the underlines of a line's prefixed characters.
void DrawUnderlines(QPainter& p, const TextFont& tf, const Line& line, double x, double top)
{
    const double thickness = std::max(1.0, std::round(tf.fm.lineWidth()));
    const double y = top + tf.ascent + std::max(1.0, std::round(tf.fm.underlinePos()));
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        if (!line.underline[size_t(i)])
            continue;
        const double from = tf.Width(line.text.left(i));
        const double to = tf.Width(line.text.left(i + 1));
        p.fillRect(QRectF(std::round(x + from), y, std::max(1.0, std::round(to - from)), thickness),
                   p.pen().color());
    }
}

} // namespace

// ---------------------------------------------------------------- fonts

HFONT CreateFontIndirect(const LOGFONT* logfont)
{
    if (!logfont)
        return nullptr;
    LOGFONT lf = *logfont;
    lf.lfFaceName = lf.lfFaceName.left(31); // the classic face-name field holds 31 characters
    return ObjectTable::Register(new Font(lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const QString& faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfCharSet = uint8_t(charSet);
    lf.lfOutPrecision = uint8_t(outPrecision);
    lf.lfClipPrecision = uint8_t(clipPrecision);
    lf.lfQuality = uint8_t(quality);
    lf.lfPitchAndFamily = uint8_t(pitchAndFamily);
    lf.lfFaceName = faceName;
    return CreateFontIndirect(&lf);
}

QString FamilyName(const QString& family)
{
    const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
    return foundry > 0 && family.endsWith(QLatin1Char(']')) ? family.left(foundry) : family;
}

QFont ToQFont(const LOGFONT& lf)
{
    QFont font;
    if (!qGuiApp)
        return font;
    const Resolved face = ResolveFace(lf.lfFaceName);
    font.setFamily(face.family);
    font.setStyleHint(HintOf(face.kind));
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min(lf.lfWeight, 1000);
    if (lf.lfFaceName.trimmed().compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        weight = std::max(weight, int(FW_BOLD)); // the system font is a bold one
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setPixelSize(EmPixels(lf, face.family));
    font.setStyleStrategy(QFont::StyleStrategy(
        QFont::NoSubpixelAntialias |
        (lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias)));
    if (lf.lfWidth > 0) {
        const double natural = AverageLowerCase(QFontMetricsF(font));
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / natural)), 1, 4000));
    }
    return font;
}

// ---------------------------------------------------------------- metrics

bool GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    Dc* dc = LiveDc(hdc);
    if (!dc || !metrics || !qGuiApp)
        return false;
    const LOGFONT& lf = LogFontOf(*dc);
    const TextFont tf(lf);
    TEXTMETRIC tm;
    tm.tmHeight = tf.height;
    tm.tmAscent = tf.ascent;
    tm.tmDescent = tf.height - tf.ascent;
    tm.tmInternalLeading = std::max(0, tf.height - tf.em);
    tm.tmExternalLeading = std::max(0, int(std::lround(tf.fm.leading())));
    tm.tmAveCharWidth = std::max(1, int(std::lround(AverageLowerCase(tf.fm))));
    tm.tmMaxCharWidth = std::max(1, int(std::ceil(tf.fm.maxWidth() - 1e-3)));
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    *metrics = tm;
    return true;
}

bool GetTextExtentPoint32(HDC hdc, const QString& text, SIZE* size)
{
    Dc* dc = LiveDc(hdc);
    if (!dc || !size || !qGuiApp)
        return false;
    const TextFont tf(LogFontOf(*dc));
    *size = SIZE{text.isEmpty() ? 0 : tf.PixelWidth(tf.Display(text)), tf.height};
    return true;
}

// ---------------------------------------------------------------- TextOut

bool TextOut(HDC hdc, int x, int y, const QString& text)
{
    Dc* dc = LiveDc(hdc);
    if (!dc || !qGuiApp)
        return false;
    if (text.isEmpty())
        return true;
    const TextFont tf(LogFontOf(*dc));
    const QString shown = tf.Display(text);
    const int width = tf.PixelWidth(shown);
    const UINT align = dc->textAlign;
    if (align & TA_UPDATECP) {
        x = dc->position.x;
        y = dc->position.y;
    }

    // The cell's top left relative to the reference point, before turning.
    int dx = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    int dy = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = -tf.ascent;
    else if (align & TA_BOTTOM)
        dy = -tf.height;

    {
        DcPainter dp(*dc);
        if (dp.Painted()) {
            QPainter& p = dp.painter();
            tf.Setup(p, *dc);
            p.translate(x, y);
            if (tf.escapement != 0)
                p.rotate(-tf.escapement / 10.0);
            if (dc->bkMode == OPAQUE)
                p.fillRect(QRect(dx, dy, width, tf.height), ToQColor(dc->bkColor));
            tf.Draw(p, dx, dy, shown);
        }
    }

    if (align & TA_UPDATECP) {
        // The current position moves to the far end of the text along its direction.
        int advance = 0;
        if ((align & TA_CENTER) == TA_CENTER)
            advance = 0;
        else if (align & TA_RIGHT)
            advance = -width;
        else
            advance = width;
        const double angle = tf.escapement / 10.0 * std::numbers::pi / 180.0;
        dc->position.x = x + int(std::lround(advance * std::cos(angle)));
        dc->position.y = y - int(std::lround(advance * std::sin(angle)));
    }
    return true;
}

// ---------------------------------------------------------------- DrawText

int DrawText(HDC hdc, const QString& text, RECT* rect, UINT format)
{
    Dc* dc = LiveDc(hdc);
    if (!dc || !rect || !qGuiApp)
        return 0;
    const TextFont tf(LogFontOf(*dc));
    const bool single = format & DT_SINGLELINE;

    if (text.isEmpty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = single ? rect->top + tf.height : rect->top;
        }
        return 0;
    }

    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    const std::vector<Line> lines = Layout(tf, text, width, height, format);
    const int total = int(lines.size()) * tf.height;

    std::vector<int> widths;
    widths.reserve(lines.size());
    int widest = 0;
    for (const Line& line : lines) {
        widths.push_back(tf.PixelWidth(line.text));
        widest = std::max(widest, widths.back());
    }

    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    // Vertical placement applies to a single line only.
    int top = rect->top;
    if (single && (format & DT_VCENTER))
        top = rect->top + (height - tf.height) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect->bottom - tf.height;

    DcPainter dp(*dc);
    if (dp.Painted()) {
        QPainter& p = dp.painter();
        tf.Setup(p, *dc);
        if (!(format & DT_NOCLIP))
            p.setClipRect(QRect(rect->left, rect->top, std::max(0, width), std::max(0, height)),
                          dc->hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
        int y = top;
        for (size_t i = 0; i < lines.size(); ++i, y += tf.height) {
            int x = rect->left;
            if (format & DT_CENTER)
                x = rect->left + (width - widths[i]) / 2;
            else if (format & DT_RIGHT)
                x = rect->right - widths[i];
            if (dc->bkMode == OPAQUE && widths[i] > 0)
                p.fillRect(QRect(x, y, widths[i], tf.height), ToQColor(dc->bkColor));
            tf.Draw(p, x, y, lines[i].text);
            DrawUnderlines(p, tf, lines[i], x, y);
        }
    }
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect->top + total;
    return total;
}

} // namespace gdi
