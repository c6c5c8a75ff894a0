#pragma once
// A desktop of its own for open-with tests: XDG_DATA_DIRS and XDG_CONFIG_DIRS
// point into the test's home (with the system's MIME database linked in, so
// file types are still known), desktop entries and mimeapps.list are written
// there, and a recorder script stands in for a program: it writes its
// working folder and each argument on a line of its own.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

namespace openwithtest {

class DesktopFolders {
public:
    DesktopFolders()
    {
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        savedConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
        savedDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        const QString home = QDir::homePath();
        dataDir_ = home + QStringLiteral("/system/share");
        QDir().mkpath(dataDir_ + QStringLiteral("/applications"));
        QDir().mkpath(home + QStringLiteral("/system/xdg"));
        QFile::link(QStringLiteral("/usr/share/mime"), dataDir_ + QStringLiteral("/mime"));
        qputenv("XDG_DATA_DIRS", dataDir_.toUtf8());
        qputenv("XDG_CONFIG_DIRS", (home + QStringLiteral("/system/xdg")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ~DesktopFolders()
    {
        Restore("XDG_DATA_DIRS", savedDataDirs_);
        Restore("XDG_CONFIG_DIRS", savedConfigDirs_);
        Restore("XDG_CURRENT_DESKTOP", savedDesktop_);
    }

    static QString DataHome() { return qEnvironmentVariable("XDG_DATA_HOME"); }
    static QString ConfigHome() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
    QString DataDir() const { return dataDir_; }

    static void Write(const QString& path, const QByteArray& content, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // A desktop entry in dataFolder/applications/<relativePath>.
    static void Entry(const QString& dataFolder, const QString& relativePath, const QString& lines)
    {
        Write(dataFolder + QStringLiteral("/applications/") + relativePath,
              (QStringLiteral("[Desktop Entry]\nType=Application\n") + lines).toUtf8());
    }

    // A recorder script at path; it writes into recordFile.
    static void Recorder(const QString& path, const QString& recordFile)
    {
        QString quoted = recordFile;
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        Write(path,
              ("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + quoted +
               ".part'\nmv '" + quoted + ".part' '" + quoted + "'\n")
                  .toUtf8(),
              true);
    }

    // The recorded lines once the file is there (empty after 10 s).
    static QStringList WaitForRecord(const QString& recordFile)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(recordFile) && timer.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(recordFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A value for an Exec line: the path in double quotes with the
    // desktop-entry escapes (a backslash of the quoting doubled for the file).
    static QString QuotedExecPath(const QString& path)
    {
        QString out;
        for (const QChar c : path) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
                out += QStringLiteral("\\\\");
            else if (c == QLatin1Char('\\'))
                out += QStringLiteral("\\\\\\");
            out += c;
        }
        return QLatin1Char('"') + out + QLatin1Char('"');
    }

private:
    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString dataDir_;
    QByteArray savedDataDirs_, savedConfigDirs_, savedDesktop_;
};

} // namespace openwithtest
