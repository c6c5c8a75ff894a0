// The photo list in use: which items are selected and which one is current
// after each click, the context menu, tool tips on the state icons,
// scrolling while the button is held outside, dragging the selected items to
// a new place (copies with Ctrl), dragging a state icon of the current item
// onto another item to move or copy that property, Esc and Delete, and files
// dropped from the file manager.
#include "editing/PhotoListPage.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/PhotoProperties.h"
#include "library/LibraryPage.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/sys/Convert.h"
#include "platform/forms/PointerOut.h"
#include "shell/frmEmpty.h"

#include <cmath>

namespace {

// The order follows the icon bits that TransferIconProperty switches on: bit 1 is entry 1, bit 2
// entry 2, bit 4 entry 3, up to bit 128 at entry 8. Entry 0 stands for no icon. The texts go
// through fromUtf8, so the table has to stay UTF-8.
const char* const IconNames[9] = {
    "",        "AutoShow-Zeit", "Animationseffekt",   "Daueranimation", "Sound", "Beschriftungsformat",
    "Drehung", "Zuschnitt",     "Helligkeit/Kontrast"};

} // namespace

PhotoListPage::PhotoListPage(PhotoListHost& host, AlbumDocument& album, forms::Container& area)
    : Label6(&area, QStringLiteral("Photos/Videos im Album:")), shpPhotoList(&area), picPhotoList(&area),
      PhotosScroll(&area), imgPrvBrd(&area), picPhotoInfo(&host.HostWindow()),
      imgVideoThumb(&host.HostWindow()), imgNoPreview(&host.HostWindow()), picTurn(&host.HostWindow()),
      Host(host), Album(album), tmrPictureLoad(&host.HostWindow(), 0, false),
      tmrPhotoInfo(&host.HostWindow(), 1500, false), tmrHidePhotoInfo(&host.HostWindow(), forms::PointerOutInterval, false)
{
    picPhotoInfo.SetVisible(false);
    ConnectPhotoList();
}

PhotoListPage::~PhotoListPage() = default;

// The handlers capture this, so the page has to stay at its address for as long as its controls
// and timers can call back.
void PhotoListPage::ConnectPhotoList()
{
    picPhotoList.MouseDown = [this](int b, int s, float x, float y) { picPhotoList_MouseDown(b, s, x, y); };
    picPhotoList.MouseMove = [this](int b, int s, float x, float y) { picPhotoList_MouseMove(b, s, x, y); };
    picPhotoList.MouseUp = [this](int b, int s, float x, float y) { picPhotoList_MouseUp(b, s, x, y); };
    picPhotoList.KeyDown = [this](int& k, int s) { picPhotoList_KeyDown(k, s); };
    picPhotoList.KeyUp = [this](int& k, int s) { picPhotoList_KeyUp(k, s); };
    picPhotoList.SetOLEDropMode(true);
    picPhotoList.OLEDragOver = [this](const QStringList& f, int& e, int b, int s, float x, float y, int st) {
        picPhotoList_OLEDragOver(f, e, b, s, x, y, st);
    };
    picPhotoList.OLEDragDrop = [this](const QStringList& f, int b, int s, float x, float y) {
        picPhotoList_OLEDragDrop(f, b, s, x, y);
    };
    // The wheel is passed on only while the scroll bar shows, so a list without one stays where it
    // is.
    picPhotoList.MouseWheel = [this](int notches, bool horizontal) {
        if (!horizontal && PhotosScroll.Face().Visible())
            PhotosScroll.Wheel(notches);
    };
    PhotosScroll.Change = [this](bool) { PhotosScroll_Change(); };
    PhotosScroll.Scroll = [this] { PhotosScroll_Change(); };
    // The loader may run before the list exists: its handler switches the timer off again until
    // the list is loaded.
    tmrPictureLoad.SetInterval(1);
    tmrPictureLoad.OnTimer = [this] { tmrPictureLoad_Timer(); };
    tmrPictureLoad.SetEnabled(true);
    tmrPhotoInfo.OnTimer = [this] { tmrPhotoInfo_Timer(); };
    tmrHidePhotoInfo.OnTimer = [this] { tmrHidePhotoInfo_Timer(); };
    picTurn.SetVisible(false);
    picTurn.SetBackColor(0xFFFFFF);
    picTurn.SetAutoRedraw(true);
}

