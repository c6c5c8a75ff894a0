/*
 * Converts between numbers and text and rounds or divides with fixed rules for ties, overflow and
 * bad input. CLng and CInt share one rounding and clamping template, and IntDiv builds on CLng, so
 * out-of-range operands are clamped before they are divided. Val parses by hand without regard to
 * the locale, while NumberToText and TextToNumber follow the locale they are given, and DateText
 * and GroupedNumber are fixed to German.
 */
#include "platform/sys/Convert.h"

#include <cmath>
#include <limits>

namespace sys {

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    // Exactly halfway, the even neighbour wins: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and
    // becomes 4, -1.5 has lower -2 and stays -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

namespace {

template <typename T> T ClampRounded(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = RoundHalfEven(x);
    // The limits are compared while the value is still a double, because casting one outside the
    // range of T is undefined. Infinities pass through the rounding unchanged and end at a limit
    // here.
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}

} // namespace

int32_t CLng(double x)
{
    return ClampRounded<int32_t>(x);
}

int16_t CInt(double x)
{
    return ClampRounded<int16_t>(x);
}

int32_t IntDiv(double a, double b)
{
    const int64_t n = CLng(a);
    const int64_t d = CLng(b);
    if (d == 0)
        return 0;
    const int64_t q = n / d; // truncates toward zero; INT32_MIN / -1 fits in 64 bits
    return ClampToLong(q);
}

double Int(double x)
{
    return std::floor(x);
}

double Fix(double x)
{
    return std::trunc(x);
}

double Val(const QString& text)
{
    // The text without blanks, tabs and line breaks.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s.append(c);
    }
    const qsizetype n = s.size();
    // Past the end this gives a null character, which matches no digit, sign or letter, so the
    // parsing below needs few length checks of its own.
    auto at = [&](qsizetype i) { return i < n ? s.at(i).toUpper() : QChar(); };

    // &H / &O radix numbers.
    if (at(0) == u'&' && (at(1) == u'H' || at(1) == u'O')) {
        const int radix = at(1) == u'H' ? 16 : 8;
        uint64_t v = 0;
        qsizetype i = 2;
        int digits = 0;
        for (; i < n; ++i) {
            const int d = at(i).isDigit()                                   ? at(i).unicode() - u'0'
                          : (radix == 16 && at(i) >= u'A' && at(i) <= u'F') ? at(i).unicode() - u'A' + 10
                                                                            : -1;
            // A digit of another script passes isDigit, but its distance from '0' is far above the
            // radix, so it ends the number here.
            if (d < 0 || d >= radix)
                break;
            v = v * uint64_t(radix) + uint64_t(d);
            ++digits;
            // Checked after each digit, so v cannot overflow its 64 bits however long the text is.
            if (v > 0xFFFFFFFFull)
                return 0; // too large for a 32-bit number
        }
        if (digits == 0)
            return 0;
        // The digit count decides the width for hexadecimal: &HFFFF gives -1, but &H0FFFF has five
        // digits and gives 65535. For octal only the value counts, so &O177777 gives -1.
        if (v <= 0xFFFF && (radix == 16 ? digits <= 4 : v <= 0177777))
            return double(int16_t(uint16_t(v)));
        return double(int32_t(uint32_t(v)));
    }

    // Sign, digits, decimal point, exponent; collected for strtod.
    QByteArray num;
    qsizetype i = 0;
    if (at(i) == u'+' || at(i) == u'-')
        num.append(char(s.at(i++).unicode()));
    bool anyDigit = false;
    while (at(i).isDigit() && at(i).unicode() < 128) {
        num.append(char(at(i++).unicode()));
        anyDigit = true;
    }
    if (at(i) == u'.') {
        num.append('.');
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 128) {
            num.append(char(at(i++).unicode()));
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    if (at(i) == u'E' || at(i) == u'D') {
        qsizetype j = i + 1;
        QByteArray exp("e");
        if (at(j) == u'+' || at(j) == u'-')
            exp.append(char(at(j++).unicode()));
        bool expDigit = false;
        while (at(j).isDigit() && at(j).unicode() < 128) {
            exp.append(char(at(j++).unicode()));
            expDigit = true;
        }
        if (expDigit)
            num.append(exp);
    }
    // QByteArray reads with "." whatever the process locale is.
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString NumberToText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return QString();
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0.0)
        value = 0.0; // no "-0"
    return l.toString(value, 'g', 15);
}

bool TextToNumber(const QString& text, double* value, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    bool ok = false;
    const double v = l.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

QString DateText(const QDate& date, QLocale::FormatType format)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(date, format);
}

QString GroupedNumber(int64_t value)
{
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::DefaultNumberOptions);
    return german.toString(qlonglong(value));
}

// The result is a view into the caller's characters, which must outlive it.
QStringView TrimSpaces(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace sys
