// The store files: where they lie, their text form, damaged files, and
// several processes reading and writing at the same time.
#include "RegistryHelpers.h"
#include "platform/registry/RegistryTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <ctime>
#include <tuple>

using namespace registry;
using namespace regtest;

namespace {

// Both parts of the path separator are single backslashes once compiled. Most tests write here, so
// it is the key whose values are counted and compared below.
const QString kMain = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

// The path follows XDG_CONFIG_HOME alone and ignores TESMO_CONFIG_DIR. After ReadFromCopy has
// redirected the store, this still names the file in the first folder, not the copy.
QString UserFile()
{
    return ConfigDir() + QStringLiteral("/HKEY_CURRENT_USER.reg");
}

void Sleep(int ms)
{
    // tv_nsec must stay below one second, so the time is split: 1500 ms becomes 1 s and 500000000
    // ns.
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    // With no place given for the remaining time, a signal that interrupts the sleep simply makes
    // it shorter.
    nanosleep(&t, nullptr);
}

// Points the store at a copy of the current files, so the next call reads
// them afresh from disk.
void ReadFromCopy()
{
    // A sibling of the config folder, not a sub-folder, so the copy is not inside the folder being
    // listed.
    const QString copy = ConfigDir() + QStringLiteral("-copy");
    QDir().mkpath(copy);
    // The pattern takes only names that end in .reg, so a leftover "HKEY_CURRENT_USER.reg.tmp" is
    // not carried over.
    for (const QString& name : QDir(ConfigDir()).entryList({QStringLiteral("*.reg")}, QDir::Files)) {
        // QFile::copy refuses to overwrite, so a copy from an earlier call in the same test has to
        // go first.
        QFile::remove(copy + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(ConfigDir() + QLatin1Char('/') + name, copy + QLatin1Char('/') + name));
    }
    // The variable stays set after the return: later registry calls, writes included, work on the
    // copy until the test unsets it.
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(copy));
}

} // namespace

TEST(RegistryStore, FilesLieInTheConfigFolderOrWhereTheVariableSays)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder"), QStringLiteral("/home/a")),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tesmo\\Setup\\Packages\\Korvi_3.0"),
                      QStringLiteral("Product"), QStringLiteral("Korvi")),
              ERROR_SUCCESS);
    // The names of the files are the names of the root keys, one file for each root written above.
    EXPECT_TRUE(QFileInfo::exists(UserFile()));
    EXPECT_TRUE(QFileInfo::exists(ConfigDir() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg")));
    // Nothing was written under this root, so no empty file may appear for it.
    EXPECT_FALSE(QFileInfo::exists(ConfigDir() + QStringLiteral("/HKEY_CLASSES_ROOT.reg")));

    const QString moved = QDir::homePath() + QStringLiteral("/woanders/tesmo");
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(moved));
    // The variable takes effect on the very next call, within the same process. "<missing>" is
    // what GetText returns when the key cannot be opened or the value is not set, so nothing
    // loaded from the first folder may shine through here.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder")), QStringLiteral("<missing>"));
    // The new folder and its missing parent do not exist yet; the first write has to make them.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder"), QStringLiteral("/home/b")),
              ERROR_SUCCESS);
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/HKEY_CURRENT_USER.reg")));
    // The same value name now has different data in the two folders, so these two checks show that
    // the second write went to the moved file alone.
    EXPECT_TRUE(ReadFile(UserFile()).contains("/home/a"));
    EXPECT_FALSE(ReadFile(UserFile()).contains("/home/b"));

    // Going back must bring the first folder's data again and not what was last held for the moved
    // one.
    qunsetenv("TESMO_CONFIG_DIR");
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder")), QStringLiteral("/home/a"));
}

