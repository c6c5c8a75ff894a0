// Version blocks of files and the order of package versions.
#include "SetupFixture.h"

#include "setup/modVersion.h"

using namespace setuptest;

namespace {

// Checks how version numbers are read and ordered, for version blocks inside files and for dotted
// package version strings. Each test that needs a file writes it into the test's home through
// File() and hands its path to modVersion; the last test works on plain strings. The two
// comparisons report differently: files give 1 or 2 for the side that is newer, packages give 1 or
// -1, and 0 means equal in both.
class VersionTest : public SetupFixture {
protected:
    // Returns the full path, ready for the modVersion calls. The path depends on the name alone,
    // so files needed side by side in one test take different names.
    QString File(const QString& name, const QByteArray& data)
    {
        const QString path = Home() + u'/' + name;
        Write(path, data);
        return path;
    }
};

TEST_F(VersionTest, CompareFileVersions)
{
    const QString v2 = File("v2", Versioned("a", 2, 0, 0, 0));
    const QString v1999 = File("v1999", Versioned("b", 1, 9, 9, 9));
    const QString same = File("same", Versioned("c", 1, 2, 3, 4));
    const QString same2 = File("same2", Versioned("d", 1, 2, 3, 4));
    const QString big = File("big", Versioned("e", 40000, 0, 0, 0));
    const QString one = File("one", Versioned("f", 1, 0, 0, 0));
    const QString plain = File("plain", "no block");
    // A file with a block beats one without; -1 means that neither side has a version, as with a
    // missing file against a plain one.
    struct Case {
        QString a, b;
        int32_t expected;
    } cases[] = {
        {v2, v1999, 1},   {v1999, v2, 2},   {same, same2, 0},
        {v2, plain, 1},   {plain, v2, 2},   {plain, plain, -1},
        {big, one, 1}, // parts are whole numbers up to 65535
        {Home() + "/missing", plain, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modVersion::CompareFileVersions(c.a, c.b), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
    // 40000 does not fit a signed 16-bit number, where it would turn negative and lose against 1.
    EXPECT_EQ(modVersion::CompareVersionPart(40000, 1), 1);
    EXPECT_EQ(modVersion::CompareVersionPart(1, 40000), 2);
    EXPECT_EQ(modVersion::CompareVersionPart(7, 7), 0);
}

TEST_F(VersionTest, DescribesVersionLanguageAndSystem)
{
    // The block lies between other bytes, so it has to be found inside the file, not just at its
    // start.
    const QString file = File("xp", QByteArray("head") +
                                        sys::MakeVersionBlock(sys::MakeVersion(5, 1, 2600, 0, 0x0407, 1252, 0x00040004)) +
                                        QByteArray("tail"));
    EXPECT_EQ(modVersion::GetFileVersionText(file),
              QStringLiteral("Version: 5.1.2600.0\r\nSprache: Deutsch (Deutschland)\r\nBetriebssystem: NT-Win32"));
    // The text's lines end in \r\n, so the section before the first \r is the version line alone.
    EXPECT_EQ(modVersion::GetFileVersionText(File("big", Versioned("x", 40000, 1))).section(u'\r', 0, 0),
              QStringLiteral("Version: 40000.1.0.0"));
    EXPECT_TRUE(modVersion::GetFileVersionText(File("plain", "x")).isEmpty());
    EXPECT_TRUE(modVersion::GetFileLanguageName(File("plain2", "x")).isEmpty());
    EXPECT_EQ(modVersion::GetOSName(0x00040004), QStringLiteral("NT-Win32"));
    EXPECT_EQ(modVersion::GetOSName(0x00040000), QStringLiteral("Unbekannt"));
    EXPECT_EQ(modVersion::StringBeforeNull(QStringLiteral("ab") + QChar(0) + "c"), QStringLiteral("ab"));
    EXPECT_EQ(modVersion::StringBeforeNull(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(VersionTest, TheBuildEmbedsAVersionBlockIntoEachProgram)
{
    for (const char* program : {"instavo", "korvo", "bindax"}) {
        modVersion::VS_FIXEDFILEINFO info;
        // ASSERT ends the test here if no block is found, so info is not read unfilled.
        ASSERT_TRUE(modVersion::GetFileVersion(testsupport::BuildDir() + "/bin/" + program, info)) << program;
        // The upper 16 bits of dwFileVersionMS hold the first version part.
        EXPECT_EQ(info.dwFileVersionMS >> 16, 3u) << program;
        EXPECT_EQ(modVersion::GetFileLanguageName(testsupport::BuildDir() + "/bin/" + program),
                  QStringLiteral("Deutsch (Deutschland)"));
    }
}

TEST_F(VersionTest, PackageVersionsComparePartByPart)
{
    // Parts compare as numbers, so 1.10 is above 1.9. A missing part counts as 0 (1.0 equals 1),
    // as does a part without digits, and letters after the digits are ignored (2.1b equals 2.1).
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"2.0", "1.99", 1}, {"2.1b", "2.1", 0},
        {"1.0", "1", 0},    {"3", "3.0.1", -1},  {"a", "0", 0},       {"10", "9.9", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modVersion::ComparePackageVersions(c.a, c.b), c.expected) << c.a << " " << c.b;
    // One part above zero is enough: 0.5 counts as a version, 0.0 does not.
    EXPECT_TRUE(modVersion::HasPackageVersion("0.5"));
    EXPECT_TRUE(modVersion::HasPackageVersion("3.0"));
    EXPECT_FALSE(modVersion::HasPackageVersion("beta"));
    EXPECT_FALSE(modVersion::HasPackageVersion("0.0"));
}

} // namespace
