#pragma once
// Popup menus shown as pictures: while hooked, the owner-drawn items of a
// menu are measured and drawn from the "add" menu skin (the main window's
// AddMenuParts, loaded from addmenu.kxg). An item's data is its position in
// the menu (0 for the first). The skin holds the normal pictures at x 52 and
// the selected ones at x 372, each at most 320 pixels wide: the first item
// 50 pixels high at y 0, every further item 35 pixels high below it.

#include "gfx/COffScreenDC.h"
#include "platform/forms/Menu.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace modBitMenu {

// Gives the items of the menu the skin's measure and draw handlers and keeps
// the handlers they had. A second hook of the same menu before the unhook
// only points it at the new skin. The skin must live until UnhookMenu.
void HookMenu(forms::Menu& menu, const COffScreenDC& skin);
// Gives the items back the handlers they had before the hook; nothing when
// the menu is not hooked.
void UnhookMenu(forms::Menu& menu);
// True while the menu is hooked.
bool IsHooked(const forms::Menu& menu);

// The size of the item with that item data: 285 x 50 for the first item,
// 285 x 35 for the others.
void MeasureItem(int32_t itemData, int& width, int& height);
// Copies the item's picture from the skin to the item rectangle of dc: the
// width is the rectangle's right coordinate (at most 320), the height its
// bottom coordinate (at most the item's height); from x 372 when the state
// has ODS_SELECTED, else from x 52.
void DrawItem(gdi::HDC skin, int32_t itemData, gdi::HDC dc, const gdi::RECT& rect, int state);

} // namespace modBitMenu
