/*
 * Writes the settings that the editor finds at its start, all for the current user, so they must
 * be stored before the main window loads.
 */
#include "ReturningUser.h"

#include "core/modRegTools.h"
#include "shell/modKorviSettings.h"

namespace testsupport {

void SettingsOfAReturningUser(const QString& library, const QString& folder)
{
    // Nothing is put between the two parts, so SettingsKey has to end with its own separator.
    const QString main = modKorvi::SettingsKey + QStringLiteral("Main");
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveString(main, QStringLiteral("LastFolder"), folder, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    HelpBubblesSeen();
}

void HelpBubblesSeen()
{
    for (int state = 1; state <= 17; ++state)
        modRegTools::SaveLong(modKorvi::SettingsKey + QStringLiteral("HelpBubbles"), QString::number(state), 1,
                              registry::HKEY_CURRENT_USER);
}

} // namespace testsupport