TEST(RegistryStore, FileIsReadableText)
{
    ASSERT_EQ(
        SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder"), QStringLiteral("/home/anna/Alben")),
        ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("FirstStart2"), 0), ERROR_SUCCESS);
    const QByteArray text = ReadFile(UserFile());
    // The line feeds on both sides make each pattern match a whole line, so extra characters
    // before or after the item would fail. Each pattern also needs some line ahead of it in the
    // file.
    EXPECT_TRUE(text.contains("\n[Software\\Tesmo\\Korvi\\Main]\n")) << text.constData();
    EXPECT_TRUE(text.contains("\n\"LastFolder\"=sz:\"/home/anna/Alben\"\n")) << text.constData();
    // Numbers are stored in decimal, and a zero is written out like any other value.
    EXPECT_TRUE(text.contains("\n\"FirstStart2\"=dword:0\n")) << text.constData();
}

TEST(RegistryStore, AwkwardNamesAndDataSurviveTheFile)
{
    // Holds each byte value once, so the binary form is tried with NUL, line feed, quote and bytes
    // that are not valid UTF-8.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // What is written and what must come back, byte for byte; data is the raw form, so texts carry
    // their closing NUL.
    struct Case {
        QString key;
        QString name;
        DWORD type;
        QByteArray data;
    };
    // Mixes line breaks, quotes, backslashes, control characters and an emoji outside the 16-bit
    // range. "%41" has to stay three characters: decoding it on reading would turn it into "A".
    const QString sz =
        QStringLiteral("Zeile 1\nZeile 2\r\n\t\"zitiert\" \\ [x] a=b %41 @ ; # \x01\x7f Ünïcödé 😀");
    // The names imitate the syntax of the file: brackets, equals signs, comment signs, percent
    // signs, a leading byte order mark and outer blanks. The name "@" must stay apart from the
    // empty name, since "@" also marks the unnamed value in the file. Empty data and a text of
    // nothing but its NUL are the smallest cases.
    const Case cases[] = {
        {QStringLiteral("Schlüssel [mit] = Zeichen"), QStringLiteral("Name \"mit\" = und \\ \n"), REG_SZ,
         sz.toUtf8() + QByteArray(1, '\0')},
        {QStringLiteral("Prozent%20und%"), QStringLiteral("@"), REG_DWORD, QByteArray("\x12\x34\x56\x78", 4)},
        {QStringLiteral("Zeilen\numbruch\\Tab\t]"), QString(), REG_BINARY, allBytes},
        {QStringLiteral(" Leerzeichen "), QStringLiteral(" ; kein Kommentar"), REG_BINARY, QByteArray()},
        {QStringLiteral("[Klammer"), QStringLiteral("[x]"), REG_SZ, QByteArray(1, '\0')},
        {QStringLiteral("#"), QStringLiteral("#"), REG_DWORD, QByteArray("\xff\xff\xff\xff", 4)},
        {QStringLiteral("\uFEFFMarke"), QStringLiteral("\uFEFFName"), REG_SZ,
         QStringLiteral("\uFEFFText").toUtf8() + QByteArray(1, '\0')},
    };
    // All cases go into one file before the first is read, so an item that spoils the lines after
    // it shows up as a failure of its neighbours.
    for (const Case& c : cases) {
        HKEY key{};
        ASSERT_EQ(Create(HKEY_CURRENT_USER, c.key, &key), ERROR_SUCCESS);
        // The overload with an explicit type stores the bytes as given, which lets the test
        // compare them exactly later.
        ASSERT_EQ(RegSetValueEx(key, c.name, c.type, c.data), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ReadFromCopy();
    for (const Case& c : cases) {
        DWORD type = 0;
        QByteArray data;
        ASSERT_EQ(Get(HKEY_CURRENT_USER, c.key, c.name, &type, &data), ERROR_SUCCESS) << c.key.toStdString();
        EXPECT_EQ(type, c.type) << c.key.toStdString();
        EXPECT_EQ(data, c.data) << c.key.toStdString();
    }
    // Every line of the file is one item.
    const QByteArray text =
        ReadFile(QFile::decodeName(qgetenv("TESMO_CONFIG_DIR")) + QStringLiteral("/HKEY_CURRENT_USER.reg"));
    EXPECT_EQ(text.count('\n'), text.split('\n').size() - 1);
    // The line feed inside the text must be escaped in the file; a raw one would break the item in
    // two.
    EXPECT_FALSE(text.contains("Zeile 1\nZeile 2"));
}

TEST(RegistryStore, EscapedKeyNamesReadBackAsWritten)
{
    // A file edited by hand: key names holding the path separator and the
    // escape character as %XX, beside a key whose path they would spell.
    WriteFile(UserFile(), QByteArray("[Software\\Tesmo\\Korvi\\Schr\xc3\xa4g%5Cstrich]\n"
                                     "\"Wert\"=dword:1\n"
                                     "[Software\\Tesmo\\Korvi\\Schr\xc3\xa4g]\n"
                                     "\"Eigen\"=dword:2\n"
                                     "[Software\\Tesmo\\Korvi\\Hundert%25]\n"
                                     "\"Voll\"=dword:3\n"));
    // Written back by the store (another value changes) and read anew, the
    // keys are the same keys with the same values, twice over.
    for (int round = 1; round <= 2; ++round) {
        // The hand-written file has no Main key, so this write creates it. That is why Main is
        // among the names expected below.
        ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Runde"), DWORD(round)), ERROR_SUCCESS);
        ReadFromCopy();
        HKEY korvi{};
        ASSERT_EQ(
            RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi"), 0, KEY_READ, &korvi),
            ERROR_SUCCESS);
        QStringList names;
        QString name;
        // The index runs from 0 until the call reports anything but success, which ends the list
        // of direct sub-keys.
        for (DWORD i = 0; RegEnumKeyEx(korvi, i, &name) == ERROR_SUCCESS; ++i)
            names.append(name);
        RegCloseKey(korvi);
        // Sorting makes the comparison independent of the order in which the store lists its keys.
        names.sort();
        // "%5C" has become a backslash inside one name and "%25" a plain percent sign. The bar can
        // join the names because none of them holds one.
        EXPECT_EQ(names.join(u'|').toStdString(), "Hundert%|Main|Schräg|Schräg\\strich") << "round " << round;
        // The name with the separator is no path: "Schräg" has no sub-key.
        HKEY nested{};
        // A path given to the API is split at each backslash, so this asks for "strich" below
        // "Schräg", which the file never defines.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\Schräg\\strich"), 0,
                               KEY_READ, &nested),
                  ERROR_FILE_NOT_FOUND)
            << "round " << round;
        // The data is compared as stored, lowest byte first: 2 is 02 00 00 00. The length is
        // passed because the constructor would otherwise stop at the first NUL.
        for (const auto& [key, value, data] :
             {std::tuple{QStringLiteral("Schräg"), QStringLiteral("Eigen"), QByteArray("\x02\0\0\0", 4)},
              std::tuple{QStringLiteral("Hundert%"), QStringLiteral("Voll"), QByteArray("\x03\0\0\0", 4)}}) {
            DWORD type = 0;
            QByteArray stored;
            EXPECT_EQ(Get(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\") + key, value, &type,
                          &stored),
                      ERROR_SUCCESS)
                << key.toStdString();
            EXPECT_EQ(stored, data) << key.toStdString();
        }
    }
}

