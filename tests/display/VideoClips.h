#pragma once
// The test clips of the video tests, made once per test program into a
// folder of their own, and a form that hosts a video control.

#include "platform/forms/Form.h"
#include "support/RunUntil.h"
#include "support/TestClips.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace videotest {

// The path of a clip made to the recipe. Clips are kept in the build folder
// and made when missing; each is written under a name of its own and then
// renamed, so test programs running at once never see half a clip.
inline QString Clip(const testclips::ClipRecipe& recipe)
{
    const QString dir = testsupport::BuildDir() + QStringLiteral("/test-clips");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/clip%1-%2f-%3fps-%4x%5.%6")
                                   .arg(int(recipe.codec))
                                   .arg(recipe.frames)
                                   .arg(recipe.fps)
                                   .arg(recipe.width)
                                   .arg(recipe.height)
                                   .arg(testclips::Extension(recipe.codec));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(testclips::MakeClip(part, recipe)) << path.toStdString();
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
}

// A clip whose headers are those of a real clip made to the recipe (motion
// JPEG in AVI: the file's, its index, each frame's chunk and JPEG header)
// and whose frames are noise: every byte of each frame's coded picture is
// random. The backend accepts it as a video, and no frame comes out of it.
inline QString NoiseClip(testclips::ClipRecipe recipe)
{
    recipe.codec = testclips::Codec::MjpegAvi;
    QFile real(Clip(recipe));
    if (!real.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = real.readAll();
    const auto word = [&](qsizetype at) {
        quint32 v = 0;
        memcpy(&v, bytes.constData() + at, 4);
        return qsizetype(v);
    };
    const qsizetype movi = bytes.indexOf("movi");
    if (movi < 8 || bytes.mid(movi - 8, 4) != "LIST") {
        ADD_FAILURE() << "no movi list in " << real.fileName().toStdString();
        return QString();
    }
    const qsizetype end = std::min<qsizetype>(bytes.size(), movi + word(movi - 4));
    std::mt19937 random(17);
    int frames = 0;
    for (qsizetype at = movi + 4; at + 8 <= end;) {
        // Lists of chunks are walked into.
        if (bytes.mid(at, 4) == "LIST") {
            at += 12;
            continue;
        }
        const qsizetype size = word(at + 4);
        const QByteArray kind = bytes.mid(at + 2, 2);
        // The picture's coded data begins after the header of its scan.
        const qsizetype chunkEnd = std::min(end, at + 8 + size);
        const qsizetype scan = bytes.indexOf("\xFF\xDA", at + 8);
        if ((kind == "dc" || kind == "db") && scan > 0 && scan + 4 < chunkEnd) {
            const qsizetype data = scan + 2 + ((uchar(bytes[scan + 2]) << 8) | uchar(bytes[scan + 3]));
            for (qsizetype i = data; i < chunkEnd; ++i)
                bytes[i] = char(random());
            ++frames;
        }
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(frames, recipe.frames) << "not every frame was found";
    const QString path =
        QFileInfo(real.fileName()).path() + QStringLiteral("/noise-") + QFileInfo(real.fileName()).fileName();
    const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    out.close();
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
}

using testsupport::RunUntil;

// How long a test waits for a video to open, or to be given up: longer than
// the player may take on a loaded machine before it gives a file up (two
// hand-overs to the backend of 5 s each, then 15 s for the backend's answer).
inline constexpr int OpenWaitMs = 30000;

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A form of the given size with one control of type T filling it.
template <typename T> class Host : public forms::Form {
public:
    Host(int w, int h) : control(this) { Move(0, 0, w, h); }
    T control;
};

} // namespace videotest
