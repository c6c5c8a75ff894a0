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
// umlaut or other accented letter with its base letter, "ß" as "ss".
struct Filed {
    char16_t first;
    char16_t second; // 0 when the character files under one letter
};

Filed FiledUnder(QChar c)
{
    if (c.unicode() < 128)
        return {c.toLower().unicode(), 0};
    if (c == u'\u00DF' || c == u'\u1E9E')
        return {u's', u's'};
    QChar base = c;
    if (c.decompositionTag() == QChar::Canonical)
        base = c.decomposition().at(0);
    return {base.toCaseFolded().unicode(), 0};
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

int CompareNames(const QString& a, const QString& b)
{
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
    return tie;
}

} // namespace sys
