#pragma once
// The shell's special folders by their classic numbers, mapped to the XDG
// folders of the user (QStandardPaths reads the XDG variables).
#include <QString>
#include <cstdint>

namespace sys {

constexpr int32_t CSIDL_DESKTOP = 0;
constexpr int32_t CSIDL_PROGRAMS = 2;
constexpr int32_t CSIDL_PERSONAL = 5;
constexpr int32_t CSIDL_STARTUP = 7;
constexpr int32_t CSIDL_STARTMENU = 11;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 16;
constexpr int32_t CSIDL_FONTS = 20;
constexpr int32_t CSIDL_COMMON_STARTMENU = 22;
constexpr int32_t CSIDL_COMMON_PROGRAMS = 23;
constexpr int32_t CSIDL_COMMON_STARTUP = 24;
constexpr int32_t CSIDL_COMMON_DESKTOPDIRECTORY = 25;
constexpr int32_t CSIDL_APPDATA = 26;
constexpr int32_t CSIDL_LOCAL_APPDATA = 28;
constexpr int32_t CSIDL_COMMON_APPDATA = 35;
constexpr int32_t CSIDL_WINDOWS = 36;
constexpr int32_t CSIDL_SYSTEM = 37;
constexpr int32_t CSIDL_PROGRAM_FILES = 38;
constexpr int32_t CSIDL_MYPICTURES = 39;

// The folder's path without a trailing "/", created when missing and create
// is set; empty for an unknown number or a folder that cannot be created.
//   documents, desktop, pictures: the XDG user folders ($XDG_DOCUMENTS_DIR,
//     ... when set, else the user-dirs file)
//   application data (also local): $XDG_DATA_HOME
//   programs, start menu: $XDG_DATA_HOME/applications
//   startup: $XDG_CONFIG_HOME/autostart       fonts: $XDG_DATA_HOME/fonts
//   program files: ~/.local/opt (/opt for root)
//   windows, system: $XDG_DATA_HOME/tesmo/windows and its "system" folder
//   the common folders: the user's own; for root the system-wide ones
//   common application data: /var/local
// $TESMO_SYSTEM_ROOT, when set, is put before the system-wide folders (/opt,
// /usr/local/share/applications, /etc/xdg/autostart, /var/local).
QString SpecialFolderPath(int32_t csidl, bool create = true);

// The user's home folder ($HOME), without a trailing "/".
QString HomeFolder();

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else
// ~/.cache; without a trailing "/" and not created.
QString CacheFolder();

} // namespace sys
