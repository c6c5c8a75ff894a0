// The visual-effects dialog: the boxes from the settings and the stored
// exclusions (ticked, clear, grey), the speed analysis on a fast, a middling
// and a slow virtual clock, what OK hands on and writes (the random pool at
// once), Cancel, help; and the random-effect choice as the user ticks it.
#include "DialogHelp.h"
#include "DialogLook.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modRegTools.h"
#include "gfx/IconCollection.h"
#include "library/LibraryPage.h"
#include "photoedit/frmRandomEffects.h"
#include "photoedit/frmVisual.h"
#include "platform/sys/Clock.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/QuietEditor.h"
#include "support/WidgetInput.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

using testsupport::ClickButton;

// What Stored returns when there is no value. It is neither 0 nor the 1 that marks an exclusion,
// so a deleted value cannot be mistaken for a stored one.
constexpr int32_t kMissing = -12345;

int32_t Stored(int32_t effect)
{
    return modRegTools::GetLong(modKorvi::RandomDontUseKey, QString::number(effect), kMissing,
                                registry::HKEY_CURRENT_USER);
}

// Writes the store only. The pool that InPool searches stays as it is until it is loaded again or
// the dialog's OK rebuilds it.
void Exclude(int32_t effect)
{
    modRegTools::SaveLong(modKorvi::RandomDontUseKey, QString::number(effect), 1,
                          registry::HKEY_CURRENT_USER);
}

// The pool counts from 1 to RandomEffectCount, so slot 0 is not looked at; with a count of 0 the
// answer is false.
bool InPool(int32_t effect)
{
    for (int32_t i = 1; i <= modAlsoInViewer::RandomEffectCount; ++i)
        if (modAlsoInViewer::RandomEffectList[size_t(i)] == effect)
            return true;
    return false;
}

// The six effects behind chkCompliEffects. 30 lies between them but is not one of them, and the
// tests use it as the counter-check.
constexpr int32_t kCostly[] = {28, 29, 31, 32, 33, 34};

class VisualEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window starts first and the path is saved afterwards, so TearDown puts back the
        // folder that the start left.
        shelltest::StartEditorQuietly();
        saved_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        modKorvi::LoadRandomEffects();
    }
    void TearDown() override
    {
        // Both dialogs are closed here too, because an ASSERT can end a test before its own OK or
        // Cancel.
        forms::Unload<frmVisual>();
        forms::Unload<frmRandomEffects>();
        modKorvi::AppPath = saved_;
        shelltest::UnloadMainWindowQuietly();
        modKorvi::LoadRandomEffects();
    }
    frmVisual& Open()
    {
        frmVisual& d = forms::Instance<frmVisual>();
        d.Show();
        return d;
    }
    // The ten boxes as 0 / 1 / 2, in the dialog's order.
    static std::vector<int> States(frmVisual& d)
    {
        std::vector<int> states;
        for (forms::CheckBox* box :
             {&d.chkAnimateEditMode, &d.chkExtendedWelcomePage, &d.chkAnimateBars, &d.chkAnimateOpenAlbum,
              &d.chkAnimateShelves, &d.chkAnimateAlbums, &d.chkDrawShadows, &d.chkPageViewShadow,
              &d.chkAniZoom, &d.chkCompliEffects})
            states.push_back(box->Value());
        return states;
    }
    QString saved_;
};

TEST_F(VisualEffects, BoxesShowTheSettingsAndTheStoredExclusions)
{
    const testsupport::EditorFace m = testsupport::Editor();
    m.AnimateEditMode = true, m.ExtendedWelcomePage = false, m.BarAnimations = true,
    m.Library().Settings().AnimateOpenAlbum = false;
    // SettRegalDontAnimate is the reverse of its box: true means that chkAnimateShelves is clear,
    // the fifth value in the expected list.
    m.Library().Settings().SettRegalDontAnimate = true, m.Library().Settings().AnimateAlbums = true,
    m.Library().Settings().DrawShadows = false;
    modAlsoInViewer::CfgPageViewShadow = true;
    modKorvi::CfgAnimateZoom = false;
    struct Case {
        const char* what;
        std::vector<int32_t> excluded;
        int state;
    };
    const Case cases[] = {
        {"none excluded", {}, forms::vbChecked},
        {"all six excluded", {28, 29, 31, 32, 33, 34}, forms::vbUnchecked},
        {"some excluded", {28, 31}, forms::vbGrayed},
        {"an excluded cheap one does not count", {30, 5}, forms::vbChecked},
    };
    for (const Case& c : cases) {
        // The store outlasts a round. Without this the 28 and 31 of the third case would still be
        // there in the fourth, and its box would be grey instead of ticked.
        for (int32_t effect = 1; effect <= 34; ++effect)
            modRegTools::DeleteValue(modKorvi::RandomDontUseKey, QString::number(effect),
                                     registry::HKEY_CURRENT_USER);
        for (int32_t effect : c.excluded)
            Exclude(effect);
        frmVisual& d = Open();
        EXPECT_EQ(States(d), (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1, 0, c.state})) << c.what;
        EXPECT_FALSE(d.lblAnalyzed.Visible()) << c.what;
        ClickButton(d.btnCancel);
        EXPECT_FALSE(d.Loaded());
    }
}

