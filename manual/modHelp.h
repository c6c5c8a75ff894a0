#pragma once
// The manual program's start: the help file beside the program and the
// command line "[-a ]<topic>".

#include <QString>

namespace modHelp {

// The program folder, ending in "/" (set by Main when empty).
extern QString AppPath;
// The program's file name.
extern QString ExeName;
// The address of the help file's pages, ending in "/" (empty without a help file).
extern QString BaseURL;

// The help file's name in the program folder.
inline const QString HelpFileName = QStringLiteral("korvo.qch");

// Opens the help window at the topic of the command line (its arguments
// joined by blanks): "-a <topic>" (any case) keeps the window above all
// others, a topic alone does not, none shows "welcome".
void Main(const QString& CommandLine);

// The topic of a command line "[-a ]<topic>" ("welcome" when it names none)
// and whether "-a" (any case) keeps the window above all others.
QString CommandLineTopic(const QString& CommandLine, bool& OnTop);
// The address of a topic's page in the help file whose pages lie at Base; a
// "tkv:" command stays as it is.
QString TopicAddress(const QString& Base, const QString& TopicID);

// Whether an address is a web page, which goes to the desktop's browser.
bool IsWebAddress(const QString& URL);

} // namespace modHelp
