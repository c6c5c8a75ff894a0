#pragma once
// A picture box: a control with a persistent 32-bit surface (an HBITMAP with
// its HDC of the drawing layer). Drawing methods and drawing through hDC go
// into the surface; painting only presents it. The surface follows the
// control's size and keeps its contents where they still fit.

#include "platform/forms/Control.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

namespace forms {

class PictureBox : public Control, public Container {
public:
    explicit PictureBox(Container* container = nullptr);
    ~PictureBox() override;

    // The context of the surface. While AutoRedraw is off, asking for it
    // also shows the surface again soon, as drawing through it shows at once.
    gdi::HDC hDC();
    // The surface's bitmap (the persistent picture, "Image").
    gdi::HBITMAP Image() const { return bitmap_; }
    // The surface's pixels (RGB32).
    const QImage& Surface() const;

    int ScaleWidth() const;
    int ScaleHeight() const;

    // With AutoRedraw off, Paint is raised when the control needs painting
    // (shown, resized, Refresh); with it on, the surface alone is shown.
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool autoRedraw) { autoRedraw_ = autoRedraw; }
    // 0: no border; 1: a sunken frame of 2 pixels around the surface.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // Takes the focus with Tab (it always takes it on a click).
    void SetTabStop(bool tabStop);

    gdi::COLORREF ForeColor = 0;
    gdi::COLORREF BackColor() const { return backColor_; }
    // A new back colour clears the surface, as in the classic control.
    void SetBackColor(gdi::COLORREF color);
    gdi::COLORREF FillColor = 0;
    int FillStyle = 1; // vbFSTransparent
    int DrawWidth = 1;
    int DrawMode = 13; // vbCopyPen
    int DrawStyle = 0; // vbSolid
    float CurrentX = 0;
    float CurrentY = 0;

    QString FontName = QStringLiteral("MS Sans Serif");
    float FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    // Print writes transparently (true) or on the back colour.
    bool FontTransparent = true;
    void SetFont(const QString& name, float size, bool bold = false, bool italic = false);

    // Background picture: Cls fills with BackColor and puts it at (0, 0).
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    void SetPicture(const gdi::Picture* picture);

    // Fills the surface with BackColor (and the picture); CurrentX, CurrentY = 0.
    void Cls();
    // Line (x1, y1)-(x2, y2): a line (without its last pixel), a box (B) with
    // both corners inside filled by FillColor/FillStyle, or a box filled with
    // the line's colour (BF). color -1: ForeColor. Leaves CurrentX/Y at (x2, y2).
    enum LineKind { LineOnly, Box, BoxFilled };
    void Line(float x1, float y1, float x2, float y2, int64_t color = -1, LineKind kind = LineOnly);
    // Line -(x2, y2): from CurrentX, CurrentY.
    void LineTo(float x2, float y2, int64_t color = -1, LineKind kind = LineOnly);
    void Circle(float x, float y, float radius, int64_t color = -1);
    void PSet(float x, float y, int64_t color = -1);
    // The colour of a pixel; -1 outside the surface.
    int64_t Point(float x, float y) const;
    // Prints text at CurrentX, CurrentY in the font and ForeColor; with
    // newline, CurrentX becomes 0 and CurrentY moves down a line, otherwise
    // CurrentX moves behind the text.
    void Print(const QString& text, bool newline = true);
    float TextWidth(const QString& text);
    float TextHeight(const QString& text);
    // Draws a picture (or the bitmap of a surface) stretched into a
    // rectangle; width/height -1: the source size; source width -1: all of it.
    void PaintPicture(const QImage& picture, float x, float y, float width = -1, float height = -1,
                      float xSrc = 0, float ySrc = 0, float widthSrc = -1, float heightSrc = -1,
                      gdi::DWORD rop = gdi::SRCCOPY);
    void PaintPicture(const gdi::Picture& picture, float x, float y, float width = -1, float height = -1,
                      float xSrc = 0, float ySrc = 0, float widthSrc = -1, float heightSrc = -1,
                      gdi::DWORD rop = gdi::SRCCOPY)
    {
        PaintPicture(picture.Handle(), x, y, width, height, xSrc, ySrc, widthSrc, heightSrc, rop);
    }
    void PaintPicture(gdi::HBITMAP picture, float x, float y, float width = -1, float height = -1,
                      float xSrc = 0, float ySrc = 0, float widthSrc = -1, float heightSrc = -1,
                      gdi::DWORD rop = gdi::SRCCOPY);

    // Shows the surface now (with AutoRedraw off, Paint first).
    void Refresh();

    std::function<void()> Paint;
    std::function<void()> Resize;

    QWidget* ClientWidget() const override;
    Form* ParentForm() const override { return Parent(); }

protected:
    bool RaisesOwnClick() const override { return true; }
    void SizeSet() override { Resized(); }

private:
    friend class SurfaceWidget;
    void Resized();
    void Painting();
    void Changed();
    gdi::HFONT MakeFont() const;
    gdi::HDC DrawDc(int64_t color, bool filled, gdi::HPEN* pen, gdi::HBRUSH* brush);
    void EndDraw(gdi::HPEN pen, gdi::HBRUSH brush);

    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HDC dc_ = nullptr;
    bool autoRedraw_ = false;
    bool needPaint_ = true;
    bool inPaint_ = false;
    int borderStyle_ = 0;
    gdi::COLORREF backColor_ = gdi::RGB(240, 240, 240);
    QImage picture_;
};

} // namespace forms
