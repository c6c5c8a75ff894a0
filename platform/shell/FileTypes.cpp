/*
 * Finds icons and type names for files, folders and bare extensions through Qt's MIME database and
 * icon themes. An existing file is typed from the file itself, a missing one from its extension
 * alone. Icon lookups set up the theme first, fall back from specific to general icons and end in
 * Picture, which draws the result into an image.
 */
#include "platform/shell/FileTypes.h"

#include "platform/sys/Folders.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

namespace shell {

namespace {

QImage Picture(const QIcon& icon, int size)
{
    // Sizes outside 1 to 512 are pulled to the nearer end: 0 gives a 1 x 1 picture, 1000 gives 512
    // x 512.
    size = std::clamp(size, 1, 512);
    // Painted with premultiplied alpha, which suits QPainter, and converted at the end, so callers
    // get plain ARGB32. A null icon leaves the picture transparent.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!icon.isNull()) {
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, size, size));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Drops one leading dot, so ".jpg" and "jpg" are the same to the callers.
QString Suffix(const QString& extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

// Without a desktop that names its icon theme (a plain X session, a virtual
// screen) Qt looks for themes nowhere and uses none: the system's icon
// folders are added, the base theme is used, and the common desktop theme
// stands in for the file-type icons the base theme lacks.
void UseDesktopIconTheme()
{
    // The initialiser of a static runs once per process, so later calls cost nothing.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = data + QStringLiteral("/icons");
            if (!paths.contains(icons) && QFileInfo(icons).isDir())
                paths << icons;
        }
        QIcon::setThemeSearchPaths(paths);
        // A theme already named by the desktop is kept.
        if (QIcon::themeName().isEmpty()) {
            QIcon::setThemeName(QStringLiteral("hicolor"));
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    (void)done;
}

QIcon MimeIcon(const QMimeType& type)
{
    UseDesktopIconTheme();
    // From the exact icon to the general one: for a JPEG "image-jpeg", then "image-x-generic",
    // then Qt's plain file icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    return icon;
}

QMimeType TypeOfExtension(const QString& extension)
{
    // The name is made up and MatchExtension looks at nothing else, so no such file needs to
    // exist.
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + Suffix(extension),
                                           QMimeDatabase::MatchExtension);
}

} // namespace

QImage FileIcon(const QString& path, int size)
{
    const QFileInfo info(sys::NativePath(path));
    QIcon icon;
    if (info.isDir()) {
        UseDesktopIconTheme();
        icon = QIcon::fromTheme(QStringLiteral("folder"));
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    } else if (info.exists()) {
        icon = MimeIcon(QMimeDatabase().mimeTypeForFile(info));
    }
    // Reached for a missing path, or when the lookups above found no icon.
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
    const QFileInfo info(sys::NativePath(path));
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
    // The default type's comment would read the same for every unknown extension, so "xyz" becomes
    // "XYZ-Datei". Without an extension that comment is used.
    if (type.isDefault() && !suffix.isEmpty())
        return QStringLiteral("%1-Datei").arg(suffix.toUpper());
    return type.comment();
}

} // namespace shell
