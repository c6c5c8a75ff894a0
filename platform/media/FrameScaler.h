#pragma once
// Video frames made into pictures of the size they are shown at, off the
// window's thread: a 4K frame turned into a full-size picture and then
// scaled takes the window's thread longer than a frame lasts. A picture is
// made in bands side by side on the cores, so that a large frame is made
// in a fraction of the time it lasts.

#include <QImage>
#include <QSize>
#include <QVideoFrame>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace media {

// The frame as an RGB32 picture of `size`, each pixel the mean of the part
// of the frame it covers; null when the frame's pixel format is none of the
// common ones (planar and semi-planar YUV, 32-bit RGB).
QImage ScaledFrame(const QVideoFrame& frame, QSize size);

// Scales the newest frame given to it on one of the program's kept workers:
// a frame still waiting when a newer one comes is dropped, so a slow machine
// shows fewer frames, never later ones. The worker is taken for the frames
// that come one after the other and goes back once none waits.
class FrameScaler {
public:
    FrameScaler() = default;
    // Waits for a frame being scaled.
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // Scales a frame to `size`; `then` runs on the worker with the picture (a
    // null one where the frame could not be scaled), unless a newer frame
    // came first.
    void Scale(const QVideoFrame& frame, QSize size, std::function<void(const QImage&)> then);

private:
    struct Job {
        QVideoFrame frame;
        QSize size;
        std::function<void(const QImage&)> then;
    };
    // Scales frames until none waits.
    void Run();

    std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<Job> next_;
    bool running_ = false; // a worker scales the frames
    bool ending_ = false;
};

} // namespace media
