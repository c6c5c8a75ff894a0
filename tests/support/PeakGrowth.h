#pragma once
// How far a piece of work raises the peak memory of a process, for tests and
// benchmarks: the work runs in a child of its own (forked, so its peak starts
// at what it holds then and no other work's memory counts).

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// A field of /proc/self/status in KB; -1 when it cannot be read.
inline qint64 StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The peak growth in KB; -1 when the child fails (work that finds a fault
// ends the child with ::_exit and a code other than 0).
inline qint64 PeakGrowthKb(const std::function<void()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // A read that runs away fails in the child rather than taking the machine's memory.
        const rlim_t most = rlim_t(StatusKb("VmSize:") + (8LL << 20)) * 1024;
        const struct rlimit limit {most, most};
        ::setrlimit(RLIMIT_AS, &limit);
        const qint64 before = StatusKb("VmRSS:");
        work();
        const qint64 growth = StatusKb("VmHWM:") - before;
        const bool sent = ::write(fds[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(before >= 0 && sent ? 0 : 1);
    }
    ::close(fds[1]);
    qint64 growth = -1;
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(fds[0]);
    int status = 0;
    if (child > 0 &&
        (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        growth = -1;
    return growth;
}

} // namespace testsupport
