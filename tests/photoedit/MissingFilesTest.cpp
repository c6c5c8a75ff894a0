// Missing photo files found again: the check when an album opens, the dialog
// that asks where to search, the search through a folder tree (links that
// loop, system folders, files of the same name, a cancel in the middle), the
// relinks with the photos-folder token and their single undo step.
#include "core/AlbumDocument.h"
#include "core/AlbumFilesFixture.h"
#include "core/CStringLongStack.h"
#include "core/modKorviPaths.h"
#include "photoedit/frmNotFound.h"
#include "photoedit/frmSearching.h"
#include "platform/forms/Application.h"
#include "platform/sys/System.h"
#include "shell/modKorviStart.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/LabelDrawing.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/WindowBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {

using albumtest::AlbumFilesFixture;

// Stored at the front of a file name in place of the album's photos folder. A name with it follows
// the album when the folder moves, which a full path would not.
const QString Token = QStringLiteral("<AlbumPhotosPath>");

// Builds albums whose items name files that are not there, lets the search or its dialog relink
// them, and checks four things: the stored names, the message boxes, the undo steps and the files
// on disk. ListMissing turns the items into the search list, and Search or frmNotFound works
// through it. Message boxes and pickers go to a scripted handler, whose answers must be queued
// before the call that asks for them.
class MissingFiles : public AlbumFilesFixture {
protected:
    // The folder settings have to come before the base SetUp, since windows made there already
    // load their skins. The album gets its file name afterwards, when the fixture's folders are
    // known.
    void SetUp() override
    {
        // The program's skins, so that the windows look as they do for the
        // user: the main window's first buttons already draw from them.
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        modKorvi::AppPath = testsupport::ProgramDataDir();
        AlbumFilesFixture::SetUp();
        // Set again so that the tests start with this folder whatever the base SetUp left in the
        // variable.
        modKorvi::AppPath = testsupport::ProgramDataDir();
        // The photos folder is the album's file name with "_Photos" in place of the extension:
        // Reise.kvb goes with Reise_Photos. The two lines must agree, or the token leads
        // elsewhere.
        photos_ = shelf_ + QStringLiteral("/Reise_Photos");
        Form().Album.Album_FileName = shelf_ + QStringLiteral("/Reise.kvb");
        // Steps recorded during the set-up would otherwise be counted by the tests.
        shelltest::EditorAlbum().ClearUndoHistory();
        // The handler is global, so the former one is kept for TearDown. From here on no message
        // box waits for a real click.
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    // The former handler comes back first, since dialogs_ dies with this fixture and must not stay
    // registered. The static script goes next, as it may refer to locals of the finished test.
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        frmNotFound::ScriptedUser = nullptr;
        AlbumFilesFixture::TearDown();
        // Cleared last, so that windows closed by the base TearDown still find the program folder.
        modKorvi::ProgramFolderOverride.clear();
    }

    // The list of missing files as the check makes it, for items 1..n.
    static void ListMissing(CStringLongStack& list)
    {
        // Slot 0 is no item, so the count starts at 1. Each item is listed with its number and the
        // bare file name, whether its file exists or not; the calling test must see to it that all
        // items are really missing.
        for (int32_t i = 1; i < int32_t(Photos().size()); ++i)
            list.AddItem(i, modKorvi::GetFilePart(Photos()[size_t(i)]->FileName()));
    }
    // Gives the name as stored, with the token unresolved, so tests can tell a token path from a
    // full one.
    static QString File(int i) { return Photos()[size_t(i)]->FileName(); }

    // Runs a search of folder for every item, as the dialog starts it.
    frmSearching& Search(const QString& folder, CStringLongStack& list)
    {
        // Stored in the member before Init runs, because Init does the whole search and timers
        // look at search_ meanwhile. When Init returns, the report has been answered and the items
        // are relinked. The returned reference ends with the next Search, which replaces the
        // object.
        search_ = std::make_unique<frmSearching>();
        search_->Init(folder, list, Form().Album, Form().Window());
        return *search_;
    }

    QStringList Prompts() const { return Prompts(dialogs_); }
    // Keeps message boxes alone, so the folder and file pickers in the same record don't disturb a
    // comparison of texts.
    static QStringList Prompts(const forms::ScriptedDialogs& dialogs)
    {
        QStringList out;
        for (const auto& call : dialogs.Calls())
            if (call.kind == forms::ScriptedDialogs::Kind::MessageBox)
                out << call.text;
        return out;
    }

    // The handler for tests that run one search. Tests with a table of cases put a handler of
    // their own over it, so that calls can be counted per case.
    forms::ScriptedDialogs dialogs_;
    forms::DialogHandler* previous_ = nullptr;
    // A member and not a local, so that a timer can read the progress and press the window's
    // button while Search has not yet returned.
    std::unique_ptr<frmSearching> search_;
    QString photos_;
};

