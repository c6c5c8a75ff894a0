/*
 * Checks pattern matching, folder listings, tree walks and the removal of empty folders on real
 * trees that each test builds below the test home. Listings are compared by name, and walks by the
 * paths their callback receives, mostly in the exact order of the visits. The callback steers the
 * walk through its return value, and the walk reports whether it ran to its end. Symbolic links
 * run through most of the trees, as loops, second ways to a folder, ways out of the tree or ways
 * into system folders, because they decide whether a walk ends and what it may touch.
 */
#include "platform/sys/Folders.h"
#include "ShellTestUtil.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace sys;
using namespace shelltest;

TEST(Folders, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern has to cover the whole name, so x.jpg.bak does not match *.jpg. A star may stand
    // for nothing, which lets aaa match *a*a*a*, while ab fails *a*a* for want of a second a. A
    // question mark takes exactly one character, so ac fails a?c. *.* also accepts names without a
    // dot, and an empty pattern matches no name.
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
        // The literals hold UTF-8, so they are decoded first; otherwise Ö and ö would be pairs of
        // bytes and not letters that differ in case.
        EXPECT_EQ(MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches);
    }
}

TEST(Folders, ListingFiltersByPatternAndKind)
{
    const QString dir = Home() + QStringLiteral("/liste");
    for (const char* name : {"b.JPG", "a.jpg", "c.png", "Album.kvb", ".versteckt.jpg"})
        Write(dir + QLatin1Char('/') + QLatin1String(name), "x");
    // A folder whose name fits the file pattern: only the kind can keep it out of the first
    // listing.
    QDir().mkpath(dir + QStringLiteral("/Ordner.jpg"));

    QStringList names;
    for (const FolderEntry& e : ListFolder(dir, QStringLiteral("*.jpg"), Files))
        names << e.name;
    // The files were created with b.JPG first, so this also fixes the sorted order, and the hidden
    // file is part of the listing.
    EXPECT_EQ(names, (QStringList{".versteckt.jpg", "a.jpg", "b.JPG"}));

    names.clear();
    // A slash at the end of the folder's path makes no difference.
    for (const FolderEntry& e : ListFolder(dir + QStringLiteral("/"), QStringLiteral("*.*"), Folders))
        names << e.name;
    EXPECT_EQ(names, QStringList{"Ordner.jpg"});
    // A backslash is part of a name: "dir\" is another folder, not there.
    EXPECT_TRUE(ListFolder(dir + QStringLiteral("\\"), QStringLiteral("*.*"), Folders).isEmpty());

    // Five files and one folder make 6: without a kind, both are listed.
    EXPECT_EQ(ListFolder(dir, QStringLiteral("*")).size(), 6);
    // A missing folder is no error but lists as empty, and IsFolderEmpty below calls it empty too.
    // Callers cannot tell the two apart by these functions.
    EXPECT_TRUE(ListFolder(dir + QStringLiteral("/fehlt")).isEmpty());
    EXPECT_FALSE(IsFolderEmpty(dir));
    EXPECT_TRUE(IsFolderEmpty(dir + QStringLiteral("/Ordner.jpg")));
    EXPECT_TRUE(IsFolderEmpty(dir + QStringLiteral("/fehlt")));
}

