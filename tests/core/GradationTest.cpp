// The tone curve: unset and set states, the write rule, brightness, the text
// form (also from untrusted album files), comparison and clamping.
#include "QStringPrint.h"
#include "core/CGradation.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

// The text of a curve that changes nothing: "0,1,2" and so on up to 255.
QString Identity()
{
    QStringList fields;
    for (int i = 0; i < 256; ++i)
        fields << QString::number(i);
    return fields.join(QLatin1Char(','));
}

// 256 fields: entry i = i * 2 - 100.
QStringList SampleFields()
{
    QStringList fields;
    // The values run from -100 to 410, so the sample has entries below 0 and above 255 and shows
    // whether the text form keeps them unclamped.
    for (int i = 0; i < 256; ++i)
        fields << QString::number(i * 2 - 100);
    return fields;
}

// Reads through Value, which gives the index on an unset curve. Equal results therefore say
// nothing about IsSet.
std::vector<int32_t> Entries(const CGradation& g)
{
    std::vector<int32_t> entries;
    for (int i = 0; i < 256; ++i)
        entries.push_back(g.Value(i));
    return entries;
}

} // namespace

TEST(Gradation, NewCurveIsTheUnsetIdentity)
{
    CGradation g;
    EXPECT_FALSE(g.IsSet());
    EXPECT_EQ(g.Value(17), 17);
    EXPECT_EQ(g.Value(-5), -5); // any index on an unset curve
    EXPECT_EQ(g.Value(1000), 1000);
    EXPECT_EQ(g.ByteValue(200), 200);
    // ByteValue limits the result to 0 to 255, while Value gives the number as it is.
    EXPECT_EQ(g.ByteValue(300), 255);
    EXPECT_EQ(g.ByteValue(-3), 0);
    EXPECT_EQ(g.ToString(), Identity());
}

TEST(Gradation, WriteRuleAndChanged)
{
    CGradation g;
    // Writing an entry's own index to an unset curve creates no table, so the curve stays unset.
    g.SetValue(5, 5);
    EXPECT_FALSE(g.IsSet());
    g.SetValue(300, 300); // equal to its index: nothing happens, no error
    EXPECT_FALSE(g.IsSet());

    // The first write that differs from its index creates the table, filled with the identity, and
    // then changes the one entry.
    g.SetValue(5, 6);
    ASSERT_TRUE(g.IsSet());
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(g.Value(i), i == 5 ? 6 : i) << i;

    g.SetValue(5, 5); // the identity again, but still set until Changed
    EXPECT_TRUE(g.IsSet());
    EXPECT_EQ(g.ToString(), Identity());
    // Changed compares the table with the identity and unsets the curve if they are equal.
    // SetValue does not do this itself, so code that writes entries calls Changed when it is done.
    g.Changed();
    EXPECT_FALSE(g.IsSet());

    g.SetValue(255, 0);
    g.Changed(); // not the identity: stays set
    EXPECT_TRUE(g.IsSet());
    // Reset unsets the curve whatever its table holds, unlike Changed.
    g.Reset();
    EXPECT_FALSE(g.IsSet());
}

TEST(Gradation, IndexOutsideTheTable)
{
    CGradation set;
    // The curve must be set first, because reading an unset curve accepts any index.
    set.SetValue(0, 1);
    EXPECT_THROW(set.Value(256), std::out_of_range);
    EXPECT_THROW(set.Value(-1), std::out_of_range);
    EXPECT_THROW(set.SetValue(256, 0), std::out_of_range);
    EXPECT_THROW(set.ByteValue(-1), std::out_of_range);

    CGradation unset;
    // The value differs from the index, so this write is not passed over like 300 to 300 on an
    // unset curve; it goes on to the table and fails there.
    EXPECT_THROW(unset.SetValue(-1, 0), std::out_of_range);
    EXPECT_TRUE(unset.IsSet()); // the identity table was made before the error
    EXPECT_EQ(unset.ToString(), Identity());
}

