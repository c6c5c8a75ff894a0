// The thumbnail strip of the open album and its builder: every item owns a
// 90 x 90 cell of the strip, which is saved beside the album, so that the
// photo list never has to read a photo file to draw itself. An album longer
// than the largest strip holds lends the cells of items far from view to
// those that come into it. Missing
// thumbnails are built in the background, only for the cells in view, one
// file per worker at a time; the photo files are read on worker threads.
// The builder's timer looks only at the rows in view and rests while none of
// their cells lacks a thumbnail; whatever may leave a cell in view without
// one starts it again (WakeThumbnailLoader).
#include "editing/PhotoListPage.h"

#include "core/AlbumDocument.h"
#include "platform/forms/Form.h"

#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "editing/modThumbnails.h"
#include "gfx/modTurn90.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

void PhotoListPage::SizeThumbnailStrip()
{
    // 90 pixels for every started row of 10 cells, in blocks of 364 rows.
    const QSize size =
        modThumbnails::StripSize(std::min(Album.ThumbnailCellCount, modThumbnails::MaxStripCells()));
    picThumbnails.Resize(size.width(), size.height());
}

int32_t PhotoListPage::FindFreeThumbCell(int32_t ForItem)
{
    // Only cells that lie within the strip are handed out.
    auto fits = [this](int32_t cell) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        return X + modThumbnails::CellSize <= picThumbnails.Surface().width() &&
               Y + modThumbnails::CellSize <= picThumbnails.Surface().height();
    };
    const int32_t usable = std::clamp(Album.ThumbnailCellCount, 0, modThumbnails::MaxStripCells());
    std::vector<bool> used(size_t(usable) + 1, false);
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const int32_t cell = Album.Photos()[size_t(i)]->ThumbNailIndex;
        if (cell >= 1 && cell <= usable)
            used[size_t(cell)] = true;
    }
    for (int32_t cell = 1; cell <= usable; ++cell)
        if (!used[size_t(cell)] && fits(cell))
            return cell;
    if (usable < modThumbnails::MaxStripCells()) {
        Album.ThumbnailCellCount = usable + 1;
        SizeThumbnailStrip();
        if (fits(Album.ThumbnailCellCount))
            return Album.ThumbnailCellCount;
        --Album.ThumbnailCellCount;
    }
    // A strip that cannot grow any more (or not now, for want of memory)
    // lends the cell of the item farthest from this one in the list, which
    // is far out of view: that item makes its thumbnail again when it comes
    // into view.
    int32_t farthest = 0;
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const int32_t cell = Album.Photos()[size_t(i)]->ThumbNailIndex;
        if (i != ForItem && cell >= 1 && cell <= usable && fits(cell) &&
            (farthest == 0 || std::abs(i - ForItem) > std::abs(farthest - ForItem)))
            farthest = i;
    }
    if (farthest == 0)
        return 0;
    auto lender = Album.Photos()[size_t(farthest)];
    const int32_t cell = lender->ThumbNailIndex;
    lender->ThumbNailIndex = 0;
    // Wherever the lender's cell is drawn, it waits for its thumbnail again.
    DrawPhotoToTemp(farthest, true);
    return cell;
}

void PhotoListPage::RenderThumbnail(int32_t Index, gdi::HDC DestDC, int32_t X, int32_t Y, bool UseGradation,
                                    int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut,
                                    bool DoTurn, bool ClearCell, float CutArc)
{
    auto photo = Album.PhotoAt(Index);
    if (!photo || ThumbLoadSurface.Invalid())
        return;
    modThumbnails::ThumbSource source;
    source.dc = ThumbLoadSurface.hdc();
    source.width = ThumbLoadSurface.ScaleWidth();
    source.height = ThumbLoadSurface.ScaleHeight();
    source.storedWidth = ThumbLoadStoredWidth > 0 ? ThumbLoadStoredWidth : source.width;
    source.storedHeight = ThumbLoadStoredHeight > 0 ? ThumbLoadStoredHeight : source.height;
    modThumbnails::RenderThumbnail(*photo, DestDC, X, Y, UseGradation, LeftCut, RightCut, TopCut, BottomCut,
                                   source, DoTurn, ClearCell ? picThumbnails.hDC() : nullptr, CutArc,
                                   picTurn);
}

