// The manual launcher, the dialogs' help key and the main window's context help.
#include "core/AlbumDocument.h"
#include "core/modKorviGlobals.h"
#include "display/QzPicView.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAlbSett.h"
#include "editing/frmNewAlbum.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmVisual.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"
#include "showedit/frmSound.h"
#include "support/FakeProgram.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A program folder with a stand-in "manuo" that notes its arguments.
class FakeManual : public ::testing::Test {
protected:
    // The folder name contains a blank, so each test that starts the manual also covers a program
    // path with a blank in it. The trailing slash matters: the tests append "manuo" directly to
    // folder_.
    void SetUp() override
    {
        // AppPath is a global that outlives the fixture, so the old value is kept here for
        // TearDown to put back; otherwise later tests would look for the manual in this folder.
        savedAppPath_ = modKorvi::AppPath;
        folder_ = testsupport::HomeDir() + QStringLiteral("/prog dir/");
        QDir().mkpath(folder_);
        modKorvi::AppPath = folder_;
    }
    void TearDown() override { modKorvi::AppPath = savedAppPath_; }

    // Not called from SetUp, because the test for a missing manual needs the folder without the
    // program. A test that expects a start must call this first.
    void InstallManual() { testsupport::InstallArgumentRecorder(folder_ + QStringLiteral("manuo")); }

    // The arguments the manual was started with; empty when it did not start in time.
    QStringList StartedWith()
    {
        return testsupport::TakeRecordedArguments(folder_ + QStringLiteral("manuo"));
    }

    QString folder_;
    QString savedAppPath_;
};

TEST_F(FakeManual, CommandIsTheManualBesideTheProgramWithTheTopicAsOneArgument)
{
    // With onTop the switch "-a" comes before the topic. The third topic has blanks and a
    // semicolon: split at the blanks it would give five arguments, but the list must hold exactly
    // one.
    struct Case {
        QString topic;
        bool onTop;
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("usage_lib_view"), false, {QStringLiteral("usage_lib_view")}},
        {QStringLiteral("usage_show"), true, {QStringLiteral("-a"), QStringLiteral("usage_show")}},
        {QStringLiteral("a b; rm -rf x"), false, {QStringLiteral("a b; rm -rf x")}},
    };
    for (const Case& c : cases) {
        // HelpCommand only builds the command, so this test needs no installed manual.
        const modKorvi::ManualCommand command = modKorvi::HelpCommand(c.topic, c.onTop);
        EXPECT_EQ(command.Program, folder_ + QStringLiteral("manuo"));
        EXPECT_EQ(command.Arguments, c.arguments) << c.topic.toStdString();
    }
}

