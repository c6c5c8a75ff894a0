// Placeholders of paths, and the folders and keys the setup may change.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modSpclFolder.h"
#include "platform/sys/PathInfo.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"

namespace modInstall {

namespace {

// Looks for the placeholder in any letter case and goes on behind the inserted value, so a value
// that itself contains the placeholder is not expanded again and the loop ends.
QString ReplaceAll(QString text, const QString& placeholder, const QString& value)
{
    for (qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(placeholder, at + value.size(), Qt::CaseInsensitive))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

QString ExpandPathPlaceholders(const QString& path, const CPackage* package)
{
    QString result = ReplaceAll(path, QStringLiteral("*programs*"), modSetup::ProgramFilesPath);
    result = ReplaceAll(result, QStringLiteral("*windir*"), modSpclFolder::GetWindowsDir());
    result = ReplaceAll(result, QStringLiteral("*winsysdir*"), modSpclFolder::GetSystemDir());
    // Without a package the text "*appdir*" stays in the path as it is.
    if (package)
        result = ReplaceAll(result, QStringLiteral("*appdir*"), package->InstalledIn);
    // The slashes are turned last, so that backslashes inside the inserted values are turned as
    // well.
    return result.replace(u'\\', u'/');
}

QString ProgramPath(const CPackage& package)
{
    return modKorvi::CombinePath(package.InstalledIn, package.EXEFile);
}

bool IsSetupFolder(const CPackage& package, const QString& path)
{
    const QString p = QString(path).replace(u'\\', u'/');
    if (!p.startsWith(u'/') || HasParentParts(p))
        return false;
    QStringList roots = {modSpclFolder::GetWindowsDir()};
    if (!modSetup::ProgramFilesPath.isEmpty())
        roots.append(modKorvi::CombinePath(modSetup::ProgramFilesPath, QStringLiteral("Tesmo")));
    if (package.InstalledIn.startsWith(u'/') && !HasParentParts(package.InstalledIn))
        roots.append(package.InstalledIn);
    for (const QString& root : roots) {
        // A root whose comparable form has one character or none, such as "/", is passed over:
        // every absolute path would lie inside it.
        if (modKorvi::ComparablePath(root).size() > 1 && sys::IsInsideFolder(p, root, true))
            return true;
    }
    return false;
}

bool IsOnMedium(const CPackage& package, const QString& path)
{
    return !package.SourcePath.isEmpty() && !HasParentParts(path) &&
           sys::IsInsideFolder(path, package.SourcePath);
}

bool IsProductKey(registry::HKEY root, const QString& keyPath)
{
    if (root != registry::HKEY_CURRENT_USER && root != registry::HKEY_LOCAL_MACHINE)
        return false;
    // Empty parts are dropped, so doubled or leading backslashes do not shift the positions. A
    // path of two parts is the vendor's own key and is refused; a third part must name something
    // other than the setup's key.
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    return parts.size() >= 3 && parts[0].trimmed().compare(u"Software", Qt::CaseInsensitive) == 0 &&
           parts[1].trimmed().compare(u"Tesmo", Qt::CaseInsensitive) == 0 &&
           parts[2].trimmed().compare(u"Setup", Qt::CaseInsensitive) != 0 && !parts[2].trimmed().isEmpty();
}

} // namespace modInstall
