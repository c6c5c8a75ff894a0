// The album's title page on the viewer's main window: the cover design, in
// the page-view modes as a closed book on the page view's desk, and the
// album's caption and comment over it.
#include "viewer/frmMain.h"

#include "platform/sys/Convert.h"
#include "show/modPageView.h"

namespace viewer {

namespace {

// Font of a title label from the album's name, size and style bits; an
// empty name or a size or style below 0 takes the built-in value.
void ApplyTitleFont(forms::Label& label, const QString& name, int32_t size, int32_t style,
                    int32_t defaultSize)
{
    const int32_t s = style > -1 ? style : 2;
    label.SetFont(name.isEmpty() ? QStringLiteral("Times New Roman") : name,
                  float(size > -1 ? size : defaultSize), (s & 1) != 0, (s & 2) != 0);
    label.SetFontUnderline((s & 4) != 0);
    label.SetFontStrikethru((s & 8) != 0);
}

} // namespace

void frmMain::DrawTitlePage()
{
    // The cover design the album carries in its photos folder.
    AlbumCover_ = std::make_unique<CCover>();
    const QString photos = GetAlbumPhotosPath(AlbumFile);
    AlbumCover_->LoadFrom(photos.isEmpty() ? QString() : photos + u'/', Cover_, Album.PhotoAt(1).get(),
                          [this](const QString& stored) { return CompletePath(stored); });
    const auto color = gdi::COLORREF(AlbumCover_->ForeColor);
    lblAlbumCaption.SetForeColor(color);
    lblAlbumComment.SetForeColor(color);
    ApplyTitleFont(lblAlbumCaption, TitleFontName, TitleFontSize, TitleFontStyle, 26);
    ApplyTitleFont(lblAlbumComment, SubtitleFontName, SubtitleFontSize, SubtitleFontStyle, 22);

    // The desk of the page view behind a book.
    picTitle.Move(0, 0, ScaleWidth(), ScaleHeight());
    const double SW = ScaleWidth(), SH = ScaleHeight();
    const gdi::HDC dc = picTitle.hDC();
    if (PresentationMode != 1)
        modPageView::DrawPageBackground(dc, 0, 0, sys::CLng(SW), sys::CLng(SH));

    // The cover: over the whole window, or in the book's frame.
    int32_t L = 0, T = 0, W = sys::CLng(SW), H = sys::CLng(SH);
    if (W > 100 && H > 100) {
        if (PresentationMode == 2)
            modPageView::DrawPreviewFrame(dc, W / 2 + 10, 10, W / 2 - 20, sys::CLng(SH - 20), L, T, W, H);
        else if (PresentationMode == 3)
            modPageView::DrawPreviewFrame(dc, 115, 10, sys::CLng(SW - 125), sys::CLng(SH - 20), L, T, W, H);
        AlbumCover_->Draw(picTitle, L, T, W, H, PresentationMode == 1);
        L += AlbumCover_->LeftBrd;
        T += AlbumCover_->TopBrd;
        W -= AlbumCover_->LeftBrd + AlbumCover_->RightBrd;
        H -= AlbumCover_->TopBrd + AlbumCover_->BottomBrd;
    }
    coverInside_ = QRect(L, T, W, H);

    // The caption higher and smaller when a comment stands below it.
    const auto place = [&](forms::Label& label, double top, double height) {
        label.Move(sys::CLng(L + 0.03 * W), sys::CLng(T + top * H), sys::CLng(0.94 * W),
                   sys::CLng(height * H));
    };
    if (!lblAlbumComment.Caption().isEmpty()) {
        place(lblAlbumCaption, 0.30, 0.24);
        place(lblAlbumComment, 0.55, 0.39);
    } else {
        place(lblAlbumCaption, 0.35, 0.59);
    }
    lblAlbumCaption.SetVisible(true);
    lblAlbumComment.SetVisible(true);
    picTitle.Refresh();
}

} // namespace viewer
