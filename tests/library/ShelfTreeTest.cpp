// Managing shelves: the shelf tree's modes, marks and commands driven
// through its own mouse events, the name dialogs, dropping files and folders
// onto a shelf, the shelf management window, and moving the library.
#include "core/modKorviGlobals.h"
#include "editing/frmRenameAlbum.h"
#include "library/LibraryPage.h"
#include "library/QzKoShelves.h"
#include "library/frmEditShelves.h"
#include "library/frmShelfNames.h"
#include "library/modKorviLibraryFolder.h"
#include "photoedit/DialogLook.h"
#include "platform/forms/Form.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/Trash.h"
#include "shell/frmEmpty.h"
#include "support/ButtonClick.h"
#include "support/Editor.h"
#include "support/EscapeDialogs.h"
#include "support/FileDrag.h"
#include "support/NoFileManager.h"
#include "support/QuietEditor.h"
#include "support/ReturnAnswers.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"
#include "support/UrlCatcher.h"
#include "support/WindowBlock.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using testsupport::ScriptedAnswers;

class ShelfTree : public testing::Test {
protected:
    void SetUp() override
    {
        lib_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(lib_);
        modKorvi::CfgLibraryPath = lib_;
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    void TearDown() override
    {
        // The management window's bubbles stay open where no other window takes the keyboard.
        shelltest::UnloadHelpBubbles();
        frmRenameRegal::ScriptedUser = nullptr;
        frmNewShelves::ScriptedUser = nullptr;
        frmEmpty::PopupScript = nullptr;
        forms::SetDialogHandler(previous_);
        modKorvi::CfgLibraryPath.clear();
    }
    void Folders(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            QDir().mkpath(lib_ + QLatin1Char('/') + QString::fromUtf8(name));
    }
    QString P(const char* relative) const { return lib_ + QLatin1Char('/') + QString::fromUtf8(relative); }

    // A tree on a shown window, in editing mode or not.
    QzKoShelves& Tree(bool editing)
    {
        tree_.reset();
        host_ = std::make_unique<forms::Form>();
        host_->Move(0, 0, 320, 500);
        tree_ = std::make_unique<QzKoShelves>(host_.get());
        tree_->Move(0, 0, 300, 480);
        tree_->MayDrag = editing;
        tree_->RefreshList(true, QString());
        host_->Show();
        Expand();
        return *tree_;
    }
    void Expand()
    {
        if (auto* tree = qobject_cast<QTreeWidget*>(tree_->Widget()))
            tree->expandAll();
    }
    QWidget* Viewport(QzKoShelves& t) const { return qobject_cast<QTreeWidget*>(t.Widget())->viewport(); }
    // A point of the node's row in the tree's viewport.
    QPoint At(QzKoShelves& t, const QString& key)
    {
        forms::Node* node = t.Item(key);
        EXPECT_NE(node, nullptr) << key.toStdString();
        for (int y = 1; y < 480; ++y)
            if (t.HitTest(60, float(y)) == node)
                return QPoint(60, y + 2);
        ADD_FAILURE() << "no row for " << key.toStdString();
        return QPoint(60, 470);
    }
    void Mouse(QzKoShelves& t, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* w = Viewport(t);
        QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Click(QzKoShelves& t, const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p = At(t, key);
        Mouse(t, QEvent::MouseButtonPress, p, button, button);
        Mouse(t, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    }
    void Hover(QzKoShelves& t, QPoint p) { Mouse(t, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    QStringList Keys(QzKoShelves& t) const
    {
        QStringList keys;
        std::function<void(forms::Node*, int)> walk = [&](forms::Node* node, int depth) {
            for (; node; node = node->Next()) {
                QString key = node->Key();
                key.replace(lib_, QStringLiteral("~"));
                keys << QString(depth * 2, QLatin1Char(' ')) + key;
                walk(node->Child(), depth + 1);
            }
        };
        walk(t.Roots().value(0), 0);
        return keys;
    }

    // An album with all its files, each holding `content` and its own ending.
    void MakeAlbum(const char* relative, const QByteArray& content)
    {
        const QString base = P(relative);
        QDir().mkpath(base + QStringLiteral("_Photos"));
        for (const char* part : {".kvb", "_Photos/p.jpg", ".ktb", ".kps", ".kmv"}) {
            QFile f(base + QLatin1String(part));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content + part);
        }
    }
    // The files of an album as the shelf view drags its book.
    QStringList BookFiles(const char* relative) const
    {
        QStringList files;
        for (const char* part : {".kvb", "_Photos", ".ktb", ".kps", ".kmv"})
            files << P(relative) + QLatin1String(part);
        return files;
    }
    // A shelf's files as the tests compare them, with its folders, hidden
    // ones too: not the order file the listings write.
    QStringList ShelfContents(const char* shelf) const
    {
        QStringList files = Contents(P(shelf));
        files.removeIf([](const QString& file) { return file.startsWith(QLatin1String("AlbOrder.lst=")); });
        return files + QDir(P(shelf)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Every file below folder, relative, with its content.
    static QStringList Contents(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files << QDir(folder).relativeFilePath(path) + QLatin1Char('=') + QString::fromUtf8(f.readAll());
        }
        files.sort();
        return files;
    }
    // Files dragged in and dropped onto the shelf of `key` to be moved, or
    // copied with Ctrl held, as the window system hands them over.
    void MoveOnto(QzKoShelves& t, const QString& key, const QStringList& files,
                  Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        testsupport::FileDrag drag(files);
        const QPoint at = At(t, key);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &drag.data, Qt::LeftButton, keys);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(Viewport(t), &enter);
        ASSERT_TRUE(enter.isAccepted());
        ASSERT_EQ(enter.dropAction(), keys & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &drag.data, Qt::LeftButton, keys);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(Viewport(t), &drop);
    }

    QString lib_;
    ScriptedAnswers dialogs_;
    forms::DialogHandler* previous_ = nullptr;
    std::unique_ptr<forms::Form> host_;
    std::unique_ptr<QzKoShelves> tree_;
};

TEST_F(ShelfTree, SelectorAndEditingModeNodes)
{
    Folders({"A", "B/C", "A_Photos", "x_PHOTOS", ".git"});
    QFile(P("D.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(lib_, P("B/C/Schleife")));
    QzKoShelves& selector = Tree(false);
    EXPECT_EQ(Keys(selector), (QStringList{"~", "  ~/A", "  ~/B", "    ~/B/C"}));
    EXPECT_EQ(selector.Item(lib_)->Text(), QStringLiteral("Meine Alben"));

    QzKoShelves& editing = Tree(true);
    EXPECT_EQ(Keys(editing), (QStringList{"~", "  ~/A", "    new|~/A", "  ~/B", "    ~/B/C",
                                          "      new|~/B/C", "    new|~/B", "  new|~"}));
    forms::Node* link = editing.Item(QStringLiteral("new|") + lib_);
    EXPECT_EQ(link->Text(), QStringLiteral(" Neues Regal erstellen "));
    EXPECT_EQ(link->ForeColor(), QzKoShelves::LinkColor);
    EXPECT_EQ(editing.SelectedItem(), nullptr) << "editing mode keeps no selection";

    // The root cannot be closed.
    auto* widget = qobject_cast<QTreeWidget*>(editing.Widget());
    widget->collapseItem(widget->topLevelItem(0));
    EXPECT_TRUE(editing.Item(lib_)->Expanded());

    // An empty library path: the root alone.
    modKorvi::CfgLibraryPath.clear();
    editing.MayDrag = false;
    editing.RefreshList(true, QString());
    EXPECT_EQ(editing.Count(), 1);
}

TEST_F(ShelfTree, ClicksInSelectorModeReportTheShelf)
{
    Folders({"A", "B"});
    QzKoShelves& t = Tree(false);
    QStringList clicked;
    t.NodeClick = [&](forms::Node& n) { clicked << n.Key(); };
    Click(t, P("B"));
    EXPECT_EQ(clicked, (QStringList{P("B"), P("B")})) << "the press and the tree's own click";
    EXPECT_EQ(t.SelectedItem(), t.Item(P("B")));
    clicked.clear();
    t.RefreshList(true, P("A"));
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(t.SelectedItem(), t.Item(P("A")));
    t.RefreshList(true, P("a"));
    EXPECT_EQ(t.SelectedItem(), t.Item(lib_)) << "\"a\" is another folder than \"A\"";
    t.RefreshList(false, P("B") + QStringLiteral("/"));
    EXPECT_EQ(clicked, QStringList{lib_}) << "a trailing separator is no shelf's key";
}

TEST_F(ShelfTree, ModesMarkAndEndWithOnePress)
{
    Folders({"A", "B"});
    QzKoShelves& t = Tree(true);
    int delChanges = 0, renChanges = 0;
    t.DelModeChange = [&] { ++delChanges; };
    t.RenModeChange = [&] { ++renChanges; };
    t.SetDelMode(true);
    t.SetDelMode(true);
    EXPECT_EQ(delChanges, 1) << "the same mode again raises nothing";

    struct Hovered {
        QString key;
        bool marked;
    };
    for (const Hovered& h : {Hovered{lib_, false}, Hovered{QStringLiteral("new|") + lib_, false},
                             Hovered{P("A"), true}, Hovered{P("B"), true}}) {
        SCOPED_TRACE(h.key.toStdString());
        Hover(t, At(t, h.key));
        EXPECT_EQ(t.MousePointer(), h.marked ? forms::vbCustom : forms::vbDefault);
        EXPECT_EQ(t.Item(h.key)->BackColor(), h.marked ? QzKoShelves::DeleteMark : gdi::COLORREF(-1));
        EXPECT_EQ(t.MarkedIndex(), h.marked ? t.Item(h.key)->Index() : 0);
    }
    EXPECT_EQ(t.Item(P("A"))->BackColor(), QzKoShelves::Unmarked) << "the mark moved on";

    // The rename mode ends the delete mode; its mark has its own colour.
    t.SetRenMode(true);
    EXPECT_FALSE(t.DelMode);
    EXPECT_EQ(delChanges, 2);
    EXPECT_EQ(renChanges, 1);
    EXPECT_EQ(t.Item(P("B"))->BackColor(), QzKoShelves::Unmarked);
    Hover(t, At(t, P("A")));
    EXPECT_EQ(t.Item(P("A"))->BackColor(), QzKoShelves::RenameMark);

    // A press on a link only ends the mode.
    Click(t, QStringLiteral("new|") + lib_);
    EXPECT_FALSE(t.RenMode);
    EXPECT_TRUE(dialogs_.prompts.isEmpty());
    EXPECT_TRUE(QDir(P("A")).exists());
}

TEST_F(ShelfTree, NewShelvesGetFreeNamesAndTheirPlace)
{
    Folders({"A", "Neues Regal", "Neues Regal (2)"});
    QFile(P("Neues Regal (3)")).open(QIODevice::WriteOnly);
    QString typed = QStringLiteral("Neues Regal");
    frmNewShelves::ScriptedUser = [&](frmNewShelves& d) {
        EXPECT_EQ(d.Text1.Text(), QStringLiteral("Neues Regal"));
        d.Text1.SetText(typed);
        d.Command1.Click();
    };
    // Editing mode: through the link, at the place of its name (here the last,
    // above the link), with a link of its own.
    QzKoShelves& t = Tree(true);
    t.NodeClick = [&](forms::Node& n) {
        if (QzKoShelves::IsLink(&n))
            t.NewFolder(n.Key().mid(4));
    };
    Click(t, QStringLiteral("new|") + lib_);
    EXPECT_TRUE(QDir(P("Neues Regal (4)")).exists());
    QStringList keys = Keys(t);
    EXPECT_EQ(keys.mid(keys.size() - 3),
              (QStringList{"  ~/Neues Regal (4)", "    new|~/Neues Regal (4)", "  new|~"}));
    EXPECT_EQ(t.SelectedItem(), t.Item(P("Neues Regal (4)")));

    // Selector mode: a child of the selected shelf; blanks around the name go.
    QzKoShelves& s = Tree(false);
    s.SetSelectedItem(s.Item(P("A")));
    typed = QStringLiteral("  Urlaub  ");
    s.NewFolder();
    EXPECT_TRUE(QDir(P("A/Urlaub")).exists());
    EXPECT_EQ(Keys(s).filter(QStringLiteral("Urlaub")), QStringList{"    ~/A/Urlaub"});
}

TEST_F(ShelfTree, NameDialogsRefuseWhatCannotBeAShelf)
{
    struct Case {
        bool rename;
        QString typed;
        bool accepted;
        QString result;      // the name handed back
        const char* message; // part of the refusal
    };
    // A folder's name holds at most 255 bytes, an umlaut taking two.
    const QString longest(255, u'x'), umlauts = QString(127, u'Ä') + QStringLiteral("y");
    const QList<Case> cases{
        {false, "  Urlaub  ", true, "Urlaub", ""},
        {false, ":?", false, "", "nicht leer"},
        {false, ".privat", false, "", "Punkt"},
        {false, "Bilder_PHOTOS", false, "", "_Photos"},
        {false, "a\"b", true, "a'b", ""},
        {false, longest, true, longest, ""},
        {false, longest + QStringLiteral("x"), false, "", "zu lang"},
        {false, umlauts + QStringLiteral("y"), false, "", "zu lang"},
        {true, ":", false, "", "nicht leer"},
        {true, ".x", false, "", "Punkt"},
        {true, "Bilder_PHOTOS", false, "", "_Photos"},
        {true, "a*b", true, "a_b", ""},
        {true, umlauts, true, umlauts, ""},
        {true, longest + QStringLiteral("x"), false, "", "zu lang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rename ? "rename " : "new ") << c.typed.toStdString());
        dialogs_.prompts.clear();
        bool ok = false;
        QString name;
        if (c.rename) {
            frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
                d.txtNewName.SetText(c.typed);
                d.Command1.Click();
                if (d.Loaded())
                    d.Command2.Click(); // cancelled after the refusal
            };
            frmRenameRegal& d = forms::Instance<frmRenameRegal>();
            d.lblAlbumName.SetCaption(QStringLiteral("Alt"));
            d.ShowModal();
            ok = d.DlgBack_OKClicked;
            name = d.DlgBack_NewName;
        } else {
            frmNewShelves::ScriptedUser = [&](frmNewShelves& d) {
                d.Text1.SetText(c.typed);
                d.Command1.Click();
                if (d.Loaded())
                    d.Command2.Click();
            };
            frmNewShelves& d = forms::Instance<frmNewShelves>();
            d.ShowModal();
            ok = d.DlgBack_OKClicked;
            name = d.DlgBack_Name;
        }
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(name, c.result);
            EXPECT_TRUE(dialogs_.prompts.isEmpty());
        } else {
            ASSERT_EQ(dialogs_.prompts.size(), 1);
            EXPECT_TRUE(dialogs_.prompts[0].contains(QString::fromUtf8(c.message)))
                << dialogs_.prompts[0].toStdString();
        }
    }
}

TEST_F(ShelfTree, RenamingKeepsEveryKeyThePathOfItsFolder)
{
    Folders({"B/C", "Taken"});
    QString typed;
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        EXPECT_EQ(d.txtNewName.Text(), d.lblAlbumName.Caption());
        d.txtNewName.SetText(typed);
        d.Command1.Click();
    };
    QzKoShelves& t = Tree(true);
    int renamed = 0;
    t.NameChanged = [&] { ++renamed; };
    const QStringList before = Keys(t);

    // Refused: the root, a name ending in _photos, a name that is taken.
    t.SetRenMode(true);
    Click(t, lib_);
    typed = QStringLiteral("Alte_photos");
    t.SetRenMode(true);
    Click(t, P("B"));
    typed = QStringLiteral("Taken");
    t.SetRenMode(true);
    Click(t, P("B"));
    EXPECT_EQ(dialogs_.prompts.size(), 3);
    EXPECT_TRUE(dialogs_.prompts.value(0).contains(QLatin1String("'Meine Alben' kann nicht umbenannt")));
    EXPECT_TRUE(dialogs_.prompts.value(1).contains(QLatin1String("_Photos")));
    EXPECT_EQ(renamed, 0);
    EXPECT_EQ(Keys(t), before);
    EXPECT_TRUE(QDir(P("B/C")).exists());
    EXPECT_TRUE(QDir(P("Taken")).exists());

    typed = QStringLiteral("B2");
    t.SetRenMode(true);
    Click(t, P("B"));
    EXPECT_EQ(renamed, 1);
    EXPECT_FALSE(t.RenMode);
    EXPECT_TRUE(QDir(P("B2/C")).exists());
    EXPECT_EQ(t.Item(P("B2"))->Text(), QStringLiteral("B2"));
    EXPECT_EQ(Keys(t).filter(QStringLiteral("B")),
              (QStringList{"  ~/B2", "    ~/B2/C", "      new|~/B2/C", "    new|~/B2"}));
}

// A rename refused for the name typed says why while its dialog stays open
// with that name in it, and the name typed next in the same dialog goes
// through: a shelf's name ending in "_Photos" or taken beside it, an album's
// name taken on its shelf by another album or by what is left of one.
TEST_F(ShelfTree, ARefusedRenameSaysWhyInsideItsDialog)
{
    testsupport::OwnEditor editor;
    struct Case {
        bool album; // the album "Rom" on the shelf "Reisen", else that shelf
        const char* typed;
        const char* message; // part of the refusal
        const char* renamed; // what is there under the name typed next
        const char* title = nullptr; // of the refusal, where the row pins it
    };
    const QList<Case> cases{
        {false, "Fotos_Photos", "'_Photos'", "Ferien/Rom.kvb", "Tesmo Korvi 3"},
        {false, "Sommer", "\"Sommer\"", "Ferien/Rom.kvb", "Tesmo Korvi"},
        {true, "Sommer", "bereits ein Album", "Reisen/Ferien_Photos/p.jpg"},
        {true, "Herbst", "bereits ein Photoordner", "Reisen/Ferien_Photos/p.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.album ? "album " : "shelf ") << c.typed);
        QDir(lib_).removeRecursively();
        MakeAlbum("Reisen/Rom", "rom");
        MakeAlbum("Reisen/Sommer", "sommer");
        Folders({"Sommer", "Reisen/Herbst_Photos"});
        dialogs_.prompts.clear();
        dialogs_.titles.clear();
        bool toldWhileOpen = false;
        const auto user = [&](auto& d) {
            d.Show();
            testsupport::RetypeText(d.txtNewName, QString::fromUtf8(c.typed));
            testsupport::ClickButton(d.Command1);
            toldWhileOpen = d.Loaded() && d.Visible() && dialogs_.prompts.size() == 1 &&
                            d.txtNewName.Text() == QString::fromUtf8(c.typed);
            if (!d.Loaded())
                return;
            testsupport::RetypeText(d.txtNewName, QStringLiteral("Ferien"));
            testsupport::ClickButton(d.Command1);
            EXPECT_FALSE(d.Loaded());
        };
        if (c.album) {
            frmRenameAlbum::ScriptedUser = user;
            QString shelf = P("Reisen");
            editor.Library().GoToFolder(shelf, false, 1, false, false);
            editor.Library().RenameAlbum(
                int32_t(editor.Library().AlbumNames().indexOf(QStringLiteral("Rom"))) + 1);
            frmRenameAlbum::ScriptedUser = nullptr;
        } else {
            frmRenameRegal::ScriptedUser = user;
            QzKoShelves& t = Tree(true);
            t.SetRenMode(true);
            Click(t, P("Reisen"));
        }
        EXPECT_TRUE(toldWhileOpen);
        ASSERT_EQ(dialogs_.prompts.size(), 1) << dialogs_.prompts.join(u'|').toStdString();
        EXPECT_TRUE(dialogs_.prompts[0].contains(QString::fromUtf8(c.message)))
            << dialogs_.prompts[0].toStdString();
        if (c.title) {
            EXPECT_EQ(dialogs_.titles.value(0), QString::fromUtf8(c.title));
        }
        EXPECT_TRUE(QFile::exists(P(c.renamed)));
        // Nothing else changed, the other album and what is left of one on the shelf.
        const QString shelf = P(c.album ? "Reisen" : "Ferien");
        EXPECT_TRUE(QFile::exists(shelf + QStringLiteral("/Sommer_Photos/p.jpg")));
        EXPECT_TRUE(QDir(shelf + QStringLiteral("/Herbst_Photos")).exists());
        EXPECT_TRUE(QDir(P("Sommer")).exists());
    }
}

// A shelf whose name holds a backslash, as Linux allows, keeps its name when
// the rename dialog is confirmed as it stands.
TEST_F(ShelfTree, ConfirmingTheRenameDialogUnchangedKeepsTheShelf)
{
    const QString name = QStringLiteral("Schräg\\strich");
    QDir().mkpath(lib_ + u'/' + name + QStringLiteral("/Innen"));
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        EXPECT_EQ(d.txtNewName.Text(), name);
        d.Show();
        testsupport::ClickButton(d.Command1);
    };
    QzKoShelves& t = Tree(true);
    int renamed = 0;
    t.NameChanged = [&] { ++renamed; };
    t.SetRenMode(true);
    Click(t, lib_ + u'/' + name);
    EXPECT_TRUE(QDir(lib_ + u'/' + name + QStringLiteral("/Innen")).exists());
    EXPECT_EQ(QDir(lib_).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{name});
    EXPECT_EQ(renamed, 0);
    EXPECT_TRUE(dialogs_.prompts.isEmpty()) << dialogs_.prompts.join(u'|').toStdString();
}

TEST_F(ShelfTree, DeletingAShelfGoesToTheTrashAfterAYes)
{
    Folders({"A/Innen"});
    QFile(P("A/Urlaub.kvb")).open(QIODevice::WriteOnly);
    QzKoShelves& t = Tree(true);
    t.SetDelMode(true);
    Click(t, lib_);
    dialogs_.answers = {forms::vbNo};
    t.SetDelMode(true);
    Click(t, P("A"));
    EXPECT_TRUE(QFile::exists(P("A/Urlaub.kvb")));
    EXPECT_NE(t.Item(P("A")), nullptr);
    dialogs_.answers = {forms::vbYes};
    t.SetDelMode(true);
    Click(t, P("A"));
    ASSERT_EQ(dialogs_.prompts.size(), 3);
    EXPECT_TRUE(dialogs_.prompts[0].contains(QStringLiteral("'Meine Alben' kann nicht gelöscht")));
    EXPECT_TRUE(dialogs_.prompts[1].endsWith(QLatin1String("\r\n\r\nSind Sie sicher?")));
    EXPECT_FALSE(QDir(P("A")).exists());
    EXPECT_TRUE(QFile::exists(sys::HomeTrashFolder() + QStringLiteral("/files/A/Urlaub.kvb")));
    EXPECT_EQ(t.Item(P("A")), nullptr);
    EXPECT_EQ(t.Item(P("A/Innen")), nullptr);
}

// Return on the question keeps the shelf with everything in it.
TEST_F(ShelfTree, ReturnOnTheDeleteQuestionKeepsTheShelf)
{
    Folders({"A/Innen"});
    MakeAlbum("A/Rom", "rom");
    const QStringList before = Contents(lib_);
    QzKoShelves& t = Tree(true);
    testsupport::ReturnAnswers answers;
    {
        forms::ScopedDialogHandler scope(answers);
        t.SetDelMode(true);
        Click(t, P("A"));
    }
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(answers.asked[0].prompt.endsWith(QLatin1String("\r\n\r\nSind Sie sicher?")));
    EXPECT_EQ(answers.asked[0].defaultAnswer, forms::vbNo);
    EXPECT_EQ(Contents(lib_), before);
    EXPECT_NE(t.Item(P("A")), nullptr);
}

// An album open in another editor, deep in a shelf: deleting, renaming or
// moving the shelf, or moving the library, is refused with the message the
// open gives, and nothing of the shelf changes.
TEST_F(ShelfTree, NoShelfWorkTouchesAnAlbumOpenInAnotherEditor)
{
    Folders({"A/Innen", "Ziel"});
    MakeAlbum("A/Innen/Urlaub", "urlaub");
    MakeAlbum("A/Rom", "rom");
    const QString neu = testsupport::HomeDir() + QStringLiteral("/Neu");
    const QString message =
        QStringLiteral("Das Album\r\n   ") + P("A/Innen/Urlaub.kvb") +
        QStringLiteral("\r\nist bereits in einem anderen Fenster von Tesmo Korvi geöffnet.\r\n"
                       "Ein Album kann nur in einem Fenster bearbeitet werden. Schließen Sie "
                       "es dort zuerst.");
    bool named = false;
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        named = true;
        d.txtNewName.SetText(QStringLiteral("B"));
        d.Command1.Click();
    };
    struct Case {
        const char* name;
        std::function<void(QzKoShelves&)> run;
        QList<int32_t> answers;
    };
    const Case cases[] = {
        {"delete the shelf",
         [&](QzKoShelves& t) {
             t.SetDelMode(true);
             Click(t, P("A"));
         },
         {forms::vbYes}},
        {"rename the shelf",
         [&](QzKoShelves& t) {
             t.SetRenMode(true);
             Click(t, P("A"));
         },
         {}},
        {"move the shelf onto another", [&](QzKoShelves& t) { MoveOnto(t, P("Ziel"), {P("A")}); }, {}},
        {"move the library, its content copied and then deleted",
         [&](QzKoShelves&) { EXPECT_FALSE(modKorvi::ChangeLibraryPath(nullptr, lib_, neu, false)); },
         {forms::vbYes, forms::vbYes, forms::vbYes}},
    };
    // The other editor has the album open.
    const auto elsewhere = sys::FileLock::Take(P("A/Innen/.Urlaub.klk"));
    ASSERT_TRUE(elsewhere);
    const QStringList before = Contents(lib_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QzKoShelves& t = Tree(true);
        dialogs_.prompts.clear();
        dialogs_.titles.clear();
        dialogs_.answers = c.answers;
        c.run(t);
        // Refused at once: nothing is asked after the message.
        ASSERT_FALSE(dialogs_.prompts.isEmpty());
        EXPECT_EQ(dialogs_.prompts.last(), message);
        EXPECT_EQ(dialogs_.titles.last(), QStringLiteral("Tesmo Korvi 3"));
        EXPECT_FALSE(named) << "the name was asked for";
        EXPECT_EQ(Contents(lib_), before);
        EXPECT_FALSE(QDir(neu).exists()) << "the new library folder was made";
        EXPECT_EQ(modKorvi::CfgLibraryPath, lib_);
        EXPECT_NE(Tree(true).Item(P("A/Innen")), nullptr);
    }
    EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

// Message boxes answered in turn, with a look at the disk while each is up.
class LookingAnswers : public ScriptedAnswers {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        if (look)
            look(request.prompt);
        return ScriptedAnswers::MessageBox(request);
    }
    std::function<void(const QString&)> look;
};

// Whether another editor would find the album's lock file held.
bool HeldElsewhere(const QString& lockFile)
{
    sys::FileLock::Result result;
    return !sys::FileLock::Take(lockFile, &result) && result == sys::FileLock::Result::HeldElsewhere;
}

// The lock files below folder, relative.
QStringList LockFiles(const QString& folder)
{
    QStringList locks;
    QDirIterator it(folder, {QStringLiteral(".*.klk")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        locks << QDir(folder).relativeFilePath(it.next());
    return locks;
}

// What the user is told while another editor works on the shelf folder.
QString ShelfHeldMessage(const QString& folder)
{
    return QStringLiteral("Das Regal\r\n   ") + folder +
           QStringLiteral("\r\nwird gerade in einem anderen Fenster von Tesmo Korvi gelöscht, umbenannt oder "
                          "verschoben.\r\nSolange dort die Frage dazu offen ist, kann in diesem Regal nichts "
                          "geändert werden. Beenden Sie zuerst die Arbeit am Regal in dem anderen Fenster.");
}

// Another editor deletes, renames or moves a shelf and its question is up:
// no shelf work here touches that shelf, a shelf around it or below it, no
// new shelf and no drop goes into it, and the library does not move; the
// user is told which shelf, and nothing changes on disk.
TEST_F(ShelfTree, NoWorkHereTouchesAShelfAnotherEditorWorksOn)
{
    const QString home = testsupport::HomeDir();
    const QString neu = home + QStringLiteral("/Neu");
    bool named = false;
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        named = true;
        d.txtNewName.SetText(QStringLiteral("B"));
        d.Command1.Click();
    };
    frmNewShelves::ScriptedUser = [&](frmNewShelves& d) {
        d.Text1.SetText(QStringLiteral("Unterregal"));
        d.Command1.Click();
    };
    const auto deleting = [&](const char* shelf) {
        return [this, shelf](QzKoShelves& t) {
            t.SetDelMode(true);
            Click(t, P(shelf));
        };
    };
    struct Case {
        const char* name;
        QString heldLock; // the other editor's
        QString told;     // the shelf named in the message
        std::function<void(QzKoShelves&)> run;
    };
    const Case cases[] = {
        {"delete the shelf", P(".A.krg"), P("A"), deleting("A")},
        {"delete a shelf below it", P(".A.krg"), P("A"), deleting("A/Innen")},
        {"delete a shelf around it", P("A/.Innen.krg"), P("A/Innen"), deleting("A")},
        {"delete a shelf in the library it moves", home + QStringLiteral("/.Alben.krg"), lib_, deleting("A")},
        {"rename the shelf", P(".A.krg"), P("A"),
         [&](QzKoShelves& t) {
             t.SetRenMode(true);
             Click(t, P("A"));
         }},
        {"a new shelf in it", P(".A.krg"), P("A"), [&](QzKoShelves& t) { t.NewFolder(P("A")); }},
        {"an album dropped onto it", P(".A.krg"), P("A"),
         [&](QzKoShelves& t) { MoveOnto(t, P("A"), BookFiles("Ziel/Rom")); }},
        {"a shelf dropped into it", P("A/.Innen.krg"), P("A/Innen"),
         [&](QzKoShelves& t) { MoveOnto(t, P("A/Innen"), {P("Ziel")}); }},
        {"move the library", P("A/.Innen.krg"), P("A/Innen"),
         [&](QzKoShelves&) { EXPECT_FALSE(modKorvi::ChangeLibraryPath(nullptr, lib_, neu, false)); }},
    };
    Folders({"A/Innen", "Ziel"});
    MakeAlbum("A/Innen/Urlaub", "urlaub");
    MakeAlbum("Ziel/Rom", "rom");
    const QStringList before = Contents(lib_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto elsewhere = sys::FileLock::Take(c.heldLock);
        ASSERT_TRUE(elsewhere);
        QzKoShelves& t = Tree(true);
        dialogs_.prompts.clear();
        dialogs_.titles.clear();
        dialogs_.answers = {forms::vbYes, forms::vbYes, forms::vbYes};
        c.run(t);
        EXPECT_EQ(dialogs_.prompts, QStringList{ShelfHeldMessage(c.told)});
        EXPECT_EQ(dialogs_.titles.value(0), QStringLiteral("Tesmo Korvi 3"));
        EXPECT_FALSE(named) << "the name was asked for";
        elsewhere.reset(); // the other editor's lock file goes with its work
        EXPECT_EQ(Contents(lib_), before);
        EXPECT_FALSE(QDir(neu).exists()) << "the new library folder was made";
        EXPECT_EQ(modKorvi::CfgLibraryPath, lib_);
    }
    EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());

    // Once the other editor is done, the work goes on here.
    dialogs_.prompts.clear();
    dialogs_.answers = {forms::vbYes};
    deleting("A")(Tree(true));
    EXPECT_EQ(dialogs_.prompts.size(), 1);
    EXPECT_FALSE(QDir(P("A")).exists());
}

// Work on a shelf holds the shelf itself from before its question to its
// end, as another editor finds it; the library move holds the library.
TEST_F(ShelfTree, ShelfWorkHoldsTheShelfUntilItIsDone)
{
    const QString home = testsupport::HomeDir();
    struct Case {
        const char* name;
        QString lock; // the shelf's, as another editor finds it
        std::function<void()> run;
    };
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        d.txtNewName.SetText(QStringLiteral("B"));
        d.Command2.Click(); // cancelled
    };
    const Case cases[] = {
        {"delete", P(".A.krg"),
         [&] {
             QzKoShelves& t = Tree(true);
             t.SetDelMode(true);
             Click(t, P("A"));
         }},
        {"rename", P(".A.krg"),
         [&] {
             QzKoShelves& t = Tree(true);
             t.SetRenMode(true);
             Click(t, P("A"));
         }},
        {"move the library", home + QStringLiteral("/.Alben.krg"),
         [&] { modKorvi::ChangeLibraryPath(nullptr, lib_, home + QStringLiteral("/Neu"), false); }},
    };
    Folders({"A/Innen"});
    MakeAlbum("A/Rom", "rom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int looks = 0, held = 0;
        LookingAnswers answers;
        answers.answers = {forms::vbNo};
        answers.look = [&](const QString&) {
            ++looks;
            held += HeldElsewhere(c.lock) ? 1 : 0;
        };
        forms::ScopedDialogHandler scope(answers);
        const auto previous = frmRenameRegal::ScriptedUser;
        frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
            answers.look(QString());
            previous(d);
        };
        c.run();
        frmRenameRegal::ScriptedUser = previous;
        EXPECT_EQ(looks, 1);
        EXPECT_EQ(held, 1) << "the shelf was not held while its question was up";
        EXPECT_FALSE(QFileInfo::exists(c.lock)) << "the shelf's lock file stays";
        EXPECT_FALSE(HeldElsewhere(c.lock));
        QFile::remove(c.lock);
    }
    EXPECT_TRUE(QDir(P("A/Innen")).exists());
}

// Deleting or renaming a shelf holds every album below it, also those no
// editor has open, from before the question or the name dialog to the end
// of the work, so that an editor that opens one meanwhile is refused; no
// lock file is left behind.
TEST_F(ShelfTree, ShelfWorkHoldsEveryAlbumBelowUntilItIsDone)
{
    struct Case {
        const char* name;
        bool rename;
        bool go; // Ja to the question, OK in the name dialog
        const char* shelfAfter;
    };
    const Case cases[] = {
        {"delete, Nein", false, false, "A"},
        {"rename, cancelled", true, false, "A"},
        {"rename to B", true, true, "B"},
        {"delete, Ja", false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(lib_).removeRecursively();
        Folders({"A/Innen"});
        MakeAlbum("A/Innen/Urlaub", "urlaub");
        MakeAlbum("A/Rom", "rom");
        const QStringList before = Contents(lib_);
        int held = 0, looks = 0;
        const auto look = [&] {
            ++looks;
            held += HeldElsewhere(P("A/Innen/.Urlaub.klk")) && HeldElsewhere(P("A/.Rom.klk")) ? 1 : 0;
        };
        LookingAnswers answers;
        answers.answers = {c.go ? forms::vbYes : forms::vbNo};
        answers.look = [&](const QString&) { look(); };
        forms::ScopedDialogHandler scope(answers);
        frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
            look();
            d.txtNewName.SetText(QStringLiteral("B"));
            (c.go ? d.Command1 : d.Command2).Click();
        };
        QzKoShelves& t = Tree(true);
        if (c.rename)
            t.SetRenMode(true);
        else
            t.SetDelMode(true);
        Click(t, P("A"));
        EXPECT_EQ(looks, 1);
        EXPECT_EQ(held, 1) << "an album below the shelf was not held";
        EXPECT_EQ(LockFiles(lib_), QStringList());
        if (c.shelfAfter) {
            QStringList expected = before;
            expected.replaceInStrings(QRegularExpression(QStringLiteral("^A/")),
                                      QLatin1String(c.shelfAfter) + QStringLiteral("/"));
            EXPECT_EQ(Contents(lib_), expected);
        } else {
            EXPECT_FALSE(QDir(P("A")).exists());
        }
    }
}

// Moving the library holds every album of the old one from before the new
// folder is made until the old content went, and copies everything but
// the lock files, also those a crash left behind.
TEST_F(ShelfTree, MovingTheLibraryHoldsItsAlbumsAndLeavesLockFilesBehind)
{
    const QString home = testsupport::HomeDir();
    const QString old = home + QStringLiteral("/Alt"), neu = home + QStringLiteral("/Neu");
    modKorvi::CfgLibraryPath = old;
    for (const char* file : {"Reisen/Rom.kvb", "Reisen/Rom_Photos/p.jpg", "Reisen/.Alt.klk", "Nur/.Neu.klk",
                             ".Oben.klk", "Oben.kvb"}) {
        const QString path = old + u'/' + QLatin1String(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    QDir().mkpath(old + QStringLiteral("/Leer"));
    QStringList prompts;
    LookingAnswers answers;
    answers.answers = {forms::vbYes, forms::vbYes, forms::vbNo}; // make it, copy, keep the old
    answers.look = [&](const QString& prompt) {
        prompts << prompt;
        EXPECT_TRUE(HeldElsewhere(old + QStringLiteral("/Reisen/.Rom.klk"))) << prompt.toStdString();
        EXPECT_TRUE(HeldElsewhere(old + QStringLiteral("/.Oben.klk"))) << prompt.toStdString();
    };
    forms::ScopedDialogHandler scope(answers);
    ASSERT_TRUE(modKorvi::ChangeLibraryPath(nullptr, old, neu, false));
    EXPECT_EQ(prompts.size(), 3);
    EXPECT_EQ(modKorvi::CfgLibraryPath, neu);
    EXPECT_EQ(Contents(neu), (QStringList{"Oben.kvb=Oben.kvb", "Reisen/Rom.kvb=Reisen/Rom.kvb",
                                          "Reisen/Rom_Photos/p.jpg=Reisen/Rom_Photos/p.jpg"}));
    for (const char* folder : {"Leer", "Nur"})
        EXPECT_TRUE(QDir(neu + u'/' + QLatin1String(folder)).exists()) << folder;
    EXPECT_EQ(LockFiles(old), QStringList());
}

// A shelf deleted, or the old library deleted after its move, goes to the
// trash with its albums, but not with the lock files that held them meanwhile:
// nothing in the trash is left of the holds.
TEST_F(ShelfTree, TheTrashGetsNoLockFilesFromDeletedShelvesOrALibraryMoved)
{
    const QString home = testsupport::HomeDir();
    struct Case {
        const char* name;
        std::function<void()> run;
        QList<int32_t> answers;
        const char* trashedAlbum; // in the trash's files afterwards
    };
    const Case cases[] = {
        {"delete the shelf",
         [&] {
             QzKoShelves& t = Tree(true);
             t.SetDelMode(true);
             Click(t, P("A"));
         },
         {forms::vbYes},
         "A/Innen/Urlaub.kvb"},
        {"move the library, the old one deleted",
         [&] {
             EXPECT_TRUE(modKorvi::ChangeLibraryPath(nullptr, lib_, home + QStringLiteral("/Neu"), false));
         },
         {forms::vbYes, forms::vbYes, forms::vbYes},
         "Oben.kvb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(lib_).removeRecursively();
        QDir(home + QStringLiteral("/Neu")).removeRecursively();
        QDir(sys::HomeTrashFolder()).removeRecursively();
        modKorvi::CfgLibraryPath = lib_;
        Folders({"A/Innen"});
        MakeAlbum("A/Innen/Urlaub", "urlaub");
        MakeAlbum("A/Rom", "rom");
        MakeAlbum("Oben", "oben");
        QFile(P("A/.Alt.klk")).open(QIODevice::WriteOnly); // left by a crash
        dialogs_.prompts.clear();
        dialogs_.answers = c.answers;
        c.run();
        EXPECT_EQ(dialogs_.answers, QList<int32_t>()) << "not every question came";
        const QString trash = sys::HomeTrashFolder() + QStringLiteral("/files");
        EXPECT_TRUE(QFile::exists(trash + u'/' + QLatin1String(c.trashedAlbum)));
        EXPECT_EQ(LockFiles(trash), QStringList());
        EXPECT_EQ(LockFiles(lib_), QStringList());
        EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/info"))
                      .entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                  QStringList())
            << "a lock file went to the trash on its own";
    }
}

// A book dropped onto a shelf where another editor holds its name for a new
// album not saved yet (only the lock file is there) is refused as a drop
// onto an album open there is; the book stays where it was, byte for byte.
// Onto an album of its name, Return keeps the album there.
TEST_F(ShelfTree, ABookIsNotDroppedOntoANameHeldOrAnsweredWithReturn)
{
    const QString held =
        QStringLiteral("Das Album\r\n   ") + P("Ziel/Rom.kvb") +
        QStringLiteral("\r\nist bereits in einem anderen Fenster von Tesmo Korvi geöffnet.\r\n"
                       "Ein Album kann nur in einem Fenster bearbeitet werden. Schließen Sie "
                       "es dort zuerst.");
    struct Case {
        const char* name;
        bool albumThere; // else the other editor's new album holds the name
        QString told;
    };
    const Case cases[] = {
        {"a new album of its name, not saved, in another editor", false, held},
        {"an album of its name there, Return", true,
         QStringLiteral(
             "Im Regal existiert bereits ein Album mit dem Namen \"Rom\". Möchten Sie es durch das "
             "gezogene Album ersetzen?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(lib_).removeRecursively();
        QDir(sys::HomeTrashFolder()).removeRecursively();
        MakeAlbum("Quelle/Rom", "neu");
        QDir().mkpath(P("Ziel"));
        if (c.albumThere)
            MakeAlbum("Ziel/Rom", "alt");
        std::unique_ptr<sys::FileLock> elsewhere;
        if (!c.albumThere) {
            elsewhere = sys::FileLock::Take(P("Ziel/.Rom.klk"));
            ASSERT_TRUE(elsewhere);
        }
        const QStringList source = Contents(P("Quelle")), target = Contents(P("Ziel"));
        QzKoShelves& t = Tree(false);
        testsupport::ReturnAnswers answers;
        {
            forms::ScopedDialogHandler scope(answers);
            MoveOnto(t, P("Ziel"), BookFiles("Quelle/Rom"));
        }
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].prompt, c.told);
        EXPECT_EQ(Contents(P("Quelle")), source);
        EXPECT_EQ(Contents(P("Ziel")), target);
        EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());
    }
}

// A book dragged onto another shelf to be moved ("verschieben"), the editor
// killed half way: its album file is there, its photos folder and side files
// still on the shelf it came from. The album is back whole where it came
// from whichever shelf the user sees first: the one it was dropped onto,
// listed, or the one it came from, shown as the library page first fills
// its tree (the editor started again). Once both shelves are listed nothing
// of the killed run is left (no record, no lock file). Over an album of its
// name ("Ja" to replacing) that album stands there again too.
TEST_F(ShelfTree, ABookMoveKilledHalfWayIsWholeAtTheNextListing)
{
    testsupport::OwnEditor editor;
    const auto list = [&](const char* shelf) {
        QString folder = P(shelf);
        editor.Library().GoToFolder(folder, false, 1, false, false);
        return editor.Library().AlbumNames();
    };
    const auto start = [&](const char* shelf) {
        editor.Library().InitFolderTree(P(shelf));
        EXPECT_EQ(editor.Library().ShelfFolder(), P(shelf));
        return editor.Library().AlbumNames();
    };
    struct Case {
        bool sourceFirst; // "Quelle" shown at the start, else "Ziel" listed first
        bool albumThere;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.sourceFirst ? "source shelf first" : "target shelf first")
                     << (c.albumThere ? ", over an album of its name" : ", onto a free name"));
        QDir(lib_).removeRecursively();
        MakeAlbum("Quelle/Rom", "neu");
        QDir().mkpath(P("Ziel"));
        if (c.albumThere)
            MakeAlbum("Ziel/Rom", "alt");
        const QStringList source = ShelfContents("Quelle"), target = ShelfContents("Ziel");
        QzKoShelves& t = Tree(false);
        ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
            sys::detail::RenameFaultForTesting = [&](const QString& from, const QString&) {
                if (from == P("Quelle/Rom_Photos"))
                    ::kill(::getpid(), SIGKILL);
                return 0;
            };
            dialogs_.answers = {forms::vbYes};
            MoveOnto(t, P("Ziel"), BookFiles("Quelle/Rom"));
        }));
        ASSERT_TRUE(QFile::exists(P("Ziel/Rom.kvb"))) << "killed after the album file went";
        ASSERT_TRUE(QFileInfo::exists(P("Quelle/Rom_Photos")));

        if (c.sourceFirst) {
            EXPECT_TRUE(start("Quelle").contains(QStringLiteral("Rom")));
            EXPECT_EQ(ShelfContents("Quelle"), source);
            EXPECT_EQ(list("Ziel").contains(QStringLiteral("Rom")), c.albumThere);
            EXPECT_EQ(ShelfContents("Ziel"), target);
        } else {
            EXPECT_EQ(list("Ziel").contains(QStringLiteral("Rom")), c.albumThere);
            EXPECT_EQ(ShelfContents("Ziel"), target);
            EXPECT_TRUE(list("Quelle").contains(QStringLiteral("Rom")));
            EXPECT_EQ(ShelfContents("Quelle"), source);
        }
        EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());
    }
}