TEST_F(MissingFiles, SearchSurvivesALinkLoopSkipsSystemAndHiddenFoldersAndNamesSameNamedFiles)
{
    // Folder a is met before b, so the file in a is the first of its name. Item 3 has just near
    // misses: another extension, a hidden folder and a hidden file.
    const QString tree = home_ + QStringLiteral("/Fundort");
    Write(tree + QStringLiteral("/a/IMG_0001.JPG"), "richtig");
    Write(tree + QStringLiteral("/b/IMG_0001.JPG"), "gleicher Name");
    Write(tree + QStringLiteral("/b/Foto.JPG"), "foto");
    Write(tree + QStringLiteral("/b/urlaub.jpeg"), "anderer Name");
    Write(tree + QStringLiteral("/.versteckt/urlaub.jpg"), "versteckt");
    Write(tree + QStringLiteral("/c/.urlaub.jpg"), "versteckt");
    // The link leads back to the root of the tree. A walk that followed it without remembering
    // where it had been would never end.
    ASSERT_TRUE(QFile::link(tree, tree + QStringLiteral("/a/schleife")));
    // A system folder reached through a link must be left out too, not just one met by its own
    // path.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), tree + QStringLiteral("/a/system")));
    // Item 1 uses the token and the others full paths, so the undo below can show that both forms
    // come back unchanged.
    AddItem(Token + QStringLiteral("/IMG_0001.JPG"));
    AddItem(QStringLiteral("/alt/foto.jpg"));
    AddItem(QStringLiteral("/alt/urlaub.jpg"));
    AddItem(QStringLiteral("/woanders/IMG_0001.JPG")); // a second item missing the same name
    // A thumbnail number that belongs to the old file. The relink has to reset it to 0.
    Photos()[1]->ThumbNailIndex = 3;

    CStringLongStack list;
    ListMissing(list);
    // Queued before the search, because the report appears while Search is still running.
    dialogs_.Answer(forms::vbOK);
    frmSearching& search = Search(tree, list);

    // The first file of a name is taken for every item missing it, in any case.
    EXPECT_EQ(File(1), tree + QStringLiteral("/a/IMG_0001.JPG"));
    // Items 1 and 4 miss the same name from different folders and both get the file in a; the one
    // in b leads to the warning in the report.
    EXPECT_EQ(File(4), tree + QStringLiteral("/a/IMG_0001.JPG"));
    EXPECT_EQ(File(2), tree + QStringLiteral("/b/Foto.JPG"));
    // Nothing in the tree counts as urlaub.jpg, so the item keeps its old name.
    EXPECT_EQ(File(3), QStringLiteral("/alt/urlaub.jpg"));
    EXPECT_EQ(Photos()[1]->ThumbNailIndex, 0);
    // Counts items, not files: items 1, 2 and 4 are served by two files.
    EXPECT_EQ(search.Found(), 3);
    // The search works on the caller's own list: the item still missing gives its number 3, the
    // found item 1 gives 0.
    EXPECT_EQ(list.ItemIndex(3), 3);
    EXPECT_EQ(list.ItemIndex(1), 0);
    EXPECT_TRUE(Form().Album.Album_Changed);
    EXPECT_EQ(
        Prompts(),
        QStringList{QStringLiteral(
            "3 der gesuchten Photodateien wurden gefunden.\r\nBitte überprüfen Sie, ob es die richtigen "
            "Dateien sind, bevor Sie das Album speichern.\r\n\r\nAchtung: Es gibt mehrere Dateien mit dem "
            "Namen IMG_0001.JPG. Verknüpft wurde jeweils die zuerst gefundene Datei.")});
    EXPECT_EQ(dialogs_.Calls().at(0).icon, forms::vbInformation);

    // All relinks are one undo step.
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    // One undo must take back all three relinks, and item 1 must get its token back, not the path
    // it stood for.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(File(1), Token + QStringLiteral("/IMG_0001.JPG"));
    EXPECT_EQ(File(2), QStringLiteral("/alt/foto.jpg"));
    EXPECT_EQ(File(4), QStringLiteral("/woanders/IMG_0001.JPG"));
}

TEST_F(MissingFiles, AnotherFileOfTheFoundNameIsAlwaysNamed)
{
    // Every missing file is found at the first file of its name; a second
    // file of that name further on is the user's to check, wherever it lies.
    const QString tree = home_ + QStringLiteral("/Fundort");
    const QString found =
        QStringLiteral("Die gesuchte Photodatei wurde gefunden.\r\nBitte überprüfen Sie, ob es "
                       "die richtige Datei ist, bevor Sie das Album speichern.");
    const QString warning =
        QStringLiteral("\r\n\r\nAchtung: Es gibt mehrere Dateien mit dem Namen IMG_0001.JPG. "
                       "Verknüpft wurde jeweils die zuerst gefundene Datei.");
    // The first entry of `files` is both the expected link and the spelling used in the warning.
    struct Case {
        const char* what;
        QStringList files; // below the searched folder, the first one is met first
        bool warned;
    };
    // The last case has the second file three folders down and in other letters, so it checks the
    // comparison without case as well as the depth.
    const Case cases[] = {
        {"one file of the name", {"a/IMG_0001.JPG"}, false},
        {"a second one in a folder met later", {"a/IMG_0001.JPG", "b/IMG_0001.JPG"}, true},
        {"a second one deeper down", {"IMG_0001.JPG", "a/b/c/img_0001.jpg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the case before would be found as second files and bring a warning where
        // none is expected.
        QDir(tree).removeRecursively();
        for (const QString& file : c.files)
            Write(tree + QLatin1Char('/') + file, "x");
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("/alt/IMG_0001.JPG"));
        // A new record for each case, so that Prompts sees the boxes of this case alone. The scope
        // puts the former handler back at the end of the round.
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        frmNotFound dialog;
        // The script is run by ShowModal. It types the folder in place of choosing one from the
        // list.
        frmNotFound::ScriptedUser = [&](frmNotFound& d) {
            d.cmbWhere.SetText(tree);
            testsupport::ClickButton(d.btnOK);
        };
        // The order matters: Load makes the controls, Init fills them for this list, and ShowModal
        // runs the script. It returns after the search and its report, so the checks can follow
        // directly.
        dialog.Load();
        dialog.Init(list, QStringLiteral("/alt/IMG_0001.JPG"), Form().Album, Form().Window());
        dialog.ShowModal();
        EXPECT_EQ(File(1), tree + QLatin1Char('/') + c.files[0]);
        // Compares the complete list, so a second box would fail as well as a wrong text.
        EXPECT_EQ(Prompts(dialogs), QStringList{found + (c.warned ? warning : QString())});
    }
}

TEST_F(MissingFiles, ReportsSayWhatWasFound)
{
    const QString tree = home_ + QStringLiteral("/Fundort");
    Write(tree + QStringLiteral("/eins.jpg"), "1");
    Write(tree + QStringLiteral("/zwei.jpg"), "2");
    // The wording depends on how many files were missing and how many were found, so the cases
    // cover one of one, all of two, one of two, none of one and none of two.
    struct Case {
        QStringList missing;
        QString text;
        int32_t icon;
        int undoSteps; // a search that found nothing leaves nothing to undo
    };
    const QString checkOne =
        QStringLiteral("Bitte überprüfen Sie, ob es die richtige Datei ist, bevor Sie das Album speichern.");
    const QString checkAll = QStringLiteral(
        "Bitte überprüfen Sie, ob es die richtigen Dateien sind, bevor Sie das Album speichern.");
    // When one of several files is found, the text names it, as the user could not tell otherwise
    // which one to check. The exclamation icon is for searches without a find.
    const Case cases[] = {
        {{"eins.jpg"}, "Die gesuchte Photodatei wurde gefunden.\r\n" + checkOne, forms::vbInformation, 1},
        {{"eins.jpg", "zwei.jpg"},
         "Es wurden alle gesuchten Photodateien gefunden.\r\n" + checkAll,
         forms::vbInformation,
         1},
        {{"eins.jpg", "drei.jpg"},
         "Eine der gesuchten Photodateien wurde gefunden: eins.jpg\r\n" + checkOne,
         forms::vbInformation,
         1},
        {{"drei.jpg"}, "Die gesuchte Photodatei konnte nicht gefunden werden.", forms::vbExclamation, 0},
        {{"drei.jpg", "vier.jpg"},
         "Es konnten keine der gesuchten Photodateien gefunden werden.",
         forms::vbExclamation,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        shelltest::EditorAlbum().ClearPhotos();
        for (const QString& name : c.missing)
            AddItem(QStringLiteral("/alt/") + name);
        // Cleared after the items are added, so that the steps counted below come from the search.
        shelltest::EditorAlbum().ClearUndoHistory();
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        Search(tree, list);
        // An ASSERT, since the lines below read the first call and would otherwise reach into an
        // empty record.
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].text, c.text);
        EXPECT_EQ(dialogs.Calls()[0].icon, c.icon);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi"));
        // A search without a find must not leave an empty undo step behind.
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), c.undoSteps);
    }
}

