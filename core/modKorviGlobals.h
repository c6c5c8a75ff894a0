#pragma once
// Module globals of the editor: the program folder, the executable's name and
// the program settings that are used outside the main window. The settings the
// viewer shares live in core/modAlsoInViewer.h.

#include <QString>
#include <cstdint>

namespace modKorvi {

// The program folder, ending in "/"; data files are named relative to it.
// Set first thing when the main window loads (sys::ProgramFolder()).
inline QString AppPath;

// The editor's executable, as written into file-type registrations.
inline const QString ExeFileName = QStringLiteral("korvo");
// The viewer's program file in the program folder, which the export of an
// album as a viewer album copies.
inline const QString ViewerFileName = QStringLiteral("viewer");

// The album library folder (setting Main\LibraryPath); empty until chosen,
// never ending in "/" after start-up.
inline QString CfgLibraryPath;

inline bool CfgStatusMessages = true;   // Show\StatusMessages: announce edits during the show
inline bool CfgAnimateZoom = true;      // Main\AnimateZoom
inline bool CfgOSDOnlyInCorner = false; // Main\OSDOnlyInCorner: icon bar only over the corner
inline int32_t CfgLibraryAlignment = 1; // Library\Alignment: album captions 0 top, 1 middle, 2 bottom

// The folder for temporary picture files, ending in "/": $XDG_CACHE_HOME/tesmo-korvi/
// (the program folder may be read-only). Set and created when the main window loads.
inline QString TempPath;

} // namespace modKorvi
