#pragma once
// Starting the manual program at a help topic.
#include <QString>

namespace modKorvi {

// Starts the manual at Topic; with OnTop the manual keeps its window on top.
// When the manual cannot be started the user is told so.
void ShowHelpTopic(const QString& Topic, bool OnTop = false);

} // namespace modKorvi
