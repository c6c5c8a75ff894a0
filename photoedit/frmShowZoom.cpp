/*
 * Shows one album photo over the full screen, either to zoom and scroll in it or to set its cut
 * with a frame. Init() opens the first mode and InitToCut() the second, which also brings up the
 * tool window frmPresCut. Changes of the frame pass through FrameChanged(), which keeps CutArc and
 * cutChanged_ current; only CutOK() writes them to the photo. InPageView tells whether the page
 * view or the show opened the window, and so which of them is reloaded after a cut and shown again
 * on unloading.
 */
#include "photoedit/frmShowZoom.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "photoedit/EditorWindow.h"
#include "photoedit/frmPresCut.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "showedit/modShowEdits.h"

frmShowZoom::frmShowZoom()
    : cmdClose(this), imgGreen(&cmdClose), fraMenu(this), cmd1to1(&fraMenu, QStringLiteral("Zoom 1:1")),
      cmdClose2(&fraMenu, QStringLiteral("Zoom schließen"))
{
    SetCaption(QStringLiteral("Zoom"));
    SetBorderStyle(forms::vbBSNone);
    SetFullScreen(true);
    KeyPreview = true;
    picView = std::make_unique<QzPicView>(this);
    // The view is made after the corner box and would cover it: the box,
    // and the menu it opens, lie over the view.
    cmdClose.ZOrder(0);
    picView->KeyDown = [this](int& KeyCode, int Shift) { picView_KeyDown(KeyCode, Shift); };
    picView->BeforeZoom = [this](double& Factor, bool& Cancel) { picView_BeforeZoom(Factor, Cancel); };
    picView->Zoomed = [this] { picView_Zoomed(); };
    picView->RedBorderChanged = [this] { FrameChanged(); };
    // The menu opens from the corner box and goes away once the pointer is back over the photo.
    picView->MouseMove = [this] { fraMenu.SetVisible(false); };
    cmdClose.Resize = [this] { cmdClose_Resize(); };
    cmdClose.MouseMove = [this](int, int, float, float) { cmdClose_MouseMove(); };
    // The green mark fills most of the box: the pointer on it is on the box.
    imgGreen.MouseMove = [this](int, int, float, float) { cmdClose_MouseMove(); };
    imgGreen.SetPicture(gdi::PictureFromPixels(16, 16, [](int, int) { return gdi::RGB(0, 170, 0); }).get());
    // The menu lies on a face of its own over the photo and the scroll bars.
    fraMenu.SetBackColor(fraMenu.BackColor());
    fraMenu.SetVisible(false);
    fraMenu.Move(0, 0, 105, 73);
    cmd1to1.Move(8, 8, 89, 25);
    cmdClose2.Move(8, 40, 89, 25);
    cmd1to1.Click = [this] { cmd1to1_Click(); };
    cmdClose2.Click = [this] { Unload(); };
}

frmShowZoom::~frmShowZoom() = default;

void frmShowZoom::Form_Load()
{
    Loaded = true;
    picView->AniZoom = modKorvi::CfgAnimateZoom;
    // The album's own background colour comes first. Where it is -1, or no editor window is
    // loaded, the viewer's setting picks black or white.
    EditorWindow* window = LoadedEditorWindow();
    int32_t back = window ? window->EditorAlbum().Album_Header_BgColor : -1;
    if (back == -1)
        back = modAlsoInViewer::CfgBlackBackground ? 0 : 0xFFFFFF;
    picView->SetBgColor(back);
    picView->Frame.Move(0, 0, ScaleWidth(), ScaleHeight());
    SetTopMost(true);
}

void frmShowZoom::Form_Resize()
{
    picView->Frame.Move(0, 0, ScaleWidth(), ScaleHeight());
    // The box fills the corner where the two scroll bars meet, so it takes their thickness as its
    // size.
    cmdClose.Move(ScaleWidth() - picView->SBWidth, ScaleHeight() - picView->SBHeight, picView->SBWidth,
                  picView->SBHeight);
}

void frmShowZoom::cmdClose_Resize()
{
    imgGreen.Move(cmdClose.ScaleWidth() / 2 - 8, cmdClose.ScaleHeight() / 2 - 8, 16, 16);
}

