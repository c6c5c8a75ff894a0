#include "platform/shell/FileOps.h"

#include "platform/forms/Dialogs.h"
#include "platform/sys/Background.h"
#include "platform/sys/FileOpsInternal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace shell {

namespace {

bool OnTheWindowsThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A progress window with "Abbrechen" over owner, shown at once, its label
// as high as text: one width for the whole operation, whatever the names, so
// that the window and its "Abbrechen" stay where they are; a long name is
// shortened in its middle.
std::unique_ptr<QProgressDialog> ShowProgressWindow(const QString& title, QWidget* owner, QLabel*& label,
                                                    const QString& text = QString())
{
    auto window = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, 1000, owner);
    window->setWindowTitle(title);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setMinimumDuration(0);
    label = new QLabel(window.get());
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    window->setLabel(label);
    const QFontMetrics metrics(label->font());
    window->setFixedWidth(std::max(window->sizeHint().width(), metrics.averageCharWidth() * 50));
    window->show();
    return window;
}

} // namespace

// One progress for many operations: what the worker counts, and the calls it
// hands to the window's thread.
struct WindowFileOps::Run {
    explicit Run(const QStringList& sources) : size(sources) {}

    const sys::detail::SizeWalk size;
    std::atomic<bool> stopped{false};
    std::atomic<qint64> done{0};
    std::atomic<int> files{0};
    QString lastCounted; // the worker's
    bool working = false;  // the window's thread waits for a worker

    std::mutex mutex;
    std::condition_variable changed;
    QString current;              // the item in work
    std::function<void()> call;   // asked of the window's thread
    bool workDone = false;

    std::unique_ptr<QProgressDialog> window;
    QLabel* label = nullptr;
    QElapsedTimer shown;

    // The state of the work, at most every 50 ms.
    void Show(bool now)
    {
        if (!now && shown.isValid() && shown.elapsed() < 50)
            return;
        shown.start();
        const qint64 total = size.Total();
        const int allFiles = size.Files();
        QString name;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            name = QFileInfo(current).fileName();
        }
        const QFontMetrics metrics(label->font());
        QString text = name.isEmpty() ? QStringLiteral("Kopieren ...")
                                      : metrics.elidedText(QStringLiteral("Kopieren: ") + name,
                                                           Qt::ElideMiddle, label->width());
        const int file = std::max(files.load(), 1);
        const int of = std::max(allFiles, 1);
        text += u'\n';
        text += allFiles < 0 ? QStringLiteral("Datei %1").arg(file)
                             : QStringLiteral("Datei %1 von %2").arg(std::min(file, of)).arg(of);
        label->setText(text);
        const qint64 permille = total < 0 ? 0 : done.load() * 1000 / std::max<qint64>(total, 1);
        window->setValue(int(std::min<qint64>(1000, permille)));
    }
};

WindowFileOps::WindowFileOps(QWidget* owner) : owner_(owner) {}

WindowFileOps::~WindowFileOps() = default;

