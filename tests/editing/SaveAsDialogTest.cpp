// The save-as and export dialog, worked with the mouse and the keyboard:
// name cleaning and checks, the library page and its shelf tree (clicks and
// drops), the mirrored check boxes, the pages, the save question and the
// viewer page's new folder.
#include "core/AlbumFilesFixture.h"
#include "core/QStringPrint.h"
#include "platform/forms/Application.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/KnownFolders.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/FileDrag.h"
#include "support/LabelDrawing.h"
#include "support/MouseAt.h"
#include "support/ReturnAnswers.h"
#include "support/TextTyping.h"
#include "support/TreeClick.h"
#include "support/UrlCatcher.h"
#include "viewer/frmCommercial.h"
#include "viewer/modViewer.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

using albumtest::AlbumFilesFixture;
using testsupport::ClickButton;

namespace {

class SaveAsDialog : public AlbumFilesFixture {
protected:
    void SetUp() override
    {
        AlbumFilesFixture::SetUp();
        Write(shelf_ + QStringLiteral("/Reise_Photos/a.jpg"), "a");
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        album_ = SaveAsOpen(QStringLiteral("Reise"));
        QDir().mkpath(shelf_ + QStringLiteral("/Fern/Nah"));
    }

    // The dialog prepared as the album's save-as command prepares it.
    frmSaveAs& Open()
    {
        frmSaveAs& dialog = forms::Instance<frmSaveAs>();
        dialog.DlgBack_ToPath = shelf_;
        dialog.DlgBack_NewPath = shelf_;
        dialog.RegalTree.ClickNode(QFileInfo(Form().Album.Album_FileName).path());
        dialog.txtNewName.SetText(QStringLiteral("Reise"));
        dialog.OldName = QStringLiteral("Reise");
        // On the screen without a modal loop, for the mouse and the keys.
        dialog.Show();
        return dialog;
    }

    // Clicks the shelves from "Meine Alben" down to the shelf below the
    // library ("" is "Meine Alben"); each click opens the shelf.
    void Choose(frmSaveAs& dialog, const QString& below)
    {
        QString key = shelf_;
        testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(key));
        for (const QString& name : below.split(u'/', Qt::SkipEmptyParts)) {
            key += u'/' + name;
            testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(key));
        }
    }
    static void Page(frmSaveAs& dialog, int page) { ClickButton(*dialog.cmdLeft[size_t(page)]); }
    // The viewer, its page view and its runtime in the program folder, as a build makes them.
    void WriteViewerProgram() const
    {
        Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
        Write(app_ + QStringLiteral("pageview.kxg"), "skin");
        Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
    }
    // The stick emptied, and the user's trash with it.
    void EmptyStickAndTrash(const QString& stick) const
    {
        QDir(stick).removeRecursively();
        QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
    }
    // The album "Reise" with a photo large enough to be killed on its way
    // (gross.jpg, as KilledWhileReplacing takes it), open in the editor, the
    // viewer beside the program.
    void OpenAlbumWithALargePhoto()
    {
        WriteViewerProgram();
        Write(shelf_ + QStringLiteral("/Reise_Photos/gross.jpg"), QByteArray(1024 * 1024, 'g'));
        AddItem(QStringLiteral("<AlbumPhotosPath>/gross.jpg"));
        album_ = SaveAsOpen(QStringLiteral("Reise"));
    }
    // The viewer album "Reise" that an export before left in Folder.
    static void WriteViewerAlbumBefore(const QString& folder)
    {
        Write(folder + QStringLiteral("/Reise.kvb"), "altes Album");
        Write(folder + QStringLiteral("/Reise_Photos/alt.jpg"), "altes Photo");
        Write(folder + QStringLiteral("/Reise"), "alter Viewer");
    }
    // OK, "Ja" to replacing what is there, and the editor killed as the photo
    // gross.jpg is being written: the editor that is killed runs on from the
    // dialog shown here. True when it was killed so.
    static bool KilledWhileReplacing(frmSaveAs& dialog)
    {
        return testsupport::KilledOnTheWay([&] {
            sys::detail::CopiedBlockForTesting = [](const QString& target) {
                if (target.contains(QStringLiteral("gross")))
                    ::kill(::getpid(), SIGKILL);
            };
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(forms::vbYes);
            forms::ScopedDialogHandler scope(dialogs);
            Ok(dialog);
        });
    }
    // The dialog on its viewer page, Folder chosen, without a new folder.
    frmSaveAs& ViewerPageOnto(const QString& folder)
    {
        frmSaveAs& dialog = Open();
        Page(dialog, 2);
        EXPECT_TRUE(dialog.treFlds.FindPath(folder));
        testsupport::Click(dialog.chkNewFolder);
        EXPECT_EQ(dialog.chkNewFolder.Value(), forms::vbUnchecked);
        return dialog;
    }
    static void Ok(frmSaveAs& dialog) { ClickButton(dialog.Command1); }

    QString album_;
};

} // namespace

TEST_F(SaveAsDialog, TypedAndPastedNamesAreCleaned)
{
    frmSaveAs& dialog = Open();
    for (const QChar c : QStringLiteral("|><?:/\\*\"")) {
        testsupport::RetypeText(dialog.txtNewName, QString(c));
        EXPECT_EQ(dialog.txtNewName.Text(), QStringLiteral("-")) << char(c.unicode());
    }
    testsupport::RetypeText(dialog.txtNewName, QStringLiteral("a/b"));
    EXPECT_EQ(dialog.txtNewName.Text(), QStringLiteral("a-b"));
    EXPECT_EQ(dialog.DlgBack_NewName, QStringLiteral("a-b"));
    EXPECT_EQ(frmSaveAs::CleanName(QStringLiteral("a/b")), QStringLiteral("a-b"));
    EXPECT_EQ(frmSaveAs::CleanName(QStringLiteral("Ferien: \"2004\"")), QStringLiteral("Ferien- -2004-"));

    struct Case {
        const char* name;
        const char* message;
    };
    const Case refused[] = {{" .x", "Der Name eines Albums darf nicht mit einem Punkt beginnen."},
                            {"../../weg", "Der Name eines Albums darf nicht mit einem Punkt beginnen."},
                            {"   ", "Der Name eines Albums darf nicht leer sein."}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        dialog.txtNewName.SetText(QString::fromUtf8(c.name));
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
        EXPECT_TRUE(dialog.Loaded());
        EXPECT_FALSE(dialog.DlgBack_OKClicked);
    }
}

