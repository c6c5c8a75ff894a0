/*
 * Takes the executable's folder from Qt once the application object exists, otherwise from the
 * /proc/self/exe link, and makes sure it ends in a slash.
 */
#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sys {

QString ProgramFolder()
{
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace sys
