#pragma once
// The viewer's main window: borderless over the whole screen, behind every
// other window of the viewer. It reads the album that lies beside the
// program under the program's own name, shows the album's title page, and
// starts the album show or the page view by key or mouse, in the album's
// presentation mode. Closing it ends the program through the goodbye window.
//
// viewer/frmMain.cpp       start, keys, mouse, starting the presentation
// viewer/frmMainAlbum.cpp  reading the album, the photos folder
// viewer/frmMainTitle.cpp  the title page
// viewer/frmMainHosts.cpp  what the show and the page view ask of it

#include "core/AlbumDocument.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "show/CCover.h"

#include <QString>
#include <cstdint>
#include <memory>

class ShowHost;
class PageViewHost;

namespace viewer {

class frmMain : public forms::Form {
public:
    frmMain();
    ~frmMain() override;

    // ------------------------------------------------------------ the album (reset by OpenAlbum)
    // The album the viewer plays: its items (the show and the page view play them).
    AlbumDocument Album;
    QString AlbumFile;           // set once the album was read
    int32_t BgColor = -1;        // -1: the program setting
    int32_t Animation = -1;      // -1: the program setting
    int16_t StretchSmall = -1;   // -1: the program setting
    int32_t TitleFormat = -1;    // -1: the program setting
    bool Infinite = false;       // the show starts again after the last item
    QString TitleFontName;       // "": the built-in font
    int32_t TitleFontSize = -1;  // -1: the built-in size
    int32_t TitleFontStyle = -1; // bits 1 bold, 2 italic, 4 underlined, 8 struck through; -1 built-in
    QString SubtitleFontName;
    int32_t SubtitleFontSize = -1;
    int32_t SubtitleFontStyle = -1;
    int32_t PhotosPerSinglePage = 3;
    int32_t PhotosPerDoublePage = 4;
    int32_t PresentationMode = 1; // 1 album show, 2 two pages, 3 one page

    // ------------------------------------------------------------ controls
    forms::PictureBox picTitle{this}; // the window's persistent picture: the title page
    forms::Label lblAlbumCaption{this};
    forms::Label lblAlbumComment{this};
    forms::Image imgVideoThumb{this}; // 90 x 90, hidden; the page view's video symbol

    // ------------------------------------------------------------ members
    // The photos folder of an album file: the name without ".kvb" and
    // "_Photos"; "" for other names.
    QString GetAlbumPhotosPath(const QString& FileName) const;
    // The path with the photos-folder token replaced by the album's photos folder.
    QString CompletePath(const QString& FilePath) const;
    void ShowFirstPhoto();
    void ShowLastPhoto();
    // Reads the album; false (after a message) when it cannot be opened.
    bool OpenAlbum(const QString& FileName);
    void ChangeShowMode(int32_t NewMode);
    void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage);
    void StartShow(int32_t ShowPhoto, bool Backwards, bool NoCheck);
    void StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides);

    // The album's caption, comment and cover design name as read.
    const QString& AlbumCaption() const { return Caption_; }
    const QString& AlbumComment() const { return Comment_; }
    const QString& Cover() const { return Cover_; }
    // The cover design of the title page (none before it was drawn).
    const CCover* AlbumCover() const { return AlbumCover_.get(); }
    // The rectangle inside the cover's border on the last title page.
    QRect CoverInside() const { return coverInside_; }

    ShowHost& ShowHostOfViewer();
    PageViewHost& PageViewHostOfViewer();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;

private:
    void DrawTitlePage();
    void OpenPresentationForm();
    void lblAlbumCaption_MouseDown(int Button, int Shift, float X, float Y);
    void lblAlbumComment_MouseDown(int Button, int Shift, float X, float Y);

    QString Caption_;
    QString Comment_;
    QString Cover_;
    std::unique_ptr<CCover> AlbumCover_;
    QString AlbumPhotosPath;
    QRect coverInside_;
    std::unique_ptr<ShowHost> showHost_;
    std::unique_ptr<PageViewHost> pageViewHost_;
    // A show or page view opened over the title page since it last had the keyboard.
    bool presentedAbove_ = false;
};

} // namespace viewer
