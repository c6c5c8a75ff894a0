// The album settings dialog as a user works it, and the new default photo
// folder it sets: what the dialog shows of the album, what OK writes back as
// one undo step, the proposal of "Automatisch", opening the photos folder,
// and which items' files move along with the folder.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "editing/frmAlbSett.h"
#include "platform/forms/Application.h"
#include "shell/modKorviStart.h"
#include "support/ButtonClick.h"
#include "support/EscapeDialogs.h"
#include "support/NoFileManager.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The stored default folder that stands for the album's own photos folder. The first test also
// stores it in capitals with a trailing backslash and expects the dialog to recognise it, so
// neither the case of the letters nor that ending matters there.
const QString Token = QStringLiteral("<AlbumPhotosPath>");

// Sends press and release straight to the widget, so the click has been handled when this returns.
// The point lies 8 pixels from the left edge at half height, where a check box or option button
// normally has its mark.
void ClickWidget(QWidget* w)
{
    const QPointF at(8, w->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Replaces a text field's text by typing.
void Type(forms::TextBox& box, const QString& text)
{
    testsupport::ClearText(box);
    testsupport::TypeText(box, text);
}

// Picks a row of a drop-down list as the user does from its popup.
void Pick(forms::ComboBox& combo, int row)
{
    auto* box = qobject_cast<QComboBox*>(combo.Widget());
    // A failed assertion leaves this helper but not the test that called it, so the calling test
    // goes on without the pick.
    ASSERT_NE(box, nullptr);
    box->showPopup();
    // Qt emits currentIndexChanged here only if the row differs from the current one. Picking the
    // row already shown counts as no change.
    box->setCurrentIndex(row);
    box->hidePopup();
}

// The folder picker answered with a chosen folder.
class FolderChoice : public testsupport::EscapeDialogs {
public:
    QString ChooseFolder(const forms::FolderRequest& request) override
    {
        titles << request.title;
        return answer;
    }
    // Keeps the prompt for the test to read and leaves the answer to the base class, so the tests
    // can check whether a message came up and what it said.
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        prompts << request.prompt;
        return EscapeDialogs::MessageBox(request);
    }
    // Must be set before the test clicks the folder button. Left alone it is an empty string.
    QString answer;
    QStringList titles;
    QStringList prompts;
};

// Starts the editor afresh for each test, with an album file name in the test home and a dialog
// handler that records what the program asks. The tests change the album directly and then work
// the dialog through Settings.
class AlbumSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        shelltest::StartEditorQuietly();
        home_ = testsupport::HomeDir();
        // The photos folder follows from this name: Alben/Urlaub.kvb gives Alben/Urlaub_Photos,
        // the path that the tests expect wherever the token is stored. SetUp does not create the
        // album file itself.
        M().Album.Album_FileName = home_ + QStringLiteral("/Alben/Urlaub.kvb");
        // The handler is a member of the fixture, so the previous one is kept and put back before
        // the fixture is destroyed.
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        // The script is static and its lambdas refer to local variables of the test, so it must
        // not outlive the test.
        frmAlbSett::ScriptedUser = nullptr;
        shelltest::EditorAlbum().ClearUndoHistory();
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }

    // Items with these files (and sounds), the first one marked.
    void MakeAlbum(const QStringList& files, const QStringList& sounds = {})
    {
        shelltest::EditorAlbum().ClearPhotos();
        for (qsizetype i = 0; i < files.size(); ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(files[i]);
            // value() gives an empty string past the end of the list, so the sounds may be fewer
            // than the files or left out.
            photo->SoundFile = sounds.value(i);
            // Numbers from 1, so no item starts with 0, the value that the folder move below
            // leaves on an item whose file it has changed.
            photo->ThumbNailIndex = int32_t(i + 1);
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
    }
    // Leaves an empty file at the path and makes the missing folders first. The file closes when f
    // goes out of scope.
    void Touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Counts from 1 as the album does: P(1) is the first item that MakeAlbum appended. The index
    // is not checked.
    static CPhoto& P(int i) { return *shelltest::EditorAlbum().Photos()[size_t(i)]; }

    // Opens the dialog and lets `user` work it.
    void Settings(const std::function<void(frmAlbSett&)>& user)
    {
        // The script must be in place before ShowModal, since the dialog is worked while that call
        // runs. It ends with a click on OK or Abbrechen, which closes the dialog.
        frmAlbSett::ScriptedUser = user;
        const testsupport::EditorFace main = M();
        // The dialog gets the change of folder as a callback, so a new folder goes through the
        // same ChangeDefPath that the last test calls directly.
        frmAlbSett dialog(main.Album, [main](const QString& Source) { main.ChangeDefPath(Source); });
        dialog.ShowModal(&main.Window());
        // Unloads the dialog only if closing it has not done so already.
        if (dialog.Loaded())
            dialog.Unload();
    }

    QString home_;
    FolderChoice dialogs_;
    forms::DialogHandler* previous_ = nullptr;
};

