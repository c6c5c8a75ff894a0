/*
 * Edits a tone curve with sliders, a check box and a curve editor, and shows its effect on a small
 * picture. The sliders and the box write into Gradation, the curve control; its Modified callback
 * leads to Gradation_Modified, which sets them from the curve, copies the curve to
 * DlgBack_Gradation and redraws the preview. Init or InitMulti first puts the unedited picture
 * into the hidden picOld, from which DrawPreview draws into Picture1. OK and Abbrechen differ in
 * the flag they leave for the caller.
 */
#include "photoedit/frmBright.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modTurn90.h"
#include "photoedit/EditorWindow.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr int kPreview = 90;     // the picture inside the 94 x 94 preview box
constexpr int kMainWidth = 440;  // the window without the extended panel
constexpr int kPanelWidth = 300; // the extended panel at the right edge
constexpr int kInnerHeight = 392;

const QString kHelpTopic = QStringLiteral("usage_edit_bright");

// The tick spacing of 255 marks -255, 0 and 255, so the neutral middle can be seen. This runs
// before the constructor sets the sliders' handlers, so the first value reaches none of them.
void SetUpSlider(forms::Slider& slider, int smallChange)
{
    slider.SetMin(-255);
    slider.SetMax(255);
    slider.SetSmallChange(smallChange);
    slider.SetLargeChange(15);
    slider.SetTickFrequency(255);
    slider.SetTickStyle(forms::sldBottomRight);
    slider.SetValue(0);
}

// A grey ramp from black to white, along x (horizontal) or from white at the
// top to black at the bottom (vertical), as the curve's axes run.
std::shared_ptr<gdi::Picture> GreyRamp(int width, int height, bool vertical)
{
    // With a length of 260, position 0 gives 0, 130 gives 127 and 259 gives 255. Vertically the
    // position is counted from the bottom, so the top row is white. A length of 1 would divide by
    // zero and gives black instead.
    const int length = vertical ? height : width;
    return gdi::PictureFromPixels(width, height, [=](int x, int y) {
        const int at = vertical ? length - 1 - y : x;
        const int level = length > 1 ? at * 255 / (length - 1) : 0;
        return gdi::RGB(level, level, level);
    });
}

} // namespace

