/*
 * Runs the setup from its command line to its end: it opens a registered program, installs a
 * package from a medium or maintains an installed one. Main reads the arguments, prepares the
 * folders and loads CurPackage with a hold on its product, then shows the first page; from there
 * the pages work through the shared variables of modSetup. StartInstallation removes an earlier
 * package when one is chosen and goes on to the progress page. EndSetup closes the run, rolls back
 * unfinished changes on request and frees holds and icon. The remaining functions look up other
 * registered packages and leave a record from which the setup's own removal can be repeated.
 */
#include "setup/modSetup.h"

#include "core/CStructuredFile.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "core/modSpclFolder.h"
#include "gfx/modKorviDialogs.h"
#include "gfx/modWindowIcon.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/shell/Launch.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/frmConflict.h"
#include "setup/frmEmpty.h"
#include "setup/modInstall.h"
#include "setup/modTools.h"
#include "setup/modVersion.h"

#include <algorithm>
#include <vector>

using registry::HKEY_LOCAL_MACHINE;

namespace {

// The setup's files that cannot be read or written are told in message boxes.
bool ConnectFailureMessages()
{
    CStructuredFile::ReportFailure = modKorvi::ShowStructuredFileFailure;
    return true;
}

// Initialising this constant makes the call, so the handler is set without Main doing anything;
// the value itself is not read here.
[[maybe_unused]] const bool kFailureMessagesConnected = ConnectFailureMessages();

} // namespace

