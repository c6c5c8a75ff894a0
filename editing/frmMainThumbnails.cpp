// The thumbnail strip of the open album and its builder: every item owns a
// 90 x 90 cell of the strip, which is saved beside the album, so that the
// photo list never has to read a photo file to draw itself. Missing
// thumbnails are built in the background, only for the cells in view, one
// at a time; the photo files are read on a worker thread.
#include "shell/frmMain.h"

#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "editing/modThumbnails.h"
#include "gfx/modTurn90.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/PictureInBackground.h"

#include <algorithm>

namespace {

std::shared_ptr<CPhoto> Item(int32_t index)
{
    return modAlsoInViewer::PhotoAt(index);
}

} // namespace

void frmMain::SizeThumbnailStrip()
{
    // 90 pixels for every started row of 10 cells, in blocks of 364 rows.
    const QSize size = modThumbnails::StripSize(std::min(ThumbnailCellCount, modThumbnails::MaxStripCells()));
    picThumbnails.Move(0, 0, size.width(), size.height());
}

int32_t frmMain::FindFreeThumbCell()
{
    // Only cells that lie within the strip are handed out.
    auto fits = [this](int32_t cell) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        return X + modThumbnails::CellSize <= picThumbnails.Surface().width() &&
               Y + modThumbnails::CellSize <= picThumbnails.Surface().height();
    };
    const int32_t usable = std::clamp(ThumbnailCellCount, 0, modThumbnails::MaxStripCells());
    std::vector<bool> used(size_t(usable) + 1, false);
    for (int32_t i = 1; i <= modAlsoInViewer::PhotosUpperBound(); ++i) {
        const int32_t cell = modAlsoInViewer::Photos[size_t(i)]->ThumbNailIndex;
        if (cell >= 1 && cell <= usable)
            used[size_t(cell)] = true;
    }
    for (int32_t cell = 1; cell <= usable; ++cell)
        if (!used[size_t(cell)] && fits(cell))
            return cell;
    // A strip that cannot grow any more (or not now, for want of memory)
    // stays as it is: the item goes without a cell.
    if (usable >= modThumbnails::MaxStripCells())
        return 0;
    ThumbnailCellCount = usable + 1;
    SizeThumbnailStrip();
    if (!fits(ThumbnailCellCount)) {
        --ThumbnailCellCount;
        return 0;
    }
    return ThumbnailCellCount;
}

void frmMain::RenderThumbnail(int32_t Index, gdi::HDC DestDC, int32_t X, int32_t Y, bool UseGradation,
                              int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut, bool DoTurn,
                              bool ClearCell, float CutArc)
{
    auto photo = Item(Index);
    if (!photo || ThumbLoadSurface.Invalid())
        return;
    modThumbnails::ThumbSource source;
    source.dc = ThumbLoadSurface.hdc();
    source.width = ThumbLoadSurface.ScaleWidth();
    source.height = ThumbLoadSurface.ScaleHeight();
    source.storedWidth = ThumbLoadStoredWidth > 0 ? ThumbLoadStoredWidth : source.width;
    source.storedHeight = ThumbLoadStoredHeight > 0 ? ThumbLoadStoredHeight : source.height;
    modThumbnails::RenderThumbnail(*photo, DestDC, X, Y, UseGradation, LeftCut, RightCut, TopCut, BottomCut, source,
                                   DoTurn, ClearCell ? picThumbnails.hDC() : nullptr, CutArc, picTurn);
}

bool frmMain::MakeThumbnail(int32_t Index, bool LoadFile)
{
    auto photo = Item(Index);
    if (!photo)
        return false;
    auto redrawCell = [&] {
        DrawPhotoToTemp(Index, true);
        DrawPhotoToReal(Index, false, false);
        if (Index == Album_MarkedPhoto)
            DrawActivePhotoBox();
    };
    if (photo->ItemType == 1 && LoadFile) {
        // A video shows the film picture; the album file keeps no cell for
        // it, so the album has not changed.
        photo->ThumbNailIndex = -1;
        redrawCell();
        return false;
    }
    if (LoadFile) {
        // Only an item without a file comes here to load: a white page.
        ThumbLoadSurface.Create(picThumbnails.hDC(), 100, 100);
        gdi::PatBlt(ThumbLoadSurface.hdc(), 0, 0, 100, 100, gdi::WHITENESS);
        ThumbLoadStoredWidth = ThumbLoadStoredHeight = 0;
        if (!photo->FileName().isEmpty())
            ThumbLoadSurface.LoadPicture(picThumbnails, CompletePath(photo->FileName()));
    }
    if (ThumbLoadSurface.Invalid() || ThumbLoadSurface.ScaleWidth() <= 1) {
        photo->ThumbNailIndex = -1;
        redrawCell();
        return false;
    }
    if (photo->ThumbNailIndex <= 0)
        photo->ThumbNailIndex = FindFreeThumbCell();
    if (photo->ThumbNailIndex == 0) {
        photo->ThumbNailIndex = -1;
        redrawCell();
        return false;
    }
    int32_t X, Y;
    GetThumbNailPos(Index, X, Y);
    gdi::PatBlt(picThumbnails.hDC(), X, Y, modThumbnails::CellSize, modThumbnails::CellSize, gdi::WHITENESS);
    RenderThumbnail(Index, picThumbnails.hDC(), X, Y, true, -1, -1, -1, -1, true, false,
                    modAlsoInViewer::DegToRad(photo->CutArc));
    Album_ThumbNailsChanged = true;
    Album_Changed = true;
    redrawCell();
    return true;
}

