// The menu commands that put pages and copies into the album and use the
// current photo elsewhere: where the new item goes, what it holds, which
// item is current afterwards, and that one undo takes each back.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modRegTools.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviSettings.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The fixture starts the editor without its usual display and puts a scripted handler in place of
// the message boxes, so a menu click runs to its end inside the test. Album items count from 1;
// slot 0 of Photos() is no item, which is why the loops run from 1 to PhotosUpperBound().
class ItemCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::StartEditorQuietly();
        // The call hands back the handler that was in place. TearDown puts it back, because
        // dialogs_ belongs to the fixture and dies with it.
        previous_ = forms::SetDialogHandler(&dialogs_);
    }
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        shelltest::EditorAlbum().ClearUndoHistory();
        shelltest::UnloadMainWindowQuietly();
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }
    frmEmpty& Menus() { return forms::Instance<frmEmpty>(); }

    // n photos "1.jpg" ... with item `current` current (0: none).
    void MakeAlbum(int n, int current)
    {
        // The reference is taken before the album is emptied and read after the new photos are in,
        // so it has to refer to the live list.
        const auto& photos = shelltest::EditorAlbum().Photos();
        shelltest::EditorAlbum().ClearPhotos();
        for (int i = 1; i <= n; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(QStringLiteral("/bilder/%1.jpg").arg(i));
            // A number other than 0 marks the thumbnail as made. A new item is told from these by
            // its 0.
            photo->ThumbNailIndex = i;
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        M().Album.Album_MarkedPhoto = current;
        if (current > 0)
            photos[size_t(current)]->Selected = true;
        // A known cover design to start from, so that a change to another one and its undo both
        // show.
        M().Album.Album_CoverName = QStringLiteral("LederBlau");
        shelltest::EditorAlbum().ClearUndoHistory();
    }
    static QStringList Files()
    {
        QStringList files;
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            files << shelltest::EditorAlbum().Photos()[size_t(i)]->FileName();
        return files;
    }
    // The index is not checked: i must lie between 1 and PhotosUpperBound().
    static CPhoto& P(int i) { return *shelltest::EditorAlbum().Photos()[size_t(i)]; }

    testsupport::ScriptedAnswers dialogs_;
    forms::DialogHandler* previous_ = nullptr;
};