namespace modSetup {

// Main sets a prefix first and appends the caption once the package is loaded. Messages that can
// come before that use PlainTitle instead.
QString SetupTitle;
// Main makes it end with a slash. Code here appends "Packages/" or a program name directly, so a
// value without the slash would give wrong paths.
QString SetupPath;
QString ProgramFilesPath;
std::shared_ptr<CPackage> CurPackage;
// Set by FindOtherVersion, which runs for a new installation. When it is still null, Main opens
// the start page.
std::shared_ptr<CPackage> OtherPackage;
// When set, StartInstallation uninstalls this package first. It may be the same object as
// CurPackage, and both StartInstallation and EndSetup compare the pointers to tell that case.
std::shared_ptr<CPackage> PackageToRemove;
bool FilesRemained = false;
bool FoldersRemained = false;
bool RestartNeeded = false;
bool DeleteSetup = false;
bool InstallStarted = false;
bool SetupDone = false;
bool NewInstall = false;
bool OtherIsNewer = false;
bool IsUpdate = false;
bool Repair = false;
bool FixedFolder = false;
// Turns true once the registration of a new version is written. While it is false, EndSetup
// neither asks nor rolls back.
bool ChangesMade = false;
// Means that the run is over, not just that the user gave up: EndSetup sets it after a finished
// installation too.
bool Cancelled = false;
// Handed to the rollback, which needs to know whether this run still has a registration to deal
// with. StartInstallation clears it before an earlier package is uninstalled.
bool RegistrationPending = false;
// Owned here: the handle is destroyed before a new one replaces it, and again in EndSetup and
// ResetState.
GetIconModule::HICON SetupIcon = nullptr;
forms::Form* CurPage = nullptr;

// These four hooks are empty until InstallWizardProcedures fills them, and ResetState empties them
// again, so a caller has to test them as CancelSetup does.
std::function<void()> CancelSetupProcedure;
std::function<int32_t(const QString&, const QString&, const QString&, int32_t)> AskVersionConflict;
std::function<void(const QString&)> ShowUninstallPage;
std::function<void(int, int, const QString&)> ShowInstallProgress;

void CancelSetup()
{
    // With the hook set, the user may still decide to go on, and Cancelled then stays false.
    // Without it there is nobody to ask, and the mark is set at once.
    if (CancelSetupProcedure)
        CancelSetupProcedure();
    else
        Cancelled = true;
}

QString MessageTitle()
{
    return SetupTitle.isEmpty() ? QStringLiteral("Tesmo Setup") : SetupTitle;
}

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString PlainTitle = QStringLiteral("Tesmo Setup");
const QString CurrentVersionKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion");

bool SameSwitch(const QString& argument, const char* name)
{
    return argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

void InstallWizardProcedures()
{
    CancelSetupProcedure = EndSetup;
    AskVersionConflict = [](const QString& fileName, const QString& oldPath, const QString& newPath,
                            int32_t flags) {
        // The modal call returns once the user has chosen. The answer is a static member of the
        // form, so it can still be read after the form is unloaded.
        auto& dialog = forms::Instance<instavo::frmConflict>();
        dialog.Init(fileName, oldPath, newPath, flags);
        dialog.Show(forms::vbModal);
        forms::Unload<instavo::frmConflict>();
        return instavo::frmConflict::UserChoice;
    };
    ShowUninstallPage = [](const QString& text) {
        auto& page = forms::Instance<instavo::frmUninstall>();
        page.Init(text);
        ShowPage(page);
    };
    ShowInstallProgress = [](int done, int total, const QString& name) {
        // Progress that arrives while the page is not loaded is dropped.
        if (forms::IsLoaded<instavo::frmInstalling>())
            forms::Instance<instavo::frmInstalling>().ShowProgress(done, total, name);
    };
}

namespace {

// Copies a file of the medium into the package folder; an older copy there
// is replaced only by a whole new one. False when a plain copy failed.
bool CopyIntoPackage(const QString& name, const QString& sourceFolder)
{
    const QString source = modKorvi::CombinePath(sourceFolder, name);
    const QString target = modKorvi::CombinePath(CurPackage->PackagePath, name);
    if (sys::IsFile(target)) {
        modInstall::ReplaceExistingFile(target, source);
        return true;
    }
    return sys::CopyOneFile(source, target);
}

// The holds on the package folders of this run: every version of its product.
std::vector<std::unique_ptr<sys::FileLock>> packageHolds;
// The command line of the setup's removal, once noted.
QStringList setupRemoval;
// RecordSetupRemoval writes this line into the removal entry when the autostart folder is the
// setup's own, and ForgetSetupRemoval looks for the same text. A changed wording would leave the
// folders of existing entries behind.
const QString MadeAutostartFolder = QStringLiteral("X-Tesmo-Made-Folder=true");

QString SetupRemover()
{
    // This program lies in the Windows folder and not under SetupPath, the folder it is told to
    // remove.
    return modKorvi::CombinePath(modSpclFolder::GetWindowsDir(), SelfDeleteProgramName);
}

QString HoldPath(const QString& packageFolder)
{
    return modKorvi::CombinePath(packageFolder, QStringLiteral(".instavo.lock"));
}

// Drops the frmEmpty instance that Main made. Each early return of Main after that point comes
// through here.
void EndQuietly()
{
    forms::Unload<instavo::frmEmpty>();
}

// Reads a package description and tells the user what makes an unusable one
// unusable. A file that could not be read at all is told by the reading
// itself, unless ownMessage: then this message is the only one.
bool ReadDescription(CPackage& package, const QString& path, bool ownMessage)
{
    // The handler is shared by all structured files, so it is silenced for this one Load and put
    // back at once, before any message or return.
    const auto report = CStructuredFile::ReportFailure;
    if (ownMessage)
        CStructuredFile::ReportFailure = nullptr;
    const bool read = package.Load(path);
    CStructuredFile::ReportFailure = report;
    QString problem = package.LoadProblem;
    if (read && !package.Files.empty())
        return true;
    // The file was read but lists nothing to install, so LoadProblem has no reason to give and
    // this text takes its place.
    if (read)
        problem = QStringLiteral("Sie enthält keine Dateien, die installiert werden könnten.");
    else if (problem == CPackage::Unreadable && !ownMessage)
        return false; // told by the reading
    forms::MsgBox(QStringLiteral("Die Setup-Informationen in der Datei \"") + path +
                      QStringLiteral("\" können nicht verwendet werden:") + CrLf + CrLf + problem + CrLf +
                      CrLf + QStringLiteral("Setup wird beendet; es wurde nichts installiert."),
                  forms::vbExclamation, PlainTitle);
    return false;
}

// Tells the user that the package's status is damaged: it stays as it is,
// and the files of the package found in its folder count.
void TellDamagedStatus(const CPackage& package)
{
    const QString status = modKorvi::CombinePath(package.PackagePath, QStringLiteral("status.ini"));
    // The same flag covers two cases: when the name status.ini is taken, the file is called
    // damaged and left alone; otherwise it is called missing.
    const QString state =
        sys::NameTaken(status)
            ? QStringLiteral(" installiert sind, ist beschädigt. Setup verändert sie nicht und nimmt ")
            : QStringLiteral(" installiert sind, fehlt. Setup nimmt ");
    forms::MsgBox(QStringLiteral("Die Datei \"") + status +
                      QStringLiteral("\", in der Setup festhält, welche Dateien von ") + package.Caption +
                      state + QStringLiteral("stattdessen die Dateien des Programms, die im Ordner \"") +
                      package.InstalledIn + QStringLiteral("\" liegen."),
                  forms::vbExclamation, MessageTitle());
}

// The package on the medium. False when the setup ends.
bool LoadFromMedium(const QString& folder)
{
    const QString source = modKorvi::WithoutTrailingSeparator(folder);
    CurPackage = std::make_shared<CPackage>();
    // A description that cannot be used leaves no trace behind.
    if (!ReadDescription(*CurPackage, modKorvi::CombinePath(source, QStringLiteral("setup.ini")), false))
        return false;
    CurPackage->SourcePath = source;
    // The folder name comes from the description, so the package must be loaded from the medium
    // before its place in the setup folder is known.
    CurPackage->PackagePath = SetupPath + QStringLiteral("Packages/") + CurPackage->PackageKey();
    // The folders really made are kept, so that a refused run can take them away in reverse order:
    // an inner folder has to go before the outer one can be empty.
    const QStringList made = modTools::CreatePath(CurPackage->PackagePath);
    if (!HoldPackage(*CurPackage)) {
        // Nothing of the refused run stays behind.
        for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
            sys::RemoveEmptyFolder(*folder);
        return false;
    }

    // The copies are made only after the hold is taken, so a second setup of the product does not
    // write into the same folder at the same time.
    if (!CopyIntoPackage(QStringLiteral("setup.ini"), source)) {
        forms::MsgBox(
            QStringLiteral("Die Datei \"setup.ini\" mit den Setup-Informationen konnte nicht auf die "
                           "Festplatte kopiert werden; Setup wird beendet."),
            forms::vbExclamation, PlainTitle);
        return false;
    }
    if (!CopyIntoPackage(QStringLiteral("eula.txt"), source)) {
        forms::MsgBox(QStringLiteral("Die Datei \"eula.txt\" konnte nicht auf die Festplatte kopiert werden; "
                                     "Setup wird beendet."),
                      forms::vbExclamation, PlainTitle);
        return false;
    }

    const QString key = modInstall::PackageRegistryKey(*CurPackage);
    // A Product value left by an earlier run means that this version is already registered, so its
    // recorded state is read instead of starting anew.
    if (!modRegTools::GetString(key, QStringLiteral("Product"), QString(), HKEY_LOCAL_MACHINE).isEmpty() &&
        sys::IsFile(modKorvi::CombinePath(CurPackage->PackagePath, QStringLiteral("setup.ini")))) {
        NewInstall = false;
        RegistrationPending = true;
        CurPackage->Load2();
        // Registered but without an installation folder, the version counts as not installed, and
        // control falls through to the new installation below.
        if (!CurPackage->InstalledIn.isEmpty()) {
            // Set again after Load2, so that the files come from the medium of this run whatever
            // the recorded state says.
            CurPackage->SourcePath = source;
            return true;
        }
    }

    // A version that is not installed yet.
    NewInstall = true;
    modRegTools::SaveString(key, QStringLiteral("Product"), CurPackage->Name, HKEY_LOCAL_MACHINE);
    modRegTools::SaveString(key, QStringLiteral("Version"), CurPackage->Version, HKEY_LOCAL_MACHINE);
    CurPackage->JournalRegistration();
    // From here on a cancel has something to undo: EndSetup rolls back because of this mark, and
    // RegistrationPending tells it about the two values just written.
    ChangesMade = true;
    RegistrationPending = true;
    modInstall::InstallFile(*CurPackage, HelperProgramName, source, HelperProgramName,
                            modKorvi::WithoutTrailingSeparator(SetupPath), false, 0, false, nullptr);
    forms::Screen.SetMousePointer(forms::vbDefault);
    // The run may have been cancelled while the helper was being installed. Main then ends without
    // showing a page.
    if (Cancelled)
        return false;
    FindOtherVersion();
    return true;
}

// An installed package by its key.
void LoadInstalled(const QString& key)
{
    // The package exists even when the key is refused or the hold fails. Its empty file list is
    // then the sign on which Main ends the run.
    CurPackage = std::make_shared<CPackage>();
    // A key that is no folder name never reaches outside the packages folder.
    if (!IsValidPackageKey(key))
        return;
    CurPackage->PackagePath = SetupPath + QStringLiteral("Packages/") + key;
    CurPackage->Load(CurPackage->PackagePath + QStringLiteral("/setup.ini"));
    NewInstall = false;
    if (!HoldPackage(*CurPackage)) {
        CurPackage->Files.clear(); // the setup ends
        return;
    }
    CurPackage->Load2();
}

// Whether this user may change what the setup folder holds; when not, the
// user is told why, with whom the installation lies, and the setup ends
// before anything is changed. caption names the product.
bool MayChangeInstallation(const QString& folder, const QString& caption)
{
    // A folder that does not exist passes, since there is nothing in it yet that could belong to
    // somebody else.
    if (!sys::IsFolder(folder) || sys::FolderTakesFiles(folder))
        return true;
    const QString product = caption.isEmpty() ? QStringLiteral("das Programm") : caption;
    // Outside the user's home, it is the system's (the administrator's).
    const bool system = !sys::IsInsideFolder(folder, sys::HomeFolder(), true);
    const QString cause =
        system ? QStringLiteral("Die Installation von ") + product +
                     QStringLiteral(" gehört dem System: Sie wurde vom Administrator eingerichtet, und Ihnen "
                                    "fehlt die Berechtigung, die Dateien im Ordner \"") +
                     folder + QStringLiteral("\" zu ändern.")
               : QStringLiteral("Ihnen fehlt die Berechtigung, die Installation von ") + product +
                     QStringLiteral(" im Ordner \"") + folder +
                     QStringLiteral("\" zu ändern, oder der Ordner ist schreibgeschützt.");
    const QString remedy =
        system ? QStringLiteral("Bitte starten Sie Setup als Administrator (zum Beispiel mit \"sudo\"), "
                                "um die Installation zu ändern oder zu deinstallieren.")
               : QStringLiteral("Bitte starten Sie Setup als der Benutzer, der das Programm installiert hat, "
                                "oder als Administrator.");
    forms::MsgBox(cause + CrLf + CrLf + remedy + CrLf + CrLf +
                      QStringLiteral("Setup wird beendet; an der Installation wurde nichts verändert."),
                  forms::vbExclamation, PlainTitle);
    return false;
}

// The caption of the package that the command line names, for a message
// before the package is loaded.
QString CaptionOf(const CommandLine& line)
{
    // The value means a folder of the medium for an installation and a package key otherwise, so
    // the description is looked for in two different places.
    const QString description =
        line.command == Command::Install
            ? modKorvi::CombinePath(line.value, QStringLiteral("setup.ini"))
            : SetupPath + QStringLiteral("Packages/") + line.value + QStringLiteral("/setup.ini");
    // The key is tested before any file is read through it. An empty caption makes
    // MayChangeInstallation speak of "das Programm".
    if ((line.command == Command::Maintain && !IsValidPackageKey(line.value)) || !sys::IsFile(description))
        return QString();
    // Silenced because this reading only serves a caption; a broken description is told when the
    // package is loaded in earnest.
    const auto report = CStructuredFile::ReportFailure;
    CStructuredFile::ReportFailure = nullptr;
    CPackage package;
    package.Load(description);
    CStructuredFile::ReportFailure = report;
    return package.Caption;
}

void Refuse()
{
    forms::MsgBox(
        QStringLiteral("Dieses Programm ist das Installationsprogramm für Tesmo-Produkte. Sie können es "
                       "jedoch nicht direkt starten. Klicken Sie im Startmenü oder auf dem Desktop mit "
                       "der rechten Maustaste auf das gewünschte Programm und dann auf \"Setup\" oder "
                       "starten Sie das Setup auf dem Installationsmedium, um das "
                       "Installationsprogramm für ein Tesmo-Produkt zu starten."),
        forms::vbExclamation, PlainTitle);
}

// An installed package of the setup folder, with its status.
std::shared_ptr<CPackage> InstalledPackage(const QString& key)
{
    // Null stands for an invalid key, a missing description or one that does not load. Callers
    // walk through registry keys and skip such packages, so one broken entry does not stop their
    // search.
    if (!IsValidPackageKey(key))
        return nullptr;
    auto package = std::make_shared<CPackage>();
    package->PackagePath = SetupPath + QStringLiteral("Packages/") + key;
    const QString description = package->PackagePath + QStringLiteral("/setup.ini");
    if (!sys::IsFile(description) || !package->Load(description))
        return nullptr;
    package->Load2();
    return package;
}

// The helper's copy removes the setup once it has ended.
void StartSetupRemoval()
{
    // The arguments may have been recorded earlier in the run. Recording them again would read
    // values that the first time has already deleted, and the Program Files folder would be lost
    // from the list.
    if (setupRemoval.isEmpty())
        RecordSetupRemoval();
    shell::StartProgram(SetupRemover(), setupRemoval);
}

// An uninstall killed on its last steps, found by the maintenance of its
// package: the uninstall takes the package's uninstall entry away before its
// description, so where both are gone nothing is left of the package but its
// records. They go now, and after the last package the setup too. True when
// this run has nothing more to do.
bool FinishKilledUninstall(const QString& key)
{
    // Only a setup running from the default folder finishes such an uninstall; from any other
    // place the records are left alone.
    if (!IsValidPackageKey(key) ||
        modKorvi::ComparablePath(SetupPath) != modKorvi::ComparablePath(DefaultSetupFolder()))
        return false;
    const QString folder = SetupPath + QStringLiteral("Packages/") + key;
    if (sys::NameTaken(modKorvi::CombinePath(folder, QStringLiteral("setup.ini"))) ||
        !modRegTools::GetString(modInstall::UninstallRegistryKey(key), QStringLiteral("UninstallString"),
                                QString(), HKEY_LOCAL_MACHINE)
             .isEmpty())
        return false;
    // Two states count as a killed uninstall. Either the key is still registered and its records
    // must go, or no package is registered at all and only the removal of the setup is left. With
    // other packages registered but not this one, nothing is done.
    const QStringList packages = modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE);
    const bool registered = std::any_of(packages.begin(), packages.end(), [&](const QString& other) {
        return other.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (!registered && !packages.isEmpty())
        return false; // a package this setup never had
    if (registered) {
        // Another setup that still works on it keeps it.
        sys::FileLock::Result result{};
        auto hold = sys::FileLock::Take(HoldPath(folder), &result);
        if (result == sys::FileLock::Result::HeldElsewhere)
            return false;
        CPackage left;
        // The description is gone, so the package is built from its folder alone, which is what
        // the journal's removal gets to work with.
        left.PackagePath = folder;
        for (const char* name : {"status.ini", "eula.txt"})
            sys::DeleteOneFile(modKorvi::CombinePath(folder, QString::fromLatin1(name)));
        left.RemoveJournal();
        modInstall::DeleteKeyAndEmptyParents(modInstall::PackageRegistryKey(key), HKEY_LOCAL_MACHINE);
        // The lock file lies inside the folder that is removed next, so the hold is given up
        // first.
        hold.reset();
        sys::RemoveEmptyFolder(folder);
        // Asked again after the deletion: with another package still registered the setup stays,
        // and the run is finished.
        if (!modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE).isEmpty())
            return true;
    }
    if (modInstall::RemoveSetupAfterLastPackage())
        StartSetupRemoval();
    return true;
}

} // namespace

// Switches are compared without regard to case, and the number of arguments must fit. Whatever is
// not recognised gives a default CommandLine.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {};
    const QString& first = arguments[0];
    if (arguments.size() == 2 && SameSwitch(first, "-o"))
        return {Command::Open, arguments[1]};
    // This switch alone is recognised even with a wrong number of arguments: "-ifp" without a
    // folder ends quietly in Main, while "-m" without a key falls through to the default.
    if (SameSwitch(first, "-ifp"))
        return arguments.size() == 2
                   ? CommandLine{Command::Install, modKorvi::WithoutTrailingSeparator(arguments[1])}
                   : CommandLine{Command::InstallIncomplete, QString()};
    if (arguments.size() == 2 && SameSwitch(first, "-m"))
        return {Command::Maintain, arguments[1]};
    return {};
}

// Starts a program only if it is the main program of an installed package. An unknown path returns
// false without a message; a known one that is missing or does not start is told to the user.
bool StartRegisteredProgram(const QString& program)
{
    if (program.isEmpty())
        return false;
    // Both sides are brought into comparable form, so that differences in spelling do not hide a
    // match.
    const QString wanted = modKorvi::ComparablePath(program);
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        const auto package = InstalledPackage(key);
        if (!package || package->InstalledIn.isEmpty() || package->EXEFile.isEmpty())
            continue;
        if (modKorvi::ComparablePath(modInstall::ProgramPath(*package)) != wanted)
            continue;
        // The link of an installed product that does not start says why.
        if (!sys::IsFile(program)) {
            forms::MsgBox(package->Caption + QStringLiteral(" kann nicht gestartet werden, da das Programm \"") +
                              program +
                              QStringLiteral("\" nicht mehr vorhanden ist. Möglicherweise wurde es gelöscht oder "
                                             "verschoben. Bitte installieren Sie ") +
                              package->Caption + QStringLiteral(" erneut."),
                          forms::vbExclamation, PlainTitle);
            return false;
        }
        if (shell::StartProgram(program, {}, package->InstalledIn))
            return true;
        forms::MsgBox(package->Caption + QStringLiteral(" konnte nicht gestartet werden: Das Programm \"") +
                          program + QStringLiteral("\" lässt sich nicht ausführen."),
                      forms::vbExclamation, PlainTitle);
        return false;
    }
    return false;
}