TEST_F(VisualEffects, TheAnalysisTicksWhatTheComputerAffords)
{
    struct Case {
        const char* what;
        double secondsPerRead; // how long the virtual clock says each step took
        std::vector<int> states;
    };
    // The order is that of States. Bars and shadows are clear from the middling speed on; the
    // welcome page, the zoom and the costly effects are clear only on the slow one. The other five
    // boxes are ticked in every row.
    const Case cases[] = {
        {"fast computer", 0.0001, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // Interface and shadows too slow, zoom and the welcome page fast enough.
        {"middling computer", 0.04, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1}},
        {"slow computer", 0.5, {1, 0, 0, 1, 1, 1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Both are set so that the boxes for the shelves and for opening an album load clear.
        // Their ticks in the results then have to come from the analysis.
        testsupport::Editor().Library().Settings().SettRegalDontAnimate = true;
        testsupport::Editor().Library().Settings().AnimateOpenAlbum = false;
        frmVisual& d = Open();
        {
            // The clock moves on by a fixed amount at each reading, so the measured speed does not
            // depend on the machine that runs the test.
            sys::VirtualClock clock(1000.0, c.secondsPerRead);
            ClickButton(d.btnAutomatic);
        }
        EXPECT_EQ(States(d), c.states) << c.what;
        EXPECT_TRUE(d.lblAnalyzed.Visible()) << c.what;
        EXPECT_TRUE(d.btnAutomatic.Pressed) << c.what;
        ClickButton(d.btnCancel);
    }
}

TEST_F(VisualEffects, OkHandsOnTheChoiceAndRebuildsThePoolAtOnce)
{
    frmVisual& d = Open();
    {
        sys::VirtualClock slow(1000.0, 0.5);
        ClickButton(d.btnAutomatic);
    }
    // Changing a box afterwards: the settings are no longer the analysis result.
    testsupport::Click(d.chkAnimateAlbums);
    EXPECT_FALSE(d.lblAnalyzed.Visible());
    EXPECT_FALSE(d.btnAutomatic.Pressed);
    ClickButton(d.btnOK);
    EXPECT_FALSE(d.Loaded());
    EXPECT_FALSE(testsupport::Editor().BarAnimations);
    EXPECT_FALSE(testsupport::Editor().Library().Settings().DrawShadows);
    EXPECT_FALSE(testsupport::Editor().Library().Settings().AnimateAlbums);
    EXPECT_FALSE(testsupport::Editor().Library().Settings().SettRegalDontAnimate);
    EXPECT_FALSE(modKorvi::CfgAnimateZoom);
    // Nothing in this test calls LoadRandomEffects, so a pool without the six shows that OK itself
    // rebuilt it.
    for (int32_t effect : kCostly) {
        EXPECT_EQ(Stored(effect), 1) << effect;
        EXPECT_FALSE(InPool(effect)) << effect;
    }
    EXPECT_TRUE(InPool(30));

    // Ticked again: the values go, and the transitions are drawn again.
    frmVisual& again = Open();
    EXPECT_EQ(again.chkCompliEffects.Value(), forms::vbUnchecked);
    testsupport::Click(again.chkCompliEffects);
    ClickButton(again.btnOK);
    for (int32_t effect : kCostly) {
        // Allowing an effect again means deleting its value, not storing 0: a 0 would fail against
        // kMissing.
        EXPECT_EQ(Stored(effect), kMissing) << effect;
        EXPECT_TRUE(InPool(effect)) << effect;
    }
}

TEST_F(VisualEffects, GreyOkAndCancelLeaveTheStoreAlone)
{
    Exclude(28);
    Exclude(31);
    frmVisual& d = Open();
    ASSERT_EQ(d.chkCompliEffects.Value(), forms::vbGrayed);
    ClickButton(d.btnOK);
    // Grey keeps the user's own selection: 28 and 31 still hold 1 and the other four still have no
    // value. A ticked box would have deleted the two, a clear one would have added the four.
    for (int32_t effect : kCostly)
        EXPECT_EQ(Stored(effect), effect == 28 || effect == 31 ? 1 : kMissing) << effect;

    // Cancel after an analysis changes neither the settings nor the store.
    testsupport::Editor().Library().Settings().DrawShadows = true;
    // Both settings start true because the slow analysis clears their boxes; only so would a value
    // that got past Cancel show up.
    testsupport::Editor().BarAnimations = true;
    frmVisual& cancelled = Open();
    {
        sys::VirtualClock slow(1000.0, 0.5);
        ClickButton(cancelled.btnAutomatic);
    }
    ClickButton(cancelled.btnCancel);
    EXPECT_TRUE(testsupport::Editor().Library().Settings().DrawShadows);
    EXPECT_TRUE(testsupport::Editor().BarAnimations);
    // 29 was not excluded before. The analysis cleared the costly box, so with OK this value would
    // now be 1.
    EXPECT_EQ(Stored(29), kMissing);
}

TEST_F(VisualEffects, AnalyseLoadsWithoutShowingHelpAndLook)
{
    frmVisual& d = forms::Instance<frmVisual>();
    // Leaves the form unloaded, so that Analyse has to load it itself.
    forms::Unload<frmVisual>();
    {
        sys::VirtualClock fast(1000.0, 0.0001);
        forms::Instance<frmVisual>().Analyse();
    }
    frmVisual& analysed = forms::Instance<frmVisual>();
    EXPECT_TRUE(analysed.Loaded());
    EXPECT_FALSE(analysed.Visible());
    EXPECT_TRUE(analysed.btnAutomatic.Pressed);
    (void)d;

    analysed.Show();
    EXPECT_EQ(photoedittest::HelpTopicsOpened(analysed, analysed.btnHelp),
              (QStringList{"usage_visual", "usage_visual"}));
    forms::Unload<frmVisual>();

    photoedittest::UseProgramLook();
    frmVisual& look = forms::Instance<frmVisual>();
    {
        sys::VirtualClock middling(1000.0, 0.04);
        // The middling speed puts ticked and clear boxes side by side in the picture.
        look.Analyse();
    }
    photoedittest::SaveDialogSnapshot(look, "photoedit_visual_effects");
}

TEST_F(VisualEffects, TheTextsShowWholeAndTheLibraryShowsTheProductsIcon)
{
    frmVisual& d = Open();
    {
        sys::VirtualClock fast(1000.0, 0.0001);
        ClickButton(d.btnAutomatic);
    }
    forms::DoEvents();
    ASSERT_TRUE(d.lblAnalyzed.Visible());
    // Every line of the texts lies inside the label, above the buttons, inside the window.
    for (forms::Label* label : {&d.Label1, &d.Label2, &d.lblAnalyzed}) {
        SCOPED_TRACE(label->Caption().left(30).toStdString());
        auto* text = qobject_cast<QLabel*>(label->Widget());
        ASSERT_NE(text, nullptr);
        // heightForWidth gives the height that the wrapped text needs at this width; a lower label
        // would cut off its last line.
        EXPECT_GE(label->Height(), text->heightForWidth(label->Width()));
        EXPECT_LE(label->Top() + label->Height(), d.btnOK.Face().Top());
    }
    EXPECT_LE(d.btnOK.Face().Top() + d.btnOK.Face().Height(), d.ScaleHeight());

    // The library's picture is the product's own icon on the dialog's colour.
    const QImage icon = IconCollection::ProductIcon(IconCollection::LargeSize).Image();
    ASSERT_FALSE(icon.isNull());
    const QImage shown = d.Picture2.Surface();
    // The icon begins 4 pixels in from the left and the top, so the pixel at 0,0 shows the plain
    // background. The mask drops the alpha byte, so that only the colours are compared.
    const QRgb back = shown.pixel(0, 0) & 0xffffff; // outside the icon
    int opaque = 0, clear = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb want = icon.pixel(x, y);
            const QRgb got = shown.pixel(4 + x, 4 + y) & 0xffffff;
            // Only fully opaque and fully clear pixels are checked: the half-clear ones at the rim
            // mix with the background and match neither.
            if (qAlpha(want) == 255) {
                ++opaque;
                EXPECT_EQ(got, want & 0xffffff) << "icon pixel " << x << "," << y;
            } else if (qAlpha(want) == 0) {
                ++clear;
                EXPECT_EQ(got, back) << "no square behind the icon at " << x << "," << y;
            }
        }
    // With no pixel of one kind, the loop would have passed without checking that kind.
    EXPECT_GT(opaque, 100);
    EXPECT_GT(clear, 0);
}

// ---------------------------------------------------------------- the random-effect choice

class RandomEffectChoice : public VisualEffects {
protected:
    // Ticks or unticks the entry of an effect as the user does: a click on its row, then Space.
    static void Toggle(frmRandomEffects& d, int32_t effect)
    {
        auto* list = qobject_cast<QListWidget*>(d.lstEffects.Widget());
        // An ASSERT in here only leaves Toggle; the test goes on afterwards with the failure
        // recorded.
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < d.lstEffects.ListCount(); ++i)
            if (d.lstEffects.ItemData(i) == effect) {
                // Scrolled first, because visualItemRect depends on the scroll position and a row
                // out of view could not be clicked.
                list->scrollToItem(list->item(i));
                const QRect row = list->visualItemRect(list->item(i));
                QWidget* port = list->viewport();
                // The click is only to select the row. It lands right of the middle, away from the
                // check box: a click on that would toggle the entry, and Space would toggle it
                // back.
                testsupport::SendMouse(port, QEvent::MouseButtonPress, row.center() + QPoint(40, 0),
                                       Qt::LeftButton, Qt::LeftButton);
                testsupport::SendMouse(port, QEvent::MouseButtonRelease, row.center() + QPoint(40, 0),
                                       Qt::LeftButton, Qt::NoButton);
                testsupport::PressKey(list, Qt::Key_Space);
                return;
            }
        FAIL() << "no entry " << effect;
    }
};

