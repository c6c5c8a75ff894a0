#pragma once
// Open-with: the programs the desktop has registered for a file type
// (freedesktop MIME associations: mimeapps.list and the desktop entries'
// MimeType keys) and starting one of them with a file, always with an
// argument list, never through a shell.
#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

struct DesktopProgram {
    QString id;   // desktop-file id ("org.example.Viewer.desktop")
    QString name; // Name[de], else Name
    QString exec; // the Exec value, unescaped
    QString file; // path of the desktop entry
};

// MIME type of a file from its content and name ("image/jpeg"); of an
// extension ("jpg" or ".jpg") from the name alone.
QString MimeTypeOfFile(const QString& path);
QString MimeTypeOfExtension(const QString& extension);

// The programs registered for a MIME type, defaults first, then added
// associations, then entries that list the type; removed associations and
// entries that are hidden, no application or whose program is missing are
// left out. "image/*" finds entries registered for every image type.
std::vector<DesktopProgram> ProgramsForMimeType(const QString& mimeType);

// The desktop entry with that id from the applications folders; false when
// there is none (or it is hidden, no application, or its program is missing).
bool FindDesktopProgram(const QString& id, DesktopProgram& program);

// Splits an Exec value into its program and arguments by the desktop-entry
// quoting rules and puts the file in place of %f %F %u %U (after the other
// arguments when the value has none of them); %i %c %k and the deprecated
// codes are dropped, %% gives %. Empty when the value is malformed
// (an unclosed quote) or empty.
QStringList ExpandExec(const QString& exec, const QString& file);

// Starts the program of the desktop entry with the file as its one file
// argument. False when the entry is not found, its program is missing or it
// could not be started.
bool OpenWithProgram(const QString& id, const QString& file, const QString& workingFolder = QString());

} // namespace shell