TEST_F(MissingFiles, CancelInTheMiddleKeepsTheRelinksSoFarAsOneUndoStep)
{
    const QString tree = home_ + QStringLiteral("/Fundort");
    // Five folders with one file each, so that the number found tells exactly how far the search
    // came.
    for (int n = 1; n <= 5; ++n) {
        Write(tree + QStringLiteral("/Ordner%1/bild%1.jpg").arg(n), "x");
        AddItem(QStringLiteral("/alt/bild%1.jpg").arg(n));
    }
    CStringLongStack list;
    ListMissing(list);
    dialogs_.Answer(forms::vbOK);

    // The user presses "Abbrechen" while the window shows the fourth folder.
    QTimer watcher;
    bool snapped = false;
    // An interval of 0 fires whenever events are handled, which happens during Search only if the
    // search window lets events through.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The timer can fire before the search exists or after its window has closed, and there is
        // nothing to press then.
        if (!search_ || !search_->Visible())
            return;
        const QString progress = search_->lblProgress.Caption();
        // The line break ends the folder's line, so the text matches this folder itself and not a
        // longer path. `snapped` keeps the picture and the check to one go, as the timer may fire
        // several times per folder.
        if (progress.contains(QStringLiteral("/Ordner3\n")) && !snapped) {
            snapped = true;
            EXPECT_FALSE(testsupport::SaveSnapshot(search_->Widget()->grab().toImage(),
                                                   QStringLiteral("photoedit_searching"))
                             .isEmpty());
            // The count already includes the file in the folder on show: with Ordner3 in the
            // window, three of five are found.
            EXPECT_TRUE(progress.endsWith(QStringLiteral("Gefunden: 3 von 5"))) << progress.toStdString();
        }
        // Pressed while Ordner4 is shown. Its file still counts, which gives 4 found, and Ordner5
        // is no longer taken.
        if (progress.contains(QStringLiteral("/Ordner4\n")))
            testsupport::ClickButton(search_->ctlButton1);
    });
    watcher.start(0);
    frmSearching& search = Search(tree, list);
    // Stopped before the checks, so that the lambda cannot act on a search that is over.
    watcher.stop();

    EXPECT_TRUE(search.Cancelled());
    // Cancelling stops the search but keeps its finds, and the usual report with the usual wording
    // follows.
    EXPECT_EQ(search.Found(), 4);
    EXPECT_EQ(File(4), tree + QStringLiteral("/Ordner4/bild4.jpg"));
    EXPECT_EQ(File(5), QStringLiteral("/alt/bild5.jpg"));
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("4 der gesuchten Photodateien wurden gefunden.\r\nBitte "
                                                    "überprüfen Sie, ob es die richtigen Dateien sind, bevor "
                                                    "Sie das Album speichern.")});
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    shelltest::EditorAlbum().UndoRedo(true);
    // Item 5 was never relinked and must come through the undo unchanged.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(File(n), QStringLiteral("/alt/bild%1.jpg").arg(n));
}

