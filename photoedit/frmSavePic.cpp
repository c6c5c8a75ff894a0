#include "photoedit/frmSavePic.h"
#include "shell/modKorviHelp.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/JpegMetadata.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <atomic>
#include <new>

namespace {

// A surface as a target of the in-place quarter turn: moving it to a new
// size makes a new bitmap of that size.
class TurnSurface {
public:
    explicit TurnSurface(COffScreenDC& surface) : surface_(surface) {}
    gdi::HDC hDC() const { return surface_.hdc(); }
    int32_t ScaleWidth() const { return surface_.ScaleWidth(); }
    int32_t ScaleHeight() const { return surface_.ScaleHeight(); }
    int32_t Left() const { return 0; }
    int32_t Top() const { return 0; }
    int32_t Width() const { return surface_.ScaleWidth(); }
    int32_t Height() const { return surface_.ScaleHeight(); }
    void Move(int, int, int width, int height) { surface_.Resize(width, height); }
    void Cls() { gdi::PatBlt(surface_.hdc(), 0, 0, Width(), Height(), gdi::BLACKNESS); }
    void Refresh() {}

private:
    COffScreenDC& surface_;
};

// What the worker needs of an item and of the chosen store, copied: the item
// and the window may go while it runs.
struct RenderJob {
    QString source;
    QString folder, extension; // where the temporary file goes, and its extension
    QString written;           // the temporary file, its name taken by the worker
    int32_t settings = 0;
    int32_t picFormat = 0;
    int32_t oldFormat = 0;
    int32_t quality = 100;
    int32_t leftCut = 0, topCut = 0, rightCut = 0, bottomCut = 0;
    int32_t arc = 0;
    std::shared_ptr<const CGradation> curve; // null: none applied
};

// Why a full-size read was refused: the decoder's bound for JPEG files of
// several scans, or (for all else) the memory.
QString RefusalOf(const gdi::PictureProbe& probe, gdi::PictureError error)
{
    if (error != gdi::PictureError::TooLarge)
        return QString();
    if (probe.format == gdi::PictureFormat::Jpeg && probe.jpegCoefficientBytes > gdi::kMostJpegCoefficientBytes)
        return frmSavePic::ProgressiveTooLarge;
    return frmSavePic::NoSpace;
}

// The item's picture at its full size with the plain cut, the turn and the
// tone curve, written to job.written; the answer of frmSavePic::Save. Given
// up, with "", once `stop` holds. Touches no surface: runs on a worker.
QString RenderAtFullSize(const RenderJob& job, const std::function<bool()>& stop)
{
    const gdi::PictureProbe probe = gdi::ProbePictureFile(job.source);
    gdi::PictureError error = gdi::PictureError::None;
    gdi::FullSizePicture full = gdi::FullSizePicture::Read(job.source, &error, stop);
    if (stop())
        return QString();
    // An icon is no photo to store.
    if (!full || probe.format == gdi::PictureFormat::Ico)
        return RefusalOf(probe, error);
    bool changed = false;

    // The cut: margins from the album file, never outside the picture.
    if (job.settings & modKorvi::StoreCut) {
        int32_t L = std::max(job.leftCut, 0), T = std::max(job.topCut, 0);
        int32_t R = std::max(job.rightCut, 0), B = std::max(job.bottomCut, 0);
        if (L != 0 || T != 0 || R != 0 || B != 0) {
            changed = true;
            if (int64_t(full.Height()) - T - B < 1)
                T = B = 0;
            if (int64_t(full.Width()) - R - L < 1)
                R = L = 0;
            full = full.Part(gdi::RECT{L, T, full.Width() - R, full.Height() - B});
            if (!full)
                return frmSavePic::NoSpace;
        }
    }
    if (stop())
        return QString();

    // Turn and tone curve in one pass.
    int32_t angle = (job.settings & modKorvi::StoreTurn) ? job.arc : 0;
    if (angle != 90 && angle != 180 && angle != 270)
        angle = 0;
    if (modAlsoInViewer::IsGradationSet(job.curve.get()) || angle != 0) {
        changed = true;
        if (!modTurn90::TurnPicture(full, angle, job.curve.get()))
            return frmSavePic::NoSpace;
    }
    if (!changed && job.picFormat == job.oldFormat)
        return frmSavePic::Unaltered;
    if (stop())
        return QString();

    if (job.picFormat == modKorvi::PicFormatBmp)
        return full.SaveAsBmp(job.written) ? job.written : QString();
    // What the camera wrote (date taken, camera, place, colour profile) goes along.
    const QByteArray metadata = job.oldFormat == modKorvi::PicFormatJpeg
                                    ? gdi::ReadJpegMetadata(job.source, QSize(full.Width(), full.Height()))
                                    : QByteArray();
    const int32_t result = modKorvi::WriteJpegFile(full, job.quality, job.written, metadata);
    return result != 1 && modKorvi::FileExists(job.written) ? job.written : QString();
}

} // namespace

