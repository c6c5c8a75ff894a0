// The registry calls: keys, values, the buffer-size protocol, deletion,
// enumeration, handles and access rights.
#include "RegistryHelpers.h"

using namespace registry;
using namespace regtest;

namespace {

// Tests write below this path, yet the first one expects to create it anew, so a test must start
// with an empty registry and set up for itself whatever it reads.
const QString kMain = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

} // namespace

// Makes the same call twice, so that only the state of the registry can change the disposition:
// first created, then opened.
TEST(RegistryKeys, CreateMakesMissingParentsAndReportsDisposition)
{
    HKEY key{};
    DWORD disposition = 0;
    // The path ends in a backslash here and has none in the second call. That call finds the key
    // existing, so a trailing separator adds no empty key name.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kMain + QStringLiteral("\\"), 0, QString(),
                             REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Zero is what a failed open leaves in the handle, so a handle that works must differ from it.
    EXPECT_NE(uint32_t(key), 0u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kMain, 0, QString(), REG_OPTION_NON_VOLATILE, KEY_WRITE,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    // Every key on the way exists now.
    for (const char* path : {"Software", "Software\\Tesmo", "Software\\Tesmo\\Korvi"}) {
        // Only the deepest path was asked for. Opening its three ancestors one by one shows that
        // they are real keys and not just parts of a longer name.
        HKEY opened{};
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QString::fromLatin1(path), 0, KEY_READ, &opened),
                  ERROR_SUCCESS)
            << path;
        RegCloseKey(opened);
    }
}

TEST(RegistryKeys, OpenMissingKeyFails)
{
    // Starts with a number other than zero, so the zero found below must have been written by the
    // failing call. A caller thus can't go on with a stale handle.
    HKEY key = HKEY(12345);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Nirgends"), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(uint32_t(key), 0u);
    // Opening fails below a missing key too, and creates nothing.
    EXPECT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Nirgends\\Tiefer"), 0, KEY_READ, &key),
        ERROR_FILE_NOT_FOUND);
    // Nothing in this test makes Software, so finding it here would mean that one of the failed
    // opens had left a parent behind.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software"), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

// Uses one path and one value name under two roots with different data. A store that ignored the
// root would return the later text, Maschine, for both, and would find it under the third root as
// well.
TEST(RegistryKeys, RootsAreSeparate)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Wo"), QStringLiteral("Benutzer")),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, kMain, QStringLiteral("Wo"), QStringLiteral("Maschine")),
              ERROR_SUCCESS);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Wo")), QStringLiteral("Benutzer"));
    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, kMain, QStringLiteral("Wo")), QStringLiteral("Maschine"));
    EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, kMain, QStringLiteral("Wo")), QStringLiteral("<missing>"));
}