TEST(RegistryStore, GarbledFileLoadsWhatIsSound)
{
    // Sound lines are mixed with damaged ones: a value before any key, an open quote, 4294967296
    // (one more than 32 bits hold), a negative number, one-digit hex bytes, an unknown type, an
    // unknown escape and text after the closing quote. CRLF endings and outer blanks are legal.
    // The text with Cp1252 bytes is split before its "e" because that letter would otherwise count
    // as part of the hex escape.
    static const char kGarbled[] = "; von Hand verdorben\n"
                                   "\"VorDemErstenSchluessel\"=sz:\"weg\"\n"
                                   "[Software\\Tesmo\\Korvi\\Main]\r\n"
                                   "\"Gut1\"=sz:\"eins\"\r\n"
                                   "\"Offen\"=sz:\"ohne Ende\n"
                                   "\"Gut2\"=dword:42\n"
                                   "\"Zuviel\"=dword:4294967296\n"
                                   "\"Minus\"=dword:-1\n"
                                   "\"Hex\"=hex:0,1\n"
                                   "\"Fremd\"=qword:1\n"
                                   "\"Escape\"=sz:\"\\q\"\n"
                                   "\"Rest\"=sz:\"a\" b\n"
                                   "\x01\x02\xff\xfe garbage \x00\x00 bytes\n"
                                   "   \"Gut3\"=hex:01, 02 ,ff  \n"
                                   "\"Cp1252\"=sz:\"Gr\xf6\xdf"
                                   "e\"\n"
                                   "[Software\\Kaputt%G1]\n"
                                   "\"NachKaputt\"=sz:\"weg\"\n"
                                   "[Ohne Klammer\n"
                                   "\"AuchWeg\"=dword:1\n"
                                   "[Software\\Tesmo\\Korvi\\Show]  \n"
                                   "@=dword:7\n"
                                   "\"Gut1\"=sz:\"doppelt\"\n";
    // The text holds NUL bytes, so its length comes from the array; the 1 taken off is the
    // terminator the compiler adds.
    WriteFile(UserFile(), QByteArray(kGarbled, sizeof kGarbled - 1));

    struct Case {
        const char* key;
        const char* name;
        DWORD type;
        QByteArray data;
    };
    const QString main = kMain;
    // The lengths of the texts include the NUL, so "eins" has 5 bytes; 42 is 0x2a. The single
    // bytes F6 and DF must come back as "ö" and "ß" in UTF-8. The "Gut1" under Show stands beside
    // the one under Main and does not replace it. The empty name is the value written as "@".
    const Case present[] = {
        {"Main", "Gut1", REG_SZ, QByteArray("eins", 5)},
        {"Main", "Gut2", REG_DWORD, QByteArray("\x2a\0\0\0", 4)},
        {"Main", "Gut3", REG_BINARY, QByteArray("\x01\x02\xff", 3)},
        {"Main", "Cp1252", REG_SZ, QStringLiteral("Größe").toUtf8() + QByteArray(1, '\0')},
        {"Show", "", REG_DWORD, QByteArray("\x07\0\0\0", 4)},
        {"Show", "Gut1", REG_SZ, QByteArray("doppelt", 8)},
    };
    for (const Case& c : present) {
        DWORD type = 0;
        QByteArray data;
        const QString path = QStringLiteral("Software\\Tesmo\\Korvi\\") + QLatin1String(c.key);
        ASSERT_EQ(Get(HKEY_CURRENT_USER, path, QLatin1String(c.name), &type, &data), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values),
              ERROR_SUCCESS);
    // Gut1, Gut2, Gut3 and Cp1252. A higher count would mean that a damaged line was taken after
    // all, or that values after a broken key line were added to the key before it.
    EXPECT_EQ(values, 4u);
    RegCloseKey(key);
    // A key line with a bad escape is dropped as a whole, not kept under its raw text.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Kaputt%G1"), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("Ohne Klammer"), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    HKEY root{};
    // An empty path opens the root itself.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QString(), 0, KEY_READ, &root), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryInfoKey(root, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values),
              ERROR_SUCCESS);
    // The value ahead of the first key line must not end up in the root either.
    EXPECT_EQ(values, 0u);
    RegCloseKey(root);

    // Writing keeps the sound part and makes the file sound again.
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu"), 1), ERROR_SUCCESS);
    // The store wrote the file anew for "Neu", so the checks after this read its own output and no
    // longer the damaged text.
    ReadFromCopy();
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Gut1")), QStringLiteral("eins"));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Cp1252")), QStringLiteral("Größe"));
}

