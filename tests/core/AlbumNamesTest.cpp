// Album names: whether a name is free, asked the same way by every road an
// album takes into a folder (importing, exporting plain and rebuilt, saving
// under a new name, a new album, renaming and a book dropped onto a shelf), where
// whatever is there of an album of that name counts and an album is replaced
// whole after "Ja" and never merged into; and names with backslashes, which
// are names of their own on Linux.
#include "AlbumFilesFixture.h"
#include "QStringPrint.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "library/LibraryPage.h"
#include "library/QzKoShelves.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/TextTyping.h"
#include "support/TreeClick.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

using albumtest::AlbumFilesFixture;

namespace {

// Two tests drive the editor's real dialogs and compare the outcome with the files on disk. The
// first walks a table of cases: each starts from cleared folders, MakeSource lays out the incoming
// album, what the target shelf already holds is written beside it, and Go sends the album off.
// Message boxes, target shelf, source and trash are then checked against the answer given.
// MakeSource has to run before Go, which relies on its files and, for exporting and saving, on the
// album it leaves open. The second test takes one album through saving, listing, opening, closing,
// exporting and deleting next to a neighbour it could be mistaken for.
enum class Way { Import, ExportPlain, ExportRebuilt, SaveAs, NewAlbum, Rename, Drop };

const char* WayName(Way way)
{
    switch (way) {
    case Way::Import:
        return "import";
    case Way::ExportPlain:
        return "plain export";
    case Way::ExportRebuilt:
        return "rebuilt export";
    case Way::SaveAs:
        return "save as";
    case Way::NewAlbum:
        return "new album";
    case Way::Rename:
        return "rename";
    case Way::Drop:
        return "drop";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // with switch warnings can point out a way that was added without a name.
    return "";
}

class AlbumNameCheck : public AlbumFilesFixture {
protected:
    // The scripts are static members and outlive the test object, so one left set here could still
    // act on a dialog of a later test.
    void TearDown() override
    {
        frmNewAlbum::ScriptedUser = nullptr;
        frmDeleteAlbum::ScriptedUser = nullptr;
        frmRenameAlbum::ScriptedUser = nullptr;
        forms::Unload<frmNewAlbum>();
        // The tree was built on the window in host_, so it has to go before the window does.
        tree_.reset();
        host_.reset();
        AlbumFilesFixture::TearDown();
    }

    // The album "Album" that goes into the shelf Ziel: on a stick for the
    // import, the album "Anders" of the shelf to be renamed, else the open
    // album of the library with its photo and view settings.
    void MakeSource(Way way)
    {
        // Anders.kvb lies in the target shelf itself. It is therefore part of the listing taken
        // before the rename and must still be there after a refusal.
        if (way == Way::Rename) {
            Write(Target() + QStringLiteral("/Anders.kvb"), "<Header>\r\n</Header>\r\n");
            return;
        }
        if (way == Way::Import) {
            Write(Stick() + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Neu\r\n</Header>\r\n");
            Write(Stick() + QStringLiteral("/Album_Photos/neu.jpg"), "neu");
            return;
        }
        // The photo has to be on disk under Album_Photos because saving as "Album" makes
        // <AlbumPhotosPath> stand for that folder. Its name neu.jpg tells the new album from the
        // old one, which holds alt.jpg.
        Write(shelf_ + QStringLiteral("/Album_Photos/neu.jpg"), "neu");
        AddItem(QStringLiteral("<AlbumPhotosPath>/neu.jpg"));
        SaveAsOpen(QStringLiteral("Album"));
        // Written by hand after the save so that its text is known and differs from the "alte
        // Ansicht" of an album already in Ziel.
        Write(shelf_ + QStringLiteral("/Album.kps"), "neue Ansicht");
    }
    QString Stick() const { return home_ + QStringLiteral("/Stick"); }
    // The files below folder without the shelves' order files, which a
    // listing of the shelf may write.
    static QStringList AlbumFilesBelow(const QString& folder)
    {
        QStringList files = FilesBelow(folder);
        // Matched by the end of the path, so the order files of shelves further down are dropped
        // as well, not just the one directly in folder.
        files.removeIf([](const QString& file) { return file.endsWith(QLatin1String("AlbOrder.lst")); });
        return files;
    }
    // Ziel lies inside shelf_, so a listing below shelf_ takes in the target's files too.
    QString Target() const { return shelf_ + QStringLiteral("/Ziel"); }

    // The same shelf tree as the library's, on a shown window.
    QzKoShelves& Tree()
    {
        // A tree from an earlier call must be gone before host_ is replaced, since the assignment
        // below destroys the window it was built on.
        tree_.reset();
        host_ = std::make_unique<forms::Form>();
        host_->Move(0, 0, 320, 500);
        tree_ = std::make_unique<QzKoShelves>(host_.get());
        tree_->Move(0, 0, 300, 480);
        tree_->RefreshList(true, QString());
        host_->Show();
        // A node below a collapsed one has no row on screen, and DropBook needs the row of Ziel to
        // aim at.
        if (auto* view = qobject_cast<QTreeWidget*>(tree_->Widget()))
            view->expandAll();
        return *tree_;
    }

    // The book's files, as the shelf view drags them, moved onto the shelf.
    void DropBook()
    {
        QzKoShelves& tree = Tree();
        QMimeData data;
        QList<QUrl> urls;
        // The three parts are named without asking whether they exist; MakeSource has laid them
        // all out for this way.
        for (const char* part : {"/Album.kvb", "/Album_Photos", "/Album.kps"})
            urls << QUrl::fromLocalFile(shelf_ + QLatin1String(part));
        data.setUrls(urls);
        QWidget* viewport = testsupport::TreeViewport(tree);
        const QPoint at = testsupport::NodeRow(tree, tree.Item(Target()));
        // The drop is preceded by an enter event, as in a real drag, so the view can accept the
        // data first. sendEvent delivers at once and the events do not own the data, which is why
        // it may live on this stack.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Copying is offered as well, but moving is the action chosen, so a drop that is accepted
        // takes the book out of its old shelf.
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(viewport, &drop);
    }

    // The album goes its way, through the dialog's buttons, the file
    // dialog's answer or the drop.
    void Go(Way way)
    {
        switch (way) {
        case Way::Import:
            // The import goes into the shelf on display, so that is set to Ziel first. The file to
            // import comes from the answer the test has queued for the file dialog.
            Form().Library().SetShelfFolder(Target());
            Form().ImportAlbum();
            break;
        case Way::ExportPlain:
        case Way::ExportRebuilt:
            // Both exports share this script and differ only in the click on chkCopyContent. A
            // failing ASSERT_TRUE leaves the script alone; the test itself runs on to its checks.
            frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
                dialog.Show();
                testsupport::ClickButton(*dialog.cmdLeft[1]);
                ASSERT_TRUE(dialog.treFlds.FindPath(Target()));
                if (way == Way::ExportPlain)
                    testsupport::Click(dialog.chkCopyContent);
                testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Album"));
                testsupport::ClickButton(dialog.Command1);
            };
            Form().SaveAlbumAs();
            break;
        case Way::SaveAs:
            frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
                dialog.Show();
                testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(shelf_));
                testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(Target()));
                testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Album"));
                testsupport::ClickButton(dialog.Command1);
                // The refusal must leave the dialog open for another name. Command2 then ends it
                // without saving, which is why SaveAlbumAs has to return false.
                EXPECT_TRUE(dialog.Loaded()) << "the name is refused";
                testsupport::ClickButton(dialog.Command2);
            };
            EXPECT_FALSE(Form().SaveAlbumAs());
            break;
        case Way::NewAlbum:
            Form().Library().SetShelfFolder(Target());
            frmNewAlbum::ScriptedUser = [](frmNewAlbum& dialog) {
                dialog.Show();
                testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Album"));
                testsupport::ClickButton(dialog.Command1);
                // As with saving, the taken name must not close the dialog; it is ended by
                // Command2, and OpenAlbum reports that no album was opened.
                EXPECT_TRUE(dialog.Loaded()) << "the name is refused";
                testsupport::ClickButton(dialog.Command2);
            };
            EXPECT_FALSE(Form().OpenAlbum(QString(), true));
            break;
        case Way::Rename: {
            QString shelf = Target();
            Form().Library().GoToFolder(shelf, false, 1, false, false);
            frmRenameAlbum::ScriptedUser = [](frmRenameAlbum& dialog) {
                dialog.Show();
                testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Album"));
                testsupport::ClickButton(dialog.Command1);
            };
            // Albums are numbered from 1 here while indexOf counts from 0, so the first name,
            // index 0, is album 1.
            Form().Library().RenameAlbum(
                int32_t(Form().Library().AlbumNames().indexOf(QStringLiteral("Anders"))) + 1);
            break;
        }
        case Way::Drop:
            DropBook();
            break;
        }
    }

    // Declared before tree_ so that, members being destroyed in reverse order, the tree goes first
    // even without TearDown.
    std::unique_ptr<forms::Form> host_;
    std::unique_ptr<QzKoShelves> tree_;
};

