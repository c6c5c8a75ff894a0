#pragma once
// The add menu's picture entries: the skin addmenu.kxg holds colour icons,
// grey masks of the icons and of the entry texts for the normal and the
// highlighted state; preparing it recolours the masks with the system's
// menu colours (frmMain::InitAddMenu).

#include "gfx/COffScreenDC.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace modKorvi {

// Columns of the add menu skin.
inline constexpr int32_t AddMenuIconX = 0;         // colour icons, 52 wide
inline constexpr int32_t AddMenuNormalIconX = 52;  // icon mask, normal
inline constexpr int32_t AddMenuNormalTextX = 104; // text mask, normal, 268 wide
inline constexpr int32_t AddMenuHighIconX = 372;   // icon mask, highlighted
inline constexpr int32_t AddMenuHighTextX = 424;   // text mask, highlighted
inline constexpr int32_t AddMenuIconWidth = 52;
inline constexpr int32_t AddMenuTextWidth = 268;
inline constexpr int32_t AddMenuHeight = 155;
// Entries made owner-drawn: "Von Digitalkamera", "Aus Ordner", "Einzelne Dateien".
inline constexpr int AddMenuPictureEntries = 3;

// Recolours a loaded skin in place with the four colours: icons over the
// background through their masks, texts in the text colours over the
// background colours.
void PrepareAddMenuParts(COffScreenDC& Parts, gdi::COLORREF MenuColor, gdi::COLORREF MenuTextColor,
                         gdi::COLORREF HighlightColor, gdi::COLORREF HighlightTextColor);

} // namespace modKorvi