TEST_F(SaveAsDialog, LibraryPageChecksTheShelfAndTheName)
{
    struct Case {
        const char* shelf; // below the library
        const char* name;
        const char* message; // null: accepted
        const char* path;    // the new album file, when accepted
    };
    const Case cases[] = {
        {"", "Reise",
         "Im gewählten Regal existiert bereits ein Album mit dem angegebenen Namen. Bitte geben Sie "
         "einen anderen Namen ein.",
         nullptr},
        {"/Fern", "Reise", nullptr, "/Fern/Reise.kvb"},
        {"/Fern/Nah", "Urlaub.KVB", nullptr, "/Fern/Nah/Urlaub.KVB"},
        {"", " Neu ", nullptr, "/Neu.kvb"},
        // Photos kept from a deleted album are never taken over.
        {"/Fern", "Alt",
         "Im gewählten Regal existiert bereits ein Photoordner mit dem angegebenen Namen. Bitte geben Sie "
         "einen anderen Namen ein.",
         nullptr},
    };
    QDir().mkpath(shelf_ + QStringLiteral("/Fern/Alt_Photos"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSaveAs& dialog = Open();
        Choose(dialog, QString::fromUtf8(c.shelf));
        testsupport::RetypeText(dialog.txtNewName, QString::fromUtf8(c.name));
        forms::ScriptedDialogs dialogs;
        if (c.message)
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        if (c.message) {
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_EQ(dialogs.Calls()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
            EXPECT_TRUE(dialog.Loaded());
            EXPECT_FALSE(dialog.DlgBack_OKClicked);
        } else {
            EXPECT_TRUE(dialogs.Calls().empty());
            EXPECT_TRUE(dialog.DlgBack_OKClicked);
            EXPECT_EQ(dialog.DlgBack_NewPath, shelf_ + QString::fromUtf8(c.path));
            EXPECT_FALSE(dialog.Loaded());
        }
        forms::Unload<frmSaveAs>();
    }

    // A shelf that is gone meanwhile.
    frmSaveAs& dialog = Open();
    Choose(dialog, QStringLiteral("/Fern/Nah"));
    QDir(shelf_ + QStringLiteral("/Fern")).removeRecursively();
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    Ok(dialog);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Der Zielordner existiert nicht."));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbCritical);
}

TEST_F(SaveAsDialog, ShelfTreeListsShelvesButNoPhotosFolders)
{
    frmSaveAs& dialog = Open();
    forms::Node* root = dialog.RegalTree.Item(shelf_);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), QStringLiteral("Meine Alben"));
    QStringList children;
    for (forms::Node* c = root->Child(); c; c = c->Next())
        children << c->Text();
    EXPECT_EQ(children, QStringList{QStringLiteral("Fern")});
    // Every shelf shows the shelf picture; there are no new-shelf links here.
    for (forms::Node* node : dialog.RegalTree.Nodes()) {
        EXPECT_EQ(node->Image(), 1) << node->Key().toStdString();
        EXPECT_FALSE(QzKoShelves::IsLink(node));
    }
    dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern/Nah/"));
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_ + QStringLiteral("/Fern/Nah"));
    EXPECT_TRUE(dialog.lblARegal.Caption().endsWith(QStringLiteral("Fern/Nah")))
        << dialog.lblARegal.Caption().toStdString();

    // Clicks: a shelf opens and becomes the target, "Meine Alben" too.
    Choose(dialog, QStringLiteral("/Fern"));
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_ + QStringLiteral("/Fern"));
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben/Fern"));
    EXPECT_TRUE(dialog.RegalTree.Item(shelf_ + QStringLiteral("/Fern"))->Expanded());
    Choose(dialog, QString());
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_);
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben"));
    EXPECT_EQ(dialog.RegalTree.SelectedItem(), root);

    // The shelf of an album deep down is open to view when the dialog shows.
    forms::Unload<frmSaveAs>();
    Form().Album.Album_FileName = shelf_ + QStringLiteral("/Fern/Nah/Reise.kvb");
    frmSaveAs& deep = Open();
    EXPECT_EQ(deep.DlgBack_ToPath, shelf_ + QStringLiteral("/Fern/Nah"));
    EXPECT_TRUE(deep.RegalTree.Item(shelf_ + QStringLiteral("/Fern"))->Expanded());
    testsupport::NodeRow(deep.RegalTree, deep.RegalTree.Item(shelf_ + QStringLiteral("/Fern/Nah")));
}

// A shelf named with "&" reads as it is named under the shelf tree.
TEST_F(SaveAsDialog, AShelfWithAnAmpersandReadsAsItIsNamed)
{
    QDir().mkpath(shelf_ + QStringLiteral("/Reisen & Südtirol"));
    frmSaveAs& dialog = Open();
    Choose(dialog, QStringLiteral("/Reisen & Südtirol"));
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_ + QStringLiteral("/Reisen & Südtirol"));
    EXPECT_TRUE(testsupport::LabelDraws(dialog.lblARegal, QStringLiteral("Meine Alben/Reisen & Südtirol")));
}

TEST_F(SaveAsDialog, AFolderDroppedOnAShelfGoesThereAndThatShelfIsTheTarget)
{
    const QString outside = home_ + QStringLiteral("/Sammlung");
    QDir().mkpath(outside + QStringLiteral("/Tag 1"));
    frmSaveAs& dialog = Open();
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);

    testsupport::FileDrag drag({outside});
    QWidget* viewport = testsupport::TreeViewport(dialog.RegalTree);
    const QPoint fern =
        testsupport::NodeRow(dialog.RegalTree, dialog.RegalTree.Item(shelf_ + QStringLiteral("/Fern")));
    ASSERT_NE(drag.Over(viewport, fern, true, Qt::MoveAction), Qt::IgnoreAction);
    drag.Drop(viewport, fern);
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(shelf_ + QStringLiteral("/Fern/Sammlung/Tag 1")).isDir());
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_ + QStringLiteral("/Fern"));
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben/Fern"));

    // The new shelf is in the tree at once and can be chosen.
    Choose(dialog, QStringLiteral("/Fern/Sammlung/Tag 1"));
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben/Fern/Sammlung/Tag 1"));
    Ok(dialog);
    EXPECT_TRUE(dialog.DlgBack_OKClicked);
    EXPECT_EQ(dialog.DlgBack_NewPath, shelf_ + QStringLiteral("/Fern/Sammlung/Tag 1/Reise.kvb"));

    // A shelf never goes into itself.
    forms::Unload<frmSaveAs>();
    frmSaveAs& again = Open();
    Choose(again, QStringLiteral("/Fern"));
    testsupport::FileDrag itself({shelf_ + QStringLiteral("/Fern")});
    const QPoint nah =
        testsupport::NodeRow(again.RegalTree, again.RegalTree.Item(shelf_ + QStringLiteral("/Fern/Nah")));
    EXPECT_EQ(itself.Over(testsupport::TreeViewport(again.RegalTree), nah, true, Qt::MoveAction),
              Qt::IgnoreAction);
    EXPECT_TRUE(QFileInfo(shelf_ + QStringLiteral("/Fern/Nah")).isDir());
}

