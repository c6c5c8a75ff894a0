// Placing the main window over the desktop's work area, at least 800 x 700
// pixels; on a smaller work area the window follows the mouse pointer so that
// every part of it can be reached.
#include "platform/forms/Screen.h"
#include "platform/sys/Convert.h"
#include "platform/sys/System.h"
#include "shell/frmMain.h"

namespace {

constexpr int32_t kMinWidth = 800;
constexpr int32_t kMinHeight = 700;
constexpr double kTwipsX = forms::ScreenObject::TwipsPerPixelX;
constexpr double kTwipsY = forms::ScreenObject::TwipsPerPixelY;

} // namespace

void frmMain::SetMyPosition()
{
    // The notifications are taken up with the first placement.
    if (!tmrSmallScreenMove.OnTimer)
        tmrSmallScreenMove.OnTimer = [this] { tmrSmallScreenMove_Timer(); };
    if (!SysInfo1.DisplayChanged)
        SysInfo1.DisplayChanged = [this] { SysInfo1_DisplayChanged(); };
    if (!SysInfo1.SettingChanged)
        SysInfo1.SettingChanged = [this](int item) { SysInfo1_SettingChanged(item); };

    double w = sys::RoundHalfEven(SysInfo1.WorkAreaWidth());
    double h = sys::RoundHalfEven(SysInfo1.WorkAreaHeight());
    const bool tooNarrow = kMinWidth * kTwipsX > w;
    const bool tooLow = kMinHeight * kTwipsY > h;
    tmrSmallScreenMove.SetEnabled(tooNarrow || tooLow);
    if (tooNarrow)
        w = sys::RoundHalfEven(kMinWidth * kTwipsX);
    if (tooLow)
        h = sys::RoundHalfEven(kMinHeight * kTwipsY);
    const int32_t tpx = sys::CLng(kTwipsX);
    const int32_t tpy = sys::CLng(kTwipsY);
    const int32_t x = sys::CLng(SysInfo1.WorkAreaLeft()) / tpx;
    const int32_t y = sys::CLng(SysInfo1.WorkAreaTop()) / tpy;
    Move(x, y, sys::CLng(w) / tpx, sys::CLng(h) / tpy);
}

void frmMain::tmrSmallScreenMove_Timer()
{
    if (WindowState() != forms::vbNormal)
        return;
    const QPoint cursor = sys::GetCursorPos();
    if (cursor == LastCursorPos)
        return;
    LastCursorPos = cursor;
    const double cx = sys::RoundHalfEven(cursor.x() * kTwipsX);
    const double cy = sys::RoundHalfEven(cursor.y() * kTwipsY);
    const double l = SysInfo1.WorkAreaLeft();
    const double t = SysInfo1.WorkAreaTop();
    const double w = SysInfo1.WorkAreaWidth();
    const double h = SysInfo1.WorkAreaHeight();
    // Only inside the work area; its top row counts as outside, its left column inside.
    if (!(l <= cx && cx < l + w && t < cy && cy < t + h))
        return;
    const double left = l + (w - Width() * kTwipsX) * (cx - l) / w;
    const double top = t + (h - Height() * kTwipsY) * (cy - t) / h;
    Move(sys::CLng(left / kTwipsX), sys::CLng(top / kTwipsY));
}

void frmMain::SysInfo1_DisplayChanged()
{
    SetMyPosition();
}

void frmMain::SysInfo1_SettingChanged(int)
{
    SetMyPosition();
}
