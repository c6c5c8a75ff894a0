#pragma once
// Versions: the version blocks of files, compared and described, and the
// version texts of packages.

#include "platform/sys/VersionBlock.h"

#include <QString>

#include <cstdint>

namespace modVersion {

using VS_FIXEDFILEINFO = sys::FixedFileInfo;

// True and the fixed information when the file carries a version block.
bool GetFileVersion(const QString& FileName, VS_FIXEDFILEINFO& Info);
// 1: FileA is newer or only it has a version; 2: FileB is newer or only it
// has one; 0: the same version; -1: neither has one.
int32_t CompareFileVersions(const QString& FileA, const QString& FileB);
// 1 when A > B, 2 when B > A, 0 when equal; parts are whole numbers 0 to 65535.
int32_t CompareVersionPart(uint16_t A, uint16_t B);
// "Version: a.b.c.d", "Sprache: ..." and "Betriebssystem: ..." joined by
// CR LF; "" without version information.
QString GetFileVersionText(const QString& FileName);
QString GetFileLanguageName(const QString& FileName);
QString GetOSName(uint32_t FileOS);
QString StringBeforeNull(const QString& Text);

// Orders two package version texts part by part ("." between the parts),
// each part by its leading digits as a whole number (none counts as 0,
// missing parts as 0): 1.10 is above 1.9. Returns -1, 0 or 1.
int ComparePackageVersions(const QString& a, const QString& b);
// True when the text begins with a version that is not 0 (a text without a
// leading number is no version).
bool HasPackageVersion(const QString& text);

} // namespace modVersion
