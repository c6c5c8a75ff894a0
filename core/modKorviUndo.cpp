/*
 * Records the old values of photo items as steps, and applies such steps for undo and redo on the
 * open album. AddUndoProp passes to AddUndoPropTo, which joins the newest step or builds a new
 * one; a new step for UndoList goes through PushUndoStep, which empties RedoList. UndoRedo takes
 * the newest step off one list, applies its entries from last to first while it builds the
 * opposite step, and files that in the other list. Items, entries and steps count from 1.
 * Recording must come before the change, because the old value is read from the photo at that
 * moment.
 */
#include "core/modKorviUndo.h"

#include "core/AlbumDocument.h"
#include "core/AlbumMovedFiles.h"
#include "core/AlbumProperties.h"
#include "core/CGradation.h"
#include "core/CPhoto.h"
#include "core/PhotoProperties.h"
#include "core/modKorviAlbumOps.h"
#include "core/modKorviPaths.h"
#include "platform/sys/FileOps.h"

namespace modKorvi {

namespace {

// Steps store an album property without this prefix, while AlbumProperties knows it with the
// prefix. The inverse entry must store the bare name again, or the next pass would put the prefix
// on twice.
const QString kAlbumPrefix = QStringLiteral("Album_");

} // namespace

// ------------------------------------------------------------ recording

void PushUndoStep(std::shared_ptr<CUndoStep> step)
{
    AlbumDocument& album = TheAlbum();
    // Redo steps hold item numbers and values that fit the state before this new change, so they
    // cannot be applied after it.
    if (album.RedoList.Count() > 0) {
        album.RedoList.Clear();
        album.View().ChangeRedoState();
    }
    // Room is made before adding: with 50 steps the oldest goes, 49 stay and the new one is the
    // 50th.
    if (album.UndoList.Count() >= MaxUndoSteps)
        album.UndoList.RemoveFirstStep();
    album.UndoList.AddStep(std::move(step));
    album.View().ChangeUndoState();
}

void AddStepToList(std::shared_ptr<CUndoStep> step, CUndoList& list)
{
    list.AddStep(std::move(step));
}

void AddUndoProp(int32_t item, const QString& prop, bool newStep, bool withMarker, bool appendToNewest)
{
    AddUndoPropTo(item, prop, newStep, TheAlbum().UndoList, withMarker, appendToNewest);
}

void AddUndoPropTo(int32_t item, const QString& prop, bool newStep, CUndoList& list, bool withMarker,
                   bool appendToNewest)
{
    // A missing item or an unknown property name records nothing, and the caller is not told.
    AlbumDocument& album = TheAlbum();
    const auto photo = album.PhotoAt(item);
    if (!photo || !PhotoProperties::Find(prop))
        return;

    const std::shared_ptr<CUndoStep> newest = list.Count() > 0 ? list.Item(list.Count()) : nullptr;
    // While redo steps exist, an entry for UndoList needs a new step: joining the newest one would
    // bypass PushUndoStep and leave the outdated redo steps in place. The test for a null step
    // stands before the tests that read from it.
    bool makeNew = newStep || (&list == &album.UndoList && album.RedoList.Count() >= 1) || !newest ||
                   newest->Special != CUndoStep::SpecialPropertyStep || newest->Count() == 0;

    if (!makeNew && !appendToNewest) {
        // The newest step collects one property: join it unless this item's
        // old value is already there or the step holds something else too.
        bool alreadyRecorded = false;
        // Position of the first entry with another property, 0 when there is none. If the very
        // first entry differs, the step belongs to another property and a new one is begun. If the
        // item is already recorded, its first old value stays, so undo goes back to the state
        // before the first of several changes.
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
        // With appendToNewest an item can be recorded twice in one step. UndoRedo works from the
        // last entry to the first, so the earliest value is set last and wins.
        newest->AddItem(CUndoStep::PropertyChanged, item, prop, value);
        return;
    }

    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::PropertyChanged, item, prop, value);
    step->Special = CUndoStep::SpecialPropertyStep;
    if (withMarker)
        step->AddItem(CUndoStep::ThumbnailMarker, item, QString());
    // The address of the list decides. PushUndoStep would empty RedoList, so a step meant for
    // another list must not pass through it.
    if (&list == &album.UndoList)
        PushUndoStep(step);
    else
        AddStepToList(step, list);
}

// ------------------------------------------------------------ applying

namespace {

// Copies the file of an item that was moved into the photos folder back to
// where it came from. A file that now stands at that path is never replaced:
// the copy then gets the first free name "name (2).ext", ... beside it.
// False when no copy arrived there.
bool CopyMovedFileBack(AlbumDocument& album, const CPhoto& photo, const QString& formerPath)
{
    return sys::CopyFiles({album.CompletePath(photo.FileName())}, formerPath, sys::FOF_RENAMEONCOLLISION,
                          album.View().FileOps())
        .Ok();
}

} // namespace

