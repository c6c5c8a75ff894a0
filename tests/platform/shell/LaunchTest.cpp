#include "platform/shell/Launch.h"
#include "ShellTestUtil.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace shell;
using namespace shelltest;

TEST(Launch, ArgumentsReachTheProgramWhole)
{
    const QString out = Home() + QStringLiteral("/out.txt");
    const QString tricky = QStringLiteral("Meine Alben/\"Urlaub\" 'alt' $HOME; rm -rf x & `id`");
    ASSERT_TRUE(StartProgram(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > \"$2\""),
                              QStringLiteral("sh"), tricky, out}));
    QElapsedTimer clock;
    clock.start();
    while (Read(out) != tricky.toUtf8() && clock.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(Read(out)), tricky);
}

TEST(Launch, MissingProgramsReportFailure)
{
    EXPECT_FALSE(StartProgram(Home() + QStringLiteral("/gibt-es-nicht")));
    EXPECT_FALSE(StartProgram(QString()));
    EXPECT_FALSE(OpenDocument(QStringLiteral("  ")));
}

TEST(Launch, WebAddressesGoToTheBrowser)
{
    testsupport::UrlCatcher catcher({QStringLiteral("https"), QStringLiteral("http")});
    EXPECT_TRUE(OpenDocument(QStringLiteral("https://example.org/a b")));
    EXPECT_TRUE(OpenDocument(QStringLiteral("www.example.org")));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].host(), QStringLiteral("example.org"));
    EXPECT_EQ(catcher.urls[0].path(), QStringLiteral("/a b"));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("http://www.example.org")));
}

TEST(Launch, FilesAreOpenedAsFilesEvenWhenTheyLookLikeAddresses)
{
    testsupport::UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("http")});
    const QString here = QDir::currentPath();
    QDir::setCurrent(Home());
    EXPECT_TRUE(OpenFile(QStringLiteral("www.example.org.jpg")));
    EXPECT_TRUE(OpenFile(QStringLiteral("https:bild.jpg")));
    EXPECT_TRUE(OpenFile(Home() + QStringLiteral("/Bild 1.jpg")));
    EXPECT_FALSE(OpenFile(QStringLiteral(" ")));
    QDir::setCurrent(here);
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(Home() + QStringLiteral("/www.example.org.jpg")));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(Home() + QStringLiteral("/https:bild.jpg")));
    EXPECT_EQ(catcher.urls[2], QUrl::fromLocalFile(Home() + QStringLiteral("/Bild 1.jpg")));
}
