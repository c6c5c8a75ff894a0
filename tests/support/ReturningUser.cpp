#include "ReturningUser.h"

#include "core/modRegTools.h"

namespace testsupport {

void SettingsOfAReturningUser(const QString& library, const QString& folder)
{
    const QString main = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    modRegTools::SaveString(main, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveString(main, QStringLiteral("LastFolder"), folder, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(main, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
}

} // namespace testsupport