TEST_F(SaveAsDialog, AnAlbumFromOutsideTheLibrarySelectsNoShelf)
{
    Form().Album.Album_FileName = home_ + QStringLiteral("/Anderswo/X.kvb");
    frmSaveAs& dialog = Open();
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_);
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben"));
}

TEST_F(SaveAsDialog, TheTwoApplyEditsBoxesMirrorEachOther)
{
    using testsupport::Click;
    frmSaveAs& dialog = Open();
    Page(dialog, 1);
    Click(dialog.chkOvertake1);
    EXPECT_EQ(dialog.chkOvertake2.Value(), forms::vbChecked);
    Page(dialog, 2);
    Click(dialog.chkOvertake2);
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);

    // Without the whole content the page-1 options are off; page 2 goes on alone.
    Click(dialog.chkOvertake2);
    Page(dialog, 1);
    Click(dialog.chkCopyContent);
    EXPECT_FALSE(dialog.chkDontCopyHidden.Enabled());
    EXPECT_FALSE(dialog.chkOvertake1.Enabled());
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);
    EXPECT_EQ(dialog.chkOvertake2.Value(), forms::vbUnchecked);
    Page(dialog, 2);
    Click(dialog.chkOvertake2);
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);
    Page(dialog, 1);
    Click(dialog.chkCopyContent);
    EXPECT_TRUE(dialog.chkOvertake1.Enabled());
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbChecked);

    // Enabled by the caller for an album with a photos folder.
    Page(dialog, 0);
    dialog.chkCopyPhotos.SetEnabled(true);
    Click(dialog.chkCopyPhotos);
    EXPECT_TRUE(dialog.DlgBack_CopyPhotos);
    Click(dialog.chkCopyPhotos);
    EXPECT_FALSE(dialog.DlgBack_CopyPhotos);
}

TEST_F(SaveAsDialog, PagesChangeTheCaptionTheHelpTopicAndTheFolderTree)
{
    frmSaveAs& dialog = Open();
    struct Case {
        int page;
        const char* caption;
        const char* topic;
    };
    const Case cases[] = {{1, "Album exportieren", "usage_saveas_2"},
                          {2, "Album exportieren", "usage_saveas_3"},
                          {0, "Album speichern unter", "usage_saveas"}};
    for (const Case& c : cases) {
        Page(dialog, c.page);
        EXPECT_EQ(dialog.CurPage(), c.page);
        EXPECT_EQ(dialog.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.HelpTopic(), QString::fromUtf8(c.topic));
        EXPECT_EQ(dialog.treFlds.tree.Visible(), c.page != 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.fraPage[size_t(i)]->Visible(), i == c.page);
            EXPECT_EQ(dialog.cmdLeft[size_t(i)]->Pressed, i == c.page);
        }
    }
}

// "Speichern unter" opened from the edit bar in a home without a documents
// folder: the dialog and its export pages show the folders there are and
// make none.
TEST_F(SaveAsDialog, OpeningTheDialogMakesNoDocumentsFolder)
{
    const QString documents = sys::SpecialFolderPath(sys::CSIDL_PERSONAL, false);
    ASSERT_FALSE(documents.isEmpty());
    ASSERT_TRUE(QDir(documents).removeRecursively());
    LoadDesignBars();
    Form().SetRegisterPage(1);
    bool shown = false;
    frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
        shown = true;
        for (const int page : {1, 2, 0}) {
            Page(dialog, page);
            EXPECT_FALSE(QFileInfo::exists(documents)) << page;
        }
        ClickButton(dialog.Command2); // "Abbrechen"
    };
    const int32_t saveAs = testsupport::BarObjectWithAction(Form().AlbEditBar, QStringLiteral("SaveAs"));
    ASSERT_GT(saveAs, 0);
    testsupport::ClickBarObject(Form().AlbEditBar, saveAs);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFileInfo::exists(documents));
    QDir().mkpath(documents);
}

TEST_F(SaveAsDialog, UnsavedChangesAreSavedOrKeptOnlyAsTheUserSays)
{
    const QString question = QStringLiteral(
        "Möchten Sie die Änderungen, die seit dem letzten Speichern des Albums \"Reise\" gemacht "
        "wurden, auch in der alten Albendatei speichern?");
    struct Case {
        int32_t answer;
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{forms::vbCancel, false, false}, Case{forms::vbNo, true, false},
                          Case{forms::vbYes, true, true}}) {
        SCOPED_TRACE(c.answer);
        Form().Album.Album_Header_Caption = QStringLiteral("Geändert");
        Form().Album.Album_Changed = true;
        frmSaveAs& dialog = Open();
        Choose(dialog, QStringLiteral("/Fern"));
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, question);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi"));
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNoCancel);
        EXPECT_EQ(dialog.DlgBack_OKClicked, c.closes);
        EXPECT_EQ(dialog.Loaded(), !c.closes);
        EXPECT_EQ(Read(album_).contains("Caption=Geändert"), c.saved);
        forms::Unload<frmSaveAs>();
    }

    // Return keeps the old album file as it was last saved.
    {
        Form().Album.Album_Header_Caption = QStringLiteral("Anders");
        Form().Album.Album_Changed = true;
        frmSaveAs& dialog = Open();
        Choose(dialog, QStringLiteral("/Fern"));
        testsupport::ReturnAnswers answers;
        forms::ScopedDialogHandler scope(answers);
        Ok(dialog);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].prompt, question);
        EXPECT_EQ(answers.asked[0].defaultAnswer, forms::vbNo);
        EXPECT_TRUE(dialog.DlgBack_OKClicked);
        EXPECT_FALSE(Read(album_).contains("Caption=Anders"));
        forms::Unload<frmSaveAs>();
    }

    // A new album asks nothing on the library page.
    Form().Album.Album_IsNew = true;
    Form().Album.Album_Changed = true;
    frmSaveAs& dialog = Open();
    Choose(dialog, QStringLiteral("/Fern"));
    testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Anders"));
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Ok(dialog);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_TRUE(dialog.DlgBack_OKClicked);
}

