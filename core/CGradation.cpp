/*
 * Keeps a tone curve as a table that exists only while it is needed. Reading an unset curve gives
 * the index back, and the first differing write through SetValue makes the table. ChangeBrightness
 * and FillFromString write entry by entry and end with Changed, which drops a table that has
 * become the identity. SetValue alone never drops it.
 */
#include "core/CGradation.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr int32_t kEntries = 256;

bool InRange(int32_t index)
{
    return index >= 0 && index < kEntries;
}

// A field of the text form as a 32-bit integer: optional blanks around an
// optional sign and decimal digits. False for anything else or an overflow.
bool ParseField(const QString& field, int32_t* value)
{
    qsizetype i = 0;
    qsizetype end = field.size();
    while (i < end && field[i] == QLatin1Char(' '))
        ++i;
    while (end > i && field[end - 1] == QLatin1Char(' '))
        --end;
    bool negative = false;
    if (i < end && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+'))) {
        negative = field[i] == QLatin1Char('-');
        ++i;
    }
    if (i == end)
        return false;
    int64_t magnitude = 0;
    for (; i < end; ++i) {
        const QChar c = field[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        // The bound is one above the largest int32_t, so that the digits of -2147483648 get
        // through. Stopping here also keeps a long row of digits from overflowing the 64-bit sum.
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Refuses 2147483648 without a minus sign, which the bound in the loop let pass.
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    *value = int32_t(signedValue);
    return true;
}

} // namespace

void CGradation::MakeTable()
{
    table_.resize(kEntries);
    for (int32_t i = 0; i < kEntries; ++i)
        table_[i] = i;
}

void CGradation::Changed()
{
    if (!IsSet())
        return;
    for (int32_t i = 0; i < kEntries; ++i) {
        if (table_[i] != i)
            return;
    }
    table_.clear();
}

int32_t CGradation::Value(int32_t index) const
{
    if (!IsSet())
        return index;
    if (!InRange(index))
        throw std::out_of_range("tone curve index outside 0..255");
    return table_[index];
}

void CGradation::SetValue(int32_t index, int32_t value)
{
    if (!IsSet()) {
        if (value == index)
            return;
        MakeTable();
    }
    if (!InRange(index))
        throw std::out_of_range("tone curve index outside 0..255");
    table_[index] = value;
}

bool CGradation::ChangeBrightness(int32_t by)
{
    // All entries are tested before the first is written, so a refusal leaves the curve untouched.
    // The sum is formed in 64 bits because it could overflow in 32.
    for (int32_t i = 0; i < kEntries; ++i) {
        const int64_t sum = int64_t(Value(i)) + by;
        if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max())
            return false;
    }
    // Each step reads and writes entry i alone, so the table may come into being midway. On an
    // unset curve with by = 10, entry 0 becomes 10 and makes the table, then entry 1 is read as 1
    // and becomes 11.
    for (int32_t i = 0; i < kEntries; ++i)
        SetValue(i, Value(i) + by);
    Changed();
    return true;
}

std::shared_ptr<CGradation> CGradation::Clone() const
{
    auto copy = std::make_shared<CGradation>();
    if (IsSet()) {
        // Entries equal to their index are skipped until one differs; the table made then already
        // holds the right values for those skipped.
        for (int32_t i = 0; i < kEntries; ++i)
            copy->SetValue(i, table_[i]);
    }
    return copy;
}

QString CGradation::ToString() const
{
    QString text;
    text.reserve(kEntries * 4);
    for (int32_t i = 0; i < kEntries; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(Value(i));
    }
    return text;
}

void CGradation::FillFromString(const QString& stri)
{
    if (!stri.isEmpty()) {
        const QStringList fields = stri.split(QLatin1Char(','));
        if (fields.size() == kEntries) {
            for (int32_t i = 0; i < kEntries; ++i) {
                int32_t value = 0;
                if (ParseField(fields[i], &value))
                    SetValue(i, value);
            }
        }
    }
    Changed();
}

bool CGradation::Equals(const CGradation* gradation) const
{
    const bool otherSet = gradation && gradation->IsSet();
    if (IsSet() != otherSet)
        return false;
    // A set table that equals the identity still differs from an unset curve until Changed has
    // dropped it.
    return !IsSet() || table_ == gradation->table_;
}

uint8_t CGradation::ByteValue(int32_t index) const
{
    // Value would hand back any index unchanged on an unset curve, so the index is clamped here:
    // 300 gives 255.
    const int32_t value = IsSet() ? Value(index) : std::clamp(index, 0, 255);
    return uint8_t(std::clamp(value, 0, 255));
}
