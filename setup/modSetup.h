#pragma once
// The setup's shared state: the folders, the packages of the run and the
// flags that the installer, the uninstaller, the macro interpreter and the
// wizard pages read and write.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CPackage;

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

// The title of the setup's message boxes: SetupTitle, or "Tesmo Setup"
// before the package is known.
QString MessageTitle();

// Puts every variable and procedure back to its start value.
void ResetState();

} // namespace modSetup
