/*
 * Keeps an opaque 32-bit picture in memory and shows it through a frameless window; pixels of one
 * key colour turn transparent only when the picture is handed to that window. The drawing methods
 * take screen coordinates, shift them by the area's corner, change the bitmap and schedule a
 * repaint. Drawing through the device context schedules nothing, so a Refresh must follow it. A
 * separate function composes a picture of the application's own windows.
 */
#include "platform/forms/Overlay.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace forms {

namespace {

// Drawn over the screen where it is asked to be, for the moment of an
// animation: a window the window manager neither places, frames nor lists
// (override-redirect), as no title of its own is given to it.
class OverlayWindow : public QWidget {
public:
    explicit OverlayWindow(ScreenOverlay* overlay)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                               Qt::BypassWindowManagerHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          overlay_(overlay)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // ScreenPicture looks for this property to leave overlays out of its picture.
        setProperty("formsOverlay", true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Source mode writes the alpha as well, so see-through pixels replace what was there
        // instead of being blended over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, overlay_->Presented());
    }

private:
    ScreenOverlay* overlay_;
};

} // namespace

ScreenOverlay::ScreenOverlay(QRect area)
{
    if (area.isEmpty()) {
        QScreen* screen = QGuiApplication::primaryScreen();
        area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    }
    area_ = area;
    QImage surface(area_.size(), QImage::Format_RGB32);
    surface.fill(gdi::ColorToPixel(TransparentColor));
    bitmap_ = gdi::CreateBitmapFromImage(surface);
    dc_ = gdi::CreateBitmapDC(bitmap_);
    window_ = new OverlayWindow(this);
    window_->setGeometry(area_);
}

ScreenOverlay::~ScreenOverlay()
{
    // The window goes first because its painting reads the bitmap. The QPointer is null if the
    // window is already destroyed, and deleting null does nothing.
    delete window_.data();
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bitmap_);
}

void ScreenOverlay::Clear()
{
    if (bitmap_)
        bitmap_->image.fill(gdi::ColorToPixel(TransparentColor));
    Refresh();
}

void ScreenOverlay::DrawRect(const QRect& rect, gdi::COLORREF color, int width)
{
    // Widths below 1 count as 1. QRect::bottom() is the last row inside: with top 10, height 5 and
    // w 2 it is 14, so the lower strip starts at 13 and covers rows 13 and 14.
    const int w = std::max(1, width);
    FillRect(QRect(rect.left(), rect.top(), rect.width(), w), color);
    FillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), color);
    FillRect(QRect(rect.left(), rect.top(), w, rect.height()), color);
    FillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), color);
}

void ScreenOverlay::FillRect(const QRect& rect, gdi::COLORREF color)
{
    if (!bitmap_)
        return;
    // With the area at (100, 50), a rectangle at (110, 60) lands at (10, 10) of the bitmap;
    // whatever falls outside is cut off.
    const QRect r = rect.translated(-area_.topLeft()).intersected(bitmap_->image.rect());
    if (r.isEmpty())
        return;
    QPainter painter(&bitmap_->image);
    painter.fillRect(r, QColor(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color)));
    painter.end();
    if (window_)
        window_->update(r);
}

void ScreenOverlay::DrawLine(QPoint from, QPoint to, gdi::COLORREF color, int width)
{
    if (!bitmap_)
        return;
    QPainter painter(&bitmap_->image);
    QPen pen(QColor(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color)), std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from - area_.topLeft(), to - area_.topLeft());
    painter.end();
    if (window_)
        window_->update();
}

void ScreenOverlay::SetOpacity(double opacity)
{
    if (window_)
        window_->setWindowOpacity(std::clamp(opacity, 0.0, 1.0));
}

void ScreenOverlay::Show()
{
    if (window_)
        window_->show();
}

void ScreenOverlay::Hide()
{
    if (window_)
        window_->hide();
}

bool ScreenOverlay::Visible() const
{
    return window_ && window_->isVisible();
}

void ScreenOverlay::Refresh()
{
    if (!window_)
        return;
    // repaint() paints before it returns, so an animation step shows without going back to the
    // event loop.
    if (window_->isVisible())
        window_->repaint();
    else
        window_->update();
}

QImage ScreenOverlay::Presented() const
{
    QImage shown(bitmap_->image.size(), QImage::Format_ARGB32_Premultiplied);
    const uint32_t key = gdi::ColorToPixel(TransparentColor);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(bitmap_->image.constScanLine(y));
        auto* dst = reinterpret_cast<uint32_t*>(shown.scanLine(y));
        // The alpha byte of RGB32 may hold anything, so it is set before comparing. Only an exact
        // match becomes transparent; 0x00123456 becomes 0xFF123456, and a blended edge stays
        // opaque.
        for (int x = 0; x < shown.width(); ++x)
            dst[x] = (src[x] | 0xFF000000u) == key ? 0u : (src[x] | 0xFF000000u);
    }
    return shown;
}

QWidget* ScreenOverlay::Widget() const
{
    return window_.data();
}

QImage ScreenPicture()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    QImage picture(desktop.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    QList<QWidget*> windows;
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Qt::Popup includes the Window bit, so a plain non-zero test would match every top-level
        // window.
        if (!w->isVisible() || w->property("formsOverlay").toBool() ||
            (w->windowFlags() & Qt::Popup) == Qt::Popup)
            continue;
        if (w == active)
            continue;
        windows.append(w);
    }
    // Windows that stay on top and the active one come last.
    std::stable_sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
        return !(a->windowFlags() & Qt::WindowStaysOnTopHint) &&
               (b->windowFlags() & Qt::WindowStaysOnTopHint);
    });
    if (active && active->isVisible() && !active->property("formsOverlay").toBool())
        windows.append(active);
    // With a desktop starting at x -1920, a window at -1900 is painted at 20. Neither geometry()
    // nor grab() includes the window manager's frame.
    for (QWidget* w : windows)
        painter.drawPixmap(w->geometry().topLeft() - desktop.topLeft(), w->grab());
    return picture;
}

} // namespace forms
