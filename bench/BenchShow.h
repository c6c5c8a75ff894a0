#pragma once
// The album show as the editor opens it, without its main window, on a
// 1920 x 1080 surface.

#include "core/AlbumDocument.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"

namespace benchshow {

inline frmPresentation& OpenShowOf(AlbumDocument& album)
{
    frmPresentation::Host = &EditorShowHost(album);
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.Move(0, 0, 1920, 1080);
    show.Viewer.UserControl.Move(0, 0, 1920, 1080);
    return show;
}

} // namespace benchshow
