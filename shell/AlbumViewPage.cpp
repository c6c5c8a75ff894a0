// The album view page: the album's cover as its show mode presents it (over
// the page-view background in a preview frame, or over the whole page), the
// caption and comment written on it, and the icon bar that picks the mode.
#include "shell/AlbumViewPage.h"

#include "gfx/modMixBlt.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"
#include "shell/LayoutSteps.h"
#include "show/CCover.h"
#include "show/CShowOSD.h"
#include "show/modPageView.h"

#include <cmath>

namespace {

// Broken into lines; a text longer than its rectangle ends with dots after
// the last word that fits.
constexpr gdi::UINT CoverTextFormat = gdi::DT_CENTER | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX | gdi::DT_WORD_ELLIPSIS;

} // namespace

AlbumViewPage::AlbumViewPage(AlbumViewHost& Host, forms::PictureBox& Page)
    : Host(Host), Page(Page), picOSD(&Page), tmrOSD(&Host.HostWindow(), 30, false), lblAlbumCaption(&Page),
      lblAlbumComment(&Page)
{
    // The labels only hold text, font, colour and rectangle.
    lblAlbumCaption.SetVisible(false);
    lblAlbumComment.SetVisible(false);
    lblAlbumCaption.SetFont(QStringLiteral("Times New Roman"), 26, false, true);
    lblAlbumComment.SetFont(QStringLiteral("Times New Roman"), 22, false, true);
    picOSD.SetAutoRedraw(true);
    picOSD.SetVisible(false);
    tmrOSD.OnTimer = [this] {
        if (IconBar_)
            IconBar_->OSDTimer_Timer();
    };
    // Mouse moves over the page raise its icon bar; presses on the page, on
    // the bar's carrier and on the labels over the cover act at their place
    // on the page.
    Page.MouseMove = [this](int, int, float X, float Y) {
        if (IconBar_)
            IconBar_->MouseMoved(sys::CLng(X), sys::CLng(Y));
    };
    Page.MouseDown = [this](int b, int s, float x, float y) { MouseDown(b, s, x, y); };
    picOSD.MouseMove = [this](int b, int s, float x, float y) {
        forms::Raise(this->Page.MouseMove, b, s, x + float(picOSD.Left()), y + float(picOSD.Top()));
    };
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&picOSD, &lblAlbumCaption, &lblAlbumComment})
        control->MouseDown = [this, control](int b, int s, float x, float y) {
            MouseDown(b, s, x + float(control->Left()), y + float(control->Top()));
        };
}

AlbumViewPage::~AlbumViewPage() = default;

void AlbumViewPage::Layout()
{
    const int32_t PW = Page.ScaleWidth();
    const int32_t PH = Page.ScaleHeight();
    gdi::HDC dc = Page.hDC();
    const int32_t mode = Host.AlbumShowMode();
    const CCover* cover = Host.AlbumCoverDesign();
    int32_t X = 0, Y = 0, W = 0, H = 0;

    if (IconBar_)
        IconBar_->SelectedIcon = mode;

    if (!cover) {
        // Without a cover the page is only cleared.
        Page.Cls();
    } else {
        // The page views lie on their background texture.
        if (mode != 1)
            modPageView::DrawPageBackground(dc, 0, 0, PW, PH);
        // The cover as the show mode presents it; the text goes inside its borders.
        const QRect inside = cover->DrawOnPage(Page, mode, PW, PH);
        X = inside.x();
        Y = inside.y();
        W = inside.width();
        H = inside.height();
        if (PW > 100 && PH > 100) {
            // The icon bar takes its background from the page drawn now.
            if (IconBar_)
                IconBar_->BGSrcDC = dc;
            // The title bar's shadow.
            modMixBlt::DrawShadow(dc, 0, 0, PW, 5, dc, 0, 0, true, 100, false, false, false, false, false);
        }
    }

    // The text rectangles in the cover's inside.
    const double x = X, y = Y, w = W, h = H;
    if (!lblAlbumComment.Caption().isEmpty()) {
        LayoutSteps::Move(lblAlbumCaption, x + 0.03 * w, y + 0.30 * h, 0.94 * w, 0.24 * h);
        LayoutSteps::Move(lblAlbumComment, x + 0.03 * w, y + 0.55 * h, 0.94 * w, 0.39 * h);
    } else {
        LayoutSteps::Move(lblAlbumCaption, x + 0.03 * w, y + 0.35 * h, 0.94 * w, 0.59 * h);
    }

    // Caption and comment written into the page.
    if (cover) {
        for (const forms::Label* label : {&lblAlbumCaption, &lblAlbumComment})
            DrawCoverText(Page, *label, label->Caption(),
                          QRect(label->Left(), label->Top(), label->Width() - 1, label->Height() - 1));
    }

    Page.Refresh();
}

