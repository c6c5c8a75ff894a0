#pragma once
// Thumbnails of album items: the 90 x 90 rendering of an item's picture with
// its cut, turned cut frame, quarter turn and tone curve, and the cells of
// the thumbnail strip that keeps them beside the album.

#include "core/CPhoto.h"
#include "editing/ThumbStripLayout.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <QSize>
#include <cstdint>
#include <vector>

namespace modThumbnails {

// The size of a strip of Cells cells (at least one cell's room).
QSize StripSize(int32_t Cells);

// The most cells a strip can hold: its size stays within a surface's limits.
int32_t MaxStripCells();

// A picture to render from: its context and pixel size, and the size of the
// picture it stands for (cut margins count in those pixels; a picture read
// at a reduced size is larger there).
struct ThumbSource {
    gdi::HDC dc = nullptr;
    int32_t width = 0, height = 0;
    int32_t storedWidth = 0, storedHeight = 0;
};

// Draws Photo's picture into the 90 x 90 cell at (X, Y) of DestDC: the part
// inside the cut margins (-1 = the item's own margin), along the turned cut
// frame when CutArc (radians) is not 0, fitted to 90 pixels along its
// longer side and centred, turned by the item's Arc when DoTurn, through the
// tone curve when UseGradation. With ClearDC, the cell at (X, Y) of that
// context is filled white first. TurnBox is the working picture of the turn
// pass. Nothing is drawn for an item without a file; failures draw nothing more.
void RenderThumbnail(const CPhoto& Photo, gdi::HDC DestDC, int32_t X, int32_t Y, bool UseGradation,
                     int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut,
                     const ThumbSource& Source, bool DoTurn, gdi::HDC ClearDC, float CutArc,
                     forms::PictureBox& TurnBox);

// The size to read a stored picture at so that the thumbnail of Photo loses
// nothing (JPEGs are read at a half, quarter or eighth when that is enough).
QSize ReadSizeFor(int32_t LeftCut, int32_t RightCut, int32_t TopCut, int32_t BottomCut, bool TurnedCut,
                  QSize Stored);

} // namespace modThumbnails

class PhotoListPage;

namespace modThumbnails {

// The items whose files the photo list's background builder of list Window is
// reading, in the order it asked for them, which is the order their
// thumbnails are drawn in.
std::vector<int32_t> ItemsBeingRead(const PhotoListPage& Window);
// Cancels Window's reads for cells that left the list's view and for items
// that moved, changed their file or were removed: files not taken up by a
// worker yet are not read at all, and nothing is drawn for them.
void CancelThumbReads(PhotoListPage& Window);

} // namespace modThumbnails
