// Loading, preloading and showing a photo or a video.
#include "display/QzKoViewer.h"
#include "display/PictureWarnings.h"
#include "display/QzKoViewerGeometry.h"

#include "core/modAlsoInViewer.h"

#include "gfx/modAlsoInViewerDrawPhoto.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"

#include <utility>

using namespace gdi;
using namespace displaygeometry;

void QzKoViewer::DoLoadPicture(const QString& Path, const QString& Title, bool Backward, bool UseOldPic,
                               bool DontStartFunimation, int32_t ItemType, bool ShowVideo)
{
    if (unloaded_)
        return;
    // A newer load supersedes one whose photo has not arrived: that one is never shown.
    pendingLoad_.reset();
    videoOpenFailed_ = false;
    // A load into the preload's picture replaces the preload; one shown
    // again on its old picture keeps it.
    if (!UseOldPic)
        pendingPreload_.reset();
    if (ItemType == 1 && !UseOldPic && ShowVideo && ShowVideoAhead(Path, Title, Backward))
        return;
    if (!UseOldPic)
        videoAhead_.reset();
    if (ItemType != 1) {
        // The photo on screen stays, and keys and timers run, while a large
        // photo is decoded on a worker.
        auto pending = ReadInBackground(Path, Title, UseOldPic ? activePic_ : OtherPic());
        if (pending) {
            pending->backward = Backward;
            pending->useOldPic = UseOldPic;
            pending->dontStartFunimation = DontStartFunimation;
            pendingLoad_ = std::move(pending);
            pendingLoad_->cue.Begin(UserControl);
            return;
        }
    } else if (BeginOpeningVideo(Path)) {
        // The video is not ready yet: what is on screen stays, and keys and
        // timers run, until it is.
        auto pending = std::make_unique<PendingLoad>();
        pending->path = Path;
        pending->title = Title;
        pending->settings = Settings();
        pending->video = true;
        pending->showVideo = ShowVideo;
        pending->backward = Backward;
        pending->useOldPic = UseOldPic;
        pending->dontStartFunimation = DontStartFunimation;
        // The step waits for the video (also for the check of what this
        // computer can play, the first of a new account): the hourglass
        // shows until it is shown or given up, as for a photo being loaded.
        UserControl.SetMousePointer(forms::vbHourglass);
        pending->hourglass = &UserControl;
        pendingLoad_ = std::move(pending);
        return;
    }
    LoadAndShow(Path, Title, Backward, UseOldPic, DontStartFunimation, ItemType, ShowVideo);
}

bool QzKoViewer::BeginOpeningVideo(const QString& Path)
{
    const bool same = VidPlayer.FileName().trimmed().compare(Path.trimmed(), Qt::CaseInsensitive) == 0;
    // Opened ahead, or by an earlier load of it: its opening goes on.
    if (same && (VidPlayer.Opening() || VidPlayer.Preparing()))
        return true;
    // The video loaded already is shown at once when it stands at its start.
    if (same && VidPlayer.Loaded() && VidPlayer.StillAt(VidCutStart))
        return false;
    // The player opens one video at a time: a video on screen leaves its
    // still there, also in the picture a repaint shows, and the next
    // transition starts from it.
    if (VidPlayer.Loaded() && videoOnScreen_) {
        ShowVideoStill(false);
        CopyScreenToPic(activePic_);
        videoOnScreen_ = false;
    }
    // The same video elsewhere goes to its start as it opens: shown once it stands there.
    if (same && VidPlayer.Loaded()) {
        VidPlayer.BeginStillAt(VidCutStart);
        return VidPlayer.Preparing();
    }
    videoOpenFailed_ = VidPlayer.BeginLoadFile(Path, VidCutStart) != 0;
    return !videoOpenFailed_;
}

void QzKoViewer::VidPlayer_Prepared()
{
    if (PastTransition([this] { VidPlayer_Prepared(); }))
        return;
    if (pendingLoad_ && pendingLoad_->video) {
        // A video the player could not open is not opened again to say so.
        videoOpenFailed_ = !VidPlayer.Loaded();
        FinishLoad();
    } else if (videoAhead_ && !VidPlayer.Loaded()) {
        // The video opened ahead cannot be shown: its step says so at once.
        videoAhead_->failed = true;
    } else if (videoAhead_ && !busy_ && !pendingLoad_)
        BuildVideoAhead();
}

