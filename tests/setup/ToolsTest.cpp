// The setup's small procedures: placeholders, folders, names, file times and
// key trees.
#include "SetupFixture.h"

#include "platform/shell/DesktopFiles.h"
#include "core/modSpclFolder.h"
#include "platform/sys/SingleFiles.h"
#include "setup/modInstall.h"
#include "setup/modTools.h"

using namespace setuptest;
using registry::HKEY_CURRENT_USER;

namespace {

class ToolsTest : public SetupFixture {};

// Placeholders are found in any case and wherever they stand in the path, and backslashes become
// slashes.
TEST_F(ToolsTest, ExpandPathPlaceholders)
{
    CPackage p;
    p.InstalledIn = "/opt/Album";
    const QString programs = modSetup::ProgramFilesPath;
    // Without a package *appdir* stays as it is. With one, both places are filled and the double
    // slash is not tidied: "*APPDIR*\data\*appdir*" gives "/opt/Album/data//opt/Album".
    struct Case {
        QString path;
        const CPackage* package;
        QString expected;
    } cases[] = {
        {"*ProgramS*\\Album", nullptr, programs + "/Album"},
        {"*programs*\\Album", nullptr, programs + "/Album"},
        {"*appdir*\\data", nullptr, "*appdir*/data"},
        {"*APPDIR*\\data\\*appdir*", &p, "/opt/Album/data//opt/Album"},
        {"*windir*", nullptr, modSpclFolder::GetWindowsDir()},
        {"*WinSysDir*\\x.so", nullptr, modSpclFolder::GetSystemDir() + "/x.so"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modInstall::ExpandPathPlaceholders(c.path, c.package), c.expected) << c.path.toStdString();
    EXPECT_EQ(modSpclFolder::GetSystemDir(), modSpclFolder::GetWindowsDir() + "/system");
    // This comes last, after the folder has been asked for several times.
    EXPECT_FALSE(QFile::exists(modSpclFolder::GetWindowsDir())) << "asking for the folder does not make it";
}

TEST_F(ToolsTest, ParentPartsWithEitherSeparator)
{
    // Only a part that is exactly two dots counts. Longer names such as "..b", "b.." or "..." are
    // ordinary, and so is the single dot.
    const struct {
        const char* path;
        bool parent;
    } cases[] = {
        {"..", true},       {"a/../b", true},   {"a\\..\\b", true}, {"a\\..", true},  {"/opt/Album/..", true},
        {"a/..b/c", false}, {"a/b../c", false}, {"...", false},     {"a/./b", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasParentParts(QString::fromUtf8(c.path)), c.parent) << c.path;
}

TEST_F(ToolsTest, SetupFoldersAndProductKeys)
{
    CPackage p;
    p.InstalledIn = Home() + "/Programme/Album";
    // Allowed are the package's folder and what lies below it, the system folder and the Tesmo
    // branch of the programs folder. A path with ".." is refused although it begins with the
    // package's folder, since it leads out of it.
    struct Case {
        QString path;
        bool allowed;
    } cases[] = {
        {p.InstalledIn + "/x", true},
        {p.InstalledIn, true},
        {modSpclFolder::GetSystemDir() + "/lib.so", true},
        {modSetup::ProgramFilesPath + "/Tesmo/Other", true},
        {modSetup::ProgramFilesPath + "/Other", false},
        {p.InstalledIn + "/../x", false},
        {Home() + "/.bashrc", false},
        {"relative/x", false},
        {"/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modInstall::IsSetupFolder(p, c.path), c.allowed) << c.path.toStdString();
    // A product key needs at least one real part below Software\Tesmo, in any case of letters.
    // Extra backslashes do not count as a part, so "Software\Tesmo\\" is refused, as are the
    // setup's own branch and the classes root.
    EXPECT_TRUE(modInstall::IsProductKey(HKEY_CURRENT_USER, "Software\\Tesmo\\Korvi"));
    EXPECT_TRUE(modInstall::IsProductKey(registry::HKEY_LOCAL_MACHINE, "software\\tesmo\\Korvi\\Main\\"));
    EXPECT_FALSE(modInstall::IsProductKey(HKEY_CURRENT_USER, "Software\\Tesmo"));
    EXPECT_FALSE(modInstall::IsProductKey(HKEY_CURRENT_USER, "Software\\Tesmo\\\\"));
    EXPECT_FALSE(modInstall::IsProductKey(HKEY_CURRENT_USER, "Software"));
    EXPECT_FALSE(modInstall::IsProductKey(registry::HKEY_LOCAL_MACHINE, "Software\\Tesmo\\Setup\\Packages"));
    EXPECT_FALSE(modInstall::IsProductKey(registry::HKEY_CLASSES_ROOT, "Software\\Tesmo\\Korvi"));
    EXPECT_FALSE(modInstall::IsProductKey(HKEY_CURRENT_USER, "Software\\Other\\Tesmo"));
}

TEST_F(ToolsTest, CreatePathMakesTheMissingLevelsOnly)
{
    QDir().mkpath(Home() + "/A");
    // The result lists only the levels that were made, outermost first. A existed before and is
    // missing from it, so whoever removes the listed folders later leaves A alone.
    EXPECT_EQ(modTools::CreatePath(Home() + "\\A\\B\\C"), (QStringList{Home() + "/A/B", Home() + "/A/B/C"}));
    EXPECT_TRUE(QFileInfo(Home() + "/A/B/C").isDir());
    EXPECT_TRUE(modTools::CreatePath(Home() + "/A/B/C").isEmpty());
    Write(Home() + "/file", "x");
    // An empty list is returned both when nothing was missing and when the path cannot be made, so
    // it does not tell success from failure.
    EXPECT_TRUE(modTools::CreatePath(Home() + "/file/below").isEmpty());
}

TEST_F(ToolsTest, NamesShortPathsAndFileTimes)
{
    // Forbidden characters are dropped without a substitute, so different names can become equal.
    EXPECT_EQ(modTools::RemoveInvalidFileNameChars("a:b*c?d"), QStringLiteral("abcd"));
    EXPECT_EQ(modTools::RemoveInvalidFileNameChars("<a|b>\"c\"/d\\e"), QStringLiteral("abcde"));
    EXPECT_EQ(modTools::GetShortPath(Home() + "/missing"), QString());
    EXPECT_EQ(modTools::GetShortPath(Home()), Home());

    const QString file = Home() + "/stamp.txt";
    Write(file, "x");
    const QDateTime written(QDate(2004, 5, 6), QTime(7, 8, 9));
    // The last argument selects the time: 1 for the last write, 2 for the creation.
    modTools::SetFileTimeStamp(file, written, 1);
    EXPECT_EQ(sys::FileLastWrite(file), written);
    // The creation time leaves the last write alone.
    const QDateTime created(QDate(2001, 2, 3), QTime(4, 5, 6));
    modTools::SetFileTimeStamp(file, created, 2);
    EXPECT_EQ(sys::FileLastWrite(file), written);
    // Not every file system lets the creation time be set, so it is compared only where setting it
    // works.
    if (sys::SetFileTimeOf(file, created, sys::FileTimeKind::Creation)) {
        EXPECT_EQ(sys::FileCreation(file), created);
    }
    modTools::SetFileTimeStamp(Home() + "/missing", written, 1); // nothing, no failure
}

TEST_F(ToolsTest, DeleteKeyTreeAndEmptyKeys)
{
    modRegTools::SaveString("Software\\Tesmo\\X\\A\\B", "v", "1", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\X\\C", "v", "1", HKEY_CURRENT_USER);
    modRegTools::SaveString("Software\\Tesmo\\Y", "v", "1", HKEY_CURRENT_USER);
    // An empty path, or one of backslashes only, must delete nothing; taken as the root it would
    // clear the whole branch of the user. The three values still being there proves it.
    modRegTools::DeleteKeyTree("", HKEY_CURRENT_USER);
    modRegTools::DeleteKeyTree("\\\\", HKEY_CURRENT_USER);
    EXPECT_EQ(Store().size(), 3);
    modRegTools::DeleteKeyTree("Software\\Tesmo\\X", HKEY_CURRENT_USER);
    EXPECT_EQ(Store(), QStringList{"HKCU\\Software\\Tesmo\\Y: v=1"});
    modRegTools::DeleteValue("Software\\Tesmo\\Y", "v", HKEY_CURRENT_USER);
    // This second key is saved before the clean-up, so that Software still has something in it and
    // the upward removal must stop there.
    modRegTools::SaveString("Software\\Keep", "v", "1", HKEY_CURRENT_USER);
    // Y has lost its only value, so it goes, and then Tesmo, which is left without keys.
    modRegTools::DeleteEmptyKeys("Software\\Tesmo\\Y", HKEY_CURRENT_USER);
    EXPECT_EQ(Store(), QStringList{"HKCU\\Software\\Keep: v=1"});
    // The last key of the store takes its first part along.
    modRegTools::DeleteValue("Software\\Keep", "v", HKEY_CURRENT_USER);
    modRegTools::DeleteEmptyKeys("Software\\Keep", HKEY_CURRENT_USER);
    EXPECT_EQ(Store(), QStringList{});
}

TEST_F(ToolsTest, TheHelperRegistersDescriptionsAndRefusesOtherCommands)
{
    // The helper is run as a separate program, so its exit code is all it reports: 0 for done, 1
    // for a job refused or failed, 2 for a command line it does not know.
    const QString helper = testsupport::BuildDir() + "/bin/bindax";
    const QString xml = medium + "/tesmo-album.xml";
    Write(xml, "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                   "<mime-type type=\"application/x-tesmo-album\"><glob pattern=\"*.kvb\"/></mime-type></mime-info>\n");
    const QString registered = shell::DesktopRegistrationFolder(shell::DesktopFileKind::MimePackage) + "/tesmo-album.xml";
    EXPECT_EQ(QProcess::execute(helper, {xml, "/r"}), 0);
    // The description must arrive unchanged under its own file name, which is how /u finds it
    // again.
    EXPECT_EQ(Read(registered), Read(xml));
    EXPECT_EQ(QProcess::execute(helper, {xml, "/u"}), 0);
    EXPECT_FALSE(QFile::exists(registered));
    EXPECT_EQ(QProcess::execute(helper, {medium + "/plain.txt", "/r"}), 1);
    EXPECT_EQ(QProcess::execute(helper, {xml, "/x"}), 2);
    EXPECT_EQ(QProcess::execute(helper, {}), 2);

    // The removal takes only the setup program of the named folder.
    Write(Home() + "/Setup/instavo", "setup");
    Write(Home() + "/Setup/bindax", "helper");
    Write(Home() + "/Setup/user.txt", "mine");
    Write(Home() + "/Other/instavo", "other");
    // The setup program named here lies outside the given folder, so it is refused; the next call
    // is refused because user.txt is not the setup program.
    EXPECT_EQ(QProcess::execute(helper, {Home() + "/Other/instavo", "/d", Home() + "/Setup"}), 1);
    EXPECT_EQ(QProcess::execute(helper, {Home() + "/Setup/user.txt", "/d", Home() + "/Setup"}), 1);
    EXPECT_EQ(Tree(Home() + "/Setup"), (QStringList{"bindax", "instavo", "user.txt"}));
    // Naming the setup program also takes the helper beside it, but the user's own file stays, and
    // with it the folder.
    EXPECT_EQ(QProcess::execute(helper, {Home() + "/Setup/instavo", "/d", Home() + "/Setup"}), 0);
    EXPECT_EQ(Tree(Home() + "/Setup"), QStringList{"user.txt"});
    EXPECT_EQ(Read(Home() + "/Other/instavo"), "other");
}

} // namespace
