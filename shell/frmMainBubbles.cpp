// Help bubbles of the main window: the bubble states, their marks per user
// and the bubbles of every state with their texts and anchors.
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "shell/frmBubble.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

#include <algorithm>
#include <array>

using modKorvi::HelpBubble;

// Works out which help bubbles suit what the main window shows and puts them on screen. The page,
// the edit mode and the selection give a state number, plus at times a second one for a detail;
// each passes through ShowStateBubbles, which refuses overlapping runs and states not due.
// StateBubbleList then turns the state into bubbles by walking the constant table kBubbles: a
// row's states and condition admit it, and its bar object or, failing that, its fallback point
// places it. Points are in window coordinates, so the helpers add up the offsets of nested pages.
// The row conditions also guard the view pointers that the point and bar functions dereference.
void frmMain::ShowCurStateBubbles(bool Force)
{
    // 0 means nothing to show: a page without a case below leaves both numbers at 0 and the method
    // ends without a bubble.
    int32_t state = 0;
    int32_t extra = 0;
    // The page numbers are the indexes of picPage: 3 welcome, 0 library, 2 album in view mode, 1
    // album editing. Only the last two blocks of the table's numbering, not these, are what
    // ShowStateBubbles understands, so a new page needs both a case here and rows in kBubbles.
    switch (SelPage) {
    case 3:
        state = 1;
        break;
    case 0:
        state = EditMode ? 3 : 2;
        // A shelf of exactly 15 albums gets no extra state; the sixteenth brings 13, shown after
        // the bubbles of state 2 or 3.
        if (GetAlbumsCount() > 15)
            extra = 13;
        break;
    case 2:
        state = 4;
        break;
    case 1:
        // Register page 0 is the cover, which has no selection to explain, so it sets no extra
        // state.
        if (CurrentRegisterPage == 0) {
            state = 5;
        } else {
            state = 6;
            // The tests go from general to special and their order matters. Outside photo editing
            // the answer is 9 whatever is selected; in it, a selection type other than 0 (videos
            // or mixed items) gives 12 before the photo view is asked for its size mode, so 7 and
            // 8 are left for photos alone. Two selected photos in edit mode with SizeMode 0 give 6
            // and then 7.
            if (Album.SelectedCount > 0) {
                if (!Album_EditPhotoMode)
                    extra = 9;
                else if (Album_SelectionItemType != 0)
                    extra = 12;
                else if (picView && picView->SizeMode != 0)
                    extra = 8;
                else
                    extra = 7;
            }
        }
        break;
    default:
        break;
    }
    // The page's general bubbles come before those of the detail. ShowStateBubbles has cleared its
    // busy flag by the time it returns, so the first call does not block the second.
    if (state > 0)
        ShowStateBubbles(state, Force, false);
    if (extra > 0)
        ShowStateBubbles(extra, Force, false);
}

// Shows one state's bubbles if nothing speaks against it; otherwise returns without a sign to the
// caller. Force is handed to BubbleTurn, so it has no influence on the two checks before that.
void frmMain::ShowStateBubbles(int32_t State, bool Force, bool DoWait)
{
    // A shelf tree still filling or a run already under way drops the request; it is not queued
    // for later. The flag matters because the pause and the showing below may let another request
    // in before this one is done.
    if (Library().TreeFilling() || ShowStateBubblesBusy)
        return;
    // Kept as a named local so that it lives until the method returns, around the whole showing
    // and not just the question whether the state is due.
    const modKorvi::BubbleTurn turn(State, Force);
    if (!turn.Due())
        return;
    // Set only after the early returns, so a refused request cannot leave the flag standing and
    // block later ones.
    ShowStateBubblesBusy = true;
    modKorvi::PauseBeforeBubbles(DoWait);
    // Built after the pause: positions and conditions are read from the window as it stands right
    // before the bubbles appear, not as it stood when they were asked for.
    const std::vector<HelpBubble> bubbles = StateBubbleList(State);
    // The window takes no input while its bubbles appear one after the other.
    SetEnabled(false);
    frmBubble::ShowTogether(this, bubbles);
    // Cleared before the window is enabled again, so a request that comes with the enabling is not
    // turned away as overlapping.
    ShowStateBubblesBusy = false;
    SetEnabled(true);
}

// Shows a single bubble with text and position from the caller. It goes past the state table, the
// check whether a state is due and the busy flag, so a caller decides alone when it is fitting.
void frmMain::ShowBubble(int32_t Align, int32_t XPos, int32_t YPos, const QString& Title, const QString& Text,
                         int32_t ArrowPos)
{
    frmBubble::Create().Init(this, Align, XPos, YPos, Title, Text, ArrowPos);
}

// Gives the bubble code outside the class a way to RectOf. The result can be empty, and the users
// here test for that before they build a position on it.
QRect frmMain::ControlRect(const forms::Control& Control)
{
    return RectOf(Control);
}

// Turns an object's place inside its bar into a place in the coordinates of ControlRect. With the
// bar's face at (200, 30) and the object at (40, 5) sized 32 by 32, the result is (240, 35) with
// the same size.
QRect frmMain::BarObjectRect(DesignBar& Bar, int32_t Item)
{
    // Items count from 1, so 0 and ObjCount() + 1 are both outside and yield the empty rectangle
    // that callers read as "not shown".
    if (Item < 1 || Item > Bar.ObjCount())
        return QRect();
    const auto src = Bar.ObjSrc(Item);
    // A bar without a rectangle of its own, or an item without a source, gives the empty result
    // too; otherwise the object's offsets would be added to a meaningless origin.
    const QRect face = ControlRect(Bar.hwnd());
    if (!src || face.isNull())
        return QRect();
    return QRect(face.left() + Bar.ObjLeft(Item), face.top() + Bar.ObjTop(Item), src->Width, src->Height);
}

