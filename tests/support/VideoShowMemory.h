#pragma once
// The memory the program holds over shows of one video, one after the
// other, each ended with Esc once its video played to its end (or, with a
// photo before the video, once the show on that photo has prepared the video
// ahead): what it holds before the first show, and once each show has ended
// and its video has been let go.

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/forms/Form.h"
#include "platform/media/Player.h"
#include "platform/sys/Memory.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"
#include "support/PeakGrowth.h"
#include "support/RunUntil.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct VideoShowsMemory {
    qint64 beforeKb = -1;
    std::vector<qint64> afterKb; // after each show, in order
    std::string fault;           // empty when every show played its video to the end
};

// How long one show may take to play its video and end, on a loaded machine.
inline constexpr int VideoShowMs = 60000;

// The show of an album as the editor opens it, on a 1920 x 1080 screen.
inline frmPresentation& OpenShowOnScreen(AlbumDocument& album)
{
    frmPresentation::Host = &EditorShowHost(album);
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.Move(0, 0, 1920, 1080);
    show.Viewer.UserControl.Move(0, 0, 1920, 1080);
    show.Show();
    return show;
}

// `start` opens the show of the album (OpenShowOnScreen and what the caller's
// keys need), `press` gives the show a key.
inline VideoShowsMemory ResidentOverVideoShows(const QString& clip, int shows,
                                               const std::function<frmPresentation&(AlbumDocument&)>& start,
                                               const std::function<void(frmPresentation&, int)>& press,
                                               const QString& photoBefore = {})
{
    VideoShowsMemory m;
    AlbumDocument album;
    if (!photoBefore.isEmpty()) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(photoBefore);
        photo->AutoShowNext = 0;
        photo->Animation = 0;
        album.AppendPhoto(photo);
    }
    auto video = std::make_shared<CPhoto>();
    video->SetFileName(clip);
    video->ItemType = 1;
    video->AutoShowNext = 0; // stays on its last frame until told
    video->Animation = 0;
    album.AppendPhoto(video);
    // What is done once in a program's life (the check for playback, the
    // backend's plugins) is done before the first count.
    media::PlaybackAvailable();
    m.beforeKb = StatusKb("VmRSS:");
    for (int i = 1; i <= shows; ++i) {
        frmPresentation& show = start(album);
        show.ShowPhoto(1, false, false, false, false);
        QzVidPlayer& player = show.Viewer.VidPlayer;
        bool seenPlaying = false;
        const bool ready = RunUntil(
            [&] {
                if (!forms::IsLoaded<frmPresentation>())
                    return true;
                if (!photoBefore.isEmpty())
                    return show.ActivePhoto == 1 && !show.Viewer.LoadPending() && player.Loaded() &&
                           !player.Opening() && !player.Preparing();
                const bool playing = show.Viewer.IsVideo && player.AmPlaying();
                seenPlaying = seenPlaying || playing;
                return seenPlaying && !playing && !player.TakingEndStill();
            },
            VideoShowMs);
        if (!ready || (photoBefore.isEmpty() && !seenPlaying) || !forms::IsLoaded<frmPresentation>()) {
            m.fault = "show " + std::to_string(i) +
                      (photoBefore.isEmpty() ? " did not play its video to the end"
                                             : " did not prepare its video ahead on the photo before it");
            break;
        }
        const forms::FormRef shown(&show);
        press(show, Qt::Key_Escape);
        if (forms::IsLoaded<frmPresentation>()) {
            m.fault = "Esc did not end show " + std::to_string(i);
            break;
        }
        // The show's window destroyed with its player, as the editor's own
        // event loop destroys it, no backend left being taken apart, and
        // what the program gives back once it is idle given back.
        if (!RunUntil([&] { return shown.Gone() && media::HandOversUnderway() == 0; }, VideoShowMs) ||
            !IdleUntil([] { return !sys::ReturningFreeMemory(); }, VideoShowMs)) {
            m.fault = "the video of show " + std::to_string(i) + " was never let go";
            break;
        }
        m.afterKb.push_back(StatusKb("VmRSS:"));
    }
    return m;
}

} // namespace testsupport
