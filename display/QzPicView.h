#pragma once
// The picture view: one picture at a chosen zoom factor with its own scroll
// bars. A click zooms about the clicked point; in cut mode the user moves,
// sizes and turns the red cut frame on the picture with the mouse. Hosts: the
// photos page of the editor, the zoom-and-crop dialog and the camera import.

#include "controls/NewScrollbar.h"
#include "core/CGradation.h"
#include "display/DisplayPicture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/WaitCue.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace gdi {
class Picture;
}

class QzPicView {
public:
    explicit QzPicView(forms::Container* host);
    ~QzPicView();
    QzPicView(const QzPicView&) = delete;
    QzPicView& operator=(const QzPicView&) = delete;

    // The control on its host (what PicViewCtl holds).
    forms::PictureBox Frame;
    // The drawing surface; its mouse, key and drop events drive the control.
    forms::PictureBox picDest;
    NewScrollbar HScroll;
    NewScrollbar VScroll;
    // The loaded picture with its cut, turn and tone curve applied.
    DisplayPicture PicLoaded;
    forms::Timer ScrollTimer;
    forms::Timer tmrTurningLine;

    // ------------------------------------------------------------ public fields
    int32_t DispWidth = 0;
    int32_t DispHeight = 0;
    int32_t PicWidth = 10;
    int32_t PicHeight = 10;
    double ZoomFactor = 1.0;
    bool LoadingError = false;
    // Fit mode: each layout fits the whole picture and centres it.
    bool AdjSize = false;
    bool& FitToWindow = AdjSize;
    int32_t SBWidth = 17;
    int32_t SBHeight = 17;
    int32_t Arc = 0;
    std::shared_ptr<CGradation> Gradation;
    int32_t LeftCut = 0;
    int32_t TopCut = 0;
    int32_t RightCut = 0;
    int32_t BottomCut = 0;
    int32_t RedBorderLeft = 0;
    int32_t RedBorderTop = 0;
    int32_t RedBorderWidth = 0;
    int32_t RedBorderHeight = 0;
    bool ShowRedBorder = false;
    int32_t SizeMode = 0; // 0 zoom mode, -1 cut mode
    bool ShowCutMark = false;
    float RedBorderArc = 0;
    bool Only45Degrees = false;
    int32_t BorderWidth = 0;
    bool AniZoom = false;

    // ------------------------------------------------------------ public members
    QString PicFile() const { return PicFileName; }
    // What the view says over its picture: why a picture file it was given
    // shows as the no-picture picture, or that it shows only what could be
    // read of it; empty when it shows its picture whole.
    QString Warning() const;
    const std::shared_ptr<gdi::Picture>& GetPicture() const { return picture_; }
    DisplayPicture& picCtrl() { return PicLoaded; }
    void SetBgColor(int32_t nv);
    void SetSizeMode(int32_t nv, bool DoShowCutMark, bool DoDraw);
    void Redraw();
    void SetFile(const QString& NewFile, bool DoDraw = false);
    // The photos page's load: the file, drawn at once.
    void LoadPicture(const QString& File);
    void SetPicture(const std::shared_ptr<gdi::Picture>& Pict);
    void Clear();
    void ScrollHoriz(int32_t Count);
    void ScrollVerti(int32_t Count);
    void CalcRedBorderPos();
    void ZoomIn();
    void ZoomToAdjust();
    void Zoom(double NewZoomFactor, int32_t DestCenterX = -1000, int32_t DestCenterY = -1000,
              int32_t SrcCenterX = -1000, int32_t SrcCenterY = -1000);
    void ZoomOut();
    // The opening zoom: the picture grows from (OldLeft, OldTop, OldWidth,
    // OldHeight) of the view to its place; WindowToShow appears once the first
    // frame is drawn. Background holds what lies behind the growing picture,
    // in view coordinates (nullptr: the surface is cleared instead).
    void InitialZoom(int32_t OldLeft, int32_t OldTop, int32_t OldWidth, int32_t OldHeight,
                     forms::Form* WindowToShow, gdi::HDC Background);
    // The closing zoom: the picture shrinks back towards where the opening
    // zoom started.
    void FinalZoom(gdi::HDC Background);
    void DrawPic(bool Fast);
    void DrawCutMark(bool Fast);
    void CalcRedBorderFromCut(int32_t aCutLeft, int32_t aCutTop, int32_t aCutRight, int32_t aCutBottom);
    void SetPicFileName(const QString& name) { PicFileName = name; }
    // A large picture, or one whose header names no size, is still being
    // decoded on a worker: the view shows an empty field of the picture's
    // size (its background for no size) until it arrives.
    bool PictureArriving() const { return static_cast<bool>(arriving_); }

