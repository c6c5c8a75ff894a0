#pragma once
// The library page of the main window (its page 0): the shelf view with its
// books, the shelves panel with the shelf tree and the folder-object chooser,
// the album info card, the library's skins and settings, and their state. The
// main window holds one and switches to it. Its members are written in
// library/LibraryPage*.cpp; what the page asks of the window (the mode, the
// overlay, the open album, the window's commands) it asks its host
// (library/LibraryHost.h).

#include "core/CFldObj.h"
#include "gfx/COffScreenDC.h"
#include "library/LibraryHost.h"
#include "library/QzKoShelves.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TreeView.h"
#include "platform/sys/FileLock.h"
#include <QSize>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The library's settings, read at start-up and written at the end under "Library".
namespace modAlbumInfo {
struct AlbumInfo;
} // namespace modAlbumInfo

struct LibrarySettings {
    bool AutoHideShelves = false;      // the shelves panel hides itself in view mode
    bool DrawShadows = true;           // shadows behind the books and the panel
    bool AnimateAlbums = true;         // the books move under the pointer and when opened
    bool AnimateOpenAlbum = true;      // an opened album's cover swings open over the page
    bool SettRegalDontAnimate = false; // another shelf comes in without sliding
};

class LibraryPage {
public:
    // Makes the page's controls: the shelf view's on the host's window, the
    // others on its library area.
    explicit LibraryPage(LibraryHost& Host);
    ~LibraryPage();
    LibraryPage(const LibraryPage&) = delete;
    LibraryPage& operator=(const LibraryPage&) = delete;

    LibrarySettings& Settings() { return settings_; }
    const LibrarySettings& Settings() const { return settings_; }

    // ------------------------------------------------------------ skins
    // Loads the library's skin (library.kxg of Folder) and makes the spines'
    // font (14 pt, turned by 90 degrees) unless it is made.
    void LoadSkins(const QString& Folder);
    // The skin's picture; null before LoadSkins.
    const COffScreenDC* Skin() const { return LibrarySkin.get(); }

    // ------------------------------------------------------------ the page's controls
    // The shelf view and its back buffer (on the window), the shelves panel
    // with the shelf tree, the folder-object switch and the hide button, the
    // folder-object chooser, the scroll bar, the album info card, the edge
    // strip over the panel, and the timers of the books and the info card.
    forms::PictureBox& ShelfView() { return picRegal; }
    forms::PictureBox& ShelfBuffer() { return picRegalTemp; }
    forms::Frame& ShelvesPanel() { return fraShelves; }
    QzKoShelves& ShelfTree() { return treBretter; }
    forms::Image& FolderObjectSwitch() { return imgGimmSwitch; }
    forms::Image& HideButton() { return fraHideShelves; }
    forms::ListBox& FolderObjectChooser() { return lstGimmSel; }
    forms::VScrollBar& ShelfScroll() { return RegalScroll; }
    forms::PictureBox& AlbumInfoCard() { return picAlbumInfo; }
    forms::PictureBox& EdgeStrip() { return picEdgeStrip; }
    forms::Timer& BookTimer() { return tmrRegalAni; }
    forms::Timer& InfoCardTimer() { return tmrAlbumInfo; }
    // The hidden pictures of the hide button (reduce, expand) and of the
    // folder-object switch (opened, closed).
    forms::Image& ReducePicture() { return imgReduce; }
    forms::Image& ExpandPicture() { return imgExpand; }
    forms::Image& SwitchOpenedPicture() { return imgGimmOpened; }
    forms::Image& SwitchClosedPicture() { return imgGimmClosed; }

