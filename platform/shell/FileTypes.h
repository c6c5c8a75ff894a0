#pragma once
// File icons and type names ("JPEG-Bild") from the desktop's MIME database.
#include <QImage>
#include <QString>

namespace shell {

// The icon of a file or folder, as a picture of size x size pixels.
QImage FileIcon(const QString& path, int size = 32);
// The icon of files with an extension ("jpg" or ".jpg").
QImage ExtensionIcon(const QString& extension, int size = 32);

// The type name of a file ("JPEG-Bild" where the system has German names,
// "Ordner" for a folder); of an extension the same without looking at a file.
QString FileTypeName(const QString& path);
QString ExtensionTypeName(const QString& extension);

} // namespace shell