// The first spelling that creates a key or value fixes its name. Later spellings only find it,
// which the enumerations further down check by reading the stored names back.
TEST(RegistryKeys, NamesAreCaseInsensitiveAndKeepTheirCase)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi"),
                      QStringLiteral("LastFolder"), QStringLiteral("alt")),
              ERROR_SUCCESS);
    // Other spellings reach the same key and value and change no name.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\tesmo\\KORVI\\Neu"),
                      QStringLiteral("lastfolder"), QStringLiteral("x")),
              ERROR_SUCCESS);
    // Replaces the data alt with neu under a third spelling. The value must still be called
    // LastFolder afterwards.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, QStringLiteral("software\\TESMO\\korvi"),
                      QStringLiteral("LASTFOLDER"), QStringLiteral("neu")),
              ERROR_SUCCESS);
    EXPECT_EQ(
        GetText(HKEY_CURRENT_USER, QStringLiteral("SoFtWaRe\\TeSmO\\kOrVi"), QStringLiteral("lAsTfOlDeR")),
        QStringLiteral("neu"));

    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("software\\tesmo"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    QString name;
    // Index 0 is enough, because the different spellings of Korvi must have led to a single
    // sub-key here.
    ASSERT_EQ(RegEnumKeyEx(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("Korvi"));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\TESMO\\KORVI"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count),
              ERROR_SUCCESS);
    // One value, not two: LASTFOLDER overwrote LastFolder, and the lastfolder with data x belongs
    // to the sub-key Neu.
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(RegEnumValue(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("LastFolder"));
    ASSERT_EQ(RegEnumKeyEx(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("Neu"));
    RegCloseKey(key);

    // Umlauts compare without regard to case too.
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, QStringLiteral("Größe"), QStringLiteral("Äpfel"), 3),
              ERROR_SUCCESS);
    DWORD type = 0;
    QByteArray data;
    // Upper-casing with QString::toUpper turns ß into SS, so a comparison built on it would
    // wrongly match GRÖSSE with Größe. Names have to be compared letter by letter.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, QStringLiteral("GRÖSSE"), QStringLiteral("Äpfel"), &type, &data),
              ERROR_FILE_NOT_FOUND); // ß is not SS
    // The same key again with ß kept and the other letters changed, and the value with both Ä and
    // the Latin letters flipped. This one must be found.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, QStringLiteral("GRÖßE"), QStringLiteral("äPFEL"), &type, &data),
              ERROR_SUCCESS);
}

// Only the backslash separates keys. A/B is one key directly below the root, so there is no key A
// to open, while the full name is found in either case.
TEST(RegistryKeys, ForwardSlashIsPartOfAKeyName)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, QStringLiteral("A/B"), QString(), QStringLiteral("eins")),
              ERROR_SUCCESS);
    HKEY key{};
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, QStringLiteral("a/b"), QString()), QStringLiteral("eins"));
}

// Writes through the typed overloads, reads the stored type and bytes back, and then uses the
// typed reads. This fixes both the stored form and what a caller gets from it.
TEST(RegistryValues, TypedValuesRoundTrip)
{
    HKEY key{};
    ASSERT_EQ(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    // The length must be given because the data begins with a zero byte. Without it QByteArray
    // would stop there and hold nothing.
    const QByteArray blob("\x00\x01\xff\x00\x7f", 5);
    const QString path = QStringLiteral("/home/anna/Bilder/Größe – 1");
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("LastFolder"), path), ERROR_SUCCESS);
    // The cast selects the overload for numbers. With all 32 bits set, a detour through a signed
    // or narrower type would show up. The four bytes are equal, so byte order is not tested here.
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("FirstStart2"), DWORD(0xFFFFFFFFu)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("Muster"), REG_BINARY, blob), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("Leer"), QString()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QString(), QStringLiteral("Standard")), ERROR_SUCCESS);
    RegCloseKey(key);

    struct Case {
        const char* name;
        DWORD type;
        QByteArray data;
    };
    // Texts are expected as UTF-8 with one terminating zero that counts as data. "Standard" has 8
    // letters, and the length 9 takes in the zero of the literal. The empty text is therefore one
    // byte long, not zero. The empty name reads what was written under the null name.
    const Case cases[] = {
        {"LastFolder", REG_SZ, path.toUtf8() + QByteArray(1, '\0')},
        {"FirstStart2", REG_DWORD, QByteArray("\xff\xff\xff\xff", 4)},
        {"Muster", REG_BINARY, blob},
        {"Leer", REG_SZ, QByteArray(1, '\0')},
        {"", REG_SZ, QByteArray("Standard", 9)},
    };
    for (const Case& c : cases) {
        DWORD type = 0;
        QByteArray data;
        ASSERT_EQ(Get(HKEY_CURRENT_USER, kMain, QString::fromLatin1(c.name), &type, &data), ERROR_SUCCESS)
            << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_READ, &key), ERROR_SUCCESS);
    // Has content beforehand, so that an empty result proves the read wrote to it.
    QString text = QStringLiteral("vorher");
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Leer"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QString()); // an empty text is there, not missing
    DWORD number = 0;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("FirstStart2"), &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xFFFFFFFFu);
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Fehlt"), &text), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// Creating a key does not give it a default value: until one is set, reading it fails like reading
// any absent value.
TEST(RegistryValues, DefaultValueIsMissingUntilSet)
{
    HKEY key{};
    ASSERT_EQ(Create(HKEY_CLASSES_ROOT, QStringLiteral(".kvb"), &key), ERROR_SUCCESS);
    QString text;
    EXPECT_EQ(RegQueryValueEx(key, QString(), &text), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueEx(key, QString(), QStringLiteral("Tesmo.Korvi.Album")), ERROR_SUCCESS);
    // The null and the empty name both mean the default value.
    EXPECT_EQ(RegQueryValueEx(key, QLatin1String(""), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("Tesmo.Korvi.Album"));
    // A value named "@" is another value.
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("@"), &text), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// A value name is taken whole and not split at its separators, unlike a key path. Windows and
// Linux file names can thus stand side by side as values of one key.
TEST(RegistryValues, ValueNamesMayHoldBackslashes)
{
    const QString shared = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
    const QString winName = QStringLiteral("C:\\WINDOWS\\system32\\Bindax.dll");
    const QString linuxName = QStringLiteral("/home/anna/.local/share/tesmo/windows/system/bindax");
    ASSERT_EQ(SetNumber(HKEY_LOCAL_MACHINE, shared, winName, 2), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(HKEY_LOCAL_MACHINE, shared, linuxName, 1), ERROR_SUCCESS);

    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, shared, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD number = 0;
    // The case rule holds for a name with backslashes too. The number 2 tells this entry from the
    // Linux one, which holds 1.
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("c:\\windows\\SYSTEM32\\bindax.DLL"), &number),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 2u);
    ASSERT_EQ(RegQueryValueEx(key, linuxName, &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    // Starts at 99 so that the expected zero must come from the call.
    DWORD subKeys = 99;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys), ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u); // the value names made no keys
    RegCloseKey(key);
}

