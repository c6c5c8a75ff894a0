// One album, two editors: an album open for editing in one editor is not
// opened in a second one, the hold follows the album to a new name and ends
// when it closes; nothing comes into a shelf that another editor deletes,
// renames or moves; and a save never replaces, unasked, an album file that
// was changed on disk since it was read or written.
#include "AlbumFilesFixture.h"
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/modKorviFiles.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "library/LibraryPage.h"
#include "platform/sys/FileLock.h"
#include "support/ButtonClick.h"
#include "support/ReturnAnswers.h"
#include "support/TextTyping.h"

#include <functional>

using albumtest::AlbumFilesFixture;

namespace {

class AlbumTwoEditors : public AlbumFilesFixture {
protected:
    // A saved album with one photo, opened in the editor.
    QString OpenReise(const QString& name = QStringLiteral("Reise"))
    {
        Write(shelf_ + u'/' + name + QStringLiteral("_Photos/a.jpg"), "a");
        AddItem(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
        const QString file = SaveAsOpen(name);
        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_TRUE(Form().OpenAlbum(file, false));
        EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
        return file;
    }
    // Another editor saved the album meanwhile: a caption of its own.
    QByteArray SavedElsewhere(const QString& file)
    {
        QByteArray other = Read(file);
        other.replace("Caption=Reise", "Caption=Reise im Herbst, anderswo gespeichert");
        Write(file, other);
        return other;
    }
    QString LockOf(const QString& name) const { return shelf_ + QStringLiteral("/.") + name + ".klk"; }

    static const QString& Question()
    {
        static const QString text = QStringLiteral(
            "wurde seit dem Öffnen außerhalb dieses Fensters geändert, zum Beispiel in einem anderen "
            "Fenster von Tesmo Korvi.\r\n\r\nMöchten Sie diese Änderungen durch das Speichern "
            "überschreiben?");
        return text;
    }
};

} // namespace

TEST_F(AlbumTwoEditors, ASaveOverAFileChangedElsewhereAsksFirst)
{
    struct Case {
        const char* name;
        bool changedElsewhere;
        int32_t answer; // to the question, when it comes
        bool written;
    };
    const Case cases[] = {
        {"unchanged on disk: saved without a question", false, 0, true},
        {"changed elsewhere, Nein: the other file stays", true, forms::vbNo, false},
        {"changed elsewhere, Ja: overwritten", true, forms::vbYes, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::EditorAlbum().ClearPhotos();
        const QString file = OpenReise(QStringLiteral("Reise%1").arg(++n));
        const QByteArray other = c.changedElsewhere ? SavedElsewhere(file) : Read(file);
        Photos()[1]->Caption = QStringLiteral("Am Strand");
        Form().Album.Album_Changed = true;

        forms::ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
        if (c.changedElsewhere) {
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_EQ(dialogs.Calls()[0].text,
                      QStringLiteral("Das Album\r\n   ") + file + "\r\n" + Question());
            EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
            EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
            EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNo);
        } else {
            EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
        }
        if (c.written) {
            EXPECT_TRUE(Read(file).contains("  Caption=Am Strand\r\n"));
            EXPECT_FALSE(Form().Album.Album_Changed);
        } else {
            EXPECT_EQ(Read(file), other); // byte for byte as the other editor wrote it
            EXPECT_TRUE(Form().Album.Album_Changed);
        }

        // Saved again, its own file asks nothing.
        if (c.written) {
            forms::ScriptedDialogs again;
            forms::ScopedDialogHandler scope2(again);
            Photos()[1]->Caption = QStringLiteral("Am Meer");
            Form().Album.Album_Changed = true;
            Form().AlbEditBar_ItmClick(0, QStringLiteral("save"));
            EXPECT_TRUE(again.Calls().empty()) << Texts(again).join(u'|').toStdString();
            EXPECT_TRUE(Read(file).contains("  Caption=Am Meer\r\n"));
        }
        Form().Album.Album_Changed = false;
        Form().SelPage = 0;
        Form().Album.ReleaseAlbumHold();
    }
}

TEST_F(AlbumTwoEditors, TheCloseQuestionsSaveAsksToo)
{
    const QString file = OpenReise();
    const QByteArray other = SavedElsewhere(file);
    Photos()[1]->Caption = QStringLiteral("Am Strand");
    Form().Album.Album_Changed = true;

    // "Ja" to saving the changes, "Nein" to overwriting the other's: the
    // album stays open with its changes, the file as the other wrote it.
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbYes).Answer(forms::vbNo);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_TRUE(Form().CloseAlbum(false, false));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(dialogs.Calls()[1].text.endsWith(Question()));
    EXPECT_EQ(Read(file), other);
    EXPECT_EQ(Form().SelPage, 1);
    EXPECT_TRUE(Form().Album.Album_Changed);
}

