// The edit mode of the main window: photo list, property panel, cover page
// and edit bar. The controls of the edit mode come with the album editing;
// until then these members keep the album's selection and thumbnail state
// and do no drawing.
#include "shell/frmMain.h"

#include "core/CPhoto.h"
#include "core/modKorviPaths.h"
#include "core/modKorviUndo.h"

QString frmMain::CompletePath(const QString& FilePath) const
{
    return modKorvi::ExpandPhotosPath(FilePath, GetAlbumPhotosPath(Album_FileName));
}

void frmMain::SelsChanged(bool, bool Draw)
{
    const auto& photos = modAlsoInViewer::Photos;
    SelectedCount = 0;
    int32_t single = 0;
    for (size_t i = 1; i < photos.size(); ++i) {
        if (photos[i] && photos[i]->Selected) {
            ++SelectedCount;
            single = int32_t(i);
        }
    }
    if (SelectedCount == 1)
        Album_MarkedPhoto = single;
    int32_t marked = Album_MarkedPhoto;
    MarkPhoto(marked, true, Draw);
}

void frmMain::MarkPhoto(int32_t&, bool, bool)
{
}

void frmMain::ClearPropertyPanel()
{
}

void frmMain::InitPhotosList(bool)
{
}

void frmMain::DrawWholePhotoToTemp(int32_t, bool, bool)
{
}

void frmMain::TmpMovePhoto(int32_t, int32_t)
{
}

void frmMain::RedrawPhotoList(bool)
{
}

void frmMain::SizeThumbnailStrip()
{
    // 90 pixels for every started row of 10 cells.
    const int32_t rows = (ThumbnailCellCount + 9) / 10;
    picThumbnails.Move(0, 0, 900, std::max(1, rows) * 90);
}

// The undo and redo items of the album edit bar (12 and 13) look pressed
// while there is nothing to undo or redo.
void frmMain::ChangeUndoState()
{
    UndoEnabled = modKorvi::UndoList.Count() >= 1;
    if (AlbEditBar.ObjCount() >= 12) {
        AlbEditBar.SetObjPressed(12, !UndoEnabled);
        AlbEditBar.DrawObj(12);
    }
}

void frmMain::ChangeRedoState()
{
    RedoEnabled = modKorvi::RedoList.Count() >= 1;
    if (AlbEditBar.ObjCount() >= 13) {
        AlbEditBar.SetObjPressed(13, !RedoEnabled);
        AlbEditBar.DrawObj(13);
    }
}

void frmMain::ReloadTitlePage()
{
}

void frmMain::CheckFilePaths(bool)
{
}
