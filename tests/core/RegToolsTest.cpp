// Registry procedures on the store and the special folders under the test's
// XDG folders, with the registry fallback.
#include "core/modRegTools.h"
#include "core/modSpclFolder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace registry;
using namespace modRegTools;

namespace {

const QString Base = QStringLiteral("Software\\Tesmo\\Korvi\\Test");

// Writes bytes of a freely chosen type, past SaveString and SaveLong, so that tests can store
// combinations such as a binary value without data. The key is created if missing. The function
// returns void because ASSERT needs that; a failed ASSERT leaves this helper only, and the calling
// test runs on.
void SetRaw(HKEY root, const QString& path, const QString& name, DWORD type, const QByteArray& data)
{
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(root, path, 0, QString(), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, type, data), ERROR_SUCCESS);
    RegCloseKey(key);
}

bool KeyExists(HKEY root, const QString& path)
{
    HKEY key{};
    // Opening, unlike RegCreateKeyEx, does not create a missing key, so asking does not change the
    // answer.
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Gives false for a missing key as well as for a missing value; the type is only meaningful after
// true.
bool ValueType(HKEY root, const QString& path, const QString& name, DWORD* type)
{
    HKEY key{};
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // With no data buffer the query reports just the type and the size, so the value may have any
    // length.
    const bool ok = RegQueryValueEx(key, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// REG_DWORD data is stored with the lowest byte first: 5 becomes 05 00 00 00, whatever the byte
// order of the machine running the test.
QByteArray Dword(uint32_t n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xFF);
    return b;
}

} // namespace

TEST(RegTools, GetLongGivesZeroForAWrongType)
{
    SetRaw(HKEY_CURRENT_USER, Base, QStringLiteral("Number"), REG_DWORD, Dword(5));
    // All 32 bits set must come back as the signed number -1.
    SetRaw(HKEY_CURRENT_USER, Base, QStringLiteral("Minus"), REG_DWORD, Dword(0xFFFFFFFFu));
    // The length of 2 takes in the terminating zero, which a REG_SZ value normally carries in its
    // data.
    SetRaw(HKEY_CURRENT_USER, Base, QStringLiteral("Text"), REG_SZ, QByteArray("1", 2));
    SetRaw(HKEY_CURRENT_USER, Base, QStringLiteral("Nothing"), REG_BINARY, QByteArray());
    struct Case {
        const char* key;
        const char* name;
        int32_t result;
    };
    // There are three outcomes: a number of the right type is returned, an existing value of
    // another type gives 0, and only a missing value or key gives the default. The default 77
    // occurs nowhere in the data, so it cannot be confused with a stored number. "minus" finds
    // "Minus", as names ignore case.
    const Case cases[] = {
        {"", "Number", 5},           {"", "minus", -1},   {"", "Text", 0}, // a text "1" is not a number
        {"", "Nothing", 0},          {"", "Missing", 77},                  // missing value: the default
        {"\\Missing", "Number", 77},                                       // missing key: the default
        {"\\", "Number", 5},                                               // trailing backslash
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLong(Base + QString::fromUtf8(c.key), QString::fromUtf8(c.name), 77, HKEY_CURRENT_USER),
                  c.result)
            << c.key << c.name;
}

TEST(RegTools, GetStringDropsTheTerminatingZero)
{
    // The ö checks that text outside ASCII survives writing and reading.
    SaveString(Base, QStringLiteral("Path"), QStringLiteral("/home/jörg/Alben"), HKEY_CURRENT_USER);
    // A saved empty text is not the same as a missing value: reading it gives the empty text and
    // not "dflt".
    SaveString(Base, QStringLiteral("Empty"), QString(), HKEY_CURRENT_USER);
    SetRaw(HKEY_CURRENT_USER, Base, QStringLiteral("NoData"), REG_BINARY, QByteArray());
    struct Case {
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        {"Path", "/home/jörg/Alben"},
        {"Empty", ""},
        {"NoData", ""}, // an existing value without data: empty, not the default
        {"Missing", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetString(Base, QString::fromUtf8(c.name), QStringLiteral("dflt"), HKEY_CURRENT_USER),
                  QString::fromUtf8(c.result))
            << c.name;
    // A missing key is treated like a missing value, even when the name exists in the parent key.
    EXPECT_EQ(GetString(Base + QStringLiteral("\\None"), QStringLiteral("Path"), QStringLiteral("dflt"),
                        HKEY_CURRENT_USER),
              QStringLiteral("dflt"));
}

TEST(RegTools, SaveCreatesTheKeyWithTheRightType)
{
    // The path ends in a backslash here but not in the checks below, so both spellings must lead
    // to the same key.
    const QString key = QStringLiteral("Software\\Tesmo\\Korvi\\Main\\");
    SaveString(key, QStringLiteral("LibraryPath"), QStringLiteral("/x"), HKEY_CURRENT_USER);
    SaveLong(key, QStringLiteral("FirstStart2"), -2, HKEY_CURRENT_USER);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\Main")));
    // The types are read from the store itself, because GetLong and GetString would not show how a
    // value was written.
    DWORD type = 0;
    ASSERT_TRUE(ValueType(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\Main"),
                          QStringLiteral("LibraryPath"), &type));
    EXPECT_EQ(type, REG_SZ);
    ASSERT_TRUE(ValueType(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\Main"),
                          QStringLiteral("FirstStart2"), &type));
    EXPECT_EQ(type, REG_DWORD);
    // Both key paths and value names are found regardless of case, and -2 keeps its sign through
    // the unsigned storage.
    EXPECT_EQ(GetLong(key, QStringLiteral("firststart2"), 0, HKEY_CURRENT_USER), -2);
    EXPECT_EQ(GetString(QStringLiteral("software\\tesmo\\korvi\\main"), QStringLiteral("librarypath"),
                        QString(), HKEY_CURRENT_USER),
              QStringLiteral("/x"));
    // The roots are apart.
    EXPECT_EQ(GetLong(key, QStringLiteral("FirstStart2"), 9, HKEY_LOCAL_MACHINE), 9);
}

TEST(RegTools, DeleteValueAndKey)
{
    // Two values in A show that deleting one spares the other. Saving below B\C also creates B,
    // which then has a sub-key and no values of its own.
    SaveString(Base + QStringLiteral("\\A"), QStringLiteral("v"), QStringLiteral("1"), HKEY_CURRENT_USER);
    SaveString(Base + QStringLiteral("\\A"), QStringLiteral("w"), QStringLiteral("2"), HKEY_CURRENT_USER);
    SaveString(Base + QStringLiteral("\\B\\C"), QStringLiteral("v"), QStringLiteral("1"), HKEY_CURRENT_USER);

    EXPECT_TRUE(DeleteValue(Base + QStringLiteral("\\A"), QStringLiteral("v"), HKEY_CURRENT_USER));
    EXPECT_EQ(GetString(Base + QStringLiteral("\\A"), QStringLiteral("v"), QStringLiteral("gone"),
                        HKEY_CURRENT_USER),
              QStringLiteral("gone"));
    EXPECT_EQ(GetString(Base + QStringLiteral("\\A"), QStringLiteral("w"), QString(), HKEY_CURRENT_USER),
              QStringLiteral("2"));

    // An empty value name deletes the key itself, with its values.
    EXPECT_TRUE(DeleteValue(Base + QStringLiteral("\\A\\"), QString(), HKEY_CURRENT_USER));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Base + QStringLiteral("\\A")));
    // Only the last key of the path goes; its parent stays.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Base));

    // A key with sub-keys stays, and says so; what is missing is gone
    // already and changes nothing.
    EXPECT_FALSE(DeleteValue(Base + QStringLiteral("\\B"), QString(), HKEY_CURRENT_USER));
    // The refused deletion must not have removed anything below B either.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Base + QStringLiteral("\\B\\C")));
    EXPECT_TRUE(DeleteValue(Base + QStringLiteral("\\Missing"), QString(), HKEY_CURRENT_USER));
    EXPECT_TRUE(DeleteValue(Base + QStringLiteral("\\Missing"), QStringLiteral("v"), HKEY_CURRENT_USER));
    // Here the key exists and only the value is missing, which also counts as success.
    EXPECT_TRUE(DeleteValue(Base + QStringLiteral("\\B\\C"), QStringLiteral("w"), HKEY_CURRENT_USER));
    // Deleting in a missing key must not create that key on the way.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Base + QStringLiteral("\\Missing")));
}

