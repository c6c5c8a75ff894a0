#pragma once
// What the calling thread has read so far, as the kernel counts it: its
// calls to read (pread among them) and the bytes they brought. A window's
// thread that reads a file a few bytes a call shows here, however fast the
// machine.

#include <QByteArray>
#include <QFile>

namespace testsupport {

struct ThreadReads {
    qint64 calls = -1;
    qint64 bytes = -1;
};

inline ThreadReads ReadsOfThisThread()
{
    ThreadReads reads;
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return reads;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            reads.calls = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("rchar:"))
            reads.bytes = line.mid(6).trimmed().toLongLong();
    }
    return reads;
}

// The reads of the calling thread while `work` runs; reading the counters
// themselves adds a few calls and some hundred bytes. Both -1 where the
// kernel does not count them.
template <class Work> ThreadReads ReadsOfThisThreadDuring(Work&& work)
{
    const ThreadReads before = ReadsOfThisThread();
    work();
    const ThreadReads after = ReadsOfThisThread();
    if (before.calls < 0 || after.calls < 0)
        return {};
    return {after.calls - before.calls, after.bytes - before.bytes};
}

} // namespace testsupport
