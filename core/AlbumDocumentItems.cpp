// The album document's items: slots opened, moved and removed, and the
// selected items copied or moved with one undo step.
#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Slots can be empty, as the one InsertPhotoSlot appends is until it is filled, so the pointer is
// tested first. The index itself isn't checked: callers pass 1 to PhotosUpperBound().
bool IsSelected(const AlbumDocument& album, int32_t index)
{
    const auto& p = album.Photos()[size_t(index)];
    return p && p->Selected;
}

} // namespace

// Makes room at index but doesn't fill it: after a shift the slot still shares its photo with the
// next one until the caller sets it. With three items and index 2, slot 4 takes item 3 and slot 3
// takes item 2. An index at or past the new end just leaves the empty slot there.
void AlbumDocument::InsertPhotoSlot(int32_t index)
{
    // The mark is an index, which the shift below could leave on another item.
    if (Album_MarkedPhoto >= 1 && Album_MarkedPhoto <= PhotosUpperBound()) {
        if (const auto& marked = photos_[size_t(Album_MarkedPhoto)])
            marked->Selected = false;
        Album_MarkedPhoto = 0;
    }

    photos_.emplace_back();
    const int32_t ub = PhotosUpperBound();
    if (index < ub) {
        for (int32_t j = ub; j >= std::max(index + 1, 1); --j)
            photos_[size_t(j)] = photos_[size_t(j - 1)];
    }

    Album_Changed = true;
}

bool AlbumDocument::RoomForItems(int32_t count)
{
    // Added in 64 bits, so a huge count can't wrap around and pass. Exactly MaxItems still fits.
    if (int64_t(PhotosUpperBound()) + count <= albumfile::MaxItems)
        return true;
    View().ShowMessage(
        QStringLiteral("Ein Album kann höchstens %1 Einträge enthalten. Dieses Album hat bereits "
                       "%2; %3 darin keinen Platz mehr.")
            .arg(sys::GroupedNumber(albumfile::MaxItems), sys::GroupedNumber(PhotosUpperBound()),
                 count == 1 ? QStringLiteral("1 weiterer hat")
                            : sys::GroupedNumber(count) + QStringLiteral(" weitere haben")));
    return false;
}

// Returns the first of count slots to fill; they keep their old photos until then. A position
// below 1 or past the existing items means the end. With five items, count 2 and position 3, items
// 3 to 5 move to 5 to 7 and 3 is returned; position 6 returns 6. With alreadyGrown, the last count
// slots must already be free to overwrite.
int32_t AlbumDocument::InsertPhotoSlots(int32_t position, int32_t count, bool alreadyGrown)
{
    count = std::max(count, 0);
    if (!alreadyGrown)
        photos_.resize(photos_.size() + size_t(count));

    const int32_t n = PhotosUpperBound();
    count = std::min(count, n); // never reaches the spare item
    int32_t result;
    if (position > n - count || position < 1) {
        result = n - count + 1;
    } else {
        // Runs from the top down, so each item is read before its slot is overwritten.
        for (int32_t j = n; j >= position + count; --j)
            photos_[size_t(j)] = photos_[size_t(j - count)];
        result = position;
    }

    Album_Changed = true;
    return result;
}

void AlbumDocument::MovePhoto(int32_t fromIndex, int32_t toIndex, bool redraw)
{
    const int32_t ub = PhotosUpperBound();
    if (fromIndex < 1 || fromIndex > ub || toIndex < 1 || toIndex > ub)
        return;

    // Kept here because the shift overwrites its slot. From 4 to 2, items 3 and 2 each go up one,
    // then the held one lands in 2.
    std::shared_ptr<CPhoto> held = photos_[size_t(fromIndex)];
    if (toIndex < fromIndex) {
        for (int32_t j = fromIndex; j >= toIndex + 1; --j)
            photos_[size_t(j)] = photos_[size_t(j - 1)];
    } else if (toIndex > fromIndex) {
        for (int32_t j = fromIndex + 1; j <= toIndex; ++j)
            photos_[size_t(j - 1)] = photos_[size_t(j)];
    }
    photos_[size_t(toIndex)] = std::move(held);

    if (redraw)
        View().PhotoMoved(fromIndex, toIndex);
    Album_Changed = true;
}