// A store whose folder cannot be made (a file stands where a folder would
// be) takes no value: each write says so.
TEST(RegTools, WritesThatDoNotReachTheStoreGiveFalse)
{
    // Both writes first succeed in the usual store. This shows that the later failures come from
    // the folder and not from the arguments, and it leaves a "1" to look for at the end.
    EXPECT_TRUE(SaveString(Base, QStringLiteral("s"), QStringLiteral("1"), HKEY_CURRENT_USER));
    EXPECT_TRUE(SaveLong(Base, QStringLiteral("n"), 1, HKEY_CURRENT_USER));
    // The process number keeps test programs running at the same time from using each other's
    // file.
    const QString blocker =
        QDir::tempPath() + QStringLiteral("/regtools-blocker-") + QString::number(::getpid());
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray before = qgetenv("TESMO_CONFIG_DIR");
    // The store's folder is taken from this variable, and no folder can be made below a plain
    // file. The change must act on the very next calls, although the store has already been used
    // in this process.
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(blocker + QStringLiteral("/tesmo")));
    // The results are kept in variables and checked only after the environment is restored and the
    // file removed, so a failing check cannot affect the clean-up.
    const bool savedString = SaveString(Base, QStringLiteral("s"), QStringLiteral("2"), HKEY_CURRENT_USER);
    const bool savedLong = SaveLong(Base, QStringLiteral("n"), 2, HKEY_CURRENT_USER);
    // Reading gives the default, so the "1" saved earlier does not show through from the former
    // folder.
    const QString read = GetString(Base, QStringLiteral("s"), QStringLiteral("none"), HKEY_CURRENT_USER);
    // qgetenv gives an empty array for an unset variable, which is why that case is unset again
    // and not set to an empty text.
    if (before.isEmpty())
        qunsetenv("TESMO_CONFIG_DIR");
    else
        qputenv("TESMO_CONFIG_DIR", before);
    QFile::remove(blocker);
    EXPECT_FALSE(savedString);
    EXPECT_FALSE(savedLong);
    EXPECT_EQ(read, QStringLiteral("none"));
    // Back in the usual store the old value stands: the failed write of "2" did not land there.
    EXPECT_EQ(GetString(Base, QStringLiteral("s"), QString(), HKEY_CURRENT_USER), QStringLiteral("1"));
}