TEST_F(MissingFiles, FileInAnotherAlbumsPhotosFolderIsCopiedUnderAFreeNameOrLinkedWhereItIs)
{
    const QString other = shelf_ + QStringLiteral("/Anderes_Photos");
    // One pass copies the file, the other links it where it lies. Both start from the same two
    // files, which are written anew.
    for (const int32_t answer : {forms::vbYes, forms::vbNo}) {
        SCOPED_TRACE(answer);
        Write(other + QStringLiteral("/b.jpg"), "aus dem anderen Album");
        // This album's photos folder holds another picture of that name.
        Write(photos_ + QStringLiteral("/b.jpg"), "ein anderes Bild");
        // The copy made in the pass with "yes" would otherwise still be there when the pass with
        // "no" checks that none was made.
        QFile::remove(photos_ + QStringLiteral("/b (1).jpg"));
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("/alt/b.jpg"));
        // A second item that misses the same name. One copy has to serve both, without a second
        // question.
        AddItem(QStringLiteral("/noch/b.jpg"));
        forms::ScriptedDialogs dialogs;
        // Answers are used in the order queued: first the question about copying, then the report.
        dialogs.Answer(answer).Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        Search(other, list);

        // One question for the file, whatever number of items it serves.
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(
            QStringLiteral("Die Datei b.jpg wurde im Photoordner eines anderen Albums gefunden.")));
        EXPECT_TRUE(dialogs.Calls()[0].text.endsWith(QStringLiteral(
            "\r\n\r\nMöchten Sie die Datei in den Photoordner des aktuellen Albums kopieren?")));
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Tesmo Korvi 3"));
        // The picture already in the album's photos folder has the same name and must not be
        // overwritten.
        EXPECT_EQ(Read(photos_ + QStringLiteral("/b.jpg")), "ein anderes Bild");
        // b.jpg is taken in the photos folder, so the copy becomes "b (1).jpg" and is stored with
        // the token. Without copying, the full path into the other album is stored.
        const QString expected =
            answer == forms::vbYes ? Token + QStringLiteral("/b (1).jpg") : other + QStringLiteral("/b.jpg");
        EXPECT_EQ(File(1), expected);
        EXPECT_EQ(File(2), expected);
        // Reading a file that isn't there gives no content, so this says that the copy exists
        // after "yes" and not after "no".
        EXPECT_EQ(Read(photos_ + QStringLiteral("/b (1).jpg")).isEmpty(), answer == forms::vbNo);
    }
}

// Many files missing from a large folder tree: the walk runs aside, so the
// window answers all along, "Abbrechen" too; the files met are looked up by
// name, so the window's share grows with the files, not with their square.
TEST_F(MissingFiles, ALargeSearchLeavesTheWindowAnswering)
{
    const QString tree = home_ + QStringLiteral("/Fundort");
    // 50 folders with 1000 files each make 50,000 files and as many items. With work per pair of
    // file and item that would be 2.5 billion steps.
    constexpr int kFolders = 50, kPerFolder = 1000;
    for (int f = 0; f < kFolders; ++f) {
        // Two digits with a leading zero, so the second folder is Ordner01, the name the timer
        // below waits for.
        const QString folder = tree + QStringLiteral("/Ordner%1").arg(f, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int n = 0; n < kPerFolder; ++n) {
            QFile file(folder + QStringLiteral("/bild%1_%2.jpg").arg(f).arg(n));
            // Opening for writing creates the file; it stays empty and is closed at the end of the
            // round, since the search goes by names.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    struct Case {
        const char* what;
        bool cancel; // "Abbrechen" pressed once the window shows the second folder
    };
    for (const Case c : {Case{"the whole search", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.what);
        // The first pass relinks the items, so the second one needs new ones that are missing
        // again.
        shelltest::EditorAlbum().ClearPhotos();
        shelltest::EditorAlbum().ClearUndoHistory();
        for (int f = 0; f < kFolders; ++f)
            for (int n = 0; n < kPerFolder; ++n)
                AddItem(QStringLiteral("/alt/bild%1_%2.jpg").arg(f).arg(n));
        CStringLongStack list;
        // Item numbers follow the loops: file n of folder f is item f * 1000 + n + 1, so the last
        // one is 50,000.
        ListMissing(list);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // In the second pass search_ still holds the finished search until Search replaces it,
            // so its visibility is tested too.
            if (c.cancel && search_ && search_->Visible() &&
                search_->lblProgress.Caption().contains(QStringLiteral("/Ordner01\n")))
                testsupport::ClickButton(search_->ctlButton1);
        });
        watcher.start(0);
        // Measures the longest single pause of the window during the search, not the length of the
        // search, which may take more time as long as events are handled in between.
        const double block = testsupport::LongestBlock([&] { Search(tree, list); });
        watcher.stop();
        EXPECT_LT(block, 2.0) << "the window stood still";
        if (c.cancel) {
            EXPECT_TRUE(search_->Cancelled());
            // A loose bound of 25,000 instead of an exact number: the walk runs aside and may be
            // some folders ahead when the click is handled, but it must stop well before the end.
            EXPECT_LT(search_->Found(), kFolders * kPerFolder / 2);
        } else {
            EXPECT_EQ(search_->Found(), kFolders * kPerFolder);
            // The last item is the last file of the last folder, so a lookup that mixed up the
            // names would show here.
            EXPECT_EQ(File(kFolders * kPerFolder), tree + QStringLiteral("/Ordner49/bild49_999.jpg"));
            EXPECT_EQ(Prompts(dialogs), QStringList{QStringLiteral(
                                            "Es wurden alle gesuchten Photodateien gefunden.\r\nBitte "
                                            "überprüfen Sie, ob es die richtigen Dateien sind, bevor Sie das "
                                            "Album speichern.")});
        }
        // Holds for the cancelled search as well: what it had relinked by then is one step.
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    }
}