TEST_F(SaveAsDialog, ViewerPageExportsIntoANewFolderNamedAfterTheAlbum)
{
    Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
    Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
    Write(app_ + QStringLiteral("pageview.kxg"), "skin");
    const QString exportRoot = home_ + QStringLiteral("/Export");
    QDir().mkpath(exportRoot);
    testsupport::UrlCatcher catcher({QStringLiteral("file")});

    frmSaveAs& dialog = Open();
    Page(dialog, 2);
    ASSERT_TRUE(dialog.treFlds.FindPath(exportRoot));
    ASSERT_EQ(dialog.treFlds.CurrentPath(), exportRoot);
    testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Urlaub.kvb"));
    testsupport::Click(dialog.chkAutoPlay);
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Ok(dialog);
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_FALSE(dialog.DlgBack_OKClicked);
    EXPECT_FALSE(dialog.Loaded());
    const QString folder = exportRoot + QStringLiteral("/Urlaub");
    EXPECT_EQ(FilesBelow(folder), (QStringList{QStringLiteral("Urlaub"), QStringLiteral("Urlaub.kvb"),
                                               QStringLiteral("Urlaub_Photos/a.jpg"),
                                               QStringLiteral("autorun"), QStringLiteral("autorun.inf"),
                                               QStringLiteral("pageview.kxg"),
                                               QStringLiteral("sysfiles/lib/libviewer-runtime.so")}));
    EXPECT_EQ(catcher.LocalFiles(), QStringList{folder});
    EXPECT_EQ(Form().SelPage, 0); // a viewer export closes the album

    // The same once more: the folder is there already.
    forms::Unload<frmSaveAs>();
    frmSaveAs& again = Open();
    Page(again, 2);
    ASSERT_TRUE(again.treFlds.FindPath(exportRoot));
    testsupport::RetypeText(again.txtNewName, QStringLiteral("Urlaub"));
    forms::ScriptedDialogs refused;
    refused.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope2(refused);
    Ok(again);
    ASSERT_EQ(refused.Calls().size(), 1u);
    EXPECT_EQ(refused.Calls()[0].text,
              QStringLiteral("Der Ordner\r\n     ") + folder + QStringLiteral("\r\nexistiert bereits."));
    EXPECT_TRUE(again.Loaded());
}

// A viewer export that fails takes back the folder it made for the album
// too: the next try under the same name is not refused.
TEST_F(SaveAsDialog, AFailedViewerExportLeavesNoFolderInTheWay)
{
    Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
    Write(app_ + QStringLiteral("pageview.kxg"), "skin");
    const QString exportRoot = home_ + QStringLiteral("/Export");
    const QString folder = exportRoot + QStringLiteral("/Urlaub");
    QDir().mkpath(exportRoot);
    testsupport::UrlCatcher catcher({QStringLiteral("file")});
    for (const bool runtime : {false, true}) {
        SCOPED_TRACE(runtime ? "with the viewer's runtime" : "without the viewer's runtime");
        if (runtime)
            Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
        frmSaveAs& dialog = Open();
        Page(dialog, 2);
        ASSERT_TRUE(dialog.treFlds.FindPath(exportRoot));
        testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Urlaub"));
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        EXPECT_FALSE(dialog.Loaded());
        if (runtime) {
            EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sysfiles/lib/libviewer-runtime.so")));
        } else {
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(
                QStringLiteral("Die Laufzeitdateien des Viewers konnten nicht an den Zielort kopiert werden.")))
                << dialogs.Calls()[0].text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder));
            EXPECT_EQ(Form().SelPage, 1) << "the album is open again";
        }
    }
}

TEST_F(SaveAsDialog, FolderPageExportsAndTheCopyStaysOpen)
{
    const QString exportRoot = home_ + QStringLiteral("/Export");
    QDir().mkpath(exportRoot);
    Form().Album.Album_Header_Caption = QStringLiteral("Geändert");
    Form().Album.Album_Changed = true;
    frmSaveAs& dialog = Open();
    Page(dialog, 1);
    ASSERT_TRUE(dialog.treFlds.FindPath(exportRoot));
    testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Kopie.kvb"));
    testsupport::Click(dialog.chkCopyContent); // the whole content no more
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo); // not into the old file: the changes go with the copy
    forms::ScopedDialogHandler scope(dialogs);
    Ok(dialog);
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(FilesBelow(exportRoot),
              (QStringList{QStringLiteral("Kopie.kvb"), QStringLiteral("Kopie_Photos/a.jpg")}));
    EXPECT_TRUE(Read(exportRoot + QStringLiteral("/Kopie.kvb")).contains("Caption=Geändert"));
    EXPECT_FALSE(Read(album_).contains("Caption=Geändert"));
    EXPECT_EQ(Form().Album.Album_FileName, exportRoot + QStringLiteral("/Kopie.kvb"));
    EXPECT_FALSE(Form().Album.Album_Changed);
}

namespace {

// The "Abbrechen" of the copy's progress window, clicked as the user does,
// once the window is there.
bool ClickCancelOfCopyProgress()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (!progress || !progress->isVisible())
            continue;
        for (QPushButton* button : progress->findChildren<QPushButton*>()) {
            if (button->text() != QStringLiteral("Abbrechen") || !button->isVisible())
                continue;
            testsupport::ClickAt(button, button->rect().center());
            return true;
        }
    }
    return false;
}

// While it lives, another program saves "Milch" into `file` as the export
// makes its first copy whose target contains `into`; where `cancel` holds,
// the large photo copies slowly, as onto a slow stick, and the user clicks
// "Abbrechen" of the copy's progress while it does.
class OtherProgramDuringCopy {
public:
    OtherProgramDuringCopy(QString file, QString into, bool cancel)
    {
        sys::detail::CopiedBlockForTesting = [this, file, into, cancel](const QString& target) {
            if (!saved && target.contains(into)) {
                saved = true;
                QFile other(file);
                if (other.open(QIODevice::WriteOnly))
                    other.write("Milch");
            }
            if (cancel && target.contains(QStringLiteral("gross"))) {
                copyingLarge_ = true;
                QThread::msleep(400);
            }
        };
        QObject::connect(&user_, &QTimer::timeout, [this, cancel] {
            if (cancel && !cancelled && copyingLarge_)
                cancelled = ClickCancelOfCopyProgress();
        });
        user_.start(10);
    }
    ~OtherProgramDuringCopy() { Stop(); }
    OtherProgramDuringCopy(const OtherProgramDuringCopy&) = delete;
    OtherProgramDuringCopy& operator=(const OtherProgramDuringCopy&) = delete;
    void Stop()
    {
        user_.stop();
        sys::detail::CopiedBlockForTesting = nullptr;
    }
    std::atomic<bool> saved{false};
    bool cancelled = false;

private:
    std::atomic<bool> copyingLarge_{false};
    QTimer user_;
};

} // namespace

