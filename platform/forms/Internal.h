#pragma once
// Shared inner workings of the forms runtime.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QStringList>

class QWidget;
class QMimeData;
class QKeyEvent;

namespace forms {

class Form;
class Control;

namespace detail {

// The program's main event loop runs (Application::Run).
extern bool loopRunning;

QFont MakeFont(const QString& name, float size, bool bold, bool italic);
QColor ToColor(unsigned int colorref);
QStringList LocalFiles(const QMimeData* data);
int StartFileDrag(QWidget* source, const QStringList& files, bool allowMove);
QCursor CursorFor(int pointer, const QImage& icon, int hotX, int hotY);
void ApplyCursor(QWidget* widget, int pointer, const QImage& icon, int hotX, int hotY);
// A key event of a control (null: of the form itself) through the form's key
// preview, default and cancel keys and the control's key events; true when
// the event is used up.
bool RouteKey(Form* form, QKeyEvent* event, bool press, Control* control);

} // namespace detail
} // namespace forms
