// The save-as and export dialog: name cleaning and checks, the library page,
// the mirrored check boxes, the pages, the save question and the viewer
// page's new folder.
#include "core/AlbumFilesFixture.h"
#include "core/QStringPrint.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

using albumtest::AlbumFilesFixture;

namespace {

class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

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
        dialog.RegalTree.ClickNode(QFileInfo(Form().Album_FileName).path());
        dialog.txtNewName.SetText(QStringLiteral("Reise"));
        dialog.OldName = QStringLiteral("Reise");
        return dialog;
    }

    QString album_;
};

} // namespace

TEST_F(SaveAsDialog, TypedAndPastedNamesAreCleaned)
{
    frmSaveAs& dialog = Open();
    for (const QChar c : QStringLiteral("|><?:/\\*\"")) {
        int key = c.unicode();
        dialog.txtNewName_KeyPress(key);
        EXPECT_EQ(key, int('-')) << char(c.unicode());
    }
    int key = 'a';
    dialog.txtNewName_KeyPress(key);
    EXPECT_EQ(key, int('a'));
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
        dialog.Command1_Click();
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
        dialog.RegalTree.ClickNode(shelf_ + QString::fromUtf8(c.shelf));
        dialog.txtNewName.SetText(QString::fromUtf8(c.name));
        forms::ScriptedDialogs dialogs;
        if (c.message)
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        dialog.Command1_Click();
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
    dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern/Nah"));
    QDir(shelf_ + QStringLiteral("/Fern")).removeRecursively();
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    dialog.Command1_Click();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Der Zielordner existiert nicht."));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbCritical);
}

TEST_F(SaveAsDialog, ShelfTreeListsShelvesButNoPhotosFolders)
{
    frmSaveAs& dialog = Open();
    forms::Node* root = dialog.RegalTree.tree.Item(shelf_);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), QStringLiteral("Meine Alben"));
    QStringList children;
    for (forms::Node* c = root->Child(); c; c = c->Next())
        children << c->Text();
    EXPECT_EQ(children, QStringList{QStringLiteral("Fern")});
    dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern/Nah/"));
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_ + QStringLiteral("/Fern/Nah"));
    EXPECT_TRUE(dialog.lblARegal.Caption().endsWith(QStringLiteral("Fern\\Nah")))
        << dialog.lblARegal.Caption().toStdString();
}

TEST_F(SaveAsDialog, AnAlbumFromOutsideTheLibrarySelectsNoShelf)
{
    Form().Album_FileName = home_ + QStringLiteral("/Anderswo/X.kvb");
    frmSaveAs& dialog = Open();
    EXPECT_EQ(dialog.DlgBack_ToPath, shelf_);
    EXPECT_EQ(dialog.lblARegal.Caption(), QStringLiteral("Meine Alben"));
}

TEST_F(SaveAsDialog, TheTwoApplyEditsBoxesMirrorEachOther)
{
    frmSaveAs& dialog = Open();
    dialog.chkOvertake1.SetValue(forms::vbChecked);
    EXPECT_EQ(dialog.chkOvertake2.Value(), forms::vbChecked);
    dialog.chkOvertake2.SetValue(forms::vbUnchecked);
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);

    // Without the whole content the page-1 options are off; page 2 goes on alone.
    dialog.chkOvertake2.SetValue(forms::vbChecked);
    dialog.chkCopyContent.SetValue(forms::vbUnchecked);
    EXPECT_FALSE(dialog.chkDontCopyHidden.Enabled());
    EXPECT_FALSE(dialog.chkOvertake1.Enabled());
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);
    EXPECT_EQ(dialog.chkOvertake2.Value(), forms::vbUnchecked);
    dialog.chkOvertake2.SetValue(forms::vbChecked);
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbUnchecked);
    dialog.chkCopyContent.SetValue(forms::vbChecked);
    EXPECT_TRUE(dialog.chkOvertake1.Enabled());
    EXPECT_EQ(dialog.chkOvertake1.Value(), forms::vbChecked);

    dialog.chkCopyPhotos.SetEnabled(true);
    dialog.chkCopyPhotos.SetValue(forms::vbChecked);
    EXPECT_TRUE(dialog.DlgBack_CopyPhotos);
    dialog.chkCopyPhotos.SetValue(forms::vbUnchecked);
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
        dialog.cmdLeft_Click(c.page);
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
        Form().Album_Header_Caption = QStringLiteral("Geändert");
        Form().Album_Changed = true;
        frmSaveAs& dialog = Open();
        dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern"));
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        dialog.Command1_Click();
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, question);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi"));
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNoCancel);
        EXPECT_EQ(dialog.DlgBack_OKClicked, c.closes);
        EXPECT_EQ(dialog.Loaded(), !c.closes);
        EXPECT_EQ(Read(album_).contains("Caption=Geändert"), c.saved);
        forms::Unload<frmSaveAs>();
    }

    // A new album asks nothing on the library page.
    Form().Album_IsNew = true;
    Form().Album_Changed = true;
    frmSaveAs& dialog = Open();
    dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern"));
    dialog.txtNewName.SetText(QStringLiteral("Anders"));
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    dialog.Command1_Click();
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_TRUE(dialog.DlgBack_OKClicked);
}