WindowFileOps::OneProgress::OneProgress(WindowFileOps& ui, const QStringList& sources) : ui_(ui)
{
    ui_.run_ = std::make_unique<Run>(sources);
    Run* run = ui_.run_.get();
    // Two lines: the file on its way, and which of how many it is.
    run->window = ShowProgressWindow(QStringLiteral("Kopieren"), ui_.owner_, run->label,
                                     QStringLiteral("Kopieren ...\nDatei 1"));
    QObject::connect(run->window.get(), &QProgressDialog::canceled, [run] { run->stopped = true; });
    run->Show(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WindowFileOps::OneProgress::~OneProgress()
{
    ui_.run_.reset();
}

bool WindowFileOps::CountsWork() const
{
    return run_ != nullptr;
}

bool WindowFileOps::Counted(const QString& current, qint64 bytes)
{
    if (!run_)
        return true;
    run_->done += bytes;
    if (current != run_->lastCounted) {
        run_->lastCounted = current;
        if (!QFileInfo(current).isDir())
            ++run_->files;
        const std::lock_guard<std::mutex> lock(run_->mutex);
        run_->current = current;
    }
    return !run_->stopped;
}

bool WindowFileOps::Stopped() const
{
    return run_ && run_->stopped;
}

void WindowFileOps::RunWork(const std::function<void()>& work)
{
    // Outside one progress, from the worker itself, or while the window's
    // thread already waits for one (a question's own events), the work runs
    // here.
    if (!run_ || run_->working || !OnTheWindowsThread()) {
        work();
        return;
    }
    Run& run = *run_;
    run.working = true;
    run.workDone = false;
    // On one of the program's kept workers: a copy of many files takes no
    // thread of its own for each.
    if (!sys::RunOnWorker([&run, &work] {
            work();
            const std::lock_guard<std::mutex> lock(run.mutex);
            run.workDone = true;
            run.changed.notify_all();
        })) {
        work(); // no worker to be had
        run.working = false;
        return;
    }
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        run.Show(false);
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> lock(run.mutex);
            run.changed.wait_for(lock, std::chrono::microseconds(500),
                                 [&run] { return run.workDone || run.call; });
            if (run.call)
                call = run.call;
            else if (run.workDone)
                break;
        }
        if (call) {
            call();
            const std::lock_guard<std::mutex> lock(run.mutex);
            run.call = nullptr;
            run.changed.notify_all();
        }
    }
    run.working = false;
    run.Show(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowFileOps::OnWindowThread(const std::function<void()>& call)
{
    if (!run_ || OnTheWindowsThread()) {
        call();
        return;
    }
    Run& run = *run_;
    std::unique_lock<std::mutex> lock(run.mutex);
    run.call = call;
    run.changed.notify_all();
    run.changed.wait(lock, [&run] { return !run.call; });
}

sys::FileOpsUi::Answer WindowFileOps::AskReplace(const QString& question, const QString& title)
{
    int32_t answer = forms::vbCancel;
    OnWindowThread([&] {
        answer = forms::MsgBox(question,
                               forms::vbYesNoCancel | forms::vbExclamation | forms::vbDefaultButton2, title,
                               owner_);
    });
    return answer == forms::vbYes ? Answer::Yes : answer == forms::vbNo ? Answer::No : Answer::Cancel;
}

bool WindowFileOps::ConfirmDelete(const QString& question, const QString& title, bool toTrash)
{
    // "Nein" is the default: Return keeps the files.
    bool yes = false;
    OnWindowThread([&] {
        yes = forms::MsgBox(question,
                            forms::vbYesNo | forms::vbDefaultButton2 |
                                (toTrash ? forms::vbQuestion : forms::vbExclamation),
                            title, owner_) == forms::vbYes;
    });
    return yes;
}

void WindowFileOps::ShowError(const QString& message, const QString& title)
{
    OnWindowThread([&] { forms::MsgBox(message, forms::vbOKOnly | forms::vbCritical, title, owner_); });
}

bool WindowFileOps::ShowProgress(const QString& title, const QString& label, int permille)
{
    if (!progress_)
        progress_ = ShowProgressWindow(title, owner_, label_);
    // The label's width follows the window's, which is laid out as it shows.
    label_->setText(QFontMetrics(label_->font()).elidedText(label, Qt::ElideMiddle, label_->width()));
    progress_->setValue(permille);
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

void WindowFileOps::EndProgress()
{
    label_ = nullptr;
    progress_.reset();
}

bool WindowFileOps::Working()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

sys::FileOpResult FileOperation(int32_t operation, const QStringList& sources, const QStringList& targets,
                                int32_t flags, QWidget* owner)
{
    WindowFileOps windows(owner);
    return sys::FileOperation(operation, sources, targets, flags, &windows);
}

sys::FileOpResult CopyFiles(const QStringList& sources, const QString& target, int32_t flags, QWidget* owner)
{
    return FileOperation(sys::FO_COPY, sources, {target}, flags, owner);
}

sys::FileOpResult MoveFiles(const QStringList& sources, const QString& target, int32_t flags, QWidget* owner)
{
    return FileOperation(sys::FO_MOVE, sources, {target}, flags, owner);
}

sys::FileOpResult RenameFile(const QString& source, const QString& target, int32_t flags, QWidget* owner)
{
    return FileOperation(sys::FO_RENAME, {source}, {target}, flags, owner);
}

sys::FileOpResult DeleteFiles(const QStringList& paths, int32_t flags, QWidget* owner)
{
    return FileOperation(sys::FO_DELETE, paths, {}, flags, owner);
}

} // namespace shell
