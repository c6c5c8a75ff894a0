// The keys of the main window: mode switches, starting the show, closing
// the album or the program, and the manual.

#include "core/CPhoto.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"

namespace {

enum : int {
    vbKeyBack = 8,
    vbKeyReturn = 13,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyF1 = 112,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyPlus = 187,
    vbKeyMinus = 189,
};
enum : int { ShiftOnly = 1, CtrlOnly = 2, AltOnly = 4 };

} // namespace

void frmMain::Form_KeyDown(int& KeyCode, int Shift)
{
    // While the show or the page view is open, a key only brings it to the front.
    if (forms::IsLoaded<frmPresentation>()) {
        forms::Instance<frmPresentation>().Show(forms::vbModeless, this);
        return;
    }
    if (forms::IsLoaded<frmPageView>()) {
        forms::Instance<frmPageView>().Show(forms::vbModeless, this);
        return;
    }

    const int32_t items = int32_t(modAlsoInViewer::Photos.size()) - 1;
    switch (KeyCode) {
    case vbKeyF4:
        if (Shift == AltOnly)
            Unload();
        else if (Shift == CtrlOnly && (SelPage == 1 || SelPage == 2))
            CloseAlbum(false, false);
        return;
    case vbKeyF1:
        if (Shift == CtrlOnly)
            modKorvi::ShowHelpTopic(QStringLiteral("start"), false);
        else
            ContextHelp();
        return;
    case vbKeyF5:
        if (Shift == CtrlOnly) {
            if (EditMode && SelPage == 1 && CurrentRegisterPage == 1 && Album_MarkedPhoto > 0)
                PhotoPreview();
        } else if (Shift == ShiftOnly) {
            if (EditMode && SelPage == 1)
                StartShow(1, false, false);
        } else if (EditMode) {
            ChangeEditModeState(false);
            if (SelPage == 3)
                ShowPage(0);
        }
        return;
    case vbKeyF6:
        if (!EditMode) {
            ChangeEditModeState(true);
            if (SelPage == 3) {
                AddNewAlb();
                ShowPage(0);
            }
        }
        return;
    case vbKeyF7:
        ChangeEditModeState(!EditMode);
        return;
    case vbKeyReturn:
        if (SelPage == 2) {
            StartPresentation(1, false, false, true);
            KeyCode = 0;
        }
        return;
    case vbKeySpace:
    case vbKeyPageDown:
    case vbKeyHome:
    case vbKeyRight:
    case vbKeyDown:
    case vbKeyAdd:
    case vbKeyPlus:
        if (SelPage == 2)
            StartPresentation(1, false, false, true);
        return;
    case vbKeyBack:
    case vbKeyPageUp:
    case vbKeyEnd:
    case vbKeyLeft:
    case vbKeyUp:
    case vbKeySubtract:
    case vbKeyMinus:
        if (SelPage == 2)
            StartPresentation(items, true, false, true);
        return;
    default:
        return;
    }
}
