#pragma once
// A window's small and large icon, and its place above the others.

#include "core/GetIconModule.h"
#include "platform/forms/Form.h"

namespace modWindowIcon {

// Gives the window the small icon and the large one, and it keeps both; a
// null icon is left out (the window keeps what it had for that size).
void SetWindowIcons(forms::Form& hWnd, GetIconModule::HICON hSmallIcon, GetIconModule::HICON hBigIcon);

} // namespace modWindowIcon

// Places the window into the topmost band of the screen, keeping its
// position and size.
void SetTopMost(forms::Form& window);