// Finds an object by its design name: the name leads to a source, and the bar's items are searched
// for the one that now holds this source. A button that currently wears another look is therefore
// not found under the first name, which VideoStopped relies on.
QRect frmMain::DesignObjectRect(DesignBar& Bar, const QString& Name)
{
    // An unknown name ends here, before its null source could be compared with the items.
    const auto src = DesignObjects.Item(Name);
    if (!src)
        return QRect();
    // Runs from 1 to ObjCount() inclusive, matching BarObjectRect; the first item with the source
    // wins if several hold it.
    for (int32_t i = 1; i <= Bar.ObjCount(); ++i)
        if (Bar.ObjSrc(i) == src)
            return BarObjectRect(Bar, i);
    return QRect();
}

namespace {

// The window's size and the state a bubble is shown for.
struct Frame {
    // W and H are the window's inner size, for points measured from the right or bottom edge.
    // State is carried along since a few points shift with it.
    int32_t W, H, State;
};

// The album edit page: its left edge, the top of its photos page and of its cover page.
int32_t PageLeft(frmMain& f)
{
    // Only the page's own left edge is added, not that of the register pages inside it, so x
    // positions built on this hold as long as those pages start at the page's left edge.
    return f.picPage[1].Left();
}
int32_t PhotosTop(frmMain& f)
{
    // Controls on the photos page count their Top() from that page, which itself lies in the edit
    // page, so both offsets are needed. With the edit page at 60 and the register page at 40, a
    // control at 25 stands at 125.
    return f.picPage[1].Top() + f.picRegisterPage[1].Top();
}
int32_t CoverTop(frmMain& f)
{
    // Register page 0 carries the cover, the same number that gives state 5 in
    // ShowCurStateBubbles.
    return f.picPage[1].Top() + f.picRegisterPage[0].Top();
}
// The middle of the current photo's view, 50 pixels up.
QPoint PhotoViewMiddle(frmMain& f, const Frame&)
{
    // Needs a view: the rows that use this point carry HasPhotoView, which is tested first. A view
    // at (100, 20) sized 600 by 400 gives 400 to the right of the page's left edge and 170 below
    // the top of the photos page.
    const forms::Control& v = *f.PicViewCtl;
    return QPoint(PageLeft(f) + v.Left() + v.Width() / 2, PhotosTop(f) + v.Top() + v.Height() / 2 - 50);
}
// A point relative to where the video view's controls start.
QPoint NearVideoControls(frmMain& f, int32_t dx, int32_t dy)
{
    // Three origins are added: page, view control and the start of the controls inside the video
    // view. It dereferences both view pointers, so a row may use it only with HasVideoView or a
    // condition built on that.
    return QPoint(PageLeft(f) + f.PicViewCtl->Left() + f.VidView->ControlsLeft() + dx,
                  PhotosTop(f) + f.PicViewCtl->Top() + f.VidView->ControlsTop() + dy);
}
// Beside the left edit bar; its buttons sit a little further right in the properties view.
QPoint BesideEditLeft(frmMain& f, const Frame& L, int32_t y)
{
    // y counts from the top of the photos page, not from that of the bar; only x follows the bar.
    return QPoint(PageLeft(f) + f.dbEditLeft.hwnd().Left() + (L.State == 9 ? 20 : 18), PhotosTop(f) + y);
}
QPoint OnEditBottom(frmMain& f, int32_t dx, int32_t fromBottom)
{
    const forms::PictureBox& bar = f.dbEditBottom.hwnd();
    // fromBottom is measured upwards from the bar's lower edge, so the point keeps its distance to
    // that edge when the bar's height changes. A bar at 500 with height 60 and a value of 53 gives
    // 507 below the top of the photos page.
    return QPoint(PageLeft(f) + bar.Left() + dx, PhotosTop(f) + bar.Top() + bar.Height() - fromBottom);
}
QPoint OnAlbumBar(frmMain& f, int32_t x, int32_t fromBottom)
{
    // The bar's height is added straight to the page's top, which takes the bar to lie at the
    // upper edge of the page. For a bar 70 high, a fromBottom of 6 ends 64 below that edge.
    return QPoint(PageLeft(f) + x, f.picPage[1].Top() + f.AlbEditBar.hwnd().Height() - fromBottom);
}
QPoint BelowPhotoTitle(frmMain& f, int32_t dy)
{
    // Centred on the title box, with dy counted from its upper edge: state 9 uses 8 to point at
    // the box itself, the hint for an empty selection uses 100 to point at the area further down.
    return QPoint(PageLeft(f) + f.txtPhotoTitle.Left() + f.txtPhotoTitle.Width() / 2,
                  PhotosTop(f) + f.txtPhotoTitle.Top() + dy);
}

// The table is constant and shared, while bars belong to a window, so rows keep a function that
// fetches the bar from the window at hand instead of a pointer to it.
DesignBar* TitleBarOf(frmMain& f)
{
    return &f.TitleBar;
}
DesignBar* WelcomeBarOf(frmMain& f)
{
    return &f.WelcomeBar;
}
DesignBar* AlbEditBarOf(frmMain& f)
{
    return &f.AlbEditBar;
}
DesignBar* EditLeftOf(frmMain& f)
{
    return &f.dbEditLeft;
}
DesignBar* EditBottomOf(frmMain& f)
{
    return &f.dbEditBottom;
}
DesignBar* VideoBarOf(frmMain& f)
{
    // Dereferences the video view; StateBubbleList calls it only once the row's condition has
    // held, and each row with this bar has a condition that includes HasVideoView.
    return &f.VidView->db;
}

// "Einführung ansehen" on the welcome bar, where the design puts it.
QPoint WelcomeIntro(frmMain& f, const Frame&)
{
    const forms::PictureBox& bar = f.WelcomeBar.hwnd();
    // The fixed offset inside the bar is used only when the bar does not show the object;
    // otherwise the object's real rectangle places the bubble.
    return QPoint(f.picPage[3].Left() + bar.Left() + 144, f.picPage[3].Top() + bar.Top() + 226);
}
// A bubble fits between the window's left edge and "Einführung ansehen".
bool RoomLeftOfIntro(frmMain& f, int32_t)
{
    // A space of exactly the bubble's width is enough. If the bar does not show the object, the
    // rectangle is empty and its left edge is 0, which counts as no room, so the bubble with the
    // other alignment is taken.
    return f.DesignObjectRect(f.WelcomeBar, QStringLiteral("WBIntro")).left() >= frmBubble::FixedWidth;
}
bool NoRoomLeftOfIntro(frmMain& f, int32_t State)
{
    // The strict opposite of RoomLeftOfIntro, so of the two introduction rows exactly one appears.
    // A change to the limit belongs in that function alone.
    return !RoomLeftOfIntro(f, State);
}
bool ShelvesHidden(frmMain& f, int32_t)
{
    // ShelvesShown is the exact opposite; together they decide whether state 2 explains the hidden
    // list or the visible one, never both.
    return f.Library().Settings().AutoHideShelves;
}
bool ShelvesShown(frmMain& f, int32_t)
{
    return !f.Library().Settings().AutoHideShelves;
}
bool HasPhotoView(frmMain& f, int32_t)
{
    // Stands before PhotoViewMiddle in the table, which would otherwise dereference a null
    // pointer.
    return f.PicViewCtl != nullptr;
}
bool HasVideoView(frmMain& f, int32_t)
{
    // Both pointers are needed: the view control gives the position on the page, the video view
    // the offsets of its controls and its bar.
    return f.VidView && f.PicViewCtl;
}
// The play button shows its stop look while the video plays.
bool VideoStopped(frmMain& f, int32_t State)
{
    // The view is tested first, as the short-circuit keeps the bar from being touched without one.
    // The bar then tells the state: "VideoPlay" is found only while the button shows its play
    // look.
    return HasVideoView(f, State) &&
           !f.DesignObjectRect(f.VidView->db, QStringLiteral("VideoPlay")).isEmpty();
}
bool VideoPlaying(frmMain& f, int32_t State)
{
    // The view is asked for again because VideoStopped is also false without one; its plain
    // negation would report a playing video where there is none.
    return HasVideoView(f, State) && !VideoStopped(f, State);
}
bool NothingSelected(frmMain& f, int32_t)
{
    return f.Album.SelectedCount == 0;
}
// Turning and cutting are explained for photos only.
bool PhotosSelected(frmMain& f, int32_t State)
{
    // The state is asked first, so 7 and 8 pass without a look at the selection. State 9 also
    // stands for videos and mixed items and needs the type to be 0.
    return State != 9 || f.Album_SelectionItemType == 0;
}
// The preview button: on the left bar of the edit view, on the bottom bar of the properties view.
bool InEditView(frmMain& f, int32_t)
{
    // Pairs with InPropertiesView: the preview rows come twice, once for each bar, and the two
    // conditions let one of each pair through.
    return f.Album_EditPhotoMode;
}
bool InPropertiesView(frmMain& f, int32_t)
{
    return !f.Album_EditPhotoMode;
}
bool InViewMode(frmMain& f, int32_t)
{
    // With the two conditions after it, this splits state 15 into three cases, view mode, editing
    // with the chooser open and editing with it closed, so that exactly one of its three shelf
    // texts appears.
    return !f.EditMode;
}
bool InEditModeListOpen(frmMain& f, int32_t)
{
    return f.EditMode && f.Library().ChooserOpen();
}
bool InEditModeListClosed(frmMain& f, int32_t)
{
    return f.EditMode && !f.Library().ChooserOpen();
}
// The decoration objects below the shelf list: the open chooser, or the
// switch that opens it; a nice shelf shows them in edit mode only.
bool FolderObjectListShown(frmMain& f, int32_t State)
{
    // State 11 passes without asking the chooser. State 3 needs it open, and state 15 needs edit
    // mode as well.
    return State == 11 || (f.Library().ChooserOpen() && (State != 15 || f.EditMode));
}
bool FolderObjectSwitchShown(frmMain& f, int32_t State)
{
    // Never true together with FolderObjectListShown, but both can be false: state 15 in view mode
    // gets neither bubble, and its own text sends the user to edit mode first.
    return State != 11 && !f.Library().ChooserOpen() && (State != 15 || f.EditMode);
}

// A row of the bubble table, shown in the states listed. A bubble that explains
// an object of a design bar points at that object where it stands, from the
// side asked for or, where the bubble has no room there, from the side it is
// turned to (frmBubble::PointOn, Inset pixels inside the object's edge). A
// bubble without an object, or whose object the bar does not show, points at
// At. The text's paragraphs are separated by an empty
// line; %K% stands for the word for the selected items.
struct BubbleRow {
    // A row with fewer than three states has its remaining entries set to 0 by the initialisation,
    // so 0 must not be used as a real state.
    std::array<int32_t, 3> States;
    // Runs before At and Bar of the same row, which makes it the place for null checks those two
    // depend on.
    bool (*When)(frmMain&, int32_t State); // nullptr: always
    int32_t Align, Arrow;
    // Must be set in each row, also in one with an object: it is called without a null check
    // whenever the object has no rectangle.
    QPoint (*At)(frmMain&, const Frame&);
    DesignBar* (*Bar)(frmMain&); // nullptr: no object
    // Read only if Bar is set, and then it may not be null. It is the name in the design objects,
    // so it has to match that spelling exactly.
    const char* Object;
    int32_t Inset;
    const char* Title;
    // Unused places are null and are skipped when the paragraphs are joined.
    std::array<const char*, 3> Text;
};

// clang-format off
const char* const kShelfList[] = {
    "In dieser Liste sehen Sie alle Regale. Klicken Sie auf ein Regal, um es auszuwählen. Dann werden rechts "
    "die im Regal enthaltenen Alben angezeigt.",
    "Regale, die Unterregale enthalten, sind durch ein Pluszeichen (+) gekennzeichnet. Klicken Sie auf dieses "
    "Pluszeichen, um die Unterregale anzuzeigen."};
// First paragraph of the three rows of state 15, which differ only in how the user gets to the
// list from where he is.
const char* const kNiceShelf = "Um es noch weiter zu verschönern, können Sie ein Schmuckobjekt ins Regal "
                               "stellen, zum Beispiel einen Bilderrahmen mit einem Photo darin.";
const char* const kBackAskingToSave = "Klicken Sie hier, um zur Bibliothek zurückzukehren. Wenn Sie Änderungen "
                                      "am Album durchgeführt haben, werden Sie gefragt, ob Sie diese speichern "
                                      "möchten.";
// Used by four rows across states 7, 8, 9 and 12; the placeholder is filled in when the list is
// built, so one text serves photos, videos and mixed selections.
const char* const kPreview =
    "Klicken Sie hier, um eine Vorschau der Präsentation vom gewählten %K% an zu betrachten. Um die "
    "Präsentation von Anfang an zu betrachten, wechseln Sie einfach in den Betrachtungsmodus und klicken Sie "
    "auf das Deckblatt.";
const char* const kIntroTitle = "Starten Sie jetzt die Einführung!";
const char* const kIntro = "Um sich mit den Funktionen von Tesmo Korvi vertraut zu machen, empfehlen wir Ihnen, "
                           "jetzt diese kurze Einführung zu starten, die Sie in das Programm und seine "
                           "Bedienung einführt.";
const char* const kTurn = "Klicken Sie hier, um das ausgewählte Photo in 90°-Schritten zu drehen.";
const char* const kCut = "Klicken Sie hier, um das ausgewählte Photo zuzuschneiden. Sie können zudem kleinere "
                         "Korrekturen an der Drehung des Photos vornehmen (bis maximal 45°).";
const char* const kProperties = "Klicken Sie hier, um Eigenschaften für das gewählte %K% festzulegen.";

// Every state's bubbles in the order they appear; 14 and 16 belong to other windows.
const BubbleRow kBubbles[] = {
    // 1: welcome page.
    {{1}, nullptr, 1, 0, [](frmMain& f, const Frame& L) { return QPoint(L.W - 144, f.TitleBar.hwnd().Height() - 3); },
     TitleBarOf, "TBBubble", 3, "Hilfreiche Sprechblasen",
     {"Immer wenn Sie einen bestimmten Bereich von Tesmo Korvi zum allerersten Mal betreten, werden hilfreiche "
      "Sprechblasen wie diese hier mit Tipps und Hilfestellungen angezeigt.",
      "Klicken Sie irgendwo, um die Sprechblasen auszublenden. Sie können jederzeit auf diesen Button klicken, "
      "um sie wieder anzuzeigen."}},
    // At "Einführung ansehen", below the bar's large commands: left of it,
    // beside the bar and above the check box, where the page leaves the
    // bubble room there; else below it, over the check box alone.
    {{1}, RoomLeftOfIntro, 2, 2, WelcomeIntro, WelcomeBarOf, "WBIntro", 12, kIntroTitle, {kIntro}},
    {{1}, NoRoomLeftOfIntro, 1, 1, WelcomeIntro, WelcomeBarOf, "WBIntro", 8, kIntroTitle, {kIntro}},

    // 2: library page in view mode.
    {{2}, nullptr, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W / 2 - 40, 200); }, nullptr, nullptr, 0,
     "Albenregal",
     {"Hier sehen Sie alle Alben, die im aktuell gewählten Regal stehen. Klicken Sie mit der Maus auf ein Album, "
      "um es aus dem Regal zu nehmen und zu betrachten bzw. vorzuführen"}},
    {{2}, ShelvesHidden, 4, 0, [](frmMain&, const Frame&) { return QPoint(0, 200); }, nullptr, nullptr, 0,
     "Regalliste ausgeblendet",
     {"Die Regalliste wurde ausgeblendet.",
      "Um ein anderes Regal auszuwählen, bewegen Sie einfach die Maus an den linken Bildschirmrand, um sie "
      "vorübergehend wieder einzublenden.",
      "Um zu verhindern, dass die Regalliste danach wieder automatisch ausgeblendet wird, können Sie auf den "
      "Doppelpfeil (») unterhalb der Regalliste klicken."}},
    {{2}, ShelvesShown, 4, 0, [](frmMain&, const Frame&) { return QPoint(100, 400); }, nullptr, nullptr, 0,
     "Regalliste", {kShelfList[0], kShelfList[1]}},
    {{2}, ShelvesShown, 3, 0, [](frmMain&, const Frame& L) { return QPoint(40, L.H - 5); }, nullptr, nullptr, 0,
     nullptr, {"Klicken Sie hier, um die Regalliste auszublenden und mehr Platz auf dem Bildschirm zu schaffen."}},
    {{2}, nullptr, 1, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 200, 22); }, TitleBarOf, "TBEdit", 8,
     "Bearbeitungsmodus",
     {"Klicken Sie hier, um in den Bearbeitungsmodus zu wechseln, wo Sie neue Alben erstellen, Alben löschen "
      "und umbenennen, die Regale verwalten und die Alben mit einem Klick zum Bearbeiten öffnen können."}},

    // 3: library page in edit mode; 15: a shelf of 6 to 15 albums without a decoration object;
    // 11: the decoration object list has just been opened.
    {{3}, nullptr, 4, 0, [](frmMain& f, const Frame& L) { return QPoint(L.W / 2 - 40, f.Library().ShelfView().Top() + 200); },
     nullptr, nullptr, 0, "Albenregal",
     {"Hier sehen Sie alle Alben, die im aktuell gewählten Regal stehen. Klicken Sie mit der Maus auf ein "
      "Album, um es aus dem Regal zu nehmen und zu öffnen.",
      "Klicken Sie auf das Album mit der Beschriftung \"Neues Album erstellen\", um ein neues Album zu "
      "erstellen, das in dieses Regal gestellt werden soll."}},
    {{3}, nullptr, 4, 0,
     [](frmMain& f, const Frame&) { return QPoint(50, f.picPage[0].Top() + f.Library().ShelfView().Top() + 100); },
     nullptr, nullptr, 0, "Regalliste", {kShelfList[0], kShelfList[1]}},
    {{15}, InViewMode, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 300, L.H / 2); }, nullptr,
     nullptr, 0, "Ein schönes Regal!",
     {kNiceShelf, "Wechseln Sie einfach in den Bearbeitungsmodus und klicken Sie dann links auf "
                  "\"Schmuckobjekte\", um eine Liste mit Schmuckobjekten anzuzeigen. Klicken Sie anschließend "
                  "auf das Objekt, das Sie ins Regal stellen möchten."}},
    {{15}, InEditModeListOpen, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 300, L.H / 2); }, nullptr,
     nullptr, 0, "Ein schönes Regal!",
     {kNiceShelf, "Klicken Sie einfach links in der Liste \"Schmuckobjekte\" auf das Schmuckobjekt, das Sie ins "
                  "Regal stellen möchten."}},
    {{15}, InEditModeListClosed, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 300, L.H / 2); },
     nullptr, nullptr, 0, "Ein schönes Regal!",
     {kNiceShelf, "Klicken Sie einfach links auf \"Schmuckobjekte\", um eine Liste mit Schmuckobjekten "
                  "anzuzeigen und klicken Sie anschließend auf das Objekt, das Sie ins Regal stellen möchten."}},
    {{3, 11, 15}, FolderObjectListShown, 4, 0, [](frmMain&, const Frame& L) { return QPoint(100, L.H - 100); },
     nullptr, nullptr, 0, "Schmuckobjektauswahl",
     {"Hier können Sie ein Schmuckobjekt auswählen, dass Sie zur Verzierung ins Regal stellen möchten.",
      "Bei einigen Objekten wird anschließend ein Dialogfeld angezeigt, in dem Sie eine Photodatei auswählen "
      "können, die auf dem Schmuckobjekt angezeigt werden soll. Um die Photodatei später zu ändern, klicken Sie "
      "einfach erneut auf das Schmuckobjekt in dieser Liste."}},
    {{3, 15}, FolderObjectSwitchShown, 3, 0, [](frmMain&, const Frame& L) { return QPoint(40, L.H - 12); },
     nullptr, nullptr, 0, nullptr,
     {"Klicken Sie hier, um eine Liste von Schmuckobjekten anzuzeigen, die Sie ins Regal stellen können."}},
    {{3}, nullptr, 1, 0,
     [](frmMain& f, const Frame& L) { return QPoint(L.W - 50, f.picPage[0].Top() + f.EditBar.hwnd().Height() - 15); },
     [](frmMain& f) { return &f.EditBar; }, "EBEditRegs", 15, nullptr,
     {"Klicken Sie hier, um die Regale zu verwalten und neue Regale zu erstellen."}},
    {{3}, nullptr, 1, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 315, 22); }, TitleBarOf, "TBView", 8,
     "Betrachtungsmodus",
     {"Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo Sie Alben mit einem Klick aus dem Regal "
      "nehmen und betrachten/vorführen können."}},

    // 4: album page in view mode.
    {{4}, nullptr, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W / 2, L.H / 2); }, nullptr, nullptr, 0,
     "Deckblatt",
     {"Hier sehen Sie das Deckblatt des Albums. Klicken Sie mit der linken Maustaste auf dieses Deckblatt, um "
      "mit der Betrachtung/Vorführung des Albums zu beginnen."}},
    {{4}, nullptr, 1, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 100, 100); }, nullptr, nullptr, 0,
     nullptr,
     {"Bewegen Sie die Maus in die rechte obere Ecke und klicken Sie auf ein Symbol, um zwischen Album-Show und "
      "Seitenansicht zu wechseln."}},
    {{4}, nullptr, 2, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 246, 13); }, TitleBarOf, "TBEdit", 12,
     "Bearbeitungsmodus",
     {"Klicken Sie hier, um in den Bearbeitungsmodus zu wechseln, wo Sie das Album bearbeiten können. Hier "
      "können Sie neue Photos hinzufügen, Photos bearbeiten, ihre Eigenschaften verändern und das Deckblatt "
      "anpassen."}},
    {{4}, nullptr, 1, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 50, 22); }, TitleBarOf, "TBLibrary", 8,
     nullptr, {"Klicken Sie hier, um zur Bibliothek zurückzukehren."}},

    // 5: album edit page with the cover; 6: with the photos.
    {{5}, nullptr, 4, 0,
     [](frmMain& f, const Frame&) {
         // The inner width is halved to reach the middle of the cover: one starting at 20 with a
         // width of 400 gives 220 from the page's left edge.
         const forms::PictureBox& cover = f.picCoverPreview;
         return QPoint(PageLeft(f) + cover.Left() + cover.ScaleWidth() / 2, CoverTop(f) + cover.ScaleHeight() / 2);
     },
     nullptr, nullptr, 0, "Deckblatt",
     {"Dies ist das Deckblatt des Albums. Klicken Sie auf den Titel oder den Untertitel, um ihn zu bearbeiten.",
      "Das Deckblatt ist das erste, was angezeigt wird, wenn Sie ein Album im Betrachtungsmodus öffnen (oder in "
      "den Betrachtungsmodus wechseln, während das Album geöffnet ist)."}},
    {{5}, nullptr, 1, 0, [](frmMain& f, const Frame&) { return OnAlbumBar(f, 160, 6); }, AlbEditBarOf,
     "EditPhotos", 6, nullptr,
     {"Klicken Sie hier, um die im Album enthaltenen Photos zu bearbeiten und zu verwalten sowie um ihre "
      "Eigenschaften zu verändern."}},
    {{6}, nullptr, 1, 0,
     [](frmMain& f, const Frame&) {
         // A third of the list's height down, so the point moves with the window's size: 200 below
         // the list's top for a height of 600.
         const forms::PictureBox& list = f.PhotoList().picPhotoList;
         return QPoint(PageLeft(f) + list.Left() + 150, PhotosTop(f) + list.Top() + list.ScaleHeight() / 3);
     },
     nullptr, nullptr, 0, "Photoliste",
     {"In dieser Liste sehen Sie alle im Album enthaltenen Photos und Videos. Klicken Sie auf ein Photo/Video in "
      "dieser Liste, um es auszuwählen.",
      "Es werden dann rechts die Eigenschaften des gewählten Objekts angezeigt und Sie können das gewählte "
      "Photo/Video bearbeiten.",
      "Sie können auch mehrere Objekte auswählen. Halten Sie dazu die Strg-Taste auf Ihrer Tastatur gedrückt, "
      "während Sie auf die gewünschten Objekte klicken."}},
    {{6}, NothingSelected, 1, 0, [](frmMain& f, const Frame&) { return BelowPhotoTitle(f, 100); }, nullptr,
     nullptr, 0, nullptr,
     {"Wenn Sie links in der Liste eines oder mehrere Photos ausgewählt haben, können Sie hier Eigenschaften "
      "des/der Photos festlegen und das Photo/die Photos bearbeiten.",
      "Sie erhalten dann weitere Informationen."}},
    {{5, 6}, nullptr, 1, 0, [](frmMain& f, const Frame&) { return OnAlbumBar(f, 500, 20); }, AlbEditBarOf,
     "EditAddPhotos", 6, "Photos hinzufügen",
     {"Klicken Sie hier, um dem Album neue Photos/Videos hinzuzufügen."}},
    {{5}, nullptr, 4, 0,
     [](frmMain& f, const Frame&) { return QPoint(PageLeft(f) + 100, CoverTop(f) + f.lstDesign.Top() + 180); },
     nullptr, nullptr, 0, "Deckblattdesign auswählen",
     {"Hier können Sie die Gestaltung des Deckblatts anpassen. Klicken Sie auf ein Design, um es auszuwählen."}},
    {{6}, nullptr, 1, 0, [](frmMain& f, const Frame&) { return OnAlbumBar(f, 60, 6); }, AlbEditBarOf, "EditDeck",
     6, nullptr, {"Klicken Sie hier, um das Deckblatt des Albums zu verändern."}},
    {{5}, nullptr, 2, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 336, 13); }, TitleBarOf, "TBView", 12,
     "Betrachtungsmodus",
     {"Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo Sie das Album (in Form der sog. Album-Show "
      "oder einer Seitenansicht) betrachten und vorführen können."}},
    {{6}, nullptr, 2, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 336, 13); }, TitleBarOf, "TBView", 12,
     "Betrachtungsmodus",
     {"Klicken Sie hier, um in den Betrachtungsmodus zu wechseln, wo Sie das Album betrachten und vorführen "
      "können."}},
    {{5, 6}, nullptr, 1, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 50, 22); }, TitleBarOf, "TBLibrary",
     8, nullptr, {kBackAskingToSave}},

    // 7: edit view with photos selected; 8: cut mode; 9: properties view with
    // something selected; 12: edit view with videos or mixed items selected.
    {{7}, HasPhotoView, 1, 0, PhotoViewMiddle, nullptr, nullptr, 0, nullptr,
     {"Hier sehen Sie das gewählte Photo. Klicken Sie mit der linken Maustaste, um hineinzuzoomen, und mit der "
      "rechten Maustaste, um wieder herauszuzoomen.",
      "Wird eine gestrichelte Linie angezeigt, so gibt diese den Ausschnitt an, der in der Präsentation "
      "(Album-Show/Seitenansicht) angezeigt werden soll. Diesen können Sie mit dem Button \"Zuschneiden\" "
      "anpassen."}},
    {{8}, HasPhotoView, 1, 0, PhotoViewMiddle, nullptr, nullptr, 0, "Zuschneiden",
     {"Hier können Sie den Ausschnitt des Photos festlegen, der in der Präsentation (Album-Show/Seitenansicht) "
      "angezeigt werden soll. Ziehen Sie den grünen Zuschnittrahmen (bzw. die roten Pfeile) mit der Maus, um den "
      "Zuschnitt anzupassen. Ziehen Sie die blauen Drehpfeile, um den Rahmen zu drehen und so kleinere "
      "Korrekturen an der Drehung des Photos (maximal um 45°) vorzunehmen."}},
    {{9}, nullptr, 1, 0, [](frmMain& f, const Frame&) { return BelowPhotoTitle(f, 8); }, nullptr, nullptr, 0,
     nullptr,
     {"Hier können Sie eine Beschriftung für das ausgewählte %K% eingeben. Die Beschriftung wird während der "
      "Präsentation zusammen mit dem %K% angezeigt."}},
    // The arrow stands above the video's time line, near its start.
    {{12}, HasVideoView, 3, 2,
     [](frmMain& f, const Frame&) {
         const QRect line = f.ControlRect(f.VidView->Slide);
         return line.isEmpty() ? NearVideoControls(f, 53, -30)
                               : QPoint(line.left() + std::min(53, line.width() / 2), line.top() + 4);
     },
     nullptr, nullptr, 0, nullptr,
     {"Die Zeitleiste stellt die Länge des gesamten Videos dar. Der Markierungspfeil zeigt die aktuelle "
      "Abspielposition und kann auch mit der Maus verschoben werden.",
      "Der blau markierte Bereich ist der Ausschnitt, der während der Präsentation (Album-Show oder "
      "Seitenansicht) angezeigt wird. Verwenden Sie die Buttons, um diesen Ausschnitt anzupassen"}},
    {{12}, VideoStopped, 1, 0, [](frmMain& f, const Frame&) { return NearVideoControls(f, 23, 40); }, VideoBarOf,
     "VideoPlay", 6, nullptr,
     {"Klicken Sie hier, um das Video von der ausgewählten Position an abzuspielen oder, wenn es bereits läuft, "
      "anzuhalten."}},
    {{12}, VideoPlaying, 1, 0, [](frmMain& f, const Frame&) { return NearVideoControls(f, 23, 40); }, VideoBarOf,
     "VideoStop", 6, nullptr,
     {"Klicken Sie hier, um das Video von der ausgewählten Position an abzuspielen oder, wenn es bereits läuft, "
      "anzuhalten."}},
    {{12}, HasVideoView, 3, 1, [](frmMain& f, const Frame&) { return NearVideoControls(f, 153, 16); }, VideoBarOf,
     "VideoSetStart", 6, nullptr,
     {"Klicken Sie hier, um den Anfang des Ausschnitts an die aktuelle Abspielposition zu setzen."}},
    {{12}, HasVideoView, 1, 0, [](frmMain& f, const Frame&) { return NearVideoControls(f, 252, 34); }, VideoBarOf,
     "VideoSetEnd", 6, nullptr,
     {"Klicken Sie hier, um das Ende des Ausschnitts an die aktuelle Abspielposition zu setzen."}},
    {{7}, nullptr, 4, 2,
     [](frmMain& f, const Frame&) { return QPoint(PageLeft(f) + f.dbEditLeft.hwnd().Left() + 30, PhotosTop(f) + 23); },
     EditLeftOf, "Zoom1to1", 8, nullptr,
     {"Klicken Sie hier, um das Photo in seiner tatsächlichen Größe anzuzeigen."}},
    {{7}, nullptr, 4, 1,
     [](frmMain& f, const Frame&) { return QPoint(PageLeft(f) + f.dbEditLeft.hwnd().Left() + 30, PhotosTop(f) + 62); },
     EditLeftOf, "ZoomWindSize", 8, nullptr,
     {"Klicken Sie hier, um dafür zu sorgen, dass das ganze Photo sichtbar ist."}},
    {{7, 8, 9}, PhotosSelected, 2, 0, [](frmMain& f, const Frame& L) { return BesideEditLeft(f, L, 166); },
     EditLeftOf, "EditTurn", 16, nullptr, {kTurn}},
    {{7, 9}, PhotosSelected, 2, 0, [](frmMain& f, const Frame& L) { return BesideEditLeft(f, L, 246); },
     EditLeftOf, "CutMode", 16, nullptr, {kCut}},
    {{8}, nullptr, 2, 0, [](frmMain& f, const Frame& L) { return BesideEditLeft(f, L, 246); }, EditLeftOf,
     "CutMode2", 16, nullptr, {"Klicken Sie hier, um den Zuschneidemodus wieder zu verlassen."}},
    {{9}, nullptr, 4, 0,
     [](frmMain& f, const Frame&) {
         // Offsets count from the check box's upper left corner, so the bubble follows the box if
         // the page is laid out anew.
         return QPoint(PageLeft(f) + f.chkShowInShow.Left() + 100, PhotosTop(f) + f.chkShowInShow.Top() + 8);
     },
     nullptr, nullptr, 0, nullptr,
     {"Wenn hier ein Häkchen gesetzt ist, wird das %K% in der Präsentation angezeigt. Wenn hier kein Häkchen "
      "gesetzt ist, wird es übersprungen."}},
    {{7, 8, 9}, InEditView, 2, 0,
     [](frmMain& f, const Frame& L) { return OnEditBottom(f, L.State == 9 ? 20 : 18, 53); },
     EditLeftOf, "EditPreview2", 16, "Vorschau der Präsentation", {kPreview}},
    {{7, 8, 9}, InPropertiesView, 2, 0,
     [](frmMain& f, const Frame& L) { return OnEditBottom(f, L.State == 9 ? 20 : 18, 53); }, EditBottomOf,
     "EditPhotoPreview", 16, "Vorschau der Präsentation", {kPreview}},
    {{12}, InEditView, 2, 0, [](frmMain& f, const Frame&) { return OnEditBottom(f, 18, 53); }, EditLeftOf,
     "EditPreview2", 16, "Vorschau der Präsentation", {kPreview}},
    {{12}, InPropertiesView, 2, 0, [](frmMain& f, const Frame&) { return OnEditBottom(f, 18, 53); }, EditBottomOf,
     "EditPhotoPreview", 16, "Vorschau der Präsentation", {kPreview}},
    {{9}, nullptr, 3, 0, [](frmMain& f, const Frame&) { return OnEditBottom(f, 190, 25); }, EditBottomOf, "TabEdit",
     8, nullptr,
     {"Klicken Sie hier, um das gewählte %K% zu betrachten und weitere Bearbeitungsschritte durchzuführen."}},
    {{7, 8, 12}, nullptr, 4, 0, [](frmMain& f, const Frame&) { return OnEditBottom(f, 110, 15); }, EditBottomOf,
     "TabProperties", 12, nullptr, {kProperties}},

    // 10: the shelf list has just been hidden.
    {{10}, nullptr, 4, 0, [](frmMain&, const Frame&) { return QPoint(0, 200); }, nullptr, nullptr, 0,
     "Regalliste ausgeblendet",
     {"Sie haben die Regalliste ausgeblendet.",
      "Wenn Sie jetzt ein anderes Regal auswählen möchten, bewegen Sie einfach die Maus an den linken "
      "Bildschirmrand, um sie vorübergehend wieder einzublenden.",
      "Um zu verhindern, dass die Regalliste danach wieder automatisch ausgeblendet wird, können Sie auf den "
      "Doppelpfeil (») unterhalb der Regalliste klicken."}},
    // 13: more than 15 albums on the shelf.
    {{13}, nullptr, 4, 0, [](frmMain&, const Frame& L) { return QPoint(L.W - 300, L.H / 2); }, nullptr, nullptr, 0,
     "Soooo viele Alben!",
     {"In diesem Regal stehen ziemlich viele Alben. Ziehen Sie doch einmal in Erwägung, einige davon in "
      "Unterregale auszulagern.",
      "Das geht ganz einfach: Um Unterregale zu erstellen, klicken Sie im Bearbeitungsmodus auf \"Regale "
      "verwalten\". Dann erhalten Sie weitere Informationen. Sie können auch in der Hilfe in der Rubrik "
      "\"Schritt für Schritt > Meine Regale verwalten\" nachschlagen.",
      "Wenn Sie ein Unterregal erstellt haben, können Sie Alben aus dem aktuellen Regal in dieses Unterregal "
      "verschieben. Ziehen Sie die Alben dazu im Bearbeitungsmodus einfach mit der Maus auf das entsprechende "
      "Regal in der Regalliste - fertig!"}},
    // 17: animated-effect settings without an animated effect.
    {{17}, nullptr, 2, 0,
     [](frmMain& f, const Frame&) {
         const forms::PictureBox& button = f.btnFunimationSettings.Face();
         return QPoint(button.Left() + 5, PhotosTop(f) + button.Top() + 10);
     },
     nullptr, nullptr, 0, nullptr,
     {"Um Einstellungen für die Daueranimation vorzunehmen, müssen Sie zunächst eine Daueranimation für das "
      "Photo einstellen."}},
};
// clang-format on

