/*
 * Withholds one window's events by filtering those of the whole application: the original is
 * stopped and a copy queued. HeldWindowInput only owns the Filter, whose constructor starts the
 * hold and whose destructor ends it by posting the copies.
 */
#include "platform/forms/HeldInput.h"

#include "platform/forms/Control.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace forms {

class HeldWindowInput::Filter : public QObject {
public:
    explicit Filter(QWidget* inWindow) : window_(inWindow ? inWindow->window() : nullptr)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Filter() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        // postEvent takes ownership of the copy, hence the release. A receiver destroyed meanwhile
        // reads as null, and its copy is freed with held_.
        for (auto& [receiver, event] : held_)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
    }
    bool Cut() const { return cut_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The type first: every event of the program passes here while
        // input is held, and most are none of these.
        bool cuts = false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            cuts = true;
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // With no window, or once it is destroyed, nothing is held. A press in another window
            // returns here too, before cut_ is touched.
            if (!window_ || !InWindow(receiver))
                return false;
            break;
        case QEvent::Close:
        case QEvent::Resize:
            if (window_ && (receiver == window_ || receiver == window_->windowHandle()))
                break;
            return false;
        default:
            return false;
        }
        cut_ = cut_ || cuts;
        // The event belongs to its sender and may be gone once the filter returns, so a clone is
        // kept.
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    bool InWindow(const QObject* receiver) const
    {
        // Child widgets count through window(); a dialog is its own window and so keeps its input.
        if (receiver->isWidgetType())
            return static_cast<const QWidget*>(receiver)->window() == window_;
        return receiver->isWindowType() && receiver == window_->windowHandle();
    }
    QPointer<QWidget> window_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
    bool cut_ = false;
};

HeldWindowInput::HeldWindowInput(const Control& inWindow) : filter_(std::make_unique<Filter>(inWindow.Widget())) {}

HeldWindowInput::~HeldWindowInput() = default;

bool HeldWindowInput::Cut() const
{
    return filter_->Cut();
}

} // namespace forms
