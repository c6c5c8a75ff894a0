#include "viewer/modViewer.h"

#include "core/AlbumGuards.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Screen.h"
#include "platform/sys/ProgramFolder.h"
#include "viewer/frmCommercial.h"

namespace modViewer {

QString ProgramFolder()
{
    if (ProgramFileOverride.isEmpty())
        return sys::ProgramFolder();
    QString folder = modKorvi::GetFolderPart(ProgramFileOverride);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ProgramBaseName()
{
    // Programs carry no extension here: an album named "Reise 2024.07" has
    // its viewer under that whole name.
    return ProgramFileOverride.isEmpty() ? forms::App.EXEName() : modKorvi::GetFilePart(ProgramFileOverride);
}

void Main()
{
    // An export killed on the way may have set the album aside: it comes
    // back before anything of it is read.
    modKorvi::TidyAfterKilledRuns(modKorvi::WithoutTrailingSeparator(ProgramFolder()));
    viewer::frmCommercial& welcome = forms::Instance<viewer::frmCommercial>();
    welcome.InitStart();
    welcome.Show();
}

} // namespace modViewer
