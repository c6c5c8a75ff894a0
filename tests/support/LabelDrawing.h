#pragma once
// What a label puts on the screen: the same label drawn once as it is and
// once showing a text exactly as written (no access key), compared pixel by
// pixel.
#include "platform/forms/Controls.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

namespace testsupport {

inline QImage LabelPicture(const forms::Label& label) { return label.Widget()->grab().toImage(); }

// The label draws `text` as it is written, every "&" included.
inline bool LabelDraws(const forms::Label& label, const QString& text)
{
    auto* widget = qobject_cast<QLabel*>(label.Widget());
    if (!widget)
        return false;
    const QImage shown = LabelPicture(label);
    const QString kept = widget->text();
    const QPointer<QWidget> buddy = widget->buddy();
    // Without a buddy and set anew, the text is drawn as it is.
    widget->setBuddy(nullptr);
    widget->clear();
    widget->setText(text);
    const QImage plain = LabelPicture(label);
    widget->clear();
    widget->setText(kept);
    widget->setBuddy(buddy);
    return shown == plain;
}

} // namespace testsupport
