/*
 * Reads the text description of a shelf decoration and works out where a photo goes in its picture
 * frame. Load takes the lines by position, each only if present, and reads the corner lines for a
 * frame alone. PhotoCorners then uses the stored corners and turn, so Load has to come first.
 */
#include "core/CFldObj.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "platform/sys/Convert.h"
#include "platform/sys/TextFile.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// Pixel numbers from the file stay small enough that sums of a few of them
// cannot overflow in the drawing code.
constexpr int32_t kPixelLimit = 32767;

// Converts a whole number into field; a text that is no number leaves it.
void ReadNumber(const QString& text, int32_t& field, int32_t limit)
{
    double value = 0;
    if (!sys::TextToNumber(text, &value, QLocale::c()))
        return;
    // With kPixelLimit a text of 40000 is stored as 32767.
    field = std::clamp(sys::CLng(value), -limit, limit);
}

// A picture name must stay inside the FldObjs folder.
bool StaysInFolder(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Both kinds of slash separate parts, so "a\..\b" is refused, while a name such as "a..b"
    // passes because only a whole part ".." counts.
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

void CFldObj::Load(const QString& TheName)
{
    Name = TheName;
    FileName.clear();
    Caption.clear();

    const QString folder = modKorvi::AppPath + QStringLiteral("FldObjs/");
    QStringList lines;
    if (sys::ReadTextLines(folder + TheName + QStringLiteral(".kfd"), &lines)) {
        constexpr int32_t kAnyNumber = std::numeric_limits<int32_t>::max();
        if (lines.size() > 0)
            Caption = lines[0];
        if (lines.size() > 1 && StaysInFolder(lines[1]))
            FileName = lines[1];
        if (lines.size() > 2)
            ReadNumber(lines[2], SpaceBelow, kPixelLimit);
        if (lines.size() > 3)
            ReadNumber(lines[3], OType, kAnyNumber);
        // OType may still hold the value from before this call when line four is missing or is no
        // number, and that value then decides here.
        if (OType == 1) {
            int32_t* const points[3][2] = {{&x1, &y1}, {&X2, &Y2}, {&X3, &Y3}};
            for (int i = 0; i < 3; ++i) {
                if (lines.size() <= 4 + i)
                    break;
                QString y;
                const QString x = modAlsoInViewer::SplitAt(lines[4 + i], QStringLiteral(","), y);
                ReadNumber(x, *points[i][0], kPixelLimit);
                ReadNumber(y, *points[i][1], kPixelLimit);
            }
            if (lines.size() > 7)
                ReadNumber(lines[7], PhotoType, kAnyNumber);
        }
    }
    // FileName was emptied above, so without an accepted picture line it ends as the folder path
    // alone, not as an empty text.
    FileName = folder + FileName;
}

void CFldObj::PhotoCorners(int32_t photoWidth, int32_t photoHeight, QPoint& topLeft, QPoint& topRight,
                           QPoint& bottomLeft) const
{
    const QPoint a(x1, y1), b(X2, Y2), c(X3, Y3);
    // The frame is taken as a parallelogram: corners (10,10), (110,10) and (10,90) give (110,90).
    const QPoint d(X2 + X3 - x1, Y2 + Y3 - y1); // the fourth (bottom-right) corner
    topLeft = a;
    topRight = b;
    bottomLeft = c;
    if (photoWidth <= photoHeight)
        return;
    // Turned left, the photo's top edge runs up the frame's left side, from c to a; turned right,
    // it runs down the right side, from b to d. Any other PhotoType keeps the upright corners.
    if (PhotoType == 1) {
        topLeft = c;
        topRight = a;
        bottomLeft = d;
    } else if (PhotoType == 2) {
        topLeft = b;
        topRight = d;
        bottomLeft = a;
    }
}