TEST_F(SaveAsDialog, ViewerPageExportsIntoANewFolderNamedAfterTheAlbum)
{
    Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
    const QString exportRoot = home_ + QStringLiteral("/Export");
    QDir().mkpath(exportRoot);
    FolderCatcher catcher;

    frmSaveAs& dialog = Open();
    dialog.cmdLeft_Click(2);
    ASSERT_TRUE(dialog.treFlds.FindPath(exportRoot));
    ASSERT_EQ(dialog.treFlds.CurrentPath(), exportRoot);
    dialog.txtNewName.SetText(QStringLiteral("Urlaub.kvb"));
    dialog.chkAutoPlay.SetValue(forms::vbChecked);
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    dialog.Command1_Click();
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_FALSE(dialog.DlgBack_OKClicked);
    EXPECT_FALSE(dialog.Loaded());
    const QString folder = exportRoot + QStringLiteral("/Urlaub");
    EXPECT_EQ(FilesBelow(folder),
              (QStringList{QStringLiteral("Urlaub"), QStringLiteral("Urlaub.kvb"),
                           QStringLiteral("Urlaub_Photos/a.jpg"), QStringLiteral("autorun.inf")}));
    EXPECT_EQ(catcher.opened, QStringList{folder});
    EXPECT_EQ(Form().SelPage, 0); // a viewer export closes the album

    // The same once more: the folder is there already.
    forms::Unload<frmSaveAs>();
    frmSaveAs& again = Open();
    again.cmdLeft_Click(2);
    ASSERT_TRUE(again.treFlds.FindPath(exportRoot));
    again.txtNewName.SetText(QStringLiteral("Urlaub"));
    forms::ScriptedDialogs refused;
    refused.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope2(refused);
    again.Command1_Click();
    ASSERT_EQ(refused.Calls().size(), 1u);
    EXPECT_EQ(refused.Calls()[0].text,
              QStringLiteral("Der Ordner\r\n     ") + folder + QStringLiteral("\r\nexistiert bereits."));
    EXPECT_TRUE(again.Loaded());
}

TEST_F(SaveAsDialog, FolderPageExportsAndTheCopyStaysOpen)
{
    const QString exportRoot = home_ + QStringLiteral("/Export");
    QDir().mkpath(exportRoot);
    Form().Album_Header_Caption = QStringLiteral("Geändert");
    Form().Album_Changed = true;
    frmSaveAs& dialog = Open();
    dialog.cmdLeft_Click(1);
    ASSERT_TRUE(dialog.treFlds.FindPath(exportRoot));
    dialog.txtNewName.SetText(QStringLiteral("Kopie.kvb"));
    dialog.chkCopyContent.SetValue(forms::vbUnchecked);
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo); // not into the old file: the changes go with the copy
    forms::ScopedDialogHandler scope(dialogs);
    dialog.Command1_Click();
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(FilesBelow(exportRoot),
              (QStringList{QStringLiteral("Kopie.kvb"), QStringLiteral("Kopie_Photos/a.jpg")}));
    EXPECT_TRUE(Read(exportRoot + QStringLiteral("/Kopie.kvb")).contains("Caption=Geändert"));
    EXPECT_FALSE(Read(album_).contains("Caption=Geändert"));
    EXPECT_EQ(Form().Album_FileName, exportRoot + QStringLiteral("/Kopie.kvb"));
    EXPECT_FALSE(Form().Album_Changed);
}

#include "SaveAsDialogTest.moc"
