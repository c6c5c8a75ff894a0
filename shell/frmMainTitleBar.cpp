// Commands of the title bar (quit or back to the library, main menu, the two
// mode buttons, help bubbles, minimise) and of the welcome bar (library in
// view or edit mode, introduction, web site, the tip of the day).
#include "library/LibraryPage.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Gdi.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

void frmMain::ConnectModeHandlers()
{
    TitleBar.BeforeItmClick = [this](int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel) {
        TitleBar_BeforeItmClick(Item, Action, NoDraw, Cancel);
    };
    TitleBar.ItmClick = [this](int32_t Item, const QString& Action) { TitleBar_ItmClick(Item, Action); };
    TitleBar.ItmMouseDown = [this](int32_t Item, const QString& Action, int16_t Button, bool& Cancel) {
        TitleBar_ItmMouseDown(Item, Action, Button, Cancel);
    };
    TitleBar.Draw = [this] { TitleBar_Draw(); };
    WelcomeBar.Draw = [this] { WelcomeBar_Draw(); };
    WelcomeBar.ItmClick = [this](int32_t Item, const QString& Action) { WelcomeBar_ItmClick(Item, Action); };
    Library().FolderObjectChooser().GotFocus = [this] { FocusHelpKey = QStringLiteral("editfldobjs"); };
}

// ------------------------------------------------------------------ title bar

void frmMain::TitleBar_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("menu")) {
        // The main menu hangs right-aligned under the button; the button
        // keeps its hover look while the menu is open.
        TitleBar.noHideWhenOut();
        int32_t x = TitleBar.ObjLeft(Item);
        if (const auto src = TitleBar.ObjSrc(Item))
            x += src->Width;
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.Popup(*this, menus.mnuHelp, x, 27, nullptr, forms::vbPopupMenuRightAlign);
        NoDraw = true;
    } else if (key == QLatin1String("library")) {
        CloseAlbum(false, false);
        Cancel = true;
    }
}

void frmMain::TitleBar_ItmClick(int32_t Item, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("quit"))
        Unload();
    else if (key == QLatin1String("menu"))
        TitleBar.DrawObj(Item);
    else if (key == QLatin1String("showbubbles"))
        ShowCurStateBubbles(true);
    else if (key == QLatin1String("minimize"))
        SetWindowState(forms::vbMinimized);
}

void frmMain::TitleBar_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel)
{
    if (Button != forms::vbLeftButton)
        return;
    const QString key = Action.toLower();
    const bool welcome = key.endsWith(QLatin1String("welc"));
    // The mode button stays pressed in the new mode.
    auto press = [&] {
        if (Item >= 1 && Item <= TitleBar.ObjCount()) {
            TitleBar.SetObjPressed(Item, true);
            TitleBar.DrawObj(Item);
        }
    };
    if (key == QLatin1String("editmode") || key == QLatin1String("editmodewelc")) {
        // The welcome page counts as neither mode: its button always switches.
        if (!EditMode || SelPage == 3) {
            ChangeEditModeState(true);
            if (welcome) {
                forms::Screen.SetMousePointer(forms::vbHourglass);
                ShowFlickerFree();
                Library().AddNewAlb();
                ShowPage(0);
                if (AnimateEditMode)
                    AnimateEnterEditMode(true);
                forms::Screen.SetMousePointer(forms::vbDefault);
                // The edit bar that has just slid in stays while the overlay goes.
                HideFlickerFree(AnimateEditMode ? &EditBar.hwnd() : nullptr, nullptr, false);
            }
            press();
            ShowCurStateBubbles(false);
        }
        Cancel = true;
    } else if (key == QLatin1String("viewmode") || key == QLatin1String("viewmodewelc")) {
        if (EditMode || SelPage == 3) {
            press();
            ChangeEditModeState(false);
            if (welcome)
                ShowPage(0);
            ShowCurStateBubbles(false);
        }
        Cancel = true;
    }
}

void frmMain::TitleBar_Draw() {}

// ------------------------------------------------------------------ welcome bar

void frmMain::WelcomeBar_Draw()
{
    // The tip of the day, word-wrapped under the tip's heading.
    const auto tip = DesignObjects.Item(QStringLiteral("WBTip"));
    if (!tip || TipOfTheDay.isEmpty())
        return;
    gdi::RECT rect;
    rect.left = tip->DestLeft + 2;
    rect.top = tip->DestTop + tip->Height + 10;
    rect.right = WelcomeBar.hwnd().ScaleWidth() - 30;
    rect.bottom = WelcomeBar.hwnd().ScaleHeight() - 10;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    WelcomeBar.DrawText(TipOfTheDay, rect, gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
}

void frmMain::WelcomeBar_ItmClick(int32_t, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("viewmode") || key == QLatin1String("editmode")) {
        const bool edit = key == QLatin1String("editmode");
        forms::Screen.SetMousePointer(forms::vbHourglass);
        ShowFlickerFree();
        ChangeEditModeState(edit);
        if (edit)
            Library().AddNewAlb();
        ShowPage(0);
        HideFlickerFree(nullptr, nullptr, false);
        forms::Screen.SetMousePointer(forms::vbDefault);
        ShowCurStateBubbles(false);
        Library().ShowShelfFullBubble();
    } else if (key == QLatin1String("intro")) {
        modKorvi::ShowHelpTopic(QStringLiteral("welcome"), false);
    } else if (key == QLatin1String("web")) {
        GoToWWW(MakerWebAddress);
    }
}
