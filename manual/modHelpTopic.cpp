// The manual's topics: from the command line to the address of the page.
#include "manual/modHelp.h"

namespace modHelp {

QString CommandLineTopic(const QString& CommandLine, bool& OnTop)
{
    QString topic;
    OnTop = false;
    QString line = CommandLine;
    // Leading blanks go first, or they would hide the switch from the test below.
    while (line.startsWith(QLatin1Char(' ')))
        line.remove(0, 1);
    // "-A start" loses three characters and gives "start" with OnTop set.
    if (line.left(3).toLower() == QLatin1String("-a ")) {
        topic = line.mid(3);
        OnTop = true;
    } else {
        topic = line;
    }
    return topic.isEmpty() ? QStringLiteral("welcome") : topic;
}

QString TopicAddress(const QString& Base, const QString& TopicID)
{
    // Returned before Base is added, since it names no page.
    if (TopicID.left(4).toLower() == QLatin1String("tkv:"))
        return TopicID;
    QString address = Base + TopicID;
    // "start" becomes "start.htm"; "Start.HTM" keeps its own ending.
    if (address.right(4).toLower() != QLatin1String(".htm"))
        address += QStringLiteral(".htm");
    return address;
}

} // namespace modHelp