frmSavePic::frmSavePic()
    : Label1(this, QStringLiteral("Die Bearbeitungen der Photos werden gespeichert...")), ProgBar(this),
      btnCancel(this, QStringLiteral("btnCancel")), tmrShow(this, 300, false)
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Speichern"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 380, 128);
    Label1.Move(16, 16, 348, 20);
    ProgBar.Move(16, 48, 348, 20);
    ProgBar.SetVisible(false);
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnCancel.Move(276, 82, 88, 30);
    btnCancel.SetCancel(true);
    btnCancel.Click = [this] { CancelAsked = true; };
    tmrShow.OnTimer = [this] {
        tmrShow.SetEnabled(false);
        if (!Visible())
            Show(forms::vbModeless, forms::Screen.ActiveForm());
    };
}

frmSavePic::~frmSavePic() = default;

void frmSavePic::Form_Load()
{
    ProgBar.SetVisible(false);
    CancelAsked = false;
}

void frmSavePic::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closed by the user while a picture is written: as "Abbrechen".
    if (rendering_ && UnloadMode != forms::vbFormCode) {
        CancelAsked = true;
        Cancel = 1;
    }
}

QString frmSavePic::RenderAside(AlbumDocument& Album, CPhoto& Photo, int32_t Settings, int32_t PicFormat,
                                int32_t OldFormat, int32_t Quality, QString& written)
{
    if (CancelAsked)
        return Cancelled;
    auto job = std::make_shared<RenderJob>();
    job->source = Album.CompletePath(Photo.FileName());
    job->settings = Settings;
    job->picFormat = PicFormat;
    job->oldFormat = OldFormat;
    job->quality = Quality;
    job->leftCut = Photo.LeftCut;
    job->topCut = Photo.TopCut;
    job->rightCut = Photo.RightCut;
    job->bottomCut = Photo.BottomCut;
    job->arc = Photo.Arc;
    if ((Settings & modKorvi::StoreBright) && Photo.Gradation)
        job->curve = Photo.Gradation->Clone();
    job->folder = TempFolder();
    job->extension = PicFormat == modKorvi::PicFormatBmp ? QStringLiteral("bmp") : QStringLiteral("jpg");

    // The work and the wait end in one of two ways, whichever comes first:
    // the work finishes, or the user gives it up (and nobody takes its file).
    enum : int { Running, Finished, GivenUp };
    auto state = std::make_shared<std::atomic<int>>(Running);
    auto answer = std::make_shared<QString>();
    gdi::RunPictureWork([job, state, answer] {
        const auto givenUp = [state] { return state->load() == GivenUp; };
        QString result;
        if (!givenUp()) {
            // The temporary file's name is taken and held by an empty file,
            // which this worker alone writes and, unless it is taken, deletes.
            QString name;
            job->written = modKorvi::GetFreeTempName(job->folder, job->extension, name);
            sys::WriteFileAtomically(job->written, QByteArray());
            try {
                result = RenderAtFullSize(*job, givenUp);
            } catch (const std::bad_alloc&) {
                result = NoSpace;
            } catch (...) {
                result.clear();
            }
        }
        *answer = result;
        int running = Running;
        const bool taken = state->compare_exchange_strong(running, Finished);
        if (!job->written.isEmpty() && (!taken || result != job->written))
            sys::DeleteOneFile(job->written);
    });

    // The window shows when the work takes long enough to be seen.
    const bool wasVisible = Visible();
    tmrShow.SetEnabled(!wasVisible);
    rendering_ = true;
    forms::WaitAnswering([state] { return state->load() != Running; }, *this, [this] { return CancelAsked; });
    rendering_ = false;
    tmrShow.SetEnabled(false);
    if (!wasVisible && Visible())
        Hide();
    int running = Running;
    if (state->compare_exchange_strong(running, GivenUp))
        return Cancelled;
    if (!job->written.isEmpty() && *answer == job->written)
        written = job->written;
    return *answer;
}

QString frmSavePic::TempFolder()
{
    // The program's temporary folder, set when the main window loads.
    if (modKorvi::TempPath.isEmpty())
        modKorvi::TempPath = modKorvi::TempFolder();
    if (!modKorvi::DirExists(modKorvi::TempPath))
        modKorvi::MakeFolderPath(modKorvi::TempPath);
    return modKorvi::TempPath;
}

