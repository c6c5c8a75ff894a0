/*
 * Turns a store of items into a visible control: the class inherits the item data and overrides
 * the store's virtual functions for drawing, layout, scrolling and tips, so code that knows only
 * the store still reaches the screen. Input arrives through the handler methods named after the
 * control's parts, and the host is told through std::function members, several of which take
 * references so that it can answer. Layout, painting and input share state through plain public
 * fields. The two scroll offsets are kept private and go through getters and setters instead.
 */
#pragma once
// The editor's own owner-drawn list control: a column header, an item area
// painted through a back buffer, two scroll bars, a column scroller and a
// tip for cut captions; keys, mouse, rubber band, drag and drop and the
// header's sort, move and resize. The items and their rules are
// QzNewListStore's.

#include "controls/NewScrollbar.h"
#include "import/QzNewListStore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The data a drag carries: the paths of files.
struct QzNewListData {
    QStringList Files;
    void Clear() { Files.clear(); }
};

class QzNewList : public QzNewListStore {
public:
    explicit QzNewList(forms::Container* container);
    // The override compiles only because the store's destructor is virtual, so deleting the
    // control through a store pointer still runs this destructor.
    ~QzNewList() override;

    // The control's window and its parts.
    forms::PictureBox UserControl;
    forms::PictureBox Picture2; // column header
    forms::PictureBox picList;  // item area
    NewScrollbar VScroll;
    NewScrollbar HScroll1;
    forms::PictureBox ColScroll; // column scroller
    forms::PictureBox Picture4;  // tip for a cut caption
    forms::PictureBox ColMovPic; // image of a column being moved
    forms::PictureBox Picture5;  // insertion marker of a column move
    // Members are destroyed in reverse order of declaration, so the timers outlive IconQueue and
    // the handler functions declared further down. Anything that has to stop before those are gone
    // belongs in the destructor body.
    forms::Timer LoadIconsTimer;
    forms::Timer tmrColScrollLeft;
    forms::Timer tmrColScrollRight;

    void Move(int left, int top, int width, int height);
    void Show();
    void Hide();

    // ---- geometry
    int16_t RowHeight = 18;
    int32_t TextHeight = 0;
    // Starts at the same 18 as RowHeight but is a separate field, so assigning one leaves the
    // other as it was.
    int32_t VScrollUnit = 18;
    int32_t HScrollUnit = 1;
    bool VScrollShown = false;
    bool HScrollShown = false;
    bool HeaderVisible = false;
    int32_t ContentWidth = 0;
    int32_t ContentHeight = 0;
    int32_t CtlWidth = 0;
    int32_t CtlHeight = 0;
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    int32_t BufWidth = 0;
    int32_t BufHeight = 0;
    int32_t ListColumnCount = 0;
    // Starts at 1, unlike ListColumnCount, so a division by it is defined even before a layout has
    // run.
    int32_t ItemsPerColumn = 1;
    int32_t ListTopMinus() const { return listTop_; }
    int32_t ListLeftMinus() const { return listLeft_; }
    // The offset behind this is private, so code outside the class can change it only by a call,
    // while ListTopMinus just reads it.
    void SetListTopMinus(int32_t value);
    void SetListLeftMinus(int32_t value);

    void SetCHFlat(bool Flat);
    void ListSizeInit();
    // Also reached from the store through LayoutAndRepaint, which passes its flag on unchanged. In
    // a definition that keeps the parameter name Redraw, the parameter hides the method of that
    // name, which then needs this-> to be called.
    void LayoutList(bool Redraw);
    void Redraw(bool Clscr = false, bool Redrw = true);
    // Part: 0 row, 1 cell, 2 icon, 3 caption text, 4 selection frame, 5 caption area.
    gdi::RECT GetItemRect(int32_t ItemOrd, bool Relative, int32_t& Part, int32_t ColOrder,
                          bool* Cut = nullptr, bool NoClip = false);
    // Serves callers that pass a literal part, which cannot bind to the int32_t& of the other
    // overload. GetItemRect(5, true, 3) lands here with ColOrder 1. A caller that passes a
    // variable gets the other overload, where ColOrder has no default and must be given.
    gdi::RECT GetItemRect(int32_t ItemOrd, bool Relative, int32_t&& Part, int32_t ColOrder = 1,
                          bool* Cut = nullptr, bool NoClip = false)
    {
        // The copy takes whatever the other overload writes to its Part, and the value is dropped
        // on return. A caller that needs it has to pass a variable of its own.
        int32_t part = Part;
        // The local is an lvalue, so this picks the int32_t& overload and does not call itself.
        return GetItemRect(ItemOrd, Relative, part, ColOrder, Cut, NoClip);
    }
    void EnsureVisible(int32_t ItemOrder, int32_t ColOrder) override;
    void ApplyFilter(bool DoSort, bool DoRedraw);
    void ChangedListStyle();
    void ScrollRight();
    int32_t P2Width() const { return Picture2.Width(); }
    // Clears the header and hides the vertical bar and the column scroller.
    void ClearColBar();

