#pragma once
// Storing the edits of an album item (turn, cut, tone curve) into a real
// picture file: rendering it through frmSavePic, choosing the final name,
// copying or replacing, and pointing the item at the new file. Also the JPEG
// writer behind the renderer, replacing a file without losing it, and the
// album's default photo folder worked out from its photos.

#include "gfx/modMixBlt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class AlbumDocument;
class CPhoto;
class CUndoStep;

namespace sys {
class FileOpsUi;
}

namespace modKorvi {

// Picture formats: 0 keep the source's format, 1 JPEG, 2 BMP.
constexpr int32_t PicFormatKeep = 0;
constexpr int32_t PicFormatJpeg = 1;
constexpr int32_t PicFormatBmp = 2;

// Edits to apply (bit set): 1 turn, 2 brightness and contrast, 4 cut, 8 scaling.
constexpr int32_t StoreTurn = 1;
constexpr int32_t StoreBright = 2;
constexpr int32_t StoreCut = 4;
constexpr int32_t StoreScale = 8;

// Renders Photo, an item of Album, with the edits of Settings and writes it as a picture file in
// TargetFolder (a missing trailing separator is added): under a free name, or
// with OverwriteOld over the item's own file of that name (a different file
// that happens to have the name is never replaced; a free name is taken).
// KeepUnedited: an item without applicable edits keeps its file;
// AskIfUnedited asks about it first. AlbumPhotosFolder ("" = the
// album's) is the folder the photos-folder token stands for. Unless
// DontAlterAlbum, the item is pointed at the new file and the edits written
// into it are reset, only once the new file is in place. Batch: messages offer
// OK and Cancel and the caller keeps frmSavePic loaded.
// BeforeNewFile, when given, is told each new file's path before the file is
// made; false leaves it unmade, the result then -1 (not reported).
// Result: 1 done, 0 failed (reported), -1 failed and the user chose Cancel,
// or gave the picture up ("Abbrechen" while it was written; not reported).
int32_t SaveEditedPhoto(AlbumDocument& Album, CPhoto& Photo, QString& TargetFolder, int32_t Format,
                        bool OverwriteOld, int32_t Settings, bool Batch, int32_t Quality, bool KeepUnedited,
                        QString& AlbumPhotosFolder, bool AskIfUnedited, bool DontAlterAlbum,
                        const std::function<bool(const QString& NewFile)>& BeforeNewFile = {});

// Writes the rectangle (0, 0, Width, Height) of Source as a JPEG file with the
// quality (1..100), carrying Metadata (gdi::ReadJpegMetadata of the photo the
// pixels come from) into it. 1 when the pixels cannot be read or the write
// fails, otherwise the encoder's result 0. The file is written atomically.
int32_t WriteJpegFile(gdi::HDC Source, int32_t Width, int32_t Height, int32_t Quality,
                      const QString& FileName, const QByteArray& Metadata = {});

// The same for a photo held at its full size, past what a surface may be.
int32_t WriteJpegFile(const gdi::FullSizePicture& Source, int32_t Quality, const QString& FileName,
                      const QByteArray& Metadata = {});

// Replaces the existing file Target by a copy of Replacement (which stays):
// Target is first renamed to a free backup name beside it, and renamed back
// when the copy fails or `progress` stops it. True when Target now holds the
// copy. The copy's progress goes to `progress` when given.
bool ReplaceFileByCopy(QString& Target, QString& Replacement, sys::FileOpsUi* progress = nullptr);

// Makes the folder that holds most of Album's photos (more than half of
// them, counting each folder with its parents) the album's default photo
// folder, recording the old value in Step. Changes nothing otherwise.
void AutoSetDefPath(AlbumDocument& Album, CUndoStep& Step);

namespace detail {
// The pixels (rows bottom-up, B G R x) as rows top-down of R G B bytes without
// gaps: Width * 3 * Height bytes.
QByteArray TopDownRgb(const modMixBlt::PixelArray& Pixels, int32_t Width, int32_t Height);
// The encoder: file name, quality, top-down RGB rows, width, height. 0 when
// the file was written, 1 otherwise.
int32_t JPEGWrite(const QString& FileName, int32_t Quality, const uint8_t* Rgb, int32_t Width,
                  int32_t Height, const QByteArray& Metadata = {});
} // namespace detail

} // namespace modKorvi