void frmSavePic::ResetAppliedEdits(AlbumDocument& Album, CPhoto& Photo, int32_t Settings)
{
    if (Settings & modKorvi::StoreCut) {
        Photo.CutArc = 0;
        Photo.LeftCut = 0;
        Photo.TopCut = 0;
        Photo.RightCut = 0;
        Photo.BottomCut = 0;
        Photo.ThumbNailIndex = 0;
        Album.Album_ThumbNailsChanged = true;
    }
    if (Settings & modKorvi::StoreTurn) {
        Photo.Arc = 0;
        Photo.ThumbNailIndex = 0;
        Album.Album_ThumbNailsChanged = true;
    }
    if (Settings & modKorvi::StoreBright) {
        // A new curve: the old one may still be held by an undo step.
        Photo.Gradation = std::make_shared<CGradation>();
        Photo.ThumbNailIndex = 0;
        Album.Album_ThumbNailsChanged = true;
    }
    Album.Album_Changed = true;
}

QString frmSavePic::Save(AlbumDocument& Album, CPhoto& Photo, int32_t Settings, int32_t PicFormat,
                         int32_t OldFormat, int32_t Quality, const bool& DontAlterAlbum)
{
    QString written; // the temporary file, once one is written
    const QString result = (Settings & modKorvi::StoreCut) && Photo.CutArc != 0
                               ? RenderTurnedCut(Album, Photo, Settings, PicFormat, OldFormat, Quality, written)
                               : RenderAside(Album, Photo, Settings, PicFormat, OldFormat, Quality, written);
    if (!written.isEmpty() && result == written && !DontAlterAlbum)
        ResetAppliedEdits(Album, Photo, Settings);
    return result;
}

