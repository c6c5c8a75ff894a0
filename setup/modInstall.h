#pragma once
// The installer: single files with version checks, whole packages, links and
// the registration of a package with the desktop and the settings store.

#include "core/CStringLongStack.h"
#include "platform/registry/Registry.h"
#include "setup/CFile.h"

#include <QString>

#include <cstdint>
#include <functional>

class CPackage;

namespace modInstall {

// ------------------------------------------------------------ placeholders

// Replaces "*programs*", "*windir*", "*winsysdir*" and "*appdir*" (the last
// only with a package) without regard to case, and writes every "\" as "/".
QString ExpandPathPlaceholders(const QString& path, const CPackage* package);

// The package's program: its installation folder joined with EXEFile.
QString ProgramPath(const CPackage& package);

// True when an absolute path without ".." parts lies in a folder the setup
// may change for the package: its installation folder, the family's shared
// folder (with its system folder) or the family's folder below the programs
// folder.
bool IsSetupFolder(const CPackage& package, const QString& path);
// True when a path without ".." parts lies on the package's medium.
bool IsOnMedium(const CPackage& package, const QString& path);
// True when a key belongs to a product of the family: below
// Software\Tesmo\<product> of HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, never
// the setup's own records (Software\Tesmo\Setup).
bool IsProductKey(registry::HKEY root, const QString& keyPath);

// ------------------------------------------------------------ single files

// Installs one file (see the result-flag handling in the source).
void InstallFile(CPackage& package, const QString& sourceName, const QString& sourceFolder,
                 const QString& destinationName, const QString& destinationFolder, bool sharedFile,
                 int32_t registerKind, bool dontOverwrite, CStringLongStringStack* pendingList);
// InstallFile for a file of the package's list.
void InstallPackageFile(CPackage& package, CFile& file, CStringLongStringStack* pendingList);
// Removes one installed file; false when it stays because other
// installations still use it.
bool UninstallFile(CFile& file, bool keepFile);
// Has the file renamed (or, for an empty newPath, deleted) at the next start
// of the setup or the editor.
void RenameAtRestart(const QString& existingPath, const QString& newPath);
// Runs one file's work (its copy, its flushes, its records) on a worker while
// the page on screen keeps painting (here when none is); what the work asks
// of the user it asks through forms::OnWindowThread.
void RunFileStepAside(const std::function<void()>& work);
// The retry question: 0 = the setup was cancelled, 1 = retry, 2 = ignore.
int32_t AskRetryIgnoreCancel(const QString& message);
// Registers a MIME type description with the desktop: 0, or an error code.
int32_t RegisterTypeLibrary(const QString& path);
// Replaces an existing file with a copy of another, keeping the old one when
// the copy fails.
void ReplaceExistingFile(const QString& targetPath, const QString& sourcePath);
// Registers or unregisters an installed file by its registration kind.
void RegisterFile(const QString& path, int32_t kind);
void UnregisterFile(const QString& path, int32_t kind);

// ------------------------------------------------------------ packages

void InstallPackage(CPackage& package, bool repair, bool asUpdate);
// Removes the package; false when a file of it that was to go, or its own
// records, stayed (the product is still there).
bool UninstallPackage(CPackage& package, CPackage* newPackage, bool keepRecords, bool registrationPending);
// Takes back a cancelled installation. A package installed before this run
// (a repair, or components added later) keeps its working installation: only
// the files this run added go again, with the folders they left empty. A new
// installation is removed completely.
void RollBackInstallation(CPackage& package, bool installedBefore, bool registrationPending);
// After the last package: the helper's copy in the Windows folder is to
// remove the setup once it has ended (modSetup::DeleteSetup), also at the
// next login when the run ends before. False when the copy could not be made:
// the setup then stays.
bool RemoveSetupAfterLastPackage();
void DeletePackageRegKeys(const CPackage& package);
void RegisterAppPath(const CPackage& package);
void UnregisterAppPath(const CPackage& package);
// Removes the empty folders of a tree, the folder itself last; unless quiet,
// a folder that stays marks FoldersRemained.
void RemoveEmptyFolders(const QString& folder, bool quiet);

// Key paths of the package's registration.
QString PackageRegistryKey(const CPackage& package);
QString PackageRegistryKey(const QString& packageKey);
QString UninstallRegistryKey(const CPackage& package);
QString UninstallRegistryKey(const QString& packageKey);
// Deletes a key with its subkeys and the keys above it that it leaves empty:
// the store on Linux holds only what the family wrote.
void DeleteKeyAndEmptyParents(const QString& key, registry::HKEY root);
QString AppPathRegistryKey(const CPackage& package);
inline const QString RunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString SetupKey = QStringLiteral("Software\\Tesmo\\Setup");
inline const QString PackagesKey = SetupKey + QStringLiteral("\\Packages");
// The value of SetupKey that names the Program Files folder when the setup
// made it; the removal of the setup takes it away again when it is empty.
inline const QString MadeProgramFilesValue = QStringLiteral("MadeProgramFiles");
// The value of SetupKey that names the autostart folder when the setup made
// it for a start entry; it goes again once it is empty.
inline const QString MadeAutostartValue = QStringLiteral("MadeAutostart");
// Whether folder is the autostart folder the setup made.
bool SetupMadeAutostart(const QString& folder);

// ------------------------------------------------------------ links

QString GetLinkSuffix(const CPackage& package);
void RegisterLinkClass(const CPackage& package);
void UnregisterLinkClass(const CPackage& package);
// Deletes the link files of a suffix in a folder tree.
void DeleteLinkFiles(const QString& suffix, const QString& folder);
// The folders whose trees may hold links: the start menus and the desktops
// of all users and of the user.
QStringList LinkFolders();
// Names the links of the other installed versions of the package's product
// as CaptionAmongVersions does: with their version while two or more
// versions are installed, by the caption alone when one is left.
void NameLinksOfOtherVersions(const CPackage& package);
// The product's icons of the installation folder (icons/hicolor/<size>/apps/
// tesmo-<name>.*) copied into the desktop's icon theme, where the links name
// them; the folders made for them are the package's. Removed again by name.
void InstallProgramIcons(CPackage& package);
void RemoveProgramIcons(const CPackage& package);
// Takes back what the package's program registered for itself with the
// desktop: the file classes in the settings store whose open command is the
// program and the endings that name them, the desktop entries that start it,
// and the MIME packages of only the types those entries open.
void UnregisterProgramFileTypes(const CPackage& package);
// Gives what the package's program registered for itself to the program of
// another version that stays (heir): the file classes open with it and show
// its icon, and the desktop's entries start it.
void HandOverProgramFileTypes(const CPackage& package, const CPackage& heir);
// Makes the package's link in folder: a desktop entry named by the caption
// (with the version while another version is installed, see
// modSetup::CaptionAmongVersions) and the link extension that starts the package's program through the
// setup, with an action for the setup's maintenance, the graphics programs'
// menu categories and the product's icon where the package brings one. The folder is created
// when missing. Returns the link's path ("" on failure).
QString CreateLinkFile(const CPackage& package, const QString& folder);
// The Exec line of a desktop entry that starts a program with these
// arguments, each quoted.
QString ExecLine(const QStringList& arguments);
// Writes or removes the start entry: the Run value and the autostart entry.
void SetWinStart(const CPackage& package, bool start);
// Gives the start entries that start the package's program (the Run values
// and the autostart entry, which the versions of the product share) to the
// program of another version that stays (heir).
void HandOverWinStart(const CPackage& package, const CPackage& heir);

} // namespace modInstall
