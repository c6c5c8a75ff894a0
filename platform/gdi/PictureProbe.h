#pragma once
// What a picture file is, from its first bytes and its header alone, without
// decoding it: its format, whether it is a Windows metafile (which the
// product does not draw), and the size it stores.

#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace gdi {

struct PictureProbe {
    PictureFormat format = PictureFormat::Unknown;
    bool metafile = false; // a Windows metafile (WMF, placeable WMF) or an enhanced metafile (EMF)
    QSize storedSize;      // empty when the header cannot be read
    QByteArray head;       // the file's first bytes, its header among them
    qint64 jpegCoefficientBytes = 0; // a JPEG of several scans: what its decode holds besides its output
};

PictureProbe ProbePictureFile(const QString& path);

} // namespace gdi
