#pragma once
// While it lives, the desktop's launcher ("xdg-open") is a stand-in first on
// the search path: it writes down what it was given to open, waits until the
// test lets it go (when held) and ends with the exit status given, as the
// real one ends with 3 when it finds no program for the document.
#include "support/FakeProgram.h"
#include "support/RunUntil.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class FakeLauncher {
public:
    explicit FakeLauncher(int exitStatus, bool held = false) : path_(qgetenv("PATH"))
    {
        QFile script(Program());
        if (script.open(QIODevice::WriteOnly)) {
            // Its process number and the record are written beside and
            // renamed, so a reader never sees half of them (an empty number
            // would read as ended); a held launcher gives up after 15 s by
            // itself.
            QByteArray text = "#!/bin/sh\necho $$ > \"$0.pid.tmp\"\nmv \"$0.pid.tmp\" \"$0.pid\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                              "mv \"$0.tmp\" \"$0.args\"\n";
            if (held)
                text += "n=0\nwhile [ ! -e \"$0.go\" ] && [ $n -lt 750 ]; do sleep 0.02; n=$((n+1)); done\n";
            text += "exit " + QByteArray::number(exitStatus) + "\n";
            script.write(text);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + path_);
    }
    ~FakeLauncher() { qputenv("PATH", path_); }
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    QString Program() const { return folder_.filePath(QStringLiteral("xdg-open")); }

    // What the launcher's last start was given, waiting up to 10 s for one
    // (empty when it was not started); the next call waits for the next start.
    QStringList TakeArguments() const { return TakeRecordedArguments(Program()); }

    // Whether the launcher's last start is still running.
    bool Running() const
    {
        QFile pid(Program() + QStringLiteral(".pid"));
        if (!pid.open(QIODevice::ReadOnly))
            return false;
        const QByteArray id = pid.readAll().trimmed();
        return !id.isEmpty() && QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(id));
    }

    // Lets a held launcher end.
    void LetGo() const
    {
        QFile go(Program() + QStringLiteral(".go"));
        go.open(QIODevice::WriteOnly);
    }

    // Lets events run until the launcher has started (up to 10 s), then until
    // it has ended and the program has taken its end (up to 20 s); false when
    // it did not start or has not ended.
    bool WaitForEnd() const
    {
        const QString pid = Program() + QStringLiteral(".pid");
        const bool ended = RunUntil([&pid] { return QFileInfo::exists(pid); }) &&
                           RunUntil([this] { return !Running(); }, 20000);
        RunFor(20);
        return ended;
    }

private:
    QByteArray path_;
    QTemporaryDir folder_;
};

} // namespace testsupport
