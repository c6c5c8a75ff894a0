/*
 * Installs desktop entries, MIME packages and fonts by copying them into the matching data folder,
 * and removes them again by file name. Both directions find the kind of the file, turn it into a
 * folder, change the file there and then run the cache tool for that kind. An empty folder path
 * stands for an unknown kind or an unusable folder and stops the work before any file is touched.
 */
#include "platform/shell/DesktopFiles.h"

#include "platform/sys/KnownFolders.h"
#include "platform/sys/SingleFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace shell {

namespace {

// Runs a cache tool when it is installed, with an argument list.
void Refresh(DesktopFileKind kind)
{
    QString tool;
    QStringList arguments;
    const QString folder = DesktopRegistrationFolder(kind);
    if (kind == DesktopFileKind::MimePackage) {
        tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        // This tool takes the mime folder itself, one level above the packages folder the file
        // went into.
        arguments = {QFileInfo(folder).path()};
    } else if (kind == DesktopFileKind::ApplicationEntry) {
        tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
        arguments = {folder};
    }
    // Fonts have no tool here, so they end at this point too.
    if (tool.isEmpty())
        return;
    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Waits at most 30 seconds. The outcome is not passed on, because the file is already in place
    // or gone by then.
    process.waitForFinished(30000);
}

// The kind a file of this name would be, by its extension alone.
DesktopFileKind KindByName(const QString& path)
{
    // Lower case lets "FONT.TTF" count as a font; only the part after the last dot is looked at.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("desktop"))
        return DesktopFileKind::ApplicationEntry;
    if (suffix == QLatin1String("xml"))
        return DesktopFileKind::MimePackage;
    for (const char* font : {"ttf", "otf", "pfb", "ttc"}) {
        if (suffix == QLatin1String(font))
            return DesktopFileKind::Font;
    }
    return DesktopFileKind::None;
}

} // namespace

DesktopFileKind KindOfDesktopFile(const QString& path)
{
    const DesktopFileKind kind = KindByName(path);
    QByteArray data;
    if (kind == DesktopFileKind::None || !sys::ReadFileBytes(path, &data))
        return DesktopFileKind::None;
    // Many unrelated files end in .xml, so the content must show the MIME root element; for other
    // kinds a readable file is enough.
    if (kind == DesktopFileKind::MimePackage && !data.contains("<mime-info"))
        return DesktopFileKind::None;
    return kind;
}

QString DesktopRegistrationFolder(DesktopFileKind kind)
{
    // Beside the applications folder of everyone on the machine (the user's
    // own for a user, the system's for root).
    const QString applications = sys::SpecialFolderPath(sys::CSIDL_COMMON_PROGRAMS, true);
    if (applications.isEmpty())
        return QString();
    QString folder;
    switch (kind) {
    case DesktopFileKind::MimePackage:
        // With /usr/share/applications this gives /usr/share/mime/packages.
        folder = QFileInfo(applications).path() + QStringLiteral("/mime/packages");
        break;
    case DesktopFileKind::ApplicationEntry:
        return applications;
    case DesktopFileKind::Font:
        folder = QFileInfo(applications).path() + QStringLiteral("/fonts");
        break;
    case DesktopFileKind::None:
        return QString();
    }
    // Asking for the folder also creates it when missing; a failure gives the empty path.
    return QDir().mkpath(folder) ? folder : QString();
}

bool RegisterDesktopFile(const QString& path)
{
    const DesktopFileKind kind = KindOfDesktopFile(path);
    const QString folder = DesktopRegistrationFolder(kind);
    if (folder.isEmpty() || !sys::CopyOneFile(path, folder + u'/' + QFileInfo(path).fileName()))
        return false;
    Refresh(kind);
    return true;
}

bool UnregisterDesktopFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The name alone decides, so a file can be unregistered after its source has been deleted; the
    // folder part of path plays no role.
    const DesktopFileKind kind = KindByName(path);
    const QString folder = DesktopRegistrationFolder(kind);
    if (folder.isEmpty() || name.isEmpty() || !sys::DeleteOneFile(folder + u'/' + name))
        return false;
    Refresh(kind);
    return true;
}

} // namespace shell
