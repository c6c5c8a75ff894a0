#pragma once
// Small helpers of the registry tests: writing and reading values in one
// call, the store files, and child processes.

#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace regtest {

using namespace registry;

inline LONG Create(HKEY root, const QString& path, HKEY* key, REGSAM access = KEY_ALL_ACCESS)
{
    return RegCreateKeyEx(root, path, 0, QString(), REG_OPTION_NON_VOLATILE, access, nullptr, key, nullptr);
}

inline LONG SetText(HKEY root, const QString& path, const QString& name, const QString& text)
{
    HKEY key{};
    LONG rc = Create(root, path, &key);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetValueEx(key, name, text);
        RegCloseKey(key);
    }
    return rc;
}

inline LONG SetNumber(HKEY root, const QString& path, const QString& name, DWORD number)
{
    HKEY key{};
    LONG rc = Create(root, path, &key);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetValueEx(key, name, number);
        RegCloseKey(key);
    }
    return rc;
}

// The type and data of a value, or the error of the first failing call.
inline LONG Get(HKEY root, const QString& path, const QString& name, DWORD* type, QByteArray* data)
{
    HKEY key{};
    LONG rc = RegOpenKeyEx(root, path, 0, KEY_READ, &key);
    if (rc == ERROR_SUCCESS) {
        rc = RegQueryValueEx(key, name, type, data);
        RegCloseKey(key);
    }
    return rc;
}

inline QString GetText(HKEY root, const QString& path, const QString& name)
{
    HKEY key{};
    QString text = QStringLiteral("<missing>");
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueEx(key, name, &text);
        RegCloseKey(key);
    }
    return text;
}

inline QString ConfigDir()
{
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/tesmo");
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Runs fn in a child process; the child's exit code is fn's result.
inline pid_t StartChild(const std::function<int()>& fn)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    return pid;
}

// The exit code of a child, or -1 when it did not end normally.
inline int WaitChild(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace regtest
