#include "platform/help/HelpFile.h"

#include "platform/sys/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHelpEngineCore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace help {

namespace {

// The engine keeps its catalogue in a collection file of its own; a private
// one per process in the cache folder, so the program folder may stay
// read-only and two running programs never share it. The process holds the
// lock file in its folder while the file is open: a folder whose lock is
// free was left by a process that ended without closing (killed, or ended
// at logout).
struct OpenFile {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<sys::FileLock> owner;
    std::unique_ptr<QHelpEngineCore> engine;
    QString nameSpace;
    QString address;
    // Every file by its path in lower case: names are found in any case.
    QHash<QString, QUrl> files;
};

OpenFile& Current()
{
    static OpenFile file;
    return file;
}

QString CacheFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/tesmo-korvi");
    QDir().mkpath(folder);
    return folder;
}

const QString kOwnerLock = QStringLiteral("/owner.lock");

// Removes the folders whose process has ended. A folder without its lock
// file is being made or removed by its process just now and stays.
void RemoveLeftFolders(const QString& cache)
{
    const QStringList names =
        QDir(cache).entryList({QStringLiteral("help-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = cache + QLatin1Char('/') + name;
        if (!QFileInfo::exists(folder + kOwnerLock))
            continue;
        if (const auto left = sys::FileLock::Take(folder + kOwnerLock))
            QDir(folder).removeRecursively();
    }
}

} // namespace

QString OpenHelpFile(const QString& path)
{
    CloseHelpFile();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return QString();
    const QString nameSpace = QHelpEngineCore::namespaceName(info.absoluteFilePath());
    if (nameSpace.isEmpty())
        return QString();

    const QString cache = CacheFolder();
    RemoveLeftFolders(cache);
    auto folder = std::make_unique<QTemporaryDir>(cache + QStringLiteral("/help-XXXXXX"));
    if (!folder->isValid())
        return QString();
    auto owner = sys::FileLock::Take(folder->path() + kOwnerLock);
    if (!owner)
        return QString();
    auto engine = std::make_unique<QHelpEngineCore>(folder->filePath(QStringLiteral("manual.qhc")));
    engine->setReadOnly(false);
    if (!engine->setupData() || !engine->registerDocumentation(info.absoluteFilePath()))
        return QString();

    // Every file lies in one virtual folder; its name comes from the file list.
    const QList<QUrl> files = engine->files(nameSpace, QString());
    if (files.isEmpty())
        return QString();
    const QString firstPath = files.first().path();
    const QString virtualFolder = firstPath.section(QLatin1Char('/'), 1, 1);
    if (virtualFolder.isEmpty())
        return QString();

    OpenFile& current = Current();
    // The engine's catalogue is a database of Qt's SQL module, which is gone
    // by the time static objects are destroyed: the file is closed, and its
    // folder removed, while the application object ends.
    static const bool closedAtExit = [] {
        qAddPostRoutine(CloseHelpFile);
        return true;
    }();
    Q_UNUSED(closedAtExit);
    current.folder = std::move(folder);
    current.owner = std::move(owner);
    current.engine = std::move(engine);
    current.nameSpace = nameSpace;
    current.address = QStringLiteral("qthelp://%1/%2/").arg(nameSpace, virtualFolder);
    for (const QUrl& file : files)
        current.files.insert(file.path().toLower(), file);
    return current.address;
}

void CloseHelpFile()
{
    OpenFile& current = Current();
    current.engine.reset();
    current.owner.reset();
    current.folder.reset();
    current.nameSpace.clear();
    current.address.clear();
    current.files.clear();
}

QString HelpFileAddress()
{
    return Current().address;
}

bool ReadHelpFile(const QString& address, QByteArray& data)
{
    data.clear();
    const OpenFile& current = Current();
    if (!current.engine)
        return false;
    const QUrl url(address);
    // Only addresses of the open file; the engine never reads the disk for them.
    if (!url.isValid() || url.scheme().compare(QLatin1String("qthelp"), Qt::CaseInsensitive) != 0 ||
        url.host().compare(current.nameSpace, Qt::CaseInsensitive) != 0)
        return false;
    const QString path =
        url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::NormalizePathSegments).path();
    const auto file = current.files.constFind(path.toLower());
    if (file == current.files.constEnd())
        return false;
    data = current.engine->fileData(*file);
    return !data.isEmpty();
}

QStringList HelpFileContents()
{
    QStringList list;
    const OpenFile& current = Current();
    if (!current.engine)
        return list;
    for (const QUrl& url : current.engine->files(current.nameSpace, QString()))
        list << url.toString();
    return list;
}

} // namespace help