    // ------------------------------------------------------------ what the page shows
    const QString& ShelfLabel() const { return Regal_FolderName; }
    // The book with the hover mark, the one a click is pulling out, 0 none;
    // a book's opening animation runs; a book drag started since the last
    // button-down.
    int32_t MarkedBook() const { return Regal_LastMarkedAlbum; }
    int32_t OpeningBook() const { return Regal_OpeningAlbum; }
    bool OpeningAnimates() const { return Regal_AnimatingOpen; }
    // An album is being opened (its book moving out too) or closed.
    bool AlbumOpenOrCloseUnderWay() const;
    bool BookDragging() const { return Regal_Dragging; }
    // The shelf's rows: books per row, rows, the row of the folder object.
    int32_t BooksPerRow() const { return Regal_BooksPerRow; }
    int32_t RowCount() const { return Regal_RowCount; }
    int32_t FolderObjectRow() const { return Regal_FolderObjectRow; }
    bool InfoCardShown() const { return AlbumInfoShown; }
    // The folder object of the shown shelf, null for none.
    const CFldObj* ShelfFolderObject() const { return FolderObject.get(); }
    // How often the shelf view was drawn.
    int32_t ShelfDrawings() const { return DrawRegalCount; }
    // The shelf tree is filled (once, on the first showing of the page); its
    // filling holds the shelf's slide back.
    bool TreeReady() const { return FolderTreeReady; }
    bool ShelfAnimationHeld() const { return SuppressShelfAnimation; }
    // Called after each frame of the shelf slide (1 to 30) and of the panel's
    // slides (1 to 14) is on the view.
    void SetShelfSlideFrameShown(std::function<void(int32_t Frame)> Shown)
    {
        RegalSlideFrameShown = std::move(Shown);
    }
    void SetPanelSlideFrameShown(std::function<void(int32_t Frame)> Shown)
    {
        ShelvesPanelFrameShown = std::move(Shown);
    }

    // ------------------------------------------------------------ the page in the window
    // (library/LibraryPageLayout.cpp)
    // The controls' first places; BarHeight: the height of the window's edit
    // bar at the page's top; the scroll bar as wide as the system's.
    void InitControls(int32_t BarHeight, int32_t ScrollBarWidth);
    // Lays the panel, the shelf view and the scroll bar out for the window's
    // mode below a bar of BarHeight (in view mode: where the panel starts).
    void Layout(int32_t BarHeight);
    // The window shows a page: this one (Shown; the shelf tree is filled on
    // its first showing, with StartFolder shown) or another.
    void PageChanging(bool Shown, const QString& StartFolder);
    // The window shows another page instead of this one: the shelf's
    // pictures are let go.
    void PageLeft();
    // The books move under the pointer while the page is shown and the setting asks for it.
    void SetBooksMoving(bool PageShown);
    // The shelves panel's width, tree look and pictures (panel/*.png of PictureFolder).
    void PreparePanel(const QString& PictureFolder);