TEST_F(AlbumSettings, ShowsTheAlbumsValues)
{
    MakeAlbum({home_ + QStringLiteral("/a.jpg")});
    const QString photos = home_ + QStringLiteral("/Alben/Urlaub_Photos");
    // One stored folder and what the dialog makes of it. Both spellings of the token select the
    // first option and show the resolved path in a disabled field, a real path selects the second
    // and can be edited, and an empty folder selects neither.
    struct Case {
        QString defPath;
        bool option1, option2;
        QString text1;
        bool text1Enabled;
    } cases[] = {
        {QStringLiteral("<ALBUMPHOTOSPATH>\\"), true, false, photos, false},
        {Token, true, false, photos, false},
        {QStringLiteral("/media/anna/KARTE/DCIM"), false, true, QStringLiteral("/media/anna/KARTE/DCIM"),
         true},
        {QString(), false, false, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defPath.toStdString());
        M().Album.Album_DefPath = c.defPath;
        M().Album.Album_MediumDescription = QStringLiteral("Karte aus der Kamera");
        M().Album.Album_PhotosPerSinglePage = 4;
        M().Album.Album_PhotosPerDoublePage = 2;
        M().Album.Album_Infinite = true;
        Settings([&](frmAlbSett& d) {
            EXPECT_EQ(d.Option1.Value(), c.option1);
            EXPECT_EQ(d.Option2.Value(), c.option2);
            EXPECT_EQ(d.Text1.Text(), c.text1);
            EXPECT_EQ(d.Text1.Enabled(), c.text1Enabled);
            EXPECT_EQ(d.Text2.Text(), QStringLiteral("Karte aus der Kamera"));
            EXPECT_EQ(d.cmbSinglePhotos.Text(), QStringLiteral("4 Photos"));
            EXPECT_EQ(d.cmbDoublePhotos.Text(), QStringLiteral("2 Photos (1 links, 1 rechts)"));
            EXPECT_EQ(d.chkInfinite.Value(), forms::vbChecked);
            if (c.option1) {
                d.Show();
                testsupport::SaveSnapshot(d.Grab(), QStringLiteral("album-settings"));
            }
            testsupport::ClickButton(d.cmdCancel);
        });
        // The text must come back exactly as stored: the token in capitals with its backslash is
        // not rewritten to the usual spelling.
        EXPECT_EQ(M().Album.Album_DefPath, c.defPath) << "Abbrechen changes nothing";
        EXPECT_TRUE(M().Album.Album_Infinite);
    }
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(AlbumSettings, OkWritesEveryValueAsOneUndoStep)
{
    // The old folder ends in a slash and the new one does not. The move has to cope with both:
    // Fotos/Urlaub/1.jpg becomes Bilder/Urlaub/1.jpg, with one separator.
    const QString oldFolder = home_ + QStringLiteral("/Fotos/");
    const QString newFolder = home_ + QStringLiteral("/Bilder");
    MakeAlbum({oldFolder + QStringLiteral("Urlaub/1.jpg")});
    // The file exists at the new place only, which makes the move plausible.
    Touch(newFolder + QStringLiteral("/Urlaub/1.jpg"));
    M().Album.Album_DefPath = oldFolder;
    M().Album.Album_PhotosPerSinglePage = 1;
    M().Album.Album_PhotosPerDoublePage = 6;
    M().Album.Album_Infinite = false;
    M().Album.Album_MediumDescription.clear();
    M().Album.Album_Changed = false;
    dialogs_.answer = newFolder;
    Settings([&](frmAlbSett& d) {
        // Row 0 is one photo per single page, which the album has already, while row 0 of the
        // other list takes the double page from 6 photos to 2. The test thus covers a value that
        // stays and one that changes.
        Pick(d.cmbSinglePhotos, 0);
        Pick(d.cmbDoublePhotos, 0);
        ClickWidget(d.chkInfinite.Widget());
        Type(d.Text2, QStringLiteral("Urlaub 2004"));
        testsupport::ClickButton(d.Command1);
        EXPECT_EQ(d.Text1.Text(), newFolder);
        testsupport::ClickButton(d.cmdOK);
    });
    EXPECT_EQ(dialogs_.titles,
              QStringList{QStringLiteral(
                  "Bitte wählen Sie den Ordner aus, der als Standard-Photoquelle dienen soll")});
    EXPECT_EQ(M().Album.Album_DefPath, newFolder);
    EXPECT_EQ(M().Album.Album_PhotosPerSinglePage, 1);
    EXPECT_EQ(M().Album.Album_PhotosPerDoublePage, 2);
    EXPECT_TRUE(M().Album.Album_Infinite);
    EXPECT_EQ(M().Album.Album_MediumDescription, QStringLiteral("Urlaub 2004"));
    EXPECT_EQ(P(1).FileName(), newFolder + QStringLiteral("/Urlaub/1.jpg"));
    EXPECT_TRUE(M().Album.Album_Changed);
    // The folder, the page settings, the description and the item's moved path all share this one
    // step, so the single undo below must bring them all back.
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(M().Album.Album_DefPath, oldFolder);
    EXPECT_EQ(M().Album.Album_PhotosPerSinglePage, 1);
    EXPECT_EQ(M().Album.Album_PhotosPerDoublePage, 6);
    EXPECT_FALSE(M().Album.Album_Infinite);
    EXPECT_EQ(M().Album.Album_MediumDescription, QString());
    EXPECT_EQ(P(1).FileName(), oldFolder + QStringLiteral("Urlaub/1.jpg"));
}

TEST_F(AlbumSettings, TheChosenOptionDecidesTheSource)
{
    MakeAlbum({home_ + QStringLiteral("/a.jpg")});
    const QString typed = home_ + QStringLiteral("/Getippt");
    dialogs_.answer = home_ + QStringLiteral("/Gewählt");
    struct Case {
        const char* what;
        QString before;
        // Works the dialog up to, but not including, the click on OK, which the loop adds.
        std::function<void(frmAlbSett&)> user;
        QString stored;
    } cases[] = {
        {"neither option", QString(), [](frmAlbSett&) {}, QString()},
        {"the album's folder after typing another", QStringLiteral("/x"),
         [&](frmAlbSett& d) {
             Type(d.Text1, typed);
             // The option selected at the moment of OK decides, so the text typed just before is
             // dropped and the token is stored.
             ClickWidget(d.Option1.Widget());
         },
         Token},
        {"a chosen folder while the album's folder is selected", Token,
         [](frmAlbSett& d) { testsupport::ClickButton(d.Command1); }, Token},
        {"another folder typed", Token,
         [&](frmAlbSett& d) {
             // With the token stored the text field starts disabled, so the second option has to
             // be selected before anything can be typed.
             ClickWidget(d.Option2.Widget());
             EXPECT_TRUE(d.Text1.Enabled());
             Type(d.Text1, typed);
         },
         typed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M().Album.Album_DefPath = c.before;
        // Cleared for each case, so the count of 1 below belongs to this case alone, even where
        // the folder stays the same.
        shelltest::EditorAlbum().ClearUndoHistory();
        Settings([&](frmAlbSett& d) {
            c.user(d);
            testsupport::ClickButton(d.cmdOK);
        });
        EXPECT_EQ(M().Album.Album_DefPath, c.stored);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1) << "OK always records a step";
    }
}

TEST_F(AlbumSettings, AutomaticProposesWithoutChangingTheAlbum)
{
    const QString card = home_ + QStringLiteral("/Karte/DCIM");
    // Two of the three items lie in the card's folder, which is more than half, so that folder is
    // proposed. The files are not created: the paths are enough for the proposal.
    MakeAlbum(
        {card + QStringLiteral("/1.jpg"), card + QStringLiteral("/2.jpg"), QStringLiteral("/srv/x.jpg")});
    M().Album.Album_DefPath.clear();
    M().Album.Album_Changed = false;
    Settings([&](frmAlbSett& d) {
        testsupport::ClickButton(d.btnAuto);
        EXPECT_TRUE(d.Option2.Value());
        EXPECT_EQ(d.Text1.Text(), card);
        EXPECT_EQ(M().Album.Album_DefPath, QString());
        EXPECT_FALSE(M().Album.Album_Changed);
        testsupport::ClickButton(d.cmdCancel);
    });
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);

    // No folder shared by more than half of the items: nothing is proposed.
    MakeAlbum({home_ + QStringLiteral("/a/1.jpg"), QStringLiteral("/srv/b/2.jpg")});
    // Each folder holds one of the two items, exactly half, which is not enough.
    Settings([&](frmAlbSett& d) {
        testsupport::ClickButton(d.btnAuto);
        EXPECT_FALSE(d.Option1.Value());
        EXPECT_FALSE(d.Option2.Value());
        EXPECT_FALSE(M().Album.Album_Changed);
        testsupport::ClickButton(d.cmdCancel);
    });
}

