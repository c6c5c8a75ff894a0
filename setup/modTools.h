#pragma once
// Small procedures of the setup: short paths, folder creation, file-name
// cleaning, file times, the system family, the restart and the shared-file
// counts.

#include "core/GetIconModule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace modTools {

// The setup always runs on the family with long names and the pending list.
extern bool IsNT;
void ReadWindowsVersion();

// The path itself when it exists (there are no short names), else "".
QString GetShortPath(const QString& path);
// Creates every missing level of a folder path; returns the levels it
// created, outermost first.
QStringList CreatePath(const QString& path);
// The text without any of * / \ : ? " < > |.
QString RemoveInvalidFileNameChars(const QString& text);
// Sets one time of an existing file: which 1 = last write, 2 = creation,
// 3 = last access; time is local time. Nothing is reported.
void SetFileTimeStamp(const QString& path, const QDateTime& time, int32_t which);
// The desktop's icon of a file (16 or 32 pixels); null when there is none.
// The caller destroys it.
GetIconModule::HICON GetFileIcon(const QString& path, bool small, bool useAttributes);
// Runs the renames and deletions that wait for a restart, at once; the
// computer is never restarted. Always true.
bool RestartWindows();

// Shared-file counts under HKEY_LOCAL_MACHINE\...\SharedDLLs.
void AddSharedFileRef(const QString& path, bool existedBefore);
// True when the file may be deleted (its last user went); a file without a
// count is never deleted.
bool ReleaseSharedFileRef(const QString& path);
// The key of the counts.
inline const QString SharedDllsKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");

} // namespace modTools