// Finds the installed package whose folder contains the given one; the first match in registry
// order wins. The packages this run works on are left out, because their own folder is no
// conflict.
std::shared_ptr<CPackage> PackageOwningFolder(const QString& folder)
{
    const auto same = [](const std::shared_ptr<CPackage>& package, const QString& key) {
        return package && package->PackageKey().compare(key, Qt::CaseInsensitive) == 0;
    };
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        if (same(CurPackage, key) || same(PackageToRemove, key))
            continue;
        const auto package = InstalledPackage(key);
        if (package && !package->InstalledIn.isEmpty() &&
            sys::IsInsideFolderOnDisk(folder, package->InstalledIn, true))
            return package;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CPackage>> OtherVersions(const CPackage& package)
{
    std::vector<std::shared_ptr<CPackage>> others;
    if (package.Name.isEmpty())
        return others;
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        if (key.compare(package.PackageKey(), Qt::CaseInsensitive) == 0 ||
            modRegTools::GetString(modInstall::PackageRegistryKey(key), QStringLiteral("Product"),
                                   QString(), HKEY_LOCAL_MACHINE)
                    .compare(package.Name, Qt::CaseInsensitive) != 0)
            continue;
        auto other = InstalledPackage(key);
        // A registered version without an uninstall entry is left out, so an installation that
        // never got that far is not counted as a version.
        if (other && !modRegTools::GetString(modInstall::UninstallRegistryKey(*other),
                                             QStringLiteral("UninstallString"), QString(), HKEY_LOCAL_MACHINE)
                          .isEmpty())
            others.push_back(std::move(other));
    }
    // The newest version comes first: 2.0 against 1.5 compares greater than zero and goes ahead.
    // Equal versions keep their registry order.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        return modVersion::ComparePackageVersions(a->Version, b->Version) > 0;
    });
    return others;
}

