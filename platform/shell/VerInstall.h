#pragma once
// The version-aware file installer: where a file belongs and where a current
// copy lies (VerFindFile), and installing a file with version, language and
// protection checks (VerInstallFile), with the classic result flags.
//
// On Linux a file that a running program uses can be replaced safely (the
// program keeps the old content), so "in use" is never reported by the file
// system itself; tests reach that and other results through the fault hook.

#include <QString>

#include <cstdint>
#include <functional>

namespace shell {

// VerFindFile results.
constexpr uint32_t VFF_CURNEDEST = 0x1;
constexpr uint32_t VFF_FILEINUSE = 0x2;

// VerInstallFile flags.
constexpr uint32_t VIFF_FORCEINSTALL = 0x1;
constexpr uint32_t VIFF_DONTDELETEOLD = 0x2;

// VerInstallFile results.
constexpr uint32_t VIF_TEMPFILE = 0x1;
constexpr uint32_t VIF_MISMATCH = 0x2;
constexpr uint32_t VIF_SRCOLD = 0x4;
constexpr uint32_t VIF_DIFFLANG = 0x8;
constexpr uint32_t VIF_DIFFCODEPG = 0x10;
constexpr uint32_t VIF_DIFFTYPE = 0x20;
constexpr uint32_t VIF_WRITEPROT = 0x40;
constexpr uint32_t VIF_FILEINUSE = 0x80;
constexpr uint32_t VIF_OUTOFSPACE = 0x100;
constexpr uint32_t VIF_ACCESSVIOLATION = 0x200;
constexpr uint32_t VIF_SHARINGVIOLATION = 0x400;
constexpr uint32_t VIF_CANNOTCREATE = 0x800;
constexpr uint32_t VIF_CANNOTDELETE = 0x1000;
constexpr uint32_t VIF_CANNOTRENAME = 0x2000;
constexpr uint32_t VIF_CANNOTDELETECUR = 0x4000;
constexpr uint32_t VIF_OUTOFMEMORY = 0x8000;
constexpr uint32_t VIF_CANNOTREADSRC = 0x10000;
constexpr uint32_t VIF_CANNOTREADDST = 0x20000;

// Where fileName belongs and where a copy of it lies now: curDir is the first
// of appDir, the system folder and winDir that holds the file ("" when none
// does); destDir is appDir. The result has VFF_CURNEDEST when a current copy
// lies outside destDir.
uint32_t VerFindFile(uint32_t flags, const QString& fileName, const QString& winDir, const QString& appDir,
                     QString* curDir, QString* destDir);

// Installs srcDir/srcName as destDir/destName. The source is first copied to
// a temporary name in destDir (the one *tmpFile names on entry, which the
// caller may have recorded first, else a free one); unless VIFF_FORCEINSTALL is given, the checks
// below may refuse the install, leaving the temporary file (VIF_TEMPFILE,
// its name in tmpFile):
//   VIF_SRCOLD     the current copy carries a newer version
//   VIF_DIFFLANG / VIF_DIFFCODEPG / VIF_DIFFTYPE   both carry versions that
//                  differ in language, code page or file type
//   VIF_MISMATCH   the current copy lies outside destDir
//   VIF_WRITEPROT  the target is write-protected
// With VIFF_DONTDELETEOLD a current copy outside destDir stays. Failures of
// reading, copying and renaming give the matching VIF_CANNOT... flags.
uint32_t VerInstallFile(uint32_t flags, const QString& srcName, const QString& destName, const QString& srcDir,
                        const QString& destDir, const QString& curDir, QString* tmpFile);

// The system's error number of the last VerInstallFile when writing its copy
// failed (ENOSPC on a full disk, for example); 0 when it did not.
int VerInstallError();

// A free name for VerInstallFile's temporary copy in destDir; "" when none is.
QString VerInstallTemporaryName(const QString& destDir);
// Removes what a temporary copy of VerInstallFile at path left when the
// process ended during the install: the copy and its unfinished writing.
// Only names of the installer's own form are touched.
void RemoveVerInstallTemporary(const QString& path);

// For tests: called with the target path and the flags of each install
// before it is checked; a result other than 0 is returned as the install's
// result (the temporary copy is made first when the source can be read).
using VerInstallFault = std::function<uint32_t(const QString& target, uint32_t flags)>;
void SetVerInstallFault(VerInstallFault fault);

} // namespace shell
