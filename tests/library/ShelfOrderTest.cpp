// The shelf's albums and their order file: listing a shelf, merging the
// stored order, moving an entry, and the shelf tree's folders.
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "support/Editor.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Runs the library page of a real editor against a shelf folder on disk and checks both what the
// page lists and what it leaves in the order file. A test first puts albums, folders or an order
// file in place, then has the shelf listed, because the page picks up the files at that moment. It
// then compares the names, paths and steps held in memory with the bytes on disk. Moving entries
// is tested on made-up books without files, and the shelf tree on folders and links.
class ShelfOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        form_ = std::make_unique<testsupport::OwnEditor>();
    }
    void TearDown() override { form_.reset(); }

    testsupport::EditorFace& F() { return *form_; }

    void Album(const QString& name) { Write(shelf_ + QLatin1Char('/') + name, QByteArray()); }
    // Makes the parent folder first, so a test may write into a shelf it has just removed. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString OrderFile() const { return shelf_ + QStringLiteral("/AlbOrder.lst"); }
    QByteArray ReadOrder() const
    {
        QFile file(OrderFile());
        // The marker keeps a file that is missing apart from one that is there but empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void List()
    {
        // A copy is handed over, so shelf_ stays as it is whatever the call does with its
        // argument.
        QString folder = shelf_;
        F().Library().GoToFolder(folder, false, 1, false, false);
    }

    QString shelf_;
    std::unique_ptr<testsupport::OwnEditor> form_;
};

