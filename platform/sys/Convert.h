#pragma once
// The number conversions the product relies on everywhere: rounding halves to
// the even neighbour, whole-number division, Int and Fix, the leading-number
// parse of a text, and numbers as text in the user's locale. Use these instead
// of ad hoc casts. Also the text trimming the product's files rely on.

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>

namespace sys {

// The nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
// 2.5 -> 2, -0.5 -> 0, -1.5 -> -2). Infinities and NaN come back unchanged.
double RoundHalfEven(double x);

// RoundHalfEven, then clamped into the target type (NaN gives 0).
int32_t CLng(double x);
int16_t CInt(double x);

// A whole number clamped into the 32-bit range.
inline int32_t ClampToLong(int64_t v)
{
    return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Whole-number division: both operands are rounded (halves to even) to 32-bit
// numbers, then divided with the quotient truncated toward zero. A divisor of
// 0 gives 0; an overflowing quotient is clamped.
int32_t IntDiv(double a, double b);

// Largest whole number not above x (Int) and x with its fraction cut off
// (Fix): Int(-2.5) = -3, Fix(-2.5) = -2.
double Int(double x);
double Fix(double x);

// The leading number of a text, independent of the locale: blanks, tabs and
// line breaks are skipped anywhere; then an optional sign, digits with "." as
// the decimal point and an optional exponent (E or D); or "&H" hexadecimal
// and "&O" octal (up to 4 digits as a 16-bit, up to 8 as a 32-bit signed
// number). Reading stops at the first character that does not fit; a text
// without a leading number gives 0. "12.5abc" -> 12.5, "1 2 3" -> 123.
double Val(const QString& text);

// A number as text in the given locale, as the user's locale writes it: up
// to 15 significant digits, the locale's decimal separator, no group
// separators (German: 12.5 -> "12,5", 1234.5 -> "1234,5", 3 -> "3").
QString NumberToText(double value, const QLocale& locale = QLocale::system());

// Reads a number written in the given locale (surrounding blanks allowed,
// group separators in their right places accepted). False, and `value`
// untouched, when the text is no number.
bool TextToNumber(const QString& text, double* value, const QLocale& locale = QLocale::system());

// A date as the program shows it, in German whatever the system's locale is:
// long "Sonntag, 13. Dezember 2026", short "13.12.26".
QString DateText(const QDate& date, QLocale::FormatType format = QLocale::ShortFormat);

// A whole number as the program writes it in its texts, in German whatever
// the system's locale is: its thousands separated by "." ("100.000", "999",
// "-1.234.567").
QString GroupedNumber(int64_t value);

// The text without its leading and trailing spaces; tabs and line breaks stay.
QStringView TrimSpaces(QStringView text);

} // namespace sys