// The object a bubble explains where its bar shows it (empty: none, or not shown).
QRect Target(frmMain& f, const BubbleRow& row)
{
    // "No object" and "object not shown" come out as the same empty rectangle, and both lead to
    // the row's fallback point. The row's condition must have held before, since fetching the bar
    // may go through the video view.
    return row.Bar ? f.DesignObjectRect(*row.Bar(f), QString::fromLatin1(row.Object)) : QRect();
}

// The word for the items a state's texts speak of.
QString KindWord(frmMain& f, int32_t State)
{
    // States 7, 8 and 12 fix the word by themselves, before the selection type is looked at; of
    // the states whose texts hold the placeholder, only 9 gets as far as the switch.
    if (State == 7 || State == 8)
        return QStringLiteral("Photo");
    if (State == 12)
        return QStringLiteral("Video");
    switch (f.Album_SelectionItemType) {
    case -1:
        return QStringLiteral("Objekt");
    case 0:
        return QStringLiteral("Photo");
    case 1:
        return QStringLiteral("Video");
    // An unknown type gives an empty word, which simply removes the placeholder from the text.
    default:
        return QString();
    }
}

} // namespace

// Builds the bubbles in table order, which is the order they appear in, so moving a row changes
// the sequence on screen. It only reads the window and shows nothing itself.
std::vector<HelpBubble> frmMain::StateBubbleList(int32_t State)
{
    // Size and state are taken once, so all rows of one list are placed for the same window.
    const Frame frame{ScaleWidth(), ScaleHeight(), State};
    const QString kind = KindWord(*this, State);
    std::vector<HelpBubble> list;
    for (const BubbleRow& row : kBubbles) {
        // The test for a positive state is needed because of the zeros that fill short state
        // lists; without it, state 0 would match nearly the whole table.
        const bool listed =
            State > 0 && std::find(row.States.begin(), row.States.end(), State) != row.States.end();
        // The condition is asked only for rows listed for this state, and a row that fails it is
        // left before its bar or point function runs.
        if (!listed || (row.When && !row.When(*this, State)))
            continue;
        QStringList paragraphs;
        for (const char* paragraph : row.Text)
            if (paragraph)
                paragraphs << QString::fromUtf8(paragraph);
        // Paragraphs are parted by an empty line: two texts A and B become A, two line breaks, B,
        // while a single one stays as it is.
        QString text = paragraphs.join(QStringLiteral("\r\n\r\n"));
        // Done on the joined text, so it covers all paragraphs and each occurrence, as in the
        // caption text of state 9 that uses the word twice.
        text.replace(QStringLiteral("%K%"), kind);
        // At its object, on the side asked for, where the bar shows it; else at At.
        const QRect target = Target(*this, row);
        // Only one side is evaluated, so At is not called for a row whose object was found.
        // PointOn works from the object's current rectangle and makes the fixed offsets of At
        // irrelevant there.
        const QPoint at =
            target.isEmpty() ? row.At(*this, frame) : frmBubble::PointOn(target, row.Align, row.Inset);
        // Target and inset travel along with the finished point, as they are needed to point at
        // the object again from another side. A row without a title gets an empty string, not a
        // null pointer.
        list.push_back(HelpBubble{row.Align, at.x(), at.y(),
                                  row.Title ? QString::fromUtf8(row.Title) : QString(), text, row.Arrow,
                                  target, row.Inset});
    }
    // Empty for a state that has no rows, such as 14 or 16, or whose rows all failed their
    // conditions.
    return list;
}
