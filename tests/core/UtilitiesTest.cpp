// The shared small procedures of the editor and the viewer.
#include "QStringPrint.h"
#include "core/modAlsoInViewer.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ScreenSaver.h"

#include <QDBusConnection>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace modAlsoInViewer;

// Runs the shared helper functions over small tables of inputs and expected results, printing the
// input when a case fails. Where a function hands back a second result through a reference, the
// variable starts with a value that no case expects, so an output left unwritten is noticed. The
// clock and screen saver tests depend on state outside the functions: they install a virtual clock
// or a bus connection first, and the screen saver test releases its own request at the end.
TEST(Utilities, GetClockRoundsToFourDecimals)
{
    const struct {
        double clock;
        // Rounded, not cut off: 1.00006 is 10000.6 ten-thousandths and becomes 1.0001, while
        // 1.00004 is 10000.4 and becomes 1.0.
        double expected;
    } cases[] = {{1000.25, 1000.25}, {1.00004, 1.0}, {1.00006, 1.0001}, {12.34567, 12.3457}};
    for (const auto& c : cases) {
        sys::VirtualClock clock(c.clock, 0.0);
        EXPECT_DOUBLE_EQ(GetClock(), c.expected) << c.clock;
    }
    sys::VirtualClock clock(500.0, 0.0);
    const double start = GetClock();
    clock.Advance(0.02);
    // The difference of two rounded doubles need not be exactly 0.02, hence the tolerance.
    EXPECT_NEAR(GetClock() - start, 0.02, 1e-9);
}

TEST(Utilities, ScreenSaverOffIsOneRequestUntilRestored)
{
    // No connection of this name has been opened, so no request reaches a desktop; the count is
    // kept all the same.
    sys::UseScreenSaverBus(QDBusConnection(QStringLiteral("none")));
    ASSERT_EQ(sys::ScreenSaverInhibitCount(), 0);

    ScreenSaverOff();
    ScreenSaverOff(); // a second call before the restore changes nothing
    EXPECT_TRUE(ScreenSaverSuspended);
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 1);
    ScreenSaverRestore();
    EXPECT_FALSE(ScreenSaverSuspended);
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 0);
    ScreenSaverRestore(); // nothing to restore
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 0);

    // Another window's request outlives the show's.
    sys::InhibitScreenSaver();
    // The flag covers only the request made by ScreenSaverOff. The count goes from 1 to 2 and back
    // to 1, so the restore must not clear requests made directly.
    ScreenSaverOff();
    ScreenSaverRestore();
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 1);
    // Balances the direct request above, since the count is shared and this test expects 0 at its
    // start.
    sys::ReleaseScreenSaver();
}

// Each 8-bit channel is mixed on its own as color1 × weight + color2 × (1 − weight). Halves round
// to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. Mixing a colour with itself must return
// it unchanged despite the inexact weight 0.3.
TEST(Utilities, MixColors)
{
    const struct {
        int32_t color1, color2;
        float weight;
        int32_t expected;
    } cases[] = {
        {0xFFFFFF, 0x000000, 0.5f, 0x808080},  // 127.5 rounds to 128
        {0x123456, 0xABCDEF, 1.0f, 0x123456},  // weight 1: color1
        {0x123456, 0xABCDEF, 0.0f, 0xABCDEF},  // weight 0: color2
        {0x0000FF, 0x00FF00, 0.25f, 0x00BF40}, // 63.75 -> 64, 191.25 -> 191
        {0x000001, 0x000000, 0.5f, 0x000000},  // 0.5 -> 0
        {0x000003, 0x000000, 0.5f, 0x000002},  // 1.5 -> 2
        {0x050A0F, 0x050A0F, 0.3f, 0x050A0F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixColors(c.color1, c.color2, c.weight), c.expected)
            << std::hex << c.color1 << " " << c.color2 << " " << c.weight;
}

// The first "=" separates, unless it is the very first character of the line: "=Wert" is all key,
// whereas "  = Wert " has an empty key.
TEST(Utilities, SplitKeyValue)
{
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"  Caption  =  Am Strand  ", "Caption", "Am Strand"},
        {"=Wert", "=Wert", ""},
        {"  = Wert ", "", "Wert"}, // the position in the untrimmed line counts
        {"  ohne Zeichen ", "ohne Zeichen", ""},
        {"a=b=c", "a", "b=c"},
        {"Comment=", "Comment", ""},
        {"\tKey = V\t", "\tKey", "V\t"}, // only blanks are trimmed
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString value = QStringLiteral("alt");
        EXPECT_EQ(SplitKeyValue(QString::fromUtf8(c.line), value), QString::fromUtf8(c.key)) << c.line;
        // Without a separator the value must be emptied, not left as the caller had it.
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
    }
}

// Cuts at the first delimiter and trims both parts. "a;;b" leaves ";b", so calling again with the
// rest yields the empty field in between. Without a delimiter the whole text is the result and the
// rest is empty.
TEST(Utilities, SplitAt)
{
    const struct {
        const char* text;
        const char* delimiter;
        const char* result;
        const char* rest;
    } cases[] = {
        {"12, 34", ",", "12", "34"}, {" 12 ", ",", "12", ""},
        {",5", ",", "", "5"},        {"a;;b", ";", "a", ";b"},
        {"1, 2", ", ", "1", "2"}, // the delimiter counts as one character
        {"", ",", "", ""},           {"C:\\A|Foto.jpg", "|", "C:\\A", "Foto.jpg"},
    };
    for (const auto& c : cases) {
        QString rest = QStringLiteral("alt");
        EXPECT_EQ(SplitAt(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter), rest),
                  QString::fromUtf8(c.result))
            << c.text;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.text;
    }
}

