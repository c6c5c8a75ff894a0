// The keys of the main window: mode switches, starting the show, closing
// the album or the program, the manual, and on the album edit page the
// desktop's keys for undo, redo and save.

#include "library/LibraryPage.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Controls.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"

namespace {

// The plus and minus keys of the main keyboard (the number pad has its own).
enum : int { vbKeyOemPlus = 187, vbKeyOemMinus = 189 };
// Letter keys have the codes of their capitals.
constexpr int vbKeyS = 'S', vbKeyY = 'Y';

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

    // Strg+Z, Strg+Y and Strg+S do what the edit bar's undo, redo and save
    // do; in a text box Strg+Z and Strg+Y stay the box's own, for the typing.
    if (Shift == forms::vbCtrlMask && SelPage == 1 && EditMode) {
        const bool inText = dynamic_cast<forms::TextBox*>(ActiveControl()) != nullptr;
        const QString item = KeyCode == vbKeyS          ? QStringLiteral("Save")
                             : inText                   ? QString()
                             : KeyCode == forms::vbKeyZ ? QStringLiteral("Undo")
                             : KeyCode == vbKeyY        ? QStringLiteral("Redo")
                                                        : QString();
        if (!item.isEmpty()) {
            AlbEditBar_ItmClick(0, item);
            KeyCode = 0;
            return;
        }
    }

    switch (KeyCode) {
    case forms::vbKeyF4:
        if (Shift == forms::vbAltMask)
            Unload();
        else if (Shift == forms::vbCtrlMask && (SelPage == 1 || SelPage == 2))
            CloseAlbum(false, false);
        return;
    case forms::vbKeyF1:
        if (Shift == forms::vbCtrlMask)
            modKorvi::ShowHelpTopic(QStringLiteral("start"), false);
        else
            ContextHelp();
        return;
    case forms::vbKeyF5:
        if (Shift == forms::vbCtrlMask) {
            if (EditMode && SelPage == 1 && CurrentRegisterPage == 1 && Album.Album_MarkedPhoto > 0)
                PhotoPreview();
        } else if (Shift == forms::vbShiftMask) {
            if (EditMode && SelPage == 1)
                StartShow(1, false, false);
        } else if (EditMode) {
            ChangeEditModeState(false);
            if (SelPage == 3)
                ShowPage(0);
        }
        return;
    case forms::vbKeyF6:
        if (!EditMode) {
            ChangeEditModeState(true);
            if (SelPage == 3) {
                Library().AddNewAlb();
                ShowPage(0);
            }
        }
        return;
    case forms::vbKeyF7:
        ChangeEditModeState(!EditMode);
        return;
    // On the album view page: from the first item or from the last; Enter is consumed.
    case forms::vbKeyReturn:
    case forms::vbKeySpace:
    case forms::vbKeyPageDown:
    case forms::vbKeyHome:
    case forms::vbKeyRight:
    case forms::vbKeyDown:
    case forms::vbKeyAdd:
    case vbKeyOemPlus:
        if (SelPage == 2) {
            StartPresFirst();
            if (KeyCode == forms::vbKeyReturn)
                KeyCode = 0;
        }
        return;
    case forms::vbKeyBack:
    case forms::vbKeyPageUp:
    case forms::vbKeyEnd:
    case forms::vbKeyLeft:
    case forms::vbKeyUp:
    case forms::vbKeySubtract:
    case vbKeyOemMinus:
        if (SelPage == 2)
            StartPresLast();
        return;
    default:
        return;
    }
}
