#pragma once
// What the album show and the page view share when the user edits an item
// while showing it: each edit writes the item of the album shown, files one
// undo step in its history, and tells the main window at once that the album
// changed during the show, so that the photo list and the property panel are
// right when the show ends.

#include <QString>
#include <cstdint>

class AlbumDocument;
class CPhoto;
class QzKoColDia;

namespace modShowEdits {

// An item with a picture: it has a file and is no video. Turning, the tones,
// zooming and cutting need one.
bool HasPicture(const CPhoto* Item);

// An item with a picture whose file can be read as one: zooming and cutting
// work on its pixels, never on the stand-in of a missing or unreadable file.
bool HasReadablePicture(const AlbumDocument& Album, const CPhoto* Item);

// The turn of an item turned on clockwise by By degrees (90, 180 or 270),
// always within 0..359.
int32_t TurnedArc(int32_t Arc, int32_t By);

// Turns item i clockwise by By degrees with one undo step, and turns its
// thumbnail along.
void Turn(AlbumDocument& Album, int32_t i, int32_t By);

// Brightness (Amount added to every level; 0 resets brightness and contrast)
// or contrast (Amount moves the contrast on the curve editor's scale, which
// Calculator works out) of item i, with one undo step; the thumbnail is
// made again.
void ChangeBrightness(AlbumDocument& Album, int32_t i, int32_t Amount);
void ChangeContrast(AlbumDocument& Album, int32_t i, int32_t Amount, QzKoColDia& Calculator);

// Hides item i in the show, with one undo step.
void Hide(AlbumDocument& Album, int32_t i);

// Switches the page break after item i, with one undo step.
void TogglePageBreak(AlbumDocument& Album, int32_t i);

// The caption of item i, with WithTitleFormat its caption style too, with
// one undo step.
void StoreCaption(AlbumDocument& Album, int32_t i, const QString& Caption, bool WithTitleFormat,
                  int32_t TitleFormat);

// Moves an item to another place in the album (the items between shift
// towards its old place); the caller files the undo entry.
void MoveItem(AlbumDocument& Album, int32_t From, int32_t To);

// The album changed during the show: it counts as changed, and the main
// window refreshes its current photo when the show ends.
void AlbumChanged(AlbumDocument& Album);

} // namespace modShowEdits
