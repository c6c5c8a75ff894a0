#pragma once
// The viewer's reading of an album file: the header and the items as
// the album program writes them, and the header keys only the viewer reads
// (the pool of random transitions, the presentation mode, the page view's
// shadow).

#include "core/AlbumFileFormat.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace viewer {

// The header keys only the viewer reads, as the album gives them.
struct ViewerKeys {
    int32_t presentationMode = 0; // 1 to 3, 0 when the album gives none
    std::optional<QString> randomEffects;
    std::optional<bool> pageViewShadow;
};

// Reads an album file's bytes into reader (numbers read the same under every
// locale; the items past the reader's limit are passed over unread) and the
// viewer's own keys. Touches nothing else: may run on a worker.
ViewerKeys ReadViewerAlbum(QByteArrayView data, albumfile::AlbumReader& reader);
// For tests: called as ReadViewerAlbum begins, on the thread that reads.
extern std::function<void()> ReadingForTesting;

// The pool of transitions and the page shadow into modAlsoInViewer.
void ApplyViewerKeys(const ViewerKeys& keys);

} // namespace viewer
