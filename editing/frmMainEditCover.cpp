// The album's cover on the main window: the labels that hold its caption and
// comment, the cover design with its text colour and fonts, and the cover
// page of the edit mode: the preview drawn as the album's show mode presents
// the cover, the title and subtitle edited in place over their click areas,
// the design list and the preview's icon bar.
#include "core/AlbumDocument.h"
#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurningLine.h"
#include "platform/forms/Application.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"
#include "shell/AlbumViewPage.h"
#include "shell/frmMain.h"
#include "show/modPageView.h"

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0x000000;

const QString TitlePlaceholder = QStringLiteral("[Klicken Sie, um einen Titel einzugeben]");
const QString SubtitlePlaceholder = QStringLiteral("[Klicken Sie, um einen Untertitel einzugeben]");

void CopyFont(forms::Control& to, const forms::Control& from)
{
    to.SetFont(from.FontName(), from.FontSize(), from.FontBold(), from.FontItalic());
    to.SetFontUnderline(from.FontUnderline());
    to.SetFontStrikethru(from.FontStrikethru());
}

// The subtitle as it is shown: a line break at every "|".
QString CommentLines(const QString& comment)
{
    QString lines = comment;
    lines.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    return lines;
}

// The preview's colour 2 pixels left of a control at its vertical middle;
// `fallback` when that point lies outside the preview.
int32_t ColourBeside(const forms::PictureBox& preview, const forms::Control& control, int32_t fallback)
{
    const int64_t c = preview.Point(float(control.Left() - 2), float(control.Top() + control.Height() / 2));
    return c < 0 ? fallback : int32_t(c);
}

// The running outline one pixel outside a control of the preview.
void OutlineAround(forms::PictureBox& preview, const forms::Control& control, int32_t phase, int32_t dash,
                   int32_t frame)
{
    modTurningLine::DrawTurningLine(preview, phase, control.Left() - 1, control.Top() - 1,
                                    control.Width() + 2, control.Height() + 2, dash, frame);
}

} // namespace

// ---------------------------------------------------------------- labels and design

void frmMain::LoadCover()
{
    AlbumCover = std::make_unique<CCover>();
    // A large first photo arrives later; the cover shows without it until then.
    AlbumCover->Load(
        Album.Album_CoverName, Album.PhotoAt(1).get(),
        [this](const QString& stored) { return Album.CompletePath(stored); }, [this] { ShowCover(); });
    ShowCover();
}

void frmMain::ShowCover()
{
    const auto color = gdi::COLORREF(AlbumCover->ForeColor);
    for (forms::Label* label :
         {&ViewPage().CaptionLabel(), &ViewPage().CommentLabel(), &lblCoverTitle, &lblCoverComment})
        label->SetForeColor(color);
    ApplyCoverFont(lblCoverTitle, Album.Album_TitleFontName, Album.Album_TitleFontSize,
                   Album.Album_TitleFontStyle, 26);
    ApplyCoverFont(lblCoverComment, Album.Album_SubtitleFontName, Album.Album_SubtitleFontSize,
                   Album.Album_SubtitleFontStyle, 22);
    CopyFont(ViewPage().CaptionLabel(), lblCoverTitle);
    CopyFont(ViewPage().CommentLabel(), lblCoverComment);
    picPage_Resize(2);
    picCoverPreview_Resize();
}

void frmMain::SetAlbumLabels()
{
    ViewPage().SetTexts(Album.Album_Header_Caption, CommentLines(Album.Album_Header_Comment));
}

bool frmMain::SelectCoverDesign()
{
    const bool filling = FillingPanel;
    FillingPanel = true;
    lstDesign.SetListIndex(-1);
    const QString wanted = Album.Album_CoverName.trimmed();
    bool selected = false;
    for (int i = 0; i < lstDesign.ListCount() && !selected; ++i) {
        const int32_t design = lstDesign.ItemData(i);
        if (design < 0 || size_t(design) >= CoverDesignNames.size())
            continue;
        if (CoverDesignNames[size_t(design)].trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            lstDesign.SetListIndex(i);
            selected = true;
        }
    }
    FillingPanel = filling;
    return selected;
}

