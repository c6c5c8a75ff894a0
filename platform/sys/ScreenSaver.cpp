#include "platform/sys/ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <optional>

namespace sys {

namespace {

constexpr auto Service = "org.freedesktop.ScreenSaver";
constexpr auto Path = "/org/freedesktop/ScreenSaver";
constexpr auto Interface = "org.freedesktop.ScreenSaver";
constexpr int CallTimeoutMs = 2000;

int count = 0;
std::optional<uint32_t> cookie;
std::optional<QDBusConnection> busOverride;

QDBusConnection Bus()
{
    return busOverride ? *busOverride : QDBusConnection::sessionBus();
}

} // namespace

void InhibitScreenSaver(const QString& reason)
{
    if (count++ > 0)
        return;
    QDBusConnection bus = Bus();
    if (!bus.isConnected())
        return;
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("korvo");
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call << app << (reason.isEmpty() ? QStringLiteral("Diashow") : reason);
    const QDBusReply<uint32_t> reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.isValid())
        cookie = reply.value();
}

void ReleaseScreenSaver()
{
    if (count == 0)
        return;
    if (--count > 0 || !cookie)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    call << *cookie;
    cookie.reset();
    QDBusConnection bus = Bus();
    if (bus.isConnected())
        bus.call(call, QDBus::Block, CallTimeoutMs);
}

int ScreenSaverInhibitCount()
{
    return count;
}

bool ScreenSaverInhibitedOnBus()
{
    return cookie.has_value();
}

void UseScreenSaverBus(const QDBusConnection& bus)
{
    busOverride = bus;
}

} // namespace sys
