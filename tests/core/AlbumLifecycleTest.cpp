// Closing an album (the save question, moving moved files back, the photos
// folder's orphans), saving it under a new name and importing an album, on
// real files with scripted dialogs.
#include "AlbumFilesFixture.h"
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "core/modKorviFiles.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmNewAlbum.h"
#include "library/LibraryPage.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmEmpty.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/TextTyping.h"
#include "support/TreeClick.h"

#include <QImage>
#include <QMenu>
#include <sys/mount.h>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <functional>

using albumtest::AlbumFilesFixture;

namespace {

class AlbumLifecycle : public AlbumFilesFixture {
protected:
    // A saved album "Reise" with two photos in its photos folder and one
    // photo elsewhere.
    QString MakeReise()
    {
        photos_ = shelf_ + QStringLiteral("/Reise_Photos");
        Write(photos_ + QStringLiteral("/a.jpg"), "a");
        Write(photos_ + QStringLiteral("/b.jpg"), "b");
        Write(home_ + QStringLiteral("/Bilder/c.jpg"), "c");
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        AddItem(QStringLiteral("<AlbumPhotosPath>/b.jpg"), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
        AddItem(home_ + QStringLiteral("/Bilder/c.jpg"));
        return SaveAsOpen(QStringLiteral("Reise"));
    }

    // The user's photo eigen.jpg, moved into the photos folder as a new item.
    void MoveEigenIn()
    {
        Write(photos_ + QStringLiteral("/eigen.jpg"), "eigen");
        AddItem(QStringLiteral("<AlbumPhotosPath>/eigen.jpg"));
        Form().Album.Album_MovedFiles.AddItem(home_ + QStringLiteral("/Bilder/eigen.jpg|eigen.jpg"));
        Form().Album.Album_Changed = true;
    }

    // "Speichern unter" of the open album as "Reise 2" onto the stick, as
    // the user picks the shelf, then the stick, in the dialog's tree; the
    // message boxes go to dialogs, and the rights bind also the superuser.
    // Whether the save said it succeeded.
    bool SaveAsOntoStick(const QString& stick, forms::ScriptedDialogs& dialogs)
    {
        frmSaveAs::ScriptedUser = [this, stick](frmSaveAs& dialog) {
            dialog.Show();
            testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(shelf_));
            testsupport::ClickNode(dialog.RegalTree, dialog.RegalTree.Item(stick));
            testsupport::RetypeText(dialog.txtNewName, QStringLiteral("Reise 2"));
            testsupport::ClickButton(dialog.Command1);
        };
        forms::ScopedDialogHandler scope(dialogs);
        const testsupport::PermissionsBind bind;
        return Form().SaveAlbumAs();
    }

    // Answers the orphan dialog with "Ja" (remove them) and records what it offered.
    static void AnswerOrphansYes(QStringList& offered)
    {
        frmOrphan::ScriptedUser = [&offered](frmOrphan& dialog) {
            for (int row = 1; row <= dialog.lvList.Count(); ++row)
                offered << dialog.lvList.Text(row);
            dialog.cmdYes_Click();
        };
    }

    QString photos_;
};

const QString kSaveQuestion = QStringLiteral("Reise\r\n\r\nMöchten Sie die Änderungen speichern?");

} // namespace

TEST_F(AlbumLifecycle, CloseAsksToSaveChangesAndEachAnswerDoesItsPart)
{
    struct Case {
        int32_t answer;
        bool staysOpen;
        bool saved;
    };
    const Case cases[] = {
        {forms::vbYes, false, true}, {forms::vbNo, false, false}, {forms::vbCancel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        shelltest::EditorAlbum().ClearPhotos();
        const QString file = MakeReise();
        Form().Album.Album_Header_Caption = QStringLiteral("Geändert");
        Form().Album.Album_Changed = true;
        Form().Album.Album_ShowMode = 3; // written to the view settings on close
        shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_EQ(Form().CloseAlbum(false, false), c.staysOpen);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, kSaveQuestion);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbQuestion);
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNoCancel);
        EXPECT_TRUE(dialogs.Unexpected().empty());

        EXPECT_EQ(Read(file).contains("Caption=Geändert"), c.saved);
        EXPECT_EQ(Form().SelPage, c.staysOpen ? 1 : 0);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), c.staysOpen ? 1 : 0);
        // A closed album gives its items back; one kept open keeps them.
        EXPECT_EQ(Photos().size(), c.staysOpen ? 4u : 1u);
        EXPECT_EQ(QFile::exists(shelf_ + QStringLiteral("/Reise.kps")), !c.staysOpen);
        // Nothing of the album's files is touched.
        EXPECT_EQ(FilesBelow(photos_), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        shelltest::EditorAlbum().ClearUndoHistory();
        QFile::remove(shelf_ + QStringLiteral("/Reise.kps"));
    }
}

TEST_F(AlbumLifecycle, AFailedSaveKeepsTheAlbumOpen)
{
    const QString file = MakeReise();
    Form().Album.Album_Changed = true;
    // The album's folder is gone meanwhile: the save fails and says so.
    const QString moved = home_ + QStringLiteral("/Woanders");
    ASSERT_TRUE(QDir().rename(shelf_, moved));
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbYes).Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_TRUE(Form().CloseAlbum(false, false));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(
        dialogs.Calls()[1].text.startsWith(QStringLiteral("Der Ordner, in dem das Album gespeichert")));
    EXPECT_EQ(Form().Album.Album_FileName, file);
    EXPECT_TRUE(Form().Album.Album_Changed);
    EXPECT_EQ(Photos().size(), 4u);
    EXPECT_EQ(Form().SelPage, 1);
}

TEST_F(AlbumLifecycle, UnchangedAlbumOffersOrphansAndTheAnswerDecides)
{
    struct Case {
        int32_t result; // of the orphan dialog
        bool staysOpen;
        bool removed;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.result);
        shelltest::EditorAlbum().ClearPhotos();
        MakeReise();
        Write(photos_ + QStringLiteral("/alt.jpg"), "alt");
        Write(photos_ + QStringLiteral("/Thumbs.db"), "x");
        QStringList offered;
        frmOrphan::ScriptedUser = [&](frmOrphan& dialog) {
            for (int row = 1; row <= dialog.lvList.Count(); ++row)
                offered << dialog.lvList.Text(row);
            dialog.Result = c.result;
            forms::Unload(dialog);
        };
        forms::ScriptedDialogs dialogs; // no question: nothing changed
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_EQ(Form().CloseAlbum(false, false), c.staysOpen);
        EXPECT_EQ(offered, QStringList{QStringLiteral("alt.jpg")});
        EXPECT_EQ(QFile::exists(photos_ + QStringLiteral("/alt.jpg")), !c.removed);
        EXPECT_EQ(Trashed().contains(QStringLiteral("alt.jpg")), c.removed);
        EXPECT_TRUE(QFile::exists(photos_ + QStringLiteral("/a.jpg")));
        QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
    }
}