TEST_F(ShelfOrder, ListingTakesOnlyAlbumFiles)
{
    // Two of the five count: the suffix matches in any case, but a leading dot, another suffix or
    // something behind ".kvb" rules a file out.
    for (const char* name : {"Urlaub.kvb", "Garten.KVB", ".Versteckt.kvb", "Notiz.txt", "Urlaub.kvb.bak"})
        Album(QString::fromUtf8(name));
    // A folder is no album, even with an album's suffix.
    QDir().mkpath(shelf_ + QStringLiteral("/Ordner.kvb"));
    List();
    EXPECT_EQ(F().Library().AlbumNames(), (QStringList{"Garten", "Urlaub"}));
    EXPECT_EQ(F().Library().AlbumPaths(), (QStringList{shelf_ + "/Garten.KVB", shelf_ + "/Urlaub.kvb"}));
    EXPECT_EQ(F().Library().BookSteps(), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(F().Library().ShelfLabel(), QStringLiteral("Alben"));

    // In edit mode the placeholder book comes last, and is never written.
    F().EditMode = true;
    List();
    EXPECT_EQ(F().Library().AlbumNames(), (QStringList{"Garten", "Urlaub", "Neues Album erstellen"}));
    // The placeholder has a name but no path, as no file stands behind it.
    EXPECT_EQ(F().Library().AlbumPaths().last(), QString());
    F().Library().SaveAlbumOrder();
    EXPECT_EQ(ReadOrder(), QByteArray("Garten\r\nUrlaub\r\n"));
}

// A listed album trades places with the one standing where it belongs; it is not inserted there.
// With A, B, C, D and only D listed, D swaps with A, which gives D, B, C, A. Lines that name no
// album, or one already placed, use up no place.
TEST_F(ShelfOrder, MergeTable)
{
    struct Case {
        const char* name;
        QStringList albums;                  // listed in this order (by name)
        std::optional<QByteArray> file;      // AlbOrder.lst before, none: missing
        QStringList order;                   // the shelf afterwards
        std::optional<QByteArray> rewritten; // the file afterwards when rewritten
    };
    const QStringList abc{"A", "B", "C"};
    const QList<Case> cases{
        {"missing file", abc, std::nullopt, abc, QByteArray("A\r\nB\r\nC\r\n")},
        {"blanks and case", abc, QByteArray("  b \r\nA\r\nc\r\n"), {"B", "A", "C"}, std::nullopt},
        {"empty lines", abc, QByteArray("\r\nC\r\n\r\n\r\nB\nA\r\n\r\n"), {"C", "B", "A"}, std::nullopt},
        {"one listed",
         {"A", "B", "C", "D"},
         QByteArray("D\r\n"),
         {"D", "B", "C", "A"},
         QByteArray("D\r\nB\r\nC\r\nA\r\n")},
        {"vanished album",
         abc,
         QByteArray("X\r\nC\r\nA\r\nB\r\n"),
         {"C", "A", "B"},
         QByteArray("C\r\nA\r\nB\r\n")},
        {"duplicates",
         abc,
         QByteArray("B\r\nb\r\nB\r\nA\r\nC\r\nC\r\n"),
         {"B", "A", "C"},
         QByteArray("B\r\nA\r\nC\r\n")},
        {"all duplicates of one",
         abc,
         QByteArray("C\r\nC\r\nC\r\nC\r\nC\r\n"),
         {"C", "B", "A"},
         QByteArray("C\r\nB\r\nA\r\n")},
        {"unchanged", abc, QByteArray("A\r\nB\r\nC\r\n"), abc, std::nullopt},
        {"Windows-1252 file",
         {QString::fromUtf8("Grüße"), "Zoo"},
         QByteArray("Zoo\r\nGr\xfc\xdf"
                    "e\r\n"),
         {"Zoo", QString::fromUtf8("Grüße")},
         std::nullopt},
        {"names beyond Windows-1252",
         {QString::fromUtf8("Łódź"), QString::fromUtf8("Αθήνα")},
         QByteArray("\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1\r\n\xc5\x81\xc3\xb3\x64\xc5\xba\r\n"),
         {QString::fromUtf8("Αθήνα"), QString::fromUtf8("Łódź")},
         std::nullopt},
        {"names beyond Windows-1252, new file",
         {QString::fromUtf8("Łódź"), QString::fromUtf8("Αθήνα")},
         std::nullopt,
         {QString::fromUtf8("Łódź"), QString::fromUtf8("Αθήνα")},
         QString::fromUtf8("Łódź\r\nΑθήνα\r\n").toUtf8()},
    };
    // Three days back, so that any write during the test would show as a newer time.
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An order file left by the case before would otherwise shape this one.
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_);
        for (const QString& album : c.albums)
            Album(album + QStringLiteral(".kvb"));
        if (c.file) {
            Write(OrderFile(), *c.file);
            // Opened again only to set the time, after the write is finished, since writing would
            // renew it. ReadWrite keeps the content, where WriteOnly alone would empty the file.
            QFile file(OrderFile());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        List();
        EXPECT_EQ(F().Library().AlbumNames(), c.order);
        // Names and paths are separate lists and must be reordered together, or a book would open
        // another album.
        for (qsizetype i = 0; i < F().Library().AlbumNames().size(); ++i)
            EXPECT_EQ(QFileInfo(F().Library().AlbumPaths()[i]).completeBaseName(),
                      F().Library().AlbumNames()[i]);
        if (c.rewritten) {
            EXPECT_EQ(ReadOrder(), *c.rewritten);
        } else {
            // Reads the case's own file, so a case without one must give the rewritten bytes.
            EXPECT_EQ(ReadOrder(), *c.file);
            EXPECT_EQ(QFileInfo(OrderFile()).lastModified(), past) << "an unchanged order is not written";
        }
    }
}

TEST_F(ShelfOrder, EmptyShelfNeitherReadsNorWritesTheFile)
{
    List();
    EXPECT_TRUE(F().Library().AlbumNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(OrderFile()));
    // A shelf folder that is not there is an empty shelf.
    QString gone = shelf_ + QStringLiteral("/weg");
    F().Library().GoToFolder(gone, false, 1, false, false);
    EXPECT_TRUE(F().Library().AlbumNames().isEmpty());
    EXPECT_EQ(F().Library().ShelfLabel(), QStringLiteral("weg"));
}

