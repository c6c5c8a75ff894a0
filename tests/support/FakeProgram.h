#pragma once
// A stand-in program for tests that start another program: a shell script
// that writes the arguments of each start, one a line, into "<path>.args".

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

namespace testsupport {

inline void InstallArgumentRecorder(const QString& path)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return;
    // Written beside the record and renamed, so a reader never sees half of it.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" "
                 "\"$0.args\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The arguments of the program's last start, waiting up to 10 s for one; the
// record is taken away, so the next call waits for the next start. Empty when
// the program was not started.
inline QStringList TakeRecordedArguments(const QString& path)
{
    QFile record(path + QStringLiteral(".args"));
    QDeadlineTimer deadline(10000);
    while (!record.exists() && !deadline.hasExpired())
        QThread::msleep(10);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line's end
    record.close();
    record.remove();
    return lines;
}

} // namespace testsupport