TEST_F(FakeManual, StartsTheManualDetachedWithItsArguments)
{
    InstallManual();
    forms::ScriptedDialogs dialogs; // no message box expected
    // Declared after dialogs, so it is destroyed first and the handler does not outlast the object
    // it was given.
    forms::ScopedDialogHandler scoped(dialogs);
    modKorvi::ShowHelpTopic(QStringLiteral("usage_show_zoom"), true);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would otherwise split the macro's arguments.
    EXPECT_EQ(StartedWith(), (QStringList{QStringLiteral("-a"), QStringLiteral("usage_show_zoom")}));
    // A topic with blanks and shell characters stays one argument.
    modKorvi::ShowHelpTopic(QStringLiteral("x y;$(false)"), false);
    EXPECT_EQ(StartedWith(), QStringList{QStringLiteral("x y;$(false)")});
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(FakeManual, MissingManualIsReportedOncePerRequest)
{
    forms::ScriptedDialogs dialogs;
    // One answer for each of the two requests below, since the second failure must be reported
    // again and not be suppressed by the first.
    dialogs.Answer(forms::vbOK).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(dialogs);
    modKorvi::ShowHelpTopic(QStringLiteral("start"));
    modKorvi::ShowHelpTopic(QStringLiteral("usage_show"), true);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    for (const auto& call : dialogs.Calls()) {
        EXPECT_EQ(call.text, QStringLiteral("Das Handbuch (Programm manuo) konnte nicht geöffnet werden"));
        EXPECT_EQ(call.title, QStringLiteral("Tesmo Korvi"));
        EXPECT_EQ(call.icon, forms::vbExclamation);
        EXPECT_EQ(call.buttons, forms::vbOKOnly);
        EXPECT_FALSE(call.unexpected);
    }
}

TEST_F(FakeManual, HelpKeyOfADialogAnswersF1Only)
{
    InstallManual();
    // The key is a variable because the handler changes it: 0 tells the caller that the key is
    // used up, while a key it does not handle must keep its value.
    int key = forms::vbKeyF2;
    EXPECT_FALSE(modKorvi::HelpKeyDown(key, 0, QStringLiteral("usage_settings")));
    EXPECT_EQ(key, forms::vbKeyF2);
    key = forms::vbKeyF1;
    EXPECT_TRUE(modKorvi::HelpKeyDown(key, 0, QStringLiteral("usage_settings")));
    EXPECT_EQ(key, 0); // swallowed
    EXPECT_EQ(StartedWith(), QStringList{QStringLiteral("usage_settings")});
}

TEST_F(FakeManual, EachDialogOpensItsOwnTopicOnF1)
{
    InstallManual();
    frmNewAlbum newAlbum;
    frmSavePic savePic;
    // Declared before the settings dialog that receives it, so the document is destroyed after the
    // dialog.
    AlbumDocument album;
    frmAlbSett albumSettings(album, [](const QString&) {});
    frmEditShelves shelves;
    frmVisual visual;
    frmSound sound;
    const struct {
        forms::Form* dialog;
        const char* topic;
    } cases[] = {
        {&newAlbum, "usage_newalb"},
        {&savePic, "usage_storeedits"},
        {&albumSettings, "usage_albsettings"},
        {&shelves, "usage_editshelves"},
        {&visual, "usage_visual"},
        {&sound, "usage_edit_sound"},
    };
    for (const auto& c : cases) {
        // The handler is called directly below, which would work without KeyPreview. In the
        // running dialog the form sees F1 before the focused control only when this is set, so it
        // is checked separately.
        EXPECT_TRUE(c.dialog->KeyPreview) << c.topic;
        int key = forms::vbKeyF1;
        c.dialog->Form_KeyDown(key, 0);
        EXPECT_EQ(key, 0) << c.topic;
        // Collecting the arguments in each pass also keeps one dialog's start from being mistaken
        // for the next one's.
        EXPECT_EQ(StartedWith(), QStringList{QLatin1String(c.topic)});
    }
}

// ---------------------------------------------------------------- the main window

class ContextHelp : public FakeManual {
protected:
    void SetUp() override
    {
        // The base comes first so that AppPath already points to the test folder when the main
        // window is constructed; TearDown runs in the opposite order.
        FakeManual::SetUp();
        form_ = std::make_unique<frmMain>();
    }
    void TearDown() override
    {
        form_.reset();
        FakeManual::TearDown();
    }
    frmMain& F() { return *form_; }
    std::unique_ptr<frmMain> form_;
};

TEST_F(ContextHelp, TopicFollowsPageModeAndFocusKey)
{
    // In the library's edit mode, delete mode wins over the focus key, and the focus key over the
    // page's general topic; view mode ignores the focus key. A focus key becomes a topic by the
    // prefix "usage_", as "editfldobjs" gives "usage_editfldobjs". On page 1 it counts only with
    // register page 1, and an unknown page gives an empty topic.
    struct Case {
        const char* name;
        int32_t page;
        bool editMode;
        bool delMode;
        bool renMode;
        int16_t registerPage;
        bool editPhotoMode;
        int32_t cutMode; // -1: no picture view
        const char* focusKey;
        const char* topic;
    } cases[] = {
        {"library, view mode", 0, false, false, false, 0, false, -1, "editfldobjs", "usage_lib_view"},
        {"library, delete mode beats focus", 0, true, true, false, 0, false, -1, "editfldobjs",
         "usage_deletealb"},
        {"library, rename mode", 0, true, false, true, 0, false, -1, "", "usage_renamealb"},
        {"library, focus key", 0, true, false, false, 0, false, -1, "editfldobjs", "usage_editfldobjs"},
        {"library, edit mode", 0, true, false, false, 0, false, -1, "", "usage_lib_edit"},
        {"cover page", 1, true, false, false, 0, false, -1, "setphototitle", "usage_alb_edit"},
        {"photos page, cut frame beats focus", 1, true, false, false, 1, true, 1, "setphototitle",
         "usage_edit_cut"},
        {"photos page, view not cutting", 1, true, false, false, 1, true, 0, "", "usage_alb_photos"},
        {"photos page, caption had the focus", 1, true, false, false, 1, false, -1, "setphototitle",
         "usage_setphototitle"},
        {"photos page, no focus key", 1, true, false, false, 1, false, -1, "", "usage_alb_photos"},
        {"album view page", 2, false, false, false, 0, false, -1, "setphototitle", "usage_alb_view"},
        {"welcome page", 3, false, false, false, 0, false, -1, "", "usage_welcome"},
        {"no page", 7, false, false, false, 0, false, -1, "", ""},
    };
    for (const Case& c : cases) {
        // One window serves all rows, so every input is set anew in each pass and nothing carries
        // over from the row before.
        F().SelPage = c.page;
        F().EditMode = c.editMode;
        F().Library().SetRegalDelMode(c.delMode);
        F().Library().SetRegalRenMode(c.renMode);
        F().CurrentRegisterPage = c.registerPage;
        F().Album_EditPhotoMode = c.editPhotoMode;
        // Without this, the view made for the "view not cutting" row would still exist in the next
        // row, whose -1 asks for none.
        F().picView.reset();
        if (c.cutMode >= 0) {
            F().picView = std::make_unique<QzPicView>(&F().picRegisterPage[1]);
            F().picView->SizeMode = c.cutMode;
        }
        F().FocusHelpKey = QLatin1String(c.focusKey);
        EXPECT_EQ(F().ContextHelpTopic(), QLatin1String(c.topic)) << c.name;
    }
}

TEST_F(ContextHelp, F1StartsTheTopicWithoutTheOnTopSwitch)
{
    InstallManual();
    F().SelPage = 0;
    F().EditMode = false;
    F().ContextHelp();
    // The list must match whole, so a leading "-a" would fail here.
    EXPECT_EQ(StartedWith(), QStringList{QStringLiteral("usage_lib_view")});
}

TEST_F(ContextHelp, FocusStoresTheControlsHelpKey)
{
    // The same check box has two help keys, chosen by the selected item's type when it gets the
    // focus: 1 gives "edit_vidauto", 0 gives "autoshow2".
    F().Album_SelectionItemType = 1;
    F().chkAutoShowNext.GotFocus();
    EXPECT_EQ(F().FocusHelpKey, QStringLiteral("edit_vidauto"));
    F().Album_SelectionItemType = 0;
    F().chkAutoShowNext.GotFocus();
    EXPECT_EQ(F().FocusHelpKey, QStringLiteral("autoshow2"));
    F().txtPhotoTitle.GotFocus();
    EXPECT_EQ(F().FocusHelpKey, QStringLiteral("setphototitle"));
    // Runs last, while a key is still stored, so the empty result shows that the photo list clears
    // it.
    F().PhotoList().picPhotoList.GotFocus();
    EXPECT_TRUE(F().FocusHelpKey.isEmpty());
}

TEST_F(ContextHelp, IntroductionOpensOnceAfterStart)
{
    InstallManual();
    EXPECT_EQ(F().tmrShowIntro.Interval(), 200);
    F().tmrShowIntro.SetEnabled(true);
    // Calling the handler directly spares the 200 ms wait. It must switch the timer off itself, or
    // the introduction would open again at each interval.
    F().tmrShowIntro.OnTimer();
    EXPECT_FALSE(F().tmrShowIntro.Enabled());
    EXPECT_EQ(StartedWith(), QStringList{QStringLiteral("welcome")});
}

} // namespace