// The same killed move where the shelf it went to is a stick of its own (a
// file system of its own), killed after the photos folder reached it: moving
// the book back is a copy, which runs under the copy's progress window while
// the editor's windows keep answering, at the editor's start as at the
// listing of that shelf; the album is whole again where it came from.
TEST_F(ShelfTree, ABookMoveKilledOnTheWayToAStickComesBackUnderTheCopysProgress)
{
    testsupport::OwnEditor editor;
    struct HookGuard {
        ~HookGuard() { sys::detail::CopiedBlockForTesting = nullptr; }
    } guard;
    const QByteArray stick = QFile::encodeName(P("Ziel"));
    const bool mounted = testsupport::WithOwnMounts(
        [&] {
            QDir().mkpath(P("Ziel"));
            return ::mount("none", stick.constData(), "tmpfs", 0, "size=4m") == 0;
        },
        [&] {
            for (const bool atStart : {true, false}) {
                SCOPED_TRACE(atStart ? "the editor started again" : "the stick's shelf listed");
                QDir(P("Quelle")).removeRecursively();
                MakeAlbum("Quelle/Rom", "neu");
                for (int n = 1; n <= 7; ++n) {
                    QFile f(P("Quelle/Rom_Photos") + QStringLiteral("/p%1.jpg").arg(n));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(QByteArray(20000, char('a' + n)));
                }
                const QStringList source = ShelfContents("Quelle"), target = ShelfContents("Ziel");
                QzKoShelves& t = Tree(false);
                ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
                    sys::detail::RenameFaultForTesting = [&](const QString& from, const QString&) {
                        if (from == P("Quelle/Rom.ktb"))
                            ::kill(::getpid(), SIGKILL);
                        return 0;
                    };
                    MoveOnto(t, P("Ziel"), BookFiles("Quelle/Rom"));
                }));
                ASSERT_TRUE(QDir(P("Ziel/Rom_Photos")).exists()) << "killed after the photos folder went";
                ASSERT_FALSE(QDir(P("Quelle/Rom_Photos")).exists());

                // Each photo takes a while to come back, as onto a slow disk.
                sys::detail::CopiedBlockForTesting = [&](const QString& to) {
                    if (to.startsWith(P("Quelle/")))
                        ::usleep(400 * 1000);
                };
                bool progressShown = false;
                QTimer look;
                QObject::connect(&look, &QTimer::timeout, [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (qobject_cast<QProgressDialog*>(w) && w->isVisible() &&
                            w->windowTitle() == QStringLiteral("Kopieren"))
                            progressShown = true;
                });
                look.start(20);
                QStringList names;
                const double blocked = testsupport::LongestBlock([&] {
                    if (atStart) {
                        editor.Library().InitFolderTree(P("Quelle"));
                        names = editor.Library().AlbumNames();
                    } else {
                        QString folder = P("Ziel");
                        editor.Library().GoToFolder(folder, false, 1, false, false);
                        folder = P("Quelle");
                        editor.Library().GoToFolder(folder, false, 1, false, false);
                        names = editor.Library().AlbumNames();
                    }
                });
                look.stop();
                sys::detail::CopiedBlockForTesting = nullptr;
                EXPECT_LT(blocked, 1.5)
                    << "the photos, 3 s on their way back, came back on the window's thread";
                EXPECT_TRUE(progressShown);
                EXPECT_TRUE(names.contains(QStringLiteral("Rom")));
                EXPECT_EQ(ShelfContents("Quelle"), source);
                EXPECT_EQ(ShelfContents("Ziel"), target);
            }
        });
    if (!mounted)
        GTEST_SKIP() << "the system allows no mount namespace of its own";
}

