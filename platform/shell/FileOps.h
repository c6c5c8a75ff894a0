#pragma once
// File operations as the windows show them: a progress window with
// "Abbrechen" over the owner, questions and errors as German message boxes
// (answered through the dialog handler). The work itself is
// platform/sys/FileOps.h.
#include "platform/sys/FileOps.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressDialog;
class QWidget;

namespace shell {

// Progress and questions of file operations in windows over owner.
class WindowFileOps : public sys::FileOpsUi {
public:
    explicit WindowFileOps(QWidget* owner = nullptr);
    ~WindowFileOps() override;
    WindowFileOps(const WindowFileOps&) = delete;
    WindowFileOps& operator=(const WindowFileOps&) = delete;

    Answer AskReplace(const QString& question, const QString& title) override;
    bool ConfirmDelete(const QString& question, const QString& title, bool toTrash) override;
    void ShowError(const QString& message, const QString& title) override;
    // The progress window appears on the first call and goes at the end.
    bool ShowProgress(const QString& title, const QString& label, int permille) override;
    void EndProgress() override;
    // The windows' events but the user's input run.
    bool Working() override;

    // While it lives, the operations through ui are one piece of work under
    // one progress window "Kopieren", shown at once: it counts the files and
    // bytes of sources (walked meanwhile) and answers throughout, as the
    // operations' file work runs on a worker. Its "Abbrechen" stops the
    // operation in work and every one after it (ui.Stopped()).
    class OneProgress {
    public:
        OneProgress(WindowFileOps& ui, const QStringList& sources);
        ~OneProgress();
        OneProgress(const OneProgress&) = delete;
        OneProgress& operator=(const OneProgress&) = delete;

    private:
        WindowFileOps& ui_;
    };
    bool CountsWork() const override;
    bool Counted(const QString& current, qint64 bytes) override;
    void RunWork(const std::function<void()>& work) override;
    bool Stopped() const override;

private:
    struct Run;
    // Runs call on the window's thread; asked from a worker, it waits there.
    void OnWindowThread(const std::function<void()>& call);

    QWidget* owner_;
    std::unique_ptr<QProgressDialog> progress_;
    QLabel* label_ = nullptr; // the progress window's
    std::unique_ptr<Run> run_; // while a OneProgress lives
};

// sys::FileOperation with its progress and questions in windows over owner.
sys::FileOpResult FileOperation(int32_t operation, const QStringList& sources, const QStringList& targets,
                                int32_t flags, QWidget* owner = nullptr);
sys::FileOpResult CopyFiles(const QStringList& sources, const QString& target, int32_t flags,
                            QWidget* owner = nullptr);
sys::FileOpResult MoveFiles(const QStringList& sources, const QString& target, int32_t flags,
                            QWidget* owner = nullptr);
sys::FileOpResult RenameFile(const QString& source, const QString& target, int32_t flags,
                             QWidget* owner = nullptr);
sys::FileOpResult DeleteFiles(const QStringList& paths, int32_t flags, QWidget* owner = nullptr);

} // namespace shell
