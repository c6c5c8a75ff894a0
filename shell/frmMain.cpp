#include "shell/frmMain.h"

#include "platform/forms/Application.h"

frmMain::frmMain()
    : picRegal(this), picRegalTemp(this), picAlbumInfo(this), tmrRegalAni(this, 20, false), tmrAlbumInfo(this, 0, false),
      picThumbnails(this), picActivePhoto(this), imgMulti(this), lstDesign(this), tmrPictureLoad(this, 0, false)
{
    SetCaption(QStringLiteral("Tesmo Korvi"));
    tmrRegalAni.OnTimer = [this] { tmrRegalAni_Timer(); };
    picRegalTemp.SetVisible(false);
    picAlbumInfo.SetVisible(false);
    picThumbnails.SetVisible(false);
    InitPages();
    InitContextHelp();
    ConnectEditBars();
}

frmMain::~frmMain() = default;

// Switching between view and edit mode in its smallest form: the mode and
// the album page that goes with it.
void frmMain::ChangeEditModeState(bool NewState)
{
    EditMode = NewState;
    if (SelPage == 1 || SelPage == 2)
        ShowPage(NewState ? 1 : 2, true);
}