// Files of this album found in another album's photos folder: one question
// for all of them, the answer taken for every one.
TEST_F(MissingFiles, FilesInAnotherAlbumsPhotosFolderAskOnceForAll)
{
    const QString other = shelf_ + QStringLiteral("/Anderes_Photos");
    constexpr int kFiles = 300;
    // Written once, before both passes: copying must leave the files in the other album, or the
    // second pass would have nothing to find.
    for (int n = 1; n <= kFiles; ++n)
        Write(other + QStringLiteral("/foto%1.jpg").arg(n), "anderes Album");
    for (const int32_t answer : {forms::vbYes, forms::vbNo}) {
        SCOPED_TRACE(answer == forms::vbYes ? "copied" : "linked where they lie");
        // Removes the copies of the first pass. They would be found in the second one as files of
        // this album, and no question would come up.
        QDir(photos_).removeRecursively();
        shelltest::EditorAlbum().ClearPhotos();
        for (int n = 1; n <= kFiles; ++n)
            AddItem(QStringLiteral("/alt/foto%1.jpg").arg(n));
        forms::ScriptedDialogs dialogs;
        // Just two answers are queued for 300 files, one for the question and one for the report.
        dialogs.Answer(answer).Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        // The whole library is searched: the copies made are met there too.
        frmSearching& search = Search(shelf_, list);

        // On a failure the texts of all boxes are printed, which shows which question came too
        // often.
        ASSERT_EQ(dialogs.Calls().size(), 2u) << Prompts(dialogs).join(u'\n').toStdString();
        // The question names the first file met, although the answer then holds for all.
        EXPECT_TRUE(dialogs.Calls()[0].text.startsWith(
            QStringLiteral("Die Datei foto1.jpg wurde im Photoordner eines anderen Albums gefunden.")));
        EXPECT_TRUE(dialogs.Calls()[0].text.endsWith(QStringLiteral(
            "\r\n\r\nMöchten Sie die Datei in den Photoordner des aktuellen Albums kopieren?")));
        EXPECT_EQ(
            dialogs.Calls()[1].text,
            QStringLiteral("Es wurden alle gesuchten Photodateien gefunden.\r\nBitte überprüfen Sie, ob "
                           "es die richtigen Dateien sind, bevor Sie das Album speichern."));
        EXPECT_EQ(search.Found(), kFiles);
        // The first, a middle and the last file, to see that the one answer reached all of them.
        for (const int n : {1, 150, kFiles}) {
            const QString name = QStringLiteral("/foto%1.jpg").arg(n);
            EXPECT_EQ(File(n), answer == forms::vbYes ? Token + name : other + name);
            // The disk has to agree with the stored name: copies exist after "yes" alone.
            EXPECT_EQ(QFileInfo::exists(photos_ + name), answer == forms::vbYes);
        }
    }
}

// Many files of the same names: the report names the first of them and how
// many more there are, in a box that the screen holds whole.
TEST_F(MissingFiles, AReportOfManySameNamedFilesFitsTheScreen)
{
    const QString tree = home_ + QStringLiteral("/Fundort");
    // Each of the 300 names exists in a and in b, so all of them belong in the warning.
    constexpr int kNames = 300;
    for (int n = 1; n <= kNames; ++n) {
        // Four digits keep the names in numerical order, so the ten names in the report can be
        // foretold.
        Write(tree + QStringLiteral("/a/Urlaubsfoto_%1.jpg").arg(n, 4, 10, QLatin1Char('0')), "a");
        Write(tree + QStringLiteral("/b/Urlaubsfoto_%1.jpg").arg(n, 4, 10, QLatin1Char('0')), "b");
        AddItem(QStringLiteral("/alt/Urlaubsfoto_%1.jpg").arg(n, 4, 10, QLatin1Char('0')));
    }
    CStringLongStack list;
    ListMissing(list);
    // The report is the real message box, answered by a click on OK.
    forms::SetDialogHandler(nullptr);
    QString text;
    QRect box, ok, screen;
    QTimer watcher;
    // With no scripted handler the box runs its own event loop inside Search. This timer still
    // fires there and is what closes the box, or the test would not go on.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The stored text also serves as the mark that the box has been dealt with, so it is read
        // and clicked once.
        if (!shown || !shown->isVisible() || !text.isEmpty())
            return;
        text = shown->text();
        // The frame includes the title bar, which has to fit on the screen as well.
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        QAbstractButton* button = shown->buttons().value(0);
        ASSERT_NE(button, nullptr);
        // Turned into screen coordinates, so that it can be compared with the screen's free area
        // below.
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QPointF at(button->width() / 2, button->height() / 2);
        // A button is clicked by a press and a release inside it. Both events go straight to the
        // button, so the real mouse pointer plays no part.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &e);
        }
    });
    watcher.start(10);
    Search(tree, list);
    watcher.stop();

    // Stays empty if no box came up; the checks below would then fail with less telling messages.
    ASSERT_FALSE(text.isEmpty()) << "no report";
    EXPECT_TRUE(text.startsWith(QStringLiteral("Es wurden alle gesuchten Photodateien gefunden.")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Achtung: Es gibt mehrere Dateien mit dem Namen Urlaubsfoto_0001.jpg, Urlaubsfoto_0002.jpg,")));
    // Ten names are written out and the rest is a number: 300 - 10 = 290.
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "Urlaubsfoto_0010.jpg und 290 weiteren Namen. Verknüpft wurde jeweils die zuerst gefundene Datei.")))
        << text.toStdString();
    EXPECT_LE(box.height(), screen.height());
    // The button itself must lie within the free screen area, as a box of fitting height could
    // still be placed too low.
    EXPECT_TRUE(screen.contains(ok)) << "OK out of sight";
}

// ------------------------------------------------------------------ the dialog