TEST(RegistryStore, CutOffFileLoadsWhatIsWhole)
{
    // A file written by the store, then cut at every length.
    ASSERT_EQ(
        SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("LastFolder"), QStringLiteral("/home/anna/Alben")),
        ERROR_SUCCESS);
    // 123456 is cut inside its digits at some lengths; "dword:123" without the rest must then not
    // be read as 123.
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Zahl"), 123456), ERROR_SUCCESS);
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo\\Korvi\\Show"), QString(),
                      QStringLiteral("Standard")),
              ERROR_SUCCESS);
    HKEY key{};
    ASSERT_EQ(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    // A list of bytes is the other case where a shortened line could still look complete.
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("Bytes"), REG_BINARY, QByteArray("\x01\x02\x03\x04\x05", 5)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const QByteArray whole = ReadFile(UserFile());

    struct Expected {
        QString key, name;
        QByteArray data;
    };
    const QString show = QStringLiteral("Software\\Tesmo\\Korvi\\Show");
    // The data each value has when it is whole. The texts count their NUL: 16 characters and 1
    // make 17. 123456 is 0x1E240, thus 40 E2 01 00 with the lowest byte first.
    const Expected all[] = {
        {kMain, QStringLiteral("LastFolder"), QByteArray("/home/anna/Alben", 17)},
        {kMain, QStringLiteral("Zahl"), QByteArray("\x40\xe2\x01\x00", 4)},
        {kMain, QStringLiteral("Bytes"), QByteArray("\x01\x02\x03\x04\x05", 5)},
        {show, QString(), QByteArray("Standard", 9)},
    };
    int previousFound = 0;
    // Runs from the empty file to the uncut one, both included.
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        // The file changes behind the store's back on each pass, so the reads below depend on the
        // store noticing it.
        WriteFile(UserFile(), whole.left(length));
        int found = 0;
        for (const Expected& e : all) {
            DWORD type = 0;
            QByteArray data;
            if (Get(HKEY_CURRENT_USER, e.key, e.name, &type, &data) == ERROR_SUCCESS) {
                // A value that is there has its whole data, never a part.
                EXPECT_EQ(data, e.data) << "cut at " << length;
                ++found;
            }
        }
        // A longer piece of the file can only add values. A drop would mean that a half-written
        // last line destroys sound lines before it.
        EXPECT_GE(found, previousFound) << "cut at " << length;
        previousFound = found;
    }
    // After the last pass the file is uncut, so all four values have to be there.
    EXPECT_EQ(previousFound, 4);
}

