/*
 * Does small, independent jobs in arithmetic, colour, geometry and text, and holds the screen
 * saver off during a show. Only the screen saver pair keeps state: both calls go through the flag
 * ScreenSaverSuspended, so one platform request is matched by one release. Everything else works
 * from its arguments alone, except GetClock, which reads the platform clock. Text is split on
 * views of the input, and the QString form of SplitKeyValue copies the result of the view form.
 */
#include "core/modAlsoInViewer.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/ScreenSaver.h"

#include <cmath>

namespace modAlsoInViewer {

namespace {

constexpr double kPi = 3.14159265358979;

} // namespace

double GetClock()
{
    return sys::RoundHalfEven(sys::GetClock() * 10000.0) / 10000.0;
}

void ScreenSaverOff()
{
    // The flag keeps repeated calls from stacking requests, since ScreenSaverRestore releases just
    // one.
    if (ScreenSaverSuspended)
        return;
    sys::InhibitScreenSaver(QStringLiteral("Album-Show"));
    ScreenSaverSuspended = true;
}

void ScreenSaverRestore()
{
    if (!ScreenSaverSuspended)
        return;
    ScreenSaverSuspended = false;
    sys::ReleaseScreenSaver();
}

int32_t MixColors(int32_t color1, int32_t color2, float weight)
{
    // Channels by signed division and remainder, as the colour values are packed.
    const int32_t r1 = color1 % 256, g1 = (color1 / 256) % 256, b1 = ((color1 / 256) / 256) % 256;
    const int32_t r2 = color2 % 256, g2 = (color2 / 256) % 256, b2 = ((color2 / 256) / 256) % 256;
    const double keep = double(1.0f - weight);
    const double take = double(weight);
    // Each channel is rounded before packing; a fraction left in green would spill into red, as
    // 0.5 * 256 is 128. With red 200 in color1, 100 in color2 and weight 0.25, this gives 75 + 50
    // = 125.
    const double r = sys::RoundHalfEven(r2 * keep + r1 * take);
    const double g = sys::RoundHalfEven(g2 * keep + g1 * take);
    const double b = sys::RoundHalfEven(b2 * keep + b1 * take);
    return sys::CLng(r + g * 256.0 + b * 65536.0);
}

// Splits at the first "=", so "a = b = c" gives the key "a" and the value "b = c". Both results
// point into line's text, which must outlive them.
QStringView SplitKeyValue(QStringView line, QStringView& value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals >= 1) {
        value = sys::TrimSpaces(line.mid(equals + 1));
        return sys::TrimSpaces(line.left(equals));
    }
    value = QStringView();
    return sys::TrimSpaces(line);
}

QString SplitKeyValue(const QString& line, QString& value)
{
    QStringView view;
    const QStringView key = SplitKeyValue(QStringView(line), view);
    // The key is still a view into line here, so value must not be the same string as line.
    value = view.toString();
    return key.toString();
}

QString SplitAt(const QString& text, const QString& delimiter, QString& rest)
{
    const qsizetype found = text.isEmpty() ? -1 : text.indexOf(delimiter);
    if (found < 0) {
        rest.clear();
        return sys::TrimSpaces(text).toString();
    }
    rest = sys::TrimSpaces(QStringView(text).mid(found + 1)).toString();
    return sys::TrimSpaces(QStringView(text).left(found)).toString();
}

void RotatePoint(double angle, int32_t cx, int32_t cy, int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    const double dx = double(x) - cx;
    const double dy = double(y) - cy;
    outX = sys::CLng(dx * std::cos(angle) - dy * std::sin(angle) + cx);
    outY = sys::CLng(dy * std::cos(angle) + dx * std::sin(angle) + cy);
}

void RotatePointF(double angle, float cx, float cy, float x, float y, float& outX, float& outY)
{
    const float dx = x - cx;
    const float dy = y - cy;
    outX = float(dx * std::cos(angle) - dy * std::sin(angle) + cx);
    outY = float(dy * std::cos(angle) + dx * std::sin(angle) + cy);
}

float DegToRad(float degrees)
{
    return float(double(degrees) / 360.0 * 2.0 * kPi);
}

float RadToDeg(float radians)
{
    return float(double(radians) / 6.28318530717958 * 360.0);
}

float VectorAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const double dx = double(x1) - x2;
    const double dy = double(y1) - y2;
    if (dx > 0)
        return float(std::atan(dy / dx));
    // atan covers only the right half plane, so the left half is turned by pi: dx = -1, dy = 1
    // gives -pi/4 + pi = 3/4 pi. A zero dx is handled below because it would divide by zero.
    if (dx < 0)
        return float(std::atan(dy / dx) + kPi);
    return y1 >= y2 ? float(kPi / 2.0) : float(4.712388980384685);
}

int32_t MinLong(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t MaxLong(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

int32_t CountOccurrences(const QString& text, const QString& part)
{
    // Qt finds an empty string at every position, which would count one more than the text's
    // length.
    if (part.isEmpty())
        return 0;
    int32_t count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(part, from);
        if (hit < 0)
            return count;
        ++count;
        from = hit + 1;
    }
}

// Different names can come out equal ("a*b" and "a/b" both give "a_b"), and a name of only ":" and
// "?" comes out empty.
QString MakeValidFileName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('*'), QLatin1Char('_'));
    result.replace(QLatin1Char('/'), QLatin1Char('_'));
    result.replace(QLatin1Char('\\'), QLatin1Char('_'));
    result.remove(QLatin1Char(':'));
    result.remove(QLatin1Char('?'));
    result.replace(QLatin1Char('"'), QLatin1Char('\''));
    result.replace(QLatin1Char('<'), QLatin1Char('_'));
    result.replace(QLatin1Char('>'), QLatin1Char('_'));
    result.replace(QLatin1Char('|'), QLatin1Char('I'));
    return result;
}

bool IsGradationSet(const CGradation* gradation)
{
    return gradation && gradation->IsSet();
}

} // namespace modAlsoInViewer
