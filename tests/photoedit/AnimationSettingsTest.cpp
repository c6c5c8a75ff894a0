// The stop settings of the animated photo effect and the transition preview
// window: what the dialog opens with, the validity mark of the seconds,
// what OK hands back, the message for a bad number, help; the preview
// window's size.
#include "DialogHelp.h"
#include "DialogLook.h"
#include "photoedit/frmAniPreview.h"
#include "photoedit/frmFunimationSettings.h"
#include "platform/sys/Convert.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/TextTyping.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ClickButton;
using testsupport::RetypeText;

// A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and not blue, as it would be in
// the RRGGBB order of web colours.
constexpr gdi::COLORREF kRed = 0x0000FF;

// Each test runs with the main window started and AppPath pointing at the test's program data.
// AppPath is global, so the old value is kept in saved_ and put back afterwards, or later tests in
// the same process would inherit the changed folder.
class AnimationSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::StartEditorQuietly();
        saved_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
    }
    // This also runs after a failed ASSERT, so a dialog that a test left open is still unloaded
    // here. Both dialogs go before the main window.
    void TearDown() override
    {
        forms::Unload<frmFunimationSettings>();
        forms::Unload<frmAniPreview>();
        modKorvi::AppPath = saved_;
        shelltest::UnloadMainWindowQuietly();
    }
    // Init has to come before Show, because the tests read the controls straight after this
    // returns and expect them to hold the passed values.
    frmFunimationSettings& Open(bool stopAtClick, double stopAfter, bool notDefined)
    {
        frmFunimationSettings& d = forms::Instance<frmFunimationSettings>();
        d.Init(stopAtClick, stopAfter, notDefined);
        d.Show();
        return d;
    }
    QString saved_;
};

TEST_F(AnimationSettings, OpensOnTheItemsValuesOrUndecided)
{
    {
        // A stop time of 0 means no timed stop: the second box is clear, yet the field already
        // offers 5, greyed out until the box is ticked.
        frmFunimationSettings& d = Open(false, 0, false);
        EXPECT_EQ(d.Check1.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.Check2.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.txtStopAfter.Text(), QStringLiteral("5"));
        EXPECT_FALSE(d.txtStopAfter.Enabled());
        EXPECT_EQ(d.txtStopAfter.BackColor(), gdi::GetSysColor(gdi::COLOR_BTNFACE));
        testsupport::Click(d.Check2);
        EXPECT_TRUE(d.txtStopAfter.Enabled());
        EXPECT_EQ(d.txtStopAfter.BackColor(), gdi::RGB(255, 255, 255));
        ClickButton(d.cmdCancel);
        EXPECT_FALSE(frmFunimationSettings::DlgBack_OKClicked);
    }
    {
        frmFunimationSettings& d = Open(true, 2.5, false);
        EXPECT_EQ(d.Check1.Value(), forms::vbChecked);
        EXPECT_EQ(d.Check2.Value(), forms::vbChecked);
        // The expected text goes through the number conversion instead of a literal "2.5", so the
        // test does not fix a decimal separator.
        EXPECT_EQ(d.txtStopAfter.Text(), sys::NumberToText(2.5));
        ClickButton(d.cmdOK);
        // The results are static members of the form, so they can be read once the dialog has
        // closed.
        EXPECT_TRUE(frmFunimationSettings::DlgBack_OKClicked);
        EXPECT_TRUE(frmFunimationSettings::DlgBack_StopAtClick);
        EXPECT_EQ(frmFunimationSettings::DlgBack_StopAfter, 2.5);
        EXPECT_FALSE(frmFunimationSettings::DlgBack_NDefStopAtClick);
        EXPECT_FALSE(frmFunimationSettings::DlgBack_NDefStopAfter);
    }
    {
        // Several items: both undecided; OK without touching them changes nothing.
        frmFunimationSettings& d = Open(false, 0, true);
        EXPECT_EQ(d.Check1.Value(), forms::vbGrayed);
        EXPECT_EQ(d.Check2.Value(), forms::vbGrayed);
        EXPECT_EQ(d.txtStopAfter.Text(), QString());
        ClickButton(d.cmdOK);
        EXPECT_TRUE(frmFunimationSettings::DlgBack_OKClicked);
        EXPECT_TRUE(frmFunimationSettings::DlgBack_NDefStopAtClick);
        EXPECT_TRUE(frmFunimationSettings::DlgBack_NDefStopAfter);
        // The time comes back as 0 here too, so a caller must look at the undecided flag before
        // using the number.
        EXPECT_EQ(frmFunimationSettings::DlgBack_StopAfter, 0.0);
    }
}