// The menu is set against the bottom right corner and so covers the box: on a 1920 x 1080 window
// its 105 x 73 face starts at 1815, 1007.
void frmShowZoom::cmdClose_MouseMove()
{
    fraMenu.Move(ScaleWidth() - fraMenu.Width(), ScaleHeight() - fraMenu.Height(), fraMenu.Width(),
                 fraMenu.Height());
    fraMenu.SetVisible(true);
    fraMenu.ZOrder(0);
}

// The photo's file with its turn and tone curve.
void frmShowZoom::LoadPhoto(int32_t Index)
{
    // Kept even when there is no such photo; StoreCut looks the photo up again by this index and
    // checks for that itself.
    photoIndex_ = Index;
    const std::shared_ptr<CPhoto> photo = album_->PhotoAt(Index);
    if (!photo)
        return;
    QzPicView& view = *picView;
    view.Arc = photo->Arc;
    view.Gradation = photo->Gradation;
    view.SetFile(album_->CompletePath(photo->FileName()));
}

// The stored cut becomes the crop of the view, so only the part kept is shown. The album is held
// by address and must outlive its use here.
void frmShowZoom::Init(AlbumDocument& Album, int32_t Index)
{
    album_ = &Album;
    const std::shared_ptr<CPhoto> photo = Album.PhotoAt(Index);
    if (photo) {
        picView->LeftCut = photo->LeftCut;
        picView->TopCut = photo->TopCut;
        picView->RightCut = photo->RightCut;
        picView->BottomCut = photo->BottomCut;
    }
    LoadPhoto(Index);
    cutMode_ = false;
    cmdClose.SetVisible(true);
}

void frmShowZoom::InitToCut(AlbumDocument& Album, int32_t Index)
{
    album_ = &Album;
    const std::shared_ptr<CPhoto> photo = Album.PhotoAt(Index);
    QzPicView& view = *picView;
    // The whole picture is shown; the cut is the frame on it.
    view.LeftCut = view.TopCut = view.RightCut = view.BottomCut = 0;
    // CutArc is in degrees, as the photo stores it, while the view's frame takes radians: 90
    // becomes about 1.571.
    CutArc = photo ? photo->CutArc : 0;
    view.RedBorderArc = float(modAlsoInViewer::DegToRad(CutArc));
    LoadPhoto(Index);
    if (photo)
        view.CalcRedBorderFromCut(photo->LeftCut, photo->TopCut, photo->RightCut, photo->BottomCut);
    view.SetSizeMode(-1, false, true);
    view.Only45Degrees = true;
    cmdClose.SetVisible(false);
    cutMode_ = true;
    // Cleared after the frame is set up, so that a FrameChanged() raised by the setup does not
    // pass for an edit by the user.
    cutChanged_ = false;
    frmPresCut& tools = forms::Instance<frmPresCut>();
    tools.Move(400 / forms::Screen.TwipsPerPixelX, 400 / forms::Screen.TwipsPerPixelY);
    // Modeless, so the frame can still be dragged while the tools are open.
    tools.Show(forms::vbModeless, this);
}

// Reached from the view when the frame is changed there, and called directly by the cut commands.
// The angle is always read back from the view, so a command must set RedBorderArc before calling
// this.
void frmShowZoom::FrameChanged()
{
    CutArc = float(modAlsoInViewer::RadToDeg(picView->RedBorderArc));
    cutChanged_ = true;
}

// ------------------------------------------------------------------ cut commands

void frmShowZoom::CutOK()
{
    // An untouched frame is not stored, so OK without a change leaves no undo step. The reload has
    // to come before Unload(), because Form_Unload clears InPageView.
    if (cutChanged_) {
        StoreCut();
        if (InPageView) {
            if (forms::IsLoaded<frmPageView>()) {
                frmPageView& view = forms::Instance<frmPageView>();
                view.ReloadPhoto(view.CutPhotoIndex);
            }
        } else if (forms::IsLoaded<frmPresentation>()) {
            forms::Instance<frmPresentation>().ReloadCurrentPhoto();
        }
    }
    Unload();
}

// Nothing has to be undone: until StoreCut runs, the new frame exists only in the view.
void frmShowZoom::CutCancel()
{
    Unload();
}