    // ------------------------------------------------------------ events
    std::function<void()> Zoomed;
    std::function<void(double& InOut_NewFactor, bool& Out_Cancel)> BeforeZoom;
    forms::DragOverHandler OLEDragOver;
    forms::DropHandler OLEDragDrop;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void()> MouseMove;
    std::function<void()> RedBorderChanged;

    // ------------------------------------------------------------ layout, read by tests and hosts
    int32_t PicLeft = 0, PicTop = 0;
    int32_t DestLeft = 0, DestTop = 0, DestWidth = 0, DestHeight = 0;
    int32_t ClientWidth = 0, ClientHeight = 0;
    int32_t SrcLeft = 0, SrcTop = 0, SrcWidth = 0, SrcHeight = 0;
    bool HScrollOn = false, VScrollOn = false;
    bool IsMetafile = false;
    int32_t FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;
    int32_t OutlineLeft = 0, OutlineTop = 0, OutlineWidth = 0, OutlineHeight = 0;
    bool DragFrameDrawn = false;
    int32_t DragLeft = 0, DragTop = 0, DragWidth = 0, DragHeight = 0;
    float DragArc = 0;
    bool Moving = false, Turning = false;
    int32_t HitX = 0, HitY = 0;
    bool OverTurnZone = false;
    int32_t CurPointer = -1;
    int32_t TurnPhase = 0;
    // Where the opening zoom started; the closing zoom returns there.
    int32_t StartLeft = 0, StartTop = 0, StartWidth = 0, StartHeight = 0;

    // The view's layout: where the zoomed picture lies, which bars show and
    // what part of the picture is drawn. Centres of -1000 are not given.
    void PlacePicture(int32_t DestCenterX, int32_t DestCenterY, int32_t SrcCenterX, int32_t SrcCenterY);
    void CalcFitZoom();
    void CalcVisibleArea();
    // Brings a corner-sized frame (L, T, W, H) to the red border's side ratio,
    // keeping the opposite corner, and keeps it on the picture.
    void KeepFrameRatio(int32_t& L, int32_t& T, int32_t& W, int32_t& H, bool FromLeft, bool FromTop) const;
    // Which of the twelve handles an unturned frame at (FrameLeft, FrameTop)
    // shows, in the order left, right, top, bottom edge, top-left,
    // bottom-right, top-right, bottom-left corner, then the four turn handles.
    std::array<bool, 12> HandlesShown() const;
    // The drag outline drawn inverted: drawing the same outline twice leaves
    // no trace. Corrects a turned frame so that it stays on the picture.
    void ShowDragFrame(int32_t Left, int32_t Top, int32_t Width, int32_t Height, float Arc, bool IsMove,
                       int32_t RefX, int32_t RefY);

private:
    void LayoutView(bool DoDraw);
    void PlaceControls();
    // Cuts and turns the working bitmap, which holds a picture of Stored
    // picture pixels, and takes the picture's size after its cut and turn.
    void ApplyCutAndTurn(QSize Stored);
    // The size of a picture of Stored pixels after its cut and turn; drops
    // the cut margins it cannot have.
    QSize CutAndTurnedSize(QSize Stored);
    // The picture (of Stored pixels, decoded at that size or smaller) into the
    // working bitmap with its cut and turn; the no-picture picture for none.
    bool TakePicture(std::shared_ptr<gdi::Picture> Picture, QSize Stored);
    void LoadFailed();
    void Loaded(QSize Shown);
    void LoadInBackground(QSize Stored);
    // The size to decode a picture of Stored pixels for: its cut, turned
    // part as large as the screen shows it whole (a view larger than the
    // screen counts as the screen); empty: as stored.
    QSize ShownFitInto(QSize Stored);
    // A picture of Stored pixels at 1/Reduction; empty (as stored) for 1.
    static QSize ReducedSize(QSize Stored, int32_t Reduction);
    // Decodes the picture file, of Stored pixels, on a worker for the size
    // fitInto (empty: as stored); Sharper: the same picture, finer than the
    // view holds it.
    void Decode(QSize Stored, QSize fitInto, bool Sharper);
    void PictureArrived(std::shared_ptr<gdi::Picture> Picture, QSize Stored, bool Sharper);
    void SharpenForZoom();
    // Stretches picture pixels (SrcL, SrcT, SrcW, SrcH) of the working
    // bitmap to the rectangle of dc, at the bitmap's scale.
    void StretchWork(gdi::HDC dc, int32_t L, int32_t T, int32_t W, int32_t H, int32_t SrcL, int32_t SrcT,
                     int32_t SrcW, int32_t SrcH);
    void SetPointer(int32_t Kind);
    void DrawRedBorder(bool Fast);
    void DrawFrameOutline(int32_t Left, int32_t Top, int32_t Width, int32_t Height, float Arc, bool Static,
                          int32_t Colour1, int32_t Colour2, bool NoGuides, bool Fast);
    void DrawDragFrame(int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height, float Arc, bool IsMove,
                       bool EraseFirst, bool NoCorrection, int32_t RefX, int32_t RefY);
    void AnimateZoom(double OldFactor, double NewFactor, int32_t DestCenterX, int32_t DestCenterY,
                     int32_t SrcCenterX, int32_t SrcCenterY, const int32_t (&oldArea)[6],
                     const int32_t (&newArea)[6]);
    void AnimateGrowth(bool Opening, gdi::HDC Background, forms::Form* WindowToShow);
    void FrameCoords(float X, float Y, int32_t& MX, int32_t& MY) const;
    void HitTest(int32_t MX, int32_t MY);

