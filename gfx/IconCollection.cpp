/*
 * Turns icon keys into icon handles and keeps each one found in a hash, so a repeated request
 * costs only a lookup. GetIcon sorts a key into a path, a type or a "file|index" pair; ExtractIcon
 * reduces a pair to a path, and both routes end in IconOfFile, which picks between the drawn
 * product artwork and the shell's icon. The destructor releases what the hash holds.
 */
#include "gfx/IconCollection.h"

#include "core/modKorviGlobals.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SingleFiles.h"

using GetIconModule::HICON;

IconCollection::~IconCollection()
{
    for (HICON icon : std::as_const(cache_))
        GetIconModule::DestroyIcon(icon);
}

HICON IconCollection::GetIcon(const QString& IconString)
{
    if (IconString.isEmpty())
        return nullptr;
    // Only the hash key is lowered; the fetch below gets the caller's spelling, which matters
    // where file names are case-sensitive. Large is not part of the key, so a cached icon keeps
    // the size it was fetched with.
    const QString key = IconString.toLower();
    if (HICON cached = cache_.value(key, nullptr))
        return cached;
    HICON icon = nullptr;
    if (!IconString.contains(QLatin1Char('|')))
        icon = IconOfFile(IconString, !Large, IconString.startsWith(QLatin1Char('.')));
    else
        icon = ExtractIcon(IconString);
    if (icon)
        cache_.insert(key, icon);
    return icon;
}

namespace {

QString ProgramFolderPath()
{
    return modKorvi::AppPath.isEmpty() ? sys::ProgramFolder() : modKorvi::AppPath;
}

// The editor's or the viewer's program file, in any spelling of its path:
// both carry the product's icon.
bool IsOwnProgram(const QString& file)
{
    const QString asked = sys::CanonicalPath(sys::NativePath(file));
    for (const QString& program : {modKorvi::ExeFileName, modKorvi::ViewerFileName}) {
        const QString own = sys::CanonicalPath(sys::NativePath(ProgramFolderPath() + program));
        // Without the empty check, two paths that both resolve to nothing would count as equal.
        if (!own.isEmpty() && own == asked)
            return true;
    }
    return false;
}

} // namespace

QList<gdi::AlphaImage> IconCollection::ProductIconSizes()
{
    QList<gdi::AlphaImage> sizes;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        sizes << ProductIcon(size);
    return sizes;
}

gdi::AlphaImage IconCollection::ProductIcon(int size)
{
    QByteArray svg;
    if (size < 1 || !sys::ReadBuiltInFile(QStringLiteral("korvi/korvi.svg"), &svg))
        return gdi::AlphaImage();
    return gdi::AlphaImage::FromSvg(svg, size, size);
}

HICON IconCollection::IconOfFile(const QString& File, bool Small, bool OnlyExt)
{
    QString file = File;
    file.remove(QLatin1Char('"'));
    const int size = Small ? SmallSize : LargeSize;
    if (OnlyExt) {
        // The type of the name alone: the text after its last dot.
        const QString name = sys::NativePath(file).section(QLatin1Char('/'), -1);
        // "a.tar.gz" gives "gz" and ".txt" gives "txt"; a dot in a folder name does not count, as
        // only the last path part is searched.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return nullptr;
        return GetIconModule::CreateIcon(shell::ExtensionIcon(name.mid(dot + 1), size));
    }
    if (file.isEmpty() || !sys::PathExists(sys::NativePath(file)))
        return nullptr;
    // When the artwork yields no icon, the shell's icon below is the fallback.
    if (IsOwnProgram(file))
        if (HICON own = GetIconModule::CreateIcon(ProductIcon(size)))
            return own;
    return GetIconModule::CreateIcon(shell::FileIcon(file, size));
}

HICON IconCollection::ExtractIcon(const QString& IconString) const
{
    const int bar = IconString.indexOf(QLatin1Char('|'));
    QString file = IconString.left(bar).trimmed();
    bool ok = false;
    // The split is at the first bar, so "a|b|0" leaves "b|0", which is no number and gives null.
    const int32_t index = IconString.mid(bar + 1).trimmed().toInt(&ok);
    if (!ok)
        return nullptr;
    if (file.isEmpty())
        file = ProgramFolderPath() + modKorvi::ExeFileName;
    file.remove(QLatin1Char('"'));
    // Our programs and files carry one icon each: the one the desktop shows.
    if (index != 0 || !sys::PathExists(sys::NativePath(file)))
        return nullptr;
    return IconOfFile(file, !Large, false);
}