void frmShowZoom::CutAll()
{
    QzPicView& view = *picView;
    view.CalcRedBorderFromCut(0, 0, 0, 0);
    view.RedBorderArc = 0;
    CutArc = 0;
    FrameChanged();
    view.Redraw();
}

// The largest frame of the screen's shape inside the present frame, centred
// in it.
void frmShowZoom::CutScreen()
{
    QzPicView& view = *picView;
    const QRect screen = forms::Screen.Bounds();
    // The old size is kept aside, as the centring below needs it after one side has shrunk. An
    // empty frame has no shape to compare and is left alone.
    const int32_t W0 = view.RedBorderWidth, H0 = view.RedBorderHeight;
    if (W0 < 1 || H0 < 1 || screen.height() < 1)
        return;
    const double f = double(W0) / H0;
    // On a 1920 x 1080 screen s is about 1.78. A 1000 x 500 frame (f = 2) is too wide: its width
    // becomes 889 and it moves right by about 55. An 800 x 800 frame (f = 1) is too high: its
    // height becomes 450 and it moves down by 175.
    const double s = double(screen.width()) / screen.height();
    if (f > s)
        view.RedBorderWidth = sys::CLng(H0 * s);
    else
        view.RedBorderHeight = sys::CLng(W0 / s);
    view.RedBorderLeft += (W0 - view.RedBorderWidth) / 2;
    view.RedBorderTop += (H0 - view.RedBorderHeight) / 2;
    view.Redraw();
    FrameChanged();
}

// A frame of exactly the screen's size, centred on the picture; a picture
// smaller than the screen both ways keeps it whole.
void frmShowZoom::Cut1To1()
{
    QzPicView& view = *picView;
    const QRect screen = forms::Screen.Bounds();
    const int32_t sw = screen.width(), sh = screen.height();
    // The message does not end the command; the minima below then yield the whole picture.
    if (view.PicWidth < sw && view.PicHeight < sh)
        forms::MsgBox(
            QStringLiteral("Das Bild ist leider zu klein. Es muss mindestens in einer Dimension (also Höhe "
                           "oder Breite) größer als die Bildschirmauflösung sein, um auf eine "
                           "1:1-Auflösung zugeschnitten werden zu können."),
            forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Tesmo Korvi"), Widget());
    // Each side is limited on its own: a 3000 x 1000 picture on a 1920 x 1080 screen gets a 1920 x
    // 1000 frame at 540, 0.
    view.RedBorderWidth = std::min(sw, view.PicWidth);
    view.RedBorderHeight = std::min(sh, view.PicHeight);
    view.RedBorderLeft = (view.PicWidth - view.RedBorderWidth) / 2;
    view.RedBorderTop = (view.PicHeight - view.RedBorderHeight) / 2;
    view.Redraw();
    FrameChanged();
}

// The frame becomes the photo's cut, as one undo step.
void frmShowZoom::StoreCut()
{
    const std::shared_ptr<CPhoto> photo = album_->PhotoAt(photoIndex_);
    if (!photo)
        return;
    auto step = std::make_shared<CUndoStep>();
    // The old values must go into the step before FrameToStoredCut overwrites them in the photo,
    // or undo would bring back the new cut.
    step->AddProperties(photoIndex_, *photo, {"LeftCut", "TopCut", "RightCut", "BottomCut", "CutArc"});
    step->AddItem(CUndoStep::ThumbnailMarker, photoIndex_, QString());
    FrameToStoredCut(*picView, photo->Arc, photo->LeftCut, photo->TopCut, photo->RightCut, photo->BottomCut);
    photo->CutArc = CutArc;
    album_->PushUndoStep(step);
    photo->ThumbNailIndex = 0;
    modShowEdits::AlbumChanged(*album_);
    album_->Album_ThumbNailsChanged = true;
    // An open photo list in the editor draws this photo anew, so it does not go on showing the old
    // cut.
    if (EditorWindow* window = LoadedEditorWindow(); window && window->PhotoListLoaded())
        window->EditedPhotoList().DrawWholePhotoToTemp(photoIndex_, true, false);
}

// ------------------------------------------------------------------ keys and zoom

void frmShowZoom::cmd1to1_Click()
{
    // The flag keeps picView_BeforeZoom from taking 1.0 for a wish to close, as it would if the
    // photo started at 1.5.
    OneToOneZoom = true;
    picView->AdjSize = false;
    picView->Zoom(1.0);
    OneToOneZoom = false;
}

// Sees keys before the view does. A key dealt with is set to 0 so that it is not acted on a second
// time; the rest go on to the scrolling keys.
void frmShowZoom::Form_KeyDown(int& KeyCode, int Shift)
{
    switch (KeyCode) {
    case 33:
        picView->ZoomIn();
        KeyCode = 0;
        break;
    case 34:
        picView->ZoomOut();
        KeyCode = 0;
        break;
    case 112:
        modKorvi::ShowHelpTopic(
            cutMode_ ? QStringLiteral("usage_show_cut") : QStringLiteral("usage_show_zoom"), true);
        KeyCode = 0;
        break;
    // Enter confirms the cut, or closes the zoom view; Esc closes either.
    // The picture view takes every key it is given, so they are caught here.
    case 13:
        KeyCode = 0;
        if (cutMode_)
            CutOK();
        else
            Unload();
        break;
    case 27:
        KeyCode = 0;
        // In cut mode this drops the frame, as CutCancel does.
        Unload();
        break;
    default:
        picView_KeyDown(KeyCode, Shift);
        break;
    }
}

// Serves both the form and the view. Only the four scrolling keys are used up; others keep their
// code for whoever comes next.
void frmShowZoom::picView_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case 37:
        picView->ScrollHoriz(-20);
        break;
    case 38:
        picView->ScrollVerti(-20);
        break;
    case 39:
        picView->ScrollHoriz(20);
        break;
    case 40:
        picView->ScrollVerti(20);
        break;
    default:
        return;
    }
    KeyCode = 0;
}