// ------------------------------------------------------------------ selection

void PhotoListPage::SelsChanged(int32_t OnlyChanged, bool Draw)
{
    // The Selected flags of the items are the source here; SelectedCount and the current item are
    // worked out from them. Callers set the flags first and then call this. Item numbers start at
    // 1, so slot 0 is skipped.
    const auto& photos = Album.Photos();
    Album.SelectedCount = 0;
    int32_t first = 0;
    for (size_t i = 1; i < photos.size(); ++i) {
        if (photos[i] && photos[i]->Selected) {
            if (++Album.SelectedCount == 1)
                first = int32_t(i);
        }
    }
    // Exactly one selected item is also the current one. With none or several there is no current
    // item.
    if (Album.SelectedCount == 1) {
        Host.MarkPhoto(first, true, Draw);
    } else {
        // Kept before MarkPhoto takes the current item away, because that item may still belong to
        // the selection and needs its mark redrawn.
        const int32_t m = Album.Album_MarkedPhoto;
        int32_t none = 0;
        Host.MarkPhoto(none, true, Draw);
        if (Album.SelectedCount > 1) {
            // With OnlyChanged set, the drawing below touches just that one item, so the item that
            // was current until now gets its selection mark here. With 0 all marks are drawn
            // anyway.
            if (Draw && OnlyChanged >= 1 && m != 0)
                DrawSelMark(m, false);
            if (Host.EditPageShown())
                Host.ShowPropertiesPage();
        }
    }
    if (Draw && Host.PhotoListLoaded()) {
        // A single changed item gets its mark if it is now selected, otherwise its cell is drawn
        // again to remove the mark. The value 0 stands for a change that may concern the whole
        // list.
        if (OnlyChanged != 0) {
            if (auto p = Album.PhotoAt(OnlyChanged); p && p->Selected)
                DrawSelMark(OnlyChanged, false);
            else
                DrawPhotoToReal(OnlyChanged, true, false);
        } else {
            DrawSelMarks(true, false);
        }
        picPhotoList.Refresh();
    }
}

void PhotoListPage::UnselectAll()
{
    for (size_t i = 1; i < Album.Photos().size(); ++i)
        Album.Photos()[i]->Selected = false;
    if (Host.PhotoListLoaded())
        SelsChanged(0, true);
}

void PhotoListPage::SelectAll()
{
    for (size_t i = 1; i < Album.Photos().size(); ++i)
        Album.Photos()[i]->Selected = true;
    SelsChanged(0, true);
}

// Does nothing without a selection. Position 1 puts the selected items before the first one, 0 is
// passed for the end.
void PhotoListPage::SetToBeginEnd(bool ToEnd)
{
    if (Album.SelectedCount < 1)
        return;
    Album.MoveSelectedPhotos(ToEnd ? 0 : 1, true);
    const int32_t count = Album.PhotosUpperBound();
    if (ToEnd) {
        // Searched from the back, so that the last of the moved items comes into view; the other
        // branch searches from the front for the first one.
        for (int32_t i = count; i >= 1; --i)
            if (Album.PhotoAt(i)->Selected) {
                EnsurePhotoVisible(i, false);
                break;
            }
    } else {
        for (int32_t i = 1; i <= count; ++i)
            if (Album.PhotoAt(i)->Selected) {
                EnsurePhotoVisible(i, false);
                break;
            }
    }
    Album.Album_Changed = true;
}

// ------------------------------------------------------------------ mouse

