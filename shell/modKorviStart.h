#pragma once
// The editor's start: the start procedure, the command line and the user's
// login name.

#include <QString>
#include <QStringList>

namespace modKorvi {

// The process command line after the program name, its arguments joined by
// blanks (set by the program's main before Main runs).
inline QString CommandLine;

// The program folder the start-up takes, ending in "/"; empty: the folder of
// the executable. Tests point it at a prepared folder.
inline QString ProgramFolderOverride;

// Joins the arguments after the program name into the command line.
QString JoinCommandLine(const QStringList& arguments);

// The album named on a command line: trimmed; when it starts and ends with a
// double quote, the text between them, trimmed again. A lone quote is empty.
QString ParseCommandLine(const QString& commandLine);

// The program folder of this start: ProgramFolderOverride, else the
// executable's folder; always ending in "/".
QString StartProgramFolder();

// Shows the main window (its load handler starts the editor), then the help
// bubbles of the page that start-up left on screen.
void Main();

// The name the windows give the user instead of the login name; empty: the
// login name. The manual's pictures show a plain user's name with it.
inline QString UserNameOverride;

// The login name of the user running the program (UserNameOverride when
// set), "" when the system does not tell.
QString CurrentUserName();

} // namespace modKorvi