// Files or folders dragged onto a shelf: the answer during the drag and what
// the drop does.
TEST_F(ShelfTree, DroppingMovesOrCopiesIntoTheShelf)
{
    struct Case {
        const char* item;   // dragged, below the library
        const char* target; // shelf under the pointer ("" the root, "link" the root's link)
        bool ctrl;
        Qt::DropAction answer;
        const char* lands; // where the item is afterwards ("" stays where it was)
        bool stays;        // the original is still there
    };
    const QList<Case> cases{
        {"B", "A", false, Qt::MoveAction, "A/B", false},
        {"B", "A", true, Qt::CopyAction, "A/B", true},
        {"B", "B", false, Qt::MoveAction, "", true},         // onto itself: nothing
        {"B", "B/Unten", false, Qt::IgnoreAction, "", true}, // into its own sub-shelf: refused
        {"B", "link", false, Qt::IgnoreAction, "", true},    // a link takes nothing
        {"Album.kvb", "A", false, Qt::MoveAction, "A/Album.kvb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " -> " << c.target << (c.ctrl ? " with Ctrl" : ""));
        QDir(lib_).removeRecursively();
        Folders({"A", "B/Unten"});
        QFile(P("Album.kvb")).open(QIODevice::WriteOnly);
        QzKoShelves& t = Tree(false);
        QStringList clicked;
        t.NodeClick = [&](forms::Node& n) { clicked << n.Key(); };
        const QString target = QString::fromUtf8(c.target);
        const QString key = target == QLatin1String("link") ? QStringLiteral("new|") + lib_
                            : target.isEmpty()              ? lib_
                                                            : P(c.target);
        if (target == QLatin1String("link")) {
            t.MayDrag = true;
            t.RefreshList(true, QString());
            Expand();
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(P(c.item))});
        const Qt::KeyboardModifiers keys = c.ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint p = At(t, key);
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(Viewport(t), &enter);
        EXPECT_EQ(enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction, c.answer);
        EXPECT_EQ(t.DropHighlight(), c.answer == Qt::IgnoreAction ? nullptr : t.Item(key));
        // A refused drag only leaves again; an accepted one is dropped.
        const bool lands = c.lands[0] != 0;
        if (c.answer == Qt::IgnoreAction) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(Viewport(t), &leave);
        } else {
            QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
            drop.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(Viewport(t), &drop);
            EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction,
                      lands ? c.answer : Qt::IgnoreAction)
                << "what the source learns";
        }
        EXPECT_EQ(t.DropHighlight(), nullptr);
        if (lands) {
            EXPECT_TRUE(QFileInfo::exists(P(c.lands)));
            EXPECT_EQ(clicked, QStringList{key}) << "the target becomes current";
            if (QFileInfo(P(c.lands)).isDir()) {
                EXPECT_NE(t.Item(P(c.lands)), nullptr);
            }
        } else {
            EXPECT_TRUE(clicked.isEmpty());
        }
        EXPECT_EQ(QFileInfo::exists(P(c.item)), c.stays);
    }
}