void PhotoListPage::picPhotoList_MouseDown(int Button, int Shift, float X, float Y)
{
    bool right = false;
    // Mouse positions are relative to the visible part; adding the scroll value gives the position
    // within the whole list.
    const int32_t i = GetMouseOverPhoto(sys::CLng(X), sys::CLng(Y) + PhotosScroll.Value(), right);
    // MouseMove measures the drag distance from this point and looks here for the icon that was
    // grabbed.
    MouseDownX = sys::CLng(X);
    MouseDownY = sys::CLng(Y);
    // A Ctrl click on an item that is already selected must not unselect it yet, because it may
    // begin a copying drag of the selection. The item is noted, and MouseUp unselects it if no
    // drag took place.
    CtrlClickItem = 0;
    if (Shift == forms::vbCtrlMask) {
        if (i > 0) {
            if (Album.PhotoAt(i)->Selected) {
                CtrlClickItem = i;
            } else {
                Album.PhotoAt(i)->Selected = true;
                SelsChanged(i, true);
            }
            EnsurePhotoVisible(i, false);
        }
    } else if (Shift == forms::vbShiftMask) {
        // The range starts at the current item. Once several items are selected none is current,
        // so the earlier anchor stays: with item 3 current, Shift and a click on 7 select 3 to 7,
        // and a further one on 5 selects 3 to 5. Without any anchor the range starts at item 1.
        if (Album.Album_MarkedPhoto != 0)
            SelectionAnchor = Album.Album_MarkedPhoto;
        for (size_t k = 1; k < Album.Photos().size(); ++k)
            Album.Photos()[k]->Selected = false;
        if (SelectionAnchor == 0)
            SelectionAnchor = 1;
        // On an empty place no range is set, so the selection cleared above stays empty.
        if (i > 0) {
            for (int32_t k = std::min(i, SelectionAnchor); k <= std::max(i, SelectionAnchor); ++k)
                if (auto p = Album.PhotoAt(k))
                    p->Selected = true;
        }
        SelsChanged(0, true);
        if (i > 0)
            EnsurePhotoVisible(i, false);
    } else {
        // A plain click beside the items leaves none current. A click on an item that is already
        // selected changes nothing here, so that a selection of several can be dragged; MouseUp
        // narrows it to that item if it was only a click.
        if (i < 1) {
            int32_t none = 0;
            Host.MarkPhoto(none, false, true);
        } else if (!Album.PhotoAt(i)->Selected && i != Album.Album_MarkedPhoto) {
            int32_t index = i;
            Host.MarkPhoto(index, false, true);
        }
        if (i > 0)
            EnsurePhotoVisible(i, false);
    }
    if (Album.SelectedCount > 0) {
        if (Button == forms::vbLeftButton) {
            Host.ShowStateBubbles(Host.EditPageShown() ? (Host.SelectionItemType() == 0 ? 7 : 12) : 9, false,
                                  true);
            // Arms a drag. It begins only when MouseMove sees enough distance from the press
            // point.
            MouseDownOnList = true;
        } else if (Button == forms::vbRightButton) {
            frmEmpty& menus = forms::Instance<frmEmpty>();
            // Entries that make sense for one item only depend on single, those for photos on the
            // type of the selection. Some are hidden, others merely disabled, and all of this is
            // set before the menu pops up.
            const bool single = Album.SelectedCount == 1;
            const bool photos = Host.SelectionItemType() == 0;
            menus.mnuPhotoSound.SetVisible(single);
            menus.mnuPhotoBright.SetEnabled(photos);
            menus.mnuPhotoRotate.SetEnabled(photos);
            menus.mnuPhotoCut.SetEnabled(photos);
            menus.mnuPhotoReloadPreview.SetVisible(photos);
            menus.mnuPhotoS3.SetVisible(photos);
            menus.mnuPhotoUseAsTitle.SetVisible(single && photos);
            menus.mnuPhotoUseWelcome.SetVisible(single && photos);
            menus.mnuPhotoS4.SetVisible(single && photos);
            Host.InitPhotoMenu();
            menus.PopupAtMouse(Host.HostWindow(), menus.mnuPhotoContext);
        }
    }
    LastMOItem = 0;
}

