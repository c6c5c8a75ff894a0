// Folder tree: the places at the top, lazy loading with placeholders,
// collapsing, finding paths, link loops and unreadable folders.
#include "controls/ctlFolderTree.h"
#include "core/modSpclFolder.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The top level is filled while the control is being built. Whatever it depends on, such as
// folders and environment variables, has to be ready before this form is created.
class frmTreeHost : public forms::Form {
public:
    frmTreeHost() { Move(0, 0, 300, 400); }
    ctlFolderTree folders{this};
};

// Builds a small folder tree on disk and then a form showing it. The names cover the special
// cases: a folder without sub-folders, dot folders at two depths, a plain file, and links that
// lead back.
class FolderTreeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        home = testsupport::HomeDir();
        for (const char* dir : {"Alben/Urlaub/2019", "Alben/Urlaub/2020", "Alben/Familie", "Alben/.cache/x",
                                "Leer", ".versteckt/innen", "Schleife/echt"})
            QDir().mkpath(home + QLatin1Char('/') + QLatin1String(dir));
        // A file beside the sub-folders of "Alben", to show that only folders become nodes.
        QFile file(home + QStringLiteral("/Alben/notiz.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // A link back to its own folder, and a link to itself.
        ASSERT_TRUE(
            QFile::link(home + QStringLiteral("/Schleife"), home + QStringLiteral("/Schleife/zurueck")));
        // The first argument is the target and the second the link. This one points at itself, so
        // it can never be resolved to a folder.
        ASSERT_TRUE(QFile::link(home + QStringLiteral("/Schleife/selbst"),
                                home + QStringLiteral("/Schleife/selbst")));
        // Comes last, so that the tree finds the finished folders when it reads them.
        form = std::make_unique<frmTreeHost>();
        form->folders.Move(0, 0, 300, 400);
    }

    ctlFolderTree& Tree() { return form->folders; }
    // Compares paths rather than keys, because a key can carry a prefix that PathOfKey removes.
    // Returns null when no place matches, so callers check the result before they rely on it.
    forms::Node* HomeNode()
    {
        for (forms::Node* node : Tree().tree.Roots())
            if (ctlFolderTree::PathOfKey(node->Key()) == home)
                return node;
        return nullptr;
    }
    // Follows the sibling chain, so the texts come in the order shown and a comparison also checks
    // the sorting. A placeholder appears as an empty string.
    static QStringList ChildTexts(const forms::Node& node)
    {
        QStringList texts;
        for (forms::Node* c = node.Child(); c; c = c->Next())
            texts << c->Text();
        return texts;
    }
    // A folder that has sub-folders but has not been read holds a single child without text or
    // key. That child makes the node expandable and must be gone once the folder is loaded.
    static bool Unloaded(const forms::Node& node)
    {
        return node.Children() == 1 && node.Child()->Text().isEmpty() && node.Child()->Key().isEmpty();
    }

    QString home;
    // A pointer, because the form may only be built in SetUp after the folders exist.
    std::unique_ptr<frmTreeHost> form;
};

} // namespace