    // ------------------------------------------------------------ the shown shelf
    // The shown shelf's folder; SetShelfFolder names it without showing it
    // (GoToFolder shows a shelf).
    const QString& ShelfFolder() const { return Regal_aFolder; }
    void SetShelfFolder(const QString& Folder) { Regal_aFolder = Folder; }
    // The shown shelf's books: their names and paths (the new-album
    // placeholder last, with an empty path) and each one's step out of the
    // shelf, 0 at rest. Book i (1-based) is entry i - 1.
    const QStringList& AlbumNames() const { return Regal_AlbumNames; }
    const QStringList& AlbumPaths() const { return Regal_AlbumPaths; }
    const std::vector<uint8_t>& BookSteps() const { return Regal_AlbumAni; }
    // Puts the books Names with their Paths on the shelf, all at rest, without
    // drawing them; none: the empty shelf.
    void SetBooks(const QStringList& Names, const QStringList& Paths);
    // Book Book (1-based) stands Step out of the shelf; other books are left alone.
    void SetBookStep(int32_t Book, uint8_t Step);
    // The album file AlbumFile, when it stands on the shown shelf, slides back
    // into it from a step out (after its album was closed).
    void NudgeBook(const QString& AlbumFile);
    // The new-album dialog was cancelled: the placeholder is drawn at rest again.
    void NewAlbumCancelled();
    // How far a renamed book's own name has faded under the new one, 100 at rest.
    uint8_t CaptionFade() const { return Regal_BookAni; }
    void SetCaptionFade(uint8_t Fade) { Regal_BookAni = Fade; }
    // The book being dragged, that of the last album menu, the one under the
    // pointer (no button, no click mode); 0 for none.
    int32_t DraggedBook() const { return Regal_DraggedAlbum; }
    void SetDraggedBook(int32_t Book) { Regal_DraggedAlbum = Book; }
    int32_t MenuBook() const { return Regal_MenuAlbum; }
    void SetMenuBook(int32_t Book) { Regal_MenuAlbum = Book; }
    int32_t HoveredBook() const { return LastInfoBook; }
    void SetHoveredBook(int32_t Book) { LastInfoBook = Book; }
    // While set, a change of the scroll bar by code leaves the view alone.
    void SetScrollIgnored(bool Ignored) { Regal_IgnoreScroll = Ignored; }
    // The shelf view's click modes: a click deletes, renames a book
    // (SetRegalDelMode, SetRegalRenMode below switch them).
    bool DeleteMode() const { return RegalDelMode; }
    bool RenameMode() const { return RegalRenMode; }
    // The shelf tree is being filled (the window's bubbles wait).
    bool TreeFilling() const { return InitFolderTreeBusy; }
    void SetTreeFilling(bool Filling) { InitFolderTreeBusy = Filling; }
    // The book whose info card is due, 0 none.
    int32_t PendingInfoBook() const { return PendingInfoAlbum; }
    void SetPendingInfoBook(int32_t Book) { PendingInfoAlbum = Book; }
    // The shelves panel is slid in; the folder-object chooser is open.
    bool PanelSlidIn() const { return ShelvesSlidIn; }
    void SetPanelSlidIn(bool SlidIn) { ShelvesSlidIn = SlidIn; }
    bool ChooserOpen() const { return FolderObjectListOpen; }
    void SetChooserOpen(bool Open) { FolderObjectListOpen = Open; }
    // The folder objects' files: number k (from 1) names FldObjs/<name>.kfd,
    // the chooser's items carry the numbers; element 0 stays empty.
    const std::vector<QString>& FolderObjectFileNames() const { return FolderObjectFiles; }
    void SetFolderObjectFiles(std::vector<QString> Files) { FolderObjectFiles = std::move(Files); }
    // The folder object of the shown shelf (a number of the files above), 0 none.
    int32_t FolderObjectNumber() const { return CurrentFolderObject; }
    void SetFolderObjectNumber(int32_t Number) { CurrentFolderObject = Number; }
    // The window has entered or left its edit mode: a pending info card is
    // forgotten; out of it, a click mode ends and a panel that hides itself goes.
    void EditModeChanged(bool InEditMode);

    // ------------------------------------------------------------ the shelf view
    void GoToFolder(QString& Folder, bool DoAnimate, int32_t Direction, bool NoGimmick, bool DoHideShelves);
    void ShowShelfFullBubble();
    void HideAlbumInfo();
    void RegalRedrawAlbum(int32_t Index, bool AtAnimation, bool MovingInto, bool Repaint,
                          const QString& SpecialCaption, bool Renaming);
    void tmrRegalAni_Timer();

    // ------------------------------------------------------------ shelf contents, drawing, books and slide
    // (library/LibraryPageShelf.cpp, LibraryPageRegalDraw.cpp, LibraryPageRegalBook.cpp,
    // LibraryPageRegalScroll.cpp) Book i (1-based) is entry i - 1 of Regal_AlbumNames, Regal_AlbumPaths and
    // Regal_AlbumAni.
    void SaveAlbumOrder();
    void MoveAlbumEntry(int32_t& FromIndex, int32_t& ToIndex);
    int32_t GetBookPos(int32_t BookIndex, int32_t& Out_Left, int32_t& Out_Top, int32_t& Out_Row,
                       int32_t& Out_Col) const;
    // Draws the shelf's rows between its lines y0 and y1 that are not drawn yet.
    // (The buffer's window moves to take them in first, keeping what it shares.)
    void DrawRegalRows(int32_t y0, int32_t y1);
    // Draws what the view shows into the buffer; the buffer line of the view's top.
    int32_t RegalViewInBuffer();
    void SlideRegal(int32_t Direction, gdi::HDC ViewDC, gdi::HDC NewDC, int32_t Width, int32_t Height);
    // The book at view x X and shelf y Y, 0 for none.
    int32_t GetMouseOverBook(int32_t X, int32_t Y) const;
    // Gives the control the custom pointer Name.cur of the program's data (with its hot spot).
    static void SetDataCursor(forms::Control& view, const QString& name);
    int32_t GetDragOverBook(int32_t X, int32_t Y) const;
    // The click sequences of a left click without a click mode.
    void OpenAlbumFromBook(int32_t Book);
    void DeleteAlbum(int32_t AlbumIndex);
    // The album info card (library/LibraryPageAlbumInfo.cpp). The album
    // file and the strip's cells are read on a worker: the card slides out
    // once they are read.
    void ShowAlbumInfo(int32_t& BookIndex, bool Delayed);
    // Draws the card of book BookIndex from what was read and slides it out.
    void SlideOutAlbumInfo(int32_t BookIndex, bool opened, const modAlbumInfo::AlbumInfo& info,
                           const std::vector<std::shared_ptr<gdi::Picture>>& thumbnails);
    // Whether the card's album file or strip is being read.
    bool InfoCardComing() const { return AlbumInfoReading != nullptr; }
    void RenameAlbum(int32_t AlbumIndex);