TEST(RegTools, SplitKeyPath)
{
    // The flag decides whether the parent keeps its trailing backslash, so that a name can be
    // appended directly.
    struct Case {
        const char* path;
        bool flag;
        const char* parent;
        const char* last;
    };
    const Case cases[] = {
        {" A\\B\\C\\ ", false, "A\\B", "C"},
        {"C", false, "", "C"},
        {"A\\B\\C", true, "A\\B\\", "C"},
        {"C\\", true, "", "C"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // The old content makes sure that the output is overwritten in each case, also with an
        // empty text for an empty path.
        QString last = QStringLiteral("old");
        EXPECT_EQ(SplitKeyPath(QString::fromUtf8(c.path), last, c.flag), QString::fromUtf8(c.parent))
            << c.path;
        // This check stands in its own statement because the variable is filled by the call above.
        EXPECT_EQ(last, QString::fromUtf8(c.last)) << c.path;
    }
}

TEST(RegTools, GetSubKeys)
{
    // The names are saved out of order and in mixed case. A plain comparison of character codes
    // would put "Beta" and "Zeta" before "alpha", so the expected list proves an order that
    // ignores case. "Deeper" must not appear, as only direct sub-keys count.
    for (const char* name : {"Zeta", "alpha", "Beta"})
        SaveLong(Base + u'\\' + QString::fromUtf8(name) + QStringLiteral("\\Deeper"), QStringLiteral("x"), 1,
                 HKEY_CURRENT_USER);
    // A value in the same key must not be listed among the sub-keys.
    SaveLong(Base, QStringLiteral("NotAKey"), 1, HKEY_CURRENT_USER);
    EXPECT_EQ(GetSubKeys(Base + u'\\', HKEY_CURRENT_USER), (QStringList{"alpha", "Beta", "Zeta"}));
    // An existing key without sub-keys and a missing key both give an empty list, so the result
    // does not tell them apart.
    EXPECT_TRUE(GetSubKeys(Base + QStringLiteral("\\Beta\\Deeper"), HKEY_CURRENT_USER).isEmpty());
    EXPECT_TRUE(GetSubKeys(Base + QStringLiteral("\\Missing"), HKEY_CURRENT_USER).isEmpty());
}

TEST(SpclFolder, ShellFoldersUnderTheTestHome)
{
    const QString home = testsupport::HomeDir();
    struct Case {
        int32_t id;
        QString path;
    };
    // Each number is paired with the folder it must lead to. The loop checks the path first and
    // then that the folder exists on disk.
    const Case cases[] = {
        {5, home + QStringLiteral("/Dokumente")},
        {16, home + QStringLiteral("/Schreibtisch")},
        {26, home + QStringLiteral("/.local/share")},
        {2, home + QStringLiteral("/.local/share/applications")},
        {7, home + QStringLiteral("/.config/autostart")},
        {20, home + QStringLiteral("/.local/share/fonts")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, c.id, QStringLiteral("dflt")), c.path) << c.id;
        EXPECT_TRUE(QDir(c.path).exists()) << c.id; // created when missing
    }
    // A number without a folder gives the default, from which the enclosing quotes are removed.
    EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 99, QStringLiteral("\"dflt\"")), QStringLiteral("dflt"));
}

