#include "platform/sys/PathInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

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

bool IsRegularFile(const QString& path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISREG(st.st_mode);
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    if (StatPath(a, &sa) && StatPath(b, &sb))
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return !a.isEmpty() && AbsolutePath(a) == AbsolutePath(b);
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool CanCreateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString current = AbsolutePath(path);
    while (!PathExists(current)) {
        const QString up = QFileInfo(current).absolutePath();
        if (up == current)
            return false;
        current = up;
    }
    return IsWritableFolder(current);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace sys
