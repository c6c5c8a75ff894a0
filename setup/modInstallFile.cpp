// Installing and removing single files, with the version-aware installer.
#include "setup/modInstall.h"

#include "core/modKorviPaths.h"
#include "core/modSpclFolder.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/DesktopFiles.h"
#include "platform/shell/Drives.h"
#include "platform/shell/Launch.h"
#include "platform/shell/VerInstall.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/PendingRenames.h"
#include "platform/sys/SingleFiles.h"
#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"
#include "setup/modVersion.h"

#include <QDateTime>

using namespace shell;

namespace modInstall {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Case is ignored on top of what ComparablePath evens out, so two folders that differ only in
// upper and lower case count as the same one.
bool SameFolder(const QString& a, const QString& b)
{
    return modKorvi::ComparablePath(a).compare(modKorvi::ComparablePath(b), Qt::CaseInsensitive) == 0;
}

// The removable drive the folder lies on; empty when it lies on a fixed one.
QString MediumOf(const QString& folder)
{
    QString best;
    bool removable = false;
    for (const Drive& drive : Drives()) {
        // The longest matching root wins, whatever order Drives() lists them in. For a folder
        // below "/media/usb", both "/" and "/media/usb" match; the longer root replaces the
        // shorter, and removable is overwritten with it, so it describes the innermost drive.
        // Network drives count as removable here.
        if (drive.root.size() > best.size() && sys::IsInsideFolder(folder, drive.root, true)) {
            best = drive.root;
            removable = drive.removable || drive.type == DriveType::Removable || drive.type == DriveType::CdRom ||
                        drive.type == DriveType::Network;
        }
    }
    return removable ? best : QString();
}

// The type-library status of a file that cannot be registered.
constexpr int32_t CannotRegister = int32_t(0x80029C4Au);

} // namespace

void RunFileStepAside(const std::function<void()>& work)
{
    // Without a page on screen nothing waits to be painted.
    if (modSetup::CurPage)
        forms::RunAside(work);
    else
        work();
}

// May be called from a worker: the box is shown through forms::OnWindowThread, while the calling
// thread waits for the choice. InstallFile goes on only for 1 and treats 0 and 2 alike as the end
// of its work on the file.
int32_t AskRetryIgnoreCancel(const QString& message)
{
    const QString text = message + CrLf + CrLf +
                         QStringLiteral("- Klicken Sie auf Abbrechen, um die Installation abzubrechen.") + CrLf +
                         QStringLiteral("- Klicken Sie auf Wiederholen, um es erneut zu versuchen.") + CrLf +
                         QStringLiteral("- Klicken Sie auf Ignorieren, um fortzufahren, ohne die Datei zu "
                                        "installieren.");
    int32_t choice = 0;
    // The lambda writes choice by reference and the function returns it right afterwards, so this
    // relies on OnWindowThread coming back only when the lambda has finished.
    forms::OnWindowThread([&] {
        for (;;) {
            // The second button, Retry, is preselected, so pressing Enter repeats the step rather
            // than cancelling the setup.
            const int32_t answer = forms::MsgBox(
                text, forms::vbAbortRetryIgnore | forms::vbExclamation | forms::vbDefaultButton2,
                modSetup::MessageTitle());
            if (answer == forms::vbRetry) {
                choice = 1;
                return;
            }
            if (answer == forms::vbIgnore) {
                choice = 2;
                return;
            }
            // CancelSetup may leave Cancelled unset. The question is then asked again, so 0 is
            // returned only when the setup really is cancelled.
            modSetup::CancelSetup();
            if (modSetup::Cancelled)
                return;
        }
    });
    return choice;
}

// Only a MIME package reaches RegisterDesktopFile. For every other kind of file the && stops first
// and the result is CannotRegister, with nothing changed on the desktop.
int32_t RegisterTypeLibrary(const QString& path)
{
    return KindOfDesktopFile(path) == DesktopFileKind::MimePackage && RegisterDesktopFile(path) ? 0
                                                                                                : CannotRegister;
}

