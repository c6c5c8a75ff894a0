#include "shell/frmMain.h"

#include "platform/forms/Application.h"

frmMain::frmMain()
    : picRegal(this), picRegalTemp(this), picAlbumInfo(this), tmrRegalAni(this, 40, false), tmrAlbumInfo(this, 0, false),
      picThumbnails(this), picActivePhoto(this), imgMulti(this), lstDesign(this), tmrPictureLoad(this, 0, false)
{
    SetCaption(QStringLiteral("Tesmo Korvi"));
    tmrRegalAni.OnTimer = [this] { tmrRegalAni_Timer(); };
    picRegalTemp.SetVisible(false);
    picAlbumInfo.SetVisible(false);
    picThumbnails.SetVisible(false);
    picThumbnails.SetBackColor(0xFFFFFF);
    InitPages();
    InitContextHelp();
    ConnectModeHandlers();
    ConnectEditBars();
    ConnectPhotoList();
    ConnectPropertyPanel();
    ConnectCoverPage();
}

frmMain::~frmMain() = default;