namespace {

// The fallback key. The tests write to it under the current user for a user's own folders and
// under the local machine for the common ones.
const QString ShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Points the data folder below a plain file: the shell cannot create its folders.
void BlockDataFolder()
{
    const QString blocker = QDir(testsupport::HomeDir()).filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    // The file must really exist: were it missing, a folder of that name could be created and the
    // data folder would not be blocked.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The variable stays set when this helper returns; the lookups that follow in the test depend
    // on it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/share")));
}

} // namespace

TEST(SpclFolder, RegistryFallbackWhenTheShellHasNoFolder)
{
    // This must come before the first lookup. Folder 2 lies below the data folder, so the lookup
    // would otherwise find or create it and the registry would not be asked.
    BlockDataFolder();
    // Neither the shell nor the registry has an entry yet, so the default is all that remains.
    EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 2, QStringLiteral("dflt")), QStringLiteral("dflt"));
    // The quotes are stored on purpose: they must be gone from the path that is returned.
    SaveString(ShellFolders, QStringLiteral("Programs"), QStringLiteral("\"/reg/Programme\""),
               HKEY_CURRENT_USER);
    EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 2, QStringLiteral("dflt")),
              QStringLiteral("/reg/Programme"));
    SaveString(ShellFolders, QStringLiteral("AppData"), QStringLiteral("/reg/AppData"), HKEY_CURRENT_USER);
    // Folder 26 has its own value name, so the entry saved for folder 2 does not answer for it.
    EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 26, QString()), QStringLiteral("/reg/AppData"));
}

TEST(SpclFolder, CommonFolderFallsBackToTheUsersOwn)
{
    // The common folders of the superuser are the system's.
    testsupport::AsUnprivilegedUser([] {
        BlockDataFolder();
        // At first only the user's own entry exists, and the lookup of the common folder 22 has to
        // settle for it.
        SaveString(ShellFolders, QStringLiteral("Start Menu"), QStringLiteral("/reg/Startmenü"),
                   HKEY_CURRENT_USER);
        EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 22, QStringLiteral("dflt")),
                  QStringLiteral("/reg/Startmenü"));
        // Once the common entry exists under the local machine it wins, although the user's own is
        // still there.
        SaveString(ShellFolders, QStringLiteral("Common Start Menu"), QStringLiteral("/reg/Alle"),
                   HKEY_LOCAL_MACHINE);
        EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 22, QStringLiteral("dflt")),
                  QStringLiteral("/reg/Alle"));
        // The entries saved for folder 22 do not serve its neighbour 23, which falls through to
        // the default.
        EXPECT_EQ(modSpclFolder::GetSpecialFolder(0, 23, QStringLiteral("dflt")), QStringLiteral("dflt"));
    });
}
