#pragma once
// While it lives, the desktop has no program that opens a folder or a file:
// the search path leads to an empty folder, so no launcher is found.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

class NoFileManager {
public:
    NoFileManager() : path_(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(nowhere_.path())); }
    ~NoFileManager() { qputenv("PATH", path_); }
    NoFileManager(const NoFileManager&) = delete;
    NoFileManager& operator=(const NoFileManager&) = delete;

private:
    QByteArray path_;
    QTemporaryDir nowhere_;
};

} // namespace testsupport
