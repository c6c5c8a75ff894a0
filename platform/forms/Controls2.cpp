// Shapes, lines, timers, sliders, progress and scroll bars.
#include "platform/forms/Controls.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace forms {

namespace {

// Styles without a case of their own, vbBSSolid and vbBSInsideSolid among them, come out as a
// solid line, so a value stored unchecked by SetBorderStyle still draws.
Qt::PenStyle PenStyleOf(int borderStyle)
{
    switch (borderStyle) {
    case vbBSTransparent:
        return Qt::NoPen;
    case vbBSDash:
        return Qt::DashLine;
    case vbBSDot:
        return Qt::DotLine;
    case vbBSDashDot:
        return Qt::DashDotLine;
    case vbBSDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Unlike PenStyleOf, which falls back to a solid line, an unknown style here gives NoBrush, and
// the shape's paint code then skips the fill altogether.
Qt::BrushStyle BrushStyleOf(int fillStyle)
{
    switch (fillStyle) {
    case vbFSSolid:
        return Qt::SolidPattern;
    case vbHorizontalLine:
        return Qt::HorPattern;
    case vbVerticalLine:
        return Qt::VerPattern;
    case vbUpwardDiagonal:
        return Qt::BDiagPattern;
    case vbDownwardDiagonal:
        return Qt::FDiagPattern;
    case vbCross:
        return Qt::CrossPattern;
    case vbDiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

} // namespace

// ---------------------------------------------------------------- Shape

class ShapeWidget : public QWidget {
public:
    // The drawing takes no mouse events, so clicks reach whatever lies beneath the shape. The
    // shape pointer stays null until the body of Shape's constructor sets it, hence the test in
    // paintEvent.
    ShapeWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    Shape* shape = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shape)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A transparent border counts as width 0: the outline then fills the whole widget and
        // nothing is stroked.
        const int bw = shape->borderStyle_ == vbBSTransparent ? 0 : std::max(1, shape->borderWidth_);
        // A stroke lies half on each side of its path, so the path is inset by half the border to
        // keep the stroke inside the widget. With 60 x 40 pixels and a border of 3, the path
        // starts at 1.5, 1.5 and measures 57 x 37, and its stroke just reaches the edges.
        QRectF r = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        const int kind = shape->kind_;
        // The equal-sided kinds use the shorter side, centred in the widget: 57 x 37 becomes a
        // square of 37 starting at x = 11.5.
        if (kind == vbShapeSquare || kind == vbShapeCircle || kind == vbShapeRoundedSquare) {
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        QPainterPath path;
        if (kind == vbShapeOval || kind == vbShapeCircle)
            path.addEllipse(r);
        else if (kind == vbShapeRoundedRectangle || kind == vbShapeRoundedSquare) {
            const qreal radius = std::min(r.width(), r.height()) / 6;
            path.addRoundedRect(r, radius, radius);
        } else
            path.addRect(r);
        // The order matters: BackColor goes down first, so it shows through the gaps of a hatched
        // fill, while a solid fill covers it. The border is stroked last, over the edges of both.
        if (shape->backStyle_ == vbOpaque)
            painter.fillPath(path, detail::ToColor(shape->BackColor()));
        const Qt::BrushStyle fill = BrushStyleOf(shape->fillStyle_);
        if (fill != Qt::NoBrush)
            painter.fillPath(path, QBrush(detail::ToColor(shape->fillColor_), fill));
        if (bw > 0) {
            QPen pen(detail::ToColor(shape->borderColor_), bw, PenStyleOf(shape->borderStyle_));
            // Qt's default join is bevelled, which would cut the corners of a thick rectangle.
            pen.setJoinStyle(Qt::MiterJoin);
            painter.strokePath(path, pen);
        }
    }
};

// The widget exists before the Shape is complete, so it learns of its owner only here. From then
// on it reads the private fields at every paint, which is why the setters just store a value and
// ask for a repaint.
Shape::Shape(Container* container) : Control(new ShapeWidget, container)
{
    static_cast<ShapeWidget*>(Widget())->shape = this;
    backColor_ = gdi::RGB(255, 255, 255);
    Widget()->resize(60, 40);
}

void Shape::SetShape(int kind)
{
    // The clamp relies on the kinds being consecutive numbers from vbShapeRectangle to
    // vbShapeRoundedSquare; a value outside them becomes the nearer end.
    kind_ = std::clamp(kind, int(vbShapeRectangle), int(vbShapeRoundedSquare));
    Widget()->update();
}

void Shape::SetBorderColor(gdi::COLORREF color)
{
    // Only the low 24 bits, the three colour bytes of a COLORREF, are kept.
    borderColor_ = color & 0xFFFFFF;
    Widget()->update();
}

void Shape::SetBorderStyle(int style)
{
    borderStyle_ = style;
    Widget()->update();
}

void Shape::SetBorderWidth(int width)
{
    // The widget keeps its size whatever the width, as the border grows inwards; a repaint is
    // enough, unlike in Line.
    borderWidth_ = std::clamp(width, 1, 100);
    Widget()->update();
}

void Shape::SetFillColor(gdi::COLORREF color)
{
    fillColor_ = color & 0xFFFFFF;
    Widget()->update();
}

void Shape::SetFillStyle(int style)
{
    fillStyle_ = style;
    Widget()->update();
}

void Shape::SetBackStyle(int style)
{
    backStyle_ = style;
    Widget()->update();
}

// ---------------------------------------------------------------- Line

class LineWidget : public QWidget {
public:
    LineWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    forms::Line* line = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!line || line->borderStyle_ == vbBSTransparent)
            return;
        QPainter painter(this);
        QPen pen(detail::ToColor(line->borderColor_), line->borderWidth_, PenStyleOf(line->borderStyle_));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // The end points are in the container's coordinates, but painting is relative to this
        // widget, so its position is subtracted.
        const QPoint origin = pos();
        // Odd widths are centred on the middle of a pixel, so they cover whole pixels: a
        // horizontal line of width 3 at y = 10 runs from 9 to 12, rows 9, 10 and 11. Even widths
        // need no shift.
        const qreal half = line->borderWidth_ % 2 ? 0.5 : 0.0;
        painter.drawLine(QPointF(line->x1_ - origin.x() + half, line->y1_ - origin.y() + half),
                         QPointF(line->x2_ - origin.x() + half, line->y2_ - origin.y() + half));
    }
};

Line::Line(Container* container) : Control(new LineWidget, container)
{
    static_cast<LineWidget*>(Widget())->line = this;
    Place();
}

void Line::SetPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Place();
}

