/*
 * Ties a widget to a bitmap that holds everything drawn, so that a paint event copies the bitmap
 * and adds the frame. The widget forwards paint, resize and show events to its box through a
 * pointer that is null while the box is being built or destroyed. needPaint_ remembers that the
 * Paint handler is due; inPaint_ is set while it runs, so that it is not raised inside itself. A
 * resize swaps the pixels within the same bitmap object, so its handle stays the same.
 */
#include "platform/forms/PictureBox.h"
#include "platform/forms/Internal.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace forms {

// The widget of a picture box: presents the surface.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget()
    {
        // Qt does not clear the widget before painting, so Painting has to cover it all with the
        // surface and the frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
        resize(100, 100);
    }
    PictureBox* box = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (box)
            box->Painting();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (box)
            box->Resized();
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        if (box)
            box->needPaint_ = true;
    }
};

PictureBox::PictureBox(Container* container) : Control(new SurfaceWidget, container)
{
    QImage image(std::max(1, Widget()->width()), std::max(1, Widget()->height()), QImage::Format_RGB32);
    image.fill(gdi::ColorToPixel(backColor_));
    bitmap_ = gdi::CreateBitmapFromImage(image);
    dc_ = gdi::CreateBitmapDC(bitmap_);
    // Linked last, so that no event reaches a box still without its bitmap.
    static_cast<SurfaceWidget*>(Widget())->box = this;
}

PictureBox::~PictureBox()
{
    // The widget can still exist here; without the link, later events cannot reach the deleted
    // bitmap.
    if (auto* w = static_cast<SurfaceWidget*>(Widget()))
        w->box = nullptr;
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bitmap_);
}

gdi::HDC PictureBox::hDC()
{
    // update() only queues the painting, so what the caller draws right after this call is
    // included. Drawing later through a kept handle queues nothing.
    if (!autoRedraw_ && Widget())
        Widget()->update();
    return dc_;
}

const QImage& PictureBox::Surface() const
{
    return bitmap_->image;
}

int PictureBox::ScaleWidth() const
{
    return bitmap_->image.width();
}

int PictureBox::ScaleHeight() const
{
    return bitmap_->image.height();
}

void PictureBox::SetBorderStyle(int style)
{
    borderStyle_ = style == 1 ? 1 : 0;
    if (QWidget* w = Widget()) {
        const int m = borderStyle_ ? 2 : 0;
        w->setContentsMargins(m, m, m, m);
        w->setProperty(detail::ClientOriginProperty, QPoint(m, m));
        // New margins leave the widget's size alone, so no resize event adjusts the surface: a
        // 100x100 widget with the frame needs 96x96.
        Resized();
        w->update();
    }
}

void PictureBox::SetTabStop(bool tabStop)
{
    if (QWidget* w = Widget())
        w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void PictureBox::SetBackColor(gdi::COLORREF color)
{
    backColor_ = color & 0xFFFFFF;
    Cls();
}

void PictureBox::SetFont(const QString& name, float size, bool bold, bool italic)
{
    FontName = name;
    FontSize = size;
    FontBold = bold;
    FontItalic = italic;
}

void PictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    Cls();
}

void PictureBox::SetPicture(const gdi::Picture* picture)
{
    SetPicture(picture && picture->Handle() ? picture->Handle()->image : QImage());
}

void PictureBox::Cls()
{
    QImage& image = bitmap_->image;
    image.fill(gdi::ColorToPixel(backColor_));
    if (!picture_.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, picture_);
    }
    CurrentX = 0;
    CurrentY = 0;
    Changed();
}

void PictureBox::Changed()
{
    // While the Paint handler runs no update is queued, as the surface is presented after it
    // anyway.
    if (QWidget* w = Widget(); w && !inPaint_)
        w->update();
}

void PictureBox::Resized()
{
    QWidget* w = Widget();
    if (!w)
        return;
    const QSize size = w->contentsRect().size().expandedTo(QSize(1, 1));
    QImage& image = bitmap_->image;
    if (image.size() != size) {
        // Keep what still fits; the new area gets the back colour.
        QImage grown = gdi::NewSurfaceImage(size.width(), size.height());
        if (grown.isNull())
            return; // too large, or no memory for it: what is drawn stays
        grown.fill(gdi::ColorToPixel(backColor_));
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Going from 100x100 to 150x80 keeps columns 0 to 99 of rows 0 to 79; columns 100 to 149
        // show the back colour, without the background picture.
        painter.drawImage(0, 0, image);
        painter.end();
        image = grown;
        needPaint_ = true;
        Fire(Resize);
    }
}

void PictureBox::Painting()
{
    QWidget* w = Widget();
    if (!w)
        return;
    if (!autoRedraw_ && needPaint_ && !inPaint_) {
        // Cleared before the handler runs, so that a resize inside it can set the flag again for
        // the next painting.
        needPaint_ = false;
        inPaint_ = true;
        Fire(Paint);
        inPaint_ = false;
    }
    QPainter painter(w);
    const QRect inner = w->contentsRect();
    painter.drawImage(inner.topLeft(), bitmap_->image);
    if (borderStyle_ == 1) {
        const QRect r = w->rect();
        // The outer and inner lines together fill the 2-pixel margin from SetBorderStyle; bottom
        // and right come later and take the shared corners.
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.setPen(QColor(212, 208, 200));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
}

void PictureBox::Refresh()
{
    QWidget* w = Widget();
    if (!w)
        return;
    if (!autoRedraw_ && !inPaint_) {
        // Cleared so that the repaint below does not raise Paint a second time.
        needPaint_ = false;
        inPaint_ = true;
        Fire(Paint);
        inPaint_ = false;
    }
    if (w->isVisible())
        w->repaint();
    else
        w->update();
}

int64_t PictureBox::Point(float x, float y) const
{
    // Rounded down, not cut: -0.5 becomes -1 and lies outside, where a cast would give pixel 0.
    const int px = int(std::floor(x)), py = int(std::floor(y));
    const QImage& image = bitmap_->image;
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
        return -1;
    return gdi::PixelToColor(reinterpret_cast<const uint32_t*>(image.constScanLine(py))[px]);
}

QWidget* PictureBox::ClientWidget() const
{
    return Widget();
}

} // namespace forms
