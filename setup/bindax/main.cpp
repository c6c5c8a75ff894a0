// The setup's helper program.
//   bindax "<file>" /r      registers a file with the desktop (a MIME type
//                           description or an application entry)
//   bindax "<file>" /u      removes that registration again
//   bindax "<folder>/instavo" /d "<folder>"
//                           waits until the setup program has ended, then
//                           deletes it and the helper from the folder, and
//                           the folder's empty folders and the folder itself
//                           when nothing else is left in it; started as
//                           its copy "delqzstp", it then deletes that copy
//                           and its folder and the folder above when empty
//   bindax "<folder>/instavo" /d "<folder>" "<made>"
//                           the same, then also the folder "made" above it
//                           (the Program Files folder the setup made) when
//                           it is left empty
// It returns 0 when it did its work, 1 when that failed, 2 for any other
// command line.

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/DesktopFiles.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/PendingRenames.h"
#include "platform/sys/Processes.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SingleFiles.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

#include <QStringList>

namespace {

int RemoveSetup(const QString& program, const QString& folder, const QString& made)
{
    // Only the setup program of that very folder is taken away.
    if (folder.isEmpty() || modKorvi::GetFilePart(program) != modSetup::SetupProgramName ||
        modKorvi::ComparablePath(modKorvi::GetFolderPart(program)) != modKorvi::ComparablePath(folder))
        return 1;
    sys::WaitForProgramEnd(program, 60);
    // A setup that installed a package again since stays.
    if (!modRegTools::GetSubKeys(modInstall::PackagesKey, registry::HKEY_LOCAL_MACHINE).isEmpty()) {
        modSetup::ForgetSetupRemoval();
        return 0;
    }
    bool ok = sys::DeleteOneFile(program) || !sys::IsFile(program);
    const QString helper = modKorvi::CombinePath(folder, modSetup::HelperProgramName);
    if (sys::IsFile(helper))
        ok = sys::DeleteOneFile(helper) && ok;
    sys::RemoveEmptyFolders(folder, false);
    // The family's folder around the setup folder goes when nothing else is in it.
    sys::RemoveEmptyFolder(modKorvi::GetFolderPart(modKorvi::ComparablePath(folder)));
    if (sys::IsInsideFolder(folder, made))
        sys::RemoveEmptyFolder(made);
    modSetup::ForgetSetupRemoval();
    return ok ? 0 : 1;
}

// The copy that did the removal takes itself away as well.
void RemoveSelf(const QString& name)
{
    if (name != modSetup::SelfDeleteProgramName)
        return;
    const QString folder = modKorvi::ComparablePath(sys::ProgramFolder());
    // Its own deletion waits for the next start among the pending renames:
    // they run now, so nothing is left waiting.
    sys::RunPendingRenames();
    sys::DeleteOneFile(modKorvi::CombinePath(folder, name));
    if (sys::RemoveEmptyFolder(folder) == sys::FolderRemoval::Removed)
        sys::RemoveEmptyFolder(modKorvi::GetFolderPart(folder));
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 2 && args[1].compare(QLatin1String("/r"), Qt::CaseInsensitive) == 0)
        return shell::RegisterDesktopFile(args[0]) ? 0 : 1;
    if (args.size() == 2 && args[1].compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0)
        return shell::UnregisterDesktopFile(args[0]) ? 0 : 1;
    if ((args.size() == 3 || args.size() == 4) &&
        args[1].compare(QLatin1String("/d"), Qt::CaseInsensitive) == 0) {
        const int result = RemoveSetup(args[0], args[2], args.value(3));
        RemoveSelf(modKorvi::GetFilePart(QString::fromLocal8Bit(argv[0])));
        return result;
    }
    return 2;
}
