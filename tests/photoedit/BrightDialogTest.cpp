// The brightness and contrast dialog: sliders, check box and curve editor in
// step, the identity reported as unset, the preview through the show's tone
// curve (half of it for several photos), the extended panel, OK, Cancel and
// help.
#include "DialogHelp.h"
#include "DialogLook.h"
#include "editing/PhotosPageFixture.h"
#include "photoedit/frmBright.h"
#include "platform/forms/Screen.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/Snapshot.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QWidget>

namespace {

using testsupport::ClickButton;
using testsupport::PressKey;

// GetRValue takes the lowest byte, where a COLORREF keeps red but Qt's pixel keeps blue, hence the
// conversion in between.
int Red(forms::PictureBox& box, int x, int y)
{
    return gdi::GetRValue(gdi::PixelToColor(box.Surface().pixel(x, y)));
}

class BrightDialog : public editingtest::PhotosPage {
protected:
    void SetUp() override
    {
        PhotosPage::SetUp();
        // AdvancedOpened is static and outlives the form. It is reset before and after each test,
        // so that a panel left open by one does not widen the dialog of the next.
        frmBright::AdvancedOpened = false;
        MakeAlbum(QStringLiteral("pp"));
        M().Album.Album_MarkedPhoto = 1;
    }
    void TearDown() override
    {
        forms::Unload<frmBright>();
        frmBright::AdvancedOpened = false;
        PhotosPage::TearDown();
    }
    // Marks the item in the album, hands its curve to the dialog with Init and only then shows it.
    // Calling it again after the dialog was closed gives a freshly loaded one.
    frmBright& OpenFor(int item)
    {
        M().Album.Album_MarkedPhoto = item;
        frmBright& d = forms::Instance<frmBright>();
        d.Init(*P(item).Gradation);
        d.Show();
        return d;
    }
    // Every red level of the preview is the source's through the result curve.
    void ExpectPreviewThroughCurve(frmBright& d, int fromX)
    {
        // Samples a grid with steps of 20 pixels. With fromX 0 the columns are 2, 22, 42, 62 and
        // 82; with 45 they are 47, 67 and 87, all in the right half, as the left half does not go
        // through the curve when several photos are edited.
        for (int y = 5; y < 90; y += 20)
            for (int x = fromX + 2; x < 90; x += 20)
                EXPECT_EQ(Red(d.Picture1, x, y), d.DlgBack_Gradation->ByteValue(Red(d.picOld, x, y)))
                    << x << "," << y;
    }
};

TEST_F(BrightDialog, SlidersCheckBoxAndCurveStayInStep)
{
    frmBright& d = OpenFor(1);
    EXPECT_EQ(d.sldBrightness.Value(), 0);
    EXPECT_EQ(d.sldContrast.Value(), 0);
    EXPECT_EQ(d.chkInvert.Value(), forms::vbUnchecked);
    EXPECT_FALSE(d.DlgBack_Gradation->IsSet());
    EXPECT_TRUE(d.Label3.Visible());
    EXPECT_FALSE(d.Option1.Visible());

    // Brightness by the keyboard: page step 15, then one step.
    QWidget* bright = d.sldBrightness.Widget();
    // One page step and one single step add up to 15 + 1 = 16, and the curve then lifts 100 to
    // 116.
    PressKey(bright, Qt::Key_PageUp);
    PressKey(bright, Qt::Key_Right);
    EXPECT_EQ(d.sldBrightness.Value(), 16);
    EXPECT_EQ(d.Gradation.Brightness(), 16);
    ASSERT_TRUE(d.DlgBack_Gradation->IsSet());
    EXPECT_EQ(d.DlgBack_Gradation->Value(100), 116);
    ExpectPreviewThroughCurve(d, 0);

    // Back to 0 is the identity again, which counts as unset.
    PressKey(bright, Qt::Key_PageDown);
    PressKey(bright, Qt::Key_Left);
    EXPECT_EQ(d.sldBrightness.Value(), 0);
    EXPECT_FALSE(d.DlgBack_Gradation->IsSet());

    // Contrast: the slider reads back what the curve now has.
    PressKey(d.sldContrast.Widget(), Qt::Key_PageUp);
    // Compared with the curve's own value and not with a fixed number, since the slider shows the
    // contrast calculated from the curve, which need not equal the step that was pressed.
    EXPECT_EQ(d.sldContrast.Value(), d.Gradation.CalcContrast());
    EXPECT_GT(d.sldContrast.Value(), 0);
    // More contrast pushes dark levels down and bright ones up, so 30 falls and 220 rises.
    EXPECT_LT(d.DlgBack_Gradation->Value(30), 30);
    EXPECT_GT(d.DlgBack_Gradation->Value(220), 220);
    ExpectPreviewThroughCurve(d, 0);

    // Inverting by the check box.
    testsupport::Click(d.chkInvert);
    EXPECT_TRUE(d.Gradation.Inverted());
    // Black now maps to a bright level. The contrast of the step before is still in the curve, so
    // the check asks for a bright value and not an exact one.
    EXPECT_GT(d.DlgBack_Gradation->Value(0), 200);
    ExpectPreviewThroughCurve(d, 0);

    // "Zurücksetzen": sliders and box follow the identity curve.
    ClickButton(d.btnReset);
    EXPECT_EQ(d.sldBrightness.Value(), 0);
    EXPECT_EQ(d.sldContrast.Value(), 0);
    EXPECT_EQ(d.chkInvert.Value(), forms::vbUnchecked);
    EXPECT_FALSE(d.DlgBack_Gradation->IsSet());

    // Drawing the curve by hand moves the sliders to the curve's values
    // without applying them again.
    ClickButton(d.btnMore);
    // The curve editor sits in the extended panel, so it is opened first. The mouse goes straight
    // up by 60 pixels, which bends the curve around level 128.
    testsupport::DragMouse(d.Gradation.Face().Widget(), QPoint(130, 130), QPoint(130, 70));
    EXPECT_NE(d.Gradation.GradValue(128), 128);
    EXPECT_EQ(d.sldBrightness.Value(), d.Gradation.Brightness());
    EXPECT_EQ(d.sldContrast.Value(), d.Gradation.CalcContrast());
    // All 256 levels must equal the drawn curve. If moving the sliders had applied brightness or
    // contrast once more, the result would differ from what was drawn.
    for (int i = 0; i <= 255; ++i)
        ASSERT_EQ(d.DlgBack_Gradation->Value(i), d.Gradation.GradValue(i)) << i;
    ExpectPreviewThroughCurve(d, 0);
}

TEST_F(BrightDialog, OpensOnThePhotosOwnCurveAndHandsBackTheResult)
{
    // The photo starts with its own brightness of 40, which the dialog has to take up as the
    // slider's position.
    P(2).Gradation->ChangeBrightness(40);
    frmBright& d = OpenFor(2);
    EXPECT_EQ(d.sldBrightness.Value(), 40);
    EXPECT_EQ(d.sldContrast.Value(), 0);
    ExpectPreviewThroughCurve(d, 0);
    // The photo's curve is only read.
    PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
    EXPECT_EQ(P(2).Gradation->Value(0), 40);
    // 40 from the photo plus a page step of 15 gives 55 in the result, while the photo's own curve
    // still says 40.
    EXPECT_EQ(d.DlgBack_Gradation->Value(0), 55);

    ClickButton(d.Command1);
    EXPECT_FALSE(d.Loaded());
    EXPECT_TRUE(d.DlgBack_OKClicked);
    // The result is read after the form was unloaded, because the caller fetches it then;
    // unloading must not clear it.
    EXPECT_EQ(d.DlgBack_Gradation->Value(0), 55);
}

TEST_F(BrightDialog, AMissingFileGivesAGreyPreview)
{
    // Removed before the dialog opens, so that the preview finds no file to read.
    ASSERT_TRUE(QFile::remove(M().Album.CompletePath(P(1).FileName())));
    frmBright& d = OpenFor(1);
    // The mask drops the alpha byte, which the grey comparison does not concern.
    for (int x : {0, 45, 89})
        EXPECT_EQ(d.Picture1.Surface().pixel(x, x) & 0xFFFFFF, 0x7F7F7Fu);
    PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
    EXPECT_EQ(Red(d.Picture1, 45, 45), 127 + 15);
}

TEST_F(BrightDialog, SeveralPhotosLeaveTheLeftHalfOfThePreviewUntouched)
{
    // Red grows with the column from 40 to 129, so neighbouring columns differ and a shifted or
    // wrongly halved preview would show up in the comparison.
    QImage stock(90, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            stock.setPixel(x, y, qRgb(40 + x, 90, 200 - y));
    // Set before InitMulti, as the dialog's preview for several photos comes from this picture.
    M().imgMulti.SetPicture(stock);
    frmBright& d = forms::Instance<frmBright>();
    d.InitMulti();
    d.Show();
    EXPECT_TRUE(d.Option2.Value());
    EXPECT_TRUE(d.Out_Relative);
    EXPECT_FALSE(d.Label3.Visible());
    EXPECT_TRUE(d.Option1.Visible());

    const QImage before = d.Picture1.Surface().copy(0, 0, 90, 90);
    PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
    PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
    testsupport::Click(d.chkInvert);
    const QImage after = d.Picture1.Surface().copy(0, 0, 90, 90);
    // Brightness was raised twice and the picture inverted, yet columns 0 to 44 must equal the
    // earlier copy pixel for pixel; only the half from column 45 on may change.
    EXPECT_EQ(after.copy(0, 0, 45, 90), before.copy(0, 0, 45, 90));
    EXPECT_NE(after.copy(45, 0, 45, 90), before.copy(45, 0, 45, 90));
    ExpectPreviewThroughCurve(d, 45);

    // The two ways of applying the result.
    testsupport::Click(d.Option1);
    EXPECT_FALSE(d.Out_Relative);
    testsupport::Click(d.Option2);
    EXPECT_TRUE(d.Out_Relative);
    testsupport::Click(d.Option1);
    ClickButton(d.Command1);
    EXPECT_TRUE(d.DlgBack_OKClicked);
    EXPECT_FALSE(d.Out_Relative);
}

TEST_F(BrightDialog, TheExtendedPanelOpensClosesAndIsRemembered)
{
    frmBright& d = OpenFor(1);
    EXPECT_FALSE(d.picMore.Visible());
    const int narrow = d.Width();
    ClickButton(d.btnMore);
    EXPECT_TRUE(d.picMore.Visible());
    EXPECT_TRUE(d.btnMore.Pressed);
    // The window grows by exactly the panel's width and, closed again, returns to the narrow
    // width.
    EXPECT_EQ(d.Width(), narrow + d.picMore.Width());
    ClickButton(d.btnMore);
    EXPECT_FALSE(d.picMore.Visible());
    EXPECT_EQ(d.Width(), narrow);

    // Opened near the right screen edge the window moves left to end there.
    const int screen = forms::Screen.Width() / forms::ScreenObject::TwipsPerPixelX;
    // Leaves 20 pixels free on the right, too few for the panel. Opening it has to move the window
    // left by the panel's width less those 20.
    d.Move(screen - narrow - 20, d.Top());
    ClickButton(d.btnMore);
    EXPECT_EQ(d.Left() + d.Width(), screen);
    EXPECT_TRUE(frmBright::AdvancedOpened);

    // Closed with the panel open, the dialog opens with it open.
    ClickButton(d.Command2);
    // A new loading of the form; the open panel is carried over by the static AdvancedOpened, not
    // by the closed window.
    frmBright& again = OpenFor(1);
    EXPECT_TRUE(again.picMore.Visible());
    EXPECT_TRUE(again.btnMore.Pressed);
    EXPECT_EQ(again.Width(), narrow + again.picMore.Width());
}

TEST_F(BrightDialog, CancelCloseBoxAndHelp)
{
    {
        frmBright& d = OpenFor(1);
        PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
        ClickButton(d.Command2);
        EXPECT_FALSE(d.Loaded());
        EXPECT_FALSE(d.DlgBack_OKClicked);
    }
    {
        frmBright& d = OpenFor(1);
        QCloseEvent close;
        // The close event is what the title bar's box sends. It has to end like Cancel, with the
        // form unloaded and OK not reported.
        QApplication::sendEvent(d.Widget(), &close);
        EXPECT_FALSE(d.Loaded());
        EXPECT_FALSE(d.DlgBack_OKClicked);
        // Lets events left over from closing run before the dialog is opened again.
        forms::DoEvents();
    }
    frmBright& d = OpenFor(1);
    EXPECT_EQ(photoedittest::HelpTopicsOpened(d, d.btnHelp),
              (QStringList{"usage_edit_bright", "usage_edit_bright"}));
    EXPECT_TRUE(d.Loaded());
}

TEST_F(BrightDialog, Snapshots)
{
    photoedittest::UseProgramLook();
    // The file name is changed before the dialog opens, because the preview is made from the
    // marked photo's file at that point.
    P(1).SetFileName(photoedittest::SamplePhoto());
    frmBright::AdvancedOpened = true;
    frmBright& d = OpenFor(1);
    PressKey(d.sldBrightness.Widget(), Qt::Key_PageUp);
    PressKey(d.sldContrast.Widget(), Qt::Key_PageUp);
    photoedittest::SaveDialogSnapshot(d, "photoedit_bright");
    // The picture shows the sample photo through the curve.
    ExpectPreviewThroughCurve(d, 0);
    ClickButton(d.Command2);

    // Switched off again, so that the dialog for several photos is pictured in its narrow form.
    frmBright::AdvancedOpened = false;
    M().imgMulti.SetPicture(QImage(testsupport::ProgramDataDir() + QStringLiteral("panel/multi.png")));
    frmBright& multi = forms::Instance<frmBright>();
    multi.InitMulti();
    PressKey(multi.sldBrightness.Widget(), Qt::Key_PageUp);
    PressKey(multi.sldBrightness.Widget(), Qt::Key_PageUp);
    photoedittest::SaveDialogSnapshot(multi, "photoedit_bright_several");
    ExpectPreviewThroughCurve(multi, 45);
}

} // namespace