TEST_F(AlbumSettings, OpeningThePhotosFolderMakesItFirst)
{
    MakeAlbum({home_ + QStringLiteral("/a.jpg")});
    const QString photos = home_ + QStringLiteral("/Alben/Urlaub_Photos");
    // Without this check, a folder left over from earlier would let the test pass though the
    // button made nothing.
    ASSERT_FALSE(QDir(photos).exists());
    testsupport::UrlCatcher opened({QStringLiteral("file")});
    Settings([&](frmAlbSett& d) {
        testsupport::ClickButton(d.ctlButton1);
        testsupport::ClickButton(d.cmdCancel);
    });
    // The folder stays although the dialog was cancelled, because the button makes it at once and
    // not on OK.
    EXPECT_TRUE(QDir(photos).exists());
    ASSERT_EQ(opened.urls.size(), 1);
    // cleanPath removes a trailing slash or doubled separators, so only the folder itself is
    // compared.
    EXPECT_EQ(QDir::cleanPath(opened.urls[0].toLocalFile()), photos);
    EXPECT_TRUE(dialogs_.prompts.isEmpty());
}

// Where no program opens folders, the user reads which folder it was.
TEST_F(AlbumSettings, ThePhotosFolderThatNoProgramOpensIsNamed)
{
    MakeAlbum({home_ + QStringLiteral("/a.jpg")});
    const QString photos = home_ + QStringLiteral("/Alben/Urlaub_Photos");
    const testsupport::NoFileManager noFileManager;
    Settings([&](frmAlbSett& d) {
        testsupport::ClickButton(d.ctlButton1);
        testsupport::ClickButton(d.cmdCancel);
    });
    // Stops the test here if there is no prompt, since the next lines read the first one.
    ASSERT_EQ(dialogs_.prompts.size(), 1);
    EXPECT_TRUE(dialogs_.prompts[0].startsWith(QStringLiteral("Der Ordner\r\n    ") + photos))
        << dialogs_.prompts[0].toStdString();
    EXPECT_TRUE(dialogs_.prompts[0].contains(QStringLiteral("kein Programm")));
}