// Walks through the steps of a caller that doesn't know the size: ask for it, try with too little
// room, then read with enough. The text takes 7 bytes plus its zero, so the size is 8 at each
// step.
TEST(RegistryValues, BufferSizeProtocol)
{
    const QString text = QStringLiteral("Größe"); // 7 bytes in UTF-8
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Text"), text), ERROR_SUCCESS);
    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);

    // Size only.
    DWORD type = 0, size = 0;
    // With no buffer but a size pointer the call counts as a question and succeeds. It does not
    // report ERROR_MORE_DATA although size comes in as 0.
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("Text"), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 8u);

    // Too little room: the needed size, the buffer untouched.
    BYTE buffer[16];
    // The fill pattern makes a stray write visible, both after the refused read and behind the end
    // of the data after the good one.
    std::fill(std::begin(buffer), std::end(buffer), BYTE(0xAA));
    // One byte short on purpose: 7 would hold the letters but not the terminating zero, and the
    // zero must not be dropped to make the text fit.
    size = 7;
    // Cleared so that the check below proves the type is reported even when the data does not fit.
    type = 0;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Text"), nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(buffer[0], 0xAA);

    // Enough room: the data with its terminating zero, and its size.
    size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("Text"), nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer), 8), text.toUtf8() + QByteArray(1, '\0'));
    // Byte 8 is the first one after the 8 bytes of data. It keeps the pattern, so the read writes
    // no further than the size it reports, though 16 bytes were offered.
    EXPECT_EQ(buffer[8], 0xAA);

    // A buffer without its size is refused; a missing value reports so.
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Text"), nullptr, &type, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    // Size goes in as the room and comes out as the length, so it is set again before the buffer
    // is offered once more.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Fehlt"), nullptr, &type, buffer, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(RegistryValues, WrongTypeReads)
{
    HKEY key{};
    ASSERT_EQ(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("AlsText"), QStringLiteral("1")), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("AlsZahl"), DWORD(65)), ERROR_SUCCESS);
    // These four bytes have the same length and content as the number 1 stored as REG_DWORD. The
    // typed read must still refuse them: the stored type decides, not whether the bytes would fit.
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("AlsBytes"), REG_BINARY, QByteArray("\x01\x00\x00\x00", 4)),
              ERROR_SUCCESS);

    // Typed reads refuse another type and leave the output alone.
    DWORD number = 7;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("AlsText"), &number), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("AlsBytes"), &number), ERROR_UNSUPPORTED_TYPE);
    // Still the starting value after two refused reads, so a caller can put its default in the
    // variable first and keep it on failure.
    EXPECT_EQ(number, 7u);
    QString text = QStringLiteral("davor");
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("AlsZahl"), &text), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(text, QStringLiteral("davor"));

    // The classic read gives any type with its data, so a caller can decide.
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("AlsText"), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The digit 1 and the terminating zero.
    EXPECT_EQ(size, 2u);
    BYTE buffer[4] = {};
    size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("AlsZahl"), nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // Numbers are stored with the lowest byte first: 65 gives the bytes 65, 0, 0, 0.
    EXPECT_EQ(buffer[0], 65);

    // A value that changes its type is read with the new one.
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("AlsText"), DWORD(1)), ERROR_SUCCESS);
    // The same read was refused above while the value held a text. Setting a value replaces its
    // type along with its data.
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("AlsText"), &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    RegCloseKey(key);
}

