// The edit tab of the photos page: the current item large, a photo in the
// picture view (zoom, scroll, cut frame), a video in the video view. Only
// one of the two views exists at a time. A cut frame the user lets go of
// becomes the item's cut as one undo step; thumbnails are rendered again
// from the picture already in memory.
#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "editing/modThumbnails.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/PathInfo.h"

namespace {

std::shared_ptr<gdi::Picture> PictureOf(const forms::Image& image)
{
    return image.Picture().isNull() ? nullptr : gdi::Picture::FromImage(image.Picture());
}

} // namespace

void frmMain::CreatePicView()
{
    if (picView)
        return;
    if (VidView) {
        PicViewCtl = nullptr;
        VidView.reset();
    }
    picView = std::make_unique<QzPicView>(&picRegisterPage[1]);
    PicViewCtl = &picView->Frame;
    picView->RedBorderChanged = [this] { picView_RedBorderChanged(); };
    picView->picDest.GotFocus = [this] { PicViewCtl_GotFocus(); };
    picRegisterPage_Resize(1);
    PicViewCtl->SetVisible(true);
    PicViewCtl->ZOrder(0);
    // The fitted picture keeps room on each side for the turning handles
    // outside a frame over the whole picture (8 pixels out, 7 to their edge).
    picView->BorderWidth = 30;
    picView->Only45Degrees = true;
    picView->AniZoom = modKorvi::CfgAnimateZoom;
}

void frmMain::CreateVidView()
{
    if (VidView)
        return;
    if (picView) {
        PicViewCtl = nullptr;
        picView.reset();
    }
    VidView = std::make_unique<QzVidView>(&picRegisterPage[1], *this);
    PicViewCtl = &VidView->Frame;
    VidView->StartChanged = [this] { VidView_StartChanged(); };
    VidView->Shown = [this] { DrawThumbFromVid(true); };
    VidView->Frame.GotFocus = [this] { PicViewCtl_GotFocus(); };
    picRegisterPage_Resize(1);
    PicViewCtl->SetVisible(true);
    PicViewCtl->ZOrder(0);
}

void frmMain::ShowCurrentInView()
{
    const auto P = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (Album_SelectionItemType == 0) {
        CreatePicView();
        QzPicView& view = *picView;
        if (!P) {
            view.ShowCutMark = false;
            view.Arc = 0;
            view.Gradation = nullptr;
            view.SetSizeMode(0, false, false);
            view.SetPicture(PictureOf(PhotoList().imgPrvBrd));
            view.LoadingError = true; // no cut mode without a photo
        } else {
            const QString F = Album.CompletePath(P->FileName());
            bool Same = sys::SamePath(view.PicFile(), F);
            if (P->FileName().isEmpty() || view.Arc != P->Arc || !P->Gradation->Equals(view.Gradation))
                Same = false;
            if (!Same) {
                view.ShowCutMark = false;
                if (view.SizeMode != 0) {
                    view.SetSizeMode(0, false, false);
                    SetEditBarItems(false, true);
                }
            }
            view.Arc = 0;
            view.Gradation = nullptr;
            if (!Same)
                view.SetPicture(PictureOf(imgLoading));
            forms::DoEvents();
            SetMousePointer(forms::vbHourglass);
            view.Arc = P->Arc;
            // A copy: a curve changed in place later still differs from what the view shows.
            view.Gradation = P->Gradation->Clone();
            if (!Same)
                view.SetFile(F, false);
            view.CalcRedBorderFromCut(P->LeftCut, P->TopCut, P->RightCut, P->BottomCut);
            view.RedBorderArc = modAlsoInViewer::DegToRad(P->CutArc);
            if (!Same)
                view.ShowCutMark = true;
            view.CalcRedBorderPos();
            view.DrawCutMark(false);
            if (Same) {
                if (view.SizeMode != 0)
                    view.SetSizeMode(-1, true, true);
                else
                    view.Redraw();
            } else {
                view.DrawPic(false);
            }
            SetMousePointer(forms::vbDefault);
        }
    } else if (Album_SelectionItemType == 1) {
        CreateVidView();
        if (!P) {
            VidView->Clear();
        } else {
            const QString F = Album.CompletePath(P->FileName());
            if (!sys::SamePath(VidView->VidFile(), F)) {
                VidView->LoadFile(F);
            }
        }
        VidView->RefreshCut();
    }
    PhotoList().ViewUpToDate = true;
}

void frmMain::CurrentPhotoChanged()
{
    if (Album_EditPhotoMode) {
        ShowCurrentInView();
    } else if (picView) {
        if (!picView->PicFile().isEmpty()) {
            picView->Clear();
            PhotoList().ViewUpToDate = false;
        }
    } else if (VidView) {
        VidView->Clear();
        PhotoList().ViewUpToDate = false;
    }
}

