#pragma once
// Opening documents with their default program and starting programs.
#include <QString>
#include <QStringList>

namespace shell {

// Opens a file or folder with its default program, or a web address
// ("http://", "https://", "mailto:", "www.") in the browser. True when the
// desktop accepted it.
bool OpenDocument(const QString& pathOrAddress);
// Opens a file with its default program; the name is always a file's (also
// one that looks like an address), a relative one taken from the current folder.
bool OpenFile(const QString& path);

// Starts program with the arguments as they are, never through a shell; the
// working folder is optional. True when the program started.
bool StartProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingFolder = QString(), qint64* processId = nullptr);

} // namespace shell