// The raw set takes bytes from the caller, so it has to check them and bring texts into the stored
// form. Each case gives the input, the expected result and the bytes that must be found
// afterwards.
TEST(RegistryValues, ClassicSetChecksTypeAndSize)
{
    HKEY key{};
    ASSERT_EQ(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    const BYTE withZero[] = {'a', 'b', 0};
    const BYTE withoutZero[] = {'a', 'b'};
    const BYTE innerZero[] = {'a', 0, 'b', 0};
    const BYTE number[] = {1, 2, 3, 4};
    struct Case {
        const char* what;
        DWORD type;
        const BYTE* data;
        DWORD size;
        LONG result;
        QByteArray stored;
    };
    // A text is cut at its first zero and then stored with exactly one: 'a', 0, 'b', 0 becomes "a"
    // in 2 bytes, and 'a', 'b' without a zero becomes 3 bytes. A REG_DWORD of 4 bytes is taken,
    // while 2 or 3 bytes are refused. Null data is fine with size 0 but not with size 4.
    const Case cases[] = {
        {"text with zero", REG_SZ, withZero, 3, ERROR_SUCCESS, QByteArray("ab", 3)},
        {"text without zero", REG_SZ, withoutZero, 2, ERROR_SUCCESS, QByteArray("ab", 3)},
        {"text ends at zero", REG_SZ, innerZero, 4, ERROR_SUCCESS, QByteArray("a", 2)},
        {"empty text", REG_SZ, nullptr, 0, ERROR_SUCCESS, QByteArray(1, '\0')},
        {"number", REG_DWORD, number, 4, ERROR_SUCCESS, QByteArray("\x01\x02\x03\x04", 4)},
        {"short number", REG_DWORD, number, 2, ERROR_INVALID_PARAMETER, QByteArray()},
        {"long number", REG_DWORD, withZero, 3, ERROR_INVALID_PARAMETER, QByteArray()},
        {"empty bytes", REG_BINARY, nullptr, 0, ERROR_SUCCESS, QByteArray()},
        {"multi text", 7, innerZero, 4, ERROR_INVALID_PARAMETER, QByteArray()},
        {"size without data", REG_BINARY, nullptr, 4, ERROR_INVALID_PARAMETER, QByteArray()},
    };
    for (const Case& c : cases) {
        // A name of its own for each case, so that a value left by an earlier case can't hide a
        // refused write.
        const QString name = QString::fromLatin1(c.what);
        EXPECT_EQ(RegSetValueEx(key, name, 0, c.type, c.data, c.size), c.result) << c.what;
        DWORD type = 0;
        QByteArray data;
        const LONG read = RegQueryValueEx(key, name, &type, &data);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(read, ERROR_SUCCESS) << c.what;
            EXPECT_EQ(type, c.type) << c.what;
            EXPECT_EQ(data, c.stored) << c.what;
        } else {
            // A refused set must leave nothing behind, not even an empty value under the name.
            EXPECT_EQ(read, ERROR_FILE_NOT_FOUND) << c.what;
        }
    }
    RegCloseKey(key);
}

