#pragma once
// One step of the undo history: a list of entries, each saying how to bring
// back the state before a change. Entries are indexed from 1 to Count; the
// capacity grows in chunks of SizeStep, except that a step with a single entry
// holds storage for exactly that one. The memory behind it grows by doubling
// and is given back when the step is emptied or finished.

#include "core/PhotoProperties.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CUndoStep {
public:
    // Entry kinds (Action).
    static constexpr int32_t PropertyChanged = 1;  // Item, Prop, old value
    static constexpr int32_t ThumbnailMarker = 2;  // Item: its thumbnail must be made again
    static constexpr int32_t AlbumPropChanged = 3; // Prop (after "Album_"), old value
    static constexpr int32_t ItemMoved = 4;        // Item: former index, Value: present index
    static constexpr int32_t ItemInserted = 5;     // Item
    static constexpr int32_t ItemRemoved = 6;      // Item: former index, Value: the CPhoto
    static constexpr int32_t FileMovedIn = 7;      // Item, Prop: the file's former full path
    static constexpr int32_t CurveChanged = 8;     // Item, Value: the old CGradation

    // Values of Special.
    static constexpr int32_t SpecialPropertyStep = 1; // later single-property entries may join
    static constexpr int32_t SpecialMoveStep = 2;     // re-inserted items keep their thumbnail index

    int32_t SizeStep = 10; // growth step of the entry storage (below 1 counts as 1)
    int32_t Special = 0;

    int32_t Count() const { return count_; }
    // Sets the number of entries; the storage follows in whole chunks (one
    // slot exactly when an empty step gets its first entry). New entries are
    // empty; 0 releases everything.
    void SetCount(int32_t value);

    // Entry fields for index 0 .. capacity; another index throws std::out_of_range.
    int32_t Action(int32_t index) const;
    void SetAction(int32_t index, int32_t value);
    int32_t Item(int32_t index) const;
    void SetItem(int32_t index, int32_t value);
    QString Prop(int32_t index) const;
    void SetProp(int32_t index, const QString& value);
    // Objects are held and returned by reference.
    const PropValue& Value(int32_t index) const;
    void SetValue(int32_t index, const PropValue& value);

    // Appends an entry and returns its index.
    int32_t AddItem(int32_t Action, int32_t Item, const QString& Prop, const PropValue& Value = PropValue());

    // Appends one entry of Action PropertyChanged for each named property of
    // Photo (album index Item), holding its present value.
    void AddProperties(int32_t Item, const CPhoto& Photo, std::initializer_list<const char*> Props);

    // Trims the storage to Count.
    void Finish();

    // The allocated storage behind slot 0.
    int32_t Capacity() const { return capacity_; }

private:
    struct Entry {
        int32_t action = 0;
        int32_t item = 0;
        QString prop;
        PropValue value;
    };
    const Entry& At(int32_t index) const;
    Entry& At(int32_t index);
    // Sets the capacity; Release gives back the memory beyond it.
    void Resize(int32_t capacity, bool Release);

    std::vector<Entry> entries_ = std::vector<Entry>(1); // slot 0 unused
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
