/*
 * Turns a classic folder number into a path in three steps: a switch picks the folder, the result
 * is cleaned, and on request it is created. User folders come from the environment or
 * QStandardPaths, system-wide ones from fixed paths that an environment variable can move under
 * another root. Nothing is cached, so a changed variable or user id counts from the next call. The
 * home and cache folders have functions of their own, which create nothing.
 */
#include "platform/sys/KnownFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

namespace sys {

namespace {

QString Writable(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// The user folders: the variable when it is set (as a desktop session or a
// test may do), else the user-dirs file through QStandardPaths.
QString UserDir(const char* variable, QStandardPaths::StandardLocation location)
{
    const QString value = QFile::decodeName(qgetenv(variable));
    // A relative value is passed over like an unset one, so the result never depends on the
    // working directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return Writable(location);
}

bool IsRoot()
{
    // The effective id counts, so a program started through sudo gets the system-wide folders.
    return geteuid() == 0;
}

// A system-wide folder; $TESMO_SYSTEM_ROOT, when set to an absolute path,
// is put before it (tests keep root out of the real system this way).
QString SystemWide(const char* path)
{
    const QString root = QFile::decodeName(qgetenv("TESMO_SYSTEM_ROOT"));
    const QString p = QString::fromLatin1(path);
    // Joined as plain text, since path brings its own leading "/": "/tmp/t" and "/opt" give
    // "/tmp/t/opt".
    return !root.isEmpty() && QDir::isAbsolutePath(root) ? root + p : p;
}

QString Folder(int32_t csidl)
{
    const QString data = Writable(QStandardPaths::GenericDataLocation);
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return UserDir("XDG_DESKTOP_DIR", QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return UserDir("XDG_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation);
    case CSIDL_MYPICTURES:
        return UserDir("XDG_PICTURES_DIR", QStandardPaths::PicturesLocation);
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return data;
    case CSIDL_PROGRAMS:
    case CSIDL_STARTMENU:
        return data + QStringLiteral("/applications");
    case CSIDL_STARTUP:
        return Writable(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case CSIDL_FONTS:
        return data + QStringLiteral("/fonts");
    case CSIDL_PROGRAM_FILES:
        return IsRoot() ? SystemWide("/opt") : QDir::homePath() + QStringLiteral("/.local/opt");
    case CSIDL_WINDOWS:
        return data + QStringLiteral("/tesmo/windows");
    case CSIDL_SYSTEM:
        return data + QStringLiteral("/tesmo/windows/system");
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
        // For other users the common number falls back to the personal one by calling Folder
        // again; a personal case must not lead back to a common one, or the calls would never end.
        return IsRoot() ? SystemWide("/usr/local/share/applications") : Folder(CSIDL_PROGRAMS);
    case CSIDL_COMMON_STARTUP:
        return IsRoot() ? SystemWide("/etc/xdg/autostart") : Folder(CSIDL_STARTUP);
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return Folder(CSIDL_DESKTOPDIRECTORY);
    case CSIDL_COMMON_APPDATA:
        // Not tied to IsRoot: every user gets this same path.
        return SystemWide("/var/local");
    default:
        return QString();
    }
}

} // namespace

QString SpecialFolderPath(int32_t csidl, bool create)
{
    QString path = Folder(csidl);
    if (path.isEmpty())
        return QString();
    // Also folds the doubled "/" left by a system root that ends in one.
    path = QDir::cleanPath(path);
    // mkpath makes missing parents too and succeeds when the folder already exists.
    if (create && !QDir().mkpath(path))
        return QString();
    return path;
}

QString HomeFolder()
{
    return QDir::homePath();
}

QString CacheFolder()
{
    const QString cache = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    if (!cache.isEmpty() && QDir::isAbsolutePath(cache))
        return cache.size() > 1 && cache.endsWith(u'/') ? cache.chopped(1) : cache;
    return HomeFolder() + QStringLiteral("/.cache");
}

} // namespace sys
