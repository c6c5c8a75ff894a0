#include "photoedit/frmSavePic.h"
#include "shell/modKorviHelp.h"

#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/gdi/JpegMetadata.h"
#include "platform/gdi/Picture.h"
#include "shell/frmMain.h"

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

} // namespace

frmSavePic::frmSavePic()
    : Label1(this, QStringLiteral("Die Bearbeitungen der Photos werden gespeichert...")), ProgBar(this)
{
    KeyPreview = true;
    SetCaption(QStringLiteral("Speichern"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 380, 96);
    Label1.Move(16, 16, 348, 20);
    ProgBar.Move(16, 48, 348, 20);
    ProgBar.SetVisible(false);
}

frmSavePic::~frmSavePic() = default;

void frmSavePic::Form_Load()
{
    ProgBar.SetVisible(false);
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

void frmSavePic::ResetAppliedEdits(CPhoto& Photo, int32_t Settings)
{
    frmMain& main = forms::Instance<frmMain>();
    if (Settings & modKorvi::StoreCut) {
        Photo.CutArc = 0;
        Photo.LeftCut = 0;
        Photo.TopCut = 0;
        Photo.RightCut = 0;
        Photo.BottomCut = 0;
        Photo.ThumbNailIndex = 0;
        main.Album.Album_ThumbNailsChanged = true;
    }
    if (Settings & modKorvi::StoreTurn) {
        Photo.Arc = 0;
        Photo.ThumbNailIndex = 0;
        main.Album.Album_ThumbNailsChanged = true;
    }
    if (Settings & modKorvi::StoreBright) {
        // A new curve: the old one may still be held by an undo step.
        Photo.Gradation = std::make_shared<CGradation>();
        Photo.ThumbNailIndex = 0;
        main.Album.Album_ThumbNailsChanged = true;
    }
    main.Album.Album_Changed = true;
}

QString frmSavePic::Save(CPhoto& Photo, int32_t Settings, int32_t PicFormat, int32_t OldFormat,
                         int32_t Quality, const bool& DontAlterAlbum)
{
    QString written;
    // Every failure returns at once; the surfaces are emptied below.
    auto render = [&]() -> QString {
        bool changed = false;
        int32_t L = 0;
        int32_t T = 0;
        // The photo at its own size.
        const QString source = forms::Instance<frmMain>().Album.CompletePath(Photo.FileName());
        gdi::PictureError error = gdi::PictureError::None;
        std::shared_ptr<gdi::Picture> picture = gdi::LoadPicture(source, {}, &error);
        if (!picture || picture->Type() != gdi::PictureKind::Bitmap) {
            return error == gdi::PictureError::TooLarge ? NoSpace : QString();
        }
        const int32_t sourceW = picture->PixelSize().width();
        const int32_t sourceH = picture->PixelSize().height();
        picSave.PutPicture(AnyForm(), std::move(picture));
        if (picSave.Invalid()) {
            return NoSpace;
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
                    if (modMixBlt::ParallelogramToRectBlt(picSave.hdc(), L, T, W, H, picSave.hdc(), x1, y1,
                                                          x2, y2, x3, y3, sourceW, sourceH, false) != 1) {
                        return NoSpace;
                    }
                }
            }
        }

        // The cut part onto the target surface.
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
        if (PicFormat == modKorvi::PicFormatBmp) {
            const QString path = modKorvi::GetFreeTempName(folder, QStringLiteral("bmp"), name);
            if (gdi::SaveAsBmp(picSave2.hdc()->Surface(), path))
                written = path;
        } else {
            const QString path = modKorvi::GetFreeTempName(folder, QStringLiteral("jpg"), name);
            // What the camera wrote (date taken, camera, place, colour profile) goes along.
            const QByteArray metadata =
                OldFormat == modKorvi::PicFormatJpeg ? gdi::ReadJpegMetadata(source) : QByteArray();
            if (modKorvi::WriteJpegFile(picSave2.hdc(), picSave2.ScaleWidth(), picSave2.ScaleHeight(),
                                        Quality, path, metadata) != 1 &&
                modKorvi::FileExists(path))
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

    if (!written.isEmpty() && result == written && !DontAlterAlbum)
        ResetAppliedEdits(Photo, Settings);

    picSave.Free();
    picSave2.Free();
    return result;
}

void frmSavePic::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_storeedits"));
}
