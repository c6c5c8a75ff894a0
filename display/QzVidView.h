#pragma once
// The video view of the photos page. In this form it keeps the video loaded
// and where its command bar lies; playing comes later. The view is placed
// only through its outer frame.

#include "platform/forms/PictureBox.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QzVidView {
public:
    explicit QzVidView(forms::Container* host);

    // The outer frame on the host (what PicViewCtl holds).
    forms::PictureBox Frame;

    QString FileName; // the video loaded, empty when none
    QStringList Calls;

    void LoadVideo(const QString& File);
    // Left and top of the command bar, in pixels of the view.
    int32_t ControlsLeft() const;
    int32_t ControlsTop() const;
    // Releases the video.
    void Clear();
};