    // ------------------------------------------------------------ library edit bar, album menu, shelves
    // panel (library/LibraryPageLibraryModes.cpp, LibraryPageRegalMouse.cpp, LibraryPageLibraryNewAlbum.cpp,
    //  LibraryPageShelvesPanel.cpp)
    // Library edit bar.
    void EditBar_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void EditBar_ItmClick(int32_t Item, const QString& Action);
    void SetRegalRenMode(bool Value);
    void SetRegalDelMode(bool Value);
    // The album menu of the shelf.
    void mnuAlbumOpen();
    void mnuAlbumRename();
    void mnuAlbumDelete();
    // The placeholder book for a new album at the end of the shown shelf.
    void AddNewAlb();
    void RemoveNewAlb();
    // Copies the shelf back buffer at the scroll position onto the shelf view.
    void picRegal_Paint();

    // ------------------------------------------------------------ shelf tree and folder object
    // (library/LibraryPageShelf.cpp, library/LibraryPageFolderObject.cpp)
    void InitFolderTree(const QString& SelectPath);
    // Redraws the shelf view of the shown shelf (DoRefresh: bring it to the screen).
    void DrawRegal(bool DoRefresh, bool AlsoIfOnCD = false);

private:
    // ------------------------------------------------------------ the shown shelf's state
    QString Regal_aFolder;
    QStringList Regal_AlbumNames;        // names and paths of the shown shelf's albums,
    QStringList Regal_AlbumPaths;        // the new-album placeholder last
    std::vector<uint8_t> Regal_AlbumAni; // animation value per book, 0 at rest
    uint8_t Regal_BookAni = 100;         // fade of a renamed book's own name, 100 at rest
    int32_t Regal_DraggedAlbum = 0;      // book being dragged, 0 none
    bool Regal_IgnoreScroll = false;     // the scroll bar is reset by code
    int32_t Regal_MenuAlbum = 0;         // book of the last album context menu
    int32_t LastInfoBook = 0;            // book under the pointer (no button, no click mode), 0 none
    // The shelf view's delete-on-click and rename-on-click modes.
    bool RegalDelMode = false;
    bool RegalRenMode = false;
    bool InitFolderTreeBusy = false;
    // File number k (from 1) -> base name of FldObjs/<name>.kfd; element 0 stays empty.
    std::vector<QString> FolderObjectFiles{QString()};
    int32_t PendingInfoAlbum = 0;      // album whose info popup is pending, 0 none
    bool ShelvesSlidIn = false;        // the shelves panel is shown
    bool FolderObjectListOpen = false; // the folder-object chooser is open
    int32_t CurrentFolderObject = 0;   // folder object of the shown shelf, 0 none

    // The controls, made in this order.
    forms::PictureBox picRegal;
    forms::PictureBox picRegalTemp;
    forms::Timer tmrRegalAni;
    forms::Timer tmrAlbumInfo;
    forms::PictureBox picAlbumInfo;
    forms::ListBox lstGimmSel; // folder objects; item data: number in FolderObjectFiles
    forms::Frame fraShelves;
    QzKoShelves treBretter{&fraShelves};
    forms::Image imgGimmSwitch{&fraShelves};
    forms::Image fraHideShelves{&fraShelves};
    forms::Image imgReduce; // hidden: the hide button's pictures
    forms::Image imgExpand;
    forms::Image imgGimmOpened; // hidden: the folder-object switch's pictures
    forms::Image imgGimmClosed;
    forms::VScrollBar RegalScroll;
    // Over the docked panel's edge: the part of a pulled-out book beyond the shelf view.
    forms::PictureBox picEdgeStrip;