void QzKoViewer::BuildVideoAhead()
{
    VideoAhead& ahead = *videoAhead_;
    if (unloaded_ || videoOnScreen_ || !VidPlayer.StillAt(ahead.startAt) ||
        VidPlayer.FileName().trimmed().compare(ahead.path.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    // Built as the video's step builds it, leaving what is on screen as it is.
    const PhotoSettings now = Settings();
    const bool isVideo = IsVideo;
    const int32_t zoom = VidZoom, cutStart = VidCutStart;
    const QString title = CurrentTitle;
    UseSettings(ahead.settings);
    VidZoom = ahead.zoom;
    VidCutStart = ahead.startAt;
    LoadFileIntoPic(ahead.path, ahead.title, false, false, OtherPic(), false, false, 1, false);
    ahead.built = VidPlayer.StillAt(ahead.startAt);
    UseSettings(now);
    IsVideo = isVideo;
    VidZoom = zoom;
    VidCutStart = cutStart;
    CurrentTitle = title;
}

bool QzKoViewer::ShowVideoAhead(const QString& Path, const QString& Title, bool Backward)
{
    const std::unique_ptr<VideoAhead> ahead = std::move(videoAhead_);
    if (ahead && ahead->failed && ahead->path.trimmed().compare(Path.trimmed(), Qt::CaseInsensitive) == 0) {
        // Not opened again to say that it cannot be loaded.
        videoOpenFailed_ = true;
        LoadAndShow(Path, Title, Backward, false, false, 1, true);
        return true;
    }
    // The caption's look may have changed since it was built.
    const PhotoSettings now = Settings();
    if (!ahead || !ahead->built || ahead->title != Title || ahead->startAt != VidCutStart ||
        ahead->zoom != VidZoom || ahead->settings.titleFormat != now.titleFormat ||
        ahead->settings.fontName != now.fontName || ahead->settings.fontSize != now.fontSize ||
        ahead->settings.fontStyle != now.fontStyle || !VidPlayer.StillAt(VidCutStart) ||
        VidPlayer.FileName().trimmed().compare(Path.trimmed(), Qt::CaseInsensitive) != 0 ||
        ahead->path.trimmed().compare(Path.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    // The built picture becomes the active one; an animated effect of the
    // photo leaves its last frame in the old one, as a load does.
    SetActivePic(OtherPic());
    StopFunimation(true, true);
    IsVideo = true;
    CurrentTitle = Title;
    ActiveWasPreloaded = false;
    ShowVideoNow(Backward);
    return true;
}

void QzKoViewer::LoadAndShow(const QString& Path, const QString& Title, bool Backward, bool UseOldPic,
                             bool DontStartFunimation, int32_t ItemType, bool ShowVideo)
{
    if (!UseOldPic)
        SetActivePic(OtherPic());
    LoadFileIntoPic(Path, Title, Backward, true, nullptr, UseOldPic, DontStartFunimation, ItemType, ShowVideo);
    ActiveWasPreloaded = false;
}

void QzKoViewer::FinishLoad()
{
    if (!pendingLoad_ || unloaded_) {
        pendingLoad_.reset();
        return;
    }
    // A photo that becomes the active picture is built into the other
    // picture in this turn, as a preload is, and shown in the next one:
    // neither holds the window long, and the screen shows what it showed
    // until then.
    if (!pendingLoad_->video && !pendingLoad_->useOldPic) {
        BuildArrivedPhoto();
        return;
    }
    const std::unique_ptr<PendingLoad> pending = std::move(pendingLoad_);
    // The same steps as a load read at once, with the video opened or the
    // photo from the worker.
    decodedPhoto_ = pending->reading;
    LoadAndShow(pending->path, pending->title, pending->backward, pending->useOldPic, pending->dontStartFunimation,
                pending->video ? 1 : 0, pending->showVideo);
    decodedPhoto_.reset();
    forms::Raise(PictureArrived);
}

void QzKoViewer::BuildArrivedPhoto()
{
    PendingLoad& pending = *pendingLoad_;
    // A preload is built as the photo it was started for.
    if (pending.preloaded)
        UseSettings(pending.settings);
    decodedPhoto_ = pending.reading;
    LoadFileIntoPic(pending.path, pending.title, false, false, OtherPic(), false, false, 0, true);
    decodedPhoto_.reset();
    pending.built = true;
    UserControl.RaiseSoon([this] { ShowBuiltPhoto(); });
}

void QzKoViewer::ShowBuiltPhoto()
{
    if (PastTransition([this] { ShowBuiltPhoto(); }))
        return;
    // A newer load or show, or Unload, let go of it meanwhile.
    if (!pendingLoad_ || !pendingLoad_->built || unloaded_)
        return;
    const std::unique_ptr<PendingLoad> pending = std::move(pendingLoad_);
    if (pending->preloaded) {
        ShowPreloadNow();
    } else {
        // As a load read at once shows it: a backward one with the hourglass
        // during its transition.
        SetActivePic(OtherPic());
        ActiveWasPreloaded = false;
        if (pending->backward)
            UserControl.SetMousePointer(forms::vbHourglass);
        ShowPictureNow(pending->backward, false, pending->dontStartFunimation);
        UserControl.SetMousePointer(forms::vbDefault);
    }
    forms::Raise(PictureArrived);
}

QzKoViewer::PhotoSettings QzKoViewer::Settings() const
{
    return {Gradation, Arc,         CutArc,     LeftCut,  TopCut,   RightCut,
            BottomCut, TitleFormat, Funimation, FontName, FontSize, FontStyle};
}

void QzKoViewer::UseSettings(const PhotoSettings& settings)
{
    Gradation = settings.gradation;
    Arc = settings.arc;
    CutArc = settings.cutArc;
    LeftCut = settings.leftCut;
    TopCut = settings.topCut;
    RightCut = settings.rightCut;
    BottomCut = settings.bottomCut;
    TitleFormat = settings.titleFormat;
    Funimation = settings.funimation;
    FontName = settings.fontName;
    FontSize = settings.fontSize;
    FontStyle = settings.fontStyle;
}

std::unique_ptr<QzKoViewer::PendingLoad>
QzKoViewer::ReadInBackground(const QString& Path, const QString& Title, DisplayPicture* target)
{
    if (Path.isEmpty())
        return nullptr;
    const PictureProbe probe = ProbePictureFile(Path);
    if (probe.metafile || !DecodedInBackground(probe))
        return nullptr;
    auto pending = std::make_unique<PendingLoad>();
    pending->path = Path;
    pending->title = Title;
    pending->settings = Settings();
    // The photo comes from the worker drawn at its size where it can: only
    // placing it is left to the window's thread.
    QSize drawnAs;
    // A file whose header names no size is read as it is (its reading finds out what it holds).
    const QSize decodeAt =
        probe.storedSize.isValid() ? DecodeSizeFor(probe.storedSize, Title, target, &drawnAs) : QSize();
    // The reading is let go with the pending load: its arrival never comes then.
    pending->reading =
        ReadPictureInBackground(Path, decodeAt, [this, p = pending.get()] { ReadingArrived(p); }, drawnAs);
    return pending;
}

void QzKoViewer::ReadingArrived(PendingLoad* pending)
{
    pending->arrived = true;
    // Still the load it was, then: a newer one has not arrived yet, or says so itself.
    if (PastTransition([this, pending] {
            if ((pending == pendingLoad_.get() || pending == pendingPreload_.get()) && pending->arrived)
                ReadingArrived(pending);
        }))
        return;
    if (pending == pendingLoad_.get()) {
        FinishLoad();
    } else if (pending == pendingPreload_.get() && !busy_) {
        // Completed at once, unless the viewer is in the middle of something:
        // then at the step that shows it.
        FinishPreload();
    }
}

void QzKoViewer::PreLoadPicture(const QString& Path, const QString& Title)
{
    if (unloaded_)
        return;
    // A photo built and waiting for its turn is shown before the other
    // picture is used for the next one.
    ShowBuiltPhoto();
    videoAhead_.reset();
    // A large photo preloaded is decoded on a worker, so that the photo on
    // screen keeps moving meanwhile.
    pendingPreload_ = ReadInBackground(Path, Title, OtherPic());
    if (!pendingPreload_)
        LoadFileIntoPic(Path, Title, false, false, OtherPic(), false, false, 0, true);
}

void QzKoViewer::FinishPreload()
{
    if (!pendingPreload_)
        return;
    const std::unique_ptr<PendingLoad> pending = std::move(pendingPreload_);
    if (unloaded_)
        return;
    // The same steps as a preload read at once, with the photo from the
    // worker, built as the photo it was started for.
    const PhotoSettings now = Settings();
    UseSettings(pending->settings);
    decodedPhoto_ = pending->reading;
    LoadFileIntoPic(pending->path, pending->title, false, false, OtherPic(), false, false, 0, true);
    decodedPhoto_.reset();
    UseSettings(now);
}

void QzKoViewer::ShowPreLoadedPicture()
{
    if (unloaded_)
        return;
    // It supersedes a load whose photo has not arrived.
    pendingLoad_.reset();
    videoAhead_.reset();
    if (pendingPreload_ && !pendingPreload_->arrived) {
        // Shown once it has arrived; the photo on screen stays meanwhile.
        pendingLoad_ = std::move(pendingPreload_);
        pendingLoad_->preloaded = true;
        pendingLoad_->cue.Begin(UserControl);
        return;
    }
    FinishPreload();
    ShowPreloadNow();
}

void QzKoViewer::ShowPreloadNow()
{
    SetActivePic(OtherPic());
    ActiveWasPreloaded = true;
    ShowPictureNow(false, false, false);
}

void QzKoViewer::PreLoadVideo(const QString& Path, const QString& Title, int32_t StartAt, int32_t Zoom)
{
    if (unloaded_ || videoOnScreen_)
        return;
    ShowBuiltPhoto();
    videoAhead_ = std::make_unique<VideoAhead>();
    videoAhead_->path = Path;
    videoAhead_->title = Title;
    videoAhead_->startAt = StartAt;
    videoAhead_->zoom = Zoom;
    videoAhead_->settings = Settings();
    VidPlayer.BeginLoadFile(Path, StartAt);
    // Opened before: ready at once.
    if (!VidPlayer.Opening() && !VidPlayer.Preparing())
        BuildVideoAhead();
}

void QzKoViewer::MakeEmptyLoadDC()
{
    LoadDC = std::make_unique<COffScreenDC>();
    LoadDC->Create(UserControl.hDC(), 200, 200);
    LoadDC->DrawRect(0, 0, 201, 201, backColor_, -1, 0);
    loadedWidth_ = LoadDC->ScaleWidth();
    loadedHeight_ = LoadDC->ScaleHeight();
}

QSize QzKoViewer::DecodeSizeFor(QSize stored, const QString& Title, DisplayPicture* target, QSize* drawnAs)
{
    if (drawnAs)
        *drawnAs = QSize();
    // A photo larger than it is drawn is decoded at the smallest scale that
    // still keeps its cut part at least as large as drawn.
    int32_t l = LeftCut, t = TopCut, r = RightCut, b = BottomCut;
    const int32_t sw = stored.width(), sh = stored.height();
    DropImpossibleCuts(sw, sh, l, t, r, b);
    const int32_t cw = sw - l - r, ch = sh - t - b;
    if (!Title.isEmpty())
        ChangeFont(target);
    const CaptionLayout layout = LayoutCaption(TitleFormat, !Title.isEmpty(), viewHeight_,
                                               target->TextHeight(QStringLiteral("A")));
    int32_t needW = 0, needH = 0;
    const PanoramaDecision pan = DecidePanorama(Funimation, Arc, CutArc, viewWidth_, cw, ch, layout.AvailH);
    if (pan.IsPanorama) {
        needW = pan.PanW;
        needH = pan.PanH;
    } else {
        const auto place = modAlsoInViewer::detail::PlacePhoto(cw, ch, Arc, 0, 0, viewWidth_, layout.AvailH,
                                                               StretchSmall);
        const bool turned = Arc == 90 || Arc == 270;
        needW = turned ? place.outH : place.outW;
        needH = turned ? place.outW : place.outH;
    }
    // A free turn shows the cut frame larger than its fitted box.
    if (CutArc != 0)
        needW = needH = std::max(needW, needH) * 3 / 2;
    const int32_t d = DecodeScale(cw, ch, needW, needH);
    // Drawn plainly smaller: the whole photo at the size it is placed at, as
    // long as that size is placed at itself again.
    const bool plain = cw == sw && ch == sh && Arc == 0 && CutArc == 0 && !pan.IsPanorama &&
                       !modAlsoInViewer::IsGradationSet(Gradation) && needW < sw && needH < sh && needW > 0 &&
                       needH > 0;
    if (drawnAs && plain) {
        const auto again = modAlsoInViewer::detail::PlacePhoto(needW, needH, 0, 0, 0, viewWidth_, layout.AvailH,
                                                               StretchSmall);
        if (again.outW == needW && again.outH == needH)
            *drawnAs = QSize(needW, needH);
    }
    return d > 1 ? QSize((sw + d - 1) / d, (sh + d - 1) / d) : QSize();
}

int32_t QzKoViewer::LoadPhotoFile(const QString& Path, DisplayPicture* target)
{
    // A photo decoded on a worker for this load is taken instead of reading the file.
    const std::shared_ptr<PictureReading> fromWorker = std::exchange(decodedPhoto_, nullptr);
    const PictureProbe probe = ProbePictureFile(Path);
    if (probe.metafile)
        return 3;
    PictureError error = PictureError::None;
    std::shared_ptr<Picture> picture;
    if (fromWorker) {
        picture = fromWorker->Take(&error);
    } else {
        QSize fitInto;
        if (probe.storedSize.isValid())
            fitInto = DecodeSizeFor(probe.storedSize, CurrentTitle, target);
        picture = LoadPicture(Path, fitInto, &error);
    }
    LoadDC = std::make_unique<COffScreenDC>();
    if (!picture || picture->Type() != PictureKind::Bitmap || picture->PixelSize().width() <= 1)
        return 2;
    LoadDC->PutPicture(AnyForm(UserControl.hDC()), picture);
    if (LoadDC->Invalid())
        return 2;
    // Sizes and cuts count in the file's pixels, also where the photo was
    // decoded smaller (asked to, or too large to be held whole).
    const QSize decoded = picture->PixelSize();
    const bool scaled = probe.storedSize.isValid() && decoded != probe.storedSize;
    loadedWidth_ = scaled ? probe.storedSize.width() : decoded.width();
    loadedHeight_ = scaled ? probe.storedSize.height() : decoded.height();
    return picturewarnings::ReadInPart(*picture) ? 1 : 0;
}

void QzKoViewer::LoadFileIntoPic(const QString& Path, const QString& Title, bool Backward, bool ShowNow,
                                 DisplayPicture* UsePicture, bool UseOldPic, bool DontStartFunimation,
                                 int32_t ItemType, bool ShowVideo)
{
    if (ShowNow)
        StopFunimation(true, true);
    busy_ = true;
    DisplayPicture* target = UsePicture ? UsePicture : activePic_;
    if (target->ScaleWidth() > viewWidth_)
        target->SetSize(viewWidth_, viewHeight_);
    PicLoadFailed = false;
    const bool hourglass = Backward && ShowNow;
    if (hourglass)
        UserControl.SetMousePointer(forms::vbHourglass);
    // A video on screen is not in the held picture: the next transition
    // starts from what the display shows. A video only opened ahead is not
    // on screen yet, and the held picture is what is shown.
    if (VidPlayer.Loaded() && videoOnScreen_)
        grabScreen_ = true;

    if (ItemType != 1) {
        IsVideo = false;
        CurrentTitle = Title;
        int32_t result = 0;
        if (Path.isEmpty()) {
            MakeEmptyLoadDC();
        } else {
            result = LoadPhotoFile(Path, target);
            if (result >= 2)
                MakeEmptyLoadDC();
        }
        SizePicture(target, UseOldPic);
        if (result == 3) {
            DisplayWarning(QStringLiteral(
                               "Leider können in dieser Version keine Metafiles (WMF/EMF) mehr verwendet werden."),
                           target);
        } else if (result != 0) {
            // A damaged photo shows what could be read, with the panel.
            DisplayWarning(picturewarnings::PictureNotLoaded(), target);
            PicLoadFailed = true;
        }
        busy_ = false;
        if (ShowNow)
            ShowPictureNow(Backward, UseOldPic, DontStartFunimation);
    } else {
        busy_ = false;
        IsVideo = true;
        bool reused = false;
        if (VidPlayer.Loaded()) {
            if (videoOnScreen_)
                ShowVideoStill();
            if (VidPlayer.FileName().trimmed().compare(Path.trimmed(), Qt::CaseInsensitive) == 0) {
                reused = true;
                // The video opened ahead stands at its start with its still:
                // nothing to wait for.
                if (!VidPlayer.StillAt(VidCutStart)) {
                    VidPlayer.DoStop();
                    VidPlayer.SetPosition(VidCutStart);
                }
            } else {
                VidPlayer.Clear();
            }
        }
        VidPlayer.Face.SetVisible(false);
        int32_t result = 0;
        if (!reused && !std::exchange(videoOpenFailed_, false))
            result = VidPlayer.LoadFile(Path, false, VidCutStart);
        CurrentTitle = Title;
        SizePicture(target, UseOldPic);
        if (!VidPlayer.Loaded())
            DisplayWarning(result == -2
                               ? QStringLiteral("Die Videodatei wird bereits von einem anderen Programm verwendet.")
                               : QStringLiteral("Die Videodatei konnte nicht geladen werden."),
                           target);
        if (ShowVideo)
            ShowVideoNow(Backward);
    }
    if (ShowNow)
        UserControl.SetMousePointer(forms::vbDefault);
}

void QzKoViewer::ShowPictureNow(bool Backward, bool IsReload, bool DontStartFunimation)
{
    if (unloaded_)
        return;
    forms::Raise(BeforeShowPic);
    noPaint_ = true;
    busy_ = true;
    StopFunimation(true, true);
    const bool hold = Funimation >= 8 && Funimation <= 11 && !DontStartFunimation;
    if (hold) {
        HoldDC = std::make_unique<COffScreenDC>();
        HoldDC->Create(UserControl.hDC(), viewWidth_, viewHeight_);
        BitBlt(HoldDC->hdc(), 0, 0, viewWidth_, viewHeight_, activePic_->hDC(), 0, 0, SRCCOPY);
        HBRUSH black = CreateSolidBrush(0);
        const RECT all{0, 0, viewWidth_, viewHeight_};
        FillRect(activePic_->hDC(), &all, black);
        DeleteObject(black);
    }
    if (VidPlayer.Loaded() && videoOnScreen_)
        ShowVideoStill();
    AnimateIt(MyEffect, Backward);
    // A video opened ahead is given up as well: the photo came instead.
    if (VidPlayer.Loaded() || VidPlayer.Opening()) {
        VidPlayer.Clear();
        VidPlayer.Face.SetVisible(false);
    }
    videoOnScreen_ = false;
    if (hold) {
        BitBlt(activePic_->hDC(), 0, 0, viewWidth_, viewHeight_, HoldDC->hdc(), 0, 0, SRCCOPY);
        HoldDC.reset();
    }
    busy_ = false;
    noPaint_ = false;
    CurrFunimation = Funimation;
    if (!IsReload) {
        CurrentIsPanorama = nextIsPanorama_;
        currPanoramaWidth_ = nextPanoramaWidth_;
        CurrPhotoLeft = nextPhotoLeft_;
        CurrPhotoTop = nextPhotoTop_;
        CurrPhotoWidth = nextPhotoWidth_;
        CurrPhotoHeight = nextPhotoHeight_;
    }
    if (!DontStartFunimation)
        StartFunimation();
}

void QzKoViewer::ShowVideoNow(bool Backward)
{
    if (!IsVideo || unloaded_)
        return;
    forms::Raise(BeforeShowPic);
    noPaint_ = true;
    busy_ = true;
    StopFunimation(true, true);
    AnimateIt(MyEffect, Backward);
    busy_ = false;
    noPaint_ = false;
    if (VidPlayer.Loaded()) {
        VidPlayer.Face.SetVisible(false);
        videoFinished_ = false;
        VidPlayer.Play();
        VidPlayer.Redraw();
        VidPlayer.Face.SetVisible(true);
    }
    videoOnScreen_ = true;
    CurrFunimation = -1;
    CurrentIsPanorama = false;
    currPanoramaWidth_ = 0;
}

void QzKoViewer::ShowVideoStill(bool exact)
{
    VidPlayer.Face.SetVisible(false);
    // The still of a video's end being taken is not waited for: the frame
    // it showed last stays.
    if (!VidPlayer.TakingEndStill()) {
        if (exact)
            VidPlayer.MakeScreenshot();
        else
            VidPlayer.SaveCurPic();
    }
    SetStretchBltMode(UserControl.hDC(), HALFTONE);
    StretchBlt(UserControl.hDC(), VidPlayer.Face.Left(), VidPlayer.Face.Top(), VidPlayer.Face.Width(),
               VidPlayer.Face.Height(), VidPlayer.ScreenshotDC(), 0, 0, VidPlayer.ScreenshotWidth,
               VidPlayer.ScreenshotHeight, SRCCOPY);
    SetStretchBltMode(UserControl.hDC(), COLORONCOLOR);
    UserControl.Refresh();
}

void QzKoViewer::StopVideo()
{
    if (VidPlayer.Loaded())
        VidPlayer.DoStop();
}

void QzKoViewer::VidPlayer_PositionChanged()
{
    // A video opened ahead of its turn has no end to report yet.
    if (!VidPlayer.Loaded() || videoFinished_ || !IsVideo)
        return;
    const int32_t pos = VidPlayer.Position(), len = VidPlayer.Length();
    if (pos >= len - 1 || (VidCutEnd >= 1 && pos >= VidCutEnd)) {
        // Once for each play: the reports that follow the stop are no new end.
        videoFinished_ = true;
        VidPlayer.DoStop();
        forms::Raise(VideoFinished);
    }
}
