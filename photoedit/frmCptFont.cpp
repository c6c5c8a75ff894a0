/*
 * Edits the caption font of the selected photos. Init reads the album and fills the fields,
 * Preview redraws the sample from whatever the controls show, and btnOK_Click writes the fields
 * back photo by photo. Name, size and style bits can each be undecided when the photos differ, and
 * an undecided value leaves the photos as they are. The stored defaults, an empty name and -1 for
 * size or style, are turned into real values for display, and the built-in style is turned back
 * into -1 on OK.
 */
#include "photoedit/frmCptFont.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "editing/PhotoListPage.h"
#include "gfx/modCaptionText.h"
#include "photoedit/EditorWindow.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr int kInnerWidth = 465;
constexpr int kInnerHeight = 316;
constexpr int32_t kBuiltInStyle = 2; // italic
// Bits 1 to 8 belong to the boxes StyleBox returns, 16 and 32 to the shadow and outline boxes
// here. Init, btnReset_Click and btnOK_Click all loop over this list, so a new bit needs an entry
// here and a box in CaptionStyleBox.
constexpr int32_t kStyleBits[] = {1, 2, 4, 8, 16, 32};

const QString kHelpTopic = QStringLiteral("usage_photocptfont");

} // namespace

frmCptFont::frmCptFont()
    : FontDialogControls(this), chkShadowed(this, QStringLiteral("&Schattiert")),
      chkOutlined(this, QStringLiteral("&Umriss"))
{
    SetCaption(QStringLiteral("Schriftart für die Photobeschriftung"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    KeyPreview = true;
    chkShadowed.Move(chkStrike.Left(), chkStrike.Top() + 24, chkStrike.Width(), chkStrike.Height());
    chkOutlined.Move(chkStrike.Left(), chkStrike.Top() + 48, chkStrike.Width(), chkStrike.Height());
    // Shown by Init in place of an empty stored name or a stored size of -1, and put back by
    // btnReset_Click.
    DefaultName = QStringLiteral("Times New Roman");
    DefaultSize = 22;

    Changed = [this] { Preview(); };
    // Updating is set while code fills the controls, so one Preview at the end replaces a redraw
    // for each box.
    chkShadowed.Click = [this] {
        if (!Updating)
            Preview();
    };
    chkOutlined.Click = chkShadowed.Click;
    btnReset.Click = [this] { btnReset_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmCptFont::~frmCptFont() = default;

forms::CheckBox* frmCptFont::CaptionStyleBox(int32_t bit)
{
    if (bit == 16)
        return &chkShadowed;
    if (bit == 32)
        return &chkOutlined;
    return StyleBox(bit);
}

void frmCptFont::Form_Load()
{
    FillLists();
    // The show's background and text colours.
    const bool black = modAlsoInViewer::CfgBlackBackground;
    // Kept in members because each Preview hands both colours to PrintStyled.
    backColor_ = black ? gdi::RGB(0, 0, 0) : gdi::RGB(255, 255, 255);
    textColor_ = black ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 0);
    picPreview.SetBackColor(backColor_);
}

void frmCptFont::Init()
{
    EditorWindow& window = TheEditorWindow();
    const AlbumDocument& album = window.EditorAlbum();
    // Stays set until all fields are filled; the Preview at the end then draws the finished state
    // once.
    Updating = true;
    const PropValue name = window.SharedItemProperty(QStringLiteral("CaptionFontName"));
    const PropValue size = window.SharedItemProperty(QStringLiteral("CaptionFontSize"));

    SampleText = StandardSample();
    // With several photos selected no single caption would represent them, so the standard sample
    // stays. A caption of nothing but blanks keeps it too, as the preview would otherwise be
    // empty.
    if (album.SelectedCount == 1)
        if (const auto photo = album.PhotoAt(album.Album_MarkedPhoto)) {
            const QString caption = photo->Caption.trimmed();
            if (!caption.isEmpty())
                SampleText = caption;
        }

    // If the variant holds no string there is no common name, and the field is left blank rather
    // than showing one photo's font.
    if (const QString* common = std::get_if<QString>(&name))
        cmbFont.SetText(common->isEmpty() ? DefaultName : *common);
    else
        cmbFont.SetText(QString());
    if (const int32_t* common = std::get_if<int32_t>(&size))
        cmbFontSize.SetText(QString::number(*common == -1 ? DefaultSize : *common));
    else
        cmbFontSize.SetText(QString());

    // Each box: ticked or clear when every selected photo agrees, else grey.
    for (int32_t bit : kStyleBits) {
        // Starting grey means that a box also stays grey when no photo is selected.
        int state = forms::vbGrayed;
        bool first = true;
        for (int32_t i = 1; i <= album.PhotosUpperBound(); ++i) {
            const auto& photo = album.Photos()[size_t(i)];
            if (!photo || !photo->Selected)
                continue;
            // The default must be resolved before the bits are compared. With stored styles -1 and
            // 3, the first counts as 2: bit 2 is set in both and its box is ticked, while bit 1 is
            // set in one of them and its box turns grey.
            const int32_t style = photo->CaptionFontStyle == -1 ? kBuiltInStyle : photo->CaptionFontStyle;
            const int value = (style & bit) != 0 ? forms::vbChecked : forms::vbUnchecked;
            if (first) {
                state = value;
                first = false;
            } else if (value != state) {
                state = forms::vbGrayed;
                break;
            }
        }
        CaptionStyleBox(bit)->SetValue(state);
    }
    Updating = false;
    Preview();
}

void frmCptFont::Preview()
{
    picPreview.Cls();
    int32_t x = 0, y = 0;
    SetPreviewFont(x, y);
    int32_t style = 0;
    // A grey box counts as off here, so the sample shows a shadow or outline when the box is fully
    // ticked.
    if (chkShadowed.Value() == forms::vbChecked)
        style |= 16;
    if (chkOutlined.Value() == forms::vbChecked)
        style |= 32;
    // PrintStyled gets the drawing as a callback taking a position and a colour, so the same text
    // can be printed at several offsets for shadow and rim.
    const auto print = [this](int32_t px, int32_t py, gdi::COLORREF color) {
        picPreview.ForeColor = color;
        picPreview.CurrentX = float(px);
        picPreview.CurrentY = float(py);
        picPreview.Print(SampleText, false);
    };
    modCaptionText::PrintStyled(print, x, y, sys::CLng(picPreview.FontSize), style, textColor_, backColor_,
                                gdi::RGB(127, 127, 127));
    picPreview.Refresh();
}

void frmCptFont::btnReset_Click()
{
    Updating = true;
    cmbFont.SetText(DefaultName);
    cmbFontSize.SetText(QString::number(DefaultSize));
    for (int32_t bit : kStyleBits)
        CaptionStyleBox(bit)->SetValue(bit == kBuiltInStyle ? forms::vbChecked : forms::vbUnchecked);
    Updating = false;
    Preview();
}

void frmCptFont::btnOK_Click()
{
    EditorWindow& window = TheEditorWindow();
    AlbumDocument& album = window.EditorAlbum();
    auto step = std::make_shared<CUndoStep>();
    // An empty result means the field gives nothing to store, and the loop then leaves that
    // property of the photos untouched.
    const auto name = NameToStore();
    const auto size = SizeToStore();
    for (int32_t i = 1; i <= album.PhotosUpperBound(); ++i) {
        const auto& photo = album.Photos()[size_t(i)];
        if (!photo || !photo->Selected)
            continue;
        // Only what changes gets an entry, so an OK that changes nothing records nothing.
        if (name && *name != photo->CaptionFontName) {
            // The old value has to go into the step before the assignment below overwrites it.
            step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("CaptionFontName"),
                          photo->CaptionFontName);
            photo->CaptionFontName = *name;
        }
        if (size && *size != photo->CaptionFontSize) {
            step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("CaptionFontSize"),
                          photo->CaptionFontSize);
            photo->CaptionFontSize = *size;
        }
        // Works on the resolved style, so clearing italic on a photo with -1 gives 2 & ~2 = 0,
        // which is stored as a real "no style". Ticking bold instead gives 2 | 1 = 3. A grey box
        // matches neither branch and the photo keeps its own bit.
        int32_t style = photo->CaptionFontStyle == -1 ? kBuiltInStyle : photo->CaptionFontStyle;
        for (int32_t bit : kStyleBits) {
            const int value = CaptionStyleBox(bit)->Value();
            if (value == forms::vbChecked)
                style |= bit;
            else if (value == forms::vbUnchecked)
                style &= ~bit;
        }
        // Back to the marker for the default, so a photo with the built-in look is stored as -1
        // and not as 2.
        if (style == kBuiltInStyle)
            style = -1;
        if (style != photo->CaptionFontStyle) {
            step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("CaptionFontStyle"),
                          photo->CaptionFontStyle);
            photo->CaptionFontStyle = style;
        }
    }
    // The album is marked as changed and the photo list rebuilt when at least one entry was
    // recorded; the dialog closes in either case.
    if (step->Count() > 0) {
        album.Album_Changed = true;
        album.PushUndoStep(step);
        window.EditedPhotoList().InitPhotosList(false);
    }
    forms::Unload(*this);
}

void frmCptFont::btnCancel_Click()
{
    forms::Unload(*this);
}

void frmCptFont::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

void frmCptFont::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}
