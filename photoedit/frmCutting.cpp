/*
 * Cuts the selected photos to the ratio chosen in frmCutMultiple while showing a progress bar.
 * Loading the form starts a short timer, whose first tick runs the whole job in Start. Start reads
 * the choice straight from the frmCutMultiple instance, which therefore must still be loaded.
 * Window messages are handled between photos, so a click on Abbrechen can set Out_Cancel; Start
 * sees the flag, stops, records what was done so far as one undo step and unloads the form.
 */
#include "photoedit/frmCutting.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/PhotoProperties.h"
#include "editing/PhotoListPage.h"
#include "editing/modThumbnails.h"
#include "photoedit/EditorWindow.h"
#include "photoedit/frmCutMultiple.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/Convert.h"

#include <algorithm>

namespace {

constexpr int kInnerWidth = 265;
constexpr int kInnerHeight = 121;

// The new margins of one photo, in the stored picture's pixels.
struct Margins {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

} // namespace

frmCutting::frmCutting()
    : Label1(this, QStringLiteral("Die Photos werden zugeschnitten...")), ProgBar(this),
      ctlButton1(this, QStringLiteral("ctlButton1")), tmrStart(this, 10, false)
{
    SetCaption(QStringLiteral("Auto-Zuschneiden"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, kInnerWidth, kInnerHeight);

    Label1.Move(8, 16, 249, 17);
    Label1.SetBackStyle(forms::vbTransparent);
    ProgBar.Move(16, 48, 233, 17);
    ctlButton1.SetCaption(QStringLiteral("Abbrechen"));
    ctlButton1.Move(88, 80, 81, 25);
    ctlButton1.SetCancel(true);

    ctlButton1.Click = [this] { ctlButton1_Click(); };
    tmrStart.OnTimer = [this] { tmrStart_Timer(); };
}

frmCutting::~frmCutting() = default;

void frmCutting::Form_Load()
{
    Out_Cancel = false;
    ProgBar.SetMin(0);
    // One unit for each selected photo; Start advances the bar for skipped photos too, so a full
    // run ends at the maximum.
    ProgBar.SetMax(std::max(TheEditorWindow().EditorAlbum().SelectedCount, 0));
    ProgBar.SetValue(0);
    // The work starts from the timer and not from here, so that loading can finish and the window
    // can appear first.
    tmrStart.SetEnabled(true);
}

void frmCutting::Form_Unload(int& /*Cancel*/)
{
    tmrStart.SetEnabled(false);
    picLoad.Free();
}

void frmCutting::tmrStart_Timer()
{
    // Must be switched off before Start, which handles messages while it runs: another tick would
    // begin a second run inside the first.
    tmrStart.SetEnabled(false);
    Start();
}

void frmCutting::ctlButton1_Click()
{
    // Sets the flag and leaves the closing to Start, which may be in the middle of a photo.
    Out_Cancel = true;
}

void frmCutting::Start()
{
    EditorWindow& window = TheEditorWindow();
    AlbumDocument& album = window.EditorAlbum();
    frmCutMultiple& choice = forms::Instance<frmCutMultiple>();
    // A height of 0 gives R = 0; the loop below then does not run and the form just closes.
    const double R = choice.FmtY > 0 ? choice.FmtX / choice.FmtY : 0;
    const bool useOld = choice.optOldUse.Value();
    const bool onlyPortrait = choice.optUsePhotosHoch.Value();
    const bool onlyLandscape = choice.optUsePhotosQuer.Value();
    const bool keepOrientation = choice.optUsePhotosOld.Value();
    const int32_t fmtCode = choice.FmtCode;

    auto step = std::make_shared<CUndoStep>();
    for (int32_t i = 1; R > 0 && i <= album.PhotosUpperBound(); ++i) {
        const auto photo = album.PhotoAt(i);
        if (!photo || !photo->Selected)
            continue;
        // Lets a waiting click on Abbrechen arrive before the flag is tested. The window may also
        // be closed here, hence the test of Loaded().
        forms::DoEvents();
        if (Out_Cancel || !Loaded())
            break;
        const auto next = [&] { ProgBar.SetValue(ProgBar.Value() + 1); };
        // Videos, empty pages and subtitles have no picture to cut.
        if (photo->ItemType == 1 || photo->FileName().trimmed().isEmpty()) {
            next();
            continue;
        }
        // Margins are measured in the stored picture, before it is turned. For a photo turned by
        // 90 or 270 degrees the ratio is therefore inverted: 16:9 on display is 9:16 in stored
        // pixels.
        const bool quarter = photo->Arc == 90 || photo->Arc == 270;
        double rt = quarter ? 1 / R : R;

        // Only the stored size is needed to cut; it comes from the file's header.
        const QString path = album.CompletePath(photo->FileName());
        const gdi::PictureProbe probe = gdi::ProbePictureFile(path);
        if (probe.format == gdi::PictureFormat::Unknown || probe.format == gdi::PictureFormat::Ico ||
            probe.metafile || probe.storedSize.isEmpty()) {
            // Cancel ends the run and keeps the cuts already made; OK skips this photo and goes
            // on.
            const int32_t answer = forms::MsgBox(path + QStringLiteral("\r\nkonnte nicht geladen werden."),
                                                 forms::vbOKCancel | forms::vbExclamation,
                                                 QStringLiteral("Auto-Zuschneiden"), Widget());
            if (answer == forms::vbCancel)
                break;
            next();
            continue;
        }
        int64_t W = probe.storedSize.width();
        int64_t H = probe.storedSize.height();
        // With old cuts in use, the frame is sought inside what they leave: a width of 4000 with
        // 200 cut at the left and 100 at the right counts as 3700.
        if (useOld) {
            W -= int64_t(photo->LeftCut) + photo->RightCut;
            H -= int64_t(photo->TopCut) + photo->BottomCut;
        }
        // An old cut that leaves nothing is no frame to cut further.
        if (W <= 0 || H <= 0) {
            next();
            continue;
        }
        const double rp = double(W) / double(H);
        // Same coding as FmtCode, 1 for landscape and 2 for portrait, with 0 added for square.
        int32_t o = H > W ? 2 : W == H ? 0 : 1;
        if (quarter)
            o = o == 2 ? 1 : 2;

        // Keeping the orientation turns the ratio for photos that lie the other way: with 3:2
        // chosen, an upright photo gets 1 / 1.5, that is 2:3. A square photo counts as landscape
        // there, as a square ratio does in FmtCode. If none of the three options is set, the ratio
        // applies unchanged.
        bool cut = true;
        if (onlyPortrait)
            cut = o == 2;
        else if (onlyLandscape)
            cut = o == 1;
        else if (keepOrientation && (o == 0 ? 1 : o) != fmtCode)
            rt = 1 / rt;
        if (!cut) {
            next();
            continue;
        }

        // The largest frame of ratio rt inside W x H, centred.
        int64_t newW = W, newH = H;
        // A picture narrower than the ratio keeps its width and loses height: 4000 x 3000 at 16:9
        // gives 4000 x 2250. A wider one keeps its height: 6000 x 3000 at 3:2 gives 4500 x 3000.
        // The clamp keeps rounding from going beyond the picture.
        if (rp <= rt)
            newH = std::clamp<int64_t>(sys::CLng(double(W) / rt), 0, H);
        else
            newW = std::clamp<int64_t>(sys::CLng(double(H) * rt), 0, W);
        // An odd remainder goes to the right or bottom margin, which are computed as what is left
        // over: 751 spare rows become 375 above and 376 below.
        const int64_t mx = (W - newW) / 2;
        const int64_t my = (H - newH) / 2;

        Margins m;
        if (useOld) {
            // The new margins lie inside the old cut, so they are added to it. The sums are formed
            // in 64 bits and then limited to the 32-bit fields.
            m.left = sys::ClampToLong(photo->LeftCut + mx);
            m.top = sys::ClampToLong(photo->TopCut + my);
            m.right = sys::ClampToLong(photo->RightCut + (W - mx - newW));
            m.bottom = sys::ClampToLong(photo->BottomCut + (H - my - newH));
        } else {
            m.left = int32_t(mx);
            m.top = int32_t(my);
            m.right = int32_t(W - mx - newW);
            m.bottom = int32_t(H - my - newH);
        }
        // A replaced cut also loses its angle; a continued one keeps it.
        const float cutArc = useOld ? photo->CutArc : 0.0f;
        // A photo that already has exactly this cut gets no undo entry, and its file is not
        // decoded for a thumbnail.
        if (m.left == photo->LeftCut && m.top == photo->TopCut && m.right == photo->RightCut &&
            m.bottom == photo->BottomCut && cutArc == photo->CutArc) {
            next();
            continue;
        }

        // The picture of the new thumbnail, read at the size it needs; a
        // large photo on a worker while the window answers: Abbrechen
        // meanwhile stops the run before this photo is cut.
        std::shared_ptr<gdi::Picture> thumbSource;
        if (photo->ThumbNailIndex >= 1) {
            const QSize readSize =
                modThumbnails::ReadSizeFor(m.left, m.right, m.top, m.bottom, cutArc != 0, probe.storedSize);
            if (gdi::DecodedInBackground(probe)) {
                bool read = false;
                const auto reading = gdi::ReadPictureInBackground(path, readSize, [&read] { read = true; });
                if (!forms::WaitAnswering([&read] { return read; }, *this,
                                          [this] { return Out_Cancel || !Loaded(); }))
                    break;
                thumbSource = reading->Take();
            } else {
                thumbSource = gdi::LoadPicture(path, readSize);
            }
        }

        // The old values are read by property name and must be recorded before the assignments
        // below. All five are stored together, so undoing brings back the complete cut.
        for (const char* prop : {"LeftCut", "TopCut", "RightCut", "BottomCut", "CutArc"})
            step->AddItem(CUndoStep::PropertyChanged, i, QString::fromLatin1(prop),
                          PhotoProperties::Get(*photo, QString::fromLatin1(prop)));
        step->AddItem(CUndoStep::ThumbnailMarker, i, QString());
        photo->LeftCut = m.left;
        photo->TopCut = m.top;
        photo->RightCut = m.right;
        photo->BottomCut = m.bottom;
        photo->CutArc = cutArc;

        // The new thumbnail at once.
        if (photo->ThumbNailIndex >= 1) {
            picLoad.TakePicture(AnyForm(window.EditedPhotoList().picThumbnails.hDC()), thumbSource);
            // If no usable picture arrived, the thumbnail is not redrawn here, but the new cut
            // stands.
            if (!picLoad.Invalid() && picLoad.ScaleWidth() > 1) {
                modThumbnails::ThumbSource source;
                source.dc = picLoad.hdc();
                source.width = picLoad.ScaleWidth();
                source.height = picLoad.ScaleHeight();
                // The margins count stored pixels while the picture may have been read smaller, so
                // the source carries both sizes.
                source.storedWidth = probe.storedSize.width();
                source.storedHeight = probe.storedSize.height();
                window.RedrawThumbnail(i, &source);
            }
            // Freed after each photo, so that no decoded picture is held while the next one is
            // read.
            picLoad.Free();
        }
        // Set for each photo, so the album also counts as changed when the run is stopped later.
        album.Album_Changed = true;
        album.Album_ThumbNailsChanged = true;
        next();
    }

    // One step for the whole run, also after a stop; a run that changed
    // nothing leaves the undo history alone.
    if (step->Count() > 0)
        album.PushUndoStep(step);
    // The window may already have been closed while messages were handled, and is then not
    // unloaded again.
    if (Loaded())
        forms::Unload(*this);
}
