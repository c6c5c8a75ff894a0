// The window as the photo dialogs see it.
#include "shell/frmMain.h"

#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"

gdi::HDC frmMain::ActivePhotoDC()
{
    return picActivePhoto.hDC();
}

gdi::HDC frmMain::ThumbnailsDC()
{
    return picThumbnails.hDC();
}

WindowLook frmMain::Look() const
{
    WindowLook look;
    look.AnimateEditMode = AnimateEditMode;
    look.ExtendedWelcomePage = ExtendedWelcomePage;
    look.BarAnimations = BarAnimations;
    look.AnimateOpenAlbum = AnimateOpenAlbum;
    look.AnimateShelves = !SettRegalDontAnimate;
    look.AnimateAlbums = Library().AnimateAlbums;
    look.DrawShadows = DrawShadows;
    return look;
}

// The design bars, the shelf animation and the zoom view (which follows
// modKorvi::CfgAnimateZoom) take the new looks at once.
void frmMain::SetLook(const WindowLook& Look)
{
    AnimateEditMode = Look.AnimateEditMode;
    ExtendedWelcomePage = Look.ExtendedWelcomePage;
    BarAnimations = Look.BarAnimations;
    AnimateOpenAlbum = Look.AnimateOpenAlbum;
    SettRegalDontAnimate = !Look.AnimateShelves;
    Library().AnimateAlbums = Look.AnimateAlbums;
    DrawShadows = Look.DrawShadows;
    InitBarAnimations();
    Library().tmrRegalAni.SetEnabled(SelPage == 0 && Library().AnimateAlbums);
    if (picView)
        picView->AniZoom = modKorvi::CfgAnimateZoom;
}
