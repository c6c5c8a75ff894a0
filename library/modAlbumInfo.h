#pragma once
// What the album info card shows of an album: read from the album file's
// lines, which may come from anywhere and are trusted in nothing.
#include <QByteArrayView>
#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace modAlbumInfo {

struct AlbumInfo {
    QString caption;
    QString comment; // line breaks held as "|"
    int32_t photos = 0;
    int32_t shown = 0;         // photos not hidden in the presentation
    QList<int32_t> thumbnails; // 0-based cells of the thumbnail strip, at most 12
};

// The card's facts from the bytes of an album file. `strip` is the size of
// the album's thumbnail strip (empty: no thumbnails); a thumbnail index whose
// cell does not lie whole inside it is passed over.
AlbumInfo ReadAlbumInfo(QByteArrayView file, QSize strip);
// The same of the album file at path, read a piece at a time; false when the
// file cannot be read (info then holds what was read before the failure).
// thumbnailsKnown, when given, is called once with the thumbnails' cells as
// soon as no line further on can change them, ahead of the rest of a long
// file, so that their pictures can be read meanwhile.
bool ReadAlbumInfoFile(const QString& path, QSize strip, AlbumInfo* info,
                       const std::function<void(const QList<int32_t>& thumbnails)>& thumbnailsKnown = {});

// "5 Photos (3 in Präsentation)", "1 Photo", "0 Photos".
QString CountText(int32_t photos, int32_t shown);

} // namespace modAlbumInfo
