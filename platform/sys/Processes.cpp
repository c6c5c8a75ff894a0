/*
 * Finds running programs by comparing the exe links under /proc with the wanted file's canonical
 * path.
 */
#include "platform/sys/Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace sys {

bool IsProgramRunning(const QString& path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    // A file that no longer exists has no canonical path and counts as not running.
    if (wanted.isEmpty())
        return false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).symLinkTarget();
        if (exe == wanted)
            return true;
    }
    return false;
}

bool WaitForProgramEnd(const QString& path, int seconds)
{
    // For 3 seconds: 30 checks, each followed by 100 ms, then a last one.
    for (int i = 0; i < seconds * 10; ++i) {
        if (!IsProgramRunning(path))
            return true;
        QThread::msleep(100);
    }
    return !IsProgramRunning(path);
}

} // namespace sys