// Ends a drag, or completes a click whose effect MouseDown put off because a drag might have
// followed.
void PhotoListPage::picPhotoList_MouseUp(int Button, int Shift, float X, float Y)
{
    MouseDownOnList = false;
    HidePhotoInfo();
    if (Button == forms::vbLeftButton) {
        if (DragMoving) {
            picPhotoList.SetMousePointer(forms::vbDefault);
            if (DragIcon == 0) {
                // The drag state ends and the buffer is rebuilt before the album changes its
                // order; LastMOItem still holds the drop place until the branch is done.
                DragMoving = false;
                InitPhotosList(false); // the marks drawn into the buffer go
                if (LastMOItem != 0 && Album.SelectedCount > 0) {
                    // The place is the number in front of which the items go: a mark behind item 4
                    // gives 5, one before item 4 gives 4.
                    const int32_t p = InsertBefore ? LastMOItem : LastMOItem + 1;
                    // The state of Ctrl at the moment of release decides between copying and
                    // moving, not its state when the drag began.
                    if (Shift & forms::vbCtrlMask)
                        Album.CopySelectedPhotos(p, true);
                    else
                        Album.MoveSelectedPhotos(p, true);
                }
            } else {
                // The source is the current item, since MouseMove made the owner of the grabbed
                // icon current when the drag began.
                const int32_t t = LastMOItem, s = Album.Album_MarkedPhoto;
                DragMoving = false;
                if (t != 0 && s != 0 && t != s && AcceptsIconProperty(DragIcon, t)) {
                    // The frame has to go while LastMOItem still names the target; after the reset
                    // below DrawTargetFrame would return without erasing.
                    DrawTargetFrame(true);
                    TransferIconProperty(DragIcon, s, t, (Shift & forms::vbCtrlMask) != 0);
                } else if (t != 0) {
                    DrawTargetFrame(true);
                }
            }
            LastMOItem = 0;
            DragMoving = false;
            DragIcon = 0;
        } else if (Shift == forms::vbCtrlMask) {
            if (CtrlClickItem > 0) {
                if (auto p = Album.PhotoAt(CtrlClickItem))
                    p->Selected = false;
                SelsChanged(CtrlClickItem, true);
            }
        } else if (Shift == 0) {
            bool right = false;
            const int32_t i = GetMouseOverPhoto(sys::CLng(X), sys::CLng(Y) + PhotosScroll.Value(), right);
            // A plain click into a selection of several, with no drag after it, makes the clicked
            // item the current one.
            if (auto p = Album.PhotoAt(i); p && p->Selected && Album.SelectedCount > 1) {
                int32_t index = i;
                Host.MarkPhoto(index, false, true);
            }
        }
    }
    CtrlClickItem = 0;
}

