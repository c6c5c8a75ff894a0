/*
 * Keeps a registry in the manner of the Windows Reg functions in one .reg file per root key, each
 * mirrored by a tree in memory. A call takes the process-wide mutex, turns its handle into a root
 * and a path of names, brings that root's tree up to the file on disk, walks to the key and runs
 * its own small function there. Reads go through WithKey; changes go through ChangeKey, which also
 * holds a lock file against other processes and writes the whole tree back when something changed.
 * Handles store names and not pointers, because a reload replaces the tree.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryTesting.h"
#include "platform/registry/RegistryTree.h"
#include "platform/sys/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {
namespace {

using detail::Key;
using detail::Value;

constexpr int kRootCount = 3;
// The position in this table is the number RootIndex gives and the index into State::roots. The
// names also make the store and lock file names, so changing one points its root at another file.
constexpr const char* kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                "HKEY_LOCAL_MACHINE"};
// RegDeleteTree wants this right together with those to enumerate subkeys and query values.
constexpr REGSAM kDelete = 0x10000;

// Root handles are the three numbers from 0x80000000 up, so 0x80000001 gives 1, HKEY_CURRENT_USER.
// Every other handle gives -1 and has to be looked up in the table.
int RootIndex(HKEY h)
{
    const auto v = uint32_t(h);
    return v >= 0x80000000u && v < 0x80000000u + kRootCount ? int(v - 0x80000000u) : -1;
}

// What identifies one version of a store file.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static Stamp Of(const struct stat& st)
    {
        Stamp s;
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
        s.ctime = st.st_ctim;
        return s;
    }
    // Two missing files are equal whatever their other fields hold. For existing files the inode
    // and both times count as well as the size, so a file swapped in by rename is noticed even if
    // it has the same length.
    bool operator==(const Stamp& o) const
    {
        if (exists != o.exists)
            return false;
        return !exists || (dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
                           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
                           ctime.tv_nsec == o.ctime.tv_nsec);
    }
};

// One root key: its file and the tree as last read or written.
struct RootStore {
    // The path the tree belongs to. Refresh compares it with the current one, as the environment
    // may name another folder by then.
    QString file;
    // While this is false the next Refresh reads the file whatever its stamp; failed reads and
    // writes clear it for that reason.
    bool loaded = false;
    bool readable = true; // false when the file exists but cannot be read
    // The file version the tree matches; exists is false when the tree stands for a file not there
    // yet.
    Stamp stamp;
    Key tree;
};

// What a handle stands for. The key is found anew by its path at each use, so a handle outlives
// reloads of the tree. Once its key is deleted, calls on it give ERROR_KEY_DELETED, and they work
// again if a key of the same path is created.
struct OpenKey {
    int root = -1;
    QStringList path; // below the root
    REGSAM access = 0;
};

// All that the calls share in this process. The mutex guards the trees, the handle table and the
// write hook. It is not recursive, so a function that holds it must not call one of the public Reg
// functions that lock it.
struct State {
    std::mutex mutex;
    RootStore roots[kRootCount];
    std::map<uint32_t, OpenKey> handles;
    uint32_t nextHandle = 0x100;
};

// Handed to ReplaceFile at each write. It is set and read under the mutex.
detail::WriteHook beforeRename = nullptr;

// A local static is built at first use, so calls made while other globals are still being
// initialised find it ready.
State& S()
{
    static State state;
    return state;
}

// TESMO_CONFIG_DIR wins and is taken as it is, without a subfolder. XDG_CONFIG_HOME counts only as
// an absolute path, since a relative one would depend on the working folder. The environment is
// read at each call, so a change of it takes effect at the next access.
QString StoreDir()
{
    const QByteArray moved = qgetenv("TESMO_CONFIG_DIR");
    if (!moved.isEmpty())
        return QFile::decodeName(moved);
    const QString xdg = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/tesmo");
    return QDir::homePath() + QStringLiteral("/.config/tesmo");
}

QString StoreFile(int root)
{
    return StoreDir() + QLatin1Char('/') + QLatin1String(kRootNames[root]) + QStringLiteral(".reg");
}

// Appends to out until the end of the file. On false, out may hold the part read before the error,
// so the caller must drop it.
bool ReadAll(int fd, QByteArray* out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            // A signal cut the read short before any byte came; that is no error of the file.
            if (errno == EINTR)
                continue;
            return false;
        }
        out->append(buffer, n);
    }
}

// Brings the tree of a root up to the newest file (another process may have
// written it since).
void Refresh(int root)
{
    RootStore& store = S().roots[root];
    const QString file = StoreFile(root);
    // Another path means another store: the stamp held belongs to the old file and must not be
    // compared.
    if (file != store.file) {
        store.file = file;
        store.loaded = false;
    }
    const QByteArray native = QFile::encodeName(file);
    struct stat st {};
    if (store.loaded) {
        if (::stat(native.constData(), &st) == 0) {
            if (Stamp::Of(st) == store.stamp)
                return;
        } else if (errno == ENOENT && !store.stamp.exists) {
            // There was no file last time and there is none now, so the empty tree still holds.
            return;
        }
    }
    // From here on, pointers into the old tree are invalid. Callers therefore walk to their key
    // only after Refresh.
    store.tree = Key();
    store.loaded = true;
    store.readable = true;
    store.stamp = Stamp();
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a good, empty store that the first write creates. With any other
        // error, such as EACCES, the tree is empty too, but readable is false and ChangeKey
        // refuses to write over the file.
        store.readable = errno == ENOENT;
        if (!store.readable)
            store.loaded = false; // try again next time
        return;
    }
    QByteArray content;
    // The stamp is taken from the open descriptor and before the reading. It thus belongs to the
    // file read, even if the path is replaced meanwhile, and a write into the file during the read
    // leaves an older stamp that makes the next Refresh read again.
    if (::fstat(fd, &st) != 0 || !ReadAll(fd, &content)) {
        ::close(fd);
        store.readable = false;
        store.loaded = false;
        return;
    }
    ::close(fd);
    store.stamp = Stamp::Of(st);
    detail::Parse(content, store.tree);
}

// Missing rights and a read-only file system count as denied access; the rest, such as a full
// disk, gives ERROR_CANTWRITE.
LONG ErrorOf(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

// Writes the tree of a root: temporary file, fsync, rename over the store
// file, fsync of the folder. The caller holds the lock, so the temporary
// file has a fixed name.
LONG WriteStore(int root)
{
    RootStore& store = S().roots[root];
    const QByteArray content = detail::Serialize(store.tree, QLatin1String(kRootNames[root]));
    sys::ReplaceOptions options;
    options.fixedTempName = true;
    options.beforeRename = beforeRename;
    if (const int error = sys::ReplaceFile(store.file, content, options))
        return ErrorOf(error);
    const QByteArray native = QFile::encodeName(store.file);
    // The new stamp keeps the next Refresh from taking our own write for a foreign one. If it
    // cannot be had, the tree is read again instead.
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        store.stamp = Stamp::Of(st);
    else
        store.loaded = false;
    return ERROR_SUCCESS;
}

// The exclusive lock of a root's store file, held while a change is made.
class StoreLock {
public:
    // Makes the folder if needed and waits, without a time limit, until the lock is free. The lock
    // sits on a file of its own because each write replaces the store file by rename, and a lock
    // on the old file would not hold off those who open the new one. On failure held() is false.
    explicit StoreLock(int root)
    {
        const QString dir = StoreDir();
        if (!QDir().mkpath(dir))
            return;
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + QLatin1String(kRootNames[root]) +
                                                  QStringLiteral(".lock"));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~StoreLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The open key of a handle; false for an unknown handle.
bool Lookup(HKEY h, OpenKey* key)
{
    const int root = RootIndex(h);
    // Root keys need no opening: they carry every access bit and an empty path.
    if (root >= 0) {
        *key = OpenKey{root, {}, ~REGSAM(0)};
        return true;
    }
    auto it = S().handles.find(uint32_t(h));
    if (it == S().handles.end())
        return false;
    *key = it->second;
    return true;
}

// An empty path gives the key itself; a name not found, or a null start, gives null.
Key* Walk(Key* key, const QStringList& path)
{
    for (const QString& name : path) {
        if (!key)
            return nullptr;
        key = key->FindSubkey(name);
    }
    return key;
}

HKEY NewHandle(const OpenKey& key)
{
    State& s = S();
    uint32_t id = s.nextHandle++;
    // Zero is what callers get on failure, and the root numbers are taken. The test for ids in use
    // matters once the 32-bit counter has wrapped round to handles still open.
    while (id == 0 || RootIndex(HKEY(id)) >= 0 || s.handles.count(id)) {
        id = s.nextHandle++;
    }
    s.handles[id] = key;
    return HKEY(id);
}

// Runs fn on the key of a handle, read-only. The caller holds the mutex.
template <typename Fn> LONG WithKey(HKEY h, REGSAM needed, Fn&& fn)
{
    OpenKey open;
    if (!Lookup(h, &open))
        return ERROR_INVALID_HANDLE;
    // Every needed bit must be there, not just one of them; a needed of 0 lets any open handle
    // pass.
    if ((open.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    // When the file cannot be read the tree is empty: a root key then looks empty, and a handle
    // below it gives ERROR_KEY_DELETED.
    Refresh(open.root);
    Key* key = Walk(&S().roots[open.root].tree, open.path);
    if (!key)
        return ERROR_KEY_DELETED;
    return fn(*key, open);
}

// Runs fn on the key of a handle under the store lock, on the newest file,
// and writes the store when fn reports a change. fn leaves the tree alone
// when it fails.
template <typename Fn> LONG ChangeKey(HKEY h, REGSAM needed, Fn&& fn)
{
    OpenKey open;
    if (!Lookup(h, &open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    // Taken before Refresh, so that no other process that honours the lock can write between our
    // read and our write. In the other order its change would be lost when the whole tree is
    // written back.
    StoreLock lock(open.root);
    if (!lock.held())
        return ERROR_ACCESS_DENIED;
    Refresh(open.root);
    RootStore& store = S().roots[open.root];
    if (!store.readable)
        return ERROR_ACCESS_DENIED; // never replace a file we could not read
    Key* key = Walk(&store.tree, open.path);
    if (!key)
        return ERROR_KEY_DELETED;
    bool changed = false;
    const LONG result = fn(*key, open, changed);
    // Nothing to write: the file keeps its stamp, and other processes need not read it again.
    if (!changed)
        return result;
    const LONG written = WriteStore(open.root);
    if (written != ERROR_SUCCESS) {
        store.loaded = false; // drop the change that did not reach the file
        return written;
    }
    return result;
}

// A null lpData asks for the size only. A buffer too small gets no bytes, but the size needed is
// reported: for 10 bytes of data and room for 4, *lpcbData becomes 10 and the result is
// ERROR_MORE_DATA.
LONG CopyData(const QByteArray& data, BYTE* lpData, DWORD* lpcbData)
{
    const auto size = DWORD(data.size());
    if (lpData) {
        if (!lpcbData)
            return ERROR_INVALID_PARAMETER;
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        if (size > 0)
            std::memcpy(lpData, data.constData(), size);
    }
    if (lpcbData)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

// On entry *lpcch is the room with a terminator counted, on return the length without it: a name
// of 5 characters needs 6 and gives back 5. A caller in a loop must therefore set it again before
// each call. Unlike CopyData, a name too long leaves *lpcch as it was.
LONG CopyName(const QString& name, QString* out, DWORD* lpcch)
{
    if (!out)
        return ERROR_INVALID_PARAMETER;
    if (lpcch) {
        if (DWORD(name.size()) + 1 > *lpcch)
            return ERROR_MORE_DATA;
        *lpcch = DWORD(name.size());
    }
    *out = name;
    return ERROR_SUCCESS;
}

} // namespace

void detail::SetBeforeRenameHook(detail::WriteHook hook)
{
    std::lock_guard guard(S().mutex);
    beforeRename = hook;
}

// ---------------------------------------------------------------- keys

LONG RegOpenKeyEx(HKEY hKey, const QString& lpSubKey, DWORD, REGSAM samDesired, HKEY* phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = HKEY(0);
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, 0, [&](Key& base, const OpenKey& open) {
        // The new handle gets the rights asked for, independent of those of hKey.
        OpenKey result{open.root, open.path, samDesired};
        Key* key = &base;
        for (const QString& name : detail::SplitPath(lpSubKey)) {
            key = key->FindSubkey(name);
            if (!key)
                return ERROR_FILE_NOT_FOUND;
            // The name as the tree has it is kept, not the caller's spelling.
            result.path.append(key->name);
        }
        *phkResult = NewHandle(result);
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyEx(HKEY hKey, const QString& lpSubKey, DWORD, const QString&, DWORD, REGSAM samDesired,
                    const void*, HKEY* phkResult, DWORD* lpdwDisposition)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = HKEY(0);
    const QStringList names = detail::SplitPath(lpSubKey);
    std::lock_guard guard(S().mutex);
    // An existing key needs no change of the store.
    OpenKey found;
    // First pass, read-only: it takes no lock file and needs no right to create. Only
    // ERROR_FILE_NOT_FOUND leads on to the second pass.
    LONG result = WithKey(hKey, 0, [&](Key& base, const OpenKey& open) {
        found = OpenKey{open.root, open.path, samDesired};
        Key* key = &base;
        for (const QString& name : names) {
            key = key->FindSubkey(name);
            if (!key)
                return ERROR_FILE_NOT_FOUND;
            found.path.append(key->name);
        }
        return ERROR_SUCCESS;
    });
    if (result == ERROR_SUCCESS) {
        if (lpdwDisposition)
            *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        *phkResult = NewHandle(found);
        return ERROR_SUCCESS;
    }
    if (result != ERROR_FILE_NOT_FOUND)
        return result;
    // Stays false when another process made the keys between the two passes. Then nothing is
    // written and the caller learns that the key existed.
    bool createdAny = false;
    result = ChangeKey(hKey, KEY_CREATE_SUB_KEY, [&](Key& base, const OpenKey& open, bool& changed) {
        // Started afresh, as the first pass may have left the part of the path it found.
        found = OpenKey{open.root, open.path, samDesired};
        Key* key = &base;
        for (const QString& name : names) {
            bool created = false;
            key = key->AddSubkey(name, &created);
            createdAny = createdAny || created;
            found.path.append(key->name);
        }
        changed = createdAny;
        return ERROR_SUCCESS;
    });
    // The handle is made only after the write succeeded, so none is given out for a key that did
    // not reach the file.
    if (result != ERROR_SUCCESS)
        return result;
    if (lpdwDisposition)
        *lpdwDisposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(found);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey)
{
    // Root keys are not in the handle table, so closing one does nothing and succeeds.
    if (RootIndex(hKey) >= 0)
        return ERROR_SUCCESS;
    std::lock_guard guard(S().mutex);
    return S().handles.erase(uint32_t(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace {

// Deletes the key at path below base; recursive or classic.
LONG DeleteKeyAt(Key& base, const OpenKey& open, const QStringList& names, bool tree, bool& changed)
{
    if (open.path.isEmpty() && names.isEmpty())
        return ERROR_ACCESS_DENIED; // a root key stays
    Key* parent = &S().roots[open.root].tree;
    QString last;
    // A key is removed through its parent, so the path is split into parent and last name. With no
    // names the key is the handle's own: a handle on A\B gives the parent A and the last name B.
    if (names.isEmpty()) {
        // The handle's own key.
        parent = Walk(parent, open.path.mid(0, open.path.size() - 1));
        last = open.path.last();
    } else {
        parent = Walk(&base, names.mid(0, names.size() - 1));
        last = names.last();
    }
    Key* key = parent ? parent->FindSubkey(last) : nullptr;
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // The classic delete refuses a key that still has subkeys; its values do not matter.
    if (!tree && !key->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    parent->RemoveSubkey(last);
    changed = true;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegDeleteKey(HKEY hKey, const QString& lpSubKey)
{
    const QStringList names = detail::SplitPath(lpSubKey);
    std::lock_guard guard(S().mutex);
    return ChangeKey(hKey, 0, [&](Key& base, const OpenKey& open, bool& changed) {
        return DeleteKeyAt(base, open, names, false, changed);
    });
}

LONG RegDeleteTree(HKEY hKey, const QString& lpSubKey)
{
    const QStringList names = detail::SplitPath(lpSubKey);
    std::lock_guard guard(S().mutex);
    return ChangeKey(hKey, kDelete | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE,
                     [&](Key& base, const OpenKey& open, bool& changed) {
                         // With a subkey named, that key goes with all below it. Without one, the
                         // handle's key is emptied but stays, which also works on a root key.
                         if (!names.isEmpty())
                             return DeleteKeyAt(base, open, names, true, changed);
                         // Must be worked out before the clearing. A key already empty causes no
                         // write.
                         changed = !base.subkeys.empty() || !base.values.empty();
                         base.subkeys.clear();
                         base.values.clear();
                         return ERROR_SUCCESS;
                     });
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, QString* lpName, DWORD* lpcchName, DWORD*, QString* lpClass,
                  DWORD* lpcchClass, FILETIME* lpftLastWriteTime)
{
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, KEY_ENUMERATE_SUB_KEYS, [&](Key& key, const OpenKey&) {
        // The index is a position in the tree as it stands at this call. Keys added or removed
        // between two calls, by another process too, can shift it.
        if (dwIndex >= key.subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        const LONG result = CopyName(key.subkeys[dwIndex]->name, lpName, lpcchName);
        if (result != ERROR_SUCCESS)
            return result;
        // Neither classes nor write times are stored, so they come back empty.
        if (lpClass)
            lpClass->clear();
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = FILETIME();
        return ERROR_SUCCESS;
    });
}

LONG RegQueryInfoKey(HKEY hKey, QString* lpClass, DWORD* lpcchClass, DWORD*, DWORD* lpcSubKeys,
                     DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues,
                     DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                     FILETIME* lpftLastWriteTime)
{
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, KEY_QUERY_VALUE, [&](Key& key, const OpenKey&) {
        // Name lengths are in UTF-16 units without a terminator, value sizes in bytes. If the
        // longest subkey name has 12 units, RegEnumKeyEx needs room for 13.
        DWORD maxSubKey = 0, maxValueName = 0, maxValue = 0;
        for (const auto& sub : key.subkeys)
            maxSubKey = std::max(maxSubKey, DWORD(sub->name.size()));
        for (const Value& v : key.values) {
            maxValueName = std::max(maxValueName, DWORD(v.name.size()));
            maxValue = std::max(maxValue, DWORD(v.data.size()));
        }
        if (lpClass)
            lpClass->clear();
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpcSubKeys)
            *lpcSubKeys = DWORD(key.subkeys.size());
        if (lpcbMaxSubKeyLen)
            *lpcbMaxSubKeyLen = maxSubKey;
        if (lpcbMaxClassLen)
            *lpcbMaxClassLen = 0;
        if (lpcValues)
            *lpcValues = DWORD(key.values.size());
        if (lpcbMaxValueNameLen)
            *lpcbMaxValueNameLen = maxValueName;
        if (lpcbMaxValueLen)
            *lpcbMaxValueLen = maxValue;
        if (lpcbSecurityDescriptor)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = FILETIME();
        return ERROR_SUCCESS;
    });
}

// ---------------------------------------------------------------- values

LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                     DWORD* lpcbData)
{
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, KEY_QUERY_VALUE, [&](Key& key, const OpenKey&) {
        const Value* v = key.FindValue(lpValueName);
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        // Set before the copy, so the type is known even when the buffer proves too small.
        if (lpType)
            *lpType = v->type;
        return CopyData(v->data, lpData, lpcbData);
    });
}

LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD* lpType, QByteArray* lpData)
{
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, KEY_QUERY_VALUE, [&](Key& key, const OpenKey&) {
        const Value* v = key.FindValue(lpValueName);
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        if (lpType)
            *lpType = v->type;
        if (lpData)
            *lpData = v->data;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, QString* lpText)
{
    DWORD type = REG_NONE;
    QByteArray data;
    // The overload called here takes the mutex itself, so this one must not hold it.
    const LONG result = RegQueryValueEx(hKey, lpValueName, &type, &data);
    if (result != ERROR_SUCCESS)
        return result;
    if (type != REG_SZ)
        return ERROR_UNSUPPORTED_TYPE;
    // At most one closing zero byte is taken off, as it is no part of the text.
    if (data.endsWith('\0'))
        data.chop(1);
    if (lpText)
        *lpText = detail::TextOf(data);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, const QString& lpValueName, DWORD* lpNumber)
{
    DWORD type = REG_NONE;
    QByteArray data;
    const LONG result = RegQueryValueEx(hKey, lpValueName, &type, &data);
    if (result != ERROR_SUCCESS)
        return result;
    // The size is checked as well as the type, since the loop below reads four bytes.
    if (type != REG_DWORD || data.size() != 4)
        return ERROR_UNSUPPORTED_TYPE;
    DWORD n = 0;
    // The lowest byte comes first: 01 02 00 00 gives 0x0201, which is 513. Without the cast to
    // uchar a byte from 0x80 up could be sign-extended and set the higher bits too.
    for (int i = 0; i < 4; ++i)
        n |= DWORD(uchar(data[i])) << (8 * i);
    if (lpNumber)
        *lpNumber = n;
    return ERROR_SUCCESS;
}

// The other setters end here. The data is checked and brought into its stored form before any lock
// is taken, so bad input never touches the store.
LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD dwType, const QByteArray& data)
{
    QByteArray stored;
    switch (dwType) {
    case REG_SZ: {
        // Text ends at its first zero byte: for "ab", a zero and "cd", only "ab" is kept.
        const qsizetype zero = data.indexOf('\0');
        stored = detail::TextData(detail::TextOf(zero >= 0 ? data.left(zero) : data));
        break;
    }
    case REG_DWORD:
        if (data.size() != 4)
            return ERROR_INVALID_PARAMETER;
        stored = data;
        break;
    case REG_BINARY:
        stored = data;
        break;
    default:
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard guard(S().mutex);
    return ChangeKey(hKey, KEY_SET_VALUE, [&](Key& key, const OpenKey&, bool& changed) {
        // The store is written only if SetValue reports a change.
        changed = key.SetValue(lpValueName, dwType, stored);
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                   DWORD cbData)
{
    // Null data with a count of 0 is allowed and means empty data, which REG_DWORD then refuses as
    // it wants exactly 4 bytes.
    if (!lpData && cbData > 0)
        return ERROR_INVALID_PARAMETER;
    const QByteArray data =
        lpData ? QByteArray(reinterpret_cast<const char*>(lpData), qsizetype(cbData)) : QByteArray();
    return RegSetValueEx(hKey, lpValueName, dwType, data);
}

LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, const QString& text)
{
    return RegSetValueEx(hKey, lpValueName, REG_SZ, detail::TextData(text));
}

LONG RegSetValueEx(HKEY hKey, const QString& lpValueName, DWORD number)
{
    return RegSetValueEx(hKey, lpValueName, REG_DWORD, detail::NumberData(number));
}

LONG RegDeleteValue(HKEY hKey, const QString& lpValueName)
{
    std::lock_guard guard(S().mutex);
    return ChangeKey(hKey, KEY_SET_VALUE, [&](Key& key, const OpenKey&, bool& changed) {
        changed = key.RemoveValue(lpValueName);
        // A missing value reports no change, so ChangeKey hands the error on without writing the
        // file.
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, QString* lpValueName, DWORD* lpcchValueName, DWORD*,
                  DWORD* lpType, BYTE* lpData, DWORD* lpcbData)
{
    std::lock_guard guard(S().mutex);
    return WithKey(hKey, KEY_QUERY_VALUE, [&](Key& key, const OpenKey&) {
        if (dwIndex >= key.values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value& v = key.values[dwIndex];
        // The name is copied before the data. If the data then does not fit, *lpcchValueName
        // already holds the length: with room for 64 and a name of 5 it is now 5, and a second try
        // must set it back, as 6 are needed.
        const LONG result = CopyName(v.name, lpValueName, lpcchValueName);
        if (result != ERROR_SUCCESS)
            return result;
        if (lpType)
            *lpType = v.type;
        return CopyData(v.data, lpData, lpcbData);
    });
}

} // namespace registry
