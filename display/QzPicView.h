#pragma once
// The picture view of the photos page. In this form it keeps its state (the
// picture loaded, the size mode, zoom, the red cut border) and records the
// calls it gets; the drawing comes later. The view is placed only through
// its outer frame.

#include "platform/forms/PictureBox.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QzPicView {
public:
    explicit QzPicView(forms::Container* host);

    // The outer frame on the host (what PicViewCtl holds).
    forms::PictureBox Frame;

    QString FileName;         // the picture loaded, empty when none
    int32_t SizeMode = 0;     // not 0 while the view shows the red cut frame
    bool ShowCutMark = false; // the cut mark is shown
    bool FitToWindow = true;  // the picture is fitted into the view
    double ZoomFactor = 1.0;
    // The red cut border, as margins of the picture, and its angle.
    int32_t CutLeft = 0;
    int32_t CutTop = 0;
    int32_t CutRight = 0;
    int32_t CutBottom = 0;
    float Arc = 0;
    // Every call received, in order: "SetSizeMode(1,1,1)", "Redraw", ...
    QStringList Calls;

    void LoadPicture(const QString& File);
    void SetSizeMode(int32_t nv, bool DoShowCutMark, bool DoDraw);
    void ZoomToAdjust();
    void Zoom(double NewZoomFactor, int32_t DestCenterX, int32_t DestCenterY, int32_t SrcCenterX,
              int32_t SrcCenterY);
    void CalcRedBorderFromCut(int32_t aCutLeft, int32_t aCutTop, int32_t aCutRight, int32_t aCutBottom);
    void Redraw();
    // Releases the picture.
    void Clear();
};
