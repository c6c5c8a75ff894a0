// Links: desktop entries that start the package's program through the setup,
// the link class in the settings store, and the start entry.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/Launch.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

#include <QRegularExpression>

#include <algorithm>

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

// The autostart entry of the package's program; the folder is made only for
// writing the entry.
QString StartEntryPath(const CPackage& package, bool create)
{
    QString name = modTools::RemoveInvalidFileNameChars(package.Name);
    name.remove(u' ');
    return sys::SpecialFolderPath(sys::CSIDL_STARTUP, create) + QStringLiteral("/tesmo-") + name +
           QStringLiteral(".desktop");
}

// The name of the package's icon in the desktop's icon theme.
QString IconName(const CPackage& package)
{
    QString name = modTools::RemoveInvalidFileNameChars(package.Name).toLower();
    name.remove(u' ');
    return QStringLiteral("tesmo-") + name;
}

// The icon theme of the desktop, beside the applications folder of everyone
// on the machine (the user's own for a user, the system's for root).
QString IconThemeFolder()
{
    const QString applications = sys::SpecialFolderPath(sys::CSIDL_COMMON_PROGRAMS, false);
    return applications.isEmpty() ? QString()
                                  : modKorvi::GetFolderPart(applications) + QStringLiteral("/icons/hicolor");
}

// The package's icons in its installation folder, as paths below the theme
// folder: "<size>/apps/<name>.<ending>".
QStringList PackageIcons(const CPackage& package)
{
    QStringList icons;
    const QString theme = modKorvi::CombinePath(package.InstalledIn, QStringLiteral("icons/hicolor"));
    for (const sys::FolderEntry& size : sys::ListFolder(theme, QStringLiteral("*"), sys::Folders)) {
        for (const sys::FolderEntry& icon :
             sys::ListFolder(size.path + QStringLiteral("/apps"), IconName(package) + QStringLiteral(".*"))) {
            if (!icon.isDir)
                icons.append(size.name + QStringLiteral("/apps/") + icon.name);
        }
    }
    return icons;
}

bool IsLinkName(const QString& name, const QString& suffix)
{
    const QString ending = LinkExtension + suffix;
    return name.endsWith(ending, Qt::CaseInsensitive) ||
           name.endsWith(ending + QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

} // namespace

QString ExecLine(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& a : arguments)
        quoted.append(ExecArgument(a));
    return EntryValue(quoted.join(u' '));
}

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

// The program a command line starts: its first word, quoted or not, with the
// escapes of a desktop entry's Exec key undone when entry.
QString CommandProgram(const QString& command, bool entry)
{
    QString text = command.trimmed();
    if (entry) {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\\' && i + 1 < text.size()) {
                const QChar c = text[++i];
                plain += c == u's'   ? QChar(u' ')
                         : c == u'n' ? QChar(u'\n')
                         : c == u't' ? QChar(u'\t')
                         : c == u'r' ? QChar(u'\r')
                                     : c;
            } else {
                plain += text[i];
            }
        }
        text = plain;
    }
    if (!text.startsWith(u'"'))
        return text.section(u' ', 0, 0);
    QString program;
    for (qsizetype i = 1; i < text.size() && text[i] != u'"'; ++i) {
        if (entry && text[i] == u'\\' && i + 1 < text.size())
            ++i;
        program += text[i];
    }
    return program;
}

bool IsProgram(const QString& path, const CPackage& package)
{
    return !path.isEmpty() &&
           modKorvi::ComparablePath(path) == modKorvi::ComparablePath(ProgramPath(package));
}

// The value of a key of a desktop entry's main group.
QString EntryKey(const QStringList& lines, const QString& key)
{
    bool main = false;
    for (const QString& line : lines) {
        if (line.startsWith(u'['))
            main = line.trimmed() == u"[Desktop Entry]";
        else if (main && line.section(u'=', 0, 0).trimmed() == key)
            return line.section(u'=', 1).trimmed();
    }
    return QString();
}

} // namespace

void InstallProgramIcons(CPackage& package)
{
    const QString theme = IconThemeFolder();
    if (theme.isEmpty())
        return;
    for (const QString& icon : PackageIcons(package)) {
        const QString target = theme + u'/' + icon;
        package.CreateFolder(modKorvi::GetFolderPart(target));
        sys::CopyOneFile(modKorvi::CombinePath(package.InstalledIn, QStringLiteral("icons/hicolor/") + icon),
                         target);
    }
}

