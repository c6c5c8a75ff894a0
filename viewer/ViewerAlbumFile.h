#pragma once
// The viewer's reading of an album file: the header and the items as
// the album program writes them, and the header keys only the viewer reads
// (the pool of random transitions, the presentation mode, the page view's
// shadow).

#include "core/AlbumFileFormat.h"

#include <QByteArrayView>
#include <cstdint>

namespace viewer {

// Reads an album file's bytes into reader (numbers read the same under every
// locale; the items past the reader's limit are passed over unread). The
// pool of transitions and the page shadow go to modAlsoInViewer; the
// presentation mode (1 to 3) is returned, 0 when the album gives none.
int32_t ReadViewerAlbum(QByteArrayView data, albumfile::AlbumReader& reader);

} // namespace viewer
