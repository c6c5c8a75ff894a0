#pragma once
// Drawing "on the screen": a transparent, frameless, topmost window of our
// own over the whole screen with a surface of the drawing layer. Pixels of
// TransparentColor (all of them after Clear) let the desktop show through;
// the window takes no input. And "the screen's picture", composed of our
// own visible windows.

#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <memory>

class QWidget;

namespace forms {

class ScreenOverlay {
public:
    // The colour that stays see-through.
    static constexpr gdi::COLORREF TransparentColor = gdi::RGB(255, 0, 254);

    // Covers the given screen rectangle (empty: the primary screen).
    explicit ScreenOverlay(QRect area = QRect());
    ~ScreenOverlay();
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;

    // The surface, in screen pixels relative to Area().topLeft().
    gdi::HDC hDC() { return dc_; }
    QRect Area() const { return area_; }
    // Makes everything see-through again.
    void Clear();
    // Simple drawing in screen coordinates.
    void DrawRect(const QRect& rect, gdi::COLORREF color, int width = 1);
    void FillRect(const QRect& rect, gdi::COLORREF color);
    void DrawLine(QPoint from, QPoint to, gdi::COLORREF color, int width = 1);
    // Opacity of everything drawn (0..1), for fades.
    void SetOpacity(double opacity);
    void Show();
    void Hide();
    bool Visible() const;
    // Shows the surface as it is now.
    void Refresh();
    // The picture as presented: the surface with see-through pixels transparent.
    QImage Presented() const;
    QWidget* Widget() const;

private:
    QRect area_;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HDC dc_ = nullptr;
    QPointer<QWidget> window_;
};

// The screen's picture as far as our own windows make it: every visible
// top-level window drawn at its screen position over black.
QImage ScreenPicture();

} // namespace forms