bool PhotoListPage::MakeThumbnail(int32_t Index, bool LoadFile)
{
    auto photo = Album.PhotoAt(Index);
    if (!photo)
        return false;
    auto redrawCell = [&] {
        DrawPhotoToTemp(Index, true);
        DrawPhotoToReal(Index, false, false);
        if (Index == Album.Album_MarkedPhoto)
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
            ReadThumbSource(*photo);
    }
    if (ThumbLoadSurface.Invalid() || ThumbLoadSurface.ScaleWidth() <= 1) {
        photo->ThumbNailIndex = -1;
        redrawCell();
        return false;
    }
    if (photo->ThumbNailIndex <= 0)
        photo->ThumbNailIndex = FindFreeThumbCell(Index);
    if (photo->ThumbNailIndex == 0) {
        photo->ThumbNailIndex = -1;
        redrawCell();
        return false;
    }
    int32_t X, Y;
    GetThumbNailPos(Index, X, Y);
    const gdi::HDC strip = picThumbnails.Draw(X, Y);
    gdi::PatBlt(strip, X, Y, modThumbnails::CellSize, modThumbnails::CellSize, gdi::WHITENESS);
    RenderThumbnail(Index, strip, X, Y, true, -1, -1, -1, -1, true, false,
                    modAlsoInViewer::DegToRad(photo->CutArc));
    Album.Album_ThumbNailsChanged = true;
    Album.Album_Changed = true;
    redrawCell();
    return true;
}

namespace {

// The size to read Photo's stored picture at for its thumbnail, from the
// stored size.
std::function<QSize(QSize)> ReadSizeOf(const CPhoto& Photo)
{
    return [L = Photo.LeftCut, R = Photo.RightCut, T = Photo.TopCut, B = Photo.BottomCut,
            turned = Photo.CutArc != 0](QSize stored) {
        return modThumbnails::ReadSizeFor(L, R, T, B, turned, stored);
    };
}

// One file the background builder reads for item `item`; done when its
// pixels have arrived.
struct ThumbRead {
    int32_t item = 0;
    std::shared_ptr<CPhoto> photo;
    QString fileName;
    bool done = false;
    gdi::BackgroundPicture picture;
};

// The reads of one window's builder, in the order it asked for them. They
// belong to the window's load token: a new token (an album opened) or none
// (the window gone) leaves them behind, and a read left behind falls away.
struct ThumbReads {
    std::weak_ptr<int> token;
    std::deque<std::shared_ptr<ThumbRead>> reads;
};

std::map<const PhotoListPage*, ThumbReads>& AllThumbReads()
{
    static std::map<const PhotoListPage*, ThumbReads> all;
    return all;
}

std::deque<std::shared_ptr<ThumbRead>>& ReadsOf(const PhotoListPage& window,
                                                const std::shared_ptr<int>& token)
{
    auto& all = AllThumbReads();
    std::erase_if(all, [](const auto& entry) { return entry.second.token.expired(); });
    ThumbReads& mine = all[&window];
    if (mine.token.lock() != token) {
        mine.token = token;
        mine.reads.clear();
    }
    return mine.reads;
}

// Whether item Index's cell lies in the list's view.
bool CellInView(const PhotoListPage& window, int32_t Index)
{
    int32_t bx, by;
    window.GetPhotoPos(Index, bx, by);
    const int32_t y = by - window.PhotosScroll.Value();
    return y + PhotoListPage::PhotoCellHeight >= 0 && y < window.picPhotoList.Height();
}

// The items of the rows that reach into the list's view, first to last
// (first > last: none); CellInView tells which of them are in view.
std::pair<int32_t, int32_t> ItemsOfRowsInView(const PhotoListPage& window)
{
    const int32_t columns = std::max(1, window.PhotoListColumns);
    const int32_t top = window.PhotosScroll.Value();
    const int32_t firstRow = std::max(0, (top - 3) / PhotoListPage::PhotoCellHeight - 1);
    const int32_t lastRow =
        std::max(0, (top + window.picPhotoList.Height()) / PhotoListPage::PhotoCellHeight);
    return {firstRow * columns + 1, std::min(window.Document().PhotosUpperBound(), (lastRow + 1) * columns)};
}

// Whether a cell in view still lacks its thumbnail (one being read included).
bool CellInViewLacksThumbnail(const PhotoListPage& window)
{
    const auto [first, last] = ItemsOfRowsInView(window);
    for (int32_t i = first; i <= last; ++i)
        if (window.Document().Photos()[size_t(i)]->ThumbNailIndex == 0 && CellInView(window, i))
            return true;
    return false;
}

// Draws the thumbnail of the window's first read whose file has arrived: a
// small photo does not wait behind a huge one asked for before it.
void DrawNextReadThumbnail(PhotoListPage& window)
{
    modThumbnails::CancelThumbReads(window);
    auto& reads = ReadsOf(window, window.ThumbLoadToken);
    const auto arrived = std::find_if(reads.begin(), reads.end(),
                                      [](const std::shared_ptr<ThumbRead>& read) { return read->done; });
    if (arrived == reads.end())
        return;
    const std::shared_ptr<ThumbRead> read = *arrived;
    reads.erase(arrived);
    window.ThumbLoadingItem = reads.empty() ? 0 : reads.front()->item;
    if (read->picture.picture) {
        window.ThumbLoadSurface.TakePicture(window.picThumbnails, read->picture.picture);
        window.ThumbLoadStoredWidth = read->picture.storedSize.width();
        window.ThumbLoadStoredHeight = read->picture.storedSize.height();
    } else {
        window.ThumbLoadSurface.Create(window.picThumbnails.hDC(), 1, 1);
    }
    window.MakeThumbnail(read->item, false);
    window.ThumbLoadSurface.Free();
    window.ThumbLoadStoredWidth = window.ThumbLoadStoredHeight = 0;
}

} // namespace