// Shows the version only when another one is installed, where the plain caption would fit both.
QString CaptionAmongVersions(const CPackage& package)
{
    return OtherVersions(package).empty() ? package.Caption : package.CaptionWithVersion();
}

// Passes the folders this package made, as far as they still exist, to the other installed
// packages that can be loaded. Each of them gets the record, because nobody knows which will be
// uninstalled last and has to remove the folders. With no folder left, no status is rewritten.
void HandOverCreatedPaths(const CPackage& package)
{
    QStringList left;
    for (const QString& folder : package.CreatedPaths) {
        if (modKorvi::DirExists(folder))
            left << folder;
    }
    if (left.isEmpty())
        return;
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        if (key.compare(package.PackageKey(), Qt::CaseInsensitive) == 0)
            continue;
        const auto other = InstalledPackage(key);
        if (!other)
            continue;
        for (const QString& folder : std::as_const(left))
            other->AddCreatedPath(folder);
        // Its status names what it made; a damaged status leaves the record beside it.
        other->SaveCreatedPaths();
        other->SaveStatus();
    }
}

// The result ends with a slash, like SetupPath, so a program name can be appended to it directly.
QString DefaultSetupFolder()
{
    // Made only when the setup is copied there.
    return sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, false) + QStringLiteral("/Tesmo/Setup/");
}

