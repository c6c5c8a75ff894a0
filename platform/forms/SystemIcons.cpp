// The system's message icons.
#include "platform/forms/SystemIcons.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace forms {

QImage SystemIconImage(SystemIcon icon, int size)
{
    if (!qApp || size < 1)
        return QImage();
    // Exclamation has no branch of its own below and keeps this warning picture.
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxWarning;
    if (icon == SystemIcon::Information)
        which = QStyle::SP_MessageBoxInformation;
    else if (icon == SystemIcon::Error)
        which = QStyle::SP_MessageBoxCritical;
    const QPixmap pixmap = QApplication::style()->standardIcon(which).pixmap(size, size);
    return pixmap.isNull() ? QImage() : pixmap.toImage();
}

// Returns false with nothing drawn when the context is invalid or the style has no picture.
bool DrawSystemIcon(gdi::HDC dc, int x, int y, SystemIcon icon)
{
    if (!gdi::IsValidDC(dc))
        return false;
    const QImage picture = SystemIconImage(icon, 32);
    if (picture.isNull())
        return false;
    QImage& surface = dc->Surface();
    QPainter painter(&surface);
    // The painter works on the surface directly and knows nothing of the context's clip region, so
    // it is handed over here.
    if (dc->hasClip)
        painter.setClipRegion(dc->clip);
    // The target rectangle scales the picture to 32 x 32, as an icon may supply a smaller pixmap
    // than asked for.
    painter.drawImage(QRect(x, y, 32, 32), picture);
    return true;
}

} // namespace forms
