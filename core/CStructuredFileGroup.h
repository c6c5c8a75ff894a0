#pragma once
// A group of a structured file: the unnamed root, a named group
// "<name>" ... "</name>" or a list entry "[name]" ... "[/name]", holding
// properties and further groups in file order.

#include "core/CStructuredFileItem.h"
#include "core/CStructuredFileProp.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The children of a group in order; properties and named groups are keyed by
// their name (without regard to case), list entries have no key.
class CStructuredFileItems {
public:
    using Entry = std::shared_ptr<CStructuredFileItem>;

    int32_t Count() const { return int32_t(items_.size()); }
    // Child 1 to Count; null outside.
    Entry Item(int32_t Index) const;
    // The child with this key; null when there is none.
    Entry Item(const QString& Key) const;
    bool KeyExists(const QString& Key) const;
    // Appends a child under a key; false (and nothing added) when the key is
    // already taken.
    bool Add(Entry item, const QString& Key);
    // Appends a child without a key.
    void Add(Entry item);

    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }

private:
    std::vector<Entry> items_;
    QHash<QString, size_t> keys_; // case-folded key -> position
};

class CStructuredFileGroup : public CStructuredFileItem {
public:
    // Error numbers of reading.
    static constexpr int32_t FormatError = int32_t(0x80040001u); // -2147221503
    static constexpr int32_t DuplicateKeyError = 457;
    // Groups nest at most this deep below the group being read; deeper
    // nesting is a format error.
    static constexpr int32_t MaxNesting = 256;

    CStructuredFileItems Items;
    bool CollectionItem = false; // true for a list entry
    QString GroupName;

    bool IsGroup() const override { return true; }

    // The value of the property with key Name (without regard to case);
    // DefaultValue when there is none or the child is a group.
    QString GetValue(const QString& Name, const QString& DefaultValue = QString()) const;
    // Replaces the value of the property Name, or appends a new property;
    // nothing when Name is a group.
    void SetValue(const QString& Name, const QString& Value);
    bool ItemExists(const QString& Name) const;

    // Appends the lines of the children, indented by Indent spaces (and one
    // more per nesting level). A line break in a name or value is written as
    // a space, so the file keeps its structure.
    void Save(QStringList& ff, int32_t Indent) const;
    // Reads children from lines[next] on until this group's closing tag or
    // the end; next is left behind the last line read. Returns 0, or
    // FormatError or DuplicateKeyError; what was read before stays.
    int32_t Load(const QStringList& lines, qsizetype& next);
};