TEST_F(MissingFiles, DialogTellsWhatIsMissingAndOffersThePlacesInOrder)
{
    // The entry for the album's photos folder is offered if that folder exists, so it is made
    // first.
    QDir().mkpath(photos_);
    // The default folder is stored with the token and a backslash. The list must show it with the
    // token resolved and the rest as written.
    Form().Album.Album_DefPath = Token + QStringLiteral("\\Unterordner");
    CStringLongStack one;
    one.AddItem(1, QStringLiteral("IMG_0001.JPG"));
    frmNotFound single;
    single.Load();
    // For a single missing file Init also gets its full path.
    single.Init(one, home_ + QStringLiteral("/Bilder/IMG_0001.JPG"), Form().Album, Form().Window());
    EXPECT_EQ(single.Caption(), QStringLiteral("Photodatei nicht gefunden"));
    EXPECT_EQ(single.lblText.Caption(),
              QStringLiteral("Die Photodatei \"IMG_0001.JPG\" konnte nicht gefunden werden."));
    EXPECT_EQ(single.lblWhere.Caption(), QStringLiteral("Wo soll nach der Datei gesucht werden?"));
    // Picking the file by hand makes sense for one missing file, so its button is shown here and
    // hidden for several.
    EXPECT_FALSE(single.btnSelf.Face().Widget()->isHidden());

    QStringList places;
    for (int i = 0; i < single.cmbWhere.ListCount(); ++i)
        places << single.cmbWhere.List(i);
    // Four places and the closing "other folder" entry are the least there can be. The drives come
    // between them, and their number depends on the machine.
    ASSERT_GE(places.size(), 5);
    EXPECT_EQ(places[0], photos_ + QStringLiteral("\\Unterordner"));
    EXPECT_EQ(places[1], QStringLiteral("Im Photoordner des Albums"));
    EXPECT_EQ(places[2], QStringLiteral("In den Photoordnern aller Alben"));
    EXPECT_EQ(places[3], QStringLiteral("Im persönlichen Ordner (") + QDir::homePath() + u')');
    EXPECT_EQ(places.last(), QStringLiteral("In einem anderen Ordner..."));
    // Leaves out the four places at the front and the last entry: with 7 entries, mid(4, 2) gives
    // the two drives in rows 4 and 5.
    for (const QString& place : places.mid(4, places.size() - 5))
        EXPECT_TRUE(place.startsWith(QStringLiteral("Im Laufwerk "))) << place.toStdString();
    EXPECT_EQ(single.cmbWhere.ListIndex(), 0);
    single.Unload();

    // Several files; without a default folder and photos folder those entries are left out.
    Form().Album.Album_DefPath = Token;
    // The default folder is now the bare token, the photos folder itself, and that folder is gone.
    // Neither of the first two entries has anything to offer.
    QDir(photos_).removeRecursively();
    CStringLongStack three;
    // The same item number three times is enough here, since the texts depend on how many entries
    // there are.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        three.AddItem(1, QString::fromLatin1(name));
    frmNotFound several;
    several.Load();
    several.Init(three, QString(), Form().Album, Form().Window());
    EXPECT_EQ(several.Caption(), QStringLiteral("Photodateien nicht gefunden"));
    EXPECT_EQ(several.lblText.Caption(),
              QStringLiteral("3 Photodateien aus diesem Album konnten nicht gefunden werden."));
    EXPECT_EQ(several.lblWhere.Caption(), QStringLiteral("Wo soll nach den Dateien gesucht werden?"));
    EXPECT_TRUE(several.btnSelf.Face().Widget()->isHidden());
    EXPECT_TRUE(several.lblSelf.Widget()->isHidden());
    // With the first two entries gone, the others move up and row 0 is the photos folders of all
    // albums.
    EXPECT_EQ(several.cmbWhere.List(0), QStringLiteral("In den Photoordnern aller Alben"));
    several.Show();
    // Lets the window lay itself out and paint before its picture is taken.
    forms::DoEvents();
    EXPECT_FALSE(
        testsupport::SaveSnapshot(several.Widget()->grab().toImage(), QStringLiteral("photoedit_not_found"))
            .isEmpty());
    several.Unload();
}

// A file name with "&" is named as it is: the dialog names the file that is missing.
TEST_F(MissingFiles, TheDialogNamesAFileWithAnAmpersandAsItIs)
{
    CStringLongStack one;
    // A label commonly takes "&" as the mark of a shortcut key and swallows it, which would show
    // the user a wrong file name.
    one.AddItem(1, QStringLiteral("Wald & Weg.JPG"));
    frmNotFound dialog;
    dialog.Load();
    dialog.Init(one, home_ + QStringLiteral("/Bilder/Wald & Weg.JPG"), Form().Album, Form().Window());
    dialog.Show();
    forms::DoEvents();
    // Checks the drawn text and not the caption, since the caption keeps the "&" even when the
    // label doesn't draw it.
    EXPECT_TRUE(testsupport::LabelDraws(
        dialog.lblText, QStringLiteral("Die Photodatei \"Wald & Weg.JPG\" konnte nicht gefunden werden.")));
    dialog.Unload();
}

// Lets the one-shot timer of the place list run, which opens the folder picker.
void WaitForPicker(const forms::ScriptedDialogs& dialogs)
{
    // The picker opens from a timer, after the click on the entry has returned. A test that went
    // on at once would look at the box before the folder is in it.
    testsupport::RunUntil([&] { return !dialogs.Calls().empty(); });
}