TEST_F(RandomEffectChoice, UntickTickAndSelectAllThroughTheList)
{
    frmRandomEffects& d = forms::Instance<frmRandomEffects>();
    d.Show();
    Toggle(d, 31);
    Toggle(d, 12);
    ClickButton(d.cmdOK);
    EXPECT_EQ(Stored(31), 1);
    EXPECT_EQ(Stored(12), 1);
    EXPECT_FALSE(InPool(31));

    frmRandomEffects& again = forms::Instance<frmRandomEffects>();
    again.Show();
    // The dialog has loaded the stored exclusions, so 31 is clear and Toggle ticks it: its value
    // goes, while 12 stays excluded.
    Toggle(again, 31);
    ClickButton(again.cmdOK);
    EXPECT_EQ(Stored(31), kMissing);
    EXPECT_TRUE(InPool(31));
    EXPECT_EQ(Stored(12), 1);

    // "Alle auswählen" and then Abbrechen change nothing.
    frmRandomEffects& cancelled = forms::Instance<frmRandomEffects>();
    cancelled.Show();
    ClickButton(cancelled.cmdSelAll);
    ClickButton(cancelled.cmdCancel);
    // With OK, the value of 12 would be gone and the effect back in the pool.
    EXPECT_EQ(Stored(12), 1);
    EXPECT_FALSE(InPool(12));

    frmRandomEffects& help = forms::Instance<frmRandomEffects>();
    help.Show();
    EXPECT_EQ(photoedittest::HelpTopicsOpened(help, help.btnHelp),
              (QStringList{"usage_settings", "usage_settings"}));
    photoedittest::UseProgramLook();
    // The form is still loaded from the help check. It has to go, so that the Instance below
    // builds it with the look just set.
    forms::Unload<frmRandomEffects>();
    photoedittest::SaveDialogSnapshot(forms::Instance<frmRandomEffects>(), "photoedit_random_effects");
}

