// Installing and removing whole packages.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "core/modSpclFolder.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

#include <vector>

using namespace registry;

namespace modInstall {

namespace {

const QString CurrentVersion = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion");

// Runs a macro group and lets events run; false when the setup was cancelled.
bool RunMacro(const CMacro& macro, CPackage& package)
{
    macro.Execute(package);
    forms::DoEvents();
    return !modSetup::Cancelled;
}

// The path of an installed file.
QString InstalledPath(const CFile& file)
{
    return modKorvi::CombinePath(file.InstalledIn,
                                 file.DestinationName.isEmpty() ? file.Name : file.DestinationName);
}

// Repairs one installed file: the installed copy waits under a side name
// while the file is installed again, and comes back with its registration,
// count and status when that fails.
void RepairFile(CPackage& package, CFile& file, CStringLongStringStack* pending)
{
    const CFile before = file;
    if (!UninstallFile(file, true))
        return;
    const QString path = InstalledPath(before);
    const QString side = modKorvi::CombinePath(
        before.InstalledIn,
        modKorvi::GetUniqueFileName(before.InstalledIn, modKorvi::GetFilePart(path), true));
    // A run killed before the end finds the side copy through the journal.
    package.RecordSideCopy(side, path);
    const bool moved = sys::RenameOneFile(path, side, false);
    InstallPackageFile(package, file, pending);
    file.InstalledNow = false; // it was there before this run
    if (file.Installed != 0) {
        if (moved)
            sys::DeleteOneFile(side);
        return;
    }
    if (moved)
        sys::RenameOneFile(side, path, true);
    file.Installed = before.Installed;
    file.InstalledIn = before.InstalledIn;
    file.Copied = before.Copied;
    if (file.SharedFile)
        modTools::AddSharedFileRef(path, false);
    RegisterFile(path, file.Register);
    if (file.Register == 2)
        RegisterTypeLibrary(path);
}

} // namespace

void DeleteKeyAndEmptyParents(const QString& key, HKEY root)
{
    modRegTools::DeleteKeyTree(key, root);
    QString last;
    modRegTools::DeleteEmptyKeys(modRegTools::SplitKeyPath(key, last), root);
}

QString PackageRegistryKey(const QString& packageKey)
{
    return PackagesKey + u'\\' + packageKey;
}

QString PackageRegistryKey(const CPackage& package)
{
    return PackageRegistryKey(package.PackageKey());
}

QString UninstallRegistryKey(const QString& packageKey)
{
    return CurrentVersion + QStringLiteral("\\Uninstall\\Tesmo Setup - ") + packageKey;
}

QString UninstallRegistryKey(const CPackage& package)
{
    return UninstallRegistryKey(package.PackageKey());
}

QString AppPathRegistryKey(const CPackage& package)
{
    return CurrentVersion + QStringLiteral("\\App Paths\\") + package.EXEFile;
}

void InstallPackage(CPackage& package, bool repair, bool asUpdate)
{
    // Nothing of a description that could not be used is installed or registered.
    if (package.LoadFailed)
        return;
    // What a run killed during a copy left goes first.
    package.RemoveLeftTemporaryCopies();
    CStringLongStringStack pending;
    const double start = sys::GetClock();

    // The files, each copied and flushed aside while the page shows how far
    // the installation is.
    std::vector<CFile*> due;
    for (const auto& file : package.Files) {
        if ((!repair && file->Installed == 0) || (repair && file->Installed > 0 && !file->DontOverwrite))
            due.push_back(file.get());
    }
    const int total = int(due.size());
    for (int i = 0; i < total; ++i) {
        CFile& file = *due[size_t(i)];
        if (modSetup::ShowInstallProgress)
            modSetup::ShowInstallProgress(i, total,
                                          file.DestinationName.isEmpty() ? file.Name : file.DestinationName);
        RunFileStepAside([&] {
            if (repair)
                RepairFile(package, file, &pending);
            else
                InstallPackageFile(package, file, &pending);
        });
        if (modSetup::Cancelled)
            return;
        forms::DoEvents();
    }
    if (modSetup::ShowInstallProgress)
        modSetup::ShowInstallProgress(total, total, QString());
    // The status as soon as the files are in place: a run that ends before
    // the setup does (killed on a later page) leaves a package that can be
    // started, maintained and removed.
    package.SaveStatus();

    // The registration.
    if (!repair) {
        modSetup::RegistrationPending = false;
        if (!package.EXEFile.isEmpty()) {
            RegisterLinkClass(package);
            RegisterAppPath(package);
        }
        InstallProgramIcons(package);
        const QString key = UninstallRegistryKey(package);
        modRegTools::SaveString(key, QStringLiteral("DisplayName"), package.CaptionWithVersion(),
                                HKEY_LOCAL_MACHINE);
        modRegTools::SaveString(key, QStringLiteral("UninstallString"),
                                u'"' + modSetup::SetupPath + modSetup::SetupProgramName +
                                    QStringLiteral("\" -m \"") + package.PackageKey() + u'"',
                                HKEY_LOCAL_MACHINE);
        if (!package.EXEFile.isEmpty())
            modRegTools::SaveString(key, QStringLiteral("DisplayIcon"),
                                    ProgramPath(package) + QStringLiteral(",0"), HKEY_LOCAL_MACHINE);
    }

    // The macros.
    if (!RunMacro(asUpdate ? package.OnUpdate : package.OnFreshInstall, package) ||
        !RunMacro(package.OnInstall, package))
        return;

    // Files in use take their places at the next start: the old one goes
    // first, then the side copy takes its name.
    for (int32_t i = 1; i <= pending.Count(); ++i) {
        if (!sys::IsFile(pending.ItemData(i)))
            continue;
        RenameAtRestart(pending.ItemText(i), QString());
        RenameAtRestart(pending.ItemData(i), pending.ItemText(i));
    }

    // The progress page stays at least a second.
    forms::DoEventsUntil(start + 1.0);
}

bool UninstallPackage(CPackage& package, CPackage* newPackage, bool keepRecords, bool registrationPending)
{
    const double start = sys::GetClock();
    if (modSetup::ShowUninstallPage)
        modSetup::ShowUninstallPage(package.Name + u' ' + package.Version);
    forms::DoEvents();

    // The macros.
    if (!RunMacro(newPackage ? package.OnUninstallAtUpdate : package.OnCompleteUninstall, package) ||
        !RunMacro(package.OnUninstall, package))
        return false;

    // The files; those the new version ships stay for it, and what a
    // run killed during a copy left goes.
    package.RemoveLeftTemporaryCopies();
    modSetup::FilesRemained = false;
    modSetup::FoldersRemained = false;
    bool gone = true;
    for (const auto& file : package.Files) {
        if (file->Installed <= 0)
            continue;
        const auto successor = newPackage ? newPackage->File(file->Name) : nullptr;
        if (successor) {
            if (file->SharedFile)
                modTools::ReleaseSharedFileRef(InstalledPath(*file));
            // The new version takes over the claim on a file this setup wrote.
            successor->Copied = file->Copied;
            successor->InstalledIn = file->InstalledIn;
        } else {
            // A file the setup wrote and could not delete keeps the product;
            // one that stays by its description, or for another program, does not.
            if (UninstallFile(*file, false) && file->Copied && !file->DontUninstall)
                gone = false;
        }
    }

    // The new version also takes over the folders the setup made.
    if (newPackage) {
        for (const QString& folder : package.CreatedPaths)
            newPackage->RecordCreatedPath(folder);
    }

    // What the versions of the product share (the settings, the file types
    // its program registered, its icons, the program's path and the start
    // with the login) stays while another installed version remains, newest
    // first, which then owns it; it goes with the last.
    std::vector<std::shared_ptr<CPackage>> others;
    if (!newPackage)
        others = modSetup::OtherVersions(package);
    const CPackage* heir = others.empty() ? nullptr : others.front().get();

    if (!newPackage && !registrationPending && !heir)
        DeletePackageRegKeys(package);

    // Links, link class and application path.
    if (!registrationPending) {
        // Folders that do not exist hold no links and are not made for the search.
        const QString suffix = GetLinkSuffix(package);
        for (const QString& folder : LinkFolders())
            DeleteLinkFiles(suffix, folder);
        if (!package.EXEFile.isEmpty()) {
            UnregisterLinkClass(package);
            UnregisterAppPath(package);
        }
        if (heir) {
            if (!heir->EXEFile.isEmpty() &&
                modRegTools::GetString(AppPathRegistryKey(*heir), QString(), QString(), HKEY_LOCAL_MACHINE).isEmpty())
                RegisterAppPath(*heir);
            HandOverProgramFileTypes(package, *heir);
        } else if (!newPackage) {
            UnregisterProgramFileTypes(package);
            RemoveProgramIcons(package);
        }
    }

    // The uninstall entry.
    DeleteKeyAndEmptyParents(UninstallRegistryKey(package), HKEY_LOCAL_MACHINE);

    // The start entries.
    if (!registrationPending && !package.Name.isEmpty()) {
        if (heir) {
            HandOverWinStart(package, *heir);
        } else {
            SetWinStart(package, false);
            modRegTools::DeleteValue(RunKey, package.Name, HKEY_LOCAL_MACHINE);
            modRegTools::DeleteEmptyKeys(RunKey, HKEY_LOCAL_MACHINE);
        }
    }

    // Empty folders: the installation folder, then what the setup made,
    // innermost first, while the package's records still name them (a run
    // killed after they went leaves no folder of the package behind). Only
    // what is left in the installation folder is reported; a folder above it
    // is only removed when it is empty, and the family's shared folders may
    // hold files of other products.
    if (!package.InstalledIn.isEmpty())
        RemoveEmptyFolders(package.InstalledIn, false);
    for (qsizetype i = package.CreatedPaths.size() - 1; i >= 0; --i) {
        const QString& folder = package.CreatedPaths[i];
        if (!modKorvi::DirExists(folder))
            continue;
        if (sys::IsInsideFolder(package.InstalledIn, folder))
            sys::RemoveEmptyFolder(folder);
        else
            RemoveEmptyFolders(folder, !sys::IsInsideFolder(folder, package.InstalledIn, true));
    }

    // The package's own records.
    if (!keepRecords) {
        for (const char* name : {"setup.ini", "status.ini", "eula.txt"})
            sys::DeleteOneFile(modKorvi::CombinePath(package.PackagePath, QString::fromLatin1(name)));
        package.RemoveJournal();
        modSetup::ReleasePackage(package);
        sys::RemoveEmptyFolder(package.PackagePath);
        if (sys::NameTaken(modKorvi::CombinePath(package.PackagePath, QStringLiteral("setup.ini"))))
            gone = false;
        package.Removed = true;
        DeleteKeyAndEmptyParents(PackageRegistryKey(package), HKEY_LOCAL_MACHINE);
    }

    // After the last package the setup removes itself.
    if (!keepRecords && !newPackage && modRegTools::GetSubKeys(PackagesKey, HKEY_LOCAL_MACHINE).isEmpty())
        RemoveSetupAfterLastPackage();

    if (!newPackage) {
        modSetup::HandOverCreatedPaths(package);
        // A version left alone is named by its caption again.
        NameLinksOfOtherVersions(package);
    }

    // What stayed.
    if (!newPackage) {
        const QString ending =
            QStringLiteral(" verblieben sind und löschen Sie diesen Ordner bei Bedarf \"von Hand\".");
        if (modSetup::FilesRemained)
            forms::MsgBox(
                QStringLiteral("Es konnten leider nicht alle Dateien entfernt werden. Bitte überprüfen Sie, "
                               "welche Dateien noch im Ordner \"") +
                    package.InstalledIn + u'"' + ending,
                forms::vbInformation, modSetup::MessageTitle());
        else if (modSetup::FoldersRemained)
            forms::MsgBox(
                QStringLiteral("Der Programmordner konnte nicht entfernt werden, da er möglicherweise noch "
                               "Dateien enthält. Bitte überprüfen Sie, welche Dateien noch im Ordner \"") +
                    package.InstalledIn + u'"' + ending,
                forms::vbInformation, modSetup::MessageTitle());
    }

    // The progress page stays at least half a second.
    forms::DoEventsUntil(start + 0.5);
    return gone;
}

bool RemoveSetupAfterLastPackage()
{
    const QString setupFolder = modKorvi::ComparablePath(modSetup::SetupPath);
    const QString helper = modKorvi::CombinePath(setupFolder, modSetup::HelperProgramName);
    const QString copy =
        modKorvi::CombinePath(modSpclFolder::GetWindowsDir(), modSetup::SelfDeleteProgramName);
    modTools::CreatePath(modSpclFolder::GetWindowsDir());
    // A run killed after the copy, before the helper went, left the copy whole.
    const bool copied = sys::IsFile(helper) ? sys::CopyOneFile(helper, copy) : sys::IsFile(copy);
    if (!copied)
        return false;
    sys::DeleteOneFile(helper);
    RenameAtRestart(copy, QString());
    RemoveEmptyFolders(setupFolder, true);
    modSetup::RestartNeeded = false;
    modSetup::DeleteSetup = true;
    // Noted now: a run that ends before its finish page does is completed
    // at the next login.
    modSetup::RecordSetupRemoval();
    return true;
}

void RollBackInstallation(CPackage& package, bool installedBefore, bool registrationPending)
{
    if (!installedBefore) {
        UninstallPackage(package, nullptr, false, registrationPending);
        return;
    }
    for (const auto& file : package.Files) {
        if (file->InstalledNow) {
            UninstallFile(*file, false);
            file->InstalledNow = false;
        }
    }
    for (qsizetype i = package.CreatedPaths.size() - 1; i >= 0; --i) {
        if (sys::RemoveEmptyFolder(package.CreatedPaths[i]) == sys::FolderRemoval::Removed)
            package.CreatedPaths.removeAt(i);
    }
    package.SaveCreatedPaths();
}

void DeletePackageRegKeys(const CPackage& package)
{
    for (const QString& entry : package.RegKeys) {
        HKEY root{};
        const QString rest = CMacro::SplitRegistryRoot(entry, root);
        // An entry without its root is skipped; only a product's own key
        // goes, never a shared one above it.
        if (rest.size() < entry.size() && !rest.isEmpty() && IsProductKey(root, rest))
            DeleteKeyAndEmptyParents(rest, root);
    }
}

void RegisterAppPath(const CPackage& package)
{
    const QString key = AppPathRegistryKey(package);
    modRegTools::SaveString(key, QString(), ProgramPath(package), HKEY_LOCAL_MACHINE);
    modRegTools::SaveString(key, QStringLiteral("Path"), package.InstalledIn, HKEY_LOCAL_MACHINE);
}

void UnregisterAppPath(const CPackage& package)
{
    const QString key = AppPathRegistryKey(package);
    const QString current = modRegTools::GetString(key, QString(), QString(), HKEY_LOCAL_MACHINE).trimmed();
    if (current.compare(ProgramPath(package).trimmed(), Qt::CaseInsensitive) == 0)
        DeleteKeyAndEmptyParents(key, HKEY_LOCAL_MACHINE);
}

void RemoveEmptyFolders(const QString& folder, bool quiet)
{
    if (sys::RemoveEmptyFolders(folder, true) > 0 && !quiet)
        modSetup::FoldersRemained = true;
}

} // namespace modInstall