// "Als Viewer" onto a stick, without a new folder: what lay there before
// the export (an album exported there before, the user's files) is as it was,
// byte for byte, after every export that does not end whole, and so is a
// file that another program saved there meanwhile; of the new album nothing
// is left.
TEST_F(SaveAsDialog, AViewerExportThatDoesNotEndWholeLeavesTheStickAsItWas)
{
    Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
    Write(app_ + QStringLiteral("pageview.kxg"), "skin");
    // The album: a small photo, then one larger than the stick's room.
    Write(shelf_ + QStringLiteral("/Reise_Photos/gross.jpg"), QByteArray(4 * 1024 * 1024, 'g'));
    AddItem(QStringLiteral("<AlbumPhotosPath>/gross.jpg"));
    album_ = SaveAsOpen(QStringLiteral("Reise"));
    const QString stick = home_ + QStringLiteral("/Stick");
    const QByteArray mountPoint = QFile::encodeName(stick);
    // What the export before left on the stick, and a note of the user's.
    const std::vector<std::pair<QString, QByteArray>> before{
        {QStringLiteral("Reise.kvb"), "altes Album"},
        {QStringLiteral("Reise_Photos/alt.jpg"), "altes Photo"},
        {QStringLiteral("Reise"), "alter Viewer"},
        {QStringLiteral("pageview.kxg"), "alte Seitenansicht"},
        {QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "alte Laufzeit"},
        {QStringLiteral("notiz.txt"), "Notiz"},
    };
    struct Case {
        const char* what;
        bool oldAlbum; // the stick holds the album exported before
        bool small;    // a stick with room for the small photo only
        bool runtime;  // the program folder holds the viewer's runtime
        bool cancel;   // "Abbrechen" in the copy's progress window
        std::vector<int32_t> answers;
        QString lastText; // the last question or message
    };
    const QString goOn = QStringLiteral("Die Datei\r\n    ") + shelf_ +
                         QStringLiteral("/Reise_Photos/gross.jpg\r\nkonnte nicht kopiert "
                                        "werden. Möchten Sie mit den anderen Dateien fortfahren?");
    const QString noRuntime =
        QStringLiteral("Die Laufzeitdateien des Viewers konnten nicht an den Zielort kopiert werden.");
    const Case cases[] = {
        // "Abbrechen" stops the whole export: nothing more is asked.
        {"Ja to replacing, Abbrechen while the large photo is copied",
         true,
         false,
         true,
         true,
         {forms::vbYes},
         QStringLiteral("Im Ordner")},
        {"Ja to replacing, the stick fills up",
         true,
         true,
         true,
         false,
         {forms::vbYes, forms::vbOK, forms::vbNo},
         goOn},
        {"Ja to replacing, the viewer's runtime missing",
         true,
         false,
         false,
         false,
         {forms::vbYes, forms::vbOK},
         noRuntime},
        {"no album there, the stick fills up", false, true, true, false, {forms::vbOK, forms::vbNo}, goOn},
        {"no album there, the viewer's runtime missing",
         false,
         false,
         false,
         false,
         {forms::vbOK},
         noRuntime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app_ + QStringLiteral("sysfiles")).removeRecursively();
        if (c.runtime)
            Write(app_ + QStringLiteral("sysfiles/lib/libviewer-runtime.so"), "rt");
        EmptyStickAndTrash(stick);
        QDir().mkpath(stick);
        const auto exportIt = [&] {
            for (const auto& [name, bytes] : before)
                if (c.oldAlbum || name == QLatin1String("notiz.txt"))
                    Write(stick + u'/' + name, bytes);
            QStringList expected;
            for (const QString& file : FilesBelow(stick))
                expected << file + u'=' + QString::fromUtf8(Read(stick + u'/' + file));
            expected << QStringLiteral("Einkauf.txt=Milch");
            expected.sort();

            // Another program saves a file into the folder while the first
            // photo is copied.
            OtherProgramDuringCopy other(stick + QStringLiteral("/Einkauf.txt"), QString(), c.cancel);

            frmSaveAs& dialog = Open();
            Page(dialog, 2);
            ASSERT_TRUE(dialog.treFlds.FindPath(stick));
            testsupport::Click(dialog.chkNewFolder);
            ASSERT_EQ(dialog.chkNewFolder.Value(), forms::vbUnchecked);
            forms::ScriptedDialogs dialogs;
            for (const int32_t answer : c.answers)
                dialogs.Answer(answer);
            forms::ScopedDialogHandler scope(dialogs);
            Ok(dialog);
            other.Stop();

            EXPECT_EQ(other.cancelled, c.cancel);
            const QStringList texts = Texts(dialogs);
            ASSERT_EQ(texts.size(), int(c.answers.size())) << texts.join(u'\n').toStdString();
            if (c.oldAlbum) {
                EXPECT_TRUE(texts.front().contains(QStringLiteral("existiert bereits ein Album")));
            }
            EXPECT_TRUE(texts.back().startsWith(c.lastText)) << texts.back().toStdString();
            QStringList after;
            for (const QString& file : FilesBelow(stick))
                after << file + u'=' + QString::fromUtf8(Read(stick + u'/' + file));
            after.sort();
            EXPECT_EQ(after, expected);
            const QStringList folders =
                c.oldAlbum ? QStringList{QStringLiteral("Reise_Photos"), QStringLiteral("sysfiles")}
                           : QStringList();
            EXPECT_EQ(QDir(stick).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), folders);
            EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
            EXPECT_EQ(Form().Album.Album_FileName, album_);
            EXPECT_EQ(Form().SelPage, 1) << "the album is open again";
        };
        if (!c.small) {
            exportIt();
        } else if (!testsupport::WithOwnMounts(
                       [&] { return ::mount("none", mountPoint.constData(), "tmpfs", 0, "size=256k") == 0; },
                       exportIt)) {
            GTEST_SKIP() << c.what << " was not tried: the system allows no mount namespace of its own";
        }
        forms::Unload<frmSaveAs>();
    }
}

// "Als Viewer" without a new folder writes the viewer under the album's name
// and the AutoPlay start beside it: a file of the user's of such a name is
// in the way as an album of that name is, and stays after "Nein".
TEST_F(SaveAsDialog, AViewerExportAsksBeforeItReplacesAFileOfTheUsers)
{
    WriteViewerProgram();
    const QString stick = home_ + QStringLiteral("/Stick");
    struct Case {
        const char* file; // the user's, in the folder
        int32_t answer;
    };
    const Case cases[] = {
        {"Reise", forms::vbNo}, {"autorun", forms::vbNo}, {"Reise", forms::vbYes}, {"autorun", forms::vbYes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SCOPED_TRACE(c.answer == forms::vbYes ? "Ja" : "Nein");
        // The album open, as after the fixture's start (a viewer export closes it).
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        album_ = SaveAsOpen(QStringLiteral("Reise"));
        EmptyStickAndTrash(stick);
        const QString users = stick + u'/' + QLatin1String(c.file);
        Write(users, "Meine Notizen");
        testsupport::UrlCatcher catcher({QStringLiteral("file")});

        frmSaveAs& dialog = Open();
        Page(dialog, 2);
        ASSERT_TRUE(dialog.treFlds.FindPath(stick));
        testsupport::Click(dialog.chkNewFolder);
        testsupport::Click(dialog.chkAutoPlay);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text,
                  QStringLiteral("Im Ordner\r\n    ") + stick +
                      QStringLiteral("\r\nexistiert bereits eine Datei mit dem Namen \"") +
                      QLatin1String(c.file) +
                      QStringLiteral("\", den das Viewer-Album braucht. Möchten Sie sie ersetzen?"));
        EXPECT_EQ(dialogs.Calls()[0].buttons & 0xF, forms::vbYesNo);
        if (c.answer == forms::vbNo) {
            EXPECT_EQ(FilesBelow(stick), QStringList{QLatin1String(c.file)});
            EXPECT_EQ(Read(users), QByteArray("Meine Notizen"));
            EXPECT_EQ(Form().SelPage, 1);
        } else {
            // Replaced once the viewer album was whole; the user's file in the trash.
            EXPECT_TRUE(QFile::exists(stick + QStringLiteral("/Reise.kvb")));
            EXPECT_NE(Read(users), QByteArray("Meine Notizen"));
            EXPECT_EQ(Trashed(), QStringList{QLatin1String(c.file)});
            EXPECT_EQ(Form().SelPage, 0);
        }
        forms::Unload<frmSaveAs>();
    }
}

