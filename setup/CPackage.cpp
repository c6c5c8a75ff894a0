/*
 * Turns a package description into files, macro groups and registry key names, and keeps the
 * record of how much of it is installed. Load fills the package from the description. Load2 builds
 * on the resulting Files and DefaultPath and lays status.ini over them, then the journal, and for
 * a damaged status also what the disk and the registry show. While an installation runs, the
 * recording methods append lines to the journal, and created folders go into the registry as well.
 * SaveStatus writes the state as a whole and then deletes the journal. PackagePath must be set
 * before Load2, because status and journal both lie in that folder.
 */
#include "setup/CPackage.h"

#include "core/CStructuredFile.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/VerInstall.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

namespace {

using Group = std::shared_ptr<CStructuredFileGroup>;

// The named group of this name below the root; null when there is none.
// Written as a key line instead, it makes the description unusable.
bool NamedGroup(const CStructuredFile& file, const QString& name, Group* group)
{
    // Emptied first, because callers such as ReadStatus pass the same pointer for several
    // sections: a section that is absent must not leave them holding the previous one. An absent
    // name gives true with a null group, so a caller that needs the section has to test both.
    group->reset();
    const auto item = file.Items().Item(name);
    if (!item)
        return true;
    *group = std::dynamic_pointer_cast<CStructuredFileGroup>(item);
    return *group != nullptr;
}

// The list items of a group that carry this name; false when the group has a
// key line directly in it (only groups may stand there).
bool ListItems(const CStructuredFileGroup& group, const QString& name, std::vector<Group>* items)
{
    // On a false result the vector may already hold the entries found before the stray key line,
    // so callers have to look at the result first. Groups of another name, or ones that are no
    // list items, are passed over without failing.
    for (const auto& item : group.Items) {
        const auto child = std::dynamic_pointer_cast<CStructuredFileGroup>(item);
        if (!child)
            return false;
        if (child->CollectionItem && child->GroupName.compare(name, Qt::CaseInsensitive) == 0)
            items->push_back(child);
    }
    return true;
}

// A file name of the description: not absolute and without ".." parts; a
// target name has no folder part at all.
bool IsSafeSourceName(const QString& name)
{
    return !name.startsWith(u'/') && !name.startsWith(u'\\') && !HasParentParts(name);
}

// Both separators are refused on every platform, so "bin\app.exe" fails on Linux too. An empty
// name passes; for a file entry that cannot occur, because Load puts the source name in place of
// an empty target.
bool IsSafeTargetName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// ReadStatus and SaveStatus address these by index, 0 for the installation folder and 1 for the
// source, so both use the same spelling. A changed text would no longer match the status files
// already written.
const QString HeaderKeys[] = {QStringLiteral("InstalledIn"), QStringLiteral("SourcePath")};

// Journal lines: "folder<TAB>path", "in<TAB>installation folder",
// "copy<TAB>temporary copy's path" and
// "file<TAB>name<TAB>installed<TAB>copied<TAB>folder".
const QChar Tab = u'\t';

// The fields are checked before the write, so a line goes out whole or not at all. A tab inside a
// field would shift the count of fields by which ReadJournal recognises a line, and a newline
// would split it in two.
void AppendToJournal(const QString& journal, const QStringList& fields)
{
    for (const QString& field : fields) {
        if (field.contains(u'\n') || field.contains(Tab))
            return; // a name no line can hold is left to the status
    }
    sys::AppendToFile(journal, fields.join(Tab).toUtf8() + '\n');
}

} // namespace

// Works on a copy, since replace changes the string in place. Whole parts are compared: "a\..\b"
// becomes "a", "..", "b" and gives true, while "a..b" is one part and gives false.
bool HasParentParts(const QString& path)
{
    return QString(path).replace(u'\\', u'/').split(u'/').contains(QLatin1String(".."));
}

bool IsValidPackageKey(const QString& key)
{
    if (key.isEmpty() || key.size() > 200 || key == QLatin1String(".") || key == QLatin1String("..") ||
        key.front() == u' ' || key.back() == u' ')
        return false;
    for (const QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\*?:\"<>|").contains(c))
            return false;
    }
    return true;
}

