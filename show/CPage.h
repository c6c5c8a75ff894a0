#pragma once
// One composed page of the page view (in the two-page view one open spread):
// the album index of each of its items, the cell the layout gave each item
// (outer rectangle, caption included) and where its picture was drawn (inner
// rectangle). A page without items means "there is no such page". Pages are
// composed afresh from the album whenever they are needed, never stored.

#include "core/CPhoto.h"

#include <cstdint>
#include <memory>
#include <vector>

class AlbumDocument;

class CPage {
public:
    // In a spread split by a page break: the number of items on the left
    // page; 0 when no page break split it (always 0 for a single page).
    int32_t PageBreakAfter = 0;

    // Number of items; setting it drops all indexes and rectangles.
    int32_t PhotoCount() const { return int32_t(photos_.size()) - 1; }
    void SetPhotoCount(int32_t Count);

    // Album index (into Photos) of the Index-th item, 1-based.
    int32_t Photo(int32_t Index) const { return photos_.at(size_t(Index)); }
    void SetPhoto(int32_t Index, int32_t AlbumIndex) { photos_.at(size_t(Index)) = AlbumIndex; }
    // The item of Album the Index-th item is (null when Album has no such item).
    std::shared_ptr<CPhoto> PhotoObject(const AlbumDocument& Album, int32_t Index) const;

    // The outer rectangle, in pixels of the page buffer.
    int32_t PhotoLeft(int32_t Index) const { return outer_.at(size_t(Index)).Left; }
    int32_t PhotoTop(int32_t Index) const { return outer_.at(size_t(Index)).Top; }
    int32_t PhotoWidth(int32_t Index) const { return outer_.at(size_t(Index)).Width; }
    int32_t PhotoHeight(int32_t Index) const { return outer_.at(size_t(Index)).Height; }
    void SetPhotoLeft(int32_t Index, int32_t v) { outer_.at(size_t(Index)).Left = v; }
    void SetPhotoTop(int32_t Index, int32_t v) { outer_.at(size_t(Index)).Top = v; }
    void SetPhotoWidth(int32_t Index, int32_t v) { outer_.at(size_t(Index)).Width = v; }
    void SetPhotoHeight(int32_t Index, int32_t v) { outer_.at(size_t(Index)).Height = v; }

    // The inner rectangle: left and top relative to the outer rectangle,
    // width and height of what was drawn.
    int32_t PhotoInnerLeft(int32_t Index) const { return inner_.at(size_t(Index)).Left; }
    int32_t PhotoInnerTop(int32_t Index) const { return inner_.at(size_t(Index)).Top; }
    int32_t PhotoInnerWidth(int32_t Index) const { return inner_.at(size_t(Index)).Width; }
    int32_t PhotoInnerHeight(int32_t Index) const { return inner_.at(size_t(Index)).Height; }
    void SetPhotoInnerLeft(int32_t Index, int32_t v) { inner_.at(size_t(Index)).Left = v; }
    void SetPhotoInnerTop(int32_t Index, int32_t v) { inner_.at(size_t(Index)).Top = v; }
    void SetPhotoInnerWidth(int32_t Index, int32_t v) { inner_.at(size_t(Index)).Width = v; }
    void SetPhotoInnerHeight(int32_t Index, int32_t v) { inner_.at(size_t(Index)).Height = v; }

private:
    struct Rect {
        int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    };
    // Slot 0 of each array is never used.
    std::vector<int32_t> photos_{0};
    std::vector<Rect> outer_{Rect{}};
    std::vector<Rect> inner_{Rect{}};
};
