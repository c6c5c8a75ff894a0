/*
 * Lays out the shelf tree with a column of buttons beside it and hands the work on shelves to the
 * tree. The constructor places the controls and connects their events, Form_Load fills the tree,
 * and Form_Resize fits the layout to the client area. The delete and rename buttons only switch a
 * mode of the tree; its change events lead to RegalTree_ModeChange, which swaps the buttons for a
 * hint with a cancel button. Busy keeps the help bubbles from starting twice, and closing reports
 * the window's rectangle through GiveBack.
 */
#include "library/frmEditShelves.h"

#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modKorviShowFolder.h"
#include "platform/forms/Screen.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/modKorviHelp.h"

// Picture2, Frame1 and Picture1 are parents of the controls built after them. Members are built in
// the order the class declares them, so a parent must stay declared before its children.
frmEditShelves::frmEditShelves()
    : Picture3(this),
      Label1(this, QStringLiteral("Klicken Sie auf das Pluszeichen neben einem Regal, um seine Unterregale "
                                  "anzuzeigen.")),
      Picture2(this), Command2(&Picture2, QStringLiteral("Löschen...")),
      Command4(&Picture2, QStringLiteral("Umbenennen...")), Frame1(this), Label2(&Frame1),
      Command5(&Frame1, QStringLiteral("Abbrechen")), Picture1(this),
      Command1(&Picture1, QStringLiteral("Im Dateimanager öffnen")), Line1(&Picture1), Line2(&Picture1),
      btnHelp(&Picture1, QStringLiteral("Hilfe")), btnBubbles(&Picture1, QString()),
      Command3(&Picture1, QStringLiteral("Schließen"))
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Regale verwalten"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 478, 409);
    Label1.Move(80, 16, 233, 41);
    Label1.SetWordWrap(true);
    RegalTree.Move(80, 56, 233, 289);
    Picture2.Move(320, 56, 145, 57);
    Command2.Move(16, 0, 113, 25);
    Command4.Move(16, 32, 113, 25);
    Frame1.Move(328, 56, 129, 105);
    Frame1.SetFontBold(true);
    Frame1.SetVisible(false);
    Label2.Move(8, 24, 113, 49);
    Label2.SetWordWrap(true);
    Command5.Move(8, 72, 113, 25);
    Picture1.Move(320, 248, 145, 113);
    Command1.Move(8, 0, 129, 25); // wide enough for its caption
    Line1.SetPoints(12, 32, 132, 32);
    Line1.SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    Line2.SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
    btnHelp.Move(16, 40, 81, 25);
    btnBubbles.Move(104, 40, 25, 25);
    Command3.Move(16, 72, 113, 25);
    Command3.SetCancel(true);

    Command2.Click = [this] { RegalTree.SetDelMode(true); };
    Command4.Click = [this] { RegalTree.SetRenMode(true); };
    // One cancel button serves both modes, so it clears both without asking which is on.
    Command5.Click = [this] {
        RegalTree.SetDelMode(false);
        RegalTree.SetRenMode(false);
    };
    Command1.Click = [this] { modKorvi::ShowFolder(modKorvi::CfgLibraryPath, Widget()); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_editshelves")); };
    // Force is true here, so the bubbles come on request even when they have been shown before.
    btnBubbles.Click = [this] { ShowStateBubbles(14, true, false); };
    Command3.Click = [this] { Unload(); };
    RegalTree.NodeClick = [this](forms::Node& node) { RegalTree_NodeClick(node); };
    RegalTree.DelModeChange = [this] { RegalTree_ModeChange(); };
    RegalTree.RenModeChange = [this] { RegalTree_ModeChange(); };
    RegalTree.NodeMouseDown = [this](forms::Node* n, int b, int s, float x, float y) {
        RegalTree_NodeMouseDown(n, b, s, x, y);
    };
}

frmEditShelves::~frmEditShelves() = default;

void frmEditShelves::Form_Load()
{
    // In the middle of the screen.
    const QRect area = forms::Screen.Bounds();
    Move(area.x() + area.width() / 2 - Width() / 2, area.y() + area.height() / 2 - Height() / 2);
    // Line2 runs one pixel below Line1; shadow colour above highlight colour makes the pair look
    // like an engraved groove.
    Line2.SetPoints(Line1.X1(), Line1.Y1() + 1, Line1.X2(), Line1.Y2() + 1);
    RegalTree.MayDrag = true;
    RegalTree.RefreshList(false, QString());
    RegalTree.SetSelectedItem(nullptr);
    // Centres the 40 pixel icon in the margin left of the label: 80 / 2 - 20 = 20 leaves 20 pixels
    // on either side.
    Picture3.Move(Label1.Left() / 2 - 20, Label1.Top(), 40, 40);
    Picture3.SetAutoRedraw(true);
    Picture3.Cls();
    modKorvi::DrawStripIcon(17, Picture3.hDC(), 0, 0, 40, 255);
    Picture3.Refresh();
    btnBubbles.UseKoIcon = true;
    btnBubbles.SetIcon(25);
    Form_Resize();
}

