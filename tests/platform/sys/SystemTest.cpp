#include "platform/sys/System.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(System, ScreenWorkAreaAndUser)
{
    const QSize screen = sys::ScreenSize();
    ASSERT_FALSE(screen.isEmpty()); // the offscreen platform has a screen too
    const QRect work = sys::WorkArea();
    EXPECT_FALSE(work.isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(work));

    // The account's name, whatever the environment says.
    const QByteArray savedUser = qgetenv("USER");
    qputenv("USER", "jemand-anderes");
    const QString user = sys::UserName();
    qputenv("USER", savedUser);
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(user, QString::fromLocal8Bit(pw->pw_name));
    EXPECT_FALSE(sys::ComputerName().isEmpty());
}
