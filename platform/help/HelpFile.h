#pragma once
// The program's compiled help file: pages, style sheets and pictures packed
// into one file beside the programs and read through Qt's help engine. An
// address into it has the form "qthelp://<namespace>/<folder>/<page>".

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace help {

// Opens the compiled help file at path for this process (a file opened
// before is closed). Returns the address of its folder, ending in "/", or an
// empty text when the file is missing or not a help file.
QString OpenHelpFile(const QString& path);
void CloseHelpFile();
// The folder address of the open help file (empty when none is open).
QString HelpFileAddress();

// The content of the page or picture at an address of the open help file,
// its name in any letter case; false when no help file is open, the address
// is not one of its own or the file holds nothing under it.
bool ReadHelpFile(const QString& address, QByteArray& data);

// The addresses of every file in the open help file.
QStringList HelpFileContents();

} // namespace help