std::vector<int32_t> modThumbnails::ItemsBeingRead(const PhotoListPage& Window)
{
    std::vector<int32_t> items;
    for (const auto& read : ReadsOf(Window, Window.ThumbLoadToken))
        items.push_back(read->item);
    return items;
}

void modThumbnails::CancelThumbReads(PhotoListPage& Window)
{
    auto& reads = ReadsOf(Window, Window.ThumbLoadToken);
    std::erase_if(reads, [&](const std::shared_ptr<ThumbRead>& read) {
        return Window.Document().PhotoAt(read->item) != read->photo ||
               read->photo->FileName() != read->fileName || read->photo->ThumbNailIndex != 0 ||
               !CellInView(Window, read->item);
    });
    Window.ThumbLoadingItem = reads.empty() ? 0 : reads.front()->item;
}

void PhotoListPage::WakeThumbnailLoader()
{
    tmrPictureLoad.SetEnabled(true);
}

void PhotoListPage::tmrPictureLoad_Timer()
{
    // Loading the photos page draws its list, which wakes the timer.
    if (!Host.PhotoListLoaded()) {
        tmrPictureLoad.SetEnabled(false);
        return;
    }
    if (!picPhotoList.Visible()) {
        tmrPictureLoad.SetEnabled(CellInViewLacksThumbnail(*this));
        return;
    }
    tmrPictureLoad.SetEnabled(false);
    DrawNextReadThumbnail(*this);
    // The cells in view ask for their files in the list's order, on all
    // workers at once; a few more wait their turn, so that no worker idles.
    auto& reads = ReadsOf(*this, ThumbLoadToken);
    const size_t most = 2 * size_t(gdi::BackgroundPictureWorkers());
    const auto [first, last] = ItemsOfRowsInView(*this);
    for (int32_t i = first; i <= last && reads.size() < most; ++i) {
        auto photo = Album.Photos()[size_t(i)];
        if (photo->ThumbNailIndex != 0 || !CellInView(*this, i))
            continue;
        if (photo->ItemType == 1 || photo->FileName().trimmed().isEmpty()) {
            if (MakeThumbnail(i, true))
                break;
            continue;
        }
        if (std::any_of(reads.begin(), reads.end(),
                        [&](const std::shared_ptr<ThumbRead>& read) { return read->photo == photo; }))
            continue;
        // The file is read on a worker; the thumbnail is drawn when its pixels
        // arrive.
        auto read = std::make_shared<ThumbRead>();
        read->item = i;
        read->photo = photo;
        read->fileName = photo->FileName();
        reads.push_back(read);
        gdi::LoadPictureInBackground(
            Album.CompletePath(read->fileName), ReadSizeOf(*photo), std::weak_ptr<ThumbRead>(read),
            [this, token = std::weak_ptr<int>(ThumbLoadToken),
             weak = std::weak_ptr<ThumbRead>(read)](gdi::BackgroundPicture picture) {
                const auto arrived = weak.lock();
                if (!arrived || token.expired())
                    return;
                arrived->picture = std::move(picture);
                arrived->done = true;
                DrawNextReadThumbnail(*this);
            });
    }
    ThumbLoadingItem = reads.empty() ? 0 : reads.front()->item;
    tmrPictureLoad.SetEnabled(CellInViewLacksThumbnail(*this));
}

