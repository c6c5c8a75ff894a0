// Icons of the strip: which columns a small and a tall icon take their
// picture and mask from, opacity, and numbers or sizes that name nothing;
// keyed lists, upper bounds of arrays and the font list.
#include "gfx/modKorviIcons.h"

#include "MixBltFixture.h"
#include "core/CStructuredFileGroup.h"
#include "platform/forms/Screen.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace gdi;
using namespace modKorvi;

namespace {

constexpr COLORREF kBack = RGB(100, 20, 30);
constexpr COLORREF kIcon = RGB(200, 50, 25);
constexpr COLORREF kOther = RGB(7, 7, 7);    // everything else in the strip
constexpr COLORREF kShow = RGB(0, 0, 255);   // mask: blue 255 shows the icon
constexpr COLORREF kKeep = RGB(255, 255, 0); // mask: blue 0 keeps the background

// A 280 x 100 strip (seven columns). Icon 5 (x 160..199) is kIcon, 60 high;
// the small icon's mask below it (y 40..79) shows the left half (x < 180);
// the tall icon's mask in column 6 (x 200..239) shows the top rows (y < 30).
struct Strip {
    Strip()
    {
        IconStrip.Create(nullptr, 280, 100);
        HDC dc = IconStrip.hdc();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 280; ++x)
                SetPixel(dc, x, y, kOther);
        Fill(160, 0, 40, 60, kIcon);
        Fill(160, 40, 20, 40, kShow);
        Fill(180, 40, 20, 40, kKeep);
        Fill(200, 0, 40, 30, kShow);
        Fill(200, 30, 40, 70, kKeep);
    }
    ~Strip() { IconStrip.Free(); }
    static void Fill(int x0, int y0, int w, int h, COLORREF c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                SetPixel(IconStrip.hdc(), x, y, c);
    }
};

// Which destination pixels show the icon: 'I' icon, '.' background, '?' other.
char Code(const mixtest::Surface& s, int x, int y)
{
    const COLORREF c = s.At(x, y);
    return c == kIcon ? 'I' : c == kBack ? '.' : '?';
}

TEST(DrawStripIcon, SmallIconUsesTheMaskBelowItTallIconTheNextColumn)
{
    Strip strip;
    {
        // Icon 5, 40 high at (10, 10): picture (160, 0), mask (160, 40).
        mixtest::Surface s(100, 100, kBack);
        DrawStripIcon(5, s.dc, 10, 10, 40, 255);
        for (int y = 10; y < 50; ++y) {
            EXPECT_EQ(Code(s, 10, y), 'I');
            EXPECT_EQ(Code(s, 29, y), 'I');
            EXPECT_EQ(Code(s, 30, y), '.');
            EXPECT_EQ(Code(s, 49, y), '.');
        }
        EXPECT_EQ(Code(s, 9, 10), '.');
        EXPECT_EQ(Code(s, 10, 9), '.');
        EXPECT_EQ(Code(s, 10, 50), '.') << "only `size` rows";
    }
    {
        // 60 high: mask from (200, 0), the icon's full width for 30 rows.
        mixtest::Surface s(100, 100, kBack);
        DrawStripIcon(5, s.dc, 10, 10, 60, 255);
        for (int x = 10; x < 50; ++x) {
            EXPECT_EQ(Code(s, x, 10), 'I');
            EXPECT_EQ(Code(s, x, 39), 'I');
            EXPECT_EQ(Code(s, x, 40), '.');
            EXPECT_EQ(Code(s, x, 69), '.');
        }
        EXPECT_EQ(Code(s, 50, 10), '.') << "always 40 wide";
    }
}

TEST(DrawStripIcon, AnIconLargerThanItsPlaceShowsThePartOnIt)
{
    // A 40-pixel icon centred on a 25 x 25 button starts at (-8, -8): the
    // button shows the icon's middle, cut at all four edges.
    Strip strip;
    for (const uint8_t opacity : {uint8_t(255), uint8_t(254)}) {
        SCOPED_TRACE(int(opacity));
        mixtest::Surface s(25, 25, kBack);
        DrawStripIcon(5, s.dc, -8, -8, 40, opacity);
        const auto shows = [&](int x, int y) { return s.At(x, y) != kBack; };
        for (int y = 0; y < 25; ++y) {
            EXPECT_TRUE(shows(0, y)) << y;
            EXPECT_TRUE(shows(11, y)) << y;  // icon column 19: the mask's last shown column
            EXPECT_FALSE(shows(12, y)) << y; // icon column 20
            EXPECT_FALSE(shows(24, y)) << y;
        }
    }
}

TEST(DrawStripIcon, OpacityScalesTheMask)
{
    Strip strip;
    mixtest::Surface s(100, 100, kBack);
    DrawStripIcon(5, s.dc, 0, 0, 40, 0);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(s.At(x, y), kBack) << "opacity 0 changes nothing";

    DrawStripIcon(5, s.dc, 0, 0, 40, 128);
    // Mask 255 scaled to 128: (icon * 128 + background * 127) / 255 per byte.
    EXPECT_EQ(s.At(0, 0), RGB(150, 35, 27));
    EXPECT_EQ(s.At(19, 39), RGB(150, 35, 27));
    EXPECT_EQ(s.At(20, 0), kBack);
}

