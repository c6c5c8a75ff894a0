#pragma once
#include <QString>

namespace testsupport {

// The editor's settings of a user who has used it before, with the library
// folder `library`, last on shelf `folder`: the editor starts without
// first-run questions, without the welcome page and without help bubbles.
void SettingsOfAReturningUser(const QString& library, const QString& folder);

// Marks the help bubbles of every state (1 to 17) as seen, as they are once
// the user has been everywhere: no bubble holds up a step.
void HelpBubblesSeen();

} // namespace testsupport
