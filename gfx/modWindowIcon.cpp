#include "gfx/modWindowIcon.h"

namespace modWindowIcon {

void SetWindowIcons(forms::Form& hWnd, GetIconModule::HICON hSmallIcon, GetIconModule::HICON hBigIcon)
{
    hWnd.SetIcons(GetIconModule::IsIcon(hSmallIcon) ? GetIconModule::IconImage(hSmallIcon) : QImage(),
                  GetIconModule::IsIcon(hBigIcon) ? GetIconModule::IconImage(hBigIcon) : QImage());
}

} // namespace modWindowIcon
