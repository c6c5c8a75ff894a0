// The open album on the main window: the album's photos folder.
#include "core/modKorviPaths.h"
#include "shell/frmMain.h"

QString frmMain::GetAlbumPhotosPath(const QString& FileName) const
{
    return modKorvi::AlbumPhotosPathOf(FileName);
}