// A book dragged from the shelf view comes into the tree across its empty
// part below the shelves, then reaches a shelf: the tree takes the entry
// there, refuses the empty place itself, and takes the drop on the shelf.
TEST_F(ShelfTree, ADragEnteringBelowTheShelvesReachesAShelf)
{
    Folders({"A"});
    QFile(P("Album.kvb")).open(QIODevice::WriteOnly);
    QzKoShelves& t = Tree(false);
    testsupport::FileDrag drag({P("Album.kvb")});
    const QPoint empty(10, Viewport(t)->height() - 5);
    ASSERT_EQ(t.HitTest(float(empty.x()), float(empty.y())), nullptr) << "no shelf at the entry";
    EXPECT_NE(drag.Over(Viewport(t), empty, true), Qt::IgnoreAction) << "the entry is taken";
    EXPECT_EQ(drag.Over(Viewport(t), empty, false), Qt::IgnoreAction) << "the empty place takes nothing";
    EXPECT_EQ(t.DropHighlight(), nullptr);
    const QPoint shelf = At(t, P("A"));
    EXPECT_EQ(drag.Over(Viewport(t), shelf, false), Qt::MoveAction);
    EXPECT_EQ(t.DropHighlight(), t.Item(P("A")));
    QDropEvent drop(shelf, Qt::CopyAction | Qt::MoveAction, &drag.data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(Viewport(t), &drop);
    EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction, Qt::MoveAction)
        << "what the source learns";
    EXPECT_TRUE(QFileInfo::exists(P("A/Album.kvb")));
    EXPECT_FALSE(QFileInfo::exists(P("Album.kvb")));
}

