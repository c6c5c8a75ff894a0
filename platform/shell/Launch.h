#pragma once
// Opening documents with their default program and starting programs.
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace shell {

// Called when the desktop's launcher started but could not open the document;
// owner is the window to say it at (see OpenDocument), or none.
using OpenFailed = std::function<void(QWidget* owner)>;

// Opens a file or folder with its default program, or a web address
// ("http://", "https://", "mailto:", "www.") in the browser. False when no
// program could be started for it. The desktop's launcher may start and still
// find nothing that opens the document: it is waited for aside, never holding
// up the windows, and when it ends with an error, failed runs later on this
// thread with owner while that window is still there (else the nearest window
// above it that is, else none). A launcher is judged by an end within a few
// seconds: one still running then has started a program in its place.
bool OpenDocument(const QString& pathOrAddress, QWidget* owner = nullptr, OpenFailed failed = {});
// Opens a file with its default program, as OpenDocument; the name is always
// a file's (also one that looks like an address), a relative one taken from
// the current folder.
bool OpenFile(const QString& path, QWidget* owner = nullptr, OpenFailed failed = {});

// While set, the addresses of scheme go to method of receiver (a slot taking a
// QUrl) instead of the desktop; receiver stands in for the desktop's handler.
void SetUrlHandler(const QString& scheme, QObject* receiver, const char* method);
void UnsetUrlHandler(const QString& scheme);

// Starts program with the arguments as they are, never through a shell; the
// working folder is optional. True when the program started.
bool StartProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingFolder = QString(), qint64* processId = nullptr);

} // namespace shell
