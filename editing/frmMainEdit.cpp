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

void frmMain::MarkPhoto(int32_t& Index, bool AfterSel, bool Draw)
{
    NewUndoStepPending = true;
    if (Draw && Index != Album_MarkedPhoto && Album_PhotosPageLoaded)
        UnmarkCurrentCell();
    if (!AfterSel) {
        if (SelectedCount == 1) {
            if (auto p = modAlsoInViewer::PhotoAt(Album_MarkedPhoto))
                p->Selected = false;
        }
        if (SelectedCount > 1 || SelectedCount == 1) {
            // Clears every flag: also one set without a current item.
            for (size_t i = 1; i < modAlsoInViewer::Photos.size(); ++i) {
                if (!modAlsoInViewer::Photos[i])
                    continue; // a slot opened for an item that is being inserted
                const bool was = modAlsoInViewer::Photos[i]->Selected;
                modAlsoInViewer::Photos[i]->Selected = false;
                if (was && Draw && Album_PhotosPageLoaded && int32_t(i) != Index)
                    DrawPhotoToReal(int32_t(i), true, true);
            }
        }
        if (auto p = modAlsoInViewer::PhotoAt(Index)) {
            p->Selected = true;
            SelectedCount = 1;
        } else {
            SelectedCount = 0;
        }
    }
    ViewUpToDate = false;
    const bool hadCurrent = Album_MarkedPhoto != 0;
    if (auto p = modAlsoInViewer::PhotoAt(Index)) {
        Album_MarkedPhoto = Index;
        Album_SelectionItemType = p->ItemType;
        LayoutPropertyPanel();
        SetEditBarItems(hadCurrent, true);
        if (Draw && Album_PhotosPageLoaded) {
            DrawMarkedFrame(false);
            DrawActivePhotoBox();
            picPhotoList.Refresh();
        }
    } else {
        Album_MarkedPhoto = 0;
        // The kind of the whole selection: 0 photos, 1 videos, -1 mixed.
        int32_t kind = -2;
        for (size_t i = 1; i < modAlsoInViewer::Photos.size(); ++i)
            if (modAlsoInViewer::Photos[i] && modAlsoInViewer::Photos[i]->Selected) {
                const int32_t k = modAlsoInViewer::Photos[i]->ItemType;
                kind = kind == -2 || kind == k ? k : -1;
            }
        Album_SelectionItemType = kind == -2 ? 0 : kind;
        LayoutPropertyPanel();
        SetEditBarItems(false, true);
        ClearPropertyPanel();
    }
}

void frmMain::ClearPropertyPanel()
{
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
