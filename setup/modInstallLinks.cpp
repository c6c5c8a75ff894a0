// Links: desktop entries that start the package's program through the setup,
// the link class in the settings store, and the start entry.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/Launch.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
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

bool SetupMadeAutostart(const QString& folder)
{
    return modKorvi::ComparablePath(modRegTools::GetString(SetupKey, MadeAutostartValue, QString(),
                                                           registry::HKEY_LOCAL_MACHINE)) ==
           modKorvi::ComparablePath(folder);
}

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
// escapes of a desktop entry's Exec key undone when entry; rest, when given,
// receives what follows the program (with an entry's escapes undone).
QString CommandProgram(const QString& command, bool entry, QString* rest = nullptr)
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
    if (!text.startsWith(u'"')) {
        const QString program = text.section(u' ', 0, 0);
        if (rest)
            *rest = text.mid(program.size());
        return program;
    }
    QString program;
    qsizetype i = 1;
    for (; i < text.size() && text[i] != u'"'; ++i) {
        if (entry && text[i] == u'\\' && i + 1 < text.size())
            ++i;
        program += text[i];
    }
    if (rest)
        *rest = text.mid(i + 1);
    return program;
}

bool IsProgram(const QString& path, const CPackage& package)
{
    return !path.isEmpty() &&
           modKorvi::ComparablePath(path) == modKorvi::ComparablePath(ProgramPath(package));
}

// The line of a key of a desktop entry's main group; -1 when it has none.
qsizetype EntryKeyLine(const QStringList& lines, const QString& key)
{
    bool main = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'['))
            main = lines[i].trimmed() == u"[Desktop Entry]";
        else if (main && lines[i].section(u'=', 0, 0).trimmed() == key)
            return i;
    }
    return -1;
}

// The value of a key of a desktop entry's main group.
QString EntryKey(const QStringList& lines, const QString& key)
{
    const qsizetype line = EntryKeyLine(lines, key);
    return line < 0 ? QString() : lines[line].section(u'=', 1).trimmed();
}

// Gives a key of a desktop entry's main group a new value (its escapes
// made); an entry without the key stays as it is. False when the file could
// not be read or written.
bool SetEntryKey(const QString& entry, const QString& key, const QString& value)
{
    QStringList lines;
    if (!sys::ReadTextLines(entry, &lines))
        return false;
    const qsizetype line = EntryKeyLine(lines, key);
    const QString written = key + u'=' + value;
    if (line < 0 || lines[line] == written)
        return true;
    lines[line] = written;
    return sys::WriteTextLines(entry, lines, QStringLiteral("\n"));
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

namespace {

// What the package's program registered for itself with the desktop: the file
// classes in the settings store whose open command it is, and the desktop's
// entries (paths) that start it.
struct ProgramRegistration {
    QStringList classes;
    QStringList entries;
};

ProgramRegistration RegistrationOf(const CPackage& package)
{
    ProgramRegistration found;
    if (package.EXEFile.isEmpty() || package.InstalledIn.isEmpty())
        return found;
    for (const QString& key : modRegTools::GetSubKeys(QString(), HKEY_CLASSES_ROOT)) {
        const QString command = modRegTools::GetString(key + QStringLiteral("\\Shell\\Open\\Command"),
                                                       QString(), QString(), HKEY_CLASSES_ROOT);
        if (!key.startsWith(u'.') && IsProgram(CommandProgram(command, false), package))
            found.classes.append(key);
    }
    const QString applications = sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, false);
    for (const sys::FolderEntry& entry : sys::ListFolder(applications, QStringLiteral("*.desktop"))) {
        QStringList lines;
        if (!entry.isDir && sys::ReadTextLines(entry.path, &lines) &&
            IsProgram(CommandProgram(EntryKey(lines, QStringLiteral("Exec")), true), package))
            found.entries.append(entry.path);
    }
    return found;
}

} // namespace