// "Reisen" and "reisen" are two shelves: a book dragged from one onto the
// other, which holds an album of its name, is asked for, and goes whole or
// not at all.
TEST_F(ShelfTree, ABookDroppedOntoTheShelfOfItsNameInOtherLettersIsAskedFor)
{
    const QString question = QStringLiteral("Im Regal existiert bereits ein Album mit dem Namen \"Rom\". "
                                            "Möchten Sie es durch das gezogene Album ersetzen?");
    for (const int32_t answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbYes ? "Ja" : "Nein");
        QDir(lib_).removeRecursively();
        QDir(sys::HomeTrashFolder()).removeRecursively();
        MakeAlbum("Reisen/Rom", "alt");
        MakeAlbum("reisen/Rom", "neu");
        const QStringList old = Contents(P("Reisen")), dragged = Contents(P("reisen"));
        QzKoShelves& t = Tree(false);
        dialogs_.prompts.clear();
        dialogs_.answers = {answer};
        MoveOnto(t, P("Reisen"), BookFiles("reisen/Rom"));
        EXPECT_EQ(dialogs_.prompts, QStringList{question});
        if (answer == forms::vbNo) {
            EXPECT_EQ(Contents(P("Reisen")), old);
            EXPECT_EQ(Contents(P("reisen")), dragged);
        } else {
            EXPECT_EQ(Contents(P("Reisen")), dragged) << "the dragged album, whole";
            EXPECT_TRUE(Contents(P("reisen")).isEmpty());
            EXPECT_TRUE(QFile::exists(sys::HomeTrashFolder() + QStringLiteral("/files/Rom.kvb")));
        }
    }
}