// "Als Viewer" onto a stick over the album exported there before, "Ja" to
// replacing, and the editor is killed while the photos are copied: the album
// set aside is the whole one. The next export onto the stick finds it in its
// place again (and asks about it), the half-written album is gone, and after
// "Nein" the stick is as it was before the killed export, byte for byte.
TEST_F(SaveAsDialog, AnExportKilledOnTheWayLeavesTheAlbumBeforeItForTheNextExport)
{
    OpenAlbumWithALargePhoto();
    const QString stick = home_ + QStringLiteral("/Stick");
    EmptyStickAndTrash(stick);
    WriteViewerAlbumBefore(stick);
    Write(stick + QStringLiteral("/notiz.txt"), "Notiz");
    const auto onStick = [&] { return FilesWithContent(stick); };
    const QStringList before = onStick();

    // Killed as the large photo is being written: the editor that is killed
    // runs on from the dialog shown here.
    frmSaveAs& killed = ViewerPageOnto(stick);
    ASSERT_TRUE(KilledWhileReplacing(killed));
    forms::Unload<frmSaveAs>();
    ASSERT_NE(onStick(), before) << "the killed export was on its way";
    ASSERT_FALSE(QFile::exists(stick + QStringLiteral("/Reise.kvb"))) << "the album before it was set aside";

    // The next export, answered "Nein".
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo);
    {
        frmSaveAs& next = ViewerPageOnto(stick);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(next);
    }
    forms::Unload<frmSaveAs>();
    ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_EQ(dialogs.Calls()[0].text,
              QStringLiteral("Im Ordner\r\n    ") + stick +
                  QStringLiteral("\r\nexistiert bereits ein Album mit dem Namen \"Reise\". Möchten Sie es "
                                 "ersetzen?"));
    EXPECT_EQ(onStick(), before);
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"notiz.txt", "Reise", "Reise.kvb", "Reise_Photos"}));
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
    EXPECT_EQ(Form().Album.Album_FileName, album_);
}

// "Als Viewer" into a folder where a folder of the album's name lies (an
// earlier export into a new folder made it): the question names it as a
// folder with what it holds, "Nein" is the default and keeps it whole, and
// only "Ja" puts it, with everything in it, into the trash.
TEST_F(SaveAsDialog, AViewerExportAsksAboutAFolderInItsWayAsAFolder)
{
    WriteViewerProgram();
    const QString stick = home_ + QStringLiteral("/Stick");
    for (const int32_t answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbYes ? "Ja" : "Nein");
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        album_ = SaveAsOpen(QStringLiteral("Reise"));
        EmptyStickAndTrash(stick);
        Write(stick + QStringLiteral("/Reise/Reise.kvb"), "altes Album");
        Write(stick + QStringLiteral("/Reise/Reise_Photos/alt.jpg"), "altes Photo");
        Write(stick + QStringLiteral("/Reise/Notizen.txt"), "Meine Notizen");
        const QStringList before = FilesWithContent(stick);
        testsupport::UrlCatcher catcher({QStringLiteral("file")});

        frmSaveAs& dialog = Open();
        Page(dialog, 2);
        ASSERT_TRUE(dialog.treFlds.FindPath(stick));
        testsupport::Click(dialog.chkNewFolder);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(answer);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(
            dialogs.Calls()[0].text,
            QStringLiteral("Im Ordner\r\n    ") + stick +
                QStringLiteral("\r\nliegt bereits ein Ordner mit dem Namen \"Reise\", den das Viewer-Album "
                               "braucht. Er enthält:\r\n    Notizen.txt\r\n    Reise.kvb\r\n    "
                               "Reise_Photos/\r\nMöchten Sie den Ordner mit allem, was darin liegt, "
                               "ersetzen?"));
        EXPECT_EQ(dialogs.Calls()[0].buttons & 0xF, forms::vbYesNo);
        EXPECT_EQ(dialogs.Calls()[0].defaultIndex, 1) << "Return keeps the folder";
        if (answer == forms::vbNo) {
            EXPECT_EQ(FilesWithContent(stick), before);
            EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
            EXPECT_EQ(Form().SelPage, 1);
        } else {
            // The viewer took the folder's place once the album was whole;
            // the folder, all of it, is in the trash.
            EXPECT_TRUE(QFileInfo(stick + QStringLiteral("/Reise")).isFile());
            EXPECT_TRUE(QFile::exists(stick + QStringLiteral("/Reise.kvb")));
            EXPECT_EQ(Trashed(), QStringList{QStringLiteral("Reise")});
            EXPECT_EQ(FilesWithContent(home_ + QStringLiteral("/.local/share/Trash/files/Reise")),
                      (QStringList{QStringLiteral("Notizen.txt=Meine Notizen"),
                                   QStringLiteral("Reise.kvb=altes Album"),
                                   QStringLiteral("Reise_Photos/alt.jpg=altes Photo")}));
            EXPECT_EQ(Form().SelPage, 0);
        }
        forms::Unload<frmSaveAs>();
    }
}