// Fits the widget around the line. It must run after any change to the end points or the width,
// since the widget clips whatever falls outside it.
void Line::Place()
{
    // Half the width plus one pixel to spare on each side. With width 3 the pad is 2, so a line
    // from (10, 10) to (50, 10) gets a widget from (8, 8) to (52, 12). The pad also gives
    // horizontal and vertical lines an area to paint in.
    const int pad = borderWidth_ / 2 + 1;
    // The end points may come in any order, so the corners are sorted first.
    const QRect box =
        QRect(QPoint(std::min(x1_, x2_), std::min(y1_, y2_)), QPoint(std::max(x1_, x2_), std::max(y1_, y2_)))
            .adjusted(-pad, -pad, pad, pad);
    Widget()->setGeometry(box);
    // The explicit repaint is needed when the line flips to the other diagonal of the same box:
    // the geometry is then unchanged and would cause no repaint by itself.
    Widget()->update();
}

void Line::SetBorderColor(gdi::COLORREF color)
{
    borderColor_ = color & 0xFFFFFF;
    Widget()->update();
}

void Line::SetBorderWidth(int width)
{
    borderWidth_ = std::clamp(width, 1, 100);
    // The pad depends on the width, so the widget has to be fitted again, not just repainted.
    Place();
}

void Line::SetBorderStyle(int style)
{
    borderStyle_ = style;
    Widget()->update();
}

