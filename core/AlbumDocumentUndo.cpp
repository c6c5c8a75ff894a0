// The album document's undo and redo history: filing steps, the property
// recorder, and applying a step (its inverse goes to the other list).
#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CGradation.h"
#include "core/CPhoto.h"
#include "core/PhotoProperties.h"
#include "core/modKorviPaths.h"
#include "platform/sys/FileOps.h"

#include <algorithm>
#include <vector>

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

// The slots of a stretch of the item array while items are taken out of it
// or put into it one after another: each slot counts while it still holds
// its item (or is still free), and the n-th slot that counts is found in
// logarithmic time, so that a run of n entries costs n log n and not n times
// the stretch.
class SlotRanks {
public:
    // Slots 1 .. count, every one counting.
    explicit SlotRanks(size_t count) : tree_(count + 1)
    {
        for (size_t i = 1; i <= count; ++i)
            tree_[i] = int32_t(i & (~i + 1));
        while (top_ * 2 <= count)
            top_ *= 2;
    }

    // The n-th slot that counts (n from 1 to the number counting).
    size_t Find(int32_t n) const
    {
        size_t at = 0;
        for (size_t step = top_; step > 0; step /= 2) {
            if (at + step < tree_.size() && tree_[at + step] < n) {
                at += step;
                n -= tree_[at];
            }
        }
        return at + 1;
    }

    // Slot stops counting.
    void Drop(size_t slot)
    {
        for (size_t i = slot; i < tree_.size(); i += i & (~i + 1))
            --tree_[i];
    }

private:
    std::vector<int32_t> tree_; // partial sums of a binary indexed tree
    size_t top_ = 1;
};

bool TakesOut(int32_t action)
{
    return action == CUndoStep::ItemInserted || action == CUndoStep::FileMovedIn;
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
    int32_t e = count;
    while (e >= 1) {
        // Items taken out or put back one after another move once for the run.
        if (TakesOut(step->Action(e))) {
            e = TakeOutItems(*step, e, *inverse, movedFilesChanged);
            continue;
        }
        if (step->Action(e) == CUndoStep::ItemRemoved) {
            e = PutBackItems(*step, e, *inverse, keepThumbnails);
            continue;
        }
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
        --e;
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

int32_t AlbumDocument::TakeOutItems(const CUndoStep& step, int32_t last, CUndoStep& inverse,
                                    bool& movedFilesChanged)
{
    int32_t first = last;
    while (first > 1 && TakesOut(step.Action(first - 1)))
        --first;

    // Nothing before the lowest index the run names moves: the stretch from
    // there on is counted, and every item in it is moved once at the end.
    const int32_t ub = PhotosUpperBound();
    int32_t lowest = ub + 1;
    for (int32_t e = first; e <= last; ++e) {
        if (step.Item(e) >= 1)
            lowest = std::min(lowest, step.Item(e));
    }
    if (lowest > ub)
        return first - 1;
    const size_t stretch = size_t(ub - lowest + 1);
    SlotRanks present(stretch);
    std::vector<bool> takenOut(stretch);

    int32_t items = ub; // while they are taken out one after another
    for (int32_t e = last; e >= first; --e) {
        const int32_t item = step.Item(e);
        if (item < lowest || item > items)
            continue;
        // The item that stands at index item after the ones taken out so far.
        const size_t slot = present.Find(item - lowest + 1);
        const std::shared_ptr<CPhoto> photo = photos_[size_t(lowest) - 1 + slot];
        if (!photo)
            continue;
        inverse.AddItem(CUndoStep::ItemRemoved, item, QString(), photo);
        if (step.Action(e) == CUndoStep::FileMovedIn) {
            const QString formerPath = step.Prop(e);
            // Until a copy is back at its former place, the file in the
            // photos folder stays the one to protect.
            if (CopyMovedFileBack(*this, *photo, formerPath))
                Album_MovedFiles.RemoveItem(formerPath + QLatin1Char('|') +
                                            modKorvi::GetFilePart(photo->FileName()));
            movedFilesChanged = true;
        }
        present.Drop(slot);
        takenOut[slot - 1] = true;
        --items;
    }

    size_t to = size_t(lowest);
    for (size_t from = size_t(lowest); from <= size_t(ub); ++from) {
        if (takenOut[from - size_t(lowest)])
            continue;
        if (to != from)
            photos_[to] = std::move(photos_[from]);
        ++to;
    }
    photos_.resize(to);
    return first - 1;
}

int32_t AlbumDocument::PutBackItems(const CUndoStep& step, int32_t last, CUndoStep& inverse,
                                    bool keepThumbnails)
{
    int32_t first = last;
    while (first > 1 && step.Action(first - 1) == CUndoStep::ItemRemoved)
        --first;

    // Which entries put an item back, and at which index at their time.
    struct PutBack {
        int32_t at;
        std::shared_ptr<CPhoto> photo;
    };
    std::vector<PutBack> putBack;
    const int32_t ub = PhotosUpperBound();
    int32_t items = ub; // while they come back one after another
    int32_t lowest = ub + 1;
    CPhoto* lastItem = ub >= 1 ? photos_[size_t(ub)].get() : nullptr;
    for (int32_t e = last; e >= first; --e) {
        const int32_t item = step.Item(e);
        const auto* held = std::get_if<std::shared_ptr<CPhoto>>(&step.Value(e));
        if (!held || !*held || item < 1 || item > items + 1)
            continue;
        inverse.AddItem(CUndoStep::ItemInserted, item, QString());
        // A slot opened while the current item of the photo list is one of
        // the items unselects and forgets it: the item that stood there
        // before the run, or, for an index past those, the last one when
        // the items have come to reach it.
        if (Album_MarkedPhoto >= 1 && Album_MarkedPhoto <= items) {
            CPhoto* marked = Album_MarkedPhoto <= ub ? photos_[size_t(Album_MarkedPhoto)].get() : lastItem;
            if (marked)
                marked->Selected = false;
            Album_MarkedPhoto = 0;
        }
        if (item == items + 1)
            lastItem = held->get();
        if (!keepThumbnails)
            (*held)->ThumbNailIndex = 0;
        (*held)->Selected = true;
        putBack.push_back({item, *held});
        lowest = std::min(lowest, item);
        ++items;
    }
    if (putBack.empty())
        return first - 1;

    // The item put back last stands at its index; one put back before it
    // stands at its index among the slots the later ones left, and so on.
    // The items that stood from the lowest index on fill the other slots in
    // their order.
    const size_t stretch = size_t(items - lowest + 1);
    SlotRanks free(stretch);
    std::vector<std::shared_ptr<CPhoto>> placed(stretch);
    std::vector<bool> filled(stretch);
    for (auto p = putBack.rbegin(); p != putBack.rend(); ++p) {
        const size_t slot = free.Find(p->at - lowest + 1);
        free.Drop(slot);
        placed[slot - 1] = p->photo;
        filled[slot - 1] = true;
    }
    size_t from = size_t(lowest);
    for (size_t i = 0; i < stretch; ++i) {
        if (!filled[i])
            placed[i] = std::move(photos_[from++]);
    }
    photos_.resize(size_t(items) + 1);
    std::move(placed.begin(), placed.end(), photos_.begin() + lowest);
    return first - 1;
}
