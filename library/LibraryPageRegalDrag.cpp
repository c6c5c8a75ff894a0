// Dragging a book in edit mode: the shell's list of the album's files leaves
// the view, and on the way over the shelf the book takes the place under the
// pointer at once, the order file following every change. The view takes no
// files from elsewhere.
#include "library/LibraryPage.h"

#include "core/AlbumDocument.h"
#include "core/modKorviPaths.h"

#include <algorithm>
#include <cmath>

void LibraryPage::ConnectBookDrag()
{
    picRegal.SetOLEDropMode(true);
    picRegal.OLEDragOver = [this](const QStringList&, int& effect, int, int, float x, float y, int state) {
        picRegal_OLEDragOver(effect, x, y, state);
    };
    // A drop changes nothing more: the order was saved on the way.
    picRegal.OLEDragDrop = [](const QStringList&, int, int, float, float) {};
    picRegal.OLECompleteDrag = [this](int& effect) { picRegal_OLECompleteDrag(effect); };
}

void LibraryPage::StartBookDrag(int32_t Book)
{
    if (Book < 1 || Book > Regal_AlbumPaths.size() || Regal_AlbumPaths[Book - 1].isEmpty())
        return;
    HideAlbumInfo();
    const QString album = Regal_AlbumPaths[Book - 1];
    Regal_DraggedAlbum = Book;
    if (settings_.AnimateAlbums) {
        RegalRedrawAlbum(Book, true, false, false, QString(), false);
        picRegal_Paint();
    }
    // The album file, then those of its photos folder, thumbnail strip and
    // view settings, and its record of moved photo files, that exist.
    QStringList files{album};
    for (const QString& side :
         {Host.Document().GetAlbumPhotosPath(album), Host.Document().GetThumbStripFile(album),
          Host.Document().GetViewSettingsFile(album), Host.Document().GetMovedFilesFile(album)})
        if (!side.isEmpty() && modKorvi::FileExists(side))
            files << side;
    picRegal.StartFileDrag(files, true);
}

int32_t LibraryPage::GetDragOverBook(int32_t X, int32_t Y) const
{
    const int32_t n = int32_t(Regal_AlbumPaths.size());
    const int32_t perRow = std::max(1, Regal_BooksPerRow);
    const int32_t row = (Y - 25) / 350;
    int32_t column = std::min((X - 29) / 75 + 1, perRow);
    if (column < 1)
        column = 0;
    int32_t place = row * perRow + column;
    if (place < 1)
        place = 1;
    if (place > n - 1)
        place = row <= (n - 1) / perRow ? n - 1 : 0;
    return place;
}

void LibraryPage::picRegal_OLEDragOver(int& Effect, float X, float Y, int State)
{
    // Only the view's own book, and only while the pointer is over the view.
    if (Regal_DraggedAlbum < 1 || State == forms::vbLeave) {
        Effect = forms::vbDropEffectNone;
        return;
    }
    const int32_t t = GetDragOverBook(int32_t(std::lrint(X)), RegalScroll.Value() + int32_t(std::lrint(Y)));
    if (t < 1) {
        Effect = forms::vbDropEffectNone;
        return;
    }
    if (t != Regal_DraggedAlbum && size_t(std::max(t, Regal_DraggedAlbum)) <= Regal_AlbumAni.size()) {
        int32_t old = Regal_DraggedAlbum, to = t;
        MoveAlbumEntry(old, to);
        Regal_AlbumAni[size_t(old - 1)] = 0;
        SaveAlbumOrder();
        Regal_AlbumAni[size_t(t - 1)] = 21;
        Regal_DraggedAlbum = t;
        if (std::abs(old - t) < 6) {
            for (int32_t i = std::min(old, t); i <= std::max(old, t); ++i)
                RegalRedrawAlbum(i, false, i == old, false, QString(), false);
            picRegal_Paint();
        } else {
            DrawRegal(true);
        }
    }
    Effect = forms::vbDropEffectMove;
}

void LibraryPage::picRegal_OLECompleteDrag(int&)
{
    const int32_t book = Regal_DraggedAlbum;
    Regal_DraggedAlbum = 0;
    if (book < 1 || size_t(book) > Regal_AlbumAni.size())
        return;
    if (!settings_.AnimateAlbums) {
        Regal_AlbumAni[size_t(book - 1)] = 0;
        DrawRegal(true);
    } else {
        RegalRedrawAlbum(book, false, false, true, QString(), false);
    }
}