void RemoveProgramIcons(const CPackage& package)
{
    const QString theme = IconThemeFolder();
    if (theme.isEmpty() || package.Name.isEmpty())
        return;
    bool removed = false;
    for (const sys::FolderEntry& size : sys::ListFolder(theme, QStringLiteral("*"), sys::Folders)) {
        const QString apps = size.path + QStringLiteral("/apps");
        bool held = false;
        for (const sys::FolderEntry& icon : sys::ListFolder(apps, IconName(package) + QStringLiteral(".*"))) {
            if (!icon.isDir && sys::DeleteOneFile(icon.path))
                held = true;
        }
        // A folder that held only the product's icon goes with it, also
        // when no record names it as made by the setup.
        if (held && sys::RemoveEmptyFolder(apps) == sys::FolderRemoval::Removed &&
            sys::RemoveEmptyFolder(size.path) == sys::FolderRemoval::Removed)
            removed = true;
    }
    if (removed && sys::RemoveEmptyFolder(theme) == sys::FolderRemoval::Removed)
        sys::RemoveEmptyFolder(modKorvi::GetFolderPart(theme));
}

void UnregisterProgramFileTypes(const CPackage& package)
{
    if (package.EXEFile.isEmpty() || package.InstalledIn.isEmpty())
        return;

    // File classes that the program opens, and the endings that name them.
    QStringList classes;
    const QStringList keys = modRegTools::GetSubKeys(QString(), HKEY_CLASSES_ROOT);
    for (const QString& key : keys) {
        const QString command = modRegTools::GetString(key + QStringLiteral("\\Shell\\Open\\Command"),
                                                       QString(), QString(), HKEY_CLASSES_ROOT);
        if (!key.startsWith(u'.') && IsProgram(CommandProgram(command, false), package))
            classes.append(key);
    }
    for (const QString& key : keys) {
        if (key.startsWith(u'.') &&
            classes.contains(modRegTools::GetString(key, QString(), QString(), HKEY_CLASSES_ROOT)))
            modRegTools::DeleteKeyTree(key, HKEY_CLASSES_ROOT);
    }
    for (const QString& cls : classes)
        modRegTools::DeleteKeyTree(cls, HKEY_CLASSES_ROOT);

    // The desktop's entries that start the program, with the MIME types
    // they open.
    QStringList types;
    const QString applications = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, false);
    for (const sys::FolderEntry& entry : sys::ListFolder(applications, QStringLiteral("*.desktop"))) {
        QStringList lines;
        if (entry.isDir || !sys::ReadTextLines(entry.path, &lines) ||
            !IsProgram(CommandProgram(EntryKey(lines, QStringLiteral("Exec")), true), package))
            continue;
        types += EntryKey(lines, QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
        sys::DeleteOneFile(entry.path);
    }

    // The MIME packages that describe only those types; the desktop's
    // database forgets them.
    const QString data = sys::SpecialFolderPath(sys::CSIDL_APPDATA, false);
    if (types.isEmpty() || data.isEmpty())
        return;
    bool removed = false;
    static const QRegularExpression typeOf(QStringLiteral("<mime-type\\s+type=\"([^\"]+)\""));
    for (const sys::FolderEntry& entry :
         sys::ListFolder(data + QStringLiteral("/mime/packages"), QStringLiteral("*.xml"))) {
        QStringList lines;
        if (entry.isDir || !sys::ReadTextLines(entry.path, &lines))
            continue;
        QStringList described;
        for (auto it = typeOf.globalMatch(lines.join(u'\n')); it.hasNext();)
            described.append(it.next().captured(1));
        const bool ours =
            !described.isEmpty() && std::all_of(described.begin(), described.end(),
                                                [&](const QString& t) { return types.contains(t); });
        if (ours && sys::DeleteOneFile(entry.path))
            removed = true;
    }
    if (removed)
        shell::StartProgram(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
}

namespace {

// A folder below the start folder that held only the package's links (a
// start-menu group) goes with them; the start folder itself (the menu, the
// desktop) always stays.
void DeleteLinkFilesIn(const QString& suffix, const QString& folder)
{
    QStringList emptied; // folders below the start folder that held deleted links
    sys::Walk(folder, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (entry.name.startsWith(u'.') || (entry.isDir && entry.isSymLink))
            return sys::WalkOn::SkipFolder;
        if (!entry.isDir && IsLinkName(entry.name, suffix) && sys::DeleteOneFile(entry.path)) {
            const QString parent = sys::FolderOf(entry);
            if (parent != sys::NativePath(folder) && !emptied.contains(parent))
                emptied << parent;
        }
        return sys::WalkOn::Next;
    });
    // A folder's content first: a longer path never holds a shorter one.
    std::sort(emptied.begin(), emptied.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& emptiedFolder : std::as_const(emptied))
        sys::RemoveEmptyFolder(emptiedFolder);
}

} // namespace

void DeleteLinkFiles(const QString& suffix, const QString& folder)
{
    if (!suffix.isEmpty() && !folder.isEmpty())
        DeleteLinkFilesIn(suffix, folder);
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
    // The menu shows the product's icon from the theme, among the graphics programs.
    if (!PackageIcons(package).isEmpty())
        lines.append(QStringLiteral("Icon=") + IconName(package));
    lines.append(QStringLiteral("Categories=Graphics;Photography;"));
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
