// The effect names, the fillers and the random-effect pool.
#include "core/modKorviEffects.h"
#include "core/modRegTools.h"
#include "platform/forms/Controls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modKorvi;

namespace {

// A list with the members of the forms runtime's lists.
struct FakeList {
    QStringList items;
    // -1 stands for no selection, so a filler that selects nothing leaves a value that cannot be
    // mistaken for the first entry.
    int listIndex = -1;
    // A negative index appends. Any other index inserts in front of that position, so 0 puts the
    // item at the top.
    void AddItem(const QString& item, int index = -1)
    {
        if (index < 0)
            items << item;
        else
            items.insert(index, item);
    }
    int ListCount() const { return int(items.size()); }
    // The index is stored without a range check, so a filler that passes on an index beyond the
    // list is noticed by the tests instead of being corrected here.
    void SetListIndex(int index) { listIndex = index; }
};

// Copies the used part of RandomEffectList, slots 1 to RandomEffectCount. Slot 0 does not belong
// to the pool, hence the + 1 at both ends; with a count of 0 the result is empty.
std::vector<int32_t> Pool()
{
    using namespace modAlsoInViewer;
    return std::vector<int32_t>(RandomEffectList.begin() + 1,
                                RandomEffectList.begin() + 1 + RandomEffectCount);
}

void Exclude(int32_t effect, int32_t value = 1)
{
    // The value's name is the effect number in decimal, so excluding effect 10 writes the value
    // "10" under RandomDontUseKey.
    modRegTools::SaveLong(RandomDontUseKey, QString::number(effect), value, registry::HKEY_CURRENT_USER);
}

} // namespace

TEST(Effects, NameTables)
{
    // The sizes are fatal checks because the table below reads up to the last index of each list:
    // 34 of 35, 15 of 16 and 4 of 5.
    ASSERT_EQ(EffectNames().size(), 35);
    ASSERT_EQ(FunimationNames().size(), 16);
    ASSERT_EQ(TitleFormatNames().size(), 5);
    struct Case {
        const QStringList& names;
        int index;
        const char* name;
    };
    // Besides the first and last entries the rows pick names with umlauts and a degree sign, which
    // would differ if the texts were read in the wrong encoding.
    const Case cases[] = {
        {EffectNames(), 0, "(Kein)"},
        {EffectNames(), 1, "Umblättern"},
        {EffectNames(), 2, "Zufällig"},
        {EffectNames(), 17, "Versetzt verkleinern/vergrößern"},
        {EffectNames(), 31, "Überblenden"},
        {EffectNames(), 34, "Zufällig rotieren"},
        {FunimationNames(), 0, "(Keine)"},
        {FunimationNames(), 6, "Panorama 360° ganzer Bildsch."},
        {FunimationNames(), 15, "Wellen - nur untere Hälfte"},
        {TitleFormatNames(), 0, "Unterhalb des Photos"},
        {TitleFormatNames(), 4, "Halbtransparent Mitte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names.at(c.index), QString::fromUtf8(c.name)) << c.index;
}

TEST(Effects, FillersSelectOnlyAnIndexInTheList)
{
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so fillers with
        // different names fit into one table.
        void (*fill)(FakeList&, int32_t);
        int32_t index;
        int count;
        int selected;
    };
    // The rows sit on both sides of the limit: with 35 effects index 34 is selected, while 35 and
    // -1 select nothing. The list is filled completely in either case.
    const Case cases[] = {
        {[](FakeList& l, int32_t i) { FillEffects(l, i); }, 34, 35, 34},
        {[](FakeList& l, int32_t i) { FillEffects(l, i); }, 35, 35, -1},
        {[](FakeList& l, int32_t i) { FillEffects(l, i); }, -1, 35, -1},
        {[](FakeList& l, int32_t i) { FillFunimations(l, i); }, 0, 16, 0},
        {[](FakeList& l, int32_t i) { FillFunimations(l, i); }, 16, 16, -1},
        {[](FakeList& l, int32_t i) { FillTitleFormats(l, i); }, 4, 5, 4},
        {[](FakeList& l, int32_t i) { FillTitleFormats(l, i); }, 5, 5, -1},
    };
    for (const Case& c : cases) {
        FakeList list;
        c.fill(list, c.index);
        EXPECT_EQ(list.ListCount(), c.count) << c.index;
        EXPECT_EQ(list.listIndex, c.selected) << c.index;
    }
}

TEST(Effects, FillTitleFormatsSetsTheHighestStyle)
{
    // Reset first, so that a 4 left by an earlier fill cannot satisfy the check. The expected 4 is
    // the last index of the five title formats.
    MaxTitleFormat = 0;
    FakeList list;
    FillTitleFormats(list, -1);
    EXPECT_EQ(MaxTitleFormat, 4);
    EXPECT_EQ(list.items, TitleFormatNames());
}

TEST(Effects, FillsAComboBoxOfTheFormsRuntime)
{
    forms::ComboBox combo(nullptr, forms::vbComboDropdownList);
    FillEffects(combo, 34);
    ASSERT_EQ(combo.ListCount(), 35);
    EXPECT_EQ(combo.ListIndex(), 34);
    EXPECT_EQ(combo.List(34), QStringLiteral("Zufällig rotieren"));
    EXPECT_EQ(combo.List(1), QStringLiteral("Umblättern"));
}

TEST(Effects, RandomPoolWithoutExclusions)
{
    // The 99s make leftovers visible: loading has to overwrite slot 0 with 0 as well as the slots
    // of the pool. The expected pool also needs a registry without stored exclusions.
    modAlsoInViewer::RandomEffectList.fill(99);
    LoadRandomEffects();
    // Effects 0 "(Kein)" and 2 "Zufällig" are never drawn, so the pool is 1 followed by 3 to 34,
    // which makes 1 + 32 = 33 entries.
    std::vector<int32_t> expected{1};
    for (int32_t e = 3; e <= 34; ++e)
        expected.push_back(e);
    EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 33);
    EXPECT_EQ(Pool(), expected);
    EXPECT_EQ(modAlsoInViewer::RandomEffectList[0], 0);
}

TEST(Effects, RandomPoolLeavesOutExcludedEffects)
{
    Exclude(1);
    // Any number other than 0 excludes, not just 1.
    Exclude(34, -1);
    Exclude(10, 0); // 0 does not exclude
    modRegTools::SaveString(RandomDontUseKey, QStringLiteral("20"), QStringLiteral("1"),
                            registry::HKEY_CURRENT_USER); // a text counts as 0
    LoadRandomEffects();
    std::vector<int32_t> expected;
    // Without 1 and 34 the effects 3 to 33 remain, 31 in all; 10 and 20 are still among them.
    for (int32_t e = 3; e <= 33; ++e)
        expected.push_back(e);
    EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 31);
    EXPECT_EQ(Pool(), expected);
    // The pool ends at slot 31. The two slots that a full pool of 33 would also fill must read 0.
    EXPECT_EQ(modAlsoInViewer::RandomEffectList[32], 0);
    EXPECT_EQ(modAlsoInViewer::RandomEffectList[33], 0);

    // This also overwrites the 0 stored for 10 and the text stored for 20, so nothing is left to
    // draw. Excluding 2 makes no difference, as it is not in the pool anyway.
    for (int32_t e = 1; e <= 34; ++e)
        Exclude(e);
    LoadRandomEffects();
    EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 0);
    EXPECT_EQ(modAlsoInViewer::RandomEffectList[1], 0);
}