void PhotoListPage::ReadThumbSource(const CPhoto& Photo)
{
    const QString path = Album.CompletePath(Photo.FileName());
    const QSize stored = gdi::ProbePictureFile(path).storedSize;
    ThumbLoadStoredWidth = std::max(0, stored.width());
    ThumbLoadStoredHeight = std::max(0, stored.height());
    const QSize fit =
        stored.isValid() ? ReadSizeOf(Photo)(stored) : QSize(modThumbnails::CellSize, modThumbnails::CellSize);
    ThumbLoadSurface.LoadPhoto(picThumbnails, path, fit);
}

bool PhotoListPage::DrawActivePhoto(forms::PictureBox& ToObj, bool UseBrightness, std::weak_ptr<void> Alive,
                                    std::function<void()> Drawn)
{
    ToObj.Cls();
    auto photo = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!photo || photo->ItemType == 1 || photo->FileName().isEmpty())
        return true;
    const auto render = [this, &ToObj, UseBrightness, photo] {
        if (!ThumbLoadSurface.Invalid() && ThumbLoadSurface.ScaleWidth() > 1)
            RenderThumbnail(Album.Album_MarkedPhoto, ToObj.hDC(), 0, 0, UseBrightness, -1, -1, -1, -1, true,
                            false, modAlsoInViewer::DegToRad(photo->CutArc));
        ThumbLoadSurface.Free();
        ThumbLoadStoredWidth = ThumbLoadStoredHeight = 0;
    };
    const QString path = Album.CompletePath(photo->FileName());
    if (!gdi::DecodedInBackground(gdi::ProbePictureFile(path))) {
        ThumbLoadSurface.Create(picThumbnails.hDC(), 1, 1);
        ReadThumbSource(*photo);
        render();
        return true;
    }
    gdi::LoadPictureInBackground(
        path, ReadSizeOf(*photo), Alive,
        [this, &ToObj, photo, render, Alive, Drawn = std::move(Drawn),
         page = std::weak_ptr<int>(ThumbLoadToken)](gdi::BackgroundPicture arrived) {
            if (Alive.expired() || page.expired() || Album.PhotoAt(Album.Album_MarkedPhoto) != photo)
                return;
            ThumbLoadSurface.Create(picThumbnails.hDC(), 1, 1);
            ThumbLoadSurface.TakePicture(picThumbnails, arrived.picture);
            ThumbLoadStoredWidth = std::max(0, arrived.storedSize.width());
            ThumbLoadStoredHeight = std::max(0, arrived.storedSize.height());
            ToObj.Cls();
            render();
            if (Drawn)
                Drawn();
        });
    return false;
}

void PhotoListPage::TurnThumbnail(int32_t Photo, int32_t Arc, bool Redraw)
{
    auto photo = Album.PhotoAt(Photo);
    if (!photo || photo->ThumbNailIndex < 1)
        return;
    int32_t X, Y;
    GetThumbNailPos(Photo, X, Y);
    const int32_t s = modThumbnails::CellSize;
    picTurn.Move(picTurn.Left(), picTurn.Top(), s, s);
    const gdi::HDC strip = picThumbnails.Draw(X, Y);
    gdi::BitBlt(picTurn.hDC(), 0, 0, s, s, strip, X, Y, gdi::SRCCOPY);
    modTurn90::TurnArea(picTurn, Arc, nullptr, 0, 0, s, s);
    gdi::BitBlt(strip, X, Y, s, s, picTurn.hDC(), 0, 0, gdi::SRCCOPY);
    if (Host.PhotoListLoaded()) {
        DrawWholePhotoToTemp(Photo, true, false);
        if (Redraw) {
            DrawPhotoToReal(Photo, false, false);
            DrawActivePhotoBox();
        }
    }
    Album.Album_ThumbNailsChanged = true;
}
