/*
 * Reads, writes and deletes values and keys of the registry store, with a small Key object that
 * closes its handle on every way out. Paths lose one trailing backslash before a key is opened.
 * DeleteValue has two uses: with a value name it deletes that value, with an empty name the key
 * itself, and DeleteKeyTree and DeleteEmptyKeys build on the second use. Reading asks for type and
 * size first and fetches the data afterwards.
 */
#include "core/modRegTools.h"

#include "platform/sys/Convert.h"

using namespace registry;

namespace modRegTools {

namespace {

QString WithoutTrailingBackslash(const QString& path)
{
    return path.endsWith(u'\\') ? path.left(path.size() - 1) : path;
}

// An open key, closed when it goes out of scope.
class Key {
public:
    Key() = default;
    ~Key()
    {
        if (open_)
            RegCloseKey(handle_);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Call Open or Create once per object, since the destructor closes just the handle stored
    // last. The result is kept so that Missing can tell an absent key from one that was refused;
    // Create does not set it.
    bool Open(HKEY root, const QString& path, REGSAM access)
    {
        result_ = RegOpenKeyEx(root, WithoutTrailingBackslash(path), 0, access, &handle_);
        open_ = result_ == ERROR_SUCCESS;
        return open_;
    }
    bool Create(HKEY root, const QString& path)
    {
        DWORD disposition = 0;
        // Opens the key when it exists already and creates it otherwise, so callers need not test
        // first.
        open_ = RegCreateKeyEx(root, WithoutTrailingBackslash(path), 0, QString(), REG_OPTION_NON_VOLATILE,
                               KEY_WRITE, nullptr, &handle_, &disposition) == ERROR_SUCCESS;
        return open_;
    }
    HKEY Handle() const { return handle_; }
    // True when the key could not be opened because it does not exist.
    bool Missing() const { return result_ == ERROR_FILE_NOT_FOUND; }

private:
    HKEY handle_{};
    bool open_ = false;
    LONG result_ = ERROR_SUCCESS;
};

} // namespace

bool SaveString(const QString& KeyPath, const QString& ValueName, const QString& Text, HKEY Root)
{
    Key key;
    return key.Create(Root, KeyPath) && RegSetValueEx(key.Handle(), ValueName, Text) == ERROR_SUCCESS;
}

bool SaveLong(const QString& KeyPath, const QString& ValueName, int32_t Number, HKEY Root)
{
    Key key;
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF and GetLong turns it back into -1.
    return key.Create(Root, KeyPath) &&
           RegSetValueEx(key.Handle(), ValueName, DWORD(Number)) == ERROR_SUCCESS;
}

bool DeleteValue(const QString& KeyPath, const QString& ValueName, HKEY Root)
{
    // What was not there is gone as well.
    const auto gone = [](LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; };
    if (!ValueName.isEmpty()) {
        Key key;
        // Without the key there is no value either, so a missing key counts as success; any other
        // failure to open gives false.
        if (!key.Open(Root, KeyPath, KEY_SET_VALUE))
            return key.Missing();
        return gone(RegDeleteValue(key.Handle(), ValueName));
    }
    QString last;
    // A key is deleted through its parent. For a path without a backslash the parent is empty and
    // the root itself is opened.
    const QString parent = SplitKeyPath(KeyPath, last, false);
    Key key;
    if (!key.Open(Root, parent, KEY_ALL_ACCESS))
        return key.Missing();
    return gone(RegDeleteKey(key.Handle(), last));
}

QString SplitKeyPath(const QString& KeyPath, QString& LastPart, bool WithTrailingBackslash)
{
    // Spaces go first, so that a backslash before trailing spaces is found as well. "A\B\C\" gives
    // the last part "C" and the parent "A\B", or "A\B\" with the flag.
    const QString path = WithoutTrailingBackslash(sys::TrimSpaces(KeyPath).toString());
    const qsizetype slash = path.lastIndexOf(u'\\');
    if (slash < 0) {
        LastPart = path;
        return QString();
    }
    LastPart = path.mid(slash + 1);
    return WithTrailingBackslash ? path.left(slash + 1) : path.left(slash);
}

QStringList GetSubKeys(const QString& KeyPath, HKEY Root)
{
    Key key;
    if (!key.Open(Root, KeyPath, KEY_READ))
        return {};
    DWORD count = 0;
    DWORD longest = 0;
    if (RegQueryInfoKey(key.Handle(), nullptr, nullptr, nullptr, &count, &longest) != ERROR_SUCCESS ||
        count == 0)
        return {};
    QStringList names;
    for (DWORD i = 0; i < count; ++i) {
        QString name;
        // The longest length does not count the terminating zero, hence one more. The call
        // overwrites room with the length it found, so it is set anew for each name.
        DWORD room = longest + 1;
        if (RegEnumKeyEx(key.Handle(), i, &name, &room) != ERROR_SUCCESS)
            break; // the key changed meanwhile
        names << name;
    }
    return names;
}

QString GetString(const QString& KeyPath, const QString& ValueName, const QString& Default, HKEY Root)
{
    Key key;
    if (!key.Open(Root, KeyPath, KEY_QUERY_VALUE))
        return Default;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(key.Handle(), ValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Default;
    // A value that exists without data gives an empty text, not Default.
    if (size == 0)
        return QString();
    QByteArray data;
    if (RegQueryValueEx(key.Handle(), ValueName, &type, &data) != ERROR_SUCCESS)
        return Default;
    // The data is read as UTF-8 without its last byte: the four bytes of "abc" and its zero give
    // "abc". The lower bound of 0 covers data that came back empty.
    return QString::fromUtf8(data.left(qMax<qsizetype>(data.size() - 1, 0)));
}

int32_t GetLong(const QString& KeyPath, const QString& ValueName, int32_t Default, HKEY Root)
{
    Key key;
    if (!key.Open(Root, KeyPath, KEY_QUERY_VALUE))
        return Default;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(key.Handle(), ValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Default;
    DWORD number = 0;
    // Default stands for a missing key or value. A value that is there but is no number gives 0.
    if (type != REG_DWORD || size == 0 || RegQueryValueEx(key.Handle(), ValueName, &number) != ERROR_SUCCESS)
        return 0;
    return int32_t(number);
}

void DeleteKeyTree(const QString& KeyPath, HKEY Root)
{
    // A path of separators alone would name the root itself.
    if (QString(KeyPath).remove(u'\\').trimmed().isEmpty())
        return;
    const QString base = WithoutTrailingBackslash(KeyPath);
    // The names are collected completely before the first deletion, so deleting does not shift the
    // listing. Sub-keys go first because DeleteValue removes a key only when it has none.
    for (const QString& sub : GetSubKeys(base, Root))
        DeleteKeyTree(base + u'\\' + sub, Root);
    DeleteValue(base, QString(), Root);
}

void DeleteEmptyKeys(const QString& KeyPath, HKEY Root)
{
    QStringList parts = KeyPath.split(u'\\', Qt::SkipEmptyParts);
    while (!parts.isEmpty()) {
        // Starting at 1 makes a key that cannot be opened or queried count as in use, which ends
        // the loop.
        DWORD subKeys = 1, values = 1;
        {
            // The inner block closes the key before it is deleted.
            Key key;
            if (key.Open(Root, parts.join(u'\\'), KEY_READ))
                RegQueryInfoKey(key.Handle(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values);
        }
        if (subKeys != 0 || values != 0)
            return;
        // With "A\B\C", an empty C goes first; B is then tested without it, and so on up to A. If
        // a deletion fails, the parent still has a sub-key and the next round stops.
        DeleteValue(parts.join(u'\\'), QString(), Root);
        parts.removeLast();
    }
}

} // namespace modRegTools