TEST(FolderTreeCaption, PlacesShowTheirNameAndPath)
{
    struct Case {
        shell::Drive drive;
        QString text;
    };
    auto drive = [](QString root, QString label, QString caption, bool removable, bool ready) {
        shell::Drive d;
        d.root = root;
        d.volumeName = label;
        d.caption = caption;
        d.removable = removable;
        d.ready = ready;
        return d;
    };
    // The name goes in front of the path only if the drive is ready, not removable and has a
    // caption. Otherwise the path stands alone in brackets. The second row shows that the caption
    // counts, since its volume name is empty.
    const Case cases[] = {
        {drive("/mnt/daten", "Daten", "Daten", false, true), "Daten (/mnt/daten)"},
        {drive("/", "", "Dateisystem", false, true), "Dateisystem (/)"},
        {drive("/mnt/alt", "Alt", "Alt", false, false), "(/mnt/alt)"},               // not ready
        {drive("/media/k/KARTE", "KARTE", "KARTE", true, true), "(/media/k/KARTE)"}, // removable
        {drive("/mnt/x", "", "", false, true), "(/mnt/x)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctlFolderTree::DriveCaption(c.drive), c.text);
}

// The documents place carries the desktop's name of it: the folder's own name
// ("Dokumente", or "Documents" on a home without German folder names), or
// "Persönlicher Ordner" where the documents have no folder of their own.
TEST_F(FolderTreeFixture, TheDocumentsPlaceIsNamedAsTheDesktopNamesIt)
{
    struct Case {
        QString documents;
        const char* name;
    };
    // Kept so that the last line can put it back, since the variable belongs to the whole process
    // and other tests read the documents folder too.
    const QByteArray kept = qgetenv("XDG_DOCUMENTS_DIR");
    for (const Case& c : {Case{home + QStringLiteral("/Dokumente"), "Dokumente"},
                          Case{home + QStringLiteral("/Documents"), "Documents"},
                          Case{home, "Persönlicher Ordner"}}) {
        // Has to be set before the host is built, since the top level is read at that moment. Each
        // case therefore gets its own form instead of the fixture's.
        qputenv("XDG_DOCUMENTS_DIR", c.documents.toLocal8Bit());
        QDir().mkpath(c.documents);
        frmTreeHost host;
        const QList<forms::Node*> roots = host.folders.tree.Roots();
        ASSERT_FALSE(roots.isEmpty());
        EXPECT_EQ(roots.first()->Text(), QString::fromUtf8(c.name)) << c.documents.toStdString();
        // The key of this node starts with "|", and PathOfKey has to return the plain path without
        // it.
        EXPECT_EQ(ctlFolderTree::PathOfKey(roots.first()->Key()), c.documents);
    }
    qputenv("XDG_DOCUMENTS_DIR", kept);
}

TEST_F(FolderTreeFixture, TopLevelHasTheDocumentsFolderThenThePlaces)
{
    const QList<forms::Node*> roots = Tree().tree.Roots();
    ASSERT_GE(roots.size(), 2);
    // The expected path comes from the same kind of lookup rather than a fixed name, so the test
    // holds whatever the documents folder is called.
    const QString docs = modSpclFolder::GetSpecialFolder(0, 5, QString());
    forms::Node* first = roots.first();
    EXPECT_EQ(first->Text(), QFileInfo(docs).fileName());
    EXPECT_EQ(first->Key(), QLatin1Char('|') + docs);
    // This node has a fixed tag in place of its name. Ordinary folders carry their name in lower
    // case, as "alben" does below.
    EXPECT_EQ(first->Tag, QStringLiteral("|mydocs"));
    EXPECT_TRUE(Unloaded(*first));
    // Image numbers start at 1, so 0 would mean that no icon was assigned.
    EXPECT_GT(first->Image(), 0);
    forms::Node* homeNode = HomeNode();
    ASSERT_NE(homeNode, nullptr);
    // The order is part of the contract: the documents come first and the home folder second.
    EXPECT_EQ(homeNode, roots.at(1));
    EXPECT_EQ(homeNode->Text(), QStringLiteral("Persönlicher Ordner (") + home + QLatin1Char(')'));
    EXPECT_TRUE(Unloaded(*homeNode));
    // The documents folder is not listed a second time as a place.
    for (int i = 1; i < roots.size(); ++i)
        EXPECT_NE(ctlFolderTree::PathOfKey(roots[i]->Key()), docs);
    // Nothing is selected at the start, so the path is empty and the question about sub-folders is
    // answered with false.
    EXPECT_TRUE(Tree().CurrentPath().isEmpty());
    EXPECT_FALSE(Tree().CurrentPathHasSubFlds());
}

TEST_F(FolderTreeFixture, ExpandingLoadsOneLevelAndCollapsingForgetsIt)
{
    forms::Node* homeNode = HomeNode();
    ASSERT_NE(homeNode, nullptr);
    // Loads while the call runs, so the children can be checked on the next line.
    homeNode->SetExpanded(true);
    const QStringList top = ChildTexts(*homeNode);
    EXPECT_TRUE(top.contains(QStringLiteral("Alben")));
    EXPECT_TRUE(top.contains(QStringLiteral("Leer")));
    EXPECT_FALSE(top.contains(QStringLiteral(".versteckt"))); // names with a leading dot
    EXPECT_FALSE(top.contains(QStringLiteral(".config")));
    EXPECT_FALSE(top.contains(QString())); // the placeholder is gone
    QStringList sorted = top;
    sorted.sort();
    EXPECT_EQ(top, sorted);

    // The key of a child is its parent's key, a slash and the folder name, which lets a node be
    // looked up without walking the tree.
    forms::Node* alben = Tree().tree.Item(homeNode->Key() + QStringLiteral("/Alben"));
    ASSERT_NE(alben, nullptr);
    EXPECT_EQ(alben->Tag, QStringLiteral("alben"));
    EXPECT_TRUE(Unloaded(*alben)); // has sub-folders, not read yet
    forms::Node* leer = Tree().tree.Item(homeNode->Key() + QStringLiteral("/Leer"));
    ASSERT_NE(leer, nullptr);
    // Without sub-folders there is no placeholder either, so the node offers nothing to open.
    EXPECT_EQ(leer->Children(), 0); // nothing to expand

    alben->SetExpanded(true);
    EXPECT_EQ(ChildTexts(*alben), (QStringList{"Familie", "Urlaub"})); // no files, no dot folders

    // Collapsing drops the children; the next expansion reads the disk again.
    const int images = Tree().IL.Count();
    alben->SetExpanded(false);
    EXPECT_TRUE(Unloaded(*alben));
    // Created while the node is collapsed. It can only appear below if expanding reads the disk
    // again instead of reusing the old children.
    QDir().mkpath(home + QStringLiteral("/Alben/Neu"));
    alben->SetExpanded(true);
    EXPECT_EQ(ChildTexts(*alben), (QStringList{"Familie", "Neu", "Urlaub"}));
    // Icons are kept by path: only the new folder added one.
    EXPECT_EQ(Tree().IL.Count(), images + 1);
    // The index counts from 1, so the icon added last has the same number as the new count.
    EXPECT_EQ(Tree().IL.IndexOf(home + QStringLiteral("/Alben/Neu")), images + 1);
}

TEST_F(FolderTreeFixture, FindPathSelectsAndLoadsOnTheWay)
{
    // Blanks around the path and a slash at its end are ignored. Every level down to the target
    // has to be loaded on the way, since only the top level exists at first.
    EXPECT_TRUE(Tree().FindPath(QStringLiteral("  ") + home + QStringLiteral("/Alben/Urlaub/2020/  ")));
    EXPECT_EQ(Tree().CurrentPath(), home + QStringLiteral("/Alben/Urlaub/2020"));
    EXPECT_FALSE(Tree().CurrentPathHasSubFlds());
    EXPECT_TRUE(HomeNode()->Expanded());

    EXPECT_TRUE(Tree().FindPath(home + QStringLiteral("/Alben")));
    EXPECT_EQ(Tree().CurrentPath(), home + QStringLiteral("/Alben"));
    EXPECT_TRUE(Tree().CurrentPathHasSubFlds());

    // Not found: the selection stays.
    const struct {
        QString path;
    } misses[] = {{home + QStringLiteral("/Alben/Fehlt")},
                  {home + QStringLiteral("/.versteckt/innen")},
                  {QStringLiteral("relativ/pfad")},
                  {QStringLiteral("   ")},
                  {QString()}};
    // The list holds a missing folder, a dot folder that exists on disk but is never listed, a
    // relative path, blanks only, and a null string. Each must return false and leave "Alben"
    // selected.
    for (const auto& m : misses) {
        EXPECT_FALSE(Tree().FindPath(m.path)) << m.path.toStdString();
        EXPECT_EQ(Tree().CurrentPath(), home + QStringLiteral("/Alben"));
    }

    // A place itself.
    EXPECT_TRUE(Tree().FindPath(home + QLatin1Char('/')));
    EXPECT_EQ(Tree().CurrentPath(), home);
}

TEST_F(FolderTreeFixture, FindPathInTheDocumentsFolder)
{
    const QString docs = modSpclFolder::GetSpecialFolder(0, 5, QString());
    // Made before the first search, because the documents node is read only when a path below it
    // is needed.
    QDir().mkpath(docs + QStringLiteral("/Fotos/Sommer"));
    forms::Node* docsNode = Tree().tree.Roots().first();
    EXPECT_TRUE(Tree().FindPath(docs));
    // Compares the node and not just the path, to make sure the entry at the top was chosen.
    EXPECT_EQ(Tree().tree.SelectedItem(), docsNode);
    EXPECT_EQ(Tree().CurrentPath(), docs);
    EXPECT_TRUE(Unloaded(*docsNode)); // selected without expanding it

    // Deeper paths are found below the documents node, with keys that keep
    // its "|" but paths without it.
    EXPECT_TRUE(Tree().FindPath(docs + QStringLiteral("/Fotos/Sommer")));
    EXPECT_EQ(Tree().tree.SelectedItem()->Key(), QLatin1Char('|') + docs + QStringLiteral("/Fotos/Sommer"));
    EXPECT_EQ(Tree().CurrentPath(), docs + QStringLiteral("/Fotos/Sommer"));
}

TEST_F(FolderTreeFixture, LinkLoopsOnlyRepeatWhenExpanded)
{
    // "zurueck" leads to "Schleife" itself, so each step enters the same folder once more and
    // "echt" is found after three rounds. Only the levels asked for are loaded, which is why the
    // loop ends.
    const QString deep = home + QStringLiteral("/Schleife/zurueck/zurueck/zurueck/echt");
    EXPECT_TRUE(Tree().FindPath(deep));
    // The path stays as it was typed and is not resolved to the real folder behind the links.
    EXPECT_EQ(Tree().CurrentPath(), deep);
    forms::Node* loop = Tree().tree.Item(HomeNode()->Key() + QStringLiteral("/Schleife"));
    ASSERT_NE(loop, nullptr);
    // The link to itself leads nowhere and is not shown.
    EXPECT_EQ(ChildTexts(*loop), (QStringList{"echt", "zurueck"}));
    // Collapsing the top of the loop drops the whole chain.
    const int before = Tree().tree.Count();
    loop->SetExpanded(false);
    EXPECT_LT(Tree().tree.Count(), before);
    // The selected node was part of the dropped chain. The selection may be empty or lie
    // elsewhere, but it must no longer point into the removed levels.
    EXPECT_TRUE(Tree().CurrentPath().isEmpty() || !Tree().CurrentPath().startsWith(deep));
}

TEST_F(FolderTreeFixture, UnreadableFoldersEndWithoutChildren)
{
    const testsupport::PermissionsBind bind;
    const QString locked = home + QStringLiteral("/Gesperrt");
    QDir().mkpath(locked + QStringLiteral("/innen"));
    // Done only after the inner folder exists. Without the right to read, the names inside cannot
    // be listed.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    forms::Node* homeNode = HomeNode();
    homeNode->SetExpanded(true);
    forms::Node* node = Tree().tree.Item(homeNode->Key() + QStringLiteral("/Gesperrt"));
    ASSERT_NE(node, nullptr);
    // The folder itself is still shown, because its parent can be read. It gets no placeholder,
    // although it does contain a folder.
    EXPECT_EQ(node->Children(), 0);
    // Gives the rights back, so that the folder can be listed and removed again after the test.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FolderTreeFixture, UnreadableFolderVanishingBeforeExpansionLeavesNoChildren)
{
    // A folder that disappears between listing and expanding cannot be read.
    forms::Node* homeNode = HomeNode();
    homeNode->SetExpanded(true);
    forms::Node* alben = Tree().tree.Item(homeNode->Key() + QStringLiteral("/Alben"));
    ASSERT_NE(alben, nullptr);
    // The node still has its placeholder from the earlier listing, so the tree believes there is
    // something to open.
    ASSERT_TRUE(QDir(home + QStringLiteral("/Alben")).removeRecursively());
    alben->SetExpanded(true);
    // Expanding has to take the placeholder away even when reading fails, or an empty row would
    // remain.
    EXPECT_EQ(alben->Children(), 0);
    EXPECT_FALSE(Tree().FindPath(home + QStringLiteral("/Alben/Urlaub")));
}

TEST_F(FolderTreeFixture, PressingOnANodeSelectsItAndClicks)
{
    form->Show();
    forms::Node* homeNode = HomeNode();
    homeNode->SetExpanded(true);
    // Lets the pending layout and paint events run, so that the rows have their positions before
    // the hit test.
    forms::DoEvents();
    int clicks = 0;
    Tree().Click = [&] { ++clicks; };
    // A scroll area gets its mouse events through its viewport, so the press has to be sent there
    // and not to the outer widget.
    QWidget* viewport = static_cast<QAbstractScrollArea*>(Tree().tree.Widget())->viewport();
    // Find the row of "Alben" by hit-testing down the tree.
    forms::Node* alben = Tree().tree.Item(homeNode->Key() + QStringLiteral("/Alben"));
    int y = -1;
    // Stops at the first y that hits the row. 400 is the height given to the tree, and y stays at
    // -1 if the row is not found.
    for (int yy = 0; yy < 400 && y < 0; ++yy)
        if (Tree().tree.HitTest(40, float(yy)) == alben)
            y = yy;
    ASSERT_GE(y, 0);
    // HitTest works in the coordinates of the tree's widget. The event needs those of the
    // viewport, which can be shifted by the frame.
    const QPoint at = viewport->mapFrom(Tree().tree.Widget(), QPoint(60, y));
    // The right button is used on purpose here: it has to select the node too, and not just the
    // left one.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(Tree().CurrentPath(), home + QStringLiteral("/Alben"));
}

TEST_F(FolderTreeFixture, Snapshot)
{
    form->Show();
    // Opens every level down to the folder, so the picture shows several depths and a selected
    // row.
    ASSERT_TRUE(Tree().FindPath(home + QStringLiteral("/Alben/Urlaub/2019")));
    forms::DoEvents();
    // Grabs the tree's widget alone, without the form around it.
    const QImage shot = Tree().tree.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("controls_folder_tree")).isEmpty());
}