void PhotoListPage::picPhotoList_MouseMove(int Button, int Shift, float X, float Y)
{
    const bool left = (Button & forms::vbLeftButton) != 0;
    const int32_t x = sys::CLng(X), y = sys::CLng(Y);
    // Scrolls by 15 with each move event above or below the list and stops at the ends of the
    // scroll range. It comes before the hit test, which thus uses the new scroll value.
    if (left && PhotosScroll.Face().Visible()) {
        if (y < 0)
            PhotosScroll.SetValue(std::max(PhotosScroll.Min(), PhotosScroll.Value() - 15));
        else if (y >= picPhotoList.ScaleHeight())
            PhotosScroll.SetValue(std::min(PhotosScroll.Max(), PhotosScroll.Value() + 15));
    }
    bool right = false;
    const int32_t i = GetMouseOverPhoto(x, y + PhotosScroll.Value(), right);
    if (Button == 0) {
        if (i < 1) {
            PhotoInfoIndex = 0;
            PhotoIconUnderMouse = 0;
            if (!picPhotoList.ToolTipText().isEmpty())
                picPhotoList.SetToolTipText(QString());
            return;
        }
        if (i != PhotoInfoIndex) {
            HidePhotoInfo();
            // Switched off and on so that the wait before the info box starts anew for every item
            // entered.
            tmrPhotoInfo.SetEnabled(false);
            tmrPhotoInfo.SetEnabled(true);
            PhotoInfoIndex = i;
        }
        int32_t under = 0;
        PhotoIconUnderMouse = PhotoIconFromPos(x, y + PhotosScroll.Value(), under);
        const QString tip = PhotoIconUnderMouse
                                ? QStringLiteral(" %1 (Ziehen, um auf anderes Photo zu verschieben) ")
                                      .arg(QString::fromUtf8(IconNames[GetBitIndex(PhotoIconUnderMouse)]))
                                : QString();
        // Set only when the text differs, as this runs with every mouse move.
        if (tip != picPhotoList.ToolTipText())
            picPhotoList.SetToolTipText(tip);
        return;
    }
    if (!left || Album.SelectedCount < 1)
        return;
    // The larger of the two distances counts: 12 across and 5 down are 12. The flag is cleared
    // below, so each press starts at most one drag.
    if (MouseDownOnList && std::max(std::abs(x - MouseDownX), std::abs(y - MouseDownY)) > DragStartDistance) {
        MouseDownOnList = false;
        LastMOItem = 0;
        int32_t source = 0;
        // The icon is looked up at the press point, since the pointer may have left the small icon
        // by now.
        DragIcon = PhotoIconFromPos(MouseDownX, MouseDownY + PhotosScroll.Value(), source);
        if (DragIcon != 0) {
            if (source > 0) {
                // Makes the icon's owner current: AcceptsIconProperty compares targets with the
                // current item, and MouseUp takes it as the source.
                Host.MarkPhoto(source, false, true);
                DragMoving = true;
            } else {
                DragIcon = 0;
            }
        } else {
            HidePhotoInfo();
            // The marks go into the buffer too, because DrawInsertMark erases itself by copying
            // from there; otherwise each erased bar would cut a gap into them.
            DrawSelMarks(false, true);
            DrawMarkedFrame(true);
            DragMoving = true;
        }
        if (DragMoving) {
            // Claiming that the copy cursor is loaded makes UpdateDragCursor load the move cursor,
            // whatever the last drag left behind.
            DragCopyCursor = true;
            UpdateDragCursor(0);
        }
    }
    if (!DragMoving)
        return;
    int32_t t = i;
    const bool outside = x < 0 || y < 0 || x >= picPhotoList.ScaleWidth() || y >= picPhotoList.ScaleHeight();
    // An icon needs an item that can take its property, while dragged items may also be dropped on
    // empty space within the list. A target of 0 means that releasing here changes nothing.
    if (outside || (DragIcon != 0 && i < 1) || (DragIcon != 0 && !AcceptsIconProperty(DragIcon, i))) {
        picPhotoList.SetMousePointer(forms::vbNoDrop);
        t = 0;
    } else {
        UpdateDragCursor(Shift);
        picPhotoList.SetMousePointer(forms::vbCustom);
        // Empty space within the list counts as the place behind the last item.
        if (DragIcon == 0 && i < 1) {
            t = Album.PhotosUpperBound();
            right = true;
        }
    }
    // For an icon only the item matters; for dragged items the half of the item under the pointer
    // matters too, as it decides between before and behind.
    if (t == LastMOItem && (DragIcon != 0 || InsertBefore == !right))
        return;
    if (DragIcon != 0) {
        // Erase, change, draw: the drawing methods find their place through LastMOItem and
        // InsertBefore, so the old mark must go before these change.
        DrawTargetFrame(true);
        LastMOItem = t;
        DrawTargetFrame(false);
    } else {
        DrawInsertMark(true);
        LastMOItem = t;
        InsertBefore = !right;
        DrawInsertMark(false);
    }
    picPhotoList.Refresh();
}

// DragCopyCursor tells which cursor is loaded, so a new one is set only when the state of Ctrl has
// changed.
void PhotoListPage::UpdateDragCursor(int Shift)
{
    const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
    if (!ctrl && DragCopyCursor) {
        LibraryPage::SetDataCursor(picPhotoList, QStringLiteral("drag-move"));
        DragCopyCursor = false;
    } else if (ctrl && !DragCopyCursor) {
        LibraryPage::SetDataCursor(picPhotoList, QStringLiteral("drag-copy"));
        DragCopyCursor = true;
    }
}

