#pragma once
// Writing, reading and deleting registry values and keys, and listing
// sub-keys. Key paths are below the root key given last, with "\" between
// the parts; one trailing "\" is ignored. No procedure tells the user of a
// failure: writing then does nothing and gives false, reading gives the
// default.

#include "platform/registry/Registry.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace modRegTools {

using registry::HKEY;

// Creates the key when it is missing and sets the value as REG_SZ; false
// when the store was not changed.
bool SaveString(const QString& KeyPath, const QString& ValueName, const QString& Text, HKEY Root);
// Creates the key when it is missing and sets the value as REG_DWORD; false
// when the store was not changed.
bool SaveLong(const QString& KeyPath, const QString& ValueName, int32_t Number, HKEY Root);
// Deletes the value; with an empty value name, deletes the key itself (a key
// without sub-keys) from its parent. True when it is not there afterwards
// (also when it was not there before); false when it stays.
bool DeleteValue(const QString& KeyPath, const QString& ValueName, HKEY Root);
// The parent of a key path (spaces and one trailing "\" removed first), with
// a trailing "\" when WithTrailingBackslash is set; LastPart gets the last
// part. Without a "\" the parent is empty and the last part the whole path.
QString SplitKeyPath(const QString& KeyPath, QString& LastPart, bool WithTrailingBackslash = false);
// Deletes the key with all its sub-keys, deepest first; an empty key path
// does nothing.
void DeleteKeyTree(const QString& KeyPath, HKEY Root);
// Deletes the key when it has neither values nor sub-keys, then each parent
// left the same way, the path's first part included: the store holds only
// what the family wrote, so a key left empty is nobody's.
void DeleteEmptyKeys(const QString& KeyPath, HKEY Root);
// The names of the key's direct sub-keys in the store's order; empty when
// the key cannot be opened or has none.
QStringList GetSubKeys(const QString& KeyPath, HKEY Root);
// The value's data without its last byte (a string's terminating zero),
// whatever its type; empty for a value without data; the default when the
// key or the value is missing.
QString GetString(const QString& KeyPath, const QString& ValueName, const QString& Default, HKEY Root);
// The value's number when it is a REG_DWORD; 0 for a value of another type
// or without data; the default when the key or the value is missing.
int32_t GetLong(const QString& KeyPath, const QString& ValueName, int32_t Default, HKEY Root);

} // namespace modRegTools