// ---------------------------------------------------------------- Timer

Timer::Timer(Container* container, int interval, bool enabled)
    : container_(container), timer_(std::make_unique<QTimer>()), interval_(std::max(0, interval)),
      enabled_(enabled)
{
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // The form is looked up at every tick through the stored container pointer, so the
        // container has to outlive the timer. Without a container there is no form, and the tick
        // is raised without the unload test.
        Form* form = container_ ? container_->ParentForm() : nullptr;
        // The timers of an unloaded form are gone.
        if (form && form->WasUnloaded())
            return;
        detail::BusyScope scope(form);
        Raise(OnTimer);
    });
    Apply();
}

// Defined here because the header only forward declares QTimer, and unique_ptr needs the complete
// type to delete it. Deleting the QTimer also ends the connection whose lambda holds this object.
Timer::~Timer() = default;

void Timer::SetInterval(int milliseconds)
{
    interval_ = std::clamp(milliseconds, 0, 65535);
    Apply();
}

void Timer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Apply();
}

// Brings the QTimer in line with both properties. Interval 0 has to stop it explicitly, since a
// QTimer started with 0 would fire whenever the event loop is idle.
void Timer::Apply()
{
    // Setting either property starts the interval anew.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

// ---------------------------------------------------------------- Slider

class SliderWidget : public QSlider {
public:
    SliderWidget() : QSlider(Qt::Horizontal) {}
    forms::Slider* owner = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Qt draws the whole slider first, so the band and its marks lie on top of it.
        QSlider::paintEvent(e);
        if (!owner || !owner->selectRange_ || maximum() <= minimum())
            return;
        // The selection range as a band on the track with end marks.
        QStyleOptionSlider option;
        // The option must carry the current range, value and orientation, or the style would
        // compute the groove and handle for another slider.
        initStyleOption(&option);
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        QPainter painter(this);
        const QColor band(51, 153, 255);
        if (orientation() == Qt::Horizontal) {
            // The centre of the handle can't reach the ends of the groove, so values map onto the
            // groove less one handle width, shifted by half a handle. With a groove of 150 from x
            // = 0, a handle of 10 and a range of 0 to 10, a selection from 2 to 5 runs from 5 + 28
            // = 33 to 5 + 70 = 75.
            const int span = groove.width() - handle.width();
            const int a = groove.x() + handle.width() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(), owner->selStart_, span);
            const int b = groove.x() + handle.width() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(),
                                                          owner->selStart_ + owner->selLength_, span);
            const int y = groove.center().y();
            // An empty selection still shows as a band one pixel wide.
            painter.fillRect(QRect(a, y - 2, std::max(1, b - a), 5), band);
            painter.setPen(Qt::black);
            painter.drawLine(a, y - 5, a, y + 5);
            painter.drawLine(b, y - 5, b, y + 5);
        } else {
            const int span = groove.height() - handle.height();
            const int a = groove.y() + handle.height() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(), owner->selStart_, span);
            const int b = groove.y() + handle.height() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(),
                                                          owner->selStart_ + owner->selLength_, span);
            const int x = groove.center().x();
            painter.fillRect(QRect(x - 2, a, 5, std::max(1, b - a)), band);
            painter.setPen(Qt::black);
            painter.drawLine(x - 5, a, x + 5, a);
            painter.drawLine(x - 5, b, x + 5, b);
        }
    }
};