namespace {

// What "Speichern" asks when the album's file went from its folder since
// it was opened or saved; photos when the album's photos folder went too.
QString FileGoneQuestion(const QString& file, bool photos)
{
    return QStringLiteral("Die Albendatei\r\n   ") + file +
           QStringLiteral("\r\nist nicht mehr da: Sie wurde seit dem Öffnen außerhalb dieses Fensters "
                          "umbenannt, verschoben oder gelöscht.") +
           (photos ? QStringLiteral("\r\nAuch der Photoordner des Albums ist nicht mehr da; im neu "
                                    "gespeicherten Album würden alle Photos daraus fehlen.")
                   : QString()) +
           QStringLiteral("\r\n\r\nMöchten Sie das Album trotzdem unter diesem Namen neu speichern?");
}

} // namespace

// The album's file (with its photos folder, or alone) renamed or deleted
// in the file manager while the album is open: "Speichern" asks before it
// writes a new file under the old name, and says what went.
TEST_F(AlbumTwoEditors, SavingAnAlbumWhoseFileWentAsksFirst)
{
    enum Elsewhere { RenamedWithPhotos, Deleted };
    struct Case {
        const char* name;
        Elsewhere elsewhere;
        int32_t answer;
    };
    const Case cases[] = {
        {"renamed with its photos folder, Nein: nothing written", RenamedWithPhotos, forms::vbNo},
        {"renamed with its photos folder, Ja: written anew", RenamedWithPhotos, forms::vbYes},
        {"the file alone deleted, Nein: nothing written", Deleted, forms::vbNo},
        {"the file alone deleted, Ja: written anew", Deleted, forms::vbYes},
    };
    int n = 0;
    const QString renamed = shelf_ + QStringLiteral("/Herbst.kvb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::EditorAlbum().ClearPhotos();
        const QString name = QStringLiteral("Reise%1").arg(++n);
        const QString file = OpenReise(name);
        const QByteArray before = Read(file);
        if (c.elsewhere == RenamedWithPhotos) {
            ASSERT_TRUE(QFile::rename(file, renamed));
            ASSERT_TRUE(QDir().rename(shelf_ + u'/' + name + "_Photos", shelf_ + "/Herbst_Photos"));
        } else {
            ASSERT_TRUE(QFile::remove(file));
        }
        Photos()[1]->Caption = QStringLiteral("Am Strand");
        Form().Album.Album_Changed = true;

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'|').toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text, FileGoneQuestion(file, c.elsewhere == RenamedWithPhotos));
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNo);
        if (c.answer == forms::vbYes) {
            EXPECT_TRUE(Read(file).contains("  Caption=Am Strand\r\n"));
            EXPECT_FALSE(Form().Album.Album_Changed);
        } else {
            EXPECT_FALSE(QFileInfo::exists(file));
            EXPECT_TRUE(Form().Album.Album_Changed);
        }
        if (c.elsewhere == RenamedWithPhotos) {
            EXPECT_EQ(Read(renamed), before); // byte for byte as it was renamed
        }
        Form().Album.Album_Changed = false;
        Form().SelPage = 0;
        Form().Album.ReleaseAlbumHold();
        QFile::remove(renamed);
        QDir(shelf_ + "/Herbst_Photos").removeRecursively();
    }
}

// A new album asks nothing at its first save; once saved, its file gone
// makes "Speichern" ask; a copy saved under a new name asks nothing new.
TEST_F(AlbumTwoEditors, OnlyASaveIntoTheFileThatWentAsks)
{
    const albumtest::ScriptedNewAlbum newAlbum(QStringLiteral("Neu"));
    const QString file = shelf_ + QStringLiteral("/Neu.kvb");
    const auto save = [&](int32_t answer) {
        forms::ScriptedDialogs dialogs;
        if (answer)
            dialogs.Answer(answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().Album.Album_Changed = true;
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
        return Texts(dialogs);
    };
    {
        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scope(dialogs);
        ASSERT_TRUE(Form().OpenAlbum(QString(), true)); // "Neues Album"
        ASSERT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
    }
    ASSERT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(save(0), QStringList());
    EXPECT_TRUE(QFileInfo::exists(file));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(save(forms::vbYes), QStringList{FileGoneQuestion(file, false)});
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(Form().Album.Album_Changed);

    // Saved under a new name after the file went: nothing asked but where.
    ASSERT_TRUE(QFile::remove(file));
    const QString stick = home_ + QStringLiteral("/Stick");
    QDir().mkpath(stick);
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(stick, QStringLiteral("Kopie"), false, false, false, false, false);
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
    EXPECT_TRUE(Read(stick + QStringLiteral("/Kopie.kvb")).contains("Caption=Neu"));
}

TEST_F(AlbumTwoEditors, AnAlbumOpenHereIsNotOpenedElsewhereUntilItCloses)
{
    const QString file = OpenReise();
    const QString lock = LockOf(QStringLiteral("Reise"));
    // Another editor (another open of the lock file) cannot take it.
    sys::FileLock::Result result = sys::FileLock::Result::Held;
    EXPECT_FALSE(sys::FileLock::Take(lock, &result));
    EXPECT_EQ(result, sys::FileLock::Result::HeldElsewhere);

    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().CloseAlbum(false, false));
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(lock)); // nothing left beside the album
    EXPECT_TRUE(sys::FileLock::Take(lock, &result));
    EXPECT_EQ(result, sys::FileLock::Result::Held);
}

