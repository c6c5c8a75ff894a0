#include "platform/sys/ScreenSaver.h"
#include "support/RunUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

TEST(ScreenSaver, InhibitsAreCountedWithoutSessionBus)
{
    sys::UseScreenSaverBus(QDBusConnection(QStringLiteral("none"))); // never connected
    ASSERT_EQ(sys::ScreenSaverInhibitCount(), 0);
    sys::ReleaseScreenSaver(); // a release without an inhibit does nothing
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 0);
    sys::InhibitScreenSaver();
    sys::InhibitScreenSaver();
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 2);
    // The count and the hold on the bus are separate: two inhibits are counted here though no
    // service granted one.
    EXPECT_FALSE(sys::ScreenSaverInhibitedOnBus());
    sys::ReleaseScreenSaver();
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 1);
    sys::ReleaseScreenSaver();
    // One release more than there were inhibits: the count goes 2, 1, 0 and stays at 0.
    sys::ReleaseScreenSaver();
    EXPECT_EQ(sys::ScreenSaverInhibitCount(), 0);
}

namespace {

// A stand-in for the desktop's screen-saver service that records its calls.
// It lives on its own thread, since the client's calls block.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList Calls() const
    {
        QMutexLocker lock(&mutex);
        return calls;
    }
public Q_SLOTS:
    uint Inhibit(const QString& app, const QString& reason)
    {
        // The wait comes before the mutex is taken, so Calls() can still be read while an answer
        // is delayed.
        if (answerAfterMs > 0)
            QThread::msleep(ulong(answerAfterMs.load()));
        QMutexLocker lock(&mutex);
        // Records only whether an application name came, so the expected text does not depend on
        // what the program is called.
        calls << QStringLiteral("Inhibit %1 %2")
                     .arg(app.isEmpty() ? QStringLiteral("?") : QStringLiteral("app"), reason);
        // A fixed cookie: "UnInhibit 4711" in the record shows that the client gave back the very
        // one it was granted.
        return 4711;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&mutex);
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }

public:
    // Set by the test's thread and read by the service's, hence atomic.
    std::atomic<int> answerAfterMs{0}; // a slow desktop

private:
    mutable QMutex mutex;
    QStringList calls;
};

std::string Joined(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST(ScreenSaver, TalksToTheServiceOncePerOuterInhibit)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QProcess bus;
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    // The daemon prints its address as a line on standard output, which also tells that it is
    // ready for connections.
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        QThread serviceThread;
        FakeScreenSaver fake;
        fake.moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("saver-service"));
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("saver-client"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        sys::UseScreenSaverBus(client);
        // The service's answer arrives through the event loop: the caller
        // never waits for it.
        const auto answered = [] { return testsupport::RunUntil(sys::ScreenSaverInhibitedOnBus); };
        sys::InhibitScreenSaver(QStringLiteral("Diashow"));
        EXPECT_TRUE(answered());
        // A nested inhibit takes the count from 1 to 2 and the release back to 1, so neither
        // reaches the bus and "Seitenansicht" is missing from the record.
        sys::InhibitScreenSaver(QStringLiteral("Seitenansicht"));
        sys::ReleaseScreenSaver();
        EXPECT_TRUE(sys::ScreenSaverInhibitedOnBus());
        sys::ReleaseScreenSaver();
        EXPECT_FALSE(sys::ScreenSaverInhibitedOnBus());
        EXPECT_EQ(Joined(fake.Calls()), "Inhibit app Diashow | UnInhibit 4711");
        EXPECT_EQ(sys::ScreenSaverInhibitCount(), 0);

        // Released before the service answered: the hold it grants is given
        // back as soon as it comes, and none is kept.
        fake.answerAfterMs = 300;
        sys::InhibitScreenSaver(QStringLiteral("Diashow"));
        EXPECT_FALSE(sys::ScreenSaverInhibitedOnBus()) << "asked, not waited for";
        sys::ReleaseScreenSaver();
        // Four calls are two from the first round and two from this one; a timeout shows in the
        // comparison below.
        testsupport::RunUntil([&] { return fake.Calls().size() >= 4; });
        EXPECT_EQ(Joined(fake.Calls()),
                  "Inhibit app Diashow | UnInhibit 4711 | Inhibit app Diashow | UnInhibit 4711");
        EXPECT_FALSE(sys::ScreenSaverInhibitedOnBus());

        // The program's connection is replaced before the private bus goes. The object is
        // unregistered and its thread ended before both are destroyed at the end of this block, as
        // a QThread must not be destroyed while it runs.
        sys::UseScreenSaverBus(QDBusConnection(QStringLiteral("none")));
        service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("saver-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("saver-client"));
        serviceThread.quit();
        serviceThread.wait();
    }
    bus.kill();
    bus.waitForFinished(5000);
}

#include "ScreenSaverTest.moc"
