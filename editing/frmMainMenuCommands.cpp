// Photo and album commands of the menus in their smallest form: each keeps
// what it is asked and records the call, until album editing builds them.
#include "shell/frmMain.h"

void frmMain::ExportSelPhotos()
{
    MenuCalls << QStringLiteral("ExportSelPhotos");
}

void frmMain::PhotoSave()
{
    MenuCalls << QStringLiteral("PhotoSave");
}

