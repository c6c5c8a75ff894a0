/*
 * Turns one folder into a private home by creating each subfolder and naming it in the process
 * environment, where Qt, the C library and child programs started later look their folders up.
 */
#include "PrivateHome.h"

#include <QDir>
#include <QFile>

namespace testsupport {
namespace {
void PointAt(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    // The environment holds bytes, so the path is stored in the encoding that Qt uses for file
    // names, and a home with umlauts still names the folder made above.
    qputenv(variable, QFile::encodeName(path));
}
} // namespace

void PointStoresInto(const QString& home)
{
    PointAt("HOME", home);
    PointAt("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    PointAt("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    PointAt("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    PointAt("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    PointAt("XDG_DOCUMENTS_DIR", home + QStringLiteral("/Dokumente"));
    PointAt("XDG_DESKTOP_DIR", home + QStringLiteral("/Schreibtisch"));
    PointAt("XDG_PICTURES_DIR", home + QStringLiteral("/Bilder"));
    PointAt("TMPDIR", home + QStringLiteral("/tmp"));
    PointAt("TESMO_SYSTEM_ROOT", home + QStringLiteral("/system"));
    // A moved settings folder would otherwise win over XDG_CONFIG_HOME.
    qunsetenv("TESMO_CONFIG_DIR");
}

} // namespace testsupport
