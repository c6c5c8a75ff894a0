#pragma once
// Shared inner workings of the forms runtime.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QStringList>

#include <QPointF>
#include <functional>

class QWidget;
class QAbstractScrollArea;
class QMimeData;
class QKeyEvent;
class QDropEvent;

namespace forms {

class Form;
class Control;

namespace detail {

// Widget property (a QPoint): where the inside of a framed container begins.
inline constexpr const char* ClientOriginProperty = "korviClientOrigin";

// The program's main event loop runs (Application::Run).
extern bool loopRunning;

QFont MakeFont(const QString& name, float size, bool bold, bool italic);
QColor ToColor(unsigned int colorref);
QStringList LocalFiles(const QMimeData* data);
int StartFileDrag(QWidget* source, const QStringList& files, bool allowMove);

// The drag of files over one drop target (a control or a form): raises its
// drag-over event as the drag enters, moves and leaves, and answers the drag
// by the effect the event leaves.
class DragOverTarget {
public:
    using Raise = std::function<void(const QStringList& files, int& effect, int button, int shift, float x,
                                     float y, int state)>;
    // A drag entering or moving at p (the target's pixels); false when the
    // target takes no drops or the drag brings no files.
    bool EnterOrMove(QDropEvent* event, bool dropMode, bool entering, QPointF p, const Raise& raise);
    // The drag left (true when one was over the target).
    bool Leave(const Raise& raise);
    // The drag was dropped: no leave follows.
    void Dropped() { files_.clear(); }

private:
    QStringList files_;
    QPointF position_;
};
QCursor CursorFor(int pointer, const QImage& icon, int hotX, int hotY);
void ApplyCursor(QWidget* widget, int pointer, const QImage& icon, int hotX, int hotY);
// A key event of a control (null: of the form itself) through the form's key
// preview, default and cancel keys and the control's key events; true when
// the event is used up.
bool RouteKey(Form* form, QKeyEvent* event, bool press, Control* control);
// A list or tree of the platform turned by the mouse wheel: its scroll bar
// moves by WheelRows() of its single steps (rows, for a view that scrolls by
// rows) a notch, through WheelScrolled like every other scroll bar.
void WheelScrollView(QAbstractScrollArea* view, int notches, bool horizontal);

} // namespace detail
} // namespace forms
