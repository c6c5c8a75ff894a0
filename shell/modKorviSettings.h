#pragma once
// The program settings in the registry and the album file type. The settings
// themselves are module globals (core/modKorviGlobals.h, core/modAlsoInViewer.h)
// and variables of the main window; frmMain::LoadSettings and SaveSettings
// move them between memory and the registry (shell/modKorviSettings.cpp).

#include <QString>

namespace modKorvi {

// The editor's key below HKEY_CURRENT_USER, with its sections Show, Main,
// Library and Edit.
inline const QString SettingsKey = QStringLiteral("Software\\Tesmo\\Korvi\\");

// Stores the library folder (Main\LibraryPath) at once.
void SaveLibraryPath();

// The library folder that another editor stored since this one read or wrote
// it, while this one kept the folder it had; empty when there is none. Asked
// once: the folder returned counts as seen.
QString LibraryMovedByAnother();

// The album file type: class name in the registry and MIME type on the desktop.
inline const QString AlbumFileClass = QStringLiteral("Tesmo.Korvi.Album");
inline const QString AlbumMimeType = QStringLiteral("application/x-tesmo-korvi-album");

// The desktop's files of the album type, below $XDG_DATA_HOME.
QString MimePackageFile();  // mime/packages/tesmo-korvi.xml
QString DesktopEntryFile(); // applications/tesmo-korvi.desktop

// A program path as one argument of a desktop entry's Exec key: in double
// quotes, with the characters the desktop entry format reserves inside quotes
// escaped, "%" doubled, and backslashes escaped once more for the key's value.
QString DesktopExecArgument(const QString& path);

// Makes the album type known to the desktop: the MIME package for *.kvb (then
// the MIME database is updated when update-mime-database is installed) and
// the desktop entry that opens albums with the program in programFolder
// (ending in "/"). True when both files were written.
bool RegisterDesktopFileType(const QString& programFolder);

} // namespace modKorvi
