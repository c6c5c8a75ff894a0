#include "platform/shell/FileTypes.h"

#include "platform/shell/Folders.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>

namespace shell {

namespace {

QImage Picture(const QIcon& icon, int size)
{
    size = std::clamp(size, 1, 512);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!icon.isNull()) {
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, size, size));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString Suffix(const QString& extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

QIcon MimeIcon(const QMimeType& type)
{
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    return icon;
}

QMimeType TypeOfExtension(const QString& extension)
{
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + Suffix(extension),
                                           QMimeDatabase::MatchExtension);
}

} // namespace

QImage FileIcon(const QString& path, int size)
{
    const QFileInfo info(NativePath(path));
    QIcon icon;
    if (info.exists())
        icon = info.isDir() ? QFileIconProvider().icon(QFileIconProvider::Folder)
                            : MimeIcon(QMimeDatabase().mimeTypeForFile(info));
    if (icon.isNull())
        icon = MimeIcon(TypeOfExtension(info.suffix()));
    return Picture(icon, size);
}

QImage ExtensionIcon(const QString& extension, int size)
{
    return Picture(MimeIcon(TypeOfExtension(extension)), size);
}

QString FileTypeName(const QString& path)
{
    const QFileInfo info(NativePath(path));
    if (info.isDir())
        return QStringLiteral("Ordner");
    if (!info.exists())
        return ExtensionTypeName(info.suffix());
    return QMimeDatabase().mimeTypeForFile(info).comment();
}

QString ExtensionTypeName(const QString& extension)
{
    const QString suffix = Suffix(extension);
    const QMimeType type = TypeOfExtension(suffix);
    if (type.isDefault() && !suffix.isEmpty())
        return QStringLiteral("%1-Datei").arg(suffix.toUpper());
    return type.comment();
}

} // namespace shell
