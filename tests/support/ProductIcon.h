#pragma once
// The check that a window carries the product's icon at the sizes a desktop
// asks for, each drawn for its size from the artwork, not a generic one scaled.
#include "platform/gdi/AlphaImage.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testsupport {

inline void ExpectProductIcon(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    QFile source(QStringLiteral(KORVI_SOURCE_TREE "/data/icons/022-korvi.svg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray svg = source.readAll();
    for (int size : {16, 48, 256}) {
        const QImage shown = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = gdi::AlphaImage::FromSvg(svg, size, size).Image();
        ASSERT_EQ(shown.size(), QSize(size, size));
        for (const QPoint& p : {QPoint(size / 2, size / 2), QPoint(size / 3, size / 4)}) {
            const QRgb a = shown.pixel(p), b = drawn.pixel(p);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)),
                      8)
                << size << " at " << p.x() << "," << p.y();
        }
    }
}

} // namespace testsupport
