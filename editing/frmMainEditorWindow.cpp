// The window as the photo dialogs see it.
#include "shell/frmMain.h"

#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"

// Gives callers the main window as an EditorWindow and forwards what they ask to frmMain's own
// methods. TheEditorWindow hands out the form without asking whether it is loaded, while
// LoadedEditorWindow asks first and can return null. Look and SetLook are a pair: one gathers the
// display switches from the window and the library settings into a WindowLook, the other writes
// them back and then updates what depends on them.
EditorWindow& TheEditorWindow()
{
    return forms::Instance<frmMain>();
}

EditorWindow* LoadedEditorWindow()
{
    return forms::IsLoaded<frmMain>() ? &forms::Instance<frmMain>() : nullptr;
}

gdi::HDC frmMain::ActivePhotoDC()
{
    return picActivePhoto.hDC();
}

void frmMain::RedrawThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic)
{
    RefreshThumbnail(Photo, Pic);
}

void frmMain::RedrawCover()
{
    LoadCover();
}

PropValue frmMain::SharedItemProperty(const QString& Prop) const
{
    return MarkSameProp(Prop);
}

void frmMain::ExportEditedAlbum(const QString& Path, const QString& FileName, bool CopyAll,
                                bool DontCopyHidden, bool WithViewer, bool CreateAutoPlay,
                                bool OvertakeSettings)
{
    ExportAlbumTo(Path, FileName, CopyAll, DontCopyHidden, WithViewer, CreateAutoPlay, OvertakeSettings);
}

WindowLook frmMain::Look() const
{
    const LibrarySettings& library = Library().Settings();
    WindowLook look;
    look.AnimateEditMode = AnimateEditMode;
    look.ExtendedWelcomePage = ExtendedWelcomePage;
    look.BarAnimations = BarAnimations;
    look.AnimateOpenAlbum = library.AnimateOpenAlbum;
    // The library keeps this switch the other way round: SettRegalDontAnimate true gives
    // AnimateShelves false, and SetLook turns it back.
    look.AnimateShelves = !library.SettRegalDontAnimate;
    look.AnimateAlbums = library.AnimateAlbums;
    look.DrawShadows = library.DrawShadows;
    return look;
}

// The design bars, the shelf animation and the zoom view (which follows
// modKorvi::CfgAnimateZoom) take the new looks at once.
void frmMain::SetLook(const WindowLook& Look)
{
    AnimateEditMode = Look.AnimateEditMode;
    ExtendedWelcomePage = Look.ExtendedWelcomePage;
    BarAnimations = Look.BarAnimations;
    LibrarySettings& library = Library().Settings();
    library.AnimateOpenAlbum = Look.AnimateOpenAlbum;
    library.SettRegalDontAnimate = !Look.AnimateShelves;
    library.AnimateAlbums = Look.AnimateAlbums;
    library.DrawShadows = Look.DrawShadows;
    InitBarAnimations();
    // Has to follow the writes above, because it reads the new AnimateAlbums; the timer is enabled
    // only while page 0 is selected.
    Library().BookTimer().SetEnabled(SelPage == 0 && library.AnimateAlbums);
    if (picView)
        picView->AniZoom = modKorvi::CfgAnimateZoom;
}
