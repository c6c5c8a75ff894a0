// The album document's undo and redo history: filing steps, the property
// recorder, and applying a step (its inverse goes to the other list).
#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CGradation.h"
#include "core/CPhoto.h"
#include "core/PhotoProperties.h"
#include "core/modKorviPaths.h"
#include "platform/sys/FileOps.h"

namespace {

const QString kAlbumPrefix = QStringLiteral("Album_");

} // namespace

// ------------------------------------------------------------ recording

void AlbumDocument::PushUndoStep(std::shared_ptr<CUndoStep> step)
{
    if (redoList_.Count() > 0) {
        redoList_.Clear();
        View().ChangeRedoState();
    }
    if (undoList_.Count() >= MaxUndoSteps)
        undoList_.RemoveFirstStep();
    undoList_.AddStep(std::move(step));
    View().ChangeUndoState();
}

void AlbumDocument::AddUndoProp(int32_t item, const QString& prop, bool newStep, bool withMarker,
                                bool appendToNewest)
{
    AddUndoPropTo(item, prop, newStep, undoList_, withMarker, appendToNewest);
}

void AlbumDocument::AddUndoPropTo(int32_t item, const QString& prop, bool newStep, CUndoList& list,
                                  bool withMarker, bool appendToNewest)
{
    const auto photo = PhotoAt(item);
    if (!photo || !PhotoProperties::Find(prop))
        return;

    const std::shared_ptr<CUndoStep> newest = list.Count() > 0 ? list.Item(list.Count()) : nullptr;
    bool makeNew = newStep || (&list == &undoList_ && redoList_.Count() >= 1) || !newest ||
                   newest->Special != CUndoStep::SpecialPropertyStep || newest->Count() == 0;

    if (!makeNew && !appendToNewest) {
        // The newest step collects one property: join it unless this item's
        // old value is already there or the step holds something else too.
        bool alreadyRecorded = false;
        int32_t otherAt = 0;
        for (int32_t i = 1; i <= newest->Count(); ++i) {
            if (newest->Prop(i) != prop) {
                otherAt = i;
                break;
            }
            if (newest->Item(i) == item)
                alreadyRecorded = true;
        }
        if (otherAt == 1)
            makeNew = true;
        else if (otherAt > 1 || alreadyRecorded)
            return;
    }

    const PropValue value = PhotoProperties::Get(*photo, prop);
    if (!makeNew) {
        newest->AddItem(CUndoStep::PropertyChanged, item, prop, value);
        return;
    }

    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::PropertyChanged, item, prop, value);
    step->Special = CUndoStep::SpecialPropertyStep;
    if (withMarker)
        step->AddItem(CUndoStep::ThumbnailMarker, item, QString());
    if (&list == &undoList_)
        PushUndoStep(step);
    else
        list.AddStep(step);
}

// ------------------------------------------------------------ applying

namespace {

// Copies the file of an item that was moved into the photos folder back to
// where it came from. A file that now stands at that path is never replaced:
// the copy then gets the first free name "name (2).ext", ... beside it.
// False when no copy arrived there.
bool CopyMovedFileBack(const AlbumDocument& album, const CPhoto& photo, const QString& formerPath)
{
    return sys::CopyFiles({album.CompletePath(photo.FileName())}, formerPath, sys::FOF_RENAMEONCOLLISION,
                          album.View().FileOps())
        .Ok();
}

} // namespace

void AlbumDocument::UndoRedo(bool isUndo)
{
    CUndoList& source = isUndo ? undoList_ : redoList_;
    CUndoList& target = isUndo ? redoList_ : undoList_;
    if (source.Count() < 1)
        return;
    target.AddStep(ApplyStep(source.RemoveLastStep()));
    View().ChangeUndoState();
    View().ChangeRedoState();
}

void AlbumDocument::RevertStep(std::shared_ptr<CUndoStep> step)
{
    if (step)
        ApplyStep(step);
}

