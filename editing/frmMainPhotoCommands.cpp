// Commands of the photos page on the current item or the selection: turning,
// brightness and contrast, the multiple cut and removing items. Each change
// is one undo step and marks the album changed; a dialog left unchanged or
// cancelled records nothing.

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "display/QzPicView.h"
#include "editing/PhotoListPage.h"
#include "editing/QzVidView.h"
#include "library/LibraryPage.h"
#include "photoedit/frmBright.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmCutting.h"
#include "photoedit/frmTurn.h"
#include "shell/frmMain.h"

namespace {

// A turn added to another, kept within 0 .. 359.
int32_t AddTurn(int32_t arc, int32_t by)
{
    const int32_t sum = arc + by;
    return sum >= 360 ? sum - 360 : sum;
}

// The turn the user chooses in the turn dialog, for the current photo or for
// several; 0 when cancelled or nothing turned.
int32_t AskTurn(frmMain& owner, bool several)
{
    frmTurn& dialog = forms::Instance<frmTurn>();
    dialog.Load();
    if (several)
        dialog.InitMulti();
    else
        dialog.Init();
    dialog.ShowModal(&owner);
    return dialog.DlgBack_OKClicked ? dialog.DlgBack_Arc : 0;
}

} // namespace

void frmMain::PhotoRotate()
{
    const auto photo = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!photo)
        return;
    const int32_t arc = AskTurn(*this, false);
    if (arc == 0)
        return;
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::PropertyChanged, Album.Album_MarkedPhoto, QStringLiteral("Arc"), photo->Arc);
    step->AddItem(CUndoStep::ThumbnailMarker, Album.Album_MarkedPhoto, QString());
    Album.PushUndoStep(step);
    photo->Arc = AddTurn(photo->Arc, arc);
    PhotoList().TurnThumbnail(Album.Album_MarkedPhoto, arc, true);
    Album.Album_Changed = true;
    CurrentPhotoChanged();
}

void frmMain::MultiplePhotosRotate()
{
    const int32_t arc = AskTurn(*this, true);
    if (arc == 0)
        return;
    auto step = std::make_shared<CUndoStep>();
    const auto& photos = Album.Photos();
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        CPhoto* photo = photos[size_t(i)].get();
        if (!photo || !photo->Selected)
            continue;
        step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("Arc"), photo->Arc);
        step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
        photo->Arc = AddTurn(photo->Arc, arc);
        PhotoList().TurnThumbnail(i, arc, false);
    }
    // Nothing selected: nothing changed, and the redo history stays.
    if (step->Count() == 0)
        return;
    Album.PushUndoStep(step);
    Album.Album_Changed = true;
    PhotoList().RedrawPhotoList(true);
}

void frmMain::PhotoBright()
{
    const auto photo = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!photo)
        return;
    frmBright& dialog = forms::Instance<frmBright>();
    dialog.Load();
    dialog.Init(*photo->Gradation);
    dialog.ShowModal(this);
    const bool ok = dialog.DlgBack_OKClicked;
    std::shared_ptr<CGradation> curve = std::move(dialog.DlgBack_Gradation);
    dialog.DlgBack_Gradation = nullptr;
    if (!curve)
        curve = std::make_shared<CGradation>();
    // An unchanged curve records nothing.
    if (!ok || curve->Equals(photo->Gradation))
        return;
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::CurveChanged, Album.Album_MarkedPhoto, QString(), photo->Gradation->Clone());
    step->AddItem(CUndoStep::ThumbnailMarker, Album.Album_MarkedPhoto, QString());
    Album.PushUndoStep(step);
    photo->Gradation = curve;
    photo->ThumbNailIndex = 0;
    if (Album_PhotosPageLoaded)
        PhotoList().DrawWholePhotoToTemp(Album.Album_MarkedPhoto, true, false);
    Album.Album_Changed = true;
    CurrentPhotoChanged();
}

