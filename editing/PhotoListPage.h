#pragma once
// The photo list of the album's photos page: the cells of the open album's
// items in album order with their thumbnails, the selection and the current
// item, the mouse, keys and drag and drop on it, the info card, and the
// thumbnail strip with its background builder. The main window holds one on
// its photos page. Its members are written in
//   editing/frmMainPhotoList.cpp       cells, back buffer, marks, scrolling, hit test, captions
//   editing/frmMainThumbnails.cpp      the thumbnail strip and its background builder
//   editing/frmMainPhotoListMouse.cpp  selection, mouse, keys, drag and drop
//   editing/frmMainPhotoInfo.cpp       the info card
// What the list asks of the window it asks its host (editing/PhotoListHost.h).

#include "controls/NewScrollbar.h"
#include "editing/PhotoListHost.h"
#include "editing/ThumbStripLayout.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/BandedSurface.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class CPhoto;
#include <memory>
#include <vector>

class AlbumDocument;

namespace forms {
class ScreenOverlay;
}

namespace modThumbnails {
struct ThumbSource;
}

class PhotoListPage {
public:
    // Makes the list's controls on Area (the photos page) and its hidden
    // pictures and timers on the host's window.
    PhotoListPage(PhotoListHost& Host, AlbumDocument& Album, forms::Container& Area);
    ~PhotoListPage();
    PhotoListPage(const PhotoListPage&) = delete;
    PhotoListPage& operator=(const PhotoListPage&) = delete;

    static constexpr int32_t PhotoCellWidth = 130;
    static constexpr int32_t PhotoCellHeight = 120;
    // Pictures in the design picture: state icon b (16 x 18) at (StateIconX + 16 b, StateIconY),
    // the 10 x 11 marker of a file outside the photos folder at (OutsideMarkX, OutsideMarkY).
    static constexpr int32_t StateIconX = 748, StateIconY = 1398, OutsideMarkX = 900, OutsideMarkY = 1398;
    // Drags start when the pointer has gone more than this many pixels from the press in any direction.
    static constexpr int32_t DragStartDistance = 8;

    // ------------------------------------------------------------ the list's controls
    forms::Label Label6;
    forms::Shape shpPhotoList;
    forms::PictureBox picPhotoList;
    NewScrollbar PhotosScroll;
    forms::Image imgPrvBrd;
    // The info card of a photo in the list.
    forms::PictureBox picPhotoInfo;
    // Pictures the window loads and the property panel borrows: shown for a
    // video without thumbnail and for an item whose thumbnail cannot be made.
    forms::Image imgVideoThumb;
    forms::Image imgNoPreview;
    // The surface thumbnails are turned on.
    forms::PictureBox picTurn;

    // The open album the list shows.
    AlbumDocument& Document() const { return Album; }

    // ------------------------------------------------------------ the list as the window uses it
    void SelsChanged(int32_t OnlyChanged, bool Draw);
    void InitPhotosList(bool OnlyScrollBar);
    void DrawWholePhotoToTemp(int32_t Index, bool DrawBackground, bool Complex);
    // Draws item Index's cell anew into the buffer and onto the list, when the list is loaded.
    void RedrawPhotoCell(int32_t Index);
    void RedrawPhotoList(bool Buffered);
    // What the album document tells its view about its items.
    void PhotosChanged();
    void PhotoMoved(int32_t FromIndex, int32_t ToIndex);
    void GetPhotoPos(int32_t Index, int32_t& Back_X, int32_t& Back_Y) const;
    void GetThumbNailPos(int32_t Index, int32_t& Back_X, int32_t& Back_Y) const;
    void DrawPhotoToReal(int32_t Index, bool NoMarking, bool NoSel);
    void EnsurePhotoVisible(int32_t Index, bool AtTop);
    int32_t GetMouseOverPhoto(int32_t X, int32_t Y, bool& Back_RightPart) const;
    void DrawMarkedFrame(bool ToTemp);
    void DrawSelMarks(bool RedrawUnselected, bool ToTemp);
    void UnmarkCurrentCell();
    // Writes item Index's caption line into the buffer, in the extended style when Extended.
    void DrawPhotoCaption(int32_t Index, int32_t X, int32_t Y, bool ClearBackground, bool Extended = false);
    // The property panel's picture of the current item (or of several).
    void DrawActivePhotoBox();
    void PhotosScroll_Change();
    void UnselectAll();
    // Softening, selecting all and moving to the beginning or end of the list.
    void SoftenPhoto(int32_t Index, bool Redraw);
    void SelectAll();
    void SetToBeginEnd(bool ToEnd);
    void HidePhotoInfo();
    // Around a change of the items: the card goes (returns the item it
    // named), and afterwards names again the item now at the resting mouse.
    int32_t HidePhotoInfoForChange();
    void RenewPhotoInfo(int32_t Card);
    // The item whose info card shows (0: none), and whether the card waits for the mouse to rest.
    int32_t InfoCardItem() const { return PhotoInfoShownIndex; }
    bool InfoCardWaiting() const { return tmrPhotoInfo.Enabled(); }
    // How often, in milliseconds, a showing card asks whether the pointer left the list (0: it does not ask).
    int32_t InfoCardPointerCheck() const { return tmrHidePhotoInfo.Enabled() ? tmrHidePhotoInfo.Interval() : 0; }
    // Selected items (or a state icon) are being dragged.
    bool Dragging() const { return DragMoving; }