TEST_F(AlbumTwoEditors, AnAlbumOpenElsewhereIsNotOpenedHere)
{
    Write(shelf_ + QStringLiteral("/Reise.kvb"), "<Header>\r\n Caption=Reise\r\n</Header>\r\n");
    const QString file = shelf_ + QStringLiteral("/Reise.kvb");
    auto elsewhere = sys::FileLock::Take(LockOf(QStringLiteral("Reise")));
    ASSERT_TRUE(elsewhere);

    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().OpenAlbum(file, false));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].text,
              QStringLiteral("Das Album\r\n   ") + file +
                  QStringLiteral("\r\nist bereits in einem anderen Fenster von Tesmo Korvi geöffnet.\r\n"
                                 "Ein Album kann nur in einem Fenster bearbeitet werden. Schließen Sie es "
                                 "dort zuerst."));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
    EXPECT_NE(Form().Album.Album_FileName, file);
    EXPECT_NE(Form().Caption(), QStringLiteral("Reise - Tesmo Korvi"));

    // Let go there, it opens here.
    elsewhere.reset();
    EXPECT_TRUE(Form().OpenAlbum(file, false));
    EXPECT_EQ(Form().Album.Album_FileName, file);
}

TEST_F(AlbumTwoEditors, TheHoldFollowsTheAlbumToItsNewName)
{
    OpenReise();
    frmSaveAs::ScriptedUser = [&](frmSaveAs& dialog) {
        dialog.chkCopyPhotos.SetValue(forms::vbUnchecked);
        dialog.txtNewName.SetText(QStringLiteral("Reise 2"));
        dialog.Command1_Click();
    };
    ASSERT_TRUE(Form().SaveAlbumAs());
    EXPECT_FALSE(QFileInfo::exists(LockOf(QStringLiteral("Reise"))));
    EXPECT_TRUE(sys::FileLock::Take(LockOf(QStringLiteral("Reise"))));
    EXPECT_FALSE(sys::FileLock::Take(LockOf(QStringLiteral("Reise 2"))));

    // A new name that another editor has open is refused; the album stays.
    Write(shelf_ + QStringLiteral("/Fremd.kvb"), "<Header>\r\n</Header>\r\n");
    auto elsewhere = sys::FileLock::Take(LockOf(QStringLiteral("Fremd")));
    ASSERT_TRUE(elsewhere);
    const QByteArray theirs = Read(shelf_ + QStringLiteral("/Fremd.kvb"));
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_FALSE(Form().Album.SaveAlbumAs(shelf_ + QStringLiteral("/Fremd.kvb"), false));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].text.contains(QStringLiteral("ist bereits in einem anderen Fenster")));
    EXPECT_EQ(Read(shelf_ + QStringLiteral("/Fremd.kvb")), theirs);
    EXPECT_EQ(Form().Album.Album_FileName, shelf_ + QStringLiteral("/Reise 2.kvb"));
    EXPECT_FALSE(sys::FileLock::Take(LockOf(QStringLiteral("Reise 2"))));
}

