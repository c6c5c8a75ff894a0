#include "display/QzPicView.h"

QzPicView::QzPicView(forms::Container* host) : Frame(host) {}

void QzPicView::LoadPicture(const QString& File)
{
    FileName = File;
    Calls.append(QStringLiteral("LoadPicture"));
}

void QzPicView::SetSizeMode(int32_t nv, bool DoShowCutMark, bool DoDraw)
{
    SizeMode = nv;
    ShowCutMark = DoShowCutMark;
    Calls.append(QStringLiteral("SetSizeMode(%1,%2,%3)").arg(nv).arg(int(DoShowCutMark)).arg(int(DoDraw)));
}

void QzPicView::ZoomToAdjust()
{
    FitToWindow = true;
    Calls.append(QStringLiteral("ZoomToAdjust"));
}

void QzPicView::Zoom(double NewZoomFactor, int32_t DestCenterX, int32_t DestCenterY, int32_t SrcCenterX,
                     int32_t SrcCenterY)
{
    ZoomFactor = NewZoomFactor;
    Calls.append(QStringLiteral("Zoom(%1,%2,%3,%4,%5)")
                     .arg(NewZoomFactor)
                     .arg(DestCenterX)
                     .arg(DestCenterY)
                     .arg(SrcCenterX)
                     .arg(SrcCenterY));
}

void QzPicView::CalcRedBorderFromCut(int32_t aCutLeft, int32_t aCutTop, int32_t aCutRight, int32_t aCutBottom)
{
    CutLeft = aCutLeft;
    CutTop = aCutTop;
    CutRight = aCutRight;
    CutBottom = aCutBottom;
    Calls.append(QStringLiteral("CalcRedBorderFromCut(%1,%2,%3,%4)")
                     .arg(aCutLeft)
                     .arg(aCutTop)
                     .arg(aCutRight)
                     .arg(aCutBottom));
}

void QzPicView::Redraw()
{
    Calls.append(QStringLiteral("Redraw"));
}

void QzPicView::Clear()
{
    FileName.clear();
    Calls.append(QStringLiteral("Clear"));
}