void frmMain::MultiplePhotosBright()
{
    frmBright& dialog = forms::Instance<frmBright>();
    dialog.Load();
    dialog.InitMulti();
    dialog.ShowModal(this);
    const bool ok = dialog.DlgBack_OKClicked;
    const bool relative = dialog.Out_Relative;
    std::shared_ptr<CGradation> curve = std::move(dialog.DlgBack_Gradation);
    dialog.DlgBack_Gradation = nullptr;
    if (!ok || Album.PhotosUpperBound() < 1)
        return;
    if (!curve)
        curve = std::make_shared<CGradation>();
    auto step = std::make_shared<CUndoStep>();
    const auto& photos = Album.Photos();
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        CPhoto* photo = photos[size_t(i)].get();
        if (!photo || !photo->Selected)
            continue;
        std::shared_ptr<CGradation> now;
        if (relative) {
            // The dialog's curve applied after the photo's own.
            now = std::make_shared<CGradation>();
            for (int32_t k = 0; k <= 255; ++k)
                now->SetValue(k, curve->Value(photo->Gradation->ByteValue(k)));
            now->Changed();
        } else {
            // Each photo its own copy: changing one later leaves the others.
            now = curve->Clone();
        }
        if (now->Equals(photo->Gradation))
            continue;
        step->AddItem(CUndoStep::CurveChanged, i, QString(), photo->Gradation->Clone());
        step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
        photo->Gradation = now;
        photo->ThumbNailIndex = 0;
    }
    if (step->Count() == 0)
        return;
    Album.PushUndoStep(step);
    Album.Album_Changed = true;
}

void frmMain::MultiplePhotosCut()
{
    frmCutMultiple& dialog = forms::Instance<frmCutMultiple>();
    dialog.Load();
    dialog.DlgBack_OK = false;
    dialog.ShowModal(this);
    if (!forms::IsLoaded<frmCutMultiple>() || !dialog.DlgBack_OK)
        return;
    // The run reads the choice from the dialog, kept loaded until it ends.
    forms::Instance<frmCutting>().ShowModal(this);
    forms::Unload<frmCutMultiple>();
}

// Removes the selected items from the album (their files stay on disk), as
// one undo step; undoing it brings them back in ascending order of index.
void frmMain::PhotoRemove()
{
    PhotoList().SelectionAnchor = 0;
    std::vector<std::shared_ptr<CPhoto>> photos = Album.Photos();
    int32_t selected = 0;
    for (size_t i = 1; i < photos.size(); ++i)
        selected += photos[i] && photos[i]->Selected;
    if (selected == 0)
        return;
    // A card under the resting mouse names the item that comes to its place.
    const int32_t card = PhotoList().HidePhotoInfoForChange();
    auto step = std::make_shared<CUndoStep>();
    for (int32_t i = Album.PhotosUpperBound(); i >= 1; --i)
        if (photos[size_t(i)]->Selected)
            step->AddItem(CUndoStep::ItemRemoved, i, QString(), photos[size_t(i)]);
    std::erase_if(photos, [first = photos.front().get()](const std::shared_ptr<CPhoto>& p) {
        return p.get() != first && p && p->Selected;
    });
    Album.SetPhotos(std::move(photos));
    PhotoList().SizeThumbnailStrip();
    int32_t current = std::min(Album.Album_MarkedPhoto, Album.PhotosUpperBound());
    Album.Album_MarkedPhoto = 0;
    Album.SelectedCount = 0;
    PhotoList().InitPhotosList(false);
    MarkPhoto(current, false, true);
    Album.Album_Changed = true;
    Album.Album_ThumbNailsChanged = true;
    Album.PushUndoStep(step);
    PhotoList().RenewPhotoInfo(card);
}

// Lets go of the picture or video loaded in the current-photo view, with the
// properties page shown instead.
void frmMain::FreeTheSpace()
{
    ShowPropertiesPage();
    if (picView)
        picView->Clear();
    if (VidView)
        VidView->Clear();
}

int32_t frmMain::GetAlbumsCount() const
{
    return int32_t(Library().AlbumNames().size());
}