void frmMain::ReloadTitlePage()
{
    // The design list shows the album's design.
    SelectCoverDesign();
    // An open text box shows the restored text.
    if (txtCover.Visible()) {
        FillingPanel = true;
        txtCover.SetText(CoverEditsComment ? CommentLines(Album.Album_Header_Comment)
                                           : Album.Album_Header_Caption);
        txtCover.SetSelStart(0);
        txtCover.SetSelLength(int(txtCover.Text().size()));
    }
    FillingPanel = false;
    SetAlbumLabels();
    LoadCover();
}

// ---------------------------------------------------------------- the preview

void frmMain::picCoverPreview_Resize()
{
    forms::PictureBox& preview = picCoverPreview;
    const int32_t W = preview.ScaleWidth();
    const int32_t H = preview.ScaleHeight();
    // Without a design only the icon bar is placed.
    if (AlbumCover) {
        gdi::HDC dc = preview.hDC();
        // The page views lie on their background texture.
        if (Album.Album_ShowMode != 1)
            modPageView::DrawPageBackground(dc, 0, 0, W, H);
        // The cover as the show mode presents it, and the inside of its borders.
        const QRect inside = AlbumCover->DrawOnPage(preview, Album.Album_ShowMode, W, H);
        if (W > 100 && H > 100) {
            // The bar fades over the new picture.
            if (EditOSD)
                EditOSD->BGSrcDC = dc;
            // An inner shadow along the top and the left edge.
            modMixBlt::DrawShadow(dc, 0, 0, W, 5, dc, 0, 0, true, 100, false, false, false, false, false);
            modMixBlt::DrawShadow(dc, 0, 0, 5, H, dc, 0, 0, false, 100, false, false, true, false, false);
        }
        // The click areas of title and subtitle.
        const double x = inside.x(), y = inside.y(), w = inside.width(), h = inside.height();
        lblCoverTitle.Move(sys::CLng(x + 0.03 * w), sys::CLng(y + 0.3 * h), sys::CLng(0.94 * w),
                           sys::CLng(0.23 * h));
        lblCoverComment.Move(sys::CLng(x + 0.03 * w), sys::CLng(y + 0.55 * h), sys::CLng(0.94 * w),
                             sys::CLng(0.39 * h));
        // A faint dashed frame one pixel outside each area, half of it the cover beside it.
        int32_t bg = Black;
        for (const forms::Label* label : {&lblCoverTitle, &lblCoverComment}) {
            bg = ColourBeside(preview, *label, bg);
            OutlineAround(preview, *label, 0, modAlsoInViewer::MixColors(White, bg, 0.5f),
                          modAlsoInViewer::MixColors(Black, bg, 0.5f));
        }
        // The texts, or what to click when there is none.
        auto rect = [](const forms::Control& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); };
        AlbumViewPage::DrawCoverText(preview, lblCoverTitle,
                                     Album.Album_Header_Caption.isEmpty() ? TitlePlaceholder
                                                                          : Album.Album_Header_Caption,
                                     rect(lblCoverTitle));
        AlbumViewPage::DrawCoverText(preview, lblCoverComment,
                                     Album.Album_Header_Comment.isEmpty()
                                         ? SubtitlePlaceholder
                                         : CommentLines(Album.Album_Header_Comment),
                                     rect(lblCoverComment));
        preview.Refresh();
    }
    // The icon bar keeps to the preview's right edge.
    if (EditOSD)
        EditOSD->LeftOnSrc = W - picEditOSD.Width();
}

// ---------------------------------------------------------------- editing the title and subtitle in place

