#include "platform/sys/Background.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <thread>

namespace sys {

void RunInBackground(std::function<void()> work, std::weak_ptr<void> alive, std::function<void()> done)
{
    // The answer goes to an object living on the calling thread.
    QPointer<QObject> target = QCoreApplication::instance();
    if (target && target->thread() != QThread::currentThread())
        target = nullptr;
    std::thread([work = std::move(work), alive = std::move(alive), done = std::move(done), target] {
        if (work)
            work();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [alive, done] {
                if (!alive.expired() && done)
                    done();
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace sys
