#include "platform/shell/Folders.h"
#include "ShellTestUtil.h"

#include <gtest/gtest.h>

using namespace shell;
using namespace shelltest;

TEST(Folders, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"IMG_0001.JPG", "*.jpg", true},
        {"bild.jpeg", "*.jpg", false},
        {"Urlaub.KVB", "*.kvb", true},
        {"ohne_punkt", "*.*", true},
        {"ohne_punkt", "*", true},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"Öl.txt", "öl.*", true},
        {"photo1.jpg", "photo?.jpg", true},
        {"photo12.jpg", "photo?.jpg", false},
        {"x.jpg.bak", "*.jpg", false},
        {"aaa", "*a*a*a*", true},
        {"ab", "*a*a*", false},
        {"", "*", true},
        {"name", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.pattern);
        EXPECT_EQ(MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches);
    }
}

TEST(Folders, ListingFiltersByPatternAndKind)
{
    const QString dir = Home() + QStringLiteral("/liste");
    for (const char* name : {"b.JPG", "a.jpg", "c.png", "Album.kvb", ".versteckt.jpg"})
        Write(dir + QLatin1Char('/') + QLatin1String(name), "x");
    QDir().mkpath(dir + QStringLiteral("/Ordner.jpg"));

    QStringList names;
    for (const FolderEntry& e : ListFolder(dir, QStringLiteral("*.jpg"), Files))
        names << e.name;
    EXPECT_EQ(names, (QStringList{".versteckt.jpg", "a.jpg", "b.JPG"}));

    names.clear();
    for (const FolderEntry& e : ListFolder(dir + QStringLiteral("/"), QStringLiteral("*.*"), Folders))
        names << e.name;
    EXPECT_EQ(names, QStringList{"Ordner.jpg"});
    // A backslash is part of a name: "dir\" is another folder, not there.
    EXPECT_TRUE(ListFolder(dir + QStringLiteral("\\"), QStringLiteral("*.*"), Folders).isEmpty());

    EXPECT_EQ(ListFolder(dir, QStringLiteral("*")).size(), 6);
    EXPECT_TRUE(ListFolder(dir + QStringLiteral("/fehlt")).isEmpty());
    EXPECT_FALSE(IsFolderEmpty(dir));
    EXPECT_TRUE(IsFolderEmpty(dir + QStringLiteral("/Ordner.jpg")));
    EXPECT_TRUE(IsFolderEmpty(dir + QStringLiteral("/fehlt")));
}

TEST(Folders, WalkEndsOnALinkLoopAndListsEachFileOnce)
{
    const QString root = Home() + QStringLiteral("/baum");
    Write(root + QStringLiteral("/a/eins.jpg"), "1");
    Write(root + QStringLiteral("/a/b/zwei.jpg"), "2");
    Write(root + QStringLiteral("/drei.JPG"), "3");
    // b links back to its grandparent, and a second link to a.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/b/schleife")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/zweiter-weg")));
    // A link to a folder outside is followed.
    Write(Home() + QStringLiteral("/draussen/vier.jpg"), "4");
    ASSERT_TRUE(QFile::link(Home() + QStringLiteral("/draussen"), root + QStringLiteral("/aussen")));

    QStringList contents;
    for (const QString& path : FindFiles(root, QStringLiteral("*.jpg")))
        contents << QString::fromLatin1(Read(path));
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"1", "2", "3", "4"}));

    // Stopping the walk stops it.
    int visited = 0;
    EXPECT_FALSE(WalkFolder(root, [&](const FolderEntry&) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);
    EXPECT_TRUE(
        WalkFolder(Home() + QStringLiteral("/gibt-es-nicht"), [](const FolderEntry&) { return true; }));
}

TEST(Folders, WalkFilesFirstGoesDepthFirstWithEachFoldersFilesBeforeItsSubFolders)
{
    const QString root = Home() + QStringLiteral("/suche");
    Write(root + QStringLiteral("/z.jpg"), "z");
    Write(root + QStringLiteral("/a/eins.jpg"), "1");
    Write(root + QStringLiteral("/a/b/zwei.jpg"), "2");
    Write(root + QStringLiteral("/a/zz.jpg"), "zz");
    Write(root + QStringLiteral("/c/drei.jpg"), "3");
    Write(root + QStringLiteral("/weg/nie.jpg"), "x");
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/b/schleife")));
    // A link into the system's own folders is never entered.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), root + QStringLiteral("/c/prozesse")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/sys"), root + QStringLiteral("/c/system")));

    QStringList visited;
    EXPECT_TRUE(WalkFilesFirst(root, [&](const FolderEntry& e) {
        visited << e.path.mid(root.size() + 1);
        return e.name == QStringLiteral("weg") ? WalkOn::SkipFolder : WalkOn::Next;
    }));
    EXPECT_EQ(visited, (QStringList{"z.jpg", "a", "a/eins.jpg", "a/zz.jpg", "a/b", "a/b/zwei.jpg", "c",
                                    "c/drei.jpg", "weg"}));

    // Stopping stops.
    int count = 0;
    EXPECT_FALSE(WalkFilesFirst(root, [&](const FolderEntry&) { return ++count < 3 ? WalkOn::Next : WalkOn::Stop; }));
    EXPECT_EQ(count, 3);

    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/proc/self")));
    EXPECT_TRUE(IsSystemFolder(root + QStringLiteral("/c/system")));
    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/dev")));
    EXPECT_FALSE(IsSystemFolder(root));
    EXPECT_FALSE(IsSystemFolder(QStringLiteral("/devices")));
    // Walking a system folder itself finds nothing.
    EXPECT_TRUE(WalkFilesFirst(QStringLiteral("/proc"), [&](const FolderEntry&) {
        ADD_FAILURE() << "walked into /proc";
        return WalkOn::Stop;
    }));
}