void frmMain::EditCoverText(forms::Label& Lbl)
{
    // A box open for the other text closes first.
    txtCover.SetVisible(false);
    forms::DoEvents();
    txtCover.Move(Lbl.Left(), Lbl.Top(), Lbl.Width(), Lbl.Height());
    // The program's own writing records nothing.
    FillingPanel = true;
    txtCover.SetText(CoverEditsComment ? CommentLines(Album.Album_Header_Comment)
                                       : Album.Album_Header_Caption);
    FillingPanel = false;
    // The text colour on half the cover beside it, half the text colour's inverse.
    txtCover.SetForeColor(Lbl.ForeColor());
    const int32_t beside = ColourBeside(picCoverPreview, Lbl, White);
    txtCover.SetBackColor(
        gdi::COLORREF(modAlsoInViewer::MixColors(beside, White - int32_t(Lbl.ForeColor() & White), 0.5f)));
    CopyFont(txtCover, Lbl);
    txtCover.SetVisible(true);
    txtCover.ZOrder(0);
    txtCover.SetFocus();
    txtCover.SetSelStart(0);
    txtCover.SetSelLength(int(txtCover.Text().size()));
    CoverLinePhase = 0;
    tmrCoverTurningLine.SetEnabled(true);
}

void frmMain::txtCover_Change()
{
    if (FillingPanel)
        return;
    Album.Album_Changed = true;
    const QString prop =
        CoverEditsComment ? QStringLiteral("Header_Comment") : QStringLiteral("Header_Caption");
    // A run of typing in one field is one undo step.
    bool joins = false;
    if (!Album.CanRedo() && Album.CanUndo()) {
        const auto newest = Album.NewestUndoStep();
        joins = newest && newest->Count() == 1 && newest->Action(1) == CUndoStep::AlbumPropChanged &&
                newest->Prop(1) == prop;
    }
    // Otherwise the text before this keystroke opens a new one.
    if (!joins) {
        auto step = std::make_shared<CUndoStep>();
        step->AddItem(CUndoStep::AlbumPropChanged, 0, prop,
                      CoverEditsComment ? Album.Album_Header_Comment : Album.Album_Header_Caption);
        Album.PushUndoStep(step);
    }
    if (CoverEditsComment) {
        Album.Album_Header_Comment = txtCover.Text().replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    } else {
        const QString text = txtCover.Text();
        if (text.contains(QStringLiteral("\r\n"))) {
            // Pasted lines: the title stays one line (this change runs again and joins).
            QString oneLine = text;
            oneLine.remove(QStringLiteral("\r\n"));
            txtCover.SetText(oneLine);
            txtCover.SetSelStart(int(oneLine.size()));
        }
        Album.Album_Header_Caption = txtCover.Text();
    }
    SetAlbumLabels();
}

void frmMain::txtCover_KeyPress(int& KeyAscii)
{
    if (CoverEditsComment ? KeyAscii == '|' : (KeyAscii == 13 || KeyAscii == 10))
        KeyAscii = 0;
}

void frmMain::txtCover_LostFocus()
{
    tmrCoverTurningLine.SetEnabled(false);
    txtCover.SetVisible(false);
    picCoverPreview_Resize();
}

void frmMain::tmrCoverTurningLine_Timer()
{
    // The dashes run round the box by one pixel a tick: phases 5, 4, ..., 0, 5, ...
    if (CoverLinePhase == 0)
        CoverLinePhase = 6;
    --CoverLinePhase;
    if (!txtCover.Visible())
        return;
    OutlineAround(picCoverPreview, txtCover, CoverLinePhase, White, Black);
    picCoverPreview.Refresh();
}

// ---------------------------------------------------------------- design list and icon bars

