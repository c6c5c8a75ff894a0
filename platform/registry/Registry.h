#pragma once
// The settings store with the calls and semantics of the classic registry:
// root keys, key handles, typed values (REG_SZ, REG_DWORD, REG_BINARY), the
// buffer-size protocol of RegQueryValueEx and the classic error numbers.
//
// Names of keys and values are case-insensitive and keep the case they were
// created with. Key paths use "\" between the parts; "/" is an ordinary
// character of a key name, as in the classic registry. Empty parts are
// ignored, so a trailing "\" names the same key. Value names may contain any
// character, backslashes included. The empty value name is the key's
// default value.
//
// Each root key is one text file in the store folder: $TESMO_CONFIG_DIR when
// set, else $XDG_CONFIG_HOME/tesmo, else ~/.config/tesmo. Every change is
// written at once under a file lock (temporary file, fsync, rename), so
// several processes may read and write the store at the same time; a read
// sees the newest file. A handle names its key by path: when the key is
// deleted, calls through the handle fail with ERROR_KEY_DELETED.
//
// All calls are thread-safe.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace registry {

using LONG = int32_t;
using DWORD = uint32_t;
using BYTE = uint8_t;
using REGSAM = uint32_t;

// A key handle: a predefined root key or a key opened by RegOpenKeyEx or
// RegCreateKeyEx. The zero handle is never valid.
enum class HKEY : uint32_t {};

inline constexpr HKEY HKEY_CLASSES_ROOT = HKEY(0x80000000u);
inline constexpr HKEY HKEY_CURRENT_USER = HKEY(0x80000001u);
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY(0x80000002u);

// Result codes.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access rights of a handle. A call that the handle's rights do not allow
// fails with ERROR_ACCESS_DENIED. Root keys have every right.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Options and dispositions of RegCreateKeyEx (every key is kept on disk).
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The store keeps no times; calls that report one give zero.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// ---------------------------------------------------------------- keys

// Opens an existing key below hKey. An empty sub-key opens hKey itself
// again. ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyEx(HKEY hKey, const QString& lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);

// Opens a key below hKey, creating it and every missing key on the way.
// lpClass and lpSecurityAttributes are accepted and not kept.
LONG RegCreateKeyEx(HKEY hKey, const QString& lpSubKey, DWORD Reserved, const QString& lpClass,
                    DWORD dwOptions, REGSAM samDesired, const void* lpSecurityAttributes, HKEY* phkResult,
                    DWORD* lpdwDisposition);

// Closes an opened key; closing a root key does nothing and succeeds.
LONG RegCloseKey(HKEY hKey);

// Deletes the key lpSubKey below hKey (hKey itself when lpSubKey is empty),
// with its values. A key that still has sub-keys is not deleted:
// ERROR_ACCESS_DENIED, as is deleting a root key.
LONG RegDeleteKey(HKEY hKey, const QString& lpSubKey);

// Deletes the key lpSubKey below hKey with all its sub-keys and values.
// With an empty lpSubKey, deletes every sub-key and value of hKey and keeps
// hKey itself.
LONG RegDeleteTree(HKEY hKey, const QString& lpSubKey);

// The name of sub-key dwIndex of hKey, in the order of the names compared
// without regard to case; ERROR_NO_MORE_ITEMS past the last one. When
// lpcchName is given, it holds the room in characters, the terminating zero
// included: a name that does not fit gives ERROR_MORE_DATA; on success it is
// set to the name's length. Classes are empty, times zero.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, QString* lpName, DWORD* lpcchName = nullptr,
                  DWORD* lpReserved = nullptr, QString* lpClass = nullptr, DWORD* lpcchClass = nullptr,
                  FILETIME* lpftLastWriteTime = nullptr);

// The counts and longest lengths of hKey's sub-keys and values: name lengths
// in characters without the terminating zero, data lengths in bytes.
LONG RegQueryInfoKey(HKEY hKey, QString* lpClass = nullptr, DWORD* lpcchClass = nullptr,
                     DWORD* lpReserved = nullptr, DWORD* lpcSubKeys = nullptr,
                     DWORD* lpcbMaxSubKeyLen = nullptr, DWORD* lpcbMaxClassLen = nullptr,
                     DWORD* lpcValues = nullptr, DWORD* lpcbMaxValueNameLen = nullptr,
                     DWORD* lpcbMaxValueLen = nullptr, DWORD* lpcbSecurityDescriptor = nullptr,
                     FILETIME* lpftLastWriteTime = nullptr);

// ---------------------------------------------------------------- values

// The data of a value as bytes: a REG_SZ is its text in UTF-8 (the system
// code page) followed by one terminating zero byte, a REG_DWORD four bytes,
// least significant first, a REG_BINARY its bytes.
//
// Classic form with the buffer-size protocol: lpType receives the type.
// With lpData null, *lpcbData receives the size. With lpData given,
// *lpcbData holds the room in bytes; too little room gives ERROR_MORE_DATA
// with the needed size in *lpcbData and leaves the buffer alone. A missing
// value gives ERROR_FILE_NOT_FOUND.
LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                     DWORD* lpcbData);
// The whole data at once, as the classic form would fill the buffer.
LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD* lpType, QByteArray* lpData);
// Typed reads: a value of another type gives ERROR_UNSUPPORTED_TYPE and
// leaves the output alone.
LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, QString* lpText);
LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD* lpNumber);

// Classic form: sets a value of type REG_SZ (text up to the first zero byte
// or cbData), REG_DWORD (cbData must be 4) or REG_BINARY; other types give
// ERROR_INVALID_PARAMETER. A value of that name, compared without regard to
// case, is replaced and keeps the case of its name.
LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                   DWORD cbData);
// The same with the data as bytes.
LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD dwType, const QByteArray& data);
// Typed writes: a REG_SZ and a REG_DWORD.
LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, const QString& text);
LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD number);

// Deletes one value; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegDeleteValue(HKEY hKey, const QString& lpValueName);

// Value dwIndex of hKey in the order the values were created;
// ERROR_NO_MORE_ITEMS past the last one. Name room as for RegEnumKeyEx, data
// as for RegQueryValueEx (the name's room is checked first).
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, QString* lpValueName, DWORD* lpcchValueName = nullptr,
                  DWORD* lpReserved = nullptr, DWORD* lpType = nullptr, BYTE* lpData = nullptr,
                  DWORD* lpcbData = nullptr);

} // namespace registry
