// The multiple-cut options dialog: the screen's ratio, the user's own ratio
// with its validity marks, the orientation choice that follows the ratio,
// OK (hidden, still loaded), Abbrechen and help.
#include "DialogHelp.h"
#include "DialogLook.h"
#include "photoedit/frmCutMultiple.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/System.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TextTyping.h"
#include "support/WidgetInput.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::ClickButton;

// A COLORREF keeps red in its lowest byte, so 0xFF is pure red and not blue.
constexpr gdi::COLORREF kRed = 0xFF;

// Needs the quiet editor but no album, so it does not build on the photos page. The program path
// points at the test's program data while a test runs.
class CutMultipleDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::StartEditorQuietly();
        saved_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
    }
    // The dialog goes before the main window, and the path is put back for whichever test follows
    // in the same process.
    void TearDown() override
    {
        forms::Unload<frmCutMultiple>();
        modKorvi::AppPath = saved_;
        shelltest::UnloadMainWindowQuietly();
    }
    frmCutMultiple& Open()
    {
        frmCutMultiple& d = forms::Instance<frmCutMultiple>();
        d.Show();
        return d;
    }
    QString saved_;
};

TEST_F(CutMultipleDialog, ReduceRatioFindsTheSmallestWholeRatio)
{
    struct Case {
        int32_t x, y, rx, ry;
    };
    // 1366 x 768 shares only the factor 2 and ends at 683:384, while 1920 x 1080 shares 120 and
    // ends at 16:9. Ratios without a common factor stay as they are, and so does one with a zero
    // side.
    const Case cases[] = {{1024, 768, 4, 3}, {1280, 1024, 5, 4}, {1366, 768, 683, 384}, {1920, 1080, 16, 9},
                          {600, 600, 1, 1},  {7, 5, 7, 5},       {1, 9, 1, 9},          {0, 5, 0, 5}};
    for (const Case& c : cases) {
        // ReduceRatio changes its arguments in place, so it works on copies and the messages can
        // still name the original pair.
        int32_t x = c.x, y = c.y;
        frmCutMultiple::ReduceRatio(x, y);
        EXPECT_EQ(x, c.rx) << c.x << "x" << c.y;
        EXPECT_EQ(y, c.ry) << c.x << "x" << c.y;
    }
}

TEST_F(CutMultipleDialog, OpensOnTheScreensRatio)
{
    int32_t sx = sys::ScreenSize().width(), sy = sys::ScreenSize().height();
    frmCutMultiple::ReduceRatio(sx, sy);
    // The checks below expect the landscape choice and FmtCode 1, which a portrait screen would
    // not give.
    ASSERT_LE(sy, sx) << "a landscape screen";
    frmCutMultiple& d = Open();
    EXPECT_EQ(d.optScreen.Caption(), QStringLiteral("Bildschirmformat (%1:%2)").arg(sx).arg(sy));
    EXPECT_TRUE(d.optScreen.Value());
    // The fields show the screen's ratio although they are disabled, so the user sees which
    // numbers will be used.
    EXPECT_EQ(d.txtFmtX.Text(), QString::number(sx));
    EXPECT_EQ(d.txtFmtY.Text(), QString::number(sy));
    EXPECT_FALSE(d.txtFmtX.Enabled());
    EXPECT_FALSE(d.txtFmtY.Enabled());
    EXPECT_TRUE(d.optOldIgnore.Value());
    EXPECT_TRUE(d.optUsePhotosQuer.Value());
    EXPECT_EQ(d.FmtCode, 1);
    // The hint names the ratio turned round, height before width: on a 16:9 screen portrait photos
    // would get 9:16.
    EXPECT_EQ(
        d.Label2.Caption(),
        QStringLiteral("(Wenn Sie diese Einstellung wählen, werden die hochformatigen Photos ins Format "
                       "%1:%2 zugeschnitten)")
            .arg(sy)
            .arg(sx));
    EXPECT_EQ(d.optUsePhotosForce.ToolTipText(),
              QStringLiteral(" Schneidet alle Photos ins angegebene Format zu "));
    EXPECT_FALSE(d.DlgBack_OK);
}