TEST_F(AlbumTwoEditors, TheLibraryNeitherDeletesNorRenamesAnAlbumOpenElsewhere)
{
    for (const bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "delete" : "rename");
        const QString file = shelf_ + QStringLiteral("/Reise.kvb");
        Write(file, "<Header>\r\n Caption=Reise\r\n</Header>\r\n");
        Write(shelf_ + QStringLiteral("/Reise_Photos/a.jpg"), "a");
        QString folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        const int32_t book = int32_t(Form().Library().AlbumNames().indexOf(QStringLiteral("Reise"))) + 1;
        ASSERT_GE(book, 1);
        bool asked = false;
        frmDeleteAlbum::ScriptedUser = [&](frmDeleteAlbum& dialog) {
            asked = true;
            dialog.Command1.Click();
        };
        frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& dialog) {
            asked = true;
            dialog.txtNewName.SetText(QStringLiteral("Herbst"));
            dialog.Command1.Click();
        };
        const auto run = [&] {
            deleting ? Form().Library().DeleteAlbum(book) : Form().Library().RenameAlbum(book);
        };

        auto elsewhere = sys::FileLock::Take(LockOf(QStringLiteral("Reise")));
        ASSERT_TRUE(elsewhere);
        {
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(forms::vbOK);
            forms::ScopedDialogHandler scope(dialogs);
            run();
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_TRUE(
                dialogs.Calls()[0].text.contains(QStringLiteral("ist bereits in einem anderen Fenster")));
        }
        EXPECT_FALSE(asked);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(QFileInfo::exists(shelf_ + QStringLiteral("/Reise_Photos/a.jpg")));

        // Closed there, the album goes or takes its new name, and no lock stays.
        elsewhere.reset();
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            run();
        }
        EXPECT_TRUE(asked);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(QFileInfo::exists(shelf_ + QStringLiteral("/Herbst.kvb")), !deleting);
        EXPECT_FALSE(QFileInfo::exists(LockOf(QStringLiteral("Reise"))));
        QFile::remove(shelf_ + QStringLiteral("/Herbst.kvb"));
        QDir(shelf_ + QStringLiteral("/Herbst_Photos")).removeRecursively();
        frmDeleteAlbum::ScriptedUser = nullptr;
        frmRenameAlbum::ScriptedUser = nullptr;
    }
}