// The curve's labels, ramps and editor take picMore as their parent. Members are made in the order
// in which the class declares them, so picMore has to stay declared ahead of these.
frmBright::frmBright()
    : Label1(this), Label2(this), Label3(this), Label6(this, QStringLiteral("Helligkeit:")),
      sldBrightness(this), Label4(this, QStringLiteral("Kontrast:")), sldContrast(this),
      chkInvert(this, QStringLiteral("Farben im Bild invertieren")), Picture1(this), picOld(this),
      Option1(this, QStringLiteral("Bisherige Helligkeit/Kontrast verwerfen")),
      Option2(this, QStringLiteral("Bisherige Helligkeit/Kontrast als Basis verwenden")),
      btnMore(this, QStringLiteral("btnMore")), btnReset(this, QStringLiteral("btnReset")),
      Command1(this, QStringLiteral("Command1")), Command2(this, QStringLiteral("Command2")),
      btnHelp(this, QStringLiteral("btnHelp")), picMore(this),
      Label5(&picMore, QStringLiteral("Gradationskurve:")),
      Label7(&picMore,
             QStringLiteral("Mit der Gradationskurve lassen sich Helligkeit und Kontrast im Bild nach "
                            "Belieben anpassen.")),
      Image1(&picMore), Image2(&picMore), Gradation(&picMore)
{
    SetCaption(QStringLiteral("Bildhelligkeit/-kontrast"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kMainWidth + kPanelWidth, kInnerHeight);
    // Lets Form_KeyDown see a key whichever control has the focus, which the help key relies on.
    KeyPreview = true;

    for (forms::Label* label : {&Label1, &Label2, &Label3}) {
        label->SetWordWrap(true);
        label->SetBackStyle(forms::vbTransparent);
    }
    Label1.Move(64, 12, 364, 34);
    Label6.SetBackStyle(forms::vbTransparent);
    Label6.Move(64, 56, 160, 18);
    sldBrightness.Move(110, 78, 170, 30);
    SetUpSlider(sldBrightness, 1);
    Label4.SetBackStyle(forms::vbTransparent);
    Label4.Move(64, 118, 160, 18);
    sldContrast.Move(110, 140, 170, 30);
    SetUpSlider(sldContrast, 2);
    chkInvert.Move(64, 186, 364, 22);
    // The tip shares its place with the two option buttons. Init shows the tip and InitMulti the
    // options, so one has to be hidden whenever the other is shown.
    Label3.Move(64, 216, 364, 50);
    Label3.SetCaption(
        QStringLiteral("Tipp: Drücken Sie während der Show die \"-\"- bzw. \"+\"-Taste auf der "
                       "Tastatur, um die Helligkeit zu ändern und \"J\" bzw. \"K\", um den Kontrast "
                       "zu ändern."));
    Option1.Move(64, 216, 364, 22);
    Option2.Move(64, 240, 364, 22);
    Label2.Move(64, 272, 364, 34);

    Picture1.SetBorderStyle(1);
    Picture1.SetAutoRedraw(true);
    // Holds the unedited picture as the source of the preview, so that a new curve is applied to
    // the original and not to an earlier result.
    picOld.SetVisible(false);
    picOld.SetBorderStyle(0);
    picOld.SetAutoRedraw(true);
    picOld.SetBackColor(gdi::RGB(255, 255, 255));

    btnMore.SetCaption(QStringLiteral("Erweitert >"));
    btnReset.SetCaption(QStringLiteral("Zurücksetzen"));
    Command1.SetCaption(QStringLiteral("OK"));
    Command2.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnMore.Move(64, 312, 120, 28);
    btnReset.Move(190, 312, 120, 28);
    Command1.Move(166, 350, 84, 30);
    Command2.Move(256, 350, 84, 30);
    btnHelp.Move(346, 350, 84, 30);
    Command1.SetDefault(true);
    Command2.SetCancel(true);

    // The extended panel: the curve with a grey ramp along each axis.
    picMore.SetBorderStyle(0);
    picMore.Move(kMainWidth, 0, kPanelWidth, kInnerHeight);
    Label5.SetBackStyle(forms::vbTransparent);
    Label5.Move(12, 12, 276, 18);
    Label7.SetBackStyle(forms::vbTransparent);
    Label7.SetWordWrap(true);
    Label7.Move(12, 32, 276, 34);
    Image1.Move(12, 74, 10, 260);
    Image1.SetPicture(GreyRamp(10, 260, true).get());
    Gradation.Move(26, 74);
    Image2.Move(26, 338, 260, 10);
    Image2.SetPicture(GreyRamp(260, 10, false).get());

    Gradation.Modified = [this] { Gradation_Modified(); };
    // Change and Scroll share a handler, so the curve follows while the slider is being dragged as
    // well as after it.
    sldBrightness.Change = [this] { sldBrightness_Change(); };
    sldBrightness.Scroll = [this] { sldBrightness_Change(); };
    sldContrast.Change = [this] { sldContrast_Change(); };
    sldContrast.Scroll = [this] { sldContrast_Change(); };
    // Each new use of the contrast slider starts from the curve as it is then.
    sldContrast.GotFocus = [this] { contrastPrepared_ = false; };
    sldContrast.LostFocus = [this] { contrastPrepared_ = false; };
    chkInvert.Click = [this] { chkInvert_Click(); };
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    btnReset.Click = [this] { btnReset_Click(); };
    btnMore.ClickDown = [this] { btnMore_ClickDown(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmBright::~frmBright() = default;

void frmBright::Form_Load()
{
    // A new object for this use: a curve that a caller still holds from an earlier one is not
    // written to. multi_ goes back to false here, so InitMulti has to come after the load.
    DlgBack_Gradation = std::make_shared<CGradation>();
    multi_ = false;
    contrastPrepared_ = false;
    // The panel's visibility, the button's state and the window's width are set together.
    // btnMore_ClickDown flips them relative to what they are, so they have to agree from the
    // start.
    if (AdvancedOpened) {
        picMore.SetVisible(true);
        btnMore.Pressed = true;
        Move(Left(), Top(), kMainWidth + kPanelWidth, kInnerHeight);
    } else {
        picMore.SetVisible(false);
        btnMore.Pressed = false;
        Move(Left(), Top(), kMainWidth, kInnerHeight);
    }
    btnMore.Draw();

    // The preview's right edge lines up with the check box's.
    Picture1.Move(chkInvert.Left() + chkInvert.Width() - 94, Label6.Top(), 94, 94);
    DrawWindowIcons();

    picOld.Move(0, 0, kPreview, kPreview);
    DlgBack_OKClicked = false;
}

// Paints the icons on a background as wide as the opened window, 740 x 392, so it also covers the
// extended panel's part when that opens. The icons are placed from the positions of the label and
// the sliders, so the layout has to be done first. Without an off-screen bitmap the window just
// goes without them.
void frmBright::DrawWindowIcons()
{
    COffScreenDC background;
    background.Create(nullptr, kMainWidth + kPanelWidth, kInnerHeight);
    if (background.Invalid())
        return;
    const gdi::RECT all{0, 0, background.ScaleWidth(), background.ScaleHeight()};
    gdi::HBRUSH face = gdi::CreateSolidBrush(BackColor());
    gdi::FillRect(background.hdc(), &all, face);
    gdi::DeleteObject(face);
    // Centres the 40 wide icon in the margin left of the text: 64 / 2 - 20 = 12, so it covers 12
    // to 52.
    modKorvi::DrawStripIcon(6, background.hdc(), sys::IntDiv(Label1.Left(), 2) - 20, Label1.Top(), 40, 255);
    const int bx = sldBrightness.Left(), by = sldBrightness.Top();
    // The two icons adjoin the slider: one starts at 110 - 40 = 70, the other at its right end,
    // 110 + 170 = 280.
    modKorvi::DrawStripIcon(15, background.hdc(), bx - 40, by - 10, 40, 255);
    modKorvi::DrawStripIcon(14, background.hdc(), bx + sldBrightness.Width(), by - 10, 40, 255);
    const int cx = sldContrast.Left(), cy = sldContrast.Top();
    modKorvi::DrawStripIcon(39, background.hdc(), cx - 40, cy - 8, 40, 255);
    modKorvi::DrawStripIcon(38, background.hdc(), cx + sldContrast.Width(), cy - 8, 40, 255);
    SetPicture(background.hdc()->Surface());
}

void frmBright::Init(const CGradation& TheGradation)
{
    EditorWindow& window = TheEditorWindow();
    // A large photo arrives later from a worker: the preview stays blank until then.
    photoRead_ = std::make_shared<int>(0);
    window.EditedPhotoList().DrawActivePhoto(picOld, false, photoRead_, [this] { DrawPreview(); });
    const AlbumDocument& album = window.EditorAlbum();
    const auto& photos = album.Photos();
    // Photos count from 1, so 0 or less means that none is marked. The tests run from left to
    // right: the range is checked before the entry is used, and the entry before its file name is
    // asked for.
    const int32_t marked = album.Album_MarkedPhoto;
    const bool exists = marked >= 1 && size_t(marked) < photos.size() && photos[size_t(marked)] &&
                        modKorvi::FileExists(album.CompletePath(photos[size_t(marked)]->FileName()));
    if (!exists) {
        // A missing file gives a grey preview source.
        const gdi::RECT box{0, 0, kPreview, kPreview};
        // Filled after DrawActivePhoto, so the grey covers whatever that call left in the box.
        gdi::HBRUSH grey = gdi::CreateSolidBrush(gdi::RGB(127, 127, 127));
        gdi::FillRect(picOld.hDC(), &box, grey);
        gdi::DeleteObject(grey);
    }

    // Copies all 256 values into the editor, so the caller's curve stays as it was if the user
    // cancels.
    for (int32_t i = 0; i <= 255; ++i)
        Gradation.SetGradValue(i, TheGradation.Value(i));
    Label1.SetCaption(
        QStringLiteral("Bewegen Sie die Schieberegler, um Helligkeit und Kontrast des Photos zu verändern."));
    Label2.SetCaption(QStringLiteral("Diese Einstellungen beeinflussen nicht die Originaldatei, sondern "
                                     "lediglich die Darstellung des Photos in diesem Album."));
    Option1.SetVisible(false);
    Option2.SetVisible(false);
    Label3.SetVisible(true);
    multi_ = false;
    Gradation.SetPointsByContrast();
    Gradation.Redraw();
}

// Takes the picture from the property panel instead of reading a photo, so there is nothing to
// wait for. Without such a picture picOld stays cleared.
void frmBright::InitMulti()
{
    const forms::Image& several = TheEditorWindow().SeveralPhotosImage();
    picOld.Cls();
    if (!several.Picture().isNull())
        picOld.PaintPicture(several.Picture(), 0, 0);
    Picture1.Cls();
    // The whole picture is copied once without a curve. DrawPreview later redraws just the right
    // half, so the left half has to be filled here.
    gdi::BitBlt(Picture1.hDC(), 0, 0, kPreview, kPreview, picOld.hDC(), 0, 0, gdi::SRCCOPY);
    Picture1.Refresh();

    Label1.SetCaption(
        QStringLiteral("Bewegen Sie die Schieberegler, um Helligkeit und Kontrast der Photos zu verändern."));
    Label2.SetCaption(QStringLiteral("Diese Einstellungen beeinflussen nicht die Originaldateien, sondern "
                                     "lediglich die Darstellung der Photos in diesem Album."));
    Option1.SetVisible(true);
    Option2.SetVisible(true);
    Label3.SetVisible(false);
    Option2.SetValue(true);
    // Set directly as well, so the result matches the chosen option whether or not setting the
    // button's value raises its Click.
    Out_Relative = true;
    multi_ = true;
}

void frmBright::Gradation_Modified()
{
    // Setting the sliders and the box can raise their handlers. Without the flag these would write
    // the rounded-off slider values back and overwrite a curve drawn by hand.
    updating_ = true;
    sldBrightness.SetValue(Gradation.Brightness());
    sldContrast.SetValue(Gradation.CalcContrast());
    chkInvert.SetValue(Gradation.Inverted() ? forms::vbChecked : forms::vbUnchecked);
    updating_ = false;

    // The copy below needs an object to write to, so one is made when the pointer is unset.
    if (!DlgBack_Gradation)
        DlgBack_Gradation = std::make_shared<CGradation>();
    for (int32_t i = 0; i <= 255; ++i)
        DlgBack_Gradation->SetValue(i, Gradation.GradValue(i));
    // Called once after the whole curve is copied, not for each of the 256 values.
    DlgBack_Gradation->Changed();
    DrawPreview();
}

void frmBright::DrawPreview()
{
    // The show's own blit with the curve; with several photos only the right
    // half, so the left half shows the picture as it was.
    const int32_t x = multi_ ? kPreview / 2 : 0;
    // One photo is drawn from 0 over the full 90; with several, x is 45 and the width 45. Source
    // and target use the same x, so the two halves join without a shift.
    const int32_t w = kPreview - x;
    modTurn90::StretchTurnBlt(picOld.hDC(), 0, DlgBack_Gradation.get(), x, 0, w, kPreview, Picture1.hDC(), x,
                              0, w, kPreview);
    Picture1.Refresh();
}

void frmBright::sldBrightness_Change()
{
    if (updating_)
        return;
    Gradation.SetBrightness(sldBrightness.Value());
    Gradation.Redraw();
}

void frmBright::sldContrast_Change()
{
    if (updating_)
        return;
    // Done once for a run of slider moves: of the values 2, 4 and 6 just the first prepares, and
    // all three are then applied from the same starting curve. Preparing at each step would pile
    // one change on top of the last.
    if (!contrastPrepared_) {
        Gradation.PrepareToSetContrast();
        contrastPrepared_ = true;
    }
    Gradation.SetContrast(sldContrast.Value(), true);
    Gradation.Redraw();
}

void frmBright::chkInvert_Click()
{
    if (updating_)
        return;
    Gradation.SetInverted(chkInvert.Value() != forms::vbUnchecked);
    Gradation.Redraw();
}

void frmBright::Option1_Click()
{
    Out_Relative = false;
}

void frmBright::Option2_Click()
{
    Out_Relative = true;
}

// Works on the curve alone; the sliders and the box are set from it in Gradation_Modified. The
// choice between Option1 and Option2 stays.
void frmBright::btnReset_Click()
{
    Gradation.ResetValues();
    Gradation.SetPointCount(2);
    Gradation.Redraw();
}

void frmBright::btnMore_ClickDown()
{
    // The remembered state, the button and the panel change together. Form_Load sets the latter
    // two from AdvancedOpened, so a change to one of them alone would put the next opening out of
    // step.
    AdvancedOpened = !AdvancedOpened;
    btnMore.Pressed = !btnMore.Pressed;
    btnMore.Draw();
    picMore.SetVisible(!picMore.Visible());
    if (picMore.Visible()) {
        Move(Left(), Top(), Width() + kPanelWidth, kInnerHeight);
        // The screen's width comes in twips and the window's in pixels, hence the division. On a
        // screen 1280 pixels wide, a window at 700 that grows to 740 would end at 1440, so it
        // moves left to 540. Closing the panel does not move it back.
        const int screenWidth = forms::Screen.Width() / forms::ScreenObject::TwipsPerPixelX;
        if (Left() + Width() > screenWidth)
            Move(screenWidth - Width(), Top());
    } else {
        Move(Left(), Top(), Width() - kPanelWidth, kInnerHeight);
    }
}

void frmBright::Form_Unload(int& /*Cancel*/)
{
    // The callback given to DrawActivePhoto uses this dialog, so the read is let go as the window
    // closes.
    photoRead_.reset();
}

void frmBright::Command1_Click()
{
    // Set before the unload, because the caller reads it once the dialog has closed. Form_Load
    // starts it at false, so closing in another way than OK counts as cancelled.
    DlgBack_OKClicked = true;
    forms::Unload(*this);
}

void frmBright::Command2_Click()
{
    DlgBack_OKClicked = false;
    forms::Unload(*this);
}

void frmBright::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

void frmBright::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}
