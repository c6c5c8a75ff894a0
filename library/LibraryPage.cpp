// The library page's controls and their first settings, and its skins.
#include "library/LibraryPage.h"

#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"
#include "platform/sys/PathInfo.h"

// Host in the initializers is the parameter, not the member of the same name, which is declared
// after the controls and therefore bound after them.
LibraryPage::LibraryPage(LibraryHost& Host)
    : picRegal(&Host.HostWindow()), picRegalTemp(&Host.HostWindow()),
      tmrRegalAni(&Host.HostWindow(), 40, false), tmrAlbumInfo(&Host.HostWindow(), 0, false),
      picAlbumInfo(&Host.HostWindow()), lstGimmSel(&Host.HostWindow()), fraShelves(&Host.LibraryArea()),
      imgReduce(&Host.LibraryArea()), imgExpand(&Host.LibraryArea()), imgGimmOpened(&Host.LibraryArea()),
      imgGimmClosed(&Host.LibraryArea()), RegalScroll(&Host.LibraryArea()), picEdgeStrip(&Host.LibraryArea()),
      Host(Host)
{
    // The window's events run between the frames of an opening animation, so a tick can arrive in
    // the middle of it; such a tick is dropped.
    tmrRegalAni.OnTimer = [this] {
        if (!Regal_AnimatingOpen)
            tmrRegalAni_Timer();
    };
    picRegalTemp.SetVisible(false);
    picAlbumInfo.SetVisible(false);
}

LibraryPage::~LibraryPage()
{
    // The font is a bare GDI handle that nothing else here frees, unlike the skin in its
    // unique_ptr.
    if (SpineFont != nullptr)
        gdi::DeleteObject(SpineFont);
}

void LibraryPage::LoadSkins(const QString& Folder)
{
    // A repeated call replaces the skin, so a pointer got earlier from Skin() is no longer valid;
    // the font is kept.
    LibrarySkin = std::make_unique<COffScreenDC>();
    LibrarySkin->LoadPicture(AnyForm(), Folder + QStringLiteral("library.kxg"));
    if (SpineFont == nullptr) {
        gdi::LOGFONT spine;
        // 14 pt are 280 twips; at 15 twips per pixel that is -18.67 before rounding. The minus
        // sign asks for the character height rather than the cell height.
        spine.lfHeight = sys::CLng(-280.0 / forms::Screen.TwipsPerPixelY);
        spine.lfWidth = 0;
        // GDI counts these angles in tenths of a degree, so 900 makes the text run upwards.
        spine.lfEscapement = 900;
        spine.lfOrientation = 900;
        spine.lfWeight = 400;
        spine.lfCharSet = 0;
        spine.lfQuality = 0;
        spine.lfFaceName = QStringLiteral("Times New Roman");
        SpineFont = gdi::CreateFontIndirect(&spine);
    }
}

void LibraryPage::SetBooks(const QStringList& Names, const QStringList& Paths)
{
    Regal_AlbumNames = Names;
    Regal_AlbumPaths = Paths;
    // One step per name. Names and Paths must run in parallel, as a book's number indexes all
    // three lists.
    Regal_AlbumAni.assign(size_t(Names.size()), 0);
}

void LibraryPage::SetBookStep(int32_t Book, uint8_t Step)
{
    // Book 0, which stands for none, and numbers past the end are ignored.
    if (Book >= 1 && size_t(Book) <= Regal_AlbumAni.size())
        Regal_AlbumAni[size_t(Book - 1)] = Step;
}

void LibraryPage::NudgeBook(const QString& AlbumFile)
{
    // Three paths mean two albums; an empty list gives -1, which the next test also turns away.
    const qsizetype albums = Regal_AlbumPaths.size() - 1; // the placeholder book last
    if (!settings_.AnimateAlbums || albums <= 0)
        return;
    for (qsizetype i = 0; i < albums && size_t(i) < Regal_AlbumAni.size(); ++i) {
        if (sys::SamePath(Regal_AlbumPaths[i], AlbumFile)) {
            Regal_AlbumAni[size_t(i)] = 24;
            // Called directly, so the first step comes at once and without the check in OnTimer.
            tmrRegalAni_Timer();
            return;
        }
    }
}

void LibraryPage::NewAlbumCancelled()
{
    Regal_BookAni = 100;
    RegalRedrawAlbum(int32_t(Regal_AlbumNames.size()) - 1, true, false, true, QString(), false);
    if (settings_.AnimateAlbums)
        tmrRegalAni.SetEnabled(true);
}

void LibraryPage::EditModeChanged(bool InEditMode)
{
    // Forgotten in both directions; the rest applies only on leaving edit mode.
    PendingInfoAlbum = 0;
    if (InEditMode)
        return;
    // Only the state changes here; no slide is run.
    if (settings_.AutoHideShelves)
        ShelvesSlidIn = false;
    if (RegalDelMode)
        SetRegalDelMode(false);
    else if (RegalRenMode)
        SetRegalRenMode(false);
}