// Takes the name with its ending, such as Album.kps, because the refusal names the very file in
// the way. A photos folder in the way gets a different text, which the table spells out.
QString Refused(const char* file)
{
    return QStringLiteral("Im gewählten Regal liegt bereits die Datei \"") + QLatin1String(file) +
           QStringLiteral(
               "\" eines Albums mit dem angegebenen Namen. Bitte geben Sie einen anderen Namen ein.");
}

} // namespace

TEST_F(AlbumNameCheck, EveryWayIntoAFolderAsksTheSameAndReplacesWholeOrNotAtAll)
{
    // What the shelf Ziel holds of an album "Album" before.
    enum Left { PhotosFolder, WholeAlbum, ViewSettings, MovedFiles };
    // One run: the way taken, what lies in Ziel, the answer and the single message expected. The
    // answer also picks the checks: after vbYes the old album must be replaced, after anything
    // else nothing may have changed.
    struct Case {
        Way way;
        Left left;
        int32_t answer; // to the question, or OK to a refusal
        QString message;
    };
    const QString importQuestion = QStringLiteral(
        "Im angezeigten Regal existiert bereits ein Album mit dem Namen \"Album\". Möchten Sie es durch das "
        "importierte Album ersetzen?");
    const QString exportQuestion = QStringLiteral("Im Ordner\r\n    ") + Target() +
                                   QStringLiteral("\r\nexistiert bereits ein Album mit dem Namen \"Album\". "
                                                  "Möchten Sie es ersetzen?");
    const QString dropQuestion = QStringLiteral("Im Regal existiert bereits ein Album mit dem Namen "
                                                "\"Album\". Möchten Sie es durch das gezogene Album "
                                                "ersetzen?");
    // The two exports, the import and the drop ask, and each is tried with both Yes and No.
    // Saving, a new album and renaming only refuse, so their answer is OK.
    const Case cases[] = {
        {Way::Import, PhotosFolder, forms::vbYes, importQuestion},
        {Way::Import, WholeAlbum, forms::vbYes, importQuestion},
        {Way::Import, ViewSettings, forms::vbNo, importQuestion},
        {Way::ExportPlain, WholeAlbum, forms::vbYes, exportQuestion},
        {Way::ExportPlain, PhotosFolder, forms::vbNo, exportQuestion},
        {Way::ExportRebuilt, PhotosFolder, forms::vbYes, exportQuestion},
        {Way::ExportRebuilt, MovedFiles, forms::vbNo, exportQuestion},
        {Way::SaveAs, MovedFiles, forms::vbOK, Refused("Album.kmv")},
        {Way::SaveAs, ViewSettings, forms::vbOK, Refused("Album.kps")},
        {Way::NewAlbum, ViewSettings, forms::vbOK, Refused("Album.kps")},
        {Way::NewAlbum, MovedFiles, forms::vbOK, Refused("Album.kmv")},
        {Way::Rename, PhotosFolder, forms::vbOK,
         QStringLiteral("Im gewählten Regal existiert bereits ein Photoordner mit dem angegebenen Namen. "
                        "Bitte geben Sie einen anderen Namen ein.")},
        {Way::Rename, ViewSettings, forms::vbOK, Refused("Album.kps")},
        {Way::Drop, WholeAlbum, forms::vbNo, dropQuestion},
        {Way::Drop, WholeAlbum, forms::vbYes, dropQuestion},
        {Way::Drop, PhotosFolder, forms::vbNo, dropQuestion},
        {Way::Drop, MovedFiles, forms::vbYes, dropQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << WayName(c.way) << ", left " << int(c.left) << ", answer " << c.answer);
        // Takes whatever boxes unloading the previous case's editor might raise, so that none of
        // them ends up among the calls checked below.
        testsupport::EscapeDialogs quiet;
        {
            forms::ScopedDialogHandler scope(quiet);
            if (testsupport::EditorLoaded())
                Form().SelPage = 0;
            testsupport::UnloadEditor();
        }
        shelltest::EditorAlbum().ClearPhotos();
        // The trash is emptied too, since the checks read it as the result of this case alone:
        // filled after Yes, empty otherwise.
        for (const QString& folder : {shelf_, Stick(), home_ + QStringLiteral("/.local/share/Trash")})
            QDir(folder).removeRecursively();
        QDir().mkpath(Target());
        shelltest::StartEditorQuietly();
        modKorvi::AppPath = app_;
        modKorvi::CfgLibraryPath = shelf_;
        Form().Library().SetShelfFolder(shelf_);
        MakeSource(c.way);

        // The path without an ending; the parts of the old album are made by appending to it, as
        // in Ziel/Album.kvb or Ziel/Album_Photos.
        const QString old = Target() + QStringLiteral("/Album");
        switch (c.left) {
        case WholeAlbum:
            Write(old + QStringLiteral(".kvb"), "altes Album");
            Write(old + QStringLiteral(".kps"), "alte Ansicht");
            // A whole album has a photos folder as well, so it ends up with Album.kvb, Album.kps
            // and Album_Photos/alt.jpg, while PhotosFolder leaves just the last.
            [[fallthrough]];
        case PhotosFolder:
            Write(old + QStringLiteral("_Photos/alt.jpg"), "alt");
            break;
        case ViewSettings:
            Write(old + QStringLiteral(".kps"), "alte Ansicht");
            break;
        case MovedFiles:
            Write(old + QStringLiteral(".kmv"), "/home/u/Bilder/x.jpg|x.jpg\r\n");
            break;
        }
        // Both listings are taken once source and old album are in place and before the album
        // moves; any earlier and the setup itself would count as a change.
        const QStringList before = AlbumFilesBelow(Target());
        const QStringList sourceBefore = AlbumFilesBelow(c.way == Way::Import ? Stick() : shelf_);

        forms::ScriptedDialogs dialogs;
        if (c.way == Way::Import)
            dialogs.AnswerFiles({Stick() + QStringLiteral("/Album.kvb")});
        // Only one answer is queued, for the one message box the case expects.
        dialogs.Answer(c.answer);
        {
            forms::ScopedDialogHandler scope(dialogs);
            Go(c.way);
        }
        QStringList asked;
        for (const auto& call : dialogs.Calls())
            if (call.kind == forms::ScriptedDialogs::Kind::MessageBox)
                asked << call.text;
        // Compared as a whole list, so a missing question, a second one or a different wording
        // fails alike. The import's file dialog is not a message box and is left out.
        EXPECT_EQ(asked, QStringList{c.message});

        const QStringList after = AlbumFilesBelow(Target());
        if (c.answer == forms::vbYes) {
            // The old album is gone whole, into the trash; the new one is there whole.
            EXPECT_TRUE(after.contains(QStringLiteral("Album.kvb"))) << after.join(u',').toStdString();
            EXPECT_TRUE(after.contains(QStringLiteral("Album_Photos/neu.jpg")))
                << after.join(u',').toStdString();
            // This is what tells replacing from merging: a merged folder would hold neu.jpg and
            // alt.jpg side by side.
            EXPECT_FALSE(after.contains(QStringLiteral("Album_Photos/alt.jpg")))
                << after.join(u',').toStdString();
            EXPECT_FALSE(after.contains(QStringLiteral("Album.kmv")));
            // Old and new files bear the same names, so only their content shows which album they
            // belong to.
            EXPECT_NE(Read(old + QStringLiteral(".kvb")), QByteArray("altes Album"));
            EXPECT_NE(Read(old + QStringLiteral(".kps")), QByteArray("alte Ansicht"));
            EXPECT_FALSE(Trashed().isEmpty());
        } else {
            // Nothing changes, neither in the shelf nor where the album came from.
            EXPECT_EQ(after, before);
            // The listings compare names only, so an album file overwritten in place would pass
            // them; its text is read as well. In the table this applies to the drop answered with
            // No.
            if (c.left == WholeAlbum) {
                EXPECT_EQ(Read(old + QStringLiteral(".kvb")), QByteArray("altes Album"));
            }
            EXPECT_EQ(AlbumFilesBelow(c.way == Way::Import ? Stick() : shelf_), sourceBefore);
            EXPECT_TRUE(Trashed().isEmpty());
        }
    }
}

