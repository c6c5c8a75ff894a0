// The one containment check of the program: whole path parts, case counting;
// and what stands at a single path.
#include "platform/sys/PathInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(PathInfo, InsideAFolderComparesWholePartsWithCase)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
        bool insideOrSame;
    };
    const Case cases[] = {
        {"/home/anna/Alben/Reise.kvb", "/home/anna/Alben", true, true},
        // Another case is another folder.
        {"/HOME/anna/alben/x.kvb", "/home/anna/Alben/", false, false},
        {"/home/anna/alben", "/home/anna/Alben", false, false},
        // ".." leads out of the folder.
        {"/home/anna/Alben/../Geheim/x", "/home/anna/Alben", false, false},
        {"/home/anna/Alben/x/../y.kvb", "/home/anna/Alben", true, true},
        {"/home/anna/Alben/..", "/home/anna/Alben", false, false},
        {"/home/anna/Alben", "/home/anna/Alben/Reise/..", false, true},
        // A prefix that is no parent.
        {"/a/bc", "/a/b", false, false},
        {"/home/anna/Alben2/Reise.kvb", "/home/anna/Alben", false, false},
        // Trailing and doubled separators.
        {"/home/anna/Alben", "/home/anna/Alben//", false, true},
        {"/home/anna/Alben/", "/home/anna/Alben", false, true},
        {"/home//anna/Alben/x", "/home/anna/", true, true},
        // A backslash is part of a name.
        {"/home/anna/Alben\\Reise.kvb", "/home/anna/Alben", false, false},
        {"D:\\Alben\\Reise.kvb", "D:/Alben", false, false},
        {"/home/anna", "/home/anna/Alben", false, false},
        {"/x/a.kvb", "", false, false},
        {"", "/", false, false},
        {"/a.kvb", "/", true, true},
        {"/", "/", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(sys::IsInsideFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside);
        EXPECT_EQ(sys::IsInsideFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder), true),
                  c.insideOrSame);
    }
}

// What stands at a path: a file, a folder, a link to either, a link whose
// target is gone, or nothing.
TEST(PathInfo, NamesSizesAndRealPathsOfWhatStandsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QFile file(root + "/Foto.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    ASSERT_TRUE(QDir(root).mkdir("Alben"));
    ASSERT_TRUE(QFile::link(root + "/Foto.jpg", root + "/Verweis.jpg"));
    ASSERT_TRUE(QFile::link(root + "/Fehlt.jpg", root + "/Verwaist.jpg"));
    struct Case {
        QString path;
        bool taken;
        qint64 size;
        QString real;
    };
    const Case cases[] = {
        {root + "/Foto.jpg", true, 5, root + "/Foto.jpg"},
        {root + "/Alben/../Foto.jpg", true, 5, root + "/Foto.jpg"},
        {root + "/Verweis.jpg", true, 5, root + "/Foto.jpg"},
        // A link whose target is gone takes its name, yet nothing is there to read.
        {root + "/Verwaist.jpg", true, -1, ""},
        {root + "/Fehlt.jpg", false, -1, ""},
        {root + "/Alben", true, QFileInfo(root + "/Alben").size(), root + "/Alben"},
        {"", false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(sys::NameTaken(c.path), c.taken);
        EXPECT_EQ(sys::FileSize(c.path), c.size);
        EXPECT_EQ(sys::CanonicalPath(c.path), c.real);
    }
}

// A folder takes files when one can really be made there; the probe leaves
// nothing behind.
TEST(PathInfo, AFolderTakesFilesWhenOneCanBeMadeThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(sys::FolderTakesFiles(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(sys::FolderTakesFiles(dir.path() + "/Fehlt"));
    QFile file(dir.path() + "/Datei");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(sys::FolderTakesFiles(dir.path() + "/Datei"));
}

TEST(PathInfo, AFileCanBeReplacedWhereTheFolderAndItsStickyBitAllow)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to hand files to another user";
    // Outside the test's own temporary folder, which only its user may enter.
    QTemporaryDir dir(QStringLiteral("/tmp/korvi-rights-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const uid_t other = 65534; // the unprivileged user of every system
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(base.constData(), 0755), 0);
    auto folder = [&](const char* name, mode_t mode, uid_t owner) {
        const QString path = dir.path() + "/" + QString::fromLatin1(name);
        EXPECT_TRUE(QDir().mkdir(path));
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
    };
    auto file = [&](const char* name, uid_t owner) {
        const QString path = dir.path() + "/" + QString::fromLatin1(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
    };
    folder("gemeinsam", 01777, 0);  // a shared library
    folder("offen", 0777, 0);       // open to all, without the sticky bit
    folder("fremd", 0755, 0);       // someone else's folder
    folder("eigen", 01777, other);  // shared, but this user's own
    file("gemeinsam/vom Verwalter.kvb", 0);
    file("gemeinsam/eigenes.kvb", other);
    file("offen/vom Verwalter.kvb", 0);
    file("fremd/eigenes.kvb", other);
    file("eigen/vom Verwalter.kvb", 0);

    const struct {
        const char* path;
        bool replaceable;
    } cases[] = {
        {"gemeinsam/vom Verwalter.kvb", false}, {"gemeinsam/eigenes.kvb", true},
        {"gemeinsam/neu.kvb", true},            {"offen/vom Verwalter.kvb", true},
        {"fremd/eigenes.kvb", false},           {"eigen/vom Verwalter.kvb", true},
        {"fehlt/neu.kvb", false},
    };
    // Asked as the other user, in a process of its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(other) != 0 || ::setuid(other) != 0)
            ::_exit(100);
        int wrong = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (sys::CanReplaceFile(dir.path() + "/" + QString::fromLatin1(cases[i].path)) != cases[i].replaceable)
                wrong |= 1 << i;
        }
        ::_exit(wrong);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int wrong = WEXITSTATUS(status);
    ASSERT_NE(wrong, 100) << "could not become the other user";
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(wrong & (1 << i)) << cases[i].path;
    // The superuser replaces everywhere a folder takes files.
    EXPECT_TRUE(sys::CanReplaceFile(dir.path() + "/gemeinsam/eigenes.kvb"));
}
