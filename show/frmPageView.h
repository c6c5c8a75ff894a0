#pragma once
// The page view: the open album as a book of one page or of an open spread
// of two pages, over the whole screen. It grows out of the opening program's
// page picture, turns its pages with an animation, plays videos in place on
// a page and closes back into the page picture.
//
// show/frmPageViewPages.cpp  composing pages from the album
// show/frmPageViewRender.cpp laying out and drawing pages, page buffers
// show/frmPageView.cpp       the window: opening, turning, keys, mouse, closing
// show/frmPageViewVideo.cpp  videos on a page

#include "controls/QzKoColDia.h"
#include "display/QzVidPlayer.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "show/CPage.h"
#include "show/CShowOSD.h"
#include "show/PageViewHost.h"

#include <QRect>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// How a photo file is decoded for drawing the item into a box of BoxW x
// BoxH: the file's header, and the size to decode it at (empty: as stored),
// no larger than the item's cut part is drawn.
struct PagePhotoRead {
    gdi::PictureProbe probe;
    QSize fitInto;
};
PagePhotoRead PagePhotoReadFor(const QString& Path, const CPhoto& Item, int32_t BoxW, int32_t BoxH);
// Puts the picture decoded for Read into Out; the item's cut margins come
// back in pixels of that picture. False when there is no picture.
bool PutPagePhoto(std::shared_ptr<gdi::Picture> Picture, const PagePhotoRead& Read, const CPhoto& Item,
                  gdi::HDC Reference, COffScreenDC& Out, int32_t& LeftCut, int32_t& TopCut, int32_t& RightCut,
                  int32_t& BottomCut);
// Loads a photo file for drawing the item into a box of BoxW x BoxH, decoded
// as PagePhotoReadFor says. False when the file gives no picture.
bool LoadPagePhoto(const QString& Path, const CPhoto& Item, int32_t BoxW, int32_t BoxH, gdi::HDC Reference,
                   COffScreenDC& Out, int32_t& LeftCut, int32_t& TopCut, int32_t& RightCut, int32_t& BottomCut);

class frmPageView : public forms::Form {
public:
    frmPageView();
    ~frmPageView() override;

    // The program that opened the page view (DefaultHost when none was
    // set). Set before Start.
    PageViewHost* Host = nullptr;
    // The program's own host, set once by the program.
    static inline PageViewHost* DefaultHost = nullptr;

    int32_t ShadowSize = 0;     // 3 with the page shadow setting, else 0
    int32_t MenuPhotoIndex = 0; // item on the page under the last right click
    int32_t CutPhotoIndex = 0;  // item on the page being cut
    int32_t Sides = 2;          // 1 one page, 2 two pages
    int32_t PhotosPerPage = 3;  // most items on a page (or spread)

    // ---------------------------------------------------------------- pages
    // Limits of a page for Sides and a photos-per-page count from the album
    // (clamped to 1..9 for one page, 2..6 for a spread).
    void SetPageLimits(int32_t PhotosPerPageOfAlbum);
    int32_t LeftPageMax() const { return leftPageMax_; }
    int32_t RightPageMax() const { return rightPageMax_; }
    int32_t LayoutRows() const { return layoutRows_; }

    CPage GetFirstPage() const;
    CPage GetNextPage(const CPage& AfterPage) const;
    CPage GetPrevPage(const CPage& BeforePage) const;
    CPage GetLastPage() const;
    CPage GetPageWithNextPhotosAfter(int32_t PhotoIndex) const;
    CPage GetPageWhichContainsPhoto(int32_t PhotoToFind) const;
    CPage GetPageWithPhotos(const std::vector<int32_t>& a1Photos) const;

    // ---------------------------------------------------------------- drawing pages
    void PreloadPage(const CPage& Page);
    void ShowPage(const CPage& Page, COffScreenDC* TemporaryBuffer, bool Backwards, bool NoAnimation);
    // Lays out and draws a whole page into a buffer of the page area's size.
    void RenderPage(CPage& Page, COffScreenDC& Buffer);

    const CPage& CurrentPage() const { return currentPage_; }
    const CPage& PreloadedPage() const { return preloadedPage_; }
    bool AtLastPage() const { return atLastPage_; }
    // The page area on the window.
    QRect PageArea() const;
    QRect BookRect() const { return bookRect_; }
    int32_t TurnBackX() const { return turnBackX_; }
    // The window's own picture (what the screen shows of it).
    forms::PictureBox& WindowPicture() { return picWindow; }
    // The icon bar's own surface (shown at the top right while the bar is up).
    forms::PictureBox& IconBarPicture() { return picOSD; }