namespace {

// What each registration kind means here: 1 the helper program registers a
// MIME type description or an application entry with the desktop; 2 the
// setup does that itself and checks it (see RegisterTypeLibrary), and takes
// it back with the file; 3 the program registers itself when started with
// "/REGSERVER"; 4 a font goes into the fonts folder.
void Registration(const QString& path, int32_t kind, bool undo)
{
    switch (kind) {
    case 1:
        StartProgram(modSetup::SetupPath + modSetup::HelperProgramName, {path, undo ? QStringLiteral("/u")
                                                                                    : QStringLiteral("/r")});
        break;
    case 3:
        if (sys::IsExecutableFile(path))
            StartProgram(path, {undo ? QStringLiteral("/UNREGSERVER") : QStringLiteral("/REGSERVER")});
        break;
    // Registering does nothing here because InstallFile calls RegisterTypeLibrary itself, in a
    // loop that lets the user retry. Only taking the registration back goes through this switch.
    case 2: // registered with its own question
        if (undo)
            UnregisterDesktopFile(path);
        break;
    case 4:
        if (undo)
            UnregisterDesktopFile(path);
        else
            RegisterDesktopFile(path);
        break;
    default:
        break;
    }
}

} // namespace

void RegisterFile(const QString& path, int32_t kind)
{
    Registration(path, kind, false);
}

void UnregisterFile(const QString& path, int32_t kind)
{
    Registration(path, kind, true);
}

