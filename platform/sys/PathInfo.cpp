#include "platform/sys/PathInfo.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool StatPath(const QString& path, struct stat* st)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.contains('\0'))
        return false;
    return ::stat(encoded.constData(), st) == 0;
}

} // namespace

bool PathExists(const QString& path)
{
    struct stat st;
    return StatPath(path, &st);
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool CreateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.contains('\0'))
        return false;
    return ::mkdir(encoded.constData(), 0777) == 0;
}

bool IsWritableFolder(const QString& path)
{
    if (!IsFolder(path))
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    return ::access(encoded.constData(), W_OK | X_OK) == 0;
}

} // namespace sys