    // ------------------------------------------------------------ the thumbnail strip
    // Bands of a row of cells, a block of rows a column.
    gdi::BandedSurface picThumbnails{modThumbnails::CellsPerRow * modThumbnails::CellSize,
                                     modThumbnails::CellSize, modThumbnails::RowsPerBlock};
    void SizeThumbnailStrip();
    bool MakeThumbnail(int32_t Index, bool LoadFile);
    int32_t FindFreeThumbCell(int32_t ForItem);
    void RenderThumbnail(int32_t Index, gdi::HDC DestDC, int32_t X, int32_t Y, bool UseGradation,
                         int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut, bool DoTurn,
                         bool ClearCell, float CutArc);
    // Starts the resting builder again: a cell in view may lack its thumbnail.
    void WakeThumbnailLoader();
    // Whether the builder is awake; an export puts it to rest and wakes it as it was.
    bool ThumbnailLoaderAwake() const { return tmrPictureLoad.Enabled(); }
    void SetThumbnailLoaderAwake(bool Awake) { tmrPictureLoad.SetEnabled(Awake); }
    // One step of the builder (its timer's handler).
    void tmrPictureLoad_Timer();
    // Draws the marked item's photo into ToObj (a 90 x 90 picture box),
    // cleared first. A photo that takes a while to decode is read on a
    // worker: ToObj stays cleared, and when the photo has arrived it is drawn
    // and Drawn runs; both only while Alive (the owner of ToObj) lives and
    // the same item is still marked. Returns false when the photo comes later.
    bool DrawActivePhoto(forms::PictureBox& ToObj, bool UseBrightness, std::weak_ptr<void> Alive,
                         std::function<void()> Drawn);
    // Reads the photo's file into ThumbLoadSurface at the size its thumbnail needs.
    void ReadThumbSource(const CPhoto& Photo);
    void TurnThumbnail(int32_t Photo, int32_t Arc, bool Redraw);
    // The picture a thumbnail is rendered from, and the size it stands for.
    COffScreenDC ThumbLoadSurface;
    int32_t ThumbLoadStoredWidth = 0, ThumbLoadStoredHeight = 0;
    // The item whose file the background builder is reading (0: none), and
    // a token that lets late results of a closed album fall away.
    int32_t ThumbLoadingItem = 0;
    std::shared_ptr<int> ThumbLoadToken = std::make_shared<int>(0);

    // ------------------------------------------------------------ selection state the window shares
    int32_t SelectionAnchor = 0;     // first item of a Shift-click range
    bool PhotoListPicLoaded = false; // the current photo's picture is loaded
    bool NewUndoStepPending = true;
    bool ViewUpToDate = false;
    int32_t PhotoListColumns = 1;
    int32_t PhotoListCellsDrawn = 0; // cells drawn into the buffer since the album was opened
    // Sees each step of the info card's fade on the screen.
    std::function<void(forms::ScreenOverlay&)> PhotoInfoFadeObserver;

private:
    PhotoListHost& Host;
    AlbumDocument& Album;

