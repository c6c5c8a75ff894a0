#include "platform/shell/FileOps.h"

#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>

#include <algorithm>

namespace shell {

WindowFileOps::WindowFileOps(QWidget* owner) : owner_(owner) {}

WindowFileOps::~WindowFileOps() = default;

sys::FileOpsUi::Answer WindowFileOps::AskReplace(const QString& question, const QString& title)
{
    const int32_t answer = forms::MsgBox(
        question, forms::vbYesNoCancel | forms::vbExclamation | forms::vbDefaultButton2, title, owner_);
    return answer == forms::vbYes ? Answer::Yes : answer == forms::vbNo ? Answer::No : Answer::Cancel;
}

bool WindowFileOps::ConfirmDelete(const QString& question, const QString& title, bool toTrash)
{
    // "Nein" is the default: Return keeps the files.
    return forms::MsgBox(question,
                         forms::vbYesNo | forms::vbDefaultButton2 |
                             (toTrash ? forms::vbQuestion : forms::vbExclamation),
                         title, owner_) == forms::vbYes;
}

void WindowFileOps::ShowError(const QString& message, const QString& title)
{
    forms::MsgBox(message, forms::vbOKOnly | forms::vbCritical, title, owner_);
}

bool WindowFileOps::ShowProgress(const QString& title, const QString& label, int permille)
{
    if (!progress_) {
        progress_ =
            std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, 1000, owner_);
        progress_->setWindowTitle(title);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        // One width for the whole operation, whatever the names: the window
        // and its "Abbrechen" stay where they are, a long name is shortened
        // in its middle.
        label_ = new QLabel(progress_.get());
        label_->setTextFormat(Qt::PlainText);
        progress_->setLabel(label_);
        const QFontMetrics metrics(label_->font());
        progress_->setFixedWidth(std::max(progress_->sizeHint().width(), metrics.averageCharWidth() * 50));
        progress_->show();
    }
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
