#include "platform/shell/Launch.h"

#include "platform/sys/Folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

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

// The schemes whose addresses go to a handler set by the program.
QSet<QString>& HandledSchemes()
{
    static QSet<QString> schemes;
    return schemes;
}

// The window to tell a late failure at: the owner while it is there, else the
// nearest window above it that still is.
class OwnerChain {
public:
    explicit OwnerChain(QWidget* owner)
    {
        for (QWidget* w = owner; w; w = w->parentWidget())
            chain_.emplace_back(w);
    }
    QWidget* Nearest() const
    {
        for (const QPointer<QWidget>& w : chain_)
            if (w)
                return w;
        return nullptr;
    }

private:
    std::vector<QPointer<QWidget>> chain_;
};

// How long the launcher's own exit tells whether it found a program: a
// launcher that runs longer has started one in its place (a file manager that
// ends at logout, say), whose end says nothing of the opening.
constexpr int kLauncherJudgedMs = 5000;

// Runs the desktop's launcher on the document and waits for its end aside:
// it exits with an error when it finds no program for the document. It gets
// the document as one argument, never through a shell.
void Launch(const QString& launcher, const QString& document, QWidget* owner, OpenFailed failed)
{
    auto* process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({document});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(
        [owners = std::make_shared<OwnerChain>(owner), failed = std::move(failed)] {
            if (failed)
                failed(owners->Nearest());
        });
    // A launcher that cannot run reports an error, and no end.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         (*report)();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             (*report)();
                     });
    // Past the bound the launcher is no longer judged; it runs on, and is
    // let go when it ends.
    QTimer::singleShot(kLauncherJudgedMs, process, [process] {
        QObject::disconnect(process, nullptr, process, nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    });
    process->start();
}

bool OpenUrl(const QUrl& url, QWidget* owner, OpenFailed failed)
{
    if (!url.isValid())
        return false;
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without the common launcher, the toolkit knows the desktops' own.
    if (HandledSchemes().contains(url.scheme().toLower()) || launcher.isEmpty())
        return QDesktopServices::openUrl(url);
    Launch(launcher,
           url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                             : QString::fromLatin1(url.toEncoded()),
           owner, std::move(failed));
    return true;
}

} // namespace

bool OpenDocument(const QString& pathOrAddress, QWidget* owner, OpenFailed failed)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    return OpenUrl(UrlOf(pathOrAddress), owner, std::move(failed));
}

bool OpenFile(const QString& path, QWidget* owner, OpenFailed failed)
{
    if (path.trimmed().isEmpty())
        return false;
    return OpenUrl(QUrl::fromLocalFile(QDir(QDir::currentPath()).absoluteFilePath(sys::NativePath(path))),
                   owner, std::move(failed));
}

void SetUrlHandler(const QString& scheme, QObject* receiver, const char* method)
{
    HandledSchemes().insert(scheme.toLower());
    QDesktopServices::setUrlHandler(scheme, receiver, method);
}

void UnsetUrlHandler(const QString& scheme)
{
    HandledSchemes().remove(scheme.toLower());
    QDesktopServices::unsetUrlHandler(scheme);
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  qint64* processId)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder, processId);
}

} // namespace shell
