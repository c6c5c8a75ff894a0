// The library page's controls and their first settings, and its skins.
#include "library/LibraryPage.h"

#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"

LibraryPage::LibraryPage(LibraryHost& Host)
    : picRegal(&Host.HostWindow()), picRegalTemp(&Host.HostWindow()),
      tmrRegalAni(&Host.HostWindow(), 40, false), tmrAlbumInfo(&Host.HostWindow(), 0, false),
      picAlbumInfo(&Host.HostWindow()), lstGimmSel(&Host.HostWindow()), fraShelves(&Host.LibraryArea()),
      imgReduce(&Host.LibraryArea()), imgExpand(&Host.LibraryArea()), imgGimmOpened(&Host.LibraryArea()),
      imgGimmClosed(&Host.LibraryArea()), RegalScroll(&Host.LibraryArea()), picEdgeStrip(&Host.LibraryArea()),
      Host(Host)
{
    tmrRegalAni.OnTimer = [this] {
        if (!Regal_AnimatingOpen)
            tmrRegalAni_Timer();
    };
    picRegalTemp.SetVisible(false);
    picAlbumInfo.SetVisible(false);
}

LibraryPage::~LibraryPage()
{
    if (SpineFont != nullptr)
        gdi::DeleteObject(SpineFont);
}

void LibraryPage::LoadSkins(const QString& Folder)
{
    LibrarySkin = std::make_unique<COffScreenDC>();
    LibrarySkin->LoadPicture(AnyForm(), Folder + QStringLiteral("library.kxg"));
    if (SpineFont == nullptr) {
        gdi::LOGFONT spine;
        spine.lfHeight = sys::CLng(-280.0 / forms::Screen.TwipsPerPixelY);
        spine.lfWidth = 0;
        spine.lfEscapement = 900;
        spine.lfOrientation = 900;
        spine.lfWeight = 400;
        spine.lfCharSet = 0;
        spine.lfQuality = 0;
        spine.lfFaceName = QStringLiteral("Times New Roman");
        SpineFont = gdi::CreateFontIndirect(&spine);
    }
}