// Makes the folder and notes in the registry when the Program Files folder was made along with it.
// If "/p" and "/p/x" are both new and programFiles is "/p/", "/p" alone is noted; a folder that
// was there before is never noted and so not removed later.
void CreateSetupPath(const QString& folder, const QString& programFiles)
{
    const QString noted = modKorvi::WithoutTrailingSeparator(programFiles);
    for (const QString& made : modTools::CreatePath(folder)) {
        if (made == noted)
            modRegTools::SaveString(modInstall::SetupKey, modInstall::MadeProgramFilesValue, made,
                                    HKEY_LOCAL_MACHINE);
    }
}

// True means that the start has been dealt with, also when the description was unusable and the
// user was told. False means that no installed copy was started and the caller still has to act.
bool StartFromMedium(const QString& programFolder)
{
    const QString medium = modKorvi::WithoutTrailingSeparator(programFolder);
    const QString description = modKorvi::CombinePath(medium, QStringLiteral("setup.ini"));
    if (!sys::IsFile(description))
        return false;
    const QString folder = DefaultSetupFolder();
    // Already running from the setup folder, so there is nothing to copy, and a restart would only
    // start the same program again.
    if (modKorvi::ComparablePath(folder) == modKorvi::ComparablePath(medium))
        return false;
    // A medium whose description cannot be used says so, and nothing of the
    // setup is copied.
    CPackage package;
    if (!ReadDescription(package, description, true))
        return true;
    CreateSetupPath(folder, sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, false));
    const QString source = modKorvi::CombinePath(medium, SetupProgramName);
    const QString target = folder + SetupProgramName;
    // An installed setup program of a later version stays.
    if (!sys::IsFile(target))
        sys::CopyOneFile(source, target);
    else if (modVersion::CompareFileVersions(target, source) != 1)
        modInstall::ReplaceExistingFile(target, source);
    if (!sys::IsFile(target))
        return false;
    // The installed copy gets the medium as its argument, which ParseCommandLine turns into
    // Command::Install, and the run goes on there.
    return shell::StartProgram(target, {QStringLiteral("-ifp"), medium}, folder);
}

