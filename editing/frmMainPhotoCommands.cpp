// Commands of the photos page on the current item or the selection, in
// their smallest form until the album editing builds them: each records its
// call in EditCalls. The page switches, the current-photo view and the
// release of its picture already do what the rest of the window relies on.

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

void frmMain::CutToScreenRatio()
{
    EditCalls.append(QStringLiteral("CutToScreenRatio"));
}

// Shows the current item in the edit page's view: a picture view for a
// photo, a video view for a video, the other one removed first.
void frmMain::CurrentPhotoChanged()
{
    EditCalls.append(QStringLiteral("CurrentPhotoChanged"));
    const auto& photos = modAlsoInViewer::Photos;
    if (Album_MarkedPhoto < 1 || Album_MarkedPhoto >= int32_t(photos.size()) ||
        !photos[size_t(Album_MarkedPhoto)])
        return;
    const CPhoto& item = *photos[size_t(Album_MarkedPhoto)];
    const QString file = CompletePath(item.FileName());
    if (item.ItemType == 1) {
        picView.reset();
        if (!VidView)
            VidView = std::make_unique<QzVidView>(&picRegisterPage[1]);
        VidView->LoadFile(file);
        PicViewCtl = &VidView->Frame;
    } else {
        VidView.reset();
        if (!picView)
            picView = std::make_unique<QzPicView>(&picRegisterPage[1]);
        picView->LoadPicture(file);
        PicViewCtl = &picView->Frame;
    }
}

void frmMain::FreeTheSpace()
{
    EditCalls.append(QStringLiteral("FreeTheSpace"));
    if (picView)
        picView->Clear();
    if (VidView)
        VidView->Clear();
}

void frmMain::ShowEditPage()
{
    EditCalls.append(QStringLiteral("ShowEditPage"));
    Album_EditPhotoMode = true;
    picRegisterPage_Resize(1);
}

void frmMain::ShowPropertiesPage()
{
    EditCalls.append(QStringLiteral("ShowPropertiesPage"));
    Album_EditPhotoMode = false;
    picRegisterPage_Resize(1);
}

void frmMain::picCoverPreview_Resize()
{
    EditCalls.append(QStringLiteral("picCoverPreview_Resize"));
}

void frmMain::picView_RedBorderChanged()
{
    EditCalls.append(QStringLiteral("picView_RedBorderChanged"));
}

int32_t frmMain::GetAlbumsCount() const
{
    return int32_t(Regal_AlbumNames.size());
}