    void picDest_MouseDown(int Button, int Shift, float X, float Y);
    void picDest_MouseMove(int Button, int Shift, float X, float Y);
    void picDest_MouseUp(int Button, int Shift, float X, float Y);
    void picDest_KeyDown(int& KeyCode, int Shift);
    void Scroll_Change(bool Horizontal);
    void Scroll_Scroll(bool Horizontal);
    void ScrollTimer_Timer();
    void tmrTurningLine_Timer();

    QString PicFileName;
    std::shared_ptr<gdi::Picture> picture_;
    // The working bitmap's pixels per picture pixel: below 1 where a large
    // picture was decoded reduced, to the size the view shows it at.
    double workScaleX_ = 1.0, workScaleY_ = 1.0;
    // Held while a picture decodes on a worker; letting go drops its arrival.
    std::shared_ptr<int> arriving_;
    // The hourglass over the view while a picture not shown yet is long on its way.
    forms::WaitCue readingCue_;
    // The size the file of a picture decoded on a worker stores; empty
    // while one whose header names none is on its way.
    QSize storedSize_;
    bool InLayout = false;
    int32_t TurnRefX = 0, TurnRefY = 0;
    int32_t GrabOffsetX = 0, GrabOffsetY = 0;
    int32_t DownX = 0, DownY = 0;
    float DownAngle = 0;
    int32_t bgColor_ = 0x808080;
    // Scratch surfaces of the red border: the band's mask and its ramp.
    DisplayPicture picRedBrd;
    DisplayPicture picRedBrdSrc;
    DisplayPicture picArrows;
};

// The margins of the view's frame on the turned picture, never below 0.
void FrameMargins(const QzPicView& View, int32_t& L, int32_t& T, int32_t& R, int32_t& B);

// The cut a frame of the view stands for, as an item stores it: the margins
// of the frame on the turned picture (never below 0) carried over to the
// picture as stored, by the item's turn Arc. With an Arc that is no quarter
// turn the margins are left as they are.
void FrameToStoredCut(const QzPicView& View, int32_t Arc, int32_t& LeftCut, int32_t& TopCut, int32_t& RightCut,
                      int32_t& BottomCut);