void frmEditShelves::Form_Resize()
{
    const int W = ScaleWidth(), H = ScaleHeight();
    if (W < 1 || H < 1)
        return;
    // The tree takes what the button column leaves and keeps the label's top distance as its
    // bottom margin. A client area of 478 by 409 gives 478 - 80 - 145 = 253 by 409 - 16 - 56 =
    // 337. The lower bound of 1 keeps a tiny window from producing a zero or negative size.
    RegalTree.Move(RegalTree.Left(), RegalTree.Top(), std::max(1, W - RegalTree.Left() - Picture1.Width()),
                   std::max(1, H - Label1.Top() - RegalTree.Top()));
    Picture1.Move(W - Picture1.Width(), H - Picture1.Height());
    Picture2.Move(W - Picture2.Width(), Picture2.Top());
    // Half the label's top, 8 pixels, centres the 129 wide frame over the 145 wide column that
    // Picture2 fills.
    Frame1.Move(W - Frame1.Width() - Label1.Top() / 2, Frame1.Top());
    // Must follow the tree's Move, since it copies the new width.
    Label1.SetWidth(RegalTree.Width());
}

void frmEditShelves::Form_Activate()
{
    ShowStateBubbles(14, false, false);
}

void frmEditShelves::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_editshelves"));
}

// ---------------------------------------------------------------- the tree's events

void frmEditShelves::RegalTree_NodeClick(forms::Node& Node)
{
    // A link's key is LinkPrefix followed by the text NewFolder takes. Without the test, an
    // ordinary shelf's key would lose its first characters and start a new folder.
    if (QzKoShelves::IsLink(&Node))
        RegalTree.NewFolder(Node.Key().mid(QzKoShelves::LinkPrefix.size()));
}

void frmEditShelves::RegalTree_ModeChange()
{
    // Both change events end here, so both modes are read afresh; the buttons return only when
    // neither is on. Should both be on, the delete texts win.
    const bool deleting = RegalTree.DelMode, renaming = RegalTree.RenMode;
    if (!deleting && !renaming) {
        Picture2.SetVisible(true);
        Frame1.SetVisible(false);
        return;
    }
    Frame1.SetCaption(deleting ? QStringLiteral("Regal löschen") : QStringLiteral("Regal umbenennen"));
    Label2.SetCaption(deleting ? QStringLiteral("Klicken Sie auf ein Regal, um es zu löschen.")
                               : QStringLiteral("Klicken Sie auf ein Regal, um es umzubenennen."));
    Frame1.SetVisible(true);
    Picture2.SetVisible(false);
}

void frmEditShelves::RegalTree_NodeMouseDown(forms::Node* n, int Button, int, float X, float Y)
{
    // Links and the node with index 1 get no menu. The null test has to come before Index(),
    // because a click beside the nodes can bring no node.
    if (Button != forms::vbRightButton || !n || QzKoShelves::IsLink(n) || n->Index() == 1)
        return;
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // The mouse position counts from the tree's corner, so the tree's own position is added to
    // place the menu on the form: X 12.7 with the tree at 80 gives 92.
    menus.Popup(*this, menus.ShelveContextMenu, RegalTree.Left() + int(X), RegalTree.Top() + int(Y), nullptr,
                forms::vbPopupMenuRightButton);
}

// ---------------------------------------------------------------- help bubbles

void frmEditShelves::ShowStateBubbles(int32_t State, bool Force, bool DoWait)
{
    if (Busy)
        return;
    const modKorvi::BubbleTurn turn(State, Force);
    if (!turn.Due())
        return;
    // Set before the pause and cleared only at the end, so a call arriving in between returns at
    // the top. Every return placed after this line would have to clear Busy and enable the form
    // again.
    Busy = true;
    modKorvi::PauseBeforeBubbles(DoWait);
    SetEnabled(false);
    if (State == 14) {
        const int32_t W = ScaleWidth();
        const QString twoBreaks = QStringLiteral("\r\n\r\n");
        // Positions count from the form's corner. Command4 lies inside Picture2, so both tops are
        // added: 56 + 32 + 10 = 98.
        frmBubble::ShowTogether(
            this,
            {{2, RegalTree.Left() + 20, 120, QStringLiteral("Regale"),
              QStringLiteral("Hier sehen Sie alle Regale. Klicken Sie auf das Pluszeichen neben einem Regal, "
                             "um die enthaltenen Unterregale anzuzeigen.") +
                  twoBreaks +
                  QStringLiteral("Um ein neues Regal zu erstellen, klicken Sie auf den Link \"Neues Regal "
                                 "erstellen\" unterhalb des Regals, in dem Sie das neue Regal (als "
                                 "Unterregal) erstellen möchten. Wenn unter dem gewünschten Regal kein "
                                 "solcher Link zu finden ist, klicken Sie zuvor auf das Pluszeichen neben "
                                 "dem Regal.") +
                  twoBreaks +
                  QStringLiteral("Um ein Regal in ein anderes Regal zu verschieben und es zu einem "
                                 "Unterregal dieses Regals zu machen, ziehen Sie es einfach mit der Maus in "
                                 "das entsprechende Regal."),
              0, {}, 0},
             {4, W - 20, Picture2.Top() + 10, QString(),
              QStringLiteral("Um ein Regal zu löschen, klicken Sie zuerst auf diese Schaltfläche und dann "
                             "auf das Regal, das Sie löschen möchten."),
              2, {}, 0},
             {4, W - 20, Picture2.Top() + Command4.Face().Top() + 10, QString(),
              QStringLiteral("Um ein Regal umzubenennen, klicken Sie zuerst auf diese Schaltfläche und dann "
                             "auf das Regal, das Sie umbenennen möchten."),
              1, {}, 0}});
    }
    Busy = false;
    SetEnabled(true);
}

// ---------------------------------------------------------------- closing

void frmEditShelves::Form_Unload(int&)
{
    // Unset, the pointer is null and the window closes without a report. The rectangle is a
    // temporary that lives only during the call, so a receiver that needs it later must copy it.
    if (GiveBack)
        GiveBack(QRect(Left(), Top(), Width(), Height()));
}