void AlbumViewPage::MouseDown(int Button, int, float X, float Y)
{
    const int32_t item = IconBar_ ? IconBar_->MouseDown(sys::CLng(X), sys::CLng(Y)) : 0;
    if (item == 0) {
        if (Button == forms::vbRightButton)
            Host.ShowCoverMenu(sys::CLng(X), sys::CLng(Y));
        else if (Button == forms::vbMiddleButton)
            Host.StartPresLast();
        else
            Host.StartPresFirst();
    } else if (item != Host.AlbumShowMode()) {
        Host.ChangeShowMode(item);
        if (IconBar_)
            IconBar_->DrawOSD();
    }
}

// ---------------------------------------------------------------- the icon bar

void AlbumViewPage::InitIconBar()
{
    IconBar_ = std::make_unique<CShowOSD>();
    IconBar_->SetUpModeBar(picOSD, Page.hDC(), Page, tmrOSD);
}

void AlbumViewPage::ReleaseIconBar()
{
    IconBar_.reset();
}

void AlbumViewPage::ShowModeChanged()
{
    if (!IconBar_)
        return;
    IconBar_->BGSrcDC = Page.hDC();
    IconBar_->DrawOSD();
}

void AlbumViewPage::HideIconBar()
{
    if (IconBar_)
        IconBar_->HideOSD();
}

void AlbumViewPage::KeepIconBarRight(int32_t WindowWidth)
{
    if (IconBar_)
        IconBar_->LeftOnSrc = WindowWidth - IconBar_->Width;
}

// ---------------------------------------------------------------- the texts

void AlbumViewPage::SetTexts(const QString& Caption, const QString& Comment)
{
    lblAlbumCaption.SetCaption(Caption);
    lblAlbumComment.SetCaption(Comment);
}

void AlbumViewPage::DrawCoverText(forms::PictureBox& Page, const forms::Label& Lbl, const QString& Text,
                                  const QRect& Rect)
{
    Page.ForeColor = Lbl.ForeColor();
    Page.SetFont(Lbl.FontName(), Lbl.FontSize(), Lbl.FontBold(), Lbl.FontItalic());
    Page.FontUnderline = Lbl.FontUnderline();
    Page.FontStrikethru = Lbl.FontStrikethru();
    if (Text.isEmpty())
        return;
    gdi::HDC dc = Page.hDC();
    gdi::LOGFONT lf;
    lf.lfHeight = -int(std::lround(Page.FontSize * 96.0f / 72.0f));
    lf.lfWeight = Page.FontBold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = Page.FontItalic ? 1 : 0;
    lf.lfUnderline = Page.FontUnderline ? 1 : 0;
    lf.lfStrikeOut = Page.FontStrikethru ? 1 : 0;
    lf.lfFaceName = Page.FontName;
    gdi::HFONT font = gdi::CreateFontIndirect(&lf);
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, font);
    const gdi::COLORREF oldColor = gdi::SetTextColor(dc, Page.ForeColor);
    const int oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::RECT r{Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()};
    gdi::DrawText(dc, Text, &r, CoverTextFormat);
    gdi::SetBkMode(dc, oldMode);
    gdi::SetTextColor(dc, oldColor);
    gdi::SelectObject(dc, oldFont);
    gdi::DeleteObject(font);
}
