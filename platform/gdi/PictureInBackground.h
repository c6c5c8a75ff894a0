#pragma once
// Reading a picture file on a worker thread, so that a window stays
// responsive while large photos are decoded. The picture object is made on
// the calling thread when the decoded pixels arrive.

#include "platform/gdi/Picture.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace gdi {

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
// run on one worker per core, taken up in the order they were started.
void LoadPictureInBackground(const QString& path, std::function<QSize(QSize stored)> fitFor,
                             std::weak_ptr<void> alive, std::function<void(BackgroundPicture)> done);

// How many readings run at once.
int BackgroundPictureWorkers();

// Waits until every started reading has finished decoding (its `done` may
// still be waiting in the event loop).
void WaitForBackgroundPictures();

} // namespace gdi