    // ------------------------------------------------------------ the page's own steps and state
    QString Regal_FolderName;          // shown on the label plate
    int32_t Regal_LastMarkedAlbum = 0; // book with the hover mark, 0 none
    int32_t Regal_BooksPerRow = 1;
    int32_t Regal_RowCount = 0;
    int32_t Regal_FolderObjectRow = 0;
    // Called after each frame of the shelf slide is on the view (1 to 30).
    std::function<void(int32_t Frame)> RegalSlideFrameShown;
    bool Regal_Dragging = false;    // a book drag started since the last button-down
    int32_t Regal_OpeningAlbum = 0; // book a click is pulling out, 0 none
    // A book's opening animation runs: the window's events run between its
    // frames, but the shelf's own steps and info card wait for its end.
    bool Regal_AnimatingOpen = false;
    bool AlbumInfoShown = false;
    // The card's album file under way on a worker; letting it go drops it.
    std::shared_ptr<int> AlbumInfoReading;
    // Called after each frame of the panel's slides is on the view (1 to 14).
    std::function<void(int32_t Frame)> ShelvesPanelFrameShown;
    std::unique_ptr<CFldObj> FolderObject;
    int32_t DrawRegalCount = 0; // how often the shelf view was drawn
    // The shelf tree is filled once, on the first showing of the page.
    bool FolderTreeReady = false;
    bool SuppressShelfAnimation = false; // while ShowPage fills the shelf tree
    int32_t Regal_MouseDownAlbum = 0;    // book pressed, 0 none
    // Per row of the shelf: the y range of its band drawn into the back buffer
    // since the last layout (shelf lines, all within the buffer's window).
    std::vector<std::pair<int32_t, int32_t>> Regal_RowDrawn;
    // The back buffer holds a window of the shelf around the view, not the
    // whole shelf: its first line is the shelf's line Regal_BufferTop. Books
    // and rows are placed in shelf lines; drawing into the buffer subtracts it.
    int32_t Regal_BufferTop = 0;
    std::unique_ptr<COffScreenDC> ScratchSurface;
    void LoadAlbumOrder();
    void treBretter_NodeClick(forms::Node* Node);
    // HiddenTo: the back wall from x 29 to HiddenTo is covered by standing books and left out.
    void DrawRegalRow(int32_t Row, int32_t LeftX, int32_t RightX, int32_t HiddenTo = 0);
    // Drawn: the book is a standing album drawn already by DrawStandingBooks.
    void DrawAlbumBook(int32_t Index, bool RightCovered, int32_t Step, const QString& Caption,
                       bool Drawn = false);
    void DrawSpineText(int32_t Index, int32_t X, int32_t Y, const QString& Caption);
    void ShowRegalBuffer();
    void RegalScroll_Change();
    void RegalScroll_Scroll();
    // Spine texts laid out and drawn once, kept for the next drawing of the book.
    std::shared_ptr<struct SpineTextCache> SpineTexts;
    // A book drawn at Step with Caption is a standing album with its own
    // name, drawn from the kept plain book and its name.
    bool IsStandingBook(int32_t Index, int32_t Step, const QString& Caption) const;
    // The kept books of the current look, with the plain book (made when
    // missing); null when there is no skin.
    struct SpineTextCache* KeptBooks();
    // The kept name of album Index (made when missing); valid until the next
    // name is made.
    const struct KeptBookName* KeptName(int32_t Index);
    // Draws the standing albums First to First + Count - 1 of one row into
    // the back buffer; false when it cannot.
    bool DrawStandingBooks(int32_t First, int32_t Count);

