#include "gfx/modWindowIcon.h"

namespace modWindowIcon {

void SetWindowIcons(forms::Form& hWnd, GetIconModule::HICON hSmallIcon, GetIconModule::HICON hBigIcon)
{
    // One icon per window here: the large one, when given, is the one shown.
    if (GetIconModule::IsIcon(hSmallIcon))
        hWnd.SetIcon(GetIconModule::IconImage(hSmallIcon));
    if (GetIconModule::IsIcon(hBigIcon))
        hWnd.SetIcon(GetIconModule::IconImage(hBigIcon));
}

} // namespace modWindowIcon