// The comparison is exact, so "no" or an empty value counts as true. Callers that want a missing
// key to mean false therefore pass "NO" as the default of GetValue.
bool CPackage::Flag(const QString& value)
{
    return value != QLatin1String("NO");
}

// Name "Editor" and Version "2.1" give "Editor_2.1". Load checks the joined text with
// IsValidPackageKey, so the length limit of 200 counts the underscore as well.
QString CPackage::PackageKey() const
{
    return Name + u'_' + Version;
}

QString CPackage::CaptionWithVersion() const
{
    return Caption + QStringLiteral(" (Version ") + Version + u')';
}

// Hands out the entry itself and no copy: what ReadStatus and ReadJournal set on it lands in
// Files. The match is unique because Load refuses two names that differ only in case.
std::shared_ptr<CFile> CPackage::File(const QString& name) const
{
    for (const auto& file : Files) {
        if (file->Name.compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return nullptr;
}

void CPackage::AddCreatedPath(const QString& folder)
{
    // Folder names differ by case on Linux: only the same text is the same.
    if (!folder.isEmpty() && !CreatedPaths.contains(folder))
        CreatedPaths.append(folder);
}

bool CPackage::Load(const QString& FileName)
{
    // Emptied at the start so that a second Load does not add to the results of the first, and so
    // that the duplicate check further down does not meet files of an earlier description.
    Files.clear();
    RegKeys.clear();
    CreatedPaths.clear();
    for (CMacro* macro :
         {&OnInstall, &OnUninstall, &OnUpdate, &OnUninstallAtUpdate, &OnFreshInstall, &OnCompleteUninstall})
        macro->Group.reset();

    CStructuredFile file;
    file.FileName = FileName;
    file.MessageTitle = modSetup::MessageTitle();
    bool usable = file.Load();
    LoadProblem.clear();
    // The first thing found wrong is what the user is told.
    auto problem = [this](bool ok, const QString& text) {
        // Passes ok through, so that a check can stand inside an && chain. The chains below start
        // with usable: after a failure the later checks are not run at all.
        if (!ok && LoadProblem.isEmpty())
            LoadProblem = text;
        return ok;
    };
    problem(usable, Unreadable);

    Group header;
    if (NamedGroup(file, QStringLiteral("header"), &header) && header) {
        // Name has to be read before Caption and DefaultPath, whose defaults are built from it: a
        // description with Name "Editor" and neither of the two gets the caption "Editor" and a
        // default folder that ends in "\Editor".
        Name = header->GetValue(QStringLiteral("Name"), QStringLiteral("Unbekannte Anwendung"));
        Caption = header->GetValue(QStringLiteral("Caption"), Name);
        Version = header->GetValue(QStringLiteral("Version"));
        EXEFile = header->GetValue(QStringLiteral("EXEFile"));
        InfoTip = header->GetValue(QStringLiteral("InfoTip"));
        StartMenuGroup = header->GetValue(QStringLiteral("StartMenuGroup"), QStringLiteral("Tesmo"));
        DefaultPath =
            header->GetValue(QStringLiteral("DefaultPath"), QStringLiteral("*programs*\\Tesmo\\") + Name);
        DefaultInStartMenu =
            Flag(header->GetValue(QStringLiteral("DefaultInStartMenu"), QStringLiteral("NO")));
        DefaultOnDesktop = Flag(header->GetValue(QStringLiteral("DefaultOnDesktop"), QStringLiteral("NO")));
        DefaultWinStart = Flag(header->GetValue(QStringLiteral("DefaultWinStart"), QStringLiteral("NO")));
        AllowWinStart = Flag(header->GetValue(QStringLiteral("AllowWinStart"), QStringLiteral("NO")));
    }
    usable =
        usable &&
        problem(IsValidPackageKey(PackageKey()),
                QStringLiteral("Name und Version des Produkts fehlen oder enthalten Zeichen, "
                               "die in einem Ordnernamen nicht stehen dürfen.")) &&
        problem(IsSafeTargetName(EXEFile), QStringLiteral("Der Programmname (EXEFile) ist kein Dateiname."));

    Group files;
    std::vector<Group> entries;
    usable = usable &&
             problem(NamedGroup(file, QStringLiteral("files"), &files) &&
                         (!files || ListItems(*files, QStringLiteral("file"), &entries)),
                     QStringLiteral("Im Abschnitt <files> stehen Angaben außerhalb eines Eintrags [file]."));
    for (const Group& entry : entries) {
        if (!usable)
            break;
        const QString names = entry->GetValue(QStringLiteral("Name"));
        const QString targets = entry->GetValue(QStringLiteral("DestinationName"));
        // One entry may describe several files with "|" between the names. Splitting an empty text
        // would give one empty part, hence the separate case for it.
        const QStringList nameList = names.isEmpty() ? QStringList() : names.split(u'|');
        QStringList targetList = targets.isEmpty() ? QStringList() : targets.split(u'|');
        // Names and targets are paired by position. Name "a.dll|b.dll" with DestinationName
        // "x.dll" is padded to "x.dll" and "", so a.dll is installed as x.dll and b.dll keeps its
        // name. The padding also keeps targetList[i] within range in the loop below.
        while (targetList.size() < nameList.size())
            targetList.append(QString());
        // toInt gives 0 for text that is no number, and 0 is a permitted kind; only this flag
        // tells a typing error from a real 0.
        bool numeric = false;
        const int32_t kind =
            entry->GetValue(QStringLiteral("Register"), QStringLiteral("0")).trimmed().toInt(&numeric);
        if (!problem(
                numeric && kind >= 0 && kind <= 4,
                QStringLiteral("Die Registrierungsart (Register) einer Datei ist keine Zahl von 0 bis 4."))) {
            usable = false;
            break;
        }
        for (qsizetype i = 0; i < nameList.size() && usable; ++i) {
            // An empty part is skipped without moving the index, so for "a||b" the name b still
            // takes the third target.
            if (nameList[i].isEmpty())
                continue;
            auto f = std::make_shared<CFile>();
            f->Name = nameList[i];
            f->DestinationName = targetList[i].isEmpty() ? nameList[i] : targetList[i];
            f->DestinationPath = entry->GetValue(QStringLiteral("DestinationPath")).trimmed();
            f->SharedFile = Flag(entry->GetValue(QStringLiteral("SharedFile"), QStringLiteral("NO")));
            f->DontOverwrite = Flag(entry->GetValue(QStringLiteral("DontOverwrite"), QStringLiteral("NO")));
            f->DontUninstall = Flag(entry->GetValue(QStringLiteral("DontUninstall"), QStringLiteral("NO")));
            f->Register = kind;
            // The duplicate check has to come before the push, or the file would find itself. It
            // compares source names only, and it covers the names within one entry as well as
            // those of earlier entries.
            usable = problem(!File(f->Name), QStringLiteral("Die Datei \"") + f->Name +
                                                 QStringLiteral("\" steht zweimal in der Dateiliste.")) &&
                     problem(IsSafeSourceName(f->Name) && IsSafeTargetName(f->DestinationName) &&
                                 !HasParentParts(f->DestinationPath),
                             QStringLiteral("Der Name oder Zielordner der Datei \"") + f->Name +
                                 QStringLiteral("\" führt aus den Ordnern des Produkts hinaus."));
            if (usable)
                Files.push_back(f);
        }
    }

    // A missing section is no problem: its Group stays null, and the macro then does nothing when
    // executed. Only a key line that carries the section's name makes the description unusable.
    const std::pair<CMacro*, const char*> macros[] = {{&OnUpdate, "onupdate"},
                                                      {&OnInstall, "oninstall"},
                                                      {&OnUninstall, "onuninstall"},
                                                      {&OnUninstallAtUpdate, "onuninstallatupdate"},
                                                      {&OnFreshInstall, "onfreshinstall"},
                                                      {&OnCompleteUninstall, "oncompleteuninstall"}};
    for (const auto& [macro, name] : macros) {
        if (usable)
            usable = problem(NamedGroup(file, QString::fromLatin1(name), &macro->Group),
                             QStringLiteral("Der Abschnitt <") + QString::fromLatin1(name) +
                                 QStringLiteral("> ist eine einzelne Zeile statt eines Abschnitts."));
    }

    Group regkeys;
    std::vector<Group> keys;
    usable =
        usable &&
        problem(NamedGroup(file, QStringLiteral("regkeys"), &regkeys) &&
                    (!regkeys || ListItems(*regkeys, QStringLiteral("regkey"), &keys)),
                QStringLiteral("Im Abschnitt <regkeys> stehen Angaben außerhalb eines Eintrags [regkey]."));
    for (const Group& key : keys) {
        if (usable)
            RegKeys.append(key->GetValue(QStringLiteral("Name")));
    }

    // The failure may come after some files were already accepted, for example at a macro section,
    // so the list is emptied here once for all the ways to fail.
    if (!usable)
        Files.clear();
    LoadFailed = !usable;
    return usable;
}

namespace {

// The value of the package's registry key that lists the folders made for it.
const QString CreatedPathsValue = QStringLiteral("CreatedPaths");

// A status the setup wrote whole ends with the line that closes its file
// list; a write cut short (a full disk, a crash) leaves the file without it.
bool EndsWithTheFileList(const QByteArray& bytes)
{
    // Trailing line ends and blanks do not count, so "...\n</Files>\r\n" passes, while a file cut
    // off after "</File>" fails. Without a newline lastIndexOf gives -1, the start becomes 0 and
    // the whole text is compared.
    const QByteArray text = bytes.trimmed();
    const qsizetype lineStart = text.lastIndexOf('\n') + 1;
    return text.mid(lineStart).trimmed().compare("</Files>", Qt::CaseInsensitive) == 0;
}

} // namespace

bool CPackage::IsRegistered() const
{
    return !modRegTools::GetString(modInstall::PackageRegistryKey(*this), QStringLiteral("Product"),
                                   QString(), registry::HKEY_LOCAL_MACHINE)
                .isEmpty();
}

// Separates two cases in Load2 where the status is missing but a journal exists. A registered
// package without this entry is an interrupted first installation, and its journal is enough; with
// the entry there had been a status, so it counts as lost.
bool CPackage::HasUninstallEntry() const
{
    return !modRegTools::GetString(modInstall::UninstallRegistryKey(*this), QStringLiteral("UninstallString"),
                                   QString(), registry::HKEY_LOCAL_MACHINE)
                .isEmpty();
}

// Writes past Journal, so no "in" line comes before it. ReadJournal has no branch for "registered"
// and skips the line; what counts is that the journal exists, which keeps Load2 from taking a
// missing status for a lost one if the run ends here.
void CPackage::JournalRegistration() const
{
    // Where the package goes is not chosen yet.
    if (!PackagePath.isEmpty() && modKorvi::DirExists(PackagePath))
        AppendToJournal(JournalPath(), {QStringLiteral("registered"), PackageKey()});
}

// The order of the steps matters. The status sets InstalledIn, by which ReadJournal decides
// whether to take the folder from the journal; the search for files comes last, since it starts
// from the folder those two found.
void CPackage::Load2()
{
    StatusDamaged = false;
    InstalledIn.clear();
    const QString path = modKorvi::CombinePath(PackagePath, QStringLiteral("status.ini"));
    if (sys::NameTaken(path)) {
        // A file larger than any status is not read into memory.
        QByteArray bytes;
        const bool readable = sys::FileSize(path) <= sys::MaxTextFileSize && sys::ReadFileBytes(path, &bytes);
        if (readable && bytes.trimmed().isEmpty()) {
            // A status never filled, unless the package is registered as
            // installed: then its content was lost.
            StatusDamaged = IsRegistered();
        } else {
            CStructuredFile file;
            file.FileName = path;
            file.MessageTitle = modSetup::MessageTitle();
            // The caller tells the user of a damaged status, once.
            const auto report = CStructuredFile::ReportFailure;
            // This setting is static and so shared by all structured files. It is put back
            // directly after the load, or later failures elsewhere would go unreported.
            CStructuredFile::ReportFailure = nullptr;
            const bool read = readable && file.Load();
            CStructuredFile::ReportFailure = report;
            Group header;
            Group files;
            // Evaluated from left to right: the groups are looked up only in a file that was read.
            // The last test finds a status that still parses although its end was never written.
            StatusDamaged = !read || !NamedGroup(file, QStringLiteral("header"), &header) || !header ||
                            !NamedGroup(file, QStringLiteral("files"), &files) || !files ||
                            !EndsWithTheFileList(bytes);
            if (!StatusDamaged)
                ReadStatus(file);
        }
    } else {
        // The journal goes only when a status is written, and a package gets
        // its uninstall entry only after its status: a registered package
        // without either an interrupted run's journal or that lost its
        // status after an installation has lost it.
        StatusDamaged = IsRegistered() && (!sys::NameTaken(JournalPath()) || HasUninstallEntry());
    }
    ReadJournal();
    if (StatusDamaged) {
        FindInstalledFiles();
        const QString made = modRegTools::GetString(modInstall::PackageRegistryKey(*this), CreatedPathsValue,
                                                    QString(), registry::HKEY_LOCAL_MACHINE);
        for (const QString& folder : made.split(u'\n', Qt::SkipEmptyParts))
            AddCreatedPath(folder);
    }
}

void CPackage::ReadStatus(const CStructuredFile& file)
{
    Group group;
    if (NamedGroup(file, QStringLiteral("header"), &group) && group) {
        // The header comes first because its folder is the default for the file entries below. A
        // header without the key falls back to DefaultPath, so the package then counts as
        // installed there.
        InstalledIn = group->GetValue(HeaderKeys[0], DefaultPath);
        SourcePath = group->GetValue(HeaderKeys[1], QStringLiteral("d:"));
    }
    if (NamedGroup(file, QStringLiteral("createdpaths"), &group) && group) {
        for (const auto& item : group->Items) {
            if (const auto line = std::dynamic_pointer_cast<CStructuredFileProp>(item)) {
                // The older form: the folder as a key line of its own.
                AddCreatedPath(line->Value.isEmpty() ? line->Name : line->Name + u'=' + line->Value);
            } else if (const auto entry = std::dynamic_pointer_cast<CStructuredFileGroup>(item)) {
                // SaveStatus writes this form. The key line above is joined again at "=", since a
                // folder "/opt/a=b" was read as the name "/opt/a" with the value "b".
                const QString folder = entry->GetValue(QStringLiteral("Name"));
                if (entry->CollectionItem && !folder.isEmpty())
                    AddCreatedPath(folder);
            }
        }
    }
    if (NamedGroup(file, QStringLiteral("files"), &group) && group) {
        for (const auto& item : group->Items) {
            const auto entry = std::dynamic_pointer_cast<CStructuredFileGroup>(item);
            if (!entry || !entry->CollectionItem ||
                entry->GroupName.compare(u"file", Qt::CaseInsensitive) != 0)
                continue;
            // Entries for files the description does not list are dropped, and SaveStatus, which
            // writes from Files, will not write them again.
            const auto f = File(entry->GetValue(QStringLiteral("Name")));
            if (!f || entry->GetValue(QStringLiteral("Name")).isEmpty())
                continue;
            f->Installed =
                entry->GetValue(QStringLiteral("Installed"), QStringLiteral("0")).trimmed().toInt();
            // Text that is no number already became 0 through toInt. Together with this range
            // check, a file with an unusable entry counts as not installed.
            if (f->Installed < 0 || f->Installed > 2)
                f->Installed = 0;
            f->InstalledIn = entry->GetValue(QStringLiteral("InstalledIn"), InstalledIn);
            f->Copied = entry->GetValue(QStringLiteral("Copied"), QStringLiteral("0")).trimmed() == u"1";
        }
    }
}

// Runs after ReadJournal and takes precedence over it for files it finds on disk; files it does
// not find keep what the journal said of them.
void CPackage::FindInstalledFiles()
{
    // The folder the program was registered in, else the one the journal
    // names, else where it goes by default.
    const QString registered =
        EXEFile.isEmpty()
            ? QString()
            : modRegTools::GetString(modInstall::AppPathRegistryKey(*this), QStringLiteral("Path"), QString(),
                                     registry::HKEY_LOCAL_MACHINE);
    if (!registered.isEmpty())
        InstalledIn = registered;
    if (InstalledIn.isEmpty())
        InstalledIn = modInstall::ExpandPathPlaceholders(DefaultPath, this);
    for (const auto& f : Files) {
        // A file with a target folder of its own is looked for there, whatever folder the program
        // is registered in.
        const QString folder = f->DestinationPath.isEmpty()
                                   ? InstalledIn
                                   : modInstall::ExpandPathPlaceholders(f->DestinationPath, this);
        if (!sys::IsFile(modKorvi::CombinePath(folder, f->DestinationName)))
            continue;
        f->Installed = 1;
        f->InstalledIn = folder;
        // A shared file may be another product's as well: it is only released.
        f->Copied = !f->SharedFile;
    }
}

QString CPackage::JournalPath() const
{
    return modKorvi::CombinePath(PackagePath, QStringLiteral("journal.txt"));
}

void CPackage::ReadJournal()
{
    QByteArray journal;
    if (PackagePath.isEmpty() || !sys::ReadFileBytes(JournalPath(), &journal))
        return;
    // Fixed before the loop, because the first "in" line fills InstalledIn. Tested inside the
    // loop, that would make later "in" lines look as if a status existed; this way the last one in
    // the journal wins.
    const bool withoutStatus = InstalledIn.isEmpty();
    for (const QByteArray& raw : journal.split('\n')) {
        // The number of fields is part of the test in each branch, so lines of another length or
        // an unknown kind are passed over. "file", "app.exe", "1", "0" and a folder make five:
        // installed 1, not copied. Later lines replace what earlier ones or the status said of the
        // same file.
        const QStringList fields = QString::fromUtf8(raw).split(Tab);
        if (fields.size() == 2 && fields[0] == u"folder") {
            // Adds to the list in memory only; RecordCreatedPath would append the same line to the
            // journal again while it is being read.
            AddCreatedPath(fields[1]);
        } else if (fields.size() == 2 && fields[0] == u"copy" && !temporaryCopies_.contains(fields[1])) {
            temporaryCopies_.append(fields[1]);
        } else if (fields.size() == 3 && fields[0] == u"side" && !sideCopies_.contains(fields.mid(1))) {
            sideCopies_.append(fields.mid(1));
        } else if (fields.size() == 2 && fields[0] == u"in" && withoutStatus && !fields[1].isEmpty()) {
            // Without a status the journal tells where the package went.
            InstalledIn = fields[1];
            DefaultPath = fields[1];
        } else if (fields.size() == 5 && fields[0] == u"file") {
            const auto f = File(fields[1]);
            const int installed = fields[2].toInt();
            if (!f || installed < 1 || installed > 2)
                continue;
            f->Installed = installed;
            f->Copied = fields[3] == u"1";
            f->InstalledIn = fields[4];
        }
    }
}

void CPackage::Journal(const QStringList& fields) const
{
    if (PackagePath.isEmpty() || Removed || !modKorvi::DirExists(PackagePath))
        return;
    const QString journal = JournalPath();
    // The folder is written ahead of the first entry and again when it changes, not with each
    // line: three files for one installation folder give one "in" line and three "file" lines.
    if (!InstalledIn.isEmpty() && InstalledIn != journaledIn_) {
        AppendToJournal(journal, {QStringLiteral("in"), InstalledIn});
        journaledIn_ = InstalledIn;
    }
    AppendToJournal(journal, fields);
}

// Number and order of the fields must stay as ReadJournal expects them. The file's Installed,
// Copied and InstalledIn have to be set before the call, as the line takes their present values.
void CPackage::JournalFile(const CFile& file) const
{
    Journal({QStringLiteral("file"), file.Name, QString::number(file.Installed),
             file.Copied ? QStringLiteral("1") : QStringLiteral("0"), file.InstalledIn});
}

void CPackage::RecordCreatedPath(const QString& folder)
{
    AddCreatedPath(folder);
    Journal({QStringLiteral("folder"), folder});
    SaveCreatedPaths();
}

// Writes the complete list each time, replacing the value. Load2 splits it again at the newlines,
// but only when the status is damaged.
void CPackage::SaveCreatedPaths() const
{
    if (!IsRegistered())
        return;
    modRegTools::SaveString(modInstall::PackageRegistryKey(*this), CreatedPathsValue, CreatedPaths.join(u'\n'),
                            registry::HKEY_LOCAL_MACHINE);
}

// Each level is recorded on its own, so that the uninstall knows the folders in between and not
// just the innermost one.
void CPackage::CreateFolder(const QString& folder)
{
    for (const QString& level : modTools::CreatePath(folder))
        RecordCreatedPath(level);
}

void CPackage::RecordTemporaryCopy(const QString& path) const
{
    Journal({QStringLiteral("copy"), path});
}

void CPackage::RecordSideCopy(const QString& side, const QString& installed) const
{
    Journal({QStringLiteral("side"), side, installed});
}

// Works on the lists that Load2 read from the journal; copies noted during the present run are not
// in them. as_const keeps the loop from detaching the shared Qt list.
void CPackage::RemoveLeftTemporaryCopies()
{
    for (const QString& path : std::as_const(temporaryCopies_))
        shell::RemoveVerInstallTemporary(path);
    temporaryCopies_.clear();
    for (const QStringList& side : std::as_const(sideCopies_)) {
        if (!sys::IsFile(side[0]))
            continue;
        // If the installed name is taken, the repair got as far as putting the file back, and the
        // side copy is surplus. If it is free, the run ended between the move and the new
        // installation, and the side copy is the only one known here, so it is moved back.
        if (sys::NameTaken(side[1]))
            sys::DeleteOneFile(side[0]);
        else
            sys::RenameOneFile(side[0], side[1], false);
    }
    sideCopies_.clear();
}

void CPackage::RemoveJournal() const
{
    if (!PackagePath.isEmpty())
        sys::DeleteOneFile(JournalPath());
    // Forgotten together with the file: otherwise a new journal for the same folder would start
    // without its "in" line, and a later run without a status could not tell where the package
    // went.
    journaledIn_.clear();
}

bool CPackage::SaveStatus() const
{
    // A removed package reports success without writing, so no new status appears for it. A
    // damaged status reports failure, which also leaves the journal in place.
    if (Removed)
        return true;
    if (StatusDamaged)
        return false;
    CStructuredFile file;
    file.FileName = modKorvi::CombinePath(PackagePath, QStringLiteral("status.ini"));
    file.MessageTitle = modSetup::MessageTitle();
    auto addGroup = [&](const QString& name) {
        auto group = std::make_shared<CStructuredFileGroup>();
        group->GroupName = name;
        file.Items().Add(group, name);
        return group;
    };
    // The items are marked as list items because ReadStatus skips groups without that mark. They
    // are added without a key, as many of them share the same name.
    auto addItem = [](CStructuredFileGroup& parent, const QString& name) {
        auto item = std::make_shared<CStructuredFileGroup>();
        item->GroupName = name;
        item->CollectionItem = true;
        parent.Items.Add(item);
        return item;
    };
    const auto header = addGroup(QStringLiteral("Header"));
    header->SetValue(HeaderKeys[0], InstalledIn);
    header->SetValue(HeaderKeys[1], SourcePath);
    // Each folder as a list item, so a name with "=" or one that differs from
    // another only in case reads back as it was.
    const auto created = addGroup(QStringLiteral("CreatedPaths"));
    for (const QString& folder : CreatedPaths)
        addItem(*created, QStringLiteral("Path"))->SetValue(QStringLiteral("Name"), folder);
    // This group has to stay the last one: EndsWithTheFileList takes its closing line as the proof
    // that the status was written to the end. A group added after it would make each new status
    // look damaged.
    const auto files = addGroup(QStringLiteral("Files"));
    for (const auto& f : Files) {
        const auto entry = addItem(*files, QStringLiteral("File"));
        entry->SetValue(QStringLiteral("Name"), f->Name);
        entry->SetValue(QStringLiteral("Installed"), QString::number(f->Installed));
        entry->SetValue(QStringLiteral("InstalledIn"), f->InstalledIn);
        entry->SetValue(QStringLiteral("Copied"), f->Copied ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The journal goes only after the status has been saved. After a failed save it remains the
    // record of what was installed since the last status.
    if (!file.Save())
        return false;
    RemoveJournal();
    return true;
}
