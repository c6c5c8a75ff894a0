/*
 * Wraps a Qt widget as a control with classic properties and events. The constructor installs a
 * ControlFilter on the widget, and WatchWidget puts the same filter on further ones. Their events
 * arrive in Dispatch, which raises the matching handlers and tells Qt by its result whether the
 * widget still gets the event. Font, colours, pointer and visibility are kept in fields as well as
 * in the widget, so they can be applied again. Positions count from the container's client origin,
 * inside its frame. The detail helpers translate fonts, cursors and file drags between the classic
 * values and Qt's.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"
#include "platform/forms/Keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QtDebug>
#include <cmath>
#include <utility>

namespace forms {

namespace detail {

void HandlerFailed(const char* what)
{
    qWarning("forms: an event handler failed: %s", what ? what : "unknown error");
}

// Leaves out URLs that are no local files, so a drag of nothing but web links gives an empty list,
// which EnterOrMove and the drop in Dispatch treat as no file drag.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

int AllowedEffects(Qt::DropActions actions)
{
    return ((actions & Qt::CopyAction) ? vbDropEffectCopy : 0) | ((actions & Qt::MoveAction) ? vbDropEffectMove : 0);
}

// Blocks in exec until the drag has ended, running events meanwhile. Copy is the proposed action
// even where a move is allowed; a cancelled or refused drag gives vbDropEffectNone.
int StartFileDrag(QWidget* source, const QStringList& files, bool allowMove)
{
    if (!source || files.isEmpty())
        return vbDropEffectNone;
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    // Not deleted here: Qt disposes of the drag object after the drag, and the mime data belongs
    // to it from setMimeData on.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    const Qt::DropActions actions = allowMove ? (Qt::CopyAction | Qt::MoveAction) : Qt::CopyAction;
    switch (drag->exec(actions, Qt::CopyAction)) {
    case Qt::CopyAction:
        return vbDropEffectCopy;
    case Qt::MoveAction:
        return vbDropEffectMove;
    default:
        return vbDropEffectNone;
    }
}

// False means the drag is not ours (drops are off, or it has no local files) and the widget may
// handle it; true means the handler was asked, even if the answer is a refusal. The files and
// position are kept because a leave event brings neither, and Leave must still report them.
bool DragOverTarget::EnterOrMove(QDropEvent* event, bool dropMode, bool entering, QPointF p,
                                 const Raise& raise)
{
    const QStringList files = LocalFiles(event->mimeData());
    if (!dropMode || files.isEmpty())
        return false;
    files_ = files;
    position_ = p;
    // The handler gets the effect by reference and may change it. The drag is accepted only if the
    // source permits the effect it leaves: a handler that sets vbDropEffectMove on a drag that can
    // only be copied causes a refusal, not a copy.
    int effect = event->dropAction() == Qt::MoveAction ? vbDropEffectMove : vbDropEffectCopy;
    raise(files, effect, ButtonFromQt(event->buttons()), ShiftFromQt(event->modifiers()), float(p.x()),
          float(p.y()), entering ? vbEnter : vbOver);
    const Qt::DropActions possible = event->possibleActions();
    if (effect == vbDropEffectMove && (possible & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (effect == vbDropEffectCopy && (possible & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return true;
}

bool DragOverTarget::Leave(const Raise& raise)
{
    if (files_.isEmpty())
        return false;
    // Emptied before the handler runs, so a second leave finds no files and raises nothing.
    const QStringList files = std::exchange(files_, QStringList());
    int effect = vbDropEffectNone;
    raise(files, effect, 0, 0, float(position_.x()), float(position_.y()), vbLeave);
    return true;
}

// The size is in points, turned into pixels at 96 dots per inch: 12 points give 12 * 96 / 72 = 16,
// and 8.25 give 11. The height is negative because a LOGFONT then means the characters' height,
// not that of the whole line cell.
QFont MakeFont(const QString& name, float size, bool bold, bool italic)
{
    gdi::LOGFONT lf;
    lf.lfHeight = -int(std::lround(size * 96.0f / 72.0f));
    lf.lfWeight = bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfFaceName = name;
    return gdi::ToQFont(lf);
}

QColor ToColor(gdi::COLORREF c)
{
    return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

QCursor CursorFor(int pointer, const QImage& icon, int hotX, int hotY)
{
    switch (pointer) {
    case vbArrow:
        return Qt::ArrowCursor;
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbIconPointer:
        return Qt::ArrowCursor;
    case vbSizePointer:
    case vbSizeAll:
        return Qt::SizeAllCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    case vbHandPointer:
        return Qt::PointingHandCursor;
    case vbCustom:
        if (!icon.isNull())
            return QCursor(QPixmap::fromImage(icon), hotX, hotY);
        return Qt::ArrowCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// vbDefault removes the widget's own cursor, so that it shows its parent's; vbArrow instead forces
// the arrow. A custom pointer without a picture counts as default here, so CursorFor's arrow for
// that case is not reached from this function.
void ApplyCursor(QWidget* widget, int pointer, const QImage& icon, int hotX, int hotY)
{
    if (!widget)
        return;
    if (pointer == vbDefault || (pointer == vbCustom && icon.isNull()))
        widget->unsetCursor();
    else
        widget->setCursor(CursorFor(pointer, icon, hotX, hotY));
}

} // namespace detail

// Routes the events of a control's widgets to the control.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(Control* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return control_->Dispatch(watched, event); }

private:
    Control* control_;
};

// The widget must not be null, and the control owns it from here on. Mouse tracking brings moves
// while no button is held. SetContainer comes last because it gives the widget its parent and
// visibility.
Control::Control(QWidget* widget, Container* container)
    : widget_(widget), filter_(new ControlFilter(this)), drag_(new detail::DragOverTarget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(filter_.get());
    // The control's address, kept on the widget as a number, leads back from a bare QWidget to its
    // control.
    widget->setProperty("formsControl", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    widget->setFont(detail::MakeFont(fontName_, fontSize_, false, false));
    SetContainer(container);
}

// The form must not keep pointers to a control that is gone, so its default and cancel roles are
// cleared first. This asks the container for its form, so a container still set here must be
// alive.
Control::~Control()
{
    if (Form* form = Parent()) {
        if (form->DefaultControl() == this)
            form->SetDefaultControl(nullptr);
        if (form->CancelControl() == this)
            form->SetCancelControl(nullptr);
    }
    delete widget_.data();
}

void Control::RaiseSoon(std::function<void()> handler)
{
    if (!widget_ || !handler)
        return;
    // A timer of no interval runs after the input, paints and timers that
    // are due (an event posted now would run before them); it belongs to
    // the widget, so it goes with the control.
    auto* timer = new QTimer(widget_.data());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, handler = std::move(handler)] {
        // Only queues the deletion, so the handler, which is held in the timer's connection, still
        // exists when Fire calls it.
        timer->deleteLater();
        Fire(handler);
    });
    timer->start(0);
}

QWidget* Control::Widget() const
{
    return widget_.data();
}

// For widgets inside the control's own, such as the viewport of a scroll area: their events take
// the same path through Dispatch, which converts mouse positions to the main widget.
void Control::WatchWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->setMouseTracking(true);
    widget->installEventFilter(filter_.get());
}

QRect Control::ScreenRect() const
{
    if (!widget_)
        return QRect();
    return QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
}

QPoint Control::MapFromScreen(QPoint screen) const
{
    return widget_ ? widget_->mapFromGlobal(screen) : QPoint();
}

QRect Control::ScreenBounds() const
{
    return widget_ && widget_->screen() ? widget_->screen()->geometry() : QRect();
}

// Gives p, a point in this control, in the coordinates of the widget that holds the other one.
// That holder must be an ancestor of this control's widget, as Qt's mapTo requires; nothing is
// returned if either widget or the holder is missing.
std::optional<QPoint> Control::MapToPlaceOf(const Control& other, QPoint p) const
{
    QWidget* host = other.widget_ ? other.widget_->parentWidget() : nullptr;
    if (!widget_ || !host)
        return std::nullopt;
    return widget_->mapTo(host, p);
}

QPoint Container::ClientToScreen(QPoint client) const
{
    const QWidget* widget = ClientWidget();
    return widget ? widget->mapToGlobal(client) : client;
}

QRect Container::ClientScreenRect() const
{
    const QWidget* client = ClientWidget();
    return client ? QRect(ClientToScreen(QPoint(0, 0)), client->size()) : QRect();
}

QPoint Container::ClientFromScreen(QPoint screen) const
{
    const QWidget* client = ClientWidget();
    return client ? client->mapFromGlobal(screen) : QPoint();
}

// The ancestor test comes first because mapTo works only towards an ancestor; a control elsewhere
// gives an empty rectangle.
QRect Container::RectOf(const Control& control) const
{
    QWidget* widget = control.Widget();
    QWidget* client = ClientWidget();
    if (!widget || !client || !client->isAncestorOf(widget))
        return QRect();
    return QRect(widget->mapTo(client, QPoint(0, 0)), widget->size());
}

namespace {

// Where the inside of a container widget begins: a picture box with a frame
// places its controls and reports the mouse inside the frame (PictureBox
// sets the property with its frame).
QPoint ClientOrigin(const QWidget* w)
{
    return w ? w->property(detail::ClientOriginProperty).toPoint() : QPoint();
}

} // namespace

// With a frame of 2 pixels around the container's inside, a widget at x 12 has Left 10, and
// Move(10, ...) puts it back at 12. Containers without the property have the origin (0, 0).
int Control::Left() const
{
    return widget_ ? widget_->x() - ClientOrigin(widget_->parentWidget()).x() : 0;
}
int Control::Top() const
{
    return widget_ ? widget_->y() - ClientOrigin(widget_->parentWidget()).y() : 0;
}
int Control::Width() const
{
    return widget_ ? widget_->width() : 0;
}
int Control::Height() const
{
    return widget_ ? widget_->height() : 0;
}
void Control::SetLeft(int left)
{
    Move(left, Top());
}
void Control::SetTop(int top)
{
    Move(Left(), top);
}
void Control::SetWidth(int width)
{
    Move(Left(), Top(), width, Height());
}
void Control::SetHeight(int height)
{
    Move(Left(), Top(), Width(), height);
}

void Control::Move(int left, int top)
{
    if (widget_)
        widget_->move(QPoint(left, top) + ClientOrigin(widget_->parentWidget()));
}

// Negative sizes become 0. The sizes compared are the widget's real ones, since its minimum or
// maximum may override the request: SizeSet is called only if something changed, and a mere move
// does not call it.
void Control::Move(int left, int top, int width, int height)
{
    if (!widget_)
        return;
    const QSize before = widget_->size();
    const QPoint origin = ClientOrigin(widget_->parentWidget());
    widget_->setGeometry(left + origin.x(), top + origin.y(), std::max(0, width), std::max(0, height));
    if (widget_->size() != before)
        SizeSet();
}

// Showing a widget without a parent would open it as a window of its own, so the wish is only
// remembered then; SetContainer applies it once there is a parent.
void Control::SetVisible(bool visible)
{
    visible_ = visible;
    if (widget_ && widget_->parentWidget())
        widget_->setVisible(visible);
}

// Also false while a parent widget is disabled, because Qt passes that state down to the children.
bool Control::Enabled() const
{
    return widget_ && !widget_->testAttribute(Qt::WA_Disabled);
}

void Control::SetEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

void Control::ZOrder(int position)
{
    if (!widget_)
        return;
    if (position == vbSendToBack)
        widget_->lower();
    else
        widget_->raise();
}

void Control::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

// The focus may sit on a widget inside the control's own, which counts as well.
bool Control::HasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return widget_ && focus && (focus == widget_ || widget_->isAncestorOf(focus));
}

bool Control::UnderCursor() const
{
    if (!widget_ || !widget_->isVisible())
        return false;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    return under && (under == widget_ || widget_->isAncestorOf(under));
}

QString Control::ToolTipText() const
{
    return widget_ ? widget_->toolTip() : QString();
}

void Control::SetToolTipText(const QString& text)
{
    if (widget_)
        widget_->setToolTip(text);
}

void Control::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    ApplyCursor();
}

void Control::SetMouseIcon(const QImage& picture, int hotX, int hotY)
{
    mouseIcon_ = picture;
    hotX_ = hotX;
    hotY_ = hotY;
    ApplyCursor();
}

void Control::SetMouseIcon(const gdi::Picture* picture, int hotX, int hotY)
{
    SetMouseIcon(picture && picture->Handle() ? picture->Handle()->image : QImage(), hotX, hotY);
}

void Control::ApplyCursor()
{
    detail::ApplyCursor(widget_, mousePointer_, mouseIcon_, hotX_, hotY_);
}

// An empty region removes the mask and shows the whole widget; it does not hide it. The overload
// for a region handle relies on this: an invalid handle gives the full shape again.
void Control::SetRegion(const QRegion& region)
{
    if (!widget_)
        return;
    if (region.isEmpty())
        widget_->clearMask();
    else
        widget_->setMask(region);
}

std::shared_ptr<gdi::Picture> Control::Grab(const QRect& area) const
{
    if (!widget_)
        return nullptr;
    return gdi::Picture::FromImage(widget_->grab(area.isNull() ? widget_->rect() : area).toImage());
}

void Control::SetRegion(gdi::HRGN region)
{
    SetRegion(gdi::IsValidObject(region) ? region->region : QRegion());
}

// Reparenting in Qt moves the widget to (0, 0) and hides it, so its position is saved before and
// restored after, and visible_ is applied again. With a null container the widget stays hidden
// without a parent, but keeps its position and its wish to be visible.
void Control::SetContainer(Container* container)
{
    container_ = container;
    if (!widget_)
        return;
    const QPoint position = widget_->pos();
    QWidget* parent = container ? container->ClientWidget() : nullptr;
    widget_->setParent(parent);
    widget_->move(position);
    if (parent)
        widget_->setVisible(visible_);
    ContainerChanged();
}

Form* Control::Parent() const
{
    return container_ ? container_->ParentForm() : nullptr;
}

void Control::SetOLEDropMode(bool accept)
{
    dropMode_ = accept;
    if (widget_)
        widget_->setAcceptDrops(accept);
    // A list's or tree's drops arrive at the viewport that shows its rows.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_))
        area->viewport()->setAcceptDrops(accept);
}

// OLECompleteDrag is fired after a cancelled drag too, then with vbDropEffectNone, so a handler
// can always finish what it began; an empty file list starts no drag and fires nothing.
int Control::StartFileDrag(const QStringList& files, bool allowMove)
{
    int effect = detail::StartFileDrag(widget_, files, allowMove);
    if (!files.isEmpty())
        Fire(OLECompleteDrag, effect);
    return effect;
}

// The values are stored before the widget is checked, and the size is held between 1 and 1000
// points. Underline and strikethrough are read from their fields, which is why their setters just
// call this again with the stored font, and FontChanged runs for them too.
void Control::SetFont(const QString& name, float size, bool bold, bool italic)
{
    fontName_ = name;
    fontSize_ = std::clamp(size, 1.0f, 1000.0f);
    fontBold_ = bold;
    fontItalic_ = italic;
    if (!widget_)
        return;
    QFont font = detail::MakeFont(fontName_, fontSize_, fontBold_, fontItalic_);
    font.setUnderline(fontUnderline_);
    font.setStrikeOut(fontStrikethru_);
    widget_->setFont(font);
    FontChanged();
}

void Control::SetFontUnderline(bool underline)
{
    fontUnderline_ = underline;
    SetFont(fontName_, fontSize_, fontBold_, fontItalic_);
}

void Control::SetFontStrikethru(bool strikethru)
{
    fontStrikethru_ = strikethru;
    SetFont(fontName_, fontSize_, fontBold_, fontItalic_);
}

void Control::SetForeColor(gdi::COLORREF color)
{
    // Keeps the three colour bytes and drops the top one: 0x020000FF becomes 0x0000FF, which is
    // red, as red is the lowest byte.
    foreColor_ = color & 0xFFFFFF;
    if (!widget_)
        return;
    QPalette palette = widget_->palette();
    const QColor c = detail::ToColor(foreColor_);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
    widget_->setPalette(palette);
    widget_->update();
}

void Control::SetBackColor(gdi::COLORREF color)
{
    backColor_ = color & 0xFFFFFF;
    if (!widget_)
        return;
    QPalette palette = widget_->palette();
    const QColor c = detail::ToColor(backColor_);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    widget_->setPalette(palette);
    // A frame shows the colour it is given over its whole face.
    if (qobject_cast<QGroupBox*>(widget_))
        widget_->setAutoFillBackground(true);
    widget_->update();
}

void Control::FillBackground(bool fill)
{
    if (widget_)
        widget_->setAutoFillBackground(fill);
}

// Raises Click alone, without the MouseDown and MouseUp that accompany a click by mouse.
void Control::PressByKey()
{
    Raise(Click);
}

// True keeps the event from the widget, false lets the widget handle it after the handlers have
// run.
bool Control::Dispatch(QObject* watched, QEvent* event)
{
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source || !widget_)
        return false;
    detail::BusyScope scope(Parent());
    if (event->isInputEvent())
        NoteInputTime(static_cast<QInputEvent*>(event)->timestamp());
    // Converts a point of the source widget to the control's inside. A press at (5, 5) in a
    // viewport that lies at (1, 1) is (6, 6) in the main widget, and (4, 4) if that has a client
    // origin of (2, 2).
    const auto position = [&](const QPointF& p) {
        return (source == widget_ ? p : QPointF(source->mapTo(widget_, p.toPoint()))) -
               QPointF(ClientOrigin(widget_));
    };
    const auto raiseDragOver = [this](const QStringList& files, int& effect, int button, int shift, float x,
                                      float y, int state) {
        Raise(OLEDragOver, files, effect, button, shift, x, y, state);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPointF p = position(e->position());
        const int shift = ShiftFromQt(e->modifiers());
        // Qt sends a double click in place of the second press. The handlers therefore see
        // MouseDown, MouseUp, Click, DblClick, MouseUp: the flag below becomes false on the double
        // click, so its release raises no second Click.
        if (event->type() == QEvent::MouseButtonDblClick)
            Raise(DblClick);
        else
            Raise(MouseDown, ButtonFromQt(e->button()), shift, float(p.x()), float(p.y()));
        if (e->button() == Qt::LeftButton)
            pressedInside_ = event->type() == QEvent::MouseButtonPress;
        return KeepsMouse();
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPointF p = position(e->position());
        Raise(MouseUp, ButtonFromQt(e->button()), ShiftFromQt(e->modifiers()), float(p.x()), float(p.y()));
        if (e->button() == Qt::LeftButton) {
            // A click needs a left press that began here and a release within the widget; dragging
            // out before letting go cancels it. Controls whose RaisesOwnClick is false get none
            // from here. The widget is checked again since the MouseUp handler has run in between.
            const bool click =
                pressedInside_ && RaisesOwnClick() && widget_ && widget_->rect().contains(p.toPoint());
            // Cleared before Click is raised, because its handler may run events itself and
            // another release must not count as a second click.
            pressedInside_ = false;
            if (click)
                Raise(Click);
        }
        return KeepsMouse();
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPointF p = position(e->position());
        // Passes the buttons being held, since a move event has no single button that caused it.
        Raise(MouseMove, ButtonFromQt(e->buttons()), ShiftFromQt(e->modifiers()), float(p.x()), float(p.y()));
        return KeepsMouse();
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        Form* form = Parent();
        auto* e = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (detail::RouteKey(form, e, press, this))
            return true;
        // The control's own widget takes the key (typing, arrows). A key it
        // leaves goes to the window, unless the window saw it first, and
        // never to the controls around this one: only the control with the
        // focus and its window hear a key, each once.
        event->accept();
        // Called directly, this skips the event filters, so the key does not come back to
        // Dispatch. Whether the widget used the key shows in the accepted flag, set beforehand and
        // cleared by a widget that ignores it.
        watched->event(event);
        if (!event->isAccepted() && form && !form->KeyPreview)
            detail::RouteKey(form, e, press, nullptr);
        // Accepted in any case, because Qt would offer an ignored key to the parent widget.
        event->accept();
        return true;
    }
    case QEvent::Wheel: {
        if (!MouseWheel)
            return false;
        auto* e = static_cast<QWheelEvent*>(event);
        QPoint delta = e->angleDelta();
        // Shift turns the wheel sideways, as the desktop does.
        if (delta.x() == 0 && (e->modifiers() & Qt::ShiftModifier))
            delta = QPoint(delta.y(), 0);
        const bool horizontal = delta.x() != 0 && std::abs(delta.x()) >= std::abs(delta.y());
        int& rest = horizontal ? wheelRest_.rx() : wheelRest_.ry();
        // Touchpads send fractions of a notch, which are added up for each direction until they
        // make a whole one of 120. Three deltas of 50 give 150: one notch is raised and 30 stays
        // for the next event. Division rounds towards zero, so -130 gives -1 and leaves -10.
        rest += horizontal ? delta.x() : delta.y();
        const int notches = rest / QWheelEvent::DefaultDeltasPerStep;
        rest -= notches * QWheelEvent::DefaultDeltasPerStep;
        // The sign is turned: Qt counts rolling away from the user as positive, the handler gets
        // -1 for it.
        if (notches != 0)
            Raise(MouseWheel, -notches, horizontal);
        e->accept();
        return true;
    }
    case QEvent::FocusIn:
        // Focus on a watched inner widget raises nothing; only the main widget's own focus events
        // count. For the loss, FocusLeaving is asked first and can hold LostFocus back.
        if (source == widget_)
            Raise(GotFocus);
        return false;
    case QEvent::FocusOut:
        if (source == widget_ && FocusLeaving())
            Raise(LostFocus);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        dragAllowed_ = detail::AllowedEffects(e->possibleActions());
        return drag_->EnterOrMove(e, dropMode_, event->type() == QEvent::DragEnter, position(e->position()),
                                  raiseDragOver);
    }
    case QEvent::DragLeave:
        return drag_->Leave(raiseDragOver);
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList files = detail::LocalFiles(e->mimeData());
        // A drop ends the drag with no leave event, so the target is told here, before the checks,
        // even if the drop is then turned down.
        drag_->Dropped();
        if (!dropMode_ || files.isEmpty())
            return false;
        dragAllowed_ = detail::AllowedEffects(e->possibleActions());
        // DropEffect starts with Qt's proposed action and is read again after the handler, which
        // may change it. As while dragging, an effect the source does not permit leads to a
        // refusal.
        DropEffect = e->dropAction() == Qt::MoveAction ? vbDropEffectMove : vbDropEffectCopy;
        const QPointF p = position(e->position());
        Raise(OLEDragDrop, files, ButtonFromQt(e->buttons()), ShiftFromQt(e->modifiers()), float(p.x()),
              float(p.y()));
        if (DropEffect == vbDropEffectMove && (e->possibleActions() & Qt::MoveAction)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else if (DropEffect == vbDropEffectCopy && (e->possibleActions() & Qt::CopyAction)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            // The source then gets IgnoreAction, which a drag begun by StartFileDrag reports as
            // vbDropEffectNone, so it will not take the files as moved.
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace forms