void frmMain::lstDesign_Click()
{
    if (FillingPanel)
        return;
    const int index = lstDesign.ListIndex();
    if (index < 0)
        return;
    const int32_t design = lstDesign.ItemData(index);
    if (design < 1 || size_t(design) >= CoverDesignNames.size())
        return;
    // One undo step brings the former design back.
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("CoverName"), Album.Album_CoverName);
    Album.PushUndoStep(step);
    Album.Album_Changed = true;
    Album.Album_CoverName = CoverDesignNames[size_t(design)];
    LoadCover();
    if (EditOSD)
        EditOSD->DrawOSD();
}

void frmMain::picCoverPreview_MouseMove(int, int, float X, float Y)
{
    if (!EditOSD)
        return;
    EditOSD->DestDC = picEditOSD.hDC();
    EditOSD->BGSrcDC = picCoverPreview.hDC();
    EditOSD->MouseMoved(sys::CLng(X), sys::CLng(Y));
}

void frmMain::picCoverPreview_MouseDown(int, int, float X, float Y)
{
    if (!EditOSD)
        return;
    // A click on the bar's place counts also while the bar is faded out.
    const int32_t mode = EditOSD->MouseDown(sys::CLng(X), sys::CLng(Y));
    if (mode != 0 && mode != Album.Album_ShowMode) {
        ChangeShowMode(mode);
        EditOSD->DrawOSD();
    }
}

void frmMain::ConnectCoverPage()
{
    // The click areas carry no text of their own: the preview shows it.
    for (forms::Label* label : {&lblCoverTitle, &lblCoverComment}) {
        label->SetCaption(QString());
        label->SetBackStyle(forms::vbTransparent);
    }
    // The box writes its lines centred, where the preview draws them.
    txtCover.SetAlignment(forms::vbCenter);
    lblCoverTitle.MouseDown = [this](int, int, float, float) {
        CoverEditsComment = false;
        EditCoverText(lblCoverTitle);
    };
    lblCoverComment.MouseDown = [this](int, int, float, float) {
        CoverEditsComment = true;
        EditCoverText(lblCoverComment);
    };
    txtCover.SetVisible(false);
    txtCover.SetBorderStyle(0);
    txtCover.Change = [this] { txtCover_Change(); };
    txtCover.KeyPress = [this](int& k) { txtCover_KeyPress(k); };
    txtCover.LostFocus = [this] { txtCover_LostFocus(); };
    tmrCoverTurningLine.OnTimer = [this] { tmrCoverTurningLine_Timer(); };
    lstDesign.Click = [this] { lstDesign_Click(); };

    picCoverPreview.SetAutoRedraw(true);
    picEditOSD.SetAutoRedraw(true);
    picEditOSD.SetVisible(false);
    tmrEditOSD.OnTimer = [this] {
        if (EditOSD)
            EditOSD->OSDTimer_Timer();
    };
    picCoverPreview.Resize = [this] { picCoverPreview_Resize(); };
    picCoverPreview.MouseMove = [this](int b, int s, float x, float y) {
        picCoverPreview_MouseMove(b, s, x, y);
    };
    picCoverPreview.MouseDown = [this](int b, int s, float x, float y) {
        picCoverPreview_MouseDown(b, s, x, y);
    };
    // The bars' carriers lie over their hosts: the mouse on a carrier is the
    // mouse on its host at that place.
    picEditOSD.ZOrder(0);
    picEditOSD.MouseMove = [this](int b, int s, float x, float y) {
        picCoverPreview_MouseMove(b, s, x + float(picEditOSD.Left()), y + float(picEditOSD.Top()));
    };
    picEditOSD.MouseDown = [this](int b, int s, float x, float y) {
        picCoverPreview_MouseDown(b, s, x + float(picEditOSD.Left()), y + float(picEditOSD.Top()));
    };
}

void frmMain::InitOSDs()
{
    ViewPage().InitIconBar();
    EditOSD = std::make_unique<CShowOSD>();
    EditOSD->SetUpModeBar(picEditOSD, picCoverPreview.hDC(), picCoverPreview, tmrEditOSD);
}