    // ---- painting
    gdi::HDC MemDC = nullptr;
    gdi::HBITMAP BackBitmap = nullptr;
    gdi::HBRUSH BackBrush = nullptr;
    gdi::HFONT ListFont = nullptr;
    bool Painting = false;
    std::deque<int32_t> IconQueue;
    bool IconLoading = false;
    bool IconLoadCancel = false;
    bool PaintItem(int32_t ItemOrd, int32_t Top, int32_t Left, bool AllowDefer, float StartTime,
                   bool DeferAll);
    // Takes the new and the old offsets together, since the distance scrolled is their difference:
    // NewTop 54 with OldTop 18 is a move of 36.
    void DrawList(int32_t NewTop, int32_t NewLeft, int32_t OldTop, int32_t OldLeft, bool DoRefresh,
                  bool Progressive, bool DeferAll);
    void ClearBuffer();
    void BlitItem(int32_t ItemOrder) override;
    void RedrawItem(int32_t ItemOrder, bool MayDefer, bool DoRefresh) override;
    void drawVlines(int32_t New_Left);
    // A bare DrawP2() passes offset 0, not the current one. To keep the header in step with a
    // scrolled list, pass the offset, as HeaderChanged does.
    int32_t DrawP2(int32_t MinusLeft = 0, int32_t DownX = -1, int32_t* Out_RelX = nullptr);
    void DrawCell3D(forms::PictureBox& Surface, int32_t X, int32_t Y, int32_t W, int32_t H, bool Pressed,
                    bool Shaded);
    void DrawColScroller(bool LeftDown, bool RightDown);
    void DrawTipBorder();
    void LoadIconsNow(bool Lahm);
    static int32_t MixColors(int32_t Color1, int32_t Color2, float Weight);
    // Rows painted by the last DrawList (for measuring how much a scroll cost).
    int32_t RowsPainted = 0;

    // ---- keys and mouse
    void HandleKey(int& KeyCode, int& Shift, int32_t VerticalItems = -1000, int32_t HorizontalItems = -1000);
    int32_t GetItemFromPosition(int32_t X, int32_t Y, bool IgnoreExtremes, bool GiveBackColOrd,
                                int32_t* Out_ColOrd = nullptr);
    int32_t GetMousePointedItem(int32_t X, int32_t Y, bool RespectOtherCols, bool GiveBackColOrd);
    void SortNow(int32_t Col);
    QString LSF_GetCol(int32_t Col) const;
    int32_t LSF_SearchItem(int32_t, const QString&, int32_t, int32_t) const { return 0; }

    // Press state (item area).
    int32_t DownItem = -1000;
    int32_t DownX = 0;
    int32_t DownY = 0;
    bool DownOnItem = false;
    bool SelectedAtDown = false;
    bool DragStarted = false;
    bool KeyboardMove = false;
    bool NoSoftScroll = false;
    bool IgnoreScrollEvents = false;
    // Rubber band.
    bool BandActive = false;
    bool BandBusy = false;
    int32_t BandStartX = 0;
    int32_t BandStartY = 0;
    gdi::RECT BandRect;
    // The braces make one element of value 0, not an empty vector, so at the start size() is 1 and
    // empty() is false. DragItems begins the same way.
    std::vector<int32_t> BandItems{0};
    // Drag and drop.
    std::vector<int32_t> DragItems{0};
    int32_t DropTargetItem = 0;
    // Starts at -1 because 0 is itself a valid OLE drop effect, meaning none. A first comparison
    // with effect 0 therefore still shows a difference.
    int32_t LastDragEffect = -1;
    // Header.
    int32_t PressedColumn = 0;
    int32_t PressOffsetX = 0;
    int32_t HeaderDownX = 0;
    bool ColumnMoving = false;
    // Starts at 0, the value DisplayColumnAt returns when no column is hit.
    int32_t ResizeColumn = 0;
    int32_t ResizeColumnLeft = 0;
    bool HeaderCancelled = false;

