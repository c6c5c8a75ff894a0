#pragma once
// A window that holds only the photo display at a given size, for the
// subcommands that draw what the album show shows.
#include "display/QzKoViewer.h"
#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QSize>

namespace snapshot {

class DisplayHost : public forms::Form {
public:
    explicit DisplayHost(QSize size) : viewer(this)
    {
        Move(0, 0, size.width(), size.height());
        viewer.UserControl.Move(0, 0, size.width(), size.height());
        viewer.SetBackColor(0);
        viewer.StretchSmall = true;
    }
    QzKoViewer viewer;

    // Loads the photo and shows it as the show does; a photo decoded on a
    // worker is waited for.
    void LoadShown(const QString& path, const QString& caption, bool backward = false)
    {
        viewer.DoLoadPicture(path, caption, backward);
        while (viewer.LoadPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

} // namespace snapshot
