// The library page's controls and their first settings.
#include "library/LibraryPage.h"

#include "shell/frmMain.h"

LibraryPage::LibraryPage(frmMain& Main)
    : Main(Main), picRegal(&Main), picRegalTemp(&Main), tmrRegalAni(&Main, 40, false),
      tmrAlbumInfo(&Main, 0, false), lstGimmSel(&Main), fraShelves(&Main.picPage[0]),
      imgReduce(&Main.picPage[0]), imgExpand(&Main.picPage[0]), imgGimmOpened(&Main.picPage[0]),
      imgGimmClosed(&Main.picPage[0]), RegalScroll(&Main.picPage[0]), picEdgeStrip(&Main.picPage[0])
{
    tmrRegalAni.OnTimer = [this] {
        if (!Regal_AnimatingOpen)
            tmrRegalAni_Timer();
    };
    picRegalTemp.SetVisible(false);
}

LibraryPage::~LibraryPage() = default;