    // ---- events
    std::function<void(int32_t Item, const QString&Caption, const QString&TagKey, int16_t AcColumn,
                       const QString&Tag2, int32_t&NewIcon, bool&LinkIcon, int32_t&Out_ImList)>
        GetIcon, GetSimpleIcon;
    // Declares separate functions with one signature, so attaching one leaves the others empty.
    // Calling an empty std::function throws std::bad_function_call, so each event has to be tested
    // before it is raised.
    std::function<void(int32_t Item, int Button, int Shift, int32_t X, int32_t Y)> ItemMouseDown,
        ItemMouseMove, ItemMouseUp;
    std::function<void(int32_t Item, const QString& TagKey)> ItemDblClick;
    // Both arguments are references, so a handler can replace the key or the shift state, and the
    // code that raised the event sees the new values.
    std::function<void(int& KeyCode, int& Shift)> KeyDown;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int32_t&ColOrder)> ColSortClick, ColShowSubMenu;
    std::function<void()> ColOrdChange, ColSizeChange;
    // The handler gets references throughout: it can alter the item list, fill in the files,
    // narrow the effects or set Cancel. The caller has to read these variables again after the
    // call.
    std::function<void(std::vector<int32_t>& a1Items, QzNewListData& Data, int32_t& AllowedEffects,
                       bool& Cancel)>
        ItemsOLEStartDrag;
    // Item and State come by value, so the handler answers through Effect and Data alone.
    std::function<void(int32_t Item, QzNewListData& Data, int32_t& Effect, int Button, int Shift,
                       int16_t State)>
        ItemOLEDragOver;
    std::function<void(QzNewListData& Data, int32_t& Effect, int Button, int Shift, float X, float Y,
                       int16_t State)>
        OLEDragOver;
    std::function<void(int32_t Item, QzNewListData& Data, int32_t& Effect, int Button, int Shift)>
        ItemOLEDragDrop;
    std::function<void(QzNewListData& Data, int32_t& Effect, int Button, int Shift)> OLEDragDrop;
    std::function<void(int32_t& Effect)> OLECompleteDrag;

    // ---- event handlers of the parts
    void UserControl_Resize();
    void UserControl_EnterFocus();
    void UserControl_ExitFocus();
    void picList_MouseDown(int Button, int Shift, float X, float Y);
    void picList_MouseMove(int Button, int Shift, float X, float Y);
    void picList_MouseUp(int Button, int Shift, float X, float Y);
    void picList_DblClick();
    // KeyCode is a reference but Shift is a copy. A changed key travels back to the caller, while
    // a changed shift state ends with this method, although HandleKey takes both by reference.
    void picList_KeyDown(int& KeyCode, int Shift);
    void picList_OLEStartDrag(QzNewListData& Data, int32_t& AllowedEffects);
    void picList_OLEDragOver(QzNewListData& Data, int32_t& Effect, int Button, int Shift, float X, float Y,
                             int16_t State);
    void picList_OLEDragDrop(QzNewListData& Data, int32_t& Effect, int Button, int Shift, float X, float Y);
    void picList_OLECompleteDrag(int32_t& Effect);
    void Picture2_MouseDown(int Button, int Shift, float X, float Y);
    void Picture2_MouseMove(int Button, int Shift, float X, float Y);
    void Picture2_MouseUp(int Button, int Shift, float X, float Y);
    void ColScroll_MouseMove(int Button, int Shift, float X, float Y);
    void ColScroll_MouseUp(int Button, int Shift, float X, float Y);
    void tmrColScrollLeft_Timer();
    void tmrColScrollRight_Timer();
    void LoadIconsTimer_Timer();
    void VScroll_Change();
    void HScroll1_Change();

    // Starts the drag of the selected items (the platform's drag, or a test's).
    std::function<int32_t(QzNewListData& Data, int32_t AllowedEffects)> StartDrag;

protected:
    void RepaintAll(bool DoRefresh) override;
    // Lets the store ask for a new layout without knowing this class; the flag goes to LayoutList
    // as it is.
    void LayoutAndRepaint(bool Redraw) override { LayoutList(Redraw); }
    void HideTip() override;
    // Passes the current horizontal offset, so the header stays aligned with the scrolled items.
    // The -1 equals DrawP2's default for DownX, and the returned value is not used.
    void HeaderChanged() override { DrawP2(listLeft_, -1); }
    void SortBusy(bool busy) override;

private:
    void CreateMemDC();
    void FreeGdi();
    void RepaintSelection();
    void ShowTip(int32_t X, int32_t Y);
    void StartItemDrag();
    void StartRubberBand(int32_t X, int32_t Y);
    void UpdateRubberBand(int32_t X, int32_t Y, int Shift);
    void EndRubberBand();
    void ItemRangeOfRect(const gdi::RECT& Rect, int32_t& Out_First, int32_t& Out_Last);
    std::vector<int32_t> ItemsInRect(const gdi::RECT& Rect, bool UseCaption);
    int32_t ColumnBorderAt(int32_t X, int32_t* Out_Left);
    // The display column under x of the visible area, 0 right of the last.
    int32_t DisplayColumnAt(int32_t X);
    int32_t ColumnDropPosition(int32_t X);
    // Takes the bar by reference, so one routine can serve both VScroll and HScroll1.
    void SetScrollValue(NewScrollbar& bar, int32_t value);
    int32_t CaptionWidthOf(const QString& text);

    int32_t listTop_ = 0;
    int32_t listLeft_ = 0;
    int savedPointer_ = 0;
    bool tipShown_ = false;
    gdi::RECT tipRect_;
    // GDI objects must not be deleted while selected into a device context. The bitmap and font
    // that SelectObject displaces are therefore kept, to be selected back before the control's own
    // are deleted.
    gdi::HBITMAP origBitmap_ = nullptr;
    gdi::HFONT origFont_ = nullptr;
    bool headerCursorCustom_ = false;
};
