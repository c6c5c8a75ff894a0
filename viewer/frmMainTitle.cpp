// The album's title page on the viewer's main window: the cover design, in
// the page-view modes as a closed book on the page view's desk, and the
// album's caption and comment over it.
#include "viewer/frmMain.h"

#include "platform/sys/Convert.h"
#include "show/modPageView.h"

namespace viewer {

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
    ApplyCoverFont(lblAlbumCaption, TitleFontName, TitleFontSize, TitleFontStyle, 26);
    ApplyCoverFont(lblAlbumComment, SubtitleFontName, SubtitleFontSize, SubtitleFontStyle, 22);

    // The desk of the page view behind a book.
    picTitle.Move(0, 0, ScaleWidth(), ScaleHeight());
    const double SW = ScaleWidth(), SH = ScaleHeight();
    const gdi::HDC dc = picTitle.hDC();
    if (PresentationMode != 1)
        modPageView::DrawPageBackground(dc, 0, 0, sys::CLng(SW), sys::CLng(SH));

    // The cover: over the whole window, or in the book's frame.
    coverInside_ = AlbumCover_->DrawOnPage(picTitle, PresentationMode, sys::CLng(SW), sys::CLng(SH));
    const int32_t L = coverInside_.x(), T = coverInside_.y(), W = coverInside_.width(),
                  H = coverInside_.height();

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