void frmMain::tmrPictureLoad_Timer()
{
    if (!picPhotoList.Visible() || !Album_PhotosPageLoaded || ThumbLoadingItem != 0)
        return;
    tmrPictureLoad.SetEnabled(false);
    const int32_t V = PhotosScroll.Value(), H = picPhotoList.Height();
    for (int32_t i = 1; i <= modAlsoInViewer::PhotosUpperBound(); ++i) {
        auto photo = modAlsoInViewer::Photos[size_t(i)];
        if (photo->ThumbNailIndex != 0)
            continue;
        int32_t bx, by;
        GetPhotoPos(i, bx, by);
        const int32_t y = by - V;
        if (y + PhotoCellHeight < 0 || y >= H)
            continue;
        if (photo->ItemType == 1 || photo->FileName().trimmed().isEmpty()) {
            if (MakeThumbnail(i, true))
                break;
            continue;
        }
        // The file is read on a worker; the thumbnail is drawn when its pixels arrive.
        ThumbLoadingItem = i;
        const QString fileName = photo->FileName();
        std::weak_ptr<int> token = ThumbLoadToken;
        gdi::LoadPictureInBackground(
            CompletePath(fileName),
            [L = photo->LeftCut, R = photo->RightCut, T = photo->TopCut, B = photo->BottomCut,
             turned = photo->CutArc != 0](QSize stored) {
                return modThumbnails::ReadSizeFor(L, R, T, B, turned, stored);
            },
            token,
            [this, i, photo, fileName](gdi::BackgroundPicture read) {
                ThumbLoadingItem = 0;
                // The item may have moved, changed its file or been removed meanwhile.
                if (Item(i) != photo || photo->FileName() != fileName || photo->ThumbNailIndex != 0)
                    return;
                if (read.picture) {
                    ThumbLoadSurface.TakePicture(picThumbnails, read.picture);
                    ThumbLoadStoredWidth = read.storedSize.width();
                    ThumbLoadStoredHeight = read.storedSize.height();
                } else {
                    ThumbLoadSurface.Create(picThumbnails.hDC(), 1, 1);
                }
                MakeThumbnail(i, false);
                ThumbLoadSurface.Free();
                ThumbLoadStoredWidth = ThumbLoadStoredHeight = 0;
            });
        break;
    }
    tmrPictureLoad.SetEnabled(true);
}

void frmMain::DrawActivePhoto(forms::PictureBox& ToObj, bool UseBrightness)
{
    ToObj.Cls();
    auto photo = Item(Album_MarkedPhoto);
    if (!photo || photo->ItemType == 1 || photo->FileName().isEmpty())
        return;
    ThumbLoadSurface.Create(picThumbnails.hDC(), 1, 1);
    ThumbLoadStoredWidth = ThumbLoadStoredHeight = 0;
    ThumbLoadSurface.LoadPicture(picThumbnails, CompletePath(photo->FileName()));
    if (!ThumbLoadSurface.Invalid() && ThumbLoadSurface.ScaleWidth() > 1)
        RenderThumbnail(Album_MarkedPhoto, ToObj.hDC(), 0, 0, UseBrightness, -1, -1, -1, -1, true, false,
                        modAlsoInViewer::DegToRad(photo->CutArc));
    ThumbLoadSurface.Free();
}

void frmMain::TurnThumbnail(int32_t Photo, int32_t Arc, bool Redraw)
{
    auto photo = Item(Photo);
    if (!photo || photo->ThumbNailIndex < 1)
        return;
    int32_t X, Y;
    GetThumbNailPos(Photo, X, Y);
    const int32_t s = modThumbnails::CellSize;
    picTurn.Move(picTurn.Left(), picTurn.Top(), s, s);
    gdi::BitBlt(picTurn.hDC(), 0, 0, s, s, picThumbnails.hDC(), X, Y, gdi::SRCCOPY);
    modTurn90::TurnArea(picTurn, Arc, nullptr, 0, 0, s, s);
    gdi::BitBlt(picThumbnails.hDC(), X, Y, s, s, picTurn.hDC(), 0, 0, gdi::SRCCOPY);
    if (Album_PhotosPageLoaded) {
        DrawWholePhotoToTemp(Photo, true, false);
        if (Redraw) {
            DrawPhotoToReal(Photo, false, false);
            DrawActivePhotoBox();
        }
    }
    Album_ThumbNailsChanged = true;
}
