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
    // Two decoders at most: the window's own thread keeps a core.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, std::min(2, QThread::idealThreadCount() - 1)));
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
    Pool().start([path, fitFor = std::move(fitFor), alive = std::move(alive), done = std::move(done), target] {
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

void WaitForBackgroundPictures()
{
    Pool().waitForDone();
}

} // namespace gdi