TEST_F(CutMultipleDialog, TheUsersRatioChoosesTheOrientation)
{
    frmCutMultiple& d = Open();
    testsupport::Click(d.optUserFmt);
    EXPECT_TRUE(d.txtFmtX.Enabled());
    EXPECT_EQ(d.txtFmtX.BackColor(), gdi::GetSysColor(gdi::COLOR_WINDOW));

    // 2:3 is portrait: "Querformat" gives way to "Hochformat".
    testsupport::RetypeText(d.txtFmtX, QStringLiteral("2"));
    testsupport::RetypeText(d.txtFmtY, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(d.FmtX, 2);
    EXPECT_DOUBLE_EQ(d.FmtY, 3);
    // FmtCode is 1 for a landscape or square ratio and 2 for a portrait one.
    EXPECT_EQ(d.FmtCode, 2);
    EXPECT_TRUE(d.optUsePhotosHoch.Value());
    EXPECT_EQ(
        d.Label2.Caption(),
        QStringLiteral("(Wenn Sie diese Einstellung wählen, werden die querformatigen Photos ins Format "
                       "3:2 zugeschnitten)"));

    // A square counts as landscape; a choice of "all photos" stays.
    testsupport::Click(d.optUsePhotosForce);
    // The width is still 2, so this makes 2:2 and then 2:5 below. FmtCode follows both times, from
    // 1 to 2, but the choice of all photos does not depend on orientation and is left alone.
    testsupport::RetypeText(d.txtFmtY, QStringLiteral("2"));
    EXPECT_EQ(d.FmtCode, 1);
    EXPECT_TRUE(d.optUsePhotosForce.Value());
    testsupport::RetypeText(d.txtFmtY, QStringLiteral("5"));
    EXPECT_EQ(d.FmtCode, 2);
    EXPECT_TRUE(d.optUsePhotosForce.Value());
}

TEST_F(CutMultipleDialog, InvalidFieldsTurnRedAndDisableOk)
{
    frmCutMultiple& d = Open();
    testsupport::Click(d.optUserFmt);
    const gdi::COLORREF normal = gdi::GetSysColor(gdi::COLOR_BTNTEXT);
    // Nothing typed, no number, zero and a negative number: none of them can be one side of a
    // ratio. Only the field at fault turns red.
    for (const char* bad : {"", "x", "0", "-4"}) {
        testsupport::RetypeText(d.txtFmtX, QString::fromLatin1(bad));
        EXPECT_EQ(d.txtFmtX.ForeColor(), kRed) << bad;
        EXPECT_EQ(d.txtFmtY.ForeColor(), normal) << bad;
        EXPECT_FALSE(d.btnOK.Enabled()) << bad;
        // A valid number between the bad ones shows that the mark goes away again, and gives each
        // pass a clean start.
        testsupport::RetypeText(d.txtFmtX, QStringLiteral("16"));
        EXPECT_EQ(d.txtFmtX.ForeColor(), normal) << bad;
        EXPECT_TRUE(d.btnOK.Enabled()) << bad;
    }

    // Back on the screen's ratio both fields count as valid, whatever they hold.
    testsupport::RetypeText(d.txtFmtY, QStringLiteral("abc"));
    EXPECT_FALSE(d.btnOK.Enabled());
    testsupport::Click(d.optScreen);
    EXPECT_TRUE(d.btnOK.Enabled());
    EXPECT_EQ(d.txtFmtY.ForeColor(), normal);
    EXPECT_FALSE(d.txtFmtY.Enabled());
    EXPECT_EQ(d.txtFmtY.BackColor(), gdi::GetSysColor(gdi::COLOR_BTNFACE));
}

TEST_F(CutMultipleDialog, OkHidesAndKeepsTheChoiceCancelUnloads)
{
    {
        frmCutMultiple& d = Open();
        testsupport::Click(d.optUserFmt);
        testsupport::RetypeText(d.txtFmtX, QStringLiteral("3"));
        testsupport::RetypeText(d.txtFmtY, QStringLiteral("2"));
        testsupport::Click(d.optOldUse);
        testsupport::Click(d.optUsePhotosOld);
        ClickButton(d.btnOK);
        // Hidden but loaded, so whoever opened the dialog can still read the options; unloading it
        // is then that caller's task.
        EXPECT_TRUE(d.Loaded());
        EXPECT_FALSE(d.Visible());
        EXPECT_TRUE(d.DlgBack_OK);
        EXPECT_DOUBLE_EQ(d.FmtX, 3);
        EXPECT_DOUBLE_EQ(d.FmtY, 2);
        EXPECT_EQ(d.FmtCode, 1);
        EXPECT_TRUE(d.optOldUse.Value());
        EXPECT_TRUE(d.optUsePhotosOld.Value());
        forms::Unload<frmCutMultiple>();
    }
    {
        frmCutMultiple& d = Open();
        ClickButton(d.btnCancel);
        EXPECT_FALSE(d.Loaded());
        // The block before ended with DlgBack_OK true, so this also shows that a newly loaded
        // dialog starts from false.
        EXPECT_FALSE(d.DlgBack_OK);
    }
    frmCutMultiple& d = Open();
    EXPECT_EQ(photoedittest::HelpTopicsOpened(d, d.btnHelp),
              (QStringList{"usage_edit_cutmultiple", "usage_edit_cutmultiple"}));
    EXPECT_TRUE(d.Visible());
    // Unloaded first, so that the dialog for the snapshot is created after the program's look has
    // been set.
    forms::Unload<frmCutMultiple>();
    photoedittest::UseProgramLook();
    photoedittest::SaveDialogSnapshot(Open(), "photoedit_cut_multiple");
}

} // namespace
