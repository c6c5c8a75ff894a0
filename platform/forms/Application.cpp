#include "platform/forms/Application.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include "platform/sys/Background.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Memory.h"
#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace forms {

namespace {

void SetIfPresent(const char* variable, const QString& path)
{
    if (QFileInfo::exists(path))
        qputenv(variable, QFile::encodeName(path));
}

// The media plugins' registry of a carried runtime: in the user's cache, one
// for each runtime folder, as the folder itself may be read-only (a disc) and
// the system's registry lists the system's plugins.
QString CarriedMediaRegistry(const QString& runtime)
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QByteArray folder = QCryptographicHash::hash(QFile::encodeName(runtime), QCryptographicHash::Sha1).toHex();
    const QString registries = cache + QStringLiteral("/tesmo-korvi-viewer");
    QDir().mkpath(registries);
    return registries + QStringLiteral("/gstreamer-") + QString::fromLatin1(folder.left(16)) +
           QStringLiteral(".bin");
}

// A program that carries its runtime with it (the viewer in an exported
// album, on a computer without the product) finds its libraries through its
// run path; here it takes Qt's plugins, its fonts, the media plugins with
// their scanner and registry, the MIDI sound font and the sound library's
// configuration from the same folder, and nothing from the system's Qt or
// GStreamer folders, whose plugins need not fit the libraries it carries.
void UseCarriedRuntime()
{
    const QString runtime = sys::ProgramFolder() + QStringLiteral("sysfiles/");
    const QString plugins = runtime + QStringLiteral("plugins");
    if (!QFileInfo::exists(plugins))
        return;
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(plugins));
    QCoreApplication::setLibraryPaths({plugins});
    SetIfPresent("FONTCONFIG_FILE", runtime + QStringLiteral("fonts/fonts.conf"));
    const QString media = runtime + QStringLiteral("gstreamer-1.0");
    if (QFileInfo::exists(media)) {
        qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", QFile::encodeName(media));
        qunsetenv("GST_PLUGIN_PATH_1_0");
        qunsetenv("GST_PLUGIN_PATH");
        SetIfPresent("GST_PLUGIN_SCANNER_1_0", media + QStringLiteral("/gst-plugin-scanner"));
        qputenv("GST_REGISTRY_1_0", QFile::encodeName(CarriedMediaRegistry(runtime)));
    }
    // The sound library reads its configuration from the carried folder, as
    // a bare system has none.
    SetIfPresent("ALSA_CONFIG_DIR", runtime + QStringLiteral("share/alsa"));
    // The sound font is looked up below the data folders.
    const QString share = runtime + QStringLiteral("share");
    if (QFileInfo::exists(share)) {
        QByteArray data = qgetenv("XDG_DATA_DIRS");
        if (data.isEmpty())
            data = "/usr/local/share:/usr/share";
        qputenv("XDG_DATA_DIRS", data + ':' + QFile::encodeName(share));
    }
}

} // namespace

QString QtTranslationsFolder()
{
    // A carried runtime brings its own; otherwise the system's Qt has them.
    const QString carried = sys::ProgramFolder() + QStringLiteral("sysfiles/translations");
    if (QFileInfo::exists(carried + QStringLiteral("/qtbase_de.qm")))
        return carried;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LoadQtGerman()
{
    // Qt's own dialogs and buttons (file dialogs, the text fields' menus)
    // speak German like the rest of the program, whatever the locale is.
    static QPointer<QTranslator> translator;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QtTranslationsFolder())) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

Application::Application(int& argc, char** argv, Runtime runtime)
{
    sys::TuneHeapForPictures();
    if (runtime == Runtime::Carried)
        UseCarriedRuntime();
    // Sound and video run through GStreamer, which also plays without a sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    app_ = std::make_unique<QApplication>(argc, argv);
    sys::TakeShortTurns();
    LoadQtGerman();
    // The program ends when its last form is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    DestroyAllForms();
}

int Application::Run()
{
    if (LoadedForms().isEmpty())
        return 0;
    detail::loopRunning = true;
    const int code = app_->exec();
    detail::loopRunning = false;
    return code;
}

int DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return int(LoadedForms().size());
}

void DoEventsUntil(double until)
{
    do
        DoEvents();
    while (sys::GetClock() < until);
}

void WaitLettingWindowsRun(double until)
{
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const double now = sys::GetClock();
        if (now >= until)
            return;
        // A short rest between rounds: what comes in waits at most that long.
        sys::WaitUntil(std::min(until, now + 0.001));
    }
}

