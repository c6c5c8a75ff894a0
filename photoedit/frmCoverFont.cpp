/*
 * Lets the user choose the font of the album's title or subtitle, with a live preview. Init picks
 * which of the two is edited and fills the shared controls from the album; a change then leads
 * through Changed to Preview. The album is written on OK alone, together with an undo step. An
 * empty name and a size or style of -1 stand for the built-in font in both directions.
 */
#include "photoedit/frmCoverFont.h"

#include "core/AlbumDocument.h"
#include "core/CUndoStep.h"
#include "photoedit/EditorWindow.h"
#include "shell/modKorviHelp.h"

namespace {

constexpr int kInnerWidth = 465;
constexpr int kInnerHeight = 316;

const QString kHelpTopic = QStringLiteral("usage_titlefont");

} // namespace

frmCoverFont::frmCoverFont() : FontDialogControls(this)
{
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);
    // Needed for the help key to reach Form_KeyDown while a list or box has the focus.
    KeyPreview = true;
    picPreview.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    picPreview.ForeColor = gdi::GetSysColor(gdi::COLOR_BTNTEXT);

    Changed = [this] { Preview(); };
    btnReset.Click = [this] { btnReset_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmCoverFont::~frmCoverFont() = default;

void frmCoverFont::Form_Load()
{
    FillLists();
}

void frmCoverFont::Init(bool Subtit)
{
    const AlbumDocument& album = TheEditorWindow().EditorAlbum();
    // Held while the controls are filled, so no preview is drawn from half-set ones; a single
    // Preview follows at the end.
    Updating = true;
    subtitle_ = Subtit;
    const QString name = Subtit ? album.Album_SubtitleFontName : album.Album_TitleFontName;
    const int32_t size = Subtit ? album.Album_SubtitleFontSize : album.Album_TitleFontSize;
    const int32_t style = Subtit ? album.Album_SubtitleFontStyle : album.Album_TitleFontStyle;
    DefaultName = QStringLiteral("Times New Roman");
    DefaultSize = Subtit ? 22 : 26;
    SetCaption(Subtit ? QStringLiteral("Untertitelschriftart") : QStringLiteral("Titelschriftart"));
    if (Subtit) {
        // Only the first line of the subtitle.
        SampleText = album.Album_Header_Comment.trimmed();
        // "Summer|At the sea" gives "Summer"; without a bar the whole text stays.
        if (const int bar = SampleText.indexOf(QLatin1Char('|')); bar >= 0)
            SampleText = SampleText.left(bar).trimmed();
    } else {
        SampleText = album.Album_Header_Caption.trimmed();
    }
    if (SampleText.isEmpty())
        SampleText = StandardSample();

    cmbFont.SetText(name.isEmpty() ? DefaultName : name);
    cmbFontSize.SetText(QString::number(size == -1 ? DefaultSize : size));
    // -1 has to be replaced before the bits are tested, since it has all of them set and would
    // check the four boxes. A style of 5 checks bold (1) and underlined (4).
    const int32_t shown = style == -1 ? DefaultStyle : style;
    for (int32_t bit : {1, 2, 4, 8})
        StyleBox(bit)->SetValue((shown & bit) != 0 ? forms::vbChecked : forms::vbUnchecked);
    Updating = false;
    Preview();
}

void frmCoverFont::Preview()
{
    picPreview.Cls();
    int32_t x = 0, y = 0;
    // Comes before the position is set and the text printed, as the centring depends on the font.
    SetPreviewFont(x, y);
    picPreview.CurrentX = float(x);
    picPreview.CurrentY = float(y);
    picPreview.Print(SampleText, false);
    picPreview.Refresh();
}

// Changes the controls, not the album: Abbrechen still drops the reset, and OK stores it as
// defaults.
void frmCoverFont::btnReset_Click()
{
    Updating = true;
    cmbFont.SetText(DefaultName);
    cmbFontSize.SetText(QString::number(DefaultSize));
    chkBold.SetValue(forms::vbUnchecked);
    chkItalic.SetValue(forms::vbChecked);
    chkUnderlined.SetValue(forms::vbUnchecked);
    chkStrike.SetValue(forms::vbUnchecked);
    Updating = false;
    Preview();
}

void frmCoverFont::btnOK_Click()
{
    EditorWindow& window = TheEditorWindow();
    AlbumDocument& album = window.EditorAlbum();
    // These refer to the album's own fields, so an assignment below changes the album at once. The
    // undo step and the old values therefore have to be taken first.
    QString& name = subtitle_ ? album.Album_SubtitleFontName : album.Album_TitleFontName;
    int32_t& size = subtitle_ ? album.Album_SubtitleFontSize : album.Album_TitleFontSize;
    int32_t& style = subtitle_ ? album.Album_SubtitleFontStyle : album.Album_TitleFontStyle;
    const QString prefix = subtitle_ ? QStringLiteral("Subtitle") : QStringLiteral("Title");

    // The present values of all three, whether or not they change.
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::AlbumPropChanged, 0, prefix + QStringLiteral("FontName"), name);
    step->AddItem(CUndoStep::AlbumPropChanged, 0, prefix + QStringLiteral("FontSize"), size);
    step->AddItem(CUndoStep::AlbumPropChanged, 0, prefix + QStringLiteral("FontStyle"), style);
    // The comparison further down uses the stored form: a title size kept as -1 and a text of "26"
    // both come to -1, which is no change.
    const QString oldName = name;
    const int32_t oldSize = size, oldStyle = style;

    // Bold and underlined give 1 + 4 = 5. A grey box adds nothing.
    int32_t newStyle = 0;
    for (int32_t bit : {1, 2, 4, 8})
        if (StyleBox(bit)->Value() == forms::vbChecked)
            newStyle += bit;
    if (newStyle == DefaultStyle)
        newStyle = -1;
    // An empty name or an unusable size leaves that field as it was, while the others are still
    // stored.
    if (const auto stored = NameToStore())
        name = *stored;
    if (const auto stored = SizeToStore())
        size = *stored;
    style = newStyle;

    // An OK that changes nothing leaves the album and its undo history alone.
    if (name != oldName || size != oldSize || style != oldStyle) {
        album.Album_Changed = true;
        album.PushUndoStep(step);
        // Comes after the fields are written, so the cover is drawn with the new font.
        window.RedrawCover();
    }
    forms::Unload(*this);
}

void frmCoverFont::btnCancel_Click()
{
    forms::Unload(*this);
}

void frmCoverFont::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

void frmCoverFont::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}