TEST_F(AnimationSettings, SecondsAreCheckedAndABadNumberKeepsTheDialogOpen)
{
    testsupport::ScriptedAnswers answers;
    // The handler refers to answers, which is declared first and therefore destroyed last.
    forms::ScopedDialogHandler scope(answers);
    frmFunimationSettings& d = Open(false, 4, false);
    // The empty text comes last and is what stands in the field when OK is clicked. The single
    // prompt counted below also shows that typing bad numbers raises no message by itself.
    for (const char* bad : {"0", "-3", "abc", ""}) {
        RetypeText(d.txtStopAfter, QString::fromLatin1(bad));
        EXPECT_EQ(d.txtStopAfter.ForeColor(), kRed) << bad;
    }
    ClickButton(d.cmdOK);
    EXPECT_TRUE(d.Loaded());
    // ASSERT rather than EXPECT, since the next lines index the first entry and must not run on an
    // empty list.
    ASSERT_EQ(answers.prompts.size(), 1);
    EXPECT_EQ(answers.prompts[0],
              QStringLiteral("Sie haben eine ungültige Zahl eingegeben. Bitte geben Sie eine "
                             "Zahl ein, die größer als 0 ist."));
    EXPECT_EQ(answers.titles[0], QStringLiteral("Tesmo Korvi 3"));

    RetypeText(d.txtStopAfter, sys::NumberToText(2.5));
    EXPECT_EQ(d.txtStopAfter.ForeColor(), gdi::RGB(0, 0, 0));
    ClickButton(d.cmdOK);
    EXPECT_FALSE(d.Loaded());
    EXPECT_EQ(frmFunimationSettings::DlgBack_StopAfter, 2.5);

    frmFunimationSettings& help = Open(false, 0, false);
    EXPECT_EQ(photoedittest::HelpTopicsOpened(help, help.btnHelp),
              (QStringList{"usage_edit_funimsettings", "usage_edit_funimsettings"}));
    photoedittest::UseProgramLook();
    // Without this unload, the picture would reuse the dialog opened before the program look was
    // set.
    forms::Unload<frmFunimationSettings>();
    photoedittest::SaveDialogSnapshot(Open(true, 0, false), "photoedit_animation_stop");
}

TEST_F(AnimationSettings, ThePreviewWindowIsAsLargeAsAsked)
{
    struct Case {
        int32_t w, h;
    };
    // The square size alone could not reveal swapped width and height; 160 by 120 does. Unloading
    // after each round lets the second size start from a new window.
    for (const Case c : {Case{90, 90}, Case{160, 120}}) {
        frmAniPreview& p = forms::Instance<frmAniPreview>();
        p.Init(c.w, c.h);
        p.Show();
        EXPECT_EQ(p.ScaleWidth(), c.w);
        EXPECT_EQ(p.ScaleHeight(), c.h);
        EXPECT_EQ(p.Width(), c.w) << "no caption, no border";
        EXPECT_EQ(p.Viewer.UserControl.Left(), 0);
        EXPECT_EQ(p.Viewer.UserControl.Top(), 0);
        EXPECT_EQ(p.Viewer.UserControl.Width(), c.w);
        EXPECT_EQ(p.Viewer.UserControl.Height(), c.h);
        forms::Unload<frmAniPreview>();
    }
}

} // namespace