namespace {

// While work runs aside, a window that is asked to close (its close box, the
// window system) closes only after the work: the caller goes on with what
// the work found, and the window's own closing may not pull that away.
class CloseAfterWork : public QObject {
public:
    // The window `answering` (may be null) closes at once.
    explicit CloseAfterWork(const QWidget* answering = nullptr) : answering_(answering)
    {
        qApp->installEventFilter(this);
    }
    ~CloseAfterWork() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : asked_)
            if (window)
                QCoreApplication::postEvent(window, new QCloseEvent);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !target->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(target);
        if (!window->isWindow() || (answering_ && window == answering_))
            return false;
        event->ignore();
        if (!asked_.contains(window))
            asked_.append(window);
        return true;
    }

private:
    QPointer<const QWidget> answering_;
    QList<QPointer<QWidget>> asked_;
};

// While it lives, the user's keys, clicks and wheel turns reach only the
// window `answering`; those aimed at any other window are dropped.
class InputOnlyTo : public QObject {
public:
    explicit InputOnlyTo(const QWidget* answering) : answering_(answering) { qApp->installEventFilter(this); }
    ~InputOnlyTo() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (!answering_)
            return true;
        if (target->isWidgetType())
            return static_cast<QWidget*>(target)->window() != answering_;
        if (target->isWindowType())
            return target != static_cast<QObject*>(answering_->windowHandle());
        return false;
    }

private:
    QPointer<const QWidget> answering_;
};

// The end of work running aside, which the window's rest between two rounds
// of its events waits for: the window turns as soon as the work is over.
class WorkEnd {
public:
    bool Reached()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return reached_;
    }
    void Reach()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            reached_ = true;
        }
        reachedChanged_.notify_all();
    }
    // A rest of at most `longest`.
    void WaitAtMost(std::chrono::microseconds longest)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        reachedChanged_.wait_for(lock, longest, [this] { return reached_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable reachedChanged_;
    bool reached_ = false;
};

// Lets the events of `flags` run until Done holds (true) or, before that,
// GivenUp does (false), with a short rest between rounds (cut short by the
// end of the work, when given); on the real clock, whatever clock the
// product reads.
bool RunEventsUntil(const std::function<bool()>& Done, QEventLoop::ProcessEventsFlags flags,
                    const std::function<bool()>& GivenUp = {}, WorkEnd* end = nullptr)
{
    while (!Done()) {
        QCoreApplication::processEvents(flags);
        if (GivenUp && GivenUp())
            return false;
        if (Done())
            break;
        if (end)
            end->WaitAtMost(std::chrono::microseconds(500));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

} // namespace

void OnWindowThread(const std::function<void()>& call)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        call();
    else
        QMetaObject::invokeMethod(application, call, Qt::BlockingQueuedConnection);
}

void RunAside(const std::function<void()>& work)
{
    const CloseAfterWork closes;
    // Shared with the worker, which may still be telling the end as this returns.
    const auto end = std::make_shared<WorkEnd>();
    if (!sys::RunOnWorker([&work, end] {
            work();
            end->Reach();
        })) {
        // No worker to be had: the work runs here.
        work();
        return;
    }
    RunEventsUntil([&] { return end->Reached(); }, QEventLoop::ExcludeUserInputEvents, {}, end.get());
    // The window turns once more as the work ends: what came due meanwhile
    // (a paint, a timer, what the work handed over on its way out) does not
    // wait behind whatever the caller does next.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WaitAnswering(const std::function<bool()>& Done, const Form& Answering, const std::function<bool()>& GivenUp)
{
    const QWidget* window = Answering.Widget() ? Answering.Widget()->window() : nullptr;
    const CloseAfterWork closes(window);
    const InputOnlyTo input(window);
    return RunEventsUntil(Done, QEventLoop::AllEvents, GivenUp);
}

class PressWatch::Filter : public QObject {
public:
    explicit Filter(std::function<void(Form*)> onPress) : onPress_(std::move(onPress))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
        }
        // Widgets only: the same press reaches the window's handle first.
        if (!target->isWidgetType())
            return false;
        const QWidget* window = static_cast<QWidget*>(target)->window();
        Form* aimedAt = nullptr;
        for (Form* form : LoadedForms()) {
            if (form->Widget() == window) {
                aimedAt = form;
                break;
            }
        }
        // The callback may end the watch: it is kept until it returns.
        const std::function<void(Form*)> onPress = onPress_;
        onPress(aimedAt);
        return false;
    }

private:
    std::function<void(Form*)> onPress_;
};

PressWatch::PressWatch(std::function<void(Form* Target)> OnPress)
    : filter_(std::make_unique<Filter>(std::move(OnPress)))
{
}

PressWatch::~PressWatch() = default;

} // namespace forms
