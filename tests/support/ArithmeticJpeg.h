#pragma once
// A photo that costs a decoder seconds: reddish noise of 4000 x 4000 pixels,
// written by the product at the best quality and re-coded with arithmetic
// coding by libjpeg-turbo's jpegtran (libjpeg-turbo-progs). Decoding it takes
// seconds even at an eighth of its size; the same photo in baseline coding
// takes a few hundred milliseconds.

#include "platform/gdi/Picture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace testsupport {

// Noise around red: every pixel's red at 128 or more, its green and blue
// below 128, so that the photo reads red however it is scaled.
inline QImage ReddishNoise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20261225);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF800000u | (random.generate() & 0x7F7F7Fu);
    }
    return image;
}

// The photo in baseline coding at `baseline` and, when `arithmetic` is not
// empty, the same photo re-coded with arithmetic coding there; false when
// either could not be written.
inline bool WriteNoisePhotos(const QString& baseline, const QString& arithmetic = {}, int width = 4000,
                             int height = 4000)
{
    if (!gdi::SaveAsJpeg(ReddishNoise(width, height), baseline, 100))
        return false;
    if (arithmetic.isEmpty())
        return true;
    QProcess jpegtran;
    jpegtran.start(QStringLiteral("jpegtran"),
                   {QStringLiteral("-arithmetic"), QStringLiteral("-outfile"), arithmetic, baseline});
    return jpegtran.waitForFinished(120000) && jpegtran.exitStatus() == QProcess::NormalExit &&
           jpegtran.exitCode() == 0 && QFile::exists(arithmetic);
}

} // namespace testsupport
