#pragma once
// The video clips of the benchmarks, made once a run: 100 frames at 25 fps,
// 640 x 480, motion JPEG in AVI (codec 0) or H.264 in MP4 (codec 1). "-"
// when the clip cannot be made.

#include "support/TestClips.h"

#include <QString>
#include <QTemporaryDir>
#include <array>

namespace benchclips {

constexpr int Frames = 100;
constexpr int Fps = 25;

inline QString BenchClip(int codec)
{
    static QTemporaryDir dir;
    static std::array<QString, 2> made;
    QString& path = made[size_t(codec)];
    if (path.isEmpty()) {
        const auto c = codec == 1 ? testclips::Codec::H264Mp4 : testclips::Codec::MjpegAvi;
        path = dir.path() + QStringLiteral("/bench.") + testclips::Extension(c);
        if (!testclips::MakeClip(path, {c, Frames, Fps, 640, 480}))
            path = QStringLiteral("-");
    }
    return path;
}

} // namespace benchclips