TEST_F(AlbumLifecycle, DiscardedChangesCompareTheFolderWithTheSavedFile)
{
    MakeReise();
    // Added since the last save: offered, because the saved file does not name it.
    Write(photos_ + QStringLiteral("/neu.jpg"), "neu");
    AddItem(QStringLiteral("<AlbumPhotosPath>/neu.jpg"));
    // Moved here from the user's folder and left here: never offered.
    MoveEigenIn();

    QStringList offered;
    AnswerOrphansYes(offered);
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo).Answer(forms::vbNo); // discard, leave the moved file where it is
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().CloseAlbum(false, false));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(
        dialogs.Calls()[1].text,
        QStringLiteral("Sie haben 1 Datei(en) von ihrem Originalspeicherort in den Photoordner des Albums "
                       "verschieben lassen. Möchten Sie diese Dateien zurückverschieben?"));
    EXPECT_EQ(dialogs.Calls()[1].buttons, forms::vbYesNoCancel);
    EXPECT_EQ(offered, QStringList{QStringLiteral("neu.jpg")});
    EXPECT_TRUE(QFile::exists(photos_ + QStringLiteral("/eigen.jpg")));
    EXPECT_FALSE(QFile::exists(photos_ + QStringLiteral("/neu.jpg")));
    EXPECT_EQ(Trashed(), QStringList{QStringLiteral("neu.jpg")});
}

TEST_F(AlbumLifecycle, DiscardedNewAlbumMovesItsFilesBackAndItsFolderToTheTrash)
{
    const QString photos = shelf_ + QStringLiteral("/Neu_Photos");
    QStringList former;
    for (const char* name : {"eins.jpg", "zwei.jpg", "drei.jpg"}) {
        const QString origin = home_ + QStringLiteral("/Kamera/") + QLatin1String(name);
        former << origin;
        Write(photos + u'/' + QLatin1String(name), name);
        AddItem(QStringLiteral("<AlbumPhotosPath>/") + QLatin1String(name));
        Form().Album.Album_MovedFiles.AddItem(origin + u'|' + QLatin1String(name));
    }
    Write(photos + QStringLiteral("/kopie.jpg"), "kopie"); // copied in: goes with the folder
    QDir().mkpath(home_ + QStringLiteral("/Kamera"));
    Form().Album.Album_FileName = shelf_ + QStringLiteral("/Neu.kvb");
    Form().Album.Album_IsNew = true;
    Form().Album.Album_Changed = true;
    Form().AlbumDisplayName = QStringLiteral("Neu");
    Form().SelPage = 1;

    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo).Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().CloseAlbum(false, false));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].buttons, forms::vbOKCancel); // no way to leave them in a folder that goes
    for (const QString& path : former)
        EXPECT_EQ(Read(path), QFileInfo(path).fileName().toUtf8()) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(photos));
    EXPECT_EQ(Trashed(), QStringList{QStringLiteral("Neu_Photos")});
    EXPECT_EQ(Form().SelPage, 0);
}

TEST_F(AlbumLifecycle, MovingBackNeverReplacesAnotherFile)
{
    MakeReise();
    const QString origin1 = home_ + QStringLiteral("/Kamera/x.jpg");
    const QString origin2 = home_ + QStringLiteral("/Kamera/y.jpg");
    Write(photos_ + QStringLiteral("/x.jpg"), "x");
    Write(photos_ + QStringLiteral("/y (1).jpg"), "y");
    Write(origin2, "ein anderes Bild"); // the place of the second file is taken meanwhile
    Form().Album.Album_MovedFiles.AddItem(origin1 + QStringLiteral("|x.jpg"));
    Form().Album.Album_MovedFiles.AddItem(origin2 + QStringLiteral("|y (1).jpg"));
    Photos()[1]->ThumbNailIndex = 5;
    Form().Album.Album_Changed = true;

    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbNo)
        .Answer(forms::vbYes)
        .Answer(forms::vbNo); // discard, move back, do not replace
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_TRUE(Form().CloseAlbum(false, false));
    const QStringList texts = Texts(dialogs);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[2].contains(QStringLiteral("existiert bereits"))) << texts[2].toStdString();
    EXPECT_EQ(Read(origin1), QByteArray("x"));
    EXPECT_EQ(Read(origin2), QByteArray("ein anderes Bild"));
    EXPECT_EQ(Read(photos_ + QStringLiteral("/y (1).jpg")), QByteArray("y"));
    // The entry moved back is done with; the thumbnails are made anew.
    ASSERT_EQ(Form().Album.Album_MovedFiles.Count(), 1);
    EXPECT_EQ(Form().Album.Album_MovedFiles.Item(1), origin2 + QStringLiteral("|y (1).jpg"));
    EXPECT_EQ(Photos()[1]->ThumbNailIndex, 0);
    EXPECT_EQ(Form().SelPage, 1);
}