// The order matters: write access is tested before any folder is made, the folders come before the
// package, and the package comes before the title and the first page. A failing step closes the
// run through EndQuietly.
void Main(const QStringList& arguments, const QString& programFolder)
{
    const CommandLine line = ParseCommandLine(arguments);
    SetupPath = programFolder;
    if (!SetupPath.endsWith(u'/'))
        SetupPath += u'/';

    // A link starts its program.
    if (line.command == Command::Open) {
        StartRegisteredProgram(line.value);
        return;
    }

    modTools::ReadWindowsVersion();
    NewInstall = false;
    RestartNeeded = false;
    SetupTitle = QStringLiteral("Tesmo Setup: ");
    InstallWizardProcedures();
    forms::Instance<instavo::frmEmpty>();
    // A setup folder this user may not write (the administrator's) is not
    // touched at all.
    if ((line.command == Command::Install || line.command == Command::Maintain) &&
        !MayChangeInstallation(modKorvi::WithoutTrailingSeparator(SetupPath), CaptionOf(line))) {
        EndQuietly();
        return;
    }
    // The registry value has priority and the special folder is only the fallback. The path is
    // kept without a trailing separator, the form in which CreateSetupPath compares it.
    ProgramFilesPath = modKorvi::WithoutTrailingSeparator(
        modRegTools::GetString(CurrentVersionKey, QStringLiteral("ProgramFilesDir"),
                               sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, false), HKEY_LOCAL_MACHINE));
    // The packages folder may lie below Program Files, so this first call may already make that
    // folder. Both calls therefore get its path, and whichever makes it leaves the note.
    CreateSetupPath(SetupPath + QStringLiteral("Packages"), ProgramFilesPath);
    CreateSetupPath(ProgramFilesPath, ProgramFilesPath);

    switch (line.command) {
    case Command::Install:
        if (!LoadFromMedium(line.value)) {
            EndQuietly();
            return;
        }
        break;
    case Command::Maintain:
        // Comes before LoadInstalled, which needs the description that a killed uninstall has
        // already taken away.
        if (FinishKilledUninstall(line.value)) {
            EndQuietly();
            return;
        }
        LoadInstalled(line.value);
        break;
    case Command::InstallIncomplete:
        EndQuietly();
        return;
    default:
        EndQuietly();
        Refuse();
        return;
    }

    // A package without files ends the setup quietly; the title names the package.
    if (!CurPackage || CurPackage->Files.empty()) {
        EndQuietly();
        return;
    }
    // The description is known to be usable only here, so the caption is appended at this point
    // and not before.
    SetupTitle += CurPackage->Caption;
    // Nor is an installation folder this user may not write.
    if (!NewInstall && !MayChangeInstallation(CurPackage->InstalledIn, CurPackage->Caption)) {
        // The holds are given up at once, so a setup started with more rights is not refused while
        // this process is still ending.
        packageHolds.clear();
        EndQuietly();
        return;
    }
    if (CurPackage->StatusDamaged)
        TellDamagedStatus(*CurPackage);
    // What a killed run left beside the files (a repair's side copies) goes now.
    CurPackage->RemoveLeftTemporaryCopies();

    // The first page.
    if (!NewInstall)
        ShowPage(forms::Instance<instavo::frmMaintenance>());
    else if (!OtherPackage)
        ShowPage(forms::Instance<instavo::frmStart>());
    else
        ShowPage(forms::Instance<instavo::frmOtherInstalled>());
}

void FindOtherVersion()
{
    if (!CurPackage || !modVersion::HasPackageVersion(CurPackage->Version))
        return;
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        const QString path = modInstall::PackageRegistryKey(key);
        if (modRegTools::GetString(path, QStringLiteral("Product"), QString(), HKEY_LOCAL_MACHINE)
                .compare(CurPackage->Name, Qt::CaseInsensitive) != 0)
            continue;
        const QString version =
            modRegTools::GetString(path, QStringLiteral("Version"), QStringLiteral("a"), HKEY_LOCAL_MACHINE);
        if (!modVersion::HasPackageVersion(version))
            continue;
        const int order = modVersion::ComparePackageVersions(version, CurPackage->Version);
        // An equal version is the package itself or the same release, not another version to
        // replace.
        if (order == 0)
            continue;
        OtherPackage = std::make_shared<CPackage>();
        OtherPackage->PackagePath = SetupPath + QStringLiteral("Packages/") + key;
        if (!IsValidPackageKey(key) ||
            !OtherPackage->Load(OtherPackage->PackagePath + QStringLiteral("/setup.ini"))) {
            OtherPackage.reset();
            continue;
        }
        OtherPackage->Load2();
        OtherIsNewer = order > 0;
        if (OtherIsNewer)
            return;
    }
}

// Replaces the current page by another, which takes over its centre. The page is loaded first
// because its size is needed for the placing.
void ShowPage(forms::Form& Page)
{
    Page.Load();
    if (!CurPage) {
        // The first page is centred on the screen: with a left edge of 0, a width of 1920 and a
        // page 600 wide, it starts at (1920 - 600) / 2 = 660.
        const QRect screen = forms::Screen.Bounds();
        Page.Move(screen.left() + (screen.width() - Page.Width()) / 2,
                  screen.top() + (screen.height() - Page.Height()) / 2);
    } else if (CurPage != &Page) {
        // Computed before the old page is unloaded, as its position is needed. A page 400 wide
        // after one 600 wide at 660 starts at 660 + 100 = 760. Showing the same page again moves
        // and unloads nothing.
        Page.Move(CurPage->Left() + (CurPage->Width() - Page.Width()) / 2,
                  CurPage->Top() + (CurPage->Height() - Page.Height()) / 2);
        forms::Unload(*CurPage);
    }
    Page.SetCaption(SetupTitle);
    // The previous handle would be lost when the variable is overwritten, so it is destroyed
    // first.
    if (SetupIcon)
        GetIconModule::DestroyIcon(SetupIcon);
    SetupIcon = modTools::GetFileIcon(SetupPath + SetupProgramName, true, false);
    modWindowIcon::SetWindowIcons(Page, SetupIcon, nullptr);
    Page.Show();
    CurPage = &Page;
}

