#pragma once
// Small procedures and globals that the editor and the album viewer share:
// the animation clock, the screen saver during a show, colour mixing, splitting
// "key=value" lines and delimited pairs, turning points, angles, counting,
// file-name cleaning and the tone-curve test. The items of the open album
// (Photos) are the album document's (core/AlbumDocument.h).

#include "core/CGradation.h"
#include "core/CPhoto.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

namespace modAlsoInViewer {

// ---------------------------------------------------------------- globals

// Program settings that the show, the page view and the viewer read wherever
// an album value of -1 defers to the program. The editor loads them from the
// settings section "Show" at start-up.
inline int32_t CfgDefaultEffect = 2;      // transition 0..34, 2 = random
inline int32_t CfgDefaultTitleFormat = 2; // caption style 0..4
inline bool CfgBlackBackground = true;    // black, else white show background
inline bool CfgStretchSmallPhotos = true; // enlarge photos smaller than the screen
inline bool CfgPageViewShadow = true;     // page shadow in the page view

// The pool of transitions that the random transition picks from: entries 1 to
// RandomEffectCount, ascending; the other entries are 0.
inline std::array<int32_t, 34> RandomEffectList{};
inline int32_t RandomEffectCount = 0;

// Set while ScreenSaverOff keeps the screen saver away.
inline bool ScreenSaverSuspended = false;

// ---------------------------------------------------------------- procedures

// Seconds of the product's clock, rounded to four decimals; only differences
// of two readings mean anything.
double GetClock();

// Keeps the screen saver away until ScreenSaverRestore (a second call before
// the restore changes nothing). Only our own request is made; the system-wide
// setting stays as it is.
void ScreenSaverOff();
void ScreenSaverRestore();

// color2 x (1 - weight) + color1 x weight per channel, halves to even.
// Colours are 0x00BBGGRR.
int32_t MixColors(int32_t color1, int32_t color2, float weight);

// The key of "key = value" (trimmed) and the value (trimmed) in `value`. A
// line without "=", or starting with "=", is all key.
QString SplitKeyValue(const QString& line, QString& value);
// The same on views of line, without copying.
QStringView SplitKeyValue(QStringView line, QStringView& value);

// The text before the first delimiter (trimmed); the text after it (trimmed,
// the delimiter taken as one character) in `rest`. Without the delimiter:
// the whole text trimmed and an empty rest.
QString SplitAt(const QString& text, const QString& delimiter, QString& rest);

// Turns (x, y) about (cx, cy) by angle radians, clockwise on the screen; the
// results rounded, halves to even.
void RotatePoint(double angle, int32_t cx, int32_t cy, int32_t x, int32_t y, int32_t& outX, int32_t& outY);
// The same in single precision without rounding.
void RotatePointF(double angle, float cx, float cy, float x, float y, float& outX, float& outY);

float DegToRad(float degrees);
float RadToDeg(float radians);

// Direction of the vector from (x2, y2) to (x1, y1) in radians, from -pi/2 to
// 3/2 pi; a zero vector gives pi/2.
float VectorAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

int32_t MinLong(int32_t a, int32_t b);
int32_t MaxLong(int32_t a, int32_t b);

// Occurrences of part in text, case-sensitive, overlapping hits included
// ("aa" in "aaa" is 2). An empty part occurs nowhere.
int32_t CountOccurrences(const QString& text, const QString& part);

// The name with the characters that file names must not hold replaced:
// "*", "/", "\", "<", ">" become "_", ":" and "?" go, a double quote becomes
// "'", "|" becomes "I".
QString MakeValidFileName(const QString& name);

// False for no curve, else the curve's IsSet.
bool IsGradationSet(const CGradation* gradation);
inline bool IsGradationSet(const std::shared_ptr<CGradation>& gradation)
{
    return IsGradationSet(gradation.get());
}

} // namespace modAlsoInViewer