TEST_F(ItemCommands, PagesAndCopiesGoWhereTheUserExpectsAndUndoTakesThemBack)
{
    struct Case {
        const char* what;
        int items, current;
        // The menu is named by a pointer to member, so the table needs no form instance; the click
        // applies it to the live frmEmpty.
        forms::Menu frmEmpty::*menu;
        int at;           // where the new item stands
        int currentAfter; // the current item afterwards
        QString caption, comment;
        int titleFormat;
    } cases[] = {
        {"empty page, nothing current", 3, 0, &frmEmpty::mnuAddEmpty, 4, 4, QString(),
         QStringLiteral("Leere Seite"), -1},
        {"empty page before item 2", 3, 2, &frmEmpty::mnuAddEmpty, 2, 2, QString(),
         QStringLiteral("Leere Seite"), -1},
        {"subtitle before item 2", 3, 2, &frmEmpty::mnuAddSubtitle, 2, 2,
         QStringLiteral("[Zwischenüberschrift]"), QString(), 4},
        {"copy of item 5", 5, 5, &frmEmpty::mnuDuplicatePhoto, 6, 6, QString(), QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeAlbum(c.items, c.current);
        const QStringList before = Files();
        (Menus().*c.menu).Click();
        // Fatal on failure, because the new item is read next by its index. In the rows that
        // append, c.at is the last one: 3 items give place 4, 5 items give place 6.
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), c.items + 1);
        EXPECT_EQ(M().Album.Album_MarkedPhoto, c.currentAfter);
        CPhoto& added = P(c.at);
        EXPECT_EQ(added.Caption, c.caption);
        EXPECT_EQ(added.Comment, c.comment);
        EXPECT_EQ(added.TitleFormat, c.titleFormat);
        EXPECT_EQ(added.ThumbNailIndex, 0) << "its cell is made anew";
        // The copy stands behind its original, so c.current still names the original here: item 5
        // copied is item 5 with its copy at 6. An empty page goes in front instead and pushes the
        // current item from 2 to 3.
        if (c.menu == &frmEmpty::mnuDuplicatePhoto) {
            EXPECT_EQ(added.FileName(), P(c.current).FileName());
            EXPECT_TRUE(added.Selected) << "the copy takes over the selection";
            EXPECT_FALSE(P(c.current).Selected);
        } else {
            EXPECT_EQ(added.FileName(), QString());
        }
        EXPECT_TRUE(M().Album.Album_Changed);
        // One step must hold the whole command, since the single undo below has to bring back the
        // former list.
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(Files(), before);
    }
    // Without a current item there is nothing to copy.
    MakeAlbum(3, 0);
    Menus().mnuDuplicatePhoto.Click();
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(ItemCommands, ThePhotoAsCoverGoesFirstOnceAndCanBeChangedAndUndone)
{
    MakeAlbum(4, 3);
    // The address is kept, not the index: the cover item goes in at place 1 and moves this photo
    // from 3 to 4. Comparing addresses also tells it from the cover item, which has the same file
    // name.
    const CPhoto* third = &P(3);
    Menus().mnuPhotoUseAsTitle.Click();
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 5);
    EXPECT_EQ(P(1).FileName(), QStringLiteral("/bilder/3.jpg"));
    EXPECT_EQ(P(1).Caption, QStringLiteral("Deckblattbild"));
    EXPECT_TRUE(P(1).HideInShow);
    EXPECT_TRUE(P(1).Comment.startsWith(QStringLiteral("Dieses Photo wurde für das Deckblatt")));
    EXPECT_EQ(&P(M().Album.Album_MarkedPhoto), third) << "the current item is still the same photo";
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("FirstWhite"));
    EXPECT_EQ(M().CurrentRegisterPage, 0) << "the cover page shows";

    // A second photo: the cover item keeps its place and takes the new file.
    M().Album.Album_MarkedPhoto = 5;
    // Item 5 is "/bilder/4.jpg", because the cover item has moved the four photos up by one. The
    // count staying at 5 shows that no second cover item came in.
    Menus().mnuPhotoUseAsTitle.Click();
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 5);
    EXPECT_EQ(P(1).FileName(), QStringLiteral("/bilder/4.jpg"));
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(P(1).FileName(), QStringLiteral("/bilder/3.jpg")) << "the first cover photo comes back";
    // The first undo gave the cover item its former file back; this one takes the item out and
    // restores the design set by MakeAlbum.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(Files(), (QStringList{"/bilder/1.jpg", "/bilder/2.jpg", "/bilder/3.jpg", "/bilder/4.jpg"}));
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("LederBlau"));

    // The first photo as cover: no copy, only the design.
    MakeAlbum(2, 1);
    Menus().mnuPhotoUseAsTitle.Click();
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 2);
    EXPECT_EQ(M().Album.Album_CoverName, QStringLiteral("FirstWhite"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

TEST_F(ItemCommands, ThePhotoAsWelcomeBackgroundIsAskedForAndStored)
{
    // The choice is kept in the settings, outside the album, so the command leaves no undo step.
    const QString key = modKorvi::SettingsKey + QStringLiteral("Main");
    MakeAlbum(2, 2);
    struct Case {
        int32_t answer;
        bool extended;
        QString stored;
        int prompts;
    } cases[] = {
        {forms::vbNo, true, QString(), 1},
        {forms::vbYes, true, QStringLiteral("/bilder/2.jpg"), 1},
        {forms::vbYes, false, QStringLiteral("/bilder/2.jpg"), 2},
    };
    for (const Case& c : cases) {
        // The setting is emptied before each case. The last two cases expect the same value, so
        // without this the third would pass on what the second had stored.
        modRegTools::SaveString(key, QStringLiteral("WelcomePageBG"), QString(), registry::HKEY_CURRENT_USER);
        M().ExtendedWelcomePage = c.extended;
        dialogs_.prompts.clear();
        // Two answers are laid out for each case; the second is used when the extended page is off
        // and a further message follows the question.
        dialogs_.answers = {c.answer, forms::vbOK};
        Menus().mnuPhotoUseWelcome.Click();
        EXPECT_EQ(modRegTools::GetString(key, QStringLiteral("WelcomePageBG"), QString(),
                                         registry::HKEY_CURRENT_USER),
                  c.stored);
        ASSERT_EQ(dialogs_.prompts.size(), c.prompts);
        EXPECT_TRUE(dialogs_.prompts[0].startsWith(QLatin1String("Sind Sie sicher")));
        if (c.prompts == 2) {
            EXPECT_TRUE(dialogs_.prompts[1].startsWith(QLatin1String("Die erweiterte Willkommensseite")));
        }
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0) << "nothing of the album changes";
    }
}

} // namespace
