#pragma once
// The message panel over a picture: one line of text on a half-transparent
// panel with its icon standing out over the panel's top-left corner. The
// photo display of the show and the editor's picture view draw it alike, and
// say the same about a picture file they cannot load.

#include "display/QzKoViewerGeometry.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QString>
#include <cstdint>

namespace picturewarnings {

// What a view shows over a picture file that cannot be loaded.
inline QString PictureNotLoaded()
{
    return QStringLiteral("Die Bilddatei konnte nicht geladen werden.");
}

// A picture file read only in part (cut short, or damaged past its start)
// shows what could be read, and each view says over it that the file could
// not be loaded, as over a file that gave nothing.
inline bool ReadInPart(const gdi::Picture& Picture)
{
    return Picture.Warning();
}

// Draws the panel of TheText on dc, centred across W and a third down H: the
// panel blended in BackColor (filled where it cannot be blended), the text in
// ForeColor in the panel's own font (the dc's font is put back after), and
// the icon (SpecialIcon: that icon of the icon strip).
void DrawWarningPanel(gdi::HDC dc, int32_t W, int32_t H, const QString& TheText, int32_t BackColor,
                      int32_t ForeColor, displaygeometry::PanelIcon Icon, int32_t SpecialIcon = 0);

} // namespace picturewarnings
