#pragma once
// Holds every background picture worker until let go: readings started
// meanwhile wait for a worker, however fast the machine.

#include "platform/gdi/PictureInBackground.h"
#include "support/TestHome.h"

#include <QDir>
#include <QImage>
#include <future>
#include <memory>
#include <mutex>

namespace testsupport {

class HeldWorkers {
public:
    HeldWorkers()
    {
        const QString folder = HomeDir() + QStringLiteral("/photos");
        QDir().mkpath(folder);
        const QString small = folder + QStringLiteral("/gate.png");
        QImage gate(8, 8, QImage::Format_RGB32);
        gate.fill(Qt::gray);
        gate.save(small, "PNG");
        const std::shared_future<void> release = release_.get_future().share();
        for (int i = 0; i < gdi::BackgroundPictureWorkers(); ++i)
            gdi::LoadPictureInBackground(
                small,
                [release](QSize) {
                    release.wait();
                    return QSize();
                },
                alive_, [](gdi::BackgroundPicture) {});
    }
    ~HeldWorkers() { LetGo(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;
    // From any thread, as often as it comes.
    void LetGo()
    {
        std::call_once(released_, [this] { release_.set_value(); });
    }

private:
    std::promise<void> release_;
    std::once_flag released_;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

} // namespace testsupport
