#include "platform/shell/Launch.h"
#include "ShellTestUtil.h"
#include "support/FakeLauncher.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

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

// The desktop's launcher gets the document as one argument, whatever its
// name holds; while it opens the document, nothing is said.
TEST(Launch, TheLauncherGetsTheDocumentWhole)
{
    const QString tricky = Home() + QStringLiteral("/Meine Alben/\"Urlaub\" 'alt' $HOME; rm -rf x & `id`");
    QDir().mkpath(tricky);
    struct Case {
        QString given, passed;
    };
    const Case cases[] = {
        {tricky, tricky},
        {QStringLiteral("www.example.org"), QStringLiteral("http://www.example.org")},
        {QStringLiteral("https://example.org/a b"), QStringLiteral("https://example.org/a%20b")}};
    const testsupport::FakeLauncher launcher(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        int failures = 0;
        EXPECT_TRUE(OpenDocument(c.given, nullptr, [&](QWidget*) { ++failures; }));
        EXPECT_EQ(launcher.TakeArguments(), QStringList{c.passed});
        EXPECT_TRUE(launcher.WaitForEnd());
        EXPECT_EQ(failures, 0);
    }
}

// A launcher that ends with an error (it found no program) is reported once,
// at the window that asked, or at the window above it when that one has
// gone meanwhile; a program's own handler comes before the launcher.
TEST(Launch, ALauncherThatFailsIsReportedAtTheNearestWindow)
{
    QWidget main;
    auto* dialog = new QWidget(&main);
    for (const bool dialogCloses : {false, true}) {
        SCOPED_TRACE(dialogCloses ? "the dialog closed meanwhile" : "the dialog still open");
        const testsupport::FakeLauncher launcher(3, true);
        std::vector<QWidget*> told;
        EXPECT_TRUE(OpenDocument(Home(), dialog, [&](QWidget* at) { told.push_back(at); }));
        EXPECT_EQ(launcher.TakeArguments(), QStringList{Home()});
        if (dialogCloses)
            delete dialog;
        launcher.LetGo();
        EXPECT_TRUE(launcher.WaitForEnd());
        EXPECT_EQ(told, std::vector<QWidget*>{dialogCloses ? &main : dialog});
    }
    {
        const testsupport::FakeLauncher launcher(3);
        testsupport::UrlCatcher catcher({QStringLiteral("file")});
        int failures = 0;
        EXPECT_TRUE(OpenDocument(Home(), &main, [&](QWidget*) { ++failures; }));
        EXPECT_EQ(catcher.LocalFiles(), QStringList{Home()});
        testsupport::RunFor(50);
        EXPECT_FALSE(QFileInfo::exists(launcher.Program() + QStringLiteral(".pid"))) << "the launcher ran";
        EXPECT_EQ(failures, 0);
    }
}

// A launcher is judged by an end within a few seconds: one that runs longer
// has started a program in its place (a file manager ending at logout, say),
// whose end, with an error or not, says nothing of the opening.
TEST(Launch, ALauncherEndingLongAfterItsStartRaisesNothing)
{
    QWidget main;
    const testsupport::FakeLauncher launcher(3, true);
    int failures = 0;
    EXPECT_TRUE(OpenDocument(Home(), &main, [&](QWidget*) { ++failures; }));
    EXPECT_EQ(launcher.TakeArguments(), QStringList{Home()});
    testsupport::RunFor(6500);
    ASSERT_TRUE(launcher.Running());
    launcher.LetGo();
    EXPECT_TRUE(launcher.WaitForEnd());
    EXPECT_EQ(failures, 0);
}