TEST(Folders, TheFileNamesOfAFolderAreWhatTheFullListingCallsFiles)
{
    // Files, hidden ones, a folder, a link to a file, to a folder and to
    // nothing: the quick listing names what the full listing counts as files.
    const QString dir = Home() + QStringLiteral("/schnell");
    for (const char* name : {"b.JPG", "a.jpg", ".versteckt.jpg", "Ä ö.png"})
        Write(dir + QLatin1Char('/') + QString::fromUtf8(name), "x");
    QDir().mkpath(dir + QStringLiteral("/Ordner"));
    QFile::link(dir + QStringLiteral("/a.jpg"), dir + QStringLiteral("/zu-datei"));
    QFile::link(dir + QStringLiteral("/Ordner"), dir + QStringLiteral("/zu-ordner"));
    // The target of this link does not exist. Both listings must still name the link, as a file.
    QFile::link(dir + QStringLiteral("/fehlt"), dir + QStringLiteral("/zu-nichts"));

    QStringList full;
    for (const FolderEntry& e : ListFolder(dir, QStringLiteral("*"), Files))
        full << e.name;
    QStringList quick = ListFileNames(dir);
    // Both lists are sorted before the comparison, so the quick listing is not held to any order.
    quick.sort();
    full.sort();
    EXPECT_EQ(quick, full);
    // zu-ordner is missing because the link leads to a folder. Ä comes last since the sort goes by
    // character code, where it follows z.
    EXPECT_EQ(quick, (QStringList{".versteckt.jpg", "a.jpg", "b.JPG", "zu-datei", "zu-nichts", "Ä ö.png"}));
    EXPECT_EQ(ListFileNames(dir + QStringLiteral("/")).size(), quick.size());
    EXPECT_TRUE(ListFileNames(dir + QStringLiteral("/Ordner")).isEmpty());
    EXPECT_TRUE(ListFileNames(dir + QStringLiteral("/fehlt")).isEmpty());
    // A path that names a file, like a null path, gives an empty list.
    EXPECT_TRUE(ListFileNames(dir + QStringLiteral("/a.jpg")).isEmpty());
    EXPECT_TRUE(ListFileNames(QString()).isEmpty());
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
    // Contents are compared instead of paths: eins.jpg can be reached through a or through
    // zweiter-weg, and the test leaves open which one the walk takes. A file listed twice would
    // show up as a repeated digit.
    for (const QString& path : FindFiles(root, QStringLiteral("*.jpg")))
        contents << QString::fromLatin1(Read(path));
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"1", "2", "3", "4"}));

    // Stopping the walk stops it.
    int visited = 0;
    // The callback returns true for the first entry and false for the second, so the count stays
    // at 2 and the walk reports that it was stopped.
    EXPECT_FALSE(WalkFolder(root, [&](const FolderEntry&) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);
    // A root that does not exist counts as a walk that ran to its end, not as one that was
    // stopped.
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
        // Cuts off the root and the slash after it, leaving paths such as a/b/zwei.jpg.
        visited << e.path.mid(root.size() + 1);
        // The skipped folder is still reported itself, but its nie.jpg never appears.
        return e.name == QStringLiteral("weg") ? WalkOn::SkipFolder : WalkOn::Next;
    }));
    // z.jpg comes before a although it sorts after it, and a/zz.jpg before a/b, because files go
    // first on each level. The links schleife, prozesse and system are not even reported as
    // entries.
    EXPECT_EQ(visited, (QStringList{"z.jpg", "a", "a/eins.jpg", "a/zz.jpg", "a/b", "a/b/zwei.jpg", "c",
                                    "c/drei.jpg", "weg"}));

    // Stopping stops.
    int count = 0;
    // The first two entries answer Next and the third Stop, so the callback is not called a fourth
    // time.
    EXPECT_FALSE(WalkFilesFirst(root, [&](const FolderEntry&) { return ++count < 3 ? WalkOn::Next : WalkOn::Stop; }));
    EXPECT_EQ(count, 3);

    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/proc/self")));
    // The path itself lies in the test's tree; it is where the link leads that counts.
    EXPECT_TRUE(IsSystemFolder(root + QStringLiteral("/c/system")));
    EXPECT_TRUE(IsSystemFolder(QStringLiteral("/dev")));
    EXPECT_FALSE(IsSystemFolder(root));
    // Begins with the same letters as /dev but is another folder, so whole path parts have to be
    // compared.
    EXPECT_FALSE(IsSystemFolder(QStringLiteral("/devices")));
    // Walking a system folder itself finds nothing.
    EXPECT_TRUE(WalkFilesFirst(QStringLiteral("/proc"), [&](const FolderEntry&) {
        ADD_FAILURE() << "walked into /proc";
        return WalkOn::Stop;
    }));
}

