/*
 * Checks the paths SpecialFolderPath gives for numbered folder ids, and that asking for one
 * creates the folder. The first test points the XDG variables into the home folder, then runs one
 * table of ids for the superuser, if the process is one, and for an unprivileged user. The second
 * covers numbers that stand for no folder and a folder that cannot be made. The variables are
 * process-wide and have to be set before the lookups that depend on them.
 */
#include "platform/sys/KnownFolders.h"
#include "ShellTestUtil.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace sys;

TEST(SpecialFolders, FollowTheXdgVariables)
{
    const QString home = QDir::homePath();
    // None of these names is the usual default (.local/share, .config), so a lookup that ignored
    // the variables would not match.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/daten")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/konf")));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home + QStringLiteral("/Meine Dokumente")));
    struct Case {
        int32_t csidl;
        QString expected;
    };
    // The system-wide folders are the superuser's; the tests move them into
    // their home. Another user's are his own.
    const auto check = [&home](bool superuser) {
        SCOPED_TRACE(superuser ? "the superuser" : "a user");
        const std::vector<Case> cases = {
            {CSIDL_PERSONAL, home + "/Meine Dokumente"},
            {CSIDL_DESKTOPDIRECTORY, home + "/Schreibtisch"},
            {CSIDL_MYPICTURES, home + "/Bilder"},
            {CSIDL_APPDATA, home + "/daten"},
            {CSIDL_LOCAL_APPDATA, home + "/daten"},
            {CSIDL_PROGRAMS, home + "/daten/applications"},
            {CSIDL_STARTMENU, home + "/daten/applications"},
            {CSIDL_STARTUP, home + "/konf/autostart"},
            {CSIDL_FONTS, home + "/daten/fonts"},
            {CSIDL_WINDOWS, home + "/daten/tesmo/windows"},
            {CSIDL_SYSTEM, home + "/daten/tesmo/windows/system"},
            {CSIDL_PROGRAM_FILES, superuser ? home + "/system/opt" : home + "/.local/opt"},
            {CSIDL_COMMON_PROGRAMS,
             superuser ? home + "/system/usr/local/share/applications" : home + "/daten/applications"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.csidl);
            // The lookup comes first because it creates the folder that exists() then looks for.
            EXPECT_EQ(SpecialFolderPath(c.csidl), c.expected);
            EXPECT_TRUE(QDir(c.expected).exists()) << "created on request";
        }
        EXPECT_EQ(SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY), home + "/Schreibtisch");
    };
    if (geteuid() == 0)
        check(true);
    testsupport::AsUnprivilegedUser([&check] { check(false); });
}

TEST(SpecialFolders, UnknownNumbersAndUncreatableFoldersGiveEmpty)
{
    EXPECT_EQ(SpecialFolderPath(9999), QString());
    EXPECT_EQ(SpecialFolderPath(-1), QString());
    // The data folder is a file: nothing can be created below it.
    const QString blocked = QDir::homePath() + QStringLiteral("/datei");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
    EXPECT_EQ(SpecialFolderPath(CSIDL_FONTS), QString());
    // With false nothing is created, so the path comes back even here; the empty result above thus
    // comes from the failed creation, not from an unknown id.
    EXPECT_EQ(SpecialFolderPath(CSIDL_FONTS, false), blocked + QStringLiteral("/fonts"));
}
