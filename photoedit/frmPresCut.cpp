/*
 * Builds the cut tool bar and passes its commands on to frmShowZoom, which does the cutting and
 * zooming; this form keeps no cut state of its own. The three cut buttons apply a shape and then
 * move the focus to OK, while the four zoom buttons act on picView and leave the focus alone.
 * Enter and Esc reach the same CutOK and CutCancel as the two closing buttons.
 */
#include "photoedit/frmPresCut.h"

#include "photoedit/frmShowZoom.h"
#include "platform/forms/Constants.h"
#include "shell/modKorviHelp.h"

namespace {

// Asks for the instance at each use, so no handler holds a reference that could outlive that
// window.
frmShowZoom& Zoom()
{
    return forms::Instance<frmShowZoom>();
}

} // namespace

frmPresCut::frmPresCut()
    : Label1(this, QStringLiteral("Zuschn. auf:")), ctlButton1(this, QStringLiteral("Ganzes Bild")),
      ctlButton2(this, QStringLiteral("Bildschirmverh.")), ctlButton5(this, QStringLiteral("1:1")), Line2(this),
      Label2(this, QStringLiteral("Zoom:")), ctlButton6(this, QStringLiteral("Ganzes Bild")),
      ctlButton7(this, QStringLiteral("1:1")), ctlButton8(this, QStringLiteral("+")),
      ctlButton9(this, QStringLiteral("-")), Line1(this), ctlButton3(this, QStringLiteral("OK")),
      ctlButton4(this, QStringLiteral("Abbrechen"))
{
    SetCaption(QString());
    SetBorderStyle(forms::vbFixedToolWindow);
    KeyPreview = true;
    Move(0, 0, 557, 29);
    Label1.Move(8, 8, 66, 16);
    Label2.Move(267, 8, 32, 16);
    struct Place {
        ctlButton* button;
        int x, width;
    };
    // Within a group each button starts where the last one ends: 75 + 69 = 144, 144 + 80 = 224. A
    // changed width therefore means moving the x of those after it, and the separators at 260 and
    // 452.
    const Place places[] = {{&ctlButton1, 75, 69}, {&ctlButton2, 144, 80}, {&ctlButton5, 224, 32},
                            {&ctlButton6, 300, 68}, {&ctlButton7, 368, 32}, {&ctlButton8, 400, 24},
                            {&ctlButton9, 424, 24}, {&ctlButton3, 459, 31}, {&ctlButton4, 490, 65}};
    for (const Place& p : places)
        p.button->Move(p.x, 2, p.width, 25);
    Line2.SetPoints(260, 2, 260, 27);
    Line1.SetPoints(452, 2, 452, 27);
    ctlButton1.Click = [this] {
        Zoom().CutAll();
        FocusToOK();
    };
    ctlButton2.Click = [this] {
        Zoom().CutScreen();
        FocusToOK();
    };
    ctlButton5.Click = [this] {
        Zoom().Cut1To1();
        FocusToOK();
    };
    ctlButton6.Click = [] { Zoom().picView->ZoomToAdjust(); };
    ctlButton7.Click = [] {
        QzPicView& view = *Zoom().picView;
        view.AdjSize = false;
        view.Zoom(1.0);
    };
    ctlButton8.Click = [] { Zoom().picView->ZoomIn(); };
    ctlButton9.Click = [] { Zoom().picView->ZoomOut(); };
    ctlButton3.Click = [] { Zoom().CutOK(); };
    ctlButton4.Click = [] { Zoom().CutCancel(); };
}

void frmPresCut::Form_Load()
{
    for (ctlButton* b : {&ctlButton1, &ctlButton2, &ctlButton5, &ctlButton6, &ctlButton7, &ctlButton8,
                         &ctlButton9, &ctlButton3, &ctlButton4})
        b->SetPlain(true);
    ctlButton3.SetDefault(true);
    ctlButton4.SetCancel(true);
    SetTopMost(true);
}

void frmPresCut::FocusToOK()
{
    ctlButton3.SetFocus();
}

void frmPresCut::Form_KeyDown(int& KeyCode, int)
{
    // KeyPreview lets the form see F1 (112), Enter (13) and Esc (27) ahead of the focused button.
    // Setting KeyCode to 0 uses the key up, so it is not handled again there.
    switch (KeyCode) {
    case 112:
        KeyCode = 0;
        modKorvi::ShowHelpTopic(QStringLiteral("usage_show_cut"), true);
        break;
    case 13:
        KeyCode = 0;
        Zoom().CutOK();
        break;
    case 27:
        KeyCode = 0;
        Zoom().CutCancel();
        break;
    default: break;
    }
}

// The window is dragged by its background.
void frmPresCut::Form_MouseMove(int Button, int, float, float)
{
    // Button is a bit mask, so the left button counts even while others are held.
    if (Button & forms::vbLeftButton)
        DragByBackground();
}
