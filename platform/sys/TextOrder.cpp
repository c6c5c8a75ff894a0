#include "platform/sys/TextOrder.h"

#include <QCollator>

#include <utility>

namespace sys {

TextOrder::TextOrder() : collator_(std::make_unique<QCollator>())
{
    collator_->setCaseSensitivity(Qt::CaseInsensitive);
}

TextOrder::~TextOrder() = default;

int TextOrder::Compare(const QString& a, const QString& b) const
{
    return collator_->compare(a, b);
}

namespace {

// The letters a German reader files a character under: its case folded, an
// umlaut or other accented letter with its base letter, "ß" as "ss", the
// letters without a decomposition of their own as the letters they are read
// as ("Æ" as "ae", "Ø" as "o", "Ł" as "l"), and a ligature as its letters
// ("ﬁ" as "fi").
struct Filed {
    char16_t first;
    char16_t second; // 0 when the character files under one letter
};

Filed FiledUnder(QChar c)
{
    if (c.unicode() < 128)
        return {c.toLower().unicode(), 0};
    switch (c.unicode()) {
    case u'\u00DF': // ß
    case u'\u1E9E': // ẞ
        return {u's', u's'};
    case u'\u00C6': // Æ
    case u'\u00E6':
        return {u'a', u'e'};
    case u'\u0152': // Œ
    case u'\u0153':
        return {u'o', u'e'};
    case u'\u00D8': // Ø
    case u'\u00F8':
        return {u'o', 0};
    case u'\u0141': // Ł
    case u'\u0142':
        return {u'l', 0};
    case u'\u0110': // Đ
    case u'\u0111':
    case u'\u00D0': // Ð
    case u'\u00F0':
        return {u'd', 0};
    default:
        break;
    }
    QChar base = c;
    // Accents stacked on a letter come off one by one ("ǘ" is "ü" with an acute).
    while (base.decompositionTag() == QChar::Canonical)
        base = base.decomposition().at(0);
    if (base.decompositionTag() == QChar::Compat) {
        // A ligature of two letters files as those letters.
        const QString letters = base.decomposition();
        if (letters.size() == 2 && letters[0].isLetter() && letters[1].isLetter())
            return {letters[0].toCaseFolded().unicode(), letters[1].toCaseFolded().unicode()};
    }
    return {base.toCaseFolded().unicode(), 0};
}

// A name in its composed form: a letter and the accents written after it (as
// cards and other systems write "A\u0308gypten") are the one letter "Ä".
QString Composed(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x300)
            return name.normalized(QString::NormalizationForm_C);
    return name;
}

// Walks a name letter by letter as it is filed, "ß" giving two.
struct FiledCursor {
    const QString& name;
    qsizetype at = 0;
    char16_t pending = 0;

    bool AtEnd() const { return at >= name.size() && pending == 0; }
    bool AtDigit() const
    {
        return pending == 0 && at < name.size() && name[at].unicode() >= u'0' && name[at].unicode() <= u'9';
    }
    // The next filed letter; `raw` is the character it came from, or 0 when
    // it is the second letter of one character.
    char16_t Next(char16_t& raw)
    {
        if (pending != 0) {
            raw = 0;
            return std::exchange(pending, char16_t(0));
        }
        const QChar c = name[at++];
        const Filed f = FiledUnder(c);
        raw = c.unicode();
        pending = f.second;
        return f.first;
    }
    // The end of the run of digits from `from`.
    qsizetype DigitsEnd(qsizetype from) const
    {
        while (from < name.size() && name[from].unicode() >= u'0' && name[from].unicode() <= u'9')
            ++from;
        return from;
    }
};

} // namespace

int CompareNames(const QString& rawA, const QString& rawB)
{
    const QString a = Composed(rawA);
    const QString b = Composed(rawB);
    FiledCursor ca{a};
    FiledCursor cb{b};
    // Where the names read alike, the first difference in leading zeros, case
    // or accents decides.
    int tie = 0;
    while (!ca.AtEnd() && !cb.AtEnd()) {
        if (ca.AtDigit() && cb.AtDigit()) {
            qsizetype za = ca.at;
            while (za < a.size() && a[za] == u'0')
                ++za;
            qsizetype zb = cb.at;
            while (zb < b.size() && b[zb] == u'0')
                ++zb;
            const qsizetype ea = ca.DigitsEnd(za);
            const qsizetype eb = cb.DigitsEnd(zb);
            // More significant digits make the larger number.
            if (ea - za != eb - zb)
                return ea - za < eb - zb ? -1 : 1;
            for (qsizetype k = 0; k < ea - za; ++k) {
                if (a[za + k] != b[zb + k])
                    return a[za + k] < b[zb + k] ? -1 : 1;
            }
            if (tie == 0 && za - ca.at != zb - cb.at)
                tie = za - ca.at < zb - cb.at ? -1 : 1;
            ca.at = ea;
            cb.at = eb;
            continue;
        }
        char16_t ra = 0;
        char16_t rb = 0;
        const char16_t fa = ca.Next(ra);
        const char16_t fb = cb.Next(rb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (tie == 0 && ra != rb)
            tie = ra < rb ? -1 : 1;
    }
    if (!ca.AtEnd() || !cb.AtEnd())
        return ca.AtEnd() ? -1 : 1;
    if (tie != 0)
        return tie;
    // One name in two spellings of its letters still has one order.
    return rawA == rawB ? 0 : rawA < rawB ? -1 : 1;
}

} // namespace sys