    // The back buffer holds the rows of cells around the view: buffer row 0
    // is row PhotoListBufferTop of the whole list (back-buffer coordinates
    // count from the whole list's top; the buffer is a window onto it).
    COffScreenDC picPhotoListTemp;
    int32_t PhotoListBufferTop = 0;      // back-buffer y at the buffer's first pixel row
    int32_t PhotoListHeight = 3;         // height of the whole list in back-buffer pixels
    std::vector<bool> PhotoListRowDrawn; // per row of cells: drawn into the buffer
    forms::Timer tmrPictureLoad;
    void ConnectPhotoList();
    void TmpMovePhoto(int32_t FromIndex, int32_t ToIndex);
    void DrawPhotoToTemp(int32_t Index, bool DrawBG);
    void DrawPhotoToRealAlpha(int32_t Index, int32_t Alpha, bool NoMarking, bool OnlyTop);
    int32_t PhotoIconFromPos(int32_t X, int32_t Y, int32_t& Out_Photo);
    int32_t GetShowFlags(int32_t Index) const;
    int32_t GetEditFlags(int32_t Index) const;
    static int32_t GetNthBit(int32_t Flags, int32_t N);
    static int32_t GetNthBitIndex(int32_t Flags, int32_t N);
    static int32_t GetBitIndex(int32_t Bit);
    // Where a cell's marks go: the list's buffer (false when the cell's rows are not
    // in it) or the list on screen; X, Y are the cell's place on that surface.
    bool MarkSurface(int32_t Index, bool ToTemp, int32_t& X, int32_t& Y, gdi::HDC& dc);
    void DrawSelMark(int32_t Index, bool ToTemp);
    // The buffer holds the rows that the view shows at scroll value V (drawing those not drawn yet).
    void FillPhotoListBuffer(int32_t V);
    // Whether back-buffer rows Y to Y + Height lie in the buffer.
    bool PhotoRowsInBuffer(int32_t Y, int32_t Height) const;
    void DrawPhotoListRow(int32_t Row);

    // Selection, mouse and keys.
    int32_t LastMOItem = 0; // the item under the mouse while a drag runs
    bool InsertBefore = false;
    bool DragMoving = false;
    int32_t DragIcon = 0;
    bool DragCopyCursor = false;
    bool MouseDownOnList = false;
    int32_t MouseDownX = 0, MouseDownY = 0;
    int32_t CtrlClickItem = 0;
    void picPhotoList_MouseDown(int Button, int Shift, float X, float Y);
    void picPhotoList_MouseMove(int Button, int Shift, float X, float Y);
    void picPhotoList_MouseUp(int Button, int Shift, float X, float Y);
    void picPhotoList_KeyDown(int& KeyCode, int Shift);
    void picPhotoList_KeyUp(int& KeyCode, int Shift);
    void picPhotoList_OLEDragOver(const QStringList& Files, int& Effect, int Button, int Shift, float X,
                                  float Y, int State);
    void picPhotoList_OLEDragDrop(const QStringList& Files, int Button, int Shift, float X, float Y);
    void UpdateDragCursor(int Shift);
    void DrawInsertMark(bool Erase);
    void DrawTargetFrame(bool Erase);
    // Whether item Target takes the property of icon Icon from the marked photo.
    bool AcceptsIconProperty(int32_t Icon, int32_t Target) const;
    void TransferIconProperty(int32_t Icon, int32_t Source, int32_t Target, bool Copy);

    // The info card.
    int32_t PhotoInfoIndex = 0;
    int32_t PhotoInfoShownIndex = 0;
    int32_t PhotoIconUnderMouse = 0;
    forms::Timer tmrPhotoInfo;
    forms::Timer tmrHidePhotoInfo;
    bool PointerOverPhotoList() const;
    void FadeInPhotoInfo(bool WithBox);
    void tmrPhotoInfo_Timer();
    void tmrHidePhotoInfo_Timer();
};
