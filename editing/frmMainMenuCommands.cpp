// Photo and album commands of the menus in their smallest form: each keeps
// what it is asked and records the call, until album editing builds them.
#include "shell/frmMain.h"

void frmMain::Album_AddEmptyPage()
{
    MenuCalls << QStringLiteral("Album_AddEmptyPage");
}

void frmMain::Album_AddSubtitle()
{
    MenuCalls << QStringLiteral("Album_AddSubtitle");
}

void frmMain::Album_DuplicatePhoto()
{
    MenuCalls << QStringLiteral("Album_DuplicatePhoto");
}

void frmMain::ExportSelPhotos()
{
    MenuCalls << QStringLiteral("ExportSelPhotos");
}

void frmMain::UsePhotoAsWelcomeBG()
{
    MenuCalls << QStringLiteral("UsePhotoAsWelcomeBG");
}

void frmMain::UsePhotoAsTitle()
{
    MenuCalls << QStringLiteral("UsePhotoAsTitle");
}

void frmMain::PhotoSave()
{
    MenuCalls << QStringLiteral("PhotoSave");
}

