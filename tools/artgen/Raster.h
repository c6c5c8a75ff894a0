#pragma once
// Pixel helpers of the artwork generator: rendering SVG sources, soft
// shadows, and splitting a transparent picture into an opaque picture and a
// grey mask (white = drawn, black = background).

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace artgen {

// Stops the generator with a message (a build tool: a broken source must fail the build).
[[noreturn]] void Fail(const QString& message);

// Prepares a generator run: Qt without a display, and its messages on
// stderr without the harmless note about the runtime folder.
void StartOffscreen();

// One line of a description file, split at white space; text after " | " is
// kept whole as the line's note. Comment lines (#) and empty lines are skipped.
struct Line {
    int number = 0; // line number in the file
    QStringList fields;
    QString note;
};
QList<Line> ReadDescription(const QString& path);

QColor ParseColor(const QString& text, const QString& where);
int ParseInt(const QString& text, const QString& where);

// Renders an SVG file into a transparent picture of the given size.
QImage RenderSvg(const QString& path, QSize size);

// Lays a soft shadow under the drawn pixels (offset down and right, blurred).
QImage WithSoftShadow(const QImage& picture, qreal opacity = 0.35);

// Opaque picture: the colour of every drawn pixel without its transparency,
// black where nothing is drawn. Mask: the transparency as grey.
QImage OpaquePart(const QImage& picture);
QImage MaskPart(const QImage& picture);

// Writes a picture as PNG bytes under any file name; the file is replaced only
// when it was written completely.
void SavePng(const QImage& picture, const QString& path);

} // namespace artgen