Slider::Slider(Container* container) : Control(new SliderWidget, container)
{
    auto* slider = static_cast<SliderWidget*>(Widget());
    slider->owner = this;
    slider_ = slider;
    slider->setRange(0, 10);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->resize(150, 32);
    // The value at the start of a drag is kept so that the release can tell whether the drag
    // changed anything.
    QObject::connect(slider, &QSlider::sliderPressed, [this] { dragStart_ = slider_->value(); });
    // Runs for changes made by code as well as by the user. Dragging from 3 to 7 raises Scroll on
    // the way and Change once at the release; dragging away and back to 3 raises only Scroll.
    QObject::connect(slider, &QSlider::valueChanged, [this](int) {
        if (slider_->isSliderDown())
            Fire(Scroll);
        else
            Fire(Change);
    });
    QObject::connect(slider, &QSlider::sliderReleased, [this] {
        if (slider_->value() != dragStart_)
            Fire(Change);
    });
}

int Slider::Min() const
{
    return slider_->minimum();
}
void Slider::SetMin(int min)
{
    slider_->setMinimum(min);
    // A new limit may cut into the selection, so it is clamped again, here as in SetMax.
    ClampSelection();
}
int Slider::Max() const
{
    return slider_->maximum();
}
void Slider::SetMax(int max)
{
    slider_->setMaximum(max);
    ClampSelection();
}
int Slider::Value() const
{
    return slider_->value();
}
void Slider::SetValue(int value)
{
    slider_->setValue(value);
}
int Slider::SmallChange() const
{
    return slider_->singleStep();
}
void Slider::SetSmallChange(int step)
{
    // A step below 1 is raised to 1, so the arrow keys always move the thumb forwards.
    slider_->setSingleStep(std::max(1, step));
}
int Slider::LargeChange() const
{
    return slider_->pageStep();
}
void Slider::SetLargeChange(int step)
{
    slider_->setPageStep(std::max(1, step));
}
int Slider::TickFrequency() const
{
    return slider_->tickInterval();
}
void Slider::SetTickFrequency(int frequency)
{
    // With 0, Qt chooses the tick distance itself from the small and large steps.
    slider_->setTickInterval(std::max(0, frequency));
}

void Slider::SetTickStyle(int style)
{
    // Qt's above and below also stand for left and right, so the same mapping serves a vertical
    // slider. The default covers sldBottomRight and unknown styles.
    switch (style) {
    case sldTopLeft:
        slider_->setTickPosition(QSlider::TicksAbove);
        break;
    case sldBoth:
        slider_->setTickPosition(QSlider::TicksBothSides);
        break;
    case sldNoTicks:
        slider_->setTickPosition(QSlider::NoTicks);
        break;
    default:
        slider_->setTickPosition(QSlider::TicksBelow);
        break;
    }
}

void Slider::SetOrientation(int orientation)
{
    slider_->setOrientation(orientation == sldVertical ? Qt::Vertical : Qt::Horizontal);
}

void Slider::SetSelectRange(bool on)
{
    selectRange_ = on;
    slider_->update();
}

void Slider::SetSelStart(int start)
{
    selStart_ = start;
    ClampSelection();
}

void Slider::SetSelLength(int length)
{
    selLength_ = length;
    ClampSelection();
}

// Empties the selection but leaves SelectRange as it is.
void Slider::ClearSel()
{
    selStart_ = slider_->minimum();
    selLength_ = 0;
    slider_->update();
}

