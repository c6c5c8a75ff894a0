#pragma once
// Shared helpers of the display tests: a window hosting the display, photo
// files of every kind a camera or an editor writes (and damaged ones), and
// pixel probes of the display's surfaces.

#include "display/QzKoViewer.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "support/TestHome.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace displaytest {

// Scripted random numbers for transitions and animated effects, in order
// (0 once they are used up); the generator comes back at the end.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::deque<double> values);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    size_t Left() const { return values_.size(); }

private:
    std::deque<double> values_;
};

class Host : public forms::Form {
public:
    explicit Host(int w = 400, int h = 300) : viewer(this)
    {
        Move(0, 0, w + 40, h + 40);
        viewer.UserControl.Move(0, 0, w, h);
    }
    QzKoViewer viewer;
};

inline QString TestFile(const QString& name)
{
    const QString folder = testsupport::HomeDir() + QStringLiteral("/photos/");
    QDir().mkpath(folder);
    return folder + name;
}

// A photo of w x h: a plain colour with a 1-pixel frame of another colour
// at its edges, so that tests can tell where it lies and what was cut.
QImage FramedPhoto(int w, int h, gdi::COLORREF fill = gdi::RGB(200, 120, 40),
                   gdi::COLORREF frame = gdi::RGB(20, 200, 60));

// Writes pictures in the many forms cameras and editors write.
QString WriteJpeg(const QString& name, const QImage& image, int quality = 92);
enum class JpegKind { Baseline, Progressive, Arithmetic, Grey, Cmyk };
QString WriteSpecialJpeg(const QString& name, int w, int h, JpegKind kind);
QString WritePng(const QString& name, const QImage& image);
QString WriteBmp(const QString& name, const QImage& image);
QString WriteBytes(const QString& name, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// Lets events run until the photo a load left to a worker has arrived and
// is shown.
void UntilArrived(QzKoViewer& viewer);
// The colour of a pixel of a picture box or of the control's surface.
gdi::COLORREF PixelOf(const DisplayPicture& picture, int x, int y);
gdi::COLORREF ScreenPixel(QzKoViewer& viewer, int x, int y);

// Pixels of a rectangle of a picture box that differ from a colour.
int CountDiffering(const DisplayPicture& picture, int x, int y, int w, int h, gdi::COLORREF colour);

// A picture that tells where each of its pixels came from: red is x and
// green is y (both modulo 256), blue is the tag of the picture. Stretching
// with averaging keeps the tag, so a mix of two such pictures shows its
// weights in the blue channel.
gdi::COLORREF CoordColour(int tag, int x, int y);
QImage CoordPicture(int w, int h, int tag);
// A photo-like picture for people to look at: a diagonal colour gradient
// under a grid of darker lines every 20 pixels and a light disc.
QImage LookPicture(int w, int h, bool cool);

// Puts a picture into the top left corner of a picture box.
void PutImage(DisplayPicture& picture, const QImage& image);
// The control's surface as a picture of its view.
QImage ScreenImage(QzKoViewer& viewer);
// Two pictures of the same size and pixels; else where they first differ.
::testing::AssertionResult SameImage(const QImage& a, const QImage& b);
// Rows of pictures side by side with a gap, for contact sheets.
QImage Sheet(const std::vector<QImage>& tiles, int columns);

} // namespace displaytest