// Which items move along with a new default folder: only files inside the
// old folder (whole path parts), and only where the move is plausible.
TEST(NewDefaultFolder, MovesOnlyFilesInsideTheOldFolderWhereThatIsPlausible)
{
    const testsupport::EditorFace main = shelltest::StartEditorQuietly();
    const QString home = testsupport::HomeDir();
    const QString from = home + QStringLiteral("/Fotos");
    const QString to = home + QStringLiteral("/Bilder");
    const auto touch = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly);
    };
    touch(from + QStringLiteral("/da.jpg"));    // still at the old place, not at the new
    touch(from + QStringLiteral("/beide.jpg")); // at both places
    touch(to + QStringLiteral("/beide.jpg"));
    // An item's paths before and after the move. Urlaub/1.jpg exists at neither place and still
    // moves, Fotos2/a.jpg merely begins with the same letters as the old folder and stays, and
    // da.jpg stays because it is found only at the old place. beide.jpg is at both places and
    // moves, together with its sound.
    struct Item {
        QString file, sound;
        QString movedFile, movedSound;
    } items[] = {
        {from + QStringLiteral("/Urlaub/1.jpg"), QString(), to + QStringLiteral("/Urlaub/1.jpg"), QString()},
        {from + QStringLiteral("2/a.jpg"), QString(), from + QStringLiteral("2/a.jpg"), QString()},
        {from + QStringLiteral("/da.jpg"), QString(), from + QStringLiteral("/da.jpg"), QString()},
        {from + QStringLiteral("/beide.jpg"), from + QStringLiteral("/musik.mp3"),
         to + QStringLiteral("/beide.jpg"), to + QStringLiteral("/musik.mp3")},
        {QString(), QString(), QString(), QString()}, // an empty page
    };
    // A reference, so it shows the items appended below. Row i of the table is photos[i + 1],
    // because the album counts from 1.
    const auto& photos = shelltest::EditorAlbum().Photos();
    shelltest::EditorAlbum().ClearPhotos();
    for (const Item& item : items) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(item.file);
        photo->SoundFile = item.sound;
        // Any value but 0 would do: a moved file must reset it to 0, and an unmoved one must leave
        // it alone.
        photo->ThumbNailIndex = 7;
        shelltest::EditorAlbum().AppendPhoto(photo);
    }
    main.Album.Album_DefPath = from + QLatin1Char('/');
    // Makes the first row the current item. Its file moves, so the panel has a new path to show.
    main.Album.Album_MarkedPhoto = 1;
    main.ChangeDefPath(to);
    EXPECT_EQ(main.txtPhotoFile.Text(), items[0].movedFile) << "the panel shows the current item's new path";
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].file.toStdString());
        EXPECT_EQ(photos[i + 1]->FileName(), items[i].movedFile);
        EXPECT_EQ(photos[i + 1]->SoundFile, items[i].movedSound);
        EXPECT_EQ(photos[i + 1]->ThumbNailIndex, items[i].movedFile == items[i].file ? 7 : 0);
    }
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    shelltest::EditorAlbum().UndoRedo(true);
    // The undo restores the folder with its trailing slash, just as it was stored.
    EXPECT_EQ(main.Album.Album_DefPath, from + QLatin1Char('/'));
    for (size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(photos[i + 1]->FileName(), items[i].file);
        EXPECT_EQ(photos[i + 1]->SoundFile, items[i].sound);
    }

    // With no old folder, only the folder is set.
    main.Album.Album_DefPath.clear();
    main.ChangeDefPath(to);
    EXPECT_EQ(main.Album.Album_DefPath, to);
    // After the undo this item is back under Fotos, and it stays there: an empty old folder gives
    // no base from which paths could be moved.
    EXPECT_EQ(photos[1]->FileName(), items[0].file);
    shelltest::EditorAlbum().ClearUndoHistory();
    // This test does not use the fixture, so it clears the history and unloads the window itself.
    shelltest::UnloadMainWindowQuietly();
}

} // namespace
