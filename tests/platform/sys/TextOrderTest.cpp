#include "platform/sys/TextOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareNames, ReadsNumbersByTheirValueAndFilesUmlautsWithTheirLetters)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Rest2", "Rest10", -1},
        {"Rest10", "Rest9", 1},
        {"1", "10", -1},
        {"10", "100", -1},
        {"9", "10", -1},
        {"Bild 007", "Bild 8", -1},
        {"2020-12-24", "2020-2-1", 1},
        {"apfel", "Birne", -1},
        {"ABC", "abd", -1},
        {"Reise", "Reise 2", -1},
        {"x18446744073709551616", "x18446744073709551615", 1}, // past 64 bits
        // Umlauts and accents file with their base letters, "ß" as "ss".
        {"Ägypten", "Zypern", -1},
        {"Österreich", "Polen", -1},
        {"Oslo", "Österreich", -1},
        {"Übersee", "Uganda", -1},
        {"Straße", "Strasze", -1},
        {"Fuß 2", "Fuss 10", -1},
        {"Café", "Cafe 1", -1},
        // Accents written after their letters, as cards and other systems
        // write names, file as the composed letter.
        {"A\u0308gypten", "Arzt", -1},
        {"A\u0308gypten", "Zypern", -1},
        {"O\u0308sterreich", "Oslo", 1},
        {"Cafe\u0301", "Cafe 1", -1},
        // Letters of their own and ligatures file as the letters they are read as.
        {"Ærø", "Zypern", -1},
        {"Ærø", "Afrika", -1},
        {"Ørsted", "Zypern", -1},
        {"Ørsted", "Oslo", -1},
        {"Œuvre", "Ofen", -1},
        {"Łódź", "Lyon", -1},
        {"Đakovo", "Dublin", -1},
        {"ﬁsch", "Zypern", -1},
        {"ﬁsch", "fist", -1},
        // Names that read alike still have an order of their own.
        {"Rest02", "Rest2", 1},
        {"Bild", "bild", -1},
        {"Apfel", "Äpfel", -1},
        {"Strasse", "Straße", -1},
        {"Ägypten", "A\u0308gypten", 1},
        {"fisch", "ﬁsch", -1},
        {"Aero", "Ærø", -1},
        {"gleich", "gleich", 0},
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        const int ab = sys::CompareNames(a, b);
        const int ba = sys::CompareNames(b, a);
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << c.b << " / " << c.a;
    }
}

} // namespace