// A book dropped over an album of its name, "Ja" to replacing it, whose
// move or copy does not end whole: the album there is back, byte for byte,
// with nothing of it in the trash and nothing hidden left beside it, and the
// dragged album is where it was.
TEST_F(ShelfTree, ABookThatDoesNotArriveWholeLeavesTheAlbumItWouldReplace)
{
    const QString question = QStringLiteral("Im Regal existiert bereits ein Album mit dem Namen \"Rom\". "
                                            "Möchten Sie es durch das gezogene Album ersetzen?");
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        bool moving; // its photos folder cannot be moved; else not written where it is copied
    };
    const Case cases[] = {
        {"moved", Qt::NoModifier, true},
        {"copied with Ctrl", Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lib_).removeRecursively();
        QDir(sys::HomeTrashFolder()).removeRecursively();
        MakeAlbum("Quelle/Rom", "neu");
        MakeAlbum("Ziel/Rom", "alt");
        const QStringList old = Contents(P("Ziel")), dragged = Contents(P("Quelle"));
        QzKoShelves& t = Tree(false);
        sys::detail::RenameFaultForTesting = [&](const QString& from, const QString&) {
            return c.moving && from.endsWith(QStringLiteral("/Quelle/Rom_Photos")) ? EIO : 0;
        };
        sys::detail::FolderFlushFaultForTesting = [&](const QString& folder) {
            return !c.moving && folder.endsWith(QStringLiteral("/Ziel/Rom_Photos")) ? EIO : 0;
        };
        dialogs_.prompts.clear();
        dialogs_.answers = {forms::vbYes};
        MoveOnto(t, P("Ziel"), BookFiles("Quelle/Rom"), c.keys);
        sys::detail::RenameFaultForTesting = nullptr;
        sys::detail::FolderFlushFaultForTesting = nullptr;
        ASSERT_GE(dialogs_.prompts.size(), 2) << "asked, then the failure told";
        EXPECT_EQ(dialogs_.prompts[0], question);
        EXPECT_EQ(Contents(P("Ziel")), old) << "the album there, byte for byte";
        EXPECT_EQ(QDir(P("Ziel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Rom.kmv", "Rom.kps", "Rom.ktb", "Rom.kvb", "Rom_Photos"}));
        EXPECT_EQ(Contents(P("Quelle")), dragged);
        EXPECT_EQ(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());
    }
}

