/*
 * Wraps Qt and the account database; the cursor and screen calls share one lookup of the primary
 * screen and return a default value when it finds none.
 */
#include "platform/sys/System.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace sys {

int32_t Random(int32_t bound)
{
    // The bound is exclusive: 6 gives 0 to 5, while 0 or less never reaches bounded().
    return bound < 1 ? 0 : int32_t(QRandomGenerator::global()->bounded(bound));
}

namespace {

QScreen* Primary()
{
    // The cast yields null both without an application object and with a plain QCoreApplication,
    // which has no screens.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}

} // namespace

QPoint GetCursorPos()
{
    return Primary() ? QCursor::pos() : QPoint();
}

QSize ScreenSize()
{
    QScreen* s = Primary();
    return s ? s->geometry().size() : QSize();
}

QRect WorkArea()
{
    QScreen* s = Primary();
    if (!s)
        return QRect();
    const QRect avail = s->availableGeometry();
    return avail.isEmpty() ? s->geometry() : avail;
}

QString UserName()
{
    // The account database first; the environment only where it has no entry.
    passwd pwd{};
    passwd* result = nullptr;
    char buf[4096];
    // A missing entry also returns 0, but leaves result null. The name points into buf, so it is
    // copied before returning.
    if (getpwuid_r(geteuid(), &pwd, buf, sizeof buf, &result) == 0 && result && result->pw_name &&
        *result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString::number(geteuid());
}

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

} // namespace sys
