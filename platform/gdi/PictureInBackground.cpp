#include "platform/gdi/PictureInBackground.h"

#include "platform/gdi/PictureProbe.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace gdi {

namespace {

QThreadPool& Pool()
{
    // One decoder per core: the window's own thread mostly waits, and wakes
    // for short steps only.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

} // namespace

void LoadPictureInBackground(const QString& path, std::function<QSize(QSize stored)> fitFor,
                             std::weak_ptr<void> alive, std::function<void(BackgroundPicture)> done)
{
    QObject* receiver = QThread::currentThread() == qApp->thread() ? static_cast<QObject*>(qApp) : nullptr;
    QPointer<QObject> target(receiver);
    Pool().start([path, fitFor = std::move(fitFor), alive = std::move(alive), done = std::move(done),
                  target] {
        // Nobody waits for it any more: not read at all.
        if (alive.expired())
            return;
        QSize fit;
        if (fitFor) {
            const PictureProbe probe = ProbePictureFile(path);
            if (probe.storedSize.isValid())
                fit = fitFor(probe.storedSize);
        }
        DecodedPicture decoded = ReadPictureFile(path, fit);
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [decoded = std::move(decoded), alive, done] {
                if (alive.expired())
                    return;
                BackgroundPicture result;
                result.error = decoded.error;
                result.storedSize = decoded.storedSize.isValid() ? decoded.storedSize : decoded.image.size();
                if (!decoded.image.isNull()) {
                    result.picture = Picture::FromImage(decoded.image, PictureKind::Bitmap, decoded.warning);
                    if (!result.picture && result.error == PictureError::None)
                        result.error = PictureError::TooLarge;
                }
                done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

std::shared_ptr<Picture> PictureReading::Take(PictureError* error)
{
    if (!result_.valid()) {
        if (error)
            *error = PictureError::Unreadable;
        return nullptr;
    }
    DecodedPicture decoded = result_.get();
    result_ = {};
    return PictureFromDecoded(std::move(decoded), error);
}

std::shared_ptr<PictureReading> ReadPictureInBackground(const QString& path, QSize fitInto,
                                                        std::function<void()> finished)
{
    auto reading = std::make_shared<PictureReading>();
    auto promise = std::make_shared<std::promise<DecodedPicture>>();
    reading->result_ = promise->get_future().share();
    QObject* receiver = QThread::currentThread() == qApp->thread() ? static_cast<QObject*>(qApp) : nullptr;
    QPointer<QObject> target(receiver);
    std::weak_ptr<PictureReading> alive = reading;
    // Somebody may be waiting for this one: it goes before the waiting thumbnails.
    Pool().start(
        [path, fitInto, promise, alive, finished = std::move(finished), target] {
            promise->set_value(alive.expired() ? DecodedPicture{} : ReadPictureFile(path, fitInto));
            if (!target || !finished)
                return;
            QMetaObject::invokeMethod(
                target.data(),
                [alive, finished] {
                    if (!alive.expired())
                        finished();
                },
                Qt::QueuedConnection);
        },
        1);
    return reading;
}

int BackgroundPictureWorkers()
{
    return Pool().maxThreadCount();
}

void WaitForBackgroundPictures()
{
    Pool().waitForDone();
}

} // namespace gdi
