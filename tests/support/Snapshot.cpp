/*
 * Saves pictures and runs the snapshot program inside the build folder, and reports failure
 * through the returned value alone.
 */
#include "Snapshot.h"
#include "TestHome.h"

#include <QDir>
#include <QProcess>

namespace testsupport {

QString SaveSnapshot(const QImage& picture, const QString& name)
{
    const QString dir = BuildDir() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(path, "PNG") ? path : QString();
}

ToolRun RunSnapshotTool(const QStringList& args)
{
    QProcess p;
    p.start(BuildDir() + QStringLiteral("/bin/snapshot"), args);
    ToolRun r;
    // A program that could not be started ends here too, with the code still -1 and no error text.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace testsupport