TEST(RegistryValues, DeleteValue)
{
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("LastTip"), 4), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Bleibt"), 5), ERROR_SUCCESS);
    HKEY key{};
    // The right to set values is enough to delete them.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, QStringLiteral("LASTTIP")), ERROR_SUCCESS);
    // The first deletion, spelled in capitals, already removed the value, so its original spelling
    // finds nothing.
    EXPECT_EQ(RegDeleteValue(key, QStringLiteral("LastTip")), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    DWORD type = 0;
    QByteArray data;
    EXPECT_EQ(Get(HKEY_CURRENT_USER, kMain, QStringLiteral("LastTip"), &type, &data), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, kMain, QStringLiteral("Bleibt"), &type, &data), ERROR_SUCCESS);
}

namespace {

// The setup's way of deleting a tree: sub-keys first, with the classic calls.
void DeleteKeyTreeClassic(HKEY root, const QString& path)
{
    HKEY key{};
    // A path that can't be opened skips the listing and goes on to the deletion below, where the
    // failure is reported.
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD count = 0, longest = 0;
        RegQueryInfoKey(key, nullptr, nullptr, nullptr, &count, &longest);
        // The names are collected before anything is deleted. Deleting while counting up would
        // move later sub-keys to lower indexes, and some would be skipped.
        QStringList names;
        for (DWORD i = 0; i < count; ++i) {
            QString name;
            // The longest length leaves out the terminating zero, hence the extra one: for
            // DefaultIcon, 11 letters need room for 12. It is set anew in each round because the
            // call overwrites it with the length of the name found.
            DWORD room = longest + 1;
            ASSERT_EQ(RegEnumKeyEx(key, i, &name, &room), ERROR_SUCCESS);
            names.append(name);
        }
        RegCloseKey(key);
        for (const QString& name : names)
            DeleteKeyTreeClassic(root, path + QLatin1Char('\\') + name);
    }
    // Splits the path into parent and last name. Without a backslash cut is -1: mid(0) then gives
    // the whole path as the name, and the parent path must be empty, which opens the root itself.
    // The max is needed because left(-1) would return the whole path and open the key as its own
    // parent.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    HKEY parent{};
    ASSERT_EQ(RegOpenKeyEx(root, path.left(std::max<qsizetype>(cut, 0)), 0, KEY_ALL_ACCESS, &parent),
              ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(parent, path.mid(cut + 1)), ERROR_SUCCESS) << path.toStdString();
    RegCloseKey(parent);
}

// Builds a class with a leaf, DefaultIcon, and a chain three keys deep, so that a deletion has to
// go down more than one level. The second class shares the start of the name and shows whether a
// deletion reaches too far.
void MakeLinkClass()
{
    const QString cls = QStringLiteral("TesmoSetup.Link.Korvi_3.0");
    ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, cls, QString(), QStringLiteral("Verknüpfung")), ERROR_SUCCESS);
    ASSERT_EQ(
        SetText(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\DefaultIcon"), QString(), QStringLiteral("x")),
        ERROR_SUCCESS);
    ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\Shell\\Open\\Command"), QString(),
                      QStringLiteral("\"korvo\" \"%1\"")),
              ERROR_SUCCESS);
    ASSERT_EQ(
        SetText(HKEY_CLASSES_ROOT, QStringLiteral("TesmoSetup.Link.Andere"), QString(), QStringLiteral("y")),
        ERROR_SUCCESS);
}