QString frmSavePic::RenderTurnedCut(AlbumDocument& Album, CPhoto& Photo, int32_t Settings, int32_t PicFormat,
                                    int32_t OldFormat, int32_t Quality, QString& written)
{
    // Every failure returns at once; the surfaces are emptied below.
    auto render = [&]() -> QString {
        bool changed = false;
        int32_t L = 0;
        int32_t T = 0;
        // The photo at its own size. One larger than a surface may be (a
        // stitched panorama, which the loader gives scaled down) is read at
        // its full size into `full`, of which the part the turned frame
        // reaches goes onto the surface: a file is never written smaller than
        // the photo is.
        const QString source = Album.CompletePath(Photo.FileName());
        gdi::PictureError error = gdi::PictureError::None;
        gdi::DecodedPicture decoded = gdi::ReadPictureFile(source);
        gdi::FullSizePicture full;
        int32_t sourceW = 0;
        int32_t sourceH = 0;
        if (decoded.error == gdi::PictureError::TooLarge ||
            (decoded.error == gdi::PictureError::None && decoded.image.size() != decoded.storedSize)) {
            decoded = {};
            full = gdi::FullSizePicture::Read(source, &error);
            if (!full) {
                return error == gdi::PictureError::TooLarge ? NoSpace : QString();
            }
            sourceW = full.Width();
            sourceH = full.Height();
        } else {
            std::shared_ptr<gdi::Picture> picture = gdi::PictureFromDecoded(std::move(decoded), &error);
            if (!picture || picture->Type() != gdi::PictureKind::Bitmap) {
                return error == gdi::PictureError::TooLarge ? NoSpace : QString();
            }
            sourceW = picture->PixelSize().width();
            sourceH = picture->PixelSize().height();
            picSave.PutPicture(AnyForm(), std::move(picture));
            if (picSave.Invalid()) {
                return NoSpace;
            }
        }
        int32_t W = sourceW;
        int32_t H = sourceH;

        // The cut, its frame turned about its centre when it has an angle.
        if (Settings & modKorvi::StoreCut) {
            // Margins from the album file: never outside the picture.
            int32_t R = std::max(Photo.RightCut, 0);
            int32_t B = std::max(Photo.BottomCut, 0);
            L = std::max(Photo.LeftCut, 0);
            T = std::max(Photo.TopCut, 0);
            if (Photo.CutArc != 0 || L != 0 || T != 0 || R != 0 || B != 0) {
                changed = true;
                if (int64_t(sourceH) - T - B < 1)
                    T = B = 0;
                if (int64_t(sourceW) - R - L < 1)
                    R = L = 0;
                H = sourceH - T - B;
                W = sourceW - L - R;
                if (Photo.CutArc != 0) {
                    const double angle = modAlsoInViewer::DegToRad(Photo.CutArc);
                    const int32_t cx = L + W / 2;
                    const int32_t cy = T + H / 2;
                    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
                    modAlsoInViewer::RotatePoint(angle, cx, cy, L, T, x1, y1);
                    modAlsoInViewer::RotatePoint(angle, cx, cy, L + W, T, x2, y2);
                    modAlsoInViewer::RotatePoint(angle, cx, cy, L, T + H, x3, y3);
                    int32_t areaW = sourceW;
                    int32_t areaH = sourceH;
                    if (full) {
                        // The part of the photo the turned frame and the cut
                        // reach goes onto the surface, when a surface holds it.
                        const modMixBlt::Box box =
                            modMixBlt::ParallelogramBox(x1, y1, x2, y2, x3, y3, 0, 0, sourceW, sourceH);
                        gdi::RECT area{L, T, L + W, T + H};
                        if (box.bw > 0 && box.bh > 0) {
                            area.left = std::min(area.left, box.minX);
                            area.top = std::min(area.top, box.minY);
                            area.right = std::max(area.right, box.minX + box.bw);
                            area.bottom = std::max(area.bottom, box.minY + box.bh);
                        }
                        area.right = std::min(area.right, sourceW);
                        area.bottom = std::min(area.bottom, sourceH);
                        std::shared_ptr<gdi::Picture> part = full.SurfacePart(area);
                        full = {};
                        if (!part) {
                            return NoSpace;
                        }
                        picSave.PutPicture(AnyForm(), std::move(part));
                        if (picSave.Invalid()) {
                            return NoSpace;
                        }
                        L -= area.left;
                        T -= area.top;
                        for (int32_t* x : {&x1, &x2, &x3})
                            *x -= area.left;
                        for (int32_t* y : {&y1, &y2, &y3})
                            *y -= area.top;
                        areaW = area.right - area.left;
                        areaH = area.bottom - area.top;
                    }
                    if (modMixBlt::ParallelogramToRectBlt(picSave.hdc(), L, T, W, H, picSave.hdc(), x1, y1,
                                                          x2, y2, x3, y3, areaW, areaH, false) != 1) {
                        return NoSpace;
                    }
                }
            }
        }

        // The cut part onto the target surface (a photo read at full size is
        // on the source surface by now, its part the turned frame reaches).
        if (!gdi::SurfaceSizeAllowed(W, H)) {
            return NoSpace;
        }
        picSave2.Create(picSave.hdc(), W, H);
        if (picSave2.Invalid() || picSave2.ScaleWidth() != W || picSave2.ScaleHeight() != H ||
            !gdi::BitBlt(picSave2.hdc(), 0, 0, W, H, picSave.hdc(), L, T, gdi::SRCCOPY)) {
            return NoSpace;
        }
        picSave.Free();

        // Turn and tone curve in one pass.
        if (Settings & (modKorvi::StoreTurn | modKorvi::StoreBright)) {
            const CGradation* curve = (Settings & modKorvi::StoreBright) ? Photo.Gradation.get() : nullptr;
            int32_t angle = (Settings & modKorvi::StoreTurn) ? Photo.Arc : 0;
            if (angle != 90 && angle != 180 && angle != 270)
                angle = 0;
            if (modAlsoInViewer::IsGradationSet(curve) || angle != 0) {
                changed = true;
                TurnSurface target(picSave2);
                modTurn90::TurnArea(target, angle, curve, 0, 0, 0, 0);
                const bool swapped = angle == 90 || angle == 270;
                if (picSave2.Invalid() || picSave2.ScaleWidth() != (swapped ? H : W) ||
                    picSave2.ScaleHeight() != (swapped ? W : H)) {
                    return NoSpace;
                }
            }
        }

        if (!changed && PicFormat == OldFormat) {
            return Unaltered;
        }

        // The temporary file.
        QString name;
        const QString folder = TempFolder();
        const int32_t outW = picSave2.ScaleWidth();
        const int32_t outH = picSave2.ScaleHeight();
        if (PicFormat == modKorvi::PicFormatBmp) {
            const QString path = modKorvi::GetFreeTempName(folder, QStringLiteral("bmp"), name);
            if (gdi::SaveAsBmp(picSave2.hdc()->Surface(), path))
                written = path;
        } else {
            const QString path = modKorvi::GetFreeTempName(folder, QStringLiteral("jpg"), name);
            // What the camera wrote (date taken, camera, place, colour profile) goes along.
            const QByteArray metadata = OldFormat == modKorvi::PicFormatJpeg
                                            ? gdi::ReadJpegMetadata(source, QSize(outW, outH))
                                            : QByteArray();
            const int32_t result = modKorvi::WriteJpegFile(picSave2.hdc(), outW, outH, Quality, path, metadata);
            if (result != 1 && modKorvi::FileExists(path))
                written = path;
        }
        return written;
    };
    QString result;
    try {
        result = render();
    } catch (const std::bad_alloc&) {
        result = NoSpace;
    } catch (...) {
        result.clear();
    }

    picSave.Free();
    picSave2.Free();
    return result;
}

void frmSavePic::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_storeedits"));
}