// Zooming out below the starting size closes the zoom view: from the page
// view at once, shrinking onto the page; from the show after zooming to the
// size the show gave the photo.
void frmShowZoom::picView_BeforeZoom(double& Factor, bool& Cancel)
{
    if (OneToOneZoom)
        return;
    // Both tests are needed. With StartZoom 0.5, going from 0.55 to 0.45 closes the view, 0.52 is
    // a plain zoom, and going from 0.3 up to 0.4 is still zooming in.
    if (!(Factor < picView->ZoomFactor && Factor < StartZoom))
        return;
    if (InPageView) {
        // The zoom asked for is dropped, since FinalZoom does the shrinking itself. Its background
        // stays null when the page view is not loaded.
        Cancel = true;
        gdi::HDC background = nullptr;
        if (forms::IsLoaded<frmPageView>())
            background = forms::Instance<frmPageView>().WindowPicture().hDC();
        picView->FinalZoom(background);
        Unload();
    } else {
        // Here the zoom goes ahead with a changed target, 0.5 / 1.5 = 0.33 for a start of 0.5, and
        // picView_Zoomed unloads the window when it is done.
        Factor = StartZoom / 1.5;
        CloseAfterZoom = true;
    }
}

void frmShowZoom::picView_Zoomed()
{
    if (OneToOneZoom) {
        // A 1:1 zoom also calls off a close that was still pending.
        CloseAfterZoom = false;
    } else if (CloseAfterZoom) {
        CloseAfterZoom = false;
        Unload();
    }
}

// The window that opened the zoom view comes back as it was.
void frmShowZoom::Form_Unload(int&)
{
    Loaded = false;
    SetVisible(false);
    if (cutMode_)
        forms::Unload<frmPresCut>();
    // IsLoaded is asked first, so a window that has been closed meanwhile is not called up again.
    if (InPageView) {
        if (forms::IsLoaded<frmPageView>()) {
            frmPageView& view = forms::Instance<frmPageView>();
            view.SetVisible(true);
            view.Refresh();
        }
    } else if (forms::IsLoaded<frmPresentation>()) {
        frmPresentation& show = forms::Instance<frmPresentation>();
        show.SetVisible(true);
        show.Viewer.Redraw();
        show.Viewer.StartFunimation();
    }
    // Cleared only here, after the choice above and the reload in CutOK have read it.
    InPageView = false;
}