    // ---------------------------------------------------------------- the window
    void Start(int32_t WithPhoto, bool FromStartPage);
    void FadeAwayDeco(gdi::HDC SrcDC);
    void AnimateOpen(gdi::HDC DestDC, int32_t DestLeft, int32_t DestTop, int32_t Width, int32_t Height,
                     gdi::HDC SrcDC, int32_t SrcLeft, int32_t SrcTop, bool IsFirst, int32_t LeftTopPlus,
                     bool Backwards, bool Faster, bool CloseAlbum);
    void GoToNextPage();
    void GoToPrevPage();
    void ChangePresMode(int32_t NewMode, int32_t forPhotoIndex);
    void CloseMe(bool Animation);
    void ContextHelp();
    // Frames drawn by the last AnimateOpen, and fade steps by the last FadeAwayDeco.
    int32_t AnimationFrames = 0;
    int32_t FadeSteps = 0;
    // The cursor kind: 0 none yet, 1 left arrow, 2 right arrow, 3 hidden, 4 video.
    int32_t CursorKind() const { return cursorKind_; }
    CShowOSD* OSD() { return osd_.get(); }

    // ---------------------------------------------------------------- videos
    // Starts opening the video of a box; it plays once it is ready, input
    // acting meanwhile.
    void PlayVideo(int32_t PhotoIndex);
    // Stops the playing video, or gives up the one being opened.
    void StopVideo();
    int32_t VideoPhotoIndex() const { return videoPhotoIndex_; }
    QzVidPlayer VidPlayer{this};

    // ---------------------------------------------------------------- photo edits
    // The editor's (showedit/): its menus call them, the page view reaches
    // them only through its host.
    void DoTurn(int32_t PhotoIndexOnPage, int32_t Arc);
    void DoBright(int32_t PhotoIndexOnPage, int32_t Amount);
    void ChangeContrast(int32_t PhotoIndexOnPage, int32_t Amount);
    void ZoomIn(int32_t PhotoIndexOnPage);
    void MovePhoto(int32_t PhotoIndexOnPage, bool Back);
    void DoCut(int32_t PhotoIndexOnPage);
    void DoEditText(int32_t PhotoIndexOnPage);
    // Stores the caption being edited and closes its box.
    void FinishEditText();
    void HideFromShow(int32_t PhotoIndexOnPage);
    void TogglePageBreakAfter(int32_t PhotoIndexOnPage);
    // The page, or one photo of it, drawn again after a change of the album.
    void ReloadPage(bool NewPreload);
    void ReloadPhoto(int32_t PhotoIndexOnPage);
    // Works out contrast changes; never shown.
    QzKoColDia GradDia{this};
    // The caption edited in place: the box, the strip behind it with the
    // running frame, the frame's timer, and a label that measures a line.
    forms::PictureBox picEdit{this};
    forms::TextBox txtEdit{this};
    forms::Timer tmrEdit{this, 50, false};
    forms::Label lblEditHeight{this, QStringLiteral("Ag")};
    int32_t EditPhotoIndex = 0; // the photo of the page whose caption is edited
    int32_t editAlbumIndex_ = 0; // that photo in the album: the caption is stored there

    // ---------------------------------------------------------------- events
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void picOSD_MouseDown(int Button, int Shift, float X, float Y);
    void picOSD_MouseMove(int Button, int Shift, float X, float Y);
    void tmrHideMouse_Timer();
    void tmrOSD_Timer();
    void VidPlayer_PositionChanged();
    void VidPlayer_Prepared();
    // Places the loaded video over its box and plays it.
    void ShowVideoAt(int32_t PhotoIndex);
    // Leaves a still of a stopped video on the page at `place`, stretched
    // from `width` x `height` pixels of `source`, with the video symbol on top.
    void LeaveStill(const QRect& place, gdi::HDC source, int32_t width, int32_t height);

    forms::Timer tmrHideMouse{this, 2000, false};
    forms::Timer tmrOSD{this, 30, false};

    // The album the page view shows (its host's).
    AlbumDocument& Album() const;

private:
    PageViewHost& host();
    // The album item of a photo of the page, 0 when the page has no such photo.
    int32_t AlbumIndexOnPage(int32_t PhotoIndexOnPage) const;
    // The album item of a photo of the page with a picture; otherwise a beep and 0.
    int32_t EditablePhoto(int32_t PhotoIndexOnPage);
    void OpenZoomView(int32_t PhotoIndexOnPage, bool ToCut);
    void FadeOutCell(int32_t PhotoIndexOnPage);
    void tmrEdit_Timer();
    void txtEdit_KeyPress(int& KeyAscii);
    void HideEditBox();
    int32_t EditFramePhase = 0;
    void PrepareWindow();
    void ShowStartPage();