// First settles names, source and destination, then repeats a pass of find, compare, copy and
// evaluate until one ends without asking for another. Only a pass that sets success leads on to
// the time stamp, the shared count and the registration. The file's entry in the package is
// written last, so an early return leaves it without the new state.
void InstallFile(CPackage& package, const QString& sourceName, const QString& sourceFolder,
                 const QString& destinationName_, const QString& destinationFolder_, bool sharedFile,
                 int32_t registerKind, bool dontOverwrite, CStringLongStringStack* pendingList)
{
    // Defaults.
    const QString destinationName = destinationName_.isEmpty() ? sourceName : destinationName_;
    const QString destinationFolder = destinationFolder_.isEmpty() ? package.InstalledIn : destinationFolder_;
    const QString sourcePath = modKorvi::CombinePath(sourceFolder, sourceName);

    // The source must be there.
    while (!modKorvi::FileExists(sourcePath)) {
        QString message = QStringLiteral("Eine Quelldatei konnte nicht gefunden werden:") + CrLf +
                          QStringLiteral("    ") + sourcePath;
        // The hint about the medium appears only when the source folder lies on a removable or
        // network drive. Retry tests for the file again, which gives the user time to insert the
        // medium.
        const QString medium = MediumOf(sourceFolder);
        if (!medium.isEmpty())
            message += CrLf + QStringLiteral("Bitte stellen Sie sicher, dass das Installationsmedium in Laufwerk ") +
                       medium + QStringLiteral(" eingelegt ist.");
        if (AskRetryIgnoreCancel(message) != 1)
            return;
    }

    // The file goes only into a folder the setup may change, under a plain name.
    if (!IsSetupFolder(package, destinationFolder) || destinationName.contains(u'/') ||
        destinationName.contains(u'\\')) {
        // The answer makes no difference to this file, since a retry could not change its name or
        // folder. The question still lets the user cancel the whole setup. The test stands before
        // CreateFolder so that no folder is made outside the permitted ones.
        AskRetryIgnoreCancel(QStringLiteral("Beim Installieren von ") + destinationName +
                             QStringLiteral(" ist ein Fehler aufgetreten."));
        return;
    }

    // The destination folder, every level made recorded once.
    if (!modKorvi::DirExists(destinationFolder))
        package.CreateFolder(destinationFolder);

    // Names: always the long ones.
    const QString windowsFolder = modSpclFolder::GetWindowsDir();
    const QString systemFolder = modSpclFolder::GetSystemDir();

    // These flags outlive a single pass. forced is set at most once and keeps the overridable
    // conflicts from repeating without end; copied means the setup wrote the file, and kept means
    // the user chose to leave the existing one.
    bool forced = false;
    bool success = false;
    bool copied = false;
    bool kept = false;
    QString finalFolder;
    bool existedBefore = false;
    for (;;) {
        // Where the file belongs and where a copy lies now.
        QString currentFolder, reportedFolder;
        VerFindFile(0, destinationName, windowsFolder, destinationFolder, &currentFolder, &reportedFolder);

        // A copy that stays.
        // A copy the version this one replaces put there is no stranger's.
        const auto listed = package.File(sourceName);
        // An entry marked Copied for this same folder shows that the setup put the copy there.
        // Such a copy does not count as existing before when AddSharedFileRef is called further
        // down.
        const bool ours = listed && listed->Copied && SameFolder(listed->InstalledIn, currentFolder);
        const bool exists =
            !currentFolder.isEmpty() && sys::IsFile(modKorvi::CombinePath(currentFolder, destinationName));
        existedBefore = exists && !ours;
        // Looks at exists alone, so the package's own earlier copy is left in place too. The file
        // still counts as installed and is registered, but copied stays false, so a copy that was
        // not the setup's own is not deleted by UninstallFile.
        if (exists && dontOverwrite) {
            success = true;
            finalFolder = currentFolder;
            break;
        }

        // Whether the shipped file is to be copied at all.
        const QString installedPath = modKorvi::CombinePath(reportedFolder, destinationName);
        // An unshared file is copied only for the results 2 and -1. A shared one is copied at once
        // for 2, by place and date for 0 and -1, and not at all for other results.
        const int32_t comparison = modVersion::CompareFileVersions(installedPath, sourcePath);
        bool copy = false;
        if (!sharedFile) {
            copy = comparison == 2 || comparison == -1;
        } else if (comparison == 2) {
            copy = true;
        } else if (comparison == 0 || comparison == -1) {
            const QDateTime installedDate = sys::FileLastWrite(installedPath);
            const QDateTime shippedDate = sys::FileLastWrite(sourcePath);
            // With result 0, a shared file outside the package's folder shipped at 10:00 does not
            // replace one written at 12:00; shipped at 14:00 it does. Equal times keep the
            // installed file. Inside the package's folder, or when either time is unknown, it is
            // copied regardless of age.
            copy = (!package.InstalledIn.isEmpty() &&
                    sys::IsInsideFolder(reportedFolder, package.InstalledIn, true)) ||
                   !installedDate.isValid() || !shippedDate.isValid() || shippedDate > installedDate;
        }

        // Copy.
        uint32_t result = VIF_SRCOLD;
        QString temporaryName;
        // When nothing is to be copied, result keeps VIF_SRCOLD, which is evaluated below as
        // success with copied still false.
        if (copy) {
            temporaryName = VerInstallTemporaryName(reportedFolder);
            // Recorded before VerInstallFile starts, so the package already knows the temporary
            // file's name if the run ends in the middle of the copy.
            if (!temporaryName.isEmpty())
                package.RecordTemporaryCopy(modKorvi::CombinePath(reportedFolder, temporaryName));
            result = VerInstallFile(VIFF_DONTDELETEOLD | (forced ? VIFF_FORCEINSTALL : 0), sourceName,
                                    destinationName, sourceFolder, reportedFolder, currentFolder, &temporaryName);
        }

        // The final folder, then the result.
        if (SameFolder(reportedFolder, destinationFolder))
            finalFolder = destinationFolder;
        else if (SameFolder(reportedFolder, windowsFolder))
            finalFolder = windowsFolder;
        else if (SameFolder(reportedFolder, systemFolder))
            finalFolder = systemFolder;
        else
            finalFolder = reportedFolder;
        const QString finalPath = modKorvi::CombinePath(finalFolder, destinationName);
        // A temporary copy the installer left is removed.
        auto cleanUp = [&] {
            // Branches that may return after a question call this before asking, so the temporary
            // copy does not stay behind. The call at the end of the pass covers the remaining
            // branches.
            if ((result & VIF_TEMPFILE) && !temporaryName.isEmpty())
                sys::DeleteOneFile(modKorvi::CombinePath(reportedFolder, temporaryName));
        };
        bool again = false;
        // The groups are tested in order and the first match decides. If VIF_SRCOLD comes together
        // with other bits, the existing file stays and the pass still succeeds.
        if (result & VIF_SRCOLD) {
            success = true;
        } else if (result & (VIF_FILEINUSE | VIF_ACCESSVIOLATION | VIF_SHARINGVIOLATION)) {
            if (pendingList) {
                // The new file is placed beside the one in use under a unique name, and the pair
                // of side and finalPath goes into pendingList for the caller. Staying in the same
                // folder keeps the later move a plain rename within one file system.
                const QString side = modKorvi::CombinePath(finalFolder, modKorvi::GetUniqueFileName(finalFolder, destinationName, true));
                if (sys::CopyOneFile(sourcePath, side)) {
                    sys::MakeWritable(side);
                    pendingList->AddItem(side, 0, finalPath);
                    modTools::SetFileTimeStamp(side, QDateTime::currentDateTime(), 2);
                    success = true;
                    copied = true;
                }
            } else {
                cleanUp();
                if (AskRetryIgnoreCancel(QStringLiteral("Die Datei ") + destinationName +
                                         QStringLiteral(" konnte nicht überschrieben werden.")) != 1)
                    return;
                again = true;
            }
        } else if (result & (VIF_MISMATCH | VIF_WRITEPROT)) {
            // Allows one further pass, with the target made writable and VIFF_FORCEINSTALL added.
            // If that pass reports the same, again stays false and the loop ends.
            if (!forced) {
                sys::MakeWritable(finalPath);
                forced = true;
                again = true;
            }
        } else if (result & (VIF_CANNOTCREATE | VIF_CANNOTDELETE | VIF_CANNOTDELETECUR | VIF_CANNOTRENAME |
                             VIF_CANNOTREADSRC | VIF_CANNOTREADDST | VIF_OUTOFSPACE)) {
            // With the system's reason, where the copy could not be written.
            QString message = QStringLiteral("Beim Installieren von ") + destinationName +
                              QStringLiteral(" ist ein Fehler aufgetreten.");
            if (const int error = VerInstallError())
                message += QStringLiteral("\r\n") + sys::ErrorText(error);
            cleanUp();
            if (AskRetryIgnoreCancel(message) != 1)
                return;
            again = true;
        } else if (result & (VIF_DIFFLANG | VIF_DIFFCODEPG | VIF_DIFFTYPE)) {
            if (!forced) {
                cleanUp();
                int32_t choice = 0;
                forms::OnWindowThread([&] {
                    for (;;) {
                        // Without a handler the choice is 0, which is treated like a wish to
                        // cancel. The loop ends only with 1 (keep the existing file), 2 (replace
                        // it by force) or a cancelled setup.
                        choice = modSetup::AskVersionConflict
                                     ? modSetup::AskVersionConflict(destinationName, finalPath, sourcePath,
                                                                    int32_t(result))
                                     : 0;
                        if (choice == 1 || choice == 2)
                            return;
                        modSetup::CancelSetup();
                        if (modSetup::Cancelled)
                            return;
                    }
                });
                if (choice == 1) {
                    success = true;
                    kept = true;
                } else if (choice == 2) {
                    forced = true;
                    again = true;
                } else {
                    return;
                }
            }
        } else if (result == 0) {
            success = true;
            copied = true;
            sys::MakeWritable(finalPath);
        }
        cleanUp();
        if (!again)
            break;
    }
    if (!success)
        return;

    // Stamp, count, register and record.
    const QString finalPath = modKorvi::CombinePath(finalFolder, destinationName);
    modTools::SetFileTimeStamp(finalPath, QDateTime::currentDateTime(), 2);
    if (sharedFile)
        modTools::AddSharedFileRef(finalPath, existedBefore);
    RegisterFile(finalPath, registerKind);
    if (registerKind == 2) {
        while (RegisterTypeLibrary(finalPath) != 0) {
            if (AskRetryIgnoreCancel(QStringLiteral("Beim Registrieren von ") + destinationName +
                                     QStringLiteral(" ist ein Fehler aufgetreten.")) != 1)
                return;
        }
    }
    if (const auto file = package.File(sourceName)) {
        // A file kept for this version from the one it replaced stays ours
        // when it is still where that version put it.
        const bool inherited = file->Copied && SameFolder(file->InstalledIn, finalFolder);
        // Has to read Installed before the next line changes it. A first installation finds 0 and
        // sets InstalledNow; a repair finds 1 and leaves it as it was, which separates files added
        // in this run from older ones.
        file->InstalledNow = file->InstalledNow || file->Installed == 0;
        // Both values are above 0, so UninstallFile handles a kept file as an installed one;
        // whether it may delete the file depends on Copied.
        file->Installed = kept ? 2 : 1;
        // inherited is worked out before this line because it compares the old InstalledIn with
        // the new folder.
        file->InstalledIn = finalFolder;
        file->Copied = copied || inherited;
        package.JournalFile(*file);
    }
    modSetup::ChangesMade = true;
}

