#pragma once
// Keeping the screen saver away while a show runs, through the desktop's
// org.freedesktop.ScreenSaver service on the session bus. Requests are
// counted: the saver comes back only when every Inhibit has been released,
// so two windows cannot undo each other. Without a session bus or service
// nothing happens on the desktop, but the count still works.

#include <QDBusConnection>
#include <QString>

namespace sys {

// One more request to keep the screen saver off.
void InhibitScreenSaver(const QString& reason = QString());

// Ends one request; the last one lets the screen saver run again. A release
// without a request does nothing.
void ReleaseScreenSaver();

// Number of requests now held.
int ScreenSaverInhibitCount();

// True while the desktop service holds our inhibit.
bool ScreenSaverInhibitedOnBus();

// For tests: talk to the given bus instead of the session bus (call with the
// count at 0).
void UseScreenSaverBus(const QDBusConnection& bus);

} // namespace sys
