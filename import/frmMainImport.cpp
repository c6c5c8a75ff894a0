// Adding photos and videos to the album, in its smallest form until the
// import dialogs are built: each command records its call.
#include "shell/frmMain.h"

void frmMain::AddFromCam()
{
    MenuCalls << QStringLiteral("AddFromCam");
}

void frmMain::AddFromFld()
{
    MenuCalls << QStringLiteral("AddFromFld");
}

void frmMain::AddPhotos(bool OnlyVideos)
{
    MenuCalls << QStringLiteral("AddPhotos(%1)").arg(OnlyVideos ? 1 : 0);
}
