// The info card of the photo list: when the mouse rests 1.5 seconds on an
// item, a box under its thumbnail shows the caption and the file name (in
// the simple list the item's full cell fades in as well); resting again on
// an item with a transition of its own plays that transition over its
// cell. The card goes as soon as the mouse leaves the item or the list.
#include "editing/PhotoListPage.h"

#include "core/AlbumDocument.h"
#include "platform/forms/Form.h"

#include "core/CPhoto.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Overlay.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/System.h"
#include "shell/modKorviHelp.h"

#include <algorithm>
#include <cmath>

namespace {

QString WithoutPhotosFolder(QString path)
{
    for (const QString& token : {modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('\\'),
                                 modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/')})
        path.replace(token, QString(), Qt::CaseInsensitive);
    return path;
}

} // namespace

// The window under the mouse cursor is the photo list.
bool PhotoListPage::PointerOverPhotoList() const
{
    return picPhotoList.UnderCursor();
}

// Nine steps of 30 ms, each blending the cell (simple list) and the box a
// little more over what the step before left: alpha 20, 30, ... 100 of 255.
// The box is blended on the screen, cut at the bottom of the window's
// drawing area; it becomes a window of its own only afterwards.
void PhotoListPage::FadeInPhotoInfo(bool WithBox)
{
    std::unique_ptr<forms::ScreenOverlay> overlay;
    if (WithBox) {
        const int32_t areaBottom = Host.HostWindow().ClientScreenRect().bottom();
        QRect boxOnScreen = picPhotoInfo.ScreenRect();
        boxOnScreen.setBottom(std::min(boxOnScreen.bottom(), areaBottom));
        if (boxOnScreen.height() >= 1) {
            overlay = std::make_unique<forms::ScreenOverlay>(boxOnScreen);
            gdi::BitBlt(overlay->hDC(), 0, 0, boxOnScreen.width(), boxOnScreen.height(), picPhotoInfo.hDC(),
                        0, 0, gdi::SRCCOPY);
        }
    }
    double covered = 0.0;
    for (int32_t alpha = 20; alpha <= 100; alpha += 10) {
        const double t0 = sys::GetClock();
        if (Host.SimplePhotoListChosen()) {
            DrawPhotoToRealAlpha(PhotoInfoIndex, alpha, false, WithBox);
            picPhotoList.Refresh();
        }
        if (overlay) {
            covered += (1.0 - covered) * alpha / 255.0;
            overlay->SetOpacity(covered);
            if (!overlay->Visible())
                overlay->Show();
            overlay->Refresh();
            if (PhotoInfoFadeObserver)
                PhotoInfoFadeObserver(*overlay);
        }
        sys::WaitUntil(t0 + 0.03);
    }
}

void PhotoListPage::tmrPhotoInfo_Timer()
{
    auto photo = Album.PhotoAt(PhotoInfoIndex);
    if (!photo || modKorvi::OpenBubbleCount > 0 || (DragMoving && DragIcon == 0) || !Host.PhotosPageShown()) {
        PhotoInfoIndex = 0;
        tmrPhotoInfo.SetEnabled(false);
        return;
    }
    if (!PointerOverPhotoList())
        return;
    if (PhotoInfoShownIndex == PhotoInfoIndex) {
        // A second rest on the item: its own transition, played over its cell.
        tmrPhotoInfo.SetEnabled(false);
        Host.PreviewTransition(PhotoInfoIndex, 0, true);
        return;
    }
    int32_t X, Y;
    GetPhotoPos(PhotoInfoIndex, X, Y);
    QString line1 = photo->Caption, line2 = WithoutPhotosFolder(photo->FileName());
    if (line1.isEmpty()) {
        line1 = line2;
        line2.clear();
    }
    const int32_t w =
        std::max(sys::CLng(std::max(picPhotoInfo.TextWidth(line1), picPhotoInfo.TextWidth(line2))) + 6, 126);
    const int32_t h = line2.isEmpty() ? 25 : 50;
    const bool box = !line2.isEmpty() || w >= 129;
    if (box) {
        const QPoint inList(X + 2, Y - PhotosScroll.Value() + 93);
        const QPoint at = picPhotoList.MapToPlaceOf(picPhotoInfo, inList).value_or(inList);
        picPhotoInfo.SetVisible(false);
        picPhotoInfo.Move(at.x(), at.y(), w, h);
        picPhotoInfo.SetBackColor(0xFFFFFF);
        picPhotoInfo.Cls();
        gdi::HDC dc = picPhotoInfo.hDC();
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, 0);
        const gdi::UINT format = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX;
        gdi::RECT r1{3, 0, w, 25};
        gdi::DrawText(dc, line1, &r1, format);
        if (!line2.isEmpty()) {
            gdi::RECT r2{3, 25, w, h};
            gdi::DrawText(dc, line2, &r2, format);
        }
        picPhotoInfo.Line(0, 0, float(w - 1), float(h - 1), 0x999999, forms::PictureBox::Box);
    }
    if (Host.SimplePhotoListChosen())
        DrawWholePhotoToTemp(PhotoInfoIndex, true, true);
    if (Host.BarAnimationsOn() && PhotoIconUnderMouse == 0 && modKorvi::OpenBubbleCount == 0 &&
        (Host.SimplePhotoListChosen() || box))
        FadeInPhotoInfo(box);
    if (Host.SimplePhotoListChosen())
        DrawPhotoToReal(PhotoInfoIndex, false, false);
    PhotoInfoShownIndex = PhotoInfoIndex;
    if (box) {
        picPhotoInfo.SetVisible(true);
        picPhotoInfo.ZOrder(0);
    }
    if (!(photo->Animation != 0 && photo->Animation != -1 && !photo->HideInShow))
        tmrPhotoInfo.SetEnabled(false);
    tmrHidePhotoInfo.SetEnabled(true);
}

void PhotoListPage::tmrHidePhotoInfo_Timer()
{
    if (PhotoInfoIndex != 0 && Host.PhotosPageShown() && PointerOverPhotoList())
        return;
    PhotoInfoIndex = 0;
    HidePhotoInfo();
}

void PhotoListPage::HidePhotoInfo()
{
    if (PhotoInfoShownIndex < 1)
        return;
    const int32_t item = PhotoInfoShownIndex;
    PhotoInfoShownIndex = 0;
    if (Host.SimplePhotoListChosen()) {
        DrawWholePhotoToTemp(item, true, false);
        DrawPhotoToReal(item, false, false);
    }
    picPhotoInfo.SetVisible(false);
    tmrHidePhotoInfo.SetEnabled(false);
}
