/*
 * Installs a file in the manner of the Windows VerFindFile and VerInstallFile functions.
 * VerInstallFile writes the source to a temporary file in the target folder, compares it with the
 * installed file and then renames it over the target. When a check objects, the temporary file
 * stays and its name goes back to the caller, who can call again with that name and
 * VIFF_FORCEINSTALL, or drop it with RemoveVerInstallTemporary. The fault hook and the last error
 * are shared by the whole process.
 */
#include "platform/shell/VerInstall.h"

#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "platform/sys/VersionBlock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace shell {

namespace {

VerInstallFault& Fault()
{
    static VerInstallFault fault;
    return fault;
}

// Cleared at the start of VerInstallFile and set when writing the temporary file fails; after
// other failures it stays 0.
int& LastError()
{
    static int error = 0;
    return error;
}

// An empty folder would give "/name" in the root folder, so callers test for an empty folder first
// where one can occur.
QString Join(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

bool SameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// The temporary copy is written under its name with this added, then
// renamed, so that a copy under the name is always complete.
const QString Unfinished = QStringLiteral(".tmp");

// Matches what VerInstallTemporaryName makes. Its highest number, 99999, is 1869F in hexadecimal,
// hence up to five digits.
bool IsTemporaryName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^VIF[0-9A-F]{4,5}\\.TMP$"));
    return form.match(name).hasMatch();
}

} // namespace

QString VerInstallTemporaryName(const QString& destDir)
{
    for (int i = 1; i < 100000; ++i) {
        // toUpper changes the ending as well: 26 gives "VIF001A.TMP", the form IsTemporaryName
        // expects.
        const QString name = QStringLiteral("VIF%1.tmp").arg(i, 4, 16, QLatin1Char('0')).toUpper();
        if (!sys::PathExists(Join(destDir, name)) && !sys::PathExists(Join(destDir, name + Unfinished)))
            return name;
    }
    // Empty when every number is taken; VerInstallFile then reports VIF_CANNOTCREATE.
    return QString();
}

void RemoveVerInstallTemporary(const QString& path)
{
    // Any other file name is left alone, so a wrong path cannot delete a user's file here.
    if (!IsTemporaryName(QFileInfo(path).fileName()))
        return;
    sys::DeleteOneFile(path);
    sys::DeleteOneFile(path + Unfinished);
}

int VerInstallError()
{
    return LastError();
}

void SetVerInstallFault(VerInstallFault fault)
{
    Fault() = std::move(fault);
}

uint32_t VerFindFile(uint32_t flags, const QString& fileName, const QString& winDir, const QString& appDir,
                     QString* curDir, QString* destDir)
{
    Q_UNUSED(flags);
    QString current;
    // The first folder that holds the file wins, with the program's own folder ahead of the
    // system's. If none has it, curDir becomes empty and the result is 0.
    for (const QString& folder : {appDir, sys::SpecialFolderPath(sys::CSIDL_SYSTEM, false), winDir}) {
        if (!folder.isEmpty() && sys::IsFile(Join(folder, fileName))) {
            current = folder;
            break;
        }
    }
    if (curDir)
        *curDir = current;
    if (destDir)
        *destDir = appDir;
    return !current.isEmpty() && !SameFolder(current, appDir) ? VFF_CURNEDEST : 0;
}

uint32_t VerInstallFile(uint32_t flags, const QString& srcName, const QString& destName, const QString& srcDir,
                        const QString& destDir, const QString& curDir, QString* tmpFile)
{
    LastError() = 0;
    const QString source = Join(srcDir, srcName);
    const QString target = Join(destDir, destName);
    QByteArray data;
    if (!sys::ReadFileBytes(source, &data))
        return VIF_CANNOTREADSRC;
    // A name passed in is used again and its file written anew from the source; otherwise a free
    // name is chosen.
    const QString tempName = tmpFile && !tmpFile->isEmpty() ? *tmpFile : VerInstallTemporaryName(destDir);
    const QString temp = Join(destDir, tempName);
    if (tempName.isEmpty())
        return VIF_CANNOTCREATE;
    sys::ReplaceOptions unfinishedAsTmp;
    unfinishedAsTmp.fixedTempName = true;
    const int written = sys::ReplaceFile(temp, data, unfinishedAsTmp);
    if (written != 0) {
        LastError() = written;
        // A full disk and a used-up quota both count as lack of space.
        return written == ENOSPC || written == EDQUOT ? VIF_OUTOFSPACE : VIF_CANNOTCREATE;
    }
    // The copy was made from bytes alone, which carry no permissions, so a program has to be made
    // executable again.
    if (sys::IsExecutableFile(source))
        QFile::setPermissions(temp, QFile::permissions(temp) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // Handed out before the checks, because a result with VIF_TEMPFILE leaves the caller in charge
    // of this file.
    if (tmpFile)
        *tmpFile = tempName;
    const bool force = flags & VIFF_FORCEINSTALL;

    uint32_t result = 0;
    if (Fault())
        result = Fault()(target, flags);
    const QString current = curDir.isEmpty() ? QString() : Join(curDir, destName);
    // The file about to be replaced is compared first; the copy in curDir counts only when the
    // target does not exist yet.
    const QString installed = sys::IsFile(target) ? target : current;
    if (result == 0 && !force) {
        sys::VersionBlock mine, theirs;
        if (!installed.isEmpty() && sys::ReadVersionBlock(installed, &theirs)) {
            const bool shippedHas = sys::FindVersionBlock(data, &mine);
            // A source without version data counts as older than an installed file that has it.
            // Equal versions pass: installed 2.1 against 2.0 is refused, 2.0 against 2.0 is not.
            if (!shippedHas || sys::CompareFixedVersions(theirs.fixed, mine.fixed) > 0)
                result |= VIF_SRCOLD;
            if (shippedHas) {
                const sys::Translation a = theirs.translations.value(0), b = mine.translations.value(0);
                if (a.language != b.language)
                    result |= VIF_DIFFLANG;
                if (a.codePage != b.codePage)
                    result |= VIF_DIFFCODEPG;
                if (theirs.fixed.dwFileType != mine.fixed.dwFileType)
                    result |= VIF_DIFFTYPE;
            }
        }
        if (!curDir.isEmpty() && !SameFolder(curDir, destDir))
            result |= VIF_MISMATCH;
        if (sys::IsFile(target) && sys::IsWriteProtected(target))
            result |= VIF_WRITEPROT;
    }
    if (result != 0)
        return result | VIF_TEMPFILE;

    if (!sys::RenameOneFile(temp, target, true))
        return VIF_CANNOTRENAME | VIF_TEMPFILE;
    // The temporary file has become the target, so no name is left for the caller to clean up.
    if (tmpFile)
        tmpFile->clear();
    // The old copy goes only after the new one is in place. If deleting fails, the new file is
    // installed all the same and the result just reports the leftover.
    if (!current.isEmpty() && !SameFolder(curDir, destDir) && !(flags & VIFF_DONTDELETEOLD) &&
        !sys::DeleteOneFile(current))
        return VIF_CANNOTDELETECUR;
    return 0;
}

} // namespace shell
