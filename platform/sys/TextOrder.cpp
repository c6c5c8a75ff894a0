#include "platform/sys/TextOrder.h"

#include <QCollator>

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

int CompareNames(const QString& a, const QString& b)
{
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    // Where the names read alike, the first difference in leading zeros or case decides.
    int tie = 0;
    while (i < na && j < nb) {
        const QChar ca = a[i];
        const QChar cb = b[j];
        if (ca.isDigit() && cb.isDigit() && ca.unicode() < 128 && cb.unicode() < 128) {
            qsizetype za = i;
            while (za < na && a[za] == u'0')
                ++za;
            qsizetype zb = j;
            while (zb < nb && b[zb] == u'0')
                ++zb;
            qsizetype ea = za;
            while (ea < na && a[ea].unicode() >= u'0' && a[ea].unicode() <= u'9')
                ++ea;
            qsizetype eb = zb;
            while (eb < nb && b[eb].unicode() >= u'0' && b[eb].unicode() <= u'9')
                ++eb;
            // More significant digits make the larger number.
            if (ea - za != eb - zb)
                return ea - za < eb - zb ? -1 : 1;
            for (qsizetype k = 0; k < ea - za; ++k) {
                if (a[za + k] != b[zb + k])
                    return a[za + k] < b[zb + k] ? -1 : 1;
            }
            if (tie == 0 && za - i != zb - j)
                tie = za - i < zb - j ? -1 : 1;
            i = ea;
            j = eb;
            continue;
        }
        if (ca != cb) {
            const char16_t fa = ca.toCaseFolded().unicode();
            const char16_t fb = cb.toCaseFolded().unicode();
            if (fa != fb)
                return fa < fb ? -1 : 1;
            if (tie == 0)
                tie = ca.unicode() < cb.unicode() ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < na || j < nb)
        return i < na ? 1 : -1;
    return tie;
}

} // namespace sys
