/*
 * Checks the number conversions with tables of worked cases: rounding and cutting to whole
 * numbers, clamping, whole-number division, and numbers read from and written as text. The loops
 * name the current case in a failure, so the row can be found. Only the last test changes shared
 * state, the default locale, and puts it back.
 */
#include "platform/sys/Convert.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Convert, RoundHalfEvenAndIntegerConversions)
{
    struct Case {
        double x;
        double rounded;
        double intPart;
        double fixPart;
    };
    // Halves go to the even neighbour, Int goes down and Fix goes towards zero: -1.5 rounds to -2,
    // Int gives -2 and Fix -1.
    const Case cases[] = {
        {0.5, 0, 0, 0},     {1.5, 2, 1, 1},         {2.5, 2, 2, 2},     {-0.5, 0, -1, 0},
        {-1.5, -2, -2, -1}, {-2.5, -2, -3, -2},     {2.4999, 2, 2, 2},  {2.5001, 3, 2, 2},
        {-0.4, 0, -1, 0},   {127.5, 128, 127, 127}, {-3.5, -4, -4, -3}, {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(sys::RoundHalfEven(c.x), c.rounded);
        EXPECT_EQ(sys::CLng(c.x), int32_t(c.rounded));
        EXPECT_EQ(sys::Int(c.x), c.intPart);
        EXPECT_EQ(sys::Fix(c.x), c.fixPart);
    }
    EXPECT_EQ(sys::RoundHalfEven(1e15 + 0.5), 1e15);
    EXPECT_EQ(sys::RoundHalfEven(1e15 + 1.5), 1e15 + 2);
}

TEST(Convert, ConversionsClampInsteadOfOverflowing)
{
    EXPECT_EQ(sys::CLng(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(sys::CLng(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(sys::CLng(std::nan("")), 0);
    // 32767.5 would round to 32768, one past the 16-bit range, so it stays at the top.
    EXPECT_EQ(sys::CInt(32767.5), 32767);
    EXPECT_EQ(sys::CInt(-40000), -32768);
    EXPECT_EQ(sys::CInt(2.5), 2);
}

TEST(Convert, WholeNumberDivision)
{
    struct Case {
        double a, b;
        int32_t q;
    };
    // Both operands are rounded half to even before dividing, and the quotient is cut towards
    // zero: 3.5 by 2 is 4 / 2 = 2. A divisor of 0 gives 0, and the last row's 2147483648 is
    // clamped.
    const Case cases[] = {
        {7, 2, 3},
        {-7, 2, -3},
        {7, -2, -3},
        {2.5, 1, 2}, // 2.5 rounds to 2 first
        {3.5, 2, 2},
        {7, 2.5, 3},
        {5, 0, 0},
        {0.4, 0.4, 0}, // divisor rounds to 0
        {-2147483648.0, -1, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " \\ " << c.b);
        EXPECT_EQ(sys::IntDiv(c.a, c.b), c.q);
    }
}

TEST(Convert, LeadingNumberParse)
{
    struct Case {
        const char* text;
        double value;
    };
    // Spaces are skipped even between digits, and reading stops at the first character that does
    // not fit, a comma included. Four hex digits make a signed 16-bit number, so &hffff is -1,
    // while &H10000 is 65536. An exponent without digits is ignored, and a value too large gives
    // 0.
    const Case cases[] = {
        {"12.5abc", 12.5}, {"12,5", 12},     {"  -3.25 ", -3.25}, {"+7", 7},
        {"1 2 3", 123},    {"\t42\n", 42},   {"abc", 0},          {"", 0},
        {".5", 0.5},       {"5.", 5},        {"-.", 0},           {"1e3", 1000},
        {"2.5E-1x", 0.25}, {"1d2", 100},     {"3e", 3},           {"3e+", 3},
        {"&HFF", 255},     {"&hffff", -1},   {"&H10000", 65536},  {"&HFFFFFFFF", -1},
        {"&O17", 15},      {"&H", 0},        {"&HG", 0},          {"0012", 12},
        {"1e999", 0},      {"12.5.6", 12.5}, {"--1", 0},          {"٣", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(sys::Val(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(Convert, GermanLocaleNumberText)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12.5, "12,5"}, {1234.5, "1234,5"}, {3, "3"}, {-0.25, "-0,25"}, {0.1 + 0.2, "0,3"}, {-0.0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sys::NumberToText(c.value, de), QString::fromUtf8(c.text));
        double back = 0;
        ASSERT_TRUE(sys::TextToNumber(QString::fromUtf8(c.text), &back, de));
        EXPECT_NEAR(back, c.value, 1e-12);
    }
    EXPECT_EQ(sys::NumberToText(12.5, QLocale::c()), QStringLiteral("12.5"));

    double v = 99;
    EXPECT_TRUE(sys::TextToNumber(QStringLiteral(" 1.234,5 "), &v, de));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    for (const char* bad : {"abc", "", "12,5x", "1,2,3"}) {
        SCOPED_TRACE(bad);
        // A failed read must leave the caller's value alone; it is set anew for each text so that
        // a change shows.
        v = 99;
        EXPECT_FALSE(sys::TextToNumber(QString::fromUtf8(bad), &v, de));
        EXPECT_EQ(v, 99);
    }
}

// Counts in the program's texts carry the German thousands separator,
// whatever the system's locale writes.
TEST(Convert, GroupedNumbersAreWrittenTheGermanWay)
{
    // A default-constructed QLocale takes the default in force now, so this has to come before
    // setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {999, "999"},
        {1000, "1.000"},
        {100000, "100.000"},
        {-1234567, "-1.234.567"},
        {INT64_MAX, "9.223.372.036.854.775.807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::GroupedNumber(c.value), QString::fromLatin1(c.text)) << c.text;
    QLocale::setDefault(before);
}