// Any failure to open counts as not existing. The handle is closed again, so asking leaves nothing
// open on a key that the test goes on to delete.
bool Exists(HKEY root, const QString& path)
{
    HKEY key{};
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

TEST(RegistryDelete, ClassicDeleteRefusesKeyWithSubkeys)
{
    MakeLinkClass();
    const QString cls = QStringLiteral("TesmoSetup.Link.Korvi_3.0");
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, cls), ERROR_ACCESS_DENIED);
    // The refusal must come before anything is removed: the deepest key and the class's own text
    // are both still there.
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\Shell\\Open\\Command")));
    EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, cls, QString()), QStringLiteral("Verknüpfung"));

    // A leaf goes, with its values; a missing key reports so.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\defaulticon")), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\DefaultIcon")));
    // The first deletion went by a lower-case spelling, so this also shows that it hit the real
    // DefaultIcon.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\DefaultIcon")), ERROR_FILE_NOT_FOUND);

    // Root keys cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, QString()), ERROR_ACCESS_DENIED);
    // A lone backslash names the root itself, as the empty path does. Deleting the root as a key
    // is refused, but deleting its tree succeeds and takes its contents.
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, QStringLiteral("\\")), ERROR_SUCCESS); // empties it
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, cls));
}

// Deletes the same tree once key by key and once with a single call. Both ways must end alike,
// with the class gone and its neighbour still there.
TEST(RegistryDelete, TreeDeletedWithClassicCallsOrAtOnce)
{
    const QString cls = QStringLiteral("TesmoSetup.Link.Korvi_3.0");
    MakeLinkClass();
    DeleteKeyTreeClassic(HKEY_CLASSES_ROOT, cls);
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, cls));
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, QStringLiteral("TesmoSetup.Link.Andere")));

    MakeLinkClass();
    // The upper-case path must find the tree just as the original spelling would.
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, cls.toUpper()), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, cls));
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, QStringLiteral("TesmoSetup.Link.Andere")));
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, cls), ERROR_FILE_NOT_FOUND);

    // With an empty sub-key the key stays and loses everything in it.
    MakeLinkClass();
    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, cls, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(key, QString()), ERROR_SUCCESS);
    // Both start at 9 so that the zeros below must have been written. That the query succeeds at
    // all shows the key survived and the handle still works.
    DWORD subKeys = 9, values = 9;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
    RegCloseKey(key);
}

// Opens one key twice and deletes it through the first handle. The second handle must notice,
// since what counts is the state of the key and not which handle was used.
TEST(RegistryDelete, HandleOfDeletedKeyReportsIt)
{
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Zahl"), 1), ERROR_SUCCESS);
    HKEY key{}, again{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_ALL_ACCESS, &again), ERROR_SUCCESS);
    // An empty sub-key deletes the handle's own key.
    ASSERT_EQ(RegDeleteKey(key, QString()), ERROR_SUCCESS);
    DWORD number = 0;
    EXPECT_EQ(RegQueryValueEx(again, QStringLiteral("Zahl"), &number), ERROR_KEY_DELETED);
    // Setting a value must not bring the deleted key back to life.
    EXPECT_EQ(RegSetValueEx(again, QStringLiteral("Zahl"), DWORD(2)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle stays valid for closing after its key is gone, so callers can close it as usual and
    // need not ask whether the key still exists.
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kMain));
    // Only the last key of the path goes. Its parent stays even though it is now empty.
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi")));
}

