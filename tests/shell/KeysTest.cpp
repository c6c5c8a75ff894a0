// The keys of the main window: the function keys and the keys that start
// the presentation from the album's cover.
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/FakeProgram.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

enum : int { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = &shelltest::LoadMainWindowQuietly();
        savedAppPath_ = modKorvi::AppPath;
        shelltest::EditorAlbum().ClearPhotos();
        for (int i = 1; i <= 6; ++i)
            shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
    }
    void TearDown() override
    {
        modKorvi::AppPath = savedAppPath_;
        shelltest::UnloadMainWindowQuietly();
    }
    frmMain& M() { return *main_; }

    static QString Started() { return shelltest::StartedShow(); }

    // A manual beside the program that notes the arguments it was started with;
    // returns its path.
    QString InstallManual()
    {
        const QString folder = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(folder);
        testsupport::InstallArgumentRecorder(folder + QStringLiteral("manuo"));
        modKorvi::AppPath = folder;
        return folder + QStringLiteral("manuo");
    }

    frmMain* main_ = nullptr;
    QString savedAppPath_;
};

} // namespace

TEST_F(Keys, StartKeysDependOnPageModeAndRegister)
{
    struct Case {
        const char* name;
        int page;
        bool editMode;
        int reg;
        int marked;
        int showMode;
        int key;
        int shift;
        const char* started;
        bool consumed;
    };
    const Case cases[] = {
        // Enter and the forward keys start at the first item, the back keys at the last.
        {"enter", 2, false, 0, 0, 1, 13, None, "show at 2", true},
        {"space", 2, false, 0, 0, 1, 32, None, "show at 2", false},
        {"page down two pages", 2, false, 0, 0, 2, 34, None, "view 2 at 2,3,5,6 opened", false},
        {"home", 2, false, 0, 0, 1, 36, None, "show at 2", false},
        {"right", 2, false, 0, 0, 1, 39, None, "show at 2", false},
        {"shift down", 2, false, 0, 0, 3, 40, Shift, "view 1 at 2,3,5 opened", false},
        {"pad plus", 2, false, 0, 0, 1, 107, None, "show at 2", false},
        {"plus", 2, false, 0, 0, 1, 187, None, "show at 2", false},
        {"backspace", 2, false, 0, 0, 1, 8, None, "show at 9", false},
        {"page up", 2, false, 0, 0, 1, 33, None, "show at 9", false},
        {"end one page", 2, false, 0, 0, 3, 35, None, "view 1 at 9 opened", false},
        {"left", 2, false, 0, 0, 1, 37, None, "show at 9", false},
        {"ctrl up", 2, false, 0, 0, 1, 38, Ctrl, "show at 9", false},
        {"pad minus", 2, false, 0, 0, 1, 109, None, "show at 9", false},
        {"minus", 2, false, 0, 0, 1, 189, None, "show at 9", false},
        // Only on the album view page.
        {"enter on edit page", 1, true, 1, 0, 1, 13, None, "", false},
        {"space on library", 0, false, 0, 0, 1, 32, None, "", false},
        // F4 alone does nothing.
        {"f4 on view page", 2, false, 0, 0, 1, 115, None, "", false},
        // Shift+F5: always the album show, on the album edit page only.
        {"shift f5", 1, true, 0, 0, 2, 116, Shift, "show at 2", false},
        {"shift f5 in view mode", 2, false, 0, 0, 1, 116, Shift, "", false},
        // Ctrl+F5: the current photo, on the photos page only.
        {"ctrl f5", 1, true, 1, 4, 1, 116, Ctrl, "show at 4", false},
        {"ctrl f5 on cover page", 1, true, 0, 4, 1, 116, Ctrl, "", false},
        {"ctrl f5 without photo", 1, true, 1, 0, 1, 116, Ctrl, "", false},
    };
    // Ten items, hidden at both ends and at 4: the forward keys search forward
    // from the first, the back keys backward from the last; only the
    // current photo is shown without the check.
    const auto& photos = shelltest::EditorAlbum().Photos();
    while (photos.size() <= 10)
        shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
    for (int i : {1, 4, 10})
        photos[size_t(i)]->HideInShow = true;
    for (const Case& c : cases) {
        M().SelPage = c.page;
        M().EditMode = c.editMode;
        M().CurrentRegisterPage = int16_t(c.reg);
        M().Album.Album_MarkedPhoto = c.marked;
        M().Album.Album_ShowMode = c.showMode;
        int key = c.key;
        M().Form_KeyDown(key, c.shift);
        EXPECT_EQ(Started(), QString::fromUtf8(c.started)) << c.name;
        EXPECT_EQ(key == 0, c.consumed) << c.name;
        forms::Unload<frmPresentation>();
        forms::Unload<frmPageView>();
    }
}

