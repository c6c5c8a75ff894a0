#pragma once
// The colours the program's popup menus are drawn in, for menu entries that
// are drawn by their owner and must look like the entries beside them.
#include "platform/gdi/Gdi.h"

namespace forms {

struct MenuColors {
    gdi::COLORREF background;
    gdi::COLORREF text;
    gdi::COLORREF highlight;
    gdi::COLORREF highlightText;
};

MenuColors PopupMenuColors();

} // namespace forms