TEST(Gradation, ChangeBrightness)
{
    CGradation g;
    // True means that the change was possible, not that anything changed: a shift by 0 succeeds
    // and leaves the curve unset.
    EXPECT_TRUE(g.ChangeBrightness(0));
    EXPECT_FALSE(g.IsSet());

    EXPECT_TRUE(g.ChangeBrightness(20));
    EXPECT_TRUE(g.IsSet());
    // Shifts add up on the stored entries, 20 - 20 = 0, and ChangeBrightness itself recognises the
    // identity without a call to Changed.
    EXPECT_TRUE(g.ChangeBrightness(-20));
    EXPECT_FALSE(g.IsSet()); // the changes cancelled out

    EXPECT_TRUE(g.ChangeBrightness(-20));
    // Entries are stored unclamped, 0 - 20 = -20, and only ByteValue cuts them to 0. Clamping on
    // storing would lose the steps that a later shift back needs.
    EXPECT_EQ(g.Value(0), -20);
    EXPECT_EQ(g.Value(255), 235);
    EXPECT_EQ(g.ByteValue(0), 0);
    EXPECT_TRUE(g.ToString().startsWith(QStringLiteral("-20,-19,")));

    CGradation bright;
    EXPECT_TRUE(bright.ChangeBrightness(300));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(bright.Value(i), 300 + i);
        EXPECT_EQ(bright.ByteValue(i), 255);
    }
}

TEST(Gradation, ChangeBrightnessBeyondTheNumberRangeChangesNothing)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();

    CGradation g; // an album line "brightness=2147483647" reaches this
    // Entry 0 would still fit, 0 + max, but entry 1 would overflow. One entry out of range refuses
    // the whole shift, and the unset curve does not become set.
    EXPECT_FALSE(g.ChangeBrightness(max));
    EXPECT_FALSE(g.IsSet());

    CGradation set;
    ASSERT_TRUE(set.ChangeBrightness(10));
    // The copy shows that a refused shift leaves no partly shifted table behind.
    const auto before = Entries(set);
    EXPECT_FALSE(set.ChangeBrightness(max));
    EXPECT_EQ(Entries(set), before);

    CGradation low;
    EXPECT_TRUE(low.ChangeBrightness(min)); // entry 0 reaches the minimum exactly
    EXPECT_EQ(low.Value(0), min);
    // Only entry 0 stands at the minimum and the others could still go down by 1, yet none of them
    // moves.
    EXPECT_FALSE(low.ChangeBrightness(-1));
    EXPECT_EQ(low.Value(0), min);
    EXPECT_EQ(low.Value(255), min + 255);
}

TEST(Gradation, TextFormRoundTrip)
{
    CGradation g;
    g.FillFromString(SampleFields().join(QLatin1Char(',')));
    ASSERT_TRUE(g.IsSet());
    EXPECT_EQ(g.Value(0), -100);
    EXPECT_EQ(g.Value(255), 410);
    EXPECT_EQ(g.ToString(), SampleFields().join(QLatin1Char(',')));

    CGradation copy;
    copy.FillFromString(g.ToString());
    // Equals compares the entries, so values outside 0 to 255 must survive the way through the
    // text too.
    EXPECT_TRUE(copy.Equals(&g));
}

TEST(Gradation, FillFromStringWithAnotherFieldCountChangesNothing)
{
    QStringList f255 = SampleFields();
    f255.removeLast();
    QStringList f257 = SampleFields();
    f257 << QStringLiteral("5");
    // The text needs exactly 256 fields. A trailing comma adds an empty 257th field, 100000 commas
    // give 100001 fields, and with semicolons the whole text is a single field.
    const QString cases[] = {
        f255.join(QLatin1Char(',')),
        f257.join(QLatin1Char(',')),
        SampleFields().join(QLatin1Char(',')) + QLatin1Char(','),
        QString(),
        QStringLiteral("Müll"),
        QString(100000, QLatin1Char(',')),
        SampleFields().join(QLatin1Char(';')),
    };
    for (const QString& text : cases) {
        CGradation unset;
        unset.FillFromString(text);
        EXPECT_FALSE(unset.IsSet()) << text.left(40).toStdString();

        CGradation set;
        // Shifting by 7 gives entries that differ from the identity, so a refused text that reset
        // the table would be noticed.
        set.ChangeBrightness(7);
        set.FillFromString(text);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(set.Value(i), i + 7) << text.left(40).toStdString();
    }
}

