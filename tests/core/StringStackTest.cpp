// The four growable string lists: capacity in chunks, duplicates, removal,
// sorting in the locale's order and the case-insensitive search.
#include "core/CStringLongStack.h"

#include "core/CStringStack.h"
#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Adds the texts one by one with the default step, so a short list already has 10 slots, which
// several tests rely on.
CStringStack Stack(const QStringList& texts)
{
    CStringStack s;
    for (const QString& t : texts)
        s.AddItem(t);
    return s;
}

// Positions run from 1 to Count inclusive. Slots beyond Count may still hold texts, but they are
// not shown here.
QStringList Texts(const CStringStack& s)
{
    QStringList out;
    for (int32_t i = 1; i <= s.Count(); ++i)
        out << s.Item(i);
    return out;
}

using testsupport::LocaleScope;

} // namespace

TEST(StringStack, CapacityGrowsAndShrinksInWholeChunks)
{
    CStringStack s;
    EXPECT_EQ(s.Count(), 0);
    // No storage is taken before the first item.
    EXPECT_EQ(s.Capacity(), 0);
    struct Step {
        int32_t count;
        int32_t capacity;
    };
    // count after AddItem -> capacity
    for (const Step& step : {Step{1, 10}, Step{10, 10}, Step{11, 20}, Step{20, 20}, Step{21, 30}}) {
        // The same list grows through all steps, so the counts in the table must rise.
        while (s.Count() < step.count)
            s.AddItem(QString::number(s.Count() + 1));
        EXPECT_EQ(s.Capacity(), step.capacity) << "count " << step.count;
    }
    // The capacity is the count rounded up to whole chunks in both directions: 9 needs one chunk
    // of 10, 21 needs three, and 0 needs none.
    s.SetCount(9);
    EXPECT_EQ(s.Capacity(), 10);
    s.SetCount(0);
    EXPECT_EQ(s.Capacity(), 0);

    CStringStack fonts;
    // The step is set before the first item, so the very first chunk already has 20 slots.
    fonts.SizeStep = 20;
    fonts.AddItem(QStringLiteral("Arial"));
    EXPECT_EQ(fonts.Capacity(), 20);
}

TEST(StringStack, CountChangesKeepSlotsOnlyWithinTheChunk)
{
    CStringStack s = Stack({"1", "2", "3", "4", "5"});
    // Going from 5 to 3 stays within the chunk of 10, so slots 4 and 5 keep their texts and show
    // them again when the count is raised.
    s.SetCount(3);
    s.SetCount(5);
    EXPECT_EQ(Texts(s), (QStringList{"1", "2", "3", "4", "5"}));

    CStringStack t;
    for (int i = 1; i <= 15; ++i)
        t.AddItem(QString::number(i));
    // Going from 15 to 5 cuts the capacity from 20 to 10 and drops slots 11 to 15. Slot 10 lies
    // above the new count but within the remaining chunk, so its text survives.
    t.SetCount(5);
    EXPECT_EQ(t.Capacity(), 10);
    t.SetCount(15);
    EXPECT_EQ(t.Capacity(), 20);
    EXPECT_EQ(t.Item(10), QStringLiteral("10"));
    for (int i = 11; i <= 15; ++i)
        EXPECT_EQ(t.Item(i), QString()) << i;
}

TEST(StringStack, ZeroOrNegativeSizeStepGrowsOneByOne)
{
    // A step of 0 would divide by zero; it counts as 1.
    for (int32_t step : {0, -5}) {
        CStringStack s;
        s.SizeStep = step;
        s.AddItem(QStringLiteral("a"));
        s.AddItem(QStringLiteral("b"));
        EXPECT_EQ(s.Count(), 2);
        // Two items take exactly two slots, where the default step would give 10.
        EXPECT_EQ(s.Capacity(), 2);
        s.Remove(1);
        EXPECT_EQ(Texts(s), QStringList{"b"});
    }
}

TEST(StringStack, AddItemDuplicateRule)
{
    // AddItem returns the position of the new item, counted from 1, or 0 if it added nothing.
    struct Case {
        const char* text;
        bool onlyNew;
        int32_t result;
        int32_t count;
    };
    const Case cases[] = {
        {"a", true, 0, 1},  // equal text: nothing added
        {"A", true, 2, 2},  // case counts
        {"a", false, 2, 2}, // duplicates allowed without the flag
    };
    for (const Case& c : cases) {
        CStringStack s = Stack({"a"});
        EXPECT_EQ(s.AddItem(QString::fromUtf8(c.text), c.onlyNew), c.result) << c.text << c.onlyNew;
        EXPECT_EQ(s.Count(), c.count) << c.text << c.onlyNew;
    }
}

