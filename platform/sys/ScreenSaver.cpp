#include "platform/sys/ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdint>
#include <optional>
#include <utility>

namespace sys {

namespace {

constexpr auto Service = "org.freedesktop.ScreenSaver";
constexpr auto Path = "/org/freedesktop/ScreenSaver";
constexpr auto Interface = "org.freedesktop.ScreenSaver";
constexpr int CallTimeoutMs = 2000;

int count = 0;
std::optional<uint32_t> cookie;
uint64_t requests = 0; // Inhibit calls made from a count of 0, and last releases
std::optional<QDBusConnection> busOverride;

QDBusConnection Bus()
{
    return busOverride ? *busOverride : QDBusConnection::sessionBus();
}

} // namespace

namespace {

void UnInhibit(uint32_t held)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    call << held;
    QDBusConnection bus = Bus();
    if (bus.isConnected())
        bus.call(call, QDBus::Block, CallTimeoutMs);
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
    // Asked without waiting for the answer: a show starts at once, however
    // long the desktop takes. An answer that comes after the last release
    // is given back straight away.
    const uint64_t asked = ++requests;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, asked] {
        watcher->deleteLater();
        const QDBusPendingReply<uint32_t> reply = *watcher;
        if (!reply.isValid())
            return;
        if (count > 0 && asked == requests && !cookie)
            cookie = reply.value();
        else
            UnInhibit(reply.value());
    });
}

void ReleaseScreenSaver()
{
    if (count == 0)
        return;
    if (--count > 0)
        return;
    ++requests; // an answer still on its way is given back when it comes
    if (const std::optional<uint32_t> held = std::exchange(cookie, std::nullopt))
        UnInhibit(*held);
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
