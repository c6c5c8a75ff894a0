// The photo display control: its surfaces, properties, painting, sizing,
// input forwarding and the transition preview.
#include "display/QzKoViewer.h"

#include "platform/forms/Application.h"

using namespace gdi;

QzKoViewer::QzKoViewer(forms::Container* host)
    : UserControl(host), tmrFunimation(&UserControl, 0, false), VidPlayer(&UserControl)
{
    // Both picture boxes start at the control's size (still 0); the first
    // Resize gives the real one.
    picFile1.SetSize(std::max(viewWidth_, 1), std::max(viewHeight_, 1));
    picFile2.SetSize(std::max(viewWidth_, 1), std::max(viewHeight_, 1));
    activePic_ = &picFile1;
    // The video's own face is on the display only while a video plays.
    VidPlayer.Face.SetVisible(false);
    LoadDC = std::make_unique<COffScreenDC>();
    grabScreen_ = true;
    // The surface keeps what is drawn on it; it is shown as it is.
    UserControl.SetAutoRedraw(true);
    UserControl.SetTabStop(true);
    SetStretchBltMode(UserControl.hDC(), COLORONCOLOR);
    noPaint_ = true;
    UserControl.Resize = [this] { UserControl_Resize(); };
    UserControl.MouseDown = [this](int Button, int Shift, float X, float Y) {
        forms::Raise(MouseDown, Button, Shift, X, Y);
    };
    UserControl.MouseMove = [this](int Button, int Shift, float X, float Y) {
        forms::Raise(MouseMove, Button, Shift, X, Y);
    };
    // The video's face is part of the display: a click or a movement on it
    // is one on the display, at that point.
    VidPlayer.Face.MouseDown = [this](int Button, int Shift, float X, float Y) {
        forms::Raise(MouseDown, Button, Shift, X + float(VidPlayer.Face.Left()), Y + float(VidPlayer.Face.Top()));
    };
    VidPlayer.Face.MouseMove = [this](int Button, int Shift, float X, float Y) {
        forms::Raise(MouseMove, Button, Shift, X + float(VidPlayer.Face.Left()), Y + float(VidPlayer.Face.Top()));
    };
    UserControl.KeyDown = [this](int& KeyCode, int Shift) { UserControl_KeyDown(KeyCode, Shift); };
    UserControl.KeyUp = [this](int& KeyCode, int Shift) { UserControl_KeyUp(KeyCode, Shift); };
    VidPlayer.PositionChanged = [this] { VidPlayer_PositionChanged(); };
    VidPlayer.Prepared = [this] { VidPlayer_Prepared(); };
    tmrFunimation.OnTimer = [this] { tmrFunimation_Timer(); };
    UserControl_Resize();
    forms::DoEvents();
}

QzKoViewer::~QzKoViewer()
{
    UserControl.Resize = nullptr;
    VidPlayer.Face.MouseDown = nullptr;
    VidPlayer.Face.MouseMove = nullptr;
    VidPlayer.PositionChanged = nullptr;
    VidPlayer.Prepared = nullptr;
    tmrFunimation.OnTimer = nullptr;
}

HDC QzKoViewer::hdc()
{
    return UserControl.hDC();
}

HDC QzKoViewer::PicDC() const
{
    return activePic_ && !unloaded_ ? activePic_->hDC() : nullptr;
}

void QzKoViewer::SetBackColor(int32_t nv)
{
    backColor_ = nv & 0xFFFFFF;
    picFile1.BackColor = COLORREF(backColor_);
    picFile2.BackColor = COLORREF(backColor_);
    VidPlayer.Init(backColor_);
    const int32_t sum = GetRValue(COLORREF(backColor_)) + GetGValue(COLORREF(backColor_)) +
                        GetBValue(COLORREF(backColor_));
    darkBack_ = sum < 384;
    foreColor_ = darkBack_ ? 0xFFFFFF : 0;
}

void QzKoViewer::SetActivePic(DisplayPicture* picture)
{
    if (activePic_ == picture)
        return;
    activePic_ = picture;
    forms::Raise(ActiveFilePictureChanged);
}

void QzKoViewer::UserControl_Resize()
{
    viewWidth_ = UserControl.ScaleWidth();
    viewHeight_ = UserControl.ScaleHeight();
    if (!unloaded_) {
        picFile1.FollowSize(viewWidth_, viewHeight_);
        picFile2.FollowSize(viewWidth_, viewHeight_);
    }
    UserControl_Paint();
}

void QzKoViewer::UserControl_Paint()
{
    if (noPaint_ || unloaded_ || !activePic_ || activePic_->Invalid())
        return;
    BitBlt(UserControl.hDC(), 0, 0, viewWidth_, viewHeight_, activePic_->hDC(), 0, 0, SRCCOPY);
    UserControl.Refresh();
    forms::Raise(Redrawn);
}

void QzKoViewer::Redraw()
{
    UserControl_Paint();
}

// The display's keys are its host's, given through KeyDown and KeyUp; they
// go no further, to the window around it neither, so that a window that
// also hears the keys its other controls leave hears each key once.
void QzKoViewer::UserControl_KeyDown(int& KeyCode, int Shift)
{
    if (!busy_)
        forms::Raise(KeyDown, int16_t(KeyCode), int16_t(Shift));
    KeyCode = 0;
}

void QzKoViewer::UserControl_KeyUp(int& KeyCode, int Shift)
{
    forms::Raise(KeyUp, int16_t(KeyCode), int16_t(Shift));
    KeyCode = 0;
}

void QzKoViewer::Unload()
{
    unloaded_ = true;
    pendingPreload_.reset();
    pendingLoad_.reset();
    videoAhead_.reset();
    tmrFunimation.SetEnabled(false);
    picFile1.Free();
    picFile2.Free();
    activePic_ = nullptr;
    LoadDC.reset();
}

void QzKoViewer::AnimationDemo(int32_t Effect)
{
    if (unloaded_)
        return;
    SetActivePic(&picFile1);
    BitBlt(UserControl.hDC(), 0, 0, viewWidth_, viewHeight_, picFile2.hDC(), 0, 0, SRCCOPY);
    AnimateIt(Effect, false);
}