void PhotoListPage::DrawInsertMark(bool Erase)
{
    if (LastMOItem == 0 || !Album.PhotoAt(LastMOItem))
        return;
    int32_t X, Y;
    GetPhotoPos(LastMOItem, X, Y);
    // The bar is 4 wide and straddles the cell's edge: for a cell at X 0, the bar behind it covers
    // 128 to 132, around the edge at 130.
    const int32_t x = InsertBefore ? X - 2 : X + 128;
    const int32_t y = Y - PhotosScroll.Value();
    gdi::HDC view = picPhotoList.hDC();
    if (Erase) {
        if (PhotoRowsInBuffer(Y, PhotoCellHeight))
            gdi::BitBlt(view, x, y, 4, 118, picPhotoListTemp.hdc(), x, Y - PhotoListBufferTop, gdi::SRCCOPY);
        return;
    }
    gdi::HBRUSH fill = gdi::CreateSolidBrush(0xC08080);
    gdi::HBRUSH frame = gdi::CreateSolidBrush(0xDFBFBF);
    const gdi::RECT r{x, y + 2, x + 4, y + 118};
    gdi::FillRect(view, &r, fill);
    gdi::FrameRect(view, &r, frame);
    gdi::DeleteObject(fill);
    gdi::DeleteObject(frame);
}

void PhotoListPage::DrawTargetFrame(bool Erase)
{
    // The current item has a frame of its own, which must not be painted over.
    if (LastMOItem == 0 || LastMOItem == Album.Album_MarkedPhoto || !Album.PhotoAt(LastMOItem))
        return;
    int32_t X, Y;
    GetPhotoPos(LastMOItem, X, Y);
    Y -= PhotosScroll.Value();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(Erase ? 0xFFFFFF : 0x800000);
    const gdi::RECT r{X, Y, X + 130, Y + 120};
    gdi::FrameRect(picPhotoList.hDC(), &r, brush);
    gdi::DeleteObject(brush);
    // The white frame may have painted over part of the current item's frame next to it, so that
    // one is drawn again.
    if (Erase)
        DrawMarkedFrame(false);
}

// ------------------------------------------------------------------ keys

void PhotoListPage::picPhotoList_KeyDown(int& KeyCode, int Shift)
{
    if (DragMoving) {
        // Key 27 is Esc. The drag flags end here, while LastMOItem is reset last because both
        // erasing methods need it.
        if (KeyCode == 27) {
            DragMoving = false;
            picPhotoList.SetMousePointer(forms::vbDefault);
            if (DragIcon == 0) {
                DrawInsertMark(true);
                InitPhotosList(false);
            } else {
                DrawTargetFrame(true);
            }
            LastMOItem = 0;
            DragIcon = 0;
        } else if (picPhotoList.MousePointer() == forms::vbCustom) {
            UpdateDragCursor(Shift);
        }
        return;
    }
    // Key 46 is Delete. It is not reached during a drag, as the branch above returns for every
    // key.
    if (KeyCode == 46 && Album.SelectedCount >= 1)
        Host.PhotoRemove();
}

void PhotoListPage::picPhotoList_KeyUp(int&, int Shift)
{
    if (DragMoving && picPhotoList.MousePointer() == forms::vbCustom)
        UpdateDragCursor(Shift);
}

// ------------------------------------------------------------------ moving and copying a property

bool PhotoListPage::AcceptsIconProperty(int32_t Icon, int32_t Target) const
{
    auto target = Album.PhotoAt(Target);
    if (!target)
        return false;
    // Auto show time passes only between items of the same type. Animation, sound and caption
    // format go onto any item, the other four not onto items of type 1. Anything that is not a
    // single known bit is refused.
    switch (Icon) {
    case 1: {
        auto marked = Album.PhotoAt(Album.Album_MarkedPhoto);
        return marked && marked->ItemType == target->ItemType;
    }
    case 4:
    case 32:
    case 64:
    case 128:
        return target->ItemType != 1;
    case 2:
    case 8:
    case 16:
        return true;
    default:
        return false;
    }
}