    // (library/LibraryPageRegalMouse.cpp, LibraryPageRegalOpen.cpp, LibraryPageAlbumFiles.cpp)
    int32_t Regal_MouseDownX = 0, Regal_MouseDownY = 0; // view pixels at the last button-down
    void ConnectShelfView();
    void picRegal_MouseDown(int Button, int Shift, float X, float Y);
    void picRegal_MouseMove(int Button, int Shift, float X, float Y);
    void picRegal_MouseUp(int Button, int Shift, float X, float Y);
    void DeleteOldRegalMark();
    void DrawMarkedAlbum(bool ToTemp);
    // Dragging a book: its files leave the view, its place changes on the way.
    void ConnectBookDrag();
    void StartBookDrag(int32_t Book);
    void picRegal_OLEDragOver(int& Effect, float X, float Y, int State);
    void picRegal_OLECompleteDrag(int& Effect);
    void NewAlbumFromPlaceholder(int32_t Book);
    void AnimateAlbumOpening(int32_t Index);
    // The pulled-out first-column book's edge over the docked panel.
    void DrawEdgeStrip(int32_t Book);
    void tmrAlbumInfo_Timer();
    // The shelves panel's hide button and folder-object switch.
    void fraHideShelves_MouseDown(int Button, int Shift, float X, float Y);
    void fraHideShelves_MouseUp(int Button, int Shift, float X, float Y);
    // The shelves panel hiding itself in view mode: it slides away (Animate)
    // or goes at once, and slides in again over the shelf.
    void HideShelvesPanel(bool Animate);
    void ShowShelvesPanel();
    // The view hint at the library page's top left above the docked panel.
    void DrawLibraryViewHint();
    void imgGimmSwitch_MouseDown(int Button, int Shift, float X, float Y);
    // The folder object of the shown shelf (CurrentFolderObject, 0 none): its
    // description, its picture and, for a frame, the photo mapped into it.
    // PhotoFile receives the photo chosen when AskPhoto.
    // A large photo is read on a worker: the frame stands empty until it
    // arrives, and the shelf is drawn again then.
    void DrawFolderObject(QString& PhotoFile, bool AskPhoto);
    // Maps the photo (null: the white stand-in) into the frame of the object.
    void MapFolderObjectPhoto(std::shared_ptr<gdi::Picture> Photo);
    std::unique_ptr<COffScreenDC> FolderObjectPhoto;
    // The frame's photo under way on a worker; letting it go drops the photo.
    std::shared_ptr<int> FolderObjectPhotoComing;
    // The frame's photo as last read, fitted to its frame, for the file as it
    // was then: the shelf shown again maps it without reading the file anew.
    struct FittedFolderObjectPhoto {
        QString file;
        sys::FileStamp stamp;
        QSize fit;
        std::shared_ptr<gdi::Picture> picture;
    } FolderObjectPhotoRead;
    void KeepFolderObjectPhoto(const QString& File, const sys::FileStamp& Stamp, QSize Fit,
                               std::shared_ptr<gdi::Picture> Photo);
    int32_t PhotoBoxLeft = 0, PhotoBoxTop = 0, PhotoBoxWidth = 0, PhotoBoxHeight = 0;
    bool FillingFolderObjectList = false;
    // FldObj.ini of the shown shelf.
    void ReadFolderObjectIni();
    void WriteFolderObjectIni();
    void SelectFolderObjectInList(const QString& ObjName);
    void lstGimmSel_Click();
    void FolderObjectChosen();
    void ChooseFolderObjectPhoto();
    // Puts the folder object on the row whose wall starts at y Y of the back buffer.
    void DrawFolderObjectOnRow(gdi::HDC dc, int32_t Y);
    void picRegal_Resize();
    void Page1Refresh();
    LibraryHost& Host;
    LibrarySettings settings_;
    std::unique_ptr<COffScreenDC> LibrarySkin;
    // The folder objects' picture: the object at the left, its mask at the right.
    std::unique_ptr<COffScreenDC> FolderObjectPicture;
    gdi::HFONT SpineFont = nullptr; // for the book spines
    // Prints the spine text of book Index whose spine's top-left corner is
    // (X, Y) on dc, in dc's text colour, with the spine font selected there.
    void SpineTextOn(gdi::HDC dc, int32_t Index, int32_t X, int32_t Y, const QString& Caption);
};