// A shelf dropped onto a shelf goes whole: where a shelf of its name is
// there already, each album that would meet one of its name is asked for
// first, and after a "Nein" nothing moves. A shelf whose name differs in
// case only is another shelf.
TEST_F(ShelfTree, AShelfDroppedOntoAShelfMovesWholeOrAsks)
{
    struct Case {
        const char* name;
        bool sameNamed; // the target holds a shelf "Reisen" with an album "Rom"
        int32_t answer; // to the question about "Rom"
        bool moved;     // the dropped shelf went
    };
    const Case cases[] = {
        {"case variant only", false, 0, true},
        {"same-named, Nein", true, forms::vbNo, false},
        {"same-named, Ja", true, forms::vbYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(lib_).removeRecursively();
        QDir(sys::HomeTrashFolder()).removeRecursively();
        MakeAlbum("Quelle/Reisen/Rom", "neu");
        MakeAlbum("Quelle/Reisen/Paris", "paris");
        MakeAlbum("Quelle/Reisen/Innen/Wien", "wien");
        MakeAlbum("Ziel/reisen/Rom", "anders");
        if (c.sameNamed) {
            MakeAlbum("Ziel/Reisen/Rom", "alt");
            MakeAlbum("Ziel/Reisen/Oslo", "oslo");
        }
        const QStringList dropped = Contents(P("Quelle/Reisen")), there = Contents(P("Ziel/Reisen")),
                          variant = Contents(P("Ziel/reisen"));
        QzKoShelves& t = Tree(false);
        dialogs_.prompts.clear();
        dialogs_.answers = {c.answer};
        MoveOnto(t, P("Ziel"), {P("Quelle/Reisen")});
        EXPECT_EQ(Contents(P("Ziel/reisen")), variant) << "the other shelf is not touched";
        if (c.sameNamed) {
            EXPECT_EQ(dialogs_.prompts, QStringList{QStringLiteral(
                                            "Im Regal existiert bereits ein Album mit dem Namen \"Rom\". "
                                            "Möchten Sie es durch das gezogene Album ersetzen?")});
        } else {
            EXPECT_TRUE(dialogs_.prompts.isEmpty()) << dialogs_.prompts.join(u'|').toStdString();
        }
        if (!c.moved) {
            EXPECT_EQ(Contents(P("Quelle/Reisen")), dropped) << "everything stays where it was";
            EXPECT_EQ(Contents(P("Ziel/Reisen")), there);
            continue;
        }
        EXPECT_FALSE(QDir(P("Quelle/Reisen")).exists());
        QStringList expected = dropped;
        if (c.sameNamed)
            expected += there.filter(QStringLiteral("Oslo"));
        expected.sort();
        EXPECT_EQ(Contents(P("Ziel/Reisen")), expected);
    }
}

// "Im Dateimanager öffnen" shows the library's folder; where no program opens
// folders, the user reads so, with the folder's path.
TEST_F(ShelfTree, TheLibraryFolderIsShownOrTheUserLearnsWhyNot)
{
    frmEditShelves& w = forms::Instance<frmEditShelves>();
    w.Show();
    {
        testsupport::UrlCatcher opened({QStringLiteral("file")});
        testsupport::ClickButton(w.Command1);
        EXPECT_EQ(opened.LocalFiles(), QStringList{lib_});
        EXPECT_TRUE(dialogs_.prompts.isEmpty());
    }
    {
        const testsupport::NoFileManager noFileManager;
        testsupport::ClickButton(w.Command1);
    }
    ASSERT_EQ(dialogs_.prompts.size(), 1);
    EXPECT_EQ(dialogs_.prompts[0], QStringLiteral("Der Ordner\r\n    ") + lib_ +
                                       QStringLiteral("\r\nkann nicht angezeigt werden: Es wurde kein Programm "
                                                      "gefunden, das Ordner öffnet (etwa ein Dateimanager)."));
    w.Unload();
}

// The shelves are filed as a German reader expects: umlauts with their base
// letters, numbers by their value.
TEST_F(ShelfTree, ShelvesStandInTheOrderOfTheirNames)
{
    Folders({"Zypern", "Ägypten", "Österreich", "Oslo", "Reise 10", "Reise 9", "straße"});
    EXPECT_EQ(Keys(Tree(false)), (QStringList{"~", "  ~/Ägypten", "  ~/Oslo", "  ~/Österreich", "  ~/Reise 9",
                                              "  ~/Reise 10", "  ~/straße", "  ~/Zypern"}));
}

// In "Regale verwalten" a new shelf and a renamed one stand at the place of
// their names at once, as they will after the window is opened again; only a
// shelf that holds shelves shows the button that opens it.
TEST_F(ShelfTree, ManagementWindowFilesNewAndRenamedShelvesAtOnce)
{
    Folders({"Ägypten", "Österreich", "Übersee", "Zypern/Nikosia"});
    frmEditShelves& w = forms::Instance<frmEditShelves>();
    w.Show();
    QzKoShelves& t = w.RegalTree;
    auto* view = qobject_cast<QTreeWidget*>(t.Widget());
    ASSERT_NE(view, nullptr);
    view->expandAll();
    const auto shelves = [&] { return Keys(t).filter(QRegularExpression(QStringLiteral("^  ~/"))); };
    QString typed;
    frmNewShelves::ScriptedUser = [&](frmNewShelves& d) {
        testsupport::RetypeText(d.Text1, typed);
        testsupport::ClickButton(d.Command1);
    };
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        testsupport::RetypeText(d.txtNewName, typed);
        testsupport::ClickButton(d.Command1);
    };

    // The link under "Meine Alben": "Bali" goes between "Ägypten" and "Österreich".
    typed = QStringLiteral("Bali");
    Click(t, QStringLiteral("new|") + lib_);
    ASSERT_TRUE(QDir(P("Bali")).exists());
    EXPECT_EQ(shelves(),
              (QStringList{"  ~/Ägypten", "  ~/Bali", "  ~/Österreich", "  ~/Übersee", "  ~/Zypern"}));
    EXPECT_EQ(t.Item(P("Bali"))->Child(), t.Item(QStringLiteral("new|") + P("Bali"))) << "its own link";

    // "Umbenennen...", then "Zypern": as "Dänemark" it goes before "Österreich",
    // with its sub-shelf, still open.
    testsupport::ClickButton(w.Command4);
    typed = QStringLiteral("Dänemark");
    Click(t, P("Zypern"));
    ASSERT_TRUE(QDir(P("Dänemark/Nikosia")).exists());
    EXPECT_EQ(Keys(t).mid(1, 10),
              (QStringList{"  ~/Ägypten", "    new|~/Ägypten", "  ~/Bali", "    new|~/Bali", "  ~/Dänemark",
                           "    ~/Dänemark/Nikosia", "      new|~/Dänemark/Nikosia", "    new|~/Dänemark",
                           "  ~/Österreich", "    new|~/Österreich"}));
    EXPECT_TRUE(t.Item(P("Dänemark"))->Expanded());
    // And back to the end, as "Zypern" again.
    testsupport::ClickButton(w.Command4);
    typed = QStringLiteral("Zypern");
    Click(t, P("Dänemark"));
    EXPECT_EQ(shelves(),
              (QStringList{"  ~/Ägypten", "  ~/Bali", "  ~/Österreich", "  ~/Übersee", "  ~/Zypern"}));
    EXPECT_EQ(Keys(t).last(), QStringLiteral("  new|~"));

    // Reopened, the window shows the same order.
    w.Unload();
    frmEditShelves& again = forms::Instance<frmEditShelves>();
    again.Show();
    qobject_cast<QTreeWidget*>(again.RegalTree.Widget())->expandAll();
    EXPECT_EQ(Keys(again.RegalTree).filter(QRegularExpression(QStringLiteral("^  ~/"))),
              (QStringList{"  ~/Ägypten", "  ~/Bali", "  ~/Österreich", "  ~/Übersee", "  ~/Zypern"}));

    // The button that opens a shelf: only on those that hold shelves. A click
    // on a shelf without opens it all the same, so its link can be reached.
    QzKoShelves& r = again.RegalTree;
    auto* tree = qobject_cast<QTreeWidget*>(r.Widget());
    // Whether the row of a shelf shows that button: anything drawn in the
    // column left of the shelf's picture, against the row's own background.
    const auto expander = [&](const QString& name) {
        const QList<QTreeWidgetItem*> items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        if (items.isEmpty())
            return false;
        const QImage shown = tree->viewport()->grab().toImage();
        const QRect row = tree->visualItemRect(items[0]);
        const QRgb back = shown.pixel(shown.width() - 3, row.center().y());
        int drawn = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = std::max(0, row.left() - tree->indentation()); x < row.left(); ++x)
                drawn += shown.pixel(x, y) != back;
        return drawn > 4;
    };
    EXPECT_TRUE(expander(QStringLiteral("Meine Alben")));
    EXPECT_TRUE(expander(QStringLiteral("Zypern")));
    for (const char* name : {"Ägypten", "Bali", "Österreich", "Übersee", "Nikosia"})
        EXPECT_FALSE(expander(QString::fromUtf8(name))) << name;
    r.Item(P("Bali"))->SetExpanded(false);
    Click(r, P("Bali"));
    EXPECT_TRUE(r.Item(P("Bali"))->Expanded());
    // A new shelf in one without gives it the button.
    typed = QStringLiteral("Ubud");
    Click(r, QStringLiteral("new|") + P("Bali"));
    ASSERT_TRUE(QDir(P("Bali/Ubud")).exists());
    EXPECT_TRUE(expander(QStringLiteral("Bali")));
    EXPECT_FALSE(expander(QStringLiteral("Ubud")));
    again.Unload();
}