TEST(StringStack, RemoveItemTakesTheLastEqualItem)
{
    CStringStack s = Stack({"x", "y", "x"});
    // The third item goes and "x", "y" remain; removing the first match would leave "y", "x".
    s.RemoveItem(QStringLiteral("x"));
    EXPECT_EQ(Texts(s), (QStringList{"x", "y"}));
    s.RemoveItem(QStringLiteral("X")); // case counts
    EXPECT_EQ(Texts(s), (QStringList{"x", "y"}));
    CStringStack empty;
    empty.RemoveItem(QStringLiteral("x"));
    EXPECT_EQ(empty.Count(), 0);
}

TEST(StringStack, RemoveByIndex)
{
    struct Case {
        int32_t index;
        QStringList after;
    };
    // Positions 1 to 3 are removed and the gap is closed. Unlike Item, Remove ignores a position
    // outside the list and does not throw.
    const Case cases[] = {
        {1, {"b", "c"}},      {2, {"a", "c"}},       {3, {"a", "b"}},
        {0, {"a", "b", "c"}}, {-1, {"a", "b", "c"}}, {4, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CStringStack s = Stack({"a", "b", "c"});
        s.Remove(c.index);
        EXPECT_EQ(Texts(s), c.after) << c.index;
    }
    CStringStack empty;
    empty.Remove(1);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(StringStack, SortIsCaseInsensitiveAndKeepsEqualTextsInOrder)
{
    CStringStack s = Stack({"b", "A", "c", "a"});
    s.Sort();
    // "A" stands before "a" only because it was added first; the sort treats the two as equal.
    EXPECT_EQ(Texts(s), (QStringList{"A", "a", "b", "c"}));
}

TEST(StringStack, SortFollowsTheGermanCollation)
{
    // The scope object has a name so that it lives until the end of the test; a temporary would be
    // gone before Sort runs.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    CStringStack s = Stack({"Zebra", "Äpfel", "Bär", "ähnlich", "Apfel", "Abend", "Ölkanne", "Ofen"});
    s.Sort();
    // By character codes the umlauts would come after "Zebra". Here "ähnlich" sorts among the
    // words with A, and "Apfel" precedes "Äpfel" because they differ in the umlaut alone.
    EXPECT_EQ(Texts(s),
              (QStringList{"Abend", "ähnlich", "Apfel", "Äpfel", "Bär", "Ofen", "Ölkanne", "Zebra"}));
}

TEST(StringStack, SortOfARangeLeavesTheRestAlone)
{
    CStringStack s = Stack({"z", "d", "c", "b", "a", "0"});
    // Both bounds count from 1 and are included: positions 2 to 5 are sorted, while "z" and "0"
    // would move in a full sort.
    s.Sort(2, 5);
    EXPECT_EQ(Texts(s), (QStringList{"z", "a", "b", "c", "d", "0"}));
    s.Sort(4, 3); // Last below First: nothing moves
    EXPECT_EQ(Texts(s), (QStringList{"z", "a", "b", "c", "d", "0"}));

    // Long enough for several gaps (13, 4, 1).
    CStringStack many;
    QStringList expected;
    for (int i = 0; i < 50; ++i) {
        // 37 and 50 have no common factor, so i * 37 modulo 50 gives each number from 0 to 49
        // once, in the order 0, 37, 24, 11 and so on. The padding to two digits makes the text
        // order match the number order.
        many.AddItem(QStringLiteral("t%1").arg((i * 37) % 50, 2, 10, QChar(u'0')));
        expected << QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0'));
    }
    many.Sort();
    EXPECT_EQ(Texts(many), expected);
}

TEST(StringStack, CloseStackCutsTheStorageToCount)
{
    CStringStack s = Stack({"a", "b", "c"});
    // The storage shrinks from 10 slots to 3, which is no whole chunk; the next AddItem returns to
    // whole chunks, so 4 items have 10 slots.
    s.CloseStack();
    EXPECT_EQ(s.Capacity(), 3);
    EXPECT_EQ(Texts(s), (QStringList{"a", "b", "c"}));
    s.AddItem(QStringLiteral("d"));
    EXPECT_EQ(s.Capacity(), 10);
    EXPECT_EQ(Texts(s), (QStringList{"a", "b", "c", "d"}));
}

TEST(StringStack, IndexOutsideTheSlotsThrows)
{
    CStringStack s = Stack({"a"});
    // The limit is the capacity and not the count: with one item and 10 slots, position 10 can be
    // read and 11 throws.
    EXPECT_NO_THROW(s.Item(10)); // an allocated slot
    EXPECT_THROW(s.Item(11), std::out_of_range);
    EXPECT_THROW(s.Item(-1), std::out_of_range);
    EXPECT_THROW(s.SetItem(11, QStringLiteral("x")), std::out_of_range);
    // A list without items has no slots at all, so even position 1 throws.
    CStringLongStack l;
    EXPECT_THROW(l.ItemText(1), std::out_of_range);
}

TEST(StringLongStack, AddAndFindItem)
{
    CStringLongStack s;
    EXPECT_EQ(s.AddItem(7, QStringLiteral("photo.jpg")), 1);
    EXPECT_EQ(s.AddItem(8, QStringLiteral("Photo.JPG")), 2);
    // Only the text decides about a duplicate, with case: the number 9 is new, but "photo.jpg" is
    // already there. "PHOTO.jpg" is a third spelling and is added.
    EXPECT_EQ(s.AddItem(9, QStringLiteral("photo.jpg"), true), 0);
    EXPECT_EQ(s.AddItem(9, QStringLiteral("PHOTO.jpg"), true), 3);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.ItemIndex(2), 8);

    // The search ignores case, unlike the duplicate check in AddItem, so all three items match.
    EXPECT_EQ(s.FindItem(QStringLiteral("PHOTO.JPG")), 1); // the first of several
    EXPECT_EQ(s.FindItem(QStringLiteral("other.jpg")), 0);
    // With item 1 renamed, the first match moves on to position 2, whose spelling is "Photo.JPG".
    s.SetItemText(1, QStringLiteral("x"));
    EXPECT_EQ(s.FindItem(QStringLiteral("photo.jpg")), 2);
}

TEST(StringLongStringStack, ColumnsAndDuplicates)
{
    CStringLongStringStack s;
    EXPECT_EQ(s.AddItem(QStringLiteral("data1"), 5, QStringLiteral("a.dll")), 1);
    // The third argument alone is compared: other data and another number do not make the item
    // new.
    EXPECT_EQ(s.AddItem(QStringLiteral("data2"), 6, QStringLiteral("a.dll"), true), 0);
    EXPECT_EQ(s.AddItem(QStringLiteral("data3"), 6, QStringLiteral("A.dll"), true), 2);
    EXPECT_EQ(s.ItemText(2), QStringLiteral("A.dll"));
    EXPECT_EQ(s.ItemIndex(2), 6);
    EXPECT_EQ(s.ItemData(1), QStringLiteral("data1"));
    // Nine more items bring the count from 2 to 11, past the first chunk, so all three columns
    // have to be enlarged with their contents kept.
    for (int i = 0; i < 9; ++i)
        s.AddItem(QString(), i, QString::number(i));
    EXPECT_EQ(s.Count(), 11);
    EXPECT_EQ(s.Capacity(), 20);
    EXPECT_EQ(s.ItemData(1), QStringLiteral("data1")); // columns move together
}

TEST(StringLongDateStack, ColumnsAndEmptySlots)
{
    CStringLongDateStack s;
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 5));
    EXPECT_EQ(s.AddItem(QStringLiteral("IMG_1.JPG"), 3, when), 1);
    // The differing number 4 does not matter here either; the equal text is refused.
    EXPECT_EQ(s.AddItem(QStringLiteral("IMG_1.JPG"), 4, when, true), 0);
    EXPECT_EQ(s.itemDate(1), when);
    EXPECT_EQ(s.ItemIndex(1), 3);
    // Raising the count exposes slots that were not filled: they read as an invalid date and an
    // empty text.
    s.SetCount(3);
    EXPECT_FALSE(s.itemDate(3).isValid());
    EXPECT_EQ(s.ItemText(3), QString());
}