void UnregisterProgramFileTypes(const CPackage& package)
{
    const ProgramRegistration registration = RegistrationOf(package);

    // The file classes, and the endings that name them.
    for (const QString& key : modRegTools::GetSubKeys(QString(), HKEY_CLASSES_ROOT)) {
        if (key.startsWith(u'.') && registration.classes.contains(
                                        modRegTools::GetString(key, QString(), QString(), HKEY_CLASSES_ROOT)))
            modRegTools::DeleteKeyTree(key, HKEY_CLASSES_ROOT);
    }
    for (const QString& cls : registration.classes)
        modRegTools::DeleteKeyTree(cls, HKEY_CLASSES_ROOT);

    // The desktop's entries, with the MIME types they open.
    QStringList types;
    for (const QString& entry : registration.entries) {
        QStringList lines;
        if (sys::ReadTextLines(entry, &lines))
            types += EntryKey(lines, QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
        sys::DeleteOneFile(entry);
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

void HandOverProgramFileTypes(const CPackage& package, const CPackage& heir)
{
    if (heir.EXEFile.isEmpty() || heir.InstalledIn.isEmpty())
        return;
    const QString heirProgram = ProgramPath(heir);
    const ProgramRegistration registration = RegistrationOf(package);

    // The classes open with the heir's program and show its icon.
    for (const QString& cls : registration.classes) {
        const QString commandKey = cls + QStringLiteral("\\Shell\\Open\\Command");
        QString rest;
        CommandProgram(modRegTools::GetString(commandKey, QString(), QString(), HKEY_CLASSES_ROOT), false,
                       &rest);
        modRegTools::SaveString(commandKey, QString(), u'"' + heirProgram + u'"' + rest, HKEY_CLASSES_ROOT);
        const QString iconKey = cls + QStringLiteral("\\DefaultIcon");
        if (IsProgram(modRegTools::GetString(iconKey, QString(), QString(), HKEY_CLASSES_ROOT), package))
            modRegTools::SaveString(iconKey, QString(), heirProgram, HKEY_CLASSES_ROOT);
    }

    // The desktop's entries start it.
    for (const QString& entry : registration.entries) {
        QStringList lines;
        if (!sys::ReadTextLines(entry, &lines))
            continue;
        QString rest;
        CommandProgram(EntryKey(lines, QStringLiteral("Exec")), true, &rest);
        SetEntryKey(entry, QStringLiteral("Exec"), ExecLine({heirProgram}) + EntryValue(rest));
    }
}

namespace {

// The package's link files in a folder tree, with the folder that holds each.
QList<sys::FolderEntry> LinkFilesIn(const QString& suffix, const QString& folder)
{
    QList<sys::FolderEntry> links;
    if (suffix.isEmpty() || folder.isEmpty())
        return links;
    sys::Walk(folder, sys::WalkOrder::FoldersFirst, [&](const sys::FolderEntry& entry) {
        if (entry.name.startsWith(u'.') || (entry.isDir && entry.isSymLink))
            return sys::WalkOn::SkipFolder;
        if (!entry.isDir && IsLinkName(entry.name, suffix))
            links << entry;
        return sys::WalkOn::Next;
    });
    return links;
}

} // namespace

// A folder below the start folder that held only the package's links (a
// start-menu group) goes with them; the start folder itself (the menu, the
// desktop) always stays.
void DeleteLinkFiles(const QString& suffix, const QString& folder)
{
    QStringList emptied; // folders below the start folder that held deleted links
    for (const sys::FolderEntry& link : LinkFilesIn(suffix, folder)) {
        const QString parent = sys::FolderOf(link);
        if (sys::DeleteOneFile(link.path) && parent != sys::NativePath(folder) && !emptied.contains(parent))
            emptied << parent;
    }
    // A folder's content first: a longer path never holds a shorter one.
    std::sort(emptied.begin(), emptied.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& emptiedFolder : std::as_const(emptied))
        sys::RemoveEmptyFolder(emptiedFolder);
}

QStringList LinkFolders()
{
    QStringList folders;
    for (const int32_t id : {sys::CSIDL_COMMON_STARTMENU, sys::CSIDL_STARTMENU,
                             sys::CSIDL_COMMON_DESKTOPDIRECTORY, sys::CSIDL_DESKTOPDIRECTORY})
        folders << sys::SpecialFolderPath(id, false);
    return folders;
}

void NameLinksOfOtherVersions(const CPackage& package)
{
    for (const auto& other : modSetup::OtherVersions(package)) {
        const QString name = EntryValue(modSetup::CaptionAmongVersions(*other));
        for (const QString& folder : LinkFolders()) {
            for (const sys::FolderEntry& link : LinkFilesIn(GetLinkSuffix(*other), folder))
                SetEntryKey(link.path, QStringLiteral("Name"), name);
        }
    }
}

QString CreateLinkFile(const CPackage& package, const QString& folder)
{
    modTools::CreatePath(folder);
    const QString path =
        modKorvi::CombinePath(folder, modTools::RemoveInvalidFileNameChars(package.Caption) + LinkExtension +
                                          GetLinkSuffix(package) + QStringLiteral(".desktop"));
    QStringList lines = {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                         QStringLiteral("Name=") + EntryValue(modSetup::CaptionAmongVersions(package))};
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

void HandOverWinStart(const CPackage& package, const CPackage& heir)
{
    // What starts another version's program is that version's already.
    const QString heirProgram = ProgramPath(heir);
    for (const registry::HKEY root : {HKEY_CURRENT_USER, registry::HKEY_LOCAL_MACHINE}) {
        const QString command = modRegTools::GetString(RunKey, package.Name, QString(), root);
        if (IsProgram(CommandProgram(command, false), package))
            modRegTools::SaveString(RunKey, package.Name, u'"' + heirProgram + u'"', root);
    }
    const QString entry = StartEntryPath(package, false);
    QStringList lines;
    if (sys::ReadTextLines(entry, &lines) && IsProgram(CommandProgram(EntryKey(lines, QStringLiteral("Exec")), true), package))
        SetEntryKey(entry, QStringLiteral("Exec"), ExecLine({heirProgram}));
}

void SetWinStart(const CPackage& package, bool start)
{
    const QString folder = modKorvi::GetFolderPart(StartEntryPath(package, false));
    const bool folderThere = sys::IsFolder(folder);
    const QString entry = StartEntryPath(package, start);
    if (!start) {
        modRegTools::DeleteValue(RunKey, package.Name, HKEY_CURRENT_USER);
        modRegTools::DeleteEmptyKeys(RunKey, HKEY_CURRENT_USER);
        sys::DeleteOneFile(entry);
        // The folder made for the entry goes once nothing else is in it.
        if (SetupMadeAutostart(folder) && sys::RemoveEmptyFolder(folder) == sys::FolderRemoval::Removed) {
            modRegTools::DeleteValue(SetupKey, MadeAutostartValue, registry::HKEY_LOCAL_MACHINE);
            modRegTools::DeleteEmptyKeys(SetupKey, registry::HKEY_LOCAL_MACHINE);
        }
        return;
    }
    if (!folderThere && sys::IsFolder(folder))
        modRegTools::SaveString(SetupKey, MadeAutostartValue, folder, registry::HKEY_LOCAL_MACHINE);
    const QString program = ProgramPath(package);
    modRegTools::SaveString(RunKey, package.Name, u'"' + program + u'"', HKEY_CURRENT_USER);
    sys::WriteTextLines(entry,
                        {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                         QStringLiteral("Name=") + EntryValue(package.Caption),
                         QStringLiteral("Exec=") + ExecLine({program})},
                        QStringLiteral("\n"));
}

} // namespace modInstall
