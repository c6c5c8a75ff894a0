/*
 * Small helpers for the shell tests: the home folder, and files written and read whole, with
 * missing parent folders made first.
 */
#pragma once
#include "core/QStringPrint.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace shelltest {

inline QString Home()
{
    return QDir::homePath();
}

inline void Write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

inline QByteArray Read(const QString& path)
{
    QFile f(path);
    // The marker keeps an unreadable file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace shelltest