TEST_F(MissingFiles, AnotherFolderIsPickedOrTypedAndAMissingFolderIsRefused)
{
    const QString tree = home_ + QStringLiteral("/Fundort");
    Write(tree + QStringLiteral("/a.jpg"), "a");
    AddItem(QStringLiteral("/alt/a.jpg"));
    // Nothing called b.jpg exists, so this item stays missing and the search has a find as well as
    // a miss to report.
    AddItem(QStringLiteral("/alt/b.jpg"));
    const QString pickerTitle =
        QStringLiteral("Bitte wählen Sie den Ordner aus, in dem Sie suchen möchten. Es "
                       "werden der Ordner und all seine Unterordner durchsucht.");

    // `work` gets the record of dialog calls too, because the cases that go through the list must
    // wait for the picker.
    struct Case {
        const char* what;
        QString folderAnswer; // of the folder picker; empty: cancelled
        std::function<void(frmNotFound&, const forms::ScriptedDialogs&)> work;
        bool searched;
    };
    const Case cases[] = {
        {"picked through the list's last entry", tree,
         [tree](frmNotFound& d, const forms::ScriptedDialogs& dialogs) {
             // The last row is the "other folder" entry. It is no place itself but opens the
             // picker.
             testsupport::Pick(d.cmbWhere, d.cmbWhere.ListCount() - 1);
             WaitForPicker(dialogs);
             // The picked folder takes the place of the entry's own text, and OK then searches
             // what stands in the field.
             EXPECT_EQ(d.cmbWhere.Text(), tree);
             testsupport::ClickButton(d.btnOK);
         },
         true},
        {"picked through the folder button", tree,
         [](frmNotFound& d, const forms::ScriptedDialogs&) {
             // The button opens the picker within the click, so no waiting is needed before OK.
             testsupport::ClickButton(d.btnFld);
             testsupport::ClickButton(d.btnOK);
         },
         true},
        {"picker cancelled: the first place is chosen again", QString(),
         [](frmNotFound& d, const forms::ScriptedDialogs& dialogs) {
             testsupport::Pick(d.cmbWhere, d.cmbWhere.ListCount() - 1);
             WaitForPicker(dialogs);
             // Without this return to row 0 the field would keep the "other folder" text, which is
             // no folder to search.
             EXPECT_EQ(d.cmbWhere.ListIndex(), 0);
             EXPECT_EQ(d.cmbWhere.Text(), d.cmbWhere.List(0));
             testsupport::ClickButton(d.btnCancel);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that searched has relinked item 1, so it is made missing again for the next one.
        Photos()[1]->SetFileName(QStringLiteral("/alt/a.jpg"));
        forms::ScriptedDialogs dialogs;
        // A cancelled picker is followed by no report, so it needs a single answer. After a picked
        // folder the search ends with a report that needs its OK.
        if (c.folderAnswer.isEmpty())
            dialogs.AnswerCancel();
        else
            dialogs.AnswerFolder(c.folderAnswer).Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        frmNotFound dialog;
        frmNotFound::ScriptedUser = [&](frmNotFound& d) { c.work(d, dialogs); };
        dialog.Load();
        dialog.Init(list, QStringLiteral("/alt/a.jpg"), Form().Album, Form().Window());
        dialog.ShowModal();
        // Searched tells the caller whether a search took place, so that it can tell OK from
        // Cancel after ShowModal.
        EXPECT_EQ(dialog.Searched, c.searched);
        ASSERT_GE(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].kind, forms::ScriptedDialogs::Kind::ChooseFolder);
        EXPECT_EQ(dialogs.Calls()[0].title, pickerTitle);
        // After a cancel the item must still have its old name.
        EXPECT_EQ(File(1), c.searched ? tree + QStringLiteral("/a.jpg") : QStringLiteral("/alt/a.jpg"));
    }

    // A typed folder that does not exist is refused and the dialog stays.
    forms::ScriptedDialogs dialogs;
    // For the box that refuses the folder; no search and no report follow.
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    CStringLongStack list;
    ListMissing(list);
    frmNotFound dialog;
    frmNotFound::ScriptedUser = [&](frmNotFound& d) {
        d.cmbWhere.SetText(home_ + QStringLiteral("/gibt-es-nicht/"));
        testsupport::ClickButton(d.btnOK);
        // Checked right after OK: the refusal must leave the dialog open, so that the user can
        // correct the folder.
        EXPECT_TRUE(d.Loaded());
    };
    dialog.Load();
    dialog.Init(list, QString(), Form().Album, Form().Window());
    dialog.ShowModal();
    EXPECT_FALSE(dialog.Searched);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // The folder was typed with a closing slash and is named in the message without it.
    EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Der Ordner konnte nicht gefunden werden.\r\n") +
                                           home_ + QStringLiteral("/gibt-es-nicht"));
    EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
}

