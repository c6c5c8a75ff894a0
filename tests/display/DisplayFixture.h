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
#include <gtest/gtest.h>

namespace displaytest {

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

// The colour of a pixel of a picture box or of the control's surface.
gdi::COLORREF PixelOf(const DisplayPicture& picture, int x, int y);
gdi::COLORREF ScreenPixel(QzKoViewer& viewer, int x, int y);

// Pixels of a rectangle of a picture box that differ from a colour.
int CountDiffering(const DisplayPicture& picture, int x, int y, int w, int h, gdi::COLORREF colour);

} // namespace displaytest