TEST_F(AlbumLifecycle, ReferencedFilesAreTheStoredValuesOfTheItems)
{
    const QString file = shelf_ + QStringLiteral("/Alt.kvb");
    Write(file,
          "<Header>\r\n Version=3.0\r\n FileName=kopf.jpg\r\n</Header>\r\n<Photos>\r\n <Photo>\r\n"
          "  FileName=<AlbumPhotosPath>\\a.jpg\r\n  SOUNDFILE = C:\\Musik\\lied.mp3\r\n  Caption=x=y\r\n"
          " </Photo>\r\n <photo>\r\n  filename=a.jpg\r\n  FileName=a.jpg\r\n </photo>\r\n</Photos>\r\n"
          "FileName=danach.jpg\r\n");
    CStringStack list;
    ASSERT_TRUE(AlbumDocument::GetReferencedFiles(file, list));
    QStringList items;
    for (int32_t i = 1; i <= list.Count(); ++i)
        items << list.Item(i);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("<AlbumPhotosPath>\\a.jpg"), QStringLiteral("C:\\Musik\\lied.mp3"),
                           QStringLiteral("a.jpg"), QStringLiteral("a.jpg")}));
    EXPECT_FALSE(AlbumDocument::GetReferencedFiles(shelf_ + QStringLiteral("/fehlt.kvb"), list));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(AlbumLifecycle, SaveAsWithTheCopyTakesThePhotosFolderAlong)
{
    const QString old = MakeReise();
    QDir().mkpath(shelf_ + QStringLiteral("/Fern"));
    shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());
    frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
        EXPECT_EQ(dialog.txtNewName.Text(), QStringLiteral("Reise"));
        EXPECT_EQ(dialog.OldName, QStringLiteral("Reise"));
        EXPECT_TRUE(dialog.chkCopyPhotos.Enabled());
        EXPECT_TRUE(dialog.DlgBack_CopyPhotos);
        EXPECT_EQ(dialog.DlgBack_ToPath, shelf_); // the album's own shelf
        dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Fern"));
        dialog.txtNewName.SetText(QStringLiteral("Reise 2"));
        dialog.Command1_Click();
    };
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    ASSERT_TRUE(Form().SaveAlbumAs());
    const QString file = shelf_ + QStringLiteral("/Fern/Reise 2.kvb");
    EXPECT_EQ(Form().Album.Album_FileName, file);
    EXPECT_TRUE(Read(file).contains("  FileName=<AlbumPhotosPath>\\a.jpg\r\n"));
    EXPECT_TRUE(QFile::exists(shelf_ + QStringLiteral("/Fern/Reise 2.ktb")));
    EXPECT_EQ(FilesBelow(shelf_ + QStringLiteral("/Fern/Reise 2_Photos")),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_EQ(FilesBelow(photos_), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_EQ(Form().Caption(), QStringLiteral("Reise 2 - Tesmo Korvi"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(AlbumLifecycle, SaveAsWithoutTheCopyPointsTheItemsAtTheOldFolder)
{
    MakeReise();
    frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
        dialog.chkCopyPhotos.SetValue(forms::vbUnchecked);
        dialog.txtNewName.SetText(QStringLiteral("Kurz"));
        dialog.Command1_Click();
    };
    ASSERT_TRUE(Form().SaveAlbumAs());
    const QByteArray saved = Read(shelf_ + QStringLiteral("/Kurz.kvb"));
    EXPECT_TRUE(saved.contains(("  FileName=" + photos_ + "/a.jpg\r\n").toUtf8())) << saved.constData();
    EXPECT_TRUE(saved.contains(("  SoundFile=" + photos_ + "/b.jpg\r\n").toUtf8()));
    EXPECT_FALSE(saved.contains("<AlbumPhotosPath>\\a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(shelf_ + QStringLiteral("/Kurz_Photos")));
}

TEST_F(AlbumLifecycle, SaveAsReportsAFailedSaveAndLeavesTheAlbumWhole)
{
    const QString old = MakeReise();
    QDir().mkpath(shelf_ + QStringLiteral("/Weg"));
    shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());
    frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
        dialog.chkCopyPhotos.SetValue(forms::vbUnchecked);
        dialog.RegalTree.ClickNode(shelf_ + QStringLiteral("/Weg"));
        dialog.Command1_Click();
        // The shelf vanishes before the album is written.
        QDir(shelf_ + QStringLiteral("/Weg")).removeRecursively();
    };
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().SaveAlbumAs());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(
        dialogs.Calls()[0].text.startsWith(QStringLiteral("Der Ordner, in dem das Album gespeichert")));
    EXPECT_EQ(Form().Album.Album_FileName, old);
    EXPECT_EQ(Photos()[1]->FileName(), QStringLiteral("<AlbumPhotosPath>/a.jpg"));
    EXPECT_EQ(Photos()[2]->SoundFile, QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

// A save-as whose photos cannot all be copied (a photo that may not be read,
// a stick that fills up on the way) names the cause once, leaves nothing of
// the new album behind and stays on the old one.
TEST_F(AlbumLifecycle, SaveAsWhosePhotosCannotAllBeCopiedStaysOnTheOldAlbum)
{
    const QString stick = shelf_ + QStringLiteral("/Stick");
    const QByteArray stickPath = QFile::encodeName(stick);
    QDir().mkpath(stick);
    const QByteArray photo(150 * 1024, 'p'); // one fits on the stick, two do not
    struct Case {
        const char* what;
        int error;
        bool unreadable;                   // the second photo may not be read
        std::function<bool()> mounts;      // the stick, when it is a small volume
    };
    const Case cases[] = {
        {"an unreadable photo", EACCES, true, nullptr},
        {"a stick that fills up", ENOSPC, false,
         [&] { return ::mount("none", stickPath.constData(), "tmpfs", 0, "size=256k") == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto saveAs = [&] {
            const QString old = MakeReise();
            Write(photos_ + QStringLiteral("/a.jpg"), photo);
            Write(photos_ + QStringLiteral("/b.jpg"), photo);
            if (c.unreadable) {
                ASSERT_TRUE(QFile::setPermissions(photos_ + QStringLiteral("/b.jpg"), QFileDevice::Permissions()));
            }
            shelltest::EditorAlbum().PushUndoStep(std::make_shared<CUndoStep>());
            const int32_t undoSteps = shelltest::EditorAlbum().UndoSteps().Count();
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(forms::vbOK);
            EXPECT_FALSE(SaveAsOntoStick(stick, dialogs));
            ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
            EXPECT_EQ(dialogs.Calls()[0].text,
                      QStringLiteral("Der Photoordner des Albums konnte nicht kopiert werden:\r\n    ") +
                          sys::ErrorText(c.error) +
                          QStringLiteral("\r\n\r\nDas Album wurde nicht unter dem neuen Namen gespeichert; es "
                                         "bleibt unter seinem bisherigen Namen offen."));
            EXPECT_EQ(Form().Album.Album_FileName, old);
            EXPECT_EQ(FilesBelow(stick), QStringList()) << "nothing of the new album is left";
            EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), undoSteps);
            EXPECT_EQ(Read(photos_ + QStringLiteral("/a.jpg")), photo);
            QFile::setPermissions(photos_ + QStringLiteral("/b.jpg"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        };
        if (!c.mounts)
            saveAs();
        else if (!testsupport::WithOwnMounts(c.mounts, saveAs))
            GTEST_SKIP() << c.what << " was not tried: the system allows no mount namespace of its own";
    }
}

// A save-as whose photos copy stops takes back the photos it copied and
// nothing else: a file that another program put into the new photos folder
// meanwhile stays, and so does the folder that holds it.
TEST_F(AlbumLifecycle, SaveAsThatStopsLeavesAnotherProgramsFileInTheNewPhotosFolder)
{
    const QString stick = shelf_ + QStringLiteral("/Stick");
    QDir().mkpath(stick);
    const QString others = stick + QStringLiteral("/Reise 2_Photos/fremd.txt");
    const QString old = MakeReise();
    ASSERT_TRUE(QFile::setPermissions(photos_ + QStringLiteral("/b.jpg"), QFileDevice::Permissions()));
    sys::detail::CopiedBlockForTesting = [&](const QString&) {
        QFile file(others);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("fremd");
    };
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    EXPECT_FALSE(SaveAsOntoStick(stick, dialogs));
    sys::detail::CopiedBlockForTesting = nullptr;
    QFile::setPermissions(photos_ + QStringLiteral("/b.jpg"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(
        QStringLiteral("Der Photoordner des Albums konnte nicht kopiert werden:")));
    EXPECT_EQ(Form().Album.Album_FileName, old);
    EXPECT_EQ(FilesWithContent(stick), QStringList{QStringLiteral("Reise 2_Photos/fremd.txt=fremd")});
}

TEST_F(AlbumLifecycle, SaveAsCancelledChangesNothing)
{
    const QString old = MakeReise();
    frmSaveAs::ScriptedUser = [](frmSaveAs& dialog) { dialog.Command2_Click(); };
    EXPECT_FALSE(Form().SaveAlbumAs());
    EXPECT_EQ(Form().Album.Album_FileName, old);
    EXPECT_EQ(FilesBelow(shelf_),
              (QStringList{QStringLiteral("Reise.kvb"), QStringLiteral("Reise_Photos/a.jpg"),
                           QStringLiteral("Reise_Photos/b.jpg")}));
}

// An album file of more items than the editor holds: the opening says so, a
// save is refused with the reason and the file keeps every item; an album at
// the limit takes no more.
TEST_F(AlbumLifecycle, AnAlbumLongerThanTheEditorHoldsLosesNothing)
{
    const QByteArray bytes = "<Header>\r\n Caption=Lang\r\n</Header>\r\n<Photos>\r\n" +
                             QByteArray(" <Photo>\r\n  Caption=x\r\n </Photo>\r\n").repeated(albumfile::MaxItems + 1) +
                             "</Photos>\r\n";
    const QString file = shelf_ + QStringLiteral("/Lang.kvb");
    Write(file, bytes);
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        ASSERT_TRUE(Form().OpenAlbum(file, false));
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(
            dialogs.Calls()[0].text,
            QStringLiteral("Das Album\r\n   ") + file +
                QStringLiteral("\r\nenthält 1 Eintrag mehr, als Tesmo Korvi zeigen kann (höchstens 100.000). "
                               "Er wird nicht angezeigt. Damit er nicht verloren geht, kann das Album "
                               "angesehen und bearbeitet, aber nicht gespeichert werden."));
    }
    ASSERT_EQ(Photos().size(), size_t(albumfile::MaxItems) + 1);

    // A change, saved at the close: refused, and the album stays open.
    Form().Album.Album_Header_Caption = QStringLiteral("Länger");
    Form().Album.Album_Changed = true;
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes).Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_TRUE(Form().CloseAlbum(false, false));
        ASSERT_EQ(dialogs.Calls().size(), 2u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[1].text,
                  QStringLiteral(
                      "Das Album kann nicht gespeichert werden: Es enthält 1 Eintrag mehr, als Tesmo "
                      "Korvi zeigen kann (höchstens 100.000), und dieser ginge beim Speichern verloren."));
    }
    EXPECT_EQ(Read(file), bytes) << "every item is kept";

    // Photos added to the full album are refused before anything is asked.
    Write(home_ + QStringLiteral("/Bilder/neu.jpg"), "neu");
    Write(home_ + QStringLiteral("/Bilder/neu2.jpg"), "neu2");
    {
        forms::ScriptedDialogs dialogs;
        dialogs
            .AnswerFiles(
                {home_ + QStringLiteral("/Bilder/neu.jpg"), home_ + QStringLiteral("/Bilder/neu2.jpg")})
            .Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
            ADD_FAILURE() << "the add dialog is not shown";
            d.Command1_Click();
        };
        Form().AddPhotos(false);
        frmAddPhotos::ScriptedUser = nullptr;
        ASSERT_EQ(dialogs.Calls().size(), 2u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(
            dialogs.Calls()[1].text,
            QStringLiteral("Ein Album kann höchstens 100.000 Einträge enthalten. Dieses Album hat bereits "
                           "100.000; 2 weitere haben darin keinen Platz mehr."));
    }
    EXPECT_EQ(Photos().size(), size_t(albumfile::MaxItems) + 1);

    // The current photo duplicated through the add button's menu ("Mehr",
    // "Aktuelles Photo duplizieren"): refused the same way, nothing changed.
    const QString savedAppPath = modKorvi::AppPath;
    modKorvi::AppPath = testsupport::ProgramDataDir();
    Form().LoadDesignBars();
    Form().SetRegisterPage(1);
    Form().Album.Album_MarkedPhoto = 2;
    Form().Album.Album_Changed = false;
    const CPhoto* third = Photos()[3].get();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    bool chosen = false;
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int, int, int) {
        if (&menu != &menus.NewAddMenu)
            return;
        // The entries as the menu shows them: "Mehr", then its entry.
        const auto entry = [](QMenu* popup, const QString& text) -> QAction* {
            for (QAction* action : popup->actions())
                if (action->text() == text && action->isVisible() && action->isEnabled())
                    return action;
            return nullptr;
        };
        QAction* more = entry(menu.BuildPopup(), QStringLiteral("Mehr"));
        ASSERT_TRUE(more && more->menu());
        QAction* duplicate = entry(more->menu(), QStringLiteral("&Aktuelles Photo duplizieren"));
        ASSERT_TRUE(duplicate);
        duplicate->trigger();
        chosen = true;
    };
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        const int32_t add = testsupport::BarObjectWithAction(Form().AlbEditBar, QStringLiteral("Add"));
        ASSERT_GT(add, 0);
        testsupport::ClickBarObject(Form().AlbEditBar, add);
        frmEmpty::PopupScript = nullptr;
        modKorvi::AppPath = savedAppPath;
        EXPECT_TRUE(chosen);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(
            dialogs.Calls()[0].text,
            QStringLiteral("Ein Album kann höchstens 100.000 Einträge enthalten. Dieses Album hat bereits "
                           "100.000; 1 weiterer hat darin keinen Platz mehr."));
    }
    ASSERT_EQ(Photos().size(), size_t(albumfile::MaxItems) + 1);
    EXPECT_EQ(Photos()[3].get(), third) << "no copy went in behind the current photo";
    EXPECT_FALSE(Form().Album.Album_Changed);
    EXPECT_EQ(Form().Album.UndoSteps().Count(), 0);
    Form().Album.Album_Changed = false;
}

// An album longer than the editor holds, opened from its book and closed
// unchanged with the title bar's "Bibliothek": its last item, not shown,
// names a photo of its photos folder, which the orphan check leaves alone,
// as it does every file the album file names; a file it does not name is
// still offered.
TEST_F(AlbumLifecycle, ALongAlbumClosedUnchangedKeepsThePhotosOfItsItemsNotShown)
{
    const QString file = shelf_ + QStringLiteral("/Lang.kvb");
    const QString photos = shelf_ + QStringLiteral("/Lang_Photos");
    Write(file, "<Header>\r\n Caption=Lang\r\n</Header>\r\n<Photos>\r\n" +
                    QByteArray(" <Photo>\r\n  Caption=x\r\n </Photo>\r\n").repeated(albumfile::MaxItems) +
                    " <Photo>\r\n  FileName=<AlbumPhotosPath>\\letzte.jpg\r\n </Photo>\r\n</Photos>\r\n");
    Write(photos + QStringLiteral("/letzte.jpg"), "letzte");
    LoadDesignBars();
    Form().Library().Settings().AnimateAlbums = false;
    Form().Library().Settings().AnimateOpenAlbum = false;
    struct Case {
        const char* name;
        const char* other; // a file of the photos folder that no item names
        QStringList offered;
    };
    const Case cases[] = {{"only the last item's photo", nullptr, {}},
                          {"and a file no item names", "übrig.jpg", {QStringLiteral("übrig.jpg")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.other)
            Write(photos + u'/' + QString::fromUtf8(c.other), "übrig");
        Form().SelPage = 0;
        QString folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        const int32_t book = int32_t(Form().Library().AlbumNames().indexOf(QStringLiteral("Lang"))) + 1;
        ASSERT_GE(book, 1) << Form().Library().AlbumNames().join(u'|').toStdString();
        {
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(forms::vbOK); // the items not shown
            forms::ScopedDialogHandler scope(dialogs);
            Form().Library().OpenAlbumFromBook(book);
            EXPECT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        }
        ASSERT_EQ(Form().Album.Album_FileName, file);
        ASSERT_EQ(Form().Album.Album_ItemsNotShown, 1);

        QStringList offered;
        AnswerOrphansYes(offered);
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            const int32_t library =
                testsupport::BarObjectWithAction(Form().TitleBar, QStringLiteral("Library"));
            ASSERT_GT(library, 0);
            testsupport::ClickBarObject(Form().TitleBar, library);
            EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
        }
        frmOrphan::ScriptedUser = nullptr;
        EXPECT_EQ(Form().SelPage, 0) << "the album is closed";
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(Read(photos + QStringLiteral("/letzte.jpg")), "letzte");
        EXPECT_EQ(Trashed(), c.offered);
    }
}

TEST_F(AlbumLifecycle, ImportCopiesTheAlbumWithWhatBelongsToIt)
{
    const QString source = home_ + QStringLiteral("/Stick");
    Write(source + QStringLiteral("/Album.kvb"), "<Header>\r\n Version=3.0\r\n</Header>\r\n");
    Write(source + QStringLiteral("/Album_Photos/p.jpg"), "p");
    Write(source + QStringLiteral("/Anderes.ktb"), "fremd");
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerFiles({source + QStringLiteral("/Album.kvb")});
    forms::ScopedDialogHandler scope(dialogs);
    Form().ImportAlbum();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Album importieren"));
    EXPECT_EQ(dialogs.Calls()[0].initialFolder, shelf_);
    // The shelf listed again records its order beside the albums.
    EXPECT_EQ(FilesBelow(shelf_), (QStringList{QStringLiteral("AlbOrder.lst"), QStringLiteral("Album.kvb"),
                                               QStringLiteral("Album_Photos/p.jpg")}));
    EXPECT_TRUE(Form().Library().AlbumNames().contains(QStringLiteral("Album")));

    // Cancelled: nothing happens.
    forms::ScriptedDialogs cancel;
    cancel.AnswerCancel();
    forms::ScopedDialogHandler scope2(cancel);
    Form().ImportAlbum();
    EXPECT_EQ(FilesBelow(shelf_).size(), 3);
}

TEST_F(AlbumLifecycle, MovedFilesStayProtectedUntilMovedBackOrReferred)
{
    const QString file = MakeReise();
    MoveEigenIn();

    QStringList offered;
    AnswerOrphansYes(offered);
    // Discarded and not moved back: the list is kept beside the album.
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbNo).Answer(forms::vbNo);
        forms::ScopedDialogHandler scope(dialogs);
        ASSERT_FALSE(Form().CloseAlbum(false, false));
    }
    EXPECT_EQ(Read(shelf_ + QStringLiteral("/Reise.kmv")),
              (home_ + QStringLiteral("/Bilder/eigen.jpg|eigen.jpg\r\n")).toUtf8());

    // Closing again unchanged, and after a save that does not refer to the
    // file: never offered.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        ASSERT_TRUE(Form().OpenAlbum(file, false));
        forms::ScriptedDialogs dialogs;
        if (changed) {
            Form().Album.Album_Header_Caption = QStringLiteral("Reise 2");
            Form().Album.Album_Changed = true;
            dialogs.Answer(forms::vbYes);
        }
        forms::ScopedDialogHandler scope(dialogs);
        ASSERT_FALSE(Form().CloseAlbum(false, false));
        EXPECT_TRUE(offered.isEmpty()) << offered.join(u',').toStdString();
        EXPECT_EQ(Read(photos_ + QStringLiteral("/eigen.jpg")), QByteArray("eigen"));
        EXPECT_TRUE(Trashed().isEmpty());
    }

    // Once the saved album refers to it, the list is done with.
    ASSERT_TRUE(Form().OpenAlbum(file, false));
    AddItem(QStringLiteral("<AlbumPhotosPath>/eigen.jpg"));
    Form().Album.Album_Changed = true;
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes);
        forms::ScopedDialogHandler scope(dialogs);
        ASSERT_FALSE(Form().CloseAlbum(false, false));
    }
    EXPECT_FALSE(QFile::exists(shelf_ + QStringLiteral("/Reise.kmv")));
    EXPECT_TRUE(offered.isEmpty());
}