void StartInstallation()
{
    // Set before the uninstall begins, so that a cancel during it asks the user instead of rolling
    // back without a question.
    InstallStarted = true;
    if (PackageToRemove) {
        RegistrationPending = false;
        // For an update the new package is passed along; otherwise a null pointer says that
        // nothing follows in its place. The third argument tells whether the package is removed
        // from under its own setup.
        modInstall::UninstallPackage(*PackageToRemove, IsUpdate ? CurPackage.get() : nullptr,
                                     PackageToRemove == CurPackage, false);
    }
    // The uninstall can end in a cancel, after which EndSetup has closed the pages and no new one
    // may open.
    if (Cancelled)
        return;
    ShowPage(forms::Instance<instavo::frmInstalling>());
}

QString CancelQuestion()
{
    return QStringLiteral(
               "Es wurden bereits Dateien installiert. Möchten Sie die Installation rückgängig machen?") +
           CrLf + CrLf +
           QStringLiteral(
               "- Klicken Sie auf Ja, um die Installation rückgängig zu machen. Bereits installierte "
               "Dateien werden dann gelöscht.") +
           CrLf +
           QStringLiteral(
               "- Klicken Sie auf Nein, um die bereits installierten Dateien beizubehalten. Wenn Sie das "
               "Installationsprogramm später erneut starten, können Sie die Installation entweder "
               "fortsetzen oder die bereits installierten Dateien entfernen lassen.") +
           CrLf +
           QStringLiteral("- Klicken Sie auf Abbrechen, wenn Sie die Installation doch fortsetzen möchten.");
}

// Serves both the finished run and a cancel at any time. It returns with the run still alive when
// the user chooses to go on; otherwise it closes the pages, saves the status, gives up the holds
// and at last starts the removal of the setup if that was asked for.
void EndSetup()
{
    if (Cancelled)
        return;
    // Kept so that the pointer can be put back on the two ways where the user decides to continue.
    const int pointer = forms::Screen.MousePointer();

    // Whether what was installed goes again.
    int32_t answer = 0;
    if (ChangesMade && !SetupDone) {
        if (!InstallStarted) {
            // Before the installation starts there is only the registration and the helper, so
            // they are undone without a question.
            answer = forms::vbYes;
        } else {
            forms::Screen.SetMousePointer(forms::vbDefault);
            if (PackageToRemove) {
                const QString text =
                    IsUpdate ? QStringLiteral(
                                   "Wenn Sie Setup jetzt abbrechen, können Sie auch die bisher installierte "
                                   "Version dieses Programms nicht mehr verwenden. Möchten Sie Setup "
                                   "wirklich abbrechen?")
                             : QStringLiteral(
                                   "Die bisherige Installation dieses Programms wurde bereits deinstalliert. "
                                   "Wenn Sie Setup jetzt abbrechen, können Sie auch die bisherige Version "
                                   "nicht mehr verwenden. Möchten Sie Setup wirklich abbrechen?");
                // This question comes first because the earlier installation has already been
                // touched. No is the default button, so a hasty Enter keeps the setup running.
                if (forms::MsgBox(text, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2,
                                  SetupTitle) == forms::vbNo) {
                    forms::Screen.SetMousePointer(pointer);
                    return;
                }
            }
            // Cancel is the default button and means going on with the installation. Yes leads to
            // the rollback below, and No ends the setup but keeps the files.
            answer = forms::MsgBox(CancelQuestion(),
                                   forms::vbYesNoCancel | forms::vbExclamation | forms::vbDefaultButton3,
                                   SetupTitle);
            if (answer == forms::vbCancel) {
                forms::Screen.SetMousePointer(pointer);
                return;
            }
        }
    }

    // A package that worked before this run keeps its installation: only
    // what this run added goes.
    if (answer == forms::vbYes && CurPackage) {
        // A repair has NewInstall false and no PackageToRemove, so this is true and the old
        // installation stays. If CurPackage was itself removed first, nothing of the old
        // installation is left to keep, and it is false.
        const bool installedBefore = !NewInstall && PackageToRemove != CurPackage;
        modInstall::RollBackInstallation(*CurPackage, installedBefore, RegistrationPending);
    }

    if (CurPage)
        forms::Unload(*CurPage);
    // Also stops a second call at the top of this function, so the closing steps below run once
    // for the run.
    Cancelled = true;
    CurPage = nullptr;
    forms::DoEvents();
    forms::Unload<instavo::frmEmpty>();
    // A package already removed is not saved, since that would write a status for something that
    // no longer exists.
    if (CurPackage && !CurPackage->Removed)
        CurPackage->SaveStatus();
    // Given up only after the status is written, so that another setup does not read or change it
    // halfway.
    packageHolds.clear();
    if (SetupIcon) {
        GetIconModule::DestroyIcon(SetupIcon);
        SetupIcon = nullptr;
    }
    forms::Screen.SetMousePointer(forms::vbDefault);

    // The helper's copy removes the setup once it has ended, and the Program
    // Files folder when the setup made it.
    if (DeleteSetup)
        StartSetupRemoval();
}

