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
#include "platform/sys/FileOps.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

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
    float cutArc = 0; // the cut frame's angle, turned about its centre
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

// The cut (W x H at L, T), its frame turned by `degrees` about its centre:
// what the frame covers, drawn upright into the cut; where the frame reaches
// past the photo the cut keeps its own pixels. Null when no memory can be had.
// A cut of the whole photo is drawn into the photo itself, never a copy of it.
gdi::FullSizePicture TurnedCut(gdi::FullSizePicture full, int32_t L, int32_t T, int32_t W, int32_t H,
                               float degrees)
{
    const double angle = modAlsoInViewer::DegToRad(degrees);
    const int32_t cx = L + W / 2;
    const int32_t cy = T + H / 2;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    modAlsoInViewer::RotatePoint(angle, cx, cy, L, T, x1, y1);
    modAlsoInViewer::RotatePoint(angle, cx, cy, L + W, T, x2, y2);
    modAlsoInViewer::RotatePoint(angle, cx, cy, L, T + H, x3, y3);
    modMixBlt::UprightMap map;
    if (!modMixBlt::UprightMapOf(W, H, x1, y1, x2, y2, x3, y3, full.Width(), full.Height(), false, map))
        return {};
    const modMixBlt::Box& box = map.box;
    const gdi::FullSizePicture stretched = full.Stretched(
        gdi::RECT{box.minX, box.minY, box.minX + box.bw, box.minY + box.bh}, QSize(map.SW, map.SH));
    gdi::FullSizePicture cut = full.Part(gdi::RECT{L, T, L + W, T + H});
    full = {};
    if (!stretched || !cut)
        return {};
    modMixBlt::DrawUpright(map, stretched.Row(0), stretched.Stride(), cut.Row(0), cut.Stride(), W, H);
    return cut;
}

// The item's picture at its full size with the cut, the turn and the tone
// curve, written to job.written; the answer of frmSavePic::Save. Given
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
        if (job.cutArc != 0 || L != 0 || T != 0 || R != 0 || B != 0) {
            changed = true;
            if (int64_t(full.Height()) - T - B < 1)
                T = B = 0;
            if (int64_t(full.Width()) - R - L < 1)
                R = L = 0;
            const int32_t W = full.Width() - L - R, H = full.Height() - T - B;
            full = job.cutArc != 0 ? TurnedCut(std::move(full), L, T, W, H, job.cutArc)
                                   : full.Part(gdi::RECT{L, T, L + W, T + H});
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
    job->cutArc = Photo.CutArc;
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

    WaitShown([state] { return state->load() != Running; }, [this] { return CancelAsked; });
    int running = Running;
    if (state->compare_exchange_strong(running, GivenUp))
        return Cancelled;
    if (!job->written.isEmpty() && *answer == job->written)
        written = job->written;
    return *answer;
}

bool frmSavePic::WaitShown(const std::function<bool()>& done, const std::function<bool()>& giveUp)
{
    // The window shows when the work takes long enough to be seen.
    const bool wasVisible = Visible();
    tmrShow.SetEnabled(!wasVisible);
    rendering_ = true;
    const bool finished = forms::WaitAnswering(done, *this, giveUp);
    rendering_ = false;
    tmrShow.SetEnabled(false);
    if (!wasVisible && Visible())
        Hide();
    return finished;
}

namespace {

// The worker's side of the window while a file is put in its place: the
// share done for the window's thread to show, and the stop it asks for.
class PlacingProgress : public sys::FileOpsUi {
public:
    Answer AskReplace(const QString&, const QString&) override { return Answer::Cancel; }
    bool ConfirmDelete(const QString&, const QString&, bool) override { return false; }
    void ShowError(const QString&, const QString&) override {}
    bool ShowProgress(const QString&, const QString&, int permille) override
    {
        permille_ = permille;
        return !stop_;
    }
    void EndProgress() override {}
    bool Working() override { return !stop_; }

    int Permille() const { return permille_; }
    void Stop() { stop_ = true; }

private:
    std::atomic<int> permille_{-1};
    std::atomic<bool> stop_{false};
};

} // namespace

bool frmSavePic::Place(const std::function<bool(sys::FileOpsUi*)>& place)
{
    PlacingProgress progress;
    std::atomic<bool> done{false};
    bool placed = false;
    std::thread worker;
    try {
        worker = std::thread([&] {
            placed = place(&progress);
            done = true;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here, quietly.
        return place(nullptr);
    }
    // The bar is this work's own unless a caller counts its items on it.
    const bool ownBar = !ProgBar.Visible();
    if (ownBar) {
        ProgBar.SetMin(0);
        ProgBar.SetMax(1000);
        ProgBar.SetValue(0);
    }
    // A stop takes effect at the operation's next block; the wait goes on until it has.
    WaitShown(
        [&] {
            if (CancelAsked)
                progress.Stop();
            if (ownBar && progress.Permille() >= 0) {
                ProgBar.SetVisible(true);
                ProgBar.SetValue(progress.Permille());
            }
            return done.load();
        },
        [] { return false; });
    worker.join();
    if (ownBar)
        ProgBar.SetVisible(false);
    return placed;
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
    const QString result = RenderAside(Album, Photo, Settings, PicFormat, OldFormat, Quality, written);
    if (!written.isEmpty() && result == written && !DontAlterAlbum)
        ResetAppliedEdits(Album, Photo, Settings);
    return result;
}

void frmSavePic::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_storeedits"));
}