// Another editor deletes, renames or moves the shelf "Reisen" and its
// question is up: no album there or on a shelf below is opened, made,
// imported or given photos here; the user is told why and nothing changes
// on disk.
TEST_F(AlbumTwoEditors, NothingComesIntoAShelfAnotherEditorWorksOn)
{
    const QString reisen = shelf_ + QStringLiteral("/Reisen");
    const QByteArray rom = "<Header>\r\n Caption=Rom\r\n</Header>\r\n<Photos>\r\n</Photos>\r\n";
    Write(reisen + QStringLiteral("/Rom.kvb"), rom);
    Write(reisen + QStringLiteral("/Rom_Photos/a.jpg"), "a");
    QDir().mkpath(reisen + QStringLiteral("/Italien"));
    Write(home_ + QStringLiteral("/Bilder/b.jpg"), "b");
    Write(home_ + QStringLiteral("/Stick/Fremd.kvb"), "<Header>\r\n Caption=Fremd\r\n</Header>\r\n");
    const auto contents = [](const QString& folder) {
        QStringList files;
        for (const QString& file : FilesBelow(folder))
            files << file + u'=' + QString::fromUtf8(Read(folder + u'/' + file));
        return files;
    };
    // The shelf was shown here before the other editor's work began: its
    // order of books is on disk.
    QString shown = reisen;
    Form().Library().GoToFolder(shown, false, 1, false, false);
    const QStringList before = contents(shelf_);
    const QString message =
        QStringLiteral("Das Regal\r\n   ") + reisen +
        QStringLiteral("\r\nwird gerade in einem anderen Fenster von Tesmo Korvi gelöscht, umbenannt oder "
                       "verschoben.\r\nSolange dort die Frage dazu offen ist, kann in diesem Regal nichts "
                       "geändert werden. Beenden Sie zuerst die Arbeit am Regal in dem anderen Fenster.");
    const albumtest::ScriptedNewAlbum newAlbum(QStringLiteral("Neu"));
    struct Case {
        const char* name;
        bool openRomFirst; // the album was open before the other editor's work began
        QStringList chosen; // the files chosen in the open-file dialog
        std::function<void()> run;
    };
    const auto newAlbumOn = [&](const QString& folder) {
        QString shown = folder;
        Form().Library().GoToFolder(shown, false, 1, false, false);
        EXPECT_FALSE(Form().OpenAlbum(QString(), true));
    };
    const Case cases[] = {
        {"open an album there", false, {},
         [&] { EXPECT_FALSE(Form().OpenAlbum(reisen + QStringLiteral("/Rom.kvb"), false)); }},
        {"a new album there", false, {}, [&] { newAlbumOn(reisen); }},
        {"a new album on a shelf below", false, {}, [&] { newAlbumOn(reisen + QStringLiteral("/Italien")); }},
        {"an album imported there", false, {home_ + QStringLiteral("/Stick/Fremd.kvb")},
         [&] {
             QString shown = reisen;
             Form().Library().GoToFolder(shown, false, 1, false, false);
             Form().ImportAlbum();
         }},
        {"a photo added to an album open there", true, {},
         [&] {
             QStringList files{home_ + QStringLiteral("/Bilder/b.jpg")};
             EXPECT_FALSE(Form().AddPhotosFromFiles(files, false, 0));
             EXPECT_EQ(Form().Album.PhotosUpperBound(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openRomFirst) {
            ASSERT_TRUE(Form().OpenAlbum(reisen + QStringLiteral("/Rom.kvb"), false));
        }
        // The other editor's hold of the shelf.
        auto elsewhere = sys::FileLock::Take(shelf_ + QStringLiteral("/.Reisen.krg"));
        ASSERT_TRUE(elsewhere);
        forms::ScriptedDialogs dialogs;
        if (!c.chosen.isEmpty())
            dialogs.AnswerFiles(c.chosen);
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        c.run();
        // Told once, after the dialog that chose the album where there is one.
        QStringList told = Texts(dialogs);
        if (!c.chosen.isEmpty() && !told.isEmpty())
            told.removeFirst();
        EXPECT_EQ(told, QStringList{message});
        ASSERT_FALSE(dialogs.Calls().empty());
        EXPECT_EQ(dialogs.Calls().back().title, QStringLiteral("Tesmo Korvi 3"));
        EXPECT_NE(Form().Caption(), QStringLiteral("Neu - Tesmo Korvi"));
        elsewhere.reset();
        if (c.openRomFirst) {
            testsupport::EscapeDialogs quiet;
            forms::ScopedDialogHandler closing(quiet);
            Form().CloseAlbum(false, true); // as it is, without tidying
        }
        EXPECT_EQ(contents(shelf_), before);
        EXPECT_EQ(Trashed(), QStringList());
    }
    // The other editor done, the album opens here.
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    EXPECT_TRUE(Form().OpenAlbum(reisen + QStringLiteral("/Rom.kvb"), false));
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'|').toStdString();
}

// Another editor replaces the album Rom (an import or an export onto its
// name): the old album lies aside, held by that editor's run, while the new
// one is written. What this editor does on the shelf meanwhile, which brings
// back the albums of runs that were killed, leaves that run's work alone:
// the new album stays, and once it is whole the old one goes into the trash.
TEST_F(AlbumTwoEditors, AnAlbumAnotherEditorReplacesIsLeftToItsRun)
{
    const QString rom = shelf_ + QStringLiteral("/Rom.kvb");
    const QString photos = shelf_ + QStringLiteral("/Rom_Photos");
    const QString fremd = home_ + QStringLiteral("/Stick/Fremd.kvb");
    const QByteArray neu = "<Header>\r\n Caption=Rom, neu\r\n</Header>\r\n";
    struct Case {
        const char* what;
        QStringList chosen; // the files chosen in the open-file dialog
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the shelf shown",
         {},
         [&] {
             QString shown = shelf_;
             Form().Library().GoToFolder(shown, false, 1, false, false);
         }},
        {"another album imported onto the shelf",
         {fremd},
         [&] {
             QString shown = shelf_;
             Form().Library().GoToFolder(shown, false, 1, false, false);
             Form().ImportAlbum();
             EXPECT_TRUE(QFileInfo::exists(shelf_ + QStringLiteral("/Fremd.kvb")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(shelf_).removeRecursively();
        QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
        Write(rom, "<Header>\r\n Caption=Rom, alt\r\n</Header>\r\n");
        Write(photos + QStringLiteral("/a.jpg"), "a");
        Write(fremd, "<Header>\r\n Caption=Fremd\r\n</Header>\r\n");
        {
            // The other editor's run: the old album aside, the new one on its way.
            modKorvi::ReplacedAlbum elsewhere;
            ASSERT_TRUE(elsewhere.SetAside({rom, photos}, nullptr));
            elsewhere.Written()->Note(rom);
            Write(rom, neu);

            forms::ScriptedDialogs dialogs;
            if (!c.chosen.isEmpty())
                dialogs.AnswerFiles(c.chosen);
            forms::ScopedDialogHandler scope(dialogs);
            c.run();
            EXPECT_EQ(Read(rom), neu);
            EXPECT_FALSE(QFileInfo::exists(photos));
            EXPECT_EQ(Trashed(), QStringList());

            // The other editor's album is whole.
            EXPECT_TRUE(elsewhere.Finish(nullptr));
        }
        EXPECT_EQ(Read(rom), neu);
        EXPECT_EQ(Trashed(), (QStringList{"Rom.kvb", "Rom_Photos"}));
        EXPECT_EQ(QDir(shelf_).entryList({QStringLiteral(".*")},
                                         QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

namespace {

const QString kNameHeldElsewhere = QStringLiteral(
    "In einem anderen Fenster von Tesmo Korvi ist bereits ein Album mit dem angegebenen Namen geöffnet (es "
    "ist vielleicht noch nicht gespeichert). Bitte geben Sie einen anderen Namen ein.");

} // namespace

// "Album umbenennen" onto a name another editor holds for a new album that
// has no file yet (only its lock file is there) is refused, as is the rename
// of an album on a shelf another editor works on, whose refusal names the
// shelf. The album keeps its files byte for byte and nothing takes the name.
TEST_F(AlbumTwoEditors, ARenameIsRefusedOntoANameHeldElsewhereAndNamesTheShelfInWork)
{
    const QString italien = shelf_ + QStringLiteral("/Italien.kvb");
    const QString frisch = shelf_ + QStringLiteral("/Frisch.kvb");
    const QString shelfHeld =
        QStringLiteral("Das Regal\r\n   ") + shelf_ +
        QStringLiteral("\r\nwird gerade in einem anderen Fenster von Tesmo Korvi gelöscht, umbenannt oder "
                       "verschoben.\r\nSolange dort die Frage dazu offen ist, kann in diesem Regal nichts "
                       "geändert werden. Beenden Sie zuerst die Arbeit am Regal in dem anderen Fenster.");
    struct Case {
        const char* name;
        QStringList heldElsewhere; // lock files the other editor holds
        QString told;              // empty: renamed without a word
    };
    const Case cases[] = {
        {"a free name: renamed", {}, QString()},
        {"a new album of that name, not saved, in another editor",
         {LockOf(QStringLiteral("Frisch"))},
         kNameHeldElsewhere},
        // Its work holds the shelf and every album in it.
        {"another editor works on the album's shelf",
         {home_ + QStringLiteral("/.Alben.krg"), LockOf(QStringLiteral("Italien"))},
         shelfHeld},
    };
    struct Unscripted {
        ~Unscripted() { frmRenameAlbum::ScriptedUser = nullptr; }
    } unscripted;
    frmRenameAlbum::ScriptedUser = [](frmRenameAlbum& d) {
        testsupport::RetypeText(d.txtNewName, QStringLiteral("Frisch"));
        testsupport::ClickButton(d.Command1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(italien, "<Header>\r\n Caption=Italien\r\n</Header>\r\n");
        Write(shelf_ + QStringLiteral("/Italien_Photos/bild01.jpg"), "bild01");
        const QStringList before = FilesBelow(shelf_);
        const QByteArray album = Read(italien);
        QString folder = shelf_;
        Form().Library().GoToFolder(folder, false, 1, false, false);
        const int32_t book = int32_t(Form().Library().AlbumNames().indexOf(QStringLiteral("Italien"))) + 1;
        ASSERT_GE(book, 1);
        std::vector<std::unique_ptr<sys::FileLock>> elsewhere;
        for (const QString& lock : c.heldElsewhere) {
            elsewhere.push_back(sys::FileLock::Take(lock));
            ASSERT_TRUE(elsewhere.back());
        }

        forms::ScriptedDialogs dialogs;
        if (!c.told.isEmpty())
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Form().Library().SetMenuBook(book);
        Form().Library().mnuAlbumRename(); // "Album umbenennen" of the book's menu
        EXPECT_EQ(Texts(dialogs), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        if (c.told.isEmpty()) {
            EXPECT_EQ(Read(frisch), album);
            EXPECT_EQ(Read(shelf_ + QStringLiteral("/Frisch_Photos/bild01.jpg")), QByteArray("bild01"));
        } else {
            EXPECT_EQ(Read(italien), album); // byte for byte
            elsewhere.clear();
            QStringList after = FilesBelow(shelf_);
            after.removeAll(QStringLiteral("AlbOrder.lst"));
            QStringList expected = before;
            expected.removeAll(QStringLiteral("AlbOrder.lst"));
            EXPECT_EQ(after, expected) << "nothing took the name";
        }
        elsewhere.clear();
        for (const QString& name : {QStringLiteral("Italien"), QStringLiteral("Frisch")}) {
            QFile::remove(shelf_ + u'/' + name + QStringLiteral(".kvb"));
            QDir(shelf_ + u'/' + name + QStringLiteral("_Photos")).removeRecursively();
        }
    }
}

// Another editor has a new album open, not yet saved, with a photo copied
// into its photos folder. "Neues Album" of that name here is refused by the
// name check while the dialog is open: what is on disk is not what an editor
// that ended left. Taken by the other editor only as the dialog closes, the
// name is refused after it, and the book goes back into the shelf as after
// "Abbrechen". Nothing of the other album changes, and no book of it stands
// on the shelf while it is held.
TEST_F(AlbumTwoEditors, ANewAlbumOntoTheUnsavedAlbumOfALiveEditorIsRefused)
{
    const QString file = shelf_ + QStringLiteral("/Neu.kvb");
    struct Case {
        const char* name;
        bool heldBeforeTheDialog; // else taken as the dialog closes
        QString told;
    };
    const Case cases[] = {
        {"held when the name is checked", true, kNameHeldElsewhere},
        {"taken as the dialog closes", false, modKorvi::AlbumHeldElsewhereMessage(file)},
    };
    // The files of the shelf, not the order file its listing writes.
    const auto files = [&] {
        QStringList there = FilesBelow(shelf_);
        there.removeAll(QStringLiteral("AlbOrder.lst"));
        return there;
    };
    std::unique_ptr<sys::FileLock> elsewhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(shelf_ + QStringLiteral("/Neu_Photos/foto.jpg"), "foto");
        Write(shelf_ + QStringLiteral("/Neu.kmv"), "<Open>\r\n");
        const QStringList before = files();
        if (c.heldBeforeTheDialog) {
            elsewhere = sys::FileLock::Take(LockOf(QStringLiteral("Neu")));
            ASSERT_TRUE(elsewhere);
            QString folder = shelf_;
            Form().Library().GoToFolder(folder, false, 1, false, false);
            EXPECT_FALSE(Form().Library().AlbumNames().contains(QStringLiteral("Neu")));
        }
        frmNewAlbum::ScriptedUser = [&](frmNewAlbum& d) {
            testsupport::RetypeText(d.txtNewName, QStringLiteral("Neu"));
            if (!c.heldBeforeTheDialog) {
                // The name is free when checked; the other editor takes it now.
                QFile::remove(shelf_ + QStringLiteral("/Neu.kmv"));
                QDir(shelf_ + QStringLiteral("/Neu_Photos")).removeRecursively();
                testsupport::ClickButton(d.Command1);
                elsewhere = sys::FileLock::Take(LockOf(QStringLiteral("Neu")));
                ASSERT_TRUE(elsewhere);
                Write(shelf_ + QStringLiteral("/Neu_Photos/foto.jpg"), "foto");
                Write(shelf_ + QStringLiteral("/Neu.kmv"), "<Open>\r\n");
                return;
            }
            testsupport::ClickButton(d.Command1);
        };
        struct Unscripted {
            ~Unscripted() { frmNewAlbum::ScriptedUser = nullptr; }
        } unscripted;
        Form().Library().SetCaptionFade(40); // the book pulled out for the new album
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        EXPECT_FALSE(Form().OpenAlbum(QString(), true)); // "Neues Album"
        EXPECT_EQ(Texts(dialogs), QStringList{c.told});
        EXPECT_EQ(Form().Library().CaptionFade(), 100) << "the book is back in the shelf";
        EXPECT_NE(Form().Album.Album_FileName, file);
        elsewhere.reset();
        EXPECT_EQ(files(), before);
        EXPECT_EQ(Read(shelf_ + QStringLiteral("/Neu_Photos/foto.jpg")), QByteArray("foto"));
    }
}

// The listing of a shelf removes the empty lock files that killed editors
// left, of albums and of shelves; a lock file held, in another editor or
// here for the open album, stays, and so does a file of such a name that
// holds something.
TEST_F(AlbumTwoEditors, AListingRemovesTheLockFilesOfKilledEditors)
{
    struct Case {
        QString lockFile;
        QByteArray content;
        bool heldElsewhere;
        bool stays;
    };
    const Case cases[] = {
        {LockOf(QStringLiteral("Rom")), "", false, false},
        {shelf_ + QStringLiteral("/.Unter.krg"), "", false, false},
        {home_ + QStringLiteral("/.Alben.krg"), "", false, false}, // the shelf's own, beside it
        {LockOf(QStringLiteral("Offen")), "", true, true},
        {LockOf(QStringLiteral("Notiz")), "notiz", false, true},
    };
    OpenReise(); // its lock file is held here
    QDir().mkpath(shelf_ + QStringLiteral("/Unter"));
    std::vector<std::unique_ptr<sys::FileLock>> elsewhere;
    for (const Case& c : cases) {
        Write(c.lockFile, c.content);
        if (c.heldElsewhere)
            elsewhere.push_back(sys::FileLock::Take(c.lockFile));
    }
    QString folder = shelf_;
    Form().Library().GoToFolder(folder, false, 1, false, false);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.lockFile), c.stays) << c.lockFile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(LockOf(QStringLiteral("Reise"))));
    sys::FileLock::Result result = sys::FileLock::Result::Held;
    EXPECT_FALSE(sys::FileLock::Take(LockOf(QStringLiteral("Reise")), &result));
    EXPECT_EQ(result, sys::FileLock::Result::HeldElsewhere) << "the open album is still held";
}

// A new album whose name another album took on disk before the first save
// (copied in by the file manager, say): "Speichern" says so and offers
// "Speichern unter"; the other album is never replaced. "Nein" saves
// nothing; "Ja" saves the album under the name chosen there.
TEST_F(AlbumTwoEditors, AFirstSaveOntoAFileThatAppearedOffersSaveAs)
{
    const albumtest::ScriptedNewAlbum newAlbum(QStringLiteral("Frisch"));
    frmSaveAs::ScriptedUser = [](frmSaveAs& d) {
        d.txtNewName.SetText(QStringLiteral("Frisch 2"));
        d.Command1_Click();
    };
    const QString file = shelf_ + QStringLiteral("/Frisch.kvb");
    const QString why =
        QStringLiteral("Das Album wurde noch nicht gespeichert, und inzwischen hat ein anderes "
                       "Album seinen Namen:\r\n   ") +
        file +
        QStringLiteral("\r\nDieses andere Album wird nicht ersetzt. Speichern Sie Ihr Album "
                       "unter einem anderen Namen.\r\n\r\nMöchten Sie das Album jetzt mit "
                       "\"Speichern unter\" unter einem anderen Namen speichern?");
    for (const int32_t answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbYes ? "Ja" : "Nein");
        {
            forms::ScriptedDialogs dialogs;
            forms::ScopedDialogHandler scope(dialogs);
            ASSERT_TRUE(Form().OpenAlbum(QString(), true)); // "Neues Album"
        }
        const QByteArray other = "<Header>\r\n Caption=Das andere\r\n</Header>\r\n";
        Write(file, other);

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'|').toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text, why);
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNo);
        EXPECT_EQ(Read(file), other); // byte for byte
        if (answer == forms::vbYes) {
            EXPECT_TRUE(Read(shelf_ + QStringLiteral("/Frisch 2.kvb")).contains("Caption=Frisch"));
            EXPECT_EQ(Form().Album.Album_FileName, shelf_ + QStringLiteral("/Frisch 2.kvb"));
            EXPECT_FALSE(Form().Album.Album_Changed);
        } else {
            EXPECT_EQ(Form().Album.Album_FileName, file);
            EXPECT_TRUE(Form().Album.Album_Changed);
        }
        Form().Album.Album_Changed = false;
        Form().SelPage = 0;
        Form().Album.ReleaseAlbumHold();
        QFile::remove(file);
    }
}

// Every question of the album whose "Ja" replaces a file has "Nein" as its
// default button: Return keeps the file.
TEST_F(AlbumTwoEditors, ReturnKeepsTheFileAQuestionWouldReplace)
{
    const QString stick = home_ + QStringLiteral("/Stick");
    struct Case {
        const char* name;
        std::function<QString()> prepare; // the file at stake
        std::function<void(testsupport::ReturnAnswers&)> run;
    };
    const auto save = [&](testsupport::ReturnAnswers&) {
        Photos()[1]->Caption = QStringLiteral("Am Strand");
        Form().Album.Album_Changed = true;
        Form().AlbEditBar_ItmClick(0, QStringLiteral("save")); // "Speichern"
    };
    int n = 0;
    const Case cases[] = {
        {"saved over a file changed elsewhere",
         [&] {
             const QString file = OpenReise(QStringLiteral("Reise%1").arg(++n));
             SavedElsewhere(file);
             return file;
         },
         save},
        {"saved by an older version",
         [&] {
             const QString file = OpenReise(QStringLiteral("Reise%1").arg(++n));
             Form().Album.AlbumVersion = QStringLiteral("3.5");
             return file;
         },
         save},
        {"an album imported over one of its name",
         [&] {
             Write(stick + QStringLiteral("/Rom.kvb"), "<Header>\r\n Caption=Vom Stick\r\n</Header>\r\n");
             const QString file = shelf_ + QStringLiteral("/Rom.kvb");
             Write(file, "<Header>\r\n Caption=Im Regal\r\n</Header>\r\n");
             return file;
         },
         [&](testsupport::ReturnAnswers& answers) {
             answers.AnswerFiles({stick + QStringLiteral("/Rom.kvb")});
             Form().ImportAlbum(); // "Album importieren"
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::EditorAlbum().ClearPhotos();
        const QString file = c.prepare();
        const QByteArray before = Read(file);
        testsupport::ReturnAnswers answers;
        {
            forms::ScopedDialogHandler scope(answers);
            c.run(answers);
        }
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].defaultAnswer, forms::vbNo) << answers.asked[0].prompt.toStdString();
        EXPECT_EQ(Read(file), before); // byte for byte
        EXPECT_EQ(Trashed(), QStringList());
        testsupport::EscapeDialogs quiet;
        forms::ScopedDialogHandler closing(quiet);
        Form().Album.Album_Changed = false;
        Form().SelPage = 0;
        Form().Album.ReleaseAlbumHold();
    }
}
