#include "platform/shell/Launch.h"

#include "platform/sys/Folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace shell {

namespace {

QUrl UrlOf(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // A scheme of two or more letters; "C:" of a Windows path is no address.
    if (scheme.match(t).hasMatch() && !t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(t);
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + t);
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(t);
    return QUrl::fromLocalFile(sys::NativePath(t));
}

} // namespace

bool OpenDocument(const QString& pathOrAddress)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    const QUrl url = UrlOf(pathOrAddress);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool OpenFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir(QDir::currentPath()).absoluteFilePath(sys::NativePath(path))));
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  qint64* processId)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder, processId);
}

} // namespace shell
