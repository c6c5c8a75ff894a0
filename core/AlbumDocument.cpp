/*
 * Copies header properties to and from a record, resolves stored paths against the open album's
 * photos folder, and supplies the view the document calls.
 */
#include "core/AlbumDocument.h"

#include "core/modKorviPaths.h"

albumfile::AlbumHeader AlbumDocument::AlbumHeaderValues() const
{
    albumfile::AlbumHeader header;
// Expands to one assignment per row of the field list, so a new row is copied without a change
// here.
#define KORVI_COPY_OUT(type, member, field, key, reset, value, writeIf, filePos) header.field = member;
    KORVI_ALBUM_HEADER_FIELDS(KORVI_COPY_OUT)
#undef KORVI_COPY_OUT
    return header;
}

void AlbumDocument::SetAlbumHeaderValues(const albumfile::AlbumHeader& header)
{
#define KORVI_COPY_IN(type, member, field, key, reset, value, writeIf, filePos) member = header.field;
    KORVI_ALBUM_HEADER_FIELDS(KORVI_COPY_IN)
#undef KORVI_COPY_IN
}

QString AlbumDocument::GetAlbumPhotosPath(const QString& FileName) const
{
    return modKorvi::AlbumPhotosPathOf(FileName);
}

QString AlbumDocument::CompletePath(const QString& FilePath) const
{
    // Depends on Album_FileName at the time of the call.
    return modKorvi::ExpandPhotosPath(FilePath, GetAlbumPhotosPath(Album_FileName));
}

AlbumView& AlbumDocument::View() const
{
    // Shared by all documents without a view; AlbumView has no data members, so nothing mixes
    // between them.
    static AlbumView quiet;
    return view_ ? *view_ : quiet;
}