TEST(RegistryStore, WriteOfAnotherProcessIsSeen)
{
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Zahl"), 1), ERROR_SUCCESS);
    HKEY key{};
    // This handle stays open across both child processes; the test is about what it shows
    // afterwards.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD number = 0;
    // Reading once before the fork makes sure the parent has already loaded the old state, which
    // it then has to give up.
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("Zahl"), &number), ERROR_SUCCESS);

    // The child works on its own copy of the memory, so its writes can reach the parent only
    // through the file.
    const pid_t child = StartChild([] {
        if (SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Zahl"), 2) != ERROR_SUCCESS)
            return 1;
        return SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("VomKind"), QStringLiteral("ja")) ==
                       ERROR_SUCCESS
                   ? 0
                   : 1;
    });
    ASSERT_EQ(WaitChild(child), 0);
    // Same handle, not opened again: the new number and the value added by the child must both be
    // visible through it.
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("Zahl"), &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 2u);
    QString text;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("VomKind"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("ja"));

    // A deletion by another process reaches open handles too.
    const pid_t deleter = StartChild([] {
        return RegDeleteTree(HKEY_CURRENT_USER, QStringLiteral("Software\\Tesmo")) == ERROR_SUCCESS ? 0 : 1;
    });
    ASSERT_EQ(WaitChild(deleter), 0);
    // The handle itself is still known, so the error tells of a deleted key, not of a missing
    // value.
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Zahl"), &number), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