// "Als Viewer" onto a stick over the album exported there before, "Ja", and
// the export stops while another program has saved a file into the new
// photos folder: "Nein" after a photo that cannot be copied, or "Abbrechen"
// in the copy's progress. The album before comes back whole, the other
// program's file beside it in a folder of a free name, and the user reads
// where that went. A later export that ends whole leaves nothing set aside
// on the stick: the album it replaced is in the trash, whole.
TEST_F(SaveAsDialog, AStoppedViewerExportBringsTheAlbumBeforeBackWholeBesideAnotherProgramsFile)
{
    WriteViewerProgram();
    const QString stick = home_ + QStringLiteral("/Stick");
    const auto hidden = [&] {
        return QDir(stick)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".ersetzt"));
    };
    const auto exportOntoStick = [&](forms::ScriptedDialogs& dialogs) {
        frmSaveAs& dialog = ViewerPageOnto(stick);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        forms::Unload<frmSaveAs>();
    };
    struct Case {
        const char* what;
        const char* photo; // the album's second photo
        QByteArray bytes;  // on the disk; none: missing
        bool cancel;       // "Abbrechen" in the copy's progress
        std::vector<int32_t> answers;
    };
    const Case cases[] = {
        {"Nein after a photo that cannot be copied",
         "weg.jpg",
         QByteArray(),
         false,
         {forms::vbYes, forms::vbOK, forms::vbNo, forms::vbOK}},
        {"Abbrechen while the large photo is copied",
         "gross.jpg",
         QByteArray(1024 * 1024, 'g'),
         true,
         {forms::vbYes, forms::vbOK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        AddItem(QStringLiteral("<AlbumPhotosPath>/") + QLatin1String(c.photo));
        const QString photo = shelf_ + QStringLiteral("/Reise_Photos/") + QLatin1String(c.photo);
        QFile::remove(photo);
        if (!c.bytes.isEmpty())
            Write(photo, c.bytes);
        album_ = SaveAsOpen(QStringLiteral("Reise"));
        EmptyStickAndTrash(stick);
        WriteViewerAlbumBefore(stick);
        Write(stick + QStringLiteral("/notiz.txt"), "Notiz");
        const QStringList before = FilesWithContent(stick);

        // Another program saves a file into the new photos folder as the
        // first photo is copied there.
        OtherProgramDuringCopy other(stick + QStringLiteral("/Reise_Photos/Einkauf.txt"),
                                     QStringLiteral("/Reise_Photos/"), c.cancel);
        forms::ScriptedDialogs stopped;
        for (const int32_t answer : c.answers)
            stopped.Answer(answer);
        exportOntoStick(stopped);
        other.Stop();
        ASSERT_TRUE(other.saved);
        EXPECT_EQ(other.cancelled, c.cancel);
        const QStringList texts = Texts(stopped);
        ASSERT_EQ(texts.size(), int(c.answers.size())) << texts.join(u'\n').toStdString();
        EXPECT_EQ(texts.back(),
                  QStringLiteral("Inzwischen hatte ein anderes Programm etwas an den Platz des vorigen "
                                 "Albums gelegt. Es ist erhalten und liegt jetzt unter:\r\n    ") +
                      stick +
                      QStringLiteral("/Reise_Photos (1)\r\n\r\nDas vorige Album ist wieder vollständig an "
                                     "seinem Platz."));
        QStringList expected = before;
        expected << QStringLiteral("Reise_Photos (1)/Einkauf.txt=Milch");
        expected.sort();
        QStringList after = FilesWithContent(stick);
        after.sort();
        EXPECT_EQ(after, expected);
        EXPECT_EQ(hidden(), QStringList());
        EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
        EXPECT_EQ(Form().SelPage, 1) << "the album is open again";

        // The photo found again, the export once more: whole.
        Write(photo, "gefunden");
        testsupport::UrlCatcher catcher({QStringLiteral("file")});
        forms::ScriptedDialogs whole;
        whole.Answer(forms::vbYes);
        exportOntoStick(whole);
        ASSERT_EQ(whole.Calls().size(), 1u) << Texts(whole).join(u'\n').toStdString();
        EXPECT_EQ(Form().SelPage, 0) << "the viewer export ended whole";
        EXPECT_EQ(Read(stick + QStringLiteral("/Reise_Photos/") + QLatin1String(c.photo)),
                  QByteArray("gefunden"));
        EXPECT_EQ(Read(stick + QStringLiteral("/Reise_Photos (1)/Einkauf.txt")), QByteArray("Milch"));
        EXPECT_EQ(hidden(), QStringList()) << "what was set aside for the album went";
        EXPECT_EQ(Trashed(), (QStringList{QStringLiteral("Reise"), QStringLiteral("Reise.kvb"),
                                          QStringLiteral("Reise_Photos")}));
        EXPECT_EQ(FilesWithContent(home_ + QStringLiteral("/.local/share/Trash/files/Reise_Photos")),
                  QStringList{QStringLiteral("alt.jpg=altes Photo")});
        QFile::remove(photo);
    }
}

// "Als Viewer" onto a stick over the album exported there before, "Ja", and
// the editor killed while the photos are copied: the album set aside comes
// back wherever the product next meets the stick, before anything is asked
// about it: in the export dialog clicked onto the stick, and as the viewer
// of another album on the stick starts. The stick is then as it was before
// the killed export, byte for byte.
TEST_F(SaveAsDialog, AnExportKilledOnTheWayBringsTheAlbumBeforeBackWhereTheStickIsMetNext)
{
    OpenAlbumWithALargePhoto();
    const QString stick = home_ + QStringLiteral("/Stick");
    enum class Meeting { Dialog, Viewer };
    struct Case {
        const char* what;
        Meeting meeting;
    };
    const Case cases[] = {{"the export dialog clicked onto the stick", Meeting::Dialog},
                          {"the viewer of another album on the stick starts", Meeting::Viewer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyStickAndTrash(stick);
        WriteViewerAlbumBefore(stick);
        Write(stick + QStringLiteral("/Rom.kvb"),
              "<Header>\r\n Version=3.0\r\n Caption=Rom\r\n</Header>\r\n");
        Write(stick + QStringLiteral("/Rom"), "Roms Viewer");
        const QStringList before = FilesWithContent(stick);

        frmSaveAs& killed = ViewerPageOnto(stick);
        ASSERT_TRUE(KilledWhileReplacing(killed));
        forms::Unload<frmSaveAs>();
        ASSERT_FALSE(QFile::exists(stick + QStringLiteral("/Reise.kvb"))) << "the album before was set aside";

        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scope(dialogs);
        if (c.meeting == Meeting::Dialog) {
            frmSaveAs& dialog = Open();
            Page(dialog, 2);
            ASSERT_TRUE(dialog.treFlds.FindPath(stick));
            const forms::Node* onStick = dialog.treFlds.tree.SelectedItem();
            ASSERT_TRUE(dialog.treFlds.FindPath(home_));
            testsupport::ClickNode(dialog.treFlds.tree, onStick);
            EXPECT_EQ(dialog.treFlds.CurrentPath(), stick);
            EXPECT_EQ(FilesWithContent(stick), before);
            ClickButton(dialog.Command2);
            forms::Unload<frmSaveAs>();
        } else {
            modViewer::ProgramFileOverride = stick + QStringLiteral("/Rom");
            modViewer::Main();
            forms::DoEvents();
            EXPECT_EQ(FilesWithContent(stick), before);
            forms::Unload<viewer::frmCommercial>();
            modViewer::ProgramFileOverride.clear();
        }
        EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(FilesWithContent(stick), before);
        EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Reise", "Reise.kvb", "Reise_Photos", "Rom", "Rom.kvb"}));
        EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
        EXPECT_EQ(Form().Album.Album_FileName, album_);
    }
}

// What lies in the way of a viewer export onto a stick is named for what it
// is: a folder where the album file goes is asked about as a folder, with
// what it holds; the AutoPlay start files that start another album are
// named. "Nein" leaves all of it as it was; "Ja" replaces it once the album
// is whole, what was there in the trash.
TEST_F(SaveAsDialog, AViewerExportNamesWhatIsInItsWay)
{
    WriteViewerProgram();
    const QString stick = home_ + QStringLiteral("/Stick");
    const QString inStick = QStringLiteral("Im Ordner\r\n    ") + stick + QStringLiteral("\r\n");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> there; // on the stick before
        bool autoPlay;
        QString question;
        QStringList trashed; // after "Ja"
    };
    const std::vector<std::pair<const char*, const char*>> romStart{
        {"Rom.kvb", "Roms Album"},
        {"Rom", "Roms Viewer"},
        {"autorun.inf", "[AUTORUN]\r\nOPEN=Rom\r\n"},
        {"autorun", "#!/bin/sh\n"}};
    std::vector<std::pair<const char*, const char*>> albumAndStart = romStart;
    albumAndStart.push_back({"Reise.kvb", "altes Album"});
    const Case cases[] = {
        {"a folder named as the album file, holding a letter",
         {{"Reise.kvb/Brief.txt", "Lieber Hans"}},
         false,
         inStick +
             QStringLiteral("liegt bereits ein Ordner mit dem Namen \"Reise.kvb\", den das Viewer-Album "
                            "braucht. Er enthält:\r\n    Brief.txt\r\nMöchten Sie den Ordner mit allem, "
                            "was darin liegt, ersetzen?"),
         {QStringLiteral("Reise.kvb")}},
        {"the AutoPlay start of another album",
         romStart,
         true,
         inStick +
             QStringLiteral("existieren bereits Dateien mit den Namen \"autorun.inf\" und \"autorun\", die "
                            "das Viewer-Album braucht. Möchten Sie sie ersetzen?"),
         {QStringLiteral("autorun"), QStringLiteral("autorun.inf")}},
        {"an album of the name beside the AutoPlay start",
         albumAndStart,
         true,
         inStick +
             QStringLiteral("existiert bereits ein Album mit dem Namen \"Reise\". Dort liegen auch die "
                            "Dateien \"autorun.inf\" und \"autorun\", mit denen der Datenträger von selbst "
                            "ein Album startet. Möchten Sie das Album und diese Dateien ersetzen?"),
         {QStringLiteral("Reise.kvb"), QStringLiteral("autorun"), QStringLiteral("autorun.inf")}},
        {"an album of the name beside an AutoPlay start of one file",
         {{"Reise.kvb", "altes Album"}, {"autorun.inf", "[AUTORUN]\r\nOPEN=Rom\r\n"}},
         true,
         inStick +
             QStringLiteral("existiert bereits ein Album mit dem Namen \"Reise\". Dort liegt auch die Datei "
                            "\"autorun.inf\", mit der der Datenträger von selbst ein Album startet. Möchten "
                            "Sie das Album und diese Datei ersetzen?"),
         {QStringLiteral("Reise.kvb"), QStringLiteral("autorun.inf")}},
    };
    for (const Case& c : cases) {
        for (const int32_t answer : {forms::vbNo, forms::vbYes}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(answer == forms::vbYes ? "Ja" : "Nein");
            shelltest::EditorAlbum().ClearPhotos();
            AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
            album_ = SaveAsOpen(QStringLiteral("Reise"));
            EmptyStickAndTrash(stick);
            for (const auto& [name, bytes] : c.there)
                Write(stick + u'/' + QLatin1String(name), bytes);
            const QStringList before = FilesWithContent(stick);
            testsupport::UrlCatcher catcher({QStringLiteral("file")});

            frmSaveAs& dialog = ViewerPageOnto(stick);
            if (c.autoPlay)
                testsupport::Click(dialog.chkAutoPlay);
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(answer);
            forms::ScopedDialogHandler scope(dialogs);
            Ok(dialog);
            ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
            EXPECT_EQ(dialogs.Calls()[0].text, c.question);
            EXPECT_EQ(dialogs.Calls()[0].buttons & 0xF, forms::vbYesNo);
            EXPECT_EQ(dialogs.Calls()[0].defaultIndex, 1) << "Return keeps what is there";
            if (answer == forms::vbNo) {
                EXPECT_EQ(FilesWithContent(stick), before);
                EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
                EXPECT_EQ(Form().SelPage, 1);
            } else {
                EXPECT_EQ(Form().SelPage, 0) << "the viewer export ended whole";
                EXPECT_TRUE(QFileInfo(stick + QStringLiteral("/Reise.kvb")).isFile());
                EXPECT_EQ(Trashed(), c.trashed);
                if (c.autoPlay) {
                    EXPECT_TRUE(Read(stick + QStringLiteral("/autorun.inf")).contains("OPEN=Reise"));
                }
            }
            forms::Unload<frmSaveAs>();
        }
    }
}

// "Als Viewer" onto a stick over the album exported there before, "Ja": the
// album replaced goes into the stick's own trash, where it still takes the
// stick's room, and once the export is whole the user reads where it went.
TEST_F(SaveAsDialog, AnAlbumReplacedOnAStickIsSaidToLieInTheSticksOwnTrash)
{
    WriteViewerProgram();
    const QString stick = home_ + QStringLiteral("/Stick");
    QDir(stick).removeRecursively();
    QDir().mkpath(stick);
    const QByteArray mountPoint = QFile::encodeName(stick);
    const auto exportIt = [&] {
        WriteViewerAlbumBefore(stick);
        testsupport::UrlCatcher catcher({QStringLiteral("file")});
        frmSaveAs& dialog = ViewerPageOnto(stick);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes);
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Ok(dialog);
        const QStringList texts = Texts(dialogs);
        ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
        const QString trash = stick + QStringLiteral("/.Trash-") + QString::number(::getuid());
        EXPECT_EQ(texts[1], QStringLiteral("Was der Export ersetzt hat, liegt jetzt im Papierkorb des "
                                           "Datenträgers:\r\n    ") +
                                trash +
                                QStringLiteral("\r\nDort belegt es weiter Platz auf dem Datenträger, bis Sie "
                                               "diesen Papierkorb leeren."));
        EXPECT_EQ(dialogs.Calls()[1].icon, forms::vbInformation);
        EXPECT_EQ(FilesWithContent(trash + QStringLiteral("/files")),
                  (QStringList{QStringLiteral("Reise=alter Viewer"), QStringLiteral("Reise.kvb=altes Album"),
                               QStringLiteral("Reise_Photos/alt.jpg=altes Photo")}));
        EXPECT_EQ(Form().SelPage, 0) << "the viewer export ended whole";
        forms::Unload<frmSaveAs>();
    };
    if (!testsupport::WithOwnMounts(
            [&] { return ::mount("none", mountPoint.constData(), "tmpfs", 0, "size=4m") == 0; }, exportIt))
        GTEST_SKIP() << "not tried: the system allows no mount namespace of its own";
}
