#pragma once
// The setup's shared state: the folders, the packages of the run and the
// flags that the installer, the uninstaller, the macro interpreter and the
// wizard pages read and write.

#include "core/GetIconModule.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPackage;

namespace forms {
class Form;
}

namespace modSetup {

extern QString SetupTitle;       // "Tesmo Setup: " and the package's caption
extern QString SetupPath;        // folder of the setup program, ending in "/"
extern QString ProgramFilesPath; // value of "*programs*", without trailing "/"
extern std::shared_ptr<CPackage> CurPackage;
extern std::shared_ptr<CPackage> OtherPackage;
extern std::shared_ptr<CPackage> PackageToRemove;
extern bool FilesRemained;
extern bool FoldersRemained;
extern bool RestartNeeded;
extern bool DeleteSetup;
extern bool InstallStarted;
extern bool SetupDone;
extern bool NewInstall;
extern bool OtherIsNewer;
extern bool IsUpdate;
extern bool Repair;
extern bool FixedFolder;
extern bool ChangesMade;
extern bool Cancelled;
extern bool RegistrationPending;
extern GetIconModule::HICON SetupIcon; // window icon of every page
extern forms::Form* CurPage;           // the wizard page on screen

// File names of the setup's programs.
inline const QString SetupProgramName = QStringLiteral("instavo");
inline const QString HelperProgramName = QStringLiteral("bindax");
inline const QString SelfDeleteProgramName = QStringLiteral("delqzstp");

// Ends the setup. The wizard installs its own procedure (with the rollback
// question); without one, ending only marks the run as cancelled.
extern std::function<void()> CancelSetupProcedure;
void CancelSetup();

// The version-conflict dialog: the answer 0 (cancel), 1 (keep the installed
// file) or 2 (replace it). Without a dialog the answer is 0.
extern std::function<int32_t(const QString& fileName, const QString& oldPath, const QString& newPath,
                             int32_t flags)>
    AskVersionConflict;

// Shows the uninstall progress page with the package's name and version.
extern std::function<void(const QString& text)> ShowUninstallPage;

// Shows on the installing page how far the installation is: done of total
// files, name the one being installed ("" once all are).
extern std::function<void(int done, int total, const QString& name)> ShowInstallProgress;

// The title of the setup's message boxes: SetupTitle, or "Tesmo Setup"
// before the package is known.
QString MessageTitle();

// ------------------------------------------------------------ start

// What the command line asks for: the switch is the first argument (without
// regard to case), its value the second.
enum class Command { Refuse, Open, Install, InstallIncomplete, Maintain };
struct CommandLine {
    Command command = Command::Refuse;
    QString value; // the program, the source folder or the package key
};
CommandLine ParseCommandLine(const QStringList& arguments);

// The start of the setup: reads the command line (the arguments after the
// program) and shows the first page, or starts a registered program, or
// refuses. programFolder is the setup's own folder.
void Main(const QStringList& arguments, const QString& programFolder);

// Started from a medium (a folder with a setup.ini) without arguments, the
// setup program copies itself into the family's setup folder and starts that
// copy to install from the medium. True when it did.
bool StartFromMedium(const QString& programFolder);
// The family's setup folder below the programs folder, ending in "/".
QString DefaultSetupFolder();
// Makes folder with every missing folder above it; when that makes the
// Program Files folder programFiles, the setup notes it under
// modInstall::SetupKey for its removal after the last package.
void CreateSetupPath(const QString& folder, const QString& programFiles);

// Starts the program of an installed package, by its argument list; a
// program that no installed package registered is not started. The user
// is told when the program of an installed package is gone or does not
// start. True when it started.
bool StartRegisteredProgram(const QString& program);

// The installed package, other than CurPackage and PackageToRemove, whose
// installation folder is folder or holds it: a second installation there
// would overwrite its files and take them with its own removal. None when
// no other package owns the folder.
std::shared_ptr<CPackage> PackageOwningFolder(const QString& folder);
// The other versions of the package's product that are installed and
// registered (their uninstall entry exists), newest first. A version whose
// installation has not registered it yet does not count.
std::vector<std::shared_ptr<CPackage>> OtherVersions(const CPackage& package);
// The package's caption as the user reads it where versions of its product
// stand side by side (menu entries, the maintenance page): with its version
// while another version is installed, else alone.
QString CaptionAmongVersions(const CPackage& package);
// Hands the folders the package made and that still hold something (a menu
// folder that another version's link shares) to the other installed
// packages, so that the last of them to go takes them away when empty.
void HandOverCreatedPaths(const CPackage& package);

// Lets the wizard answer the installer: the end of the setup with its
// rollback question, the version-conflict dialog, the uninstall message.
void InstallWizardProcedures();

// Sets OtherPackage and OtherIsNewer for CurPackage.
void FindOtherVersion();
// Puts a page on screen in place of the page shown now.
void ShowPage(forms::Form& Page);
// The step after the licence was accepted.
void StartInstallation();

// The wizard's end of the setup (the procedure CancelSetup runs once the
// wizard is up): asks whether to take back what was installed, ends every
// page and starts the removal of the setup after its last package.
void EndSetup();
// The rollback questions, with CR LF line breaks.
QString CancelQuestion();

// The removal of the setup after its last package, noted before the finish
// page: the helper's copy removes the setup program, its folder and the
// Program Files folder when the setup made it. The end of the setup starts
// it; a run that ends before (killed) leaves it as a start entry of the
// next login, which the removal takes away again.
void RecordSetupRemoval();
// The start entry of that removal (its folder made with create).
QString SetupRemovalEntry(bool create);
// Takes the start entry away, with the autostart folder when it was made for it.
void ForgetSetupRemoval();

// Holds the folders of the package and of every other registered version
// of its product against a second setup for the rest of the run. False,
// after telling the user, when another setup holds one of them.
bool HoldPackage(const CPackage& package);
// Lets go of the package's folder (its removal takes the folder away).
void ReleasePackage(const CPackage& package);

// Puts every variable and procedure back to its start value.
void ResetState();

} // namespace modSetup