    // Pages.
    void SetCurrentPage(const CPage& Page, COffScreenDC& Buffer);
    void ShowPageBuffer(COffScreenDC& Buffer, bool Backwards, bool NoAnimation);
    void ShowPreloadedPage();
    void ShowPageTurning(const CPage& Page, bool Backwards);
    void PreloadNextPage();
    void LayoutGridPhoto(CPage& Page, int32_t i, COffScreenDC& Buffer, int32_t Rows, int32_t Columns,
                         int32_t Row, int32_t Column);
    void LayoutSpreadPhoto(CPage& Page, int32_t i, int32_t Side, COffScreenDC& Buffer, int32_t IndexOnSide,
                           int32_t CountOnSide);
    void DrawPageItem(CPage& Page, int32_t i, COffScreenDC& Buffer, int32_t X, int32_t Y, int32_t W, int32_t H);
    // A photo's picture for its cell: loaded at once, or, when large, drawn
    // once it has arrived from a worker.
    enum class PhotoState { Drawn, Failed, Arriving };
    PhotoState PagePhoto(const QString& Path, const CPhoto& Item, int32_t BoxW, int32_t BoxH,
                         COffScreenDC& Out, int32_t& L, int32_t& T, int32_t& R, int32_t& B);
    struct ArrivedPhoto {
        QString path;
        QSize fitInto;
        std::shared_ptr<gdi::Picture> picture; // null when the file gave none
    };
    void PhotoArrived(ArrivedPhoto Photo);
    void DrawBufferToForm();
    // Draws a photo of the page on screen again, with its caption, on the
    // paper of its place.
    void DrawCellAgain(int32_t PhotoIndexOnPage);
    bool CellOnLeftPage(int32_t PhotoIndexOnPage) const;
    void PaperBehindCell(int32_t PhotoIndexOnPage, COffScreenDC& Surface);
    void DrawPageBuffer(COffScreenDC& Buffer, gdi::HDC hDC);
    void DrawVideoSymbol(gdi::HDC dc, int32_t CentreX, int32_t CentreY);

    // The window.
    void SetMouseCursor(int32_t Kind);
    int32_t GetPhotoAtPos(int32_t X, int32_t Y) const;
    bool IsVideoAt(int32_t Index) const;
    void Hourglass(bool On);

    gdi::HDC WindowDC() { return picWindow.hDC(); }
    void RefreshWindow() { picWindow.Refresh(); }

    forms::PictureBox picWindow{this}; // the window's persistent picture
    forms::PictureBox picOSD{this};    // the icon bar's own surface
    COffScreenDC picVid;               // the video symbol
    COffScreenDC PageBuffer;
    // Large photos decoded on workers, by file and decode size: those of the
    // last pages that arrived, and those still on their way.
    std::vector<ArrivedPhoto> arrivedPhotos_;
    std::vector<ArrivedPhoto> photosOnTheWay_;
    // Held by the window: a photo arriving after it has gone is dropped.
    std::shared_ptr<int> photosAlive_ = std::make_shared<int>(0);
    std::unique_ptr<COffScreenDC> WindowBuffer;
    CPage currentPage_;
    CPage preloadedPage_;
    bool atLastPage_ = false;
    QRect bookRect_;
    int32_t BookWidth = 0;
    int32_t BookHeight = 0;
    int32_t PageShiftX = 0;
    int32_t turnBackX_ = 0;
    int32_t leftPageMax_ = 0;
    int32_t rightPageMax_ = 3;
    int32_t layoutRows_ = 2;
    int32_t cursorKind_ = 0;
    int32_t HiddenMouseX = -1000;
    int32_t HiddenMouseY = 0;
    int32_t videoPhotoIndex_ = 0;
    int32_t openingVideoIndex_ = 0;
    // Where the video stopped last stands on the window while the still of
    // its frame is taken aside; empty when none is awaited.
    QRect stillPlace_;
    bool holdsScreenSaver_ = false;
    bool started_ = false; // Start ran: there is a book to show
    bool opening_ = false; // the opening waits for the window to come on the screen
    std::unique_ptr<CShowOSD> osd_;
    std::vector<gdi::PointerImage> cursors_; // left, right, hidden, video
};
