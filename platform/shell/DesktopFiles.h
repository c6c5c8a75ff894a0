#pragma once
// Registering files with the desktop: MIME type descriptions, application
// entries and fonts, each copied into the user's (for root the system's)
// data folders, and removed again by name.

#include <QString>

namespace shell {

// What a file is for the desktop.
enum class DesktopFileKind { None, MimePackage, ApplicationEntry, Font };
// By name and content: a ".xml" holding "<mime-info", a ".desktop" entry, a
// ".ttf", ".otf", ".pfb" or ".ttc" font; None otherwise.
DesktopFileKind KindOfDesktopFile(const QString& path);

// The folder a file of that kind is registered in (created when missing):
// the applications folder of everyone on the machine, or "mime/packages" or
// "fonts" beside it ($XDG_DATA_HOME/... for a user, /usr/local/share/... for
// root). Empty for None.
QString DesktopRegistrationFolder(DesktopFileKind kind);

// Copies the file into its registration folder under its own name and
// refreshes the desktop's caches where their tools are installed. False for
// a file of no kind or when the copy failed.
bool RegisterDesktopFile(const QString& path);
// Removes the copy of that name from the registration folder of its kind and
// refreshes the caches. False when there was nothing to remove.
bool UnregisterDesktopFile(const QString& path);

} // namespace shell
