#pragma once
// The undo and redo history of the open album (its document's UndoList and
// RedoList): filing steps, the property recorder, and applying a step (undo
// and redo are the same mechanism: applying a step files its inverse in the
// other list).

#include "core/CUndoList.h"
#include "core/CUndoStep.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace modKorvi {

// The undo history holds at most this many steps; filing one more drops the oldest.
constexpr int32_t MaxUndoSteps = 50;

// ------------------------------------------------------------ recording

// Files a finished step in UndoList: empties RedoList, drops the oldest step
// at the limit, and refreshes the undo and redo commands of the main window.
void PushUndoStep(std::shared_ptr<CUndoStep> step);

// Appends a step to the given list, nothing more.
void AddStepToList(std::shared_ptr<CUndoStep> step, CUndoList& list);

// Records the current value of the property prop of Photos(item) into
// UndoList, just before the caller changes it. A step made here collects the
// old values of one property for further items; a repeated change of the same
// property records nothing more. newStep forces a new step; withMarker adds a
// thumbnail marker to a new step; appendToNewest appends to the newest step
// regardless of what it holds.
void AddUndoProp(int32_t item, const QString& prop, bool newStep, bool withMarker = false,
                 bool appendToNewest = false);

// The same for a given list (steps for RedoList are not filed through
// PushUndoStep).
void AddUndoPropTo(int32_t item, const QString& prop, bool newStep, CUndoList& list, bool withMarker,
                   bool appendToNewest);

// ------------------------------------------------------------ applying

// One undo (isUndo) or redo: takes the newest step of UndoList (RedoList),
// reverts its entries on the open album, files the inverse step in the other
// list, marks the album changed and refreshes the main window. Does nothing
// when the list is empty.
void UndoRedo(bool isUndo);

} // namespace modKorvi
