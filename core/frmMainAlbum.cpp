// The open album on the main window: the album's photos folder.
#include "core/modKorviPaths.h"
#include "shell/frmMain.h"

albumfile::AlbumHeader frmMain::AlbumHeaderValues() const
{
    albumfile::AlbumHeader header;
// Expands to one assignment per entry of the field list, so a field added there is carried in both
// directions without editing these two methods.
#define KORVI_COPY_OUT(type, member, field, key, reset, value, writeIf, filePos) header.field = member;
    KORVI_ALBUM_HEADER_FIELDS(KORVI_COPY_OUT)
#undef KORVI_COPY_OUT
    return header;
}

void frmMain::SetAlbumHeaderValues(const albumfile::AlbumHeader& header)
{
// The reverse copy overwrites each listed member and leaves Album_Changed to the caller.
#define KORVI_COPY_IN(type, member, field, key, reset, value, writeIf, filePos) member = header.field;
    KORVI_ALBUM_HEADER_FIELDS(KORVI_COPY_IN)
#undef KORVI_COPY_IN
}

QString frmMain::GetAlbumPhotosPath(const QString& FileName) const
{
    return modKorvi::AlbumPhotosPathOf(FileName);
}