TEST_F(MissingFiles, PickingTheSingleFileStoresItWithTheTokenAsOneUndoStep)
{
    Write(photos_ + QStringLiteral("/Neu/IMG_0001.JPG"), "x");
    Write(home_ + QStringLiteral("/Bilder/IMG_0002.JPG"), "y");
    struct Case {
        QString chosen;
        QString stored;
    };
    // A file below the album's photos folder is stored with the token and its sub-folder; one from
    // anywhere else keeps its full path.
    const Case cases[] = {
        {photos_ + QStringLiteral("/Neu/IMG_0001.JPG"), Token + QStringLiteral("/Neu/IMG_0001.JPG")},
        {home_ + QStringLiteral("/Bilder/IMG_0002.JPG"), home_ + QStringLiteral("/Bilder/IMG_0002.JPG")},
    };
    for (const Case& c : cases) {
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(QStringLiteral("/alt/IMG_0001.JPG"));
        // Cleared after the item is added, so that the one step expected below is that of the
        // picked file.
        shelltest::EditorAlbum().ClearUndoHistory();
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({c.chosen});
        forms::ScopedDialogHandler scope(dialogs);
        CStringLongStack list;
        ListMissing(list);
        frmNotFound dialog;
        // This button opens the file picker, and the script does nothing more: a picked file also
        // ends the dialog.
        frmNotFound::ScriptedUser = [](frmNotFound& d) { testsupport::ClickButton(d.btnSelf); };
        dialog.Load();
        dialog.Init(list, QStringLiteral("/alt/IMG_0001.JPG"), Form().Album, Form().Window());
        dialog.ShowModal();
        // The file picker is the one call. No report follows, since the user chose the file in
        // person.
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Photodatei auswählen"));
        // The picker starts in the folder where the file used to be, taken from the path given to
        // Init.
        EXPECT_EQ(dialogs.Calls()[0].initialFolder, QStringLiteral("/alt"));
        EXPECT_TRUE(dialogs.Calls()[0].filter.startsWith(
            QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|")));
        // The file was relinked by hand, so the dialog must not claim that a search took place.
        EXPECT_FALSE(dialog.Searched);
        EXPECT_EQ(File(1), c.stored);
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        // The old name must come back in both cases, whether the new one was stored with the token
        // or in full.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(File(1), QStringLiteral("/alt/IMG_0001.JPG"));
    }
}

// ------------------------------------------------------------------ the check when an album opens

TEST_F(MissingFiles, OpeningAnAlbumWithAMovedPhotosFolderLeadsToItsPhotosAndTheTokenIsWritten)
{
    Write(photos_ + QStringLiteral("/a.jpg"), "a");
    Write(photos_ + QStringLiteral("/b.jpg"), "b");
    AddItem(Token + QStringLiteral("/a.jpg"));
    AddItem(Token + QStringLiteral("/b.jpg"));
    // A page without a photo has no file to miss. The dialog below must speak of 2 files, not 3.
    AddItem(QString()).Comment = QStringLiteral("Leere Seite");
    // Saved while the photos are still in place. They are moved afterwards, so the stored album is
    // the one with outdated paths.
    const QString album = SaveAsOpen(QStringLiteral("Reise"));
    // The photos went into a sub-folder of the photos folder.
    QDir().mkpath(photos_ + QStringLiteral("/Alt"));
    ASSERT_TRUE(QFile::rename(photos_ + QStringLiteral("/a.jpg"), photos_ + QStringLiteral("/Alt/a.jpg")));
    ASSERT_TRUE(QFile::rename(photos_ + QStringLiteral("/b.jpg"), photos_ + QStringLiteral("/Alt/b.jpg")));

    int shown = 0;
    frmNotFound::ScriptedUser = [&](frmNotFound& d) {
        // Counts the dialogs, since the check may run again after a search and must not ask a
        // second time when all is found.
        ++shown;
        EXPECT_EQ(d.lblText.Caption(),
                  QStringLiteral("2 Photodateien aus diesem Album konnten nicht gefunden werden."));
        // Row 0 is the album's photos folder here, as no other default folder is set.
        testsupport::Pick(d.cmbWhere, 0);
        EXPECT_EQ(d.cmbWhere.Text(), QStringLiteral("Im Photoordner des Albums"));
        testsupport::ClickButton(d.btnOK);
    };
    dialogs_.Answer(forms::vbOK);
    // Opening runs the check, the dialog, the search and the report before it returns, so the
    // script and the answer had to be ready.
    ASSERT_TRUE(Form().OpenAlbum(album, false));

    // One dialog: after the search the check finds everything.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Prompts(),
              QStringList{QStringLiteral("Es wurden alle gesuchten Photodateien gefunden.\r\nBitte "
                                         "überprüfen Sie, ob es die richtigen Dateien sind, bevor "
                                         "Sie das Album speichern.")});
    // The file lies below the photos folder, so the search stores it with the token and not as the
    // full path at which it was found.
    EXPECT_EQ(File(1), Token + QStringLiteral("/Alt/a.jpg"));
    // The relinks can still be undone after opening: the history must not be cleared behind them.
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    // With an empty name the album goes back to its own file, which is read again below.
    ASSERT_TRUE(Form().Album.SaveAlbum(QString(), false));
    const QByteArray saved = Read(album);
    // In memory the path has forward slashes, while the album file holds backslashes.
    EXPECT_TRUE(saved.contains("FileName=<AlbumPhotosPath>\\Alt\\a.jpg")) << saved.constData();
    EXPECT_TRUE(saved.contains("FileName=<AlbumPhotosPath>\\Alt\\b.jpg"));
}

TEST_F(MissingFiles, TheCheckLooksOnlyWhereItShould)
{
    Write(photos_ + QStringLiteral("/a.jpg"), "a");
    AddItem(Token + QStringLiteral("/a.jpg"));
    // A heading without a file. It must not be taken for a missing photo.
    AddItem(QString()).Caption = QStringLiteral("[Zwischenüberschrift]");
    int shown = 0;
    // Only counts: a dialog that the script doesn't answer relinks nothing, so the items stay as
    // they are for the next check.
    frmNotFound::ScriptedUser = [&](frmNotFound&) { ++shown; };

    // Everything there: nothing asked, and the check before a show says so.
    Form().CheckFilePaths(false);
    // Still no dialog and no message: the check on opening is silent when all files are there.
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(dialogs_.Calls().empty());
    // The check before a show speaks up even when nothing is missing, so it needs an answer.
    dialogs_.Answer(forms::vbOK);
    Form().CheckFilePaths(true);
    ASSERT_EQ(Prompts(), QStringList{QStringLiteral("Alle Photos wurden auf dem Wechselmedium gefunden.")});
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("Tesmo Korvi"));

    // Photos on a removable medium that is not in place are not looked for,
    // unless the check before a show asks.
    AddItem(QStringLiteral("/media/") + sys::UserName() + QStringLiteral("/KARTE/DCIM/IMG_0001.JPG"))
        .ThumbNailIndex = 4;
    // Cleared after the item is added, so that the last line can tell whether the checks
    // themselves changed the album.
    Form().Album.Album_Changed = false;
    // The default folder names the same medium as the photo. This is what lets the check on
    // opening pass over the photo.
    Form().Album.Album_DefPath = QStringLiteral("/media/") + sys::UserName() + QStringLiteral("/KARTE/DCIM");
    Form().CheckFilePaths(false);
    EXPECT_EQ(shown, 0);
    // Before a show the photos are needed, so the medium is asked for after all and the count goes
    // to 1.
    Form().CheckFilePaths(true);
    EXPECT_EQ(shown, 1);
    // With the default folder no longer on the medium, the same photo counts as an ordinary
    // missing file, and the check on opening asks too.
    Form().Album.Album_DefPath = Token;
    Form().CheckFilePaths(false);
    EXPECT_EQ(shown, 2);
    // Looking for a file and not finding it changes nothing: the item keeps
    // its thumbnail, and the album is not changed.
    EXPECT_EQ(Photos()[3]->ThumbNailIndex, 4);
    EXPECT_FALSE(Form().Album.Album_Changed);
}

} // namespace
