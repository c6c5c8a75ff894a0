// The hold of a file against a second writer: one holder at a time, in this
// program or another; let go at the end, and never stuck after a killed
// holder. And the stamp that tells a file changed on disk.
#include "platform/sys/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = sys::FileLock::Result;

// Another process that takes the lock of path and keeps it until it is
// killed; its process id, once it holds it (-1 when it could not).
pid_t HolderProcess(const QString& path)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const auto lock = sys::FileLock::Take(path);
        const char held = lock ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 'n';
    const bool told = pid > 0 && ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    if (!told || held != 'y') {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    return pid;
}

} // namespace

TEST(FileLock, OneHolderAtATimeAndLetGoAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".Reise.klk"));
    Result result = Result::Unavailable;
    auto first = sys::FileLock::Take(path, &result);
    ASSERT_TRUE(first);
    EXPECT_EQ(result, Result::Held);
    EXPECT_TRUE(QFileInfo::exists(path));

    // A second open of the same file in this program is another holder.
    EXPECT_FALSE(sys::FileLock::Take(path, &result));
    EXPECT_EQ(result, Result::HeldElsewhere);

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(path)); // nothing left beside the album
    auto again = sys::FileLock::Take(path, &result);
    EXPECT_TRUE(again);
    EXPECT_EQ(result, Result::Held);
}

TEST(FileLock, AnotherProcessHoldsItUntilItIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".Reise.klk"));
    const pid_t holder = HolderProcess(path);
    ASSERT_GT(holder, 0);

    Result result = Result::Held;
    EXPECT_FALSE(sys::FileLock::Take(path, &result));
    EXPECT_EQ(result, Result::HeldElsewhere);

    // Killed, the holder leaves its lock file behind, but no hold.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(QFileInfo::exists(path));
    auto lock = sys::FileLock::Take(path, &result);
    EXPECT_TRUE(lock);
    EXPECT_EQ(result, Result::Held);

    // And a process that comes now finds it held.
    const pid_t late = HolderProcess(path);
    EXPECT_EQ(late, -1);
}

TEST(FileLock, NoLockFileWhereNoneCanBeMade)
{
    Result result = Result::Held;
    EXPECT_FALSE(sys::FileLock::Take(QStringLiteral("/nonexistent-folder/.Reise.klk"), &result));
    EXPECT_EQ(result, Result::Unavailable);
    EXPECT_FALSE(sys::FileLock::Take(QString(), &result));
    EXPECT_EQ(result, Result::Unavailable);
}

TEST(FileStamp, ChangesWhenTheFileIsWrittenAnewOrGoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reise.kvb"));
    EXPECT_FALSE(sys::StampOf(path).exists);
    const auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("<Header>\r\n");
    const sys::FileStamp first = sys::StampOf(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 10);
    EXPECT_EQ(sys::StampOf(path), first);

    // Replaced by another file of the same size and time.
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QFile::copy(path, other));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_NE(sys::StampOf(path), first);

    write("<Header>\r\n Caption=x\r\n");
    EXPECT_NE(sys::StampOf(path), first);
    QFile::remove(path);
    EXPECT_FALSE(sys::StampOf(path).exists);
}