// The album file is placed last: an import that stops on the way (a kill,
// a photo that fails) never leaves an album that lacks some of its photos.
TEST_F(AlbumLifecycle, ImportPlacesTheAlbumFileLast)
{
    const QString source = home_ + QStringLiteral("/Stick");
    Write(source + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Neu\r\n</Header>\r\n");
    Write(source + QStringLiteral("/Album.ktb"), "streifen");
    for (int n = 1; n <= 10; ++n)
        Write(source + QStringLiteral("/Album_Photos/p%1.jpg").arg(n), "p");
    const QString album = shelf_ + QStringLiteral("/Album.kvb");
    // Each photo placed while the album file is there already would be an
    // album of fewer photos after a kill at that moment.
    QStringList placedAfterTheAlbum;
    QString failing;
    sys::detail::RenameFaultForTesting = [&](const QString&, const QString& to) {
        const QFileInfo target(to);
        if (target.path() != shelf_ + QStringLiteral("/Album_Photos") || target.fileName().startsWith(u'.'))
            return 0;
        if (QFile::exists(album))
            placedAfterTheAlbum << target.fileName();
        return target.fileName() == failing ? EIO : 0;
    };
    struct HookGuard {
        ~HookGuard() { sys::detail::RenameFaultForTesting = nullptr; }
    } guard;
    for (const char* fails : {"", "p5.jpg"}) {
        SCOPED_TRACE(fails);
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_);
        failing = QLatin1String(fails);
        placedAfterTheAlbum.clear();
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({source + QStringLiteral("/Album.kvb")});
        if (!failing.isEmpty())
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Form().ImportAlbum();
        EXPECT_EQ(placedAfterTheAlbum, QStringList());
        if (failing.isEmpty()) {
            EXPECT_EQ(Read(album), Read(source + QStringLiteral("/Album.kvb")));
            EXPECT_EQ(FilesBelow(shelf_ + QStringLiteral("/Album_Photos")).size(), 10);
        } else {
            // The failure was told, and nothing of the album is left.
            EXPECT_GE(dialogs.Calls().size(), 2u);
            EXPECT_EQ(FilesBelow(shelf_), QStringList());
        }
    }
}

