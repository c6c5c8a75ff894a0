#pragma once
// The tone curve of an album item: for every input value 0..255 of a colour
// channel the output value. A curve that was never changed is the identity
// and holds no table ("unset"); a set curve holds 256 signed entries that may
// lie outside 0..255 (only ByteValue clamps).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CGradation {
public:
    // True exactly when the curve holds its table.
    bool IsSet() const { return !table_.empty(); }

    // Drops the table when every entry equals its index.
    void Changed();

    // The entry at index; on an unset curve the index itself, for any index.
    // Throws std::out_of_range for an index outside 0..255 on a set curve.
    int32_t Value(int32_t index) const;
    // Writes an entry. On an unset curve a value equal to the index changes
    // nothing; any other value first makes the identity table. Throws
    // std::out_of_range for an index outside 0..255 (after making the table,
    // when the curve was unset and the value differs from the index).
    void SetValue(int32_t index, int32_t value);

    // Adds `by` to every entry, then Changed. When an entry would leave the
    // 32-bit range nothing is changed and the result is false.
    bool ChangeBrightness(int32_t by);

    // Back to the unset identity.
    void Reset() { table_.clear(); }

    // A new curve with the same entries, written one by one (a set table that
    // equals the identity gives an unset copy).
    std::shared_ptr<CGradation> Clone() const;

    // The 256 entries as decimal integers joined by ",".
    QString ToString() const;
    // Reads the text form: exactly 256 fields separated by ","; a field that is
    // no 32-bit integer keeps its entry; any other field count changes nothing.
    // Then Changed. Never fails.
    void FillFromString(const QString& stri);

    // An absent curve counts as unset.
    bool Equals(const CGradation* gradation) const;
    bool Equals(const std::shared_ptr<CGradation>& gradation) const { return Equals(gradation.get()); }

    // Value(index) clamped to 0..255. On an unset curve an index outside
    // 0..255 gives the index clamped; on a set one it throws like Value.
    uint8_t ByteValue(int32_t index) const;

private:
    void MakeTable();

    std::vector<int32_t> table_; // empty, or 256 entries
};
