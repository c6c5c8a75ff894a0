#pragma once
// For readers that take a file name: each input is written to a file of a
// private folder of the fuzzing process, removed when the process ends.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline const QTemporaryDir& InputFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/korvi-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    return folder;
}

// Writes bytes to name (which may hold a sub-folder) below the private folder
// and returns the file's path.
inline QString WriteInputFile(const QString& name, const char* data, size_t size)
{
    const QString path = InputFolder().filePath(name);
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data, qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace fuzz