// Notes how the setup itself is to be removed, in memory for StartSetupRemoval and in an autostart
// entry. If this run does not get to start the removal, the desktop starts it at the next login.
// The records in the registry must be read before the end of this function deletes them.
void RecordSetupRemoval()
{
    // The helper gets the setup program, the switch and the setup folder in this order; a Program
    // Files folder made by the setup follows as the last argument when there is one.
    setupRemoval = {SetupPath + SetupProgramName, QStringLiteral("/d"),
                    modKorvi::WithoutTrailingSeparator(SetupPath)};
    const QString made = modRegTools::GetString(modInstall::SetupKey, modInstall::MadeProgramFilesValue,
                                                QString(), HKEY_LOCAL_MACHINE);
    if (!made.isEmpty())
        setupRemoval.append(made);
    // The autostart folder goes with the entry when the setup made it, for
    // the entry or for a start entry before.
    const QString autostart = modKorvi::GetFolderPart(SetupRemovalEntry(false));
    // Asked before SetupRemovalEntry(true) below, which creates the folder: afterwards it would
    // exist in any case, and a folder made here would no longer be recognised.
    const bool madeAutostart = !sys::IsFolder(autostart) || modInstall::SetupMadeAutostart(autostart);
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=Tesmo Setup"), QStringLiteral("NoDisplay=true"),
                      QStringLiteral("Exec=") +
                          modInstall::ExecLine(QStringList{SetupRemover()} + setupRemoval)};
    if (madeAutostart)
        lines.append(MadeAutostartFolder);
    // The records of what the setup made go only once the entry that
    // removes it holds them: a kill or a failed write in between keeps them.
    if (!sys::WriteTextLines(SetupRemovalEntry(true), lines, QStringLiteral("\n")))
        return;
    for (const QString& value : {modInstall::MadeProgramFilesValue, modInstall::MadeAutostartValue})
        modRegTools::DeleteValue(modInstall::SetupKey, value, HKEY_LOCAL_MACHINE);
    // Takes the setup's key away only if nothing else is left in it.
    modRegTools::DeleteEmptyKeys(modInstall::SetupKey, HKEY_LOCAL_MACHINE);
}

// With create false the path is only named. The callers that look or delete use this, so that
// asking for the entry does not bring the folder into being.
QString SetupRemovalEntry(bool create)
{
    return sys::SpecialFolderPath(sys::CSIDL_STARTUP, create) +
           QStringLiteral("/tesmo-setup-removal.desktop");
}

void ForgetSetupRemoval()
{
    const QString entry = SetupRemovalEntry(false);
    QByteArray text;
    // The mark must be read before the entry is deleted. If the entry is missing or cannot be
    // read, the folder counts as somebody else's and stays.
    const bool madeFolder = sys::ReadFileBytes(entry, &text) && text.contains(MadeAutostartFolder.toUtf8());
    sys::DeleteOneFile(entry);
    if (madeFolder)
        sys::RemoveEmptyFolder(modKorvi::GetFolderPart(entry));
}

bool HoldPackage(const CPackage& package)
{
    // Every version of the product: a setup of one version may remove or
    // replace another. The folders in one order, so that of two setups
    // starting at once one gets them all.
    QStringList folders{package.PackagePath};
    for (const QString& key : modRegTools::GetSubKeys(modInstall::PackagesKey, HKEY_LOCAL_MACHINE)) {
        const QString product = modRegTools::GetString(modInstall::PackageRegistryKey(key),
                                                       QStringLiteral("Product"), QString(), HKEY_LOCAL_MACHINE);
        const QString folder = SetupPath + QStringLiteral("Packages/") + key;
        // The package's own folder may be registered as well; it is added once only, so the run
        // does not meet its own hold and take it for another setup.
        if (IsValidPackageKey(key) && !product.isEmpty() &&
            product.compare(package.Name, Qt::CaseInsensitive) == 0 && !folders.contains(folder))
            folders.append(folder);
    }
    std::sort(folders.begin(), folders.end());
    // Collected apart from packageHolds until all folders are through. A refusal then gives up
    // just the holds of this call and leaves earlier ones in place.
    std::vector<std::unique_ptr<sys::FileLock>> holds;
    for (const QString& folder : folders) {
        sys::FileLock::Result result{};
        auto hold = sys::FileLock::Take(HoldPath(folder), &result);
        if (result == sys::FileLock::Result::HeldElsewhere) {
            // Released before the message box opens, because the box may stay open for long and
            // the other versions would be blocked all that time.
            holds.clear();
            forms::MsgBox(
                QStringLiteral("Für ") + package.Caption +
                    QStringLiteral(" läuft bereits ein anderes Setup. Bitte beenden Sie zuerst dieses Setup "
                                   "und starten Sie Setup dann erneut."),
                forms::vbExclamation, PlainTitle);
            return false;
        }
        // A folder that cannot hold the mark (read-only) is not held.
        if (hold)
            holds.push_back(std::move(hold));
    }
    for (auto& hold : holds)
        packageHolds.push_back(std::move(hold));
    return true;
}

// Gives up the hold on one package folder, for instance before the folder is removed; the holds on
// other versions stay. The path must be built by HoldPath as when it was taken, since the two are
// compared as text.
void ReleasePackage(const CPackage& package)
{
    const QString path = HoldPath(package.PackagePath);
    std::erase_if(packageHolds, [&](const auto& hold) { return hold->Path() == path; });
}

// Puts the variables of this module back to their starting values, so that Main can run again in
// the same process. The failure handler of CStructuredFile is not touched and stays connected.
void ResetState()
{
    packageHolds.clear();
    setupRemoval.clear();
    SetupTitle.clear();
    SetupPath.clear();
    ProgramFilesPath.clear();
    CurPackage.reset();
    OtherPackage.reset();
    PackageToRemove.reset();
    FilesRemained = FoldersRemained = RestartNeeded = DeleteSetup = false;
    InstallStarted = SetupDone = NewInstall = OtherIsNewer = false;
    IsUpdate = Repair = FixedFolder = ChangesMade = Cancelled = RegistrationPending = false;
    if (SetupIcon)
        GetIconModule::DestroyIcon(SetupIcon);
    SetupIcon = nullptr;
    // The page is only forgotten here, not unloaded; EndSetup is what closes it.
    CurPage = nullptr;
    CancelSetupProcedure = nullptr;
    AskVersionConflict = nullptr;
    ShowUninstallPage = nullptr;
    ShowInstallProgress = nullptr;
}

} // namespace modSetup
