// Links: desktop entries that start the package's program through the setup,
// the link class in the settings store, and the start entry.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/Folders.h"
#include "platform/shell/KnownFolders.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

using registry::HKEY_CLASSES_ROOT;
using registry::HKEY_CURRENT_USER;

namespace modInstall {

namespace {

const QString LinkExtension = QStringLiteral(".instavolink_");

QString ClassName(const CPackage& package)
{
    return QStringLiteral("TesmoSetup.Link.") + package.PackageKey();
}

QString SetupProgram()
{
    return modSetup::SetupPath + modSetup::SetupProgramName;
}

// A value of a desktop entry on one line.
QString EntryValue(const QString& text)
{
    QString s = text;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'\n', QStringLiteral("\\n"));
    s.replace(u'\r', QStringLiteral("\\r"));
    s.replace(u'\t', QStringLiteral("\\t"));
    return s;
}

// One argument of an Exec line: quoted, so blanks and quotes in paths stay
// part of it and nothing is taken as a field code.
QString ExecArgument(const QString& argument)
{
    QString s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            s += u'\\';
        if (c == u'%')
            s += u'%';
        if (c != u'\n' && c != u'\r')
            s += c;
    }
    return u'"' + s + u'"';
}

QString ExecLine(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& a : arguments)
        quoted.append(ExecArgument(a));
    return EntryValue(quoted.join(u' '));
}

// The autostart entry of the package's program; the folder is made only for
// writing the entry.
QString StartEntryPath(const CPackage& package, bool create)
{
    QString name = modTools::RemoveInvalidFileNameChars(package.Name);
    name.remove(u' ');
    return shell::SpecialFolderPath(shell::CSIDL_STARTUP, create) + QStringLiteral("/tesmo-") + name +
           QStringLiteral(".desktop");
}

bool IsLinkName(const QString& name, const QString& suffix)
{
    const QString ending = LinkExtension + suffix;
    return name.endsWith(ending, Qt::CaseInsensitive) ||
           name.endsWith(ending + QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

} // namespace

QString GetLinkSuffix(const CPackage& package)
{
    QString suffix = package.Name + u'_' + package.Version;
    suffix.replace(u'.', u'_');
    suffix.remove(u' ');
    return modTools::RemoveInvalidFileNameChars(suffix);
}

void RegisterLinkClass(const CPackage& package)
{
    const QString cls = ClassName(package);
    const QString program = ProgramPath(package);
    modRegTools::SaveString(LinkExtension + GetLinkSuffix(package), QString(), cls, HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls, QString(), QStringLiteral("Verknüpfung zu ") + package.Caption,
                            HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls, QStringLiteral("NeverShowExt"), QString(), HKEY_CLASSES_ROOT);
    if (!package.InfoTip.isEmpty())
        modRegTools::SaveString(cls, QStringLiteral("InfoTip"), package.InfoTip, HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls + QStringLiteral("\\DefaultIcon"), QString(), program, HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls + QStringLiteral("\\Shell\\Open\\Command"), QString(),
                            u'"' + SetupProgram() + QStringLiteral("\" -o \"") + program + u'"',
                            HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls + QStringLiteral("\\Shell\\Setup\\Command"), QString(),
                            u'"' + SetupProgram() + QStringLiteral("\" -m \"") + package.PackageKey() + u'"',
                            HKEY_CLASSES_ROOT);
    modRegTools::SaveString(cls + QStringLiteral("\\Shell"), QString(), QStringLiteral("Open"),
                            HKEY_CLASSES_ROOT);
}

void UnregisterLinkClass(const CPackage& package)
{
    modRegTools::DeleteKeyTree(LinkExtension + GetLinkSuffix(package), HKEY_CLASSES_ROOT);
    modRegTools::DeleteKeyTree(ClassName(package), HKEY_CLASSES_ROOT);
}

namespace {

// A folder below the start folder that held only the package's links (a
// start-menu group) goes with them; the start folder itself (the menu, the
// desktop) always stays.
void DeleteLinkFilesIn(const QString& suffix, const QString& folder, bool below)
{
    bool deleted = false;
    for (const shell::FolderEntry& entry : shell::ListFolder(folder)) {
        if (entry.name.startsWith(u'.'))
            continue;
        if (!entry.isDir && IsLinkName(entry.name, suffix)) {
            deleted = sys::DeleteOneFile(entry.path) || deleted;
        } else if (entry.isDir && !entry.isSymLink) {
            DeleteLinkFilesIn(suffix, entry.path, true);
        }
    }
    if (deleted && below)
        sys::RemoveEmptyFolder(folder);
}

} // namespace

void DeleteLinkFiles(const QString& suffix, const QString& folder)
{
    if (!suffix.isEmpty() && !folder.isEmpty())
        DeleteLinkFilesIn(suffix, folder, false);
}

QString CreateLinkFile(const CPackage& package, const QString& folder)
{
    modTools::CreatePath(folder);
    const QString path =
        modKorvi::CombinePath(folder, modTools::RemoveInvalidFileNameChars(package.Caption) + LinkExtension +
                                          GetLinkSuffix(package) + QStringLiteral(".desktop"));
    QStringList lines = {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                         QStringLiteral("Name=") + EntryValue(package.Caption)};
    if (!package.InfoTip.isEmpty())
        lines.append(QStringLiteral("Comment=") + EntryValue(package.InfoTip));
    lines +=
        {QStringLiteral("Exec=") + ExecLine({SetupProgram(), QStringLiteral("-o"), ProgramPath(package)}),
         QStringLiteral("Actions=Setup;"),
         QString(),
         QStringLiteral("[Desktop Action Setup]"),
         QStringLiteral("Name=Setup"),
         QStringLiteral("Exec=") + ExecLine({SetupProgram(), QStringLiteral("-m"), package.PackageKey()})};
    if (!sys::WriteTextLines(path, lines, QStringLiteral("\n")))
        return QString();
    sys::MakeExecutable(path);
    return path;
}

void SetWinStart(const CPackage& package, bool start)
{
    const QString entry = StartEntryPath(package, start);
    if (!start) {
        modRegTools::DeleteValue(RunKey, package.Name, HKEY_CURRENT_USER);
        modRegTools::DeleteEmptyKeys(RunKey, HKEY_CURRENT_USER);
        sys::DeleteOneFile(entry);
        return;
    }
    const QString program = ProgramPath(package);
    modRegTools::SaveString(RunKey, package.Name, u'"' + program + u'"', HKEY_CURRENT_USER);
    sys::WriteTextLines(entry,
                        {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                         QStringLiteral("Name=") + EntryValue(package.Caption),
                         QStringLiteral("Exec=") + ExecLine({program})},
                        QStringLiteral("\n"));
}

} // namespace modInstall