void UndoRedo(bool isUndo)
{
    AlbumDocument& album = TheAlbum();
    CUndoList& source = isUndo ? album.UndoList : album.RedoList;
    CUndoList& target = isUndo ? album.RedoList : album.UndoList;
    if (source.Count() < 1)
        return;

    auto& photos = album.Photos;
    // The step leaves its list before it is applied; the local pointer keeps it alive until the
    // end.
    const std::shared_ptr<CUndoStep> step = source.RemoveLastStep();
    auto inverse = std::make_shared<CUndoStep>();

    // Clears the selection so that the items this step restores stand out as the selected ones
    // afterwards.
    for (int32_t i = 1; i <= album.PhotosUpperBound(); ++i) {
        if (photos[size_t(i)])
            photos[size_t(i)]->Selected = false;
    }

    // A move step keeps the thumbnail index of photos put back. The inverse takes over the same
    // mark, so the way back keeps them too.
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
            if (auto photo = album.PhotoAt(item)) {
                // The present value goes into the inverse before Set overwrites it.
                inverse->AddItem(CUndoStep::PropertyChanged, item, prop, PhotoProperties::Get(*photo, prop));
                PhotoProperties::Set(*photo, prop, value);
                photo->Selected = true;
            }
            break;
        case CUndoStep::AlbumPropChanged: {
            const QString member = kAlbumPrefix + prop;
            if (AlbumProperties::Find(member)) {
                inverse->AddItem(CUndoStep::AlbumPropChanged, 0, prop, AlbumProperties::Get(album, member));
                AlbumProperties::Set(album, member, value);
                albumPropChanged = true;
            }
            break;
        }
        case CUndoStep::ItemMoved: {
            int32_t now = 0;
            // The entry's item is the place to go back to, its value the place where the photo is
            // now. A photo moved from 3 to 7 is stored as item 3, value 7: undo moves 7 to 3 and
            // files item 7, value 3, which redo reads the same way.
            if (PropToInt(value, now) && album.PhotoAt(now) && album.PhotoAt(item)) {
                inverse->AddItem(CUndoStep::ItemMoved, now, QString(), item);
                MovePhoto(now, item, false);
                photos[size_t(item)]->Selected = true;
            }
            break;
        }
        case CUndoStep::ItemInserted:
            if (album.PhotoAt(item)) {
                // The inverse takes the photo object before its slot goes, so redo can put the
                // same object back.
                inverse->AddItem(CUndoStep::ItemRemoved, item, QString(), photos[size_t(item)]);
                RemovePhotoSlot(item);
            }
            break;
        case CUndoStep::ItemRemoved: {
            const auto* held = std::get_if<std::shared_ptr<CPhoto>>(&value);
            // One past the end is allowed, so that a removed last item can return: with 4 items
            // left, place 5 is valid.
            if (held && *held && item >= 1 && item <= album.PhotosUpperBound() + 1) {
                inverse->AddItem(CUndoStep::ItemInserted, item, QString());
                InsertPhotoSlot(item);
                photos[size_t(item)] = *held;
                if (!keepThumbnails)
                    (*held)->ThumbNailIndex = 0;
                (*held)->Selected = true;
            }
            break;
        }
        case CUndoStep::FileMovedIn:
            if (auto photo = album.PhotoAt(item)) {
                // Here prop is the path the file came from. The inverse is an ordinary removal, so
                // redo puts the item back without moving a file; this works because the file was
                // copied back and the one in the photos folder stays.
                inverse->AddItem(CUndoStep::ItemRemoved, item, QString(), photos[size_t(item)]);
                // Until a copy is back at its former place, the file in the
                // photos folder stays the one to protect.
                if (CopyMovedFileBack(album, *photo, prop))
                    album.Album_MovedFiles.RemoveItem(prop + QLatin1Char('|') + GetFilePart(photo->FileName()));
                movedFilesChanged = true;
                RemovePhotoSlot(item);
            }
            break;
        case CUndoStep::CurveChanged: {
            auto photo = album.PhotoAt(item);
            const auto* curve = std::get_if<std::shared_ptr<CGradation>>(&value);
            if (photo && curve && *curve) {
                // The curve objects change places by pointer: the present one goes into the
                // inverse, the recorded one into the photo.
                inverse->AddItem(CUndoStep::CurveChanged, item, QString(), photo->Gradation);
                photo->Gradation = *curve;
                photo->Selected = true;
            }
            break;
        }
        // Thumbnail markers land here and wait for the loop below, which runs when the other
        // entries are done and item numbers are final.
        default:
            break;
        }
    }

    // Thumbnail markers: the item's thumbnail is made again, after undo and redo.
    for (int32_t e = 1; e <= count; ++e) {
        if (step->Action(e) != CUndoStep::ThumbnailMarker)
            continue;
        const int32_t item = step->Item(e);
        if (auto photo = album.PhotoAt(item)) {
            inverse->AddItem(CUndoStep::ThumbnailMarker, item, QString());
            photo->ThumbNailIndex = 0;
            album.Album_ThumbNailsChanged = true;
        }
    }

    // Filed directly, not through PushUndoStep, which would empty RedoList after a single redo.
    // The limit needs no test here, as a step taken from one list makes up for the one added to
    // the other.
    target.AddStep(inverse);
    album.Album_Changed = true;

    // The current item of the photo list must still be an item.
    if (album.Album_MarkedPhoto > album.PhotosUpperBound())
        album.Album_MarkedPhoto = 0;

    // The callback may be unset, hence the test before the call.
    if (movedFilesChanged && MovedFilesChanged)
        MovedFilesChanged();
    album.View().SelsChanged(false, true);
    album.View().InitPhotosList(false);
    if (albumPropChanged)
        album.View().ReloadTitlePage();
    album.View().ChangeUndoState();
    album.View().ChangeRedoState();
}

} // namespace modKorvi
