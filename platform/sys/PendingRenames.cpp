/*
 * Keeps a list of postponed file operations in a text file that is read and rewritten as a whole.
 * AddPendingRename reads the list, appends and writes it back; RunPendingRenames works through it
 * and writes back what failed. Nothing here locks the list between reading and writing.
 */
#include "platform/sys/PendingRenames.h"

#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace sys {

namespace {

QString ListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tesmo/pending-renames");
}

// One operation a line: the two paths percent-encoded, separated by a blank.
QString LineOf(const PendingRename& op)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(op.existing)) + u' ' +
           QString::fromLatin1(QUrl::toPercentEncoding(op.target));
}

bool Write(const QList<PendingRename>& ops)
{
    const QString path = ListPath();
    if (ops.isEmpty()) {
        // An empty list is stored as no file at all. The folder goes too if nothing else is in it;
        // whether that works does not affect the result.
        const bool gone = !PathExists(path) || DeleteOneFile(path);
        RemoveEmptyFolder(QFileInfo(path).path());
        return gone;
    }
    QDir().mkpath(QFileInfo(path).path());
    QStringList lines;
    for (const PendingRename& op : ops)
        lines.append(LineOf(op));
    return WriteTextLines(path, lines, QStringLiteral("\n"));
}

} // namespace

QList<PendingRename> PendingRenames()
{
    QStringList lines;
    QList<PendingRename> ops;
    if (!ReadTextLines(ListPath(), &lines))
        return ops;
    for (const QString& line : lines) {
        // Percent-encoding turns blanks inside paths into %20, so the first blank is the
        // separator. A line without one is taken whole as the existing path and means a deletion.
        const qsizetype blank = line.indexOf(u' ');
        const QString existing = QUrl::fromPercentEncoding(line.left(blank).toLatin1());
        if (existing.isEmpty())
            continue;
        const QString target = blank < 0 ? QString() : QUrl::fromPercentEncoding(line.mid(blank + 1).toLatin1());
        ops.append({existing, target});
    }
    return ops;
}

bool AddPendingRename(const QString& existing, const QString& target)
{
    if (existing.isEmpty())
        return false;
    QList<PendingRename> ops = PendingRenames();
    ops.append({existing, target});
    return Write(ops);
}

int RunPendingRenames()
{
    const QList<PendingRename> ops = PendingRenames();
    if (ops.isEmpty())
        return 0;
    QList<PendingRename> left;
    int done = 0;
    for (const PendingRename& op : ops) {
        if (!IsFile(op.existing))
            continue;
        const bool ok = op.target.isEmpty() ? DeleteOneFile(op.existing) : RenameOneFile(op.existing, op.target, true);
        if (ok)
            ++done;
        else
            left.append(op);
    }
    // Written once after the loop, with the failed operations in their old order.
    Write(left);
    return done;
}

} // namespace sys