// The guards every walk shares, in each of its orders: a link loop and a
// second way to a folder are walked once, links into the system's own
// folders never, and a tree deeper than any call stack is walked to its
// bottom unless a depth limit stops it.
TEST(Folders, EveryWalkOrderKeepsTheSameGuards)
{
    const QString root = Home() + QStringLiteral("/wald");
    // A failed ASSERT leaves only this helper, so the case still runs and shows its wrong list as
    // well.
    const auto link = [&](const QString& target, const QString& name) {
        ASSERT_TRUE(QFile::link(target, root + u'/' + name)) << name.toStdString();
    };
    QString deep;
    QStringList deepFolders;
    for (int i = 0; i < 300; ++i) {
        // Builds d, d/d, d/d/d and so on, and keeps each step. The 300 paths are exactly the
        // folders a walk from the top reports, in that order; the longest has 599 characters.
        deep += deep.isEmpty() ? QStringLiteral("d") : QStringLiteral("/d");
        deepFolders << deep;
    }
    // One tree together with the way it is walked. The tree is described by a function because
    // each case builds it anew, just before its walk.
    struct Case {
        const char* what;
        std::function<void()> build;
        WalkOrder order;
        int maxDepth;
        QStringList visited; // relative to root, in walk order
    };
    // Depth is counted from 0 for the root's own entries. A limit of 0 therefore gives just a and
    // y.jpg, and a limit of 64 gives the 65 folders at depths 0 to 64.
    const QList<Case> cases{
        {"a link loop and a second way to a folder",
         [&] {
             // Neither link turns up in the expected list: schleife leads back to the root and
             // zwilling to a, both of which the walk has already entered.
             Write(root + QStringLiteral("/a/b/x.jpg"), "x");
             link(root, QStringLiteral("a/b/schleife"));
             link(root + QStringLiteral("/a"), QStringLiteral("a/zwilling"));
         },
         WalkOrder::FoldersFirst, AnyDepth, {"a", "a/b", "a/b/x.jpg"}},
        {"the same breadth first",
         [&] {
             Write(root + QStringLiteral("/a/b/x.jpg"), "x");
             link(root, QStringLiteral("a/b/schleife"));
             link(root + QStringLiteral("/a"), QStringLiteral("a/zwilling"));
         },
         WalkOrder::Levels, AnyDepth, {"a", "a/b", "a/b/x.jpg"}},
        {"links to /proc, /sys and /dev",
         [&] {
             Write(root + QStringLiteral("/f.jpg"), "f");
             link(QStringLiteral("/proc"), QStringLiteral("p"));
             link(QStringLiteral("/sys"), QStringLiteral("s"));
             link(QStringLiteral("/dev"), QStringLiteral("d"));
             link(QStringLiteral("/proc/self"), QStringLiteral("selbst"));
         },
         WalkOrder::Levels, AnyDepth, {"f.jpg"}},
        {"links to /proc files first",
         [&] {
             Write(root + QStringLiteral("/f.jpg"), "f");
             link(QStringLiteral("/proc"), QStringLiteral("p"));
         },
         WalkOrder::FilesFirst, AnyDepth, {"f.jpg"}},
        {"a tree 300 folders deep",
         [&] { Write(root + u'/' + deep + QStringLiteral("/unten.jpg"), "u"); },
         WalkOrder::FoldersFirst, AnyDepth, deepFolders + QStringList{deep + QStringLiteral("/unten.jpg")}},
        {"the same with a depth limit",
         [&] { Write(root + u'/' + deep + QStringLiteral("/unten.jpg"), "u"); },
         WalkOrder::Levels, 64, deepFolders.mid(0, 65)},
        {"only the root's own entries",
         [&] {
             Write(root + QStringLiteral("/a/b/x.jpg"), "x");
             Write(root + QStringLiteral("/y.jpg"), "y");
         },
         WalkOrder::Levels, 0, {"a", "y.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one root, so what the last one built must go before the next is set up.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        c.build();
        QStringList visited;
        EXPECT_TRUE(Walk(root, c.order, [&](const FolderEntry& e) {
            visited << e.path.mid(root.size() + 1);
            // Holds for every entry in every order: its folder and its name put together give its
            // path.
            EXPECT_EQ(FolderOf(e) + u'/' + e.name, e.path);
            return WalkOn::Next;
        }, c.maxDepth));
        EXPECT_EQ(visited, c.visited);
    }
    // A system folder as root gives nothing.
    for (const char* system : {"/proc", "/sys", "/dev"})
        EXPECT_TRUE(Walk(QLatin1String(system), WalkOrder::Levels, [&](const FolderEntry& e) {
            ADD_FAILURE() << "walked " << e.path.toStdString();
            return WalkOn::Stop;
        }));
}

// Removing the empty folders of a tree takes each folder after its content,
// never follows a link, and counts what stays.
TEST(Folders, EmptyFoldersGoInnermostFirst)
{
    const QString root = Home() + QStringLiteral("/leer");
    QDir().mkpath(root + QStringLiteral("/a/b/c"));
    QDir().mkpath(root + QStringLiteral("/z"));
    Write(root + QStringLiteral("/voll/datei"), "x");
    Write(root + QStringLiteral("/.versteckt/datei"), "x");
    // Writing a file and removing it again leaves an empty folder outside the tree, which would be
    // removed if the walk went through the link.
    Write(Home() + QStringLiteral("/draussen/leer/.keep"), "");
    QFile::remove(Home() + QStringLiteral("/draussen/leer/.keep"));
    ASSERT_TRUE(QFile::link(Home() + QStringLiteral("/draussen"), root + QStringLiteral("/link")));

    // The file keeps its folder, and that folder, the hidden one (kept whole)
    // and the link keep the root.
    EXPECT_EQ(RemoveEmptyFolders(root, true), 2);
    // c goes first, then b, then a, each being empty only once the one inside it is gone. The 2
    // returned above fits the root and voll; .versteckt and the link stay as well without adding
    // to it.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/a")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/z")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/voll/datei")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/.versteckt/datei")));
    // Still there although it is empty, because it can be reached only through the link.
    EXPECT_TRUE(QFileInfo::exists(Home() + QStringLiteral("/draussen/leer")));
}
