#pragma once
// Inserting, moving, copying and removing items in the item array of the open
// album (TheAlbum().Photos, 1-based). The slot procedures only move
// references and leave the undo entries to their callers; the two operations
// on the selected items record one undo step themselves.

#include <cstdint>

namespace modKorvi {

// Grows the array by one and opens slot index (1 .. the new upper bound) by
// moving the items from index on one place up; the slot still refers to the
// item that stood there (the new last slot refers to nothing) until the caller
// puts the new item in. The current item of the photo list is unselected and
// forgotten. Marks the album changed.
void InsertPhotoSlot(int32_t index);

// Opens count slots at position (growing the array first unless
// alreadyGrown) and returns the first one. A position outside 1 .. upper
// bound - count opens the last count slots and moves nothing. Marks the album
// changed.
int32_t InsertPhotoSlots(int32_t position, int32_t count, bool alreadyGrown);

// Moves the item at fromIndex to toIndex; the items between shift one place
// toward fromIndex. With redraw the photo list follows. Marks the album
// changed. Indexes outside the items change nothing.
void MovePhoto(int32_t fromIndex, int32_t toIndex, bool redraw);

// Inserts copies of the selected items, in their order, before the item at
// position (after the last item for a position outside the items). The copies
// are selected and get new thumbnails; the items copied are unselected. One
// undo step.
void CopySelectedPhotos(int32_t position, bool redraw);

// Places the selected items, in their order, before the item that stands at
// position (0: at the end). One undo step that keeps thumbnail indexes.
void MoveSelectedPhotos(int32_t position, bool redraw);

// Removes slot index, moving the items behind it one place down. An index
// outside the items changes nothing; the album is not marked changed.
void RemovePhotoSlot(int32_t index);

} // namespace modKorvi