void PhotoListPage::TransferIconProperty(int32_t Icon, int32_t Source, int32_t Target, bool Copy)
{
    auto s = Album.PhotoAt(Source), t = Album.PhotoAt(Target);
    if (!s || !t)
        return;
    auto step = std::make_shared<CUndoStep>();
    // Stores the present values for undo, so it has to run before the values are changed. The name
    // lists end with a null pointer, which stops both loops.
    auto record = [&](int32_t item, const char* const* names) {
        for (; *names; ++names) {
            const QString name = QString::fromLatin1(*names);
            step->AddItem(CUndoStep::PropertyChanged, item, name,
                          PhotoProperties::Get(*Album.PhotoAt(item), name));
        }
    };
    auto copyFrom = [&](const char* const* names) {
        for (; *names; ++names) {
            const QString name = QString::fromLatin1(*names);
            PhotoProperties::Set(*t, name, PhotoProperties::Get(*s, name));
        }
    };
    static const char* const autoShow[] = {"AutoShowNext", nullptr};
    static const char* const animation[] = {"Animation", nullptr};
    static const char* const funimation[] = {"Funimation", "FunimationStopAfter", "FunimationStopAtClick",
                                             nullptr};
    static const char* const sound[] = {"SoundFile",    "SoundEnd",    "SoundEndPhotos", "SoundFadeIn",
                                        "SoundFadeOut", "SoundRepeat", "SoundStart",     nullptr};
    static const char* const caption[] = {"TitleFormat", "CaptionFontName", "CaptionFontSize",
                                          "CaptionFontStyle", nullptr};
    static const char* const arc[] = {"Arc", nullptr};
    static const char* const cut[] = {"LeftCut", "TopCut", "RightCut", "BottomCut", "CutArc", nullptr};
    const char* const* names = nullptr;
    switch (Icon) {
    case 1:
        names = autoShow;
        break;
    case 2:
        names = animation;
        break;
    case 4:
        names = funimation;
        break;
    case 8:
        names = sound;
        break;
    case 16:
        names = caption;
        break;
    case 32:
        names = arc;
        break;
    case 64:
        names = cut;
        break;
    default:
        break;
    }
    // The target takes the source's values.
    if (Icon == 128) {
        // Both the undo step and the target get clones, so that a later change to one curve does
        // not reach another item or the stored state. An item without a curve counts as having a
        // new CGradation.
        step->AddItem(CUndoStep::CurveChanged, Target, QString(),
                      t->Gradation ? t->Gradation->Clone() : std::make_shared<CGradation>());
        step->AddItem(CUndoStep::ThumbnailMarker, Target, QString());
        t->Gradation = s->Gradation ? s->Gradation->Clone() : std::make_shared<CGradation>();
        // An index of 0 means that the thumbnail is missing; the background loader then builds it
        // again from the photo file.
        t->ThumbNailIndex = 0;
    } else if (names) {
        record(Target, names);
        if (Icon == 32 || Icon == 64)
            step->AddItem(CUndoStep::ThumbnailMarker, Target, QString());
        // The existing thumbnail is turned by the difference, before copyFrom overwrites the
        // target's old angle. From 270 to 90 the difference is -180, which the added 360 brings to
        // 180, as the remainder of a negative number is negative in C++.
        if (Icon == 32 && s->Arc != t->Arc)
            TurnThumbnail(Target, ((s->Arc - t->Arc) % 360 + 360) % 360, false);
        copyFrom(names);
        if (Icon == 64)
            t->ThumbNailIndex = 0;
    }
    // A move takes them from the source.
    if (!Copy) {
        // The source is reset only after the target has taken its values.
        if (Icon == 128) {
            step->AddItem(CUndoStep::CurveChanged, Source, QString(),
                          s->Gradation ? s->Gradation->Clone() : std::make_shared<CGradation>());
            step->AddItem(CUndoStep::ThumbnailMarker, Source, QString());
            s->Gradation = std::make_shared<CGradation>();
            s->ThumbNailIndex = 0;
        } else if (names) {
            record(Source, names);
            if (Icon == 32 || Icon == 64)
                step->AddItem(CUndoStep::ThumbnailMarker, Source, QString());
            switch (Icon) {
            case 1:
                s->AutoShowNext = 0;
                break;
            case 2:
                s->Animation = -1;
                break;
            case 4:
                s->Funimation = 0;
                s->FunimationStopAfter = 0;
                s->FunimationStopAtClick = false;
                break;
            case 8:
                // Only the file name is cleared; the other sound settings of the source keep their
                // values.
                s->SoundFile.clear();
                break;
            case 16:
                s->TitleFormat = -1;
                s->CaptionFontName.clear();
                s->CaptionFontSize = -1;
                s->CaptionFontStyle = -1;
                break;
            case 32:
                // Turns the thumbnail back to upright while the old angle is still known: a photo
                // at 90 is turned by a further 270.
                if (s->Arc != 0)
                    TurnThumbnail(Source, (360 - s->Arc) % 360, false);
                s->Arc = 0;
                break;
            case 64:
                s->LeftCut = s->TopCut = s->RightCut = s->BottomCut = 0;
                s->CutArc = 0;
                s->ThumbNailIndex = 0;
                break;
            default:
                break;
            }
        }
    }
    if (Icon == 128 || (Icon == 64 && !Copy))
        Album.Album_ThumbNailsChanged = true;
    // Source and target share one step, so a single undo takes back both halves of a move.
    Album.PushUndoStep(step);
    if (!Copy) {
        // The buffer is renewed first, then the cell on screen is drawn from it.
        DrawWholePhotoToTemp(Source, true, false);
        DrawPhotoToReal(Source, false, false);
    }
    DrawWholePhotoToTemp(Target, true, false);
    DrawPhotoToReal(Target, false, false);
    Album.Album_Changed = true;
    int32_t target = Target;
    Host.MarkPhoto(target, false, true);
}

