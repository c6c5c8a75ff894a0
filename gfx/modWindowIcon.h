#pragma once
// A window's small and large icon.

#include "core/GetIconModule.h"
#include "platform/forms/Form.h"

namespace modWindowIcon {

// Gives the window the small icon, then the large one; a null icon is left
// out (the window keeps what it had).
void SetWindowIcons(forms::Form& hWnd, GetIconModule::HICON hSmallIcon, GetIconModule::HICON hBigIcon);

} // namespace modWindowIcon