TEST(DrawStripIcon, NumbersAndSizesThatNameNoIconDrawNothing)
{
    Strip strip;
    struct Case {
        int icon, x, y, size;
    };
    const Case cases[] = {
        {0, 10, 10, 40},         {-3, 10, 10, 40},
        {8, 10, 10, 40},         {INT32_MAX, 10, 10, 40},
        {INT32_MIN, 10, 10, 60}, {5, 10, 10, 0},
        {5, 10, 10, -40},        {5, 5000, 5000, 40},
        {5, INT32_MAX, 0, 40},   {5, INT32_MIN, INT32_MIN, 40},
    };
    mixtest::Surface s(100, 100, kBack);
    for (const Case& c : cases) {
        DrawStripIcon(c.icon, s.dc, c.x, c.y, c.size, 255);
        DrawStripIcon(c.icon, s.dc, c.x, c.y, c.size, 128);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(s.At(x, y), kBack) << c.icon << " at " << c.x << "," << c.y << " size " << c.size;
    }
    // A tall icon in the last column has its mask column beyond the strip.
    DrawStripIcon(7, s.dc, 10, 10, 60, 255);
    EXPECT_EQ(s.At(10, 10), kBack);
    // Taller than the strip: the rows the strip has.
    DrawStripIcon(5, s.dc, 10, 10, 200, 255);
    EXPECT_EQ(s.At(10, 10), kIcon);
    EXPECT_EQ(s.At(49, 39), kIcon);
    EXPECT_EQ(s.At(10, 40), kBack);
    EXPECT_EQ(s.At(10, 99), kBack);
    // Without a strip nothing is drawn either.
    IconStrip.Free();
    mixtest::Surface fresh(100, 100, kBack);
    DrawStripIcon(5, fresh.dc, 10, 10, 40, 255);
    EXPECT_EQ(fresh.At(10, 10), kBack);
    DrawStripIcon(5, nullptr, 10, 10, 40, 255);
}

TEST(CollectionKeyExists, FindsKeysOfKeyedLists)
{
    QHash<QString, int> hash{{QStringLiteral("a"), 1}};
    QMap<QString, int> map{{QStringLiteral("b"), 2}};
    QSet<QString> set{QStringLiteral("c")};
    std::map<QString, int> stdMap{{QStringLiteral("d"), 4}};
    std::set<QString> stdSet{QStringLiteral("e")};
    EXPECT_TRUE(CollectionKeyExists(hash, QStringLiteral("a")));
    EXPECT_FALSE(CollectionKeyExists(hash, QStringLiteral("b")));
    EXPECT_TRUE(CollectionKeyExists(map, QStringLiteral("b")));
    EXPECT_TRUE(CollectionKeyExists(set, QStringLiteral("c")));
    EXPECT_TRUE(CollectionKeyExists(stdMap, QStringLiteral("d")));
    EXPECT_FALSE(CollectionKeyExists(stdMap, QString()));
    EXPECT_TRUE(CollectionKeyExists(stdSet, QStringLiteral("e")));
    EXPECT_FALSE(CollectionKeyExists(QHash<QString, int>(), QStringLiteral("a"))) << "empty list";

    // A list that compares its keys without regard to case, and no list at all.
    CStructuredFileGroup group;
    group.SetValue(QStringLiteral("Width"), QStringLiteral("3"));
    EXPECT_TRUE(CollectionKeyExists(group.Items, QStringLiteral("WIDTH")));
    EXPECT_FALSE(CollectionKeyExists(group.Items, QStringLiteral("Height")));
    std::unique_ptr<QHash<QString, int>> none;
    EXPECT_FALSE(CollectionKeyExists(none, QStringLiteral("a")));
}

TEST(SafeUBound, UpperBoundOrZero)
{
    EXPECT_EQ(SafeUBound(std::vector<int>(1)), 0) << "indexes 0 to 0";
    EXPECT_EQ(SafeUBound(std::vector<QString>(8)), 7) << "indexes 1 to 7 with a spare 0";
    EXPECT_EQ(SafeUBound(std::vector<int>()), 0) << "never dimensioned";
    EXPECT_EQ(SafeUBound(QStringList{QStringLiteral("a"), QStringLiteral("b")}), 1);
    EXPECT_EQ(SafeUBound(std::array<int, 4>{}), 3);
    int plain[3] = {};
    EXPECT_EQ(SafeUBound(plain), 2);
    EXPECT_EQ(SafeUBound(std::unique_ptr<std::vector<int>>()), 0);
    EXPECT_EQ(SafeUBound(std::make_shared<std::vector<int>>(5)), 4);
    EXPECT_EQ(SafeUBound(42), 0) << "not an array";
    EXPECT_EQ(SafeUBound(QStringLiteral("text")), 0) << "not an array";
}

TEST(LoadFontList, BuildsTheListOnceUnlessAskedAgain)
{
    FontList.reset();
    LoadFontList(true);
    ASSERT_TRUE(FontList);
    const CStringStack* first = FontList.get();
    EXPECT_EQ(FontList->SizeStep, 20);
    ASSERT_EQ(FontList->Count(), forms::Screen.FontCount());
    for (int i = 0; i < forms::Screen.FontCount(); ++i)
        EXPECT_EQ(FontList->Item(i + 1), forms::Screen.Fonts(i));

    LoadFontList(true);
    EXPECT_EQ(FontList.get(), first) << "an existing list is kept";
    LoadFontList(false);
    EXPECT_NE(FontList.get(), first) << "a new list";
    EXPECT_EQ(FontList->Count(), forms::Screen.FontCount());
    FontList.reset();
}

} // namespace
