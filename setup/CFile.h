#pragma once
// One file of a package: where it comes from and goes to, how it is handled,
// and what the setup did with it.

#include <QString>

#include <cstdint>

class CFile {
public:
    QString Name;            // name on the medium; the file's key in the package
    QString DestinationName; // name at the destination
    QString DestinationPath; // destination folder, may hold placeholders; "" = installation folder
    bool SharedFile = false;
    bool DontOverwrite = false;
    int32_t Register = 0; // registration kind 0 to 4
    bool DontUninstall = false;
    int32_t Installed = 0; // 0 not installed, 1 installed, 2 the installed copy found was kept
    QString InstalledIn;   // folder of the installed file
    // The setup wrote the file (not a copy that was there before, was kept in
    // a conflict or was not replaced because it was newer): only such a file
    // is deleted at uninstall.
    bool Copied = false;
    // Installed by this run of the setup (not kept in the status).
    bool InstalledNow = false;
};