void frmMain::picView_RedBorderChanged()
{
    const auto P = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!picView || !P)
        return;
    const QzPicView& view = *picView;
    // The margins of the frame on the picture as shown.
    int32_t L, T, R, B;
    FrameMargins(view, L, T, R, B);

    auto step = std::make_shared<CUndoStep>();
    const int32_t item = Album.Album_MarkedPhoto;
    step->AddProperties(item, *P, {"LeftCut", "TopCut", "RightCut", "BottomCut", "CutArc"});
    step->AddItem(CUndoStep::ThumbnailMarker, item, QString());

    FrameToStoredCut(view, P->Arc, P->LeftCut, P->TopCut, P->RightCut, P->BottomCut);
    P->CutArc = modAlsoInViewer::RadToDeg(view.RedBorderArc);
    Album.PushUndoStep(step);

    // A picture still on its way has nothing to draw the thumbnail from yet.
    if (P->ThumbNailIndex >= 1 && !view.PictureArriving()) {
        int32_t X, Y;
        PhotoList().GetThumbNailPos(item, X, Y);
        // The view's picture is already turned and toned: only the frame
        // applies. It may hold a large picture reduced.
        DisplayPicture& shown = picView->picCtrl();
        modThumbnails::ThumbSource source;
        source.dc = shown.hDC();
        source.width = shown.ScaleWidth();
        source.height = shown.ScaleHeight();
        source.storedWidth = view.PicWidth;
        source.storedHeight = view.PicHeight;
        const gdi::HDC strip = PhotoList().picThumbnails.Draw(X, Y);
        gdi::PatBlt(strip, X, Y, modThumbnails::CellSize, modThumbnails::CellSize, gdi::WHITENESS);
        modThumbnails::RenderThumbnail(*P, strip, X, Y, false, L, R, T, B, source, false, nullptr,
                                       view.RedBorderArc, PhotoList().picTurn);
        Album.Album_ThumbNailsChanged = true;
        PhotoList().RedrawPhotoCell(item);
        if (Album_PhotosPageLoaded)
            PhotoList().picPhotoList.Refresh();
        PhotoList().DrawActivePhotoBox();
    }
    Album.Album_Changed = true;
}

void frmMain::RefreshThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic)
{
    const auto P = Album.PhotoAt(Photo);
    if (!P || P->ThumbNailIndex < 1)
        return;
    int32_t X, Y;
    PhotoList().GetThumbNailPos(Photo, X, Y);
    const gdi::HDC strip = PhotoList().picThumbnails.Draw(X, Y);
    gdi::PatBlt(strip, X, Y, modThumbnails::CellSize, modThumbnails::CellSize, gdi::WHITENESS);
    if (Pic)
        modThumbnails::RenderThumbnail(*P, strip, X, Y, true, -1, -1, -1, -1, *Pic, true, nullptr,
                                       modAlsoInViewer::DegToRad(P->CutArc), PhotoList().picTurn);
    else
        PhotoList().RenderThumbnail(Photo, strip, X, Y, true, -1, -1, -1, -1, true, false,
                                    modAlsoInViewer::DegToRad(P->CutArc));
    PhotoList().RedrawPhotoCell(Photo);
    if (Album_PhotosPageLoaded)
        PhotoList().picPhotoList.Refresh();
    PhotoList().DrawActivePhotoBox();
}

void frmMain::DrawThumbFromVid(bool OnlyWhenEmpty)
{
    const auto P = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!VidView || !VidView->Loaded() || !P)
        return;
    if (OnlyWhenEmpty && P->ThumbNailIndex != 0 && P->ThumbNailIndex != -1)
        return;
    // The still at hand is the frame where the video stands, unless it
    // plays or the still of its end is still being taken.
    if (VidView->Playing() || !VidView->VidPlay.StillAt(VidView->VidPlay.Position()))
        VidView->MakeScreenshot();
    VidView->LoadToOSDC(PhotoList().ThumbLoadSurface);
    PhotoList().ThumbLoadStoredWidth = PhotoList().ThumbLoadStoredHeight = 0;
    PhotoList().MakeThumbnail(Album.Album_MarkedPhoto, false);
    PhotoList().ThumbLoadSurface.Free();
}

void frmMain::VidView_StartChanged()
{
    DrawThumbFromVid(false);
}

void frmMain::PicViewCtl_GotFocus()
{
    FocusHelpKey = VidView ? QStringLiteral("alb_photos_editvid") : QStringLiteral("alb_photos_edit");
}