void InstallPackageFile(CPackage& package, CFile& file, CStringLongStringStack* pendingList)
{
    // When CurPackage is set, its source folder is used even if package is a different one.
    const QString source = modSetup::CurPackage ? modSetup::CurPackage->SourcePath : package.SourcePath;
    InstallFile(package, file.Name, source, file.DestinationName,
                ExpandPathPlaceholders(file.DestinationPath, &package), file.SharedFile, file.Register,
                file.DontOverwrite, pendingList);
}

// An entry that is not installed returns true at once, so a repeated call after a removal does
// nothing. A file marked DontUninstall also returns true, but keeps its Installed value and is
// reported through FilesRemained.
bool UninstallFile(CFile& file, bool keepFile)
{
    if (file.Installed <= 0)
        return true;
    if (file.DontUninstall) {
        modSetup::FilesRemained = true;
        return true;
    }
    const QString path = modKorvi::CombinePath(file.InstalledIn, file.DestinationName);
    // While others still use the file, the function leaves here, before unregistering or deleting,
    // and Installed keeps its value.
    if (file.SharedFile && !modTools::ReleaseSharedFileRef(path))
        return false;
    file.Installed = 0;
    // Must come before the deletion: kind 3 starts the file itself with "/UNREGSERVER". It also
    // runs when keepFile is set, so a kept file loses its registration.
    UnregisterFile(path, file.Register);
    // Only a file the setup wrote is deleted; one already gone (deleted by
    // hand) counts as removed.
    if (!keepFile && file.Copied) {
        // A failed deletion does not change the return value. The leftover shows in FilesRemained
        // and in Copied staying true, while Installed is already 0.
        if (sys::DeleteOneFile(path) || !sys::NameTaken(path))
            file.Copied = false;
        else
            modSetup::FilesRemained = true;
    }
    return true;
}

// Only queues the pair; main has the queue worked off through sys::RunPendingRenames early in a
// later start, before the setup's own work begins.
void RenameAtRestart(const QString& existingPath, const QString& newPath)
{
    modSetup::RestartNeeded = true;
    sys::AddPendingRename(existingPath, newPath);
}

// Moves the old file to a unique name in the same folder, copies the new one to the freed name,
// then deletes the old one or moves it back if the copy failed. If the first rename fails, nothing
// has been touched and the function just returns, so callers get no sign of the outcome.
void ReplaceExistingFile(const QString& targetPath, const QString& sourcePath)
{
    const QString folder = modKorvi::GetFolderPart(targetPath);
    const QString side = modKorvi::CombinePath(folder, modKorvi::GetUniqueFileName(folder, modKorvi::GetFilePart(targetPath), true));
    if (!sys::RenameOneFile(targetPath, side, false))
        return;
    if (sys::CopyOneFile(sourcePath, targetPath))
        sys::DeleteOneFile(side);
    else
        sys::RenameOneFile(side, targetPath, true);
}

} // namespace modInstall
