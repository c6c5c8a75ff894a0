#include "core/AlbumDocument.h"

#include "core/modKorviPaths.h"

#include <utility>

albumfile::AlbumHeader AlbumDocument::AlbumHeaderValues() const
{
    albumfile::AlbumHeader header;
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
    return modKorvi::ExpandPhotosPath(FilePath, GetAlbumPhotosPath(Album_FileName));
}

AlbumView& AlbumDocument::View() const
{
    static AlbumView quiet;
    return view_ ? *view_ : quiet;
}

namespace {

AlbumDocument* mainWindowDocument = nullptr;

AlbumDocument& WithoutWindows()
{
    static AlbumDocument document;
    return document;
}

} // namespace

void AlbumDocument::HeldByMainWindow(AlbumDocument& document)
{
    AlbumDocument& before = WithoutWindows();
    AlbumView* view = document.view_;
    document = std::exchange(before, AlbumDocument());
    document.view_ = view;
    mainWindowDocument = &document;
}

void AlbumDocument::LeftByMainWindow(const AlbumDocument& document)
{
    if (mainWindowDocument == &document)
        mainWindowDocument = nullptr;
}

bool AlbumDocument::HasMainWindow()
{
    return mainWindowDocument != nullptr;
}

AlbumDocument& TheAlbum()
{
    return mainWindowDocument ? *mainWindowDocument : WithoutWindows();
}