TEST_F(AlbumLifecycle, ImportNeverMergesIntoAnAlbumTheUserKeeps)
{
    const QString source = home_ + QStringLiteral("/Stick");
    Write(source + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Neu\r\n</Header>\r\n");
    Write(source + QStringLiteral("/Album_Photos/neu.jpg"), "neu");
    Write(source + QStringLiteral("/Album.ktb"), "neuer Streifen");
    struct Case {
        int32_t answer;
        QStringList files; // below the shelf afterwards
    };
    const Case cases[] = {
        {forms::vbNo,
         {QStringLiteral("Album.ktb"), QStringLiteral("Album.kvb"), QStringLiteral("Album_Photos/alt.jpg")}},
        // Replaced whole: the old photos go into the trash, not into the new album.
        {forms::vbYes,
         {QStringLiteral("AlbOrder.lst"), QStringLiteral("Album.ktb"), QStringLiteral("Album.kvb"),
          QStringLiteral("Album_Photos/neu.jpg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QDir(shelf_).removeRecursively();
        Write(shelf_ + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Alt\r\n</Header>\r\n");
        Write(shelf_ + QStringLiteral("/Album_Photos/alt.jpg"), "alt");
        Write(shelf_ + QStringLiteral("/Album.ktb"), "alter Streifen");
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({source + QStringLiteral("/Album.kvb")}).Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().ImportAlbum();
        ASSERT_EQ(dialogs.Calls().size(), 2u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[1].text,
                  QStringLiteral("Im angezeigten Regal existiert bereits ein Album mit dem Namen \"Album\". "
                                 "Möchten Sie es durch das importierte Album ersetzen?"));
        EXPECT_EQ(FilesBelow(shelf_), c.files);
        const bool replaced = c.answer == forms::vbYes;
        EXPECT_EQ(Read(shelf_ + QStringLiteral("/Album.kvb")).contains("Caption=Neu"), replaced);
        EXPECT_EQ(Read(shelf_ + QStringLiteral("/Album.ktb")),
                  replaced ? QByteArray("neuer Streifen") : QByteArray("alter Streifen"));
    }
}

// An import over an album of its name that stops, where the album set aside
// cannot come back (its place takes no rename): the user learns after the
// failure that it is kept, and where; the next listing brings it back. It
// stops where the copy fails, and where the new album is whole but the trash
// refuses the album it replaces.
TEST_F(AlbumLifecycle, AnImportThatStopsSaysWhereTheAlbumItReplacedIsKept)
{
    struct Case {
        const char* what;
        bool copyFails;
    };
    const Case cases[] = {{"the copy fails", true}, {"the trash refuses the album replaced", false}};
    struct HookGuard {
        ~HookGuard() { sys::detail::RenameFaultForTesting = nullptr; }
    } guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = home_ + QStringLiteral("/Stick");
        QDir(source).removeRecursively();
        QDir(shelf_).removeRecursively();
        Write(source + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Neu\r\n</Header>\r\n");
        Write(source + QStringLiteral("/Album_Photos/neu.jpg"), "neu");
        Write(shelf_ + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Alt\r\n</Header>\r\n");
        Write(shelf_ + QStringLiteral("/Album_Photos/alt.jpg"), "alt");
        const QStringList before = FilesWithContent(shelf_);
        // Nothing leaves the folder the old album is set aside in: neither
        // back to its place nor into the trash.
        sys::detail::RenameFaultForTesting = [&](const QString& from, const QString& to) {
            if (c.copyFails && QFileInfo(to).fileName() == QStringLiteral("neu.jpg"))
                return EIO;
            return QFileInfo(from).path().endsWith(QStringLiteral(".ersetzt")) ? EACCES : 0;
        };
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({source + QStringLiteral("/Album.kvb")})
            .Answer(forms::vbYes)
            .Answer(forms::vbOK)
            .Answer(forms::vbOK)
            .Answer(forms::vbOK);
        {
            forms::ScopedDialogHandler scope(dialogs);
            Form().ImportAlbum();
        }
        const QStringList hidden = QDir(shelf_)
                                       .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                                       .filter(QStringLiteral(".ersetzt"));
        ASSERT_EQ(hidden.size(), 1) << "the album that could not come back went";
        const QString kept = shelf_ + u'/' + hidden[0] + QStringLiteral("/Album.kvb");
        EXPECT_TRUE(QFile::exists(kept));
        ASSERT_FALSE(dialogs.Calls().empty());
        const auto& told = dialogs.Calls().back();
        EXPECT_TRUE(told.text.contains(QStringLiteral("nicht ganz an seinen Platz zurück")))
            << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_TRUE(told.text.contains(kept)) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(told.icon, forms::vbExclamation);
        EXPECT_EQ(told.title, QStringLiteral("Tesmo Korvi 3"));
        // The next listing, where the shelf takes renames again.
        sys::detail::RenameFaultForTesting = nullptr;
        modKorvi::ReplacedAlbum::BringBackLeftovers(shelf_);
        EXPECT_EQ(FilesWithContent(shelf_), before);
    }
}

// An import killed while the photos are copied, over an album of its name
// ("Ja" to replacing) or onto a free name: the shelf, listed again, is as it
// was before, byte for byte: the album set aside is the whole one and
// stands there again, and nothing of the half-copied album is left, hidden
// or not; nor are the lock files of the killed editor.
TEST_F(AlbumLifecycle, AnImportKilledOnTheWayLeavesTheShelfAsItWas)
{
    const QString source = home_ + QStringLiteral("/Stick");
    Write(source + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Neu\r\n</Header>\r\n");
    Write(source + QStringLiteral("/Album.ktb"), "neuer Streifen");
    Write(source + QStringLiteral("/Album_Photos/a.jpg"), "neu");
    Write(source + QStringLiteral("/Album_Photos/gross.jpg"), QByteArray(1024 * 1024, 'g'));
    Write(source + QStringLiteral("/Album_Photos/z.jpg"), "z");
    // Every file on the shelf with its content, and its hidden folders; not
    // the order the listing records.
    const auto onShelf = [&] {
        QStringList files = FilesWithContent(shelf_);
        files.removeIf([](const QString& file) { return file.startsWith(QLatin1String("AlbOrder.lst=")); });
        return files + QDir(shelf_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const bool albumThere : {true, false}) {
        SCOPED_TRACE(albumThere ? "over an album of its name" : "onto a free name");
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_);
        if (albumThere) {
            Write(shelf_ + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Alt\r\n</Header>\r\n");
            Write(shelf_ + QStringLiteral("/Album_Photos/alt.jpg"), "alt");
            Write(shelf_ + QStringLiteral("/Album.ktb"), "alter Streifen");
        }
        const QStringList before = onShelf();

        ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
            sys::detail::CopiedBlockForTesting = [](const QString& target) {
                if (target.contains(QStringLiteral("gross")))
                    ::kill(::getpid(), SIGKILL);
            };
            forms::ScriptedDialogs dialogs;
            dialogs.AnswerFiles({source + QStringLiteral("/Album.kvb")});
            if (albumThere)
                dialogs.Answer(forms::vbYes);
            forms::ScopedDialogHandler scope(dialogs);
            Form().ImportAlbum();
        }));
        ASSERT_FALSE(QFile::exists(shelf_ + QStringLiteral("/Album.kvb"))) << "killed before the album file";
        ASSERT_TRUE(QFile::exists(shelf_ + QStringLiteral("/Album_Photos/a.jpg"))) << "killed after a photo";

        // The shelf listed again.
        QString shelf = shelf_;
        Form().Library().GoToFolder(shelf, false, 1, false, false);
        EXPECT_EQ(onShelf(), before);
        EXPECT_EQ(Form().Library().AlbumNames().contains(QStringLiteral("Album")), albumThere);
        EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u',').toStdString();
    }
}

// A killed run's record of what it moved is undone at the next listing only
// as far as it names moves onto the shelf, from the shelf or under the same
// name: a file elsewhere that its record names is never taken, nor is a
// file of the shelf sent under another name to another folder.
TEST_F(AlbumLifecycle, AKilledRunsMovesComeBackOnlyOntoTheShelf)
{
    const QString outside = home_ + QStringLiteral("/Draussen");
    QDir().mkpath(outside);
    Write(shelf_ + QStringLiteral("/Alt.kvb"), "album");
    ASSERT_TRUE(testsupport::KilledOnTheWay([&] {
        modKorvi::ReplacedAlbum road;
        ASSERT_TRUE(road.Begin(shelf_ + QStringLiteral("/Neu.kvb"), nullptr));
        ASSERT_TRUE(road.NoteMove(shelf_ + QStringLiteral("/Alt.kvb"), shelf_ + QStringLiteral("/Neu.kvb")));
        ASSERT_TRUE(QFile::rename(shelf_ + QStringLiteral("/Alt.kvb"), shelf_ + QStringLiteral("/Neu.kvb")));
        ASSERT_TRUE(road.NoteMove(shelf_ + QStringLiteral("/brief.txt"), outside + QStringLiteral("/brief.txt")));
        ASSERT_TRUE(road.NoteMove(outside + QStringLiteral("/weg.txt"), shelf_ + QStringLiteral("/notiz.txt")));
        // The user's own files, made meanwhile.
        Write(outside + QStringLiteral("/brief.txt"), "brief");
        Write(shelf_ + QStringLiteral("/notiz.txt"), "notiz");
        ::kill(::getpid(), SIGKILL);
    }));

    QString shelf = shelf_;
    Form().Library().GoToFolder(shelf, false, 1, false, false);
    EXPECT_EQ(Read(shelf_ + QStringLiteral("/Alt.kvb")), QByteArray("album")) << "the move onto the shelf went back";
    EXPECT_FALSE(QFile::exists(shelf_ + QStringLiteral("/Neu.kvb")));
    EXPECT_EQ(Read(outside + QStringLiteral("/brief.txt")), QByteArray("brief"));
    EXPECT_FALSE(QFile::exists(shelf_ + QStringLiteral("/brief.txt")));
    EXPECT_EQ(Read(shelf_ + QStringLiteral("/notiz.txt")), QByteArray("notiz"));
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/weg.txt")));
}

TEST_F(AlbumLifecycle, ImportFromTheShownShelfNamesTheCopyOnce)
{
    Write(shelf_ + QStringLiteral("/Album.kvb"), "<Header>\r\n Caption=Album\r\n</Header>\r\n");
    Write(shelf_ + QStringLiteral("/Album_Photos/p.jpg"), "p");
    Write(shelf_ + QStringLiteral("/Album.ktb"), "streifen");
    for (int round = 1; round <= 2; ++round) {
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({shelf_ + QStringLiteral("/Album.kvb")});
        forms::ScopedDialogHandler scope(dialogs);
        Form().ImportAlbum();
        EXPECT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
    }
    EXPECT_EQ(FilesBelow(shelf_),
              (QStringList{QStringLiteral("AlbOrder.lst"), QStringLiteral("Album - Kopie (2).ktb"),
                           QStringLiteral("Album - Kopie (2).kvb"),
                           QStringLiteral("Album - Kopie (2)_Photos/p.jpg"),
                           QStringLiteral("Album - Kopie.ktb"), QStringLiteral("Album - Kopie.kvb"),
                           QStringLiteral("Album - Kopie_Photos/p.jpg"), QStringLiteral("Album.ktb"),
                           QStringLiteral("Album.kvb"), QStringLiteral("Album_Photos/p.jpg")}));
    EXPECT_TRUE(Form().Library().AlbumNames().contains(QStringLiteral("Album - Kopie")));
}

// A new album killed before its first save, with photos copied into it from
// "Fotos hinzufügen": what it left (its photos folder and the mark of its
// list of moved files, no album file) stands as a book on its shelf at the
// next start. Opened from that book, the album offers the copies: "Ja" makes
// them its items, saved with it; "Nein" puts them into the trash. The
// originals stay as they were.
TEST_F(AlbumLifecycle, ANewAlbumKilledAfterPhotosWereCopiedInOffersThemFromItsBook)
{
    const QString album = shelf_ + QStringLiteral("/Neu.kvb");
    const QString photos = shelf_ + QStringLiteral("/Neu_Photos");
    QStringList originals;
    for (const char* name : {"eins.jpg", "zwei.jpg"}) {
        originals << home_ + QStringLiteral("/Kamera/") + QLatin1String(name);
        QDir().mkpath(home_ + QStringLiteral("/Kamera"));
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(originals.back(), "JPG"));
    }
    const albumtest::ScriptedNewAlbum newAlbum(QStringLiteral("Neu"));
    const QString offer = QStringLiteral(
        "Neu\r\n\r\nTesmo Korvi wurde beendet, bevor das Album gespeichert war. 2 Datei(en) wurde(n) in den "
        "Photoordner des Albums kopiert, gehören aber nicht zum Album.\r\n\r\nMöchten Sie diese Dateien dem "
        "Album hinzufügen?\r\n\r\nJa: Die Dateien werden dem Album hinzugefügt.\r\nNein: Die Dateien werden "
        "in den Papierkorb verschoben.\r\nAbbrechen: Die Dateien bleiben im Photoordner des Albums.");
    for (const int32_t answer : {forms::vbYes, forms::vbNo}) {
        SCOPED_TRACE(answer == forms::vbYes ? "Ja" : "Nein");
        QDir(photos).removeRecursively();
        QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
        QFile::remove(album);
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            ASSERT_TRUE(Form().OpenAlbum(QString(), true)); // "Neues Album"
            QStringList files = originals;
            ASSERT_TRUE(Form().AddPhotosFromFiles(files, false, 0));
            ASSERT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
        }
        ASSERT_EQ(QDir(photos).entryList(QDir::Files).size(), 2);
        // Killed: the window goes, nothing of the album is closed or saved.
        ASSERT_FALSE(QFileInfo::exists(album));
        Form().SelPage = 0;
        testsupport::UnloadEditor();

        // The next start: the shelf shows the album's book.
        shelltest::StartEditorQuietly();
        modKorvi::AppPath = app_;
        modKorvi::CfgLibraryPath = shelf_;
        Form().Library().Settings().AnimateAlbums = false;
        Form().Library().Settings().AnimateOpenAlbum = false;
        QString folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        const int32_t book = int32_t(Form().Library().AlbumNames().indexOf(QStringLiteral("Neu"))) + 1;
        ASSERT_GE(book, 1) << Form().Library().AlbumNames().join(u'|').toStdString();

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().Library().OpenAlbumFromBook(book);
        EXPECT_EQ(Texts(dialogs), QStringList{offer});
        EXPECT_EQ(Form().Album.Album_FileName, album);
        if (answer == forms::vbYes) {
            EXPECT_EQ(Form().Album.PhotosUpperBound(), 2);
            Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
            const QByteArray saved = Read(album);
            EXPECT_TRUE(saved.contains("FileName=<AlbumPhotosPath>\\eins.jpg\r\n") &&
                        saved.contains("FileName=<AlbumPhotosPath>\\zwei.jpg\r\n"))
                << saved.toStdString();
            EXPECT_EQ(QDir(photos).entryList(QDir::Files).size(), 2);
        } else {
            EXPECT_EQ(Form().Album.PhotosUpperBound(), 0);
            EXPECT_EQ(QDir(photos).entryList(QDir::Files).size(), 0);
            EXPECT_EQ(QDir(home_ + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::Files).size(),
                      2);
        }
        for (const QString& original : originals)
            EXPECT_TRUE(QImage(original).size() == QSize(24, 16)) << original.toStdString();
        testsupport::EscapeDialogs quiet;
        forms::ScopedDialogHandler closing(quiet);
        Form().Album.Album_Changed = false;
        Form().SelPage = 0;
        Form().Album.ReleaseAlbumHold();
    }
}
