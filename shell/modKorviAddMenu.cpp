#include "shell/modKorviAddMenu.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/MenuLook.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"

namespace modKorvi {

void PrepareAddMenuParts(COffScreenDC& Parts, gdi::COLORREF MenuColor, gdi::COLORREF MenuTextColor,
                         gdi::COLORREF HighlightColor, gdi::COLORREF HighlightTextColor)
{
    const gdi::HDC dc = Parts.hdc();
    if (Parts.Invalid())
        return;
    // Each column is mixed through the mask it holds itself.
    modMixBlt::ColorMaskBlt(dc, AddMenuNormalIconX, 0, AddMenuIconWidth, AddMenuHeight, dc, AddMenuIconX, 0,
                            int32_t(MenuColor), dc, AddMenuNormalIconX, 0);
    modMixBlt::TwoColorMaskBlt(dc, AddMenuNormalTextX, 0, AddMenuTextWidth, AddMenuHeight,
                               int32_t(MenuTextColor), int32_t(MenuColor), dc, AddMenuNormalTextX, 0);
    modMixBlt::ColorMaskBlt(dc, AddMenuHighIconX, 0, AddMenuIconWidth, AddMenuHeight, dc, AddMenuIconX, 0,
                            int32_t(HighlightColor), dc, AddMenuHighIconX, 0);
    modMixBlt::TwoColorMaskBlt(dc, AddMenuHighTextX, 0, AddMenuTextWidth, AddMenuHeight,
                               int32_t(HighlightTextColor), int32_t(HighlightColor), dc, AddMenuHighTextX, 0);
}

} // namespace modKorvi

void frmMain::InitAddMenu()
{
    // Once per program run: the colours are those of the first preparation.
    if (AddMenuParts)
        return;
    AddMenuParts = std::make_unique<COffScreenDC>();
    AddMenuParts->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("addmenu.kxg"));
    // The colours of the menus the entries stand in, so that they look like "Mehr" below them.
    const forms::MenuColors colors = forms::PopupMenuColors();
    modKorvi::PrepareAddMenuParts(*AddMenuParts, colors.background, colors.text, colors.highlight,
                                  colors.highlightText);
    // The first entries of the add menu are drawn from the skin; their item
    // data is their position.
    frmEmpty& menus = forms::Instance<frmEmpty>();
    const std::vector<forms::Menu*>& entries = menus.NewAddMenu.Items();
    for (std::size_t i = 0; i < entries.size() && i < std::size_t(modKorvi::AddMenuPictureEntries); ++i)
        entries[i]->SetOwnerDraw(true);
}
