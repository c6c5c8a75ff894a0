#include "Snapshot.h"
#include "TestHome.h"

#include <QDir>

namespace testsupport {

QString SaveSnapshot(const QImage& picture, const QString& name)
{
    const QString dir = BuildDir() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace testsupport