TEST(RegistryEnum, OrderAndEnd)
{
    const QString base = QStringLiteral("Software\\Tesmo\\Korvi");
    // Sub-keys come sorted without regard to case, values in the order made.
    for (const char* name : {"Show", "main", "Library", "Edit", "HelpBubbles", "A_b", "AB"})
        ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, base + QLatin1Char('\\') + QLatin1String(name), QString(), 0),
                  ERROR_SUCCESS);
    // An order that neither a text sort nor a number sort would give, so only the order of
    // creation can pass.
    for (const char* name : {"3", "1", "34", "10"})
        ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, base, QLatin1String(name), 1), ERROR_SUCCESS);

    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base, 0, KEY_READ, &key), ERROR_SUCCESS);
    QStringList keys;
    QString name;
    DWORD i = 0;
    LONG rc;
    // Counts up from 0 until a call does not succeed. The code is kept in rc, so that the real end
    // can be told from another error.
    while ((rc = RegEnumKeyEx(key, i, &name)) == ERROR_SUCCESS) {
        keys.append(name);
        ++i;
    }
    EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
    // The place of A_b shows how case is ignored. The underscore lies between the capitals and the
    // small letters, so comparing as capitals puts AB first, while comparing as small letters
    // would put A_b first.
    EXPECT_EQ(keys, QStringList({"AB", "A_b", "Edit", "HelpBubbles", "Library", "main", "Show"}));
    EXPECT_EQ(RegEnumKeyEx(key, 1000, &name), ERROR_NO_MORE_ITEMS);

    QStringList values;
    for (i = 0; (rc = RegEnumValue(key, i, &name)) == ERROR_SUCCESS; ++i)
        values.append(name);
    EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(values, QStringList({"3", "1", "34", "10"}));

    // Counts and longest lengths; names need room for their terminating zero.
    DWORD subKeys = 0, longestKey = 0, valueCount = 0, longestName = 0, longestData = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &valueCount,
                              &longestName, &longestData),
              ERROR_SUCCESS);
    // Counts only what lies directly in this key. The default values set in the seven sub-keys do
    // not add to the four values here.
    EXPECT_EQ(subKeys, 7u);
    EXPECT_EQ(longestKey, 11u); // HelpBubbles
    EXPECT_EQ(valueCount, 4u);
    EXPECT_EQ(longestName, 2u);
    EXPECT_EQ(longestData, 4u);
    // Index 3 is HelpBubbles with 11 letters. Room for 11 fails for want of the zero, and 12
    // succeeds. Afterwards room holds 11 again, the length without the zero, so it can't be passed
    // on unchanged to the next call.
    DWORD room = 11;
    EXPECT_EQ(RegEnumKeyEx(key, 3, &name, &room), ERROR_MORE_DATA);
    room = 12;
    ASSERT_EQ(RegEnumKeyEx(key, 3, &name, &room), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("HelpBubbles"));
    EXPECT_EQ(room, 11u);

    // A value's data with the buffer protocol while enumerating.
    DWORD type = 0, size = 2;
    BYTE data[4] = {};
    room = 3;
    // Name and data have separate limits. The name 34 fits into 3, but the number needs 4 bytes
    // and only 2 are offered, so the call fails and puts the needed 4 into size.
    EXPECT_EQ(RegEnumValue(key, 2, &name, &room, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(room, 2u); // the name fitted: its length came back
    // The failed call left 2 in room, too little for a second try. Size needs no reset, since it
    // now holds just the 4 bytes required.
    room = 3;
    ASSERT_EQ(RegEnumValue(key, 2, &name, &room, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("34"));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data[0], 1);
    room = 2;
    EXPECT_EQ(RegEnumValue(key, 2, &name, &room), ERROR_MORE_DATA);
    RegCloseKey(key);

    // A key without sub-keys or values ends at once.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base + QStringLiteral("\\Edit"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // Edit has a default value but no sub-keys, so already the first index is past the end.
    EXPECT_EQ(RegEnumKeyEx(key, 0, &name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST(RegistryHandles, InvalidAndClosedHandles)
{
    DWORD number = 0;
    QString name;
    // None of these numbers belongs to an open key. Reading, writing, enumerating and closing must
    // each check the handle before doing anything else.
    EXPECT_EQ(RegQueryValueEx(HKEY(0), QStringLiteral("x"), &number), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(HKEY(0x4711), QStringLiteral("x"), DWORD(1)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyEx(HKEY(0x80000005u), 0, &name), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY(0x4711)), ERROR_INVALID_HANDLE);
    // Closing a root succeeds but does not end its use, as the next call works with the same root.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    HKEY key{};
    ASSERT_EQ(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    HKEY sub{};
    // A handle is a base for relative paths.
    ASSERT_EQ(Create(key, QStringLiteral("Unter"), &sub), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(sub, QStringLiteral("x"), DWORD(3)), ERROR_SUCCESS);
    // The helper gives the same answer for a value of another type as for an absent one, so this
    // text alone does not prove that nothing is there.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain + QStringLiteral("\\Unter"), QStringLiteral("x")),
              QStringLiteral("<missing>")); // a number, not a text
    ASSERT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    // The key Unter still exists, so it is the closed handle that is refused and not the path
    // behind it.
    EXPECT_EQ(RegSetValueEx(sub, QStringLiteral("x"), DWORD(1)), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

// Opens the same key with different rights and tries each kind of call. The rights belong to the
// handle and are checked when it is used, not only when it is opened.
TEST(RegistryHandles, AccessRightsAreChecked)
{
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Zahl"), 1), ERROR_SUCCESS);
    struct Case {
        const char* what;
        REGSAM access;
        bool query, set, enumerate, create;
    };
    // The combined rights cover several columns: read allows querying values and listing sub-keys,
    // write allows setting values and creating sub-keys.
    const Case cases[] = {
        {"query", KEY_QUERY_VALUE, true, false, false, false},
        {"set", KEY_SET_VALUE, false, true, false, false},
        {"read", KEY_READ, true, false, true, false},
        {"write", KEY_WRITE, false, true, false, true},
        {"all", KEY_ALL_ACCESS, true, true, true, true},
    };
    for (const Case& c : cases) {
        HKEY key{};
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, c.access, &key), ERROR_SUCCESS);
        auto expected = [](bool allowed) { return allowed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; };
        DWORD number = 0;
        QString name;
        HKEY sub{};
        EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Zahl"), &number), expected(c.query)) << c.what;
        EXPECT_EQ(RegSetValueEx(key, QStringLiteral("Zahl"), DWORD(2)), expected(c.set)) << c.what;
        // Listing values depends on the right to query, not on the one to enumerate, which covers
        // sub-keys only.
        EXPECT_EQ(RegEnumValue(key, 0, &name), expected(c.query)) << c.what;
        // Compares only with the refusal, because an allowed call may still find nothing. In the
        // read case no sub-key exists yet and the call reports the end, while in the last case it
        // finds the one made by the write case.
        EXPECT_EQ(RegEnumKeyEx(key, 0, &name) == ERROR_ACCESS_DENIED, !c.enumerate) << c.what;
        // The case's own name makes sure that the key is new. An existing one would merely be
        // opened, which needs no right, and the check would then pass for the wrong reason.
        EXPECT_EQ(Create(key, QString::fromLatin1(c.what), &sub), expected(c.create)) << c.what;
        RegCloseKey(sub);
        RegCloseKey(key);
    }
    // Opening an existing key needs no right of the parent handle.
    HKEY parent{}, child{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_QUERY_VALUE, &parent), ERROR_SUCCESS);
    // Relies on the loop above, where the write case created this key. The parent handle may only
    // query values, the same right that was refused when the query case tried to create a key.
    EXPECT_EQ(Create(parent, QStringLiteral("write"), &child), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);
}