// Keeps Min <= start and start + length <= Max. The start comes first because the room left for
// the length depends on it: in 0 to 10, a start of 8 cuts a length of 5 to 2. The cut is
// permanent, so to set both, call SetSelStart before SetSelLength.
void Slider::ClampSelection()
{
    selStart_ = std::clamp(selStart_, slider_->minimum(), slider_->maximum());
    selLength_ = std::clamp(selLength_, 0, slider_->maximum() - selStart_);
    slider_->update();
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(Container* container) : Control(new QProgressBar, container)
{
    bar_ = static_cast<QProgressBar*>(Widget());
    bar_->setRange(0, 100);
    // A new QProgressBar has no progress yet and reports a value below its minimum; this makes
    // Value begin at 0.
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->resize(150, 20);
}

int ProgressBar::Min() const
{
    return bar_->minimum();
}
void ProgressBar::SetMin(int min)
{
    bar_->setMinimum(min);
}
int ProgressBar::Max() const
{
    return bar_->maximum();
}
void ProgressBar::SetMax(int max)
{
    bar_->setMaximum(max);
}
int ProgressBar::Value() const
{
    return bar_->value();
}
void ProgressBar::SetValue(int value)
{
    // QProgressBar ignores a value outside its range, so without the clamp an overshoot would
    // leave the bar short of full.
    bar_->setValue(std::clamp(value, bar_->minimum(), bar_->maximum()));
}

// ---------------------------------------------------------------- scroll bars

ScrollBar::ScrollBar(Container* container, bool vertical)
    : Control(new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal), container)
{
    bar_ = static_cast<QScrollBar*>(Widget());
    bar_->setRange(0, 32767);
    bar_->resize(vertical ? 17 : 120, vertical ? 120 : 17);
    // As in Slider, the change is a Scroll while the thumb is held and a Change otherwise,
    // including changes made through SetValue.
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int) {
        if (bar_->isSliderDown())
            Fire(Scroll);
        else
            Fire(Change);
    });
    // Change follows every release of the thumb, even when the value is back where the drag began;
    // Slider compares the two first.
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] { Fire(Change); });
    MouseWheel = [this](int notches, bool) { Wheel(notches); };
}

// Computed in 64 bits, so a large step times many notches can't overflow before the clamp. The
// limits may be given in either order. From 95 in 0 to 100, one notch with a step of 10 gives 105,
// clamped to 100.
int WheelScrolled(int value, int min, int max, int smallChange, int notches)
{
    const int64_t moved = int64_t(value) + int64_t(notches) * int64_t(smallChange);
    const int64_t low = std::min(min, max);
    const int64_t high = std::max(min, max);
    return int(std::clamp(moved, low, high));
}

int WheelRows()
{
    // At least one row, so the wheel still scrolls if the setting is 0.
    return std::max(1, QApplication::wheelScrollLines());
}

// Does nothing without a view. A notch moves by the bar's single step times WheelRows: with a step
// of 1 and 3 rows, two notches move the view by 6.
void detail::WheelScrollView(QAbstractScrollArea* view, int notches, bool horizontal)
{
    QScrollBar* bar = view ? (horizontal ? view->horizontalScrollBar() : view->verticalScrollBar()) : nullptr;
    if (!bar)
        return;
    bar->setValue(WheelScrolled(bar->value(), bar->minimum(), bar->maximum(), bar->singleStep() * WheelRows(),
                                notches));
}

void ScrollBar::Wheel(int notches)
{
    // Going through SetValue raises Change as for any other move; at the end of the range the
    // value stays the same and no event follows.
    SetValue(WheelScrolled(Value(), Min(), Max(), SmallChange(), notches));
}

int ScrollBar::Min() const
{
    return bar_->minimum();
}
void ScrollBar::SetMin(int min)
{
    bar_->setMinimum(min);
}
int ScrollBar::Max() const
{
    return bar_->maximum();
}
void ScrollBar::SetMax(int max)
{
    bar_->setMaximum(max);
}
int ScrollBar::Value() const
{
    return bar_->value();
}
void ScrollBar::SetValue(int value)
{
    // Qt keeps the value inside the range and signals only a real change, so setting the current
    // value raises nothing.
    bar_->setValue(value);
}
int ScrollBar::SmallChange() const
{
    return bar_->singleStep();
}
void ScrollBar::SetSmallChange(int step)
{
    bar_->setSingleStep(std::max(1, step));
}
int ScrollBar::LargeChange() const
{
    return bar_->pageStep();
}
void ScrollBar::SetLargeChange(int step)
{
    bar_->setPageStep(std::max(1, step));
}

} // namespace forms
