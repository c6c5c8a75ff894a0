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
}

frmMain::~frmMain() = default;

// The pages of the window come with the window's layout; until then the
// page switches keep their state so the album document behaves as it will.

void frmMain::ChangeEditModeState(bool NewState)
{
    EditMode = NewState;
    if (CurrentPage == 1 || CurrentPage == 2)
        ShowPage(NewState ? 1 : 2, true);
}

void frmMain::ShowPage(int32_t PageIndex, bool DoRefresh)
{
    CurrentPage = PageIndex;
    if (PageIndex == 0)
        tmrRegalAni.SetEnabled(true);
    picPage_Resize(PageIndex);
    if (DoRefresh)
        Refresh();
}

void frmMain::picPage_Resize(int32_t)
{
}

void frmMain::ShowFlickerFree()
{
}

void frmMain::HideFlickerFree(intptr_t, intptr_t, intptr_t)
{
    forms::DoEvents();
}

void frmMain::ShowCurStateBubbles(bool)
{
}