TEST_F(AlbumNameCheck, BackslashesBelongToTheNameAndNeverLeadIntoAnotherShelf)
{
    // On disk X\Y\Z is a single file name. Code that took the backslash for a separator would end
    // up at album Z in folder X/Y, so a neighbour is laid exactly there and watched.
    struct Case {
        const char* name;      // of an album in the library
        const char* neighbour; // the album that its name would be with "/"
    };
    const Case cases[] = {
        {"Schräg\\strich", "Schräg/strich"},
        {"X\\Y\\Z", "X/Y/Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(shelf_).removeRecursively();
        QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
        QDir(home_ + QStringLiteral("/Export")).removeRecursively();
        shelltest::EditorAlbum().ClearPhotos();
        const QString name = QString::fromUtf8(c.name);
        const QString album = shelf_ + u'/' + name + QStringLiteral(".kvb");
        // For "X/Y/Z" the neighbour's files are Z.kvb, Z.ktb, Z.kps and Z_Photos/fremd.jpg in the
        // folder X/Y, and the listing below is taken of that folder.
        const QString other = shelf_ + u'/' + QString::fromUtf8(c.neighbour);
        for (const char* part : {".kvb", ".ktb", ".kps", "_Photos/fremd.jpg"})
            Write(other + QLatin1String(part), "fremd");
        const QStringList neighbourFiles = FilesBelow(QFileInfo(other).path());

        // Saved: the album file, its strip and its photos under its own name.
        Write(shelf_ + u'/' + name + QStringLiteral("_Photos/eigen.jpg"), "eigen");
        AddItem(QStringLiteral("<AlbumPhotosPath>/eigen.jpg"));
        ASSERT_EQ(SaveAsOpen(name), album);
        // The album file writes a backslash as its path separator, while the placeholder keeps the
        // album's own name, with its backslashes, out of the entry.
        EXPECT_TRUE(Read(album).contains("FileName=<AlbumPhotosPath>\\eigen.jpg"));

        // Listed on its shelf under its whole name.
        QString folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        EXPECT_TRUE(Form().Library().AlbumNames().contains(name))
            << Form().Library().AlbumNames().join(u',').toStdString();

        // Opened: its caption and its photo.
        ASSERT_TRUE(Form().OpenAlbum(album, false));
        EXPECT_EQ(Form().Caption(), name + QStringLiteral(" - Tesmo Korvi"));
        // The one added photo makes a size of 2 and stands at index 1, not 0. The ASSERT guards
        // the indexing that follows.
        ASSERT_EQ(Photos().size(), 2u);
        EXPECT_EQ(Form().Album.CompletePath(Photos()[1]->FileName()),
                  shelf_ + u'/' + name + QStringLiteral("_Photos/eigen.jpg"));

        // Closed: its photo is its own, no orphan.
        QStringList offered;
        // Notes each photo offered as an orphan, with rows counted from 1, and then declines. If
        // the album's photos folder were looked up wrongly, eigen.jpg could turn up here.
        frmOrphan::ScriptedUser = [&offered](frmOrphan& dialog) {
            for (int row = 1; row <= dialog.lvList.Count(); ++row)
                offered << dialog.lvList.Text(row);
            dialog.cmdNo_Click();
        };
        ASSERT_FALSE(Form().CloseAlbum(false, false));
        EXPECT_TRUE(offered.isEmpty()) << offered.join(u',').toStdString();
        // Closing has ended the album, and the export below works on the open one.
        ASSERT_TRUE(Form().OpenAlbum(album, false));

        // Saved elsewhere as it is: its own photos folder goes along.
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            const QString target = home_ + QStringLiteral("/Export");
            QDir().mkpath(target);
            Form().ExportAlbumTo(target, QStringLiteral("Kopie"), false, false, false, false, false);
            // The copy has a plain name, so only the source folder is in question: fremd.jpg here
            // would mean the neighbour's photos had been taken.
            EXPECT_EQ(FilesBelow(target + QStringLiteral("/Kopie_Photos")),
                      QStringList{QStringLiteral("eigen.jpg")});
        }

        // Deleted: its files go into the trash, the neighbour's stay.
        Form().SelPage = 0;
        folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        const qsizetype book = Form().Library().AlbumNames().indexOf(name);
        // A name not found gives -1, which the + 1 below would turn into album 0, so the test
        // stops here instead of deleting by a wrong number.
        ASSERT_GE(book, 0);
        frmDeleteAlbum::ScriptedUser = [](frmDeleteAlbum& dialog) { dialog.Command1.Click(); };
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            Form().Library().DeleteAlbum(int32_t(book) + 1);
            // The confirmation comes from frmDeleteAlbum, answered by the script above; a message
            // box on top of it would be unexpected.
            EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(album));
        EXPECT_FALSE(QFileInfo::exists(shelf_ + u'/' + name + QStringLiteral("_Photos")));
        EXPECT_TRUE(Trashed().contains(name + QStringLiteral(".kvb"))) << Trashed().join(u',').toStdString();
        // The listing dates from before the save, so this covers every step of the pass, not just
        // the deletion.
        EXPECT_EQ(FilesBelow(QFileInfo(other).path()), neighbourFiles);
    }

    // A shelf whose folder's name holds a backslash shows its own albums.
    QDir(shelf_).removeRecursively();
    // Now the backslash is in the folder's name: X\Y is one folder directly in the library, X/Y is
    // a folder Y inside X. Each holds one album, so the names listed show which of them was
    // opened.
    Write(shelf_ + QStringLiteral("/X\\Y/Eigen.kvb"), "<Header>\r\n</Header>\r\n");
    Write(shelf_ + QStringLiteral("/X/Y/Fremd.kvb"), "<Header>\r\n</Header>\r\n");
    QString folder = shelf_ + QStringLiteral("/X\\Y");
    Form().Library().GoToFolder(folder, false, 1, false, false);
    EXPECT_TRUE(Form().Library().AlbumNames().contains(QStringLiteral("Eigen")));
    EXPECT_FALSE(Form().Library().AlbumNames().contains(QStringLiteral("Fremd")));
    // The label keeps the whole folder name; cut at the backslash it would read just Y.
    EXPECT_EQ(Form().Library().ShelfLabel(), QStringLiteral("X\\Y"));
}
