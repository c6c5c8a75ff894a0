// The album's cover on the main window: the labels that hold its caption and
// comment, and the cover design with its text colour and fonts.
#include "shell/frmMain.h"

namespace {

// Font of a cover label from the album's name, size and style bits (1 bold,
// 2 italic); an empty name or a size or style of -1 takes the built-in value.
void ApplyCoverFont(forms::Label& label, const QString& name, int32_t size, int32_t style,
                    int32_t defaultSize)
{
    const int32_t s = style > -1 ? style : 2;
    label.SetFont(name.isEmpty() ? QStringLiteral("Times New Roman") : name,
                  float(size > -1 ? size : defaultSize), (s & 1) != 0, (s & 2) != 0);
}

void CopyFont(forms::Label& to, const forms::Label& from)
{
    to.SetFont(from.FontName(), from.FontSize(), from.FontBold(), from.FontItalic());
}

} // namespace

void frmMain::LoadCover()
{
    // 1.
    AlbumCover = std::make_unique<CCover>();
    AlbumCover->Load(Album_CoverName, this);
    // 2.
    const auto color = gdi::COLORREF(AlbumCover->ForeColor);
    for (forms::Label* label : {&lblAlbumCaption, &lblAlbumComment, &lblCoverTitle, &lblCoverComment})
        label->SetForeColor(color);
    // 3. to 7.
    ApplyCoverFont(lblCoverTitle, Album_TitleFontName, Album_TitleFontSize, Album_TitleFontStyle, 26);
    ApplyCoverFont(lblCoverComment, Album_SubtitleFontName, Album_SubtitleFontSize, Album_SubtitleFontStyle,
                   22);
    CopyFont(lblAlbumCaption, lblCoverTitle);
    CopyFont(lblAlbumComment, lblCoverComment);
    // 8. (The edit mode's preview is drawn again with the cover page.)
    picPage_Resize(2);
}

void frmMain::SetAlbumLabels()
{
    lblAlbumCaption.SetCaption(Album_Header_Caption);
    QString comment = Album_Header_Comment;
    comment.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    lblAlbumComment.SetCaption(comment);
}
