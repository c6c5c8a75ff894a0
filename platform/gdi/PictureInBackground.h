#pragma once
// Reading a picture file on a worker thread, so that a window stays
// responsive while large photos are decoded. The picture object is made on
// the calling thread when the decoded pixels arrive.

#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace gdi {

// A picture of more pixels than this takes a good part of a second to
// decode, even reduced on the way: a window decodes it on a worker, never on
// its own thread, and shows it when it arrives.
constexpr int64_t BackgroundDecodePixels = 16'000'000;

// A JPEG of several scans larger than this is read on a worker whatever its
// pixel count: every scan passes over all its blocks again.
constexpr int64_t ScannedAtOncePixels = 512 * 512;

// A JPEG coded otherwise than baseline Huffman (arithmetic coding, lossless,
// hierarchical, 12 bits: JpegFrame::costlyCoding) costs its decoder about
// this many times the work of a baseline one over each pixel: it is weighed
// as so many pixels against BackgroundDecodePixels. A 4000 x 4000 photo of
// arithmetic coding takes seconds, even reduced on the way.
constexpr int64_t CostlyCodingPixelWeight = 16;

// A file may hold this many bytes more than its pixels would fill
// uncompressed (4 bytes a pixel) and still be read at once.
constexpr int64_t SpareAtOnceBytes = 1 << 20;

// A PNG is inflated whole whatever size it is decoded for: one whose rows
// take more than this once inflated (what the pixels a window decodes at
// once fill at 4 bytes each) is read on a worker whatever its pixel count;
// a 4000 x 4000 picture of 16-bit samples inflates to 128 MB.
constexpr int64_t BackgroundInflatedBytes = 4 * BackgroundDecodePixels;

// What a PNG's rows take once inflated, from the file's first bytes: each
// row a filter byte and its samples (bit depth x channels a pixel, whole
// bytes), an interlaced picture's rows pass by pass. 0 when the bytes hold
// no PNG header.
int64_t PngInflatedBytes(const QByteArray& head);

struct PictureProbe;

// Whether a window reads the probed file on a worker: a picture file whose
// decode may take long (but not one that stores more pixels than memory may
// hold: that one is refused at its header). That is one that stores more
// pixels than BackgroundDecodePixels (a JPEG of a costly coding weighed by
// CostlyCodingPixelWeight), a PNG whose rows inflate past
// BackgroundInflatedBytes, a JPEG of several scans past ScannedAtOncePixels,
// a file far larger than its pixels, or one whose size its header does not
// tell (only its reading finds out what it is).
bool DecodedInBackground(const PictureProbe& probe);

struct BackgroundPicture {
    std::shared_ptr<Picture> picture; // null on failure
    PictureError error = PictureError::None;
    QSize storedSize; // the size the file holds (the picture may be decoded smaller)
};

// Starts reading `path`. `fitFor` (called on the worker with the stored
// size; may be empty) chooses the size to decode for, as DecodePicture's
// fitInto. `done` runs later on the thread that called, from its event loop;
// it is not called when `alive` has expired by then, and the file is not
// even read when `alive` has expired before a worker takes it up. Readings
// run on one worker per core, taken up in the order they were started; what
// they hold at once is bounded (1 GB: a reading that alone needs more waits
// for the others and runs by itself).
void LoadPictureInBackground(const QString& path, std::function<QSize(QSize stored)> fitFor,
                             std::weak_ptr<void> alive, std::function<void(BackgroundPicture)> done);

// Reads a photo for a window the one way every window does: a file that
// DecodedInBackground finds quick to decode is read at once, for the size
// `fitFor` chooses, and given back; any other goes to LoadPictureInBackground
// (with `fitFor`, `alive` and `done`) and nothing is given back: `done` runs
// when it arrives. `done` never runs for a picture given back at once.
std::optional<BackgroundPicture> ReadPictureForWindow(const QString& path,
                                                      std::function<QSize(QSize stored)> fitFor,
                                                      std::weak_ptr<void> alive,
                                                      std::function<void(BackgroundPicture)> done);

// A reading whose result the caller may also wait for.
class PictureReading {
public:
    // The picture (null on failure, with `error`), made on the calling
    // thread; waits for the worker when it has not finished yet. Once only.
    std::shared_ptr<Picture> Take(PictureError* error = nullptr);

private:
    friend std::shared_ptr<PictureReading> ReadPictureInBackground(const QString&, QSize, std::function<void()>,
                                                                   QSize);
    std::shared_future<DecodedPicture> result_;
};

// Starts reading `path` at the size `fitInto` asks for (as DecodePicture's),
// ahead of the readings waiting for a worker; given a `drawnAs` size, the
// worker also stretches the decoded picture to it as a HALFTONE StretchBlt
// would, so that the picture is drawn as it comes. `finished` runs later on the
// calling thread, from its event loop, once the picture is decoded; not when
// the reading was let go by then. A reading let go before a worker takes it
// up is not read at all.
std::shared_ptr<PictureReading> ReadPictureInBackground(const QString& path, QSize fitInto,
                                                        std::function<void()> finished, QSize drawnAs = {});

// Runs work that reads a picture at its full size and goes on with it (a
// photo turned and written anew) on a reading's worker, after the readings
// already started, and by itself: it holds all that readings may hold at once.
void RunPictureWork(std::function<void()> work);

// How many readings run at once.
int BackgroundPictureWorkers();

// Waits until every started reading has finished decoding (its `done` may
// still be waiting in the event loop).
void WaitForBackgroundPictures();

} // namespace gdi
