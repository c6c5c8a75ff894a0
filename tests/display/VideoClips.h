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
#include <gtest/gtest.h>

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
