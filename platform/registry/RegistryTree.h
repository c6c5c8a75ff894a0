#pragma once
// The in-memory tree of one root key and its text form in the store file.
//
// The store file is UTF-8 text, one item a line:
//   ; a comment
//   [Software\Tesmo\Korvi\Main]       a key, by its path below the root
//   "LastFolder"=sz:"/home/anna/Alben"
//   "FirstStart2"=dword:0             decimal, 0 to 4294967295
//   "Pattern"=hex:01,2f,ff            bytes in hex, comma-separated
//   @=sz:"Album"                      the key's default value
// In key names "%", control characters and DEL are written as %XX. In quoted
// names and texts "\" and '"' are written as \\ and \", line breaks and tabs
// as \n, \r, \t, other control characters as \xHH. A line that is not sound
// is skipped, a last line without its line end too (the file was cut off).

#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace registry::detail {

// Names compare like the classic registry: character by character, upper case.
int CompareNames(const QString& a, const QString& b);
inline bool SameName(const QString& a, const QString& b)
{
    return CompareNames(a, b) == 0;
}

struct Value {
    QString name;
    DWORD type = REG_NONE;
    QByteArray data; // as RegQueryValueEx returns it
};

struct Key {
    QString name;
    std::vector<Value> values;                 // in the order they were created
    std::vector<std::unique_ptr<Key>> subkeys; // sorted by CompareNames

    Key* FindSubkey(const QString& name) const;
    // The sub-key of that name, created when missing; created tells which.
    Key* AddSubkey(const QString& name, bool* created = nullptr);
    bool RemoveSubkey(const QString& name);

    Value* FindValue(const QString& name);
    // Sets a value; false when it held the same type and data already.
    bool SetValue(const QString& name, DWORD type, const QByteArray& data);
    bool RemoveValue(const QString& name);
};

// Splits a key path at "\" and drops empty parts.
QStringList SplitPath(const QString& path);

// The data of a REG_SZ value holding text, and of a REG_DWORD.
QByteArray TextData(const QString& text);
// UTF-8 bytes as text; a leading byte order mark is kept as the character it
// is, so names and texts read back as they were given.
QString TextOf(const QByteArray& utf8);
QByteArray NumberData(DWORD number);

QByteArray Serialize(const Key& root, const QString& rootName);
// Reads what is sound of a store file into an empty root.
void Parse(const QByteArray& content, Key& root);

} // namespace registry::detail