TEST_F(ShelfTree, ManagementWindowShowsTheModesAndTheShelfMenu)
{
    Folders({"A", "B"});
    // The window as the program shows it: its button skin and icon strip.
    const QString savedAppPath = modKorvi::AppPath;
    photoedittest::UseProgramLook();
    frmEditShelves& w = forms::Instance<frmEditShelves>();
    w.Show();
    QzKoShelves& t = w.RegalTree;
    ASSERT_TRUE(t.MayDrag);
    if (auto* tree = qobject_cast<QTreeWidget*>(t.Widget()))
        tree->expandAll();
    EXPECT_TRUE(w.Picture2.Visible());
    EXPECT_FALSE(w.Frame1.Visible());
    forms::DoEvents();
    testsupport::SaveSnapshot(w.Grab(), QStringLiteral("shelf-management"));
    // The bubbles button shows its help-bubble icon whole (the blue question
    // mark) inside the frame the "Hilfe" button beside it has.
    const QImage bubbles = w.btnBubbles.Face().Surface();
    const QImage help = w.btnHelp.Face().Surface();
    int blue = 0;
    for (int y = 0; y < bubbles.height(); ++y)
        for (int x = 0; x < bubbles.width(); ++x) {
            const QRgb p = bubbles.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 20;
        }
    EXPECT_GE(blue, 8) << "the bubbles button is blank";
    ASSERT_EQ(bubbles.height(), help.height());
    const int bw = bubbles.width(), hw = help.width(), h = help.height();
    for (int y : {0, 1, 2, h - 3, h - 2, h - 1})
        for (int x : {0, 1, 2}) {
            EXPECT_EQ(bubbles.pixel(x, y), help.pixel(x, y)) << "left frame at " << x << "," << y;
            EXPECT_EQ(bubbles.pixel(bw - 1 - x, y), help.pixel(hw - 1 - x, y))
                << "right frame at " << x << "," << y;
        }
    modKorvi::AppPath = savedAppPath;

    w.Command2.Click();
    EXPECT_TRUE(t.DelMode);
    EXPECT_TRUE(w.Frame1.Visible());
    EXPECT_FALSE(w.Picture2.Visible());
    EXPECT_EQ(w.Frame1.Caption(), QStringLiteral("Regal löschen"));
    EXPECT_EQ(w.Label2.Caption(), QStringLiteral("Klicken Sie auf ein Regal, um es zu löschen."));
    w.Command4.Click();
    EXPECT_EQ(w.Frame1.Caption(), QStringLiteral("Regal umbenennen"));
    w.Command5.Click();
    EXPECT_FALSE(t.RenMode);
    EXPECT_TRUE(w.Picture2.Visible());
    EXPECT_FALSE(w.Frame1.Visible());

    // Delete mode, then a click on shelf A: asked, deleted, the buttons are back.
    w.Command2.Click();
    dialogs_.answers = {forms::vbYes};
    Click(t, P("A"));
    EXPECT_FALSE(QDir(P("A")).exists());
    EXPECT_TRUE(w.Picture2.Visible());

    // The shelf menu: only for a shelf, and its rename acts on the pressed shelf.
    QStringList menus;
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) {
        menus << menu.Caption();
        forms::Instance<frmEmpty>().mnuRenameShelve.Click();
    };
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
        d.txtNewName.SetText(QStringLiteral("Neu"));
        d.Command1.Click();
    };
    int newShelfAsked = 0;
    frmNewShelves::ScriptedUser = [&](frmNewShelves& d) {
        ++newShelfAsked;
        d.Command2.Click();
    };
    Click(t, lib_, Qt::RightButton);
    Click(t, QStringLiteral("new|") + lib_, Qt::RightButton);
    EXPECT_EQ(newShelfAsked, 1) << "a press on the link asks for a new shelf";
    Click(t, P("B"), Qt::RightButton);
    EXPECT_EQ(menus, QStringList{QStringLiteral("ShelveContextMenu")});
    EXPECT_TRUE(QDir(P("Neu")).exists());
    w.Unload();
}

TEST_F(ShelfTree, MovingTheLibraryAsksAndNeverLosesAlbums)
{
    const QString home = testsupport::HomeDir();
    const QString old = home + QStringLiteral("/Alt");
    const auto reset = [&] {
        QDir(old).removeRecursively();
        QDir(home + QStringLiteral("/Neu")).removeRecursively();
        QDir(home + QStringLiteral("/ALT")).removeRecursively();
        QDir().mkpath(old + QStringLiteral("/Reisen"));
        QFile f(old + QStringLiteral("/Reisen/Rom.kvb"));
        f.open(QIODevice::WriteOnly);
        f.write("rom");
        modKorvi::CfgLibraryPath = old;
    };
    struct Case {
        const char* chosen;
        QList<int32_t> answers;
        bool result;
        const char* library; // afterwards
        bool oldKept;
        const char* message; // part of the first message
    };
    const QList<Case> cases{
        {"", {}, false, "/Alt", true, "ungültig"},
        {"/", {}, false, "/Alt", true, "ungültig"}, // no folder is left of it
        {"~", {}, false, "/Alt", true, "Stammordner"},
        {"~/Alt/ ", {}, true, "/Alt", true, ""}, // the same folder: nothing asked
        // Another folder, its name differing in case only: taken like any other.
        {"~/ALT", {forms::vbYes, forms::vbNo}, true, "/ALT", true, "existiert nicht"},
        {"~/Alt/Neu", {}, false, "/Alt", true, "weder"},
        {"~", {}, false, "/Alt", true, "Stammordner"},
        {"~/Neu", {forms::vbNo}, false, "/Alt", true, "existiert nicht"},
        {"~/Neu", {forms::vbYes, forms::vbCancel}, false, "/Alt", true, "existiert nicht"},
        {"~/Neu", {forms::vbYes, forms::vbNo}, true, "/Neu", true, "existiert nicht"},
        {"~/Neu", {forms::vbYes, forms::vbYes, forms::vbNo}, true, "/Neu", true, "existiert nicht"},
        {"~/Neu", {forms::vbYes, forms::vbYes, forms::vbYes}, true, "/Neu", false, "existiert nicht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        reset();
        dialogs_.prompts.clear();
        dialogs_.answers = c.answers;
        QString chosen = QString::fromUtf8(c.chosen);
        chosen.replace(QLatin1Char('~'), home);
        EXPECT_EQ(modKorvi::ChangeLibraryPath(nullptr, old, chosen, false), c.result);
        EXPECT_EQ(modKorvi::CfgLibraryPath, home + QString::fromUtf8(c.library));
        EXPECT_EQ(QFile::exists(old + QStringLiteral("/Reisen/Rom.kvb")), c.oldKept);
        if (c.message[0])
            EXPECT_TRUE(dialogs_.prompts.value(0).contains(QString::fromUtf8(c.message)))
                << dialogs_.prompts.value(0).toStdString();
        else
            EXPECT_TRUE(dialogs_.prompts.isEmpty());
        if (modKorvi::CfgLibraryPath.endsWith(QLatin1String("/Neu")) && c.answers.value(1) == forms::vbYes) {
            EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Neu/Reisen/Rom.kvb")));
        }
    }

    // The new library inside the old one is refused before anything is copied.
    reset();
    QDir().mkpath(old + QStringLiteral("/Innen"));
    dialogs_.answers = {forms::vbYes, forms::vbYes, forms::vbYes};
    EXPECT_FALSE(modKorvi::ChangeLibraryPath(nullptr, old, old + QStringLiteral("/Innen"), false));
    EXPECT_FALSE(QDir(old + QStringLiteral("/Innen/Reisen")).exists());

    // A folder that holds files is used only after a Yes (not asked for the shared library).
    reset();
    QDir().mkpath(home + QStringLiteral("/Voll/x"));
    dialogs_.prompts.clear();
    dialogs_.answers = {forms::vbNo};
    EXPECT_FALSE(modKorvi::ChangeLibraryPath(nullptr, old, home + QStringLiteral("/Voll"), false));
    EXPECT_TRUE(dialogs_.prompts.value(0).contains(QLatin1String("bereits Dateien")));
    dialogs_.prompts.clear();
    dialogs_.answers = {forms::vbNo};
    EXPECT_TRUE(modKorvi::ChangeLibraryPath(nullptr, old, home + QStringLiteral("/Voll"), true));
    EXPECT_TRUE(dialogs_.prompts.value(0).contains(QLatin1String("noch Dateien"))) << "straight to the copy";

    EXPECT_TRUE(modKorvi::IsFolderEmpty(home + QStringLiteral("/gibt-es-nicht")));
    EXPECT_FALSE(modKorvi::IsFolderEmpty(home + QStringLiteral("/Voll")));
}

} // namespace