// The manual's page of the dialog names each box under the frame the dialog
// shows it in: its list has one item per frame, "<b>Frame:</b> boxes".
TEST_F(VisualEffects, TheManualNamesEachBoxUnderItsFrame)
{
    QFile page(QStringLiteral(KORVI_SOURCE_TREE "/data/manual/usage_visual.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    // Takes the frame's name up to the colon, then the text up to the closing tag. An item with
    // further markup in its text does not match, and if a name occurs twice, the later item
    // counts.
    static const QRegularExpression item(QStringLiteral("<li><b>([^<:]+):</b>([^<]*)</li>"));
    std::map<QString, QString> items; // frame -> the text naming its boxes, in lower case
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        items[match.captured(1).trimmed()] = match.captured(2).toLower();
    }
    frmVisual& d = Open();
    int named = 0;
    for (forms::Frame* frame : {&d.fraGeneral, &d.fraLibrary, &d.fraShow}) {
        SCOPED_TRACE(frame->Caption().toStdString());
        ASSERT_TRUE(items.count(frame->Caption())) << "no item for the frame";
        for (const QCheckBox* box : frame->Widget()->findChildren<QCheckBox*>()) {
            // The ampersand only marks the shortcut letter and is not part of the shown text. Both
            // sides are in lower case, so a caption "&Zoom" is looked for as "zoom".
            const QString caption = box->text().remove(u'&').toLower();
            // All items are searched, not just the frame's own, so a box listed under another
            // frame is found there and reported. A box named nowhere is passed over.
            for (const auto& [other, text] : items) {
                if (!text.contains(caption))
                    continue;
                ++named;
                EXPECT_EQ(other, frame->Caption())
                    << "\"" << caption.toStdString() << "\" named under another frame";
            }
        }
    }
    // Because unnamed boxes are skipped, a page that names none would pass without this count.
    EXPECT_GT(named, 0) << "the page names no box as the dialog writes it";
}

} // namespace