TEST(Gradation, FillFromStringSkipsFieldsThatAreNoNumbers)
{
    // A field is taken if it is a whole number in the 32-bit range; spaces around it, a plus sign
    // and leading zeros are accepted. Fractions and exponents are refused, not rounded. The rows
    // 2147483647 and 2147483648 lie on either side of the limit.
    const struct {
        const char* field;
        bool taken;
        int32_t value;
    } cases[] = {
        {"x", false, 0},
        {"", false, 0},
        {"12.5", false, 0},
        {"1e3", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999999999", false, 0},
        {"--5", false, 0},
        {"+", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {" 42 ", true, 42},
        {"+42", true, 42},
        {"-0", true, 0},
        {"007", true, 7},
    };
    for (const auto& c : cases) {
        QStringList fields = SampleFields();
        fields[10] = QString::fromUtf8(c.field);
        CGradation g;
        g.ChangeBrightness(3); // entry 10 holds 13 before
        g.FillFromString(fields.join(QLatin1Char(',')));
        // A skipped field leaves the old entry, 10 + 3 = 13. That differs from the 10 of the
        // identity and from the -80 of the sample, so the three cannot be confused.
        EXPECT_EQ(g.Value(10), c.taken ? c.value : 13) << "field \"" << c.field << "\"";
        // The neighbours are still taken, -78 for entry 11 and -82 for entry 9: a bad field
        // neither shifts the later ones nor stops the reading.
        EXPECT_EQ(g.Value(11), 11 * 2 - 100) << c.field;
        EXPECT_EQ(g.Value(9), 9 * 2 - 100) << c.field;
    }

    // On an unset curve a skipped field keeps its index.
    QStringList fields = SampleFields();
    fields[10] = QStringLiteral("x");
    CGradation fresh;
    fresh.FillFromString(fields.join(QLatin1Char(',')));
    // The table starts as the identity before the fields are written, which is where the 10 comes
    // from.
    EXPECT_EQ(fresh.Value(10), 10);
}

TEST(Gradation, FillFromStringOfTheIdentityUnsets)
{
    CGradation g;
    g.ChangeBrightness(50);
    // The text replaces all entries of the shifted curve, and the result is checked against the
    // identity without a call to Changed.
    g.FillFromString(Identity());
    EXPECT_FALSE(g.IsSet());
}

TEST(Gradation, EqualsAndClone)
{
    CGradation unset, other;
    // A null pointer counts as an unset curve: equal to an unset one, different from a set one.
    EXPECT_TRUE(unset.Equals(static_cast<const CGradation*>(nullptr)));
    EXPECT_TRUE(unset.Equals(&other));

    CGradation set;
    set.ChangeBrightness(5);
    EXPECT_FALSE(set.Equals(static_cast<const CGradation*>(nullptr)));
    EXPECT_FALSE(set.Equals(&unset));
    EXPECT_FALSE(unset.Equals(&set));

    const auto clone = set.Clone();
    EXPECT_TRUE(set.Equals(clone));
    EXPECT_TRUE(clone->Equals(&set));
    clone->SetValue(100, -1); // the clone is a separate table
    EXPECT_FALSE(set.Equals(clone));
    // The original keeps 100 + 5 = 105 after the write to the clone.
    EXPECT_EQ(set.Value(100), 105);

    CGradation darker;
    darker.ChangeBrightness(-5);
    // Both curves are set here, so the difference must come from the entries.
    EXPECT_FALSE(set.Equals(&darker));

    // A set table equal to the identity (before Changed) clones as unset.
    CGradation identityTable;
    // The first write creates the table and the second brings it back to the identity. Without
    // Changed the curve stays set.
    identityTable.SetValue(3, 4);
    identityTable.SetValue(3, 3);
    const auto copy = identityTable.Clone();
    EXPECT_FALSE(copy->IsSet());
    // Both read as the identity, but one is set and the other is not, and Equals treats that as a
    // difference.
    EXPECT_FALSE(identityTable.Equals(copy));

    EXPECT_FALSE(unset.Clone()->IsSet());
}
