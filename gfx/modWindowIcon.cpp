#include "gfx/modWindowIcon.h"

namespace modWindowIcon {

void SetWindowIcons(forms::Form& hWnd, GetIconModule::HICON hSmallIcon, GetIconModule::HICON hBigIcon)
{
    // A handle that is no icon gives a null picture: the window keeps no icon of that size.
    hWnd.SetIcons(GetIconModule::IconImage(hSmallIcon), GetIconModule::IconImage(hBigIcon));
}

} // namespace modWindowIcon

void SetTopMost(forms::Form& window)
{
    window.SetTopMost(true);
}