TEST_F(Keys, ModeKeysSwitchViewAndEditMode)
{
    struct Case {
        const char* name;
        int page;
        bool editMode;
        int key;
        int shift;
        bool editModeAfter;
        int pageAfter;
    };
    const Case cases[] = {
        {"f5 in view mode", 0, false, 116, None, false, 0},
        {"f5 in edit mode", 0, true, 116, None, false, 0},
        {"f5 alt in edit mode", 0, true, 116, Alt, false, 0},
        {"f6 in edit mode", 0, true, 117, None, true, 0},
        {"f6 in view mode", 0, false, 117, Shift, true, 0},
        {"f7 from view", 0, false, 118, None, true, 0},
        {"f7 from edit", 0, true, 118, Ctrl, false, 0},
        // On the welcome page F5 and F6 also show the library.
        {"f5 on welcome in view mode", 3, false, 116, None, false, 3},
        {"f5 on welcome in edit mode", 3, true, 116, None, false, 0},
        {"f6 on welcome", 3, false, 117, None, true, 0},
    };
    for (const Case& c : cases) {
        M().ShowPage(c.page);
        M().EditMode = c.editMode;
        M().Library().SetBooks({}, {});
        int key = c.key;
        M().Form_KeyDown(key, c.shift);
        EXPECT_EQ(M().EditMode, c.editModeAfter) << c.name;
        EXPECT_EQ(M().SelPage, c.pageAfter) << c.name;
        EXPECT_EQ(Started(), QString()) << c.name;
    }
    // F6 on the welcome page put the placeholder book for a new album on the shelf.
    ASSERT_FALSE(M().Library().AlbumPaths().isEmpty());
    EXPECT_EQ(M().Library().AlbumPaths().last(), QString());
}

TEST_F(Keys, OpenShowOrPageViewOnlyComesToTheFront)
{
    M().SelPage = 2;
    M().EditMode = false;
    forms::Instance<frmPageView>().Show();
    int key = 118; // F7
    M().Form_KeyDown(key, None);
    EXPECT_FALSE(M().EditMode);
    key = 13;
    M().Form_KeyDown(key, None);
    EXPECT_EQ(forms::Instance<frmPageView>().CurrentPage().PhotoCount(), 0) << "the book was not opened";
    EXPECT_EQ(key, 13);
    forms::Unload<frmPageView>();

    forms::Instance<frmPresentation>().Show();
    M().Form_KeyDown(key, None);
    EXPECT_EQ(forms::Instance<frmPresentation>().ActivePhoto, 0) << "the show was not started";
}

TEST_F(Keys, F1OpensTheManual)
{
    const QString args = InstallManual();
    M().SelPage = 0;
    M().EditMode = false;
    int key = 112;
    M().Form_KeyDown(key, Ctrl);
    EXPECT_EQ(testsupport::TakeRecordedArguments(args), QStringList{QStringLiteral("start")});
    M().Form_KeyDown(key, None);
    EXPECT_EQ(testsupport::TakeRecordedArguments(args), QStringList{M().ContextHelpTopic()});
    M().Form_KeyDown(key, Shift | Ctrl);
    EXPECT_EQ(testsupport::TakeRecordedArguments(args), QStringList{M().ContextHelpTopic()});
}

TEST_F(Keys, F4ClosesTheAlbumOrTheProgram)
{
    // Ctrl+F4 on the library page, Ctrl+Alt+F4 and Shift+F4 do nothing.
    M().ShowPage(0);
    int key = 115;
    M().Form_KeyDown(key, Ctrl);
    M().Form_KeyDown(key, Ctrl | Alt);
    M().Form_KeyDown(key, Shift);
    EXPECT_TRUE(forms::IsLoaded<frmMain>());
    EXPECT_EQ(M().SelPage, 0);

    // Ctrl+F4 on an album page closes the album and shows the library.
    M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Alben/Offen.kvb");
    M().ShowPage(2);
    M().Form_KeyDown(key, Ctrl);
    EXPECT_EQ(M().SelPage, 0);
    EXPECT_TRUE(forms::IsLoaded<frmMain>());

    // Alt+F4 ends the program's window.
    M().Form_KeyDown(key, Alt);
    EXPECT_FALSE(forms::IsLoaded<frmMain>());
}
