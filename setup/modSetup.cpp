#include "setup/modSetup.h"

#include "setup/CPackage.h"

namespace modSetup {

QString SetupTitle;
QString SetupPath;
QString ProgramFilesPath;
std::shared_ptr<CPackage> CurPackage;
std::shared_ptr<CPackage> OtherPackage;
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
bool ChangesMade = false;
bool Cancelled = false;
bool RegistrationPending = false;

std::function<void()> CancelSetupProcedure;
std::function<int32_t(const QString&, const QString&, const QString&, int32_t)> AskVersionConflict;
std::function<void(const QString&)> ShowUninstallPage;

void CancelSetup()
{
    if (CancelSetupProcedure)
        CancelSetupProcedure();
    else
        Cancelled = true;
}

QString MessageTitle()
{
    return SetupTitle.isEmpty() ? QStringLiteral("Tesmo Setup") : SetupTitle;
}

void ResetState()
{
    SetupTitle.clear();
    SetupPath.clear();
    ProgramFilesPath.clear();
    CurPackage.reset();
    OtherPackage.reset();
    PackageToRemove.reset();
    FilesRemained = FoldersRemained = RestartNeeded = DeleteSetup = false;
    InstallStarted = SetupDone = NewInstall = OtherIsNewer = false;
    IsUpdate = Repair = FixedFolder = ChangesMade = Cancelled = RegistrationPending = false;
    CancelSetupProcedure = nullptr;
    AskVersionConflict = nullptr;
    ShowUninstallPage = nullptr;
}

} // namespace modSetup