void AlbumDocument::CopySelectedPhotos(int32_t position, bool redraw)
{
    if (SelectedCount < 1)
        return;
    // Counted from the flags and checked for room before anything changes, since the loop that
    // copies also clears the selection.
    int32_t selected = 0;
    for (int32_t i = 1; i <= PhotosUpperBound(); ++i)
        selected += IsSelected(*this, i) ? 1 : 0;
    if (!RoomForItems(selected))
        return;

    auto step = std::make_shared<CUndoStep>();
    std::vector<std::shared_ptr<CPhoto>> copies;
    copies.reserve(size_t(SelectedCount));
    for (int32_t i = 1; i <= PhotosUpperBound(); ++i) {
        if (!IsSelected(*this, i))
            continue;
        std::shared_ptr<CPhoto> copy = photos_[size_t(i)]->Duplicate();
        copy->Selected = true;
        copy->ThumbNailIndex = 0;
        // The selection passes from the original to its copy.
        photos_[size_t(i)]->Selected = false;
        copies.push_back(std::move(copy));
    }
    if (copies.empty())
        return;

    // As many slots as copies were made (the selection count is only trusted
    // to be above 0), so no item is ever overwritten.
    const int32_t count = int32_t(copies.size());
    const int32_t first = InsertPhotoSlots(position, count, false);
    for (int32_t j = 1; j <= count; ++j) {
        step->AddItem(CUndoStep::ItemInserted, first - 1 + j, QString());
        photos_[size_t(first - 1 + j)] = copies[size_t(j - 1)];
    }

    if (redraw)
        View().PhotosChanged();
    Album_Changed = true;
    PushUndoStep(step);
}

void AlbumDocument::MoveSelectedPhotos(int32_t position, bool redraw)
{
    if (SelectedCount < 1)
        return;

    auto step = std::make_shared<CUndoStep>();
    std::vector<std::shared_ptr<CPhoto>> moving;
    moving.reserve(size_t(SelectedCount));
    const int32_t ub = PhotosUpperBound();
    if (position == 0)
        position = ub + 1;

    // Recorded before anything moves, highest index first: taking out 4 and then 2 leaves each
    // recorded index right, while the other order would shift 4 to 3.
    for (int32_t i = ub; i >= 1; --i) {
        if (IsSelected(*this, i))
            step->AddItem(CUndoStep::ItemRemoved, i, QString(), photos_[size_t(i)]);
    }
    if (step->Count() == 0)
        return;

    // Close the gaps of the selected items, keeping track of where the target
    // item ends up.
    int32_t k = 0;
    for (int32_t i = 1; i <= ub; ++i) {
        if (IsSelected(*this, i)) {
            // i - k is where item i stands once the gaps before it are closed. With five items, 2
            // and 4 selected and position 5, the position drops to 4 and then 3, just where item 5
            // ends up; the result is 1, 3, 2, 4, 5.
            if (i - k < position)
                --position;
            ++k;
            moving.push_back(photos_[size_t(i)]);
        } else if (k > 0) {
            photos_[size_t(i - k)] = photos_[size_t(i)];
        }
    }

    const int32_t count = int32_t(moving.size());
    // The array was never shortened, so closing the gaps left exactly count spare slots at its
    // end.
    const int32_t first = InsertPhotoSlots(position, count, true);
    for (int32_t j = 1; j <= count; ++j) {
        photos_[size_t(first - 1 + j)] = moving[size_t(j - 1)];
        step->AddItem(CUndoStep::ItemInserted, first - 1 + j, QString());
    }

    if (redraw)
        View().PhotosChanged();
    Album_Changed = true;
    step->Special = CUndoStep::SpecialMoveStep;
    PushUndoStep(step);
}

// Slot 0 is never removed. Unlike InsertPhotoSlot, this leaves Album_Changed as it is.
void AlbumDocument::RemovePhotoSlot(int32_t index)
{
    const int32_t ub = PhotosUpperBound();
    if (index < 1 || index > ub)
        return;
    for (int32_t j = index + 1; j <= ub; ++j)
        photos_[size_t(j - 1)] = photos_[size_t(j)];
    photos_.pop_back();
}

void AlbumDocument::SetPhotoAt(int32_t index, std::shared_ptr<CPhoto> photo)
{
    if (index >= 1 && index <= PhotosUpperBound())
        photos_[size_t(index)] = std::move(photo);
}

// Takes the whole array, slot 0 included, so the first real item belongs at index 1.
void AlbumDocument::SetPhotos(std::vector<std::shared_ptr<CPhoto>> photos)
{
    photos_ = std::move(photos);
    // Slot 0 must exist even in an empty album, as items are counted from 1.
    if (photos_.empty())
        photos_.push_back(std::make_shared<CPhoto>());
}
