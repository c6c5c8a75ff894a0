/*
 * Finds the desktop programs registered for a MIME type and starts one of them with a file. The
 * environment gives the folders to search. From these come two sources: the mimeapps.list files,
 * which rank or remove programs, and the desktop entries, which name the program and its types.
 * ProgramsForMimeType merges both into an ordered list, and OpenWithProgram takes an id from such
 * a list, looks the entry up again, expands its Exec value and hands the words to StartProgram.
 * Nothing is cached between calls, so an entry changed on disk counts at the next call.
 */
#include "platform/shell/OpenWith.h"

#include "platform/shell/Launch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <map>

namespace shell {

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
QString EnvPath(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Relative parts are dropped, since they would depend on the current folder. The fallback stands
// in for an unset or empty variable, not for one whose parts were all dropped: that gives an empty
// list.
QStringList EnvPaths(const char* name, const QString& fallback)
{
    QStringList result;
    for (const QString& path : EnvPath(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(path))
            result << QDir::cleanPath(path);
    return result;
}

QString ConfigHome()
{
    return QDir::cleanPath(EnvPath("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")));
}

QString DataHome()
{
    return QDir::cleanPath(EnvPath("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")));
}

// The applications folders, most important first.
QStringList ApplicationFolders()
{
    // The user's own folder comes first, so that an entry there takes the place of a system entry
    // with the same id.
    QStringList folders{DataHome() + QStringLiteral("/applications")};
    for (const QString& dir : EnvPaths("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

// The mimeapps.list files, most important first.
QStringList MimeAppsFiles()
{
    QStringList desktops;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    // Within one folder the lists of the current desktops come before the general one. With
    // XDG_CURRENT_DESKTOP "GNOME:Unity" the order is gnome-mimeapps.list, unity-mimeapps.list,
    // mimeapps.list.
    auto inFolder = [&](const QString& folder) {
        QStringList files;
        for (const QString& d : desktops)
            files << folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
        return files;
    };
    QStringList files = inFolder(ConfigHome());
    for (const QString& dir : EnvPaths("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        files << inFolder(dir);
    for (const QString& folder : ApplicationFolders())
        files << inFolder(folder);
    return files;
}

// Groups of a key file: group -> key -> raw value (first occurrence kept).
using KeyFile = std::map<QString, QHash<QString, QString>>;

// Values are stored trimmed but with their escapes; callers pass them through UnescapeValue or
// ListValue. A file that is too large or cannot be opened gives no groups, which callers treat
// like a file without the wanted group.
KeyFile ReadKeyFile(const QString& path)
{
    KeyFile groups;
    QFile file(path);
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives key "a" with value "b=c". Lines without a
        // key, or before the first group header, are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        // A group whose header appears twice goes on filling the same table, and one without any
        // key never gets into the map.
        auto& keys = groups[group];
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return groups;
}

// The escapes of a string value: \s \n \t \r \\ (others stay as they are).
QString UnescapeValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar n = raw[++i];
        switch (n.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            // The backslash must stay with an unknown escape: SplitExec has a second level of
            // quoting that still needs it.
            out += QLatin1Char('\\'), out += n;
            break;
        }
    }
    return out;
}

// Splits at ";" and drops blank items, so the usual closing ";" adds nothing:
// "image/png;image/jpeg;" gives two items.
QStringList ListValue(const QString& raw)
{
    QStringList items;
    for (const QString& item : UnescapeValue(raw).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// Every desktop entry by id: the first folder that has an id wins.
QHash<QString, QString> DesktopEntryFiles()
{
    QHash<QString, QString> files;
    for (const QString& folder : ApplicationFolders()) {
        const QString root = QDir(folder).absolutePath();
        // Links to files are taken; links to folders are not walked into.
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the applications folder with "/" turned into "-":
            // "kde/viewer.desktop" becomes "kde-viewer.desktop". The 1 skips the slash after root.
            QString id = path.mid(root.size() + 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // Keeping the first path also lets a user's entry with Hidden=true switch off the
            // system's entry of that id, as the less important file is never looked at.
            if (!files.contains(id))
                files.insert(id, path);
        }
    }
    return files;
}

// A bare name is searched for in PATH. A name with a slash must be an absolute path to an
// executable file, so "bin/viewer" is refused whatever the current folder is.
bool ProgramExists(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isAbsolute() && info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Fills program from the entry and tells whether it can be used. On false some fields may already
// be set, so callers must not use program then.
bool ReadDesktopProgram(const QString& id, const QString& path, DesktopProgram& program)
{
    const KeyFile groups = ReadKeyFile(path);
    const auto found = groups.find(QStringLiteral("Desktop Entry"));
    if (found == groups.end())
        return false;
    const QHash<QString, QString>& keys = found->second;
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return false;
    if (keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    // TryExec names a program whose absence means the entry is not installed; an entry without
    // this key passes.
    const QString tryExec = UnescapeValue(keys.value(QStringLiteral("TryExec")));
    if (!tryExec.isEmpty() && !ProgramExists(tryExec))
        return false;
    program.id = id;
    program.file = path;
    // Only the first level of escapes is undone here, the quoting is left to SplitExec. A raw
    // "\\$HOME" in double quotes becomes "\$HOME" here and the plain word $HOME there.
    program.exec = UnescapeValue(keys.value(QStringLiteral("Exec")));
    program.name = UnescapeValue(keys.value(QStringLiteral("Name[de]")));
    if (program.name.isEmpty())
        program.name = UnescapeValue(keys.value(QStringLiteral("Name")));
    // "/" merely stands in for a file. ExpandExec refuses field codes in the first word, so the
    // program checked here is the same one that a real file would give.
    const QStringList args = ExpandExec(program.exec, QStringLiteral("/"));
    return !program.name.isEmpty() && !args.isEmpty() && ProgramExists(args.first());
}

QStringList MimeTypesOf(const QString& path)
{
    const KeyFile groups = ReadKeyFile(path);
    const auto found = groups.find(QStringLiteral("Desktop Entry"));
    return found == groups.end() ? QStringList() : ListValue(found->second.value(QStringLiteral("MimeType")));
}

// Splits the Exec value into words; false on an unclosed quote.
bool SplitExec(const QString& exec, QStringList& words, std::vector<bool>& quoted)
{
    QString word;
    bool inWord = false, inQuotes = false, wordQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord) {
                words << word;
                quoted.push_back(wordQuoted);
            }
            word.clear();
            inWord = wordQuoted = false;
            continue;
        }
        // Set before the quote is looked at, so that "" counts as an empty word instead of
        // vanishing. Quotes may also open inside a word: a"b c"d is the one word "ab cd".
        inWord = true;
        if (c == QLatin1Char('"')) {
            inQuotes = wordQuoted = true;
            continue;
        }
        word += c;
    }
    if (inQuotes)
        return false;
    if (inWord) {
        words << word;
        quoted.push_back(wordQuoted);
    }
    return true;
}

} // namespace

QString MimeTypeOfFile(const QString& path)
{
    // The content decides; the name where the content says nothing or the
    // name's type is a kind of the content's one.
    const QMimeDatabase db;
    const QMimeType byName = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // Without a regular file there is no content to read, so a missing file or a folder is judged
    // by its name.
    if (!QFileInfo(path).isFile())
        return byName.name();
    const QMimeType byContent = db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    // C++ source whose content only shows plain text keeps its more exact type by name, while a
    // PNG image named "photo.txt" is reported as image/png.
    if (byContent.isDefault() || byName.inherits(byContent.name()))
        return byName.name();
    return byContent.name();
}

QString MimeTypeOfExtension(const QString& extension)
{
    QString ext = extension;
    // One leading dot goes, later ones stay: ".tar.gz" is looked up as "file.tar.gz".
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty())
        return QStringLiteral("application/octet-stream");
    return QMimeDatabase()
        .mimeTypeForFile(QStringLiteral("file.") + ext, QMimeDatabase::MatchExtension)
        .name();
}

// The value is split before the file is put in, so a name with spaces or quotes, such as "my
// photo.png", stays one argument and needs no escaping.
QStringList ExpandExec(const QString& exec, const QString& file)
{
    QStringList words;
    std::vector<bool> quoted;
    if (!SplitExec(exec, words, quoted) || words.isEmpty())
        return {};
    // The first word names the program: a field code there (quoted or not)
    // would make the file the program.
    for (qsizetype i = 0; i + 1 < words.first().size(); ++i)
        if (words.first()[i] == QLatin1Char('%') && words.first()[++i] != QLatin1Char('%'))
            return {};
    QStringList args;
    bool fileGiven = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words[w];
        // A word that is only a field code either becomes the file or goes.
        if (!quoted[std::size_t(w)] && word.size() == 2 && word[0] == QLatin1Char('%') &&
            word[1] != QLatin1Char('%')) {
            if (QStringLiteral("fFuU").contains(word[1])) {
                // A repeated bare code does not add the file again: "viewer %f %f" gives the
                // program and one file.
                if (!fileGiven)
                    args << file;
                fileGiven = true;
            }
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 >= word.size()) {
                out += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == QLatin1Char('%')) {
                out += QLatin1Char('%');
            } else if (QStringLiteral("fFuU").contains(code)) {
                // A code within a longer word is replaced in place: "--open=%f" with /tmp/a.png
                // gives "--open=/tmp/a.png".
                out += file;
                fileGiven = true;
            }
            // %i %c %k and the deprecated codes give nothing.
        }
        // The first word is kept even when empty, so that args.first() exists below and the next
        // argument cannot move up into the program's place.
        if (w == 0 || !out.isEmpty())
            args << out;
    }
    if (args.first().isEmpty())
        return {};
    if (!fileGiven)
        args << file;
    return args;
}

bool FindDesktopProgram(const QString& id, DesktopProgram& program)
{
    const QString path = DesktopEntryFiles().value(id);
    return !path.isEmpty() && ReadDesktopProgram(id, path, program);
}

std::vector<DesktopProgram> ProgramsForMimeType(const QString& mimeType)
{
    std::vector<DesktopProgram> programs;
    if (mimeType.isEmpty())
        return programs;
    const QHash<QString, QString> entries = DesktopEntryFiles();
    QSet<QString> listed, removed;
    // Both passes over the lists and the final scan go through here, so an id is listed once, at
    // its first and most important place. Ids without a desktop entry, or whose entry cannot be
    // used, are passed over.
    auto add = [&](const QString& id) {
        if (listed.contains(id) || removed.contains(id) || !entries.contains(id))
            return;
        DesktopProgram program;
        if (!ReadDesktopProgram(id, entries.value(id), program))
            return;
        listed.insert(id);
        programs.push_back(program);
    };
    // Defaults of every list first, then added associations; a removal
    // hides an entry from that list and the less important ones.
    std::vector<QStringList> added;
    for (const QString& list : MimeAppsFiles()) {
        if (!QFileInfo(list).isFile())
            continue;
        const KeyFile groups = ReadKeyFile(list);
        auto values = [&](const char* group) {
            const auto found = groups.find(QString::fromLatin1(group));
            return found == groups.end() ? QStringList() : ListValue(found->second.value(mimeType));
        };
        // Removals are read before this list's defaults and additions, so they apply to those too.
        // The set carries over to the later lists, but programs already added from earlier ones
        // stay.
        for (const QString& id : values("Removed Associations"))
            removed.insert(id);
        for (const QString& id : values("Default Applications"))
            add(id);
        QStringList addedHere;
        for (const QString& id : values("Added Associations"))
            if (!removed.contains(id))
                addedHere << id;
        // Additions wait until the defaults of all lists are in, so a default from a system list
        // still comes before an addition of the user.
        added.push_back(addedHere);
    }
    for (const QStringList& ids : added)
        for (const QString& id : ids) {
            // An id still in addedHere was not removed up to its own list, so a removal found now
            // came from a later one. Without this line add would refuse it.
            removed.remove(id); // added in a more important list than it was removed in
            add(id);
        }
    // Then every entry that lists the type, in the order of their ids.
    QStringList ids = entries.keys();
    // A hash gives its keys in no fixed order; sorting keeps the result the same from call to
    // call.
    ids.sort();
    for (const QString& id : ids)
        if (!listed.contains(id) && !removed.contains(id) &&
            MimeTypesOf(entries.value(id)).contains(mimeType))
            add(id);
    return programs;
}

bool OpenWithProgram(const QString& id, const QString& file, const QString& workingFolder)
{
    DesktopProgram program;
    if (!FindDesktopProgram(id, program))
        return false;
    QStringList args = ExpandExec(program.exec, file);
    if (args.isEmpty() || !ProgramExists(args.first()))
        return false;
    // StartProgram takes the program apart from its arguments, so the first word is moved out and
    // the rest stays in order.
    const QString executable = args.takeFirst();
    return StartProgram(executable, args, workingFolder);
}

} // namespace shell
