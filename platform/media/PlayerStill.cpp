#include "platform/media/PlayerInternal.h"

#include <QMetaObject>

namespace media {

// The frame as an RGB32 picture of `size` (empty: its own).
QImage FrameImage(const QVideoFrame& frame, QSize size)
{
    if (!frame.isValid())
        return QImage();
    if (size.isEmpty())
        size = frame.size();
    // Made as the frames handed on at a size are, so that a still looks the
    // same as the frame played.
    QImage image = ScaledFrame(frame, size);
    if (image.isNull()) {
        image = frame.toImage();
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        return image;
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

void Player::Impl::OnFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    lastFrame = frame;
    ++framesSeen;
    if (videoSize.isEmpty())
        videoSize = frame.size();
    if (mode == Mode::Playing && frame.startTime() >= 0 &&
        frame.startTime() / 1000 + int64_t(500.0 / Fps()) >= playFromMs) {
        shownMs = frame.startTime() / 1000;
        if (statusOnFrames)
            FireStatus();
    }
    if (frameHandler)
        HandFrameOn(frame);
}

void Player::Impl::HandFrameOn(const QVideoFrame& frame)
{
    if (!frameSize.isEmpty()) {
        if (!scaler)
            scaler = std::make_unique<FrameScaler>();
        scaler->Scale(frame, frameSize, [this, serial = scaleSerial, number = framesSeen](const QImage& image) {
            QMetaObject::invokeMethod(
                this, [this, image, serial, number] { FrameScaled(image, serial, number); }, Qt::QueuedConnection);
        });
        return;
    }
    // The backend waits inside this call until it returns, and gives the
    // stream up for good when that takes long: the picture is made and
    // handed on from the event loop, the newest frame only.
    if (!frameQueued) {
        frameQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                frameQueued = false;
                // A frame left from before the running play is no frame of it.
                if (!frameHandler || (mode == Mode::Playing && framesSeen <= framesAtPlay))
                    return;
                const QImage image = FrameImage(lastFrame);
                if (!image.isNull()) {
                    auto h = frameHandler; // the handler may replace itself
                    h(image);
                }
            },
            Qt::QueuedConnection);
    }
}

void Player::Impl::FrameScaled(QImage image, int serial, int64_t number)
{
    // A frame of an earlier file, or left from before the running play, is
    // no frame of it.
    if (!frameHandler || serial != scaleSerial || (mode == Mode::Playing && number <= framesAtPlay))
        return;
    // A frame of a kind the worker does not know is handed on whole.
    if (image.isNull())
        image = FrameImage(lastFrame);
    if (!image.isNull()) {
        auto h = frameHandler; // the handler may replace itself
        h(image);
    }
}

} // namespace media
