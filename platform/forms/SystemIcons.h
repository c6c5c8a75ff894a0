#pragma once
// The system's message icons (information, error, exclamation) at their
// classic size of 32 x 32 pixels, drawn into a device context over what is
// there.

#include "platform/gdi/Gdi.h"

#include <QImage>

namespace forms {

enum class SystemIcon { Information, Error, Exclamation };

// Draws the icon with its top left corner at (x, y); false when the system
// has no picture for it.
bool DrawSystemIcon(gdi::HDC dc, int x, int y, SystemIcon icon);

// The icon as a picture of size x size pixels (null when the system has none).
QImage SystemIconImage(SystemIcon icon, int size);

} // namespace forms
