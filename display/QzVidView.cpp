#include "display/QzVidView.h"

#include <algorithm>

namespace {
// Height of the command bar along the view's bottom edge.
constexpr int32_t ControlsHeight = 60;
} // namespace

QzVidView::QzVidView(forms::Container* host) : Frame(host) {}

void QzVidView::LoadVideo(const QString& File)
{
    FileName = File;
    Calls.append(QStringLiteral("LoadVideo"));
}

int32_t QzVidView::ControlsLeft() const
{
    return 0;
}

int32_t QzVidView::ControlsTop() const
{
    return std::max(0, Frame.Height() - ControlsHeight);
}

void QzVidView::Clear()
{
    FileName.clear();
    Calls.append(QStringLiteral("Clear"));
}