std::shared_ptr<CUndoStep> AlbumDocument::ApplyStep(const std::shared_ptr<CUndoStep>& step)
{
    auto inverse = std::make_shared<CUndoStep>();

    for (int32_t i = 1; i <= PhotosUpperBound(); ++i) {
        if (photos_[size_t(i)])
            photos_[size_t(i)]->Selected = false;
    }

    const bool keepThumbnails = step && (step->Special & CUndoStep::SpecialMoveStep) != 0;
    if (keepThumbnails)
        inverse->Special = step->Special;

    bool albumPropChanged = false;
    bool movedFilesChanged = false;
    const int32_t count = step ? step->Count() : 0;

    // Latest entry first, so the indexes of moves, insertions and removals
    // stay valid. Entries that name no item are skipped.
    for (int32_t e = count; e >= 1; --e) {
        const int32_t item = step->Item(e);
        const QString prop = step->Prop(e);
        const PropValue& value = step->Value(e);
        switch (step->Action(e)) {
        case CUndoStep::PropertyChanged:
            if (auto photo = PhotoAt(item)) {
                inverse->AddItem(CUndoStep::PropertyChanged, item, prop, PhotoProperties::Get(*photo, prop));
                PhotoProperties::Set(*photo, prop, value);
                photo->Selected = true;
            }
            break;
        case CUndoStep::AlbumPropChanged: {
            const QString member = kAlbumPrefix + prop;
            if (AlbumProperties::Find(member)) {
                inverse->AddItem(CUndoStep::AlbumPropChanged, 0, prop, AlbumProperties::Get(*this, member));
                AlbumProperties::Set(*this, member, value);
                albumPropChanged = true;
            }
            break;
        }
        case CUndoStep::ItemMoved: {
            int32_t now = 0;
            if (PropToInt(value, now) && PhotoAt(now) && PhotoAt(item)) {
                inverse->AddItem(CUndoStep::ItemMoved, now, QString(), item);
                MovePhoto(now, item, false);
                photos_[size_t(item)]->Selected = true;
            }
            break;
        }
        case CUndoStep::ItemInserted:
            if (PhotoAt(item)) {
                inverse->AddItem(CUndoStep::ItemRemoved, item, QString(), photos_[size_t(item)]);
                RemovePhotoSlot(item);
            }
            break;
        case CUndoStep::ItemRemoved: {
            const auto* held = std::get_if<std::shared_ptr<CPhoto>>(&value);
            if (held && *held && item >= 1 && item <= PhotosUpperBound() + 1) {
                inverse->AddItem(CUndoStep::ItemInserted, item, QString());
                InsertPhotoSlot(item);
                photos_[size_t(item)] = *held;
                if (!keepThumbnails)
                    (*held)->ThumbNailIndex = 0;
                (*held)->Selected = true;
            }
            break;
        }
        case CUndoStep::FileMovedIn:
            if (auto photo = PhotoAt(item)) {
                inverse->AddItem(CUndoStep::ItemRemoved, item, QString(), photos_[size_t(item)]);
                // Until a copy is back at its former place, the file in the
                // photos folder stays the one to protect.
                if (CopyMovedFileBack(*this, *photo, prop))
                    Album_MovedFiles.RemoveItem(prop + QLatin1Char('|') +
                                                modKorvi::GetFilePart(photo->FileName()));
                movedFilesChanged = true;
                RemovePhotoSlot(item);
            }
            break;
        case CUndoStep::CurveChanged: {
            auto photo = PhotoAt(item);
            const auto* curve = std::get_if<std::shared_ptr<CGradation>>(&value);
            if (photo && curve && *curve) {
                inverse->AddItem(CUndoStep::CurveChanged, item, QString(), photo->Gradation);
                photo->Gradation = *curve;
                photo->Selected = true;
            }
            break;
        }
        default:
            break;
        }
    }

    // Thumbnail markers: the item's thumbnail is made again, after undo and redo.
    for (int32_t e = 1; e <= count; ++e) {
        if (step->Action(e) != CUndoStep::ThumbnailMarker)
            continue;
        const int32_t item = step->Item(e);
        if (auto photo = PhotoAt(item)) {
            inverse->AddItem(CUndoStep::ThumbnailMarker, item, QString());
            photo->ThumbNailIndex = 0;
            Album_ThumbNailsChanged = true;
        }
    }

    Album_Changed = true;

    // The current item of the photo list must still be an item.
    if (Album_MarkedPhoto > PhotosUpperBound())
        Album_MarkedPhoto = 0;

    if (movedFilesChanged)
        View().MovedFilesChanged();
    View().PhotosChanged();
    if (albumPropChanged)
        View().HeaderChanged();
    return inverse;
}
