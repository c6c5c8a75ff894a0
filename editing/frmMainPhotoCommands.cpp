// Commands of the photos page on the current item or the selection; each
// records its call in EditCalls. Removing items works; turning, brightness
// and the multiple cut are in their smallest form until the photo commands
// are built.

#include "core/CPhoto.h"
#include "shell/frmMain.h"

#include "core/modKorviUndo.h"

void frmMain::PhotoRotate()
{
    EditCalls.append(QStringLiteral("PhotoRotate"));
}

void frmMain::PhotoBright()
{
    EditCalls.append(QStringLiteral("PhotoBright"));
}

void frmMain::MultiplePhotosRotate()
{
    EditCalls.append(QStringLiteral("MultiplePhotosRotate"));
}

void frmMain::MultiplePhotosBright()
{
    EditCalls.append(QStringLiteral("MultiplePhotosBright"));
}

void frmMain::MultiplePhotosCut()
{
    EditCalls.append(QStringLiteral("MultiplePhotosCut"));
}

// Removes the selected items from the album (their files stay on disk), as
// one undo step.
void frmMain::PhotoRemove()
{
    EditCalls.append(QStringLiteral("PhotoRemove"));
    SelectionAnchor = 0;
    auto& photos = modAlsoInViewer::Photos;
    int32_t selected = 0;
    for (size_t i = 1; i < photos.size(); ++i)
        selected += photos[i] && photos[i]->Selected;
    if (selected == 0)
        return;
    auto step = std::make_shared<CUndoStep>();
    for (int32_t i = modAlsoInViewer::PhotosUpperBound(); i >= 1; --i)
        if (photos[size_t(i)]->Selected)
            step->AddItem(CUndoStep::ItemRemoved, i, QString(), photos[size_t(i)]);
    std::erase_if(photos, [first = photos.front().get()](const std::shared_ptr<CPhoto>& p) {
        return p.get() != first && p && p->Selected;
    });
    SizeThumbnailStrip();
    int32_t current = std::min(Album_MarkedPhoto, modAlsoInViewer::PhotosUpperBound());
    Album_MarkedPhoto = 0;
    SelectedCount = 0;
    InitPhotosList(false);
    MarkPhoto(current, false, true);
    Album_Changed = true;
    Album_ThumbNailsChanged = true;
    modKorvi::PushUndoStep(step);
}


void frmMain::FreeTheSpace()
{
    EditCalls.append(QStringLiteral("FreeTheSpace"));
    if (picView)
        picView->Clear();
    if (VidView)
        VidView->Clear();
}

int32_t frmMain::GetAlbumsCount() const
{
    return int32_t(Regal_AlbumNames.size());
}