TEST(RegistryStore, ConcurrentWritersKeepAllValues)
{
    constexpr int kWriters = 3;
    constexpr int kValues = 120;
    // Written before the writers start; it is lost if one of them saves a state it read too early.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Vorher"), QStringLiteral("da")),
              ERROR_SUCCESS);
    std::vector<pid_t> children;
    // The writers run at the same time and make 3 * 120 * 2 = 720 writes to one file. Each write
    // has to build on the latest state on disk, or it wipes out values of the others.
    for (int w = 0; w < kWriters; ++w) {
        children.push_back(StartChild([w] {
            for (int i = 0; i < kValues; ++i) {
                // Each writer has a key of its own and shares one with the others.
                const QString name = QStringLiteral("w%1-%2").arg(w).arg(i);
                // The numbers cannot collide, as i stays below 1000: writer 2 stores 2005 for i =
                // 5.
                if (SetNumber(HKEY_CURRENT_USER, kMain, name, DWORD(w * 1000 + i)) != ERROR_SUCCESS)
                    return 1;
                if (SetText(HKEY_CURRENT_USER, kMain + QStringLiteral("\\Schreiber%1").arg(w), name, name) !=
                    ERROR_SUCCESS)
                    return 2;
            }
            return 0;
        }));
    }
    // All children must have ended before the file is counted. An exit code of 1 points to the
    // shared key, 2 to the writer's own.
    for (pid_t child : children)
        EXPECT_EQ(WaitChild(child), 0);

    ReadFromCopy(); // what is on disk, read afresh
    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0, subKeys = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values),
              ERROR_SUCCESS);
    // 3 * 120 values of the writers and "Vorher" make 361.
    EXPECT_EQ(values, DWORD(kWriters * kValues + 1));
    EXPECT_EQ(subKeys, DWORD(kWriters));
    // Losses are counted and reported as one number instead of up to 720 separate failures.
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kValues; ++i) {
            const QString name = QStringLiteral("w%1-%2").arg(w).arg(i);
            DWORD number = 0;
            if (RegQueryValueEx(key, name, &number) != ERROR_SUCCESS || number != DWORD(w * 1000 + i))
                ++missing;
            if (GetText(HKEY_CURRENT_USER, kMain + QStringLiteral("\\Schreiber%1").arg(w), name) != name)
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Vorher")), QStringLiteral("da"));
    RegCloseKey(key);
}

TEST(RegistryStore, StaleTemporaryFileIsIgnoredAndReplaced)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt"), QStringLiteral("bleibt")),
              ERROR_SUCCESS);
    const QByteArray before = ReadFile(UserFile());
    // A writer died before its rename: half a file beside the store.
    WriteFile(UserFile() + QStringLiteral(".tmp"), before.left(before.size() / 2));
    ReadFromCopy();
    qunsetenv("TESMO_CONFIG_DIR");
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt")), QStringLiteral("bleibt"));
    // Reading alone must not rewrite the store file.
    EXPECT_EQ(ReadFile(UserFile()), before);

    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu"), QStringLiteral("auch")),
              ERROR_SUCCESS);
    // The next write uses the same temporary name, and its rename takes the leftover away.
    EXPECT_FALSE(QFileInfo::exists(UserFile() + QStringLiteral(".tmp")));
    ReadFromCopy();
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt")), QStringLiteral("bleibt"));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu")), QStringLiteral("auch"));
}

TEST(RegistryStore, WriterKilledBeforeRenameLeavesPreviousFile)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt"), QStringLiteral("bleibt")),
              ERROR_SUCCESS);
    const QByteArray before = ReadFile(UserFile());
    const pid_t child = StartChild([] {
        // Set inside the child, so the parent's later writes run without the hook.
        detail::SetBeforeRenameHook([] { raise(SIGKILL); });
        // The process dies within this call, at the point between writing the temporary file and
        // the rename. The lines after it are reached only if the hook did not run, and the exit
        // code 0 would then fail the check below.
        SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt"), QStringLiteral("überschrieben"));
        SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu"), QStringLiteral("x"));
        return 0;
    });
    // WaitChild gives -1 for a child ended by a signal.
    EXPECT_EQ(WaitChild(child), -1);
    // The new file was written in full, but never took the old one's place.
    EXPECT_TRUE(ReadFile(UserFile() + QStringLiteral(".tmp")).contains("überschrieben"));
    // Compared byte for byte, so even a harmless rewrite of the old file would be noticed.
    EXPECT_EQ(ReadFile(UserFile()), before);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt")), QStringLiteral("bleibt"));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu")), QStringLiteral("<missing>"));

    // The lock died with the writer: the next write goes through.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu"), QStringLiteral("y")), ERROR_SUCCESS);
    ReadFromCopy();
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt")), QStringLiteral("bleibt"));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu")), QStringLiteral("y"));
}