// ------------------------------------------------------------------ files from the file manager

void PhotoListPage::picPhotoList_OLEDragOver(const QStringList& Files, int& Effect, int, int, float X,
                                             float Y, int State)
{
    if (State == forms::vbLeave) {
        if (LastMOItem != 0)
            DrawInsertMark(true);
        LastMOItem = 0;
        picPhotoList.Refresh();
        return;
    }
    if (State == forms::vbEnter)
        LastMOItem = 0;
    if (Files.isEmpty()) {
        Effect = forms::vbDropEffectNone;
        return;
    }
    Effect = forms::vbDropEffectCopy;
    const int32_t x = sys::CLng(X), y = sys::CLng(Y);
    bool right = false;
    int32_t i = GetMouseOverPhoto(x, y + PhotosScroll.Value(), right);
    // Beside the items the files go behind the last one. In an empty album this gives 0, so no
    // mark is drawn, and the drop handler covers that case itself.
    if (i < 1) {
        i = Album.PhotosUpperBound();
        right = true;
    }
    const bool outside = x < 0 || y < 0 || x >= picPhotoList.ScaleWidth() || y >= picPhotoList.ScaleHeight();
    const int32_t t = outside ? 0 : i;
    if (t != LastMOItem || InsertBefore != !right) {
        DrawInsertMark(true);
        LastMOItem = t;
        InsertBefore = !right;
        DrawInsertMark(false);
        picPhotoList.Refresh();
    }
}

void PhotoListPage::picPhotoList_OLEDragDrop(const QStringList& Files, int, int, float, float)
{
    // Erased first, while LastMOItem and InsertBefore still describe where the mark stands.
    DrawInsertMark(true);
    const bool empty = Album.PhotosUpperBound() == 0;
    if (!Files.isEmpty() && (empty || LastMOItem != 0)) {
        QStringList names = Files;
        // An empty album has no item to point at, so its files start at position 1. Otherwise a
        // mark behind item 4 gives 5.
        const int32_t p = empty ? 1 : (InsertBefore ? LastMOItem : LastMOItem + 1);
        // Reset before the files are added, since the item numbers may shift and the old one would
        // then name another item.
        LastMOItem = 0;
        Host.AddPhotosFromFiles(names, false, p);
    }
    LastMOItem = 0;
    picPhotoList.Refresh();
}