// Places count from 1, and the books between the two move up by one: 2 to 5 takes B out and sets
// it behind E, giving A, C, D, E, B. With a place outside 1 to 5, such as 0 or 6, nothing moves.
TEST_F(ShelfOrder, MoveAlbumEntryBothWays)
{
    struct Case {
        int32_t from, to;
        QStringList order;
    };
    const QList<Case> cases{{2, 5, {"A", "C", "D", "E", "B"}}, {5, 2, {"A", "E", "B", "C", "D"}},
                            {1, 5, {"B", "C", "D", "E", "A"}}, {3, 3, {"A", "B", "C", "D", "E"}},
                            {0, 2, {"A", "B", "C", "D", "E"}}, {2, 6, {"A", "B", "C", "D", "E"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        F().Library().SetBooks({"A", "B", "C", "D", "E"},
                               {"/s/A.kvb", "/s/B.kvb", "/s/C.kvb", "/s/D.kvb", "/s/E.kvb"});
        // A different step for each book, so that a step travelling with its book would show.
        for (int32_t book = 1; book <= 5; ++book)
            F().Library().SetBookStep(book, uint8_t(book));
        int32_t from = c.from, to = c.to;
        F().Library().MoveAlbumEntry(from, to);
        EXPECT_EQ(F().Library().AlbumNames(), c.order);
        for (qsizetype i = 0; i < 5; ++i)
            EXPECT_EQ(F().Library().AlbumPaths()[i], QStringLiteral("/s/%1.kvb").arg(c.order[i]));
        EXPECT_EQ(F().Library().BookSteps(), (std::vector<uint8_t>{1, 2, 3, 4, 5})) << "steps stay in place";
    }
}

// The shelf tree lists each folder once, also when links lead back into it,
// and never shows hidden folders or album photo folders.
TEST_F(ShelfOrder, ShelfTreeWalksEveryFolderOnce)
{
    const QString outside = testsupport::HomeDir() + QStringLiteral("/Anderswo");
    for (const char* folder : {"Reisen/Italien", "Familie", ".versteckt", "Urlaub_Photos"})
        QDir().mkpath(shelf_ + QLatin1Char('/') + QString::fromUtf8(folder));
    QDir().mkpath(outside);
    // Leads back to the shelf's root, so a walk that followed it blindly would never end.
    ASSERT_TRUE(QFile::link(shelf_, shelf_ + QStringLiteral("/Reisen/Italien/Schleife")));
    // A second way to a folder of the shelf: it is listed at its real place only, although Familie
    // sorts before Reisen.
    ASSERT_TRUE(QFile::link(shelf_ + QStringLiteral("/Reisen"), shelf_ + QStringLiteral("/Familie/Reisen")));
    // A link to a folder outside the shelf is listed, under the link's own path.
    ASSERT_TRUE(QFile::link(outside, shelf_ + QStringLiteral("/Verknüpft")));
    modKorvi::CfgLibraryPath = shelf_;

    QStringList clicked;
    // Set before the refresh, which itself clicks the chosen node.
    F().Library().ShelfTree().NodeClick = [&](forms::Node& node) { clicked << node.Key(); };
    // The blank at the end is meant: the node clicked is the one without it.
    F().Library().ShelfTree().RefreshList(false, shelf_ + QStringLiteral("/Reisen "));
    QStringList keys;
    // A std::function, since the lambda calls itself. Siblings are taken in the loop and children
    // by recursion, so each folder comes right before its subfolders, and the root's key is cut to
    // an empty string.
    std::function<void(forms::Node*)> walk = [&](forms::Node* node) {
        for (; node; node = node->Next()) {
            keys << node->Key().mid(shelf_.size());
            walk(node->Child());
        }
    };
    walk(F().Library().ShelfTree().Roots().value(0));
    EXPECT_EQ(keys,
              (QStringList{"", "/Familie", "/Reisen", "/Reisen/Italien", QString::fromUtf8("/Verknüpft")}));
    EXPECT_EQ(F().Library().ShelfTree().Item(shelf_)->Text(), QStringLiteral("Meine Alben"));
    EXPECT_EQ(clicked, QStringList{shelf_ + QStringLiteral("/Reisen")});
    // The setting is global and would outlast this test.
    modKorvi::CfgLibraryPath.clear();
}

} // namespace