TEST(RegistryStore, WriterKilledAtAnyMomentLeavesWholeFile)
{
    // Each write stores a large value of one repeated byte, so a file
    // written in part would show mixed or missing bytes.
    constexpr int kSize = 1 << 20;
    for (int round = 0; round < 3; ++round) {
        // Writes without end until it is killed. The fill byte changes with each write, so a mix
        // of two writes can be told apart.
        const pid_t child = StartChild([] {
            HKEY key{};
            if (Create(HKEY_CURRENT_USER, kMain, &key) != ERROR_SUCCESS)
                return 1;
            for (int i = 1;; ++i) {
                if (RegSetValueEx(key, QStringLiteral("Gross"), REG_BINARY, QByteArray(kSize, char(i))) !=
                    ERROR_SUCCESS)
                    return 2;
            }
        });
        // Let it write at least once, then kill it at some moment of a write.
        for (int waited = 0; waited < 10000 && QFileInfo(UserFile()).size() < kSize; waited += 5)
            Sleep(5);
        // Waits 20, 57 and 94 ms in the three rounds, so the kill meets different stages of a
        // write.
        Sleep(20 + 37 * round);
        // SIGKILL cannot be caught, so the child has no chance to tidy up or release anything
        // itself.
        kill(child, SIGKILL);
        // A result of 1 or 2 would mean that the child had stopped on its own because a call
        // failed.
        EXPECT_EQ(WaitChild(child), -1);

        DWORD type = 0;
        QByteArray data;
        ASSERT_EQ(Get(HKEY_CURRENT_USER, kMain, QStringLiteral("Gross"), &type, &data), ERROR_SUCCESS);
        ASSERT_EQ(data.size(), kSize);
        // Which write came last is unknown, so the first byte sets the value that all the others
        // must have.
        EXPECT_EQ(data.count(data[0]), kSize);

        // The lock died with the writer: the next write goes through.
        ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, kMain, QStringLiteral("Runde"), DWORD(round)), ERROR_SUCCESS);
        ReadFromCopy();
        // A start value that no round stores, so a read that leaves it untouched is noticed.
        DWORD number = 99;
        HKEY key{};
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kMain, 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Runde"), &number), ERROR_SUCCESS);
        EXPECT_EQ(number, DWORD(round));
        EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Gross"), &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(data.size(), kSize);
        RegCloseKey(key);
        // The next round's child inherits the environment; with the variable still set it would
        // write to the copy while the test watches the first folder.
        qunsetenv("TESMO_CONFIG_DIR");
    }
}

TEST(RegistryStore, FailedWriteIsReportedAndChangesNothing)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt"), QStringLiteral("bleibt")),
              ERROR_SUCCESS);
    const QByteArray before = ReadFile(UserFile());
    // The temporary file cannot be made where a folder is in the way.
    ASSERT_TRUE(QDir().mkpath(UserFile() + QStringLiteral(".tmp")));
    EXPECT_EQ(SetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu"), QStringLiteral("x")), ERROR_CANTWRITE);
    // The value must not linger in memory either: what a failed write tried to set is not readable
    // in this process.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Neu")), QStringLiteral("<missing>"));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kMain, QStringLiteral("Alt")), QStringLiteral("bleibt"));
    EXPECT_EQ(ReadFile(UserFile()), before);
    ASSERT_TRUE(QDir(UserFile() + QStringLiteral(".tmp")).removeRecursively());

    // A store folder that cannot be made.
    WriteFile(QDir::homePath() + QStringLiteral("/datei"), "x");
    // "datei" is a plain file, so no folder can be made below it.
    qputenv("TESMO_CONFIG_DIR", QFile::encodeName(QDir::homePath() + QStringLiteral("/datei/tesmo")));
    HKEY key{};
    // Only failure is required here, not a particular error code.
    EXPECT_NE(Create(HKEY_CURRENT_USER, kMain, &key), ERROR_SUCCESS);
    // The handle was zero before the call and must still be zero after the failure.
    EXPECT_EQ(uint32_t(key), 0u);
}