// The offset from the centre (cx, cy) is turned, with y growing downwards. For the box corner the
// offset is (-45, -45); a quarter turn left makes it (-45, 45), which gives (0, 90).
TEST(Utilities, RotatePoint)
{
    const double pi = 3.14159265358979;
    const struct {
        double angle;
        int32_t cx, cy, x, y, outX, outY;
    } cases[] = {
        {pi / 2, 0, 0, 10, 0, 0, 10},   // clockwise on the screen
        {pi / 2, 0, 0, 0, -10, 10, 0},  //
        {pi, 5, 5, 10, 5, 0, 5},        //
        {-pi / 2, 45, 45, 0, 0, 0, 90}, // a corner of a 90-pixel box turned left
        {0, 3, 4, 7, 9, 7, 9},          //
    };
    for (const auto& c : cases) {
        int32_t outX = -1, outY = -1;
        RotatePoint(c.angle, c.cx, c.cy, c.x, c.y, outX, outY);
        EXPECT_EQ(outX, c.outX) << c.angle << " " << c.x << "," << c.y;
        EXPECT_EQ(outY, c.outY) << c.angle << " " << c.x << "," << c.y;
    }

    float fx = 0, fy = 0;
    RotatePointF(pi / 2, 0.0f, 0.0f, 10.0f, 0.0f, fx, fy);
    EXPECT_NEAR(fx, 0.0f, 1e-5f);
    EXPECT_NEAR(fy, 10.0f, 1e-5f);
    RotatePointF(pi / 4, 1.5f, 1.5f, 2.5f, 1.5f, fx, fy); // not rounded
    EXPECT_NEAR(fx, 1.5f + 0.70710678f, 1e-5f);
    EXPECT_NEAR(fy, 1.5f + 0.70710678f, 1e-5f);
}

TEST(Utilities, AnglesAndLimits)
{
    EXPECT_FLOAT_EQ(DegToRad(180.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(DegToRad(-90.0f), -1.57079633f);
    EXPECT_FLOAT_EQ(RadToDeg(3.14159265f), 180.0f);
    EXPECT_FLOAT_EQ(RadToDeg(DegToRad(37.0f)), 37.0f);

    const float pi = 3.14159265358979f;
    // The vector runs from (x2, y2) to (x1, y1). Angles lie above -pi/2 and go up to 3*pi/2,
    // unlike those of atan2: (-1, -1) gives 5*pi/4. A vertical vector gives pi/2 or 3*pi/2, and
    // one of length zero gives pi/2.
    const struct {
        int32_t x1, y1, x2, y2;
        float expected;
    } cases[] = {
        {1, 1, 0, 0, pi / 4}, {-1, 0, 0, 0, pi},      {0, 0, 0, 5, 4.712388980384685f}, {0, 0, 0, 0, pi / 2},
        {0, 5, 0, 0, pi / 2}, {1, -1, 0, 0, -pi / 4}, {-1, -1, 0, 0, 5 * pi / 4},       {7, 3, 7, 3, pi / 2},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(VectorAngle(c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;

    // At these limits a comparison by subtraction would overflow.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(MinLong(-3, 2), -3);
    EXPECT_EQ(MaxLong(-3, 2), 2);
    EXPECT_EQ(MinLong(4, 4), 4);
    EXPECT_EQ(MinLong(lo, hi), lo);
    EXPECT_EQ(MaxLong(lo, hi), hi);
}

// The search goes on one character after the start of a hit, so "aaa" holds "aa" at positions 0
// and 1. An empty part counts as 0 hits.
TEST(Utilities, CountOccurrences)
{
    const struct {
        const char* text;
        const char* part;
        int32_t expected;
    } cases[] = {
        {"aaa", "aa", 2},                                         // overlapping hits count
        {"abcabc", "abc", 2}, {"abc", "d", 0}, {"ABC", "abc", 0}, // case counts
        {"abc", "", 0},       {"", "a", 0},    {"C:\\A\\B\\C", "\\", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOccurrences(QString::fromUtf8(c.text), QString::fromUtf8(c.part)), c.expected)
            << c.text << " / " << c.part;
}

// Colons and question marks vanish, a bar becomes "I" and double quotes become single ones.
// Asterisks, slashes, backslashes and angle brackets turn into underscores; umlauts stay.
TEST(Utilities, MakeValidFileName)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Urlaub: Teil 2?", "Urlaub Teil 2"},
        {"*Beste* | Fotos", "_Beste_ I Fotos"},
        {"a/b\\c", "a_b_c"},
        {"<Titel> \"Sommer\"", "_Titel_ 'Sommer'"},
        {"Grüße aus Köln 2004", "Grüße aus Köln 2004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeValidFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(Utilities, IsGradationSet)
{
    EXPECT_FALSE(IsGradationSet(static_cast<const CGradation*>(nullptr)));
    EXPECT_FALSE(IsGradationSet(std::shared_ptr<CGradation>()));
    auto curve = std::make_shared<CGradation>();
    // A new curve counts as not set, just like a null pointer; it takes a change to make it count.
    EXPECT_FALSE(IsGradationSet(curve));
    curve->ChangeBrightness(10);
    EXPECT_TRUE(IsGradationSet(curve));
    EXPECT_TRUE(IsGradationSet(curve.get()));
}
